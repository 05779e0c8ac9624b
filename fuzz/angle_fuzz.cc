// The angle parsers on arbitrary bytes.  An angle for a sine bar is above 0
// and at most 90 degrees in one of the units it may be written in, the same
// angle with a minus sign is refused, its height on a sine bar is within a
// unit of what long double arithmetic gives, and the reader of angle
// blocks reads it as the same seconds.  An angle of angle blocks is at
// least 0, refused with a minus sign, and written in degrees, minutes and
// seconds reads back as itself.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "gagestack/numbers/angle.h"

namespace {

// The reader of angle blocks: its value written and read back.
void check_arc_seconds(std::string_view text) {
  gagestack::ArcSeconds arc;
  const char* what = gagestack::read_arc_seconds(text, &arc);
  if (what) {
    if (*what == '\0') __builtin_trap();
    return;
  }
  const gagestack::Decimal& s = arc.seconds;
  if (s.units < 0 || s.units > gagestack::kMaxUnits || s.places < 0 || s.places > gagestack::kMaxPlaces ||
      (s.places > 0 && s.units % 10 == 0) || arc.written_places < s.places || arc.written_places > gagestack::kMaxPlaces)
    __builtin_trap();
  gagestack::ArcSeconds negative;
  const char* refused = gagestack::read_arc_seconds("-" + std::string(text), &negative);
  if (!refused || std::string_view(refused) != "below 0") __builtin_trap();
  std::string written;
  gagestack::append_arc(&written, s.units, s.places);
  gagestack::ArcSeconds back;
  if (gagestack::read_arc_seconds(written, &back) || back.seconds.units != s.units || back.seconds.places != s.places)
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check_arc_seconds(text);
  gagestack::Angle a;
  const char* what = gagestack::read_angle(text, &a);
  if (what) {
    if (*what == '\0') __builtin_trap();
    return 0;
  }
  // Every angle for a sine bar is an angle of angle blocks, the same.
  gagestack::ArcSeconds arc;
  if (gagestack::read_arc_seconds(text, &arc) ||
      static_cast<__int128>(arc.seconds.units) * a.divisor !=
          static_cast<__int128>(a.degrees) * 3600 * gagestack::pow10(arc.seconds.places))
    __builtin_trap();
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
