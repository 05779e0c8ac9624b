// The sizes mode from a calibration certificate, as the command runs it,
// for bench/gagestack_runs.sh to time whole runs of (start-up, reading the
// certificate, the table, the answers, JSON Lines out):
//
//   certificate_answers CERT.csv N YYYY-MM-DD < sizes
//
// each size on standard input answered with the first stack of at most N
// blocks, the blocks past due on that day left out.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "gagestack/command/options.h"
#include "gagestack/inventory/certificate.h"
#include "gagestack/inventory/prepared.h"
#include "gagestack/modes/certificate.h"
#include "gagestack/modes/sizes.h"
#include "gagestack/search/calibrated.h"

// std::atoi reads N, and text that is not a number gives 0. A certificate that fails to load or a
// set of blocks that cannot be prepared ends the run with status 2 before any size is read.
int main(int argc, char** argv) {
  using namespace gagestack;
  Date on;
  if (argc != 4 || !parse_date(argv[3], &on)) {
    std::fprintf(stderr, "usage: certificate_answers CERT.csv N YYYY-MM-DD < sizes\n");
    return 2;
  }
  Options options;
  options.max_blocks = std::atoi(argv[2]);
  Certificate certificate;
  std::string error;
  if (!load_certificate(argv[1], &certificate, &error)) {
    std::fprintf(stderr, "certificate_answers: %s\n", error.c_str());
    return 2;
  }
  // A non-empty message is only reported. The run goes on with the blocks that are left.
  const std::string message = leave_out_past_due(&certificate, on, false);
  if (!message.empty()) std::fprintf(stderr, "certificate_answers: %s\n", message.c_str());
  PreparedInventory prepared;
  if (!prepare_inventory(options, nominal_blocks(certificate), certificate.name, &prepared, &error)) {
    std::fprintf(stderr, "certificate_answers: %s\n", error.c_str());
    return 2;
  }
  const CalibratedInventory inventory = calibrated_inventory(prepared, certificate);
  // One solver serves every size on standard input and is built once, after the past-due blocks
  // are gone.
  CalibratedSolver solver(inventory, options.max_blocks, kTableBytes, 0);
  std::vector<CalibratedStack> stacks;
  std::string line, out;
  int status = 0;
  Size size;
  while (std::getline(std::cin, line)) {
    const std::string_view text = trim_line(line);
    if (text.empty()) continue;
    // read_size returns null on success and a reason otherwise. A bad size is reported and
    // skipped, so later sizes are still answered.
    if (const char* what = read_size(text, false, prepared.places, options.tolerance, &size)) {
      std::fprintf(stderr, "certificate_answers: bad size '%s': %s\n", std::string(text).c_str(), what);
      status = 2;
      continue;
    }
    solver.reserve(reach_of(size.query, prepared.places));
    solver.solve(size.query, options.alternatives, &stacks);
    if (stacks.empty() && status == 0) status = 1;
    out += "{\"size\": ";
    append_exact(&out, size.value.units, size.value.places);
    out += ", \"stacks\": [";
    for (std::size_t a = 0; a < stacks.size(); ++a) {
      const CalibratedStack& s = stacks[a];
      if (a > 0) out += ", ";
      out += "{\"blocks\": [";
      for (int b = 0; b < s.stack.count; ++b) {
        if (b > 0) out += ", ";
        append_exact(&out, s.stack.blocks[b], prepared.places);
      }
      out += "], \"total\": ";
      // Block lengths are written to the inventory's places, but the total and deviation are
      // written to the places of the query.
      append_exact(&out, s.stack.total, size.query.places);
      out += ", \"deviation\": ";
      append_exact(&out, s.stack.deviation, size.query.places);
      append_certificate_json(&out, certificate_figures(s, certificate, inventory, UncertaintyMethod::kRootSumOfSquares));
      out += '}';
    }
    out += "]}\n";
    if (out.size() >= (1u << 16)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return status;
}
