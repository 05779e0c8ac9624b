// gagestack: the stacks of gage blocks for sizes given on the command line
// or on standard input, from the user's own inventory.
#include <getopt.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "gagestack/decimal.h"
#include "gagestack/inventory.h"
#include "gagestack/output.h"
#include "gagestack/solver.h"

#ifndef GAGESTACK_VERSION
#define GAGESTACK_VERSION "unknown"
#endif

namespace gagestack {
namespace {

constexpr std::size_t kTableBytes = 96u << 20;  // the table of sums; the process stays far below 256 MB
constexpr int kMostAlternatives = 10000;

const char kUsage[] =
    "Usage: gagestack [OPTION]... SIZE...\n"
    "  or:  gagestack [OPTION]...        (sizes from standard input, one a line)\n"
    "Print the stacks of gage blocks from an inventory that make up each SIZE:\n"
    "the fewest blocks, then the smallest deviation, then the longest blocks.\n"
    "\n"
    "  -f, --file=FILE          the inventory (default SPACEBLK.DAT)\n"
    "  -n, --max-blocks=N       the most blocks in one stack, 1 to 10 (default 5)\n"
    "  -a, --alternatives=N     up to N stacks for each size (default 1)\n"
    "  -t, --tolerance=T        a total within T of the size counts (default 0)\n"
    "  -w, --wear=L             a wear block of length L at each end of every stack\n"
    "      --json               one JSON object a line, one line for each size\n"
    "      --csv                a header row, then one row for each stack\n"
    "  -h, --help               this help, then exit\n"
    "  -V, --version            the version, then exit\n"
    "\n"
    "Exit status: 0 every size has a stack, 1 some size has none,\n"
    "2 bad usage, a bad size, or an inventory that cannot be read.\n"
    "See gagestack(1).\n";

int usage_error(const std::string& message) {
  std::fprintf(stderr, "gagestack: %s\nTry 'gagestack --help' for more information.\n", message.c_str());
  return 2;
}

bool small_integer(const char* text, int lo, int hi, int* out) {
  const ParsedDecimal p = parse_decimal(text, false);
  if (p.error != DecimalError::kNone || p.used != std::string_view(text).size() || p.value.places != 0 ||
      p.value.units < lo || p.value.units > hi)
    return false;
  *out = static_cast<int>(p.value.units);
  return true;
}

// A whole argument as a decimal number, or an error in words.
const char* whole_decimal(std::string_view text, Decimal* out) {
  const ParsedDecimal p = parse_decimal(text, false);
  if (p.error != DecimalError::kNone) return describe(p.error);
  if (p.used != text.size()) return "not a decimal number";
  *out = p.value;
  return nullptr;
}

// Standard input, one line at a time.  Read a character at a time through
// stdio's buffer, which takes from a terminal or a pipe whatever is there:
// a size typed or sent on its own is answered without waiting for more.
// A line keeps at most kMostKept characters from its first that is not a
// space or a tab, so that a line of any length takes little memory; it is
// `too_long` when more that is not white space follows them.
class Lines {
 public:
  static constexpr std::size_t kMostKept = 1024;
  explicit Lines(std::FILE* in) : in_(in) {}
  bool next(std::string* line, bool* too_long) {
    line->clear();
    *too_long = false;
    bool any = false;
    int c;
    while ((c = std::getc(in_)) != EOF) {
      any = true;
      if (c == '\n') return true;
      const bool white = c == ' ' || c == '\t' || c == '\r';
      if (line->size() < kMostKept) {
        if (!line->empty() || (c != ' ' && c != '\t')) line->push_back(static_cast<char>(c));
      } else if (!white) {
        *too_long = true;
      }
    }
    return any;
  }

