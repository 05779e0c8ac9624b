// combsel with the reference search, visiting every arrangement: the
// yardstick that the end-to-end tests and the timings compare against.
#include "combsel/run.h"

int main() { combsel::run(combsel::literal_search); }
