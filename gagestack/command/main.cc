// gagestack: the stacks of gage blocks for sizes given on the command line
// or on standard input, from the user's own inventory.  This file only
// reads the command line, opens the files and hands them to run().
#include <getopt.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "gagestack/inventory/inventory.h"
#include "gagestack/command/lines.h"
#include "gagestack/command/options.h"
#include "gagestack/command/output.h"
#include "gagestack/command/run.h"

#ifndef GAGESTACK_VERSION
#define GAGESTACK_VERSION "unknown"
#endif

namespace gagestack {
namespace {

const char kUsage[] =
    "Usage: gagestack [OPTION]... SIZE...\n"
    "  or:  gagestack [OPTION]...        (sizes from standard input, one a line)\n"
    "Print the stacks of gage blocks from an inventory that make up each SIZE:\n"
    "the fewest blocks, then the smallest deviation, then the longest blocks.\n"
    "\n"
    "  -f, --file=FILE          the inventory (default SPACEBLK.DAT; - for stdin)\n"
    "  -n, --max-blocks=N       the most blocks in one stack, 1 to 10 (default 5)\n"
    "  -a, --alternatives=N     up to N stacks for each size (default 1)\n"
    "  -t, --tolerance=T        a total within T of the size counts (default 0)\n"
    "  -w, --wear=L             a wear block of length L at each end of every stack\n"
    "      --json               one JSON object a line, one line for each size\n"
    "      --csv                a header row, then one row for each stack\n"
    "      --coverage [--list] [--range=FROM:TO]  what the set makes, by -n\n"
    "      --without=L, --suggest=K --catalogue=FILE  see gagestack(1)\n"
    "      --sine=L --together  angles for a sine bar L long; stacks made together\n"
    "      --time-limit=S       stop each group's search after S seconds (default 10)\n"
    "      --temperature=T      also each total at T degrees C (--expansion=A, 11.5)\n"
    "  -h, --help               this help, then exit\n"
    "  -V, --version            the version, then exit\n"
    "\n"
    "Exit status: 0 every size has a stack, 1 some size has none,\n"
    "2 bad usage, a bad size, or an inventory that cannot be read,\n"
    "3 some group's search stopped at the time limit (and none of the above).\n"
    "See gagestack(1).\n";

int usage_error(const std::string& message) {
  std::fprintf(stderr, "gagestack: %s\nTry 'gagestack --help' for more information.\n", message.c_str());
  return 2;
}

// The answers to standard output, the messages to standard error after
// the answers before them, even when both go to one pipe.
class StdOutput : public Output {
 public:
  void answers(std::string_view text) override { std::fwrite(text.data(), 1, text.size(), stdout); }
  void message(std::string_view text) override {
    std::fflush(stdout);
    std::fprintf(stderr, "gagestack: %.*s\n", static_cast<int>(text.size()), text.data());
  }
  bool failed() override { return std::ferror(stdout) != 0; }
  void flush() override { std::fflush(stdout); }
};

int run_command(int argc, char** argv) {
  Options o;
  static const option options[] = {
      {"file", required_argument, nullptr, kFile},       {"max-blocks", required_argument, nullptr, kMaxBlocks},
      {"alternatives", required_argument, nullptr, kAlternatives},
      {"tolerance", required_argument, nullptr, kTolerance},
      {"wear", required_argument, nullptr, kWear},       {"json", no_argument, nullptr, kJson},
      {"csv", no_argument, nullptr, kCsv},               {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},
      {"coverage", no_argument, nullptr, kCoverage},     {"list", no_argument, nullptr, kList},
      {"range", required_argument, nullptr, kRange},     {"without", required_argument, nullptr, kWithout},
      {"suggest", required_argument, nullptr, kSuggest}, {"catalogue", required_argument, nullptr, kCatalogue},
      // Setups.
      {"sine", required_argument, nullptr, kSine},       {"together", no_argument, nullptr, kTogether},
      {"temperature", required_argument, nullptr, kTemperature},
      {"expansion", required_argument, nullptr, kExpansion},
      {"time-limit", required_argument, nullptr, kTimeLimit},
      {nullptr, 0, nullptr, 0}};
  opterr = 0;
  int opt;
  std::string error;
  while ((opt = getopt_long(argc, argv, ":f:n:a:t:w:hV", options, nullptr)) != -1) {
    switch (opt) {
      case 'h': std::fputs(kUsage, stdout); return 0;
      case 'V': std::puts("gagestack " GAGESTACK_VERSION); return 0;
      case '?':
      case ':': {
        // After a long option getopt has moved past it; a short one may
        // stand in a group, and only optopt tells which it is.  A value
        // given to an option that takes none (--json=1) is '?' from glibc
        // and ':' from the BSD getopt of MinGW.
        const std::string_view given = argv[optind - 1];
        if (optopt == kJson || optopt == kCsv || optopt == 'h' || optopt == 'V' || optopt == kCoverage ||
            optopt == kList || optopt == kTogether)
          return usage_error("option '" + std::string(given.substr(0, given.find('='))) + "' takes no value");
        if (opt == ':') return usage_error("option '" + std::string(given) + "' needs a value");
        if (optopt == 0) return usage_error("unknown option '" + std::string(given) + "'");
        return usage_error(std::string("unknown option '-") + static_cast<char>(optopt) + "'");
      }
      default:
        if (!set_option(&o, opt, optarg, &error)) return usage_error(error);
    }
  }
  if (!check_options(o, &error)) return usage_error(error);
  const std::vector<std::string> operands(argv + optind, argv + argc);
  if (o.coverage && !operands.empty()) return usage_error("--coverage and --suggest take no sizes");
  if (!check_operands(o, operands, &error)) return usage_error(error);
  const bool inventory_from_input = o.file == "-";
  if (inventory_from_input && operands.empty() && !o.coverage)
    return usage_error("with the inventory on standard input (-f -), the sizes are given as arguments");

  std::vector<Block> blocks;
  const bool read = inventory_from_input ? read_inventory(stdin, "standard input", &blocks, &error)
                                         : load_inventory(o.file, &blocks, &error);
  if (!read) {
    std::fprintf(stderr, "gagestack: %s\n", error.c_str());
    return 2;
  }
  std::vector<Block> catalogue;
  if (o.suggest > 0 && !load_inventory(o.catalogue, &catalogue, &error)) {
    std::fprintf(stderr, "gagestack: %s\n", error.c_str());
    return 2;
  }
  StdOutput out;
  // A person typing sizes sees each answer at once; a batch is written in
  // large pieces.
  StreamLines lines(stdin, isatty(fileno(stdin)));
  const int status = run(o, std::move(blocks), inventory_from_input ? "standard input" : o.file, operands,
                         inventory_from_input || o.coverage ? nullptr : &lines, &out, catalogue);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "gagestack: cannot write the answers\n");
    return 2;
  }
  return status;
}

}  // namespace

// The system's entry point (main_posix.cc, main_windows.cc) hands over the
// arguments as UTF-8.
int command_main(int argc, char** argv) { return run_command(argc, argv); }

}  // namespace gagestack
