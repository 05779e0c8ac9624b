#include "gagestack/modes/sizes.h"

#include <algorithm>

namespace gagestack {

std::int64_t reach_of(const Query& query, int inventory_places) {
  const std::int64_t f = pow10(query.places - inventory_places);
  return (query.size + query.tolerance + f - 1) / f;
}

std::string shown_input(std::string_view text) {
  std::string shown(text.substr(0, 60));
  for (char& ch : shown)
    if (static_cast<unsigned char>(ch) < 0x20) ch = '?';
  return shown;
}

const char* read_size(std::string_view text, bool too_long, int inventory_places, const Decimal& tolerance,
                      Size* out) {
  const char* what = too_long ? "too long" : whole_decimal(text, &out->value);
  if (!what && out->value.units == 0) what = "not a positive number";
  if (what && !text.empty() && text.front() == '-' && !whole_decimal(text.substr(1), &out->value))
    what = "not a positive number";
  if (!what) {
    Query& q = out->query;
    q.places = std::max({inventory_places, out->value.places, tolerance.places});
    if (!scale_to(out->value, q.places, &q.size)) what = "too large";
    // The tolerance is held exactly, as the size is: so sizes, and the
    // totals within the tolerance of them, stay below twice kMaxUnits.  It
    // fits the places of the inventory and its own (prepare_inventory); a
    // size with more places may take it past the range.
    else if (!scale_to(tolerance, q.places, &q.tolerance))
      what = "the tolerance is more than 10^18 units of its last decimal place";
  }
  return what;
}

Layout layout_for(const Options& options, const PreparedInventory& inventory) {
  Layout layout;
  layout.format = options.format;
  layout.inventory_places = inventory.places;
  layout.max_blocks = options.max_blocks;
  layout.numbered = options.alternatives > 1;
  layout.wear = options.wear_given;
  layout.wear_length = options.wear;
  layout.tolerance = options.tolerance;
  // Setups.
  layout.sine = options.sine_given;
  layout.sine_length = options.sine;
  layout.together = options.together;
  layout.temperature = options.temperature_given;
  layout.temperature_c = options.temperature;
  layout.expansion = options.expansion;
  return layout;
}

bool answer_lines(LineSource* lines, Writer* writer, Output* out,
                  const std::function<void(std::string_view text, bool too_long)>& take) {
  std::string line;
  bool too_long;
  while (!out->failed() && lines->next(&line, &too_long)) {
    const std::string_view text = trim_line(line);
    if (text.empty()) continue;
    take(text, too_long);
    if (lines->typed()) {
      writer->flush();
      out->flush();
    }
  }
  if (lines->error().empty()) return true;
  writer->message("standard input: " + lines->error());
  return false;
}

int answer_sizes(const Options& options, const PreparedInventory& inventory, const std::vector<std::string>& operands,
                 LineSource* lines, Output* out) {
  const int places = inventory.places;
  int status = 0;
  Writer writer(layout_for(options, inventory), out);
  // A size that cannot be read is told, in its place among the answers.
  const auto bad = [&](std::string_view text, const char* what) {
    writer.message("bad size '" + shown_input(text) + "': " + what);
    status = 2;
  };
  Size size;
  std::vector<Size> given;
  std::int64_t largest = 0;  // sizes on standard input: the table grows as they come
  // Sizes on the command line are all read first, so that the table need
  // reach no further than they do; their messages still come in order.
  std::vector<std::pair<std::size_t, const char*>> refused;  // operand, what is wrong
  for (std::size_t a = 0; a < operands.size(); ++a) {
    if (const char* what = read_size(operands[a], false, places, options.tolerance, &size)) {
      refused.emplace_back(a, what);
      continue;
    }
    given.push_back(size);
    largest = std::max(largest, reach_of(size.query, places));
  }
  Solver solver(inventory.lengths, places, inventory.wear, options.max_blocks, kTableBytes, largest);
  writer.start();
  std::vector<Stack> stacks;
  const auto answer = [&](const Size& s) {
    solver.solve(s.query, options.alternatives, &stacks);
    if (stacks.empty() && status == 0) status = 1;
    writer.write(s.value, s.query, stacks);
  };
  // Output that cannot be written (a closed pipe, with SIGPIPE ignored as
  // some callers leave it, or on Windows) ends the run: the answers would
  // go nowhere, and standard input may never end.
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
      if (const char* what = read_size(text, too_long, places, options.tolerance, &size)) return bad(text, what);
      solver.reserve(reach_of(size.query, places));
      answer(size);
    });
    if (!read) status = 2;
  }
  writer.flush();
  return status;
}

}  // namespace gagestack
