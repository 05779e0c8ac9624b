/*
 * Calls the dialog library's functions on a fixed length and an entered size, printing each result
 * to standard output.
 */
#include <cstdio>

#include "dialog/dialog.h"

int main() {
  const double length = 1234.5;
  std::printf("%d %d ", dialog::cf("lf"), dialog::ndp(&length, "lf"));
  dialog::vpr("length", &length, "lf\n");
  double size = 0;
  dialog::vin("size", &size, "lf", 0.104, "in");
  std::printf("\n%.3f %d\n", size, dialog::dgt(3.6742, 2));
  return 0;
}
