/*
 * Implements the exact decimal parsing and printing declared in decimal.h. parse_decimal scans an
 * optional '+', integer digits, fraction digits and an optional exponent, folds the exponent into
 * a count of places, strips zeros, then checks places and range before it builds the integer.
 * scale_to, append_fixed, append_exact and compare work only on that units-and-places form, so no
 * value passes through floating point. append_exact strips trailing zeros and hands off to
 * append_fixed, which prints through append_digits.
 */
#include "gagestack/numbers/decimal.h"

#include <algorithm>

namespace gagestack {
namespace {

bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

// Appends the digits of a non-negative value, `width` of them at least.
void append_digits(std::string* out, std::uint64_t v, int width) {
  char buf[24];
  int n = 0;
  // Digits are stored lowest first and pushed out in reverse; the do-while writes at least one, so
  // 0 prints as "0".
  do {
    buf[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0 || n < width);
  while (n > 0) out->push_back(buf[--n]);
}

}  // namespace

// A plain product, exact for p from 0 to 18 (10^18 fits int64); p of 0 or below gives 1.
std::int64_t pow10(int p) {
  std::int64_t r = 1;
  for (int i = 0; i < p; ++i) r *= 10;
  return r;
}

ParsedDecimal parse_decimal(std::string_view text, bool exponent) {
  ParsedDecimal r;
  std::size_t p = 0;
  // A '+' is skipped but a '-' is not, so "-1" fails below as kNotANumber.
  if (p < text.size() && text[p] == '+') ++p;
  const std::size_t int_begin = p;
  while (p < text.size() && is_digit(text[p])) ++p;
  const std::size_t int_end = p;
  std::size_t frac_begin = p, frac_end = p;
  if (p < text.size() && text[p] == '.') {
    frac_begin = ++p;
    while (p < text.size() && is_digit(text[p])) ++p;
    frac_end = p;
  }
  // A digit is needed on at least one side of the point: "" and "." are refused, while "25." and
  // ".5" are read.
  if (int_end == int_begin && frac_end == frac_begin) {
    r.error = DecimalError::kNotANumber;
    return r;
  }
  // The exponent, when one is allowed and digits follow the 'e'.  Its value
  // saturates at kMostExponent, more than the digits of any text in memory:
  // past that, the digits cannot bring the number back within range, and
  // below it the number is read exactly ("1" and 100000 zeros "e-100005"
  // is 0.00001).
  constexpr std::int64_t kMostExponent = 100'000'000'000'000'000;
  std::int64_t exp = 0;
  if (exponent && p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
    std::size_t q = p + 1;
    bool negative = false;
    if (q < text.size() && (text[q] == '+' || text[q] == '-')) negative = text[q++] == '-';
    // An 'e' with no digits after it is left unread: p stays on the 'e', so "2e" reads as 2 with
    // used 1.
    if (q < text.size() && is_digit(text[q])) {
      while (q < text.size() && is_digit(text[q])) {
        exp = exp >= kMostExponent / 10 ? kMostExponent : exp * 10 + (text[q] - '0');
        ++q;
      }
      if (negative) exp = -exp;
      p = q;
    }
  }
  r.used = p;

  // The significant digits, without leading zeros, and the places they have.
  std::string digits;
  for (std::size_t i = int_begin; i < int_end; ++i) digits.push_back(text[i]);
  for (std::size_t i = frac_begin; i < frac_end; ++i) digits.push_back(text[i]);
  // Fraction digits minus the exponent: "1.5e-1" gives 1 - (-1) = 2 places, and "1.5E3" gives 1 -
  // 3 = -2, which becomes 15 with two zeros appended below.
  std::int64_t places = static_cast<std::int64_t>(frac_end - frac_begin) - exp;
  r.written_places = static_cast<int>(std::clamp<std::int64_t>(places, 0, 1000));
  std::size_t lead = 0;
  while (lead < digits.size() && digits[lead] == '0') ++lead;
  digits.erase(0, lead);
  if (digits.empty()) {  // zero, whatever its places
    r.value = {0, 0};
    return r;
  }
  // Only decimals lose trailing zeros: "0.5000" drops three and becomes {5, 1}, while the zeros of
  // "25" at places 0 stay.
  while (places > 0 && digits.back() == '0') {
    digits.pop_back();
    --places;
  }
  // Checked after stripping, so "0.1234567890000" passes with 9 places.
  if (places > kMaxPlaces) {
    r.error = DecimalError::kTooManyPlaces;
    return r;
  }
  if (places < 0) {
    // At least one digit is non-zero here, so more than 19 appended zeros can never fit. Refusing
    // first keeps a saturated exponent from appending an enormous string.
    if (-places > 19) {
      r.error = DecimalError::kTooLarge;
      return r;
    }
    digits.append(static_cast<std::size_t>(-places), '0');
    places = 0;
  }
  // 19 digits are at most 9,999,999,999,999,999,999, below the uint64 limit, so v cannot wrap in
  // the loop below.
  if (digits.size() > 19) {
    r.error = DecimalError::kTooLarge;
    return r;
  }
  std::uint64_t v = 0;
  for (char ch : digits) v = v * 10 + static_cast<std::uint64_t>(ch - '0');
  // "1000000000000000001" passes the digit count but is one unit above kMaxUnits.
  if (v > static_cast<std::uint64_t>(kMaxUnits)) {
    r.error = DecimalError::kTooLarge;
    return r;
  }
  r.value = {static_cast<std::int64_t>(v), static_cast<int>(places)};
  return r;
}

const char* describe(DecimalError error) {
  switch (error) {
    case DecimalError::kNone: return "no error";
    case DecimalError::kNotANumber: return "not a decimal number";
    case DecimalError::kTooManyPlaces: return "more than 9 decimal places";
    case DecimalError::kTooLarge: return "too large";
  }
  return "?";
}

// Multiplies by ten once per missing place and refuses before any step that would pass kMaxUnits.
// For example, {1, 0} at 18 places reaches exactly 10^18. When places is not above value.places,
// the units are returned unchanged.
bool scale_to(Decimal value, int places, std::int64_t* units) {
  std::int64_t v = value.units;
  for (int p = value.places; p < places; ++p) {
    if (v > kMaxUnits / 10) return false;
    v *= 10;
  }
  *units = v;
  return true;
}

void append_fixed(std::string* out, std::int64_t units, int places) {
  // The magnitude is negated in unsigned arithmetic, so even the most negative int64 has no
  // overflow.
  std::uint64_t mag = units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
  if (units < 0) out->push_back('-');
  const std::uint64_t unit = static_cast<std::uint64_t>(pow10(places));
  // The fraction is padded to `places` digits, so -1 at 4 places prints "-0.0001".
  append_digits(out, mag / unit, 1);
  if (places > 0) {
    out->push_back('.');
    append_digits(out, mag % unit, places);
  }
}

void append_exact(std::string* out, std::int64_t units, int places) {
  // 4500 at 4 places becomes 45 at 2 and prints "0.45"; 0 strips to 0 places and prints "0".
  while (places > 0 && units % 10 == 0) {
    units /= 10;
    --places;
  }
  append_fixed(out, units, places);
}

std::string exact_text(const Decimal& d) {
  std::string s;
  append_exact(&s, d.units, d.places);
  return s;
}

// Both values are brought to the larger places in __int128, where 10^18 units times 10^9 still
// fits.
int compare(const Decimal& a, const Decimal& b) {
  const int p = std::max(a.places, b.places);
  const __int128 x = static_cast<__int128>(a.units) * pow10(p - a.places);
  const __int128 y = static_cast<__int128>(b.units) * pow10(p - b.places);
  return x < y ? -1 : x > y ? 1 : 0;
}

}  // namespace gagestack
