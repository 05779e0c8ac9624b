// Conversion classes and decimal places.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dialog/dialog.h"
#include "dialog/text.h"

namespace dialog {

std::int8_t cf(const char* spec) {
  // Letters count anywhere in the text, trailing words included: "ld feet"
  // is floating because of the "e" and "f" of "feet".
  if (std::strchr(spec, 'c')) return CV_CHAR;
  if (std::strchr(spec, 's')) return CV_STRING;
  std::int8_t cls;
  if (conversion_at(spec)) {
    cls = CV_FLOAT;
  } else if (std::strchr(spec, 'u')) {
    cls = CV_UINT;
  } else if (std::strpbrk(spec, "di")) {
    cls = CV_INT;
  } else {
    std::puts("cf ERROR");
    return CV_BAD;
  }
  if (std::strchr(spec, 'h')) cls -= 2;
  if (std::strpbrk(spec, "lL")) cls += (cls == CV_FLOAT) ? 1 : 2;
  return cls;
}

const char* conversion_at(const char* spec) { return std::strpbrk(spec, "eEfFgG"); }

char conversion_letter(const char* spec) {
  const char* p = conversion_at(spec);
  return p ? *p : 'f';
}

std::int16_t ndp(const void* value, const char* spec) {
  const std::int8_t cls = cf(spec);
  const bool single = (cls == CV_FLOAT);
  const double x = single ? static_cast<double>(*static_cast<const float*>(value))
                          : *static_cast<const double*>(value);
  if (!std::isfinite(x)) return 0;
  const char letter = conversion_letter(spec);
  char format[8];
  char trial[kNumberRoom];
  for (std::int16_t i = 0; i <= 9; ++i) {
    std::snprintf(format, sizeof format, "%%.%d%s%c", i, single ? "" : "l", letter);
    std::snprintf(trial, sizeof trial, format, x);
    const double back = std::strtod(trial, nullptr);
    // A float is compared in single precision: '0.1' reads back to the very
    // float nearest 0.1, which as a double would miss by 1.5e-9.
    const double diff = single ? static_cast<double>(static_cast<float>(back) -
                                                     static_cast<float>(x))
                               : x - back;
    if (std::fabs(diff) < 1e-9) return i;
  }
  return 10;
}

}  // namespace dialog
