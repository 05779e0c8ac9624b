/*
 * Writer turns answers into text for a person, JSON objects one per line, or CSV rows, as
 * layout_.format chooses, appending everything to buf_ and passing it to out_ in chunks. A plain
 * run calls start once, then write (or write_angle) for each size, or write_group for each group
 * made together; coverage mode uses coverage, or coverage_list_start followed by coverage_size for
 * each size. angle_ is state shared by the formatters: it is set just around a call or per stack
 * of a group and reset to null afterward, and setups_text, setups_json and setups_csv read it.
 * Text pads every number to the query's places, while JSON and CSV show numbers exactly as held.
 */
#include "gagestack/command/output.h"

#include <algorithm>

#include "gagestack/numbers/angle.h"
#include "gagestack/modes/temperature.h"

namespace gagestack {

// Only CSV gets a header here; when a setup (sine, together, temperature) is in use, setups_header
// appends its own header and returns true, so the plain one is skipped.
void Writer::start() {
  if (layout_.format == Format::kCsv && !setups_header())
    buf_ += layout_.wear ? "size,wear,alternative,count,blocks,total,deviation\n"
                         : "size,alternative,count,blocks,total,deviation\n";
}

// After appending, the buffer is handed on once it reaches 65536 bytes, so long runs stream out in
// chunks rather than all at the end.
void Writer::write(const Decimal& size, const Query& query, const std::vector<Stack>& stacks) {
  switch (layout_.format) {
    case Format::kText: text(size, query, stacks); break;
    case Format::kJson: json(size, query, stacks); break;
    case Format::kCsv: csv(size, query, stacks); break;
  }
  if (buf_.size() >= (1u << 16)) flush();
}

// The buffer is cleared even when out_ is null, so with no sink the answers are dropped rather
// than kept.
void Writer::flush() {
  if (!buf_.empty() && out_) out_->answers(buf_);
  buf_.clear();
}

// Buffered answers go first so a message never appears ahead of answers written before it.
void Writer::message(std::string_view text) {
  flush();
  if (out_) out_->message(text);
}

// Every number of a size's lines is shown with the query's places, so that
// the columns of a person's terminal line up and the total visibly adds up.
void Writer::text(const Decimal&, const Query& query, const std::vector<Stack>& stacks) {
  const int p = query.places;
  // angle_ is set only by write_angle or a group, so the head names the angle and the bar length
  // before the height.
  if (angle_) {
    buf_ += angle_->given;
    buf_ += " on a ";
    append_exact(&buf_, layout_.sine_length.units, layout_.sine_length.places);
    buf_ += " sine bar: height ";
  }
  append_fixed(&buf_, query.size, p);
  buf_ += '\n';
  // With no stack, one line tells the block limit, singular for a limit of 1, and the tolerance
  // when there is one.
  if (stacks.empty()) {
    buf_ += "  no stack of at most ";
    buf_ += std::to_string(layout_.max_blocks);
    buf_ += layout_.max_blocks == 1 ? " block" : " blocks";
    within(query, p);
    buf_ += '\n';
    return;
  }
  // number 0 means unnumbered; with layout_.numbered the alternatives read "1) ", "2) " and so on.
  for (std::size_t a = 0; a < stacks.size(); ++a) stack_text(stacks[a], query, layout_.numbered ? a + 1 : 0);
}

// Nothing is written for a zero tolerance.
void Writer::within(const Query& query, int p) {
  if (query.tolerance > 0) {
    // As given, with the places of the size's lines: the query may hold
    // a tolerance too large to count in them.
    const Decimal& t = layout_.tolerance;
    buf_ += " within ";
    // The tolerance as given is padded with zeros to p places, with a point added when it has
    // none: 5 with p = 3 becomes "5.000".
    append_fixed(&buf_, t.units, t.places);
    if (t.places == 0 && p > 0) buf_ += '.';
    buf_.append(static_cast<std::size_t>(p - t.places), '0');
  }
}

void Writer::stack_text(const Stack& s, const Query& query, std::size_t number) {
  const int p = query.places;
  // Blocks are held at the inventory's places; f = pow10(p - inventory_places) rescales each one
  // so it is shown at the query's places.
  const std::int64_t f = pow10(p - layout_.inventory_places);
  std::string wear;
  // The wear length is rescaled to p places and bracketed, then written at both ends of the stack,
  // which the count reports as 2 wear blocks.
  if (layout_.wear) {
    std::int64_t w = 0;
    scale_to(layout_.wear_length, p, &w);
    wear.push_back('[');
    append_fixed(&wear, w, p);
    wear.push_back(']');
  }
  buf_ += "  ";
  if (number != 0) {
    buf_ += std::to_string(number);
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
  // Deviation is shown only when nonzero, with an explicit + when positive.
  if (s.deviation != 0) {
    buf_ += ", deviation ";
    if (s.deviation > 0) buf_ += '+';
    append_fixed(&buf_, s.deviation, p);
  }
  // Angle and temperature parts go inside the parenthesis, before it closes.
  setups_text(s, query);
  buf_ += ")\n";
}

// Size and wear are written exactly as given, not padded as in text.
void Writer::json(const Decimal& size, const Query& query, const std::vector<Stack>& stacks) {
  buf_ += '{';
  if (angle_) angle_json_head(*angle_);
  buf_ += "\"size\": ";
  append_exact(&buf_, size.units, size.places);
  if (layout_.wear) {
    buf_ += ", \"wear\": ";
    append_exact(&buf_, layout_.wear_length.units, layout_.wear_length.places);
  }
  buf_ += ", \"stacks\": [";
  for (std::size_t a = 0; a < stacks.size(); ++a) {
    if (a > 0) buf_ += ", ";
    buf_ += '{';
    stack_json(stacks[a], query);
    buf_ += '}';
  }
  buf_ += "]}\n";
}

// Total and deviation are written at the query's places, blocks at the inventory's.
void Writer::stack_json(const Stack& s, const Query& query) {
  buf_ += "\"blocks\": [";
  blocks(s, ", ");
  buf_ += "], \"total\": ";
  append_exact(&buf_, s.total, query.places);
  buf_ += ", \"deviation\": ";
  append_exact(&buf_, s.deviation, query.places);
  setups_json(s, query);
}

// JSON separates blocks with ", " and CSV with a space, so all of a stack's blocks stay in one CSV
// field.
void Writer::blocks(const Stack& s, const char* separator) {
  for (int b = 0; b < s.count; ++b) {
    if (b > 0) buf_ += separator;
    append_exact(&buf_, s.blocks[b], layout_.inventory_places);
  }
}

// Each alternative is its own row, repeating the lead columns (angle and sine when set, size,
// wear).
void Writer::csv(const Decimal& size, const Query& query, const std::vector<Stack>& stacks) {
  const auto lead = [&] {
    if (angle_) angle_csv_lead(*angle_);
    append_exact(&buf_, size.units, size.places);
    buf_ += ',';
    if (layout_.wear) {
      append_exact(&buf_, layout_.wear_length.units, layout_.wear_length.places);
      buf_ += ',';
    }
  };
  // A size with no stack still gets a row, with alternative 0.
  if (stacks.empty()) {
    lead();
    buf_ += "0,";
    no_stack_csv();
    return;
  }
  for (std::size_t a = 0; a < stacks.size(); ++a) {
    lead();
    buf_ += std::to_string(a + 1);
    buf_ += ',';
    stack_csv(stacks[a], query);
  }
}

void Writer::stack_csv(const Stack& s, const Query& query) {
  buf_ += std::to_string(s.count);
  buf_ += ',';
  blocks(s, " ");
  buf_ += ',';
  append_exact(&buf_, s.total, query.places);
  buf_ += ',';
  append_exact(&buf_, s.deviation, query.places);
  setups_csv(s, query);
  buf_ += '\n';
}

// Count 0 and empty blocks, total and deviation, plus one empty field for each setup column, so
// the row has as many fields as the header.
void Writer::no_stack_csv() {
  buf_ += "0,,,";
  if (layout_.sine) buf_ += ',';
  if (layout_.temperature) buf_ += ',';
  buf_ += '\n';
}

// Setups: angles on a sine bar, groups made together, each stack's length
// at a temperature.

namespace {

// An angle as given, as a JSON string.
void append_json_string(std::string* out, std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  out->push_back('"');
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out->push_back('\\');
      out->push_back(ch);
    } else if (c < 0x20) {
      *out += "\\u00";
      out->push_back(kHex[c >> 4]);
      out->push_back(kHex[c & 15]);
    } else {
      out->push_back(ch);
    }
  }
  out->push_back('"');
}

// An angle as given, as a CSV field: quoted when it holds a quote.
void append_csv_field(std::string* out, std::string_view text) {
  // The field is quoted when it holds a quote, comma, CR or LF, and inner quotes are doubled.
  if (text.find_first_of("\",\r\n") == std::string_view::npos) {
    out->append(text);
    return;
  }
  out->push_back('"');
  for (char ch : text) {
    if (ch == '"') out->push_back('"');
    out->push_back(ch);
  }
  out->push_back('"');
}

}  // namespace

