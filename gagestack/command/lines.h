// Lines of input (sizes, angles, groups), a line at a time, from a stream
// or from a text held in memory.  Either is read as a text file: a byte
// order mark or UTF-16 as Windows writes them (textfile::Decoder), and
// without a mark byte for byte.
#ifndef GAGESTACK_COMMAND_LINES_H_
#define GAGESTACK_COMMAND_LINES_H_

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "textfile/decoder.h"

namespace gagestack {

class LineSource {
 public:
  // A line keeps at most kMostKept characters from its first that is not
  // a space or a tab, so that a line of any length takes little memory.
  static constexpr std::size_t kMostKept = 1024;

  virtual ~LineSource() = default;
  // The next line, without its newline; `too_long` when more that is not
  // white space followed what was kept of it.  False at the end of the
  // input or on a read error (then error() says what went wrong).
  virtual bool next(std::string* line, bool* too_long) = 0;
  // Why the input ended early ("Is a directory"); empty at its end.
  virtual std::string error() const { return {}; }
  // A person is typing the lines: answer each at once.
  virtual bool typed() const { return false; }
};

// Lines of a stream, read a character at a time through stdio's buffer,
// which takes from a terminal or a pipe whatever is there: a line typed or
// sent on its own is answered without waiting for more.
class StreamLines : public LineSource {
 public:
  StreamLines(std::FILE* in, bool typed) : in_(in), typed_(typed) {}
  bool next(std::string* line, bool* too_long) override;
  std::string error() const override { return error_; }
  bool typed() const override { return typed_; }

 private:
  std::FILE* in_;
  bool typed_;
  std::string error_;
  textfile::Decoder decoder_;
  std::string decoded_;
  bool ended_ = false;  // the end of the input was read
};

// Lines of a text in memory.
class TextLines : public LineSource {
 public:
  explicit TextLines(std::string_view text);
  TextLines(const TextLines&) = delete;
  TextLines& operator=(const TextLines&) = delete;
  bool next(std::string* line, bool* too_long) override;

 private:
  std::string decoded_;  // the characters, when they are not the bytes
  std::string_view text_;
};

// `s` without the spaces and tabs around it (and a CR at its end).
std::string_view trim_line(std::string_view s);

}  // namespace gagestack

#endif  // GAGESTACK_COMMAND_LINES_H_
