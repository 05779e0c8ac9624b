#include "combsel/search.h"

#include "combsel/blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include <string>
#include <vector>

namespace combsel {
namespace {

std::string passes;
void record(int k) { passes += std::to_string(k); }
bool no_key() { return false; }
bool key() { return true; }

struct Case {
  std::vector<double> table;  // longest first, as the reader leaves it
  int n;                      // blocks in use; the empty table still has entry 0
  double size;
  std::vector<int> ix;        // indices met, in order; empty for none
  const char* passes;
};

const Case kCases[] = {
    {{0.5, 0.3, 0.2, 0.1}, 4, 0.6, {0, 3}, "12"},
    {{0.5, 0.4, 0.3, 0.2, 0.1}, 5, 0.7, {0, 3}, "12"},
    {{0.1, 0.1, 0.05}, 3, 0.2, {0, 1}, "12"},
    {{0.5, -0.2}, 2, 0.3, {1, 0}, "12"},        // the cut passes over (0, 1)
    {{0.5, 0.3, 0.3}, 3, 0.3, {1}, "1"},         // the first such entry
    {{1, 1, 1, 1, 1, 1}, 6, 6.0, {}, "12345"},   // six blocks are too many
    {{1, 1, 1, 1, 1}, 5, 5.0, {0, 1, 2, 3, 4}, "12345"},
    {{0.4, 0.3}, 2, 0.2, {}, "12345"},          // more passes than blocks
    {{0.0}, 0, 0.0, {0}, "1"},                   // the empty table's entry 0
    {{0.30000002}, 1, 0.3, {}, "12345"},        // 2e-8 is not within the tolerance
    {{0.300000005}, 1, 0.3, {0}, "1"},
};

struct Named {
  const char* name;
  Outcome (*search)(const double*, int, double, PassHook, KeyTest);
};
const Named kSearches[] = {{"literal", literal_search}, {"fast", fast_search}};

TEST(Search, WorkedCases) {
  for (const auto& s : kSearches) {
    for (const auto& c : kCases) {
      passes.clear();
      const Outcome out = s.search(c.table.data(), c.n, c.size, record, no_key);
      EXPECT_EQ(out.kind, c.ix.empty() ? Outcome::kNone : Outcome::kFound) << s.name << " " << c.size;
      EXPECT_EQ(std::vector<int>(out.ix, out.ix + out.k), c.ix) << s.name << " " << c.size;
      EXPECT_EQ(passes, c.passes) << s.name << " " << c.size;
    }
  }
}

TEST(Search, AKeyStopsTheFirstPass) {
  const double table[] = {0.5, 0.1};
  for (const auto& s : kSearches) {
    passes.clear();
    EXPECT_EQ(s.search(table, 2, 0.6, record, key).kind, Outcome::kStopped) << s.name;
    EXPECT_EQ(passes, "1") << s.name;
  }
}

// A key that comes after the search has tested for one `key_after` times.
long long key_calls, key_after;
bool key_later() { return ++key_calls > key_after; }

TEST(Search, AKeyAtAnyPointStopsWithNoPartialResult) {
  // Searches that run through every pass, with the fast search's bound for
  // five blocks at work: a key at each of their key tests (within a pass,
  // between passes, inside the bound) must stop them, leaving nothing of
  // the arrangement they were on.
  const struct {
    std::vector<double> table;
    double size;
  } cases[] = {
      {{0.5, 0.4, 0.3, 0.2, 0.1}, 1.5},                                        // all five
      {{1.0, 0.9, 0.75, 0.5, 0.45, 0.3, 0.25, 0.2, 0.15, 0.12, 0.11, 0.1}, 2.7},  // five
      {{1.0, 0.9, 0.75, 0.5, 0.45, 0.3, 0.25, 0.2, 0.15, 0.12, 0.11, 0.1}, 3.0005},  // none
      {{0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.15, 0.1}, 0.95},             // two, after a cut
  };
  for (const auto& s : kSearches) {
    for (const auto& c : cases) {
      const int n = static_cast<int>(c.table.size());
      key_calls = 0;
      key_after = 1LL << 40;
      passes.clear();
      const Outcome whole = s.search(c.table.data(), n, c.size, record, key_later);
      const std::string whole_passes = passes;
      const long long total = key_calls;
      ASSERT_NE(whole.kind, Outcome::kStopped) << s.name << " " << c.size;
      std::vector<long long> stops;
      for (long long k = 0; k < std::min(total, 64LL); ++k) stops.push_back(k);
      for (long long j = 1; j < 64; ++j) stops.push_back(total - 1 - (total - 1) * j / 64);
      for (const long long k : stops) {
        key_calls = 0;
        key_after = k;
        passes.clear();
        const Outcome out = s.search(c.table.data(), n, c.size, record, key_later);
        EXPECT_EQ(out.kind, Outcome::kStopped) << s.name << " " << c.size << " key after " << k;
        EXPECT_EQ(out.k, 0) << s.name << " " << c.size << " key after " << k;
        EXPECT_EQ(std::vector<int>(out.ix, out.ix + kSlots), std::vector<int>(kSlots, 0))
            << s.name << " " << c.size << " key after " << k;
        EXPECT_EQ(key_calls, k + 1) << s.name << " " << c.size << " went on after the key";
        EXPECT_EQ(whole_passes.substr(0, passes.size()), passes) << s.name;
      }
    }
  }
}

TEST(FastSearch, NoneCarriesNoIndices) {
  // Found by fuzzing: partial arrangements of a search that met nothing
  // were left in the outcome.
  const double table[] = {555555555555555.0, 0.0, 0.0};
  const Outcome out = fast_search(table, 3, 555555555555555.06, record, no_key);
  EXPECT_EQ(out.kind, Outcome::kNone);
  EXPECT_EQ(std::vector<int>(out.ix, out.ix + kSlots), std::vector<int>(kSlots, 0));
}

// Lengths as a workshop has them, and some that are not: duplicates, five
// and six decimals, a few negative lengths, one far too long.
std::vector<double> random_table(std::mt19937& rng) {
  std::uniform_int_distribution<int> count(1, 20), kind(0, 19), ten_thousandths(1, 50000);
  std::vector<double> t(count(rng) <= 16 ? std::uniform_int_distribution<int>(1, 12)(rng) : count(rng));
  for (double& x : t) {
    const int k = kind(rng);
    if (k < 12) {
      x = ten_thousandths(rng) * 0.0001;
    } else if (k < 14) {
      x = std::uniform_int_distribution<int>(1, 5000000)(rng) * 0.000001;
    } else if (k < 15) {
      x = std::uniform_int_distribution<int>(1, 500000)(rng) * 0.00001;
    } else if (k < 16) {
      x = -std::uniform_int_distribution<int>(1, 20000)(rng) * 0.0001;
    } else if (k < 17) {
      x = 0.0;
    } else if (std::uniform_int_distribution<int>(0, 9)(rng) == 0) {
      // A mistyped length, far beyond the others.
      const double huge[] = {1e20, -1e20, 123456789012.0, -3e15, 1e200};
      x = huge[std::uniform_int_distribution<int>(0, 4)(rng)];
    } else {
      x = t[std::uniform_int_distribution<std::size_t>(0, t.size() - 1)(rng)];  // a duplicate
    }
  }
  std::sort(t.begin(), t.end(), std::greater<double>());
  return t;
}

double random_size(std::mt19937& rng, const std::vector<double>& t) {
  const int how = std::uniform_int_distribution<int>(0, 9)(rng);
  if (how == 0) return std::uniform_int_distribution<int>(-100, 200000)(rng) * 0.0001;
  std::vector<int> ix(t.size());
  for (std::size_t i = 0; i < ix.size(); ++i) ix[i] = static_cast<int>(i);
  std::shuffle(ix.begin(), ix.end(), rng);
  const int k = std::min<int>(std::uniform_int_distribution<int>(1, 6)(rng), static_cast<int>(t.size()));
  double size = 0;
  for (int i = 0; i < k; ++i) size += t[ix[i]];
  if (how == 1) size += 0.0001;
  if (how == 2) size -= 0.0001;
  if (how < 8) size = std::floor(size * 10000.0 + 0.5) * 0.0001;  // as combsel rounds
  return size;
}

// The reference search's outcome by a walk that leaves out, with an
// arrangement cut by the running sum, every arrangement that shares the cut
// part: those the reference search also cuts at the same place.  So it
// meets the reference's first match without visiting every arrangement,
// and can check the fast search on tables where the reference would take
// minutes.  The first differential test checks it against the reference.
struct CutWalk {
  const double* len;
  int n;
  double size;
  long long budget;  // arrangements and parts of them it may look at
  bool used[kMaxBlocks] = {};
  Outcome out = {};

