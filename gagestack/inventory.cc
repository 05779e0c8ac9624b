#include "gagestack/inventory.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace gagestack {
namespace {

constexpr char kEndOfFile = 0x1A;  // Ctrl-Z

bool is_white(char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_white(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_white(s.back())) s.remove_suffix(1);
  return s;
}

// The start of a line for a message, cut short and without control bytes.
std::string shown(std::string_view s) {
  std::string r;
  for (char ch : s.substr(0, 40)) r.push_back(static_cast<unsigned char>(ch) < 0x20 ? '?' : ch);
  if (s.size() > 40) r += "...";
  return r;
}

// One line of the inventory, without its newline: false at ENDOFDATA or on
// an error (then `error` is set).
bool take_line(std::string_view raw, int line, const std::string& name, std::vector<Block>* blocks,
               std::string* error) {
  std::string_view s = trim(raw);
  if (s.find("ENDOFDATA") != std::string_view::npos) return false;
  if (s.empty() || s.front() == ';') return true;
  if (const std::size_t c = s.find(';'); c != std::string_view::npos) s = trim(s.substr(0, c));
  const ParsedDecimal p = parse_decimal(s, true);
  // "NAME:LINE: " and the message, put together piece by piece.
  const auto fail = [&](std::initializer_list<std::string_view> what) {
    error->assign(name);
    error->append(":").append(std::to_string(line)).append(": ");
    for (std::string_view w : what) error->append(w);
    return false;
  };
  if (s.front() == '-' && parse_decimal(s.substr(1), true).error == DecimalError::kNone)
    return fail({"length '", shown(s), "' is not positive"});
  if (p.error == DecimalError::kNotANumber || (p.used < s.size() && !is_white(s[p.used])))
    return fail({"'", shown(s), "' does not begin with a length"});
  if (p.error != DecimalError::kNone)
    return fail({"length '", shown(s.substr(0, p.used)), "': ", describe(p.error)});
  if (p.value.units == 0) return fail({"length '", shown(s.substr(0, p.used)), "' is not positive"});
  if (static_cast<int>(blocks->size()) == kMaxInventory)
    return fail({"more than ", std::to_string(kMaxInventory), " blocks"});
  blocks->push_back({p.value, line});
  return true;
}

bool no_blocks(const std::string& name, const std::vector<Block>& blocks, std::string* error) {
  if (!blocks.empty()) return false;
  *error = name + ": no blocks";
  return true;
}

}  // namespace

bool read_inventory(std::string_view text, const std::string& name, std::vector<Block>* blocks,
                    std::string* error) {
  blocks->clear();
  error->clear();
  if (const std::size_t z = text.find(kEndOfFile); z != std::string_view::npos) text = text.substr(0, z);
  int line = 0;
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    const std::string_view raw = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    if (!take_line(raw, ++line, name, blocks, error)) break;
  }
  return error->empty() && !no_blocks(name, *blocks, error);
}

// The file is read a piece at a time and each line is kept only as far as
// its length and the start of a note, so that a file of any size, or an
// endless one, takes little memory: of a line, at most kMostKept characters
// from its first that is not white space, and whether "ENDOFDATA" is
// anywhere in it.
bool load_inventory(const std::string& path, std::vector<Block>* blocks, std::string* error) {
  constexpr std::size_t kMostKept = 4096;
  constexpr std::string_view kEnd = "ENDOFDATA";  // no proper suffix of it begins it
  blocks->clear();
  error->clear();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    *error = path + ": " + std::strerror(errno);
    return false;
  }
  std::string kept;
  bool cut = false, end_seen = false;
  std::size_t matched = 0;  // characters of "ENDOFDATA" just read
  int line = 0;
  // The line read so far as take_line should see it.
  const auto take = [&] {
    ++line;
    if (end_seen) return take_line(kEnd, line, path, blocks, error);
    if (cut) {
      // The length and what follows it decide, unless the first word runs
      // on past what was kept.
      const std::size_t word = kept.find_first_of(" \t\n\v\f\r;");
      if (word == std::string::npos) {
        *error = path + ":" + std::to_string(line) + ": '" + shown(kept) + "' is too long for a length";
        return false;
      }
    }
    return take_line(kept, line, path, blocks, error);
  };
  char buf[65536];
  std::size_t n;
  bool more = true;      // no ENDOFDATA, no error yet
  bool at_end = false;  // Ctrl-Z read: the text ends there
  while (more && !at_end && (n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    for (std::size_t i = 0; i < n && more; ++i) {
      const char ch = buf[i];
      if (ch == kEndOfFile) {
        at_end = true;
        break;
      }
      if (ch == '\n') {
        more = take();
        kept.clear();
        cut = end_seen = false;
        matched = 0;
        continue;
      }
      matched = ch == kEnd[matched] ? matched + 1 : ch == kEnd[0] ? 1 : 0;
      if (matched == kEnd.size()) {
        end_seen = true;
        matched = 0;
      }
      if (kept.size() < kMostKept) {
        if (!kept.empty() || !is_white(ch)) kept.push_back(ch);
      } else {
        cut = true;
      }
    }
  }
  const bool bad = more && !at_end && std::ferror(f);
  if (more && !bad && (!kept.empty() || end_seen)) take();
  const int read_errno = errno;
  std::fclose(f);
  if (bad) {
    *error = path + ": " + std::strerror(read_errno);
    return false;
  }
  return error->empty() && !no_blocks(path, *blocks, error);
}

}  // namespace gagestack
