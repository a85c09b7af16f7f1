#!/usr/bin/env python3
"""Plays Orvanel in a real terminal emulator on a virtual X display of its own.

journey.py EMULATOR PLAYFOLDER DOSSIER MAZES [--term TERM] [--keypad on|off|both] [--grow]

The programs run in a scratch copy of the play folder with the shipped dossier. The journey: the
title; every question answered on the keypad; runs steered by the keypad (the marker seen to turn
in the screenshots); the wall/corridor contrast of the maze measured from the pixels; "Good-Bye";
then the terminal's settings and colours checked as the shell finds them. With --grow the
emulator starts at 80 x 24 and the journey only looks whether the grow request was obeyed.
Prints one line of JSON with the figures; exits 0 when every check passed, 1 when one failed, 77
when Xvfb, the emulator or a tool is not installed. Every process it starts runs in a process
group of its own and is ended by that group's id, on a display number of its own.
"""

import argparse
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
COLUMNS = 80
ROWS = 25
SCREEN = "1400x900x24"
FULL_BLOCK = "\u2588"
READY_ARROW = "\u2193"  # the entrance arrow blinks at the ready wait
MAZE = 1  # its start room: rows 2-3, columns 2-9, pits at column 10
PIT_COLUMN = 10
TURN_PHASE_STEP = 0.047  # seconds more of pause before the turn, run by run
CONTRAST_NEEDED = 2.0


def term_emulator(program, geometry_flag):
    def argv(columns, rows, command):
        return [program, geometry_flag, f"{columns}x{rows}+0+0", "-e"] + command

    return argv


# How each emulator is started at a size with a command; the first word is what must be
# installed.
EMULATORS = {
    "xterm": term_emulator("xterm", "-geometry"),
    "rxvt-unicode": term_emulator("urxvt", "-geometry"),
    "st": term_emulator("st", "-g"),
    "mlterm": term_emulator("mlterm", "-g"),
    "kitty": lambda columns, rows, command: [
        "kitty", "--config", "NONE", "-o", f"initial_window_width={columns}c",
        "-o", f"initial_window_height={rows}c", "-o", "remember_window_size=no",
        "-o", "placement_strategy=top-left"] + command,
    "lxterminal": lambda columns, rows, command: [
        "lxterminal", f"--geometry={columns}x{rows}", "-e", " ".join(command)],
    "xfce4-terminal": lambda columns, rows, command: [
        "xfce4-terminal", "--disable-server", f"--geometry={columns}x{rows}+0+0", "-x"] + command,
    "gnome-terminal": lambda columns, rows, command: [
        "dbus-run-session", "--", "gnome-terminal", "--wait", f"--geometry={columns}x{rows}+0+0",
        "--"] + command,
    "konsole": lambda columns, rows, command: [
        "konsole", "--nofork", "--hide-menubar", "--hide-tabbar", "-p",
        f"TerminalColumns={columns}", "-p", f"TerminalRows={rows}", "-e"] + command,
}

KEYPAD = {
    "on": {"1": "KP_1", "2": "KP_2", "3": "KP_3", "4": "KP_4", "6": "KP_6", "8": "KP_8"},
    "off": {"2": "KP_Down", "4": "KP_Left", "6": "KP_Right", "8": "KP_Up"},
}

# Run by the emulator: the user's shell before and after the game, inside `script`, whose
# typescript tells the journey what is on the screen. Rows 1 and 24 hold red blocks to find the
# cells by; rows 2 and 3 blocks and blanks in the terminal's own colours, before and after.
SHELL_SCRIPT = r"""#!/bin/bash
cd "$(dirname "$0")"
if [ -n "$1" ]; then export TERM=$1; fi
printf '%s\n%s\n' "$TERM" "${COLORTERM-}" > kind
exec script -qfec ./inner.sh typescript
"""
INNER_SCRIPT = r"""#!/bin/bash
stty -g > stty.before
blocks=$(printf '\u2588%.0s' $(seq 40))
printf '\033[?25l\033[H\033[2J\033[31m%s\033[m\r\n%s\r\n' "$blocks" "$blocks"
printf '\033[24;41H\033[31m%s\033[m\033[H' "$blocks"
touch calibrate
while [ ! -e go ]; do sleep 0.05; done
( echo $BASHPID > program.pid; exec ./Orvanel )
echo $? > status
stty -g > stty.after
printf '\033[3;1H%s\033[?25l' "$blocks"
touch finished
sleep 600
"""


class Failure(Exception):
    pass


def installed(program):
    return shutil.which(program) is not None


