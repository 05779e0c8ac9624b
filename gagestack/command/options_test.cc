#include "gagestack/command/options.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace gagestack {
namespace {

// An option added to the table without its meaning in set_option, or with
// a name, letter or key another has, would be parsed as something else.
TEST(OptionTableTest, EachOptionIsItsOwnAndHasAMeaning) {
  std::set<std::string> names;
  std::set<char> letters;
  std::set<int> keys;
  for (const OptionDef& d : option_table()) {
    SCOPED_TRACE(d.name);
    EXPECT_TRUE(names.insert(d.name).second);
    EXPECT_TRUE(d.letter == 0 || letters.insert(d.letter).second);
    EXPECT_TRUE(keys.insert(d.key).second);
    EXPECT_EQ(find_option(d.name), &d);
    if (d.key == kHelp || d.key == kVersion) continue;  // the command's own, before any other
    Options o;
    std::string error;
    set_option(&o, d.key, d.takes_value ? "1" : nullptr, &error);
    EXPECT_EQ(error.find("unknown option"), std::string::npos) << error;
  }
  EXPECT_EQ(find_option("bogus"), nullptr);
}

// The options in order, then checked together: "" when taken, else the
// message.
std::string given(Options* o, const std::vector<std::pair<int, const char*>>& options) {
  std::string error;
  for (const auto& [key, value] : options)
    if (!set_option(o, key, value, &error)) return error;
  return check_options(*o, &error) ? "" : error;
}

// With --angle-blocks, -n -t --without and --range are angles wherever
// --angle-blocks stands among the options; without it, the same values
// are refused as lengths are.  The options angle blocks do not take are
// refused by the table's rule.
TEST(OptionsTest, AngleBlocksReadTheirOptionsAsAngles) {
  const std::pair<std::vector<std::pair<int, const char*>>, std::string> cases[] = {
      {{{kTolerance, "5s"}, {kAngleBlocks, nullptr}}, ""},
      {{{kAngleBlocks, nullptr}, {kTolerance, "5s"}}, ""},
      {{{kTolerance, "5s"}}, "--tolerance: '5s': not a decimal number"},
      {{{kTolerance, "5s"}, {kMaxBlocks, "x"}}, "--tolerance: '5s': not a decimal number"},
      {{{kWear, "1d"}, {kMaxBlocks, "x"}}, "--wear: '1d': not a decimal number"},
      {{{kMaxBlocks, "15"}, {kAngleBlocks, nullptr}}, ""},
      {{{kMaxBlocks, "15"}}, "--max-blocks: '15' is not a whole number from 1 to 10"},
      {{{kAngleBlocks, nullptr}, {kMaxBlocks, "21"}}, "--max-blocks: '21' is not a whole number from 1 to 20"},
      {{{kTolerance, "x"}, {kAngleBlocks, nullptr}}, "--tolerance: 'x': not an angle"},
      {{{kWithout, "1d,5m"}, {kAngleBlocks, nullptr}}, ""},
      {{{kAngleBlocks, nullptr}, {kWithout, "0s"}}, "--without: '0s': not a positive angle"},
      {{{kAngleBlocks, nullptr}, {kCoverage, nullptr}, {kRange, "1d:1d0m5s"}}, ""},
      {{{kAngleBlocks, nullptr}, {kCoverage, nullptr}, {kRange, "1:2"}}, ""},
      {{{kAngleBlocks, nullptr}, {kCoverage, nullptr}, {kRange, "1:30:2:00"}},
       "--range: '1:30:2:00': FROM:TO can be read more than one way (write the angles as 12d30m15s)"},
      {{{kAngleBlocks, nullptr}, {kCoverage, nullptr}, {kRange, "2d:1d"}}, "--range: '2d:1d': FROM is more than TO"},
      {{{kAngleBlocks, nullptr}, {kWear, "1"}}, "--wear cannot be given with --angle-blocks"},
      {{{kWear, "1"}, {kAngleBlocks, nullptr}}, "--wear cannot be given with --angle-blocks"},
      {{{kAngleBlocks, nullptr}, {kTogether, nullptr}}, "--together cannot be given with --angle-blocks"},
      {{{kSine, "5"}, {kAngleBlocks, nullptr}}, "--sine cannot be given with --angle-blocks"},
      {{{kAngleBlocks, nullptr}, {kCoverage, nullptr}, {kAlternatives, "1"}},
       "--alternatives cannot be given with --coverage"},
      {{{kAngleBlocks, nullptr}, {kCoverage, nullptr}, {kTolerance, "0"}}, "--tolerance cannot be given with --coverage"},
      {{{kSuggest, "1"}, {kCatalogue, "C"}, {kAngleBlocks, nullptr}}, "--suggest cannot be given with --angle-blocks"},
  };
  for (const auto& [options, want] : cases) {
    Options o;
    EXPECT_EQ(given(&o, options), want) << (options.front().second ? options.front().second : "");
  }
  Options o;
  ASSERT_EQ(given(&o, {{kWithout, "1d,30m"}, {kRange, "1:30:15:2d"}, {kAngleBlocks, nullptr}, {kCoverage, nullptr}}),
            "");
  EXPECT_EQ(o.max_blocks, 20);
  ASSERT_EQ(o.without.size(), 2u);
  EXPECT_EQ(exact_text(o.without[1]), "1800");
  EXPECT_EQ(exact_text(o.range_from), "5415");
  EXPECT_EQ(exact_text(o.range_to), "7200");
  EXPECT_EQ(mode_of(o), kAngleCoverageMode);
  Options items;
  ASSERT_EQ(given(&items, {{kTolerance, "1m30s"}, {kMaxBlocks, "7"}, {kAngleBlocks, nullptr}}), "");
  EXPECT_EQ(exact_text(items.tolerance), "90");
  EXPECT_EQ(items.max_blocks, 7);
  EXPECT_EQ(mode_of(items), kAngleBlocksMode);
}

}  // namespace
}  // namespace gagestack
