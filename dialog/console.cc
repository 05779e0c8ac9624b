// Console frame: set-up, warning tone, key test and the orderly end.
#include <cstdio>
#include <cstdlib>

#include "dialog/dialog.h"
#include "dialog/host.h"
#include "dialog/host_parts.h"

namespace dialog {

Host& system_host();  // host_posix.cc or host_windows.cc

namespace {
Host* current = nullptr;

constexpr std::uint8_t kTimerMode = 0xB6;  // channel 2, low/high byte, square wave
constexpr int kYellow = 14, kGreen = 2;
}  // namespace

std::atomic<bool> key_waiting{false};

Host& host() { return current ? *current : system_host(); }

Host* set_host(Host* h) {
  Host* before = current;
  current = h;
  return before;
}

int terminal_colour(int pc) { return (pc & ~5) | ((pc & 1) << 2) | ((pc & 4) >> 2); }

void scrset() { host().screen(kYellow, kGreen); }

void beep(std::int16_t hz, std::int32_t ms) {
  Host& h = host();
  // Below 19 Hz the divisor would not fit the timer's 16 bits, and zero or a
  // negative frequency has none: such a tone is silence of the same length.
  const bool sounds = hz >= 19;
  if (sounds) {
    const auto divisor = static_cast<std::uint16_t>(kTimerClock / hz);
    h.outp(kPortMode, kTimerMode);
    h.outp(kPortData, static_cast<std::uint8_t>(divisor & 0xFF));
    h.outp(kPortData, static_cast<std::uint8_t>(divisor >> 8));
  }
  const std::int32_t start = h.millis();
  if (sounds) h.outp(kPortGate, h.inp(kPortGate) | 0x03);
  for (;;) {
    // Unsigned difference: a clock that wraps still gives the true interval.
    const auto elapsed = static_cast<std::int32_t>(static_cast<std::uint32_t>(h.millis()) -
                                                   static_cast<std::uint32_t>(start));
    if (elapsed >= ms) break;
    h.pause(ms - elapsed);
  }
  if (sounds) h.outp(kPortGate, h.inp(kPortGate) & 0xFC);
}

void keywatch() { host().watch_keys(&key_waiting); }

void keyunwatch() { host().unwatch_keys(); }

void finish() {
  std::fflush(nullptr);
  host().unwatch_keys();
  host().end_of_run();
  std::exit(0);  // closes every stream
}

}  // namespace dialog
