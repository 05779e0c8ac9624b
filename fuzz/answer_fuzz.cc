// The answer scanning of the prompted input: arbitrary answer lines for
// every class of value.
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "dialog/dialog.h"

// Sends everything vin prints to /dev/null once, before any input runs.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::freopen("/dev/null", "w", stdout);
  return 0;
}

// The first byte picks the specification by remainder, including the unknown x; the rest is answer
// text piped in as descriptor 0.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 4096) return 0;
  static const char* const kSpecs[] = {"lf", "f", "le", "lg", "d", "u", "ld", "lu", "hd", "hu", "c", "s", "x"};
  const char* spec = kSpecs[data[0] % (sizeof kSpecs / sizeof kSpecs[0])];
  int fds[2];
  if (::pipe(fds) != 0) return 0;
  if (::write(fds[1], data + 1, size - 1) < 0) return 0;
  ::close(fds[1]);
  // Saved and restored, so each run starts from the same standard input.
  const int saved = ::dup(0);
  ::dup2(fds[0], 0);
  ::close(fds[0]);
  alignas(double) char variable[40] = "ABC";
  dialog::vin("size", variable, spec, 0.104, "in");
  // For lf, the stored double must be finite whatever the answer.
  if (spec[0] == 'l' && spec[1] == 'f') {
    double v;
    __builtin_memcpy(&v, variable, sizeof v);
    if (!std::isfinite(v)) __builtin_trap();
  }
  ::dup2(saved, 0);
  ::close(saved);
  return 0;
}
