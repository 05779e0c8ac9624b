// The coverage report against counts made another way: every set of lines
// of small random inventories, and the solver's stacks for every size of
// the 81-piece set.
#include "gagestack/modes/coverage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "gagestack/numbers/decimal.h"
#include "gagestack/inventory/inch81.h"
#include "gagestack/inventory/inventory.h"
#include "gagestack/command/run.h"
#include "gagestack/search/solver.h"

namespace gagestack {
namespace {

// A length of `units` steps of 10^-places, written with `written` places.
std::string written(std::int64_t units, int places, int written) {
  std::string s;
  append_fixed(&s, units * pow10(written - places), written);
  return s;
}

// The fewest lines making each sum, from every set of lines: sum -> count.
std::map<std::int64_t, int> every_set(const std::vector<std::int64_t>& lines) {
  std::map<std::int64_t, int> fewest;
  for (unsigned mask = 1; mask < (1u << lines.size()); ++mask) {
    std::int64_t sum = 0;
    int count = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (mask >> i & 1) {
        sum += lines[i];
        ++count;
      }
    auto [it, fresh] = fewest.emplace(sum, count);
    if (!fresh) it->second = std::min(it->second, count);
  }
  return fewest;
}

// The fewest blocks for size s (0: none within n) with the wear blocks.
int fewest_of(const std::map<std::int64_t, int>& fewest, std::int64_t s, std::int64_t wear2, int n) {
  const auto it = fewest.find(s - wear2);
  return it != fewest.end() && it->second <= n ? it->second : 0;
}

std::int64_t made_count(const std::map<std::int64_t, int>& fewest, std::int64_t from, std::int64_t to,
                        std::int64_t wear2, int n) {
  std::int64_t made = 0;
  for (std::int64_t s = from; s <= to; ++s) made += fewest_of(fewest, s, wear2, n) > 0;
  return made;
}

Options options_with(std::initializer_list<std::pair<int, std::string>> given) {
  Options o;
  std::string error;
  for (const auto& [key, value] : given) EXPECT_TRUE(set_option(&o, key, value.c_str(), &error)) << error;
  EXPECT_TRUE(check_options(o, &error)) << error;
  return o;
}

bool report_for(const Options& o, const std::string& inventory, const std::string& catalogue, CoverageRecord* r,
                std::string* error) {
  std::vector<Block> blocks, offered;
  EXPECT_TRUE(read_inventory(inventory, "INV", &blocks, error)) << *error;
  if (!catalogue.empty()) {
    EXPECT_TRUE(read_inventory(catalogue, "CAT", &offered, error)) << *error;
  }
  PreparedInventory prepared;
  if (!prepare_inventory(o, blocks, "INV", &prepared, error)) return false;
  return cover(o, prepared, offered, r, error);
}

// Small random inventories, each line written with up to three places and
// trailing zeros at times, repeated lengths, wear blocks, -n from 1 to 10,
// ranges of their own or given (below the wear blocks, beyond every sum),
// blocks taken out, and a catalogue to add from: every figure of the
// report, counted again from every set of lines on the grid the written
// places give.
TEST(CoverageTest, EveryFigureAsEverySetOfLinesCountsIt) {
  std::mt19937 rng(1919);
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int places = rng() % 3;
    const int grid = places + (rng() % 4 == 0);  // a trailing zero written on some line
    const int lines = 1 + rng() % 9;
    const int n = 1 + rng() % 10;
    std::vector<std::int64_t> units;  // on the grid
    std::string inventory;
    for (int i = 0; i < lines; ++i) {
      const std::int64_t u = i > 0 && rng() % 4 == 0 ? units[rng() % i] / pow10(grid - places)
                                                     : 1 + rng() % (rng() % 2 ? 9 : 60);
      units.push_back(u * pow10(grid - places));
      inventory += written(u, places, i == 0 ? grid : places) + "\n";
    }
    Options o = options_with({{kCoverage, ""}, {kMaxBlocks, std::to_string(n)}});
    std::string error;
    // Wear blocks: two more lines of a length of their own.
    std::int64_t wear2 = 0;
    if (rng() % 4 == 0) {
      const std::int64_t w = 1 + rng() % 5;
      inventory += written(w, places, places) + "\n" + written(w, places, places) + "\n";
      ASSERT_TRUE(set_option(&o, kWear, written(w, places, places).c_str(), &error));
      wear2 = 2 * w * pow10(grid - places);
    }
    // Lines taken out, the rest being what is counted.
    std::vector<std::int64_t> left = units;
    if (rng() % 3 == 0) {
      for (int k = 1 + rng() % 2; k > 0 && left.size() > 1; --k) {
        const std::size_t i = rng() % left.size();
        ASSERT_TRUE(set_option(&o, kWithout, written(left[i], grid, grid).c_str(), &error));
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
    std::vector<std::int64_t> sorted = left;
    std::sort(sorted.rbegin(), sorted.rend());
    std::int64_t from = *std::min_element(left.begin(), left.end()) + wear2, to = wear2;
    for (int k = 0; k < n && k < static_cast<int>(sorted.size()); ++k) to += sorted[k];
    if (rng() % 3 == 0) {
      from = 1 + rng() % 40;
      to = from + rng() % 300;
      ASSERT_TRUE(set_option(&o, kRange, (written(from, grid, grid) + ":" + written(to, grid, grid)).c_str(), &error));
    }
    // A catalogue, with a length listed twice at times.
    std::string catalogue;
    std::vector<std::int64_t> offered;
    const int suggest = rng() % 3 == 0 ? 1 + rng() % 3 : 0;
    if (suggest > 0) {
      for (int i = 0; i < suggest + static_cast<int>(rng() % 5); ++i) {
        const std::int64_t u = i > 0 && rng() % 4 == 0 ? offered[rng() % i] : (1 + rng() % 60) * pow10(grid - places);
        offered.push_back(u);
        catalogue += written(u, grid, grid) + "\n";
      }
      ASSERT_TRUE(set_option(&o, kSuggest, std::to_string(suggest).c_str(), &error));
      ASSERT_TRUE(set_option(&o, kCatalogue, "CAT", &error));
    }

    CoverageRecord r;
    ASSERT_TRUE(report_for(o, inventory, catalogue, &r, &error)) << error << "\n" << inventory;
    SCOPED_TRACE(inventory);
    const auto fewest = every_set(left);
    EXPECT_EQ(r.places, grid);
    EXPECT_EQ(r.from, from);
    EXPECT_EQ(r.to, to);
    EXPECT_EQ(r.sizes, to - from + 1);
    std::vector<std::int64_t> by(n, 0), first;
    std::int64_t run = 0, best = 0, best_from = 0;
    for (std::int64_t s = from; s <= to; ++s) {
      const int c = fewest_of(fewest, s, wear2, n);
      if (c > 0) ++by[c - 1];
      if (c == 0 && first.size() < 10) first.push_back(s);
      run = c > 0 ? run + 1 : 0;
      if (run > best) best = run, best_from = s - run + 1;
    }
    EXPECT_EQ(r.by_blocks, by);
    EXPECT_EQ(r.not_made, r.sizes - made_count(fewest, from, to, wear2, n));
    EXPECT_EQ(r.first_not_made, first);
    EXPECT_EQ(r.run, best > 0);
    if (best > 0) {
      EXPECT_EQ(r.run_from, best_from);
      EXPECT_EQ(r.run_to, best_from + best - 1);
    }
    // Against the whole inventory, over the same range.
    EXPECT_EQ(r.compared, left.size() < units.size());
    if (r.compared) {
      const auto whole = every_set(units);
      std::int64_t more = 0, lost = 0;
      std::vector<std::int64_t> first_more, first_lost;
      for (std::int64_t s = from; s <= to; ++s) {
        const int before = fewest_of(whole, s, wear2, n), now = fewest_of(fewest, s, wear2, n);
        if (before > 0 && now == 0 && lost++ < 10) first_lost.push_back(s);
        if (before > 0 && now > before && more++ < 10) first_more.push_back(s);
      }
      EXPECT_EQ(r.now_more, more);
      EXPECT_EQ(r.now_not_made, lost);
      EXPECT_EQ(r.first_now_more, first_more);
      EXPECT_EQ(r.first_now_not_made, first_lost);
    }
    // Each catalogue line tried with every set of lines, one block at a
    // time; the first of the lines as good.
    EXPECT_EQ(r.suggested, suggest > 0);
    if (suggest > 0) {
      std::vector<std::int64_t> with = left;
      std::vector<bool> used(offered.size());
      std::vector<std::int64_t> added;
      EXPECT_EQ(r.made_before, made_count(fewest, from, to, wear2, n));
      std::int64_t made = r.made_before;
      for (int k = 0; k < suggest; ++k) {
        std::size_t best_line = 0;
        std::int64_t best_made = -1;
        for (std::size_t i = 0; i < offered.size(); ++i) {
          if (used[i]) continue;
          std::vector<std::int64_t> trial = with;
          trial.push_back(offered[i]);
          const std::int64_t m = made_count(every_set(trial), from, to, wear2, n);
          if (m > best_made) best_made = m, best_line = i;
        }
        used[best_line] = true;
        with.push_back(offered[best_line]);
        added.push_back(offered[best_line]);
        made = best_made;
      }
      EXPECT_EQ(r.exact, suggest == 1);
      EXPECT_EQ(r.made_after, made);
      ASSERT_EQ(r.add.size(), added.size());
      for (std::size_t i = 0; i < added.size(); ++i) {
        std::int64_t u = 0;
        ASSERT_TRUE(scale_to(r.add[i], grid, &u));
        EXPECT_EQ(u, added[i]);
      }
    }
  }
}

// The 81-piece set at each -n from 1 to 10 over its own range, against
// the solver's first stack for every size (with up to ten blocks: the
// fewest of at most n is the fewest when that is n or less): a count of the
// sums from the table of which block counts make each sum from each tail of
// the lengths.
TEST(CoverageTest, TheInchSetAsTheSolverCountsIt) {
  const std::vector<std::int64_t> lengths = inch81();
  std::string inventory;
  for (std::int64_t x : lengths) inventory += written(x, 4, 4) + "\n";
  std::vector<std::int64_t> sorted = lengths;
  std::sort(sorted.rbegin(), sorted.rend());
  std::int64_t most = 0;
  for (int k = 0; k < kMostBlocks; ++k) most += sorted[k];
  Solver solver(lengths, 4, 0, kMostBlocks, kTableBytes, most);
  std::vector<int> fewest(most + 1, 0);  // 0: not with ten
  std::vector<Stack> stacks;
  for (std::int64_t s = 1; s <= most; ++s) {
    solver.solve(Query{s, 0, 4}, 1, &stacks);
    if (!stacks.empty()) fewest[s] = stacks[0].count;
  }
  for (int n = 1; n <= kMostBlocks; ++n) {
    SCOPED_TRACE("n " + std::to_string(n));
    CoverageRecord r;
    std::string error;
    ASSERT_TRUE(report_for(options_with({{kCoverage, ""}, {kMaxBlocks, std::to_string(n)}}), inventory, "", &r,
                           &error))
        << error;
    std::int64_t to = 0;
    for (int k = 0; k < n; ++k) to += sorted[k];
    EXPECT_EQ(r.from, 500);
    EXPECT_EQ(r.to, to);
    std::vector<std::int64_t> by(n, 0);
    std::int64_t none = 0;
    for (std::int64_t s = 500; s <= to; ++s) {
      if (fewest[s] == 0 || fewest[s] > n)
        ++none;
      else
        ++by[fewest[s] - 1];
    }
    EXPECT_EQ(r.by_blocks, by);
    EXPECT_EQ(r.not_made, none);
  }
}

struct Result {
  int status;
  std::string out, messages;
};

Result run_text(std::initializer_list<std::pair<int, std::string>> given, std::string_view inventory,
                std::string_view catalogue = {}) {
  Options o;
  o.file = "INV";
  std::string error;
  for (const auto& [key, value] : given) EXPECT_TRUE(set_option(&o, key, value.c_str(), &error)) << error;
  EXPECT_TRUE(check_options(o, &error)) << error;
  Result r;
  r.status = run_on_text(o, inventory, {}, "", &r.out, &r.messages, catalogue);
  return r;
}

// What cannot be counted is refused with a message and status 2, never
// counted wrong: a range beyond what the table holds (naming the most it
// covers), a catalogue line finer than the sizes' step, more blocks to add
// than the catalogue has, no blocks left to make a range of.
TEST(CoverageTest, RefusesWhatItCannotCount) {
  const struct {
    std::initializer_list<std::pair<int, std::string>> options;
    const char* inventory;
    const char* catalogue;
    const char* message;
  } cases[] = {
      {{{kCoverage, ""}, {kRange, "1:100000"}}, "0.0001\n100000\n",
       nullptr,
       "gagestack: --coverage: sizes up to 100000.0000 need more than the 67108864 sums a table holds; with these "
       "blocks it covers sizes up to 6710.8863 (give --range=FROM:TO)\n"},
      {{{kCoverage, ""}, {kWear, "0.5"}, {kMaxBlocks, "1"}}, "0.5\n0.5\n0.000001\n70\n", nullptr,
       "gagestack: --coverage: sizes up to 71.000000 need more than the 67108864 sums a table holds; with these "
       "blocks it covers sizes up to 68.108863 (give --range=FROM:TO)\n"},
      {{{kSuggest, "1"}, {kCatalogue, "CAT"}}, "0.1\n0.2\n", "0.3\n0.05\n",
       "gagestack: CAT:2: 0.05 is finer than the sizes' step 0.1 (a --range with finer ends makes it finer)\n"},
      {{{kSuggest, "3"}, {kCatalogue, "CAT"}}, "0.1\n0.2\n", "0.3\n0.4\n", "gagestack: --suggest=3: CAT has 2 lines\n"},
      {{{kCoverage, ""}, {kWithout, "0.1,0.2"}}, "0.1\n0.2\n", nullptr,
       "gagestack: --coverage: no blocks are left to make sizes of; a --range=FROM:TO counts them all the same\n"},
      {{{kCoverage, ""}, {kWithout, "0.1"}, {kWithout, "0.10"}}, "0.1\n0.2\n", nullptr,
       "gagestack: INV: --without 0.1 is named twice; the inventory has 1 block of that length\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const Result r = run_text(c.options, c.inventory, c.catalogue ? c.catalogue : "");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.messages, c.message);
  }
  // The most it names is counted: a range to there is.
  const Result r = run_text({{kCoverage, ""}, {kRange, "6710:6710.8863"}, {kJson, ""}}, "0.0001\n100000\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("\"sizes\": 8864"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace gagestack
