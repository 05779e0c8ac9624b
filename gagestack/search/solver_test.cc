// The solver against a plain enumeration of every set of inventory lines,
// against combsel's search, and the coverage of the 81-piece set.
#include "gagestack/search/solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <vector>

#include "combsel/search.h"
#include "gagestack/numbers/decimal.h"
#include "gagestack/inventory/inch81.h"

namespace gagestack {
namespace {

// Every set of lines of `lengths` (wear blocks already left out) with at
// most n lines, whose total is within the tolerance; one for each list of
// lengths; sorted by count, |deviation|, then longest blocks first.
std::vector<Stack> exhaustive(const std::vector<std::int64_t>& lengths, int places, std::int64_t wear, int n,
                              const Query& q, int count) {
  const std::int64_t f = pow10(q.places - places);
  std::set<std::vector<std::int64_t>> seen;
  std::vector<Stack> all;
  std::vector<std::int64_t> chosen;
  const int lines = static_cast<int>(lengths.size());
  // The sets of lines from line `from` on, added to those chosen.
  const std::function<void(int)> sets = [&](int from) {
    if (!chosen.empty()) {
      std::vector<std::int64_t> b = chosen;
      std::sort(b.rbegin(), b.rend());
      std::int64_t total = 2 * wear * f;
      for (std::int64_t x : b) total += x * f;
      if (std::llabs(total - q.size) <= q.tolerance && seen.insert(b).second) {
        Stack s;
        s.count = static_cast<int>(b.size());
        std::copy(b.begin(), b.end(), s.blocks.begin());
        s.total = total;
        s.deviation = total - q.size;
        all.push_back(s);
      }
    }
    if (static_cast<int>(chosen.size()) == n) return;
    for (int i = from; i < lines; ++i) {
      chosen.push_back(lengths[i]);
      sets(i + 1);
      chosen.pop_back();
    }
  };
  sets(0);
  std::sort(all.begin(), all.end(), [](const Stack& a, const Stack& b) {
    if (a.count != b.count) return a.count < b.count;
    if (std::llabs(a.deviation) != std::llabs(b.deviation)) return std::llabs(a.deviation) < std::llabs(b.deviation);
    return std::lexicographical_compare(b.blocks.begin(), b.blocks.begin() + b.count, a.blocks.begin(),
                                        a.blocks.begin() + a.count);
  });
  if (static_cast<int>(all.size()) > count) all.resize(count);
  return all;
}

std::string show(const std::vector<Stack>& stacks) {
  std::string r;
  for (const Stack& s : stacks) {
    r += "[";
    for (int b = 0; b < s.count; ++b) {
      if (b > 0) r += ' ';
      r += std::to_string(s.blocks[b]);
    }
    r += "] total " + std::to_string(s.total) + " dev " + std::to_string(s.deviation) + "\n";
  }
  return r;
}

// Random inventories of up to 14 lines with repeated lengths, sizes near
// sums of some of their blocks, tolerances, wear blocks, alternatives, sizes
// with more places than the inventory, and three table budgets: none (the
// walk on bounds alone), a small one (partly the table), and enough.
TEST(SolverTest, SameStacksInTheSameOrderAsEveryLineSet) {
  std::mt19937 rng(12);
  for (int round = 0; round < 3000; ++round) {
    const int lines = 1 + rng() % 14;
    const int places = rng() % 3;
    const std::int64_t top = 3 + rng() % 40;
    std::vector<std::int64_t> lengths;
    for (int i = 0; i < lines; ++i)
      lengths.push_back(i > 0 && rng() % 3 == 0 ? lengths[rng() % i] : 1 + rng() % top);
    std::int64_t wear = 0;
    if (rng() % 4 == 0) {
      wear = 1 + rng() % top;
      lengths.push_back(wear);
      lengths.push_back(wear);  // the wear pair, set apart before solving
    }
    std::vector<std::int64_t> stack_lengths = lengths;
    if (wear) stack_lengths.resize(stack_lengths.size() - 2);
    const int n = 1 + rng() % 6;
    const int count = rng() % 3 == 0 ? 1 + rng() % 12 : 1;
    Query q;
    q.places = places + (rng() % 4 == 0 ? 1 : 0);
    const std::int64_t f = pow10(q.places - places);
    std::int64_t size = 2 * wear;
    for (std::int64_t x : stack_lengths)
      if (rng() % 3 == 0) size += x;
    q.size = size * f + static_cast<std::int64_t>(rng() % 7) - 3;
    if (q.size <= 0) q.size = 1 + rng() % 5;
    q.tolerance = rng() % 3 == 0 ? rng() % (4 * f) : 0;
    const auto want = exhaustive(stack_lengths, places, wear, n, q, count);
    for (std::size_t budget : {std::size_t{0}, std::size_t{200}, std::size_t{1} << 20}) {
      Solver solver(stack_lengths, places, wear, n, budget, kMaxUnits);
      std::vector<Stack> got;
      solver.solve(q, count, &got);
      ASSERT_EQ(show(got), show(want)) << "round " << round << " budget " << budget << " n " << n << " size "
                                       << q.size << " tolerance " << q.tolerance;
    }
  }
}

std::string solve_all(const std::vector<std::int64_t>& lengths, int places, std::int64_t wear, int n,
                      std::size_t budget, const Query& q, int count) {
  Solver solver(lengths, places, wear, n, budget, kMaxUnits);
  std::vector<Stack> got;
  solver.solve(q, count, &got);
  return show(got);
}

// Tolerances up to as wide as the inventory, lengths of 1 to 12 digits (so
// far apart, and partly within the table), many alternatives: the walk
// goes from one sum that the blocks make up to the next, however far, and
// stepping through each sum between would not end.
TEST(SolverTest, WideTolerancesAsEveryLineSet) {
  std::mt19937_64 rng(16);
  for (int round = 0; round < 1500; ++round) {
    const int lines = 1 + rng() % 12;
    const int places = rng() % 4;
    std::vector<std::int64_t> lengths;
    for (int i = 0; i < lines; ++i)
      lengths.push_back(i > 0 && rng() % 4 == 0 ? lengths[rng() % i]
                                                : 1 + static_cast<std::int64_t>(rng() % pow10(1 + rng() % 12)));
    const std::int64_t wear = rng() % 5 == 0 ? lengths[rng() % lines] : 0;
    const int n = 1 + rng() % 6;
    const int count = 1 + rng() % 20;
    Query q;
    q.places = places + static_cast<int>(rng() % 2);
    const std::int64_t f = pow10(q.places - places);
    std::int64_t all = 2 * wear;
    for (std::int64_t x : lengths) all += x;
    q.size = 1 + static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(all * f));
    q.tolerance = static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(2 * all * f / pow10(rng() % 8) + 1));
    const std::string want = show(exhaustive(lengths, places, wear, n, q, count));
    for (std::size_t budget : {std::size_t{0}, std::size_t{200}, std::size_t{1} << 20})
      ASSERT_EQ(solve_all(lengths, places, wear, n, budget, q, count), want)
          << "round " << round << " budget " << budget << " n " << n << " size " << q.size << " tolerance "
          << q.tolerance;
  }
}

