"""The type stub shipped with the module: it names exactly what the module
has, and a type checker accepts the examples and rejects misuse through it."""

import ast
import glob
import os
import re
import subprocess
import sys

import vellum

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
STUBS = os.path.join(ROOT, "python", "stubs")


def public(names):
    return {name for name in names if not name.startswith("_")}


def stub_outline():
    """Top-level names of the stub, and per class its base names and members."""
    with open(os.path.join(STUBS, "vellum.pyi"), encoding="utf-8") as f:
        tree = ast.parse(f.read())

    def defined(statement):
        if isinstance(statement, (ast.FunctionDef, ast.ClassDef)):
            return [statement.name]
        if isinstance(statement, ast.AnnAssign):
            return [statement.target.id]
        if isinstance(statement, ast.Assign):
            return [target.id for target in statement.targets]
        return []

    names = {name for statement in tree.body for name in defined(statement)}
    classes = {
        # Bases from other modules (enum.IntEnum) are attributes, not the module's classes.
        node.name: ([base.id for base in node.bases if isinstance(base, ast.Name)],
                    {name for statement in node.body for name in defined(statement)})
        for node in tree.body if isinstance(node, ast.ClassDef)}
    return public(names), classes


def test_stub_names_what_the_module_has():
    names, classes = stub_outline()
    # The testing helpers are a submodule with their own annotations.
    assert names == public(name for name in dir(vellum)
                           if type(getattr(vellum, name)).__name__ != "module")
    runtime_classes = {name for name in names if isinstance(getattr(vellum, name), type)}
    assert set(classes) == runtime_classes
    for name, (bases, members) in sorted(classes.items()):
        cls = getattr(vellum, name)
        assert bases == [b.__name__ for b in cls.__bases__ if b.__module__ == "vellum"], name
        assert public(members) == public(vars(cls)), name


def test_stub_is_the_package_stub():
    # Type checkers find it as the imported package's __init__.pyi, next to
    # its py.typed marker, and nowhere else.
    package = os.path.dirname(vellum.__file__)
    with open(os.path.join(STUBS, "vellum.pyi"), encoding="utf-8") as f, \
            open(os.path.join(package, "__init__.pyi"), encoding="utf-8") as g:
        assert f.read() == g.read()
    assert os.path.exists(os.path.join(package, "py.typed"))
    assert not glob.glob(os.path.join(os.path.dirname(package), "vellum*.pyi"))


def mypy(*paths):
    # Against the package as imported: its __init__.pyi, py.typed and Python files.
    return subprocess.run(
        [sys.executable, "-m", "mypy", "--no-incremental", "--cache-dir", os.devnull,
         "--check-untyped-defs", "--no-error-summary", *paths],
        cwd=ROOT, env=dict(os.environ, MYPYPATH=os.path.dirname(os.path.dirname(vellum.__file__))),
        capture_output=True, text=True)


def test_mypy_accepts_the_examples():
    examples = sorted(glob.glob(os.path.join(ROOT, "examples", "*.py")))
    assert len(examples) >= 5
    result = mypy(*examples)
    assert result.returncode == 0, result.stdout + result.stderr


def test_mypy_rejects_misuse(tmp_path):
    program = tmp_path / "misuse.py"
    program.write_text("\n".join([
        "import vellum",
        "vellum.Rect(1, 2, 3)",  # one field short
        "vellum.Button('b').on_click(lambda event: None)",  # a click passes nothing
        "vellum.Label(42)",  # text is a str
        "vellum.Window().setTitleColor(vellum.Color(), 'red')",  # colours are Color
        "vellum.Tui.instance().quit()",  # there may be no engine yet
        "vellum.Widget(None).getParent().show()",  # a root has no parent
        "vellum.Button('ok', vellum.Window()).on_click(lambda: None)",  # fine
        "",
    ]))
    result = mypy(str(program))
    lines = {int(m) for m in re.findall(r"misuse\.py:(\d+): error", result.stdout)}
    assert lines == {2, 3, 4, 5, 6, 7}, result.stdout
