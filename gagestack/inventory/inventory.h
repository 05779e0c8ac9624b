// The block inventory, read strictly: the file format combsel reads
// (comments, "ENDOFDATA", Ctrl-Z, CR LF, a note after the length, a byte
// order mark or UTF-16 as Windows writes them), but a line that does not
// begin with a positive length is an error, never a block of length 0.
#ifndef GAGESTACK_INVENTORY_INVENTORY_H_
#define GAGESTACK_INVENTORY_INVENTORY_H_

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "gagestack/numbers/decimal.h"
#include "textfile/decoder.h"

namespace gagestack {

constexpr int kMaxInventory = 10000;  // block lines one inventory may hold

// What each line of an inventory begins with: a length, or an angle in
// any form read_arc_seconds reads (angle gage blocks), held in seconds.
enum class BlockKind { kLength, kAngle };

struct Block {
  Decimal length;  // an angle's in seconds of arc
  std::int64_t line;  // 1-based line of the file
  int written_places = 0;  // its decimal places as written ("0.1000": 4; an angle's of a second)
  std::int64_t written_unit = 1;  // an angle's: ArcSeconds::written_unit ("30m": 60)
};

// The one reader of an inventory, fed the file's bytes in pieces of any
// size, so that a file of any size, or an endless one, takes little memory:
// of a line it keeps at most kMostKept characters from its first that is
// not white space, and whether "ENDOFDATA" is anywhere in it.  A length
// must be written within what is kept.  The bytes are read as characters
// by a textfile::Decoder: a file without a byte order mark byte for byte.
class InventoryReader {
 public:
  static constexpr std::size_t kMostKept = 4096;

  // `name`: the file's name in messages.  `lines_before`: lines of the
  // file read before the first piece (by another reader), so that line
  // numbers go on from them.
  explicit InventoryReader(std::string name, std::int64_t lines_before = 0, BlockKind kind = BlockKind::kLength)
      : name_(std::move(name)), kind_(kind), line_(lines_before) {}

  // The next piece of the file; false when the reading is over (the end
  // of the data, or an error) and no more need be fed.
  bool feed(std::string_view piece);

  // The end of the file.  True with the blocks; false with `error` set to
  // "NAME:LINE: message" (or "NAME: message" for the file as a whole).
  bool finish(std::vector<Block>* blocks, std::string* error);

 private:
  bool end_line();
  bool take(std::string_view chars);

  std::string name_;
  BlockKind kind_;
  textfile::Decoder decoder_;
  std::string decoded_;     // characters the decoder made
  std::vector<Block> blocks_;
  std::string error_;
  std::string kept_;        // the line so far, as far as it is kept
  bool cut_ = false;        // more of the line followed what was kept
  bool end_seen_ = false;   // "ENDOFDATA" in the line
  bool over_ = false;       // the end of the data or an error: ignore the rest
  bool at_eof_ = false;     // Ctrl-Z read: the text ends there
  std::size_t matched_ = 0;  // characters of "ENDOFDATA" just read
  std::int64_t line_ = 0;
};

// The whole text of the file named `name`, through the reader.
bool read_inventory(std::string_view text, const std::string& name, std::vector<Block>* blocks,
                    std::string* error, BlockKind kind = BlockKind::kLength);

// Reads `in` to its end (opened binary, so that CR LF and Ctrl-Z reach the
// reader as they are); `name` names it in messages.  A read error is an
// error too ("NAME: Is a directory").
bool read_inventory(std::FILE* in, const std::string& name, std::vector<Block>* blocks, std::string* error,
                    BlockKind kind = BlockKind::kLength);

// Opens the file at `path` and reads it.
bool load_inventory(const std::string& path, std::vector<Block>* blocks, std::string* error,
                    BlockKind kind = BlockKind::kLength);

}  // namespace gagestack

#endif  // GAGESTACK_INVENTORY_INVENTORY_H_
