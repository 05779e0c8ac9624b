#include "gagestack/command/options.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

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

}  // namespace
}  // namespace gagestack
