// The coverage mode: what a set makes over a range of sizes, as a whole
// rather than a size at a time.  Every size of the grid from FROM to TO is
// counted by the fewest blocks that make it (or none within -n); with
// --without, against the whole inventory; with --suggest, which blocks of a
// catalogue to add.
//
// The grid's step is the finest decimal place written among the lengths
// (those taken out too), the range's ends and the wear length.  The counts
// come from a table of the fewest blocks for each sum of the blocks, in
// units of the lengths' greatest common divisor, one byte a sum: the sums
// from 0 up to the range's top, or to the longest stack of -n blocks when
// that is less.  A range that needs more sums than kMostCoverageSums is
// refused with a message naming the most it can cover.
#ifndef GAGESTACK_MODES_COVERAGE_H_
#define GAGESTACK_MODES_COVERAGE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "gagestack/inventory/inventory.h"
#include "gagestack/command/options.h"
#include "gagestack/command/output.h"
#include "gagestack/inventory/prepared.h"

namespace gagestack {

// The most sums a table of fewest blocks may hold: 64 MB, and with
// --without a second table as large, within the 256 MB the process may
// take.
constexpr std::int64_t kMostCoverageSums = std::int64_t{1} << 26;

// How many sizes of each kind the report lists at most.
constexpr int kFirstListed = 10;

// The report for the options on the prepared inventory and, with
// --suggest, the catalogue's blocks.  False with `error` set to the
// message.
bool cover(const Options& options, const PreparedInventory& inventory, const std::vector<Block>& catalogue,
           CoverageRecord* out, std::string* error);

// The mode as the command runs it: the report, or with --list every size
// of the range with its fewest blocks.  Returns the exit status: 0, or 2
// after a message.
int answer_coverage(const Options& options, const PreparedInventory& inventory, const std::vector<Block>& catalogue,
                    Output* out);

}  // namespace gagestack

#endif  // GAGESTACK_MODES_COVERAGE_H_
