#!/usr/bin/env bash
# Installs the build into a scratch prefix and builds the Debian package,
# then runs both programs from each.
#   package_test.sh BUILD_DIR
# WEB_PAGE: the web page folder the build ships, when it ships one: it must
# be in share/gagestack/web/ as it is.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

check_tree() {  # root: the programs, pages and inventories are there and run
  local root=$1 share=$2
  for f in bin/combsel bin/gage81 bin/gagestack share/man/man1/combsel.1 share/man/man1/gage81.1 \
           share/man/man1/gagestack.1; do
    [ -e "$root/$f" ] || { echo "missing $f under $root"; exit 1; }
  done
  local n
  n=$(ls "$root/$share"/*.DAT | wc -l)
  [ "$n" -eq 7 ] || { echo "expected 7 inventories under $root/$share, found $n"; exit 1; }
  n=$(ls "$root/$share"/*_CERT.csv | wc -l)
  [ "$n" -eq 2 ] || { echo "expected 2 sample certificates under $root/$share, found $n"; exit 1; }
  mkdir -p "$work/run"
  cp "$root/$share/INCH81.DAT" "$work/run/SPACEBLK.DAT"
  local out
  out=$(cd "$work/run" && printf '0.6\n' | "$root/bin/combsel")
  grep -q "^number of blocks read from data file = 81$" <<<"$out" || { echo "combsel: $out"; exit 1; }
  grep -q "^TOTAL LENGTH = 0.6000$" <<<"$out" || { echo "combsel: $out"; exit 1; }
  out=$("$root/bin/gagestack" -f "$root/$share/INCH81.DAT" --json 3.6742)
  [ "$out" = '{"size": 3.6742, "stacks": [{"blocks": [3, 0.45, 0.124, 0.1002], "total": 3.6742, "deviation": 0}]}' ] \
    || { echo "gagestack: $out"; exit 1; }
  out=$("$root/bin/gagestack" --certificate="$root/$share/INCH81_CERT.csv" --on=2027-01-01 --csv 3.6742 2>/dev/null)
  grep -q '^3.6742,1,4,3 0.45 0.124 0.1002,3.6742,0,2231 2245 2262 2208,3.6742031,0.0000031,0.0000042$' <<<"$out" \
    || { echo "gagestack --certificate: $out"; exit 1; }
  if [ -n "${WEB_PAGE:-}" ]; then
    diff -r "$WEB_PAGE" "$root/share/gagestack/web" || { echo "the web page differs under $root"; exit 1; }
    [ -e "$root/share/gagestack/web/index.html" ] || { echo "no web page under $root"; exit 1; }
  fi
  out=$(printf '\n' | "$root/bin/gage81")
  grep -q "^block = 3.0000  remainder = -0.0000$" <<<"$out" || { echo "gage81: $out"; exit 1; }
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null
check_tree "$work/prefix" share/gagestack/inventories

(cd "$build" && "${CPACK:-cpack}" -G DEB -B "$work/pkg" >/dev/null)
deb=$(ls "$work"/pkg/*.deb)
case $(basename "$deb") in gagestack_1.0.0_*.deb) ;; *) echo "unexpected name $deb"; exit 1 ;; esac
info=$(dpkg-deb --info "$deb")
grep -q "^ Package: gagestack$" <<<"$info" || { echo "$info"; exit 1; }
grep -q "^ Depends: .*libtinfo" <<<"$info" || { echo "no run-time dependencies: $info"; exit 1; }
dpkg-deb -x "$deb" "$work/deb"
check_tree "$work/deb/usr" share/gagestack/inventories
echo "install and package ok"
