"""gagestack from end to end: arguments, standard input, the formats, the
exit statuses and messages, and the batch over every size of the 81-piece
set."""
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from harness import WINDOWS, Pty, as_read, command, execute, windows_forms

GAGESTACK = os.path.abspath(os.environ.get("GAGESTACK", "../build/gagestack/gagestack"))
INVENTORIES = os.path.abspath(os.environ.get("INVENTORIES", "../inventories"))
INCH81 = os.path.join(INVENTORIES, "INCH81.DAT")
INCH81W = os.path.join(INVENTORIES, "INCH81W.DAT")
INCH81_CERT = os.path.join(INVENTORIES, "INCH81_CERT.csv")
METRIC87_CERT = os.path.join(INVENTORIES, "METRIC87_CERT.csv")


def gs(*args, stdin=b"", inventory=None, timeout=300):
    """Runs gagestack with `args` in a scratch folder (holding SPACEBLK.DAT
    when `inventory` is given); returns (status, stdout, stderr) as text.
    A run longer than `timeout` seconds is ended and fails the test."""
    with tempfile.TemporaryDirectory() as tmp:
        if inventory is not None:
            with open(os.path.join(tmp, "SPACEBLK.DAT"), "wb") as f:
                f.write(inventory.encode("latin-1") if isinstance(inventory, str) else inventory)
        proc = execute(command(GAGESTACK, *args), input=stdin, cwd=tmp, timeout=timeout)
        return proc.returncode, as_read(proc.stdout).decode(), as_read(proc.stderr).decode()


SMALL = "; four blocks\n0.1\n0.5\n  0.3 ; worn\n0.2\n"


class Answers(unittest.TestCase):
    def test_sizes_on_the_command_line(self):
        self.assertEqual(gs("0.6", "1.1", "0.35", inventory=SMALL), (1, (
            "0.6\n  0.5 + 0.1 = 0.6  (2 blocks)\n"
            "1.1\n  0.5 + 0.3 + 0.2 + 0.1 = 1.1  (4 blocks)\n"
            "0.35\n  no stack of at most 5 blocks\n"), ""))
        # Alternatives may have more blocks than the first, up to -n.
        self.assertEqual(gs("-a", "3", "0.6", inventory=SMALL)[:2], (0, (
            "0.6\n  1) 0.5 + 0.1 = 0.6  (2 blocks)\n  2) 0.3 + 0.2 + 0.1 = 0.6  (3 blocks)\n")))
        self.assertEqual(gs("-n", "2", "-a", "3", "0.6", inventory=SMALL)[:2],
                         (0, "0.6\n  1) 0.5 + 0.1 = 0.6  (2 blocks)\n"))

    def test_alternatives_tolerance_and_wear(self):
        code, out, err = gs("-f", INCH81W, "-w", "0.05", "-a", "3", "-t", "0.0001", "3.7742")
        self.assertEqual((code, err), (0, ""))
        self.assertEqual(out.splitlines(), [
            "3.7742",
            "  1) [0.0500] + 3.0000 + 0.4500 + 0.1240 + 0.1002 + [0.0500] = 3.7742  (4 blocks and 2 wear blocks)",
            "  2) [0.0500] + 3.0000 + 0.4500 + 0.1240 + 0.1003 + [0.0500] = 3.7743"
            "  (4 blocks and 2 wear blocks, deviation +0.0001)",
            "  3) [0.0500] + 3.0000 + 0.4500 + 0.1240 + 0.1001 + [0.0500] = 3.7741"
            "  (4 blocks and 2 wear blocks, deviation -0.0001)"])

    def test_a_tolerance_is_held_exactly_or_refused(self):
        # A tolerance of up to 10^18 units of the finest place (of the
        # inventory, the size and the tolerance) counts in full; a larger one
        # is refused: once the inventory is read, or for a size with more
        # places, as a bad size.
        tens = "1e17\n" * 10
        e17 = "100000000000000000"
        cases = [(["-f", INCH81, "-t", "100000000000000", "30"], None,
                  (0, "30.0000\n  4.0000 = 4.0000  (1 block, deviation -26.0000)\n", "")),
                 (["-f", INCH81, "-t", "100000000000001", "30"], None,
                  (2, "", "gagestack: %s: --tolerance 100000000000001 is more than 10^18 units of the lengths'"
                          " finest decimal place\n" % INCH81)),
                 (["-w", "0.05", "-t", "10000000000000000", "1"], "0.05\n0.05\n",
                  (1, "1.00\n  no stack of at most 5 blocks within 10000000000000000.00\n", "")),
                 (["-a", "3", "-t", "1000000000000000000", "1"], tens,
                  (0, "1\n  1) %s = %s  (1 block, deviation +99999999999999999)\n"
                      "  2) %s + %s = 200000000000000000  (2 blocks, deviation +199999999999999999)\n"
                      "  3) %s + %s + %s = 300000000000000000  (3 blocks, deviation +299999999999999999)\n"
                   % ((e17,) * 7), "")),
                 (["-a", "3", "-t", "1000000000000000000", "0.5", "1"], tens,
                  (2, "1\n  1) %s = %s  (1 block, deviation +99999999999999999)\n"
                      "  2) %s + %s = 200000000000000000  (2 blocks, deviation +199999999999999999)\n"
                      "  3) %s + %s + %s = 300000000000000000  (3 blocks, deviation +299999999999999999)\n"
                   % ((e17,) * 7),
                   "gagestack: bad size '0.5': the tolerance is more than 10^18 units of its last decimal place\n")),
                 # The height of an angle has the sine bar's places too: it
                 # may take the tolerance past the range, alone or in a group.
                 (["--sine=5.000000000", "-t", "100000000000000", "30"], "100000000000000\n1\n",
                  (2, "", "gagestack: bad angle '30': the tolerance is more than 10^18 units of the height's"
                          " last decimal place\n")),
                 (["--sine=5.000000000", "--together", "-t", "100000000000000", "30", "30"],
                  "100000000000000\n1\n",
                  (2, "", "gagestack: group '30 30': bad angle '30': the tolerance is more than 10^18 units of the"
                          " height's last decimal place\n"))]
        for args, inventory, want in cases:
            with self.subTest(args=args):
                self.assertEqual(gs(*args, inventory=inventory), want)

    def test_lengths_far_apart_are_answered_at_once(self):
        # Within a tolerance the search goes from one total that the blocks
        # make up to the next, however far apart (a second, not a run that
        # never ends, however slow the machine).
        code, out, err = gs("-a", "3", "-t", "1000000000", "1", inventory="0.000000001\n999999999\n", timeout=60)
        self.assertEqual((code, err), (0, ""))
        self.assertEqual(out.splitlines(), [
            "1.000000000",
            "  1) 0.000000001 = 0.000000001  (1 block, deviation -0.999999999)",
            "  2) 999999999.000000000 = 999999999.000000000  (1 block, deviation +999999998.000000000)",
            "  3) 999999999.000000000 + 0.000000001 = 999999999.000000001  (2 blocks, deviation +999999998.000000001)"])

    def test_json_for_a_script(self):
        code, out, _ = gs("-f", INCH81W, "-w", "0.05", "--json", "3.7742", "26.6295")
        self.assertEqual(code, 1)
        self.assertEqual(out.splitlines()[0],
                         '{"size": 3.7742, "wear": 0.05, "stacks": [{"blocks": [3, 0.45, 0.124, 0.1002], '
                         '"total": 3.7742, "deviation": 0}]}')
        self.assertEqual(json.loads(out.splitlines()[1]), {"size": 26.6295, "wear": 0.05, "stacks": []})

    def test_csv(self):
        code, out, _ = gs("-f", INCH81, "--csv", "-n", "10", "-a", "2", "8.2511", "30")
        self.assertEqual((code, out), (1, "size,alternative,count,blocks,total,deviation\n"
                                          "8.2511,1,6,4 3 1 0.101 0.1001 0.05,8.2511,0\n"
                                          "8.2511,2,6,4 3 1 0.1009 0.1002 0.05,8.2511,0\n"
                                          "30,0,0,,,\n"))

    def test_sizes_from_standard_input(self):
        # Blank lines and CR LF are fine; a bad size is told on standard error
        # and skipped, the others still answered, and the status is 2.
        code, out, err = gs("--json", stdin=b"0.6\r\n\n  0.3  \n3.7.7\n-1\n0\n0.0000000001\n1.1", inventory=SMALL)
        self.assertEqual(code, 2)
        self.assertEqual([json.loads(line)["size"] for line in out.splitlines()], [0.6, 0.3, 1.1])
        self.assertEqual(err, "gagestack: bad size '3.7.7': not a decimal number\n"
                              "gagestack: bad size '-1': not a positive number\n"
                              "gagestack: bad size '0': not a positive number\n"
                              "gagestack: bad size '0.0000000001': more than 9 decimal places\n")

    @unittest.skipIf(WINDOWS, "a pseudo-terminal of the Unix side")
    def test_a_size_typed_at_a_terminal_is_answered_at_once(self):
        term = Pty([GAGESTACK, "-f", INCH81])
        try:
            term.type(b"3.6742\n")
            self.assertTrue(term.read_until(b"= 3.6742  (4 blocks)", timeout=5), term.out)
            term.type(b"0.35\n")
            self.assertTrue(term.read_until(b"0.3500 = 0.3500  (1 block)", timeout=5), term.out)
            term.type(b"\x04")  # end of input
            self.assertEqual(term.wait(), 0)
        finally:
            term.close()

    def test_text_files_as_windows_writes_them(self):
        # The 81-piece set and the sizes saved with CR LF as UTF-8 with a
        # byte order mark, UTF-16LE or UTF-16BE: the answers to the plain
        # files', from the file, from standard input, and the inventory from
        # standard input (-f -).
        with open(INCH81, "rb") as f:
            plain = f.read()
        sizes = b"3.6742\n0.35\n8.2511\n10.9999\n"
        want = gs("-f", INCH81, "-n", "10", "-a", "2", stdin=sizes)
        self.assertEqual(want[0], 0)
        self.assertEqual(len(want[1].splitlines()), 12)
        operands = ["3.6742", "0.35", "8.2511", "10.9999"]
        for form, inventory in windows_forms(plain).items():
            with self.subTest(form=form):
                self.assertEqual(gs("-n", "10", "-a", "2", inventory=inventory, stdin=windows_forms(sizes)[form]),
                                 want)
                self.assertEqual(gs("-n", "10", "-a", "2", *operands, inventory=inventory), want)
                self.assertEqual(gs("-f", "-", "-n", "10", "-a", "2", *operands, stdin=inventory), want)

    def test_exact_arithmetic_with_more_places(self):
        # Totals are sums of the lengths as written, with nine places.
        inv = "0.100000001\n0.200000002\n0.3\n"
        code, out, _ = gs("--json", "-t", "0.000000002", "0.300000003", "0.5", inventory=inv)
        self.assertEqual(code, 0)
        self.assertEqual(out.splitlines(), [
            '{"size": 0.300000003, "stacks": [{"blocks": [0.200000002, 0.100000001], '
            '"total": 0.300000003, "deviation": 0}]}',
            '{"size": 0.5, "stacks": [{"blocks": [0.3, 0.200000002], "total": 0.500000002, '
            '"deviation": 0.000000002}]}'])