// Returns false when no setup is in use, so start writes the plain header. With --together a group
// column replaces the alternative column, and proven comes last.
bool Writer::setups_header() {
  if (!layout_.sine && !layout_.together && !layout_.temperature) return false;
  if (layout_.sine) buf_ += "angle,sine,";
  if (layout_.together) buf_ += "group,";
  buf_ += layout_.wear ? "size,wear," : "size,";
  if (!layout_.together) buf_ += "alternative,";
  buf_ += "count,blocks,total,deviation";
  if (layout_.sine) buf_ += ",angle_error";
  if (layout_.temperature) buf_ += ",length_at_temperature";
  if (layout_.together) buf_ += ",proven";
  buf_ += '\n';
  return true;
}

// The angle the stack actually makes on the bar is worked out from its total; the error is in
// hundredths of a second, shown with two places and an explicit +.
void Writer::setups_text(const Stack& s, const Query& query) {
  if (angle_) {
    const long double got = stack_angle_seconds(s.total, angle_->bar);
    buf_ += ", angle ";
    append_dms(&buf_, got);
    buf_ += ", error ";
    const std::int64_t error = hundredths(got - angle_->seconds);
    if (error > 0) buf_ += '+';
    append_fixed(&buf_, error, 2);
    buf_ += 's';
  }
  // The length at the temperature is shown with two places more than the query's.
  if (layout_.temperature) {
    buf_ += ", ";
    append_wide_decimal(&buf_, length_at_temperature(s.total, layout_.temperature_c, layout_.expansion),
                        query.places + 2, true);
    buf_ += " at ";
    append_exact(&buf_, layout_.temperature_c.units, layout_.temperature_c.places);
    buf_ += " C";
  }
}

