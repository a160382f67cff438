"""Makes docs/demo.png, and with --all the tutorial's pictures and the demo in each theme, from real runs.

Each program runs in a pseudo-terminal; pyte reads its output back (answering
the cursor-position queries the engine sends at start-up), a few clicks and
keys are sent the way a terminal sends them, and every cell of the emulated
screen is drawn with its colours into a PNG.

    python3 scripts/screenshot.py [--out docs/demo.png]
    python3 scripts/screenshot.py --all     # also docs/tutorial/step*.png, docs/demo-*.png
    python3 scripts/screenshot.py --themes  # docs/demo-classic.png, -dark.png, -light.png
    python3 scripts/screenshot.py --gallery # docs/gallery-dark.png, -light.png: every widget

Needs Pillow (pip) and a font with CJK glyphs (Debian's fonts-wqy-microhei);
both are installed when missing.
"""

import argparse
import fcntl
import os
import pty
import select
import struct
import subprocess
import sys
import termios
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
COLUMNS, LINES = 120, 36
MONO = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
CJK = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"


def ensure_tools():
    try:
        import PIL  # noqa: F401
    except ImportError:
        subprocess.check_call([sys.executable, "-m", "pip", "install", "-q", "Pillow"])
    if not os.path.exists(CJK) or not os.path.exists(MONO):
        env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
        subprocess.check_call(["apt-get", "update", "-qq"], env=env)
        subprocess.check_call(["apt-get", "install", "-y", "-qq", "fonts-wqy-microhei",
                               "fonts-dejavu-core"], env=env)


class Session:
    """A program on a pseudo-terminal of columns x lines, read back through pyte."""

    def __init__(self, module_dir, program=os.path.join("examples", "demo.py"),
                 columns=COLUMNS, lines=LINES, arguments=()):
        import pyte

        self.columns, self.lines = columns, lines
        master, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", lines, columns, 0, 0))
        # 24-bit colour whatever the caller's terminal is, so the pictures
        # come out the same on every machine.
        env = dict(os.environ, TERM="xterm-256color", COLORTERM="truecolor", LANG="C.UTF-8")
        env.pop("NO_COLOR", None)
        env["PYTHONPATH"] = os.pathsep.join(p for p in (module_dir, env.get("PYTHONPATH")) if p)
        self.process = subprocess.Popen(
            [sys.executable, os.path.join(ROOT, program), *arguments],
            stdin=slave, stdout=slave, stderr=subprocess.PIPE, start_new_session=True, env=env)
        os.close(slave)
        self.master = master

        class Answering(pyte.Screen):
            def write_process_input(inner, data):
                os.write(master, data.encode())

        self.screen = Answering(columns, lines)
        self.stream = pyte.ByteStream(self.screen)

    def pump(self, seconds):
        deadline = time.monotonic() + seconds
        while (left := deadline - time.monotonic()) > 0:
            ready, _, _ = select.select([self.master], [], [], left)
            if ready:
                try:
                    data = os.read(self.master, 1 << 16)
                except OSError:
                    return
                if not data:
                    return
                self.stream.feed(data)

    def send(self, data, settle=0.3):
        os.write(self.master, data)
        self.pump(settle)

    def click(self, x, y):
        self.send(f"\x1b[<0;{x + 1};{y + 1}M".encode(), 0.05)
        self.send(f"\x1b[<0;{x + 1};{y + 1}m".encode())

    def find(self, text):
        for y in range(self.lines):
            row = "".join(self.screen.buffer[y][x].data for x in range(self.columns))
            if text in row:
                return row.index(text), y
        raise RuntimeError(f"{text!r} is not on the screen")

    def close_debug_window(self):
        """Closes the engine's debug window, where a program shows one, by the
        red close button at the right end of its title bar."""
        try:
            _, y = self.find("调试终端")
        except RuntimeError:
            return
        row = self.screen.buffer[y]
        reds = [x for x in range(self.columns) if row[x].bg == "ff0000"]
        if reds:
            self.click(reds[-1], y)
            self.pump(0.6)  # not half of a double click with the next click

    def close(self):
        self.send(b"\x03", 0.5)
        try:
            self.process.wait(5)
        except subprocess.TimeoutExpired:
            self.process.kill()
        os.close(self.master)


def colour(value, default):
    if value in ("default", None) or len(value) != 6:
        return default
    return tuple(int(value[i:i + 2], 16) for i in (0, 2, 4))


