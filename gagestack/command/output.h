// Where the answers go, and in which format: text for a person, one JSON
// object a line, or CSV rows.
#ifndef GAGESTACK_COMMAND_OUTPUT_H_
#define GAGESTACK_COMMAND_OUTPUT_H_

#include <string>
#include <string_view>

namespace gagestack {

enum class Format { kText, kJson, kCsv };

// Where a run's answers and messages go: standard output and standard
// error for the command, two strings for the page.
class Output {
 public:
  virtual ~Output() = default;
  // Answers, as they are to be written.
  virtual void answers(std::string_view text) = 0;
  // A message for the user, without the program's name and the newline;
  // it comes out after every answer written before it.
  virtual void message(std::string_view text) = 0;
  // The answers cannot be written (a closed pipe): the run ends.
  virtual bool failed() { return false; }
  // The answers written so far reach the user now (a person typing).
  virtual void flush() {}
};

// Output into two strings, as the command would write them.
class StringOutput : public Output {
 public:
  void answers(std::string_view text) override { out.append(text); }
  void message(std::string_view text) override {
    messages.append("gagestack: ").append(text).append("\n");
  }
  std::string out, messages;
};

}  // namespace gagestack

#endif  // GAGESTACK_COMMAND_OUTPUT_H_
