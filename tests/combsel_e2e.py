"""combsel from end to end: every byte of the dialogue with output redirected."""
import os
import tempfile
import termios
import unittest

from harness import WINDOWS, Pty, run, windows_forms

COMBSEL = os.environ.get("COMBSEL", "../build/combsel/combsel")
INVENTORIES = os.environ.get("INVENTORIES", "../inventories")

PROMPT = b"Required spacer size [0.104] ? "
FOUR = "0.1\n0.5\n  0.3 ; worn\n0.2\n"


def report(n, total, largest, smallest, extra=b""):
    return (b"SPACEBLOCK SELECTION UTILITY\n\n"
            b"number of blocks read from data file = %d\n"
            b"total length of all blocks = %s\n"
            b"largest  block = %s\n"
            b"smallest block = %s\n" % (n, total, largest, smallest) + extra + b"\n")


def trying(k):
    return b"".join(b"trying %d block combinations\n" % i for i in range(1, k + 1))


def found(*lengths, total):
    return (b"\nUSE BLOCKS:\n\n" + b"".join(b"%s\n" % x for x in lengths)
            + b"TOTAL LENGTH = %s\n" % total)


NONE = b"\nCAN'T FIND A SOLUTION\n\n"
SMALLER = b"required size smaller than smallest available block\n\n"
LARGER = b"required size larger than total length of all blocks\n\n"
R4 = report(4, b"1.1000", b"0.5000", b"0.1000")


class Transcripts(unittest.TestCase):
    def check(self, inventory, answer, want, program=COMBSEL):
        code, out = run(program, answer, inventory)
        self.assertEqual(out, want)
        self.assertEqual(code, 0)

    def test_worked_examples(self):
        cases = [
            (FOUR, b"0.6\n", R4 + PROMPT + trying(2) + found(b"0.5000", b"0.1000", total=b"0.6000")),
            ("0.1\n0.2\n0.3\n0.4\n0.5\n", b"0.7\n",
             report(5, b"1.5000", b"0.5000", b"0.1000") + PROMPT + trying(2)
             + found(b"0.5000", b"0.2000", total=b"0.7000")),
            ("0.1\n0.1\n0.05\n", b"0.2\n",
             report(3, b"0.2500", b"0.1000", b"0.0500") + PROMPT + trying(2)
             + found(b"0.1000", b"0.1000", total=b"0.2000")),
            ("0.5\n-0.2\n", b"0.3\n",
             report(2, b"0.3000", b"0.5000", b"-0.2000") + PROMPT + trying(2)
             + found(b"0.5000", b"-0.2000", total=b"0.3000")),
            # A size that is a block is found in the first pass.
            (FOUR, b"0.3\n", R4 + PROMPT + trying(1) + found(b"0.3000", total=b"0.3000")),
            # The whole table, when five blocks or fewer make it.
            (FOUR, b"1.1\n", R4 + PROMPT + trying(4)
             + found(b"0.5000", b"0.3000", b"0.2000", b"0.1000", total=b"1.1000")),
            ("1\n1\n1\n1\n1\n1\n", b"6\n", report(6, b"6.0000", b"1.0000", b"1.0000")
             + PROMPT + trying(5) + NONE),
        ]
        for inventory, answer, want in cases:
            with self.subTest(answer=answer):
                self.check(inventory, answer, want)

    def test_answers_round_to_four_decimals(self):
        cases = [
            (b"0.60004\n", R4 + PROMPT + trying(2) + found(b"0.5000", b"0.1000", total=b"0.6000")),
            (b"0.60006\n", R4 + PROMPT + trying(5) + NONE),
            (b"0.00004\n", R4 + PROMPT + SMALLER),
            (b"-0.00006\n", R4 + PROMPT + SMALLER),
            # The default 0.104 is no combination of these blocks.
            (b"\n", R4 + PROMPT + trying(5) + NONE),
            (b"abc\n", R4 + PROMPT + trying(5) + NONE),
            (b"nan\n", R4 + PROMPT + trying(5) + NONE),
            (b"0.1\n", R4 + PROMPT + trying(1) + found(b"0.1000", total=b"0.1000")),
            (b"1.10004\n", R4 + PROMPT + trying(4)
             + found(b"0.5000", b"0.3000", b"0.2000", b"0.1000", total=b"1.1000")),
            (b"1.10006\n", R4 + PROMPT + LARGER),
            (b"-1\n", R4 + PROMPT + SMALLER),
        ]
        for answer, want in cases:
            with self.subTest(answer=answer):
                self.check(FOUR, answer, want)

    def test_empty_table(self):
        empty = report(0, b"0.0000", b"0.0000", b"0.0000")
        self.check("; nothing here\n\n", b"0\n", empty + PROMPT + trying(1) + found(total=b"0.0000"))
        self.check("ENDOFDATA\n0.5\n", b"\n", empty + PROMPT + LARGER)
        self.check("", b"-0.1\n", empty + PROMPT + SMALLER)

    def test_missing_inventory(self):
        code, out = run(COMBSEL, b"0.6\n", None)
        self.assertEqual(out, b"FAILED TO OPEN BLOCK DATA FILE: SPACEBLK.DAT")
        self.assertEqual(code, 0)

    def test_inventory_file_forms(self):
        # Comments, a lower-case marker (a block of 0), CRLF, a 100-character
        # comment whose tail is a line of its own, then Ctrl-Z.
        text = ("; set\r\n0.5\r\nendofdata\r\n;" + "-" * 79 + "   0.25            \r\n"
                "0.125 in\r\n\x1a0.9\r\n")
        self.check(text, b"0.875\n", report(4, b"0.8750", b"0.5000", b"0.0000")
                   + PROMPT + trying(3) + found(b"0.5000", b"0.2500", b"0.1250", total=b"0.8750"))
        # A lone CR is no line end; an answer may end in CR LF.
        self.check("0.5\r0.25\r\n0.125\n", b"0.625\r\n", report(2, b"0.6250", b"0.5000", b"0.1250")
                   + PROMPT + trying(2) + found(b"0.5000", b"0.1250", total=b"0.6250"))
        self.check("0.5 ENDOFDATA\n0.2\n", b"0.2\n",
                   report(0, b"0.0000", b"0.0000", b"0.0000") + PROMPT + LARGER)
        # A length beyond the double range is no length: a block of 0, and
        # the total stays one that the range check can refuse.
        self.check("1e999\n0.5\n", b"5\n", report(2, b"0.5000", b"0.5000", b"0.0000") + PROMPT + LARGER)

    def test_more_than_500_block_lines(self):
        text = "".join("%d\n" % i for i in range(1, 503)) + "ENDOFDATA\n7\n"
        want = report(500, b"125250.0000", b"500.0000", b"1.0000",
                      b"block lines left out, the table being full at 500 = 2\n")
        self.check(text, b"500\n", want + PROMPT + trying(1) + found(b"500.0000", total=b"500.0000"))

    def test_key_typed_ahead_stops_the_search(self):
        self.check(FOUR, b"0.6\nx", R4 + PROMPT + trying(1))
        self.check(FOUR, b"0.6\n", R4 + PROMPT + trying(2) + found(b"0.5000", b"0.1000", total=b"0.6000"))

    def test_sample_inventory(self):
        with open(os.path.join(INVENTORIES, "INCH81.DAT"), "rb") as f:
            inch81 = f.read()
        head = report(81, b"26.5295", b"4.0000", b"0.0500")
        self.check(inch81, b"\n", head + PROMPT + trying(1) + found(b"0.1040", total=b"0.1040"))
        self.check(inch81, b"0.3502\n", head + PROMPT + trying(2)
                   + found(b"0.2500", b"0.1002", total=b"0.3502"))

    def test_text_files_as_windows_writes_them(self):
        # The 81-piece set saved with CR LF as UTF-8 with a byte order mark,
        # UTF-16LE or UTF-16BE: the dialogue of the plain file, byte for
        # byte (a size found, one refused, one with no stack).
        with open(os.path.join(INVENTORIES, "INCH81.DAT"), "rb") as f:
            inch81 = f.read()
        head = report(81, b"26.5295", b"4.0000", b"0.0500")
        answers = [(b"3.6742\n", head + PROMPT + trying(4)
                    + found(b"3.0000", b"0.4500", b"0.1240", b"0.1002", total=b"3.6742")),
                   (b"0.01\n", head + PROMPT + SMALLER),
                   (b"8.2511\n", head + PROMPT + trying(5) + NONE)]
        for answer, want in answers:
            self.check(inch81, answer, want)
            for form, inventory in windows_forms(inch81).items():
                with self.subTest(form=form, answer=answer):
                    self.check(inventory, answer, want)

    def test_every_sample_inventory_reads_whole(self):
        cases = [("INCH81.DAT", 81, b"26.5295", b"4.0000", b"0.0500"),
                 ("INCH81W.DAT", 83, b"26.6295", b"4.0000", b"0.0500"),
                 ("METRIC87.DAT", 87, b"715.2950", b"100.0000", b"0.5000"),
                 ("METRIC103.DAT", 103, b"924.7550", b"100.0000", b"0.5000"),
                 ("METRIC112.DAT", 112, b"933.7955", b"100.0000", b"0.5000")]
        for name, n, total, largest, smallest in cases:
            with self.subTest(inventory=name):
                with open(os.path.join(INVENTORIES, name), "rb") as f:
                    code, out = run(COMBSEL, b"-1\n", f.read())
                self.assertEqual(out, report(n, total, largest, smallest) + PROMPT + SMALLER)
                self.assertEqual(code, 0)


