// The inventory as every mode starts from it: read once, the blocks of
// --without taken out, its lengths in units of their finest decimal place,
// the wear blocks set apart.
#ifndef GAGESTACK_INVENTORY_PREPARED_H_
#define GAGESTACK_INVENTORY_PREPARED_H_

#include <cstdint>
#include <string>
#include <vector>

#include "gagestack/inventory/certificate.h"
#include "gagestack/inventory/inventory.h"
#include "gagestack/command/options.h"

namespace gagestack {

struct PreparedInventory {
  std::string name;           // the file's name in messages
  std::vector<Block> blocks;  // as read, less those taken out
  std::vector<Block> taken_out;  // the blocks --without took out, as read
  int places = 0;             // the finest decimal place of the lengths left
  // The blocks stacks are made of, in units of 10^-places: the wear
  // blocks left out.
  std::vector<std::int64_t> lengths;
  std::int64_t wear = 0;      // each wear block, in the same units; 0: none
  // With --certificate, the certificate the blocks are the nominal lengths
  // of (its blocks past due left out); null for an inventory.
  const Certificate* certificate = nullptr;
};

// Prepares `blocks`, read from the file `name`, for the options.  False
// with `error` set to the message ("NAME:LINE: ...", "NAME: ...").
bool prepare_inventory(const Options& options, std::vector<Block> blocks, const std::string& name,
                       PreparedInventory* out, std::string* error);

}  // namespace gagestack

#endif  // GAGESTACK_INVENTORY_PREPARED_H_
