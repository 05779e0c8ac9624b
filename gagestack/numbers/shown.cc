/*
 * Keeps the first kMostShown bytes, turns each byte below 0x20 into '?', and appends "..." when
 * the text ran longer.
 */
#include "gagestack/numbers/shown.h"

namespace gagestack {

std::string shown_input(std::string_view text) {
  std::string shown(text.substr(0, kMostShown));
  for (char& ch : shown)
    if (static_cast<unsigned char>(ch) < 0x20) ch = '?';
  if (text.size() > kMostShown) shown += "...";
  return shown;
}

}  // namespace gagestack
