// The angle blocks mode through its own functions, without process
// start-up: the set of 16 read and its tables built, then every angle from
// 0d0m1s to 90d in steps of one second read, answered and written as JSON;
// and its coverage to 99d59m59s.  Each iteration does the whole run, so its
// time is that of a run less the process; peak_MB is the process's peak
// resident memory so far.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <string>
#include <vector>

#include "gagestack/inventory/inventory.h"
#include "gagestack/modes/angle_blocks.h"
#include "gagestack/modes/angle_coverage.h"

namespace {

using namespace gagestack;

PreparedInventory set_of_16() {
  std::vector<Block> blocks;
  std::string error;
  PreparedInventory inventory;
  if (!load_inventory(GAGESTACK_INVENTORIES "/ANGLE16.DAT", &blocks, &error, BlockKind::kAngle) ||
      !prepare_inventory(Options(), blocks, "ANGLE16.DAT", &inventory, &error))
    std::abort();
  return inventory;
}

void peak(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

// The angles as a person writes them, "12d30m15s".
std::vector<std::string> every_angle_to_90() {
  std::vector<std::string> angles;
  for (std::int64_t s = 1; s <= 324000; ++s) {
    std::string a;
    append_arc(&a, s, 0);
    angles.push_back(a);
  }
  return angles;
}

void BM_EveryAngleTo90Json(benchmark::State& state) {
  const std::vector<std::string> angles = every_angle_to_90();
  std::size_t written = 0;
  for (auto _ : state) {
    const PreparedInventory inventory = set_of_16();
    AngleBlocksRun run;
    std::string error;
    if (!prepare_angle_blocks(inventory, kMostAngleBlocks, {}, &run, &error)) std::abort();
    const AngleBlocksLayout layout{Format::kJson, false, kMostAngleBlocks, run.places, {}};
    std::string out;
    std::vector<AngleStack> stacks;
    AngleItem item;
    written = 0;
    for (const std::string& text : angles) {
      if (read_angle_item(text, false, run, &item)) std::abort();
      answer_angle_item(run, item, 1, &stacks);
      append_angle_blocks(&out, layout, item, stacks);
      if (out.size() >= (1u << 16)) {
        written += out.size();
        benchmark::DoNotOptimize(out.data());
        out.clear();
      }
    }
    written += out.size();
  }
  state.counters["bytes"] = static_cast<double>(written);
  peak(state);
}

void BM_CoverageTo99d59m59s(benchmark::State& state) {
  CoverageRecord r;
  for (auto _ : state) {
    const PreparedInventory inventory = set_of_16();
    AngleCoverage coverage;
    std::string error;
    if (!coverage.prepare(inventory, AngleCoverageOptions(), &error)) std::abort();
    r = CoverageRecord();
    coverage.report(&r);
    std::string text;
    append_angle_coverage_text(&text, r);
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["angles"] = static_cast<double>(r.sizes);
  peak(state);
}

void BM_BuildTheSetOf16(benchmark::State& state) {
  const PreparedInventory inventory = set_of_16();
  AngleSearch search;
  for (auto _ : state) {
    std::string error;
    if (!search.build(inventory.lengths, inventory.places, kMostAngleBlocks, kAngleTableBytes, &error)) std::abort();
    benchmark::DoNotOptimize(search.reach());
  }
  state.counters["table_MB"] = static_cast<double>(search.table_bytes()) / (1 << 20);
}

}  // namespace

BENCHMARK(BM_EveryAngleTo90Json)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoverageTo99d59m59s)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildTheSetOf16)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
