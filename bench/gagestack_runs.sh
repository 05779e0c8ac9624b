#!/usr/bin/env bash
# Times whole runs of gagestack (start-up, inventory, table, answers,
# output) with hyperfine and measures each run's peak memory with
# /usr/bin/time: the 81-piece set with every size at once, 500-block
# inventories, inventories with more decimals to show how time grows, and
# wide tolerances; stacks from a calibration certificate; angles on a sine
# bar and groups of sizes made together;
# then what a set makes (--coverage, --list, --without, --suggest); angle
# gage blocks (--angle-blocks: every angle to 90 degrees by the second, and
# what the 16-piece set makes).  A
# row's hyperfine runs are RUNS, or its own runs=n for the slow ones.
#
#   bench/gagestack_runs.sh        RUNS=n sets hyperfine's runs (default 20),
#                                  ROWS=text runs only the rows whose label has it
set -euo pipefail
cd "$(dirname "$0")/.."
command -v hyperfine >/dev/null || { echo "needs hyperfine (apt-get install hyperfine)"; exit 1; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install time)"; exit 1; }
cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-rel -j --target gagestack >/dev/null
bin=$PWD/build-rel/gagestack/gagestack
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp inventories/INCH81.DAT "$work/inch81.dat"
cp inventories/INCH81_CERT.csv "$work/inch81_cert.csv"
cp inventories/ANGLE16.DAT "$work/angle16.dat"

python3 - "$work" <<'PY'
import os, random, sys
work = sys.argv[1]
def put(name, text):
    with open(os.path.join(work, name), "w") as f:
        f.write(text)
