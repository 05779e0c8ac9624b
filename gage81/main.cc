// gage81: blocks of the 81-piece set for a required spacer size.
#include <cstdio>

#include "dialog/dialog.h"
#include "gage81/select.h"

int main() {
  dialog::scrset();
  std::puts("81 BLOCK GAGE BLOCK SELECTION UTILITY\n");
  double size;
  dialog::vin("Required spacer size", &size, "lf", 3.6742, "");
  std::printf("\n");
  if (!(size >= 0.05)) {
    dialog::beep(440, 100);
    std::puts("required size smaller than smallest available block (0.05)\n");
    std::puts("\nCAN'T CONTINUE\n");
  } else {
    gage81::select_blocks(size);
  }
  dialog::finish();
}
