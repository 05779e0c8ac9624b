"""The Windows build's console frame under Wine.

On a pseudo-terminal Wine gives a program a console of its own and draws
it with escape sequences of its own (each character between cursor hides
and shows, whole-screen repaints); the tests read the screen as a person
would: the text, and the colours it has.  A key on the terminal is typed as
a terminal sends it (Enter is CR).  Pipes the tests need are made on the
Windows side, since a Windows program cannot look into a pipe from the
Unix side."""
import os
import re
import subprocess
import tempfile
import time
import unittest

from harness import Pty, as_read, command, execute

COMBSEL = os.environ.get("COMBSEL", "../build-win/combsel/combsel.exe")
GAGE81 = os.environ.get("GAGE81", "../build-win/gage81/gage81.exe")
PIPE_FEEDER = os.environ.get("PIPE_FEEDER", "../build-win/tests/pipe_feeder.exe")
CONSOLE_QUEUE = os.environ.get("CONSOLE_QUEUE", "../build-win/tests/console_queue.exe")

FOUR = "0.1\n0.5\n  0.3 ; worn\n0.2\n"
CLOSE = "press any key to close this window"

_SEQUENCE = re.compile(rb"\x1b\[([0-9;?]*)([A-Za-z])|\x1b[()][0-9A-Za-z]|\x1b[=>78]|([\x00-\x1f])|([^\x00-\x1f]+)")


