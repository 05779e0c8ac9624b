// combsel's inventory reader (read_blocks, the lenient one that takes a
// line without a length as a block of length 0) on arbitrary bytes; small
// tables are then searched by both of combsel's searches, which must agree.
// gagestack's strict reader has a fuzzer of its own, gagestack_fuzz.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "combsel/blocks.h"
#include "combsel/search.h"

namespace {
void quiet(int) {}
bool no_key() { return false; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::tmpfile();
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::rewind(f);
  combsel::read_blocks(f);
  std::fclose(f);
  if (combsel::nblk < 0 || combsel::nblk > combsel::kMaxBlocks) __builtin_trap();
  for (int i = 0; i + 1 < combsel::nblk; ++i)
    if (combsel::blklen[i] < combsel::blklen[i + 1]) __builtin_trap();
  if (combsel::nblk <= 8) {
    double target = 0;
    for (int i = 0; i < combsel::nblk; i += 2) target += combsel::blklen[i];
    target = __builtin_floor(target * 10000.0 + 0.5) * 0.0001;
    const combsel::Outcome a = combsel::literal_search(combsel::blklen, combsel::nblk, target, quiet, no_key);
    const combsel::Outcome b = combsel::fast_search(combsel::blklen, combsel::nblk, target, quiet, no_key);
    if (a.kind != b.kind || a.k != b.k || std::memcmp(a.ix, b.ix, sizeof a.ix) != 0) __builtin_trap();
  }
  return 0;
}