def on_terminal(inventory, typed=b""):
    """Runs combsel on a pseudo-terminal, types the answer at the prompt;
    returns everything the terminal received.  The terminal must have its
    modes back afterwards."""
    with tempfile.TemporaryDirectory() as tmp:
        if inventory is not None:
            with open(os.path.join(tmp, "SPACEBLK.DAT"), "w") as f:
                f.write(inventory)
        t = Pty([COMBSEL], cwd=tmp)
        try:
            if typed:
                assert t.read_until(b"? ")
                t.type(typed)
            assert t.wait() == 0
            assert termios.tcgetattr(t.slave) == t.before
        finally:
            t.close()
    return t.out


@unittest.skipIf(WINDOWS, "terminfo and the bell are the POSIX host's; Windows: windows_console_e2e")
class OnATerminal(unittest.TestCase):
    def test_yellow_on_green_before_the_dialogue(self):
        out = on_terminal(FOUR, b"0.6\n")
        setup = b"\x1b[42m\x1b[93m\x1b[H\x1b[2J"
        self.assertTrue(out.startswith(setup + b"SPACEBLOCK SELECTION UTILITY"), out[:80])
        self.assertIn(b"TOTAL LENGTH = 0.6000", out)

    def test_tone_at_a_refusal_is_the_bell_before_the_message(self):
        out = on_terminal(FOUR, b"5\n")
        self.assertIn(b"\a" + b"required size larger", out)
        self.assertEqual(out.count(b"\a"), 1)

    def test_missing_file_message_then_bell(self):
        out = on_terminal(None)
        self.assertTrue(out.endswith(b"FAILED TO OPEN BLOCK DATA FILE: SPACEBLK.DAT\a"), out)


if __name__ == "__main__":
    unittest.main()