def luminance(rgb):
    def channel(value):
        value /= 255
        return value / 12.92 if value <= 0.03928 else ((value + 0.055) / 1.055) ** 2.4

    r, g, b = (channel(v) for v in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(first, second):
    lighter, darker = sorted((luminance(first), luminance(second)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


def hex_colour(rgb):
    return "#" + "".join(f"{round(v):02x}" for v in rgb)


def mean(colours):
    colours = list(colours)
    return tuple(sum(c[i] for c in colours) / len(colours) for i in range(3))


class Picture:
    """A screenshot as rows of red, green and blue bytes."""

    def __init__(self, ppm):
        parts = ppm.split(maxsplit=4)
        if parts[0] != b"P6" or parts[3] != b"255":
            raise Failure("the screenshot is not an 8-bit picture")
        self.width, self.height = int(parts[1]), int(parts[2])
        self.pixels = parts[4]

    def mean(self, left, top, width, height):
        total = [0, 0, 0]
        stride = self.width * 3
        for y in range(top, top + height):
            start = y * stride + left * 3
            row = self.pixels[start:start + width * 3]
            for i in range(3):
                total[i] += sum(row[i::3])
        count = width * height
        return tuple(t / count for t in total)

    def pixel(self, x, y):
        start = (y * self.width + x) * 3
        return tuple(self.pixels[start:start + 3])


class Journey:
    def __init__(self, args):
        self.args = args
        self.emulator = args.emulator
        self.work = tempfile.mkdtemp(prefix="orvanel-terminal-")
        self.groups = []
        self.display = None
        self.result = {"emulator": self.emulator}
        self.seen = 0
        self.cells = None
        self.log = []

    # Processes: each in a process group of its own, ended by that group's id.
    def start(self, argv, **options):
        process = subprocess.Popen(argv, start_new_session=True, **options)
        self.groups.append(process)
        return process

    def end_all(self):
        for process in reversed(self.groups):
            try:
                os.killpg(process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        for process in reversed(self.groups):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(process.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                process.wait()
        self.groups.clear()

    def start_display(self):
        read_end, write_end = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN, "-nolisten",
                    "tcp", "-br", "-noreset"], pass_fds=[write_end],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        while not number.endswith(b"\n"):
            byte = os.read(read_end, 1)
            if not byte:
                raise Failure("Xvfb did not start")
            number += byte
        os.close(read_end)
        self.display = ":" + number.decode().strip()

    def environment(self):
        env = {key: value for key, value in os.environ.items()
               if key not in ("TERM", "COLORTERM", "TMUX", "TERM_PROGRAM", "VTE_VERSION",
                              "KITTY_WINDOW_ID", "WINDOWID", "DBUS_SESSION_BUS_ADDRESS")}
        home = os.path.join(self.work, "home")
        runtime = os.path.join(self.work, "runtime")
        for folder in (home, runtime):
            os.makedirs(folder, exist_ok=True)
        os.chmod(runtime, 0o700)
        env.update(DISPLAY=self.display, HOME=home, XDG_RUNTIME_DIR=runtime,
                   XDG_CONFIG_HOME=os.path.join(home, ".config"), LANG="C.UTF-8",
                   LC_ALL="C.UTF-8", SHELL="/bin/bash", NO_AT_BRIDGE="1",
                   LIBGL_ALWAYS_SOFTWARE="1")
        return env

    def x(self, *argv):
        return subprocess.run(list(argv), env=self.environment(), capture_output=True,
                              timeout=20).stdout

    def prepare_folder(self):
        game = os.path.join(self.work, "game-folder")
        shutil.copytree(self.args.play, game, symlinks=True)
        shutil.copyfile(self.args.dossier, os.path.join(game, "dossier"))
        for name, text in (("shell.sh", SHELL_SCRIPT), ("inner.sh", INNER_SCRIPT)):
            path = os.path.join(game, name)
            with open(path, "w") as script:
                script.write(text)
            os.chmod(path, 0o755)
        self.folder = game

    def path(self, name):
        return os.path.join(self.folder, name)

    def start_emulator(self, rows):
        command = [self.path("shell.sh")] + ([self.args.term] if self.args.term else [])
        argv = EMULATORS[self.emulator](COLUMNS, rows, command)
        errors = open(os.path.join(self.work, "emulator.log"), "w")
        self.start(argv, env=self.environment(), cwd=self.folder, stdin=subprocess.DEVNULL,
                   stdout=errors, stderr=errors)

    def wait_file(self, name, seconds=30):
        deadline = time.monotonic() + seconds
        while not os.path.exists(self.path(name)):
            if time.monotonic() > deadline:
                raise Failure(f"waited in vain for the shell to write {name}")
            time.sleep(0.05)

    def find_window(self):
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            found = self.x("xdotool", "search", "--onlyvisible", "--maxdepth", "1",
                           "--name", "").split()
            if found:
                self.window = found[-1].decode()
                self.x("xdotool", "windowfocus", "--sync", self.window)
                self.x("xdotool", "mousemove", "--window", self.window, "20", "20")
                return
            time.sleep(0.1)
        raise Failure("the emulator's window did not appear")

    def press(self, *keys, delay=12):
        self.x("xdotool", "key", "--delay", str(delay), *keys)

    def shot(self):
        ppm = self.x("import", "-display", self.display, "-window", "root", "-depth", "8",
                     "ppm:-")
        return Picture(ppm)

    # The typescript: what the programs sent, as text without the control sequences.
    def screen_text(self):
        with open(self.path("typescript"), "rb") as typescript:
            raw = typescript.read().decode("utf-8", "replace")
        raw = re.sub(r"\x1b\][^\x07\x1b]*(\x07|\x1b\\)", "", raw)
        raw = re.sub(r"\x1b\[[0-?]*[ -/]*[@-~]", "", raw)
        raw = re.sub(r"\x1b[()*+][0-9A-Za-z]|\x1b[@-~]", "", raw)
        return re.sub(r"[\x00-\x20\x7f]", "", raw)

    def wait_text(self, text, seconds=20, then=None, every=0.5):
        wanted = re.sub(r"\s", "", text)
        deadline = time.monotonic() + seconds
        next_press = time.monotonic() + every
        while time.monotonic() < deadline:
            found = self.screen_text().find(wanted, self.seen)
            if found >= 0:
                self.seen = found + len(wanted)
                return
            if then and time.monotonic() > next_press:
                self.press(*then)
                next_press = time.monotonic() + every
            time.sleep(0.03)
        raise Failure(f"waited in vain for: {text}")

    # Cells: found from the red blocks the shell drew on rows 1 and 24.
    def calibrate(self):
        deadline = time.monotonic() + 10
        while not self.find_red(self.shot()):
            if time.monotonic() > deadline:
                raise Failure("the shell's red blocks are not on the screen")
            time.sleep(0.2)

    def find_red(self, picture):
        left, top, right, bottom = picture.width, picture.height, -1, -1
        for y in range(0, picture.height):
            row = picture.pixels[y * picture.width * 3:(y + 1) * picture.width * 3]
            for x in range(0, picture.width):
                r, g, b = row[3 * x:3 * x + 3]
                if r > 2 * g + 40 and r > 2 * b + 40:
                    left, right = min(left, x), max(right, x)
                    top, bottom = min(top, y), max(bottom, y)
        if right < 0:
            return False
        width = (right - left + 1) / COLUMNS
        height = (bottom - top + 1) / 24
        self.cells = (left, top, width, height)
        self.result["cell"] = f"{width:.2f}x{height:.2f}"
        self.own_colours = self.row_colours(picture, 2)
        return True

    def cell_mean(self, picture, row, column):
        left, top, width, height = self.cells
        x = int(round(left + (column - 1) * width))
        y = int(round(top + (row - 1) * height))
        return picture.mean(x, y, max(1, int(width)), max(1, int(height)))

    def row_colours(self, picture, row):
        blocks = mean(self.cell_mean(picture, row, c) for c in range(2, 40))
        blanks = mean(self.cell_mean(picture, row, c) for c in range(42, 80))
        return blocks, blanks

    def kind(self):
        with open(self.path("kind")) as kind:
            term, colorterm = (kind.read().split("\n") + ["", ""])[:2]
        self.result["term"] = term

        def colours(name):
            out = subprocess.run(["tput", "-T", name, "colors"], capture_output=True, text=True)
            return int(out.stdout.strip() or "-1")

        count = colours(term)
        direct = term.removesuffix("-256color") + "-direct"
        if count >= 1 << 24 or (colorterm in ("truecolor", "24bit")
                                and term.endswith("-256color") and colours(direct) >= 1 << 24):
            mode = "direct"
        else:
            mode = str(count)
        self.result["colours"] = mode

    def colours_sent(self):
        """The colour mode the game chose, from the greys it sent."""
        with open(self.path("typescript"), "rb") as typescript:
            sent = typescript.read()
        if re.search(rb"38[;:]2[;:]+170[;:]170[;:]170", sent):
            return "direct"
        if re.search(rb"38;5;248", sent):
            return "256"
        if re.search(rb"\x1b\[(?:[0-9;]*;)?90m", sent):
            return "16"
        return "8"

    def maze_cells(self):
        with open(os.path.join(self.args.mazes, f"maze{MAZE:03d}.txt")) as source:
            lines = source.read().split("\n")
        walls, corridors = [], []
        for row in range(1, ROWS + 1):
            for column in range(1, COLUMNS + 1):
                mark = lines[row - 1][column - 1]
                if (row, column) in ((1, 2), (2, 2), (3, 2)):
                    continue  # the entrance, and where the marker starts
                if mark == "#":
                    walls.append((row, column))
                elif mark == " ":
                    corridors.append((row, column))
        return walls, corridors

    def measure_maze(self):
        picture = self.shot()
        walls, corridors = self.maze_cells()
        wall = mean(self.cell_mean(picture, r, c) for r, c in walls)
        corridor = mean(self.cell_mean(picture, r, c) for r, c in corridors)
        self.wall_luminance = luminance(wall)
        self.corridor_luminance = luminance(corridor)
        ratio = contrast(wall, corridor)
        self.result["shown"] = self.colours_sent()
        self.result["wall"] = hex_colour(wall)
        self.result["corridor"] = hex_colour(corridor)
        self.result["contrast"] = round(ratio, 2)
        if luminance(wall) < luminance(corridor):
            ratio = 1 / ratio
        return ratio

    def bright(self, picture, row, column):
        middle = (self.wall_luminance + self.corridor_luminance) / 2
        return luminance(self.cell_mean(picture, row, column)) > middle

    def lit(self, picture, row, column):
        return luminance(self.cell_mean(picture, row, column)) > self.corridor_luminance / 2

    def marker(self, picture):
        """The marker's cell in the start room, if it is there."""
        for row in (2, 3):
            for column in range(2, PIT_COLUMN):
                if self.bright(picture, row, column):
                    return row, column
        return None

    def watch_marker(self, seconds=0.8):
        """Where the marker was seen, and whether it fell into a pit of the start room."""
        seen = []
        fell = False
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            picture = self.shot()
            place = self.marker(picture)
            if place:
                seen.append(place)
            if any(self.lit(picture, row, PIT_COLUMN) for row in (2, 3)):
                fell = True
                break
        return seen, fell

    def start_run(self, keys):
        self.wait_text(READY_ARROW, seconds=20)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            self.press(keys["2"])
            seen, fell = self.watch_marker(0.3)
            if seen and seen[-1][1] == 2:
                return
        raise Failure(f"{keys['2']} did not start the run")

    def wait_fall(self):
        seen, fell = self.watch_marker(3)
        if not fell:
            raise Failure("the marker did not fall into a pit of the start room")

    # The start room of maze 1 is two rows high, with pits at its right end. Started down, the
    # marker goes up and down column 2. Right (6), then at once up (8) or down (2), leaves it
    # going up and down a column further right, unless the turn met the room's wall (then it
    # falls, and the next run tries again); left (4) from there takes it away from that column,
    # to bounce off the room's left wall and fall into a pit.
    def steer(self, keys, label):
        proven = set()
        tries = {"2": 0, "8": 0}
        wanted = "8"
        for attempt in range(12):
            if proven >= {"2", "4", "6", "8"}:
                break
            self.start_run(keys)
            # the runs start in step with the key that starts them: a pause that differs from one
            # try of a turn to the next turns the marker at other points of its way up and down
            # the column, so every turn is tried in both rows of the room
            time.sleep(tries[wanted] % 4 * TURN_PHASE_STEP)
            tries[wanted] += 1
            self.press(keys["6"], keys[wanted], delay=6)
            seen, fell = self.watch_marker(0.6)
            if fell:
                proven.add("6")
                # the turn met the wall of the row the marker was in: a turn not yet proven the
                # other way is tried next, else this one again at another point of the way
                other = "2" if wanted == "8" else "8"
                if other not in proven:
                    wanted = other
                continue
            while seen and seen[0][1] == 2:
                seen.pop(0)  # seen before the keys arrived
            # still in the room after the time it takes to cross it, in one column right of the
            # start: it turned right and then up or down (the screenshots may catch it in one row)
            columns = {column for _, column in seen}
            if len(columns) != 1 or min(columns) <= 2:
                raise Failure(f"{label}: the marker did not turn ({seen})")
            proven.update(("6", wanted))
            wanted = "2" if "2" not in proven else "8"
            self.press(keys["4"])
            self.wait_fall()
            proven.add("4")
        self.result[f"steer_{label}"] = "".join(sorted(proven))
        return proven >= {"2", "4", "6", "8"}

    def play(self):
        keys = KEYPAD["on"]
        self.wait_text("Serial Number ")
        self.result["title"] = True
        self.press("space")
        self.wait_text("How many players this session?", seconds=60)
        self.press(keys["1"])
        self.wait_text("Type a marker speed from 1 to 9.")
        self.press(keys["1"])
        self.wait_text("(3) Keep no score?")
        self.press(keys["3"])
        self.wait_text("Do you want full sound effects?")
        self.press("n")
        self.wait_text("What maze do you want to run?")
        self.press(keys["1"], "KP_Enter")
        self.result["typed"] = True
        self.wait_text(READY_ARROW, seconds=20)
        time.sleep(0.2)
        ratio = self.measure_maze()
        steered = {}
        for mode in self.args.keypad:
            steered[mode] = self.steer(KEYPAD[mode], mode)
        self.wait_text(READY_ARROW, seconds=20)
        self.press("Escape")
        self.wait_text("(3) Stop playing?", then=["Escape"])
        self.press(keys["3"])
        self.wait_file("finished", seconds=20)
        return ratio, steered

    def check_exit(self):
        with open(self.path("status")) as status:
            self.result["status"] = int(status.read().strip() or "-1")
        with open(self.path("stty.before")) as before, open(self.path("stty.after")) as after:
            self.result["stty_kept"] = before.read() == after.read()
        time.sleep(0.3)
        picture = self.shot()
        blocks, blanks = self.row_colours(picture, 3)
        own_blocks, own_blanks = self.own_colours
        kept = all(abs(a - b) < 12 for a, b in zip(blocks + blanks, own_blocks + own_blanks))
        self.result["colours_after"] = "own" if kept else (
            f"{hex_colour(blocks)} on {hex_colour(blanks)}, not "
            f"{hex_colour(own_blocks)} on {hex_colour(own_blanks)}")
        return kept and self.result["stty_kept"] and self.result["status"] == 0

    def grow(self):
        self.start_emulator(24)
        self.wait_file("calibrate")
        self.kind()
        self.find_window()
        open(self.path("go"), "w").close()
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            text = self.screen_text()
            if "SerialNumber" in text:
                self.result["grew"] = True
                return True
            if "Pleasemakeitlarger" in text or "taller" in text:
                self.result["grew"] = False
                return True
            time.sleep(0.05)
        raise Failure("neither the title nor the size notice appeared")

    def run(self):
        self.start_display()
        self.prepare_folder()
        if self.args.grow:
            return self.grow()
        self.start_emulator(ROWS)
        self.wait_file("calibrate")
        self.kind()
        self.find_window()
        time.sleep(0.3)
        self.calibrate()
        open(self.path("go"), "w").close()
        ratio, steered = self.play()
        exit_kept = self.check_exit()
        passed = ratio >= CONTRAST_NEEDED and all(steered.values()) and exit_kept
        if ratio < CONTRAST_NEEDED:
            self.log.append(f"walls and corridors at contrast {ratio:.2f}, less than 2")
        if not exit_kept:
            self.log.append("the terminal was not given back as it was")
        return passed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("emulator", choices=sorted(EMULATORS))
    parser.add_argument("play")
    parser.add_argument("dossier")
    parser.add_argument("mazes")
    parser.add_argument("--term", default="")
    parser.add_argument("--keypad", default="on", choices=["on", "off", "both"])
    parser.add_argument("--grow", action="store_true")
    parser.add_argument("--keep", action="store_true", help="keep the scratch folder")
    args = parser.parse_args()
    args.keypad = ["on", "off"] if args.keypad == "both" else [args.keypad]

    first_word = EMULATORS[args.emulator](COLUMNS, ROWS, [])[0]
    needed = ["Xvfb", "xdotool", "import", "script", "tput", first_word]
    if args.emulator == "gnome-terminal":
        needed.append("gnome-terminal")
    missing = [program for program in needed if not installed(program)]
    if missing:
        print(f"skipped: {args.emulator} needs {', '.join(missing)}, not installed")
        return SKIPPED

    journey = Journey(args)
    passed = False
    try:
        passed = journey.run()
    except Failure as failure:
        journey.log.append(str(failure))
    finally:
        journey.end_all()
        if args.keep:
            journey.result["folder"] = journey.work
        else:
            shutil.rmtree(journey.work, ignore_errors=True)
    journey.result["passed"] = passed
    if journey.log:
        journey.result["problems"] = journey.log
    print(json.dumps(journey.result))
    return 0 if passed else 1


if __name__ == "__main__":
    sys.exit(main())
