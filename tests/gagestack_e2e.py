"""gagestack from end to end: arguments, standard input, the formats, the
exit statuses and messages, and the batch over every size of the 81-piece
set."""
import json
import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from harness import WINDOWS, Pty, as_read, command

GAGESTACK = os.path.abspath(os.environ.get("GAGESTACK", "../build/gagestack/gagestack"))
INVENTORIES = os.path.abspath(os.environ.get("INVENTORIES", "../inventories"))
INCH81 = os.path.join(INVENTORIES, "INCH81.DAT")
INCH81W = os.path.join(INVENTORIES, "INCH81W.DAT")


def gs(*args, stdin=b"", inventory=None):
    """Runs gagestack with `args` in a scratch folder (holding SPACEBLK.DAT
    when `inventory` is given); returns (status, stdout, stderr) as text."""
    with tempfile.TemporaryDirectory() as tmp:
        if inventory is not None:
            with open(os.path.join(tmp, "SPACEBLK.DAT"), "w") as f:
                f.write(inventory)
        proc = subprocess.run(command(GAGESTACK, *args), input=stdin, capture_output=True, cwd=tmp, timeout=300)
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

    def test_a_tolerance_beyond_every_total(self):
        # A tolerance too large to count in units of the finest place still
        # takes in every total, and is shown as given.
        huge = "100000000000000000"
        cases = [(["-f", INCH81, "-t", huge, "30"], None,
                  (0, "30.0000\n  4.0000 = 4.0000  (1 block, deviation -26.0000)\n", "")),
                 (["-w", "0.05", "-t", huge, "1"], "0.05\n0.05\n",
                  (1, "1.00\n  no stack of at most 5 blocks within " + huge + ".00\n", ""))]
        for args, inventory, want in cases:
            with self.subTest(args=args):
                self.assertEqual(gs(*args, inventory=inventory), want)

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
                      "gagestack: bad size '" + "1" * 60 + "': too long\n")]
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
            '{"size": 1.25, "blocks": [0.95, 0.3], "total": 1.25, "deviation": 0}]}',
            '{"sizes": [3.6742, 3.6742], "stacks": [{"size": 3.6742, "blocks": [3, 0.35, 0.123, 0.1009, 0.1003], '
            '"total": 3.6742, "deviation": 0}, {"size": 3.6742, "blocks": [2, 1, 0.45, 0.124, 0.1002], '
            '"total": 3.6742, "deviation": 0}]}',
            '{"sizes": [0.1001, 0.1001], "stacks": []}'])
        self.assertEqual(err, "gagestack: group '1 x': bad size 'x': not a decimal number\n"
                              "gagestack: group '" + "0.5 " * 10 + "0.5': more than 10 sizes\n")
        self.assertEqual(gs("-f", INCH81, "--together", "--csv", "0.1001", "0.1001"),
                         (1, "group,size,count,blocks,total,deviation\n1,0.1001,0,,,\n1,0.1001,0,,,\n", ""))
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
            "group,size,wear,count,blocks,total,deviation\n"
            "1,1.35,0.05,2,1 0.25,1.35,0\n1,1.35,0.05,2,0.95 0.3,1.35,0\n"), ""))
        self.assertEqual(gs("-w", "0.05", "--together", "1.35", "1.35", "1.35", inventory=wear),
                         (2, "", "gagestack: SPACEBLK.DAT: group '1.35 1.35 1.35': --wear 0.05 needs 6 blocks "
                                 "of that length; the inventory has 4\n"))

    def test_angles_together_and_lengths_at_a_temperature(self):
        self.assertEqual(gs("-f", INCH81, "--sine=5", "--together", "--json", "30", "12d30m15s")[:2], (0, (
            '{"angles": ["30", "12d30m15s"], "sine": 5, "sizes": [2.5, 1.0826], "stacks": [{"angle": "30", '
            '"size": 2.5, "blocks": [2, 0.5], "total": 2.5, "deviation": 0, "angle_error": 0}, {"angle": '
            '"12d30m15s", "size": 1.0826, "blocks": [0.85, 0.132, 0.1006], "total": 1.0826, "deviation": 0, '
            '"angle_error": 1.98}]}\n')))
        self.assertEqual(gs("-f", INCH81, "--sine=5", "--together", "--csv", "--temperature=25", "30", "12d30m15s")[1], (
            "angle,sine,group,size,count,blocks,total,deviation,angle_error,length_at_temperature\n"
            "30,5,1,2.5,2,2 0.5,2.5,0,0,2.500144\n"
            "12d30m15s,5,1,1.0826,3,0.85 0.132 0.1006,1.0826,0,1.98,1.082662\n"))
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

    @unittest.skipIf(WINDOWS, "a signal from the Unix side is not a Ctrl+C on the Windows console")
    def test_interrupt_ends_a_long_search_at_once(self):
        # Three sizes that need nearly all the long blocks of the set: a
        # search of minutes, which Ctrl+C (SIGINT) ends at once.
        with tempfile.TemporaryDirectory() as tmp:
            proc = subprocess.Popen([GAGESTACK, "-f", INCH81, "-n", "10", "--together", "6.0125", "6.9668", "7.2544"],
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


if __name__ == "__main__":
    unittest.main()
