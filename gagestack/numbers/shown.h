// Text the user gave (a size, an angle, a group, an option's value, a line
// of an inventory) as a message shows it: its start only, so that a
// message stays one short line whatever was given, and without control
// characters.
#ifndef GAGESTACK_NUMBERS_SHOWN_H_
#define GAGESTACK_NUMBERS_SHOWN_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace gagestack {

// The most characters of the user's text a message shows.
constexpr std::size_t kMostShown = 60;

// `text` as a message shows it: its first kMostShown characters, then
// "..." when there is more; each control character as '?'.
std::string shown_input(std::string_view text);

}  // namespace gagestack

#endif  // GAGESTACK_NUMBERS_SHOWN_H_
