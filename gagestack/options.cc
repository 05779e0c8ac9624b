/*
 * Reads one option value per set_option call into Options. On failure it writes a message through
 * `error` and returns false. check_options and check_operands then check combinations that can
 * only be judged after every option, or all the operands, are known. Decimal text goes through
 * parse_decimal, and whole_decimal also rejects trailing characters.
 */
#include "gagestack/options.h"

#include <algorithm>
#include <string_view>

#include "gagestack/solver.h"

namespace gagestack {
namespace {

// Accepts only text that parse_decimal reads in full, with no decimal places, from lo to hi. The
// range is checked on the 64-bit units before narrowing to int.
bool small_integer(const char* text, int lo, int hi, int* out) {
  const ParsedDecimal p = parse_decimal(text, false);
  if (p.error != DecimalError::kNone || p.used != std::string_view(text).size() || p.value.places != 0 ||
      p.value.units < lo || p.value.units > hi)
    return false;
  *out = static_cast<int>(p.value.units);
  return true;
}

// Setups: a number that may be negative, and a range for it.
const char* signed_decimal(std::string_view text, Decimal* out) {
  // Strips one leading '-', parses the rest as an unsigned decimal and negates the units. "-+" is
  // refused here as a case of its own.
  const bool negative = !text.empty() && text.front() == '-';
  if (negative && text.size() > 1 && text[1] == '+') return "not a decimal number";
  if (const char* what = whole_decimal(negative ? text.substr(1) : text, out)) return what;
  if (negative) out->units = -out->units;
  return nullptr;
}

// Whether lo <= d <= hi; nullptr, or `what`.
const char* within(const Decimal& d, const Decimal& lo, const Decimal& hi, const char* what) {
  // Brings both values to the larger number of places. For example, -273.15 is {-27315, 2}, and
  // 1000 becomes 100000 hundredths. The values are widened to __int128 before the scaling
  // multiply.
  const auto compare = [](const Decimal& a, const Decimal& b) {  // a - b in units of the finer
    const int p = std::max(a.places, b.places);
    return static_cast<__int128>(a.units) * pow10(p - a.places) - static_cast<__int128>(b.units) * pow10(p - b.places);
  };
  return compare(d, lo) < 0 || compare(d, hi) > 0 ? what : nullptr;
}

}  // namespace

// Returns nullptr on success, otherwise a message. Text that parses only in part, such as "1.5x",
// is refused.
const char* whole_decimal(std::string_view text, Decimal* out) {
  const ParsedDecimal p = parse_decimal(text, false);
  if (p.error != DecimalError::kNone) return describe(p.error);
  if (p.used != text.size()) return "not a decimal number";
  *out = p.value;
  return nullptr;
}

bool set_option(Options* o, int key, const char* value, std::string* error) {
  // A null value, as for a flag, reads as the empty string.
  const std::string given = value ? value : "";
  const char* what = nullptr;
  switch (key) {
    case kFile: o->file = given; return true;
    case kMaxBlocks:
      if (small_integer(given.c_str(), 1, kMostBlocks, &o->max_blocks)) return true;
      *error = "--max-blocks: '" + given + "' is not a whole number from 1 to 10";
      return false;
    case kAlternatives:
      // Recorded whether or not the value is valid, so that check_options can refuse it together
      // with --together.
      o->alternatives_given = true;
      if (small_integer(given.c_str(), 1, kMostAlternatives, &o->alternatives)) return true;
      *error = "--alternatives: '" + given + "' is not a whole number from 1 to " + std::to_string(kMostAlternatives);
      return false;
    case kTolerance:
      // The places as written are kept apart from the value, before the value is checked.
      o->tolerance_places = parse_decimal(given, false).written_places;
      if (!(what = whole_decimal(given, &o->tolerance))) return true;
      *error = "--tolerance: '" + given + "': " + what;
      return false;
    case kWear:
      // A zero wear length is refused even though it parses. The message then says "not a positive
      // number", since `what` is null.
      if (!(what = whole_decimal(given, &o->wear)) && o->wear.units != 0) {
        o->wear_given = true;
        return true;
      }
      *error = "--wear: '" + given + "': " + (what ? what : "not a positive number");
      return false;
    case kJson:
    case kCsv:
      // Giving the same one of --json or --csv twice is allowed. Giving the other one after it is
      // an error.
      if (o->format != Format::kText && o->format != (key == kJson ? Format::kJson : Format::kCsv)) {
        *error = "--json and --csv cannot be given together";
        return false;
      }
      o->format = key == kJson ? Format::kJson : Format::kCsv;
      return true;
    // Setups.
    case kSine:
      if (!(what = whole_decimal(given, &o->sine)) && o->sine.units != 0) {
        o->sine_given = true;
        // The written places are kept only once the value is accepted.
        o->sine_places = parse_decimal(given, false).written_places;
        return true;
      }
      *error = "--sine: '" + given + "': " + (what ? what : "not a positive number");
      return false;
    case kTogether: o->together = true; return true;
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

// Called after all set_option calls, since these rules join options that may come in any order.
bool check_options(const Options& o, std::string* error) {
  // Setups.
  if (o.together && o.alternatives_given) {
    *error = "--alternatives cannot be given with --together";
    return false;
  }
  if (o.expansion_given && !o.temperature_given) {
    *error = "--expansion needs --temperature";
    return false;
  }
  return true;
}

bool check_operands(const Options& o, const std::vector<std::string>& operands, std::string* error) {
  // The limit applies only with --together. The message calls the operands angles when --sine is
  // given, and sizes otherwise.
  if (o.together && operands.size() > static_cast<std::size_t>(kMostTogether)) {
    *error = "--together: a group holds at most " + std::to_string(kMostTogether) +
             (o.sine_given ? " angles; " : " sizes; ") + std::to_string(operands.size()) + " were given";
    return false;
  }
  return true;
}

}  // namespace gagestack
