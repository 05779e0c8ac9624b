// gagestack's parsing on arbitrary bytes: the input is read as an
// inventory by the program's one reader, fed in pieces whose lengths the
// input itself gives, and each of its lines as a size.  Read in pieces it
// must read as in one; every number read must write back and read again
// as itself; when the inventory reads, the stacks found for the sizes must
// add up, lie within the tolerance and keep their order.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "gagestack/numbers/decimal.h"
#include "gagestack/inventory/inventory.h"
#include "gagestack/search/solver.h"

namespace {

void round_trip(const gagestack::Decimal& d) {
  std::string text;
  gagestack::append_exact(&text, d.units, d.places);
  const gagestack::ParsedDecimal again = gagestack::parse_decimal(text, false);
  if (again.error != gagestack::DecimalError::kNone || again.used != text.size() ||
      again.value.units != d.units || again.value.places != d.places)
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Each piece as long as the byte it starts with says (1 to 67), so that
  // a change of a byte moves the split points after it.
  gagestack::InventoryReader reader("F");
  for (std::size_t at = 0, len; at < text.size(); at += len) {
    len = 1 + static_cast<unsigned char>(text[at]) % 67;
    if (!reader.feed(text.substr(at, len))) break;
  }
  std::vector<gagestack::Block> blocks, whole;
  std::string error, whole_error;
  const bool read = reader.finish(&blocks, &error);
  if (gagestack::read_inventory(text, "F", &whole, &whole_error) != read || whole_error != error ||
      whole.size() != blocks.size())
    __builtin_trap();
  for (std::size_t b = 0; b < blocks.size(); ++b)
    if (whole[b].line != blocks[b].line || whole[b].length.units != blocks[b].length.units ||
        whole[b].length.places != blocks[b].length.places)
      __builtin_trap();
  if (!read && error.rfind("F", 0) != 0) __builtin_trap();
  int places = 0;
  for (const auto& b : blocks) {
    if (b.length.units <= 0 || b.length.places > gagestack::kMaxPlaces) __builtin_trap();
    round_trip(b.length);
    places = std::max(places, b.length.places);
  }
  std::vector<std::int64_t> lengths;
  std::int64_t sum = 0;
  bool small = read && blocks.size() <= 12;
  for (const auto& b : blocks) {
    std::int64_t u = 0;
    // Stop adding at the first excess, as the program does: the sum of
    // lengths past the limit need not fit.
    if (small && (!gagestack::scale_to(b.length, places, &u) || (sum += u) > gagestack::kMaxUnits))
      small = false;
    lengths.push_back(u);
  }
  if (!small) lengths.clear();
  gagestack::Solver solver(lengths, places, 0, 4, 4096, gagestack::kMaxUnits);
  std::vector<gagestack::Stack> stacks;
  std::size_t start = 0;
  for (int line = 0; line < 8 && start < text.size(); ++line) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const gagestack::ParsedDecimal p = gagestack::parse_decimal(text.substr(start, end - start), false);
    start = end + 1;
    if (p.error != gagestack::DecimalError::kNone || p.value.units == 0) continue;
    round_trip(p.value);
    if (!small) continue;
    gagestack::Query q;
    q.places = std::max(places, p.value.places);
    if (!gagestack::scale_to(p.value, q.places, &q.size)) continue;
    // Now and then a tolerance as wide as the size, which takes in stacks
    // far from it.
    q.tolerance = q.size % 7 == 0 ? q.size : q.size % 3;
    solver.solve(q, 3, &stacks);
    const std::int64_t f = gagestack::pow10(q.places - places);
    int last = 0;
    std::int64_t last_off = 0;
    for (const auto& s : stacks) {
      __int128 total = 0;
      for (int b = 0; b < s.count; ++b) {
        total += static_cast<__int128>(s.blocks[b]) * f;
        if (b > 0 && s.blocks[b] > s.blocks[b - 1]) __builtin_trap();
      }
      if (s.count < last || s.count < 1 || s.count > 4 || total != s.total || s.deviation != s.total - q.size ||
          std::llabs(s.deviation) > q.tolerance || (s.count == last && std::llabs(s.deviation) < last_off))
        __builtin_trap();
      last = s.count;
      last_off = std::llabs(s.deviation);
    }
  }
  return 0;
}
