// Division rounded down or up rather than toward zero, for the ends of a
// range of sums that may lie below zero.
#ifndef GAGESTACK_NUMBERS_DIVISION_H_
#define GAGESTACK_NUMBERS_DIVISION_H_

namespace gagestack {

// floor(a / b) and ceil(a / b), for b > 0; T an integer type (int64_t,
// __int128).
template <class T>
constexpr T floor_div(T a, T b) {
  T q = a / b;
  if (a % b != 0 && a < 0) --q;
  return q;
}

template <class T>
constexpr T ceil_div(T a, T b) {
  return -floor_div<T>(-a, b);
}

// |v| of a wide integer (std::abs has none for __int128 everywhere).
constexpr __int128 abs128(__int128 v) { return v < 0 ? -v : v; }

}  // namespace gagestack

#endif  // GAGESTACK_NUMBERS_DIVISION_H_