def windows_path(path):
    """A Unix path as Windows programs under Wine name it (drive Z: is /)."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def screen_text(raw):
    """What a person reads on the terminal: (text, colours), where `colours`
    gives the (foreground, background) SGR codes each character of the text
    was drawn in.  Cursor movement to another row starts a new line; blank
    lines are dropped."""
    text, colours = [], []
    fg = bg = None

    def put(ch):
        text.append(ch)
        colours.append((fg, bg))

    for m in _SEQUENCE.finditer(raw):
        params, final, control, plain = m.group(1), m.group(2), m.group(3), m.group(4)
        if plain is not None:
            for ch in plain.decode("latin-1"):
                put(ch)
        elif control is not None:
            if control == b"\n":
                put("\n")
        elif final == b"m":
            codes = [int(c) for c in params.decode().split(";") if c] or [0]
            for c in codes:
                if c == 0:
                    fg = bg = None
                elif 30 <= c <= 37 or 90 <= c <= 97:
                    fg = c
                elif 40 <= c <= 47 or 100 <= c <= 107:
                    bg = c
        elif final == b"C" and params.isdigit():
            for _ in range(int(params)):
                put(" ")
        elif final in (b"H", b"f", b"A", b"B", b"E", b"F"):
            put("\n")
    return "".join(text), colours


def lines_of(raw):
    text, _ = screen_text(raw)
    return [line.rstrip() for line in text.split("\n") if line.strip()]


def read_until_seen(t, words, timeout=30):
    end = time.time() + timeout
    while time.time() < end:
        if words in screen_text(t.out)[0]:
            return True
        t.read_until(b"\0never\0", timeout=0.2)
    return False


def shown(t):
    """What a test that waited in vain tells: the screen, and whether the
    program still runs or how it ended (Wine's own errors are on the screen
    too)."""
    status = t.proc.poll()
    return "%r, %s" % (lines_of(t.out), "still running" if status is None else "exit status %d" % status)


def still_running(t, seconds):
    end = time.time() + seconds
    while time.time() < end:
        if t.proc.poll() is not None:
            return False
        time.sleep(0.1)
    return True


class OnAConsoleOfItsOwn(unittest.TestCase):
    """A program alone on its console, as after a double-click."""

    def start(self, argv, inventory=FOUR):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        with open(os.path.join(tmp.name, "SPACEBLK.DAT"), "w") as f:
            f.write(inventory)
        t = Pty(command(*argv), cwd=tmp.name)
        self.addCleanup(t.close)
        self.assertTrue(read_until_seen(t, "] ? "), shown(t))
        return t

    def test_yellow_on_green_before_the_first_text(self):
        t = self.start([COMBSEL])
        text, colours = screen_text(t.out)
        first = text.index("SPACEBLOCK")
        self.assertEqual(colours[first], (93, 42))
        # The whole screen was cleared to blanks in those colours first.
        blanks = [c for ch, c in zip(text[:first], colours) if ch == " "]
        self.assertTrue(blanks and all(c == (93, 42) for c in blanks))

    def test_answer_then_a_key_closes_the_window(self):
        for argv, answer, last in (([COMBSEL], b"0.6\r", "TOTAL LENGTH = 0.6000"),
                                   ([GAGE81], b"1.0001\r", "block = 0.9000  remainder = 0.0000")):
            with self.subTest(program=os.path.basename(argv[0])):
                t = self.start(argv)
                t.type(answer)
                self.assertTrue(read_until_seen(t, CLOSE), shown(t))
                lines = lines_of(t.out)
                self.assertEqual(lines[-2:], [last, CLOSE])
                self.assertTrue(still_running(t, 1.0), "ended without a key")
                t.type(b"k")
                self.assertEqual(t.wait(timeout=20), 0)

    def test_key_typed_with_the_answer_stops_the_search(self):
        t = self.start([COMBSEL])
        t.type(b"0.6\rx")
        self.assertTrue(read_until_seen(t, CLOSE), shown(t))
        lines = lines_of(t.out)
        self.assertEqual(lines[-2:], ["trying 1 block combinations", CLOSE])
        # The key that stopped the search does not close the window too.
        self.assertTrue(still_running(t, 1.0), "the stopping key closed the window")
        t.type(b" ")
        self.assertEqual(t.wait(timeout=20), 0)

    def test_refusal_sounds_one_beep_before_its_message(self):
        # Wine sounds Beep() as the terminal's bell.
        t = self.start([COMBSEL])
        t.type(b"5\r")
        self.assertTrue(read_until_seen(t, CLOSE), shown(t))
        self.assertEqual(t.out.count(b"\a"), 1)
        before, after = t.out.split(b"\a")
        self.assertNotIn("required size", screen_text(before)[0])
        self.assertEqual(lines_of(after)[:1], ["required size larger than total length of all blocks"])
        t.type(b"k")
        self.assertEqual(t.wait(timeout=20), 0)

    def test_started_from_a_command_prompt_it_ends_at_once(self):
        t = self.start(["cmd", "/c", COMBSEL])
        t.type(b"0.6\r")
        self.assertEqual(t.wait(timeout=30), 0)
        lines = lines_of(t.out)
        self.assertIn("TOTAL LENGTH = 0.6000", lines)
        self.assertNotIn(CLOSE, lines)


class TheConsoleInputQueue(unittest.TestCase):
    """The key test on the records of a real console's input queue, where a
    user moving or clicking the window queues other events ahead of a key."""

    def test_a_key_behind_many_other_events_is_seen(self):
        for others, key, want in ((100, 1, "found a key"), (200, 0, "found none")):
            with self.subTest(others=others, key=key):
                t = Pty(command(CONSOLE_QUEUE, str(others), str(key)))
                self.addCleanup(t.close)
                self.assertTrue(read_until_seen(t, "found"), shown(t))
                self.assertEqual(t.wait(timeout=20), 0)
                self.assertEqual(lines_of(t.out), [want])


class OnAWindowsPipe(unittest.TestCase):
    """Standard input on a pipe between two Windows processes: unread bytes
    after the answer count as a key, the end of the input does not."""

    def test_bytes_after_the_answer_stop_the_search(self):
        report = (b"SPACEBLOCK SELECTION UTILITY\n\nnumber of blocks read from data file = 4\n"
                  b"total length of all blocks = 1.1000\nlargest  block = 0.5000\n"
                  b"smallest block = 0.1000\n\nRequired spacer size [0.104] ? ")
        found = (b"trying 2 block combinations\n\nUSE BLOCKS:\n\n0.5000\n0.1000\n"
                 b"TOTAL LENGTH = 0.6000\n")
        for given, want in ((b"0.6\nx", b"trying 1 block combinations\n"),
                            (b"0.6\r\nx", b"trying 1 block combinations\n"),
                            (b"0.6\n", b"trying 1 block combinations\n" + found)):
            with self.subTest(given=given):
                with tempfile.TemporaryDirectory() as tmp:
                    with open(os.path.join(tmp, "SPACEBLK.DAT"), "w") as f:
                        f.write(FOUR)
                    with open(os.path.join(tmp, "input"), "wb") as f:
                        f.write(given)
                    proc = execute(command(PIPE_FEEDER, "input", windows_path(COMBSEL)), cwd=tmp,
                                   stdin=subprocess.DEVNULL, timeout=60)
                self.assertEqual(as_read(proc.stdout), report + want)
                self.assertEqual(proc.returncode, 0)


if __name__ == "__main__":
    unittest.main()
