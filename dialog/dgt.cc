// Decimal digit extraction.
#include <cstdio>
#include <cstring>

#include "dialog/dialog.h"
#include "dialog/text.h"

namespace dialog {

std::int16_t dgt(double value, std::int16_t place) {
  if (place == 0) return 0;
  // The digits are read from the text rounded to 9 decimals, so that
  // 3.4499999999999997 gives the digits of 3.45.
  char text[kNumberRoom];
  std::snprintf(text, sizeof text, "%-+20.9f", value);
  const char* dot = std::strchr(text, '.');
  if (!dot) return 0;
  const std::ptrdiff_t at = (dot - text) + place;
  if (at < 0 || at >= static_cast<std::ptrdiff_t>(std::strlen(text))) return 0;
  const char ch = text[at];
  return (ch >= '0' && ch <= '9') ? static_cast<std::int16_t>(ch - '0') : 0;
}

}  // namespace dialog
