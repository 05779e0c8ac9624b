/*
 * Implements an unsigned integer of any width as a vector of 32-bit limbs, lowest first. Zero is
 * the empty vector. Operations that can leave zero limbs at the top call trim, and compare relies
 * on that: a longer vector is a larger number. Products and quotients carry through 64- or 128-bit
 * intermediates sized so that no step overflows.
 */
#include "gagestack/numbers/wide.h"

#include <algorithm>

namespace gagestack {

// Peels off 32 bits at a time, low end first. An argument of 0 leaves no limbs, which is the zero
// value.
Wide::Wide(unsigned __int128 value) {
  while (value != 0) {
    limbs_.push_back(static_cast<std::uint32_t>(value));
    value >>= 32;
  }
}

// Makes bits / 32 zero limbs and then one limb holding bit bits % 32. For example, bits = 40 gives
// two limbs, the top one being 1 << 8.
Wide Wide::power_of_two(int bits) {
  Wide w;
  w.limbs_.assign(static_cast<std::size_t>(bits / 32) + 1, 0);
  w.limbs_.back() = 1u << (bits % 32);
  return w;
}

void Wide::trim() {
  while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

// Differing limb counts decide the order only because neither side has a zero top limb. Otherwise
// limbs are compared from the most significant down.
int Wide::compare(const Wide& other) const {
  if (limbs_.size() != other.limbs_.size()) return limbs_.size() < other.limbs_.size() ? -1 : 1;
  for (std::size_t i = limbs_.size(); i-- > 0;)
    if (limbs_[i] != other.limbs_[i]) return limbs_[i] < other.limbs_[i] ? -1 : 1;
  return 0;
}

// Reads at most the four lowest limbs, most significant first, so any higher limbs are dropped.
unsigned __int128 Wide::low128() const {
  unsigned __int128 v = 0;
  for (std::size_t i = std::min<std::size_t>(limbs_.size(), 4); i-- > 0;) v = (v << 32) | limbs_[i];
  return v;
}

// A 64-bit carry holds two 32-bit limbs plus the previous carry without overflow. A carry left
// after the top limb becomes one new limb.
Wide& Wide::add(const Wide& other) {
  if (limbs_.size() < other.limbs_.size()) limbs_.resize(other.limbs_.size(), 0);
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    carry += limbs_[i];
    if (i < other.limbs_.size()) carry += other.limbs_[i];
    limbs_[i] = static_cast<std::uint32_t>(carry);
    carry >>= 32;
  }
  if (carry) limbs_.push_back(static_cast<std::uint32_t>(carry));
  return *this;
}

// A negative difference is wrapped into the limb by adding 2^32, with a borrow of 1 taken from the
// next limb. For example, 0 - 1 leaves limb 0xFFFFFFFF and borrow 1. This needs *this >= other:
// limbs of other beyond this one's length are never read.
Wide& Wide::subtract(const Wide& other) {
  std::int64_t borrow = 0;
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    std::int64_t d = static_cast<std::int64_t>(limbs_[i]) - borrow;
    if (i < other.limbs_.size()) d -= other.limbs_[i];
    borrow = d < 0;
    limbs_[i] = static_cast<std::uint32_t>(d + (borrow << 32));
  }
  // High limbs that became zero, as in x - x, are removed.
  trim();
  return *this;
}

Wide& Wide::multiply(std::uint64_t factor) {
  unsigned __int128 carry = 0;
  for (std::uint32_t& limb : limbs_) {
    // A limb times a 64-bit factor is below 2^96, so the carry needs 128 bits.
    carry += static_cast<unsigned __int128>(limb) * factor;
    limb = static_cast<std::uint32_t>(carry);
    carry >>= 32;
  }
  // The carry left after the top limb is below 2^64, so it adds at most two limbs.
  while (carry != 0) {
    limbs_.push_back(static_cast<std::uint32_t>(carry));
    carry >>= 32;
  }
  // Needed for factor 0, which turns every limb to zero.
  trim();
  return *this;
}

Wide Wide::times(const Wide& other) const {
  Wide r;
  if (is_zero() || other.is_zero()) return r;
  r.limbs_.assign(limbs_.size() + other.limbs_.size(), 0);
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < other.limbs_.size(); ++j) {
      // Each step fits in 64 bits: (2^32 - 1)^2 plus a result limb and a carry, each at most 2^32
      // - 1, is at most 2^64 - 1.
      carry += static_cast<std::uint64_t>(limbs_[i]) * other.limbs_[j] + r.limbs_[i + j];
      r.limbs_[i + j] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    // Row i's final carry lands in a limb no earlier row has written.
    r.limbs_[i + other.limbs_.size()] = static_cast<std::uint32_t>(carry);
  }
  r.trim();
  return r;
}

std::uint64_t Wide::divide(std::uint64_t divisor) {
  unsigned __int128 rest = 0;
  // This is long division from the top limb. The remainder stays below divisor < 2^64, so (rest <<
  // 32) | limb is below 2^96. Each quotient digit is below 2^32 and fits a limb. The divisor must
  // not be 0.
  for (std::size_t i = limbs_.size(); i-- > 0;) {
    rest = (rest << 32) | limbs_[i];
    limbs_[i] = static_cast<std::uint32_t>(rest / divisor);
    rest %= divisor;
  }
  trim();
  return static_cast<std::uint64_t>(rest);
}

Wide& Wide::shift_right(int bits) {
  // Whole limbs are dropped first, then each limb takes the low bits of the next. For example,
  // bits = 40 drops one limb and shifts the rest by 8. Shifting by all the limbs or more gives
  // zero.
  const std::size_t whole = static_cast<std::size_t>(bits / 32);
  const int part = bits % 32;
  if (whole >= limbs_.size()) {
    limbs_.clear();
    return *this;
  }
  limbs_.erase(limbs_.begin(), limbs_.begin() + static_cast<std::ptrdiff_t>(whole));
  if (part != 0) {
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      const std::uint64_t high = i + 1 < limbs_.size() ? limbs_[i + 1] : 0;
      limbs_[i] = static_cast<std::uint32_t>(((high << 32) | limbs_[i]) >> part);
    }
  }
  trim();
  return *this;
}

Wide& Wide::shift_left(int bits) {
  if (is_zero()) return *this;
  const int part = bits % 32;
  // The extra top limb catches the bits shifted out. The loop runs from the top down, so each limb
  // reads a lower limb that is not yet changed.
  if (part != 0) {
    limbs_.push_back(0);
    for (std::size_t i = limbs_.size(); i-- > 0;) {
      const std::uint64_t low = i > 0 ? limbs_[i - 1] : 0;
      limbs_[i] = static_cast<std::uint32_t>(((static_cast<std::uint64_t>(limbs_[i]) << 32) | low) >> (32 - part));
    }
  }
  // Zero limbs are inserted at the bottom for the whole-limb part of the shift, after the bit
  // part.
  limbs_.insert(limbs_.begin(), static_cast<std::size_t>(bits / 32), 0);
  trim();
  return *this;
}

}  // namespace gagestack
