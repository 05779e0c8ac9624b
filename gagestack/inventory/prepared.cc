#include "gagestack/inventory/prepared.h"

#include <algorithm>

#include "gagestack/numbers/angle.h"

namespace gagestack {
namespace {

// A length as written, or an angle in degrees, minutes and seconds.
std::string measure_text(const Options& options, const Decimal& d) {
  if (!options.angle_blocks) return exact_text(d);
  std::string text;
  append_arc(&text, d.units, d.places);
  return text;
}

std::string times(int n) { return n == 1 ? "once" : n == 2 ? "twice" : std::to_string(n) + " times"; }

// Takes a block out of `blocks` for each length of --without, the first
// line of that length not yet taken out each time, into `taken_out`.
bool take_out(const Options& options, const std::string& name, std::vector<Block>* blocks,
              std::vector<Block>* taken_out, std::string* error) {
  taken_out->clear();
  // Each length named, with how often, in the order first named.
  std::vector<std::pair<Decimal, int>> named;
  for (const Decimal& w : options.without) {
    auto it = std::find_if(named.begin(), named.end(), [&](const auto& n) { return compare(n.first, w) == 0; });
    if (it == named.end())
      named.emplace_back(w, 1);
    else
      ++it->second;
  }
  for (const auto& n : named) {
    const Decimal& length = n.first;
    const int count = n.second;
    const int held = static_cast<int>(
        std::count_if(blocks->begin(), blocks->end(), [&](const Block& b) { return compare(b.length, length) == 0; }));
    if (held < count) {
      *error = name + ": --without " + measure_text(options, length) + " is named " + times(count) +
               "; the inventory has " +
               (held == 0 ? std::string("no block") : std::to_string(held) + (held == 1 ? " block" : " blocks")) +
               (options.angle_blocks ? " of that angle" : " of that length");
      return false;
    }
  }
  std::vector<Block> kept;
  for (const Block& b : *blocks) {
    auto it = std::find_if(named.begin(), named.end(), [&](const auto& n) { return compare(n.first, b.length) == 0; });
    if (it != named.end() && it->second > 0) {
      --it->second;
      taken_out->push_back(b);
    } else {
      kept.push_back(b);
    }
  }
  blocks->swap(kept);
  return true;
}

}  // namespace

bool prepare_inventory(const Options& options, std::vector<Block> blocks, const std::string& name,
                       PreparedInventory* out, std::string* error) {
  out->name = name;
  // The lengths as read must add up within range, whichever are taken out
  // after: that is the file's own limit.
  int places = 0;
  for (const Block& b : blocks) places = std::max(places, b.length.places);
  std::int64_t sum = 0;
  for (const Block& b : blocks) {
    std::int64_t units;
    if (!scale_to(b.length, places, &units) || (sum += units) > kMaxUnits) {
      *error = name + ":" + std::to_string(b.line) +
               (options.angle_blocks
                    ? ": the angles up to this line add up to more than 10^18 units of their finest decimal place of a second"
                    : ": the lengths up to this line add up to more than 10^18 units of their finest decimal place");
      return false;
    }
  }
  if (!take_out(options, name, &blocks, &out->taken_out, error)) return false;
  // What is left is answered as if the blocks taken out were not there,
  // in the places of the blocks left.
  out->places = 0;
  for (const Block& b : blocks) out->places = std::max(out->places, b.length.places);
  out->lengths.clear();
  for (const Block& b : blocks) {
    std::int64_t units = 0;
    scale_to(b.length, out->places, &units);
    out->lengths.push_back(units);
  }
  // The tolerance counts in units of the finest place of the lengths and
  // itself (and of a size with more places: read_size), held exactly.
  std::int64_t tolerance;
  if (!scale_to(options.tolerance, std::max(out->places, options.tolerance.places), &tolerance)) {
    *error = name + ": --tolerance " + measure_text(options, options.tolerance) +
             (options.angle_blocks ? " is more than 10^18 units of the angles' finest decimal place of a second"
                                   : " is more than 10^18 units of the lengths' finest decimal place");
    return false;
  }
  out->blocks = std::move(blocks);
  out->wear = 0;
  if (options.wear_given) {
    int found = 0;
    std::int64_t wear = 0;
    if (options.wear.places <= out->places && scale_to(options.wear, out->places, &wear))
      found = static_cast<int>(std::count(out->lengths.begin(), out->lengths.end(), wear));
    if (found < 2) {
      *error = name + ": --wear " + exact_text(options.wear) + " needs two blocks of that length; the inventory has " +
               std::to_string(found);
      return false;
    }
    for (int k = 0; k < 2; ++k) out->lengths.erase(std::find(out->lengths.begin(), out->lengths.end(), wear));
    out->wear = wear;
  }
  return true;
}

}  // namespace gagestack
