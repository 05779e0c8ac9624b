// Prompted input of one typed value.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include "dialog/dialog.h"
#include "dialog/text.h"

namespace dialog {
namespace {

// Longest answer kept for scanning; the rest of a longer line is consumed
// and dropped.
constexpr std::size_t kAnswerRoom = 40;

// Reads one line from file descriptor 0 a byte at a time, so that nothing
// after its line end is taken from the descriptor: whatever follows stays
// for the next reader (the key test of a search treats it as a key).
// Returns false at end of input (or on a read error) with no line read.
bool read_line(char* line, std::size_t room) {
  std::size_t n = 0;
  bool any = false;
  for (;;) {
    char ch;
    const ssize_t got = ::read(0, &ch, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    any = true;
    if (ch == '\n') break;
    if (n + 1 < room) line[n++] = ch;
  }
  line[n] = '\0';
  return any;
}

// Most characters a text variable takes: the width of the specification
// ("%7s", "7s": 7), else what the answer line holds.
std::size_t text_width(const char* spec) {
  const char* p = spec;
  if (const char* percent = std::strchr(spec, '%')) p = percent + 1;
  while (*p && std::strchr("-+ #0", *p)) ++p;
  std::size_t width = 0;
  for (; *p >= '0' && *p <= '9' && width < kAnswerRoom; ++p)
    width = width * 10 + static_cast<std::size_t>(*p - '0');
  return width > 0 && width < kAnswerRoom ? width : kAnswerRoom - 1;
}

// The default reduced to an integer class's width: rounded toward zero,
// then its low bits, so -1 becomes 65535 for a 16-bit unsigned class.
// Values that are not finite become 0.
std::uint32_t low_bits(double def) {
  if (!std::isfinite(def)) return 0;
  double r = std::fmod(std::trunc(def), 4294967296.0);
  if (r < 0) r += 4294967296.0;
  return static_cast<std::uint32_t>(r);
}

}  // namespace

void vin(const char* name, void* variable, const char* spec, double def,
         const char* units) {
  std::printf("%s [", name);
  const std::int8_t cls = cf(spec);
  if (cls < CV_CHAR || cls > CV_DOUBLE) {
    std::puts("VIN ERROR");
    return;
  }
  char line[kAnswerRoom];

  if (cls == CV_STRING) {
    std::printf("%s] ? ", static_cast<char*>(variable));
    std::fflush(stdout);
    if (read_line(line, text_width(spec) + 1) && line[0] != '\0')
      std::memcpy(variable, line, std::strlen(line) + 1);
    return;
  }

  // The default converted to the class's type: shown, and stored whenever
  // the answer does not convert.
  const std::uint32_t bits = low_bits(def);
  union {
    char c;
    std::int8_t i8;
    std::uint8_t u8;
    std::int16_t i16;
    std::uint16_t u16;
    std::int32_t i32;
    std::uint32_t u32;
    float f;
    double d;
  } shown;
  std::size_t size = 0;
  switch (cls) {
    case CV_CHAR: shown.c = static_cast<char>(bits); size = 1; break;
    case CV_SHORT: shown.i8 = static_cast<std::int8_t>(bits); size = 1; break;
    case CV_USHORT: shown.u8 = static_cast<std::uint8_t>(bits); size = 1; break;
    case CV_INT: shown.i16 = static_cast<std::int16_t>(bits); size = 2; break;
    case CV_UINT: shown.u16 = static_cast<std::uint16_t>(bits); size = 2; break;
    case CV_LONG: shown.i32 = static_cast<std::int32_t>(bits); size = 4; break;
    case CV_ULONG: shown.u32 = bits; size = 4; break;
    case CV_FLOAT: shown.f = static_cast<float>(def); size = sizeof(float); break;
    default: shown.d = def; size = sizeof(double); break;
  }
  vpr("", &shown, spec);
  if (*units)
    std::printf(" %s] ? ", units);
  else
    std::printf("] ? ");
  std::fflush(stdout);

  bool ok = false;
  if (read_line(line, sizeof line)) {
    switch (cls) {
      case CV_CHAR: ok = std::sscanf(line, "%c", static_cast<char*>(variable)) == 1; break;
      case CV_SHORT: ok = std::sscanf(line, "%hhd", static_cast<signed char*>(variable)) == 1; break;
      case CV_USHORT: ok = std::sscanf(line, "%hhu", static_cast<unsigned char*>(variable)) == 1; break;
      case CV_INT: ok = std::sscanf(line, "%hd", static_cast<short*>(variable)) == 1; break;
      case CV_UINT: ok = std::sscanf(line, "%hu", static_cast<unsigned short*>(variable)) == 1; break;
      case CV_LONG: ok = std::sscanf(line, "%d", static_cast<int*>(variable)) == 1; break;
      case CV_ULONG: ok = std::sscanf(line, "%u", static_cast<unsigned*>(variable)) == 1; break;
      case CV_FLOAT:
      case CV_DOUBLE: {
        const char letter = conversion_letter(spec);
        const char format[4] = {'%', cls == CV_DOUBLE ? 'l' : letter,
                                cls == CV_DOUBLE ? letter : '\0', '\0'};
        ok = std::sscanf(line, format, variable) == 1;
        // 'nan', 'inf' and overflowing answers are no sizes: the default
        // stands, as for any answer that does not convert.
        if (ok)
          ok = cls == CV_DOUBLE ? std::isfinite(*static_cast<double*>(variable))
                                : std::isfinite(*static_cast<float*>(variable));
        break;
      }
    }
  }
  if (!ok) std::memcpy(variable, &shown, size);
}

}  // namespace dialog
