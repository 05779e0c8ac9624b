/*
 * Writes answers as text, one JSON object per line, or CSV rows, chosen by the layout's format.
 * Everything gathers in buf_, which is passed to out_'s answers when it reaches 64 KiB, on flush,
 * and before a message. For CSV, start must come before the first write so the header leads. A
 * second set of methods does the same for coverage records and per-size coverage lists.
 */
#include "gagestack/output.h"

#include <algorithm>

namespace gagestack {

void Writer::start() {
  // The wear column appears only when wear blocks are in use, matching the leading fields that csv
  // writes on each row.
  if (layout_.format == Format::kCsv)
    buf_ += layout_.wear ? "size,wear,alternative,count,blocks,total,deviation\n"
                         : "size,alternative,count,blocks,total,deviation\n";
}

void Writer::write(const Decimal& size, const Query& query, const std::vector<Stack>& stacks) {
  switch (layout_.format) {
    case Format::kText: text(size, query, stacks); break;
    case Format::kJson: json(size, query, stacks); break;
    case Format::kCsv: csv(size, query, stacks); break;
  }
  // 1 << 16 is 65536 bytes. One size's lines may carry the buffer past that before it is passed
  // on.
  if (buf_.size() >= (1u << 16)) flush();
}

void Writer::flush() {
  // The buffer is cleared even when out_ is null, so the text is dropped.
  if (!buf_.empty() && out_) out_->answers(buf_);
  buf_.clear();
}

void Writer::message(std::string_view text) {
  // Flushing first keeps the message after every answer written before it.
  flush();
  if (out_) out_->message(text);
}

// Every number of a size's lines is shown with the query's places, so that
// the columns of a person's terminal line up and the total visibly adds up.
void Writer::text(const Decimal&, const Query& query, const std::vector<Stack>& stacks) {
  const int p = query.places;
  // f scales the inventory's block lengths to the query's places. For example, with inventory
  // places 3 and query places 4, f = 10, so block 1005 becomes 10050 and shows as 1.0050. The
  // query's places must not be fewer than the inventory's.
  const std::int64_t f = pow10(p - layout_.inventory_places);
  append_fixed(&buf_, query.size, p);
  buf_ += '\n';
  if (stacks.empty()) {
    buf_ += "  no stack of at most ";
    buf_ += std::to_string(layout_.max_blocks);
    buf_ += layout_.max_blocks == 1 ? " block" : " blocks";
    if (query.tolerance > 0) {
      // As given, with the places of the size's lines: the query may hold
      // a tolerance too large to count in them.
      const Decimal& t = layout_.tolerance;
      buf_ += " within ";
      append_fixed(&buf_, t.units, t.places);
      if (t.places == 0 && p > 0) buf_ += '.';
      // The tolerance is padded with zeros to p places. For example, {5, 0} at p = 3 gives "5" +
      // "." + "000", and {15, 2} at p = 4 gives "0.15" + "00". The tolerance must not have more
      // places than p.
      buf_.append(static_cast<std::size_t>(p - t.places), '0');
    }
    buf_ += '\n';
    return;
  }
  std::string wear;
  if (layout_.wear) {
    std::int64_t w = 0;
    // Built once per size and written around every stack, before and after its blocks.
    scale_to(layout_.wear_length, p, &w);
    wear.push_back('[');
    append_fixed(&wear, w, p);
    wear.push_back(']');
  }
  for (std::size_t a = 0; a < stacks.size(); ++a) {
    const Stack& s = stacks[a];
    buf_ += "  ";
    if (layout_.numbered) {
      buf_ += std::to_string(a + 1);
      buf_ += ") ";
    }
    if (layout_.wear) buf_ += wear + " + ";
    for (int b = 0; b < s.count; ++b) {
      if (b > 0) buf_ += " + ";
      append_fixed(&buf_, s.blocks[b] * f, p);
    }
    if (layout_.wear) buf_ += " + " + wear;
    buf_ += " = ";
    append_fixed(&buf_, s.total, p);
    buf_ += "  (";
    buf_ += std::to_string(s.count);
    buf_ += s.count == 1 ? " block" : " blocks";
    if (layout_.wear) buf_ += " and 2 wear blocks";
    // A zero deviation is left out. A positive one gets an explicit '+'.
    if (s.deviation != 0) {
      buf_ += ", deviation ";
      if (s.deviation > 0) buf_ += '+';
      append_fixed(&buf_, s.deviation, p);
    }
    buf_ += ")\n";
  }
}

// The size keeps its own places, and block lengths use the inventory's places. Totals and
// deviations use the query's places. With no stacks the line holds "stacks": [].
void Writer::json(const Decimal& size, const Query& query, const std::vector<Stack>& stacks) {
  buf_ += "{\"size\": ";
  append_exact(&buf_, size.units, size.places);
  if (layout_.wear) {
    buf_ += ", \"wear\": ";
    append_exact(&buf_, layout_.wear_length.units, layout_.wear_length.places);
  }
  buf_ += ", \"stacks\": [";
  for (std::size_t a = 0; a < stacks.size(); ++a) {
    const Stack& s = stacks[a];
    if (a > 0) buf_ += ", ";
    buf_ += "{\"blocks\": [";
    blocks(s, ", ");
    buf_ += "], \"total\": ";
    append_exact(&buf_, s.total, query.places);
    buf_ += ", \"deviation\": ";
    append_exact(&buf_, s.deviation, query.places);
    buf_ += '}';
  }
  buf_ += "]}\n";
}

// Exact lengths at the inventory's places, in the order held in the stack.
void Writer::blocks(const Stack& s, const char* separator) {
  for (int b = 0; b < s.count; ++b) {
    if (b > 0) buf_ += separator;
    append_exact(&buf_, s.blocks[b], layout_.inventory_places);
  }
}

void Writer::csv(const Decimal& size, const Query& query, const std::vector<Stack>& stacks) {
  // Repeats the size, and the wear length when wear is used, at the head of every row so that each
  // row stands alone.
  const auto lead = [&] {
    append_exact(&buf_, size.units, size.places);
    buf_ += ',';
    if (layout_.wear) {
      append_exact(&buf_, layout_.wear_length.units, layout_.wear_length.places);
      buf_ += ',';
    }
  };
  if (stacks.empty()) {
    lead();
    // A size with no stack still gets one row: alternative 0, count 0, and empty blocks, total and
    // deviation.
    buf_ += "0,0,,,\n";
    return;
  }
  for (std::size_t a = 0; a < stacks.size(); ++a) {
    const Stack& s = stacks[a];
    lead();
    // Alternatives are numbered from 1 in CSV, whether or not the text layout numbers them.
    buf_ += std::to_string(a + 1);
    buf_ += ',';
    buf_ += std::to_string(s.count);
    buf_ += ',';
    blocks(s, " ");
    buf_ += ',';
    append_exact(&buf_, s.total, query.places);
    buf_ += ',';
    append_exact(&buf_, s.deviation, query.places);
    buf_ += '\n';
  }
}

}  // namespace gagestack

