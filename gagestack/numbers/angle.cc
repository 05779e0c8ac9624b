#include "gagestack/numbers/angle.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gagestack/numbers/wide.h"

namespace gagestack {
namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

// The parts of an angle written with a mark after each ("12d30m15s",
// "12°30'15\""): false when the text is not of that form.
bool split_marked(std::string_view text, const std::string_view (&marks)[3], std::vector<std::string_view>* parts) {
  std::size_t pos = 0;
  for (int k = 0; k < 3 && pos < text.size(); ++k) {
    std::size_t end = pos;
    while (end < text.size() && (is_digit(text[end]) || text[end] == '.')) ++end;
    if (end == pos || text.substr(end, marks[k].size()) != marks[k]) return false;
    parts->push_back(text.substr(pos, end - pos));
    pos = end + marks[k].size();
  }
  return pos == text.size() && !parts->empty();
}

// A whole number of digits only, held at most up to 10^12.
bool whole(std::string_view text, std::int64_t* out) {
  if (text.empty()) return false;
  std::int64_t v = 0;
  for (char ch : text) {
    if (!is_digit(ch)) return false;
    v = std::min<std::int64_t>(v * 10 + (ch - '0'), 1'000'000'000'000);
  }
  *out = v;
  return true;
}

// atan(1/x) × 2^bits, each term rounded down.
Wide arctan_of_inverse(std::uint64_t x, int bits) {
  Wide power = Wide::power_of_two(bits);
  power.divide(x);
  Wide plus, minus;
  for (std::uint64_t k = 0; !power.is_zero(); ++k) {
    Wide term = power;
    term.divide(2 * k + 1);
    (k % 2 == 0 ? plus : minus).add(term);
    power.divide(x * x);
  }
  return plus.subtract(minus);
}

// sin(angle) × 2^bits, within 2^20 of it (for bits up to 5000): pi by Machin's formula,
// then the Taylor series, every step rounded down.
Wide sine_fixed(const Angle& angle, int bits) {
  Wide pi = arctan_of_inverse(5, bits);
  pi.multiply(16);
  Wide pi_rest = arctan_of_inverse(239, bits);
  pi_rest.multiply(4);
  pi.subtract(pi_rest);
  Wide theta = pi;
  theta.multiply(static_cast<std::uint64_t>(angle.degrees));
  theta.divide(180 * static_cast<std::uint64_t>(angle.divisor));
  Wide theta2 = theta.times(theta);
  theta2.shift_right(bits);
  Wide plus = theta, minus, term = theta;
  for (std::uint64_t k = 1;; ++k) {
    term = term.times(theta2);
    term.shift_right(bits);
    term.divide((2 * k) * (2 * k + 1));
    if (term.is_zero()) break;
    (k % 2 == 1 ? minus : plus).add(term);
  }
  return plus.subtract(minus);
}

// (x + 2^(bits-1)) / 2^bits, rounded down: x / 2^bits rounded half up.
unsigned __int128 round_fixed(Wide x, int bits) {
  x.add(Wide::power_of_two(bits - 1));
  x.shift_right(bits);
  return x.low128();
}

}  // namespace

const char* read_angle(std::string_view text, Angle* out) {
  if (!text.empty() && text.front() == '-' && !read_angle(text.substr(1), out)) return "not above 0 degrees";
  static const std::string_view kLetters[3] = {"d", "m", "s"};
  static const std::string_view kSymbols[3] = {"\xC2\xB0", "'", "\""};
  std::vector<std::string_view> parts;
  if (text.find(':') != std::string_view::npos) {
    std::size_t pos = 0;
    for (;;) {
      const std::size_t colon = text.find(':', pos);
      parts.push_back(text.substr(pos, colon == std::string_view::npos ? std::string_view::npos : colon - pos));
      if (colon == std::string_view::npos) break;
      pos = colon + 1;
    }
    if (parts.size() > 3) return "not an angle";
  } else if (text.find('d') != std::string_view::npos) {
    if (!split_marked(text, kLetters, &parts)) return "not an angle";
  } else if (text.find(kSymbols[0]) != std::string_view::npos) {
    if (!split_marked(text, kSymbols, &parts)) return "not an angle";
  } else {
    parts.push_back(text);
  }
  // The parts before the last are whole numbers; the last is a decimal
  // number without a sign.
  std::int64_t whole_parts[2] = {0, 0};
  const std::size_t last = parts.size() - 1;
  for (std::size_t k = 0; k < last; ++k)
    if (!whole(parts[k], &whole_parts[k])) return "not an angle";
  const std::string_view tail = parts[last];
  if (tail.empty() || !(is_digit(tail.front()) || tail.front() == '.')) return "not an angle";
  const ParsedDecimal p = parse_decimal(tail, false);
  if (p.error == DecimalError::kNotANumber || p.used != tail.size()) return "not an angle";
  static const char* const kTooLarge[3] = {"above 90 degrees", "minutes not below 60", "seconds not below 60"};
  if (p.error == DecimalError::kTooManyPlaces) return "more than 9 decimal places";
  if (p.error == DecimalError::kTooLarge) return kTooLarge[last];
  // Minutes and seconds below 60, whole or not.
  if (last >= 1 && whole_parts[1] >= 60 && last > 1) return kTooLarge[1];
  const std::int64_t scale = pow10(p.value.places);
  if (last >= 1 && p.value.units >= 60 * scale) return kTooLarge[last];
  if (whole_parts[0] > 90 || (last == 0 && p.value.units > 90 * scale)) return kTooLarge[0];
  static const std::int64_t kUnit[3] = {1, 60, 3600};
  Angle a;
  a.divisor = kUnit[last] * scale;
  a.degrees = p.value.units;
  if (last == 1) a.degrees += whole_parts[0] * 60 * scale;
  if (last == 2) a.degrees += (whole_parts[0] * 3600 + whole_parts[1] * 60) * scale;
  if (a.degrees == 0) return "not above 0 degrees";
  if (a.degrees > 90 * a.divisor) return kTooLarge[0];
  *out = a;
  return nullptr;
}

