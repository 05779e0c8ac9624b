// An index over an array for finding the first or the last entry of a
// range that has some property, in a few steps however far it lies: above
// the array stand levels whose every entry combines 64 entries of the
// level below, so that a stretch of 64, 4096, ... entries without the
// property is passed over in one step.  The solver finds with it the next
// sum that blocks can make up, in its table of sums and among the sums of
// two blocks.
#ifndef GAGESTACK_SEARCH_SKIP_INDEX_H_
#define GAGESTACK_SEARCH_SKIP_INDEX_H_

#include <algorithm>
#include <cstddef>
#include <vector>

namespace gagestack {

// `Combine(a, b)` must keep the property: has(Combine(a, b)) exactly when
// has(a) or has(b) (a bitwise or for "bit j is set", a maximum for "at
// least i").
template <typename T, typename Combine>
class SkipIndex {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // Indexes the `n` entries at `base`, which must outlive the index and
  // not change (build it again after they do).
  void build(const T* base, std::size_t n) {
    base_ = base;
    levels_.clear();
    const T* below = base;
    std::size_t size = n;
    while (size > 1) {
      std::vector<T> level((size + kFan - 1) / kFan);
      for (std::size_t e = 0; e < level.size(); ++e) {
        const std::size_t from = e * kFan, to = from + kFan < size ? from + kFan : size;
        T v = below[from];
        for (std::size_t p = from + 1; p < to; ++p) v = Combine()(v, below[p]);
        level[e] = v;
      }
      levels_.push_back(std::move(level));
      below = levels_.back().data();
      size = levels_.back().size();
    }
    n_ = n;
  }

  // The first index in [from, to] whose entry has the property; kNone.
  template <typename Has>
  std::size_t first(std::size_t from, std::size_t to, Has has) const {
    if (from > to || from >= n_) return kNone;
    std::size_t level = 0, pos = from;
    // Up: the rest of the group of 64 at each level, then the groups after.
    for (;;) {
      const std::size_t size = size_of(level);
      const std::size_t end = std::min((pos / kFan + 1) * kFan, size);
      const T* a = at(level);
      std::size_t p = pos;
      while (p < end && !has(a[p])) ++p;
      if (p < end) {
        pos = p;
        break;
      }
      if (level == levels_.size() || end == size) return kNone;
      pos = end / kFan;  // the next group's entry a level up
      ++level;
      if (pos >= size_of(level) || start_of(pos, level) > to) return kNone;
    }
    // Down: the first entry with the property under the one found.
    while (level > 0) {
      --level;
      const T* a = at(level);
      std::size_t p = pos * kFan;
      while (!has(a[p])) ++p;
      pos = p;
    }
    return pos <= to ? pos : kNone;
  }

  // The last index in [from, to] whose entry has the property; kNone.
  template <typename Has>
  std::size_t last(std::size_t from, std::size_t to, Has has) const {
    if (n_ == 0 || from > to || from >= n_) return kNone;
    if (to >= n_) to = n_ - 1;
    std::size_t level = 0, pos = to;
    for (;;) {
      const std::size_t begin = pos / kFan * kFan;
      const T* a = at(level);
      std::size_t p = pos + 1;
      while (p > begin && !has(a[p - 1])) --p;
      if (p > begin) {
        pos = p - 1;
        break;
      }
      if (level == levels_.size() || begin == 0) return kNone;
      pos = begin / kFan - 1;
      ++level;
      if (end_of(pos, level) < from) return kNone;
    }
    while (level > 0) {
      --level;
      const T* a = at(level);
      std::size_t p = std::min(pos * kFan + kFan, size_of(level));
      while (!has(a[p - 1])) --p;
      pos = p - 1;
    }
    return pos >= from ? pos : kNone;
  }

 private:
  static constexpr std::size_t kFan = 64;

  const T* at(std::size_t level) const { return level == 0 ? base_ : levels_[level - 1].data(); }
  std::size_t size_of(std::size_t level) const { return level == 0 ? n_ : levels_[level - 1].size(); }
  // The first and the last entry of the array under an entry of a level.
  static std::size_t start_of(std::size_t pos, std::size_t level) {
    for (std::size_t l = 0; l < level; ++l) pos *= kFan;
    return pos;
  }
  static std::size_t end_of(std::size_t pos, std::size_t level) {
    std::size_t span = 1;
    for (std::size_t l = 0; l < level; ++l) span *= kFan;
    return (pos + 1) * span - 1;
  }

  const T* base_ = nullptr;
  std::size_t n_ = 0;
  std::vector<std::vector<T>> levels_;
};

}  // namespace gagestack

#endif  // GAGESTACK_SEARCH_SKIP_INDEX_H_
