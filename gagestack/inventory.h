// The block inventory, read strictly: the file format combsel reads
// (comments, "ENDOFDATA", Ctrl-Z, CR LF, a note after the length), but a
// line that does not begin with a positive length is an error, never a
// block of length 0.
#ifndef GAGESTACK_INVENTORY_H_
#define GAGESTACK_INVENTORY_H_

#include <string>
#include <string_view>
#include <vector>

#include "gagestack/decimal.h"

namespace gagestack {

constexpr int kMaxInventory = 10000;  // block lines one inventory may hold

struct Block {
  Decimal length;
  int line;  // 1-based line of the file
};

// Reads the inventory from the whole text of the file named `name`.  On an
// error returns false and sets `error` to "NAME:LINE: message" (or
// "NAME: message" for the file as a whole).
bool read_inventory(std::string_view text, const std::string& name, std::vector<Block>* blocks,
                    std::string* error);

// Reads the file at `path` (binary, so that CR LF and Ctrl-Z reach the
// reader as they are) and then read_inventory.
bool load_inventory(const std::string& path, std::vector<Block>* blocks, std::string* error);

}  // namespace gagestack

#endif  // GAGESTACK_INVENTORY_H_
