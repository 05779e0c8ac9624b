#include "gagestack/modes/sine.h"

#include <algorithm>

namespace gagestack {

int height_places(const Options& options, const PreparedInventory& inventory) {
  int places = std::max({inventory.places, options.sine_places, options.sine.places, options.tolerance_places,
                         options.tolerance.places});
  for (const Block& b : inventory.blocks) places = std::max(places, b.written_places);
  return std::min(places, kMaxPlaces);
}

const char* read_angle_size(std::string_view text, bool too_long, const Options& options,
                            const PreparedInventory& inventory, int places, AngleSize* out) {
  Angle angle;
  if (too_long) return "too long";
  if (const char* what = read_angle(text, &angle)) return what;
  std::int64_t height = 0;
  if (!sine_height(angle, options.sine, places, &height)) return "its height is too large";
  if (height == 0) return "its height rounds to 0";
  Decimal value{height, places};
  while (value.places > 0 && value.units % 10 == 0) {
    value.units /= 10;
    --value.places;
  }
  Query& q = out->height.query;
  q.places = std::max({places, inventory.places, options.tolerance.places});
  if (!scale_to(value, q.places, &q.size)) return "its height is too large";
  // The tolerance is held exactly, as for a size (read_size): the places
  // of the sine bar may take it past the range.
  if (!scale_to(options.tolerance, q.places, &q.tolerance))
    return "the tolerance is more than 10^18 units of the height's last decimal place";
  out->height.value = value;
  out->answer.given.assign(text);
  out->answer.seconds = angle_seconds(angle);
  if (!scale_to(options.sine, q.places, &out->answer.bar)) return "its height is too large";
  return nullptr;
}

int answer_angles(const Options& options, const PreparedInventory& inventory, const std::vector<std::string>& operands,
                  LineSource* lines, Output* out) {
  const int places = height_places(options, inventory);
  int status = 0;
  Writer writer(layout_for(options, inventory), out);
  const auto bad = [&](std::string_view text, const char* what) {
    writer.message("bad angle '" + shown_input(text) + "': " + what);
    status = 2;
  };
  AngleSize angle;
  std::vector<AngleSize> given;
  std::int64_t largest = 0;
  // As for sizes: the operands are all read first, so that the table need
  // reach no further than their heights; their messages still come in order.
  std::vector<std::pair<std::size_t, const char*>> refused;
  for (std::size_t a = 0; a < operands.size(); ++a) {
    if (const char* what = read_angle_size(operands[a], false, options, inventory, places, &angle)) {
      refused.emplace_back(a, what);
      continue;
    }
    given.push_back(angle);
    largest = std::max(largest, reach_of(angle.height.query, inventory.places));
  }
  Solver solver(inventory.lengths, inventory.places, inventory.wear, options.max_blocks, kTableBytes, largest);
  writer.start();
  std::vector<Stack> stacks;
  const auto answer = [&](const AngleSize& a) {
    solver.solve(a.height.query, options.alternatives, &stacks);
    if (stacks.empty() && status == 0) status = 1;
    writer.write_angle(a.answer, a.height.value, a.height.query, stacks);
  };
  if (!operands.empty()) {
    std::size_t r = 0, g = 0;
    for (std::size_t a = 0; a < operands.size() && !out->failed(); ++a) {
      if (r < refused.size() && refused[r].first == a)
        bad(operands[a], refused[r++].second);
      else
        answer(given[g++]);
    }
  } else if (lines) {
    const bool read = answer_lines(lines, &writer, out, [&](std::string_view text, bool too_long) {
      if (const char* what = read_angle_size(text, too_long, options, inventory, places, &angle))
        return bad(text, what);
      solver.reserve(reach_of(angle.height.query, inventory.places));
      answer(angle);
    });
    if (!read) status = 2;
  }
  writer.flush();
  return status;
}

}  // namespace gagestack
