// Cost of one key test while the keyboard is watched: the search makes it
// once per state, hundreds of millions of times a second.
#include <benchmark/benchmark.h>

#include "dialog/dialog.h"

static void BM_KeyTest(benchmark::State& state) {
  dialog::keywatch();
  for (auto _ : state) benchmark::DoNotOptimize(dialog::keyhit());
  dialog::keyunwatch();
}
BENCHMARK(BM_KeyTest);

BENCHMARK_MAIN();
