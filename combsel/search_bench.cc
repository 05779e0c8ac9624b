// The spacer search on workshop inventories and on adversarial ones.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include "combsel/blocks.h"
#include "combsel/search.h"

namespace {

// The hooks for timing: nothing is printed and the search is never stopped.
void quiet(int) {}
bool no_key() { return false; }

// The 81-piece set, as the sample inventory has it.
std::vector<double> inch81() {
  // The path is built from GAGESTACK_INVENTORIES at compile time. A missing file ends the
  // benchmark with status 1.
  const char* path = GAGESTACK_INVENTORIES "/INCH81.DAT";
  std::FILE* f = std::fopen(path, "r");
  if (!f) {
    std::fprintf(stderr, "search_bench: cannot open %s\n", path);
    std::exit(1);
  }
  combsel::read_blocks(f);
  std::fclose(f);
  // read_blocks fills the shared table, so the lengths are copied out before the next read
  // overwrites them.
  return std::vector<double>(combsel::blklen, combsel::blklen + combsel::nblk);
}

// Longest first, the order read_blocks leaves the table in.
std::vector<double> sorted(std::vector<double> t) {
  std::sort(t.begin(), t.end(), std::greater<double>());
  return t;
}

std::vector<double> table(int which) {
  switch (which) {
    case 0: return sorted(inch81());
    case 1: {
      std::vector<double> t = inch81(), u = inch81();
      t.insert(t.end(), u.begin(), u.end());
      t.insert(t.end(), {0.05, 0.05, 0.1, 0.1});  // wear blocks
      return sorted(t);
    }
    case 4: {
      std::vector<double> t = inch81();
      // Lengths far from any size, which leave_out_unreachable must drop so that they do not widen
      // the bounds.
      t.insert(t.end(), {1e20, -3e15});  // two mistyped lengths
      return sorted(t);
    }
    case 2: {
      // Fixed seeds give the same 500 lengths on every run. Here they range from 0.05 to 10 in
      // steps of 0.0001.
      std::mt19937 rng(81);
      std::uniform_int_distribution<int> d(500, 100000);
      std::vector<double> t(500);
      for (double& x : t) x = d(rng) * 0.0001;
      return sorted(t);
    }
    default: {
      std::mt19937 rng(82);
      std::uniform_int_distribution<int> d(250, 50000);
      std::vector<double> t(500);
      // Every sum of these is even in ten-thousandths, so odd sizes such as 12.3457 and 40.0001
      // have no match and each pass runs to its end.
      for (double& x : t) x = d(rng) * 0.0002;  // all even in ten-thousandths
      return sorted(t);
    }
  }
}

void BM_Search(benchmark::State& state, int which, double size) {
  const std::vector<double> t = table(which);
  combsel::Outcome out;
  for (auto _ : state) {
    out = combsel::fast_search(t.data(), static_cast<int>(t.size()), size, quiet, no_key);
    benchmark::DoNotOptimize(out);
  }
  // The counter reports the number of blocks found in the last run, or 0 when none was found.
  state.counters["blocks"] = out.kind == combsel::Outcome::kFound ? out.k : 0;
}

}  // namespace

BENCHMARK_CAPTURE(BM_Search, inch81_8_2511, 0, 8.2511)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, inch81_5_2511, 0, 5.2511)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, inch81_3_6742, 0, 3.6742)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, inch81_10_9999, 0, 10.9999)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, inch81_typos_8_2511, 4, 8.2511)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, two_sets_wear_8_2511, 1, 8.2511)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, two_sets_wear_25_9999, 1, 25.9999)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, random500_12_3457, 2, 12.3457)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, random500_0_1001, 2, 0.1001)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, even500_12_3457, 3, 12.3457)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, even500_40_0001, 3, 40.0001)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
