// Test-only program that exercises the console frame on a real terminal:
//   console_driver keys   watch the keyboard until a key (or 10 s)
//   console_driver beep   a tone between two lines of text
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "dialog/dialog.h"

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "";
  dialog::scrset();
  if (std::strcmp(mode, "keys") == 0) {
    dialog::keywatch();
    std::printf("watching\n");
    std::fflush(stdout);
    for (int i = 0; i < 1000 && !dialog::keyhit(); ++i) ::usleep(10000);
    std::printf(dialog::keyhit() ? "key\n" : "timeout\n");
  } else if (std::strcmp(mode, "beep") == 0) {
    std::printf("before\n");
    dialog::beep(440, 100);
    std::printf("after\n");
  }
  dialog::finish();
}
