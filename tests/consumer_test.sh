#!/usr/bin/env bash
# Builds tests/consumer, which takes this project in with add_subdirectory(),
# and runs it.   consumer_test.sh SOURCE_DIR
set -euo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake -S "$src/tests/consumer" -B "$work" -DGAGESTACK_SOURCE_DIR="$src" \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_Python3=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null
cmake --build "$work" -j >/dev/null
out=$("$work/consumer" </dev/null)
want=$'9 1 length = 1,234.5\nsize [0.104 in] ? \n0.104 7'
[ "$out" = "$want" ] || { printf 'got:\n%s\nwant:\n%s\n' "$out" "$want"; exit 1; }
echo "consumer ok"