class Errors(unittest.TestCase):
    def test_usage(self):
        cases = [(["--json", "--csv", "1"], "--json and --csv cannot be given together"),
                 (["-n", "11", "1"], "--max-blocks: '11' is not a whole number from 1 to 10"),
                 (["-n", "0", "1"], "--max-blocks: '0'"),
                 # What the user gave is shown as a size or an inventory line is: cut short.
                 (["-n", "x" * 100, "1"], "--max-blocks: '" + "x" * 60 + "...' is not a whole number"),
                 (["-a", "0", "1"], "--alternatives: '0'"),
                 (["-t", "-1", "1"], "--tolerance: '-1'"),
                 (["-w", "x", "1"], "--wear: 'x'"),
                 (["-x", "1"], "unknown option '-x'"),
                 (["--bogus", "1"], "unknown option '--bogus'"),
                 (["--json=1", "1"], "option '--json' takes no value\n"),
                 (["--help=x"], "option '--help' takes no value\n"),
                 (["-n"], "option '-n' needs a value")]
        for args, message in cases:
            with self.subTest(args=args):
                code, out, err = gs(*args, inventory=SMALL)
                self.assertEqual((code, out), (2, ""))
                self.assertTrue(err.startswith("gagestack: " + message), err)
                self.assertIn("Try 'gagestack --help'", err)

    def test_help_and_version(self):
        code, out, err = gs("--help")
        self.assertEqual((code, err), (0, ""))
        self.assertTrue(out.startswith("Usage: gagestack [OPTION]... SIZE...\n"))
        self.assertLessEqual(len(out.splitlines()), 24)
        self.assertLessEqual(max(len(line) for line in out.splitlines()), 80)
        self.assertEqual(gs("-V")[:2], (0, "gagestack 1.0.0\n"))

    def test_inventory_that_cannot_be_read(self):
        cases = [(None, [], "gagestack: SPACEBLK.DAT: No such file or directory\n"),
                 ("0.5\n\nabc\n", [], "gagestack: SPACEBLK.DAT:3: 'abc' does not begin with a length\n"),
                 ("; only comments\n", [], "gagestack: SPACEBLK.DAT: no blocks\n"),
                 (SMALL, ["-w", "0.1"],
                  "gagestack: SPACEBLK.DAT: --wear 0.1 needs two blocks of that length; the inventory has 1\n"),
                 # Ten lengths of 1e17 fit in whole units, not in tenths.
                 ("1e17\n" * 10, ["-w", "100000000000000000"], None),
                 ("1e17\n" * 10 + "0.5\n", [], "gagestack: SPACEBLK.DAT:2: the lengths up to this line add up to "
                                                 "more than 10^18 units of their finest decimal place\n")]
        for inventory, args, message in cases:
            with self.subTest(message=message):
                if message is None:
                    self.assertEqual(gs(*args, "1e17", inventory=inventory)[0], 2)  # a bad size, no exponent
                    self.assertEqual(gs(*args, "300000000000000000", inventory=inventory),
                                     (0, "300000000000000000\n  [100000000000000000] + 100000000000000000"
                                         " + [100000000000000000] = 300000000000000000  (1 block and 2 wear blocks)\n",
                                      ""))
                    continue
                self.assertEqual(gs(*args, "0.5", inventory=inventory), (2, "", message))

    @unittest.skipIf(WINDOWS, "a folder as standard input is of the Unix side")
    def test_a_read_error_is_told(self):
        # Standard input that cannot be read is not an empty one; nor is an
        # inventory that cannot be.
        folder = os.open("/", os.O_RDONLY)
        try:
            proc = subprocess.run([GAGESTACK, "-f", INCH81], stdin=folder, capture_output=True, timeout=60)
        finally:
            os.close(folder)
        self.assertEqual((proc.returncode, proc.stdout, proc.stderr),
                         (2, b"", b"gagestack: standard input: Is a directory\n"))
        self.assertEqual(gs("-f", "/", "1"), (2, "", "gagestack: /: Is a directory\n"))

    def test_messages_come_in_the_order_of_the_sizes(self):
        # Standard output and standard error on one pipe: each message after
        # the answers to the sizes before it.
        with tempfile.TemporaryDirectory() as tmp:
            for args, stdin in ((["0.6", "x", "1.1", "0"], b""), ([], b"0.6\nx\n1.1\n0\n")):
                with self.subTest(args=args):
                    proc = subprocess.run(command(GAGESTACK, "-f", INCH81, *args), input=stdin, cwd=tmp,
                                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
                    self.assertEqual(as_read(proc.stdout).decode().splitlines(), [
                        "0.6000", "  0.6000 = 0.6000  (1 block)", "gagestack: bad size 'x': not a decimal number",
                        "1.1000", "  1.0000 + 0.1000 = 1.1000  (2 blocks)",
                        "gagestack: bad size '0': not a positive number"])

    def test_the_inventory_from_standard_input(self):
        # -f - reads the inventory from standard input; the sizes are then
        # the arguments, and none is bad usage.
        self.assertEqual(gs("-f", "-", "0.6", stdin=SMALL.encode()), (0, "0.6\n  0.5 + 0.1 = 0.6  (2 blocks)\n", ""))
        self.assertEqual(gs("-f", "-", "1", stdin=b"0.5\nabc\n")[::2], (2, "gagestack: standard input:2: 'abc' does not begin with a length\n"))
        code, out, err = gs("-f", "-", stdin=SMALL.encode())
        self.assertEqual((code, out), (2, ""))
        self.assertIn("sizes are given as arguments", err)

    @unittest.skipIf(WINDOWS, "the peak memory of a child is read on the Unix side")
    def test_a_line_longer_than_the_memory_allowed(self):
        # A 300 MB line, in the inventory or on standard input, is read in far
        # less than the 256 MB the program may take; a note of any length
        # after a length is fine, a size that long is not.  The lines are
        # written a piece at a time, and the child is started and measured by
        # a fresh interpreter: a child's peak counts the process it was
        # copied from, and this one may have grown in the tests before.

        def write(path, *pieces):
            with open(path, "wb") as f:
                for piece in pieces:
                    for _ in range(300 if isinstance(piece, tuple) else 1):
                        f.write(piece[0] * (1 << 20) if isinstance(piece, tuple) else piece)

        with tempfile.TemporaryDirectory() as tmp:
            inventory, sizes, empty = (os.path.join(tmp, name) for name in ("LONG.DAT", "sizes", "empty"))
            write(inventory, b"0.5", (b" ",), b"a note\n0.1\n")
            write(sizes, b"0.6", (b" ",), b"\n", (b"1",), b"\n0.5\n")
            write(empty)
            cases = [(["0.6"], empty, 0, "0.6\n  0.5 + 0.1 = 0.6  (2 blocks)\n", ""),
                     ([], sizes, 2, "0.6\n  0.5 + 0.1 = 0.6  (2 blocks)\n0.5\n  0.5 = 0.5  (1 block)\n",
                      "gagestack: bad size '" + "1" * 60 + "...': too long\n")]
            measure = ("import json, resource, subprocess, sys\n"
                       "p = subprocess.run(sys.argv[2:], stdin=open(sys.argv[1], 'rb'), capture_output=True)\n"
                       "print(json.dumps([p.returncode, p.stdout.decode(), p.stderr.decode(),\n"
                       "                  resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss]))\n")
            for args, stdin, status, out, err in cases:
                with self.subTest(args=args):
                    proc = subprocess.run([sys.executable, "-c", measure, stdin, GAGESTACK, "-f", inventory, *args],
                                          capture_output=True, timeout=300, check=True)
                    got = json.loads(proc.stdout)
                    self.assertEqual(got[:3], [status, out, err])
                    self.assertLess(got[3], 256 << 10)  # kilobytes

    @unittest.skipIf(WINDOWS, "SIGPIPE is of the Unix side")
    def test_output_that_cannot_be_written_ends_it(self):
        # With SIGPIPE ignored, as some callers leave it, a closed output ends
        # the run at the first failed write, endless input or not.
        proc = subprocess.Popen([GAGESTACK, "-f", INCH81], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, restore_signals=False,
                                preexec_fn=lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN))
        proc.stdout.close()
        stopped = False
        try:
            for _ in range(2000):  # up to 32 MB of sizes
                proc.stdin.write(b"3.6742\n" * 2048)
        except BrokenPipeError:
            stopped = True
        try:
            proc.stdin.close()
        except BrokenPipeError:
            pass
        self.assertEqual((stopped, proc.wait(timeout=60), proc.stderr.read()),
                         (True, 2, b"gagestack: cannot write the answers\n"))
        proc.stderr.close()

    @unittest.skipIf(WINDOWS, "a signal from the Unix side is not a Ctrl+C on the Windows console")
    def test_interrupt_ends_it_at_once(self):
        # Waiting for sizes on standard input, Ctrl+C (SIGINT) ends it.
        with tempfile.TemporaryDirectory() as tmp:
            proc = subprocess.Popen([GAGESTACK, "-f", INCH81], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                    cwd=tmp)
            proc.stdin.write(b"0.6\n")
            proc.stdin.flush()
            time.sleep(0.3)
            proc.send_signal(signal.SIGINT)
            self.assertEqual(proc.wait(timeout=5), -signal.SIGINT)
            proc.stdin.close()
            proc.stdout.close()


