// The states a search has ruled out, each with the budget it was ruled out
// for, kept in little memory: each state's key is packed (small numbers in
// few bytes) into one array of bytes, and a table of offsets into it finds
// them.  A map of strings took some 150 bytes a state; this takes about 40,
// so that a search within the same cap remembers nearly four times as many.
#ifndef GAGESTACK_SEARCH_RULED_STATES_H_
#define GAGESTACK_SEARCH_RULED_STATES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gagestack {

// What a state was ruled out for: every budget of at most these blocks and
// deviation.
struct Ruled {
  int blocks = 0;
  __int128 deviation = 0;
};

// Packs `value` (>= 0) onto `key`, seven bits a byte: the keys of states.
void pack_number(unsigned __int128 value, std::string* key);

class RuledStates {
 public:
  // At most `cap_bytes` bytes in all.
  explicit RuledStates(std::size_t cap_bytes) : cap_(cap_bytes) {}

  // Whether `key` is known, and what it was ruled out for.
  bool find(std::string_view key, Ruled* ruled) const;
  // Keeps `key` as ruled out for `ruled` (over what was kept for it).
  // False, keeping nothing new, when the cap would be passed.
  bool put(std::string_view key, const Ruled& ruled);
  void clear();

  // The memory it holds.
  std::size_t bytes() const { return bytes_.capacity() + index_.capacity() * sizeof(std::uint64_t); }

 private:
  // Where the entry for `key` is in index_, or the empty place it would go.
  std::size_t place(std::string_view key, std::size_t hash) const;
  std::string_view key_at(std::uint32_t offset) const;
  bool grow();

  std::size_t cap_;
  // Each entry: its key's length and bytes, then the blocks and the
  // deviation packed.
  std::vector<char> bytes_;  // reserved by hand: a string would double
  // For each entry: the high bits of its key's hash, so that most keys
  // that differ are told apart without reading them, and its offset + 1
  // in the low 32 bits; 0 where there is none.
  std::vector<std::uint64_t> index_;
  static constexpr std::uint64_t kTagBits = ~std::uint64_t{0xffffffff};
  static std::uint64_t tag_of(std::size_t hash) { return (static_cast<std::uint64_t>(hash) >> 32 << 32) | (1ull << 32); }
  static std::size_t offset_of(std::uint64_t at) { return static_cast<std::size_t>((at & 0xffffffff) - 1); }
  std::size_t entries_ = 0;
};

}  // namespace gagestack

#endif  // GAGESTACK_SEARCH_RULED_STATES_H_
