#include "gagestack/command/options.h"

#include <algorithm>
#include <string_view>

#include "gagestack/search/solver.h"

namespace gagestack {
namespace {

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
  const char* what = whole_decimal(text, out);
  return what ? what : out->units == 0 ? "not a positive number" : nullptr;
}

// --range=FROM:TO: two positive sizes, FROM at most TO.
bool set_range(Options* o, const std::string& given, std::string* error) {
  const std::size_t colon = given.find(':');
  const char* what = nullptr;
  if (colon == std::string::npos) {
    what = "not FROM:TO";
  } else {
    const std::string_view from = std::string_view(given).substr(0, colon);
    const std::string_view to = std::string_view(given).substr(colon + 1);
    if (const char* w = positive_decimal(from, &o->range_from)) {
      *error = "--range: FROM '" + std::string(from) + "': " + w;
      return false;
    }
    if (const char* w = positive_decimal(to, &o->range_to)) {
      *error = "--range: TO '" + std::string(to) + "': " + w;
      return false;
    }
    const int places = std::max(o->range_from.places, o->range_to.places);
    if (static_cast<__int128>(o->range_from.units) * pow10(places - o->range_from.places) >
        static_cast<__int128>(o->range_to.units) * pow10(places - o->range_to.places))
      what = "FROM is more than TO";
    o->range_places = std::max(parse_decimal(from, false).written_places, parse_decimal(to, false).written_places);
  }
  if (what) {
    *error = "--range: '" + given + "': " + what;
    return false;
  }
  o->range_given = true;
  return true;
}

// --without=L[,L...]: each length once more.
bool add_without(Options* o, const std::string& given, std::string* error) {
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = given.find(',', start);
    const std::string_view piece = std::string_view(given).substr(start, comma - start);
    Decimal length;
    if (const char* what = positive_decimal(piece, &length)) {
      *error = "--without: '" + std::string(piece) + "': " + what;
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
  if (negative && text.size() > 1 && text[1] == '+') return "not a decimal number";
  if (const char* what = whole_decimal(negative ? text.substr(1) : text, out)) return what;
  if (negative) out->units = -out->units;
  return nullptr;
}

// Whether lo <= d <= hi; nullptr, or `what`.
const char* within(const Decimal& d, const Decimal& lo, const Decimal& hi, const char* what) {
  const auto compare = [](const Decimal& a, const Decimal& b) {  // a - b in units of the finer
    const int p = std::max(a.places, b.places);
    return static_cast<__int128>(a.units) * pow10(p - a.places) - static_cast<__int128>(b.units) * pow10(p - b.places);
  };
  return compare(d, lo) < 0 || compare(d, hi) > 0 ? what : nullptr;
}

}  // namespace

const char* whole_decimal(std::string_view text, Decimal* out) {
  const ParsedDecimal p = parse_decimal(text, false);
  if (p.error != DecimalError::kNone) return describe(p.error);
  if (p.used != text.size()) return "not a decimal number";
  *out = p.value;
  return nullptr;
}

bool set_option(Options* o, int key, const char* value, std::string* error) {
  const std::string given = value ? value : "";
  const char* what = nullptr;
  switch (key) {
    case kFile: o->file = given; return true;
    case kMaxBlocks:
      if (small_integer(given.c_str(), 1, kMostBlocks, &o->max_blocks)) return true;
      *error = "--max-blocks: '" + given + "' is not a whole number from 1 to 10";
      return false;
    case kAlternatives:
      o->alternatives_given = true;
      if (small_integer(given.c_str(), 1, kMostAlternatives, &o->alternatives)) return true;
      *error = "--alternatives: '" + given + "' is not a whole number from 1 to " + std::to_string(kMostAlternatives);
      return false;
    case kTolerance:
      o->tolerance_places = parse_decimal(given, false).written_places;
      if (!(what = whole_decimal(given, &o->tolerance))) return true;
      *error = "--tolerance: '" + given + "': " + what;
      return false;
    case kWear:
      if (!(what = whole_decimal(given, &o->wear)) && o->wear.units != 0) {
        o->wear_given = true;
        o->wear_places = parse_decimal(given, false).written_places;
        return true;
      }
      *error = "--wear: '" + given + "': " + (what ? what : "not a positive number");
      return false;
    case kJson:
    case kCsv:
      if (o->format != Format::kText && o->format != (key == kJson ? Format::kJson : Format::kCsv)) {
        *error = "--json and --csv cannot be given together";
        return false;
      }
      o->format = key == kJson ? Format::kJson : Format::kCsv;
      return true;
    case kCoverage: o->coverage = true; return true;
    case kList: o->list = true; return true;
    case kRange: return set_range(o, given, error);
    case kWithout: return add_without(o, given, error);
    case kSuggest:
      if (small_integer(given.c_str(), 1, kMostSuggested, &o->suggest)) {
        o->coverage = true;
        return true;
      }
      *error = "--suggest: '" + given + "' is not a whole number from 1 to " + std::to_string(kMostSuggested);
      return false;
    case kCatalogue: o->catalogue = given; return true;
    // Setups.
    case kSine:
      if (!(what = whole_decimal(given, &o->sine)) && o->sine.units != 0) {
        o->sine_given = true;
        o->sine_places = parse_decimal(given, false).written_places;
        return true;
      }
      *error = "--sine: '" + given + "': " + (what ? what : "not a positive number");
      return false;
    case kTogether: o->together = true; return true;
    case kTimeLimit: {
      Decimal seconds;
      if (!(what = whole_decimal(given, &seconds)) &&
          (what = within(seconds, {0, 0}, {1000000, 0}, "not from 0 to 1000000")) == nullptr) {
        o->time_limit = static_cast<double>(seconds.units) / static_cast<double>(pow10(seconds.places));
        o->time_limit_given = true;
        return true;
      }
      *error = "--time-limit: '" + given + "': " + what;
      return false;
    }
    case kTemperature:
      if (!(what = signed_decimal(given, &o->temperature)) &&
          (what = within(o->temperature, {-27315, 2}, {1000, 0}, "not from -273.15 to 1000")) == nullptr) {
        o->temperature_given = true;
        return true;
      }
      *error = "--temperature: '" + given + "': " + what;
      return false;
    case kExpansion:
      if (!(what = signed_decimal(given, &o->expansion)) &&
          (what = within(o->expansion, {-1000, 0}, {1000, 0}, "not from -1000 to 1000")) == nullptr) {
        o->expansion_given = true;
        return true;
      }
      *error = "--expansion: '" + given + "': " + what;
      return false;
  }
  *error = "unknown option";
  return false;
}

bool check_options(const Options& o, std::string* error) {
  const char* what = nullptr;
  if (o.list && !o.coverage) what = "--list needs --coverage";
  else if (o.range_given && !o.coverage) what = "--range needs --coverage";
  else if (!o.catalogue.empty() && o.suggest == 0) what = "--catalogue needs --suggest";
  else if (o.suggest > 0 && o.catalogue.empty()) what = "--suggest needs --catalogue=FILE";
  else if (o.suggest > 0 && o.list) what = "--list cannot be given with --suggest";
  else if (o.coverage && o.tolerance.units != 0) what = "--coverage counts exact sizes: no --tolerance";
  else if (o.coverage && o.alternatives != 1) what = "--coverage counts the fewest blocks: no --alternatives";
  else if (o.coverage && (o.sine_given || o.together || o.temperature_given))
    what = "--coverage cannot be given with --sine, --together or --temperature";
  // Setups.
  else if (o.together && o.alternatives_given) what = "--alternatives cannot be given with --together";
  else if (o.expansion_given && !o.temperature_given) what = "--expansion needs --temperature";
  else if (o.time_limit_given && !o.together) what = "--time-limit needs --together";
  if (what) *error = what;
  return !what;
}

bool check_operands(const Options& o, const std::vector<std::string>& operands, std::string* error) {
  if (o.together && operands.size() > static_cast<std::size_t>(kMostTogether)) {
    *error = "--together: a group holds at most " + std::to_string(kMostTogether) +
             (o.sine_given ? " angles; " : " sizes; ") + std::to_string(operands.size()) + " were given";
    return false;
  }
  return true;
}

}  // namespace gagestack
