/*
 * Answers angle items from a set of angle blocks. prepare_angle_blocks sums the set and builds the
 * AngleSearch tables once; read_angle_item turns each angle into a query counted in one shared
 * decimal place of a second; answer_angle_item asks the search for stacks; append_angle_blocks
 * writes them as text, JSON or CSV. AngleBlocksMode wraps these steps for drive(), keeping
 * references to the options and run, which must outlive it, and reusing one stacks_ vector for
 * every item. answer_angle_blocks returns 2 before any item is read when the tables cannot be
 * built.
 */
#include "gagestack/modes/angle_blocks.h"

#include <algorithm>

#include "gagestack/modes/driver.h"
#include "gagestack/numbers/shown.h"

namespace gagestack {
namespace {

std::string blocks_word(std::int64_t n) { return n == 1 ? " block" : " blocks"; }

void stack_text(std::string* out, const AngleBlocksLayout& layout, const AngleItem& item, const AngleStack& s,
                std::size_t number) {
  *out += "  ";
  if (number != 0) *out += std::to_string(number) + ") ";
  // After the first block, a negative block is written as " - " and its magnitude, so {54000,
  // -10800} reads "15d - 3d"; a negative first block keeps its own sign through append_arc.
  for (int b = 0; b < s.count; ++b) {
    const std::int64_t x = s.blocks[static_cast<std::size_t>(b)];
    if (b > 0) *out += x < 0 ? " - " : " + ";
    append_arc(out, b > 0 && x < 0 ? -x : x, layout.set_places);
  }
  *out += " = ";
  // The total and deviation use the item's places, which can be finer than the set's places used
  // for the blocks.
  append_arc(out, s.total, item.query.places);
  *out += "  (" + std::to_string(s.count) + blocks_word(s.count);
  if (s.subtracted > 0) *out += ", " + std::to_string(s.subtracted) + " turned";
  if (s.deviation != 0) {
    *out += ", deviation ";
    // Only a positive deviation needs an explicit '+'; a negative one gets its sign from
    // append_arc, and zero is left out.
    if (s.deviation > 0) *out += '+';
    append_arc(out, s.deviation, item.query.places);
  }
  *out += ")\n";
}

// Writes the blocks as exact signed decimals in the set's places, so turned blocks stay negative
// in JSON and CSV.
void stack_blocks(std::string* out, const AngleBlocksLayout& layout, const AngleStack& s, const char* separator) {
  for (int b = 0; b < s.count; ++b) {
    if (b > 0) *out += separator;
    append_exact(out, s.blocks[static_cast<std::size_t>(b)], layout.set_places);
  }
}

}  // namespace

bool prepare_angle_blocks(const PreparedInventory& inventory, int max_blocks, const Decimal& tolerance,
                          AngleBlocksRun* out, std::string* error) {
  out->places = inventory.places;
  out->max_blocks = max_blocks;
  out->tolerance = tolerance;
  out->sum = 0;
  for (std::int64_t x : inventory.lengths) out->sum += x;  // within kMaxUnits: the inventory's own limit
  std::string why;
  // Building fails when the set is too large for kAngleTableBytes; the search's reason is prefixed
  // with the file's name.
  if (!out->search.build(inventory.lengths, inventory.places, max_blocks, kAngleTableBytes, &why)) {
    *error = inventory.name + ": " + why;
    return false;
  }
  return true;
}

const char* read_angle_item(std::string_view text, bool too_long, const AngleBlocksRun& run, AngleItem* out) {
  // Checked first, so truncated text is never parsed as an angle.
  if (too_long) return "too long";
  ArcSeconds a;
  if (const char* what = read_arc_seconds(text, &a)) return what;
  AngleQuery& q = out->query;
  // The finest of the three places. Example: set places 0, angle 12.5 s, tolerance 0 gives places
  // 1 and size 125.
  q.places = std::max({run.places, a.seconds.places, run.tolerance.places});
  std::int64_t sum = 0;
  // The set's sum is rescaled to the same places. Example: a set summing 100 s at places 0 against
  // an angle of 100.5 s gives places 1, size 1005 and sum 1000, so it is rejected; an angle
  // exactly equal to the sum passes.
  if (!scale_to(a.seconds, q.places, &q.size) || !scale_to({run.sum, run.places}, q.places, &sum) || q.size > sum)
    return "more than the sum of the blocks";
  if (!scale_to(run.tolerance, q.places, &q.tolerance))
    return "the tolerance is more than 10^18 units of the angle's last decimal place";
  // On an error return, out->query may already be partly written; the item is usable only after
  // nullptr.
  out->given.assign(text);
  out->seconds = a.seconds;
  return nullptr;
}

void answer_angle_item(const AngleBlocksRun& run, const AngleItem& item, int alternatives,
                       std::vector<AngleStack>* stacks) {
  run.search.solve(item.query, alternatives, stacks);
}

void append_angle_blocks_start(std::string* out, const AngleBlocksLayout& layout) {
  if (layout.format == Format::kCsv) *out += "angle,alternative,count,blocks,total,deviation,subtracted\n";
}

void append_angle_blocks(std::string* out, const AngleBlocksLayout& layout, const AngleItem& item,
                         const std::vector<AngleStack>& stacks) {
  // Totals and deviations are in the item's places; the blocks stay in layout.set_places.
  const int p = item.query.places;
  switch (layout.format) {
    case Format::kText:
      *out += item.given;
      *out += '\n';
      if (stacks.empty()) {
        *out += "  no stack of at most " + std::to_string(layout.max_blocks) + blocks_word(layout.max_blocks);
        // The tolerance appears in the message only when it is positive.
        if (layout.tolerance.units > 0) {
          *out += " within ";
          append_arc(out, layout.tolerance.units, layout.tolerance.places);
        }
        *out += '\n';
      }
      // Stacks are numbered from 1 only when alternatives were asked for; 0 tells stack_text to
      // omit the number.
      for (std::size_t a = 0; a < stacks.size(); ++a) stack_text(out, layout, item, stacks[a], layout.numbered ? a + 1 : 0);
      break;
    case Format::kJson:
      *out += "{\"angle\": ";
      append_json_string(out, item.given);
      *out += ", \"size\": ";
      // "size" is the angle in seconds exactly as read, not scaled to the query's places.
      append_exact(out, item.seconds.units, item.seconds.places);
      *out += ", \"stacks\": [";
      for (std::size_t a = 0; a < stacks.size(); ++a) {
        const AngleStack& s = stacks[a];
        if (a > 0) *out += ", ";
        *out += "{\"blocks\": [";
        stack_blocks(out, layout, s, ", ");
        *out += "], \"total\": ";
        append_exact(out, s.total, p);
        *out += ", \"deviation\": ";
        append_exact(out, s.deviation, p);
        *out += ", \"subtracted\": " + std::to_string(s.subtracted) + "}";
      }
      *out += "]}\n";
      break;
    case Format::kCsv:
      // With no stack, one row still names the item, with alternative and count 0 and the other
      // fields empty.
      if (stacks.empty()) {
        append_csv_field(out, item.given);
        *out += ",0,0,,,,\n";
      }
      for (std::size_t a = 0; a < stacks.size(); ++a) {
        const AngleStack& s = stacks[a];
        append_csv_field(out, item.given);
        *out += ',' + std::to_string(a + 1) + ',' + std::to_string(s.count) + ',';
        stack_blocks(out, layout, s, " ");
        *out += ',';
        append_exact(out, s.total, p);
        *out += ',';
        append_exact(out, s.deviation, p);
        *out += ',' + std::to_string(s.subtracted) + '\n';
      }
      break;
  }
}

std::string AngleBlocksMode::read(const std::vector<std::string_view>& words, std::string_view shown, bool too_long,
                                  AngleItem* item) {
  // words() returns the whole line as one word, so the entire line is read as the angle.
  if (const char* what = read_angle_item(words.front(), too_long, run_, item))
    return "bad angle '" + shown_input(shown) + "': " + what;
  return {};
}

void AngleBlocksMode::start(Answers* answers) { append_angle_blocks_start(&answers->text(), layout_); }

int AngleBlocksMode::answer(const AngleItem& item, std::string_view, Answers* answers) {
  answer_angle_item(run_, item, options_.alternatives, &stacks_);
  append_angle_blocks(&answers->text(), layout_, item, stacks_);
  answers->written();
  // Exit contribution: 1 when this item has no stack, otherwise 0.
  return stacks_.empty() ? 1 : 0;
}

int answer_angle_blocks(const Options& options, const PreparedInventory& inventory,
                        const std::vector<std::string>& operands, LineSource* lines, Output* out) {
  AngleBlocksRun run;
  std::string error;
  if (!prepare_angle_blocks(inventory, options.max_blocks, options.tolerance, &run, &error)) {
    out->message(error);
    return 2;
  }
  AngleBlocksMode mode(options, run);
  return drive(mode, options, inventory, operands, lines, out);
}

}  // namespace gagestack
