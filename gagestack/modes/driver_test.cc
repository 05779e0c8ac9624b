#include "gagestack/modes/driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gagestack {
namespace {

// Answers and messages in the one order the user sees them.
class SeenOutput : public Output {
 public:
  void answers(std::string_view text) override { seen.append(text); }
  void message(std::string_view text) override { seen.append("! ").append(text).append("\n"); }
  std::string seen;
};

// A mode whose items are words: "bad" cannot be read, "none" has no
// stack, and each answer tells how far the table reached for it.
class WordsMode {
 public:
  using Item = std::string;
  explicit WordsMode(bool together) : together_(together) {}
  bool operands_together() const { return together_; }
  std::vector<std::string_view> words(std::string_view line) const { return {line}; }
  std::string read(const std::vector<std::string_view>& words, std::string_view shown, bool too_long, Item* item) {
    item->clear();
    for (std::string_view w : words) {
      if (w == "bad") return "bad item '" + std::string(shown) + "'" + (too_long ? " (too long)" : "");
      item->append(item->empty() ? "" : "+").append(w);
    }
    return {};
  }
  std::int64_t reach(const Item& item) const { return static_cast<std::int64_t>(item.size()); }
  void start(Solver&, Answers* answers) { answers->text() += "header\n"; }
  int answer(const Item& item, std::string_view shown, Answers* answers) {
    answers->text() += item + " (" + std::string(shown) + ")\n";
    return item == "none" ? 1 : 0;
  }
 private:
  bool together_;
};

struct Driven {
  int status;
  std::string seen;
};

Driven drive_words(bool together, const std::vector<std::string>& operands, std::string_view input) {
  Options options;
  PreparedInventory inventory;
  inventory.lengths = {1, 2};
  WordsMode mode(together);
  TextLines lines(input);
  SeenOutput out;
  const int status = drive(mode, options, inventory, operands, &lines, &out);
  return {status, out.seen};
}

// Each item is answered in order, one that cannot be read is told in its
// place, and the status is the worst: 2 after a message, else 1 when some
// item has no stack.
TEST(DriverTest, ItemsInOrderWithTheirMessages) {
  const struct {
    bool together;
    std::vector<std::string> operands;
    std::string input;
    int status;
    const char* seen;
  } cases[] = {
      {false, {"a", "none", "b"}, "ignored\n", 1, "header\na (a)\nnone (none)\nb (b)\n"},
      {false, {"a", "bad", "none"}, "", 2, "header\na (a)\n! bad item 'bad'\nnone (none)\n"},
      {false, {}, "a\n\n  bad \t\r\nnone\r\n", 2, "header\na (a)\n! bad item 'bad'\nnone (none)\n"},
      {false, {}, "", 0, "header\n"},
      // The operands as one item, shown as given with blanks between.
      {true, {"a", "b"}, "", 0, "header\na+b (a b)\n"},
      {true, {"a", "bad"}, "", 2, "header\n! bad item 'a bad'\n"},
      // A line too long to keep whole is read as such.
      {false, {}, "bad" + std::string(1100, ' ') + "x\n", 2,
       "header\n! bad item 'bad' (too long)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seen);
    const Driven r = drive_words(c.together, c.operands, c.input);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.seen, c.seen);
  }
}

}  // namespace
}  // namespace gagestack
