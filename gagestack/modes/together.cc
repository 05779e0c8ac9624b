// Stacks made together (--together), the mode: the operands are one group,
// or each line of standard input is one.
#include "gagestack/modes/together.h"

#include <algorithm>

#include "gagestack/numbers/decimal.h"
#include "gagestack/modes/sine.h"
#include "gagestack/modes/sizes.h"
#include "gagestack/search/together_walk.h"

namespace gagestack {
namespace {

// A group read: each size (or angle) with its query, in the group's places.
struct Group {
  std::vector<Decimal> sizes;
  std::vector<Query> queries;
  std::vector<AngleAnswer> angles;  // with --sine
};

// Reads the group of `items`: empty, or the message that tells what is
// wrong with it (without the group's name).
std::string read_group(const std::vector<std::string_view>& items, bool too_long, const Options& options,
                       const PreparedInventory& inventory, int height_place, Group* group) {
  const char* noun = options.sine_given ? "angle" : "size";
  if (items.size() > static_cast<std::size_t>(kMostTogether))
    return std::string("more than ") + std::to_string(kMostTogether) + " " + noun + "s";
  group->sizes.clear();
  group->queries.clear();
  group->angles.clear();
  int places = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const bool cut = too_long && i + 1 == items.size();
    const char* what;
    Size size;
    if (options.sine_given) {
      AngleSize angle;
      what = read_angle_size(items[i], cut, options, inventory, height_place, &angle);
      size = angle.height;
      group->angles.push_back(angle.answer);
    } else {
      what = read_size(items[i], cut, inventory.places, options.tolerance, &size);
    }
    if (what) return std::string("bad ") + noun + " '" + shown_input(items[i]) + "': " + what;
    group->sizes.push_back(size.value);
    group->queries.push_back(size.query);
    places = std::max(places, size.query.places);
  }
  // One place for the whole group, so that its lines line up.
  for (std::size_t i = 0; i < items.size(); ++i) {
    Query& q = group->queries[i];
    if (q.places == places) continue;
    if (!scale_to(group->sizes[i], places, &q.size))
      return std::string("bad ") + noun + " '" + shown_input(items[i]) + "': too large";
    if (!scale_to(options.tolerance, places, &q.tolerance)) q.tolerance = kMaxUnits;
    if (options.sine_given) scale_to(options.sine, places, &group->angles[i].bar);
    q.places = places;
  }
  return {};
}

std::vector<std::string_view> split_blanks(std::string_view text) {
  std::vector<std::string_view> items;
  std::size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    std::size_t end = pos;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
    if (end > pos) items.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  return items;
}

}  // namespace

int answer_groups(const Options& options, const PreparedInventory& inventory, const std::vector<std::string>& operands,
                  LineSource* lines, Output* out) {
  const int height_place = options.sine_given ? height_places(options, inventory) : 0;
  int status = 0;
  Writer writer(layout_for(options, inventory), out);
  Group group;
  const auto reach = [&] {
    std::int64_t largest = 0;
    for (const Query& q : group.queries) largest = std::max(largest, reach_of(q, inventory.places));
    return largest;
  };
  std::string operands_error;
  std::string operands_shown;
  std::vector<std::string_view> items(operands.begin(), operands.end());
  for (const std::string& o : operands) operands_shown += (operands_shown.empty() ? "" : " ") + o;
  if (!operands.empty()) operands_error = read_group(items, false, options, inventory, height_place, &group);
  Solver solver(inventory.lengths, inventory.places, inventory.wear, options.max_blocks, kTableBytes,
                operands.empty() || !operands_error.empty() ? 0 : reach());
  TogetherWalk walk(solver, inventory.lengths, inventory.places, inventory.wear);
  walk.set_time_limit(options.time_limit);
  bool stopped = false;  // some group's search stopped at the time limit
  writer.start();
  std::vector<Stack> stacks;
  // Answers the group read, or tells why it cannot be answered.
  const auto answer = [&](std::string_view shown, const std::string& error) {
    const std::string name = "group '" + shown_input(shown) + "': ";
    if (!error.empty()) {
      writer.message(name + error);
      status = 2;
      return;
    }
    const int count = static_cast<int>(group.queries.size());
    if (inventory.wear > 0 && walk.spare_wear_blocks() < 2 * (count - 1)) {
      std::string wear;
      append_exact(&wear, options.wear.units, options.wear.places);
      writer.message(inventory.name + ": " + name + "--wear " + wear + " needs " + std::to_string(2 * count) +
                     " blocks of that length; the inventory has " + std::to_string(walk.spare_wear_blocks() + 2));
      status = 2;
      return;
    }
    const bool proven = walk.solve(group.queries, &stacks);
    stopped |= !proven;
    if (proven && stacks.empty() && status == 0) status = 1;
    writer.write_group(group.sizes, group.queries, options.sine_given ? &group.angles : nullptr, stacks, proven);
  };
  if (!operands.empty()) {
    answer(operands_shown, operands_error);
  } else if (lines) {
    const bool read = answer_lines(lines, &writer, out, [&](std::string_view text, bool too_long) {
      const std::string error = read_group(split_blanks(text), too_long, options, inventory, height_place, &group);
      if (error.empty()) solver.reserve(reach());
      answer(text, error);
    });
    if (!read) status = 2;
  }
  writer.flush();
  return status == 0 && stopped ? 3 : status;
}

}  // namespace gagestack
