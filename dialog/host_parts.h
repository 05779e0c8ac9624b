// What the system hosts share: the speaker's ports as the programs write
// them, and the program's millisecond clock.  Each host turns the ports
// into its own kind of sound.
#ifndef DIALOG_HOST_PARTS_H_
#define DIALOG_HOST_PARTS_H_

#include <chrono>
#include <cstdint>

namespace dialog {

// The timer's divisor, written to 42h low byte then high byte after a mode
// byte to 43h, and the gate bits 0 and 1 of 61h that put the timer on the
// speaker.
class SpeakerPorts {
 public:
  enum class Change { kNone, kOn, kOff };

  // Takes one write; tells whether it switched the speaker on or off.
  Change write(std::uint16_t port, std::uint8_t value) {
    switch (port) {
      case 0x43:
        latch_high_ = false;
        return Change::kNone;
      case 0x42:
        if (latch_high_)
          divisor_ = static_cast<std::uint16_t>((divisor_ & 0x00FF) | (value << 8));
        else
          divisor_ = static_cast<std::uint16_t>((divisor_ & 0xFF00) | value);
        latch_high_ = !latch_high_;
        return Change::kNone;
      case 0x61: {
        const bool was = sounding();
        gate_ = value;
        if (sounding() == was) return Change::kNone;
        return was ? Change::kOff : Change::kOn;
      }
      default:
        return Change::kNone;
    }
  }

  std::uint8_t read(std::uint16_t port) const { return port == 0x61 ? gate_ : 0xFF; }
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

}  // namespace dialog

#endif  // DIALOG_HOST_PARTS_H_
