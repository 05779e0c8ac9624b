#!/usr/bin/env python3
"""Writes the table of sine bar heights for angle_test.cc: for bars of
several lengths and places, angles whose height L x sin(angle) lies as near
as could be found to a half of the last place, on both sides of it, and a
few plain ones.  The heights are computed with mpmath at 60 digits, apart
from the program's own arithmetic; the table, not this script, is what the
test reads.  Run: python3 gagestack/numbers/sine_table.py"""
from fractions import Fraction

from mpmath import mp, mpf, asin, sin, pi, floor, nint

mp.dps = 60


def degrees_of(text):
    """An angle written as D, DdMmSs with S of up to nine decimals."""
    if "d" in text:
        d, rest = text.split("d")
        m, rest = rest.split("m")
        s = rest.rstrip("s")
        return mpf(d) + mpf(m) / 60 + mpf(s) / 3600
    return mpf(text)


def height(text, bar, places):
    """bar x sin(angle) in units of 10^-places, rounded half away from zero,
    and how far the exact value lies from the nearest half.  At 30 and 90
    degrees the sine is rational and the height may be a half exactly:
    there it is computed exactly."""
    if text in ("30", "90"):
        exact = Fraction(bar) * (Fraction(1, 2) if text == "30" else 1) * 10 ** places
        rounded = (exact + Fraction(1, 2)).__floor__()
        return rounded, mpf(exact.numerator) / exact.denominator - (int(exact) + mpf("0.5"))
    exact = mpf(bar) * sin(degrees_of(text) * pi / 180) * mpf(10) ** places
    rounded = int(floor(exact + mpf("0.5")))
    return rounded, exact - (floor(exact) + mpf("0.5"))


def near_halves(bar, places, seeds, count):
    """Angles given to a 10^-9 second whose height lies nearest a half."""
    found = []
    unit = mpf(10) ** -places
    for k in seeds:
        h = (k + mpf("0.5")) * unit
        seconds = asin(h / mpf(bar)) * 180 / pi * 3600
        nine = nint(seconds * 10 ** 9)
        for step in (-1, 0, 1):
            s = (nine + step) / mpf(10) ** 9
            d = int(floor(s / 3600))
            m = int(floor((s - d * 3600) / 60))
            rest = s - d * 3600 - m * 60
            # nine decimals of the seconds, exactly as the angle is given
            units = int(nint(rest * 10 ** 9))
            text = "%dd%dm%d.%09ds" % (d, m, units // 10 ** 9, units % 10 ** 9)
            rounded, off = height(text, bar, places)
            found.append((abs(off), text, rounded, off))
    found.sort()
    return found[:count]


rows = []
for text, bar, places in [("30", "5.0001", 4), ("30", "5", 4), ("90", "5", 4), ("45", "5", 4),
                          ("12d30m15s", "5", 4), ("0.01", "5", 4), ("89.99", "10", 4), ("60", "100", 3)]:
    rounded, off = height(text, bar, places)
    rows.append((text, bar, places, rounded, off))
for bar, places, seeds in [("5", 4, range(1000, 40000, 97)), ("10", 4, range(5000, 90000, 331)),
                           ("100", 4, range(10 ** 5, 9 * 10 ** 5, 2221)), ("200", 3, range(10 ** 4, 19 * 10 ** 4, 631)),
                           ("5", 6, range(10 ** 5, 4 * 10 ** 6, 12007)), ("2.5", 9, range(10 ** 8, 2 * 10 ** 9, 7000001))]:
    for _, text, rounded, off in near_halves(bar, places, seeds, 4):
        rows.append((text, bar, places, rounded, off))
for text, bar, places, rounded, off in rows:
    print('      {"%s", "%s", %d, %d},  // %s from a half' % (text, bar, places, rounded, mp.nstr(off, 3)))
