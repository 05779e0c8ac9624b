// The angle gage blocks mode (--angle-blocks): the inventory's lines are
// angles (read with BlockKind::kAngle, held in seconds of arc) and so is
// each item; each is answered with the fewest blocks, each added or turned
// end for end to subtract it (search/angle_blocks.h), and written as text,
// JSON or CSV.  What such a set makes over a range is modes/angle_coverage.h.
//
// Every angle counts in units of 10^-places seconds: the set's places, or
// for an item the finest of the set's, its own and the tolerance's.
#ifndef GAGESTACK_MODES_ANGLE_BLOCKS_H_
#define GAGESTACK_MODES_ANGLE_BLOCKS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gagestack/command/lines.h"
#include "gagestack/command/options.h"
#include "gagestack/command/output.h"
#include "gagestack/inventory/prepared.h"
#include "gagestack/modes/writing.h"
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

// The mode as the driver runs it (modes/driver.h): it needs no solver of
// lengths, the run's own tables answer.
class AngleBlocksMode {
 public:
  using Item = AngleItem;
  AngleBlocksMode(const Options& options, const AngleBlocksRun& run)
      : options_(options),
        run_(run),
        layout_{options.format, options.alternatives > 1, options.max_blocks, run.places, options.tolerance} {}

  bool operands_together() const { return false; }
  std::vector<std::string_view> words(std::string_view line) const { return {line}; }
  std::string read(const std::vector<std::string_view>& words, std::string_view shown, bool too_long, AngleItem* item);
  std::int64_t reach(const AngleItem&) const { return 0; }
  void start(Answers* answers);
  int answer(const AngleItem& item, std::string_view shown, Answers* answers);

 private:
  const Options& options_;
  const AngleBlocksRun& run_;
  AngleBlocksLayout layout_;
  std::vector<AngleStack> stacks_;
};

// Answers the operands, or when there are none each line of `lines`.
// Returns the exit status: 0 when every angle has a stack, 1 when some has
// none, 2 after a bad angle, a read error or a set too large for the tables.
int answer_angle_blocks(const Options& options, const PreparedInventory& inventory,
                        const std::vector<std::string>& operands, LineSource* lines, Output* out);

}  // namespace gagestack

#endif  // GAGESTACK_MODES_ANGLE_BLOCKS_H_
