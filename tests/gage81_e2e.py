"""gage81 from end to end: every byte of the dialogue with output redirected."""
import os
import unittest

from harness import run

GAGE81 = os.environ.get("GAGE81", "../build/gage81/gage81")

HEAD = b"81 BLOCK GAGE BLOCK SELECTION UTILITY\n\nRequired spacer size [3.6742] ? \n"
STOP = b"\nCAN'T CONTINUE\n\n"
SMALL = b"required size smaller than smallest available block (0.05)\n\n" + STOP
DEFAULT = [(0.1002, 3.5740), (0.1240, 3.4500), (0.4500, 3.0000), (3.0000, "-0.0000")]


def lines(*pairs):
    return b"".join(b"block = %.4f  remainder = %s\n" % (b, r if isinstance(r, bytes) else
                    (r.encode() if isinstance(r, str) else b"%.4f" % r)) for b, r in pairs)


CASES = [
    (b"\n", lines(*DEFAULT)),
    (b"0.05\n", lines((0.05, 0.0))),
    (b"0.1001\n", lines((0.1001, "-0.0000"))),
    (b"1.0001\n", lines((0.1001, 0.9), (0.9, 0.0))),
    (b"1.2345\n", lines((0.1005, 1.134), (0.134, 1.0), (1.0, "-0.0000"))),
    (b"9.8765\n", lines((0.1005, 9.776), (0.126, 9.65), (0.65, 9.0), (4, 5), (3, 2), (2, 0))),
    (b"8\n", lines((4, 4), (3, 1), (1, 0))),
    (b"10\n", lines((4, 6), (3, 3), (2, 1), (1, 0))),
    (b"10.9999\n", lines((0.1009, 10.899), (0.149, 10.75), (0.75, 10.0), (4, 6), (3, 3), (2, 1), (1, 0))),
    (b"11\n", lines((4, 7), (3, 4), (2, 2), (1, 1)) + STOP),
    (b"0.04\n", SMALL),
    (b"0\n", SMALL),
    (b"-1\n", SMALL),
    (b"0.053\n", lines((0.103, -0.05)) + STOP),
    (b"0.1202\n", lines((0.1002, 0.02)) + STOP),
    (b"0.1999\n", lines((0.1009, 0.099), (0.149, -0.05)) + STOP),
    (b"3.67423\n", lines(*DEFAULT[:3], (3.0, 0.0)) + STOP),
    (b"3.674205\n", lines(*DEFAULT[:3], (3.0, 0.0))),  # 0.000005 is within tolerance
    (b"3.67426\n", lines((0.1002, 3.5741), (0.124, 3.4501), (0.45, 3.0001), (3.0, 0.0001)) + STOP),
    (b"65536\n", STOP),
    (b"40000\n", STOP),
    # A hundredths digit other than 0 or 5 with no thousandths takes 0.110 to
    # 0.140, blocks of the set.
    (b"3.62\n", lines((0.12, 3.5), (0.5, 3.0), (3.0, 0.0))),
    (b"0.06\n", lines((0.11, -0.05)) + STOP),
    (b"65540\n", lines((4, 65536)) + STOP),
    (b"1e30\n", STOP),
    (b"nan\n", lines(*DEFAULT)),
    (b"", lines(*DEFAULT)),
]


class Transcripts(unittest.TestCase):
    def test_cases(self):
        for answer, body in CASES:
            with self.subTest(answer=answer):
                code, out = run(GAGE81, answer)
                self.assertEqual(out, HEAD + body)
                self.assertEqual(code, 0)


if __name__ == "__main__":
    unittest.main()
