#!/usr/bin/env python3
"""Checks the library's include graph against its layers.

Reads the #include lines of every source under the library's folders and
fails, naming file and line, on:
  - an include of a folder the including folder may not see (LAYERS below);
  - an include of the engine's inside (engine/tui_state.h) from outside the
    engine, or of the test-only probe (engine/tui_probe.h) from any library
    source;
  - a POSIX or Windows system header, or a platform #if, outside console/;
  - a layer graph in docs/design.md that differs from the real one.

Usage: check_includes.py [repository root]   (default: this script's parent)
"""

import pathlib
import re
import sys

# What each folder may include besides itself.
LAYERS = {
    "core": set(),
    "console": {"core"},
    "widgets": {"core"},
    "engine": {"core", "console", "widgets"},
    "python": {"core", "console", "widgets", "engine"},
}

# Headers of an operating system rather than of C++: only console/ talks to one.
PLATFORM_HEADERS = {
    "unistd.h", "termios.h", "fcntl.h", "poll.h", "pty.h", "util.h", "libutil.h", "signal.h",
    "csignal", "pthread.h", "dirent.h", "dlfcn.h", "spawn.h", "sched.h", "pwd.h", "grp.h",
    "utmp.h", "windows.h", "winbase.h", "wincon.h", "winuser.h", "conio.h", "io.h",
    "process.h", "direct.h",
}
PLATFORM_PREFIXES = ("sys/", "arpa/", "netinet/", "linux/", "mach/")


def is_platform_header(name):
    lower = name.lower()
    return lower in PLATFORM_HEADERS or lower.startswith(PLATFORM_PREFIXES)


PLATFORM_IF = re.compile(
    r"^\s*#\s*(if|ifdef|ifndef|elif)\b.*\b(_WIN32|_WIN64|__linux__|__unix__|__unix|"
    r"__APPLE__|__MACH__|__MINGW32__|__MINGW64__|__CYGWIN__|__FreeBSD__|_POSIX_VERSION)\b"
)
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
GRAPH_LINE = re.compile(r"^\s*(\w+)\s*→\s*([\w, ]+)$")

PRIVATE_HEADERS = {
    # header: folders (or exact files) allowed to include it
    "engine/tui_state.h": {"engine"},
    "engine/tui_probe.h": set(),
}


def sources(root):
    for layer in LAYERS:
        for path in sorted((root / layer).rglob("*")):
            if path.suffix in (".h", ".cpp") and path.is_file():
                yield layer, path


def check(root):
    faults = []
    edges = set()
    for layer, path in sources(root):
        rel = path.relative_to(root).as_posix()
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            where = f"{rel}:{number}"
            if layer != "console" and PLATFORM_IF.match(line):
                faults.append(f"{where}: platform #if outside console/: {line.strip()}")
            m = INCLUDE.match(line)
            if not m:
                continue
            kind, name = m.groups()
            if kind == "<":
                if layer != "console" and is_platform_header(name):
                    faults.append(f"{where}: system header <{name}> outside console/")
                continue
            target = name.split("/", 1)[0]
            if target not in LAYERS:
                continue
            if target != layer:
                edges.add((layer, target))
                if target not in LAYERS[layer]:
                    allowed = ", ".join(sorted(LAYERS[layer])) or "nothing else"
                    faults.append(f"{where}: {layer}/ includes {name}; {layer}/ may include "
                                  f"{allowed}")
            allowed_in = PRIVATE_HEADERS.get(name)
            if allowed_in is not None and layer not in allowed_in and rel != "engine/tui_probe.h":
                faults.append(f"{where}: {name} is not for {layer}/ sources")
    return faults, edges


def documented_edges(root):
    """The graph block of docs/design.md: lines `folder → folder, folder`."""
    text = (root / "docs" / "design.md").read_text(encoding="utf-8")
    block = re.search(r"<!-- include graph -->\n```\n(.*?)```", text, re.S)
    if not block:
        return None
    edges = set()
    for line in block.group(1).splitlines():
        m = GRAPH_LINE.match(line)
        if m:
            for target in m.group(2).split(","):
                if target.strip():
                    edges.add((m.group(1), target.strip()))
    return edges


def self_test():
    """The check on a small tree with one fault of each kind finds each."""
    import tempfile

    files = {
        "core/a.h": '#include "console/x.h"\n#include <unistd.h>\n',
        "widgets/b.cpp": '#include "engine/tui.h"\n#ifdef _WIN32\n#endif\n',
        "engine/c.cpp": '#include "widgets/b.h"\n#include "engine/tui_probe.h"\n',
        "console/d.cpp": '#include <termios.h>\n#include "core/a.h"\n',
        "python/e.cpp": '#include "engine/tui_state.h"\n#include <sys/ioctl.h>\n',
        "docs/design.md": "<!-- include graph -->\n```\nengine → widgets\n```\n",
    }
    expected = [
        "core/a.h:1: core/ includes console/x.h",
        "core/a.h:2: system header <unistd.h>",
        "widgets/b.cpp:1: widgets/ includes engine/tui.h",
        "widgets/b.cpp:2: platform #if",
        "engine/c.cpp:2: engine/tui_probe.h is not for engine/",
        "python/e.cpp:1: engine/tui_state.h is not for python/",
        "python/e.cpp:2: system header <sys/ioctl.h>",
        "graph lacks core → console",
        "graph lacks console → core",
    ]
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp)
        for name, text in files.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text, encoding="utf-8")
        faults, _ = run(root)
    missing = [e for e in expected if not any(e in f for f in faults)]
    wrong = [f for f in faults if "console/d.cpp" in f]
    for e in missing:
        print(f"self-test: not found: {e}")
    for f in wrong:
        print(f"self-test: console/ may use the system and include core/: {f}")
    return 1 if missing or wrong else 0


def run(root):
    faults, edges = check(root)
    documented = documented_edges(root)
    if documented is None:
        faults.append("docs/design.md: no include graph block (<!-- include graph -->)")
    elif documented != edges:
        for a, b in sorted(edges - documented):
            faults.append(f"docs/design.md: graph lacks {a} → {b}, which the code has")
        for a, b in sorted(documented - edges):
            faults.append(f"docs/design.md: graph shows {a} → {b}, which the code does not have")
    return faults, edges


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    faults, edges = run(root.resolve())
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include rule(s) broken")
        return 1
    print("include graph: " + "; ".join(f"{a} → {b}" for a, b in sorted(edges)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
