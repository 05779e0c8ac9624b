/*
 * Drives the console frame against a FakeHost put in place by ScopedHost, then compares the fake's
 * recorded port writes, clock readings and other events with the expected sequence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog/dialog.h"
#include "dialog/fake_host.h"

namespace dialog {
namespace {

using Events = std::vector<std::string>;

TEST(Beep, ProgramsTheTimerAndHoldsTheGate) {
  FakeHost fake;
  ScopedHost scoped(&fake);
  beep(440, 100);
  // Divisor 1193180 / 440 = 2711 = 0A97h, low byte first.
  const Events start = {"out 43 B6", "out 42 97", "out 42 0A", "clock 0", "in 61", "out 61 03"};
  ASSERT_GE(fake.events.size(), start.size());
  EXPECT_EQ(Events(fake.events.begin(), fake.events.begin() + 6), start);
  const Events end = {"clock 100", "in 61", "out 61 00"};
  EXPECT_EQ(Events(fake.events.end() - 3, fake.events.end()), end);
  // The clock is read until it shows the whole duration.
  EXPECT_EQ(fake.now, 110);
}

// 1193180 / 19 leaves 62798. With the gate preset to F0h, the high bits survive both the OR with
// 03 and the AND with FCh.
TEST(Beep, KeepsOtherBitsOfTheControlPort) {
  FakeHost fake;
  fake.gate = 0xF0;
  ScopedHost scoped(&fake);
  beep(19, 5);
  EXPECT_EQ(fake.events[1], "out 42 4E");  // 62798 = F54Eh
  EXPECT_EQ(fake.events[2], "out 42 F5");
  EXPECT_EQ(fake.events[5], "out 61 F3");
  EXPECT_EQ(fake.events.back(), "out 61 F0");
}

// A zero or negative duration still reads the clock once in the wait loop, finds the time already
// past, and closes the gate with no pause.
TEST(Beep, NoDurationIsAClick) {
  for (std::int32_t ms : {0, -5}) {
    FakeHost fake;
    ScopedHost scoped(&fake);
    beep(440, ms);
    const Events want = {"out 43 B6", "out 42 97", "out 42 0A", "clock 0", "in 61",
                         "out 61 03", "clock 10", "in 61", "out 61 00"};
    EXPECT_EQ(fake.events, want);
  }
}

TEST(Beep, FrequenciesWithoutADivisorAreSilence) {
  for (std::int16_t hz : {0, 18, -440}) {
    FakeHost fake;
    ScopedHost scoped(&fake);
    beep(hz, 30);
    for (const auto& e : fake.events) EXPECT_EQ(e.rfind("out", 0), std::string::npos) << hz;
    EXPECT_GE(fake.now, 30) << hz;  // still waits the duration
  }
}

// Adding 110 to 2147483600 overflows a signed 32-bit count. The fake wraps it, and beep's unsigned
// difference still measures the true interval.
TEST(Beep, WaitsAcrossAClockThatWraps) {
  FakeHost fake;
  fake.now = 2147483600;  // about to wrap past the largest 32-bit count
  ScopedHost scoped(&fake);
  beep(440, 100);
  EXPECT_EQ(fake.events.back(), "out 61 00");
  EXPECT_EQ(static_cast<std::uint32_t>(fake.now) - 2147483600u, 110u);
}

TEST(Console, SetUpIsYellowOnGreen) {
  FakeHost fake;
  ScopedHost scoped(&fake);
  scrset();
  EXPECT_EQ(fake.events, Events{"screen 14 2"});
}

// Bits 0 and 2 swap and bits 1 and 3 stay, so 1 becomes 4 and 9 becomes 12.
TEST(Console, PcColoursBecomeTerminalColours) {
  // PC: 1 blue, 2 green, 4 red; terminals: 1 red, 2 green, 4 blue.
  const int want[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(terminal_colour(pc), want[pc]) << pc;
}

// The fake's watch_keys copies its key field into the flag, so keyhit sees it as soon as watching
// starts.
TEST(Console, KeyTestFollowsTheHost) {
  FakeHost fake;
  ScopedHost scoped(&fake);
  fake.key = true;
  keywatch();
  EXPECT_TRUE(keyhit());
  keyunwatch();
  fake.key = false;
  keywatch();
  EXPECT_FALSE(keyhit());
  keyunwatch();
  EXPECT_EQ(fake.events, (Events{"watch", "unwatch", "watch", "unwatch"}));
}

}  // namespace
}  // namespace dialog
