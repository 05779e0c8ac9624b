#include "gagestack/modes/coverage.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "gagestack/numbers/division.h"
#include "gagestack/search/fewest.h"

namespace gagestack {
namespace {

// The sum of the `n` longest of `lengths` (all of them when fewer), in
// 128 bits: lengths on a finer grid than their own may add up past 64.
__int128 longest_sum(std::vector<std::int64_t> lengths, int n) {
  std::sort(lengths.begin(), lengths.end(), std::greater<>());
  __int128 sum = 0;
  for (std::size_t i = 0; i < lengths.size() && i < static_cast<std::size_t>(n); ++i) sum += lengths[i];
  return sum;
}

// The grid, the blocks on it and the table of the fewest blocks of the
// blocks left, from which every figure is counted.  A size s of the grid
// is made of the blocks between the wear blocks adding up to s - wear2; a
// sum t of the table is t * unit of them.
class Coverage {
 public:
  bool prepare(const Options& options, const PreparedInventory& inventory, const std::vector<Block>& catalogue,
               std::string* error);

  // The fewest blocks that make size `s` of the grid, 0 when none of at
  // most -n do (or no block: a stack has at least one).
  int fewest(const FewestTable& table, std::int64_t s) const {
    const std::int64_t t = s - wear2_;
    if (t < 1 || t % unit_ != 0 || t / unit_ > top_) return 0;
    const int c = table.at(t / unit_);
    return c <= n_ ? c : 0;
  }
  const FewestTable& table() const { return *table_; }

  void report(CoverageRecord* r);
  void list(Format format, Answers* answers) const;

 private:
  void count(CoverageRecord* r) const;
  void compare(CoverageRecord* r) const;
  void suggest(CoverageRecord* r);
  std::int64_t made() const;

