/*
 * Turns a request into answers: an inventory is prepared from a block list or from a certificate's
 * remaining blocks, then one mode, chosen from the options, writes to the Output. Each failure
 * before a mode runs is reported as a message with exit status 2; otherwise the mode's own status
 * is returned. run_on_text wraps this whole path with text in and two strings out.
 */
#include "gagestack/command/run.h"

#include "gagestack/inventory/prepared.h"
#include "gagestack/modes/angle_blocks.h"
#include "gagestack/modes/angle_coverage.h"
#include "gagestack/modes/coverage.h"
#include "gagestack/modes/sine.h"
#include "gagestack/modes/sizes.h"
#include "gagestack/modes/together.h"

namespace gagestack {
namespace {

// Dispatches on mode_of(options); the two coverage modes work over the whole inventory, so
// operands are refused there with status 2, and any mode not listed answers sizes.
int run_prepared(const Options& options, const PreparedInventory& inventory, const std::vector<std::string>& operands,
                 LineSource* lines, Output* out, const std::vector<Block>& catalogue) {
  switch (mode_of(options)) {
    case kAngleCoverageMode:
      if (!operands.empty()) {
        out->message("--coverage takes no angles");
        return 2;
      }
      return answer_angle_coverage(options, inventory, out);
    case kAngleBlocksMode: return answer_angle_blocks(options, inventory, operands, lines, out);
    case kCoverageMode:
      if (!operands.empty()) {
        out->message("--coverage and --suggest take no sizes");
        return 2;
      }
      return answer_coverage(options, inventory, catalogue, out);
    case kGroupsMode: return answer_groups(options, inventory, operands, lines, out);
    case kAnglesMode: return answer_angles(options, inventory, operands, lines, out);
    default: return answer_sizes(options, inventory, operands, lines, out);
  }
}

}  // namespace

int run(const Options& options, std::vector<Block> blocks, const std::string& name,
        const std::vector<std::string>& operands, LineSource* lines, Output* out,
        const std::vector<Block>& catalogue) {
  PreparedInventory inventory;
  std::string error;
  if (!prepare_inventory(options, std::move(blocks), name, &inventory, &error)) {
    out->message(error);
    return 2;
  }
  return run_prepared(options, inventory, operands, lines, out, catalogue);
}

int run_certificate(const Options& options, Certificate certificate, const std::vector<std::string>& operands,
                    LineSource* lines, Output* out, const std::vector<Block>& catalogue) {
  // Counted before leave_out_past_due removes rows, so the message can still say how many there
  // were.
  const std::size_t rows = certificate.blocks.size();
  // The day is --on when given, else the local date; an empty result means no block was left out,
  // so no message is written.
  const std::string past_due =
      leave_out_past_due(&certificate, options.on_given ? options.on : local_today(), options.use_overdue);
  if (certificate.blocks.empty()) {
    // Nothing is left to answer from: one message says why and what to do,
    // rather than a list of every block and then "no blocks".
    out->message(certificate.name + ": every block (" + std::to_string(rows) +
                 ") is past its due date; nothing answered (--use-overdue keeps them in)");
    return 2;
  }
  if (!past_due.empty()) out->message(past_due);
  PreparedInventory inventory;
  std::string error;
  if (!prepare_inventory(options, nominal_blocks(certificate), certificate.name, &inventory, &error)) {
    out->message(error);
    return 2;
  }
  // Points at this function's own certificate, so the prepared inventory is only good for the call
  // below.
  inventory.certificate = &certificate;
  return run_prepared(options, inventory, operands, lines, out, catalogue);
}

int run_on_text(const Options& options, std::string_view inventory_text, const std::vector<std::string>& operands,
                std::string_view input, std::string* out, std::string* messages, std::string_view catalogue_text) {
  StringOutput output;
  std::vector<Block> blocks, catalogue;
  std::string error;
  // Starts at 2 so that a file that fails to read gives that status without any mode running.
  int status = 2;
  Certificate certificate;
  const bool from_certificate = !options.certificate.empty();
  if (from_certificate ? !read_certificate(inventory_text, options.certificate_name(), &certificate, &error)
                       : !read_inventory(inventory_text, options.file, &blocks, &error, block_kind(options))) {
    output.message(error);
  } else if (options.suggest > 0 && !read_inventory(catalogue_text, options.catalogue_name(), &catalogue, &error)) {
    output.message(error);
  } else {
    TextLines lines(input);
    status = from_certificate
                 ? run_certificate(options, std::move(certificate), operands, &lines, &output, catalogue)
                 : run(options, std::move(blocks), options.file, operands, &lines, &output, catalogue);
  }
  *out = std::move(output.out);
  *messages = std::move(output.messages);
  // Both strings are filled on every path, a failed read included.
  return status;
}

}  // namespace gagestack
