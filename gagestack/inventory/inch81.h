// The 81-piece inch set of the sample inventory, in ten-thousandths, for the
// tests and the benchmark: read from the file the package ships, so that
// there is one list of the set.
#ifndef GAGESTACK_INVENTORY_INCH81_H_
#define GAGESTACK_INVENTORY_INCH81_H_

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "gagestack/numbers/decimal.h"
#include "gagestack/inventory/inventory.h"

namespace gagestack {

inline std::vector<std::int64_t> inch81() {
  std::vector<Block> blocks;
  std::string error;
  if (!load_inventory(GAGESTACK_INVENTORIES "/INCH81.DAT", &blocks, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::abort();
  }
  std::vector<std::int64_t> units;
  for (const Block& b : blocks) {
    std::int64_t u = 0;
    if (!scale_to(b.length, 4, &u)) std::abort();
    units.push_back(u);
  }
  return units;
}

}  // namespace gagestack

#endif  // GAGESTACK_INVENTORY_INCH81_H_
