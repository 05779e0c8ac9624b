#!/bin/bash
# Compares two gagestack binaries on a fixed table of runs covering every
# mode, format and kind of error: for each run, standard output, standard
# error and the exit status must be the same bytes.  For a change meant to
# keep the command's behaviour (build the old one first, keep it aside):
#
#   tests/gagestack_golden.sh OLD_GAGESTACK NEW_GAGESTACK
#
# Prints each run that differs with a diff of what differs; exit status 0
# when none does, 1 when some does, 2 on bad usage.  Runs with
# GAGESTACK_GOLDEN_SHOW=1 also print every run's outputs from NEW.
set -u
if [ $# -ne 2 ]; then
  echo "usage: $0 OLD_GAGESTACK NEW_GAGESTACK" >&2
  exit 2
fi
old=$(realpath "$1") new=$(realpath "$2")
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/old" "$work/new" "$work/run"
cd "$work/run" || exit 2

# ---- Fixtures ----
cp "$here"/inventories/*.DAT .
cp "$here"/inventories/*_CERT.csv .
cp INCH81.DAT SPACEBLK.DAT
printf '; four blocks\n0.1\n0.5\n  0.3 ; worn\n0.2\n' > SMALL.DAT
printf '0.1\n0.05\n0.05\n0.5\n0.3\n0.2\n0.05\n0.05\n' > WEAR4.DAT
printf '0.1\nabc\n0.2\n' > BAD.DAT
{ head -c 5000 /dev/zero | tr '\0' '0'; printf '1\n'; } > LONGLINE.DAT
printf '0.1\n-0.2\n' > NEGATIVE.DAT
printf '; nothing\n' > EMPTY.DAT
printf '0.1\n1e999\n' > HUGE.DAT
printf '0.0001\n100000\n' > WIDE.DAT
printf '1e17\n1e17\n1e17\n1e17\n1e17\n1e17\n1e17\n1e17\n1e17\n1e17\n1e17\n' > SUM.DAT
printf '0.1005\n0.1015\n0.2505\n' > SPARES.DAT
printf '0.1\nx\n' > BADCAT.DAT
printf '0.00001\n' > FINECAT.DAT
printf '0.1\r\n0.2\r\n' > CRLF.DAT
printf '\xef\xbb\xbf0.1\n0.2\n' > BOM.DAT
printf '\xff\xfe0\x001\x00.\x002\x005\x00\n\x00' > UTF16.DAT
mkdir ADIR
printf '3.6742\n1.2345\n0.0999\n8.2511\n' > sizes.txt
printf '0.6\r\n\n  0.3  \n3.7.7\n-1\n0\n0.0000000001\n\t1.1\t\nabc\x01def\n+.5\n1e3\n1.1' > mixed.txt
{ printf '0.6\n'; head -c 2000 /dev/zero | tr '\0' '1'; printf '\n0.3\n'; printf '0.3%1500s\n' ''; } > long.txt
printf '\xff\xfe3\x00.\x006\x007\x004\x002\x00\r\x00\n\x000\x00.\x003\x005\x00\n\x00' > sizes16.txt
printf '\xef\xbb\xbf3.6742\n0.35\n' > sizesbom.txt
printf '30\n\n12d30m15s\n12:30:15\n90\n0.0001\nx\n12d70m\n-5\n' > angles.txt
printf '3.6742 3.6742\n0.1001 0.1001\n\n1.25\t1.25\nx 1\n1 2 3 4 5 6 7 8 9 10 11\n0.35 0.35 0.35\n' > groups.txt
printf '30 12d30m15s\n45 45\nx 30\n' > anglegroups.txt
printf '0.1\n0.2\n' > inv_stdin.txt
printf '12d30m15s\n\n0\nx\n99d40m\n12:30:15.5\n' > angleblocks.txt
printf '; Angle gage blocks\n15d\n3d 2\n' > BADANGLE.DAT
: > empty.txt

# ---- The runs: a file for standard input (- for none), then the arguments ----
cases=(
  # Sizes: text, alternatives, tolerance, wear, formats.
  "- -f INCH81.DAT 3.6742 0.35 8.2511"
  "- -f INCH81.DAT -n 10 8.2511 10.9999"
  "- -f INCH81.DAT -n 1 0.35 0.36"
  "- -f INCH81W.DAT -w 0.05 -a 3 -t 0.0001 3.7742"
  "- -f INCH81W.DAT -w 0.05 -a 3 -t 0.0001 --json 3.7742 26.6295"
  "- -f INCH81W.DAT -w 0.05 -a 3 -t 0.0001 --csv 3.7742 26.6295"
  "- -f INCH81W.DAT -w 0.050 3.7742"
  "- -f INCH81.DAT -w 0.05 1"
  "- -f INCH81.DAT -a 5 -t 0.0002 1.2345"
  "- -f INCH81.DAT -a 10000 -n 2 1.05"
  "- -f INCH81.DAT -t 0.00001 3.67421 0.35"
  "- -f INCH81.DAT -t 0.0001 --csv 8.2511"
  "- -f INCH81.DAT -t 100000000000000 30"
  "- -f INCH81.DAT -t 100000000000001 30"
  "- -f INCH81.DAT -t 0.1 -n 2 --json 30 0.0001"
  "- -f METRIC87.DAT 58.765 1.005 --json"
  "- -f METRIC112.DAT -a 3 --csv 41.2345 100"
  "sizes.txt -n 10"
  "sizes.txt -n 10 --json"
  "sizes.txt -n 10 -a 2 --csv"
  "sizes.txt -f INCH81.DAT"
  "mixed.txt -f SMALL.DAT"
  "mixed.txt -f SMALL.DAT --json"
  "mixed.txt -f SMALL.DAT --csv"
  "long.txt -f SMALL.DAT"
  "sizes16.txt -f INCH81.DAT"
  "sizesbom.txt -f INCH81.DAT --json"
  "empty.txt -f INCH81.DAT"
  "- -f INCH81.DAT x -1 0 1.23456789012 .5 +1 1e3 '' 3.6742 -- -1"
  "- -f INCH81.DAT -- -1 0.35"
  "- -f INCH81.DAT $'abc\001def' $(printf '9%.0s' {1..100})"
  "- -f INCH81.DAT 99999999999999999999 0.0000000001"
  "- -f SMALL.DAT --file=INCH81.DAT --max-blocks=3 --alternatives=2 --tolerance=0.0001 3.6742"
  "- -f INCH81.DAT --tol=0.0001 --max=2 0.35"
  "- -fINCH81.DAT -n10 -a2 8.2511"
  "- -f SMALL.DAT --without=0.1 0.6 0.5"
  "- -f INCH81.DAT --without 0.1005 --json 1.2345 0.1005"
  "- -f INCH81.DAT --without=0.1005,0.1005 1.2345"
  "- -f SMALL.DAT --without=0.7 0.6"
  "- -f CRLF.DAT 0.3"
  "- -f BOM.DAT 0.3"
  "- -f UTF16.DAT 0.25"
  "- -f SUM.DAT 1"
  "- -f SUM.DAT -w 100000000000000000 -t 10000000000000000 1"
  "inv_stdin.txt -f - 0.3 0.4"
  "inv_stdin.txt -f - --json 0.3"
  "inv_stdin.txt -f -"
  # Inventories that cannot be read.
  "- -f MISSING.DAT 1"
  "- -f BAD.DAT 1"
  "- -f NEGATIVE.DAT 1"
  "- -f EMPTY.DAT 1"
  "- -f HUGE.DAT 1"
  "- -f ADIR 1"
  "- -f LONGLINE.DAT 1"
  "- -f '' 1"
  # Options: help, version, bad usage.
  "- --help"
  "- -h"
  "- -V"
  "- --version"
  "- -hV"
  "- --help=x"
  "- --json --csv 1"
  "- --json --json 1"
  "- -n 11 1"
  "- -n 0 1"
  "- -n x 1"
  "- -n $(printf 'x%.0s' {1..100}) 1"
  "- --$(printf 'x%.0s' {1..100}) 1"
  "- -a 0 1"
  "- -a 10001 1"
  "- -t -1 1"
  "- -t x 1"
  "- -w x 1"
  "- -w 0 1"
  "- -x 1"
  "- -nx 1"
  "- --bogus 1"
  "- --t=1 1"
  "- --json=1 1"
  "- --csv=1 1"
  "- -n"
  "- --file"
  "- -f"
  # Sine bars.
  "- -f INCH81.DAT --sine=5 12d30m15s 30 \"12°30'15\\\"\" 12:60 0.0001"
  "- -f INCH81.DAT --sine 5 --json 12d30m15s \"12°30'15\\\"\""
  "- -f INCH81.DAT --sine=5 --csv 12:30:15 \"12°30'15\\\"\" 'a,b' 'q\"'"
  "- -f INCH81.DAT --sine=5 --json 'x\"y\\\\z'"
  "- -f INCH81.DAT --sine=5 -a 2 -t 0.0001 30 45"
  "- -f INCH81.DAT --sine=5 -n 10 -a 3 --csv -t 0.0001 12d30m15s"
  "- -f INCH81W.DAT --sine=5 -w 0.05 --json 30"
  "- -f INCH81.DAT --sine=5.000000000 -t 100000000000000 30"
  "- -f INCH81.DAT --sine=5 --temperature=25 30"
  "angles.txt -f INCH81.DAT --sine=5"
  "angles.txt -f INCH81.DAT --sine=5 --json"
  "angles.txt -f INCH81.DAT --sine=5.000 --csv"
  "- -f INCH81.DAT --sine=0 1"
  "- -f INCH81.DAT --sine=-5 1"
  "- -f INCH81.DAT --sine=x 1"
  "- -f INCH81.DAT --sine"
  # Stacks made together.
  "- -f INCH81.DAT --together 1.25 1.25"
  "- -f INCH81.DAT --together --json 3.6742 3.6742"
  "- -f INCH81.DAT --together --csv 0.1001 0.1001"
  "- -f INCH81.DAT --together 0.1001 0.1001"
  "- -f INCH81.DAT --together -n 1 0.1001 0.1001"
  "- -f INCH81.DAT --together -t 0.0001 0.1001 0.1001"
  "- -f INCH81.DAT --together -t 0.0001 0.05 0.05"
  "- -f INCH81.DAT --together 1.25 x 1"
  "- -f INCH81.DAT --together 1.25"
  "- -f WEAR4.DAT -w 0.05 --together --csv 0.65 0.3"
  "- -f WEAR4.DAT -w 0.05 --together 0.3 0.3 0.3"
  "- -f WEAR4.DAT -w 0.05 --together --json 0.65 0.3"
  "- -f INCH81.DAT --together 1 1 1 1 1 1 1 1 1 1 1"
  "- -f INCH81.DAT --together --sine=5 1 1 1 1 1 1 1 1 1 1 1"
  "- -f INCH81.DAT --together -a 1 1 1"
  "- -f INCH81.DAT --together=1 1"
  "- -f INCH81.DAT --sine=5 --together --json 30 12d30m15s"
  "- -f INCH81.DAT --sine=5 --together 30 12d30m15s"
  "- -f INCH81.DAT --sine=5 --together --csv --temperature=25 30 12d30m15s"
  "- -f INCH81.DAT --sine=5.000000000 --together -t 100000000000000 30 30"
  "groups.txt -f INCH81.DAT --together"
  "groups.txt -f INCH81.DAT --together --json"
  "groups.txt -f INCH81.DAT --together --csv"
  "anglegroups.txt -f INCH81.DAT --together --sine=5"
  "anglegroups.txt -f INCH81.DAT --together --sine=5 --csv"
  "inv_stdin.txt -f - --together 0.1 0.2"
  # Temperature.
  "- -f INCH81.DAT --temperature=25 3.6742"
  "- -f INCH81.DAT --temperature=25 --expansion=4.5 --json 3.6742 0.0999"
  "- -f INCH81.DAT --temperature=-5.5 --csv -a 2 3.6742 0.0999"
  "- -f INCH81.DAT --temperature=25 --expansion=4.5 --csv 3.6742"
  "- -f SMALL.DAT --temperature=21 --together 0.1 0.5"
  "- -f INCH81.DAT --temperature=-273.15 --expansion=-1000 0.35"
  "- -f INCH81.DAT --temperature=1000 --expansion=1000 -w 0.05 0.35"
  "- -f INCH81W.DAT --temperature=1000 --expansion=1000 -w 0.05 --json 0.45"
  "- -f INCH81.DAT --expansion=3 1"
  "- -f INCH81.DAT --temperature=1001 1"
  "- -f INCH81.DAT --temperature=x 1"
  "- -f INCH81.DAT --temperature=-+1 1"
  "- -f INCH81.DAT --temperature=20 --expansion=-1001 1"
  # Coverage.
  "- -f INCH81.DAT --coverage"
  "- -f INCH81.DAT --coverage --json -n 10"
  "- -f INCH81.DAT --coverage --csv -n 3"
  "- -f INCH81.DAT --coverage -n 1"
  "- -f INCH81W.DAT --coverage -w 0.05 -n 2"
  "- -f SMALL.DAT --coverage -n 2 -w 0.100"
  "- -f SMALL.DAT --coverage --range=0.2:0.2005 --json"
  "- -f SMALL.DAT --coverage --range=5:6"
  "- -f SMALL.DAT --coverage --range=5:6 --json"
  "- -f INCH81.DAT --coverage --list --range=3.674:3.6742"
  "- -f INCH81.DAT --coverage --list --range=3.674:3.6742 --csv"
  "- -f INCH81.DAT --coverage --list --range=3.674:3.6742 --json"
  "- -f INCH81.DAT --coverage --list -n 3 --range=3.674:3.6742"
  "- -f SMALL.DAT --coverage --list"
  "- -f INCH81.DAT --coverage --without=0.1005"
  "- -f INCH81.DAT --coverage --without=0.1005 --json"
  "- -f INCH81.DAT --coverage --without=0.1005 --csv"
  "- -f INCH81.DAT --coverage --without=0.1005 --suggest=1 --catalogue=SPARES.DAT"
  "- -f INCH81.DAT --without=0.1005 --suggest=1 --catalogue=SPARES.DAT --json"
  "- -f INCH81.DAT --without 0.1005 --suggest=1 --catalogue=SPARES.DAT --csv"
  "- -f INCH81.DAT --without=0.1005 --suggest=2 --catalogue=SPARES.DAT"
  "- -f SMALL.DAT --suggest=1 --catalogue=FINECAT.DAT --range=0.05:1.15 --json"
  "- -f SMALL.DAT --coverage --range=0.000000001:1000000000 --json"
  "- -f SMALL.DAT --coverage --range=0.000000001:1000000000"
  "- -f SMALL.DAT --coverage --range=1:9007199254740993 --csv"
  "- -f SMALL.DAT --coverage --without=0.1,0.1"
  "- -f SMALL.DAT --coverage --without=0.1,0.5,0.3,0.2"
  "- -f WIDE.DAT --coverage --range=1:100000"
  "- -f WIDE.DAT --coverage"
  "- -f SMALL.DAT --suggest=1 --catalogue=MISSING.DAT"
  "- -f SMALL.DAT --suggest=1 --catalogue=BADCAT.DAT"
  "- -f SMALL.DAT --suggest=2 --catalogue=FINECAT.DAT"
  "- -f SMALL.DAT --suggest=1 --catalogue=FINECAT.DAT"
  "- -f SMALL.DAT --suggest=1 --catalogue=-"
  "inv_stdin.txt -f - --suggest=1 --catalogue=-"
  "inv_stdin.txt -f - --coverage --csv"
  "- -f SMALL.DAT --list"
  "- -f SMALL.DAT --range=1:2"
  "- -f SMALL.DAT --catalogue=SPARES.DAT"
  "- -f SMALL.DAT --suggest=1"
  "- -f SMALL.DAT --suggest=0 --catalogue=SPARES.DAT"
  "- -f SMALL.DAT --suggest=11 --catalogue=SPARES.DAT"
  "- -f SMALL.DAT --suggest=1 --catalogue=SPARES.DAT --list"
  "- -f SMALL.DAT --coverage -t 0.001"
  "- -f SMALL.DAT --coverage -t 0"
  "- -f SMALL.DAT --coverage -a 2"
  "- -f SMALL.DAT --coverage -a 1"
  "- -f SMALL.DAT --coverage 1"
  "- -f SMALL.DAT --suggest=1 --catalogue=SPARES.DAT 1"
  "- -f SMALL.DAT --coverage --sine=5"
  "- -f SMALL.DAT --coverage --together"
  "- -f SMALL.DAT --coverage --temperature=25"
  "- -f SMALL.DAT --coverage --expansion=3"
  "- -f SMALL.DAT --coverage=1"
  "- -f SMALL.DAT --coverage --list=1"
  "- -f SMALL.DAT --coverage --range=1"
  "- -f SMALL.DAT --coverage --range=2:1"
  "- -f SMALL.DAT --coverage --range=0:1"
  "- -f SMALL.DAT --coverage --range=1:x"
  "- -f SMALL.DAT --without=0.1,,0.2 1"
  "- -f SMALL.DAT --without=-1 1"
  "- -f SMALL.DAT --without"
  # A calibration certificate: each format, every mode, the day of the
  # question, standard input, errors.
  "- --certificate=INCH81_CERT.csv --on=2026-12-13 -a 3 -t 0.0001 3.6742 1.2345 8.2511"
  "- --certificate=INCH81_CERT.csv --on=2026-12-13 --json --uncertainty=linear 3.6742 8.2511"
  "- --certificate=METRIC87_CERT.csv --on=2026-12-13 --csv -a 2 58.765 12.345 x"
  "- --certificate=INCH81_CERT.csv --on=2026-12-13 --sine=5 --temperature=25 --csv 30 12d30m15s"
  "groups.txt --certificate=INCH81_CERT.csv --on=2026-12-13 --together --json"
  "- --certificate=INCH81_CERT.csv --on=2026-03-02 --use-overdue --coverage"
  "- --certificate=INCH81_CERT.csv --on=2100-01-01 1"
  "INCH81_CERT.csv --certificate=- --on=2026-12-13 0.35"
  "- --certificate=INCH81_CERT.csv -f INCH81.DAT 1"
  "- --certificate=BAD.DAT 1"
  # Angle gage blocks: items, formats, coverage, usage.
  "- --angle-blocks -f ANGLE16.DAT 12d30m15s 0 99d40m -a 2"
  "angleblocks.txt --angle-blocks -f ANGLE16.DAT --json"
  "angleblocks.txt --angle-blocks -f ANGLE11.DAT --csv -t 30s -n 5"
  "- --angle-blocks -f ANGLE16.DAT --coverage"
  "- --angle-blocks -f ANGLE11.DAT --coverage --csv"
  "- --angle-blocks -f ANGLE11.DAT --coverage --list --range=1d:1d0m2s"
  "- --angle-blocks -f ANGLE16.DAT --coverage --json -n 5 --without=30s"
  "- --angle-blocks -f ANGLE16.DAT --coverage --list --csv --range=1d:1d1m"
  "- --angle-blocks -f BADANGLE.DAT 15d"
  "- -t 5s --angle-blocks -f ANGLE16.DAT 1d"
  "- --angle-blocks -w 1d 1d"
  "- --angle-blocks --coverage 1d"
  "- --angle-blocks -n 21 1d"
)

differ=0
n=0
for c in "${cases[@]}"; do
  n=$((n + 1))
  input=${c%% *}
  eval "set -- ${c#* }"
  [ "$input" = - ] && input=/dev/null
  for side in old new; do
    bin=$old
    [ $side = new ] && bin=$new
    "$bin" "$@" < "$input" > "$work/$side/out" 2> "$work/$side/err"
    echo $? > "$work/$side/status"
  done
  if [ "${GAGESTACK_GOLDEN_SHOW:-0}" = 1 ]; then
    echo "== $n: $c (status $(cat "$work/new/status"))"
    head -c 3000 "$work/new/out"
    cat "$work/new/err"
  fi
  for f in status out err; do
    if ! cmp -s "$work/old/$f" "$work/new/$f"; then
      echo "DIFFERS ($f) in run $n: $c"
      diff "$work/old/$f" "$work/new/$f" | head -20
      differ=1
    fi
  done
done
echo "$n runs, $([ $differ = 0 ] && echo 'all the same' || echo 'some differ')"
exit $differ
