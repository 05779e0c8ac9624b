#include "dialog/host_parts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

namespace dialog {
namespace {

constexpr std::uint16_t kKeyX = 0x58, kShift = 0x10, kCapsLock = 0x14;

ConsoleInputRecord other_event() { return {}; }  // mouse, focus, menu, window size
ConsoleInputRecord key(std::uint16_t vk, bool down) { return {true, down, vk}; }

// A console input queue as a list: what a console holds after a user moved
// the window, clicked, or typed.
class ListQueue final : public ConsoleInputQueue {
 public:
  explicit ListQueue(std::vector<ConsoleInputRecord> records) : records_(std::move(records)) {}
  std::size_t pending() override { return records_.size(); }
  std::size_t peek(ConsoleInputRecord* out, std::size_t n) override {
    std::size_t i = 0;
    for (; i < n && i < records_.size(); ++i) out[i] = records_[i];
    return i;
  }

 private:
  std::vector<ConsoleInputRecord> records_;
};

TEST(ConsoleKeyWaiting, AKeyBehindAHundredOtherEventsIsSeen) {
  std::vector<ConsoleInputRecord> queue(100, other_event());
  queue.push_back(key(kKeyX, true));
  ListQueue behind(queue);
  EXPECT_TRUE(console_key_waiting(behind));
}

TEST(ConsoleKeyWaiting, OnlyAKeyPressedThatTypesSomethingCounts) {
  const struct {
    const char* what;
    std::vector<ConsoleInputRecord> queue;
    bool waiting;
  } cases[] = {
      {"nothing", {}, false},
      {"other events only", std::vector<ConsoleInputRecord>(200, other_event()), false},
      {"a key released", {other_event(), key(kKeyX, false)}, false},
      {"shift and caps lock pressed", {key(kShift, true), key(kCapsLock, true)}, false},
      {"shift, then a key", {key(kShift, true), key(kKeyX, true), key(kKeyX, false)}, true},
  };
  for (const auto& c : cases) {
    ListQueue q(c.queue);
    EXPECT_EQ(console_key_waiting(q), c.waiting) << c.what;
  }
}

TEST(KeyWatcher, LooksUntilStoppedAndStartsAgain) {
  KeyWatcher watcher;
  watcher.stop();  // nothing running: harmless
  std::atomic<int> looks{0};
  auto wait_for_looks = [&](int n) {
    for (int i = 0; i < 2000 && looks.load() < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return looks.load() >= n;
  };
  watcher.start([&] { ++looks; });
  EXPECT_TRUE(wait_for_looks(3));
  watcher.stop();
  // Stopped means ended: no look after stop() has returned.
  const int after_stop = looks.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(looks.load(), after_stop);
  // A watcher stopped once watches again when started again.
  watcher.start([&] { ++looks; });
  EXPECT_TRUE(wait_for_looks(after_stop + 3));
  watcher.stop();
}

}  // namespace
}  // namespace dialog
