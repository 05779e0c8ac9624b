// The spacer search: the first combination of one to five distinct blocks
// whose lengths add up to the required size within 1e-8.
#ifndef COMBSEL_SEARCH_H_
#define COMBSEL_SEARCH_H_

#include <cstdint>

namespace combsel {

constexpr int kmax = 5;    // most blocks in a combination
constexpr int kSlots = 10;  // room of the position arrays
static_assert(kmax <= kSlots);
constexpr double kTolerance = 1e-8;

struct Outcome {
  enum Kind { kFound, kNone, kStopped } kind = kNone;
  std::int16_t k = 0;          // blocks in the combination found
  std::int16_t ix[kSlots] = {};  // their table indices, in the order met
};

// Told at the start of each pass, before anything of it is tried.
using PassHook = void (*)(int k);
// Whether a key is waiting; the search stops when it says so.
using KeyTest = bool (*)();

// The reference search: every arrangement of k table indices, last position
// fastest, for k = 1 to kmax; repeats passed over; the running sum cut as
// soon as it passes the size by more than the tolerance; a key test on every
// arrangement.  `len` must have room for at least one entry even when n is 0.
Outcome literal_search(const double* len, int n, double size, PassHook pass, KeyTest key);

// The same outcome as literal_search for every table and size, with the key
// tested at each pass and often within it, found without visiting the
// arrangements that cannot match.
Outcome fast_search(const double* len, int n, double size, PassHook pass, KeyTest key);

}  // namespace combsel

#endif  // COMBSEL_SEARCH_H_
