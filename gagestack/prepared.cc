/*
 * Turns a parsed block list into integer lengths, all in units of the finest places among the
 * blocks. It checks that the tolerance fits those units. When --wear is given, it takes two blocks
 * of the wear length out of the lengths. out->blocks keeps every block, including those two. On
 * any failure it returns false with a message that starts with the inventory's name.
 */
#include "gagestack/prepared.h"

#include <algorithm>

namespace gagestack {

bool prepare_inventory(const Options& options, std::vector<Block> blocks, const std::string& name,
                       PreparedInventory* out, std::string* error) {
  out->name = name;
  out->places = 0;
  // An empty block list leaves places at 0.
  for (const Block& b : blocks) out->places = std::max(out->places, b.length.places);
  out->lengths.clear();
  std::int64_t sum = 0;
  for (const Block& b : blocks) {
    std::int64_t units;
    // The running sum is checked after each block, so the message names the first line at which it
    // passes kMaxUnits. A length that cannot be scaled is reported the same way.
    if (!scale_to(b.length, out->places, &units) || (sum += units) > kMaxUnits) {
      *error = name + ":" + std::to_string(b.line) +
               ": the lengths up to this line add up to more than 10^18 units of their finest decimal place";
      return false;
    }
    out->lengths.push_back(units);
  }
  // The tolerance counts in units of the finest place of the lengths and
  // itself (and of a size with more places: read_size), held exactly.
  std::int64_t tolerance;
  // The tolerance is scaled to the finer of its own places and the lengths' places, only to prove
  // it fits in 64 bits.
  if (!scale_to(options.tolerance, std::max(out->places, options.tolerance.places), &tolerance)) {
    std::string shown;
    append_exact(&shown, options.tolerance.units, options.tolerance.places);
    *error = name + ": --tolerance " + shown + " is more than 10^18 units of the lengths' finest decimal place";
    return false;
  }
  out->blocks = std::move(blocks);
  out->wear = 0;
  if (options.wear_given) {
    int found = 0;
    std::int64_t wear = 0;
    // A wear length with more places than any block cannot equal one, so found stays 0 and the
    // error follows.
    if (options.wear.places <= out->places && scale_to(options.wear, out->places, &wear))
      found = static_cast<int>(std::count(out->lengths.begin(), out->lengths.end(), wear));
    if (found < 2) {
      std::string shown;
      append_exact(&shown, options.wear.units, options.wear.places);
      *error = name + ": --wear " + shown + " needs two blocks of that length; the inventory has " +
               std::to_string(found);
      return false;
    }
    // Removes exactly two copies. Since found is at least 2, find never returns the end here.
    for (int k = 0; k < 2; ++k) out->lengths.erase(std::find(out->lengths.begin(), out->lengths.end(), wear));
    out->wear = wear;
  }
  return true;
}

}  // namespace gagestack