  int n_ = 5;
  int places_ = 0;
  std::int64_t from_ = 0, to_ = 0;  // the range, on the grid
  std::int64_t wear2_ = 0;          // the two wear blocks, on the grid
  std::int64_t unit_ = 1;           // the table's unit: every length is a multiple of it
  std::int64_t top_ = 0;            // the table's top sum, in units
  std::int64_t t_lo_ = 1, t_hi_ = 0;  // the table's sums that are sizes of the range
  std::vector<std::int64_t> lengths_, taken_;  // the blocks left and taken out, on the grid
  std::vector<Decimal> without_;
  std::vector<std::pair<std::int64_t, Decimal>> catalogue_;  // on the grid, and as read
  int suggest_ = 0;
  std::optional<FewestTable> table_;  // of the blocks left
};

bool Coverage::prepare(const Options& options, const PreparedInventory& inventory,
                       const std::vector<Block>& catalogue, std::string* error) {
  n_ = options.max_blocks;
  suggest_ = options.suggest;
  // The grid: the finest place written, up to the finest a number may have.
  places_ = 0;
  for (const auto* list : {&inventory.blocks, &inventory.taken_out})
    for (const Block& b : *list) places_ = std::max(places_, b.written_places);
  if (options.range_given) places_ = std::max(places_, options.range_places);
  if (options.wear_given) places_ = std::max(places_, options.wear_places);
  places_ = std::min(places_, kMaxPlaces);
  const std::string step = [&] {
    std::string s;
    append_fixed(&s, 1, places_);
    return s;
  }();
  const auto too_large = [&](const std::string& what) {
    *error = "--coverage: " + what + " is more than 10^18 steps of " + step;
    return false;
  };

  const std::int64_t f = pow10(places_ - inventory.places);
  for (std::int64_t x : inventory.lengths) {
    if (x > kMaxUnits / f) return too_large("a length");
    lengths_.push_back(x * f);
  }
  for (const Block& b : inventory.taken_out) {
    std::int64_t x = 0;
    if (!scale_to(b.length, places_, &x)) return too_large("a length");
    taken_.push_back(x);
    without_.push_back(b.length);
  }
  if (inventory.wear > kMaxUnits / f / 2) return too_large("the wear blocks");
  wear2_ = 2 * inventory.wear * f;
  for (const Block& b : catalogue) {
    std::int64_t x = 0;
    if (b.length.places > places_) {
      *error = options.catalogue_name() + ":" + std::to_string(b.line) + ": " + exact_text(b.length) +
               " is finer than the sizes' step " + step + " (a --range with finer ends makes it finer)";
      return false;
    }
    if (!scale_to(b.length, places_, &x)) return too_large("a length");
    catalogue_.emplace_back(x, b.length);
  }
  if (suggest_ > static_cast<int>(catalogue_.size())) {
    *error = "--suggest=" + std::to_string(suggest_) + ": " + options.catalogue_name() + " has " +
             std::to_string(catalogue_.size()) + (catalogue_.size() == 1 ? " line" : " lines");
    return false;
  }

  // The range: as given, or that of the blocks left, from the shortest to
  // the -n longest together, each end with the wear blocks.
  if (options.range_given) {
    if (!scale_to(options.range_from, places_, &from_) || !scale_to(options.range_to, places_, &to_))
      return too_large("the range");
  } else {
    if (lengths_.empty()) {
      *error = "--coverage: no blocks are left to make sizes of; a --range=FROM:TO counts them all the same";
      return false;
    }
    const __int128 top = longest_sum(lengths_, n_) + wear2_;
    if (top > kMaxUnits) return too_large("the range");
    from_ = *std::min_element(lengths_.begin(), lengths_.end()) + wear2_;
    to_ = static_cast<std::int64_t>(top);
  }

  // Every count of the report stays a number JSON readers (JavaScript,
  // jq) hold exactly.
  if (to_ - from_ + 1 > kMostCoverageSizes) {
    std::string from, to;
    append_fixed(&from, from_, places_);
    append_fixed(&to, to_, places_);
    *error = "--coverage: the " + std::to_string(to_ - from_ + 1) + " sizes from " + from + " to " + to + " by " +
             step + " are more than 2^53 = " + std::to_string(kMostCoverageSizes) +
             ", the most a report counts (give a shorter --range=FROM:TO)";
    return false;
  }

  // The table's unit, that of every block it may hold, and its top: the
  // range's, or the longest stack of any blocks it may hold when less.
  std::int64_t g = 0;
  std::vector<std::int64_t> all = lengths_;
  all.insert(all.end(), taken_.begin(), taken_.end());
  for (const auto& c : catalogue_) all.push_back(c.first);
  for (std::int64_t x : all) g = std::gcd(g, x);
  unit_ = g == 0 ? 1 : g;
  const __int128 reach = longest_sum(all, n_) / unit_;
  top_ = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::min<__int128>(floor_div(to_ - wear2_, unit_), reach)));
  if (top_ >= kMostCoverageSums) {
    std::string to, most;
    append_fixed(&to, to_, places_);
    append_fixed(&most, (kMostCoverageSums - 1) * unit_ + wear2_, places_);
    *error = "--coverage: sizes up to " + to + " need more than the " + std::to_string(kMostCoverageSums) +
             " sums a table holds; with these blocks it covers sizes up to " + most + " (give --range=FROM:TO)";
    return false;
  }
  t_lo_ = std::max<std::int64_t>(1, ceil_div(from_ - wear2_, unit_));
  t_hi_ = std::min(top_, floor_div(to_ - wear2_, unit_));

  table_.emplace(top_, n_);
  for (std::int64_t x : lengths_) table_->add(x / unit_);
  return true;
}

std::int64_t Coverage::made() const {
  std::int64_t made = 0;
  for (std::int64_t t = t_lo_; t <= t_hi_; ++t) made += table_->at(t) <= n_;
  return made;
}