// These are the same figures as in text, as bare numbers without units or sign marks.
void Writer::setups_json(const Stack& s, const Query& query) {
  if (angle_) {
    buf_ += ", \"angle_error\": ";
    append_exact(&buf_, hundredths(stack_angle_seconds(s.total, angle_->bar) - angle_->seconds), 2);
  }
  if (layout_.temperature) {
    buf_ += ", \"length_at_temperature\": ";
    append_wide_decimal(&buf_, length_at_temperature(s.total, layout_.temperature_c, layout_.expansion),
                        query.places + 2, false);
  }
}

void Writer::setups_csv(const Stack& s, const Query& query) {
  if (angle_) {
    buf_ += ',';
    append_exact(&buf_, hundredths(stack_angle_seconds(s.total, angle_->bar) - angle_->seconds), 2);
  }
  if (layout_.temperature) {
    buf_ += ',';
    append_wide_decimal(&buf_, length_at_temperature(s.total, layout_.temperature_c, layout_.expansion),
                        query.places + 2, false);
  }
}

// The angle is written as given, quoted as a JSON string; the trailing ", " lets the size key
// follow.
void Writer::angle_json_head(const AngleAnswer& angle) {
  buf_ += "\"angle\": ";
  append_json_string(&buf_, angle.given);
  buf_ += ", \"sine\": ";
  append_exact(&buf_, layout_.sine_length.units, layout_.sine_length.places);
  buf_ += ", ";
}

// In CSV the same lead comes first: the angle, then the sine bar length.
void Writer::angle_csv_lead(const AngleAnswer& angle) {
  append_csv_field(&buf_, angle.given);
  buf_ += ',';
  append_exact(&buf_, layout_.sine_length.units, layout_.sine_length.places);
  buf_ += ',';
}

// angle_ points at the caller's angle only for this call and is reset, so a later plain write
// carries no angle.
void Writer::write_angle(const AngleAnswer& angle, const Decimal& height, const Query& query,
                         const std::vector<Stack>& stacks) {
  angle_ = &angle;
  write(height, query, stacks);
  angle_ = nullptr;
}

