/*
 * Turns each angle into the height a sine bar of the given length sets, and answers that height as
 * a size. read_angle_size reads the angle, rounds its height to the place that height_places picks
 * once for the whole run, and builds the same query as read_size does. The driver calls
 * AnglesMode::read on each item, calls start once with the solver, and then calls answer for each
 * item read. answer solves through the certificate when the inventory has one and through the
 * solver otherwise, then writes a size's record headed by the angle.
 */
#include "gagestack/modes/sine.h"

#include <algorithm>

#include "gagestack/modes/driver.h"
#include "gagestack/numbers/shown.h"

namespace gagestack {

// The finest place among the inventory, the bar and the tolerance. For example, an inventory in 4
// places with a tolerance in 5 gives 5.
int height_places(const Options& options, const PreparedInventory& inventory) {
  int places = std::max({inventory.places, options.sine_places, options.sine.places, options.tolerance_places,
                         options.tolerance.places});
  // A block written with more places than the inventory's own count raises the result too.
  for (const Block& b : inventory.blocks) places = std::max(places, b.written_places);
  // However fine any of them is, the heights are never rounded past kMaxPlaces.
  return std::min(places, kMaxPlaces);
}

const char* read_angle_size(std::string_view text, bool too_long, const Options& options,
                            const PreparedInventory& inventory, int places, AngleSize* out) {
  Angle angle;
  // A line that was cut short is rejected before it is parsed, so a truncated angle is never read
  // as a shorter one.
  if (too_long) return "too long";
  if (const char* what = read_angle(text, &angle)) return what;
  std::int64_t height = 0;
  if (!sine_height(angle, options.sine, places, &height)) return "its height is too large";
  // A height of 0 (for example an angle of 0) cannot be made by any stack.
  if (height == 0) return "its height rounds to 0";
  Decimal value{height, places};
  // Trailing zeros are dropped so that the value is written in its shortest form. For example,
  // 25000 at 5 places becomes 25 at 3 places (0.25).
  while (value.places > 0 && value.units % 10 == 0) {
    value.units /= 10;
    --value.places;
  }
  Query& q = out->height.query;
  // The query keeps the full rounding place, not the trimmed one. So 0.25 from the example above
  // is scaled back to 25000 at 5 places.
  q.places = std::max({places, inventory.places, options.tolerance.places});
  if (!scale_to(value, q.places, &q.size)) return "its height is too large";
  // The tolerance is held exactly, as for a size (read_size): the places
  // of the sine bar may take it past the range.
  if (!scale_to(options.tolerance, q.places, &q.tolerance))
    return "the tolerance is more than 10^18 units of the height's last decimal place";
  out->height.value = value;
  out->answer.given.assign(text);
  out->answer.seconds = angle_seconds(angle);
  // The bar is put in the query's places so the record can show it next to the height.
  if (!scale_to(options.sine, q.places, &out->answer.bar)) return "its height is too large";
  return nullptr;
}

AnglesMode::AnglesMode(const Options& options, const PreparedInventory& inventory)
    : options_(options), inventory_(inventory), style_{options, inventory.places, inventory.certificate},
      places_(height_places(options, inventory)) {
  // A certificate is kept only when the inventory carries one; answer then solves through it
  // instead of the solver.
  if (inventory.certificate) certificate_.emplace(options, inventory);
}

std::string AnglesMode::read(const std::vector<std::string_view>& words, std::string_view shown, bool too_long,
                             AngleSize* angle) {
  // words() hands over the whole line as a single word, so the front word is the angle as given.
  if (const char* what = read_angle_size(words.front(), too_long, options_, inventory_, places_, angle))
    return "bad angle '" + shown_input(shown) + "': " + what;
  return {};
}

void AnglesMode::start(Solver& solver, Answers* answers) {
  // answer uses this pointer, so start must run before any answer.
  solver_ = &solver;
  if (certificate_) certificate_->start(solver);
  // The first flag asks for the angle columns, which plain sizes leave out.
  if (options_.format == Format::kCsv) style_.csv_header(&answers->text(), true, false);
}

// An angle's record is its height's, headed by the angle.
int AnglesMode::answer(const AngleSize& angle, std::string_view, Answers* answers) {
  const Query& query = angle.height.query;
  if (certificate_) {
    certificate_->solve(query, options_.alternatives, &stacks_);
    write_size(style_, &answers->text(), angle.height.value, query, stacks_, &angle.answer, &certificate_->figures());
  } else {
    solver_->solve(query, options_.alternatives, &stacks_);
    write_size(style_, &answers->text(), angle.height.value, query, stacks_, &angle.answer);
  }
  answers->written();
  // 1 when the height has no stack, which the driver turns into the run's exit status.
  return stacks_.empty() ? 1 : 0;
}

int answer_angles(const Options& options, const PreparedInventory& inventory, const std::vector<std::string>& operands,
                  LineSource* lines, Output* out) {
  AnglesMode mode(options, inventory);
  return drive(mode, options, inventory, operands, lines, out);
}

}  // namespace gagestack
