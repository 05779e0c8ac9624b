// Unsigned integers of any width, for the two computations that must be
// exact beyond 128 bits: a sine bar's height to as many bits as deciding
// its rounding takes, and a length at a temperature.  Only what those need:
// products, sums, differences, shifts and division by a 64-bit number.
#ifndef GAGESTACK_NUMBERS_WIDE_H_
#define GAGESTACK_NUMBERS_WIDE_H_

#include <cstdint>
#include <vector>

namespace gagestack {

class Wide {
 public:
  Wide() = default;
  explicit Wide(unsigned __int128 value);
  // 2^bits.
  static Wide power_of_two(int bits);

  bool is_zero() const { return limbs_.empty(); }
  // -1, 0 or 1 as *this is below, equal to or above `other`.
  int compare(const Wide& other) const;
  // The low 128 bits.
  unsigned __int128 low128() const;

  Wide& add(const Wide& other);
  // Requires *this >= other.
  Wide& subtract(const Wide& other);
  Wide& multiply(std::uint64_t factor);
  Wide times(const Wide& other) const;
  // Divides by `divisor` (> 0), rounding down; returns the remainder.
  std::uint64_t divide(std::uint64_t divisor);
  Wide& shift_right(int bits);
  Wide& shift_left(int bits);

 private:
  void trim();
  std::vector<std::uint32_t> limbs_;  // little-endian, no zero limb at the top
};

}  // namespace gagestack

#endif  // GAGESTACK_NUMBERS_WIDE_H_
