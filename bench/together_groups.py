#!/usr/bin/env python3
"""Times groups of sizes made together (gagestack --together), each group a
run of its own, start-up included: random groups of fixed seeds on the
81-piece set with -n 10, and the groups that once took minutes.  A row
gives how many groups were made, proven impossible, not proven the best and
given up, the time of all of them, the slowest group and its time, and the
peak memory of any run (/usr/bin/time).

  bench/together_groups.py [GAGESTACK [INVENTORY]]   ROWS=text: only the rows whose label has it
"""
import os
import random
import subprocess
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build-rel", "gagestack", "gagestack")
inventory = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "inventories", "INCH81.DAT")


def random_groups(seed, count, size, low, high):
    rng = random.Random(seed)
    return [["%.4f" % (rng.randint(int(low * 10000), int(high * 10000)) / 10000) for _ in range(size)]
            for _ in range(count)]


def run(group, n):
    start = time.perf_counter()
    proc = subprocess.run(["/usr/bin/time", "-f", "%M", binary, "-f", inventory, "-n", str(n), "--together"] + group,
                          capture_output=True, text=True)
    took = time.perf_counter() - start
    if proc.returncode not in (0, 1, 3):
        sys.exit("gagestack %s: status %d: %s" % (" ".join(group), proc.returncode, proc.stderr))
    memory = int(proc.stderr.strip().splitlines()[-1]) / 1024
    out = proc.stdout
    if "given up" in out:
        kind = "given up"
    elif "not proven" in out:
        kind = "not proven"
    elif "cannot be made" in out:
        kind = "impossible"
    else:
        kind = "made"
    return took, memory, kind


rows = [
    ("1,000 random groups of three sizes from 0.2 to 9, -n 10", random_groups(3, 1000, 3, 0.2, 9), 10),
    ("1,000 random groups of five sizes from 0.2 to 4, -n 10", random_groups(5, 1000, 5, 0.2, 4), 10),
    ("200 random groups of ten sizes from 0.2 to 2, -n 10", random_groups(10, 200, 10, 0.2, 2), 10),
    ("4.6197 8.8423 6.9806, -n 10", [["4.6197", "8.8423", "6.9806"]], 10),
    ("1.0001 four times, -n 5", [["1.0001"] * 4], 5),
    ("1.0001 four times, -n 10", [["1.0001"] * 4], 10),
    ("0.5001 four times, -n 5", [["0.5001"] * 4], 5),
]
print("| groups | made | impossible | not proven | given up | all (s) | slowest (s) | slowest group | peak memory (MB) |")
print("|:---|---:|---:|---:|---:|---:|---:|:---|---:|")
for label, groups, n in rows:
    if os.environ.get("ROWS", "") not in label:
        continue
    kinds = {"made": 0, "impossible": 0, "not proven": 0, "given up": 0}
    total = slowest = peak = 0.0
    slowest_group = []
    for group in groups:
        took, memory, kind = run(group, n)
        kinds[kind] += 1
        total += took
        peak = max(peak, memory)
        if took > slowest:
            slowest, slowest_group = took, group
    print("| %s | %d | %d | %d | %d | %.1f | %.3f | %s | %.0f |" % (
        label, kinds["made"], kinds["impossible"], kinds["not proven"], kinds["given up"], total, slowest,
        " ".join(slowest_group), peak), flush=True)
