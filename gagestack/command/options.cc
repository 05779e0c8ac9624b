/*
 * Turns the command line's options into an Options record from one table, kOptionTable, which
 * option_table(), the --help text and the mode checks all read. The caller hands set_option each
 * option in command-line order. -n, -t, --without and --range are also kept in o->measures, so
 * that a later --angle-blocks can read them again as angles, and a refusal that --angle-blocks
 * could still undo waits in o->deferred. After the last option, check_options tells a waiting
 * refusal, then the rules between options, then any option the mode from mode_of does not take;
 * check_operands then checks the operands against that mode.
 */
#include "gagestack/command/options.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "gagestack/numbers/angle.h"
#include "gagestack/numbers/shown.h"
#include "gagestack/search/angle_blocks.h"
#include "gagestack/search/solver.h"

namespace gagestack {
namespace {

// True, with *out set, only for a whole number written without decimal places that the parse takes
// in full, with lo <= value <= hi. Otherwise *out is left as it was, so the option keeps its
// earlier value or its default.
bool small_integer(const char* text, int lo, int hi, int* out) {
  const ParsedDecimal p = parse_decimal(text, false);
  if (p.error != DecimalError::kNone || p.used != std::string_view(text).size() || p.value.places != 0 ||
      p.value.units < lo || p.value.units > hi)
    return false;
  *out = static_cast<int>(p.value.units);
  return true;
}

// A positive decimal number for --range or --without: nullptr, or what is
// wrong with it.
const char* positive_decimal(std::string_view text, Decimal* out) {
  // Zero passes whole_decimal but is refused here, so "0" and "0.000" both give "not a positive
  // number".
  const char* what = whole_decimal(text, out);
  return what ? what : out->units == 0 ? "not a positive number" : nullptr;
}

// --range=FROM:TO: two positive sizes, FROM at most TO.
bool set_range(Options* o, const std::string& given, std::string* error) {
  // Split at the first colon, so "1:2:3" leaves TO as "2:3", which is refused because the parse
  // does not take all of it.
  const std::size_t colon = given.find(':');
  const char* what = nullptr;
  if (colon == std::string::npos) {
    what = "not FROM:TO";
  } else {
    const std::string_view from = std::string_view(given).substr(0, colon);
    const std::string_view to = std::string_view(given).substr(colon + 1);
    // Each bound is written into the options before the next is checked, so a refusal can leave
    // FROM, or both bounds, set while range_given stays false.
    if (const char* w = positive_decimal(from, &o->range_from)) {
      *error = "--range: FROM '" + shown_input(from) + "': " + w;
      return false;
    }
    if (const char* w = positive_decimal(to, &o->range_to)) {
      *error = "--range: TO '" + shown_input(to) + "': " + w;
      return false;
    }
    if (compare(o->range_from, o->range_to) > 0) what = "FROM is more than TO";
    // The places shown follow the more precise bound as written: "0.5:2.125" gives 3. This runs
    // even when FROM is more than TO, but the refusal below still stands.
    o->range_places = std::max(parse_decimal(from, false).written_places, parse_decimal(to, false).written_places);
  }
  if (what) {
    *error = "--range: '" + shown_input(given) + "': " + what;
    return false;
  }
  o->range_given = true;
  return true;
}

// --without=L[,L...]: each length once more.
bool add_without(Options* o, const std::string& given, std::string* error) {
  // Pieces are taken between commas; for the last one comma is npos and substr stops at the text's
  // end. Each accepted length is appended at once, so a refusal leaves the pieces before it in
  // o->without, and a repeated length is appended again.
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = given.find(',', start);
    const std::string_view piece = std::string_view(given).substr(start, comma - start);
    Decimal length;
    if (const char* what = positive_decimal(piece, &length)) {
      *error = "--without: '" + shown_input(piece) + "': " + what;
      return false;
    }
    o->without.push_back(length);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

// Setups: a number that may be negative, and a range for it.
const char* signed_decimal(std::string_view text, Decimal* out) {
  const bool negative = !text.empty() && text.front() == '-';
  // "-+5" is refused here, whatever whole_decimal would make of "+5".
  if (negative && text.size() > 1 && text[1] == '+') return "not a decimal number";
  if (const char* what = whole_decimal(negative ? text.substr(1) : text, out)) return what;
  // The sign is applied after the parse, so "-0" reads as zero and "-2.5" as units -25 with the
  // places of "2.5".
  if (negative) out->units = -out->units;
  return nullptr;
}

// Whether lo <= d <= hi; nullptr, or `what`.
const char* within(const Decimal& d, const Decimal& lo, const Decimal& hi, const char* what) {
  // Both bounds count as inside: with {-27315, 2} and {1000, 0}, -273.15 and 1000 pass and -273.16
  // does not.
  return compare(d, lo) < 0 || compare(d, hi) > 0 ? what : nullptr;
}

// An angle for -t (0 allowed) or --without (positive): nullptr, or what is
// wrong with it.
const char* angle_value(std::string_view text, bool positive, Decimal* out) {
  ArcSeconds a;
  if (const char* what = read_arc_seconds(text, &a)) return what;
  // A zero angle is kept out only when `positive` asks for it; -t passes false, so a zero
  // tolerance reads.
  if (positive && a.seconds.units == 0) return "not a positive angle";
  *out = a.seconds;
  return nullptr;
}

// --range=FROM:TO in angles.  An angle may be written with colons
// (12:30:15), so the range is split at the one colon that leaves an angle
// on either side.
bool set_angle_range(Options* o, const std::string& given, std::string* error) {
  // Every colon is tried as the split point, and a split counts only when both sides read as
  // angles. When more than one colon gives two angles, the range is refused rather than guessed;
  // from and to keep the last good split, which is used only when it was the only one.
  int splits = 0;
  ArcSeconds from, to, a, b;
  for (std::size_t colon = given.find(':'); colon != std::string::npos; colon = given.find(':', colon + 1)) {
    if (read_arc_seconds(std::string_view(given).substr(0, colon), &a) ||
        read_arc_seconds(std::string_view(given).substr(colon + 1), &b))
      continue;
    from = a;
    to = b;
    ++splits;
  }
  const char* what = splits == 0   ? "not FROM:TO, two angles"
                     : splits > 1  ? "FROM:TO can be read more than one way (write the angles as 12d30m15s)"
                     : compare(from.seconds, to.seconds) > 0 ? "FROM is more than TO"
                                                             : nullptr;
  if (what) {
    *error = "--range: '" + shown_input(given) + "': " + what;
    return false;
  }
  o->range_from = from.seconds;
  o->range_to = to.seconds;
  o->range_places = std::max(from.written_places, to.written_places);
  o->range_unit = std::min(from.written_places > 0 ? 1 : from.written_unit, to.written_places > 0 ? 1 : to.written_unit);
  o->range_given = true;
  return true;
}

// -n, -t, --without and --range, read as the mode reads them: lengths, or
// with --angle-blocks angles.
bool set_measure(Options* o, int key, const std::string& given, std::string* error) {
  const char* what = nullptr;
  if (!o->angle_blocks) {
    // Only the four measure keys arrive here, from set_option_now and from the replay under
    // --angle-blocks, so the default case stands for kRange.
    switch (key) {
      case kMaxBlocks:
        if (small_integer(given.c_str(), 1, kMostBlocks, &o->max_blocks)) return true;
        *error = "--max-blocks: '" + shown_input(given) + "' is not a whole number from 1 to 10";
        return false;
      case kTolerance:
        o->tolerance_places = parse_decimal(given, false).written_places;
        // Zero passes, as the default tolerance is zero; only --range and --without ask for a
        // positive length.
        if (!(what = whole_decimal(given, &o->tolerance))) return true;
        *error = "--tolerance: '" + shown_input(given) + "': " + what;
        return false;
      case kWithout: return add_without(o, given, error);
      default: return set_range(o, given, error);
    }
  }
  switch (key) {
    case kMaxBlocks:
      // In angle mode the upper bound is kMostAngleBlocks, which --angle-blocks also makes the
      // default.
      if (small_integer(given.c_str(), 1, kMostAngleBlocks, &o->max_blocks)) return true;
      *error = "--max-blocks: '" + shown_input(given) + "' is not a whole number from 1 to " +
               std::to_string(kMostAngleBlocks);
      return false;
    case kTolerance:
      if (!(what = angle_value(given, false, &o->tolerance))) return true;
      *error = "--tolerance: '" + shown_input(given) + "': " + what;
      return false;
    case kWithout: {
      std::size_t start = 0;
      while (true) {
        const std::size_t comma = given.find(',', start);
        const std::string_view piece = std::string_view(given).substr(start, comma - start);
        Decimal angle;
        // The same comma splitting as add_without, except that each piece must be a positive
        // angle.
        if ((what = angle_value(piece, true, &angle))) {
          *error = "--without: '" + shown_input(piece) + "': " + what;
          return false;
        }
        o->without.push_back(angle);
        if (comma == std::string::npos) return true;
        start = comma + 1;
      }
    }
    default: return set_angle_range(o, given, error);
  }
}

}  // namespace

// Adding an option: a line here, and what it means in set_option.
constexpr OptionDef kOptionTable[] = {
    // name, letter, value, key, --help's usage and help, modes, page, page's views
    {"file", 'f', true, kFile, "--file=FILE", "the inventory (default SPACEBLK.DAT; - for stdin)", kEveryMode, false, 0},
    {"max-blocks", 'n', true, kMaxBlocks, "--max-blocks=N", "the most blocks in one stack, 1 to 10 (default 5)",
     kEveryMode, true, kStacksView | kCoverageView},
    {"alternatives", 'a', true, kAlternatives, "--alternatives=N", "up to N stacks for each size (default 1)",
     kSizesMode | kAnglesMode | kAngleBlocksMode, true, kStacksView},
    {"tolerance", 't', true, kTolerance, "--tolerance=T", "a total within T of the size counts (default 0)",
     kStacksModes | kAngleBlocksMode, true, kStacksView},
    {"wear", 'w', true, kWear, "--wear=L", "a wear block of length L at each end of every stack", kLengthModes, true,
     kStacksView | kCoverageView},
    {"json", 0, false, kJson, "--json, --csv", "one JSON object a line for each size; or CSV rows", kEveryMode, true,
     0},
    {"csv", 0, false, kCsv, nullptr, nullptr, kEveryMode, true, 0},
    // What a set makes.
    {"coverage", 0, false, kCoverage, "--coverage [--list] [--range=FROM:TO]", "what the set makes, by -n",
     kCoverageMode | kAngleCoverageMode, true, 0},
    {"list", 0, false, kList, nullptr, nullptr, kCoverageMode | kAngleCoverageMode, true, 0},
    {"without", 0, true, kWithout, "--without=L, --suggest=K --catalogue=FILE", "see gagestack(1)", kEveryMode, true,
     kStacksView | kCoverageView},
    {"range", 0, true, kRange, nullptr, nullptr, kCoverageMode | kAngleCoverageMode, true, kCoverageView},
    {"suggest", 0, true, kSuggest, nullptr, nullptr, kCoverageMode, false, 0},
    {"catalogue", 0, true, kCatalogue, nullptr, nullptr, kCoverageMode, false, 0},
    // Setups.
    {"sine", 0, true, kSine, "--sine=L --together", "angles for a sine bar L long; stacks made together",
     kAnglesMode | kGroupsMode, true, kStacksView},
    {"together", 0, false, kTogether, nullptr, nullptr, kGroupsMode, true, kStacksView},
    {"temperature", 0, true, kTemperature, "--temperature=T", "also each total at T degrees C (--expansion=A, 11.5)",
     kStacksModes, true, kStacksView},
    {"expansion", 0, true, kExpansion, nullptr, nullptr, kStacksModes, true, kStacksView},
    {"time-limit", 0, true, kTimeLimit, "--time-limit=S", "stop each group's search after S seconds (default 10)",
     kGroupsMode, true, 0},
    // A calibration certificate.
    {"certificate", 0, true, kCertificate, "--certificate=FILE", "blocks from a calibration certificate (- for stdin)",
     kLengthModes, true, 0},
    {"on", 0, true, kOn, "--on=DATE --use-overdue", "blocks due before DATE (today) left out; or kept", kLengthModes,
     true, 0},
    {"use-overdue", 0, false, kUseOverdue, nullptr, nullptr, kLengthModes, true, 0},
    {"uncertainty", 0, true, kUncertainty, nullptr, nullptr, kStacksModes, true, 0},
    // Angle gage blocks.
    {"angle-blocks", 0, false, kAngleBlocks, "--angle-blocks", "the blocks and sizes are angles (-n to 20)",
     kAngleBlockModes, true, 0},
    {"help", 'h', false, kHelp, "--help, -V, --version", "this help, or the version; then exit", kEveryMode, false,
     0},
    {"version", 'V', false, kVersion, nullptr, nullptr, kEveryMode, false, 0},
};
std::span<const OptionDef> option_table() { return kOptionTable; }

// Matches the long name only, taking the first row in table order; a name not in the table gives
// nullptr.
const OptionDef* find_option(std::string_view name) {
  for (const OptionDef& d : kOptionTable)
    if (name == d.name) return &d;
  return nullptr;
}

std::string options_help() {
  // The usage column from the third character, what it does from the 28th
  // (or two blanks after a longer usage).
  constexpr std::size_t kHelpColumn = 27;
  std::string help;
  for (const OptionDef& d : kOptionTable) {
    // Rows without a usage (--csv, --list, --range and the like) are covered by the line of a row
    // before them and print nothing of their own.
    if (!d.usage) continue;
    std::string line = d.letter ? std::string("  -") + d.letter + ", " : std::string(6, ' ');
    line += d.usage;
    // Worked example: "  -f, " plus "--file=FILE" is 17 characters, so 8 spaces bring it to 25,
    // and the two blanks put the help at index 27. A usage line already 25 long or more gets no
    // padding, only the two blanks.
    line.append(line.size() + 2 < kHelpColumn ? kHelpColumn - 2 - line.size() : 0, ' ');
    help += line + "  " + d.help + "\n";
  }
  return help;
}

// *out is written only on success. A number followed by anything more is refused, even when
// parse_decimal reads its start without error.
const char* whole_decimal(std::string_view text, Decimal* out) {
  const ParsedDecimal p = parse_decimal(text, false);
  if (p.error != DecimalError::kNone) return describe(p.error);
  if (p.used != text.size()) return "not a decimal number";
  *out = p.value;
  return nullptr;
}

// Linear search over o.given, which holds each key as often as it was given, including keys whose
// value refusal was held back.
bool Options::was_given(int key) const { return std::find(given.begin(), given.end(), key) != given.end(); }

namespace {

bool set_option_now(Options* o, int key, const char* value, std::string* error);

}  // namespace

// Also returns true when a refusal is held in o->deferred; false means the caller stops at once
// with *error.
bool set_option(Options* o, int key, const char* value, std::string* error) {
  if (set_option_now(o, key, value, error)) return true;
  // Once --angle-blocks has been read, no later value can be read any other way, so a refusal
  // stands.
  if (o->angle_blocks) return false;
  // Refused before any --angle-blocks: an option it does not take waits
  // for its rule; the first refused is the one told.
  const OptionDef* d = nullptr;
  for (const OptionDef& def : kOptionTable)
    if (def.key == key) d = &def;
  // An option that no angle-block mode takes would be refused by check_options for that alone if
  // --angle-blocks followed. Holding back its value's refusal lets that message come first, while
  // without --angle-blocks check_options tells the held one.
  if (d && (d->modes & kAngleBlockModes) == 0 && o->deferred.empty()) {
    o->deferred = *error;
    error->clear();
    return true;
  }
  // When a refusal is already held, it replaces the new one, so the user hears of the earlier
  // problem first.
  if (!o->deferred.empty()) *error = o->deferred;
  return false;
}

namespace {

bool set_option_now(Options* o, int key, const char* value, std::string* error) {
  // After --angle-blocks, an option it does not take is told so before its
  // value is read as a length.
  if (o->angle_blocks) {
    const auto it = std::find_if(std::begin(kOptionTable), std::end(kOptionTable),
                                 [&](const OptionDef& d) { return d.key == key; });
    if (it != std::end(kOptionTable) && (it->modes & kAngleBlockModes) == 0) {
      *error = std::string("--") + it->name + " cannot be given with --angle-blocks";
      return false;
    }
  }
  // The key is recorded before its value is read, so check_options can still refuse for its mode
  // an option whose value refusal was held back.
  o->given.push_back(key);
  // An option given without a value gets "", which the cases below treat like any other text.
  const std::string given = value ? value : "";
  const char* what = nullptr;
  switch (key) {
    case kFile: o->file = given; return true;
    case kMaxBlocks:
    case kTolerance:
    case kWithout:
    case kRange: {
      // Every measure's text is kept in order for --angle-blocks to read again; its reading as a
      // length here may later be thrown away.
      o->measures.emplace_back(key, given);
      if (set_measure(o, key, given, error)) return true;
      if (o->angle_blocks) return false;
      // A text that is no length may still read as an angle if --angle-blocks follows, which
      // clears what is held. Only the first such refusal is kept.
      if (o->deferred.empty()) o->deferred = *error;
      error->clear();
      return true;
    }
    case kAlternatives:
      if (small_integer(given.c_str(), 1, kMostAlternatives, &o->alternatives)) return true;
      *error = "--alternatives: '" + shown_input(given) + "' is not a whole number from 1 to " +
               std::to_string(kMostAlternatives);
      return false;
    case kWear:
      if (!(what = whole_decimal(given, &o->wear)) && o->wear.units != 0) {
        o->wear_given = true;
        o->wear_places = parse_decimal(given, false).written_places;
        return true;
      }
      *error = "--wear: '" + shown_input(given) + "': " + (what ? what : "not a positive number");
      return false;
    case kJson:
    case kCsv:
      // Giving the same format twice is allowed; only giving the other format as well is refused.
      if (o->format != Format::kText && o->format != (key == kJson ? Format::kJson : Format::kCsv)) {
        *error = "--json and --csv cannot be given together";
        return false;
      }
      o->format = key == kJson ? Format::kJson : Format::kCsv;
      return true;
    case kCoverage: o->coverage = true; return true;
    case kList: o->list = true; return true;
    case kSuggest:
      if (small_integer(given.c_str(), 1, kMostSuggested, &o->suggest)) {
        // --suggest also sets coverage, so mode_of gives coverage mode even without --coverage,
        // and check_options then names --suggest in its refusal.
        o->coverage = true;
        return true;
      }
      *error = "--suggest: '" + shown_input(given) + "' is not a whole number from 1 to " +
               std::to_string(kMostSuggested);
      return false;
    case kCatalogue: o->catalogue = given; return true;
    // Setups.
    case kSine:
      if (!(what = whole_decimal(given, &o->sine)) && o->sine.units != 0) {
        o->sine_given = true;
        o->sine_places = parse_decimal(given, false).written_places;
        return true;
      }
      *error = "--sine: '" + shown_input(given) + "': " + (what ? what : "not a positive number");
      return false;
    case kTogether: o->together = true; return true;
    // The bounds are Decimals as {units, places}: {-27315, 2} is -273.15 and {1000, 0} is 1000.
    case kTemperature:
      if (!(what = signed_decimal(given, &o->temperature)) &&
          (what = within(o->temperature, {-27315, 2}, {1000, 0}, "not from -273.15 to 1000")) == nullptr) {
        o->temperature_given = true;
        return true;
      }
      *error = "--temperature: '" + shown_input(given) + "': " + what;
      return false;
    case kTimeLimit: {
      Decimal seconds;
      if (!(what = whole_decimal(given, &seconds)) &&
          (what = within(seconds, {0, 0}, {1000000, 0}, "not from 0 to 1000000")) == nullptr) {
        // Worked example: "2.5" reads as units 25 with 1 place, so the limit is 25 / 10 = 2.5
        // seconds. A limit of "0" is allowed.
        o->time_limit = static_cast<double>(seconds.units) / static_cast<double>(pow10(seconds.places));
        return true;
      }
      *error = "--time-limit: '" + shown_input(given) + "': " + what;
      return false;
    }
    case kExpansion:
      if (!(what = signed_decimal(given, &o->expansion)) &&
          (what = within(o->expansion, {-1000, 0}, {1000, 0}, "not from -1000 to 1000")) == nullptr) {
        o->expansion_given = true;
        return true;
      }
      *error = "--expansion: '" + shown_input(given) + "': " + what;
      return false;
    // A calibration certificate.
    case kCertificate:
      // "" is no certificate: a name left out is refused, not read as none.
      if (!given.empty()) {
        o->certificate = given;
        return true;
      }
      *error = "--certificate: no file named";
      return false;
    case kOn:
      if (parse_date(given, &o->on)) {
        o->on_given = true;
        return true;
      }
      *error = "--on: '" + shown_input(given) + "' is not a date YYYY-MM-DD";
      return false;
    case kUseOverdue: o->use_overdue = true; return true;
    case kUncertainty:
      if (given == "linear" || given == "rss") {
        o->uncertainty_linear = given == "linear";
        return true;
      }
      *error = "--uncertainty: '" + shown_input(given) + "' is not linear or rss";
      return false;
    // Angle gage blocks: the values given before are read again as angles.
    case kAngleBlocks: {
      // A second --angle-blocks changes nothing, because the measures are already being read as
      // angles.
      if (o->angle_blocks) return true;
      o->angle_blocks = true;
      // The length defaults are restored, and whatever the length readings left in tolerance,
      // without and the range is dropped before the kept texts are read again in order. A held
      // refusal is dropped too: each measure is judged anew, and any other option is left to the
      // mode check in check_options.
      o->max_blocks = kMostAngleBlocks;
      o->tolerance = Decimal();
      o->without.clear();
      o->range_given = false;
      o->deferred.clear();
      // The first measure that is not an angle either stops the command, since set_option passes
      // the failure on once angle_blocks is set.
      for (const auto& [k, v] : o->measures)
        if (!set_measure(o, k, v, error)) return false;
      return true;
    }
  }
  *error = "unknown option";
  return false;
}

}  // namespace

ModeBits mode_of(const Options& o) {
  // Precedence is angle blocks first, then coverage (which --suggest also sets), then --together,
  // then --sine, with the sizes mode when none of these applies.
  if (o.angle_blocks) return o.coverage ? kAngleCoverageMode : kAngleBlocksMode;
  return o.coverage ? kCoverageMode : o.together ? kGroupsMode : o.sine_given ? kAnglesMode : kSizesMode;
}

bool check_options(const Options& o, std::string* error) {
  const char* what = nullptr;
  // A held refusal is told before any rule below, so the user sees the first value that failed.
  if (!o.deferred.empty()) {
    *error = o.deferred;
    return false;
  }
  // Only the first rule that applies is told, in the order written here.
  if (o.list && !o.coverage) what = "--list needs --coverage";
  else if (o.range_given && !o.coverage) what = "--range needs --coverage";
  else if (!o.catalogue.empty() && o.suggest == 0) what = "--catalogue needs --suggest";
  else if (o.suggest > 0 && o.catalogue.empty()) what = "--suggest needs --catalogue=FILE";
  else if (o.suggest > 0 && o.list) what = "--list cannot be given with --suggest";
  else if (o.file == "-" && o.catalogue == "-")
    what = "the inventory (-f -) and the catalogue (--catalogue=-) cannot both be standard input";
  else if (!o.certificate.empty() && o.was_given(kFile)) what = "--file and --certificate cannot be given together";
  else if (o.certificate == "-" && o.catalogue == "-")
    what = "the certificate (--certificate=-) and the catalogue (--catalogue=-) cannot both be standard input";
  else if (o.certificate.empty() && (o.was_given(kOn) || o.use_overdue || o.was_given(kUncertainty)))
    what = o.was_given(kOn)          ? "--on needs --certificate"
           : o.use_overdue           ? "--use-overdue needs --certificate"
                                     : "--uncertainty needs --certificate";
  else if (o.was_given(kTimeLimit) && !o.together) what = "--time-limit needs --together";
  if (what) {
    *error = what;
    return false;
  }
  // An option the mode does not take is refused, whatever its value: it
  // would be left unused, and the user would believe it counted.
  const ModeBits mode = mode_of(o);
  // Keys are checked in the order given, so the first offending option is the one named.
  for (const int key : o.given) {
    const auto it = std::find_if(std::begin(kOptionTable), std::end(kOptionTable),
                                 [&](const OptionDef& d) { return d.key == key; });
    // The message names what chose the mode. In angle coverage, an option that angle-block mode
    // takes is refused because of --coverage, and any other because of --angle-blocks; in coverage
    // mode it is --coverage if that was given, else the --suggest that set it.
    if (it == std::end(kOptionTable) || (it->modes & mode) != 0) continue;
    *error = std::string("--") + it->name + " cannot be given with " +
             (mode == kAngleBlocksMode ? "--angle-blocks"
              : mode == kAngleCoverageMode ? ((it->modes & kAngleBlocksMode) ? "--coverage" : "--angle-blocks")
              : mode == kCoverageMode ? (o.was_given(kCoverage) ? "--coverage" : "--suggest")
              : mode == kGroupsMode ? "--together"
              : mode == kAnglesMode ? "--sine"
                                    : "sizes");
    return false;
  }
  // Setups.
  if (o.expansion_given && !o.temperature_given) {
    *error = "--expansion needs --temperature";
    return false;
  }
  return true;
}

bool check_operands(const Options& o, const std::vector<std::string>& operands, std::string* error) {
  // Coverage modes take no operands at all; mode_of is worked out again for each test.
  if (mode_of(o) == kAngleCoverageMode && !operands.empty()) {
    *error = "--coverage takes no angles";
    return false;
  }
  if (mode_of(o) == kCoverageMode && !operands.empty()) {
    *error = "--coverage and --suggest take no sizes";
    return false;
  }
  // Only the number of operands is checked here; what each one holds is not looked at.
  if (o.together && operands.size() > static_cast<std::size_t>(kMostTogether)) {
    *error = "--together: a group holds at most " + std::to_string(kMostTogether) +
             (o.sine_given ? " angles; " : " sizes; ") + std::to_string(operands.size()) + " were given";
    return false;
  }
  return true;
}

}  // namespace gagestack