void Coverage::count(CoverageRecord* r) const {
  r->places = places_;
  r->from = from_;
  r->to = to_;
  r->sizes = to_ - from_ + 1;
  r->max_blocks = n_;
  r->by_blocks.assign(static_cast<std::size_t>(n_), 0);
  // The sums of the table that are sizes of the range, in order; each made
  // one is a run of its own unless the unit is the step and the size
  // before was made too.
  std::int64_t run = 0, best = 0, best_from = 0;
  for (std::int64_t t = t_lo_; t <= t_hi_; ++t) {
    const int c = table_->at(t);
    if (c > n_) {
      run = 0;
      continue;
    }
    ++r->by_blocks[static_cast<std::size_t>(c - 1)];
    run = unit_ == 1 ? run + 1 : 1;
    if (run > best) {
      best = run;
      best_from = t - run + 1;
    }
  }
  std::int64_t made = 0;
  for (std::int64_t k : r->by_blocks) made += k;
  r->not_made = r->sizes - made;
  r->run = best > 0;
  if (r->run) {
    r->run_from = best_from * unit_ + wear2_;
    r->run_to = r->run_from + (best - 1) * unit_;
  }
  // Each size passed over is made, so this stops within the table's sums.
  r->first_not_made.clear();
  for (std::int64_t s = from_; s <= to_ && static_cast<int>(r->first_not_made.size()) < kFirstListed; ++s)
    if (fewest(*table_, s) == 0) r->first_not_made.push_back(s);
}

// The whole inventory's table is the table of the blocks left with the
// blocks taken out added back.
void Coverage::compare(CoverageRecord* r) const {
  r->compared = true;
  r->without = without_;
  FewestTable whole = *table_;
  for (std::int64_t x : taken_) whole.add(x / unit_);
  for (std::int64_t t = t_lo_; t <= t_hi_; ++t) {
    const int before = whole.at(t), now = table_->at(t);
    if (before > n_ || now == before) continue;
    const std::int64_t s = t * unit_ + wear2_;
    if (now > n_) {
      if (r->now_not_made++ < kFirstListed) r->first_now_not_made.push_back(s);
    } else {
      if (r->now_more++ < kFirstListed) r->first_now_more.push_back(s);
    }
  }
}

// One catalogue line at a time, each the one that makes the most sizes of
// the range not made yet, the first in the catalogue of those as good:
// with one block to add that is every line tried, and exact.  A size not
// made gets made by a block of v units when the size less v is made with
// at most -n - 1 blocks (or is the sum 0: the block alone).
void Coverage::suggest(CoverageRecord* r) {
  r->suggested = true;
  r->exact = suggest_ == 1;
  r->made_before = made();
  std::vector<bool> used(catalogue_.size(), false);
  for (int round = 0; round < suggest_; ++round) {
    SumBits wanted(top_), fewer(top_);
    for (std::int64_t t = 0; t <= top_; ++t) {
      const int c = table_->at(t);
      if (c < n_) fewer.set(t);
      if (c > n_ && t >= t_lo_ && t <= t_hi_) wanted.set(t);
    }
    std::size_t best = catalogue_.size();
    std::int64_t best_gain = -1;
    for (std::size_t i = 0; i < catalogue_.size(); ++i) {
      if (used[i]) continue;
      const std::int64_t gain = wanted.count_shifted(fewer, catalogue_[i].first / unit_);
      if (gain > best_gain) {
        best_gain = gain;
        best = i;
      }
    }
    used[best] = true;
    r->add.push_back(catalogue_[best].second);
    table_->add(catalogue_[best].first / unit_);
  }
  r->made_after = made();
}

void Coverage::report(CoverageRecord* r) {
  count(r);
  if (!taken_.empty()) compare(r);
  if (suggest_ > 0) suggest(r);
}

void Coverage::list(Format format, Answers* answers) const {
  write_coverage_list_start(format, &answers->text());
  for (std::int64_t s = from_; s <= to_; ++s) {
    write_coverage_size(format, &answers->text(), s, places_, fewest(*table_, s));
    answers->written();
    if ((s & 0xfff) == 0 && answers->failed()) return;
  }
}

}  // namespace