class Setups(unittest.TestCase):
    """Angles on a sine bar, stacks made together, lengths at a temperature."""

    def test_angles_on_a_sine_bar(self):
        code, out, err = gs("-f", INCH81, "--sine=5", "12d30m15s", "30", "12\u00b030'15\"", "12:60", "0.0001")
        self.assertEqual((code, out), (2, (
            "12d30m15s on a 5 sine bar: height 1.0826\n"
            "  0.8500 + 0.1320 + 0.1006 = 1.0826  (3 blocks, angle 12d30m17.0s, error +1.98s)\n"
            "30 on a 5 sine bar: height 2.5000\n"
            "  2.0000 + 0.5000 = 2.5000  (2 blocks, angle 30d0m0.0s, error 0.00s)\n"
            "12\u00b030'15\" on a 5 sine bar: height 1.0826\n"
            "  0.8500 + 0.1320 + 0.1006 = 1.0826  (3 blocks, angle 12d30m17.0s, error +1.98s)\n")))
        self.assertEqual(err, "gagestack: bad angle '12:60': minutes not below 60\n"
                              "gagestack: bad angle '0.0001': its height rounds to 0\n")
        # The issue's own example, and the quotes of an angle in JSON and CSV.
        self.assertEqual(gs("-f", INCH81, "--sine", "5", "--json", "12d30m15s", "12\u00b030'15\""), (0, (
            '{"angle": "12d30m15s", "sine": 5, "size": 1.0826, "stacks": [{"blocks": [0.85, 0.132, 0.1006], '
            '"total": 1.0826, "deviation": 0, "angle_error": 1.98}]}\n'
            '{"angle": "12\u00b030\'15\\"", "sine": 5, "size": 1.0826, "stacks": [{"blocks": [0.85, 0.132, 0.1006], '
            '"total": 1.0826, "deviation": 0, "angle_error": 1.98}]}\n'), ""))
        self.assertEqual(gs("-f", INCH81, "--sine=5", "--csv", "12:30:15", "12\u00b030'15\"")[:2], (0, (
            "angle,sine,size,alternative,count,blocks,total,deviation,angle_error\n"
            "12:30:15,5,1.0826,1,3,0.85 0.132 0.1006,1.0826,0,1.98\n"
            "\"12\u00b030'15\"\"\",5,1.0826,1,3,0.85 0.132 0.1006,1.0826,0,1.98\n")))
        # Angles on standard input; the bar's own places count (5.000: the
        # height to thousandths); an angle no stack makes is status 1.
        code, out, err = gs("--sine=5.000", "--json", stdin=b"30\n\n90\n", inventory="2.5\n5\n")
        self.assertEqual((code, err), (0, ""))
        self.assertEqual([json.loads(line)["stacks"][0]["blocks"] for line in out.splitlines()], [[2.5], [5]])
        self.assertEqual(gs("-f", INCH81, "--sine=5", "0.001")[0], 1)

    def test_stacks_made_together(self):
        self.assertEqual(gs("-f", INCH81, "--together", "1.25", "1.25"), (0, (
            "1.2500 1.2500\n"
            "  1.0000 + 0.2500 = 1.2500  (2 blocks)\n"
            "  0.9500 + 0.3000 = 1.2500  (2 blocks)\n"), ""))
        # Groups a line, several blanks between sizes; a group that cannot be
        # made is status 1, a bad line 2 (the others still answered).
        code, out, err = gs("-f", INCH81, "--together", "--json",
                            stdin=b"1.25 1.25\n3.6742\t 3.6742\n0.1001 0.1001\n1 x\n" + b"0.5 " * 11 + b"\n")
        self.assertEqual(code, 2)
        self.assertEqual(out.splitlines(), [
            '{"sizes": [1.25, 1.25], "stacks": [{"size": 1.25, "blocks": [1, 0.25], "total": 1.25, "deviation": 0}, '
            '{"size": 1.25, "blocks": [0.95, 0.3], "total": 1.25, "deviation": 0}], "proven": true}',
            '{"sizes": [3.6742, 3.6742], "stacks": [{"size": 3.6742, "blocks": [3, 0.35, 0.123, 0.1009, 0.1003], '
            '"total": 3.6742, "deviation": 0}, {"size": 3.6742, "blocks": [2, 1, 0.45, 0.124, 0.1002], '
            '"total": 3.6742, "deviation": 0}], "proven": true}',
            '{"sizes": [0.1001, 0.1001], "stacks": [], "proven": true}'])
        self.assertEqual(err, "gagestack: group '1 x': bad size 'x': not a decimal number\n"
                              "gagestack: group '" + "0.5 " * 10 + "0.5': more than 10 sizes\n")
        self.assertEqual(gs("-f", INCH81, "--together", "--csv", "0.1001", "0.1001"),
                         (1, "group,size,count,blocks,total,deviation,proven\n1,0.1001,0,,,,true\n1,0.1001,0,,,,true\n", ""))
        self.assertEqual(gs("-f", INCH81, "--together", "0.1001", "0.1001")[1],
                         "0.1001 0.1001\n  cannot be made together with at most 5 blocks a stack\n")
        # With a tolerance: the sum of |deviation| decides before the order
        # of the stacks, and the longer block then comes first.
        self.assertEqual(gs("-f", INCH81, "--together", "-t", "0.0001", "0.1001", "0.1001")[:2], (0, (
            "0.1001 0.1001\n  0.1002 = 0.1002  (1 block, deviation +0.0001)\n  0.1001 = 0.1001  (1 block)\n")))
        self.assertEqual(gs("-f", INCH81, "--together", "-t", "0.0001", "0.05", "0.05")[:2], (1, (
            "0.0500 0.0500\n  cannot be made together with at most 5 blocks a stack within 0.0001\n")))
        # Each stack between its own wear blocks: two for each.
        wear = "0.05\n" * 4 + "1\n0.25\n0.3\n0.95\n"
        self.assertEqual(gs("-w", "0.05", "--together", "--csv", "1.35", "1.35", inventory=wear), (0, (
            "group,size,wear,count,blocks,total,deviation,proven\n"
            "1,1.35,0.05,2,1 0.25,1.35,0,true\n1,1.35,0.05,2,0.95 0.3,1.35,0,true\n"), ""))
        self.assertEqual(gs("-w", "0.05", "--together", "1.35", "1.35", "1.35", inventory=wear),
                         (2, "", "gagestack: SPACEBLK.DAT: group '1.35 1.35 1.35': --wear 0.05 needs 6 blocks "
                                 "of that length; the inventory has 4\n"))

    def test_angles_together_and_lengths_at_a_temperature(self):
        self.assertEqual(gs("-f", INCH81, "--sine=5", "--together", "--json", "30", "12d30m15s")[:2], (0, (
            '{"angles": ["30", "12d30m15s"], "sine": 5, "sizes": [2.5, 1.0826], "stacks": [{"angle": "30", '
            '"size": 2.5, "blocks": [2, 0.5], "total": 2.5, "deviation": 0, "angle_error": 0}, {"angle": '
            '"12d30m15s", "size": 1.0826, "blocks": [0.85, 0.132, 0.1006], "total": 1.0826, "deviation": 0, '
            '"angle_error": 1.98}], "proven": true}\n')))
        self.assertEqual(gs("-f", INCH81, "--sine=5", "--together", "--csv", "--temperature=25", "30", "12d30m15s")[1], (
            "angle,sine,group,size,count,blocks,total,deviation,angle_error,length_at_temperature,proven\n"
            "30,5,1,2.5,2,2 0.5,2.5,0,0,2.500144,true\n"
            "12d30m15s,5,1,1.0826,3,0.85 0.132 0.1006,1.0826,0,1.98,1.082662,true\n"))
        # total x (1 + A 10^-6 (T - 20)), two more places, half away from zero.
        self.assertEqual(gs("-f", INCH81, "--temperature=25", "3.6742")[1],
                         "3.6742\n  3.0000 + 0.4500 + 0.1240 + 0.1002 = 3.6742  (4 blocks, 3.674411 at 25 C)\n")
        self.assertEqual(gs("-f", INCH81, "--temperature=25", "--expansion=4.5", "--json", "3.6742", "0.0999")[1], (
            '{"size": 3.6742, "stacks": [{"blocks": [3, 0.45, 0.124, 0.1002], "total": 3.6742, "deviation": 0, '
            '"length_at_temperature": 3.674283}]}\n{"size": 0.0999, "stacks": []}\n'))
        self.assertEqual(gs("-f", INCH81, "--temperature=-5.5", "--csv", "-a", "2", "3.6742", "0.0999")[1], (
            "size,alternative,count,blocks,total,deviation,length_at_temperature\n"
            "3.6742,1,4,3 0.45 0.124 0.1002,3.6742,0,3.673123\n"
            "3.6742,2,5,3 0.4 0.124 0.1002 0.05,3.6742,0,3.673123\n"
            "0.0999,0,0,,,,\n"))
        self.assertEqual(gs("--temperature=21", "--together", "1", "1", inventory="1\n1\n")[1],
                         "1 1\n  1 = 1  (1 block, 1.00 at 21 C)\n  1 = 1  (1 block, 1.00 at 21 C)\n")

    def test_a_group_longer_than_the_whole_set_is_told_at_once(self):
        # Ten sizes adding up to more than all the blocks of the set: no way
        # of sharing the blocks out need be tried (a second, not a search
        # that runs for hours and takes memory without end).
        for sizes in (["10"] * 10, ["3"] * 9 + ["1"]):
            with self.subTest(sizes=sizes):
                self.assertEqual(gs("-f", INCH81, "-n", "10", "--together", *sizes, timeout=60)[:2], (1, (
                    " ".join("%s.0000" % s for s in sizes) +
                    "\n  cannot be made together with at most 10 blocks a stack\n")))

    def test_a_search_stopped_at_its_time_limit_says_so(self):
        # A group found, not proven the best; and a search given up before
        # any group was found: neither is "cannot be made".  Status 3.
        # Five sizes that take nearly all the long blocks: a group is soon
        # found, but proving it the best takes far longer than the limit.
        sizes = ["3.9266", "3.5150", "2.1020", "3.8365", "3.8037"]
        found = ["-n", "10"] + sizes
        code, out, err = gs("-f", INCH81, "--together", "--time-limit=0.5", *found)
        self.assertEqual((code, err), (3, ""))
        lines = out.splitlines()
        self.assertEqual(lines[0], " ".join(sizes))
        # A slow build (sanitizers, a loaded machine) may find no group
        # within the limit: then the search is given up, which is also
        # not "cannot be made".
        if len(lines) == 2:
            self.assertEqual(lines[1], "  given up at the time limit: not known whether the group can be made")
        else:
            self.assertEqual(len(lines), 7)
            self.assertTrue(all(line.endswith(" = %s  (%d blocks)" % (size, line.count("+") + 1))
                                for line, size in zip(lines[1:6], sizes)), out)
            self.assertEqual(lines[6], "  not proven the best: the search stopped at the time limit")
        code, out, _ = gs("-f", INCH81, "--together", "--time-limit=0.5", "--json", *found)
        self.assertEqual(code, 3)
        self.assertTrue(out.endswith(', "proven": false}\n'), out)
        code, out, _ = gs("-f", INCH81, "--together", "--time-limit=0.5", "--csv", *found)
        self.assertEqual(code, 3)
        self.assertEqual(out.splitlines()[0], "group,size,count,blocks,total,deviation,proven")
        self.assertTrue(all(row.startswith("1,%r," % float(size)) and row.endswith(",false")
                            for row, size in zip(out.splitlines()[1:], sizes)), out)
        # Given up: each format says so; a group proven on the next line keeps
        # its own answer, and the status is still 3.
        # (Five sizes for which no group is found within many seconds.)
        hard = b"3.9418 3.9803 3.4204 3.4676 3.4994\n1.25 1.25\n"
        self.assertEqual(gs("-f", INCH81, "-n", "10", "--together", "--time-limit=0.001", stdin=hard), (3, (
            "3.9418 3.9803 3.4204 3.4676 3.4994\n"
            "  given up at the time limit: not known whether the group can be made\n"
            "1.2500 1.2500\n  1.0000 + 0.2500 = 1.2500  (2 blocks)\n  0.9500 + 0.3000 = 1.2500  (2 blocks)\n"), ""))
        self.assertEqual(gs("-f", INCH81, "-n", "10", "--together", "--time-limit=0.001", "--json", stdin=hard)[1]
                         .splitlines()[0],
                         '{"sizes": [3.9418, 3.9803, 3.4204, 3.4676, 3.4994], "stacks": [], "proven": false}')
        self.assertEqual(gs("-f", INCH81, "-n", "10", "--together", "--time-limit=0.001", "--csv", stdin=hard)[1]
                         .splitlines()[1:4], ["1,3.9418,0,,,,false", "1,3.9803,0,,,,false", "1,3.4204,0,,,,false"])
        # A bad line still makes it 2; the limit needs --together.
        self.assertEqual(gs("-f", INCH81, "-n", "10", "--together", "--time-limit=0.001",
                            stdin=hard + b"x\n")[0], 2)
        self.assertEqual(gs("-f", INCH81, "--time-limit=1", "1")[:2], (2, ""))
        self.assertEqual(gs("-f", INCH81, "--together", "--time-limit=-1", "1")[0], 2)

    @unittest.skipIf(WINDOWS, "a signal from the Unix side is not a Ctrl+C on the Windows console")
    def test_interrupt_ends_a_long_search_at_once(self):
        # Five sizes that need nearly all the long blocks of the set, with
        # no time limit: a long search, which Ctrl+C (SIGINT) ends at once.
        with tempfile.TemporaryDirectory() as tmp:
            proc = subprocess.Popen([GAGESTACK, "-f", INCH81, "-n", "10", "--together", "--time-limit=0",
                                     "3.9418", "3.9803", "3.4204", "3.4676", "3.4994"],
                                    stdout=subprocess.PIPE, cwd=tmp)
            time.sleep(1)
            self.assertIsNone(proc.poll())
            proc.send_signal(signal.SIGINT)
            self.assertEqual(proc.wait(timeout=5), -signal.SIGINT)
            proc.stdout.close()

    def test_usage(self):
        cases = [(["--together", "-a", "1", "1"], "--alternatives cannot be given with --together"),
                 (["--expansion=3", "1"], "--expansion needs --temperature"),
                 (["--sine=0", "1"], "--sine: '0': not a positive number"),
                 (["--sine=-5", "1"], "--sine: '-5': not a decimal number"),
                 (["--temperature=1001", "1"], "--temperature: '1001': not from -273.15 to 1000"),
                 (["--temperature=x", "1"], "--temperature: 'x': not a decimal number"),
                 (["--temperature=20", "--expansion=-1001", "1"], "--expansion: '-1001': not from -1000 to 1000"),
                 (["--together"] + ["1"] * 11, "--together: a group holds at most 10 sizes; 11 were given"),
                 (["--together", "--sine=5"] + ["1"] * 11, "--together: a group holds at most 10 angles"),
                 (["--together=1", "1"], "option '--together' takes no value\n"),
                 (["--sine"], "option '--sine' needs a value")]
        for args, message in cases:
            with self.subTest(args=args):
                code, out, err = gs(*args, inventory=SMALL)
                self.assertEqual((code, out), (2, ""))
                self.assertTrue(err.startswith("gagestack: " + message), err)
                self.assertIn("Try 'gagestack --help'", err)


