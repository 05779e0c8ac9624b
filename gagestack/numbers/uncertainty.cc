#include "gagestack/numbers/uncertainty.h"

namespace gagestack {
namespace {

// Takes trailing zeros off the decimals, as a Decimal holds them.
Decimal normal(unsigned __int128 units, int places) {
  while (places > 0 && units % 10 == 0) {
    units /= 10;
    --places;
  }
  // Up to two significant digits times a power of ten that the caller
  // keeps within int64 (the uncertainties' range).
  return {static_cast<std::int64_t>(units), places};
}

}  // namespace

std::uint64_t integer_sqrt(unsigned __int128 n) {
  // Digit by digit in base 2: the root's bits from the highest.
  unsigned __int128 root = 0, bit = static_cast<unsigned __int128>(1) << 126;
  while (bit > n) bit >>= 2;
  while (bit != 0) {
    if (n >= root + bit) {
      n -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
    bit >>= 2;
  }
  return static_cast<std::uint64_t>(root);
}

Decimal root_sum_of_squares_up(const std::vector<std::int64_t>& uncertainties, int places) {
  unsigned __int128 squares = 0;
  for (std::int64_t u : uncertainties) {
    const auto v = static_cast<unsigned __int128>(u);
    squares += v * v;
  }
  if (squares == 0) return {0, 0};
  // Below 10 units the root's two digits are finer than a unit: count in
  // tenths (the squares in hundredths) until it is not.
  while (squares < 100) {
    squares *= 100;
    ++places;
  }
  const std::uint64_t root = integer_sqrt(squares);  // >= 10
  const bool exact = static_cast<unsigned __int128>(root) * root == squares;
  // The true root r lies in [root, root + 1), and is root only when exact.
  // With d = 10^e making root / d two digits, r / d rounds up to
  // root / d when r is exactly that multiple of d, else to one more (r <
  // root + 1 <= the next multiple of d).
  std::uint64_t d = 1;
  int e = 0;
  while (root / d >= 100) {
    d *= 10;
    ++e;
  }
  std::uint64_t m = root / d;
  if (!(exact && root % d == 0)) ++m;
  unsigned __int128 units = m;
  for (int i = 0; i < e; ++i) units *= 10;
  return normal(units, places);
}

Decimal linear_sum(const std::vector<std::int64_t>& uncertainties, int places) {
  unsigned __int128 sum = 0;
  for (std::int64_t u : uncertainties) sum += static_cast<unsigned __int128>(u);
  return normal(sum, places);
}

}  // namespace gagestack