// The two lengths 0.000000001 and 999999999 with a tolerance of 10^9 about
// the size 1: every stack at once, however far the totals are apart.
TEST(SolverTest, LengthsFarApart) {
  const std::vector<std::int64_t> lengths = {1, 999999999000000000};
  const Query q = {1000000000, kMaxUnits, 9};
  EXPECT_EQ(solve_all(lengths, 9, 0, 5, std::size_t{96} << 20, q, 5),
            "[1] total 1 dev -999999999\n"
            "[999999999000000000] total 999999999000000000 dev 999999998000000000\n"
            "[999999999000000000 1] total 999999999000000001 dev 999999998000000001\n");
}

// Two blocks of more than a thousand distinct lengths, whose sums of two
// are not kept: the walk finds the next sum of two from the lengths.
TEST(SolverTest, TwoBlocksOfManyLengths) {
  std::mt19937_64 rng(5);
  std::vector<std::int64_t> lengths;
  for (int i = 0; i < 1010; ++i) lengths.push_back(1 + static_cast<std::int64_t>(rng() % 1000000000));
  for (int round = 0; round < 3; ++round) {
    const Query q = {static_cast<std::int64_t>(rng() % 2000000000), 3000000, 0};
    const std::string want = show(exhaustive(lengths, 0, 0, 2, q, 40));
    for (std::size_t budget : {std::size_t{0}, std::size_t{1} << 20})
      EXPECT_EQ(solve_all(lengths, 0, 0, 2, budget, q, 40), want) << q.size;
  }
}

