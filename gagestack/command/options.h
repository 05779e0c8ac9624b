// What a run of gagestack is asked to do: the options, each already
// checked.  The command fills it from its command line, the page from its
// form, both through set_option, so that a value means the same and is
// refused with the same words wherever it is given.
#ifndef GAGESTACK_COMMAND_OPTIONS_H_
#define GAGESTACK_COMMAND_OPTIONS_H_

#include <cstddef>
#include <string>
#include <vector>

#include "gagestack/numbers/decimal.h"
#include "gagestack/command/output.h"

namespace gagestack {

constexpr int kMostAlternatives = 10000;
// The memory the table of sums may take; the process stays far below
// 256 MB.
constexpr std::size_t kTableBytes = 96u << 20;

struct Options {
  std::string file = "SPACEBLK.DAT";  // the inventory; "-" for standard input
  int max_blocks = 5;
  int alternatives = 1;
  Decimal tolerance;
  bool wear_given = false;
  Decimal wear;
  Format format = Format::kText;

  // What the set makes over a range of sizes, rather than the stacks for
  // sizes given (the coverage mode).
  bool coverage = false;  // --coverage, or --suggest
  bool list = false;      // --list: every size of the range with its fewest blocks
  bool range_given = false;
  Decimal range_from, range_to;  // --range=FROM:TO
  int range_places = 0;  // the finer of the two ends' places as written
  int wear_places = 0;   // the wear length's places as written ("0.050": 3)
  std::vector<Decimal> without;  // --without: a block of each length taken out
  int suggest = 0;        // --suggest=K: the blocks to add, 0 for none
  std::string catalogue;  // --catalogue=FILE: the lengths one could add
  bool alternatives_given = false;  // -a given at all: not with --together

  // Setups: a sine bar, stacks made together, the length at a temperature.
  bool sine_given = false;
  Decimal sine;               // the distance between the rollers
  int sine_places = 0;        // its places as written, trailing zeros counted
  int tolerance_places = 0;   // the tolerance's, as written
  bool together = false;
  // Each group's search stops after this many seconds (0: never), giving
  // the best group found so far, not proven the best.
  double time_limit = 10;
  bool time_limit_given = false;
  bool temperature_given = false;
  Decimal temperature;        // degrees Celsius, units may be negative
  bool expansion_given = false;
  Decimal expansion{115, 1};  // 10^-6 per kelvin; steel
};

// The options that take a value, by the letter or number the command line
// knows them by.
enum OptionKey : int {
  kFile = 'f',
  kMaxBlocks = 'n',
  kAlternatives = 'a',
  kTolerance = 't',
  kWear = 'w',
  kJson = 256,
  kCsv,
  kCoverage,
  kList,
  kRange,
  kWithout,
  kSuggest,
  kCatalogue,
  // Setups.
  kSine = 320,
  kTogether,
  kTemperature,
  kExpansion,
  kTimeLimit,
};

// The most blocks --suggest adds.
constexpr int kMostSuggested = 10;

// The most sizes (or angles) in a group made together.
constexpr int kMostTogether = 10;

// Sets the option `key` from `value` (nullptr for an option without a
// value).  False with `error` set to the message for the user
// ("--max-blocks: '11' is not a whole number from 1 to 10").
bool set_option(Options* options, int key, const char* value, std::string* error);

// Checks the options together; false with `error` set.
bool check_options(const Options& options, std::string* error);

// Checks the operands for the options (a group of at most kMostTogether
// with --together); false with `error` set, a usage error.
bool check_operands(const Options& options, const std::vector<std::string>& operands, std::string* error);

// Reads a whole argument as a decimal number; nullptr, or what is wrong
// with it in a few words.
const char* whole_decimal(std::string_view text, Decimal* out);

}  // namespace gagestack

#endif  // GAGESTACK_COMMAND_OPTIONS_H_