class Batch(unittest.TestCase):
    def test_every_size_of_the_inch_set(self):
        # All 265,295 sizes 0.0001 to 26.5295 on standard input: 83,319 take
        # at most five blocks, 136,398 at most ten.
        sizes = "".join("%d.%04d\n" % divmod(i, 10000) for i in range(1, 265296)).encode()
        code, out, err = gs("-f", INCH81, "-n", "10", "--json", stdin=sizes)
        self.assertEqual((code, err), (1, ""))
        lines = out.splitlines()
        self.assertEqual(len(lines), 265295)
        answers = [json.loads(line) for line in lines]
        self.assertEqual([a["size"] for a in answers[:3]], [0.0001, 0.0002, 0.0003])
        counts = [len(a["stacks"][0]["blocks"]) if a["stacks"] else 0 for a in answers]
        self.assertEqual(sum(1 for c in counts if 0 < c <= 5), 83319)
        self.assertEqual(sum(1 for c in counts if c > 0), 136398)
        self.assertEqual(lines[36741], '{"size": 3.6742, "stacks": [{"blocks": [3, 0.45, 0.124, 0.1002], '
                                       '"total": 3.6742, "deviation": 0}]}')


# A day on which the 81-piece sample certificate has two blocks past due.
ON = "--on=2026-12-13"
PAST_DUE = ("gagestack: %s: 2 blocks past their due date left out: #2176 (due 2026-03-01),"
            " #2205 (due 2026-05-30)\n")


def zero_certificate(dat):
    """A certificate of every block of the inventory file `dat`, each with
    a deviation of 0, written as the inventory writes its lengths."""
    rows = ["nominal,deviation"]
    with open(dat) as f:
        for line in f:
            line = line.split(";")[0].strip()
            if line == "ENDOFDATA":
                break
            if line:
                rows.append(line + ",0")
    return "\n".join(rows) + "\n"


def without_figures(text, fmt):
    """The output of a run on a certificate less what the certificate adds:
    the serials in text, the figures after ';' in a stack's parenthesis,
    the four JSON fields, the four CSV columns after "deviation"."""
    import re
    if fmt == "text":
        text = re.sub(r" \(#[^)]*\)", "", text)
        return re.sub(r"; calibrated [^)]*\)", ")", text)
    if fmt == "json":
        return re.sub(r', "serials": \[[^\]]*\], "calibrated": [^,]*, "calibrated_deviation": [^,]*,'
                      r' "uncertainty": [^,}]*', "", text)
    lines = []
    for line in text.splitlines(True):
        fields = line.rstrip("\n").split(",")
        at = 6 if fields[0] == "size" or len(fields) >= 10 else None
        lines.append(",".join(fields[:at] + fields[at + 4:]) + "\n")
    return "".join(lines)