// group_number_ is counted before writing, so CSV numbers groups from 1; angle_ is reset afterward
// because the group writers set it per stack.
void Writer::write_group(const std::vector<Decimal>& sizes, const std::vector<Query>& queries,
                         const std::vector<AngleAnswer>* angles, const std::vector<Stack>& stacks, bool proven) {
  ++group_number_;
  switch (layout_.format) {
    case Format::kText: group_text(sizes, queries, angles, stacks, proven); break;
    case Format::kJson: group_json(sizes, queries, angles, stacks, proven); break;
    case Format::kCsv: group_csv(sizes, queries, angles, stacks, proven); break;
  }
  angle_ = nullptr;
  if (buf_.size() >= (1u << 16)) flush();
}

void Writer::group_text(const std::vector<Decimal>&, const std::vector<Query>& queries,
                        const std::vector<AngleAnswer>* angles, const std::vector<Stack>& stacks, bool proven) {
  // The first query's places are used for every size of the group, so the heights line up.
  const int p = queries.front().places;
  if (angles) {
    for (std::size_t i = 0; i < angles->size(); ++i) {
      if (i > 0) buf_ += ' ';
      buf_ += (*angles)[i].given;
    }
    buf_ += " on a ";
    append_exact(&buf_, layout_.sine_length.units, layout_.sine_length.places);
    buf_ += " sine bar: heights ";
  }
  for (std::size_t i = 0; i < queries.size(); ++i) {
    if (i > 0) buf_ += ' ';
    append_fixed(&buf_, queries[i].size, p);
  }
  buf_ += '\n';
  // No stacks and not proven means the time limit came before any group was found; no stacks but
  // proven means the group cannot be made.
  if (stacks.empty() && !proven) {
    buf_ += "  given up at the time limit: not known whether the group can be made\n";
    return;
  }
  if (stacks.empty()) {
    buf_ += "  cannot be made together with at most ";
    buf_ += std::to_string(layout_.max_blocks);
    buf_ += layout_.max_blocks == 1 ? " block a stack" : " blocks a stack";
    // Only the first query's tolerance is told for the whole group.
    within(queries.front(), p);
    buf_ += '\n';
    return;
  }
  for (std::size_t i = 0; i < stacks.size(); ++i) {
    // angle_ is set per stack so setups_text reports that stack's own angle and error.
    angle_ = angles ? &(*angles)[i] : nullptr;
    stack_text(stacks[i], queries[i], 0);
  }
  if (!proven) buf_ += "  not proven the best: the search stopped at the time limit\n";
}

void Writer::group_json(const std::vector<Decimal>& sizes, const std::vector<Query>& queries,
                        const std::vector<AngleAnswer>* angles, const std::vector<Stack>& stacks, bool proven) {
  buf_ += '{';
  if (angles) {
    buf_ += "\"angles\": [";
    for (std::size_t i = 0; i < angles->size(); ++i) {
      if (i > 0) buf_ += ", ";
      append_json_string(&buf_, (*angles)[i].given);
    }
    buf_ += "], \"sine\": ";
    append_exact(&buf_, layout_.sine_length.units, layout_.sine_length.places);
    buf_ += ", ";
  }
  buf_ += "\"sizes\": [";
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    if (i > 0) buf_ += ", ";
    append_exact(&buf_, sizes[i].units, sizes[i].places);
  }
  buf_ += ']';
  if (layout_.wear) {
    buf_ += ", \"wear\": ";
    append_exact(&buf_, layout_.wear_length.units, layout_.wear_length.places);
  }
  buf_ += ", \"stacks\": [";
  for (std::size_t i = 0; i < stacks.size(); ++i) {
    if (i > 0) buf_ += ", ";
    buf_ += '{';
    // Each stack object carries its own angle and size ahead of the stack's fields.
    angle_ = angles ? &(*angles)[i] : nullptr;
    if (angle_) {
      buf_ += "\"angle\": ";
      append_json_string(&buf_, angle_->given);
      buf_ += ", ";
    }
    buf_ += "\"size\": ";
    append_exact(&buf_, sizes[i].units, sizes[i].places);
    buf_ += ", ";
    stack_json(stacks[i], queries[i]);
    buf_ += '}';
  }
  buf_ += proven ? "], \"proven\": true}\n" : "], \"proven\": false}\n";
}

