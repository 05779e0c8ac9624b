// The driver of the modes that answer items: sizes, angles, groups.  The
// items are the operands (each one, or all of them as one item) or, when
// there are none, the lines of standard input; each is read, answered and
// written in order, and an item that cannot be read is told in its place
// among the answers.
//
// A mode is a class with:
//   using Item = ...;                     // an item read
//   bool operands_together() const;       // the operands are one item
//   std::vector<std::string_view> words(std::string_view line) const;
//                                         // a line's words: it, or its words
//   std::string read(const std::vector<std::string_view>& words, std::string_view shown, bool too_long, Item* item);
//                                         // empty, or the message for the user
//   std::int64_t reach(const Item& item) const;  // how far the table must reach
//   void start(Solver& solver, Answers* answers);   // before the first answer
//                                         // (or start(Answers*): a mode that
//                                         // answers from tables of its own,
//                                         // and no solver of lengths is built)
//   int answer(const Item& item, std::string_view shown, Answers* answers);
//                                         // 0, 1 none made, 2 after a message
// `shown` is the item as the user gave it: an operand, the operands with
// blanks between, or the line.
#ifndef GAGESTACK_MODES_DRIVER_H_
#define GAGESTACK_MODES_DRIVER_H_

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gagestack/command/lines.h"
#include "gagestack/command/options.h"
#include "gagestack/inventory/prepared.h"
#include "gagestack/modes/writing.h"
#include "gagestack/search/solver.h"

namespace gagestack {

// Answers the operands, or when there are none each line of `lines` that
// is not blank (may be null).  Returns the exit status: 0 when every item
// is answered with a stack, 1 when some has none, 2 after a message (an
// item that cannot be read or answered, or input that cannot be read).
template <class Mode>
int drive(Mode& mode, const Options& options, const PreparedInventory& inventory,
          const std::vector<std::string>& operands, LineSource* lines, Output* out) {
  using Item = typename Mode::Item;
  struct Given {
    std::string shown;
    std::string error;  // empty: read
    Item item;
  };
  int status = 0;
  Answers answers(out);
  // The operands are all read first, so that the table need reach no
  // further than they do; their messages still come in order.
  std::vector<Given> given;
  const auto read_operand = [&](const std::vector<std::string_view>& words, std::string shown) {
    Given& g = given.emplace_back();
    g.shown = std::move(shown);
    g.error = mode.read(words, g.shown, false, &g.item);
  };
  if (operands.empty()) {
  } else if (mode.operands_together()) {
    std::string shown;
    for (const std::string& o : operands) shown += (shown.empty() ? "" : " ") + o;
    read_operand(std::vector<std::string_view>(operands.begin(), operands.end()), shown);
  } else {
    for (const std::string& o : operands) read_operand({o}, o);
  }
  std::int64_t largest = 0;
  for (const Given& g : given)
    if (g.error.empty()) largest = std::max(largest, mode.reach(g.item));
  std::optional<Solver> solver;
  constexpr bool kOwnTables = requires(Mode& m, Answers* a) { m.start(a); };
  if constexpr (kOwnTables) {
    mode.start(&answers);
  } else {
    solver.emplace(inventory.lengths, inventory.places, inventory.wear, options.max_blocks, kTableBytes, largest);
    mode.start(*solver, &answers);
  }
  // Each answer, or the message why there is none.
  const auto answer = [&](const Item& item, std::string_view shown, const std::string& error) {
    if (error.empty()) {
      status = std::max(status, mode.answer(item, shown, &answers));
    } else {
      answers.message(error);
      status = 2;
    }
  };
  // Output that cannot be written (a closed pipe, with SIGPIPE ignored as
  // some callers leave it, or on Windows) ends the run: the answers would
  // go nowhere, and standard input may never end.
  if (!operands.empty()) {
    for (std::size_t i = 0; i < given.size() && !answers.failed(); ++i)
      answer(given[i].item, given[i].shown, given[i].error);
  } else if (lines) {
    Item item;
    std::string line;
    bool too_long;
    while (!answers.failed() && lines->next(&line, &too_long)) {
      const std::string_view text = trim_line(line);
      if (text.empty()) continue;
      const std::string error = mode.read(mode.words(text), text, too_long, &item);
      if (error.empty() && solver) solver->reserve(mode.reach(item));
      answer(item, text, error);
      // A line a person typed is answered at once.
      if (lines->typed()) answers.reach_user();
    }
    if (!lines->error().empty()) {
      answers.message("standard input: " + lines->error());
      status = 2;
    }
  }
  answers.flush();
  return status;
}

}  // namespace gagestack

#endif  // GAGESTACK_MODES_DRIVER_H_
