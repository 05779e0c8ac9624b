#include "gagestack/command/run.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace gagestack {
namespace {

struct Result {
  int status;
  std::string out, messages;
};

Result run_text(const Options& o, std::string_view inventory, std::vector<std::string> operands,
                std::string_view input = "") {
  Result r;
  r.status = run_on_text(o, inventory, operands, input, &r.out, &r.messages);
  return r;
}

// The page runs the command on strings: the same answers, messages and
// exit status as the command, operands or lines of input alike.
TEST(RunTest, OnTextAsTheCommand) {
  Options o;
  o.file = "MINE.DAT";
  const char* inv = "0.1\n0.5\n0.3\n0.2\n";
  Result r = run_text(o, inv, {"0.6", "x", "0.35"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "0.6\n  0.5 + 0.1 = 0.6  (2 blocks)\n0.35\n  no stack of at most 5 blocks\n");
  EXPECT_EQ(r.messages, "gagestack: bad size 'x': not a decimal number\n");
  r = run_text(o, inv, {}, "0.6\n\n  0.35\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "0.6\n  0.5 + 0.1 = 0.6  (2 blocks)\n0.35\n  no stack of at most 5 blocks\n");
  o.format = Format::kJson;
  r = run_text(o, inv, {"0.6"});
  EXPECT_EQ(r.out, "{\"size\": 0.6, \"stacks\": [{\"blocks\": [0.5, 0.1], \"total\": 0.6, \"deviation\": 0}]}\n");
  r = run_text(o, "0.1\nabc\n", {"0.6"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.messages, "gagestack: MINE.DAT:2: 'abc' does not begin with a length\n");
  std::string error;
  ASSERT_TRUE(set_option(&o, kWear, "0.1", &error));
  r = run_text(o, inv, {"0.6"});
  EXPECT_EQ(r.messages, "gagestack: MINE.DAT: --wear 0.1 needs two blocks of that length; the inventory has 1\n");
}

// The page's certificate: read from the text, named by --certificate, its
// blocks past due on the day given left out with the message first.
TEST(RunTest, OnTextFromACertificate) {
  Options o;
  std::string error;
  ASSERT_TRUE(set_option(&o, kCertificate, "LAB.csv", &error));
  ASSERT_TRUE(set_option(&o, kOn, "2026-06-01", &error));
  const char* cert = "serial,nominal,deviation,due\nA,0.5,0.001,2026-05-31\nB,0.5,-0.002,\nC,0.1,0,2026-06-01\n";
  Result r = run_text(o, cert, {"0.6"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "0.6\n  0.5 (#B) + 0.1 (#C) = 0.6  (2 blocks; calibrated 0.598, -0.002, U not known)\n");
  EXPECT_EQ(r.messages, "gagestack: LAB.csv: 1 block past its due date left out: #A (due 2026-05-31)\n");
  r = run_text(o, "serial,nominal\nA,0.5\n", {"0.6"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.messages.rfind("gagestack: LAB.csv:1: ", 0), 0u) << r.messages;
}

// With --angle-blocks the inventory's lines are angles, and so are the
// items, the messages in angle words.
TEST(RunTest, AngleBlocksOnText) {
  Options o;
  o.file = "ANG.DAT";
  std::string error;
  ASSERT_TRUE(set_option(&o, kAngleBlocks, nullptr, &error));
  const char* inv = "; Angle gage blocks\n15d\n3d\n30m\n20s\n5s\n";
  Result r = run_text(o, inv, {"12d30m15s", "x", "1"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "12d30m15s\n  15d - 3d + 30m + 20s - 5s = 12d30m15s  (5 blocks, 2 turned)\n1\n"
                   "  no stack of at most 20 blocks\n");
  EXPECT_EQ(r.messages, "gagestack: bad angle 'x': not an angle\n");
  r = run_text(o, "15d\n0.1001\n", {"15d"});
  EXPECT_EQ(r.messages, "");
  r = run_text(o, "15d\n3d 2\n", {"15d"});
  EXPECT_EQ(r.messages, "gagestack: ANG.DAT:2: '3d 2' holds more than an angle: one block a line, a note after ';'\n");
  ASSERT_TRUE(set_option(&o, kWithout, "3d,3d", &error));
  r = run_text(o, inv, {"15d"});
  EXPECT_EQ(r.messages, "gagestack: ANG.DAT: --without 3d is named twice; the inventory has 1 block of that angle\n");
}

// An ASCII text as Windows may write it: CR LF, then a UTF-8 byte order
// mark, or UTF-16 little- or big-endian with its mark.
std::vector<std::string> as_windows_writes(std::string_view text) {
  std::string crlf, le = "\xFF\xFE", be = "\xFE\xFF";
  for (char ch : text) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  for (char ch : crlf) {
    le += {ch, '\0'};
    be += {'\0', ch};
  }
  return {"\xEF\xBB\xBF" + crlf, le, be};
}

// On the page too, an inventory and sizes saved by Windows read as the
// plain text does.
TEST(RunTest, TextAsWindowsWritesIt) {
  Options o;
  o.file = "MINE.DAT";
  const char* inv = "0.1\n0.5\n0.3\n0.2\n";
  const char* sizes = "0.6\nx\n0.35\n1.1";
  const Result plain = run_text(o, inv, {}, sizes);
  ASSERT_EQ(plain.out, "0.6\n  0.5 + 0.1 = 0.6  (2 blocks)\n0.35\n  no stack of at most 5 blocks\n"
                       "1.1\n  0.5 + 0.3 + 0.2 + 0.1 = 1.1  (4 blocks)\n");
  const std::vector<std::string> invs = as_windows_writes(inv), inputs = as_windows_writes(sizes);
  for (std::size_t form = 0; form < invs.size(); ++form) {
    const Result r = run_text(o, invs[form], {}, inputs[form]);
    EXPECT_EQ(std::tie(r.status, r.out, r.messages), std::tie(plain.status, plain.out, plain.messages)) << form;
  }
}

}  // namespace
}  // namespace gagestack
