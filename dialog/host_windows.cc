// The host on Windows: the console's own screen buffer and attributes for
// the screen, Beep() for the speaker, a monotonic clock, and a look at what
// waits in standard input (console events, pipe or file bytes) for keys.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <vector>

#include "dialog/host.h"
#include "dialog/host_parts.h"

namespace dialog {
namespace {

HANDLE std_in() { return GetStdHandle(STD_INPUT_HANDLE); }
HANDLE std_out() { return GetStdHandle(STD_OUTPUT_HANDLE); }

bool is_console(HANDLE h) {
  DWORD mode;
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode);
}

// The console's input queue as the key test looks into it: every record
// that waits, however many mouse, focus or window-size events a user's
// moving the window has queued before a key.
class ConsoleQueue final : public ConsoleInputQueue {
 public:
  explicit ConsoleQueue(HANDLE in) : in_(in) {}

  std::size_t pending() override {
    DWORD n = 0;
    return GetNumberOfConsoleInputEvents(in_, &n) ? n : 0;
  }

  std::size_t peek(ConsoleInputRecord* out, std::size_t n) override {
    records_.resize(n);
    DWORD got = 0;
    if (n == 0 || !PeekConsoleInputA(in_, records_.data(), static_cast<DWORD>(n), &got)) return 0;
    for (DWORD i = 0; i < got; ++i) {
      out[i].keyboard = records_[i].EventType == KEY_EVENT;
      out[i].pressed = out[i].keyboard && records_[i].Event.KeyEvent.bKeyDown;
      out[i].virtual_key = out[i].keyboard ? records_[i].Event.KeyEvent.wVirtualKeyCode : 0;
    }
    return got;
  }

 private:
  HANDLE in_;
  std::vector<INPUT_RECORD> records_;
};

bool console_key_pending(HANDLE in) {
  ConsoleQueue queue(in);
  return console_key_waiting(queue);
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
  // Answers are read a byte at a time from descriptor 0 and must arrive as
  // they were typed or stored (CR LF, Ctrl-Z and all), as on any other
  // system; output stays in text mode, so each line ends in CR LF as Windows
  // text does.  Set here, for the programs that use the console, not for
  // every program that links the library.
  WindowsHost() { _setmode(0, _O_BINARY); }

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
    watcher_.start([flag] {
      if (key_pending()) flag->store(true, std::memory_order_relaxed);
    });
  }

  void unwatch_keys() override { watcher_.stop(); }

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
      if (record.EventType == KEY_EVENT && key.bKeyDown && !is_modifier_key(key.wVirtualKeyCode)) break;
    }
    CloseHandle(in);
  }

 private:
  SpeakerPorts ports_;
  ProgramClock clock_;
  bool beeped_ = false;
  KeyWatcher watcher_;
};

}  // namespace

Host& system_host() {
  // Never destroyed: the orderly end may run from anywhere.
  static WindowsHost* h = new WindowsHost;
  return *h;
}

}  // namespace dialog