def render(screen, out):
    from PIL import Image, ImageDraw, ImageFont

    size = 16
    mono = ImageFont.truetype(MONO, size)
    cjk = ImageFont.truetype(CJK, size)
    cell_w, cell_h = int(mono.getlength("M") + 0.5), size + 4
    image = Image.new("RGB", (screen.columns * cell_w, screen.lines * cell_h))
    draw = ImageDraw.Draw(image)
    for y in range(screen.lines):
        for x in range(screen.columns):
            char = screen.buffer[y][x]
            fg = colour(char.fg, (255, 255, 255))
            bg = colour(char.bg, (0, 0, 0))
            if char.reverse:
                fg, bg = bg, fg
            box = (x * cell_w, y * cell_h, (x + 1) * cell_w, (y + 1) * cell_h)
            draw.rectangle(box, fill=bg)
            if char.data and char.data != " ":
                font = mono if ord(char.data[0]) < 0x2E80 else cjk
                draw.text((x * cell_w, y * cell_h + 1), char.data, font=font, fill=fg)
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    image.save(out, optimize=True)


def play_demo(session):
    x, y = session.find("Count")
    for _ in range(3):
        session.click(x + 1, y)
    x, y = session.find("You typed")
    session.click(x + 20, y - 1)
    session.send("!".encode())
    x, y = session.find("Green")
    session.click(x - 1, y)


# The demo starts in the dark theme; the others are picked with the demo's own
# radio buttons, as a person would.
def play_theme(name):
    def play(session):
        play_demo(session)
        if name != "dark":
            x, y = session.find(name)
            session.click(x - 1, y)
    return play


# What each tutorial picture shows: the actions of its step in the tutorial.
# Clicks are spaced wider than a double click's 500 ms, so that each one is a
# single click wherever it lands.
def tap(session, x, y):
    session.click(x, y)
    session.pump(0.6)


def play_step1(session):
    tap(session, *session.find("Write the report"))


def play_step2(session):
    x, y = session.find("Add")
    tap(session, x - 20, y)  # the field
    session.send(b"Water plants")
    session.send(b"\r")
    session.send(b"Pay rent")
    tap(session, *session.find("Add"))


def play_step3(session):
    tap(session, *session.find("Buy milk"))
    tap(session, *session.find("Done"))
    tap(session, *session.find("Call the plumber"))
    tap(session, *session.find("Delete"))  # the question stays open in the picture


def play_step4(session):
    # The keyboard alone: the field has the focus from the start.
    session.send(b"Water plants")
    session.send(b"\r")
    for key in (b"\t", b"\t", b"\x1b[A", b"\r"):
        session.send(key)


def shoot(module_dir, program, play, out, columns=COLUMNS, lines=LINES, debug_window=True,
          arguments=()):
    session = Session(module_dir, program, columns, lines, arguments)
    try:
        session.pump(3.0)
        if not debug_window:
            session.close_debug_window()
        play(session)
        session.pump(1.0)
        render(session.screen, out)
    finally:
        session.close()
    print(f"wrote {out}")


TUTORIAL = [(f"step{n}", globals()[f"play_step{n}"]) for n in range(1, 5)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "docs", "demo.png"))
    parser.add_argument("--all", action="store_true",
                        help="also the tutorial's pictures, docs/tutorial/step*.png")
    parser.add_argument("--themes", action="store_true",
                        help="the demo in the classic, dark and light themes, docs/demo-*.png")
    parser.add_argument("--gallery", action="store_true",
                        help="every widget in the dark and light themes, docs/gallery-*.png")
    parser.add_argument("--module-dir", default=os.path.join(ROOT, "build", "python"))
    args = parser.parse_args()
    ensure_tools()
    if args.gallery:
        for name in ("dark", "light"):
            shoot(args.module_dir, os.path.join("examples", "gallery.py"), lambda session: None,
                  os.path.join(ROOT, "docs", f"gallery-{name}.png"), 100, 30,
                  debug_window=False, arguments=(name,))
        return
    shoot(args.module_dir, os.path.join("examples", "demo.py"), play_demo, args.out)
    if args.all or args.themes:
        for name in ("classic", "dark", "light"):
            shoot(args.module_dir, os.path.join("examples", "demo.py"), play_theme(name),
                  os.path.join(ROOT, "docs", f"demo-{name}.png"))
    if args.all:
        for step, play in TUTORIAL:
            shoot(args.module_dir, os.path.join("examples", "tutorial", step + ".py"), play,
                  os.path.join(ROOT, "docs", "tutorial", step + ".png"), 100, 30,
                  debug_window=False)


if __name__ == "__main__":
    main()
