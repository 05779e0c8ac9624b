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
#include "gagestack/modes/writing.h"
#include "gagestack/numbers/decimal.h"

namespace gagestack {

// The most sums a table of fewest blocks may hold: 64 MB, and with
// --without a second table as large, within the 256 MB the process may
// take.
constexpr std::int64_t kMostCoverageSums = std::int64_t{1} << 26;

// The most sizes a range may hold: 2^53, so that every count is exact as a
// JSON number in JavaScript and jq.
constexpr std::int64_t kMostCoverageSizes = std::int64_t{1} << 53;

// How many sizes of each kind the report lists at most.
constexpr int kFirstListed = 10;

// What a set makes over a range of sizes, every size in units of
// 10^-places, the grid's step.
struct CoverageRecord {
  int places = 0;
  std::int64_t from = 0, to = 0;  // the range, both ends in it
  std::int64_t step = 1;          // the grid's step: 1 but for angles written in whole minutes or degrees
  std::int64_t sizes = 0;         // sizes on the grid from `from` to `to`
  int max_blocks = 5;
  std::vector<std::int64_t> by_blocks;  // [k - 1]: the sizes whose fewest is k
  std::int64_t not_made = 0;            // the sizes no stack of at most max_blocks makes
  bool run = false;                     // some size is made: the longest run of them
  std::int64_t run_from = 0, run_to = 0;
  std::vector<std::int64_t> first_not_made;  // the first few, in order
  // With --without: the blocks taken out, and against the whole inventory
  // the sizes still made with more blocks and those no longer made.
  bool compared = false;
  std::vector<Decimal> without;
  std::int64_t now_more = 0, now_not_made = 0;
  std::vector<std::int64_t> first_now_more, first_now_not_made;
  // With --suggest: the blocks to add, in the order chosen.
  bool suggested = false;
  std::vector<Decimal> add;
  bool exact = false;  // every catalogue line tried; else one block at a time
  std::int64_t made_before = 0, made_after = 0;
};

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

// The report as `format` writes it: for a person, the counts in a column
// and the sizes with the grid's places; one JSON object; or CSV rows, each
// after "none" naming its figure in the first column.
void write_coverage(Format format, std::string* out, const CoverageRecord& r);
// With --list: the CSV header, then each size with its fewest blocks (0:
// none).
void write_coverage_list_start(Format format, std::string* out);
void write_coverage_size(Format format, std::string* out, std::int64_t size, int places, int blocks);

}  // namespace gagestack

#endif  // GAGESTACK_MODES_COVERAGE_H_
