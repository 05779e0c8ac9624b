// combsel with the reference search, visiting every arrangement: the
// yardstick that the whole-run timings (bench/runs.sh) compare against.
#include "combsel/run.h"

int main() { combsel::run(combsel::literal_search); }
