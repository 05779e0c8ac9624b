// Value display in the house number style.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "dialog/dialog.h"
#include "dialog/text.h"

namespace dialog {
namespace {

// Room for the display text: the widest field a specification may ask for
// (500), the longest "%f" text of a double with that precision, and one
// separator for every three whole digits.
constexpr std::size_t kDisplayRoom = 1024;
constexpr int kFieldLimit = 500;
// Room for a format text, with room to spare for the longest
// specification accepted.
constexpr std::size_t kFormatRoom = 256;
constexpr std::size_t kLongestSpec = 200;

// What vpr hands to the formatting for each class, so that the format's
// conversion can be checked against it.
enum class Arg { kChar, kString, kSigned, kUnsigned, kFloating };

Arg arg_of(std::int8_t cls) {
  switch (cls) {
    case CV_CHAR: return Arg::kChar;
    case CV_STRING: return Arg::kString;
    case CV_SHORT: case CV_INT: case CV_LONG: return Arg::kSigned;
    case CV_USHORT: case CV_UINT: case CV_ULONG: return Arg::kUnsigned;
    default: return Arg::kFloating;
  }
}

// Copies `in` to `out`, giving its one conversion the length modifier of
// the argument vpr passes ("ll" for integers, none otherwise) and bounding
// width and precision.  A format with no conversion, more than one, a "*"
// or "$" field, or a conversion letter that does not suit the argument
// would read arguments that are not there: it is refused (false).
bool fit_format(const char* in, char* out, std::size_t room, Arg arg) {
  std::size_t n = 0;
  auto put = [&](char ch) {
    if (n + 1 >= room) return false;
    out[n++] = ch;
    return true;
  };
  auto put_number = [&](const char*& p) {
    long v = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
      if (v <= kFieldLimit) v = v * 10 + (*p - '0');
      ++p;
    }
    if (v > kFieldLimit) v = kFieldLimit;
    char digits[24];
    std::snprintf(digits, sizeof digits, "%ld", v);
    for (const char* d = digits; *d; ++d)
      if (!put(*d)) return false;
    return true;
  };
  int conversions = 0;
  for (const char* p = in; *p;) {
    if (*p != '%') {
      if (!put(*p++)) return false;
      continue;
    }
    if (p[1] == '%') {
      if (!put('%') || !put('%')) return false;
      p += 2;
      continue;
    }
    if (++conversions > 1) return false;
    if (!put(*p++)) return false;
    while (*p && std::strchr("-+ #0", *p))
      if (!put(*p++)) return false;
    if (std::isdigit(static_cast<unsigned char>(*p)) && !put_number(p)) return false;
    if (*p == '.') {
      if (!put(*p++)) return false;
      if (std::isdigit(static_cast<unsigned char>(*p)) && !put_number(p)) return false;
    }
    while (*p && std::strchr("hlLqjzt", *p)) ++p;
    const char letter = *p;
    const char* allowed = "";
    const char* modifier = "";
    switch (arg) {
      case Arg::kChar: allowed = "cdiouxX"; break;
      case Arg::kString: allowed = "s"; break;
      case Arg::kSigned:
      case Arg::kUnsigned: allowed = "diouxX"; modifier = "ll"; break;
      case Arg::kFloating: allowed = "eEfFgGaA"; break;
    }
    if (letter == '\0' || !std::strchr(allowed, letter)) return false;
    for (const char* m = modifier; *m; ++m)
      if (!put(*m)) return false;
    if (!put(letter)) return false;
    ++p;
  }
  out[n] = '\0';
  return conversions == 1;
}

// Mantissa from 1 to below 1000 and an exponent that is a multiple of 3.
// Zero and values that are not finite have no such form: they keep their
// value as the mantissa with the exponent 0 ("0 E0", "inf E0").
template <typename Real>
void engineering(Real x, const char* rest, char* out, std::size_t room) {
  const Real a = std::fabs(x);
  std::int16_t e = 0;
  Real m = x;
  if (std::isfinite(a) && a != 0) {
    e = static_cast<std::int16_t>(std::floor(std::log10(static_cast<double>(a))));
    double scale = std::pow(10.0, -e);
    m = static_cast<Real>(a * scale);
    if (!std::isfinite(m)) {
      // The smallest doubles need a power of ten beyond the double range.
      m = static_cast<Real>((a * 1e16) * std::pow(10.0, -e - 16));
    }
    while (e % 3 != 0 || m < 1) {
      m = static_cast<Real>(m * 10);
      --e;
    }
    m = static_cast<Real>(m * (x > 0 ? 1 : -1));
  } else if (a == 0) {
    m = 0;
  }
  const bool single = sizeof(Real) == sizeof(float);
  char format[kFormatRoom];
  std::snprintf(format, sizeof format, "%%.%d%s E%%-d%s", ndp(&m, single ? "f" : "lf"),
                single ? "f" : "lf", rest);
  std::snprintf(out, room, format, static_cast<double>(m), e);
}

bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

// Puts "," between groups of three whole digits, counting from the last "."
// or, without one, from the last digit of the number.
void separate(char* text, std::size_t room, const char* number_end) {
  std::ptrdiff_t candidate;
  if (const char* dot = std::strrchr(text, '.')) {
    candidate = (dot - text) - 3;
  } else {
    const char* last = nullptr;
    for (const char* p = text; p < number_end; ++p)
      if (is_digit(*p)) last = p;
    if (!last) return;
    candidate = (last - text) - 2;
  }
  std::size_t len = std::strlen(text);
  for (; candidate > 0; candidate -= 3) {
    if (!is_digit(text[candidate - 1]) || len + 1 >= room) continue;
    std::memmove(text + candidate + 1, text + candidate, len - candidate + 1);
    text[candidate] = ',';
    ++len;
  }
}

}  // namespace

