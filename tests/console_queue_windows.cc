// Test-only program for the key test on a real Windows console:
//   console_queue N KEY   queues N focus events in its console's input,
//                         then a key press if KEY is 1, and tells whether
//                         the watched keyboard shows a key waiting
// ("found a key" or "found none").
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "dialog/dialog.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const int others = std::atoi(argv[1]);
  const bool with_key = std::atoi(argv[2]) == 1;
  std::vector<INPUT_RECORD> records(static_cast<std::size_t>(others));
  for (INPUT_RECORD& r : records) {
    r.EventType = FOCUS_EVENT;
    r.Event.FocusEvent.bSetFocus = TRUE;
  }
  if (with_key) {
    INPUT_RECORD key = {};
    key.EventType = KEY_EVENT;
    key.Event.KeyEvent.bKeyDown = TRUE;
    key.Event.KeyEvent.wRepeatCount = 1;
    key.Event.KeyEvent.wVirtualKeyCode = 'X';
    key.Event.KeyEvent.uChar.AsciiChar = 'x';
    records.push_back(key);
  }
  DWORD written = 0;
  if (!WriteConsoleInputA(GetStdHandle(STD_INPUT_HANDLE), records.data(),
                          static_cast<DWORD>(records.size()), &written) ||
      written != records.size()) {
    std::printf("cannot queue the events\n");
    return 1;
  }
  dialog::keywatch();
  std::printf(dialog::keyhit() ? "found a key\n" : "found none\n");
  dialog::keyunwatch();
  return 0;
}