// ---- The coverage mode ----

namespace gagestack {
namespace {

// `text` padded with spaces to `width`.
void pad(std::string* out, std::string_view text, std::size_t width) {
  // Longer text is never cut, only left unpadded.
  out->append(text);
  if (text.size() < width) out->append(width - text.size(), ' ');
}

// Right-aligns the decimal digits of n in `width` columns.
void right(std::string* out, std::int64_t n, std::size_t width) {
  const std::string digits = std::to_string(n);
  if (digits.size() < width) out->append(width - digits.size(), ' ');
  out->append(digits);
}

void fixed_sizes(std::string* out, const std::vector<std::int64_t>& sizes, int places) {
  // An empty list prints " none". Otherwise each size is preceded by one space.
  if (sizes.empty()) *out += " none";
  for (std::int64_t s : sizes) {
    *out += ' ';
    append_fixed(out, s, places);
  }
}

// Each length is written exactly at its own places.
void lengths(std::string* out, const std::vector<Decimal>& list, const char* separator) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) *out += separator;
    append_exact(out, list[i].units, list[i].places);
  }
}

}  // namespace

void Writer::coverage(const CoverageRecord& r) {
  switch (layout_.format) {
    case Format::kText: coverage_text(r); break;
    case Format::kJson: coverage_json(r); break;
    case Format::kCsv: coverage_csv(r); break;
  }
  // Each coverage record is passed on at once, not held until 64 KiB.
  flush();
}

