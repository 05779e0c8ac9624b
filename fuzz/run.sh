#!/usr/bin/env bash
# Builds the fuzzers with clang and runs each for FUZZ_SECONDS (default 60)
# from its seed corpus.  A crash leaves its input in fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${FUZZ_SECONDS:-60}
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
  -DGAGESTACK_FUZZ=ON -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build build-fuzz -j --target combsel_inventory_fuzz answer_fuzz display_fuzz gagestack_fuzz angle_fuzz certificate_fuzz >/dev/null
mkdir -p fuzz/findings
for name in combsel_inventory answer display gagestack angle certificate; do
  corpus=$(mktemp -d)
  cp fuzz/corpus/$name/* "$corpus"/
  # combsel's inventory reader also starts from the sample inventories.
  if [ "$name" = combsel_inventory ]; then cp inventories/*.DAT "$corpus"/; fi
  # The certificate reader, from the sample certificates.
  if [ "$name" = certificate ]; then cp inventories/*.csv "$corpus"/; fi
  echo "fuzzing $name for ${secs}s"
  log=$(mktemp)
  if ! build-fuzz/fuzz/${name}_fuzz -max_total_time="$secs" -max_len=4096 -timeout=10 \
      -artifact_prefix=fuzz/findings/${name}- -print_final_stats=1 "$corpus" >"$log" 2>&1; then
    # What the fuzzer found, and where it left the input.
    tail -n 40 "$log"
    exit 1
  fi
  tail -n 3 "$log"
  rm -rf "$corpus" "$log"
done
