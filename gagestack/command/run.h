// One path from a request to its output, for the command and the page
// alike: the inventory prepared for the options, the mode chosen, the
// answers and messages written, the exit status returned.
#ifndef GAGESTACK_COMMAND_RUN_H_
#define GAGESTACK_COMMAND_RUN_H_

#include <string>
#include <string_view>
#include <vector>

#include "gagestack/inventory/certificate.h"
#include "gagestack/inventory/inventory.h"
#include "gagestack/command/lines.h"
#include "gagestack/command/options.h"
#include "gagestack/command/output.h"

namespace gagestack {

// Runs the options' mode on the inventory `blocks` read from `name`, with
// the operands, or when there are none the lines of `lines` (may be null).
// `catalogue`: with --suggest, the blocks read from options.catalogue.
// Returns the exit status.
int run(const Options& options, std::vector<Block> blocks, const std::string& name,
        const std::vector<std::string>& operands, LineSource* lines, Output* out,
        const std::vector<Block>& catalogue = {});

// Runs the options' mode on the blocks of a calibration certificate
// (--certificate): those due before the day of the question (--on, or
// today) left out unless --use-overdue, and named in a message before any
// answer; then as run() with their nominal lengths, each stack with its
// figures.  Returns the exit status.
int run_certificate(const Options& options, Certificate certificate, const std::vector<std::string>& operands,
                    LineSource* lines, Output* out, const std::vector<Block>& catalogue = {});

// The command as `gagestack [options] operands...` would run it with the
// inventory file holding `inventory_text` (options.file names it) and
// `input` on standard input: its exit status, and what it writes to
// standard output and standard error.  With --suggest, the catalogue file
// holds `catalogue_text`.  With --certificate, `inventory_text` is that
// of the certificate (options.certificate names it).
int run_on_text(const Options& options, std::string_view inventory_text, const std::vector<std::string>& operands,
                std::string_view input, std::string* out, std::string* messages,
                std::string_view catalogue_text = {});

}  // namespace gagestack

#endif  // GAGESTACK_COMMAND_RUN_H_
