// Block selection over the 81-piece set by eliminating the size's decimal
// digits from the right.
#ifndef GAGE81_SELECT_H_
#define GAGE81_SELECT_H_

namespace gage81 {

// Writes a line for each block taken with the remainder after it, and
// "CAN'T CONTINUE" when the size cannot be made up.
void select_blocks(double size);

// The whole-unit count of a remainder: the low 16 bits of its whole part
// (after 0.00001 is added), or 0 for a whole part beyond 64 bits.
short whole_units(double remainder);

}  // namespace gage81

#endif  // GAGE81_SELECT_H_
