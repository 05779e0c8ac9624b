// The Windows host, in a program of its own: what it does to the process
// must be seen from the start of main.
#include <fcntl.h>
#include <io.h>

#include <gtest/gtest.h>

#include "dialog/host.h"

namespace dialog {
namespace {

// Standard input stays as the C runtime opened it in every program that
// links the library, and turns binary (CR LF read as written) when the
// console's host is made.
TEST(WindowsHost, StandardInputTurnsBinaryWhenTheHostIsMade) {
  const int before = _setmode(0, _O_TEXT);
  if (before == -1) GTEST_SKIP() << "no standard input";
  EXPECT_EQ(before, _O_TEXT);
  host();
  EXPECT_EQ(_setmode(0, _O_TEXT), _O_BINARY);
}

}  // namespace
}  // namespace dialog
