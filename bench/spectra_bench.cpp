// Spectral moments m0, m1, m2, m4 of a JONSWAP spectrum on the 201-point
// frequency grid for 1,800 sea states (Hs 0.5 to 15 m by Tz 3 to 17.75 s, 30
// by 60), as a fatigue run over a scatter diagram computes them: one shape,
// so the JONSWAP integrals are computed once and the time is the density
// loop and the trapezoidal moments. Variants: the moments alone on stored
// spectra, the Pierson-Moskowitz shape, the two-peak shape and the closed-
// form moments of a General Gamma sea.
#include <benchmark/benchmark.h>

#include <vector>

#include "envfat/grids.h"
#include "envfat/moments.h"
#include "envfat/spectra.h"
#include "foundation/numerics/constants.h"

namespace {

constexpr int kFrequencies = 201;
constexpr float kGravity = 9.81f;

std::vector<float> FrequencyGrid() {
  std::vector<float> w(kFrequencies);
  korvel::ZULINS(3.0f, 0.05f, w, kFrequencies);
  return w;
}

struct SeaState {
  float hs, tz;
};

std::vector<SeaState> Scatter() {
  std::vector<SeaState> states;
  for (int i = 0; i < 30; ++i) {
    for (int j = 0; j < 60; ++j) states.push_back({0.5f + 0.5f * i, 3.0f + 0.25f * j});
  }
  return states;
}

// Spectrum of one sea state and its four moments.
void SpectrumMoments(int shape, const std::vector<float>& w, std::vector<float>& spec, const SeaState& s, float gamma) {
  float hs = s.hs, tz = s.tz, alpha = 0, wp = 0;
  if (shape == 3) wp = korvel::kSingleTwoPi / (1.3f * s.tz);  // peak period about 1.3 Tz
  int status = 0;
  korvel::ZUSPEV(shape, kFrequencies, w, spec, hs, tz, alpha, wp, 0.0f, gamma, 0.07f, 0.09f, kGravity, status);
  float m0, m1, m2, m4, h, t, e;
  korvel::ZUGRDI(kFrequencies, w, w, spec, m0, m1, m2, m4, h, t, e);
  benchmark::DoNotOptimize(m0 + m1 + m2 + m4);
}

void RunScatter(benchmark::State& state, int shape, float gamma) {
  const std::vector<float> w = FrequencyGrid();
  const std::vector<SeaState> states = Scatter();
  std::vector<float> spec(kFrequencies);
  for (auto _ : state) {
    for (const SeaState& s : states) SpectrumMoments(shape, w, spec, s, gamma);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(states.size()));
}

void BM_JonswapMoments_1800SeaStates(benchmark::State& state) { RunScatter(state, 2, 3.3f); }
BENCHMARK(BM_JonswapMoments_1800SeaStates)->Unit(benchmark::kMillisecond);

void BM_PiersonMoskowitzMoments_1800SeaStates(benchmark::State& state) { RunScatter(state, 1, 1.0f); }
BENCHMARK(BM_PiersonMoskowitzMoments_1800SeaStates)->Unit(benchmark::kMillisecond);

void BM_TwoPeakMoments_1800SeaStates(benchmark::State& state) { RunScatter(state, 3, 1.0f); }
BENCHMARK(BM_TwoPeakMoments_1800SeaStates)->Unit(benchmark::kMillisecond);

// The trapezoidal moments alone, on spectra computed beforehand.
void BM_TrapezoidalMomentsOnly_1800SeaStates(benchmark::State& state) {
  const std::vector<float> w = FrequencyGrid();
  const std::vector<SeaState> states = Scatter();
  std::vector<std::vector<float>> spectra(states.size(), std::vector<float>(kFrequencies));
  for (size_t i = 0; i < states.size(); ++i) {
    float hs = states[i].hs, tz = states[i].tz, alpha = 0, wp = 0;
    int status = 0;
    korvel::ZUSPEV(2, kFrequencies, w, spectra[i], hs, tz, alpha, wp, 0.0f, 3.3f, 0.07f, 0.09f, kGravity, status);
  }
  for (auto _ : state) {
    for (const std::vector<float>& spec : spectra) {
      float m0, m1, m2, m4, h, t, e;
      korvel::ZUGRDI(kFrequencies, w, w, spec, m0, m1, m2, m4, h, t, e);
      benchmark::DoNotOptimize(m0 + m1 + m2 + m4);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(spectra.size()));
}
BENCHMARK(BM_TrapezoidalMomentsOnly_1800SeaStates)->Unit(benchmark::kMillisecond);

// A JONSWAP sea whose peak factor changes every call: the 60-point
// integrals are computed each time.
void BM_JonswapIntegralsEveryCall(benchmark::State& state) {
  const std::vector<float> w = FrequencyGrid();
  std::vector<float> spec(kFrequencies);
  float gamma = 1.0f;
  for (auto _ : state) {
    gamma = gamma > 6.0f ? 1.0f : gamma + 0.01f;
    SpectrumMoments(2, w, spec, {3.0f, 8.0f}, gamma);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_JonswapIntegralsEveryCall);

// Closed-form m0, m1, m2 of a 60-point transfer function in a General
// Gamma sea.
void BM_ZusmomClosedForm60Points(benchmark::State& state) {
  std::vector<float> w(60), t(60);
  for (int i = 0; i < 60; ++i) {
    w[i] = 0.1f + 0.05f * static_cast<float>(i);
    t[i] = 1.0f / (1.0f + 10.0f * (w[i] - 1.0f) * (w[i] - 1.0f));
  }
  std::vector<float> mom(3);
  for (auto _ : state) {
    int status = 0;
    korvel::ZUSMOM(60, w, t, 2.0f, 8.0f, 5.0f, 4.0f, mom, status);
    benchmark::DoNotOptimize(mom.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ZusmomClosedForm60Points);

}  // namespace
