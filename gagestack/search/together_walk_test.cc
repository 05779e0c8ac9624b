// Stacks made together against a plain enumeration of every choice of
// inventory lines for every size, and against the stacks each size gets
// alone on the 81-piece set.
#include "gagestack/search/together_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "gagestack/numbers/decimal.h"
#include "gagestack/inventory/inch81.h"
#include "gagestack/command/run.h"

namespace gagestack {
namespace {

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
  return r.empty() ? "none\n" : r;
}

// Whether stack a comes before stack b of a group: fewer blocks, then the
// first block that differs longer.
bool stack_before(const Stack& a, const Stack& b) {
  if (a.count != b.count) return a.count < b.count;
  for (int p = 0; p < a.count; ++p)
    if (a.blocks[p] != b.blocks[p]) return a.blocks[p] > b.blocks[p];
  return false;
}

// The best group by plain enumeration: every set of at most n of the
// inventory's lines (the 2 g wear blocks taken out) for each size, one for
// each list of lengths, then every choice of one for each size that takes
// no line twice; the fewest blocks in all, the smallest sum of |deviation|,
// then the stacks in order.
std::vector<Stack> enumerated(std::vector<std::int64_t> lines, int places, std::int64_t wear, int n,
                              const std::vector<Query>& queries) {
  const int g = static_cast<int>(queries.size());
  if (wear > 0)
    for (int k = 0; k < 2 * g; ++k) {
      const auto w = std::find(lines.begin(), lines.end(), wear);
      if (w == lines.end()) return {};
      lines.erase(w);
    }
  std::map<std::int64_t, int> held;
  for (std::int64_t x : lines) ++held[x];
  const int count = static_cast<int>(lines.size());
  std::vector<std::vector<Stack>> choices(g);
  for (int i = 0; i < g; ++i) {
    const Query& q = queries[i];
    const std::int64_t f = pow10(q.places - places);
    std::set<std::vector<std::int64_t>> seen;
    for (unsigned mask = 1; mask < (1u << count); ++mask) {
      std::vector<std::int64_t> b;
      for (int l = 0; l < count; ++l)
        if (mask >> l & 1) b.push_back(lines[l]);
      if (static_cast<int>(b.size()) > n) continue;
      std::sort(b.rbegin(), b.rend());
      std::int64_t total = 2 * wear * f;
      for (std::int64_t x : b) total += x * f;
      if (std::llabs(total - q.size) > q.tolerance || !seen.insert(b).second) continue;
      Stack s;
      s.count = static_cast<int>(b.size());
      std::copy(b.begin(), b.end(), s.blocks.begin());
      s.total = total;
      s.deviation = total - q.size;
      choices[i].push_back(s);
    }
  }
  std::vector<Stack> best, now(g);
  int best_blocks = 0;
  std::int64_t best_deviation = 0;
  const auto better = [&](int blocks, std::int64_t deviation) {
    if (best.empty()) return true;
    if (blocks != best_blocks) return blocks < best_blocks;
    if (deviation != best_deviation) return deviation < best_deviation;
    for (int i = 0; i < g; ++i) {
      if (stack_before(now[i], best[i])) return true;
      if (stack_before(best[i], now[i])) return false;
    }
    return false;
  };
  const auto choose = [&](auto&& self, int i, int blocks, std::int64_t deviation) -> void {
    if (i == g) {
      if (better(blocks, deviation)) {
        best = now;
        best_blocks = blocks;
        best_deviation = deviation;
      }
      return;
    }
    for (const Stack& s : choices[i]) {
      bool fits = true;
      for (int b = 0; b < s.count; ++b) fits &= --held[s.blocks[b]] >= 0;
      if (fits) {
        now[i] = s;
        self(self, i + 1, blocks + s.count, deviation + std::llabs(s.deviation));
      }
      for (int b = 0; b < s.count; ++b) ++held[s.blocks[b]];
    }
  };
  choose(choose, 0, 0, 0);
  return best;
}

// Each search alone, the three in turns and the three at once give the
// group of the enumeration, all proven; the sharing walk also with a cap
// of a few kB on the states it remembers (then it goes on without them).
void expect_every_search(const Solver& solver, const std::vector<std::int64_t>& prepared, int places,
                         std::int64_t wear, const std::vector<Query>& queries, const std::vector<Stack>& want,
                         const std::string& given, bool small_memo) {
  using Searches = TogetherWalk::Searches;
  const std::pair<Searches, int> ways[] = {{Searches::kInTurns, 1},      {Searches::kFineFirst, 1},
                                           {Searches::kLongestFirst, 1}, {Searches::kOrdered, 1},
                                           {Searches::kInTurns, 2}};  // the three at once
  for (const auto& [searches, threads] : ways) {
    TogetherWalk walk(solver, prepared, places, wear, small_memo ? 4096 : kTogetherMemoBytes);
    walk.set_searches(searches);
    walk.set_threads(threads);
    // Turns of a microsecond: each search stops and goes on from where it
    // was many times; and a group of four is looked at in parts first.
    walk.set_first_turn(1e-6);
    walk.set_parts_after(0);
    std::vector<Stack> got;
    ASSERT_TRUE(walk.solve(queries, &got)) << given;
    ASSERT_EQ(show(got), show(want)) << given << " | searches " << static_cast<int>(searches) << " threads "
                                     << threads;
    EXPECT_LE(walk.memo_peak_bytes(), small_memo ? 4096u : kTogetherMemoBytes);
  }
}

// Random inventories of up to 10 lines with repeated lengths, groups of 1
// to 3 sizes near sums of their blocks (equal sizes among them), tolerances,
// sizes with more places than the inventory, wear blocks (sometimes too
// few for the group), and -n from 1 to 5.
TEST(TogetherTest, SameGroupAsEveryChoiceOfLines) {
  std::mt19937 rng(18);
  int made = 0;
  for (int round = 0; round < 20000; ++round) {
    const int count = 1 + rng() % 10;
    const int places = rng() % 3;
    const std::int64_t top = 3 + rng() % 30;
    std::vector<std::int64_t> lines;
    for (int i = 0; i < count; ++i)
      lines.push_back(i > 0 && rng() % 3 == 0 ? lines[rng() % i] : 1 + static_cast<std::int64_t>(rng() % top));
    const int n = 1 + rng() % 5;
    const int g = rng() % 4 == 0 ? 3 : 2 - static_cast<int>(rng() % 5 == 0);
    std::int64_t wear = 0;
    if (rng() % 4 == 0) {
      wear = lines[rng() % count];
      for (int k = 0, extra = static_cast<int>(rng() % (2 * g + 1)); k < extra; ++k) lines.push_back(wear);
    }
    const int query_places = places + static_cast<int>(rng() % 4 == 0);
    const std::int64_t f = pow10(query_places - places);
    std::vector<Query> queries;
    for (int i = 0; i < g; ++i) {
      Query q;
      q.places = query_places;
      if (i > 0 && rng() % 4 == 0) {
        q.size = queries[rng() % i].size;
      } else {
        std::int64_t sum = 2 * wear;
        for (int k = 0, blocks = 1 + static_cast<int>(rng() % 3); k < blocks; ++k) sum += lines[rng() % count];
        q.size = sum * f + (rng() % 4 == 0 ? static_cast<std::int64_t>(rng() % 3) - 1 : 0);
      }
      q.tolerance = rng() % 3 == 0 ? static_cast<std::int64_t>(rng() % (2 * f + 1)) : 0;
      queries.push_back(q);
    }
    std::vector<std::int64_t> prepared = lines;
    bool wear_held = true;
    if (wear > 0)
      for (int k = 0; k < 2 && wear_held; ++k) {
        const auto w = std::find(prepared.begin(), prepared.end(), wear);
        wear_held = w != prepared.end();
        if (wear_held) prepared.erase(w);
      }
    if (!wear_held) continue;
    Solver solver(prepared, places, wear, n, rng() % 2 ? 0 : 1 << 20, 0);
    const std::vector<Stack> want = enumerated(lines, places, wear, n, queries);
    std::string given;
    for (std::int64_t x : lines) given += std::to_string(x) + " ";
    given += "| n " + std::to_string(n) + " wear " + std::to_string(wear) + " | sizes";
    for (const Query& q : queries) {
      given += ' ';
      given += std::to_string(q.size);
      given += '~';
      given += std::to_string(q.tolerance);
    }
    expect_every_search(solver, prepared, places, wear, queries, want, given, rng() % 2 == 0);
    if (HasFatalFailure()) return;
    made += !want.empty();
  }
  EXPECT_GT(made, 5000);  // the enumeration found groups, not only none
}

// Groups that take nearly all the blocks: a few of the lines left out, the
// rest shared among the sizes at random, so that the sizes add up to
// nearly all the lengths; some sizes then made one unit longer or shorter,
// some the same as one before, and -n at times less than a share, so that
// many cannot be made.
TEST(TogetherTest, GroupsOfNearlyAllTheBlocksAsEveryChoiceOfLines) {
  std::mt19937 rng(27);
  int made = 0, none = 0;
  for (int round = 0; round < 6000; ++round) {
    const int count = 4 + rng() % 7;
    const int places = rng() % 2;
    const std::int64_t top = 5 + rng() % 40;
    std::vector<std::int64_t> lines;
    for (int i = 0; i < count; ++i)
      lines.push_back(i > 0 && rng() % 4 == 0 ? lines[rng() % i] : 1 + static_cast<std::int64_t>(rng() % top));
    const int g = 2 + rng() % 3;
    const int n = 2 + rng() % 4;
    std::vector<std::int64_t> sums(g, 0);
    for (std::int64_t x : lines)
      if (rng() % 6 != 0) sums[rng() % g] += x;
    std::vector<Query> queries;
    for (int i = 0; i < g; ++i) {
      Query q;
      q.places = places;
      q.size = std::max<std::int64_t>(1, sums[i] + (rng() % 4 == 0 ? static_cast<std::int64_t>(rng() % 3) - 1 : 0));
      q.tolerance = rng() % 5 == 0 ? 1 : 0;
      if (i > 0 && rng() % 5 == 0) q = queries[rng() % i];  // stacks of one size
      queries.push_back(q);
    }
    Solver solver(lines, places, 0, n, rng() % 2 ? 0 : 1 << 20, 0);
    const std::vector<Stack> want = enumerated(lines, places, 0, n, queries);
    std::string given;
    for (std::int64_t x : lines) given += std::to_string(x) + " ";
    given += "| n " + std::to_string(n) + " | sizes";
    for (const Query& q : queries) {
      given += ' ';
      given += std::to_string(q.size);
      given += '~';
      given += std::to_string(q.tolerance);
    }
    expect_every_search(solver, lines, places, 0, queries, want, given, rng() % 2 == 0);
    if (HasFatalFailure()) return;
    (want.empty() ? none : made) += 1;
  }
  EXPECT_GT(made, 1000);
  EXPECT_GT(none, 1000);
}

// On the 81-piece set, groups of two and three sizes whose stacks alone
// share no block are made of those very stacks, and other groups take no
// fewer blocks than their stacks alone; groups of three with -n 5, pairs
// with -n 10 too.
TEST(TogetherTest, StacksAloneThatShareNoBlockAreTheGroup) {
  const std::vector<std::int64_t> lengths = inch81();
  std::map<std::int64_t, int> held;
  for (std::int64_t x : lengths) ++held[x];
  std::mt19937 rng(81);
  for (int n : {5, 10}) {
    Solver solver(lengths, 4, 0, n, 96 << 20, 150000);
    TogetherWalk walk(solver, lengths, 4, 0);
    int disjoint = 0, shared = 0;
    for (int round = 0; round < 1500; ++round) {
      const int g = n == 5 ? 2 + static_cast<int>(rng() % 2) : 2;
      std::vector<Query> queries;
      std::vector<Stack> alone;
      std::map<std::int64_t, int> used;
      bool makeable = true;
      for (int i = 0; i < g; ++i) {
        Query q;
        q.places = 4;
        q.size = 500 + rng() % (n == 5 ? 50000 : 100000);
        std::vector<Stack> one;
        solver.solve(q, 1, &one);
        makeable &= !one.empty();
        if (one.empty()) break;
        queries.push_back(q);
        alone.push_back(one[0]);
        for (int b = 0; b < one[0].count; ++b) ++used[one[0].blocks[b]];
      }
      if (!makeable) continue;
      bool apart = true;
      for (const auto& [length, times] : used) apart &= times <= held[length];
      std::vector<Stack> got;
      walk.solve(queries, &got);
      if (!apart) {
        // Then the group takes as many blocks in all or more, or cannot be
        // made.
        int alone_blocks = 0, blocks = 0;
        for (const Stack& s : alone) alone_blocks += s.count;
        for (const Stack& s : got) blocks += s.count;
        EXPECT_TRUE(got.empty() || blocks >= alone_blocks);
        ++shared;
        continue;
      }
      ASSERT_EQ(show(got), show(alone));
      ++disjoint;
    }
    EXPECT_GT(disjoint, 500) << n;
    EXPECT_GT(shared, 50) << n;
  }
}

}  // namespace
}  // namespace gagestack

