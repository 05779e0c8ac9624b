// Value display, decimal places and digits on arbitrary values with
// arbitrary conversion specifications.  Layout: 8 bytes of value, 2 bytes of
// place, then the specification text.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "dialog/dialog.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::freopen("/dev/null", "w", stdout);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 10 || size > 300) return 0;
  alignas(double) unsigned char value[64] = {};
  std::memcpy(value, data, 8);
  value[63] = 0;
  double d;
  std::memcpy(&d, data, sizeof d);
  std::int16_t place;
  std::memcpy(&place, data + 8, sizeof place);
  char spec[300];
  std::memcpy(spec, data + 10, size - 10);
  spec[size - 10] = '\0';

  dialog::dgt(d, place);
  const std::int8_t cls = dialog::cf(spec);
  if (cls == dialog::CV_FLOAT || cls == dialog::CV_DOUBLE) {
    const std::int16_t places = dialog::ndp(value, spec);
    if (places < 0 || places > 10) __builtin_trap();
  }
  // A string value must be a text: the value bytes end with a terminator.
  dialog::vpr("v", value, spec);
  return 0;
}