bool sine_height(const Angle& angle, const Decimal& bar, int places, std::int64_t* units) {
  std::int64_t length = 0;
  if (places < bar.places || !scale_to(bar, places, &length)) return false;
  // The two angles of the range whose sine is rational: the height may lie
  // exactly on a half there.
  if (angle.degrees == 90 * angle.divisor) {
    *units = length;
    return true;
  }
  if (angle.degrees == 30 * angle.divisor) {
    *units = length / 2 + length % 2;
    return true;
  }
  // Elsewhere the sine is irrational and the height never on a half: more
  // bits decide, unless it lies closer to one than 2^-4000 of a unit.
  for (int bits = 96;; bits *= 2) {
    const int work = bits + 32;  // within 2^16 units of the last bit: far within 2^32
    Wide height = sine_fixed(angle, work);
    height.multiply(static_cast<std::uint64_t>(length));
    Wide error(static_cast<unsigned __int128>(length) + 1);
    error.shift_left(32);
    Wide low = height, high = height;
    if (low.compare(error) >= 0)
      low.subtract(error);
    else
      low = Wide();
    high.add(error);
    const unsigned __int128 down = round_fixed(low, work), up = round_fixed(high, work);
    if (down == up || bits >= 4096) {
      *units = static_cast<std::int64_t>(round_fixed(height, work));
      return true;
    }
  }
}

long double angle_seconds(const Angle& angle) {
  return static_cast<long double>(angle.degrees) * 3600 / static_cast<long double>(angle.divisor);
}

long double stack_angle_seconds(std::int64_t total, std::int64_t bar_units) {
  if (total >= bar_units) return 90 * 3600.0L;
  if (total <= 0) return 0;
  // asin(t / L) as atan2(t, sqrt(L^2 - t^2)), the difference of the squares
  // exact: accurate near 90 degrees too.
  const __int128 rest = static_cast<__int128>(bar_units - total) * (static_cast<__int128>(bar_units) + total);
  return std::atan2(static_cast<long double>(total), std::sqrt(static_cast<long double>(rest))) * (648000 / kPi);
}

std::int64_t hundredths(long double seconds) { return std::llround(seconds * 100); }

void append_dms(std::string* out, long double seconds) {
  const std::int64_t tenths = std::llround(seconds * 10);
  *out += std::to_string(tenths / 36000);
  *out += 'd';
  *out += std::to_string(tenths % 36000 / 600);
  *out += 'm';
  *out += std::to_string(tenths % 600 / 10);
  *out += '.';
  *out += static_cast<char>('0' + tenths % 10);
  *out += 's';
}

// ---- Angles of any size ----

namespace {

// The parts of an angle written with marks, each number followed by its
// mark, the marks consecutive in the order of `marks` from any of them
// ("30m15s"): false when the text is not of that form.  `first`: the
// index of the first mark.
bool split_consecutive(std::string_view text, const std::string_view (&marks)[3], std::vector<std::string_view>* parts,
                       int* first) {
  std::size_t pos = 0;
  int next = -1;
  while (pos < text.size()) {
    std::size_t end = pos;
    while (end < text.size() && (is_digit(text[end]) || text[end] == '.')) ++end;
    if (end == pos) return false;
    int k = next < 0 ? 0 : next;
    while (k < 3 && text.substr(end, marks[k].size()) != marks[k]) {
      if (next >= 0) return false;  // after a mark, only the next one
      ++k;
    }
    if (k == 3) return false;
    if (next < 0) *first = k;
    parts->push_back(text.substr(pos, end - pos));
    pos = end + marks[k].size();
    next = k + 1;
    if (next == 3 && pos < text.size()) return false;
  }
  return !parts->empty();
}

}  // namespace

