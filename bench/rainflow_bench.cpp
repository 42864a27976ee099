// Rainflow damage of one sea state with the default settings (2^14 steps of
// 0.2 s), whole and in its parts: the synthesis (spectrum on the grid,
// phases, transform), the inverse transform alone, and the count with the
// damage sum.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "envfat/rainflow.h"

namespace {

constexpr int kStepExponent = 14;
constexpr float kTimeStep = 0.2f;
constexpr int kSteps = 1 << kStepExponent;

// A stress response spectrum of a sea state on 120 frequencies from 0.2 to
// 2.58 rad/s: a Pierson-Moskowitz spectrum of Hs 4 m and Tz 8 s (peak at
// 2 pi / (1.408 Tz)) times the square of a stress transfer function of
// 1e7 N/m^2 per metre with a resonance near 1.2 rad/s.
struct Spectrum {
  std::vector<float> s;
  std::vector<float> w;
};

Spectrum SeaState() {
  Spectrum sp;
  const double hs = 4.0;
  const double wp = 2.0 * 3.14159265358979 / (1.408 * 8.0);
  for (int i = 0; i < 120; ++i) {
    const double w = 0.2 + 0.02 * i;
    const double wave = 5.0 / 16.0 * hs * hs * std::pow(wp, 4) / std::pow(w, 5) * std::exp(-1.25 * std::pow(wp / w, 4));
    const double rao = 1.0e7 / std::sqrt(std::pow(1.0 - (w / 1.2) * (w / 1.2), 2) + std::pow(0.1 * w / 1.2, 2));
    sp.s.push_back(static_cast<float>(wave * rao * rao));
    sp.w.push_back(static_cast<float>(w));
  }
  return sp;
}

// Two branches of a welded-joint curve in N/m^2: log10 a of 12.164 and
// 15.606 with m 3 and 5 about a range of 5.2e7, no cut-off.
const std::array<float, 9> kBranches = {12.164f + 18.0f, 3.0f, 15.606f + 30.0f, 5.0f, 5.2e7f, 0.0f, 0.0f, 0.0f, 0.0f};

void BM_fd_rfcdam(benchmark::State& state) {
  const Spectrum sp = SeaState();
  std::vector<float> ranges(1);
  for (auto _ : state) {
    float drate = 0.0f;
    int nrange = 0;
    int status = 0;
    korvel::fd_rfcdam(sp.s, sp.w, static_cast<int>(sp.s.size()), 123456, kStepExponent, kTimeStep, 2, kBranches, 1.0f,
                      drate, nrange, 0, ranges, status);
    benchmark::DoNotOptimize(drate);
  }
}
BENCHMARK(BM_fd_rfcdam)->Unit(benchmark::kMicrosecond);

void BM_Synthesis(benchmark::State& state) {
  const Spectrum sp = SeaState();
  std::vector<float> sv(kSteps + 2);
  std::vector<float> ph(kSteps + 2);
  std::vector<float> h(kSteps + 2);
  for (auto _ : state) {
    korvel::RainflowSynthesis(sp.s, sp.w, static_cast<int>(sp.s.size()), 123456, kStepExponent, kTimeStep, sv, ph, h);
    benchmark::DoNotOptimize(h.data());
  }
}
BENCHMARK(BM_Synthesis)->Unit(benchmark::kMicrosecond);

// The inverse real transform of 2^14 points of the sea state's half
// spectrum (copied in before each transform, which takes a few us).
void BM_InverseTransform(benchmark::State& state) {
  const Spectrum sp = SeaState();
  std::vector<float> sv(kSteps + 2);
  std::vector<float> ph(kSteps + 2);
  std::vector<float> h(kSteps + 2);
  korvel::RainflowSynthesis(sp.s, sp.w, static_cast<int>(sp.s.size()), 123456, kStepExponent, kTimeStep, sv, ph, h);
  korvel::rfcfft(h, kSteps, 1);  // back to the half spectrum
  const std::vector<float> half = h;
  for (auto _ : state) {
    std::copy(half.begin(), half.end(), h.begin());
    korvel::rfcfft(h, kSteps, 0);
    benchmark::DoNotOptimize(h.data());
  }
}
BENCHMARK(BM_InverseTransform)->Unit(benchmark::kMicrosecond);

void BM_CountAndDamage(benchmark::State& state) {
  const Spectrum sp = SeaState();
  std::vector<float> sv(kSteps + 2);
  std::vector<float> ph(kSteps + 2);
  std::vector<float> h(kSteps + 2);
  korvel::RainflowSynthesis(sp.s, sp.w, static_cast<int>(sp.s.size()), 123456, kStepExponent, kTimeStep, sv, ph, h);
  std::vector<float> ranges(1);
  int nrange = 0;
  for (auto _ : state) {
    float drate = 0.0f;
    int status = 0;
    korvel::rfcdam(std::span<const float>(h.data(), kSteps), kSteps, kTimeStep, 2, kBranches, 1.0f, drate, nrange, 0,
                   ranges, status);
    benchmark::DoNotOptimize(drate);
  }
  state.counters["cycles"] = nrange;
}
BENCHMARK(BM_CountAndDamage)->Unit(benchmark::kMicrosecond);

}  // namespace
