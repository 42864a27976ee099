// Radix key sort on a million entries, the size of a large hidden-surface
// display: full 31-bit keys (eight digit passes) and depth keys below 2^16
// (four passes). Reports keys per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "foundation/numerics/keysort.h"

namespace {

void SortKeys(benchmark::State& state, int32_t largest) {
  const int n = static_cast<int>(state.range(0));
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int32_t> key(0, largest);
  std::vector<int32_t> input(n), items(n), keys(n), work(n), workItems(n);
  for (int32_t& k : input) k = key(rng);
  for (auto _ : state) {
    state.PauseTiming();
    keys = input;
    for (int i = 0; i < n; ++i) items[i] = i;
    state.ResumeTiming();
    int ierr = 0;
    korvel::KEYSRT(n, keys.data(), items.data(), work.data(), workItems.data(), ierr);
    benchmark::DoNotOptimize(ierr);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_KeysrtFullKeys(benchmark::State& state) { SortKeys(state, INT32_MAX); }
void BM_KeysrtDepthKeys(benchmark::State& state) { SortKeys(state, 65535); }

BENCHMARK(BM_KeysrtFullKeys)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeysrtDepthKeys)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
