// The angle gage blocks mode (--angle-blocks): the inventory's lines are
// angles (read with BlockKind::kAngle, held in seconds of arc) and so is
// each item; each is answered with the fewest blocks, each added or turned
// end for end to subtract it (search/angle_blocks.h), and written as text,
// JSON or CSV.  The coverage tells how many angles of a range each count of
// blocks makes at the fewest.
//
// Every angle counts in units of 10^-places seconds: the set's places, or
// for an item the finest of the set's, its own and the tolerance's.
#ifndef GAGESTACK_MODES_ANGLE_BLOCKS_H_
#define GAGESTACK_MODES_ANGLE_BLOCKS_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gagestack/command/output.h"
#include "gagestack/inventory/prepared.h"
#include "gagestack/numbers/angle.h"
#include "gagestack/numbers/decimal.h"
#include "gagestack/search/angle_blocks.h"

namespace gagestack {

// What every item of a run is read against and answered from: the set's
// tables, built once.
struct AngleBlocksRun {
  AngleSearch search;
  int places = 0;         // the set's places of a second
  std::int64_t sum = 0;   // the sum of the set, in units of 10^-places seconds
  Decimal tolerance;      // in seconds
  int max_blocks = kMostAngleBlocks;
};

// Builds the run from the inventory's angles (the wear blocks none), -n (1
// to kMostAngleBlocks) and the tolerance in seconds (read_arc_seconds).
// False with `error` set to the message ("NAME: ...").
bool prepare_angle_blocks(const PreparedInventory& inventory, int max_blocks, const Decimal& tolerance,
                          AngleBlocksRun* out, std::string* error);

// An angle asked for.
struct AngleItem {
  std::string given;  // as given
  Decimal seconds;    // exactly
  AngleQuery query;
};

// Reads an item as given: nullptr, or what is wrong in a few words ("not
// an angle", "more than the sum of the blocks", ...).  `too_long`: more of
// the line followed `text` than was kept of it.
const char* read_angle_item(std::string_view text, bool too_long, const AngleBlocksRun& run, AngleItem* out);

// The first `alternatives` stacks for the item, in order (none: no stack of
// at most -n blocks within the tolerance).
void answer_angle_item(const AngleBlocksRun& run, const AngleItem& item, int alternatives,
                       std::vector<AngleStack>* stacks);

// How the answers are written.
struct AngleBlocksLayout {
  Format format = Format::kText;
  bool numbered = false;  // alternatives asked for: number the stacks
  int max_blocks = kMostAngleBlocks;
  int set_places = 0;     // the places the stacks' blocks are in
  Decimal tolerance;      // in seconds
};

// The CSV header ("angle,alternative,count,blocks,total,deviation,subtracted");
// nothing for text and JSON.
void append_angle_blocks_start(std::string* out, const AngleBlocksLayout& layout);

// An item and its stacks.  Text: the angle as given, then each stack as
// "  15d - 3d + 30m + 20s - 5s = 12d30m15s  (5 blocks, 2 turned)", or "  no
// stack of at most 20 blocks".  JSON, a line: {"angle": "12d30m15s",
// "size": 45015, "stacks": [{"blocks": [54000, -10800, 1800, 20, -5],
// "total": 45015, "deviation": 0, "subtracted": 2}]}, every number in
// seconds, exactly.  CSV: a row a stack (alternative and count 0 and the
// rest empty for none), the blocks signed and separated by spaces.
void append_angle_blocks(std::string* out, const AngleBlocksLayout& layout, const AngleItem& item,
                         const std::vector<AngleStack>& stacks);

// ---- What a set of angle blocks makes ----

// How many angles of each kind the report lists at most.
constexpr int kFirstAnglesListed = 10;

struct AngleCoverageOptions {
  int max_blocks = kMostAngleBlocks;
  bool range_given = false;
  Decimal from, to;      // --range in seconds, both ends in it
  int range_places = 0;  // the finer end's places of a second as written
};

// The angles of a range on the grid of the finest place of a second
// written (among the blocks, those --without took out and the range's
// ends, at most 9), each with the fewest blocks that make it.  The range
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
  std::int64_t from_ = 0, to_ = 0;
  std::vector<Decimal> without_;
  std::unique_ptr<AngleSearch> left_, whole_;  // the blocks left; all of them, with blocks taken out
};

// The report as text: the angles in degrees, minutes and seconds.  JSON and
// CSV are those of the length coverage (Writer::coverage), in seconds.
void append_angle_coverage_text(std::string* out, const CoverageRecord& r);

}  // namespace gagestack

#endif  // GAGESTACK_MODES_ANGLE_BLOCKS_H_
