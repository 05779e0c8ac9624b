// The angle parser on arbitrary bytes: an angle read is above 0 and at
// most 90 degrees in one of the units it may be written in, the same angle
// with a minus sign is refused, and its height on a sine bar is within a
// unit of what long double arithmetic gives.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "gagestack/numbers/angle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  gagestack::Angle a;
  const char* what = gagestack::read_angle(text, &a);
  if (what) {
    if (*what == '\0') __builtin_trap();
    return 0;
  }
  // Degrees, minutes or seconds in units of 10^-places: 10^p, 60 10^p or
  // 3600 10^p.
  std::int64_t unit = a.divisor;
  while (unit % 10 == 0) unit /= 10;
  if ((unit != 1 && unit != 6 && unit != 36) || a.degrees <= 0 ||
      a.degrees > 90 * a.divisor)
    __builtin_trap();
  gagestack::Angle negative;
  if (!gagestack::read_angle("-" + std::string(text), &negative)) __builtin_trap();
  std::int64_t height = -1;
  if (!gagestack::sine_height(a, {5, 0}, 6, &height)) __builtin_trap();
  const long double near =
      5e6L * std::sin(static_cast<long double>(a.degrees) / a.divisor * 3.14159265358979323846264338327950288L / 180);
  if (height < 0 || height > 5000000 || std::fabs(static_cast<long double>(height) - near) > 1) __builtin_trap();
  return 0;
}
