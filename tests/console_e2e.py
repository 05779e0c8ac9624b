"""The console frame on a pseudo-terminal: colours, bell, key test, modes."""
import os
import signal
import subprocess
import sys
import tempfile
import termios
import time
import unittest

from harness import Pty, term_env

DRIVER = os.environ.get("CONSOLE_DRIVER", "../build/tests/console_driver")
SETUP_256 = b"\x1b[42m\x1b[93m\x1b[H\x1b[2J"


def on_pty(args, term="xterm-256color", typed=b"", then=None):
    t = Pty([DRIVER] + args, term=term, typed=typed)
    try:
        before = t.before
        if then:
            then(t)
        code = t.wait()
        after = termios.tcgetattr(t.slave)
    finally:
        t.close()
    return code, t.out, before, after


class ScreenSetUp(unittest.TestCase):
    def test_sequences_by_terminal(self):
        cases = [
            ("xterm-256color", SETUP_256),
            # Eight colours: bright yellow is yellow with bold.
            ("xterm", b"\x1b[42m\x1b[1m\x1b[33m\x1b[H\x1b[2J"),
            ("dumb", b""),
            (None, b""),
            ("no-such-terminal", b""),
        ]
        for term, setup in cases:
            with self.subTest(term=term):
                code, out, _, _ = on_pty(["beep"], term=term)
                self.assertEqual(code, 0)
                self.assertTrue(out.startswith(setup + b"before"), out)
                if not setup:
                    self.assertNotIn(b"\x1b", out)

    def test_redirected_output_is_text_only(self):
        proc = subprocess.run([DRIVER, "beep"], stdout=subprocess.PIPE, stdin=subprocess.DEVNULL,
                              env=term_env("xterm-256color"), timeout=20)
        self.assertEqual(proc.stdout, b"before\nafter\n")
        self.assertEqual(proc.returncode, 0)


class Tone(unittest.TestCase):
    def test_bell_sounds_in_its_place_and_the_call_blocks(self):
        start = time.time()
        code, out, _, _ = on_pty(["beep"])
        self.assertEqual(code, 0)
        self.assertGreaterEqual(time.time() - start, 0.1)
        self.assertEqual(out, SETUP_256 + b"before\r\n\aafter\r\n")


class KeyTest(unittest.TestCase):
    def test_key_typed_ahead_is_seen_and_left_unread(self):
        code, out, before, after = on_pty(["keys"], typed=b"x")
        self.assertEqual(code, 0)
        self.assertIn(b"key\r\n", out)
        self.assertEqual(after, before)

    def test_key_typed_while_watching_counts_without_enter(self):
        def press(t):
            self.assertTrue(t.read_until(b"watching"))
            modes = termios.tcgetattr(t.slave)
            self.assertFalse(modes[3] & termios.ICANON)
            self.assertFalse(modes[3] & termios.ECHO)
            t.type(b"k")
        code, out, before, after = on_pty(["keys"], then=press)
        self.assertEqual(code, 0)
        self.assertIn(b"key\r\n", out)
        self.assertNotIn(b"k", out.split(b"watching")[1].replace(b"key", b""))  # not echoed
        self.assertEqual(after, before)

    def test_modes_come_back_after_signals(self):
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT):
            with self.subTest(sig=sig):
                def interrupt(t):
                    self.assertTrue(t.read_until(b"watching"))
                    t.proc.send_signal(sig)
                code, out, before, after = on_pty(["keys"], then=interrupt)
                self.assertEqual(code, -sig)
                self.assertEqual(after, before)

    def under_job_shell(self, then, shell_args=()):
        """Runs the driver as the foreground job of a job-control shell on a
        pseudo-terminal; once it watches, `then(t)` types at the keyboard.
        Returns the shell's exit code and the output; the modes must be the
        user's afterwards."""
        shell = os.path.join(os.path.dirname(os.path.abspath(__file__)), "jobshell.py")
        t = Pty([sys.executable, shell, *shell_args, DRIVER, "keys"])
        try:
            self.assertTrue(t.read_until(b"watching"))
            then(t)
            code = t.wait()
            self.assertEqual(termios.tcgetattr(t.slave), t.before)
        finally:
            t.close()
        return code, t.out

    def test_suspend_and_continue_from_the_keyboard(self):
        def suspend(t):
            t.type(b"\x1a")  # Ctrl-Z
            self.assertTrue(t.read_until(b"[stopped]"))
            self.assertEqual(termios.tcgetattr(t.slave), t.before)
            time.sleep(0.8)  # continued in the foreground by now
            self.assertFalse(termios.tcgetattr(t.slave)[3] & termios.ICANON)
            t.type(b"k")
        code, out = self.under_job_shell(suspend)
        self.assertEqual(code, 0)
        self.assertIn(b"key", out)

    def test_suspend_continue_in_the_background_then_foreground(self):
        # 'bg' sends the continue signal while the shell holds the terminal;
        # 'fg', typed to the shell, later gives the terminal back with no
        # signal at all.  What is typed to the shell is no key.
        def suspend(t):
            t.type(b"\x1a")  # Ctrl-Z
            self.assertTrue(t.read_until(b"[background]"))
            time.sleep(0.1)
            self.assertEqual(termios.tcgetattr(t.slave), t.before)  # the shell's, meanwhile
            t.type(b"fg\n")
            self.assertTrue(t.read_until(b"[foreground]"))
            deadline = time.time() + 2
            while termios.tcgetattr(t.slave)[3] & termios.ICANON and time.time() < deadline:
                time.sleep(0.01)
            modes = termios.tcgetattr(t.slave)
            self.assertFalse(modes[3] & termios.ICANON)
            self.assertFalse(modes[3] & termios.ECHO)
            t.type(b"k")
        code, out = self.under_job_shell(suspend, ["--bg"])
        self.assertEqual(code, 0)
        self.assertIn(b"key", out.split(b"[foreground]")[1])
        self.assertNotIn(b"k", out.split(b"[foreground]")[1].replace(b"key", b""))  # not echoed

    def test_interrupt_from_the_keyboard(self):
        code, _ = self.under_job_shell(lambda t: t.type(b"\x03"))  # Ctrl-C
        self.assertEqual(code, 128 + signal.SIGINT)

    def test_pipe_bytes_count_end_of_input_does_not(self):
        for data, want in ((b"x", b"key\n"), (b"", b"timeout\n")):
            r, w = os.pipe()
            os.write(w, data)
            os.close(w)
            proc = subprocess.Popen([DRIVER, "keys"], stdin=r, stdout=subprocess.PIPE)
            os.close(r)
            out, _ = proc.communicate(timeout=30)
            self.assertEqual(out, b"watching\n" + want)

    def test_file_bytes_count_end_of_file_does_not(self):
        for data, skip, want in ((b"0.6\nx", 4, b"key\n"), (b"0.6\n", 4, b"timeout\n")):
            with tempfile.TemporaryFile() as f:
                f.write(data)
                f.seek(skip)  # as if the answer line had been read
                proc = subprocess.run([DRIVER, "keys"], stdin=f, stdout=subprocess.PIPE, timeout=30)
            self.assertEqual(proc.stdout, b"watching\n" + want)


if __name__ == "__main__":
    unittest.main()
