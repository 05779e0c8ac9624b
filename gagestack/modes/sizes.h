// The plain mode: the stacks for each size, given as operands or one a
// line.
#ifndef GAGESTACK_MODES_SIZES_H_
#define GAGESTACK_MODES_SIZES_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "gagestack/numbers/decimal.h"
#include "gagestack/command/lines.h"
#include "gagestack/command/options.h"
#include "gagestack/command/output.h"
#include "gagestack/inventory/prepared.h"
#include "gagestack/search/solver.h"

namespace gagestack {

struct Size {
  Decimal value;  // as given
  Query query;
};

// Reads a size as given and puts it in the query's units: nullptr, or
// what is wrong with it in a few words.  `too_long`: more of the line
// followed `text` than was kept of it.
const char* read_size(std::string_view text, bool too_long, int inventory_places, const Decimal& tolerance,
                      Size* out);

// How far the solver's table must reach, in the inventory's units, to
// answer `query`: its largest total within the tolerance, rounded up.
std::int64_t reach_of(const Query& query, int inventory_places);

// The start of an input as a message shows it: cut short, control
// characters as '?'.
std::string shown_input(std::string_view text);

// Answers the operands, or when there are none each line of `lines`.
// Returns the exit status: 0 when every size has a stack, 1 when some has
// none, 2 after a bad size or a read error.
int answer_sizes(const Options& options, const PreparedInventory& inventory, const std::vector<std::string>& operands,
                 LineSource* lines, Output* out);

// Hands each line of `lines` that is not blank, trimmed, to `take` (with
// whether it was too long to keep whole), as long as the answers can be
// written; after a line a person typed, its answers reach them at once.
// Returns false after telling the user when the input could not be read.
bool answer_lines(LineSource* lines, Writer* writer, Output* out,
                  const std::function<void(std::string_view text, bool too_long)>& take);

// The layout of the answers for the options and inventory.
Layout layout_for(const Options& options, const PreparedInventory& inventory);

}  // namespace gagestack

#endif  // GAGESTACK_MODES_SIZES_H_