class Certificates(unittest.TestCase):
    def test_a_labs_question_in_each_format(self):
        # The stack of 3.6742 whose errors cancel best, with its serials,
        # calibrated length and U (k as the certificate states it), the two
        # blocks past due named once, before the answers.
        code, out, err = gs("--certificate=" + INCH81_CERT, ON, "3.6742", "8.2511")
        self.assertEqual((code, err), (1, PAST_DUE % INCH81_CERT))
        self.assertEqual(out, "3.6742\n  3.0000 (#2231) + 0.4500 (#2245) + 0.1240 (#2262) + 0.1002 (#2208) = 3.6742"
                              "  (4 blocks; calibrated 3.6742031 in, +3.1 uin, U 4.2 uin)\n"
                              "8.2511\n  no stack of at most 5 blocks\n")
        code, out, err = gs("--certificate=" + INCH81_CERT, ON, "--json", "3.6742", "8.2511")
        self.assertEqual(out.splitlines(), [
            '{"size": 3.6742, "stacks": [{"blocks": [3, 0.45, 0.124, 0.1002], "total": 3.6742, "deviation": 0,'
            ' "serials": ["2231", "2245", "2262", "2208"], "calibrated": 3.6742031,'
            ' "calibrated_deviation": 0.0000031, "uncertainty": 0.0000042}]}',
            '{"size": 8.2511, "stacks": []}'])
        code, out, err = gs("--certificate=" + INCH81_CERT, ON, "--csv", "--uncertainty=linear", "3.6742", "8.2511")
        self.assertEqual(out, "size,alternative,count,blocks,total,deviation,serials,calibrated,"
                              "calibrated_deviation,uncertainty\n"
                              "3.6742,1,4,3 0.45 0.124 0.1002,3.6742,0,2231 2245 2262 2208,3.6742031,0.0000031,"
                              "0.0000083\n"
                              "8.2511,0,0,,,,,,,\n")
        # The metric sample: micrometres, ';' and decimal commas.
        code, out, err = gs("--certificate=" + METRIC87_CERT, "--on=2026-01-01", "12.345")
        self.assertEqual((code, err), (0, ""))
        self.assertEqual(out, "12.345\n  10.000 (#M-1540) + 1.340 (#M-1295) + 1.005 (#M-1029) = 12.345"
                              "  (3 blocks; calibrated 12.34493 mm, -0.07 um, U 0.082 um)\n")

    def test_the_day_of_the_question(self):
        # A block due on the day itself is in date; the day after it is left
        # out and no stack takes it (0.137 is #2176); --use-overdue keeps
        # it, and says so.
        cert = ["--certificate=" + INCH81_CERT]
        self.assertEqual(gs(*cert, "--on=2026-03-01", "0.137"),
                         (0, "0.1370\n  0.1370 (#2176) = 0.1370  (1 block; calibrated 0.1369978 in, -2.2 uin,"
                             " U 1.7 uin)\n", ""))
        self.assertEqual(gs(*cert, "--on=2026-03-02", "0.137"),
                         (1, "0.1370\n  no stack of at most 5 blocks\n",
                          "gagestack: %s: 1 block past its due date left out: #2176 (due 2026-03-01)\n" % INCH81_CERT))
        code, out, err = gs(*cert, "--on=2026-03-02", "--use-overdue", "0.137")
        self.assertEqual((code, err), (0, "gagestack: %s: 1 block past its due date kept in (--use-overdue):"
                                          " #2176 (due 2026-03-01)\n" % INCH81_CERT))
        self.assertIn("0.1370 (#2176) = 0.1370", out)
        # Every block past due: nothing to answer from.
        self.assertEqual(gs(*cert, "--on=2100-01-01", "1"),
                         (2, "", "gagestack: %s: every block (81) is past its due date; nothing answered"
                                 " (--use-overdue keeps them in)\n" % INCH81_CERT))
        # Without --on, today: the sample's two blocks are past due from
        # 2026-05-31 on (the sample's other blocks are due in 2099, so that it
        # answers for years).
        code, out, err = gs(*cert, "1")
        self.assertEqual(code, 0)

    def test_every_mode_tells_the_calibrated_figures(self):
        cert = ["--certificate=" + INCH81_CERT, ON]
        # A sine bar: the angle and its error are those of the calibrated length.
        code, out, err = gs(*cert, "--sine=5", "--json", "30")
        record = json.loads(out)["stacks"][0]
        self.assertEqual(record["calibrated"], 2.4999967)
        import math
        got = math.degrees(math.asin(2.4999967 / 5)) * 3600 - 30 * 3600
        self.assertAlmostEqual(record["angle_error"], got, delta=0.006)
        # At a temperature, the calibrated length there: 2.4999967 x (1 +
        # 11.5e-6 x 5) = 2.50014044981 to 9 places.
        code, out, err = gs(*cert, "--temperature=25", "--csv", "2.5")
        self.assertEqual(out.splitlines()[1].split(",")[-1], "2.50014045")
        # Made together: each stack its own blocks, its own figures.
        code, out, err = gs(*cert, "--together", "--json", "0.35", "0.35")
        stacks = json.loads(out)["stacks"]
        self.assertEqual([s["blocks"] for s in stacks], [[0.35], [0.3, 0.05]])
        self.assertEqual(len({x for s in stacks for x in s["serials"]}), 3)
        # A calibrated length more than 64 bits hold in its places: the
        # length at a temperature exact, the angle still told.
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "BIG.csv")
            with open(path, "w") as f:
                f.write("nominal,deviation\n100000000000,0.000000001\n")
            code, out, err = gs("--certificate=" + path, "--temperature=25", "--sine=200000000000", "--json", "30")
        record = json.loads(out)["stacks"][0]
        self.assertEqual((code, record["angle_error"]), (0, 0))
        self.assertIn('"length_at_temperature": 100005750000.000000001}', out)
        # Coverage and --suggest count the nominal lengths left in date.
        code, out, err = gs(*cert, "--coverage", "--csv")
        self.assertEqual((code, out.splitlines()[1]), (0, "1,79"))

    def test_wear_blocks_and_alternatives_of_one_length(self):
        # Two 0.1 with different deviations are two blocks: alternatives
        # that differ only in which they take; the one that cancels best
        # first.  The wear blocks are the first two rows of their length.
        cert = ("Serial,Nominal,Deviation,Uncertainty\n"
                "A,0.1,0.002,0.001\nB,0.1,-0.001,0.001\nC,0.5,0.001,\nW1,0.05,0,0.001\nW2,0.05,0,0.001\n")
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "C.csv")
            with open(path, "w") as f:
                f.write(cert)
            code, out, err = gs("--certificate=" + path, "-a", "3", "-w", "0.05", "0.7")
        self.assertEqual((code, err), (0, ""))
        self.assertEqual(out.splitlines(), [
            "0.70",
            "  1) [0.05] (#W1) + 0.50 (#C) + 0.10 (#B) + [0.05] (#W2) = 0.70"
            "  (2 blocks and 2 wear blocks; calibrated 0.700, 0.000, U not known)",
            "  2) [0.05] (#W1) + 0.50 (#C) + 0.10 (#A) + [0.05] (#W2) = 0.70"
            "  (2 blocks and 2 wear blocks; calibrated 0.703, +0.003, U not known)"])

    def test_the_certificate_from_standard_input(self):
        with open(INCH81_CERT, "rb") as f:
            data = f.read()
        code, out, err = gs("--certificate=-", ON, "3.6742", stdin=data)
        self.assertEqual((code, err), (0, PAST_DUE % "standard input"))
        self.assertIn("(#2231)", out)
        code, out, err = gs("--certificate=-", ON, stdin=data)
        self.assertEqual((code, out), (2, ""))
        self.assertIn("sizes are given as arguments", err)

    def test_errors(self):
        usage = [(["--certificate=C.csv", "-f", "INCH81.DAT", "1"], "--file and --certificate cannot be given together"),
                 (["--certificate=", "1"], "--certificate: no file named"),
                 (["--on=2026-02-30", "--certificate=C.csv", "1"], "--on: '2026-02-30' is not a date YYYY-MM-DD"),
                 (["--on=2026-01-01", "1"], "--on needs --certificate"),
                 (["--use-overdue", "1"], "--use-overdue needs --certificate"),
                 (["--uncertainty=linear", "1"], "--uncertainty needs --certificate"),
                 (["--uncertainty=k2", "--certificate=C.csv", "1"], "--uncertainty: 'k2' is not linear or rss"),
                 (["--uncertainty=linear", "--certificate=C.csv", "--coverage"],
                  "--uncertainty cannot be given with --coverage"),
                 (["--certificate=-", "--suggest=1", "--catalogue=-"], "the certificate (--certificate=-) and the"
                                                                       " catalogue (--catalogue=-) cannot both be")]
        for args, message in usage:
            with self.subTest(args=args):
                code, out, err = gs(*args)
                self.assertEqual((code, out), (2, ""))
                self.assertTrue(err.startswith("gagestack: " + message), err)
                self.assertIn("Try 'gagestack --help'", err)
        # A certificate that cannot be read: its file and row, nothing answered.
        bad = [("nominal,deviation\n0.1,0\n0.1O05,0\n", "C.csv:3: '0.1O05' is not a nominal length"),
               ("size,deviation\n0.1,0\n", "C.csv:1: no 'nominal' column"),
               (None, "C.csv: No such file or directory")]
        for text, message in bad:
            with self.subTest(message=message):
                with tempfile.TemporaryDirectory() as tmp:
                    if text is not None:
                        with open(os.path.join(tmp, "C.csv"), "w") as f:
                            f.write(text)
                    proc = execute(command(GAGESTACK, "--certificate=C.csv", "0.1"), cwd=tmp, timeout=60)
                self.assertEqual((proc.returncode, as_read(proc.stdout).decode(), as_read(proc.stderr).decode()),
                                 (2, "", "gagestack: " + message + "\n"))

    def test_a_zero_deviation_certificate_gives_the_inventorys_stacks(self):
        # The 81-piece set as a certificate whose deviations are all 0: the
        # very bytes of INCH81.DAT's answers once the certificate's own
        # additions are taken out (without_figures), for every tenth size of
        # the set's range in each format, alternatives and a tolerance too;
        # its calibrated figures are then the totals and their deviations.
        sizes = "".join("%d.%04d\n" % divmod(i, 10000) for i in range(1, 120000, 7)).encode()
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "ZERO.csv")
            with open(path, "w") as f:
                f.write(zero_certificate(INCH81))
            for fmt, extra in (("text", ["-a", "3", "-t", "0.0002"]), ("json", []), ("csv", ["-a", "2"])):
                args = extra + ([] if fmt == "text" else ["--" + fmt])
                with self.subTest(fmt=fmt):
                    want = gs("-f", INCH81, *args, stdin=sizes)
                    got = gs("--certificate=" + path, *args, stdin=sizes)
                    self.assertEqual((got[0], got[2]), (want[0], want[2]))
                    self.assertEqual(without_figures(got[1], fmt), want[1])
                    if fmt == "json":
                        for line in got[1].splitlines()[:2000]:
                            for s in json.loads(line)["stacks"]:
                                self.assertEqual((s["calibrated"], s["calibrated_deviation"]),
                                                 (s["total"], s["deviation"]))


