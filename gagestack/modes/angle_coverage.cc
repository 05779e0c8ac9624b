/*
 * Counts which angles of a range a set of angle blocks makes, on a grid whose step is the coarsest
 * unit fine enough for every block and range end. prepare fixes the grid, builds an AngleSearch
 * table of the blocks left, and, when blocks were taken out, a second one of all blocks in what
 * remains of the same byte budget, then sets the range. report walks the sums of the blocks left
 * to count angles by their fewest blocks, find the longest run and the first angles not made, then
 * compares against the whole set. list writes every grid angle with its fewest blocks in chunks.
 * prepare must succeed before report, list or fewest, because they dereference left_.
 */
#include "gagestack/modes/angle_coverage.h"

#include <algorithm>

#include "gagestack/numbers/angle.h"
#include "gagestack/numbers/division.h"

namespace gagestack {
namespace {

// Singular only for exactly one.
std::string blocks_word(std::int64_t n) { return n == 1 ? " block" : " blocks"; }

}  // namespace

bool AngleCoverage::prepare(const PreparedInventory& inventory, const AngleCoverageOptions& options,
                            std::string* error) {
  // places_ becomes the most places of a second written anywhere: blocks, taken-out blocks or
  // range ends, capped at kMaxPlaces.
  n_ = options.max_blocks;
  places_ = 0;
  for (const auto* list : {&inventory.blocks, &inventory.taken_out})
    for (const Block& b : *list) places_ = std::max(places_, b.written_places);
  if (options.range_given) places_ = std::max(places_, options.range_places);
  places_ = std::min(places_, kMaxPlaces);
  // The grid's step: the finest unit written, each a multiple of the next
  // finer (a degree, a minute, a second, its decimal places).
  const auto unit_of = [&](std::int64_t unit, int places) {
    // Scales a written unit to units of 10^-places_ seconds. With places_ = 1, a degree (3600, 0)
    // is 36000 and a whole second is 10. The std::min keeps the power from going negative.
    return static_cast<std::int64_t>(unit * pow10(places_ - std::min(places, places_)));
  };
  // Starting from a degree means a set written only in whole degrees gets a grid of one degree,
  // e.g. "2d 1d" gives step 3600.
  step_ = unit_of(3600, 0);
  for (const auto* list : {&inventory.blocks, &inventory.taken_out})
    for (const Block& b : *list) step_ = std::min(step_, unit_of(b.written_unit, b.written_places));
  if (options.range_given) step_ = std::min(step_, unit_of(options.range_unit, options.range_places));
  const auto fail = [&](const std::string& why) {
    *error = inventory.name + ": --coverage: " + why;
    return false;
  };
  if (inventory.lengths.empty()) return fail("no blocks are left to make angles of");
  std::string why;
  left_ = std::make_unique<AngleSearch>();
  // The blocks left get the whole table budget first.
  if (!left_->build(inventory.lengths, inventory.places, n_, kAngleTableBytes, &why)) return fail(why);
  if (!inventory.taken_out.empty()) {
    // The whole inventory, in the places of all its blocks.
    int places = inventory.places;
    // The whole set is scaled to the most places among the prepared lengths and the taken-out
    // blocks, so every length is a whole number of units.
    for (const Block& b : inventory.taken_out) places = std::max(places, b.length.places);
    std::vector<std::int64_t> all;
    for (const auto* list : {&inventory.blocks, &inventory.taken_out})
      for (const Block& b : *list) {
        std::int64_t x = 0;
        scale_to(b.length, places, &x);  // within the inventory's own limit
        all.push_back(x);
      }
    // Both sets of tables within the one budget.
    whole_ = std::make_unique<AngleSearch>();
    // The whole set gets only what left_ did not use; std::min keeps the remaining budget from
    // going below zero.
    if (!whole_->build(all, places, n_, kAngleTableBytes - std::min(kAngleTableBytes, left_->table_bytes()), &why))
      return fail(why);
    for (const Block& b : inventory.taken_out) without_.push_back(b.length);
  }
  if (options.range_given) {
    // Range ends are converted to grid units; a failed conversion means the value does not fit.
    if (!scale_to(options.from, places_, &from_) || !scale_to(options.to, places_, &to_))
      return fail("the range is more than 10^18 steps of its grid");
  } else {
    // The default top is the search's reach times its gcd, scaled from the search's places to
    // places_. It is computed in 128 bits so it can be checked against kMaxUnits before narrowing.
    const __int128 top = static_cast<__int128>(left_->reach()) * left_->gcd() * pow10(places_ - left_->places());
    if (top > kMaxUnits) return fail("the range is more than 10^18 steps of its grid");
    // The default range starts one step above zero, e.g. 1s on a grid of seconds.
    from_ = step_;
    to_ = static_cast<std::int64_t>(top);
  }
  return true;
}

// Maps a grid angle to an index into the search's table: the unit is the search's gcd in grid
// units. Negative angles, angles off that unit and angles past reach give 0. With blocks 1m and
// 20.0s on a tenth-second grid, the unit is 200, so 400 (40s) is index 2 and 401 gives 0.
int AngleCoverage::fewest_in(const AngleSearch& search, std::int64_t a) const {
  const __int128 unit = static_cast<__int128>(search.gcd()) * pow10(places_ - search.places());
  if (a < 0 || a % unit != 0 || a / unit > search.reach()) return 0;
  return search.fewest(static_cast<std::int64_t>(a / unit));
}

void AngleCoverage::report(CoverageRecord* r) const {
  r->places = places_;
  r->from = from_;
  r->to = to_;
  r->step = step_;
  // Grid points from from_ to to_ inclusive; a range with to_ below from_ counts 0. For 40m to 1d
  // by 1m: (3600 - 2400) / 60 + 1 = 21.
  r->sizes = to_ >= from_ ? (to_ - from_) / step_ + 1 : 0;
  r->max_blocks = n_;
  r->by_blocks.assign(static_cast<std::size_t>(n_), 0);
  // The sums the blocks left make that are angles of the range, in order;
  // each made one is a run of its own unless the sums' unit is the step
  // and the angle before was made too.
  const __int128 unit = static_cast<__int128>(left_->gcd()) * pow10(places_ - left_->places());
  // These are the first and last table indices whose sums fall within [from_, to_], clamped to 0
  // and reach.
  const std::int64_t t_lo = static_cast<std::int64_t>(std::max<__int128>(0, ceil_div<__int128>(from_, unit)));
  const std::int64_t t_hi = static_cast<std::int64_t>(std::min<__int128>(left_->reach(), floor_div<__int128>(to_, unit)));
  std::int64_t made = 0, run = 0, best = 0, best_from = 0;
  for (std::int64_t t = t_lo; t <= t_hi; ++t) {
    const int c = left_->fewest(t);
    if (c == 0) {
      run = 0;
      continue;
    }
    ++r->by_blocks[static_cast<std::size_t>(c - 1)];
    ++made;
    // When the sums' unit is coarser than the step, the grid points between two sums are never
    // made, so each made sum starts a new run.
    run = unit == step_ ? run + 1 : 1;
    if (run > best) {
      best = run;
      best_from = t - run + 1;
    }
  }
  // Only table indices can be made, so every grid angle not counted above is not made.
  r->not_made = r->sizes - made;
  r->run = best > 0;
  if (r->run) {
    // The run's ends are converted from table indices back to grid units.
    r->run_from = static_cast<std::int64_t>(best_from * unit);
    r->run_to = static_cast<std::int64_t>(r->run_from + (best - 1) * unit);
  }
  // Each angle passed over is made, so this stops within the sums made.
  r->first_not_made.clear();
  // Ends at to_ when fewer than kFirstAnglesListed angles are missing.
  for (std::int64_t a = from_; a <= to_ && static_cast<int>(r->first_not_made.size()) < kFirstAnglesListed; a += step_)
    if (fewest(a) == 0) r->first_not_made.push_back(a);
  if (!whole_) return;
  // Against the whole inventory: its sums are those of the blocks left and
  // more, on a grid as fine or finer.
  r->compared = true;
  r->without = without_;
  const __int128 whole_unit = static_cast<__int128>(whole_->gcd()) * pow10(places_ - whole_->places());
  const std::int64_t w_lo = static_cast<std::int64_t>(std::max<__int128>(0, ceil_div<__int128>(from_, whole_unit)));
  const std::int64_t w_hi = static_cast<std::int64_t>(std::min<__int128>(whole_->reach(), floor_div<__int128>(to_, whole_unit)));
  // Only sums the whole set makes are compared. An unchanged fewest is skipped, 0 now counts as
  // lost, and any other change counts as needing more blocks. Both tallies are complete, but only
  // their first kFirstAnglesListed angles are kept.
  for (std::int64_t t = w_lo; t <= w_hi; ++t) {
    const int before = whole_->fewest(t);
    if (before == 0) continue;
    const std::int64_t a = static_cast<std::int64_t>(t * whole_unit);
    const int now = fewest(a);
    if (now == before) continue;
    if (now == 0) {
      if (r->now_not_made++ < kFirstAnglesListed) r->first_now_not_made.push_back(a);
    } else {
      if (r->now_more++ < kFirstAnglesListed) r->first_now_more.push_back(a);
    }
  }
}

// Each line is appended to one buffer that is handed to `take` once it reaches 64 KiB. A false
// return stops the listing.
void AngleCoverage::list(Format format, const std::function<bool(std::string_view)>& take) const {
  std::string buf;
  if (format == Format::kCsv) buf += "size,blocks\n";
  for (std::int64_t a = from_; a <= to_; a += step_) {
    switch (format) {
      case Format::kText:
        append_arc(&buf, a, places_);
        buf += ' ';
        break;
      case Format::kJson:
        buf += "{\"size\": ";
        append_exact(&buf, a, places_);
        buf += ", \"blocks\": ";
        break;
      case Format::kCsv:
        append_exact(&buf, a, places_);
        buf += ',';
        break;
    }
    // Angles not made are written with 0.
    buf += std::to_string(fewest(a));
    buf += format == Format::kJson ? "}\n" : "\n";
    if (buf.size() >= (1u << 16)) {
      if (!take(buf)) return;
      buf.clear();
    }
  }
  // Whatever remains after the last full chunk is handed over; its result is not needed.
  if (!buf.empty()) take(buf);
}

namespace {

// Appends " none" for an empty list, otherwise each angle after a space.
void angles(std::string* out, const std::vector<std::int64_t>& list, int places) {
  if (list.empty()) *out += " none";
  for (std::int64_t a : list) {
    *out += ' ';
    append_arc(out, a, places);
  }
}

}  // namespace

void append_angle_coverage_text(std::string* out, const CoverageRecord& r) {
  const int p = r.places;
  // The counts are right-aligned to the width of the total, which is the largest any count can be.
  const std::size_t width = std::to_string(r.sizes).size();
  *out += std::to_string(r.sizes);
  *out += r.sizes == 1 ? " angle from " : " angles from ";
  append_arc(out, r.from, p);
  *out += " to ";
  append_arc(out, r.to, p);
  *out += " by ";
  append_arc(out, r.step, p);
  *out += ", by the fewest blocks that make each:\n";
  for (std::size_t k = 0; k < r.by_blocks.size(); ++k) {
    *out += "  ";
    append_padded(out, std::to_string(k + 1) + (k == 0 ? " block" : " blocks"), 10);
    append_right(out, r.by_blocks[k], width);
    *out += '\n';
  }
  *out += "  ";
  append_padded(out, "none", 10);
  append_right(out, r.not_made, width);
  *out += "  (not with at most " + std::to_string(r.max_blocks) + blocks_word(r.max_blocks) + ")\n";
  *out += "longest run made: ";
  if (r.run) {
    append_arc(out, r.run_from, p);
    *out += " to ";
    append_arc(out, r.run_to, p);
    // The run's length in grid points, counting both ends.
    const std::int64_t n = (r.run_to - r.run_from) / r.step + 1;
    *out += " (" + std::to_string(n) + (n == 1 ? " angle)\n" : " angles)\n");
  } else {
    *out += "none\n";
  }
  *out += "first not made:";
  angles(out, r.first_not_made, p);
  *out += '\n';
  if (r.compared) {
    *out += "without ";
    for (std::size_t i = 0; i < r.without.size(); ++i) {
      if (i > 0) *out += ", ";
      // Each taken-out block is written in its own places.
      append_arc(out, r.without[i].units, r.without[i].places);
    }
    *out += ", against the whole set:\n";
    // One width for both comparison counts so that they line up.
    const std::size_t w = std::max(std::to_string(r.now_more).size(), std::to_string(r.now_not_made).size());
    *out += "  still made, with more blocks  ";
    append_right(out, r.now_more, w);
    *out += "\n  no longer made                ";
    append_right(out, r.now_not_made, w);
    *out += "\nfirst made with more blocks:";
    angles(out, r.first_now_more, p);
    *out += "\nfirst no longer made:";
    angles(out, r.first_now_not_made, p);
    *out += '\n';
  }
}

// Copies the command's options into AngleCoverageOptions. A failed prepare writes its message and
// returns 2.
int answer_angle_coverage(const Options& options, const PreparedInventory& inventory, Output* out) {
  AngleCoverageOptions o;
  o.max_blocks = options.max_blocks;
  o.range_given = options.range_given;
  o.from = options.range_from;
  o.to = options.range_to;
  o.range_places = options.range_places;
  o.range_unit = options.range_unit;
  AngleCoverage coverage;
  std::string error;
  if (!coverage.prepare(inventory, o, &error)) {
    out->message(error);
    return 2;
  }
  Answers answers(out);
  if (options.list) {
    // Each piece is appended and written at once; the listing stops as soon as the output reports
    // a failure.
    coverage.list(options.format, [&](std::string_view piece) {
      answers.text() += piece;
      answers.written();
      return !answers.failed();
    });
  } else {
    CoverageRecord r;
    coverage.report(&r);
    // Text has its own writer in degrees, minutes and seconds; JSON and CSV go through
    // write_coverage.
    if (options.format == Format::kText)
      append_angle_coverage_text(&answers.text(), r);
    else
      write_coverage(options.format, &answers.text(), r);
  }
  // Writes whatever remains in the answers' buffer before the mode returns.
  answers.flush();
  return 0;
}

}  // namespace gagestack
