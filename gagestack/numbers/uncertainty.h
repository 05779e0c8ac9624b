// A stack's expanded uncertainty from its blocks': their root sum of
// squares, rounded up to two significant digits so that the figure written
// on a report is never smaller than the true one, or their plain sum.
// Both are exact: integer arithmetic on the blocks' uncertainties in units
// of one decimal place.
#ifndef GAGESTACK_NUMBERS_UNCERTAINTY_H_
#define GAGESTACK_NUMBERS_UNCERTAINTY_H_

#include <cstdint>
#include <vector>

#include "gagestack/numbers/decimal.h"

namespace gagestack {

// floor(sqrt(n)).
std::uint64_t integer_sqrt(unsigned __int128 n);

// The root sum of squares of `uncertainties` (each >= 0, in units of
// 10^-places, at most 10^18 and at most kMostBlocks + 2 of them), rounded
// up to two significant digits: the least m × 10^e with m from 10 to 99
// that is not below it (0 when all are 0).  The result may have more places
// than `places` (4.2 units is 42 units of one place more); it has no
// trailing zero in its decimals.
Decimal root_sum_of_squares_up(const std::vector<std::int64_t>& uncertainties, int places);

// Their plain sum, exact.
Decimal linear_sum(const std::vector<std::int64_t>& uncertainties, int places);

}  // namespace gagestack

#endif  // GAGESTACK_NUMBERS_UNCERTAINTY_H_