// There is one row per size, each led by the group number; when the group has no stacks, every
// size still gets an empty row.
void Writer::group_csv(const std::vector<Decimal>& sizes, const std::vector<Query>& queries,
                       const std::vector<AngleAnswer>* angles, const std::vector<Stack>& stacks, bool proven) {
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    angle_ = angles ? &(*angles)[i] : nullptr;
    if (angle_) angle_csv_lead(*angle_);
    buf_ += std::to_string(group_number_);
    buf_ += ',';
    append_exact(&buf_, sizes[i].units, sizes[i].places);
    buf_ += ',';
    if (layout_.wear) {
      append_exact(&buf_, layout_.wear_length.units, layout_.wear_length.places);
      buf_ += ',';
    }
    if (stacks.empty())
      no_stack_csv();
    else
      stack_csv(stacks[i], queries[i]);
    // Each row ends in whether its group is proven the best.
    buf_.insert(buf_.size() - 1, proven ? ",true" : ",false");
  }
}

}  // namespace gagestack

// ---- The coverage mode ----

namespace gagestack {
namespace {

// `text` padded with spaces to `width`.
void pad(std::string* out, std::string_view text, std::size_t width) {
  out->append(text);
  if (text.size() < width) out->append(width - text.size(), ' ');
}

// Right-aligns a count in `width` columns.
void right(std::string* out, std::int64_t n, std::size_t width) {
  const std::string digits = std::to_string(n);
  if (digits.size() < width) out->append(width - digits.size(), ' ');
  out->append(digits);
}

// An empty list reads " none"; otherwise each size is preceded by a space, to follow a colon.
void fixed_sizes(std::string* out, const std::vector<std::int64_t>& sizes, int places) {
  if (sizes.empty()) *out += " none";
  for (std::int64_t s : sizes) {
    *out += ' ';
    append_fixed(out, s, places);
  }
}

void lengths(std::string* out, const std::vector<Decimal>& list, const char* separator) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) *out += separator;
    append_exact(out, list[i].units, list[i].places);
  }
}

}  // namespace

// Each record is a whole report, so it is flushed at once.
void Writer::coverage(const CoverageRecord& r) {
  switch (layout_.format) {
    case Format::kText: coverage_text(r); break;
    case Format::kJson: coverage_json(r); break;
    case Format::kCsv: coverage_csv(r); break;
  }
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
  // width is the digits of the total size count, used to right-align the counts below it.
  const int p = r.places;
  const std::size_t width = std::to_string(r.sizes).size();
  buf_ += std::to_string(r.sizes);
  buf_ += r.sizes == 1 ? " size from " : " sizes from ";
  append_fixed(&buf_, r.from, p);
  buf_ += " to ";
  append_fixed(&buf_, r.to, p);
  buf_ += " by ";
  // The step is one unit of the last place: with p = 3 it shows as 0.001.
  append_fixed(&buf_, 1, p);
  buf_ += ", by the fewest blocks that make each:\n";
  for (std::size_t k = 0; k < r.by_blocks.size(); ++k) {
    buf_ += "  ";
    // Labels read "1 block", "2 blocks" and so on, padded to 10 columns so the counts form a
    // column.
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
    // The run is inclusive: from 100 to 104 (in units) is 5 sizes.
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
    // w is the wider of the two counts, so both right-align together.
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
    // The method reported depends on r.exact: every catalogue line tried, or one block at a time.
    buf_ += r.exact ? " (exact: every catalogue line tried): " : " (greedy: one block at a time): ";
    buf_ += std::to_string(r.made_before) + " sizes made, " + std::to_string(r.made_after);
    buf_ += r.add.size() == 1 ? " with it\n" : " with them\n";
  }
}

void Writer::coverage_json(const CoverageRecord& r) {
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
    // JSON null stands for no run at all.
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
  // Rows are figure,count pairs under a two-column header; block counts are numbered from 1.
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

// Only CSV lists get a header; text and JSON lines describe themselves.
void Writer::coverage_list_start() {
  if (layout_.format == Format::kCsv) buf_ += "size,blocks\n";
}

// Each size gets one line; the buffer is handed on at the same 65536-byte threshold as write,
// since a range can hold many sizes.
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
