// Throughput of the complementary incomplete gamma function over a spread of
// arguments that visits each of its evaluation regions, and per region.
#include <benchmark/benchmark.h>

#include <vector>

#include "foundation/numerics/gamma.h"

namespace {

struct Arguments {
  double a, x;
};

// A grid of A from -4.65 to 19.65 (never near a negative integer, where the
// function loses precision and reports it) by X from 0.05 to 40: 224 pairs.
std::vector<Arguments> Spread() {
  std::vector<Arguments> args;
  for (int i = 0; i < 28; ++i) {
    const double a = -4.65 + 0.9 * i;
    for (double x : {0.05, 0.3, 0.8, 1.5, 3.0, 7.0, 15.0, 40.0}) args.push_back({a, x});
  }
  return args;
}

void RunOver(benchmark::State& state, const std::vector<Arguments>& args) {
  for (auto _ : state) {
    for (const Arguments& p : args) benchmark::DoNotOptimize(korvel::DGAMIC(p.a, p.x));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(args.size()));
}

void BM_DGAMIC_Spread(benchmark::State& state) { RunOver(state, Spread()); }
BENCHMARK(BM_DGAMIC_Spread);

// X >= 1 and A < X: continued fraction of the complementary function.
void BM_DGAMIC_LargeX(benchmark::State& state) { RunOver(state, {{0.5, 4}, {2.5, 7}, {-1.7, 3}, {10, 25}}); }
BENCHMARK(BM_DGAMIC_LargeX);

// X >= 1 and A >= X: Tricomi's function by continued fraction.
void BM_DGAMIC_LargeA(benchmark::State& state) { RunOver(state, {{5, 1}, {10, 3}, {20.5, 12}, {50, 40}}); }
BENCHMARK(BM_DGAMIC_LargeA);

// X < 1: Tricomi's function by its Taylor series.
void BM_DGAMIC_SmallX(benchmark::State& state) { RunOver(state, {{0.5, 0.3}, {3, 0.2}, {-1.7, 0.4}, {-3.2, 0.5}}); }
BENCHMARK(BM_DGAMIC_SmallX);

// X < 1 with A at a negative integer or zero: the series about the integer.
void BM_DGAMIC_NegativeInteger(benchmark::State& state) { RunOver(state, {{0, 0.5}, {-1, 0.5}, {-3, 0.1}, {-5, 0.7}}); }
BENCHMARK(BM_DGAMIC_NegativeInteger);

}  // namespace
