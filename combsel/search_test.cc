#include "combsel/search.h"

#include <gtest/gtest.h>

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
  double size;
  std::vector<int> ix;        // indices met, in order; empty for none
  const char* passes;
};

const Case kCases[] = {
    {{0.5, 0.3, 0.2, 0.1}, 0.6, {0, 3}, "12"},
    {{0.5, 0.4, 0.3, 0.2, 0.1}, 0.7, {0, 3}, "12"},
    {{0.1, 0.1, 0.05}, 0.2, {0, 1}, "12"},
    {{0.5, -0.2}, 0.3, {1, 0}, "12"},       // the cut passes over (0, 1)
    {{0.5, 0.3, 0.3}, 0.3, {1}, "1"},        // the first such entry
    {{1, 1, 1, 1, 1, 1}, 6.0, {}, "12345"},  // six blocks are too many
    {{1, 1, 1, 1, 1}, 5.0, {0, 1, 2, 3, 4}, "12345"},
    {{0.4, 0.3}, 0.2, {}, "12345"},         // more passes than blocks
    {{0.0}, 0.0, {0}, "1"},                  // the empty table's entry 0
    {{0.30000002}, 0.3, {}, "12345"},       // 2e-8 is not within the tolerance
    {{0.300000005}, 0.3, {0}, "1"},
};

TEST(LiteralSearch, WorkedCases) {
  for (const auto& c : kCases) {
    passes.clear();
    const int n = c.table.size() == 1 && c.table[0] == 0.0 && c.size == 0.0 ? 0 : static_cast<int>(c.table.size());
    const Outcome out = literal_search(c.table.data(), n, c.size, record, no_key);
    EXPECT_EQ(out.kind, c.ix.empty() ? Outcome::kNone : Outcome::kFound) << c.size;
    EXPECT_EQ(std::vector<int>(out.ix, out.ix + out.k), c.ix) << c.size;
    EXPECT_EQ(passes, c.passes) << c.size;
  }
}

TEST(LiteralSearch, AKeyStopsTheFirstPass) {
  const double table[] = {0.5, 0.1};
  passes.clear();
  EXPECT_EQ(literal_search(table, 2, 0.6, record, key).kind, Outcome::kStopped);
  EXPECT_EQ(passes, "1");
}

}  // namespace
}  // namespace combsel