  bool walk(int k, int depth, double sum) {
    for (int i = 0; i < n; ++i) {
      if (used[i] || --budget < 0) continue;
      const double next = sum + len[i];
      if (next - size > kTolerance) continue;
      out.ix[depth] = static_cast<std::int16_t>(i);
      if (depth == k - 1) {
        if (std::fabs(next - size) < kTolerance) return true;
        continue;
      }
      used[i] = true;
      if (walk(k, depth + 1, next)) return true;
      used[i] = false;
    }
    out.ix[depth] = 0;
    return false;
  }
};

// False when the walk ran out of its budget before it knew the outcome.
bool cut_walk(const double* len, int n, double size, long long budget, Outcome* out) {
  CutWalk w{len, n, size, budget};
  for (int k = 1; k <= kmax; ++k) {
    if (w.walk(k, 0, 0.0)) {
      w.out.kind = Outcome::kFound;
      w.out.k = static_cast<std::int16_t>(k);
      *out = w.out;
      return true;
    }
  }
  *out = Outcome{};
  return w.budget >= 0;
}

TEST(FastSearch, AgreesWithTheReferenceOnRandomTables) {
  std::mt19937 rng(20261212);
  int found = 0;
  for (int round = 0; round < 3000; ++round) {
    const std::vector<double> t = random_table(rng);
    const double size = random_size(rng, t);
    passes.clear();
    const Outcome want = literal_search(t.data(), static_cast<int>(t.size()), size, record, no_key);
    const std::string want_passes = passes;
    Outcome walked;
    ASSERT_TRUE(cut_walk(t.data(), static_cast<int>(t.size()), size, 1LL << 40, &walked));
    ASSERT_EQ(walked.kind, want.kind) << "round " << round;
    ASSERT_EQ(std::vector<int>(walked.ix, walked.ix + kSlots), std::vector<int>(want.ix, want.ix + kSlots))
        << "round " << round;
    passes.clear();
    const Outcome got = fast_search(t.data(), static_cast<int>(t.size()), size, record, no_key);
    ASSERT_EQ(got.kind, want.kind) << "round " << round << " size " << size;
    ASSERT_EQ(std::vector<int>(got.ix, got.ix + got.k), std::vector<int>(want.ix, want.ix + want.k))
        << "round " << round << " size " << size;
    ASSERT_EQ(passes, want_passes) << "round " << round;
    ASSERT_EQ(std::vector<int>(got.ix, got.ix + kSlots), std::vector<int>(want.ix, want.ix + kSlots))
        << "round " << round;
    found += want.kind == Outcome::kFound;
  }
  EXPECT_GT(found, 1000);  // the cases exercise matches, not only misses
}

TEST(FastSearch, AgreesWithTheReferenceOnLargerTables) {
  // 20 to 60 blocks, where the fast search's bounds leave out the most.  A
  // table whose reference outcome would take the walk more than its budget
  // (a size that five blocks cannot make, on many short blocks) is passed
  // over, to keep the test quick; enough of every outcome remain.
  std::mt19937 rng(60);
  int compared = 0, none = 0, deep = 0;
  for (int round = 0; round < 900; ++round) {
    std::vector<double> t = random_table(rng);
    const int n = std::uniform_int_distribution<int>(20, 60)(rng);
    while (static_cast<int>(t.size()) < n) {
      const std::vector<double> more = random_table(rng);
      t.insert(t.end(), more.begin(), more.end());
    }
    t.resize(n);
    std::sort(t.begin(), t.end(), std::greater<double>());
    // Half the sizes are sums of neighbours in the table (the longest, the
    // shortest, or anywhere) and their near misses: where the bounds are
    // closest to the size.
    double size = random_size(rng, t);
    if (std::uniform_int_distribution<int>(0, 1)(rng)) {
      const int k = std::uniform_int_distribution<int>(1, kmax)(rng);
      const int where = std::uniform_int_distribution<int>(0, 2)(rng);
      const int from = where == 0 ? 0 : where == 1 ? n - k : std::uniform_int_distribution<int>(0, n - k)(rng);
      size = 0;
      for (int i = from; i < from + k; ++i) size += t[i];
      size += std::uniform_int_distribution<int>(-1, 1)(rng) * 0.0001;
      size = std::floor(size * 10000.0 + 0.5) * 0.0001;
    }
    Outcome want;
    if (!cut_walk(t.data(), n, size, 200000, &want)) continue;
    const Outcome got = fast_search(t.data(), n, size, record, no_key);
    ASSERT_EQ(got.kind, want.kind) << "round " << round << " size " << size;
    ASSERT_EQ(std::vector<int>(got.ix, got.ix + kSlots), std::vector<int>(want.ix, want.ix + kSlots))
        << "round " << round << " size " << size;
    ++compared;
    none += want.kind == Outcome::kNone;
    deep += want.kind == Outcome::kFound && want.k >= 4;
  }
  EXPECT_GT(compared, 400);
  EXPECT_GT(none, 100);
  EXPECT_GT(deep, 30);
}

}  // namespace
}  // namespace combsel
