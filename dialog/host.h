// The host behind the console: terminal, speaker, clock and keyboard.
// Everything the library asks of the machine goes through one Host, so the
// console logic can be tested against a recording fake.
#ifndef DIALOG_HOST_H_
#define DIALOG_HOST_H_

#include <atomic>
#include <cstdint>

namespace dialog {

class Host {
 public:
  virtual ~Host() = default;

  // The PC speaker's ports: timer mode register 43h, timer channel 2 data
  // 42h, and the system control port 61h whose bits 0 and 1 gate the timer
  // to the speaker.
  virtual void outp(std::uint16_t port, std::uint8_t value) = 0;
  virtual std::uint8_t inp(std::uint16_t port) = 0;

  // Milliseconds since the program started, from a monotonic clock; wraps
  // as a 32-bit count.
  virtual std::int32_t millis() = 0;
  // Lets up to `ms` milliseconds pass while a tone waits for the clock.
  virtual void pause(std::int32_t ms) = 0;

  // Colours the screen (colours are PC palette numbers) and clears it with
  // the cursor top-left, where standard output is a terminal that can.
  virtual void screen(int text_colour, int background) = 0;

  // Keeps `*flag` telling whether a key is waiting, until unwatch_keys().
  // The flag is already correct when watch_keys() returns.
  virtual void watch_keys(std::atomic<bool>* flag) = 0;
  // Stops watching and gives the terminal its modes back.  Harmless when
  // nothing is watched.
  virtual void unwatch_keys() = 0;

  // Called by the orderly end after the last output, before the process
  // ends.  Where a console window would vanish with the answer (one opened
  // for the program alone), the host keeps it until a key; nothing
  // elsewhere.
  virtual void end_of_run() {}
};

// The host in use: the system's own (POSIX or Windows) unless a test has put
// another in place.
Host& host();
// Puts `h` in place (nullptr: back to the system's host); returns the
// previous.
Host* set_host(Host* h);

// The terminal's colour number for a PC palette number: the PC counts blue
// as 1 and red as 4, terminals the other way round.
int terminal_colour(int pc_colour);

}  // namespace dialog

#endif  // DIALOG_HOST_H_
