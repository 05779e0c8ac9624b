// What a set of angle gage blocks makes (--angle-blocks --coverage): how
// many angles of a range each count of blocks makes at the fewest, with
// --without against the whole set, or every angle with its fewest (--list).
#ifndef GAGESTACK_MODES_ANGLE_COVERAGE_H_
#define GAGESTACK_MODES_ANGLE_COVERAGE_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gagestack/command/options.h"
#include "gagestack/command/output.h"
#include "gagestack/inventory/prepared.h"
#include "gagestack/modes/coverage.h"
#include "gagestack/numbers/decimal.h"
#include "gagestack/search/angle_blocks.h"

namespace gagestack {

// How many angles of each kind the report lists at most.
constexpr int kFirstAnglesListed = 10;

struct AngleCoverageOptions {
  int max_blocks = kMostAngleBlocks;
  bool range_given = false;
  Decimal from, to;      // --range in seconds, both ends in it
  int range_places = 0;  // the finer end's places of a second as written
  std::int64_t range_unit = 1;  // the finer end's written unit (ArcSeconds::written_unit)
};

// The angles of a range on the grid of the finest place written (among
// the blocks, those --without took out and the range's ends, at most 9
// places of a second; a minute or a degree when all are written in whole
// minutes or degrees), each with the fewest blocks that make it.  The range
// is --range, or from one step of the grid to the -n largest blocks
// together.  The counts come from the search's table of the fewest, so
// they take the time of the angles the blocks can make, however wide the
// range.  With blocks taken out, the tables of the whole inventory are
// built too, both within kAngleTableBytes.
class AngleCoverage {
 public:
  // False with `error` set.
  bool prepare(const PreparedInventory& inventory, const AngleCoverageOptions& options, std::string* error);

  // The report, every angle in units of 10^-places seconds (r.places).
  // With blocks taken out, against the whole inventory too.
  void report(CoverageRecord* r) const;

  // The fewest blocks for the angle `a` of the grid, 0 for none.
  int fewest(std::int64_t a) const { return fewest_in(*left_, a); }

  // Every angle of the range with its fewest blocks (0: none), one a line:
  // text "12d30m15s 5", CSV "size,blocks" then "45015,5", JSON {"size":
  // 45015, "blocks": 5}; handed to `take` in pieces of about 64 kB, until
  // it returns false.
  void list(Format format, const std::function<bool(std::string_view)>& take) const;

  int places() const { return places_; }
  std::int64_t from() const { return from_; }
  std::int64_t to() const { return to_; }

 private:
  int fewest_in(const AngleSearch& search, std::int64_t a) const;

  int n_ = kMostAngleBlocks;
  int places_ = 0;
  std::int64_t step_ = 1;  // the grid's step, in units of 10^-places_ seconds
  std::int64_t from_ = 0, to_ = 0;
  std::vector<Decimal> without_;
  std::unique_ptr<AngleSearch> left_, whole_;  // the blocks left; all of them, with blocks taken out
};

// The report as text: the angles in degrees, minutes and seconds.  JSON and
// CSV are those of the length coverage (write_coverage), in seconds.
void append_angle_coverage_text(std::string* out, const CoverageRecord& r);

// The mode as the command runs it: the report, or with --list every angle
// of the range with its fewest blocks.  Returns the exit status: 0, or 2
// after a message.
int answer_angle_coverage(const Options& options, const PreparedInventory& inventory, Output* out);

}  // namespace gagestack

#endif  // GAGESTACK_MODES_ANGLE_COVERAGE_H_