 private:
  std::FILE* in_;
};

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

struct Size {
  Decimal value;
  Query query;
};

// How far the solver's table must reach, in the inventory's units, to
// answer `size`: its largest total within the tolerance, rounded up.
std::int64_t reach_of(const Size& size, int inventory_places) {
  const std::int64_t f = pow10(size.query.places - inventory_places);
  return (size.query.size + size.query.tolerance + f - 1) / f;
}

// A size as given, checked and put in the query's units; false after
// telling the user what is wrong with it.
// `too_long`: more of the line followed `text` than was kept of it.
bool read_size(std::string_view text, bool too_long, int inventory_places, const Decimal& tolerance, Size* out) {
  const char* what = too_long ? "too long" : whole_decimal(text, &out->value);
  if (!what && out->value.units == 0) what = "not a positive number";
  if (what && !text.empty() && text.front() == '-' && !whole_decimal(text.substr(1), &out->value))
    what = "not a positive number";
  if (!what) {
    Query& q = out->query;
    q.places = std::max({inventory_places, out->value.places, tolerance.places});
    if (!scale_to(out->value, q.places, &q.size)) what = "too large";
    // A tolerance beyond the units' range takes in every total there is, as
    // that range does: sizes, and so the totals within it, stay below twice
    // kMaxUnits.
    if (!scale_to(tolerance, q.places, &q.tolerance)) q.tolerance = kMaxUnits;
  }
  if (what) {
    std::string shown(text.substr(0, 60));
    for (char& ch : shown)
      if (static_cast<unsigned char>(ch) < 0x20) ch = '?';
    std::fprintf(stderr, "gagestack: bad size '%s': %s\n", shown.c_str(), what);
    return false;
  }
  return true;
}

int run(int argc, char** argv) {
  std::string file = "SPACEBLK.DAT";
  int max_blocks = 5, alternatives = 1;
  Decimal tolerance, wear;
  bool wear_given = false, json = false, csv = false;

  enum { kJson = 256, kCsv };
  static const option options[] = {
      {"file", required_argument, nullptr, 'f'},       {"max-blocks", required_argument, nullptr, 'n'},
      {"alternatives", required_argument, nullptr, 'a'}, {"tolerance", required_argument, nullptr, 't'},
      {"wear", required_argument, nullptr, 'w'},       {"json", no_argument, nullptr, kJson},
      {"csv", no_argument, nullptr, kCsv},             {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},          {nullptr, 0, nullptr, 0}};
  opterr = 0;
  int opt;
  while ((opt = getopt_long(argc, argv, ":f:n:a:t:w:hV", options, nullptr)) != -1) {
    const char* what = nullptr;
    switch (opt) {
      case 'f': file = optarg; break;
      case 'n':
        if (!small_integer(optarg, 1, kMostBlocks, &max_blocks))
          return usage_error(std::string("--max-blocks: '") + optarg + "' is not a whole number from 1 to 10");
        break;
      case 'a':
        if (!small_integer(optarg, 1, kMostAlternatives, &alternatives))
          return usage_error(std::string("--alternatives: '") + optarg + "' is not a whole number from 1 to " +
                             std::to_string(kMostAlternatives));
        break;
      case 't':
        if ((what = whole_decimal(optarg, &tolerance)))
          return usage_error(std::string("--tolerance: '") + optarg + "': " + what);
        break;
      case 'w':
        if ((what = whole_decimal(optarg, &wear)) || wear.units == 0)
          return usage_error(std::string("--wear: '") + optarg + "': " + (what ? what : "not a positive number"));
        wear_given = true;
        break;
      case kJson: json = true; break;
      case kCsv: csv = true; break;
      case 'h': std::fputs(kUsage, stdout); return 0;
      case 'V': std::puts("gagestack " GAGESTACK_VERSION); return 0;
      default: {
        // After a long option getopt has moved past it; a short one may
        // stand in a group, and only optopt tells which it is.  A value
        // given to an option that takes none (--json=1) is '?' from glibc
        // and ':' from the BSD getopt of MinGW.
        const std::string_view given = argv[optind - 1];
        if (optopt == kJson || optopt == kCsv || optopt == 'h' || optopt == 'V')
          return usage_error("option '" + std::string(given.substr(0, given.find('='))) + "' takes no value");
        if (opt == ':') return usage_error("option '" + std::string(given) + "' needs a value");
        if (optopt == 0) return usage_error("unknown option '" + std::string(given) + "'");
        return usage_error(std::string("unknown option '-") + static_cast<char>(optopt) + "'");
      }
    }
  }
  if (json && csv) return usage_error("--json and --csv cannot be given together");

  std::vector<Block> blocks;
  std::string error;
  if (!load_inventory(file, &blocks, &error)) {
    std::fprintf(stderr, "gagestack: %s\n", error.c_str());
    return 2;
  }
  int places = 0;
  for (const Block& b : blocks) places = std::max(places, b.length.places);
  std::vector<std::int64_t> lengths;
  std::int64_t sum = 0;
  for (const Block& b : blocks) {
    std::int64_t units;
    if (!scale_to(b.length, places, &units) || (sum += units) > kMaxUnits) {
      std::fprintf(stderr,
                   "gagestack: %s:%d: the lengths up to this line add up to more than 10^18 units of their "
                   "finest decimal place\n",
                   file.c_str(), b.line);
      return 2;
    }
    lengths.push_back(units);
  }
  std::int64_t wear_units = 0;
  if (wear_given) {
    int found = 0;
    if (wear.places <= places && scale_to(wear, places, &wear_units))
      found = static_cast<int>(std::count(lengths.begin(), lengths.end(), wear_units));
    if (found < 2) {
      std::string shown;
      append_exact(&shown, wear.units, wear.places);
      std::fprintf(stderr, "gagestack: %s: --wear %s needs two blocks of that length; the inventory has %d\n",
                   file.c_str(), shown.c_str(), found);
      return 2;
    }
    for (int k = 0; k < 2; ++k) lengths.erase(std::find(lengths.begin(), lengths.end(), wear_units));
  }

  Layout layout;
  layout.format = json ? Format::kJson : csv ? Format::kCsv : Format::kText;
  layout.inventory_places = places;
  layout.max_blocks = max_blocks;
  layout.numbered = alternatives > 1;
  layout.wear = wear_given;
  layout.wear_length = wear;
  layout.tolerance = tolerance;

  int status = 0;
  Size size;
  std::vector<Size> given;
  std::int64_t largest = 0;  // sizes on standard input: the table grows as they come
  if (optind < argc) {
    // Sizes on the command line: the table need reach no further than they do.
    for (int a = optind; a < argc; ++a) {
      if (!read_size(argv[a], false, places, tolerance, &size)) {
        status = 2;
        continue;
      }
      given.push_back(size);
      largest = std::max(largest, reach_of(size, places));
    }
  }
  Solver solver(lengths, places, wear_units, max_blocks, kTableBytes, largest);
  Writer writer(layout, stdout);
  writer.start();
  std::vector<Stack> stacks;
  const auto answer = [&](const Size& s) {
    solver.solve(s.query, alternatives, &stacks);
    if (stacks.empty() && status == 0) status = 1;
    writer.write(s.value, s.query, stacks);
  };
  // Output that cannot be written (a closed pipe, with SIGPIPE ignored as
  // some callers leave it, or on Windows) ends the run: the answers would go
  // nowhere, and standard input may never end.
  const auto cannot_write = [] { return std::ferror(stdout) != 0; };
  if (optind < argc) {
    for (const Size& s : given) {
      answer(s);
      if (cannot_write()) break;
    }
  } else {
    // A person typing sizes sees each answer at once; a batch is written in
    // large pieces.
    const bool typed = isatty(fileno(stdin));
    Lines lines(stdin);
    std::string line;
    bool too_long;
    while (lines.next(&line, &too_long)) {
      const std::string_view text = trim(line);
      if (text.empty()) continue;
      if (!read_size(text, too_long, places, tolerance, &size)) {
        writer.flush();  // the message after the answers before it
        status = 2;
        continue;
      }
      solver.reserve(reach_of(size, places));
      answer(size);
      if (typed) {
        writer.flush();
        std::fflush(stdout);
      }
      if (cannot_write()) break;
    }
  }
  writer.flush();
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "gagestack: cannot write the answers\n");
    return 2;
  }
  return status;
}

}  // namespace
}  // namespace gagestack

int main(int argc, char** argv) { return gagestack::run(argc, argv); }
