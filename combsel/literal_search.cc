/*
 * Tries every ordered arrangement of k table indices, for k = 1 to kmax, and returns the first
 * whose sum lies within kTolerance of the size. The indices turn like an odometer with the last
 * position fastest. Arrangements with a repeated index are passed over, and a running sum is cut
 * once it passes the size by more than the tolerance.
 */
#include <cmath>

#include "combsel/search.h"

namespace combsel {

Outcome literal_search(const double* len, int n, double size, PassHook pass, KeyTest key) {
  std::int16_t ix[kSlots], ixbeg[kSlots], ixend[kSlots], ixstep[kSlots];
  for (int j = 0; j < kmax; ++j) {
    ixbeg[j] = 0;
    ixend[j] = static_cast<std::int16_t>(n);
    ixstep[j] = 1;
  }
  Outcome out;
  for (int k = 1; k <= kmax; ++k) {
    pass(k);
    // Each pass starts from all zeros. For n = 3 and k = 2 the order is 01, 02, 10, 12, 20, 21,
    // with 00, 11 and 22 passed over as repeats.
    for (int j = 0; j < k; ++j) ix[j] = ixbeg[j];
    for (;;) {
      if (key()) {
        out.kind = Outcome::kStopped;
        return out;
      }
      bool repeat = false;
      for (int a = 0; a < k && !repeat; ++a)
        for (int b = a + 1; b < k; ++b)
          if (ix[a] == ix[b]) repeat = true;
      if (!repeat) {
        double sum = 0.0;
        bool cut = false;
        for (int s = 0; s < k; ++s) {
          sum += len[ix[s]];
          if (sum - size > kTolerance) {
            cut = true;
            break;
          }
        }
        if (!cut && std::fabs(sum - size) < kTolerance) {
          out.kind = Outcome::kFound;
          out.k = static_cast<std::int16_t>(k);
          for (int j = 0; j < k; ++j) out.ix[j] = ix[j];
          return out;
        }
      }
      // Odometer, last position fastest.
      int r = k - 1;
      for (; r >= 0; --r) {
        ix[r] = static_cast<std::int16_t>(ix[r] + ixstep[r]);
        if (ix[r] < ixend[r]) break;
        ix[r] = ixbeg[r];
      }
      // When every position has wrapped, the pass is over. With n = 0 a pass tries only the
      // arrangement of zeros, which reads len[0].
      if (r < 0) break;
    }
  }
  return out;
}

}  // namespace combsel
