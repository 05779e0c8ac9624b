// A recording host for tests: port writes, clock readings and pauses are
// kept in order; the clock advances by a fixed step at each reading.
#ifndef DIALOG_FAKE_HOST_H_
#define DIALOG_FAKE_HOST_H_

#include <string>
#include <vector>

#include "dialog/host.h"
#include "dialog/host_parts.h"

namespace dialog {

class FakeHost : public Host {
 public:
  // One entry per event: "out 42 97", "in 61", "clock 10", "pause 90",
  // "screen 14 2", "watch", "unwatch".
  std::vector<std::string> events;
  std::int32_t now = 0;
  std::int32_t step = 10;
  std::uint8_t gate = 0;
  bool key = false;

  void outp(std::uint16_t port, std::uint8_t value) override {
    if (port == kPortGate) gate = value;
    events.push_back(hex("out", port) + hex("", value));
  }
  std::uint8_t inp(std::uint16_t port) override {
    events.push_back(hex("in", port));
    return port == kPortGate ? gate : 0xFF;
  }
  std::int32_t millis() override {
    const std::int32_t t = now;
    now = static_cast<std::int32_t>(static_cast<std::uint32_t>(now) + static_cast<std::uint32_t>(step));
    events.push_back("clock " + std::to_string(t));
    return t;
  }
  void pause(std::int32_t ms) override { events.push_back("pause " + std::to_string(ms)); }
  void screen(int fg, int bg) override {
    events.push_back("screen " + std::to_string(fg) + " " + std::to_string(bg));
  }
  void watch_keys(std::atomic<bool>* flag) override {
    events.push_back("watch");
    flag->store(key);
  }
  void unwatch_keys() override { events.push_back("unwatch"); }

 private:
  static std::string hex(const char* what, unsigned v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s %02X", what, v);
    return buf;
  }
};

// Puts a host in place for the life of the object.
class ScopedHost {
 public:
  explicit ScopedHost(Host* h) : before_(set_host(h)) {}
  ~ScopedHost() { set_host(before_); }

 private:
  Host* before_;
};

}  // namespace dialog

#endif  // DIALOG_FAKE_HOST_H_