void Writer::exact_sizes(const std::vector<std::int64_t>& sizes, int places, const char* separator) {
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    if (i > 0) buf_ += separator;
    append_exact(&buf_, sizes[i], places);
  }
}

// For a person: the counts in a column, the sizes with the grid's places.
void Writer::coverage_text(const CoverageRecord& r) {
  const int p = r.places;
  // The counts are right-aligned to the number of digits in the total count of sizes.
  const std::size_t width = std::to_string(r.sizes).size();
  buf_ += std::to_string(r.sizes);
  buf_ += r.sizes == 1 ? " size from " : " sizes from ";
  append_fixed(&buf_, r.from, p);
  buf_ += " to ";
  append_fixed(&buf_, r.to, p);
  buf_ += " by ";
  // The step is one unit of the grid's last place. For example, p = 3 prints 0.001.
  append_fixed(&buf_, 1, p);
  buf_ += ", by the fewest blocks that make each:\n";
  for (std::size_t k = 0; k < r.by_blocks.size(); ++k) {
    buf_ += "  ";
    // The label is padded to 10 columns. Only the first row is singular, "1 block".
    pad(&buf_, std::to_string(k + 1) + (k == 0 ? " block" : " blocks"), 10);
    right(&buf_, r.by_blocks[k], width);
    buf_ += '\n';
  }
  buf_ += "  ";
  pad(&buf_, "none", 10);
  right(&buf_, r.not_made, width);
  buf_ += "  (not with at most " + std::to_string(r.max_blocks) + (r.max_blocks == 1 ? " block)\n" : " blocks)\n");
  buf_ += "longest run made: ";
  if (r.run) {
    append_fixed(&buf_, r.run_from, p);
    buf_ += " to ";
    append_fixed(&buf_, r.run_to, p);
    // The run counts both ends. For example, run_from 100 and run_to 104 gives 5 sizes.
    const std::int64_t n = r.run_to - r.run_from + 1;
    buf_ += " (" + std::to_string(n) + (n == 1 ? " size)\n" : " sizes)\n");
  } else {
    buf_ += "none\n";
  }
  buf_ += "first not made:";
  fixed_sizes(&buf_, r.first_not_made, p);
  buf_ += '\n';
  if (r.compared) {
    buf_ += "without ";
    lengths(&buf_, r.without, ", ");
    buf_ += ", against the whole inventory:\n";
    // Both counts are aligned to the wider of the two.
    const std::size_t w = std::max(std::to_string(r.now_more).size(), std::to_string(r.now_not_made).size());
    buf_ += "  still made, with more blocks  ";
    right(&buf_, r.now_more, w);
    buf_ += "\n  no longer made                ";
    right(&buf_, r.now_not_made, w);
    buf_ += "\nfirst made with more blocks:";
    fixed_sizes(&buf_, r.first_now_more, p);
    buf_ += "\nfirst no longer made:";
    fixed_sizes(&buf_, r.first_now_not_made, p);
    buf_ += '\n';
  }
  if (r.suggested) {
    buf_ += "add ";
    lengths(&buf_, r.add, " ");
    buf_ += r.exact ? " (exact: every catalogue line tried): " : " (greedy: one block at a time): ";
    buf_ += std::to_string(r.made_before) + " sizes made, " + std::to_string(r.made_after);
    buf_ += r.add.size() == 1 ? " with it\n" : " with them\n";
  }
}

