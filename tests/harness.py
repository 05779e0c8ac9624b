"""Runs the built programs for the end-to-end tests."""
import fcntl
import os
import pty
import termios
import subprocess
import sys
import tempfile
import unittest


# For a Windows build: the emulator that runs its programs (Wine).
EMULATOR = os.environ.get("EMULATOR") or None
WINDOWS = EMULATOR is not None


def command(program, *args):
    """The command line that runs a built program, under the emulator for a
    Windows build."""
    return ([EMULATOR] if EMULATOR else []) + [program] + list(args)


def as_read(out):
    """Output as the tests compare it.  A Windows program writes text, each
    line ending in CR LF: every line feed must come with its CR, and the
    pair is read as a line feed."""
    if WINDOWS:
        assert b"\n" not in out.replace(b"\r\n", b""), "a line feed without CR: %r" % out
        return out.replace(b"\r\n", b"\n")
    return out


# A program run under Wine can fail before it prints anything (a wineserver
# starting or ending, say), and a test would take the empty output for the
# program's own fault.  The runs of the current test that printed nothing or
# ended with a status other than 0 are noted, and a failure of the test
# shows how they ended: exit status and standard error, so that a failure
# of Wine can be told from a fault of the program.
_unusual_runs = []


def execute(argv, **kwargs):
    """subprocess.run(argv, **kwargs) with standard output and error taken;
    notes the run for the test's failure when it printed nothing or ended
    with a status other than 0."""
    proc = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kwargs)
    if WINDOWS and proc.returncode != 0 and not proc.stdout and not proc.stderr:
        # Wine, now and then, ends a program it has not started, with status
        # 1 and not a byte on either stream.  Such a run is made once more,
        # its input from the start again: a program that truly ends so does
        # so again, and its test sees that.
        print("harness: %s ended with status %d and printed nothing; run again" % (
            " ".join(os.path.basename(a) for a in argv), proc.returncode), file=sys.stderr)
        if isinstance(kwargs.get("stdin"), int):
            os.lseek(kwargs["stdin"], 0, os.SEEK_SET)
        proc = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kwargs)
    if not proc.stdout or proc.returncode != 0:
        _unusual_runs.append("%s: exit status %d, %s standard output, standard error %r" % (
            " ".join(os.path.basename(a) for a in argv), proc.returncode,
            "nothing on" if not proc.stdout else "%d bytes on" % len(proc.stdout), proc.stderr))
    return proc


def _with_unusual_runs(report):
    """Wraps a TestResult method that takes (test, [subtest,] err) so that
    the failure it records shows the unusual runs noted since the test (or
    its last failure) began."""
    def add(self, *args):
        err = args[-1]
        if err is not None and _unusual_runs:
            note = "Runs in this test that printed nothing or ended with a status other than 0:\n" + \
                "\n".join("  " + r for r in _unusual_runs)
            _unusual_runs.clear()
            if hasattr(err[1], "add_note"):
                err[1].add_note(note)
            else:  # before Python 3.11
                print(note, file=sys.stderr)
        return report(self, *args)
    return add


def _start_test(start):
    def begin(self, test):
        _unusual_runs.clear()
        return start(self, test)
    return begin


unittest.TestResult.startTest = _start_test(unittest.TestResult.startTest)
for _name in ("addFailure", "addError", "addSubTest"):
    setattr(unittest.TestResult, _name, _with_unusual_runs(getattr(unittest.TestResult, _name)))


def windows_forms(text):
    """An ASCII text (bytes) as Windows may save it: with CR LF, as UTF-8
    with a byte order mark (Notepad), and as UTF-16 little-endian (Notepad's
    "Unicode", Windows PowerShell's > and Out-File) and big-endian, each
    with its mark."""
    crlf = text.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n").decode("ascii")
    return {"UTF-8 with a mark": b"\xef\xbb\xbf" + crlf.encode("ascii"),
            "UTF-16LE": b"\xff\xfe" + crlf.encode("utf-16-le"),
            "UTF-16BE": b"\xfe\xff" + crlf.encode("utf-16-be")}


def run(program, stdin=b"", inventory=None, env=None, cwd=None):
    """Runs `program` with `stdin` on a pipe (all written, then closed) and
    standard output and error redirected; returns (exit code, output bytes).  Under
    Wine, whose programs cannot look into a pipe from the Unix side, the
    input comes from a file instead, which they can."""
    with tempfile.TemporaryDirectory() as tmp:
        if inventory is not None:
            with open(os.path.join(tmp, "SPACEBLK.DAT"), "wb") as f:
                f.write(inventory.encode("latin-1") if isinstance(inventory, str) else inventory)
        if WINDOWS:
            read_end = os.open(os.path.join(tmp, "input"), os.O_RDWR | os.O_CREAT)
            os.write(read_end, stdin)
            os.lseek(read_end, 0, os.SEEK_SET)
        else:
            read_end, write_end = os.pipe()
            os.write(write_end, stdin)
            os.close(write_end)
        try:
            proc = execute(command(program), stdin=read_end, cwd=cwd or tmp, env=env, timeout=120)
        finally:
            os.close(read_end)
        return proc.returncode, as_read(proc.stdout)


def term_env(term):
    env = dict(os.environ)
    env.pop("TERM", None)
    if term is not None:
        env["TERM"] = term
    return env


def _take_terminal():
    """Makes standard input the controlling terminal of the new session, as a
    shell would, so that foreground checks and job control work."""
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)


class Pty:
    """A program on a pseudo-terminal: its standard input, output and error
    are the terminal's slave side; the test holds both sides."""

    def __init__(self, argv, term="xterm-256color", cwd=None, typed=b""):
        self.master, self.slave = pty.openpty()
        self.before = termios.tcgetattr(self.slave)  # the user's modes
        if typed:
            os.write(self.master, typed)
        self.proc = subprocess.Popen(argv, stdin=self.slave, stdout=self.slave,
                                     stderr=self.slave, cwd=cwd, env=term_env(term),
                                     start_new_session=True, preexec_fn=_take_terminal)
        self.out = b""

    def type(self, data):
        os.write(self.master, data)

    def read_until(self, marker, timeout=20):
        import select
        import time
        end = time.time() + timeout
        while marker not in self.out and time.time() < end:
            ready, _, _ = select.select([self.master], [], [], 0.1)
            if ready:
                try:
                    self.out += os.read(self.master, 4096)
                except OSError:
                    break
        return marker in self.out

    def wait(self, timeout=20):
        code = self.proc.wait(timeout=timeout)
        self.read_until(b"\0never\0", timeout=0.3)
        return code

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        os.close(self.master)
        os.close(self.slave)
