// Text the user gave (a size, an angle, a group, a line of an inventory)
// as a message shows it: its start only, so that a message stays one
// short line whatever was given, and without control characters.
#ifndef GAGESTACK_NUMBERS_SHOWN_H_
#define GAGESTACK_NUMBERS_SHOWN_H_

#include <string>
#include <string_view>

namespace gagestack {

// `text` cut short, each control character as '?'.
std::string shown_input(std::string_view text);

}  // namespace gagestack

#endif  // GAGESTACK_NUMBERS_SHOWN_H_
