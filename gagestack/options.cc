#include "gagestack/options.h"

#include <string_view>

#include "gagestack/solver.h"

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
      if (small_integer(given.c_str(), 1, kMostAlternatives, &o->alternatives)) return true;
      *error = "--alternatives: '" + given + "' is not a whole number from 1 to " + std::to_string(kMostAlternatives);
      return false;
    case kTolerance:
      if (!(what = whole_decimal(given, &o->tolerance))) return true;
      *error = "--tolerance: '" + given + "': " + what;
      return false;
    case kWear:
      if (!(what = whole_decimal(given, &o->wear)) && o->wear.units != 0) {
        o->wear_given = true;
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
  }
  *error = "unknown option";
  return false;
}

bool check_options(const Options&, std::string*) { return true; }

}  // namespace gagestack
