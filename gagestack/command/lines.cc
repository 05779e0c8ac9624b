#include "gagestack/command/lines.h"

#include <cerrno>
#include <cstring>

namespace gagestack {
namespace {

// Adds one character of a line to what is kept of it.
void keep(int c, std::string* line, bool* too_long) {
  const bool white = c == ' ' || c == '\t' || c == '\r';
  if (line->size() < LineSource::kMostKept) {
    if (!line->empty() || (c != ' ' && c != '\t')) line->push_back(static_cast<char>(c));
  } else if (!white) {
    *too_long = true;
  }
}

}  // namespace

bool StreamLines::next(std::string* line, bool* too_long) {
  line->clear();
  *too_long = false;
  if (!error_.empty() || ended_) return false;
  bool any = false;
  int c;
  while ((c = std::getc(in_)) != EOF) {
    const char byte = static_cast<char>(c);
    // Each byte through the decoder: a line typed is still answered at
    // once, and only a start that may be a byte order mark waits for more.
    for (const char ch : decoder_.decode(std::string_view(&byte, 1), &decoded_)) {
      any = true;
      // A line feed is the last character a byte makes: a start that is no
      // mark holds none, and a UTF-16 unit makes at most a '?' before its own.
      if (ch == '\n') return true;
      keep(static_cast<unsigned char>(ch), line, too_long);
    }
  }
  if (std::ferror(in_)) {
    error_ = std::strerror(errno);
    return false;
  }
  ended_ = true;
  for (const char ch : decoder_.finish(&decoded_)) {
    any = true;
    keep(static_cast<unsigned char>(ch), line, too_long);
  }
  return any;
}

TextLines::TextLines(std::string_view text) {
  textfile::Decoder decoder;
  std::string tail;
  const std::string_view head = decoder.decode(text, &decoded_);
  decoder.finish(&tail);
  if (tail.empty() && head.data() != decoded_.data()) {
    text_ = head;  // the bytes themselves, or those after a UTF-8 mark
  } else {
    if (head.data() != decoded_.data()) decoded_.assign(head);
    decoded_ += tail;
    text_ = decoded_;
  }
}

bool TextLines::next(std::string* line, bool* too_long) {
  line->clear();
  *too_long = false;
  if (text_.empty()) return false;
  const std::size_t nl = text_.find('\n');
  const std::string_view raw = text_.substr(0, nl);
  text_ = nl == std::string_view::npos ? std::string_view() : text_.substr(nl + 1);
  for (char ch : raw) keep(static_cast<unsigned char>(ch), line, too_long);
  return true;
}

std::string_view trim_line(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace gagestack
