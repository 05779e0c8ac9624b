// What a run of gagestack is asked to do: the options, each already
// checked.  The command fills it from its command line, the page from its
// form, both through set_option, so that a value means the same and is
// refused with the same words wherever it is given.
#ifndef GAGESTACK_COMMAND_OPTIONS_H_
#define GAGESTACK_COMMAND_OPTIONS_H_

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gagestack/command/output.h"
#include "gagestack/inventory/certificate.h"
#include "gagestack/inventory/inventory.h"
#include "gagestack/numbers/decimal.h"

namespace gagestack {

constexpr int kMostAlternatives = 10000;
// The memory the table of sums may take; the process stays far below
// 256 MB.
constexpr std::size_t kTableBytes = 96u << 20;

// What messages call a file given as "-": standard input.
constexpr const char* kStandardInput = "standard input";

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
  std::int64_t range_unit = 1;  // with angles: the finer end's written unit (ArcSeconds::written_unit)
  int wear_places = 0;   // the wear length's places as written ("0.050": 3)
  std::vector<Decimal> without;  // --without: a block of each length taken out
  int suggest = 0;        // --suggest=K: the blocks to add, 0 for none
  std::string catalogue;  // --catalogue=FILE: the lengths one could add; "-" for standard input

  // Setups: a sine bar, stacks made together, the length at a temperature.
  bool sine_given = false;
  Decimal sine;               // the distance between the rollers
  int sine_places = 0;        // its places as written, trailing zeros counted
  int tolerance_places = 0;   // the tolerance's, as written
  bool together = false;
  bool temperature_given = false;
  Decimal temperature;        // degrees Celsius, units may be negative
  bool expansion_given = false;
  Decimal expansion{115, 1};  // 10^-6 per kelvin; steel
  // Each group's search (--together) stops after this many seconds (0:
  // never), giving the best group found so far, not proven the best.
  double time_limit = 10;
  // The threads such a search may take: the command sets it from the
  // machine; the page has one.
  int threads = 1;

  // A calibration certificate instead of an inventory: the blocks with
  // their deviations, uncertainties, serials and due dates.
  std::string certificate;  // --certificate=FILE; "-" for standard input; "" for none
  bool on_given = false;
  Date on;                  // --on: the day of the question (default today)
  bool use_overdue = false; // --use-overdue: blocks past due kept in
  bool uncertainty_linear = false;  // --uncertainty=linear: U the plain sum

  // Angle gage blocks: the inventory's lines and the items are angles,
  // and so are -t, --without and --range, all held in seconds of arc.
  bool angle_blocks = false;

  // The values of the options whose reading depends on --angle-blocks
  // (-n, -t, --without, --range), in the order given, so that they are
  // read again when --angle-blocks comes after them.
  std::vector<std::pair<int, std::string>> measures;
  // The first value refused that --angle-blocks, given after it, would
  // read otherwise (an angle for -n -t --without --range) or refuse in
  // other words (an option it does not take): told at the next option
  // refused or once all are given, unless --angle-blocks comes first.
  std::string deferred;

  // The options given, by key, in the order given: an option the mode
  // does not take is refused even at its default.
  std::vector<int> given;
  bool was_given(int key) const;
  // The catalogue's name in messages.
  std::string catalogue_name() const { return catalogue == "-" ? kStandardInput : catalogue; }
  // The certificate's name in messages.
  std::string certificate_name() const { return certificate == "-" ? kStandardInput : certificate; }
};

// The options, by the letter or number the command line knows them by.
enum OptionKey : int {
  kFile = 'f',
  kMaxBlocks = 'n',
  kAlternatives = 'a',
  kTolerance = 't',
  kWear = 'w',
  kHelp = 'h',
  kVersion = 'V',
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
  // A calibration certificate.
  kCertificate = 384,
  kOn,
  kUseOverdue,
  kUncertainty,
  // Angle gage blocks.
  kAngleBlocks = 352,
};

// The modes a run may be in, as bits of a set: the modes an option is
// taken by.
enum ModeBits : unsigned {
  kSizesMode = 1,      // sizes, the plain mode
  kAnglesMode = 2,     // angles on a sine bar (--sine)
  kGroupsMode = 4,     // groups made together (--together), of sizes or angles
  kCoverageMode = 8,   // what a set makes (--coverage, --suggest)
  kAngleBlocksMode = 16,    // the stacks of angle gage blocks for angles (--angle-blocks)
  kAngleCoverageMode = 32,  // what a set of angle gage blocks makes (--angle-blocks --coverage)
  kLengthModes = 15,
  kAngleBlockModes = kAngleBlocksMode | kAngleCoverageMode,
  kEveryMode = kLengthModes | kAngleBlockModes,
  kStacksModes = kSizesMode | kAnglesMode | kGroupsMode,
};

// The page's views, as bits of a set: where an option's control shows.
enum ViewBits : unsigned {
  kStacksView = 1,    // "stacks": the stacks for the sizes typed
  kCoverageView = 2,  // "coverage": what the set makes
};

// One option of the command, everything said about it in one place: the
// command line's parser and --help, and the page's options and controls,
// all come from the table of them.
struct OptionDef {
  const char* name;    // the long name, without "--"
  char letter;         // the short name, or 0
  bool takes_value;
  int key;             // what set_option knows it by
  // Its line in --help: the left column after "-x, " or its blanks
  // ("--file=FILE"), and what it does; no line when `usage` is null (the
  // option is told on another's line).
  const char* usage;
  const char* help;
  unsigned modes;      // the modes that take it (ModeBits)
  bool on_page;        // the page may give it
  unsigned views;      // the page's control for it shows in these views; 0: none
};

// The options, in the order --help tells them and the page shows them.
std::span<const OptionDef> option_table();

// The option named `name` (without "--"), or null.
const OptionDef* find_option(std::string_view name);

// The lines of --help that tell the options, from the table.
std::string options_help();

// The most blocks --suggest adds.
constexpr int kMostSuggested = 10;

// The most sizes (or angles) in a group made together.
constexpr int kMostTogether = 10;

// Sets the option `key` from `value` (nullptr for an option without a
// value).  False with `error` set to the message for the user
// ("--max-blocks: '11' is not a whole number from 1 to 10").
bool set_option(Options* options, int key, const char* value, std::string* error);

// The mode the options ask for: with --angle-blocks, its coverage or its
// stacks; else coverage (--coverage, --suggest), groups (--together),
// angles (--sine), or sizes.
ModeBits mode_of(const Options& options);

// What the inventory's lines are: angles with --angle-blocks, else lengths.
inline BlockKind block_kind(const Options& options) {
  return options.angle_blocks ? BlockKind::kAngle : BlockKind::kLength;
}

// Checks the options together; false with `error` set.
bool check_options(const Options& options, std::string* error);

// Checks the operands for the options (none with --coverage, a group of at
// most kMostTogether with --together); false with `error` set, a usage
// error.
bool check_operands(const Options& options, const std::vector<std::string>& operands, std::string* error);

// Reads a whole argument as a decimal number; nullptr, or what is wrong
// with it in a few words.
const char* whole_decimal(std::string_view text, Decimal* out);

}  // namespace gagestack

#endif  // GAGESTACK_COMMAND_OPTIONS_H_
