/*
 * Runs combsel once. It reads and reports the inventory, asks for the size and rounds it, and
 * refuses sizes below the shortest block or above the total. It then runs the given search while
 * keys are watched and prints the chosen blocks with their total.
 */
#include "combsel/run.h"

#include <cmath>
#include <cstdio>

#include "combsel/blocks.h"
#include "dialog/dialog.h"

namespace combsel {
namespace {

char blkuse[kMaxBlocks];

void announce(int k) { std::printf("trying %d block combinations\n", k); }

bool key_waiting() { return dialog::keyhit(); }

void refuse(const char* why) {
  dialog::beep(440, 100);
  std::puts(why);
  dialog::finish();
}

}  // namespace

void run(Search search) {
  dialog::scrset();
  if (rdblk()) dialog::finish();
  report();

  double size;
  dialog::vin("Required spacer size", &size, "lf", 0.104, "");
  // Rounds to four decimals, half up: 0.10436 gives 1043.6 + 0.5 = 1044.1, floored to 1044, which
  // is 0.1044.
  size = std::floor(size * 10000.0 + 0.5) * 0.0001;
  if (size < smallest())
    refuse("required size smaller than smallest available block\n");
  // blktot is only set by report(), so the report must come before this check.
  if (size > blktot) refuse("required size larger than total length of all blocks\n");

  dialog::keywatch();
  const Outcome found = search(blklen, nblk, size, announce, key_waiting);
  dialog::keyunwatch();

  if (found.kind == Outcome::kFound) {
    for (int i = 0; i < nblk; ++i) blkuse[i] = 0;
    // The blocks are marked, then printed in table order (longest first), not in the order the
    // search met them.
    for (int j = 0; j < found.k; ++j) blkuse[found.ix[j]] = 1;
    std::puts("\nUSE BLOCKS:\n");
    double total = 0.0;
    for (int i = 0; i < nblk; ++i) {
      if (!blkuse[i]) continue;
      std::printf("%.4lf\n", blklen[i]);
      total += blklen[i];
    }
    std::printf("TOTAL LENGTH = %.4lf\n", total);
  } else if (found.kind == Outcome::kNone) {
    // A stopped search prints neither result.
    std::puts("\nCAN'T FIND A SOLUTION\n");
  }
  dialog::finish();
}

}  // namespace combsel
