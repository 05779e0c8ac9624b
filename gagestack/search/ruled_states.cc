/*
 * Appends each state as one packed record to a byte array and finds it through a linear-probing
 * table whose slots hold a hash tag and the record's offset. put grows the table first, then the
 * bytes within what the table leaves of the cap, and points the key's slot at the new record; find
 * unpacks the figures that follow the key.
 */
#include "gagestack/search/ruled_states.h"

#include <algorithm>
#include <functional>

namespace gagestack {
namespace {

// Reads a number packed by pack_number at `at`, moving `at` past it.
unsigned __int128 unpack_number(const std::vector<char>& bytes, std::size_t* at) {
  unsigned __int128 value = 0;
  // Low seven bits come first, and a set top bit means another byte follows, so 300 reads as 0xac
  // then 0x02.
  for (int shift = 0;; shift += 7) {
    const unsigned char b = static_cast<unsigned char>(bytes[(*at)++]);
    value |= static_cast<unsigned __int128>(b & 0x7f) << shift;
    if ((b & 0x80) == 0) return value;
  }
}

}  // namespace

void pack_number(unsigned __int128 value, std::string* key) {
  while (value >= 0x80) {
    key->push_back(static_cast<char>((value & 0x7f) | 0x80));
    value >>= 7;
  }
  key->push_back(static_cast<char>(value));
}

std::string_view RuledStates::key_at(std::uint32_t offset) const {
  std::size_t at = offset;
  const std::size_t length = static_cast<std::size_t>(unpack_number(bytes_, &at));
  return std::string_view(bytes_.data() + at, length);
}

std::size_t RuledStates::place(std::string_view key, std::size_t hash) const {
  // 1024 doubled is a power of two, so the mask wraps the probes; put keeps the table at most half
  // full, so an empty slot ends every search.
  const std::size_t mask = index_.size() - 1;
  const std::uint64_t tag = tag_of(hash);
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const std::uint64_t at = index_[i];
    if (at == 0 || ((at & kTagBits) == tag && key_at(offset_of(at)) == key)) return i;
  }
}

bool RuledStates::find(std::string_view key, Ruled* ruled) const {
  if (index_.empty()) return false;
  const std::uint64_t found = index_[place(key, std::hash<std::string_view>()(key))];
  if (found == 0) return false;
  std::size_t at = offset_of(found);
  at += static_cast<std::size_t>(unpack_number(bytes_, &at));
  ruled->blocks = static_cast<int>(unpack_number(bytes_, &at));
  ruled->deviation = static_cast<__int128>(unpack_number(bytes_, &at));
  return true;
}

bool RuledStates::grow() {
  const std::size_t size = index_.empty() ? 1024 : 2 * index_.size();
  if (bytes_.capacity() + size * sizeof(std::uint64_t) > cap_) return false;
  std::vector<std::uint64_t> old;
  old.swap(index_);
  index_.assign(size, 0);
  const std::size_t mask = size - 1;
  for (std::uint64_t at : old) {
    if (at == 0) continue;
    // The keys in the old table are distinct, so rehashing needs only an empty slot, with no key
    // compare.
    std::size_t i = std::hash<std::string_view>()(key_at(offset_of(at))) & mask;
    while (index_[i] != 0) i = (i + 1) & mask;
    index_[i] = at;
  }
  return true;
}

bool RuledStates::put(std::string_view key, const Ruled& ruled) {
  if ((entries_ + 1) * 2 > index_.size() && !grow()) return false;
  std::string entry;
  pack_number(key.size(), &entry);
  entry.append(key);
  pack_number(static_cast<unsigned>(ruled.blocks), &entry);
  pack_number(static_cast<unsigned __int128>(ruled.deviation), &entry);
  const std::size_t needed = bytes_.size() + entry.size();
  // Offsets are stored plus one in the low 32 bits, so every record must start below that.
  if (needed >= UINT32_MAX) return false;
  if (needed > bytes_.capacity()) {  // grown by hand, to stay within the cap
    const std::size_t room = cap_ - std::min(cap_, index_.capacity() * sizeof(std::uint64_t));
    const std::size_t capacity = std::min(std::max({2 * bytes_.capacity(), needed, std::size_t{4096}}), room);
    if (capacity < needed) return false;
    bytes_.reserve(capacity);
  }
  // A key known again gets an entry of its own, its old one left unread:
  // the new figures may not fit in the old bytes.
  const std::size_t hash = std::hash<std::string_view>()(key);
  const std::size_t i = place(key, hash);
  if (index_[i] == 0) ++entries_;
  // offset_of takes the one off again; entries_ counts filled slots, so a key put again adds no
  // load.
  index_[i] = tag_of(hash) | (bytes_.size() + 1);
  bytes_.insert(bytes_.end(), entry.begin(), entry.end());
  return true;
}

void RuledStates::clear() {
  // Swapping with empty vectors frees their capacity, so bytes() falls to 0.
  std::vector<char>().swap(bytes_);
  std::vector<std::uint64_t>().swap(index_);
  entries_ = 0;
}

}  // namespace gagestack
