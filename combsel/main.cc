// combsel: which blocks of the inventory make up a required spacer size.
#include "combsel/run.h"

int main() { combsel::run(combsel::fast_search); }
