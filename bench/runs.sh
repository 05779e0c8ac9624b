#!/usr/bin/env bash
# Times whole runs of combsel (start-up, report, question, search) with
# hyperfine, on workshop inventories and adversarial ones.  Baselines: a
# size the range check refuses (start-up and report, then the 100 ms tone)
# and a size that is a single block (start-up and report, first pass only).
#
#   bench/runs.sh            fast search only
#   LITERAL=1 bench/runs.sh  also the reference search on the 81-piece set
#                            (about a minute per size that has no answer)
set -euo pipefail
cd "$(dirname "$0")/.."
command -v hyperfine >/dev/null || { echo "needs hyperfine (apt-get install hyperfine)"; exit 1; }
cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-rel -j --target combsel combsel_literal >/dev/null
bin=$PWD/build-rel/combsel/combsel
literal=$PWD/build-rel/tests/combsel_literal
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" inventories/INCH81.DAT <<'PY'
import os, random, sys
work, inch81_file = sys.argv[1], sys.argv[2]
def inch81():
    """The 81-piece set, as the sample inventory has it."""
    lengths = []
    with open(inch81_file) as f:
        for line in f:
            text = line.split(";")[0].strip()
            if "ENDOFDATA" in line:
                break
            if text:
                lengths.append(float(text))
    return lengths
def write(name, lengths):
    os.makedirs(os.path.join(work, name))
    with open(os.path.join(work, name, "SPACEBLK.DAT"), "w") as f:
        f.write("".join("%.4f\n" % x for x in lengths))
write("inch81", inch81())
write("two81wear", inch81() + inch81() + [0.05, 0.05, 0.1, 0.1])
rng = random.Random(81)
write("random500", [rng.randint(500, 100000) * 0.0001 for _ in range(500)])
rng = random.Random(82)
write("even500", [rng.randint(250, 50000) * 0.0002 for _ in range(500)])
PY

echo "| run | mean ± σ | min | max |"
echo "|:---|---:|---:|---:|"
for case in "inch81 -1" "inch81 0.1001" "inch81 8.2511" "inch81 5.2511" "inch81 3.6742" "inch81 10.9999" \
            "two81wear -1" "two81wear 0.1001" "two81wear 8.2511" "two81wear 25.9999" \
            "random500 -1" "random500 12.3457" "random500 0.1001" \
            "even500 -1" "even500 12.3457" "even500 40.0001"; do
  set -- $case
  printf '%s\n' "$2" > "$work/in_$2"
  # The shell that feeds the answer is timed apart and subtracted by hyperfine.
  (cd "$work/$1" && hyperfine --warmup 3 --runs "${RUNS:-30}" --export-markdown "$work/row.md" \
    "$bin < $work/in_$2 > /dev/null" >/dev/null 2>&1)
  tail -n 1 "$work/row.md" | awk -F'|' -v name="$1 $2" '{printf "| %s |%s|%s|%s|\n", name, $3, $4, $5}'
done

if [ -n "${LITERAL:-}" ]; then
  echo
  echo "reference search, one run each:"
  for size in 3.6742 5.2511 8.2511 10.9999; do
    printf '%s\n' "$size" > "$work/in_$size"
    start=$(date +%s.%N)
    (cd "$work/inch81" && "$literal" < "$work/in_$size" > /dev/null)
    echo "inch81 $size: $(echo "$(date +%s.%N) - $start" | bc) s"
  done
fi
