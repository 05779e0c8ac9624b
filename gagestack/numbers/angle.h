// Angles for a sine bar: read exactly as written, the height L × sin(angle)
// rounded correctly, and the angle a stack of blocks gives back.
#ifndef GAGESTACK_NUMBERS_ANGLE_H_
#define GAGESTACK_NUMBERS_ANGLE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "gagestack/numbers/decimal.h"

namespace gagestack {

// An angle exactly: degrees / divisor degrees, above 0 and at most 90.
struct Angle {
  std::int64_t degrees = 0;  // in units of 1 / divisor degrees
  std::int64_t divisor = 1;  // 10^places, times 60 (minutes) or 3600 (seconds)
};

// Reads an angle: decimal degrees ("30", "12.5"), or degrees, minutes and
// seconds as "12d30m15s", "12°30'15\"" (UTF-8 degree sign) or "12:30:15",
// the minutes and seconds left out from the right, the last part given
// with up to nine decimal places, minutes and seconds below 60.  Returns
// nullptr, or what is wrong in a few words.
const char* read_angle(std::string_view text, Angle* out);

// The height `bar` × sin(angle) in units of 10^-places, rounded half away
// from zero; the sine is computed to as many bits as deciding the rounding
// takes.  False when the height would exceed kMaxUnits.
bool sine_height(const Angle& angle, const Decimal& bar, int places, std::int64_t* units);

// The angle in seconds of arc.
long double angle_seconds(const Angle& angle);

// The angle, in seconds of arc, that a stack of `total` units of 10^-places
// sets the bar of `bar_units` such units to: asin(total / bar), 90 degrees
// when the stack is as high as the bar or higher.
long double stack_angle_seconds(std::int64_t total, std::int64_t bar_units);

// Seconds of arc rounded half away from zero to hundredths, in units of
// 0.01 second.
std::int64_t hundredths(long double seconds);

// Appends an angle in seconds of arc as degrees, minutes and seconds to a
// tenth of a second: "12d30m17.0s".
void append_dms(std::string* out, long double seconds);

// ---- Angles of any size, for angle gage blocks ----

// An angle exactly, in seconds of arc.
struct ArcSeconds {
  Decimal seconds;         // at least 0, no trailing zero in its decimals
  int written_places = 0;  // the seconds' decimal places the text fixes, trailing zeros counted
  // The seconds of the last part written when it is whole degrees (3600)
  // or whole minutes (60), the grid it is written on; else 1 (the grid
  // is then written_places).
  std::int64_t written_unit = 1;
};

// Reads an angle of angle gage blocks: every form read_angle reads, of any
// size, and also minutes alone ("30'", "30m"), seconds alone ("20\"",
// "20s") and minutes with seconds ("30m15s", "30'15\"").  The first part
// may be of any size; the parts after it are below 60; the last part alone
// may have decimals.  0 is read (the caller refuses it where it is no
// angle).  Returns nullptr, or what is wrong in a few words: "not an
// angle", "below 0", "more than 9 decimal places", "minutes not below 60",
// "seconds not below 60", "too large" (more than kMaxUnits units of its
// finest place of a second).
const char* read_arc_seconds(std::string_view text, ArcSeconds* out);

// Appends units / 10^places seconds of arc as degrees, minutes and seconds
// from the first part that is not 0 to the last one ("12d30m15s", "15d",
// "30m", "1d0m5s", "20.5s"; 0 is "0s"), each part exact, a minus sign
// before it when negative.  read_arc_seconds reads it back.
void append_arc(std::string* out, std::int64_t units, int places);

}  // namespace gagestack

#endif  // GAGESTACK_NUMBERS_ANGLE_H_
