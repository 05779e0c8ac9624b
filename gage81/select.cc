#include "gage81/select.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "dialog/dialog.h"

namespace gage81 {
namespace {

constexpr double kZero = 0.00001;     // a remainder this small is nothing left
constexpr double kGoOn = 0.04999;     // below this, no block of the set fits

void cannot_continue() { std::puts("\nCAN'T CONTINUE\n"); }

// Subtracts the block and reports it.  Returns false when the selection is
// over: complete, or with a remainder no block can make up.
bool take(double* remainder, double block) {
  *remainder = *remainder - block;
  std::printf("block = %.4lf  remainder = %.4lf\n", block, *remainder);
  if (std::fabs(*remainder) < kZero) return false;
  if (*remainder < kGoOn) {
    cannot_continue();
    return false;
  }
  return true;
}

}  // namespace

short whole_units(double remainder) {
  const double whole = std::floor(remainder + kZero);
  if (!(std::fabs(whole) < 9223372036854775808.0)) return 0;
  return static_cast<short>(static_cast<std::uint16_t>(static_cast<std::int64_t>(whole)));
}

void select_blocks(double size) {
  double rem = size;

  // Ten-thousandths: 0.1001 to 0.1009.
  if (const std::int16_t d4 = dialog::dgt(rem, 4); d4 != 0)
    if (!take(&rem, d4 * 0.0001 + 0.1)) return;

  // Thousandths: 0.101 to 0.149, leaving the hundredths at 0 or 5.  A
  // hundredths digit other than 0 or 5 with no thousandths is cleared here
  // too (0.110 to 0.140): the set has no block such as 0.62 for the next step.
  {
    const std::int16_t d3 = dialog::dgt(rem, 3);
    const std::int16_t d2 = dialog::dgt(rem, 2);
    if (d3 != 0 || (d2 != 0 && d2 != 5)) {
      const std::int16_t reduced = d2 <= 4 ? d2 : static_cast<std::int16_t>(d2 - 5);
      if (!take(&rem, (reduced * 0.01 + 0.1) + d3 * 0.001)) return;
    }
  }

  // Tenths and hundredths: 0.05 to 0.95.
  {
    const std::int16_t d2 = dialog::dgt(rem, 2);
    const std::int16_t d1 = dialog::dgt(rem, 1);
    if (d2 != 0 || d1 != 0)
      if (!take(&rem, d1 * 0.1 + d2 * 0.01)) return;
  }

  // Whole units: 4, 3, 2 and 1, each at most once.
  short count = whole_units(rem);
  if (count != 0) {
    for (short block = 4; block >= 1; --block) {
      if (block > count) continue;
      count = static_cast<short>(count - block);
      if (!take(&rem, block)) return;
    }
  }
  if (std::fabs(rem) >= kZero) cannot_continue();
}

}  // namespace gage81