void vpr(const char* name, const void* value, const char* spec) {
  const std::int8_t cls = cf(spec);
  const bool full = std::strchr(spec, '%') != nullptr;
  char format[kFormatRoom];
  char fitted[kFormatRoom];
  char display[kDisplayRoom];
  const char* number_end = nullptr;

  bool ok = cls >= CV_CHAR && cls <= CV_DOUBLE && std::strlen(spec) <= kLongestSpec;
  if (ok) {
    if (full) {
      std::snprintf(format, sizeof format, "%s", spec);
    } else if (cls >= CV_FLOAT) {
      // Bare floating form: the fewest decimals that reproduce the value,
      // the conversion letter and whatever follows it.
      const char* letter = conversion_at(spec);
      std::snprintf(format, sizeof format, "%%.%d%s%s", ndp(value, spec),
                    cls == CV_DOUBLE ? "l" : "", letter);
    } else {
      std::snprintf(format, sizeof format, "%%%s", spec);
    }
    ok = fit_format(format, fitted, sizeof fitted, arg_of(cls));
  }
  if (!ok) {
    std::puts("vpr ERROR");
    return;
  }

  switch (cls) {
    case CV_CHAR:
      std::snprintf(display, sizeof display, fitted, static_cast<int>(*static_cast<const char*>(value)));
      break;
    case CV_STRING:
      std::snprintf(display, sizeof display, fitted, static_cast<const char*>(value));
      break;
    case CV_SHORT:
      std::snprintf(display, sizeof display, fitted, static_cast<long long>(*static_cast<const std::int8_t*>(value)));
      break;
    case CV_USHORT:
      std::snprintf(display, sizeof display, fitted, static_cast<unsigned long long>(*static_cast<const std::uint8_t*>(value)));
      break;
    case CV_INT:
      std::snprintf(display, sizeof display, fitted, static_cast<long long>(*static_cast<const std::int16_t*>(value)));
      break;
    case CV_UINT:
      std::snprintf(display, sizeof display, fitted, static_cast<unsigned long long>(*static_cast<const std::uint16_t*>(value)));
      break;
    case CV_LONG:
      std::snprintf(display, sizeof display, fitted, static_cast<long long>(*static_cast<const std::int32_t*>(value)));
      break;
    case CV_ULONG:
      std::snprintf(display, sizeof display, fitted, static_cast<unsigned long long>(*static_cast<const std::uint32_t*>(value)));
      break;
    case CV_FLOAT:
    case CV_DOUBLE: {
      const double x = cls == CV_FLOAT ? *static_cast<const float*>(value)
                                       : *static_cast<const double*>(value);
      std::snprintf(display, sizeof display, fitted, x);
      if (std::strpbrk(display, "eE")) {
        // The standard conversion's way of writing an exponent never shows:
        // the text is made again in engineering form.
        const char* rest = full ? "" : conversion_at(spec) + 1;
        if (cls == CV_FLOAT)
          engineering(*static_cast<const float*>(value), rest, display, sizeof display);
        else
          engineering(x, rest, display, sizeof display);
        number_end = std::strstr(display, " E");
      }
      break;
    }
  }

  if (cls > CV_USHORT)
    separate(display, sizeof display, number_end ? number_end : display + std::strlen(display));

  if (*name) std::printf("%s = ", name);
  std::printf("%s", display);
  if (std::strchr(spec, '\n') && !std::strchr(display, '\n')) std::putchar('\n');
}

}  // namespace dialog
