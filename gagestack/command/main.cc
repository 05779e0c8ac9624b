// gagestack: the stacks of gage blocks for sizes given on the command line
// or on standard input, from the user's own inventory.  This file only
// reads the command line, opens the files and hands them to run().
#include <getopt.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "gagestack/inventory/inventory.h"
#include "gagestack/command/lines.h"
#include "gagestack/command/options.h"
#include "gagestack/command/output.h"
#include "gagestack/command/run.h"
#include "gagestack/numbers/shown.h"

#ifndef GAGESTACK_VERSION
#define GAGESTACK_VERSION "unknown"
#endif

namespace gagestack {
namespace {

// --help: what the command does, its options from the table, its exit
// statuses.
std::string usage() {
  return "Usage: gagestack [OPTION]... SIZE...\n"
         "  or:  gagestack [OPTION]...        (sizes from standard input, one a line)\n"
         "Print the stacks of gage blocks from an inventory that make up each SIZE:\n"
         "the fewest blocks, then the smallest deviation, then the longest blocks.\n"
         "\n" +
         options_help() +
         "\n"
         "Exit status: 0 every size has a stack, 1 some size has none, 2 bad usage,\n"
         "a bad size or an unreadable inventory, else 3 a search stopped at its limit.\n"
         "See gagestack(1).\n";
}

// getopt_long's table and short options, from the table of options.
struct GetoptTable {
  std::vector<option> longs;
  std::string shorts = ":";  // a missing value is ':', told apart from an unknown option
  GetoptTable() {
    for (const OptionDef& d : option_table()) {
      longs.push_back({d.name, d.takes_value ? required_argument : no_argument, nullptr, d.key});
      if (d.letter) {
        shorts += d.letter;
        if (d.takes_value) shorts += ':';
      }
    }
    longs.push_back({nullptr, 0, nullptr, 0});
  }
};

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
  o.threads = static_cast<int>(std::thread::hardware_concurrency());  // 0 when not known: one
  static const GetoptTable table;
  opterr = 0;
  int opt;
  std::string error;
  while ((opt = getopt_long(argc, argv, table.shorts.c_str(), table.longs.data(), nullptr)) != -1) {
    // A value refused before, waiting for a later --angle-blocks, is told
    // before what comes after it.
    if ((opt == kHelp || opt == kVersion || opt == '?' || opt == ':') && !o.deferred.empty())
      return usage_error(o.deferred);
    switch (opt) {
      case kHelp: std::fputs(usage().c_str(), stdout); return 0;
      case kVersion: std::puts("gagestack " GAGESTACK_VERSION); return 0;
      case '?':
      case ':': {
        // After a long option getopt has moved past it; a short one may
        // stand in a group, and only optopt tells which it is.  A value
        // given to an option that takes none (--json=1) is '?' from glibc
        // and ':' from the BSD getopt of MinGW.
        const std::string_view given = argv[optind - 1];
        const auto takes_no_value = [](int key) {
          for (const OptionDef& d : option_table())
            if (d.key == key) return !d.takes_value;
          return false;
        };
        if (takes_no_value(optopt))
          return usage_error("option '" + shown_input(given.substr(0, given.find('='))) + "' takes no value");
        if (opt == ':') return usage_error("option '" + shown_input(given) + "' needs a value");
        if (optopt == 0) return usage_error("unknown option '" + shown_input(given) + "'");
        return usage_error(std::string("unknown option '-") + static_cast<char>(optopt) + "'");
      }
      default:
        if (!set_option(&o, opt, optarg, &error)) return usage_error(error);
    }
  }
  if (!check_options(o, &error)) return usage_error(error);
  const std::vector<std::string> operands(argv + optind, argv + argc);
  if (!check_operands(o, operands, &error)) return usage_error(error);
  const bool from_certificate = !o.certificate.empty();
  const bool inventory_from_input = from_certificate ? o.certificate == "-" : o.file == "-";
  if (inventory_from_input && operands.empty() && !o.coverage)
    return usage_error(from_certificate ? "with the certificate on standard input (--certificate=-), the sizes are given as arguments"
                       : o.angle_blocks   ? "with the inventory on standard input (-f -), the angles are given as arguments"
                                          : "with the inventory on standard input (-f -), the sizes are given as arguments");

  std::vector<Block> blocks;
  Certificate certificate;
  const bool read = from_certificate ? (inventory_from_input
                                            ? read_certificate(stdin, kStandardInput, &certificate, &error)
                                            : load_certificate(o.certificate, &certificate, &error))
                    : inventory_from_input ? read_inventory(stdin, kStandardInput, &blocks, &error, block_kind(o))
                                           : load_inventory(o.file, &blocks, &error, block_kind(o));
  if (!read) {
    std::fprintf(stderr, "gagestack: %s\n", error.c_str());
    return 2;
  }
  std::vector<Block> catalogue;
  if (o.suggest > 0 && !(o.catalogue == "-" ? read_inventory(stdin, kStandardInput, &catalogue, &error)
                                            : load_inventory(o.catalogue, &catalogue, &error))) {
    std::fprintf(stderr, "gagestack: %s\n", error.c_str());
    return 2;
  }
  StdOutput out;
  // A person typing sizes sees each answer at once; a batch is written in
  // large pieces.
  StreamLines lines(stdin, isatty(fileno(stdin)));
  LineSource* input = inventory_from_input || o.coverage ? nullptr : &lines;
  const int status = from_certificate
                         ? run_certificate(o, std::move(certificate), operands, input, &out, catalogue)
                         : run(o, std::move(blocks), inventory_from_input ? kStandardInput : o.file, operands,
                               input, &out, catalogue);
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
