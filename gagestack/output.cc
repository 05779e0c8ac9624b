#include "gagestack/output.h"

namespace gagestack {

void Writer::start() {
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
  if (buf_.size() >= (1u << 16)) flush();
}

void Writer::flush() {
  if (!buf_.empty() && out_) out_->answers(buf_);
  buf_.clear();
}

void Writer::message(std::string_view text) {
  flush();
  if (out_) out_->message(text);
}

// Every number of a size's lines is shown with the query's places, so that
// the columns of a person's terminal line up and the total visibly adds up.
void Writer::text(const Decimal&, const Query& query, const std::vector<Stack>& stacks) {
  const int p = query.places;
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
      buf_.append(static_cast<std::size_t>(p - t.places), '0');
    }
    buf_ += '\n';
    return;
  }
  std::string wear;
  if (layout_.wear) {
    std::int64_t w = 0;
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
    if (s.deviation != 0) {
      buf_ += ", deviation ";
      if (s.deviation > 0) buf_ += '+';
      append_fixed(&buf_, s.deviation, p);
    }
    buf_ += ")\n";
  }
}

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

void Writer::blocks(const Stack& s, const char* separator) {
  for (int b = 0; b < s.count; ++b) {
    if (b > 0) buf_ += separator;
    append_exact(&buf_, s.blocks[b], layout_.inventory_places);
  }
}

void Writer::csv(const Decimal& size, const Query& query, const std::vector<Stack>& stacks) {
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
    buf_ += "0,0,,,\n";
    return;
  }
  for (std::size_t a = 0; a < stacks.size(); ++a) {
    const Stack& s = stacks[a];
    lead();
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
