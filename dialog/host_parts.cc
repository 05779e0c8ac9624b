// The parts both system hosts share that are more than a declaration.
#include "dialog/host_parts.h"

#include <utility>
#include <vector>

namespace dialog {

void KeyWatcher::start(std::function<void()> look) {
  // Joins any running thread first, because assigning to a joinable std::thread would end the
  // program.
  stop();
  stop_ = false;
  thread_ = std::thread([this, look = std::move(look)] {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
      // The mutex is held while look runs and released only during this wait, so stop() cannot set
      // the flag in the middle of a look.
      wake_.wait_for(lock, std::chrono::milliseconds(10));
      if (!stop_) look();
    }
  });
}

void KeyWatcher::stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex, so the thread cannot miss both the flag and the notify between its
    // check and its wait.
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

bool is_modifier_key(std::uint16_t vk) {
  switch (vk) {
    case 0x10:  // VK_SHIFT
    case 0x11:  // VK_CONTROL
    case 0x12:  // VK_MENU (Alt)
    case 0x14:  // VK_CAPITAL
    case 0x5B:  // VK_LWIN
    case 0x5C:  // VK_RWIN
    case 0x5D:  // VK_APPS
    case 0x90:  // VK_NUMLOCK
    case 0x91:  // VK_SCROLL
      return true;
    default:
      return false;
  }
}

bool console_key_waiting(ConsoleInputQueue& queue) {
  const std::size_t n = queue.pending();
  if (n == 0) return false;
  std::vector<ConsoleInputRecord> records(n);
  const std::size_t got = queue.peek(records.data(), n);
  // Bounded by both counts, because the peek may copy fewer records than pending() reported.
  for (std::size_t i = 0; i < got && i < n; ++i)
    if (records[i].keyboard && records[i].pressed && !is_modifier_key(records[i].virtual_key)) return true;
  return false;
}

}  // namespace dialog
