// The answers, as text for a person, one JSON object a line, or CSV rows,
// gathered in a buffer and written in large pieces.
#ifndef GAGESTACK_OUTPUT_H_
#define GAGESTACK_OUTPUT_H_

#include <cstdio>
#include <string>
#include <vector>

#include "gagestack/decimal.h"
#include "gagestack/solver.h"

namespace gagestack {

enum class Format { kText, kJson, kCsv };

struct Layout {
  Format format = Format::kText;
  int inventory_places = 0;  // the places the stacks' block lengths are in
  int max_blocks = 5;
  bool numbered = false;     // alternatives asked for: number the stacks
  bool wear = false;
  Decimal wear_length;       // each wear block
  Decimal tolerance;
};

class Writer {
 public:
  Writer(const Layout& layout, std::FILE* out) : layout_(layout), out_(out) {}
  ~Writer() { flush(); }

  // The CSV header; nothing for the other formats.
  void start();
  // One size and its stacks (none: no stack within the limits).
  void write(const Decimal& size, const Query& query, const std::vector<Stack>& stacks);
  void flush();
  // Everything written so far appended here instead (for tests).
  const std::string& pending() const { return buf_; }

 private:
  void text(const Decimal& size, const Query& query, const std::vector<Stack>& stacks);
  void json(const Decimal& size, const Query& query, const std::vector<Stack>& stacks);
  void csv(const Decimal& size, const Query& query, const std::vector<Stack>& stacks);
  // The blocks of `s`, longest first, exactly, with `separator` between.
  void blocks(const Stack& s, const char* separator);

  Layout layout_;
  std::FILE* out_;
  std::string buf_;
};

}  // namespace gagestack

#endif  // GAGESTACK_OUTPUT_H_
