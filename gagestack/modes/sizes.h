// The plain mode: the stacks for each size, given as operands or one a
// line.  Also what the other modes of items read and write as sizes do: a
// size read into a query, how far the table must reach for it, a size's
// record (which an angle's record is, headed by its angle).
#ifndef GAGESTACK_MODES_SIZES_H_
#define GAGESTACK_MODES_SIZES_H_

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
#include "gagestack/numbers/decimal.h"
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

// A size's record: the size and its stacks (none: no stack within the
// limits), with the angle it is the height of when `angle` is not null,
// and with a certificate each stack's figures.
void write_size(const StackStyle& style, std::string* out, const Decimal& size, const Query& query,
                const std::vector<Stack>& stacks, const AngleAnswer* angle,
                const std::vector<CertificateFigures>* figures = nullptr);

// The mode as the driver runs it (modes/driver.h).
class SizesMode {
 public:
  using Item = Size;
  SizesMode(const Options& options, const PreparedInventory& inventory);

  bool operands_together() const { return false; }
  std::vector<std::string_view> words(std::string_view line) const { return {line}; }
  std::string read(const std::vector<std::string_view>& words, std::string_view shown, bool too_long, Size* size);
  std::int64_t reach(const Size& size) const { return reach_of(size.query, inventory_.places); }
  void start(Solver& solver, Answers* answers);
  int answer(const Size& size, std::string_view shown, Answers* answers);

 private:
  const Options& options_;
  const PreparedInventory& inventory_;
  StackStyle style_;
  Solver* solver_ = nullptr;
  std::optional<CertificateAnswers> certificate_;  // with a certificate
  std::vector<Stack> stacks_;
};

// Answers the operands, or when there are none each line of `lines`.
// Returns the exit status: 0 when every size has a stack, 1 when some has
// none, 2 after a bad size or a read error.
int answer_sizes(const Options& options, const PreparedInventory& inventory, const std::vector<std::string>& operands,
                 LineSource* lines, Output* out);

}  // namespace gagestack

#endif  // GAGESTACK_MODES_SIZES_H_
