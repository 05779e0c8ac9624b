#include "gagestack/inventory/inventory.h"

#include <cerrno>
#include <cstring>
#include <initializer_list>

#include "gagestack/numbers/angle.h"
#include "gagestack/numbers/shown.h"

namespace gagestack {
namespace {

constexpr char kEndOfFile = 0x1A;  // Ctrl-Z
constexpr std::string_view kEnd = "ENDOFDATA";  // no proper suffix of it begins it

bool is_white(char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_white(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_white(s.back())) s.remove_suffix(1);
  return s;
}

// Whether `s` begins as a number does: a digit, or a sign or point before
// one.
bool starts_number(std::string_view s) {
  const auto digit = [&](std::size_t i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; };
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  if (i < s.size() && s[i] == '.') ++i;
  return digit(i);
}

}  // namespace

bool InventoryReader::feed(std::string_view piece) {
  if (over_) return false;
  return take(decoder_.decode(piece, &decoded_));
}

// The characters of the file, in order, as far as the reading goes.
bool InventoryReader::take(std::string_view chars) {
  for (std::size_t i = 0; i < chars.size() && !over_; ++i) {
    const char ch = chars[i];
    if (ch == kEndOfFile) {
      at_eof_ = over_ = true;
      break;
    }
    if (ch == '\n') {
      over_ = !end_line();
      continue;
    }
    matched_ = ch == kEnd[matched_] ? matched_ + 1 : ch == kEnd[0] ? 1 : 0;
    if (matched_ == kEnd.size()) {
      end_seen_ = true;
      matched_ = 0;
    }
    if (kept_.size() < kMostKept) {
      if (!kept_.empty() || !is_white(ch)) kept_.push_back(ch);
    } else {
      cut_ = true;
    }
  }
  return !over_;
}

// The line read so far: false at ENDOFDATA or on an error (then error_ is
// set).
bool InventoryReader::end_line() {
  ++line_;
  const bool end = end_seen_, cut = cut_;
  std::string_view s = trim(kept_);
  const auto next = [&](bool more) {
    kept_.clear();
    cut_ = end_seen_ = false;
    matched_ = 0;
    return more;
  };
  // "NAME:LINE: " and the message, put together piece by piece.
  const auto fail = [&](std::initializer_list<std::string_view> what) {
    error_.assign(name_);
    error_.append(":").append(std::to_string(line_)).append(": ");
    for (std::string_view w : what) error_.append(w);
    return next(false);
  };
  if (end) return next(false);
  if (s.empty() || s.front() == ';') return next(true);
  // The length and what follows it decide, unless the first word runs on
  // past what was kept.
  if (cut && kept_.find_first_of(" \t\n\v\f\r;") == std::string::npos)
    return fail({"'", shown_input(s), kind_ == BlockKind::kAngle ? "' is too long for an angle" : "' is too long for a length"});
  if (const std::size_t c = s.find(';'); c != std::string_view::npos) s = trim(s.substr(0, c));
  if (kind_ == BlockKind::kAngle) {
    std::size_t end = 0;
    while (end < s.size() && !is_white(s[end])) ++end;
    const std::string_view word = s.substr(0, end);
    ArcSeconds a;
    const char* what = read_arc_seconds(word, &a);
    if (what && std::string_view(what) == "not an angle") return fail({"'", shown_input(s), "' does not begin with an angle"});
    if (what && std::string_view(what) == "below 0") return fail({"angle '", shown_input(word), "' is not above 0"});
    if (what) return fail({"angle '", shown_input(word), "': ", what});
    if (a.seconds.units == 0) return fail({"angle '", shown_input(word), "' is not above 0"});
    // As for lengths: one block a line, and a count or a second angle
    // after it is not taken as a note.
    if (starts_number(trim(s.substr(end))))
      return fail({"'", shown_input(s), "' holds more than an angle: one block a line, a note after ';'"});
    if (static_cast<int>(blocks_.size()) == kMaxInventory)
      return fail({"more than ", std::to_string(kMaxInventory), " blocks"});
    blocks_.push_back({a.seconds, line_, a.written_places, a.written_unit});
    return next(true);
  }
  const ParsedDecimal p = parse_decimal(s, true);
  if (s.front() == '-' && parse_decimal(s.substr(1), true).error == DecimalError::kNone)
    return fail({"length '", shown_input(s), "' is not positive"});
  if (p.error == DecimalError::kNotANumber || (p.used < s.size() && !is_white(s[p.used])))
    return fail({"'", shown_input(s), "' does not begin with a length"});
  if (p.error != DecimalError::kNone)
    return fail({"length '", shown_input(s.substr(0, p.used)), "': ", describe(p.error)});
  // A note may follow the length, but not another number: a line of
  // several lengths would otherwise be one block with the rest lost, and a
  // count written after a length ("0.1005 2") would not be two blocks.
  if (starts_number(trim(s.substr(p.used))))
    return fail({"'", shown_input(s), "' holds more than a length: one block a line, a note after ';'"});
  if (p.value.units == 0) return fail({"length '", shown_input(s.substr(0, p.used)), "' is not positive"});
  if (static_cast<int>(blocks_.size()) == kMaxInventory)
    return fail({"more than ", std::to_string(kMaxInventory), " blocks"});
  blocks_.push_back({p.value, line_, p.written_places});
  return next(true);
}

bool InventoryReader::finish(std::vector<Block>* blocks, std::string* error) {
  if (!over_) take(decoder_.finish(&decoded_));  // what the decoder held back
  // A last line without its newline, or the one Ctrl-Z cut short.
  if ((!over_ || at_eof_) && error_.empty() && (!kept_.empty() || end_seen_)) end_line();
  over_ = true;
  if (error_.empty() && blocks_.empty()) error_ = name_ + ": no blocks";
  *error = error_;
  blocks->swap(blocks_);
  blocks_.clear();
  if (!error->empty()) blocks->clear();
  return error->empty();
}

bool read_inventory(std::string_view text, const std::string& name, std::vector<Block>* blocks,
                    std::string* error, BlockKind kind) {
  InventoryReader reader(name, 0, kind);
  reader.feed(text);
  return reader.finish(blocks, error);
}

bool read_inventory(std::FILE* in, const std::string& name, std::vector<Block>* blocks, std::string* error,
                    BlockKind kind) {
  InventoryReader reader(name, 0, kind);
  char buf[65536];
  std::size_t n;
  bool more = true;
  while (more && (n = std::fread(buf, 1, sizeof buf, in)) > 0) more = reader.feed(std::string_view(buf, n));
  if (more && std::ferror(in)) {
    const int read_errno = errno;
    blocks->clear();
    *error = name + ": " + std::strerror(read_errno);
    return false;
  }
  return reader.finish(blocks, error);
}

bool load_inventory(const std::string& path, std::vector<Block>* blocks, std::string* error, BlockKind kind) {
  blocks->clear();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    *error = path + ": " + std::strerror(errno);
    return false;
  }
  const bool ok = read_inventory(f, path, blocks, error, kind);
  std::fclose(f);
  return ok;
}

}  // namespace gagestack
