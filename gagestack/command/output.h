// The answers, as text for a person, one JSON object a line, or CSV rows,
// gathered in a buffer and written in large pieces.
#ifndef GAGESTACK_COMMAND_OUTPUT_H_
#define GAGESTACK_COMMAND_OUTPUT_H_

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "gagestack/numbers/decimal.h"
#include "gagestack/search/solver.h"

namespace gagestack {

enum class Format { kText, kJson, kCsv };

struct Layout {
  Format format = Format::kText;
  int inventory_places = 0;  // the places the stacks' block lengths are in
  int max_blocks = 5;
  bool numbered = false;     // alternatives asked for: number the stacks
  bool wear = false;
  Decimal wear_length;       // each wear block
  Decimal tolerance;

  // Setups.
  bool sine = false;          // angles on a sine bar of length sine_length
  Decimal sine_length;
  bool together = false;      // groups made together
  bool temperature = false;   // each stack's length at this temperature
  Decimal temperature_c;
  Decimal expansion;
};

// Setups: what the answer to an angle adds to that of its height.
struct AngleAnswer {
  std::string given;        // the angle as given
  long double seconds = 0;  // the angle in seconds of arc
  std::int64_t bar = 0;     // the sine bar in units of the query's places
};

// Where a run's answers and messages go: standard output and standard
// error for the command, two strings for the page.
class Output {
 public:
  virtual ~Output() = default;
  // Answers, as they are to be written.
  virtual void answers(std::string_view text) = 0;
  // A message for the user, without the program's name and the newline;
  // it comes out after every answer written before it.
  virtual void message(std::string_view text) = 0;
  // The answers cannot be written (a closed pipe): the run ends.
  virtual bool failed() { return false; }
  // The answers written so far reach the user now (a person typing).
  virtual void flush() {}
};

// Output into two strings, as the command would write them.
class StringOutput : public Output {
 public:
  void answers(std::string_view text) override { out.append(text); }
  void message(std::string_view text) override {
    messages.append("gagestack: ").append(text).append("\n");
  }
  std::string out, messages;
};

// ---- The coverage mode's records ----

// What a set makes over a range of sizes, every size in units of
// 10^-places, the grid's step.
struct CoverageRecord {
  int places = 0;
  std::int64_t from = 0, to = 0;  // the range, both ends in it
  std::int64_t sizes = 0;         // sizes on the grid from `from` to `to`
  int max_blocks = 5;
  std::vector<std::int64_t> by_blocks;  // [k - 1]: the sizes whose fewest is k
  std::int64_t not_made = 0;            // the sizes no stack of at most max_blocks makes
  bool run = false;                     // some size is made: the longest run of them
  std::int64_t run_from = 0, run_to = 0;
  std::vector<std::int64_t> first_not_made;  // the first few, in order
  // With --without: the blocks taken out, and against the whole inventory
  // the sizes still made with more blocks and those no longer made.
  bool compared = false;
  std::vector<Decimal> without;
  std::int64_t now_more = 0, now_not_made = 0;
  std::vector<std::int64_t> first_now_more, first_now_not_made;
  // With --suggest: the blocks to add, in the order chosen.
  bool suggested = false;
  std::vector<Decimal> add;
  bool exact = false;  // every catalogue line tried; else one block at a time
  std::int64_t made_before = 0, made_after = 0;
};

class Writer {
 public:
  // `out` may be null: the answers are then only kept (pending()).
  Writer(const Layout& layout, Output* out) : layout_(layout), out_(out) {}
  ~Writer() { flush(); }

  // The CSV header; nothing for the other formats.
  void start();
  // One size and its stacks (none: no stack within the limits).
  void write(const Decimal& size, const Query& query, const std::vector<Stack>& stacks);
  void flush();
  // A message, after the answers before it.
  void message(std::string_view text);

  // Setups.  An angle: its height and the stacks for it.
  void write_angle(const AngleAnswer& angle, const Decimal& height, const Query& query,
                   const std::vector<Stack>& stacks);
  // A group made together: the sizes with their queries (of the same
  // places), the angles when they are angles, and one stack for each
  // size, or none when the group cannot be made.  `proven`: false when
  // the search stopped at its time limit, the stacks then the best found
  // so far (none: none was found).
  void write_group(const std::vector<Decimal>& sizes, const std::vector<Query>& queries,
                   const std::vector<AngleAnswer>* angles, const std::vector<Stack>& stacks,
                   bool proven = true);
  // What is written and not yet flushed.
  const std::string& pending() const { return buf_; }

  // The coverage mode: the report; or with --list the CSV header, then each
  // size with its fewest blocks (0: none).
  void coverage(const CoverageRecord& r);
  void coverage_list_start();
  void coverage_size(std::int64_t size, int places, int blocks);

 private:
  void text(const Decimal& size, const Query& query, const std::vector<Stack>& stacks);
  void json(const Decimal& size, const Query& query, const std::vector<Stack>& stacks);
  void csv(const Decimal& size, const Query& query, const std::vector<Stack>& stacks);
  // The blocks of `s`, longest first, exactly, with `separator` between.
  void blocks(const Stack& s, const char* separator);
  void coverage_text(const CoverageRecord& r);
  void coverage_json(const CoverageRecord& r);
  void coverage_csv(const CoverageRecord& r);
  // Sizes, exactly, with `separator` between.
  void exact_sizes(const std::vector<std::int64_t>& sizes, int places, const char* separator);
  // A stack's line of text, numbered from 1 when `number` is not 0; its
  // JSON fields; its CSV fields from the count on; those of no stack.
  void stack_text(const Stack& s, const Query& query, std::size_t number);
  void stack_json(const Stack& s, const Query& query);
  void stack_csv(const Stack& s, const Query& query);
  void no_stack_csv();
  // " within T" when there is a tolerance, in the places `p`.
  void within(const Query& query, int p);

  // Setups: the header, when the run has one of its own; what an angle and
  // a temperature add to a stack; the angle of the record being written,
  // if any; a group's records.
  bool setups_header();
  void setups_text(const Stack& s, const Query& query);
  void setups_json(const Stack& s, const Query& query);
  void setups_csv(const Stack& s, const Query& query);
  void angle_json_head(const AngleAnswer& angle);
  void angle_csv_lead(const AngleAnswer& angle);
  void group_text(const std::vector<Decimal>& sizes, const std::vector<Query>& queries,
                  const std::vector<AngleAnswer>* angles, const std::vector<Stack>& stacks, bool proven);
  void group_json(const std::vector<Decimal>& sizes, const std::vector<Query>& queries,
                  const std::vector<AngleAnswer>* angles, const std::vector<Stack>& stacks, bool proven);
  void group_csv(const std::vector<Decimal>& sizes, const std::vector<Query>& queries,
                 const std::vector<AngleAnswer>* angles, const std::vector<Stack>& stacks, bool proven);
  const AngleAnswer* angle_ = nullptr;
  int group_number_ = 0;

  Layout layout_;
  Output* out_;
  std::string buf_;
};

}  // namespace gagestack

#endif  // GAGESTACK_COMMAND_OUTPUT_H_
