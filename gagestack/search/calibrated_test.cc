// Stacks from a certificate against a plain enumeration of every set of
// its rows, and against the nominal solver on the 81-piece set.
#include "gagestack/search/calibrated.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "gagestack/command/options.h"
#include "gagestack/inventory/inventory.h"
#include "gagestack/numbers/division.h"

namespace gagestack {
namespace {

// A stack as one line: the rows of its blocks, its nominal total, its
// calibrated total and deviation (at places 9).
std::string line(const std::vector<std::int64_t>& rows, std::int64_t total, __int128 calibrated, __int128 deviation) {
  std::string s;
  for (std::int64_t r : rows) s += std::to_string(r) + " ";
  s += "= " + std::to_string(total) + " cal " + std::to_string(static_cast<long long>(calibrated)) + " dev " +
       std::to_string(static_cast<long long>(deviation));
  return s;
}

struct Fixture {
  Certificate certificate;
  Options options;
  PreparedInventory prepared;
  CalibratedInventory inventory;
};

bool prepare(Fixture* s) {
  std::string error;
  if (!prepare_inventory(s->options, nominal_blocks(s->certificate), "C", &s->prepared, &error)) return false;
  s->inventory = calibrated_inventory(s->prepared, s->certificate);
  return true;
}

// Every set of the certificate's rows (the wear blocks set apart) of at
// most n blocks within the tolerance; of sets alike in the nominal length
// and deviation of every block, the one of the first rows; sorted by
// count, |nominal deviation|, |calibrated deviation|, longest nominal
// block first, then the rows.  Figures at 9 places.
std::vector<std::string> every_set(const Fixture& s, const Query& q, int count) {
  const CalibratedInventory& inv = s.inventory;
  const std::vector<CertificateBlock>& blocks = s.certificate.blocks;
  const int n = s.options.max_blocks;
  const auto at9 = [](const Decimal& d) {
    __int128 v = d.units;
    for (int p = d.places; p < 9; ++p) v *= 10;
    return v;
  };
  const std::int64_t f = pow10(q.places - inv.places);
  std::int64_t wear_total = 0;
  __int128 wear_cal = 0;
  if (inv.has_wear)
    for (const CalibratedBlock& w : inv.wear) {
      wear_total += w.nominal * f;
      wear_cal += at9(blocks[w.index].nominal) + at9(blocks[w.index].deviation);
    }
  // For each block, the blocks before it alike in nominal and deviation:
  // a set is the first of those alike when it takes each block only with
  // every such block before it.
  std::vector<int> previous_alike(inv.blocks.size(), -1);
  for (std::size_t i = 0; i < inv.blocks.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (inv.blocks[j].nominal == inv.blocks[i].nominal && inv.blocks[j].deviation == inv.blocks[i].deviation)
        previous_alike[i] = static_cast<int>(j);
  using Key = std::tuple<int, std::int64_t, __int128, std::vector<std::int64_t>, std::vector<int>>;
  std::vector<std::pair<Key, std::string>> found;
  const int m = static_cast<int>(inv.blocks.size());
  for (std::uint32_t mask = 1; mask < (1u << m); ++mask) {
    if (__builtin_popcount(mask) > n) continue;
    bool first = true;
    for (int i = 0; i < m && first; ++i)
      if ((mask >> i & 1) && previous_alike[i] >= 0 && !(mask >> previous_alike[i] & 1)) first = false;
    if (!first) continue;
    std::vector<std::pair<std::int64_t, int>> chosen;  // nominal (longest first), index
    std::int64_t total = wear_total;
    __int128 cal = wear_cal;
    for (int i = 0; i < m; ++i)
      if (mask >> i & 1) {
        const CalibratedBlock& b = inv.blocks[i];
        chosen.push_back({-b.nominal, b.index});
        total += b.nominal * f;
        cal += at9(blocks[b.index].nominal) + at9(blocks[b.index].deviation);
      }
    const std::int64_t dev = total - q.size;
    if (std::llabs(dev) > q.tolerance) continue;
    std::sort(chosen.begin(), chosen.end());
    std::vector<std::int64_t> nominal, rows;
    std::vector<int> which;
    for (const auto& c : chosen) {
      nominal.push_back(-c.first);
      which.push_back(c.second);
      rows.push_back(blocks[c.second].row);
    }
    const __int128 size9 = static_cast<__int128>(q.size) * pow10(9 - q.places);
    // Longest first: compare the negated lengths, smaller first.
    std::vector<std::int64_t> longest_first;
    for (std::int64_t x : nominal) longest_first.push_back(-x);
    found.push_back({Key{static_cast<int>(chosen.size()), std::llabs(dev), abs128(cal - size9), longest_first, which},
                     line(rows, total, cal, cal - size9)});
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> r;
  for (std::size_t i = 0; i < found.size() && static_cast<int>(i) < count; ++i) r.push_back(found[i].second);
  return r;
}

std::vector<std::string> solved(CalibratedSolver* solver, const Fixture& s, const Query& q, int count) {
  std::vector<CalibratedStack> stacks;
  solver->solve(q, count, &stacks);
  std::vector<std::string> r;
  for (const CalibratedStack& c : stacks) {
    std::vector<std::int64_t> rows;
    for (int b = 0; b < c.stack.count; ++b) rows.push_back(s.certificate.blocks[c.which[b]].row);
    const __int128 k = pow10(9 - c.places);
    r.push_back(line(rows, c.stack.total, c.calibrated * k, c.calibrated_deviation * k));
  }
  return r;
}

// Small random certificates: few nominal lengths, each often on several
// rows, whose deviations are often alike; tolerances, wear blocks, -a.
TEST(CalibratedTest, SameStacksAsEveryRowSet) {
  std::mt19937 rng(20261213);
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  int compared = 0, with_stacks = 0;
  for (int trial = 0; trial < 300; ++trial) {
    Fixture s;
    const int distinct = pick(2, 6);
    std::vector<std::int64_t> nominals;
    for (int d = 0; d < distinct; ++d) nominals.push_back(pick(1, 40));  // tenths
    const int rows = pick(3, 12);
    for (int r = 0; r < rows; ++r) {
      CertificateBlock b;
      b.nominal = {nominals[static_cast<std::size_t>(pick(0, distinct - 1))], 1};
      while (b.nominal.places > 0 && b.nominal.units % 10 == 0) b.nominal = {b.nominal.units / 10, b.nominal.places - 1};
      b.written_places = 1;
      b.deviation = {pick(-4, 4), pick(3, 5)};  // a few of the same
      b.row = r + 2;
      s.certificate.blocks.push_back(b);
    }
    s.options.max_blocks = pick(1, 5);
    if (pick(0, 3) == 0) {
      std::map<std::int64_t, int> held;
      for (const auto& b : s.certificate.blocks) ++held[b.nominal.units * pow10(1 - b.nominal.places)];
      for (const auto& [length, n] : held)
        if (n >= 3) {
          s.options.wear_given = true;
          s.options.wear = {length, 1};
          break;
        }
    }
    if (pick(0, 2) == 0) s.options.tolerance = {pick(1, 4), 1};
    if (!prepare(&s)) continue;
    CalibratedSolver solver(s.inventory, s.options.max_blocks, 1 << 20, 1000);
    for (int k = 0; k < 8; ++k) {
      Query q;
      q.places = std::max({1, s.prepared.places, s.options.tolerance.places}, std::less<int>());
      // Half of them a sum of some rows, near or at it.
      std::int64_t tenths = pick(1, 120);
      if (k % 2 == 0) {
        tenths = 0;
        for (const CertificateBlock& b : s.certificate.blocks)
          if (pick(0, 2) == 0) tenths += b.nominal.units * pow10(1 - b.nominal.places);
        tenths = std::max<std::int64_t>(1, tenths + pick(-1, 1));
      }
      q.size = tenths * pow10(q.places - 1);
      q.tolerance = s.options.tolerance.units * pow10(q.places - s.options.tolerance.places);
      const int count = pick(0, 2) == 0 ? 1 : pick(2, 40);
      const std::vector<std::string> expected = every_set(s, q, count);
      SCOPED_TRACE("trial " + std::to_string(trial) + " size " + std::to_string(q.size) + " count " +
                   std::to_string(count));
      ASSERT_EQ(solved(&solver, s, q, count), expected);
      ++compared;
      with_stacks += !expected.empty();
    }
  }
  // The random certificates must have made real cases.
  EXPECT_GT(with_stacks, compared / 4);
}

// Blocks alike but for their deviation are different blocks: with -a, the
// stacks that differ only in which of them they take are alternatives, the
// one whose errors cancel best first; blocks alike in both are one.
TEST(CalibratedTest, DeviationsMakeAlternativesAndChooseTheBest) {
  Fixture s;
  const auto add = [&](std::int64_t nominal, int places, std::int64_t deviation, std::int64_t row) {
    CertificateBlock b;
    b.nominal = {nominal, places};
    b.deviation = {deviation, 7};
    b.row = row;
    s.certificate.blocks.push_back(b);
  };
  add(1, 0, 30, 2);   // 1 +3.0 uin
  add(1, 0, -20, 3);  // 1 -2.0 uin
  add(5, 1, 10, 4);   // 0.5 +1.0 uin
  add(5, 1, 10, 5);   // 0.5 +1.0 uin: as row 4
  add(5, 1, -10, 6);  // 0.5 -1.0 uin
  ASSERT_TRUE(prepare(&s));
  CalibratedSolver solver(s.inventory, 5, 1 << 20, 100);
  Query q{15, 0, 1};  // 1.5
  EXPECT_EQ(solved(&solver, s, q, 10), (std::vector<std::string>{
                                           "3 4 = 15 cal 1499999000 dev -1000",   // -2 + 1
                                           "2 6 = 15 cal 1500002000 dev 2000",    // +3 - 1
                                           "3 6 = 15 cal 1499997000 dev -3000",   // -2 - 1
                                           "2 4 = 15 cal 1500004000 dev 4000",    // +3 + 1
                                           "4 5 6 = 15 cal 1500001000 dev 1000",  // three blocks: after
                                       }));
  EXPECT_EQ(solved(&solver, s, q, 1).size(), 1u);
  Query two{10, 0, 1};  // 1.0: one block of 1, or two of 0.5
  EXPECT_EQ(solved(&solver, s, two, 10), (std::vector<std::string>{
                                             "3 = 10 cal 999998000 dev -2000",
                                             "2 = 10 cal 1000003000 dev 3000",
                                             "4 6 = 10 cal 1000000000 dev 0",
                                             "4 5 = 10 cal 1000002000 dev 2000",
                                         }));
  // Made apart, no block twice: the second stack takes what is left.
  std::vector<CalibratedStack> together;
  Stack a;
  a.count = 1;
  a.blocks[0] = 10;
  a.total = 10;
  solver.choose_blocks({a, a}, {two, two}, &together);
  ASSERT_EQ(together.size(), 2u);
  EXPECT_EQ(s.certificate.blocks[together[0].which[0]].row, 3);
  EXPECT_EQ(s.certificate.blocks[together[1].which[0]].row, 2);
}

// The blocks --without takes out are its length's first rows, the wear
// blocks the first two rows of theirs left; the rest keep their rows.
TEST(CalibratedTest, InventoryKeepsTheRowsPreparedLeft) {
  Fixture s;
  const std::int64_t nominal[] = {5, 5, 10, 5, 5, 10, 5};  // tenths
  for (std::int64_t r = 0; r < 7; ++r) {
    CertificateBlock b;
    b.nominal = nominal[r] == 10 ? Decimal{1, 0} : Decimal{nominal[r], 1};
    b.deviation = {r + 1, 6};
    b.row = 10 + r;
    s.certificate.blocks.push_back(b);
  }
  s.options.without = {Decimal{5, 1}, Decimal{1, 0}};
  s.options.wear_given = true;
  s.options.wear = {5, 1};
  ASSERT_TRUE(prepare(&s));
  std::vector<std::int64_t> rows;
  for (const CalibratedBlock& b : s.inventory.blocks) rows.push_back(s.certificate.blocks[b.index].row);
  EXPECT_EQ(rows, (std::vector<std::int64_t>{14, 15, 16}));
  ASSERT_TRUE(s.inventory.has_wear);
  EXPECT_EQ(s.certificate.blocks[s.inventory.wear[0].index].row, 11);
  EXPECT_EQ(s.certificate.blocks[s.inventory.wear[1].index].row, 13);
  EXPECT_EQ(s.inventory.deviation_places, 6);
  EXPECT_EQ(s.inventory.blocks[2].deviation, 7);
  // 1 + 0.5 between the wear blocks: deviations 6 and 5 (row 14 rather
  // than 16, whose 7 is further), 2 and 4 millionths.
  CalibratedSolver solver(s.inventory, 3, 1 << 20, 100);
  std::vector<CalibratedStack> stacks;
  solver.solve(Query{25, 0, 1}, 1, &stacks);
  ASSERT_EQ(stacks.size(), 1u);
  EXPECT_EQ(stacks[0].calibrated, 2500017);
  EXPECT_EQ(stacks[0].calibrated_deviation, 17);
  EXPECT_EQ(s.certificate.blocks[stacks[0].which[1]].row, 14);
}

// Stacks made together with wear blocks: the second stack has wear blocks
// of its own, the next rows of that length, and their deviations.
TEST(CalibratedTest, TogetherEachStackHasItsOwnWearBlocks) {
  Fixture s;
  const std::int64_t deviation[] = {1, 2, 0, 0, 4, 8};  // millionths
  for (std::int64_t r = 0; r < 6; ++r) {
    CertificateBlock b;
    b.nominal = r == 2 || r == 3 ? Decimal{1, 0} : Decimal{5, 2};  // two of 1, four of 0.05
    b.deviation = {deviation[r], 6};
    b.row = 2 + r;
    s.certificate.blocks.push_back(b);
  }
  s.options.wear_given = true;
  s.options.wear = {5, 2};
  ASSERT_TRUE(prepare(&s));
  CalibratedSolver solver(s.inventory, 2, 1 << 20, 1000);
  Stack one;
  one.count = 1;
  one.blocks[0] = 100;
  one.total = 110;
  const Query q{110, 0, 2};
  std::vector<CalibratedStack> together;
  solver.choose_blocks({one, one}, {q, q}, &together);
  ASSERT_EQ(together.size(), 2u);
  const auto row = [&](int index) { return s.certificate.blocks[index].row; };
  EXPECT_EQ(row(together[0].wear[0]), 2);
  EXPECT_EQ(row(together[0].wear[1]), 3);
  EXPECT_EQ(row(together[1].wear[0]), 6);
  EXPECT_EQ(row(together[1].wear[1]), 7);
  EXPECT_EQ(row(together[0].which[0]), 4);
  EXPECT_EQ(row(together[1].which[0]), 5);
  EXPECT_EQ(together[0].calibrated_deviation, 3);
  EXPECT_EQ(together[1].calibrated_deviation, 12);
}

// With every deviation 0, the certificate of a set gives the stacks its
// inventory gives, in the same order.
TEST(CalibratedTest, ZeroDeviationsGiveTheInventorysStacks) {
  for (const char* file : {"INCH81.DAT", "INCH81W.DAT"}) {
    std::vector<Block> blocks;
    std::string error;
    ASSERT_TRUE(load_inventory(std::string(GAGESTACK_INVENTORIES) + "/" + file, &blocks, &error)) << error;
    Fixture s;
    for (const Block& b : blocks) {
      CertificateBlock c;
      c.nominal = b.length;
      c.written_places = b.written_places;
      c.row = b.line;
      s.certificate.blocks.push_back(c);
    }
    s.options.max_blocks = 6;
    if (std::string(file) == "INCH81W.DAT") {
      s.options.wear_given = true;
      s.options.wear = {5, 2};
    }
    s.options.tolerance = {1, 4};
    ASSERT_TRUE(prepare(&s));
    Solver plain(s.prepared.lengths, s.prepared.places, s.prepared.wear, 6, 1 << 24, 200000);
    CalibratedSolver solver(s.inventory, 6, 1 << 24, 200000);
    std::mt19937 rng(81);
    std::vector<Stack> expected;
    std::vector<CalibratedStack> got;
    for (int k = 0; k < 300; ++k) {
      const Query q{std::uniform_int_distribution<std::int64_t>(1000, 150000)(rng), k % 2, 4};
      const int count = k % 3 == 0 ? 1 : 5;
      plain.solve(q, count, &expected);
      solver.solve(q, count, &got);
      ASSERT_EQ(got.size(), expected.size()) << q.size;
      for (std::size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].stack.count, expected[i].count) << q.size;
        for (int b = 0; b < got[i].stack.count; ++b) ASSERT_EQ(got[i].stack.blocks[b], expected[i].blocks[b]);
        ASSERT_EQ(got[i].stack.total, expected[i].total);
        ASSERT_EQ(got[i].calibrated, expected[i].total);
        ASSERT_EQ(got[i].calibrated_deviation, expected[i].deviation);
      }
    }
  }
}

}  // namespace
}  // namespace gagestack
