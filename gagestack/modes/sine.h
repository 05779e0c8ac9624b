// The sine bar mode (--sine=L): each operand or line of input is an angle,
// answered with the stacks of its height L × sin(angle).
#ifndef GAGESTACK_MODES_SINE_H_
#define GAGESTACK_MODES_SINE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gagestack/numbers/angle.h"
#include "gagestack/command/lines.h"
#include "gagestack/command/options.h"
#include "gagestack/command/output.h"
#include "gagestack/inventory/prepared.h"
#include "gagestack/modes/certificate.h"
#include "gagestack/modes/sizes.h"
#include "gagestack/modes/writing.h"

namespace gagestack {

// The place the heights are rounded to: the finest decimal place written
// in the inventory, the bar and the tolerance, trailing zeros counted (at
// most 9).
int height_places(const Options& options, const PreparedInventory& inventory);

struct AngleSize {
  AngleAnswer answer;  // as given, in seconds of arc, the bar
  Size height;         // the height as a size, and its query
};

// Reads an angle and makes its height a size: nullptr, or what is wrong in
// a few words.  `too_long` as for read_size.
const char* read_angle_size(std::string_view text, bool too_long, const Options& options,
                            const PreparedInventory& inventory, int places, AngleSize* out);

// The mode as the driver runs it (modes/driver.h).
class AnglesMode {
 public:
  using Item = AngleSize;
  AnglesMode(const Options& options, const PreparedInventory& inventory);

  bool operands_together() const { return false; }
  std::vector<std::string_view> words(std::string_view line) const { return {line}; }
  std::string read(const std::vector<std::string_view>& words, std::string_view shown, bool too_long,
                   AngleSize* angle);
  std::int64_t reach(const AngleSize& angle) const { return reach_of(angle.height.query, inventory_.places); }
  void start(Solver& solver, Answers* answers);
  int answer(const AngleSize& angle, std::string_view shown, Answers* answers);

 private:
  const Options& options_;
  const PreparedInventory& inventory_;
  StackStyle style_;
  int places_;  // of the heights
  Solver* solver_ = nullptr;
  std::optional<CertificateAnswers> certificate_;  // with a certificate
  std::vector<Stack> stacks_;
};

// Answers the angles of the operands, or when there are none of each line
// of `lines`.  Returns the exit status as answer_sizes does.
int answer_angles(const Options& options, const PreparedInventory& inventory, const std::vector<std::string>& operands,
                  LineSource* lines, Output* out);

}  // namespace gagestack

#endif  // GAGESTACK_MODES_SINE_H_
