// Stacks made together (--together), the mode: the operands are one group,
// or each line of standard input is one.
#include "gagestack/modes/together.h"

#include <algorithm>

#include "gagestack/modes/driver.h"
#include "gagestack/numbers/shown.h"
#include "gagestack/numbers/decimal.h"
#include "gagestack/modes/sine.h"
#include "gagestack/modes/sizes.h"

namespace gagestack {
namespace {

// Reads the group of `items`: empty, or the message that tells what is
// wrong with it (without the group's name).
std::string read_group(const std::vector<std::string_view>& items, bool too_long, const Options& options,
                       const PreparedInventory& inventory, int height_place, Group* group) {
  // One noun serves every message, so an angle group's errors speak of angles.
  const char* noun = options.sine_given ? "angle" : "size";
  // The count is checked before any item is read.
  if (items.size() > static_cast<std::size_t>(kMostTogether))
    return std::string("more than ") + std::to_string(kMostTogether) + " " + noun + "s";
  // The vectors are cleared first, because the loop below only appends to them.
  group->sizes.clear();
  group->queries.clear();
  group->angles.clear();
  int places = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Only the last item can have been cut when the line was too long, so only it is read as too
    // long.
    const bool cut = too_long && i + 1 == items.size();
    const char* what;
    Size size;
    if (options.sine_given) {
      AngleSize angle;
      // Every angle in the group is rounded to the same height place, fixed once by the mode.
      what = read_angle_size(items[i], cut, options, inventory, height_place, &angle);
      size = angle.height;
      group->angles.push_back(angle.answer);
    } else {
      what = read_size(items[i], cut, inventory.places, options.tolerance, &size);
    }
    // The first bad item ends the read, and its message names that item.
    if (what) return std::string("bad ") + noun + " '" + shown_input(items[i]) + "': " + what;
    group->sizes.push_back(size.value);
    group->queries.push_back(size.query);
    // The group's place is the finest among its items' query places.
    places = std::max(places, size.query.places);
  }
  // One place for the whole group, so that its lines line up.
  for (std::size_t i = 0; i < items.size(); ++i) {
    Query& q = group->queries[i];
    if (q.places == places) continue;
    // The size is rescaled from its value as given. For example, 1.5 in a group with 2.00001
    // becomes 150000 at 5 places.
    if (!scale_to(group->sizes[i], places, &q.size))
      return std::string("bad ") + noun + " '" + shown_input(items[i]) + "': too large";
    // A tolerance that no longer fits at the finer place is held at kMaxUnits rather than failing
    // the group.
    if (!scale_to(options.tolerance, places, &q.tolerance)) q.tolerance = kMaxUnits;
    // The bar is rescaled as well, so the angle's record shows it at the group's place.
    if (options.sine_given) scale_to(options.sine, places, &group->angles[i].bar);
    q.places = places;
  }
  return {};
}

// Items are separated by runs of spaces and tabs, and blanks at the ends give no empty items. For
// example, "  1.5\t 2 " gives "1.5" and "2".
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

// Writes a group's record. There is one stack per size, matched by index, or no stacks at all, and
// proven tells whether the search finished. Every query shares one place, so the first query's
// place serves the whole text record.
void write_group(const StackStyle& style, std::string* out, const Group& group, int number,
                 const std::vector<Stack>& stacks, const std::vector<CertificateFigures>* figures, bool proven) {
  const auto figures_of = [&](std::size_t i) { return figures ? &(*figures)[i] : nullptr; };
  // Angles are written only in the sine mode, and then each size is the height of the angle with
  // the same index.
  const std::vector<AngleAnswer>* angles = style.options.sine_given ? &group.angles : nullptr;
  const auto angle = [&](std::size_t i) { return angles ? &(*angles)[i] : nullptr; };
  const std::vector<Decimal>& sizes = group.sizes;
  const std::vector<Query>& queries = group.queries;
  switch (style.format()) {
    case Format::kText: {
      const int p = queries.front().places;
      if (angles) {
        for (std::size_t i = 0; i < angles->size(); ++i) {
          if (i > 0) *out += ' ';
          *out += (*angles)[i].given;
        }
        *out += " on a ";
        append_decimal(out, style.options.sine);
        *out += " sine bar: heights ";
      }
      for (std::size_t i = 0; i < queries.size(); ++i) {
        if (i > 0) *out += ' ';
        append_fixed(out, queries[i].size, p);
      }
      *out += '\n';
      // An empty result that is not proven is written as unknown rather than impossible.
      if (stacks.empty() && !proven) {
        *out += "  given up at the time limit: not known whether the group can be made\n";
        break;
      }
      // Reached only when proven: no set of stacks for the group exists within the block limit.
      if (stacks.empty()) {
        const int n = style.options.max_blocks;
        *out += "  cannot be made together with at most ";
        *out += std::to_string(n);
        *out += n == 1 ? " block a stack" : " blocks a stack";
        style.within(out, queries.front(), p);
        *out += '\n';
      }
      // Stacks are unnumbered here, since the group has one stack per size and no alternatives.
      for (std::size_t i = 0; i < stacks.size(); ++i) style.text(out, stacks[i], queries[i], 0, angle(i), figures_of(i));
      // Stacks were found, but a better set may exist.
      if (!proven) *out += "  not proven the best: the search stopped at the time limit\n";
      break;
    }
    case Format::kJson:
      *out += '{';
      if (angles) {
        *out += "\"angles\": [";
        for (std::size_t i = 0; i < angles->size(); ++i) {
          if (i > 0) *out += ", ";
          append_json_string(out, (*angles)[i].given);
        }
        *out += "], \"sine\": ";
        append_decimal(out, style.options.sine);
        *out += ", ";
      }
      *out += "\"sizes\": [";
      for (std::size_t i = 0; i < sizes.size(); ++i) {
        if (i > 0) *out += ", ";
        append_decimal(out, sizes[i]);
      }
      *out += ']';
      style.wear_json(out);
      *out += ", \"stacks\": [";
      for (std::size_t i = 0; i < stacks.size(); ++i) {
        if (i > 0) *out += ", ";
        *out += '{';
        if (angles) {
          *out += "\"angle\": ";
          append_json_string(out, (*angles)[i].given);
          *out += ", ";
        }
        *out += "\"size\": ";
        append_decimal(out, sizes[i]);
        *out += ", ";
        style.json(out, stacks[i], queries[i], angle(i), figures_of(i));
        *out += '}';
      }
      *out += proven ? "], \"proven\": true}\n" : "], \"proven\": false}\n";
      break;
    case Format::kCsv:
      // One row per size, each led by the group's number. Each row's trailing newline then gets
      // the proven flag inserted just before it.
      for (std::size_t i = 0; i < sizes.size(); ++i) {
        if (angles) style.angle_csv_lead(out, (*angles)[i]);
        *out += std::to_string(number);
        *out += ',';
        append_decimal(out, sizes[i]);
        *out += ',';
        style.wear_csv(out);
        // When the group cannot be made, every size still gets a row with empty stack fields.
        if (stacks.empty())
          style.no_stack_csv(out);
        else
          style.csv(out, stacks[i], queries[i], angle(i), figures_of(i));
        // Each row ends in whether its group is proven the best.
        out->insert(out->size() - 1, proven ? ",true" : ",false");
      }
      break;
  }
}

GroupsMode::GroupsMode(const Options& options, const PreparedInventory& inventory)
    : options_(options), inventory_(inventory), style_{options, inventory.places, inventory.certificate},
      height_places_(options.sine_given ? height_places(options, inventory) : 0) {
  if (inventory.certificate) certificate_.emplace(options, inventory);
}

// Unlike the single-item modes, a line is split into several items at blanks.
std::vector<std::string_view> GroupsMode::words(std::string_view line) const { return split_blanks(line); }

std::string GroupsMode::read(const std::vector<std::string_view>& words, std::string_view shown, bool too_long,
                             Group* group) {
  const std::string error = read_group(words, too_long, options_, inventory_, height_places_, group);
  // An empty error stays empty; otherwise the message is prefixed with the group as shown.
  return error.empty() ? error : "group '" + shown_input(shown) + "': " + error;
}

// The table must reach the farthest query among the group's items, so this is their largest reach.
std::int64_t GroupsMode::reach(const Group& group) const {
  std::int64_t largest = 0;
  for (const Query& q : group.queries) largest = std::max(largest, reach_of(q, inventory_.places));
  return largest;
}

void GroupsMode::start(Solver& solver, Answers* answers) {
  // The walk needs the solver, so it is built here rather than in the constructor, and emplace
  // replaces any earlier walk.
  walk_.emplace(solver, inventory_.lengths, inventory_.places, inventory_.wear);
  walk_->set_time_limit(options_.time_limit);
  walk_->set_threads(options_.threads);
  if (certificate_) certificate_->start(solver);
  // Group CSV has a group column, plus angle columns in the sine mode.
  if (options_.format == Format::kCsv) style_.csv_header(&answers->text(), options_.sine_given, true);
}

int GroupsMode::answer(const Group& group, std::string_view shown, Answers* answers) {
  const int count = static_cast<int>(group.queries.size());
  // Each stack takes two wear blocks, and the inventory holds spare plus 2. For example, 3 sizes
  // need 6, so there must be at least 4 spare. When there are too few, no record is written and
  // the group fails with 2.
  if (inventory_.wear > 0 && walk_->spare_wear_blocks() < 2 * (count - 1)) {
    answers->message(inventory_.name + ": group '" + shown_input(shown) + "': --wear " + exact_text(options_.wear) +
                     " needs " + std::to_string(2 * count) + " blocks of that length; the inventory has " +
                     std::to_string(walk_->spare_wear_blocks() + 2));
    return 2;
  }
  // solve returns whether the search finished rather than stopping at the time limit.
  const bool proven = walk_->solve(group.queries, &stacks_);
  // Once any group stops, stopped_ stays set for the rest of the run.
  stopped_ |= !proven;
  if (certificate_) certificate_->choose(stacks_, group.queries);
  // Groups are numbered from 1 in the order they are written; a group rejected for wear takes no
  // number.
  write_group(style_, &answers->text(), group, ++groups_, stacks_, certificate_ ? &certificate_->figures() : nullptr,
              proven);
  answers->written();
  // A group given up is not known to be impossible: the run says so by
  // its own status (answer_groups), not as a group that cannot be made.
  return proven && stacks_.empty() ? 1 : 0;
}

int answer_groups(const Options& options, const PreparedInventory& inventory, const std::vector<std::string>& operands,
                  LineSource* lines, Output* out) {
  GroupsMode mode(options, inventory);
  const int status = drive(mode, options, inventory, operands, lines, out);
  // 3 replaces only a status that is otherwise 0, so a stopped search never hides a group that
  // cannot be made or a bad group.
  return status == 0 && mode.stopped() ? 3 : status;
}

}  // namespace gagestack
