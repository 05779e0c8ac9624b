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

}  // namespace

bool read_inventory(std::string_view text, const std::string& name, std::vector<Block>* blocks,
                    std::string* error) {
  blocks->clear();
  if (const std::size_t z = text.find(kEndOfFile); z != std::string_view::npos) text = text.substr(0, z);
  int line = 0;
  while (!text.empty()) {
    ++line;
    const std::size_t nl = text.find('\n');
    std::string_view raw = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    std::string_view s = trim(raw);
    if (s.find("ENDOFDATA") != std::string_view::npos) break;
    if (s.empty() || s.front() == ';') continue;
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
  }
  if (blocks->empty()) {
    *error = name + ": no blocks";
    return false;
  }
  return true;
}

bool load_inventory(const std::string& path, std::vector<Block>* blocks, std::string* error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    *error = path + ": " + std::strerror(errno);
    return false;
  }
  std::string text;
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  const bool bad = std::ferror(f);
  std::fclose(f);
  if (bad) {
    *error = path + ": read error";
    return false;
  }
  return read_inventory(text, path, blocks, error);
}

}  // namespace gagestack
