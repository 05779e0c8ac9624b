// The whole run of combsel, with the search it is given.
#ifndef COMBSEL_RUN_H_
#define COMBSEL_RUN_H_

#include "combsel/search.h"

namespace combsel {

using Search = Outcome (*)(const double* len, int n, double size, PassHook pass, KeyTest key);

[[noreturn]] void run(Search search);

}  // namespace combsel

#endif  // COMBSEL_RUN_H_
