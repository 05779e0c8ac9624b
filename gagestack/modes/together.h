// Stacks made together (--together): the sizes of a group made at the same
// time from the one inventory, no block in two stacks.
#ifndef GAGESTACK_MODES_TOGETHER_H_
#define GAGESTACK_MODES_TOGETHER_H_

#include <string>
#include <vector>

#include "gagestack/command/lines.h"
#include "gagestack/command/options.h"
#include "gagestack/command/output.h"
#include "gagestack/inventory/prepared.h"

namespace gagestack {

// The mode: the operands are one group, or each line of `lines` is one,
// its sizes (or with --sine angles) separated by blanks.  Returns the exit
// status: 0 when every group is made, 1 when some cannot be, 2 after a bad
// group or a read error, else 3 when some group's search stopped at the
// time limit.
int answer_groups(const Options& options, const PreparedInventory& inventory, const std::vector<std::string>& operands,
                  LineSource* lines, Output* out);

}  // namespace gagestack

#endif  // GAGESTACK_MODES_TOGETHER_H_
