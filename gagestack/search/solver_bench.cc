// The solver without process start-up: building its table, and answering
// sizes on the 81-piece set and on 500-block inventories, with and without
// a wide tolerance.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "gagestack/numbers/decimal.h"
#include "gagestack/inventory/inch81.h"
#include "gagestack/search/solver.h"

namespace {

using gagestack::inch81;
using gagestack::Query;
using gagestack::Solver;
using gagestack::Stack;

constexpr std::size_t kTable = std::size_t{96} << 20;  // as the command has it

// 500 blocks from 0.05 to 25 with four decimals; with `step` 2, all
// multiples of 0.0002.
std::vector<std::int64_t> random500(unsigned seed, int step) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<std::int64_t> d(500 / step, 250000 / step);
  std::vector<std::int64_t> t(500);
  for (auto& x : t) x = d(rng) * step;
  return t;
}

void BM_Build(benchmark::State& state, std::vector<std::int64_t> set, int n) {
  for (auto _ : state) {
    Solver solver(set, 4, 0, n, kTable, gagestack::kMaxUnits);
    benchmark::DoNotOptimize(solver.table_range());
  }
}

// Every size from 0.0001 to 26.5295 in turn; the time is for one size.
void BM_InchEverySize(benchmark::State& state) {
  Solver solver(inch81(), 4, 0, static_cast<int>(state.range(0)), kTable, gagestack::kMaxUnits);
  std::vector<Stack> out;
  std::int64_t size = 0;
  for (auto _ : state) {
    size = size % 265295 + 1;
    solver.solve({size, 0, 4}, static_cast<int>(state.range(1)), &out);
    benchmark::DoNotOptimize(out.data());
  }
}

// Twenty random sizes up to 50, or five odd sizes; the time is for all.
void BM_Sizes(benchmark::State& state, std::vector<std::int64_t> set, bool odd) {
  Solver solver(set, 4, 0, 10, kTable, gagestack::kMaxUnits);
  std::mt19937 rng(7);
  std::vector<std::int64_t> sizes;
  for (int i = 0; i < (odd ? 5 : 20); ++i)
    sizes.push_back(odd ? 2 * static_cast<std::int64_t>(rng() % 250000) + 1 : 1 + rng() % 500000);
  std::vector<Stack> out;
  for (auto _ : state)
    for (std::int64_t s : sizes) {
      solver.solve({s, 0, 4}, 1, &out);
      benchmark::DoNotOptimize(out.data());
    }
}

// Two lengths 10^18 units apart, a tolerance as wide: both stacks of one
// block and the one of two, however far apart.
void BM_FarApart(benchmark::State& state) {
  Solver solver({1, 999999999000000000}, 9, 0, 5, kTable, gagestack::kMaxUnits);
  std::vector<Stack> out;
  for (auto _ : state) {
    solver.solve({1000000000, gagestack::kMaxUnits, 9}, 3, &out);
    benchmark::DoNotOptimize(out.data());
  }
}

// 500 blocks from 0.05 to 25 with nine decimals, -n 5 -a 10 -t 0.001:
// twenty random sizes up to 50; the time is for all.
void BM_Random500NineDecimalsTolerance(benchmark::State& state) {
  std::mt19937 rng(84);
  std::uniform_int_distribution<std::int64_t> d(50000000, 25000000000);
  std::vector<std::int64_t> set(500);
  for (auto& x : set) x = d(rng);
  Solver solver(set, 9, 0, 5, kTable, gagestack::kMaxUnits);
  std::vector<std::int64_t> sizes;
  std::uniform_int_distribution<std::int64_t> s(1, 50000000000);
  for (int i = 0; i < 20; ++i) sizes.push_back(s(rng));
  std::vector<Stack> out;
  for (auto _ : state)
    for (std::int64_t size : sizes) {
      solver.solve({size, 1000000, 9}, 10, &out);
      benchmark::DoNotOptimize(out.data());
    }
}

}  // namespace

BENCHMARK_CAPTURE(BM_Build, inch81_n5, inch81(), 5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Build, inch81_n10, inch81(), 10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Build, random500_n10, random500(81, 1), 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InchEverySize)->Args({5, 1})->Args({10, 1})->Args({10, 10})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Sizes, random500_20_sizes, random500(81, 1), false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sizes, even500_5_odd_sizes, random500(82, 2), true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FarApart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Random500NineDecimalsTolerance)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
