#include "gagestack/search/skip_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace gagestack {
namespace {

struct Or {
  std::uint16_t operator()(std::uint16_t a, std::uint16_t b) const { return a | b; }
};

// Against a plain scan: arrays of up to three levels and a part of one
// more, with the property rare, common or nowhere, and ranges of every
// kind (empty, reversed, past the end).
TEST(SkipIndexTest, FindsWhatAScanFinds) {
  std::mt19937 rng(3);
  for (int round = 0; round < 300; ++round) {
    const std::size_t n = round < 10 ? round : rng() % (round % 3 == 0 ? 300000 : 5000);
    const unsigned rarity = 1 + rng() % 20000;
    std::vector<std::uint16_t> a(n);
    for (auto& v : a) v = rng() % rarity == 0 ? static_cast<std::uint16_t>(1u << (rng() % 3)) : 0;
    SkipIndex<std::uint16_t, Or> index;
    index.build(a.data(), a.size());
    for (int q = 0; q < 50; ++q) {
      const int bit = rng() % 3;
      const auto has = [bit](std::uint16_t v) { return (v >> bit) & 1; };
      const std::size_t from = rng() % (n + 2), to = rng() % 3 == 0 ? from + rng() % 100 : rng() % (n + 2);
      std::size_t first = SkipIndex<std::uint16_t, Or>::kNone, last = first;
      for (std::size_t p = from; p <= to && p < n; ++p)
        if (has(a[p])) {
          if (first == SkipIndex<std::uint16_t, Or>::kNone) first = p;
          last = p;
        }
      ASSERT_EQ(index.first(from, to, has), first) << "n " << n << " [" << from << ", " << to << "]";
      ASSERT_EQ(index.last(from, to, has), last) << "n " << n << " [" << from << ", " << to << "]";
    }
  }
}

}  // namespace
}  // namespace gagestack