bool cover(const Options& options, const PreparedInventory& inventory, const std::vector<Block>& catalogue,
           CoverageRecord* out, std::string* error) {
  Coverage coverage;
  if (!coverage.prepare(options, inventory, catalogue, error)) return false;
  coverage.report(out);
  return true;
}

int answer_coverage(const Options& options, const PreparedInventory& inventory, const std::vector<Block>& catalogue,
                    Output* out) {
  Coverage coverage;
  std::string error;
  if (!coverage.prepare(options, inventory, catalogue, &error)) {
    out->message(error);
    return 2;
  }
  Answers answers(out);
  if (options.list) {
    coverage.list(options.format, &answers);
  } else {
    CoverageRecord r;
    coverage.report(&r);
    write_coverage(options.format, &answers.text(), r);
  }
  answers.flush();
  return 0;
}

}  // namespace gagestack

// ---- The report as each format writes it ----

namespace gagestack {
namespace {

void fixed_sizes(std::string* out, const std::vector<std::int64_t>& sizes, int places) {
  if (sizes.empty()) *out += " none";
  for (std::int64_t s : sizes) {
    *out += ' ';
    append_fixed(out, s, places);
  }
}

void lengths(std::string* out, const std::vector<Decimal>& list, const char* separator) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) *out += separator;
    append_exact(out, list[i].units, list[i].places);
  }
}

// Sizes, exactly, with `separator` between.
void exact_sizes(std::string* out, const std::vector<std::int64_t>& sizes, int places, const char* separator) {
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    if (i > 0) *out += separator;
    append_exact(out, sizes[i], places);
  }
}

// For a person: the counts in a column, the sizes with the grid's places.
void coverage_text(std::string& out, const CoverageRecord& r) {
  const int p = r.places;
  const std::size_t width = std::to_string(r.sizes).size();
  out += std::to_string(r.sizes);
  out += r.sizes == 1 ? " size from " : " sizes from ";
  append_fixed(&out, r.from, p);
  out += " to ";
  append_fixed(&out, r.to, p);
  out += " by ";
  append_fixed(&out, 1, p);
  out += ", by the fewest blocks that make each:\n";
  for (std::size_t k = 0; k < r.by_blocks.size(); ++k) {
    out += "  ";
    append_padded(&out, std::to_string(k + 1) + (k == 0 ? " block" : " blocks"), 10);
    append_right(&out, r.by_blocks[k], width);
    out += '\n';
  }
  out += "  ";
  append_padded(&out, "none", 10);
  append_right(&out, r.not_made, width);
  out += "  (not with at most " + std::to_string(r.max_blocks) + (r.max_blocks == 1 ? " block)\n" : " blocks)\n");
  out += "longest run made: ";
  if (r.run) {
    append_fixed(&out, r.run_from, p);
    out += " to ";
    append_fixed(&out, r.run_to, p);
    const std::int64_t n = r.run_to - r.run_from + 1;
    out += " (" + std::to_string(n) + (n == 1 ? " size)\n" : " sizes)\n");
  } else {
    out += "none\n";
  }
  out += "first not made:";
  fixed_sizes(&out, r.first_not_made, p);
  out += '\n';
  if (r.compared) {
    out += "without ";
    lengths(&out, r.without, ", ");
    out += ", against the whole inventory:\n";
    const std::size_t w = std::max(std::to_string(r.now_more).size(), std::to_string(r.now_not_made).size());
    out += "  still made, with more blocks  ";
    append_right(&out, r.now_more, w);
    out += "\n  no longer made                ";
    append_right(&out, r.now_not_made, w);
    out += "\nfirst made with more blocks:";
    fixed_sizes(&out, r.first_now_more, p);
    out += "\nfirst no longer made:";
    fixed_sizes(&out, r.first_now_not_made, p);
    out += '\n';
  }
  if (r.suggested) {
    out += "add ";
    lengths(&out, r.add, " ");
    out += r.exact ? " (exact: every catalogue line tried): " : " (greedy: one block at a time): ";
    out += std::to_string(r.made_before) + " sizes made, " + std::to_string(r.made_after);
    out += r.add.size() == 1 ? " with it\n" : " with them\n";
  }
}