def blocks(name, seed, places, step=1, n=500):
    rng = random.Random(seed)
    unit = 10 ** places
    lo, hi = 5 * unit // 100, 25 * unit  # 0.05 to 25
    out = []
    for _ in range(n):
        v = rng.randint(-(-lo // step), hi // step) * step
        out.append("%d.%0*d\n" % (v // unit, places, v % unit))
    put(name, "".join(out))
def sizes(name, seed, places, count, odd=False, top=50):
    rng = random.Random(seed)
    unit = 10 ** places
    out = []
    for _ in range(count):
        v = 2 * rng.randint(0, top * unit // 2 - 1) + 1 if odd else rng.randint(1, top * unit)
        out.append("%d.%0*d\n" % (v // unit, places, v % unit))
    put(name, "".join(out))
put("all.txt", "".join("%d.%04d\n" % divmod(i, 10000) for i in range(1, 265296)))
put("one.txt", "0.1001\n")
put("empty.txt", "")
put("far.dat", "0.000000001\n999999999\n")
blocks("random500.dat", 81, 4)
blocks("even500.dat", 82, 4, step=2)
blocks("random500_6.dat", 83, 6)
blocks("random500_9.dat", 84, 9)
blocks("random5000.dat", 85, 4, n=5000)
sizes("sizes20.txt", 7, 4, 20)
sizes("odd5.txt", 8, 4, 5, odd=True)
sizes("sizes20_6.txt", 9, 6, 20)
sizes("sizes20_9.txt", 10, 9, 20)
# 200 lengths one could buy, 0.05 to 4 with 4 decimals.
rng = random.Random(86)
put("catalogue200.dat", "".join("%d.%04d\n" % divmod(rng.randint(500, 40000), 10000) for _ in range(200)))
# 1,000 random sizes from 0.2 to 14 with four decimals.
put("sizes1000_14.txt", "".join("%d.%04d\n" % divmod(rng.randint(2000, 140000), 10000) for _ in range(1000)))
# Setups: 1,000 angles from 0.01 to 60 degrees.
put("angles.txt", "".join("%.4f\n" % (0.01 + i * 59.99 / 999) for i in range(1000)))
# Angle gage blocks: every angle from 0d0m1s to 90d by one second.
put("arcs.txt", "".join("%dd%dm%ds\n" % (s // 3600, s // 60 % 60, s % 60) for s in range(1, 324001)))
put("arc.txt", "12d30m15s\n")
PY
# Setups: groups of the sizes the set makes alone with at most five blocks
# (random pairs, pairs of equal sizes, random groups of three).
{ "$bin" -f "$work/inch81.dat" -n 5 --csv < "$work/all.txt" || true; } | awk -F, 'NR > 1 && $3 > 0 {print $1}' \
  > "$work/five.txt"
python3 - "$work" <<'PY'
import os, random, sys
work = sys.argv[1]
five = open(os.path.join(work, "five.txt")).read().split()
rng = random.Random(18)
def put(name, groups):
    with open(os.path.join(work, name), "w") as f:
        f.write("".join(" ".join(g) + "\n" for g in groups))
put("pairs.txt", [[rng.choice(five), rng.choice(five)] for _ in range(1000)])
put("equal.txt", [[s, s] for s in (rng.choice(five) for _ in range(1000))])
# Groups of three that add up to at most 15 inches: the 30 longest blocks
# of the set add up to 20.5, and groups near that take long (see README).
threes = []
while len(threes) < 100:
    g = [rng.choice(five) for _ in range(3)]
    if sum(float(x) for x in g) <= 15:
        threes.append(g)
put("threes.txt", threes)
PY

echo "| run | mean ± σ (ms) | min | max | peak memory (MB) |"
echo "|:---|---:|---:|---:|---:|"
row() {  # label, then the command's arguments; standard input from the last
  local label=$1 input=$2
  shift 2
  [[ "$label" == *"${ROWS:-}"* ]] || return 0
  local cmd="$bin $* < $work/$input > /dev/null"
  (cd "$work" && hyperfine -N -u millisecond --warmup 2 --runs "${runs:-${RUNS:-20}}" -i --export-markdown "$work/row.md" \
    "sh -c '$cmd'" >/dev/null 2>&1) || true
  local mem
  mem=$(cd "$work" && sh -c "/usr/bin/time -f %M $cmd" 2>&1 >/dev/null | tail -n 1) || true
  tail -n 1 "$work/row.md" | awk -F'|' -v name="$label" -v mem="$mem" \
    '{printf "| %s |%s|%s|%s| %.0f |\n", name, $3, $4, $5, mem / 1024}'
}
row "81-piece set, one size (start-up)" one.txt -f inch81.dat -n 10
row "81-piece set, -n 10, all 265,295 sizes, --json" all.txt -f inch81.dat -n 10 --json
row "81-piece set, -n 5, all 265,295 sizes, --json" all.txt -f inch81.dat -n 5 --json
row "81-piece set, -n 10 -a 10 -t 0.0002, all sizes, --json" all.txt -f inch81.dat -n 10 -a 10 -t 0.0002 --json
row "500 random blocks, -n 10, 20 sizes" sizes20.txt -f random500.dat -n 10
row "500 blocks, multiples of 0.0002, -n 10, 5 odd sizes" odd5.txt -f even500.dat -n 10
row "5000 random blocks, -n 10, 20 sizes" sizes20.txt -f random5000.dat -n 10
row "500 random blocks, 6 decimals, -n 10, 20 sizes" sizes20_6.txt -f random500_6.dat -n 10
row "500 random blocks, 9 decimals, -n 5, 20 sizes" sizes20_9.txt -f random500_9.dat -n 5
row "500 random blocks, 9 decimals, -n 10, 20 sizes" sizes20_9.txt -f random500_9.dat -n 10
row "0.000000001 and 999999999, -a 2 -t 1000000000, size 1" empty.txt -f far.dat -a 2 -t 1000000000 1
row "500 random blocks, 9 decimals, -n 5 -a 10 -t 0.001, 20 sizes" sizes20_9.txt -f random500_9.dat -n 5 -a 10 -t 0.001
# The day is fixed, so that the sample's blocks due before it are left out
# and no more.
row "81-piece sample certificate, -n 5, all 265,295 sizes, --json" all.txt --certificate=inch81_cert.csv --on=2026-12-13 -n 5 --json
row "81-piece sample certificate, -n 10, 1,000 random sizes 0.2 to 14, --json" sizes1000_14.txt --certificate=inch81_cert.csv --on=2026-12-13 -n 10 --json
row "81-piece sample certificate, -n 10 -a 10 -t 0.0002, all sizes, --json" all.txt --certificate=inch81_cert.csv --on=2026-12-13 -n 10 -a 10 -t 0.0002 --json
row "81-piece set, --coverage -n 5" one.txt -f inch81.dat --coverage -n 5
row "81-piece set, --coverage -n 10" one.txt -f inch81.dat --coverage -n 10
row "81-piece set, --coverage --list --csv -n 10" one.txt -f inch81.dat --coverage --list --csv -n 10
row "81-piece set, --coverage -n 5 --without 0.1005" one.txt -f inch81.dat --coverage -n 5 --without 0.1005
row "81-piece set, -n 5 --suggest=1, 200 catalogue lengths" one.txt -f inch81.dat -n 5 --suggest=1 --catalogue=catalogue200.dat
row "81-piece set, -n 5 --suggest=3, 200 catalogue lengths" one.txt -f inch81.dat -n 5 --suggest=3 --catalogue=catalogue200.dat
row "81-piece set, -n 10 --suggest=10, 200 catalogue lengths" one.txt -f inch81.dat -n 10 --suggest=10 --catalogue=catalogue200.dat
row "500 random blocks (4 decimals), --coverage -n 5" one.txt -f random500.dat --coverage -n 5
row "500 random blocks (4 decimals), --coverage -n 10" one.txt -f random500.dat --coverage -n 10
row "500 random blocks (4 decimals), -n 5 --suggest=3, 200 catalogue lengths" one.txt -f random500.dat -n 5 --suggest=3 --catalogue=catalogue200.dat
row "500 random blocks, 6 decimals, --coverage -n 5 (refused: beyond the table)" one.txt -f random500_6.dat --coverage -n 5
runs=3 row "500 random blocks, 6 decimals, --coverage -n 5 --range=0.05:67 (a full table)" one.txt -f random500_6.dat --coverage -n 5 --range=0.05:67
runs=3 row "the same with --without one block (two full tables)" one.txt -f random500_6.dat --coverage -n 5 --range=0.05:67 --without 16.698238
row "81-piece set, -n 10, --sine=5, 1,000 angles 0.01 to 60 degrees" angles.txt -f inch81.dat -n 10 --sine=5
row "81-piece set, -n 10, --together, 1,000 random pairs" pairs.txt -f inch81.dat -n 10 --together
row "81-piece set, -n 10, --together, 1,000 pairs of equal sizes" equal.txt -f inch81.dat -n 10 --together
row "81-piece set, -n 10, --together, 100 random groups of three (sum at most 15)" threes.txt -f inch81.dat -n 10 --together
row "16-piece angle set, one angle (start-up)" arc.txt -f angle16.dat --angle-blocks
row "16-piece angle set, 324,000 angles 0d0m1s to 90d by 1s, --json" arcs.txt -f angle16.dat --angle-blocks --json
row "16-piece angle set, --coverage (1s to 99d59m59s)" one.txt -f angle16.dat --angle-blocks --coverage
row "16-piece angle set, --coverage --list --csv (359,999 lines)" one.txt -f angle16.dat --angle-blocks --coverage --list --csv
row "16-piece angle set, --coverage --without 30s" one.txt -f angle16.dat --angle-blocks --coverage --without 30s
# Groups made together, each a run of its own: the slowest group of each
# row and the peak memory (see bench/together_groups.py).
if [[ -z "${ROWS:-}" || "${ROWS:-}" == *together* ]]; then
  echo
  python3 bench/together_groups.py "$bin" inventories/INCH81.DAT
fi
