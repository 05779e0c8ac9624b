// A stack's length at the blocks' temperature: the total, which is the
// length at 20 degrees Celsius, times 1 + A × 10^-6 × (T - 20), exactly.
#ifndef GAGESTACK_MODES_TEMPERATURE_H_
#define GAGESTACK_MODES_TEMPERATURE_H_

#include <cstdint>
#include <string>

#include "gagestack/numbers/decimal.h"

namespace gagestack {

// `total` in units of 10^-places, at `temperature` degrees Celsius (-273.15
// to 1000) with the expansion coefficient `expansion` (10^-6 per kelvin,
// -1000 to 1000): the length in units of 10^-(places + 2), rounded half
// away from zero.  A calibrated length may have more places than a total
// holds in 64 bits, hence the wide `total`.
__int128 length_at_temperature(__int128 total, const Decimal& temperature, const Decimal& expansion);

// Appends units / 10^places, with every one of the places when `fixed`, in
// its shortest exact form otherwise.
void append_wide_decimal(std::string* out, __int128 units, int places, bool fixed);

}  // namespace gagestack

#endif  // GAGESTACK_MODES_TEMPERATURE_H_
