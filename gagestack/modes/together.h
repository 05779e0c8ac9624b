// Stacks made together (--together): the sizes of a group made at the same
// time from the one inventory, no block in two stacks.
#ifndef GAGESTACK_MODES_TOGETHER_H_
#define GAGESTACK_MODES_TOGETHER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gagestack/command/lines.h"
#include "gagestack/command/options.h"
#include "gagestack/command/output.h"
#include "gagestack/inventory/prepared.h"
#include "gagestack/modes/certificate.h"
#include "gagestack/modes/writing.h"
#include "gagestack/search/solver.h"
#include "gagestack/search/together_walk.h"

namespace gagestack {

// A group read: each size (or angle) with its query, in the group's places.
struct Group {
  std::vector<Decimal> sizes;
  std::vector<Query> queries;
  std::vector<AngleAnswer> angles;  // with --sine
};

// A group's record: the sizes (with the angles when they are angles) and
// one stack for each size, or none when the group cannot be made; `number`
// counts the groups from 1; with a certificate each stack's figures.
// `proven`: false when the search stopped at its time limit, the stacks
// then the best found so far (none: none was found).
void write_group(const StackStyle& style, std::string* out, const Group& group, int number,
                 const std::vector<Stack>& stacks, const std::vector<CertificateFigures>* figures = nullptr,
                 bool proven = true);

// The mode as the driver runs it (modes/driver.h): the operands are one
// group, or each line is one, its sizes (or with --sine angles) separated
// by blanks.
class GroupsMode {
 public:
  using Item = Group;
  GroupsMode(const Options& options, const PreparedInventory& inventory);

  bool operands_together() const { return true; }
  std::vector<std::string_view> words(std::string_view line) const;
  std::string read(const std::vector<std::string_view>& words, std::string_view shown, bool too_long, Group* group);
  std::int64_t reach(const Group& group) const;
  void start(Solver& solver, Answers* answers);
  int answer(const Group& group, std::string_view shown, Answers* answers);
  // Whether some group's search stopped at the time limit.
  bool stopped() const { return stopped_; }

 private:
  const Options& options_;
  const PreparedInventory& inventory_;
  StackStyle style_;
  int height_places_;  // with --sine
  std::optional<TogetherWalk> walk_;
  std::optional<CertificateAnswers> certificate_;  // with a certificate
  int groups_ = 0;  // answered so far
  std::vector<Stack> stacks_;
  bool stopped_ = false;
};

// The mode: the operands are one group, or each line of `lines` is one.
// Returns the exit status: 0 when every group is made, 1 when some cannot
// be, 2 after a bad group or a read error, else 3 when some group's search
// stopped at the time limit.
int answer_groups(const Options& options, const PreparedInventory& inventory, const std::vector<std::string>& operands,
                  LineSource* lines, Output* out);

}  // namespace gagestack

#endif  // GAGESTACK_MODES_TOGETHER_H_
