// What the system hosts share: the speaker's ports as the programs write
// them, the program's millisecond clock, the thread that watches the
// keyboard, and the key test on a Windows console's input queue (plain
// data here, so that it is tested on every system).  Each host turns the
// ports into its own kind of sound.
#ifndef DIALOG_HOST_PARTS_H_
#define DIALOG_HOST_PARTS_H_

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace dialog {

// The PC's interval timer: the clock it divides (a tone of f hertz takes
// the divisor kTimerClock / f), and the ports that program it: channel 2's
// data, the mode register, and the system control port whose bits 0 and 1
// gate channel 2 to the speaker.
constexpr std::int32_t kTimerClock = 1193180;
constexpr std::uint16_t kPortData = 0x42;
constexpr std::uint16_t kPortMode = 0x43;
constexpr std::uint16_t kPortGate = 0x61;

// The timer's divisor, written to 42h low byte then high byte after a mode
// byte to 43h, and the gate bits 0 and 1 of 61h that put the timer on the
// speaker.
class SpeakerPorts {
 public:
  enum class Change { kNone, kOn, kOff };

  // Takes one write; tells whether it switched the speaker on or off.
  Change write(std::uint16_t port, std::uint8_t value) {
    switch (port) {
      case kPortMode:
        latch_high_ = false;
        return Change::kNone;
      case kPortData:
        if (latch_high_)
          divisor_ = static_cast<std::uint16_t>((divisor_ & 0x00FF) | (value << 8));
        else
          divisor_ = static_cast<std::uint16_t>((divisor_ & 0xFF00) | value);
        latch_high_ = !latch_high_;
        return Change::kNone;
      case kPortGate: {
        const bool was = sounding();
        gate_ = value;
        if (sounding() == was) return Change::kNone;
        return was ? Change::kOff : Change::kOn;
      }
      default:
        return Change::kNone;
    }
  }

  std::uint8_t read(std::uint16_t port) const { return port == kPortGate ? gate_ : 0xFF; }
  std::uint16_t divisor() const { return divisor_; }
  bool sounding() const { return (gate_ & 0x03) == 0x03; }

 private:
  std::uint16_t divisor_ = 0;
  bool latch_high_ = false;
  std::uint8_t gate_ = 0;
};

// Milliseconds since the program started, from a monotonic clock, as a
// 32-bit count that wraps.
class ProgramClock {
 public:
  std::int32_t millis() const {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count();
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// The thread that keeps the key flag while a search runs: it calls a look
// at the keyboard every 10 ms, often enough that a key stops a search
// within a few hundredths of a second, rare enough to cost nothing.
class KeyWatcher {
 public:
  KeyWatcher() = default;
  KeyWatcher(const KeyWatcher&) = delete;
  KeyWatcher& operator=(const KeyWatcher&) = delete;
  ~KeyWatcher() { stop(); }

  // Starts calling `look` on a thread of its own (the thread that is
  // already running, if any, stopped first).  The thread takes the signal
  // mask of the caller.
  void start(std::function<void()> look);
  // Stops the thread and waits for its end; harmless when none runs.
  void stop();

 private:
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
};

// One record of a Windows console's input queue as the key test sees it.
struct ConsoleInputRecord {
  bool keyboard = false;  // a keyboard event, not a mouse, focus, menu or window-size one
  bool pressed = false;   // a key pressed, not released
  std::uint16_t virtual_key = 0;
};

// A Windows console's input queue, looked into without taking anything.
class ConsoleInputQueue {
 public:
  virtual ~ConsoleInputQueue() = default;
  // How many records wait.
  virtual std::size_t pending() = 0;
  // Copies up to `n` of the first waiting records to `records`; returns how
  // many it copied.
  virtual std::size_t peek(ConsoleInputRecord* records, std::size_t n) = 0;
};

// Whether a Windows virtual-key code is that of a key that only changes
// another (shift, control, Alt, the Windows and menu keys, the lock keys):
// such a key puts nothing in the keyboard buffer.
bool is_modifier_key(std::uint16_t virtual_key);

// Whether a key waits among all the records of the queue: a key pressed
// that puts something in the keyboard buffer.  Mouse, focus, menu and
// window-size events, released keys and keys that only change another (shift,
// the lock keys) do not count, however many of them come first.
bool console_key_waiting(ConsoleInputQueue& queue);

}  // namespace dialog

#endif  // DIALOG_HOST_PARTS_H_
