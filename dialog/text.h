// Internals shared by the library's routines.
#ifndef DIALOG_TEXT_H_
#define DIALOG_TEXT_H_

#include <cstddef>

namespace dialog {

// Room for any double printed with "%f" and up to ten decimals, sign and
// terminator included (the largest double has 309 whole digits).
constexpr std::size_t kNumberRoom = 352;

// The floating conversion letter of a specification: the first of
// "eEfFgG" in it, nullptr for none.
const char* conversion_at(const char* spec);
// That letter itself, 'f' for none.
char conversion_letter(const char* spec);

}  // namespace dialog

#endif  // DIALOG_TEXT_H_
