#include "gagestack/search/ruled_states.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace gagestack {
namespace {

std::string key_of(std::initializer_list<unsigned __int128> numbers) {
  std::string key;
  for (unsigned __int128 n : numbers) pack_number(n, &key);
  return key;
}

TEST(RuledStatesTest, KeepsEveryStateWithItsBudgetAndTellsKeysApart) {
  RuledStates states(64u << 20);
  // Keys that differ only in how their numbers split (1,128 against
  // 129 ... in bytes) and in their counts of numbers, and a great many
  // more, so that the table grows past its first size.
  const __int128 huge = static_cast<__int128>(1) << 100;
  std::vector<std::string> keys = {key_of({1, 128}), key_of({129}), key_of({1}), key_of({1, 0}),
                                   key_of({0, 1}), key_of({huge})};
  std::mt19937_64 rng(7);
  for (int i = 0; i < 20000; ++i) keys.push_back(key_of({rng() % 50, rng() % 100000, rng() % 11}));
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  for (std::size_t i = 0; i < keys.size(); ++i)
    ASSERT_TRUE(states.put(keys[i], Ruled{static_cast<int>(i % 100), huge + static_cast<__int128>(i)}));
  for (std::size_t i = 0; i < keys.size(); ++i) {
    Ruled r;
    ASSERT_TRUE(states.find(keys[i], &r)) << i;
    EXPECT_EQ(r.blocks, static_cast<int>(i % 100));
    EXPECT_TRUE(r.deviation == huge + static_cast<__int128>(i));
  }
  Ruled r;
  EXPECT_FALSE(states.find(key_of({3, 3, 3, 3}), &r));
  // A state ruled out again, for a larger budget, keeps the larger.
  ASSERT_TRUE(states.put(keys[0], Ruled{1000, huge * 4}));
  ASSERT_TRUE(states.find(keys[0], &r));
  EXPECT_EQ(r.blocks, 1000);
  EXPECT_TRUE(r.deviation == huge * 4);
  states.clear();
  EXPECT_FALSE(states.find(keys[0], &r));
  EXPECT_EQ(states.bytes(), 0u);
}

TEST(RuledStatesTest, StaysWithinItsCapAndStillFindsWhatItKept) {
  const std::size_t cap = 100000;
  RuledStates states(cap);
  int kept = 0;
  for (unsigned i = 0; i < 100000; ++i) {
    if (!states.put(key_of({i, i * 7}), Ruled{1, 0})) break;
    ++kept;
  }
  EXPECT_GT(kept, 1000);
  EXPECT_LT(kept, 100000);
  EXPECT_LE(states.bytes(), cap);
  Ruled r;
  for (unsigned i = 0; i < static_cast<unsigned>(kept); ++i) ASSERT_TRUE(states.find(key_of({i, i * 7}), &r)) << i;
  EXPECT_FALSE(states.find(key_of({static_cast<unsigned>(kept), kept * 7u}), &r));
}

}  // namespace
}  // namespace gagestack