void coverage_json(std::string& out, const CoverageRecord& r) {
  const int p = r.places;
  out += "{\"from\": ";
  append_exact(&out, r.from, p);
  out += ", \"to\": ";
  append_exact(&out, r.to, p);
  out += ", \"step\": ";
  append_exact(&out, r.step, p);
  out += ", \"sizes\": " + std::to_string(r.sizes) + ", \"by_blocks\": [";
  for (std::size_t k = 0; k < r.by_blocks.size(); ++k) {
    if (k > 0) out += ", ";
    out += std::to_string(r.by_blocks[k]);
  }
  out += "], \"not_made\": " + std::to_string(r.not_made) + ", \"longest_run\": ";
  if (r.run) {
    out += "{\"from\": ";
    append_exact(&out, r.run_from, p);
    out += ", \"to\": ";
    append_exact(&out, r.run_to, p);
    out += '}';
  } else {
    out += "null";
  }
  out += ", \"first_not_made\": [";
  exact_sizes(&out, r.first_not_made, p, ", ");
  out += ']';
  if (r.compared) {
    out += ", \"now_more\": " + std::to_string(r.now_more) + ", \"now_not_made\": " + std::to_string(r.now_not_made);
    out += ", \"first_now_more\": [";
    exact_sizes(&out, r.first_now_more, p, ", ");
    out += "], \"first_now_not_made\": [";
    exact_sizes(&out, r.first_now_not_made, p, ", ");
    out += ']';
  }
  if (r.suggested) {
    out += ", \"suggest\": {\"add\": [";
    lengths(&out, r.add, ", ");
    out += "], \"method\": ";
    out += r.exact ? "\"exact\"" : "\"greedy\"";
    out += ", \"made_before\": " + std::to_string(r.made_before) + ", \"made_after\": " + std::to_string(r.made_after);
    out += '}';
  }
  out += "}\n";
}

// The counts by fewest blocks; after the row "none", each further row
// names its figure in the first column.
void coverage_csv(std::string& out, const CoverageRecord& r) {
  out += "blocks,sizes\n";
  for (std::size_t k = 0; k < r.by_blocks.size(); ++k)
    out += std::to_string(k + 1) + "," + std::to_string(r.by_blocks[k]) + "\n";
  out += "none," + std::to_string(r.not_made) + "\n";
  if (r.compared) {
    out += "now_more," + std::to_string(r.now_more) + "\n";
    out += "now_not_made," + std::to_string(r.now_not_made) + "\n";
  }
  if (r.suggested) {
    out += "add,";
    lengths(&out, r.add, " ");
    out += r.exact ? "\nmethod,exact\n" : "\nmethod,greedy\n";
    out += "made_before," + std::to_string(r.made_before) + "\n";
    out += "made_after," + std::to_string(r.made_after) + "\n";
  }
}

}  // namespace

void write_coverage(Format format, std::string* out, const CoverageRecord& r) {
  switch (format) {
    case Format::kText: coverage_text(*out, r); break;
    case Format::kJson: coverage_json(*out, r); break;
    case Format::kCsv: coverage_csv(*out, r); break;
  }
}

void write_coverage_list_start(Format format, std::string* out) {
  if (format == Format::kCsv) *out += "size,blocks\n";
}

void write_coverage_size(Format format, std::string* out, std::int64_t size, int places, int blocks) {
  switch (format) {
    case Format::kText:
      append_fixed(out, size, places);
      *out += ' ';
      break;
    case Format::kJson:
      *out += "{\"size\": ";
      append_exact(out, size, places);
      *out += ", \"blocks\": ";
      break;
    case Format::kCsv:
      append_exact(out, size, places);
      *out += ',';
      break;
  }
  *out += std::to_string(blocks);
  if (format == Format::kJson) *out += '}';
  *out += '\n';
}

}  // namespace gagestack
