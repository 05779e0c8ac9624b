// Exact decimal numbers: parsed as written into an integer count of units of
// 10^-places, and written back without a detour through binary floating
// point, so that a printed total is exactly the sum of the printed blocks.
#ifndef GAGESTACK_NUMBERS_DECIMAL_H_
#define GAGESTACK_NUMBERS_DECIMAL_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace gagestack {

constexpr int kMaxPlaces = 9;  // the finest decimal place a number may have
// The largest count of units any number, sum or scaled value may reach;
// below the int64 range with room for a sum of two.
constexpr std::int64_t kMaxUnits = 1'000'000'000'000'000'000;

// units / 10^places, with places 0 to 9 and no trailing zero in the
// decimals (0.5000 is {5, 1}).
struct Decimal {
  std::int64_t units = 0;
  int places = 0;
};

enum class DecimalError {
  kNone,
  kNotANumber,      // does not begin with digits, a point and digits, or "+"
  kTooManyPlaces,   // more than nine decimal places after trailing zeros
  kTooLarge,        // more than kMaxUnits units at its own places
};

struct ParsedDecimal {
  Decimal value;
  DecimalError error = DecimalError::kNone;
  std::size_t used = 0;  // characters of the text that make up the number
  // The decimal places as written, trailing zeros and the exponent counted
  // ("0.1000": 4, "1.5e-1": 2, "25": 0, at least 0): the step of a coverage
  // grid and the place a height on a sine bar is rounded to.
  int written_places = 0;
};

// Reads a number from the start of `text`: an optional '+', digits with an
// optional decimal point (".5", "25", "25.", "3.7742"), and, when
// `exponent` is true, an optional exponent ("1.5e-1") applied exactly.
// No minus sign, no white space before the number.
ParsedDecimal parse_decimal(std::string_view text, bool exponent);

// What went wrong, in a few words for a message.
const char* describe(DecimalError error);

// 10^p for p in 0 to 18.
std::int64_t pow10(int p);

// `value` in units of 10^-places (places >= value.places); false when that
// exceeds kMaxUnits.
bool scale_to(Decimal value, int places, std::int64_t* units);

// Appends units / 10^places with every one of the `places` decimals
// ("3.0000"), a minus sign when negative.
void append_fixed(std::string* out, std::int64_t units, int places);

// Appends units / 10^places in its shortest exact form ("3", "0.45",
// "-0.0001").
void append_exact(std::string* out, std::int64_t units, int places);

// `d` in its shortest exact form, as a string.
std::string exact_text(const Decimal& d);

// Compares a and b by value, whatever their places: negative when a is
// less, 0 when they are equal, positive when a is more.
int compare(const Decimal& a, const Decimal& b);

}  // namespace gagestack

#endif  // GAGESTACK_NUMBERS_DECIMAL_H_