def cov(*args, inventory=None, catalogue=None, stdin=b""):
    """gs() with a catalogue file CAT.DAT beside SPACEBLK.DAT when given."""
    with tempfile.TemporaryDirectory() as tmp:
        for name, text in (("SPACEBLK.DAT", inventory), ("CAT.DAT", catalogue)):
            if text is not None:
                with open(os.path.join(tmp, name), "w") as f:
                    f.write(text)
        proc = execute(command(GAGESTACK, *args), input=stdin, cwd=tmp, timeout=300)
        return proc.returncode, as_read(proc.stdout).decode(), as_read(proc.stderr).decode()


def places_written(text):
    return len(text.split(".")[1]) if "." in text else 0


def fewest_sums(lines):
    """Every set of lines (integers): sum -> the fewest lines making it."""
    fewest = {}
    for mask in range(1, 1 << len(lines)):
        chosen = [x for i, x in enumerate(lines) if mask >> i & 1]
        total = sum(chosen)
        fewest[total] = min(fewest.get(total, len(chosen)), len(chosen))
    return fewest


def recount(lines, lo, hi, n):
    """The sizes lo..hi (integers) by fewest lines, from every set of lines:
    (by_blocks, not_made, made)."""
    fewest = fewest_sums(lines)
    by = [0] * n
    for s in range(lo, hi + 1):
        if fewest.get(s, n + 1) <= n:
            by[fewest[s] - 1] += 1
    return by, hi - lo + 1 - sum(by), sum(by)


class Coverage(unittest.TestCase):
    """--coverage, --list, --range, --without and --suggest."""

    INCH81_N5 = {"from": 0.05, "to": 10.95, "step": 0.0001, "sizes": 109001,
                 "by_blocks": [81, 1854, 14784, 38300, 28300], "not_made": 25682,
                 "longest_run": {"from": 0.2, "to": 8.251},
                 "first_not_made": [0.0501, 0.0502, 0.0503, 0.0504, 0.0505, 0.0506, 0.0507, 0.0508, 0.0509, 0.051]}

    def test_the_inch_set_in_each_format(self):
        self.assertEqual(gs("-f", INCH81, "--coverage"), (0, (
            "109001 sizes from 0.0500 to 10.9500 by 0.0001, by the fewest blocks that make each:\n"
            "  1 block       81\n"
            "  2 blocks    1854\n"
            "  3 blocks   14784\n"
            "  4 blocks   38300\n"
            "  5 blocks   28300\n"
            "  none       25682  (not with at most 5 blocks)\n"
            "longest run made: 0.2000 to 8.2510 (80511 sizes)\n"
            "first not made: 0.0501 0.0502 0.0503 0.0504 0.0505 0.0506 0.0507 0.0508 0.0509 0.0510\n"), ""))
        code, out, err = gs("-f", INCH81, "--coverage", "--json")
        self.assertEqual((code, err, out.count("\n")), (0, "", 1))
        self.assertEqual(json.loads(out), self.INCH81_N5)
        self.assertEqual(gs("-f", INCH81, "--coverage", "--csv", "-n", "3"),
                         (0, "blocks,sizes\n1,81\n2,1854\n3,14784\nnone,72782\n", ""))
        # The figures of the README and the manual page.
        self.assertEqual(gs("-f", INCH81, "--coverage", "--csv", "-n", "10"),
                         (0, "blocks,sizes\n1,81\n2,1854\n3,14784\n4,38300\n5,28300\n6,18319\n7,9440\n8,8940\n"
                             "9,8440\n10,7940\nnone,12603\n", ""))

    def test_the_inch_set_against_the_stacks_of_every_size(self):
        # Over every size the sizes batch answers (83,319 made with at most
        # five blocks, 136,398 with ten), and size by size over an inch,
        # --list gives each size the count of blocks of its stack.
        for n, made in (("5", 83319), ("10", 136398)):
            code, out, _ = gs("-f", INCH81, "--coverage", "--json", "-n", n, "--range=0.0001:26.5295")
            report = json.loads(out)
            self.assertEqual((code, report["sizes"], sum(report["by_blocks"])), (0, 265295, made))
            self.assertEqual(report["not_made"], 265295 - made)
        sizes = ["%d.%04d" % divmod(i, 10000) for i in range(30000, 40001)]
        code, out, _ = gs("-f", INCH81, "-n", "10", "--json", stdin="\n".join(sizes).encode())
        stacks = [json.loads(line)["stacks"] for line in out.splitlines()]
        want = "size,blocks\n" + "".join("%s,%d\n" % (json.loads(line)["size"], len(s[0]["blocks"]) if s else 0)
                                          for line, s in zip(out.splitlines(), stacks))
        self.assertEqual(gs("-f", INCH81, "--coverage", "--list", "--csv", "-n", "10", "--range=3:4"), (0, want, ""))

    def test_list_in_each_format(self):
        cases = [([], "3.6740 3\n3.6741 4\n3.6742 4\n"),
                 (["--csv"], "size,blocks\n3.674,3\n3.6741,4\n3.6742,4\n"),
                 (["--json"], '{"size": 3.674, "blocks": 3}\n{"size": 3.6741, "blocks": 4}\n'
                              '{"size": 3.6742, "blocks": 4}\n'),
                 (["-n", "3"], "3.6740 3\n3.6741 0\n3.6742 0\n")]
        for args, want in cases:
            with self.subTest(args=args):
                self.assertEqual(gs("-f", INCH81, "--coverage", "--list", "--range=3.674:3.6742", *args), (0, want, ""))

    def test_the_grid_the_range_and_the_wear_blocks(self):
        # The step is the finest place written (0.50 has two), the range's
        # ends and the wear length included; the default range is from the
        # shortest block to the -n longest together, each end with the wear
        # blocks; a stack has a block besides them.
        inv = "0.50\n0.3\n1\n0.1\n0.1\n"
        cases = [(["-n", "2"], {"from": 0.1, "to": 1.5, "step": 0.01, "sizes": 141}),
                 (["-n", "2", "-w", "0.1"], {"from": 0.5, "to": 1.7, "step": 0.01, "sizes": 121}),
                 (["-n", "2", "-w", "0.100"], {"from": 0.5, "to": 1.7, "step": 0.001, "sizes": 1201}),
                 (["--range=0.2:0.2005"], {"from": 0.2, "to": 0.2005, "step": 0.0001, "sizes": 6})]
        for args, want in cases:
            with self.subTest(args=args):
                code, out, _ = gs("--coverage", "--json", *args, inventory=inv)
                report = json.loads(out)
                self.assertEqual((code, {k: report[k] for k in want}), (0, want))
        code, out, _ = gs("--coverage", "--json", "-w", "0.1", "--range=0.1:0.5", inventory=inv)
        # 0.3 between the wear blocks makes 0.5; the wear blocks alone (0.2)
        # make nothing.
        self.assertEqual(json.loads(out)["by_blocks"], [1, 0, 0, 0, 0])

    def test_random_inventories_against_every_set_of_lines(self):
        # by_blocks and not_made; --without against a recount of what is
        # left; --suggest=1 against each catalogue line tried with that
        # recount, the first of the best.
        rng = random.Random(19)
        for round_ in range(25):
            places = rng.randint(0, 2)
            unit = 10 ** places
            units = [rng.randint(1, 40) for _ in range(rng.randint(2, 8))]
            text = ["%.*f" % (places, u / unit) for u in units]
            n = rng.randint(1, 10)
            args = ["--coverage", "--json", "-n", str(n)]
            left = list(units)
            taken = []
            if round_ % 2:
                for i in sorted(rng.sample(range(len(units)), rng.randint(1, len(units) - 1)), reverse=True):
                    taken.append(text[i])
                    del left[i]
                args.append("--without=" + ",".join(taken))
            catalogue = [rng.randint(1, 60) for _ in range(rng.randint(1, 6))]
            if round_ % 3 == 0:
                args += ["--suggest=1", "--catalogue=CAT.DAT"]
            with self.subTest(round=round_, inventory=text, args=args):
                code, out, err = cov(*args, inventory="\n".join(text) + "\n",
                                     catalogue="".join("%.*f\n" % (places, c / unit) for c in catalogue))
                self.assertEqual((code, err), (0, ""))
                report = json.loads(out)
                lo, hi = min(left), sum(sorted(left, reverse=True)[:n])
                by, not_made, made = recount(left, lo, hi, n)
                self.assertEqual((report["by_blocks"], report["not_made"]), (by, not_made))
                if taken:
                    whole, now = fewest_sums(units), fewest_sums(left)
                    more = [s for s in range(lo, hi + 1) if whole.get(s, 99) < now.get(s, 99) <= n]
                    lost = [s for s in range(lo, hi + 1) if whole.get(s, 99) <= n < now.get(s, 99)]
                    self.assertEqual((report["now_more"], report["now_not_made"]), (len(more), len(lost)))
                    self.assertEqual(report["first_now_more"], [s / unit for s in more[:10]])
                    self.assertEqual(report["first_now_not_made"], [s / unit for s in lost[:10]])
                else:
                    self.assertNotIn("now_more", report)
                if "--suggest=1" in args:
                    after = [recount(left + [c], lo, hi, n)[2] for c in catalogue]
                    best = after.index(max(after))
                    self.assertEqual(report["suggest"], {"add": [catalogue[best] / unit], "method": "exact",
                                                         "made_before": made, "made_after": after[best]})

    def test_without_and_suggest_in_each_format(self):
        # Lost, and bought again: the whole set's 83,319 sizes.
        cat = "0.1005\n0.1005\n2.5\n"
        code, out, err = cov("-f", INCH81, "--coverage", "--without=0.1005", "--suggest=2", "--catalogue=CAT.DAT",
                             catalogue=cat)
        self.assertEqual((code, err), (0, ""))
        self.assertEqual(out.splitlines()[9:], [
            "without 0.1005, against the whole inventory:",
            "  still made, with more blocks  4613",
            "  no longer made                2871",
            "first made with more blocks: 0.2505 0.3005 0.3505 0.3525 0.3535 0.3545 0.3555 0.3565 0.3575 0.3585",
            "first no longer made: 0.1005 0.1505 0.2025 0.2035 0.2045 0.2055 0.2065 0.2075 0.2085 0.2095",
            "add 0.1005 2.5 (greedy: one block at a time): 80448 sizes made, 84781 with them"])
        code, out, _ = cov("-f", INCH81, "--coverage", "--without=0.1005", "--suggest=1", "--catalogue=CAT.DAT",
                           "--json", catalogue=cat)
        report = json.loads(out)
        self.assertEqual((report["now_more"], report["now_not_made"], report["suggest"]),
                         (4613, 2871, {"add": [0.1005], "method": "exact", "made_before": 80448,
                                       "made_after": 83319}))
        code, out, _ = cov("-f", INCH81, "--without", "0.1005", "--suggest=1", "--catalogue=CAT.DAT", "--csv",
                           catalogue=cat)
        self.assertEqual(out.splitlines()[6:], ["none,28553", "now_more,4613", "now_not_made,2871", "add,0.1005",
                                                "method,exact", "made_before,80448", "made_after,83319"])

    def test_the_catalogue_from_standard_input(self):
        # --catalogue=- is standard input, as -f - is; not both at once.
        cat = "0.1005\n0.1015\n0.2505\n"
        args = ["-f", INCH81, "--without=0.1005", "--suggest=1", "--json"]
        from_file = cov(*args, "--catalogue=CAT.DAT", catalogue=cat)
        self.assertEqual(from_file[0], 0)
        self.assertEqual(cov(*args, "--catalogue=-", stdin=cat.encode()), from_file)
        self.assertEqual(cov("--suggest=1", "--catalogue=-", stdin=b"0.1\nx\n", inventory=SMALL),
                         (2, "", "gagestack: standard input:2: 'x' does not begin with a length\n"))
        self.assertEqual(cov("-f", "-", "--suggest=1", "--catalogue=-", stdin=b"0.1\n"), (2, "", (
            "gagestack: the inventory (-f -) and the catalogue (--catalogue=-) cannot both be standard input\n"
            "Try 'gagestack --help' for more information.\n")))

    def test_without_answers_sizes_as_if_the_block_were_not_there(self):
        code, out, _ = gs("-f", INCH81, "--without", "0.1005", "--json", "1.2345", "0.1005")
        self.assertEqual(code, 1)
        first, second = (json.loads(line) for line in out.splitlines())
        self.assertNotIn(0.1005, first["stacks"][0]["blocks"])
        self.assertEqual(round(sum(first["stacks"][0]["blocks"]), 4), 1.2345)
        self.assertEqual(second["stacks"], [])
        # The places of the answers are those of the blocks left.
        self.assertEqual(gs("--without=0.25", "0.5", inventory="0.5\n0.25\n"), (0, "0.5\n  0.5 = 0.5  (1 block)\n", ""))

    def test_the_inventory_from_standard_input(self):
        self.assertEqual(gs("-f", "-", "--coverage", "--csv", stdin=b"0.1\n0.2\n"),
                         (0, "blocks,sizes\n1,2\n2,1\n3,0\n4,0\n5,0\nnone,0\n", ""))

    def test_usage(self):
        cases = [(["--list"], "--list needs --coverage"),
                 (["--range=1:2"], "--range needs --coverage"),
                 (["--catalogue=CAT.DAT"], "--catalogue needs --suggest"),
                 (["--suggest=1"], "--suggest needs --catalogue=FILE"),
                 (["--suggest=0", "--catalogue=CAT.DAT"], "--suggest: '0' is not a whole number from 1 to 10"),
                 (["--suggest=11", "--catalogue=CAT.DAT"], "--suggest: '11' is not a whole number from 1 to 10"),
                 (["--suggest=1", "--catalogue=CAT.DAT", "--list"], "--list cannot be given with --suggest"),
                 # An option the mode does not take, even at its default.
                 (["--coverage", "-t", "0.001"], "--tolerance cannot be given with --coverage"),
                 (["--coverage", "-t", "0"], "--tolerance cannot be given with --coverage"),
                 (["--coverage", "-a", "2"], "--alternatives cannot be given with --coverage"),
                 (["--coverage", "-a", "1"], "--alternatives cannot be given with --coverage"),
                 (["--suggest=1", "--catalogue=CAT.DAT", "-a", "1"], "--alternatives cannot be given with --suggest"),
                 (["--coverage", "--sine=5"], "--sine cannot be given with --coverage"),
                 (["--coverage", "--together"], "--together cannot be given with --coverage"),
                 (["--coverage", "--temperature=20", "--expansion=3"], "--temperature cannot be given with --coverage"),
                 (["--coverage", "1"], "--coverage and --suggest take no sizes"),
                 (["--suggest=1", "--catalogue=CAT.DAT", "1"], "--coverage and --suggest take no sizes"),
                 (["--coverage=1"], "option '--coverage' takes no value"),
                 (["--coverage", "--list=1"], "option '--list' takes no value"),
                 (["--coverage", "--range=1"], "--range: '1': not FROM:TO"),
                 (["--coverage", "--range=2:1"], "--range: '2:1': FROM is more than TO"),
                 (["--coverage", "--range=0:1"], "--range: FROM '0': not a positive number"),
                 (["--coverage", "--range=1:x"], "--range: TO 'x': not a decimal number"),
                 (["--without=0.1,,0.2"], "--without: '': not a decimal number"),
                 (["--without=-1"], "--without: '-1': not a decimal number"),
                 (["--without"], "option '--without' needs a value")]
        for args, message in cases:
            with self.subTest(args=args):
                code, out, err = gs(*args, inventory=SMALL)
                self.assertEqual((code, out), (2, ""))
                self.assertEqual(err, "gagestack: " + message + "\nTry 'gagestack --help' for more information.\n")

    def test_what_cannot_be_counted_is_refused(self):
        cases = [(["--coverage", "--without=0.1,0.1"], SMALL, None,
                  "gagestack: SPACEBLK.DAT: --without 0.1 is named twice; the inventory has 1 block of that length\n"),
                 (["--without=0.7", "0.6"], SMALL, None,
                  "gagestack: SPACEBLK.DAT: --without 0.7 is named once; the inventory has no block of that length\n"),
                 (["--coverage", "--range=1:100000"], "0.0001\n100000\n", None,
                  "gagestack: --coverage: sizes up to 100000.0000 need more than the 67108864 sums a table holds; "
                  "with these blocks it covers sizes up to 6710.8863 (give --range=FROM:TO)\n"),
                 # Counts above 2^53 would not be exact in JSON readers (JavaScript, jq).
                 (["--coverage", "--range=1:9007199254740993"], "1\n2\n", None,
                  "gagestack: --coverage: the 9007199254740993 sizes from 1 to 9007199254740993 by 1 are more than "
                  "2^53 = 9007199254740992, the most a report counts (give a shorter --range=FROM:TO)\n"),
                 (["--coverage", "--json", "--range=0.000000001:1000000000"], SMALL, None,
                  "gagestack: --coverage: the 1000000000000000000 sizes from 0.000000001 to 1000000000.000000000 by "
                  "0.000000001 are more than 2^53 = 9007199254740992, the most a report counts (give a shorter "
                  "--range=FROM:TO)\n"),
                 (["--suggest=1", "--catalogue=CAT.DAT"], SMALL, None, "gagestack: CAT.DAT: No such file or directory\n"),
                 (["--suggest=1", "--catalogue=CAT.DAT"], SMALL, "0.1\nx\n",
                  "gagestack: CAT.DAT:2: 'x' does not begin with a length\n"),
                 (["--suggest=2", "--catalogue=CAT.DAT"], SMALL, "0.1\n", "gagestack: --suggest=2: CAT.DAT has 1 line\n"),
                 (["--suggest=1", "--catalogue=CAT.DAT"], SMALL, "0.15\n",
                  "gagestack: CAT.DAT:1: 0.15 is finer than the sizes' step 0.1 (a --range with finer ends makes "
                  "it finer)\n")]
        for args, inventory, catalogue, message in cases:
            with self.subTest(args=args):
                self.assertEqual(cov(*args, inventory=inventory, catalogue=catalogue), (2, "", message))
        # 2^53 sizes are counted, each count exact.
        code, out, _ = cov("--coverage", "--json", "--range=1:9007199254740992", inventory="1\n2\n")
        self.assertEqual((code, json.loads(out)["sizes"], json.loads(out)["not_made"]),
                         (0, 2 ** 53, 2 ** 53 - 3))
        # A range given finer makes the catalogue line count.
        code, out, _ = cov("--suggest=1", "--catalogue=CAT.DAT", "--range=0.05:1.15", "--json", inventory=SMALL,
                           catalogue="0.15\n")
        self.assertEqual((code, json.loads(out)["suggest"]["made_after"] > json.loads(out)["suggest"]["made_before"]),
                         (0, True))