void Writer::coverage_json(const CoverageRecord& r) {
  // Grid values are exact at the grid's places. longest_run is null when there is none. The
  // comparison and suggestion keys appear only when their flags are set.
  const int p = r.places;
  buf_ += "{\"from\": ";
  append_exact(&buf_, r.from, p);
  buf_ += ", \"to\": ";
  append_exact(&buf_, r.to, p);
  buf_ += ", \"step\": ";
  append_exact(&buf_, 1, p);
  buf_ += ", \"sizes\": " + std::to_string(r.sizes) + ", \"by_blocks\": [";
  for (std::size_t k = 0; k < r.by_blocks.size(); ++k) {
    if (k > 0) buf_ += ", ";
    buf_ += std::to_string(r.by_blocks[k]);
  }
  buf_ += "], \"not_made\": " + std::to_string(r.not_made) + ", \"longest_run\": ";
  if (r.run) {
    buf_ += "{\"from\": ";
    append_exact(&buf_, r.run_from, p);
    buf_ += ", \"to\": ";
    append_exact(&buf_, r.run_to, p);
    buf_ += '}';
  } else {
    buf_ += "null";
  }
  buf_ += ", \"first_not_made\": [";
  exact_sizes(r.first_not_made, p, ", ");
  buf_ += ']';
  if (r.compared) {
    buf_ += ", \"now_more\": " + std::to_string(r.now_more) + ", \"now_not_made\": " + std::to_string(r.now_not_made);
    buf_ += ", \"first_now_more\": [";
    exact_sizes(r.first_now_more, p, ", ");
    buf_ += "], \"first_now_not_made\": [";
    exact_sizes(r.first_now_not_made, p, ", ");
    buf_ += ']';
  }
  if (r.suggested) {
    buf_ += ", \"suggest\": {\"add\": [";
    lengths(&buf_, r.add, ", ");
    buf_ += "], \"method\": ";
    buf_ += r.exact ? "\"exact\"" : "\"greedy\"";
    buf_ += ", \"made_before\": " + std::to_string(r.made_before) + ", \"made_after\": " + std::to_string(r.made_after);
    buf_ += '}';
  }
  buf_ += "}\n";
}

// The counts by fewest blocks; after the row "none", each further row
// names its figure in the first column.
void Writer::coverage_csv(const CoverageRecord& r) {
  // Each row has two columns, the block count and the sizes it makes. The rows after "none" reuse
  // the first column for the figure's name.
  buf_ += "blocks,sizes\n";
  for (std::size_t k = 0; k < r.by_blocks.size(); ++k)
    buf_ += std::to_string(k + 1) + "," + std::to_string(r.by_blocks[k]) + "\n";
  buf_ += "none," + std::to_string(r.not_made) + "\n";
  if (r.compared) {
    buf_ += "now_more," + std::to_string(r.now_more) + "\n";
    buf_ += "now_not_made," + std::to_string(r.now_not_made) + "\n";
  }
  if (r.suggested) {
    buf_ += "add,";
    lengths(&buf_, r.add, " ");
    buf_ += r.exact ? "\nmethod,exact\n" : "\nmethod,greedy\n";
    buf_ += "made_before," + std::to_string(r.made_before) + "\n";
    buf_ += "made_after," + std::to_string(r.made_after) + "\n";
  }
}

void Writer::coverage_list_start() {
  // Only CSV gets a header before the per-size list.
  if (layout_.format == Format::kCsv) buf_ += "size,blocks\n";
}

// Writes one line per size. For JSON the object is opened here and closed after the block count.
// Like write, it passes the buffer on once it reaches 64 KiB.
void Writer::coverage_size(std::int64_t size, int places, int blocks) {
  switch (layout_.format) {
    case Format::kText:
      append_fixed(&buf_, size, places);
      buf_ += ' ';
      break;
    case Format::kJson:
      buf_ += "{\"size\": ";
      append_exact(&buf_, size, places);
      buf_ += ", \"blocks\": ";
      break;
    case Format::kCsv:
      append_exact(&buf_, size, places);
      buf_ += ',';
      break;
  }
  buf_ += std::to_string(blocks);
  if (layout_.format == Format::kJson) buf_ += '}';
  buf_ += '\n';
  if (buf_.size() >= (1u << 16)) flush();
}

}  // namespace gagestack