namespace gagestack {
namespace {

// Four supports of one height that the 81-piece set cannot make with five
// blocks each: the proof remembers more states than 64 kB hold.  Under a
// cap of 64 kB it forgets them each time the cap is reached, remembers
// afresh, and proves the same.
TEST(TogetherTest, StatesPastTheCapAreForgottenAndTheProofGoesOn) {
  const std::vector<std::int64_t> lengths = inch81();
  Solver solver(lengths, 4, 0, 5, 96 << 20, 20000);
  const std::vector<Query> queries(4, Query{10001, 0, 4});
  for (std::size_t cap : {kTogetherMemoBytes, std::size_t{1} << 16}) {
    TogetherWalk walk(solver, lengths, 4, 0, cap);
    walk.set_searches(TogetherWalk::Searches::kFineFirst);
    std::vector<Stack> got;
    EXPECT_TRUE(walk.solve(queries, &got));
    EXPECT_TRUE(got.empty());
    EXPECT_LE(walk.memo_peak_bytes(), cap);
    EXPECT_EQ(walk.memo_full(), cap < kTogetherMemoBytes) << walk.memo_peak_bytes();
  }
}

// Turns so short that every search stops and goes on again many times, at
// every stage of its work: on groups of three that take nearly all the
// long blocks, the same groups as with turns of the usual length.
TEST(TogetherTest, SearchesThatGoOnFromWhereTheyStoppedGiveTheSameGroups) {
  const std::vector<std::int64_t> lengths = inch81();
  Solver solver(lengths, 4, 0, 10, 96 << 20, 100000);
  TogetherWalk usual(solver, lengths, 4, 0), short_turns(solver, lengths, 4, 0);
  short_turns.set_first_turn(1e-5);
  std::mt19937 rng(3);
  for (int round = 0; round < 40; ++round) {
    std::vector<Query> queries;
    for (int i = 0; i < 3; ++i) queries.push_back({static_cast<std::int64_t>(40000 + rng() % 50000), 0, 4});
    std::vector<Stack> want, got;
    ASSERT_TRUE(usual.solve(queries, &want));
    ASSERT_TRUE(short_turns.solve(queries, &got));
    ASSERT_EQ(show(got), show(want)) << queries[0].size << " " << queries[1].size << " " << queries[2].size;
  }
}

// A time limit stops the search: a group found by then is a true group,
// one stack for each size from blocks of the set, none taken twice.
TEST(TogetherTest, ATimeLimitStopsTheSearchWithATrueGroupOrNone) {
  const std::vector<std::int64_t> lengths = inch81();
  Solver solver(lengths, 4, 0, 10, 96 << 20, 100000);
  // Three sizes that take nearly all the long blocks: most of a second
  // to prove on the machine this was written on.
  const std::vector<Query> queries = {{89639, 0, 4}, {81139, 0, 4}, {23123, 0, 4}};
  for (int threads : {1, 2}) {  // in turns, and at once
    TogetherWalk walk(solver, lengths, 4, 0);
    walk.set_threads(threads);
    walk.set_time_limit(0.05);
    std::vector<Stack> got;
    EXPECT_FALSE(walk.solve(queries, &got));
    std::map<std::int64_t, int> held;
    for (std::int64_t x : lengths) ++held[x];
    for (std::size_t i = 0; i < got.size(); ++i) {
      const Stack& s = got[i];
      std::int64_t sum = 0;
      for (int b = 0; b < s.count; ++b) {
        sum += s.blocks[b];
        EXPECT_GE(--held[s.blocks[b]], 0) << show(got);
      }
      EXPECT_EQ(sum, queries[i].size) << show(got);
      EXPECT_EQ(s.total, queries[i].size);
      EXPECT_LE(s.count, 10);
    }
    walk.set_time_limit(0);
    EXPECT_TRUE(walk.solve(queries, &got));
    EXPECT_EQ(got.size(), 3u);
  }
}

// 0.2533 is made only of 0.1003 0.103 0.050 and 0.2997 only of 0.1007
// 0.149 0.050: no group with both can be had, whatever the sizes beside
// them, and that is proven at once (the three large sizes have ways enough
// of sharing the other blocks to keep a search that only hands out blocks
// busy far past any limit).
TEST(TogetherTest, TwoSizesThatNeedTheSameBlockMakeTheGroupImpossible) {
  const std::vector<std::int64_t> lengths = inch81();
  Solver solver(lengths, 4, 0, 10, 96 << 20, 100000);
  const std::vector<Query> queries = {{2533, 0, 4}, {2997, 0, 4}, {15849, 0, 4}, {29449, 0, 4}, {17232, 0, 4}};
  for (int threads : {1, 2}) {
    TogetherWalk walk(solver, lengths, 4, 0);
    walk.set_threads(threads);
    walk.set_time_limit(5);
    std::vector<Stack> got;
    EXPECT_TRUE(walk.solve(queries, &got)) << threads;
    EXPECT_TRUE(got.empty()) << show(got);
  }
}

}  // namespace
}  // namespace gagestack