ANGLE16 = os.path.join(INVENTORIES, "ANGLE16.DAT")
ANGLE11 = os.path.join(INVENTORIES, "ANGLE11.DAT")


def arc_seconds(text):
    """An angle as --angle-blocks writes it (12d30m15s, -5s) in seconds."""
    sign = -1 if text.startswith("-") else 1
    total, number = 0.0, ""
    for ch in text.lstrip("-"):
        if ch in "dms":
            total += float(number) * {"d": 3600, "m": 60, "s": 1}[ch]
            number = ""
        else:
            number += ch
    return sign * total


class AngleBlocks(unittest.TestCase):
    """Angle gage blocks: each block added or turned end for end."""

    def test_angles_in_each_format(self):
        self.assertEqual(gs("--angle-blocks", "-f", ANGLE16, "12d30m15s", "0", "99d40m", "-a", "2"), (1, (
            "12d30m15s\n"
            "  1) 15d - 3d + 30m + 20s - 5s = 12d30m15s  (5 blocks, 2 turned)\n"
            "  2) 15d - 3d + 30m + 30s - 20s + 5s = 12d30m15s  (6 blocks, 2 turned)\n"
            "0\n"
            "  1) -45d + 30d + 15d = 0s  (3 blocks, 1 turned)\n"
            "  2) 45d - 30d - 15d = 0s  (3 blocks, 2 turned)\n"
            "99d40m\n"
            "  no stack of at most 20 blocks\n"), ""))
        self.assertEqual(gs("--angle-blocks", "-f", ANGLE16, "--json", "12d30m15s", "12\u00b030'15\""), (0, (
            '{"angle": "12d30m15s", "size": 45015, "stacks": [{"blocks": [54000, -10800, 1800, 20, -5], '
            '"total": 45015, "deviation": 0, "subtracted": 2}]}\n'
            '{"angle": "12\u00b030\'15\\"", "size": 45015, "stacks": [{"blocks": [54000, -10800, 1800, 20, -5], '
            '"total": 45015, "deviation": 0, "subtracted": 2}]}\n'), ""))
        self.assertEqual(gs("--angle-blocks", "-f", ANGLE11, "--csv", "-t", "30s", "12:30:15", "99d40m"), (1, (
            "angle,alternative,count,blocks,total,deviation,subtracted\n"
            "12:30:15,1,3,54000 -10800 1800,45000,-15,1\n"
            "99d40m,0,0,,,,\n"), ""))
        # From standard input, -t within and -n; a bad angle is told in its
        # place and the rest answered.
        code, out, err = gs("--angle-blocks", "-n", "3", "-t", "1m", stdin=b"12d29m\n\nx\n1s\n", inventory=(
            "; Angle gage blocks\n15d\n3d\n30m\n"))
        self.assertEqual((code, err), (2, "gagestack: bad angle 'x': not an angle\n"))
        self.assertEqual(out.splitlines()[2:], ["1s", "  no stack of at most 3 blocks within 1m"])

    def test_the_fewest_blocks_as_every_signed_sum_finds_them(self):
        rng = random.Random(7)
        for _ in range(4):
            blocks = sorted(rng.sample(range(1, 400), 7), reverse=True)
            fewest = {}
            for signs in range(3 ** len(blocks)):
                total, count, k = 0, 0, signs
                for b in blocks:
                    k, d = divmod(k, 3)
                    if d:
                        total += b if d == 1 else -b
                        count += 1
                if count and total >= 0 and (total not in fewest or count < fewest[total]):
                    fewest[total] = count
            angles = rng.sample(range(0, sum(blocks) + 1), 40)
            inventory = "".join(f"{b}s\n" for b in blocks)
            code, out, err = gs("--angle-blocks", "--json", *[f"{a}s" for a in angles], inventory=inventory)
            self.assertEqual(err, "")
            for a, line in zip(angles, out.splitlines()):
                record = json.loads(line)
                self.assertEqual(record["size"], a)
                if a not in fewest:
                    self.assertEqual(record["stacks"], [])
                    continue
                stack = record["stacks"][0]
                self.assertEqual((len(stack["blocks"]), sum(stack["blocks"]), stack["total"]), (fewest[a], a, a))
                self.assertEqual(stack["subtracted"], sum(1 for b in stack["blocks"] if b < 0))
                # Each block is one of the set, used at most once.
                self.assertTrue(set(abs(b) for b in stack["blocks"]) <= set(blocks))
                self.assertEqual(len(set(abs(b) for b in stack["blocks"])), len(stack["blocks"]))

    def test_coverage_of_the_set_of_16(self):
        code, out, err = gs("--angle-blocks", "-f", ANGLE16, "--coverage")
        self.assertEqual((code, err), (0, ""))
        lines = out.splitlines()
        self.assertEqual(lines[0], "359999 angles from 1s to 99d59m59s by 1s, by the fewest blocks that make each:")
        self.assertEqual(lines[21:], ["  none           4  (not with at most 20 blocks)",
                                      "longest run made: 1s to 99d39m39s (358779 angles)",
                                      "first not made: 99d39m40s 99d40m 99d40m20s 99d59m40s"])
        code, out, _ = gs("--angle-blocks", "-f", ANGLE16, "--coverage", "--json", "-n", "5")
        report = json.loads(out)
        self.assertEqual((report["from"], report["to"], report["step"], report["sizes"]), (1, 352800, 1, 352800))  # to the 5 largest: 98d
        self.assertEqual(report["sizes"], sum(report["by_blocks"]) + report["not_made"])
        self.assertEqual(report["by_blocks"][:2], [16, 226])
        code, out, _ = gs("--angle-blocks", "-f", ANGLE16, "--coverage", "--csv", "-n", "2")
        self.assertEqual(out.splitlines()[:3], ["blocks,sizes", "1,16", "2,226"])
        # The list counts as the report does; text in degrees, CSV in seconds.
        self.assertEqual(gs("--angle-blocks", "-f", ANGLE16, "--coverage", "--list", "--range=1d:1d0m3s"),
                         (0, "1d 1\n1d0m1s 2\n1d0m2s 3\n1d0m3s 2\n", ""))
        self.assertEqual(gs("--angle-blocks", "-f", ANGLE16, "--coverage", "--list", "--csv", "--range=0:2s")[1],
                         "size,blocks\n0,3\n1,1\n2,2\n")
        code, out, _ = gs("--angle-blocks", "-f", ANGLE16, "--coverage", "--list", "--json", "-n", "4",
                          "--range=44d59m:45d1m")
        counts = [json.loads(line)["blocks"] for line in out.splitlines()]
        self.assertEqual((len(counts), counts[60]), (121, 1))
        # A set written in whole minutes is counted by the minute.
        code, out, _ = gs("--angle-blocks", "-f", ANGLE11, "--coverage")
        self.assertEqual(out.splitlines()[0], "5999 angles from 1m to 99d59m by 1m, by the fewest blocks that make each:")
        self.assertEqual(out.splitlines()[-3:], ["  none         1  (not with at most 20 blocks)",
                                                 "longest run made: 1m to 99d39m (5979 angles)",
                                                 "first not made: 99d40m"])
        code, out, _ = gs("--angle-blocks", "-f", ANGLE11, "--coverage", "--json", "--range=1d:1d0m30s")
        self.assertEqual((json.loads(out)["step"], json.loads(out)["sizes"]), (1, 31))
        # The lost block costs, against the whole set.
        code, out, _ = gs("--angle-blocks", "-f", ANGLE16, "--coverage", "--without=30s", "--range=1s:2m")
        self.assertIn("without 30s, against the whole set:", out)
        self.assertIn("first no longer made: 10s 30s 50s 1m10s 1m30s 1m50s", out)

    def test_without_answers_as_if_the_block_were_not_there(self):
        self.assertEqual(gs("--angle-blocks", "-f", ANGLE16, "--without=15d", "15d")[1],
                         "15d\n  45d - 30d = 15d  (2 blocks, 1 turned)\n")

    def test_usage_and_bad_input(self):
        cases = [(["-w", "1d", "1"], "--wear cannot be given with --angle-blocks"),
                 (["--together", "1"], "--together cannot be given with --angle-blocks"),
                 (["--sine=5", "1"], "--sine cannot be given with --angle-blocks"),
                 (["--temperature=20", "1"], "--temperature cannot be given with --angle-blocks"),
                 (["--coverage", "-a", "1"], "--alternatives cannot be given with --coverage"),
                 (["--coverage", "-t", "1s"], "--tolerance cannot be given with --coverage"),
                 (["--catalogue=C", "--suggest=1"], "--catalogue cannot be given with --angle-blocks"),
                 (["--coverage", "1d"], "--coverage takes no angles"),
                 (["-n", "21", "1"], "--max-blocks: '21' is not a whole number from 1 to 20"),
                 (["-t", "1x", "1"], "--tolerance: '1x': not an angle"),
                 (["--without=0s", "1"], "--without: '0s': not a positive angle"),
                 (["--coverage", "--range=2d"], "--range: '2d': not FROM:TO, two angles"),
                 (["--coverage", "--range=2d:1d"], "--range: '2d:1d': FROM is more than TO"),
                 (["--list", "1"], "--list needs --coverage"),
                 (["--angle-blocks=1", "1"], "option '--angle-blocks' takes no value")]
        for args, message in cases:
            orders = [["--angle-blocks"] + args]
            if args[0] != "--angle-blocks=1":
                orders.append(args + ["--angle-blocks"])
            for order in orders:
                with self.subTest(args=order):
                    code, out, err = gs(*order, inventory="15d\n")
                    self.assertEqual((code, out), (2, ""))
                    self.assertTrue(err.startswith("gagestack: " + message), err)
        # Without --angle-blocks the first value refused is told, as ever,
        # whatever follows it.
        for args in (["-t", "5s", "-n", "0"], ["-t", "5s", "--bogus"], ["-t", "5s", "--help"], ["-w", "1d", "-V"],
                     ["-t", "5s", "--list"]):
            with self.subTest(args=args):
                self.assertEqual(gs(*args, "1", inventory="0.5\n")[2].splitlines()[0],
                                 "gagestack: " + ("--wear: '1d'" if args[0] == "-w" else "--tolerance: '5s'") +
                                 ": not a decimal number")
        # An inventory of lengths read as angles is read strictly.
        cases = [("15d\nabc\n", "gagestack: SPACEBLK.DAT:2: 'abc' does not begin with an angle\n"),
                 ("15d 30m\n", "gagestack: SPACEBLK.DAT:1: '15d 30m' holds more than an angle: one block a line, "
                                "a note after ';'\n"),
                 ("15d\n", None)]
        for inventory, message in cases:
            code, out, err = gs("--angle-blocks", "15d", inventory=inventory)
            self.assertEqual((code, err), (2, message) if message else (0, ""))
        self.assertEqual(gs("--angle-blocks", "--without=3d", "15d", inventory="15d\n")[2],
                         "gagestack: SPACEBLK.DAT: --without 3d is named once; the inventory has no block of that "
                         "angle\n")
        self.assertEqual(gs("--angle-blocks", "-f", "-", stdin=b"15d\n"),
                         (2, "", "gagestack: with the inventory on standard input (-f -), the angles are given as "
                                 "arguments\nTry 'gagestack --help' for more information.\n"))
        self.assertEqual(gs("--angle-blocks", "-f", "-", "15d", stdin=b"15d\n")[:2], (0, "15d\n  15d = 15d  (1 block)\n"))


if __name__ == "__main__":
    unittest.main()