const char* read_arc_seconds(std::string_view text, ArcSeconds* out) {
  if (!text.empty() && text.front() == '-') {
    ArcSeconds rest;
    return read_arc_seconds(text.substr(1), &rest) ? "not an angle" : "below 0";
  }
  static const std::string_view kLetters[3] = {"d", "m", "s"};
  static const std::string_view kSymbols[3] = {"\xC2\xB0", "'", "\""};
  std::vector<std::string_view> parts;
  int first = 0;  // the unit of the first part: degrees, minutes or seconds
  if (text.find(':') != std::string_view::npos) {
    std::size_t pos = 0;
    for (;;) {
      const std::size_t colon = text.find(':', pos);
      parts.push_back(text.substr(pos, colon == std::string_view::npos ? std::string_view::npos : colon - pos));
      if (colon == std::string_view::npos) break;
      pos = colon + 1;
    }
    if (parts.size() > 3) return "not an angle";
  } else if (text.find_first_of("dms") != std::string_view::npos) {
    if (!split_consecutive(text, kLetters, &parts, &first)) return "not an angle";
  } else if (text.find(kSymbols[0]) != std::string_view::npos || text.find_first_of("'\"") != std::string_view::npos) {
    if (!split_consecutive(text, kSymbols, &parts, &first)) return "not an angle";
  } else {
    parts.push_back(text);
  }
  // The parts before the last are whole numbers; the last is a decimal
  // number without a sign.
  // The first part may be of any size: held up to just past kMaxUnits.
  std::int64_t whole_parts[2] = {0, 0};
  const std::size_t last = parts.size() - 1;
  for (std::size_t k = 0; k < last; ++k) {
    if (parts[k].empty()) return "not an angle";
    for (char ch : parts[k]) {
      if (!is_digit(ch)) return "not an angle";
      whole_parts[k] = whole_parts[k] > kMaxUnits / 10 ? kMaxUnits + 1 : whole_parts[k] * 10 + (ch - '0');
    }
  }
  const std::string_view tail = parts[last];
  if (tail.empty() || !(is_digit(tail.front()) || tail.front() == '.')) return "not an angle";
  const ParsedDecimal p = parse_decimal(tail, false);
  if (p.error == DecimalError::kNotANumber || p.used != tail.size()) return "not an angle";
  if (p.error == DecimalError::kTooManyPlaces) return "more than 9 decimal places";
  if (p.error == DecimalError::kTooLarge) return "too large";
  static const char* const kNotBelow60[3] = {"", "minutes not below 60", "seconds not below 60"};
  static const std::int64_t kSeconds[3] = {3600, 60, 1};
  const std::int64_t scale = pow10(p.value.places);
  // Every part after the first is below 60.
  for (std::size_t k = 1; k < last; ++k)
    if (whole_parts[k] >= 60) return kNotBelow60[first + k];
  if (last >= 1 && p.value.units >= 60 * scale) return kNotBelow60[first + last];
  __int128 units = static_cast<__int128>(p.value.units) * kSeconds[first + last];
  for (std::size_t k = 0; k < last; ++k)
    units += static_cast<__int128>(whole_parts[k]) * kSeconds[first + k] * scale;
  if (units > kMaxUnits) return "too large";
  Decimal seconds{static_cast<std::int64_t>(units), p.value.places};
  while (seconds.places > 0 && seconds.units % 10 == 0) {
    seconds.units /= 10;
    --seconds.places;
  }
  // 10^-w degrees is 36 10^(2-w) seconds, 10^-w minutes 6 10^(1-w).
  static const int kPlacesFewer[3] = {2, 1, 0};
  out->seconds = seconds;
  out->written_places = std::max({0, std::min(p.written_places, kMaxPlaces) - kPlacesFewer[first + last],
                                  seconds.places});
  out->written_unit = p.written_places == 0 ? kSeconds[first + last] : 1;
  return nullptr;
}

void append_arc(std::string* out, std::int64_t units, int places) {
  if (units < 0) *out += '-';
  const std::uint64_t u = units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
  const std::uint64_t scale = static_cast<std::uint64_t>(pow10(places));
  const std::uint64_t whole_seconds = u / scale, fraction = u % scale;
  const std::uint64_t parts[3] = {whole_seconds / 3600, whole_seconds / 60 % 60, whole_seconds % 60};
  static const char kMarks[3] = {'d', 'm', 's'};
  int from = 0, to = 2;
  while (from < 2 && parts[from] == 0) ++from;
  while (to > from && parts[to] == 0 && !(to == 2 && fraction != 0)) --to;
  for (int k = from; k <= to; ++k) {
    *out += std::to_string(parts[k]);
    if (k == 2 && fraction != 0) {
      std::string digits = std::to_string(fraction);
      digits.insert(0, static_cast<std::size_t>(places) - digits.size(), '0');
      while (digits.back() == '0') digits.pop_back();
      *out += '.';
      *out += digits;
    }
    *out += kMarks[k];
  }
}

}  // namespace gagestack
