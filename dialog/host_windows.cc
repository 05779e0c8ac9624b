// The host on Windows: the console's own screen buffer and attributes for
// the screen, Beep() for the speaker, a monotonic clock, and a look at what
// waits in standard input (console events, pipe or file bytes) for keys.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "dialog/host.h"
#include "dialog/host_parts.h"

namespace dialog {
namespace {

// Answers are read a byte at a time from descriptor 0 and must arrive as
// they were typed or stored (CR LF, Ctrl-Z and all), as on any other system;
// output stays in text mode, so each line ends in CR LF as Windows text does.
const bool binary_input = (_setmode(0, _O_BINARY), true);

constexpr std::int32_t kTimerClock = 1193180;

HANDLE std_in() { return GetStdHandle(STD_INPUT_HANDLE); }
HANDLE std_out() { return GetStdHandle(STD_OUTPUT_HANDLE); }

bool is_console(HANDLE h) {
  DWORD mode;
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode);
}

// Keys that only change another key (shift, lock keys) put nothing in the
// keyboard buffer, so they do not count as a key waiting.
bool is_modifier(WORD vk) {
  switch (vk) {
    case VK_SHIFT: case VK_CONTROL: case VK_MENU: case VK_LWIN: case VK_RWIN:
    case VK_CAPITAL: case VK_NUMLOCK: case VK_SCROLL: case VK_APPS:
      return true;
    default:
      return false;
  }
}

bool console_key_pending(HANDLE in) {
  INPUT_RECORD records[64];
  DWORD count = 0;
  if (!PeekConsoleInputA(in, records, 64, &count)) return false;
  for (DWORD i = 0; i < count; ++i) {
    const KEY_EVENT_RECORD& key = records[i].Event.KeyEvent;
    if (records[i].EventType == KEY_EVENT && key.bKeyDown && !is_modifier(key.wVirtualKeyCode))
      return true;
  }
  return false;
}

// Whether something waits in standard input, without taking it.  A pipe
// that cannot be looked into (Wine's pipes from the Unix side) tells
// nothing, and so counts as no key: the search then runs to its end.
bool key_pending() {
  const HANDLE in = std_in();
  if (in == nullptr || in == INVALID_HANDLE_VALUE) return false;
  switch (GetFileType(in)) {
    case FILE_TYPE_CHAR:
      return is_console(in) && console_key_pending(in);
    case FILE_TYPE_PIPE: {
      DWORD avail = 0;
      return PeekNamedPipe(in, nullptr, 0, nullptr, &avail, nullptr) && avail > 0;
    }
    case FILE_TYPE_DISK: {
      LARGE_INTEGER size, here, zero = {};
      return GetFileSizeEx(in, &size) && SetFilePointerEx(in, zero, &here, FILE_CURRENT) &&
             size.QuadPart > here.QuadPart;
    }
    default:
      return false;
  }
}

class WindowsHost final : public Host {
 public:
  void outp(std::uint16_t port, std::uint8_t value) override {
    if (ports_.write(port, value) == SpeakerPorts::Change::kOn) beeped_ = false;
  }

  std::uint8_t inp(std::uint16_t port) override { return ports_.read(port); }

  std::int32_t millis() override { return clock_.millis(); }

  // A wait while the speaker is gated on sounds the timer's frequency for
  // the wait's length.  Beep() blocks for it; where it comes back early (or
  // refuses a frequency it cannot sound) the rest of the tone is silence,
  // and one tone is one Beep() however many waits it takes.
  void pause(std::int32_t ms) override {
    if (ms <= 0) return;
    if (ports_.sounding() && !beeped_ && ports_.divisor() != 0) {
      beeped_ = true;
      if (Beep(static_cast<DWORD>(kTimerClock / ports_.divisor()), static_cast<DWORD>(ms))) return;
    }
    Sleep(static_cast<DWORD>(ms));
  }

  void screen(int text_colour, int background) override {
    const HANDLE out = std_out();
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(out, &info)) return;  // redirected
    std::fflush(stdout);
    // The PC's attribute byte, whose colour numbers the console shares.
    const auto attribute = static_cast<WORD>((text_colour & 0x0F) | ((background & 0x07) << 4));
    const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    const COORD home = {0, 0};
    DWORD written;
    FillConsoleOutputCharacterA(out, ' ', cells, home, &written);
    FillConsoleOutputAttribute(out, attribute, cells, home, &written);
    SetConsoleTextAttribute(out, attribute);
    SetConsoleCursorPosition(out, home);
  }

  // No console mode changes: key events wait in the console's input
  // whatever its mode, and nothing reads them during a search.
  void watch_keys(std::atomic<bool>* flag) override {
    unwatch_keys();
    flag->store(key_pending(), std::memory_order_relaxed);
    stop_ = false;
    watcher_ = std::thread([this, flag] {
      std::unique_lock<std::mutex> lock(mutex_);
      while (!stop_) {
        wake_.wait_for(lock, std::chrono::milliseconds(10));
        if (key_pending()) flag->store(true, std::memory_order_relaxed);
      }
    });
  }

  void unwatch_keys() override {
    if (!watcher_.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    watcher_.join();
  }

  // A console window opened for this program alone (a double-click in
  // Explorer) closes as the program ends: there, keep the answer on the
  // screen until a key.  Not from a command prompt or a script, whose
  // console has other processes, nor with output redirected.
  void end_of_run() override {
    DWORD processes[2];
    if (!is_console(std_out()) || GetConsoleProcessList(processes, 2) != 1) return;
    const HANDLE in = CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                  nullptr);
    if (in == INVALID_HANDLE_VALUE) return;
    std::fputs("press any key to close this window\n", stdout);
    std::fflush(stdout);
    // Keys pressed before the line was there (the one that stopped a
    // search, say) do not close the window unseen.
    FlushConsoleInputBuffer(in);
    for (;;) {
      INPUT_RECORD record;
      DWORD got = 0;
      if (!ReadConsoleInputA(in, &record, 1, &got) || got == 0) break;
      const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
      if (record.EventType == KEY_EVENT && key.bKeyDown && !is_modifier(key.wVirtualKeyCode)) break;
    }
    CloseHandle(in);
  }

 private:
  SpeakerPorts ports_;
  ProgramClock clock_;
  bool beeped_ = false;

  std::thread watcher_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
};

}  // namespace

Host& system_host() {
  (void)binary_input;
  // Never destroyed: the orderly end may run from anywhere.
  static WindowsHost* h = new WindowsHost;
  return *h;
}

}  // namespace dialog