// Sizes combsel answers: a stack of at most five blocks exactly when
// combsel finds one, with as many blocks and the same blocks.
TEST(SolverTest, AgreesWithCombselOnTheInchSet) {
  const std::vector<std::int64_t> set = inch81();
  std::vector<double> table;
  for (std::int64_t x : set) table.push_back(x / 10000.0);
  std::sort(table.rbegin(), table.rend());
  Solver solver(set, 4, 0, 5, std::size_t{96} << 20, kMaxUnits);
  std::vector<Stack> got;
  // Worked sizes, and every 11th size from 0.0001 to 26.5295 (combsel takes
  // a fraction of a millisecond for each).
  std::vector<std::int64_t> sizes = {36742, 52511, 82511, 109999, 1001, 500, 265295, 149500};
  for (std::int64_t size = 1; size <= 265295; size += 11) sizes.push_back(size);
  int found = 0;
  for (std::int64_t size : sizes) {
    solver.solve({size, 0, 4}, 1, &got);
    const combsel::Outcome o = combsel::fast_search(
        table.data(), static_cast<int>(table.size()), size / 10000.0, [](int) {}, [] { return false; });
    ASSERT_EQ(got.size(), o.kind == combsel::Outcome::kFound ? 1u : 0u) << size;
    if (got.empty()) continue;
    ++found;
    ASSERT_EQ(got[0].count, o.k) << size;
    std::vector<double> theirs;
    for (int b = 0; b < o.k; ++b) theirs.push_back(table[o.ix[b]]);
    std::sort(theirs.rbegin(), theirs.rend());
    for (int b = 0; b < o.k; ++b) EXPECT_EQ(got[0].blocks[b], std::llround(theirs[b] * 10000)) << size;
  }
  EXPECT_GT(found, 7000);
}

// Of the sizes 0.0001 to 26.5295, 83,319 take at most five blocks of the
// 81-piece set and 136,398 at most ten.
// Whole classes: the first stacks as solve gives them, then those as good
// as the last, no more.
TEST(SolverTest, WholeClassesEndWithTheLastOnesClass) {
  Solver solver(inch81(), 4, 0, 6, std::size_t{96} << 20, kMaxUnits);
  std::vector<Stack> all, whole;
  const auto key = [](const Stack& s) { return std::make_pair(s.count, std::llabs(s.deviation)); };
  int longer = 0;
  for (const Query q : {Query{36742, 0, 4}, Query{82511, 0, 4}, Query{10000, 3, 4}, Query{5000, 0, 4}}) {
    solver.solve(q, 100000, &all);
    for (int count : {1, 2, 5, 40}) {
      solver.solve_whole_classes(q, count, &whole);
      std::size_t end = std::min<std::size_t>(count, all.size());
      while (end > 0 && end < all.size() && key(all[end]) == key(all[end - 1])) ++end;
      ASSERT_EQ(whole.size(), end) << q.size << " " << count;
      for (std::size_t i = 0; i < end; ++i) ASSERT_TRUE(std::equal(whole[i].blocks.begin(), whole[i].blocks.end(), all[i].blocks.begin()));
      longer += end > static_cast<std::size_t>(count);
    }
  }
  EXPECT_GT(longer, 0);
}

TEST(SolverTest, CoverageOfTheInchSet) {
  Solver solver(inch81(), 4, 0, 10, std::size_t{96} << 20, kMaxUnits);
  std::vector<Stack> got;
  int within5 = 0, within10 = 0;
  for (std::int64_t size = 1; size <= 265295; ++size) {
    solver.solve({size, 0, 4}, 1, &got);
    if (got.empty()) continue;
    ++within10;
    if (got[0].count <= 5) ++within5;
  }
  EXPECT_EQ(within5, 83319);
  EXPECT_EQ(within10, 136398);
}

}  // namespace
}  // namespace gagestack
