#include "gagestack/modes/temperature.h"

#include "gagestack/numbers/wide.h"

namespace gagestack {

__int128 length_at_temperature(__int128 total, const Decimal& temperature, const Decimal& expansion) {
  // total × (10^k + A × (T - 20) × 10^(k-6)) / 10^k with A and T in their
  // own units: k = 6 + their places, at most 24.  Within the ranges of T
  // and A the factor is above 0.0002, so the numerator is positive.
  const int k = 6 + temperature.places + expansion.places;
  __int128 ten_k = 1;
  for (int i = 0; i < k; ++i) ten_k *= 10;
  const __int128 difference = temperature.units - static_cast<__int128>(20) * pow10(temperature.places);
  const __int128 numerator = ten_k + static_cast<__int128>(expansion.units) * difference;
  const bool negative = total < 0;
  const unsigned __int128 magnitude =
      negative ? 0 - static_cast<unsigned __int128>(total) : static_cast<unsigned __int128>(total);
  Wide x = Wide(magnitude).times(Wide(static_cast<unsigned __int128>(numerator)));
  x.multiply(100);
  x.add(Wide(static_cast<unsigned __int128>(ten_k / 2)));  // half away from zero
  // Divided by 10^k in two steps, each rounding down: the same as one.
  const int first = k < 12 ? k : 12;
  x.divide(static_cast<std::uint64_t>(pow10(first)));
  if (k > first) x.divide(static_cast<std::uint64_t>(pow10(k - first)));
  const __int128 units = static_cast<__int128>(x.low128());
  return negative ? -units : units;
}

void append_wide_decimal(std::string* out, __int128 units, int places, bool fixed) {
  if (!fixed)
    while (places > 0 && units % 10 == 0) {
      units /= 10;
      --places;
    }
  if (units < 0) out->push_back('-');
  unsigned __int128 mag = units < 0 ? -static_cast<unsigned __int128>(units) : static_cast<unsigned __int128>(units);
  std::string digits;
  do {
    digits.push_back(static_cast<char>('0' + static_cast<int>(mag % 10)));
    mag /= 10;
  } while (mag != 0 || static_cast<int>(digits.size()) <= places);
  for (std::size_t i = digits.size(); i-- > 0;) {
    out->push_back(digits[i]);
    if (i == static_cast<std::size_t>(places) && places > 0) out->push_back('.');
  }
}

}  // namespace gagestack
