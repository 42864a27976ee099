// The upper incomplete gamma function ZUDGIC over the arguments the fatigue
// damage asks of it: the exponents 2.5 and 3.5 of a two-slope S-N curve
// (inverse slopes 3 and 5) and x = (S / q)**2 from 0.2 to 40, so that every
// range of the function is visited (the series below 5, the Gauss-Laguerre
// rule to 25, the asymptotic form beyond). In the same run the former
// evaluation (a logarithm and an exponential per Laguerre node, the complete
// gamma made anew on every series call) times the same arguments, kept here
// as the peer; the benchmark prints the ratio and the largest relative
// difference of the values. Then the pair of a two-slope curve over a series
// of sea states (ZudgicPairs) against two ZUDGIC calls at each x.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "envfat/zugamma.h"
#include "foundation/numerics/quadrature.h"

namespace {

struct Argument {
  double a, x;
};

std::vector<Argument> Arguments() {
  std::vector<Argument> args;
  for (int i = 0; i < 400; ++i) {
    const double x = 0.2 * std::pow(200.0, i / 399.0);
    args.push_back({3.5, x});
    args.push_back({2.5, x});
  }
  return args;
}

// The former evaluation, as it stood before the Laguerre terms were taken by
// products and the complete gamma kept.
void FormerZudgic(double A, double X, double& GIC, int& STATUS) {
  static std::array<double, 20> t{}, lnw{};
  static bool made = false;
  if (!made) {
    std::array<double, 20> b{}, w{};
    korvel::GAUSSQ(6, 20, 0.0, 0.0, 0, {}, b, t, w);
    for (int i = 0; i < 20; ++i) lnw[i] = std::log(w[i]);
    made = true;
  }
  const double lnx = std::log(X);
  const double tt = X - (A - 1.0) * lnx;
  if (tt > 85.0 || tt < -85.0) {
    GIC = 0.0;
    STATUS = 3;
    return;
  }
  if (X > 25.0) {
    const double a1 = A - 1.0, a2 = A - 2.0, a3 = A - 3.0;
    GIC = std::exp(-tt) * (1.0 + a1 / X + a1 * a2 / (X * X) + a1 * a2 * a3 / (X * X * X));
    STATUS = 0;
    return;
  }
  if (X <= 5.0) {
    double ser = 1.0, term = 1.0;
    for (int n = 1; n <= 200; ++n) {
      term *= X / (A + n);
      ser += term;
      if (term < 1e-4 * ser || term < 1e-35) break;
    }
    double gam = 0.0;
    int gstat = 0;
    korvel::ZUDGAM(A, gam, gstat);
    GIC = gam - ser * std::exp(A * lnx - X) / A;
    STATUS = 0;
    return;
  }
  double sum = 0.0;
  for (int i = 0; i < 20; ++i) sum += std::exp((A - 1.0) * std::log(t[i] + X) + lnw[i]);
  GIC = std::exp(-X) * sum;
  STATUS = 0;
}

template <void (*F)(double, double, double&, int&)>
void Run(benchmark::State& state) {
  const std::vector<Argument> args = Arguments();
  for (auto _ : state) {
    for (const Argument& p : args) {
      double g = 0.0;
      int s = 0;
      F(p.a, p.x, g, s);
      benchmark::DoNotOptimize(g);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(args.size()));
}

void BM_ZUDGIC(benchmark::State& state) { Run<korvel::ZUDGIC>(state); }
void BM_FormerZUDGIC(benchmark::State& state) { Run<FormerZudgic>(state); }
BENCHMARK(BM_ZUDGIC);
BENCHMARK(BM_FormerZUDGIC);

// Times both on the same arguments (best of five) and prints the ratio and
// the largest relative difference.
void Compare() {
  const std::vector<Argument> args = Arguments();
  auto time = [&](auto f) {
    double best = 1e30;
    for (int round = 0; round < 5; ++round) {
      const auto start = std::chrono::steady_clock::now();
      for (int rep = 0; rep < 200; ++rep) {
        for (const Argument& p : args) {
          double g = 0.0;
          int s = 0;
          f(p.a, p.x, g, s);
          benchmark::DoNotOptimize(g);
        }
      }
      best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best / (200.0 * static_cast<double>(args.size()));
  };
  const double now = time(korvel::ZUDGIC);
  const double former = time(FormerZudgic);
  double worst = 0.0;
  for (const Argument& p : args) {
    double g1 = 0.0, g2 = 0.0;
    int s1 = 0, s2 = 0;
    korvel::ZUDGIC(p.a, p.x, g1, s1);
    FormerZudgic(p.a, p.x, g2, s2);
    if (s1 == 0 && s2 == 0 && g2 != 0.0) worst = std::max(worst, std::abs(g1 / g2 - 1.0));
  }
  std::printf(
      "ZUDGIC over the damage's arguments: %.1f ns a call, the former evaluation %.1f ns: %.2fx faster; "
      "largest relative difference %.2e\n",
      now * 1e9, former * 1e9, former / now, worst);
}

// The pair of a two-slope curve over a series of sea states, as the damage
// asks it: ZudgicPairs at 1,872 values of x from 0.05 to 1000 (every range,
// and past the range beyond about 97), against two ZUDGIC calls at each x
// (the peer, best of five each); prints the ratio and the largest relative
// difference of the values computed by both.
void ComparePairs() {
  const size_t n = 1872;
  std::vector<double> xs(n), g1(n), g2(n);
  std::vector<int> s1(n), s2(n);
  for (size_t i = 0; i < n; ++i) xs[i] = 0.05 * std::pow(20000.0, static_cast<double>(i) / (n - 1));
  auto time = [&](auto f) {
    double best = 1e30;
    for (int round = 0; round < 5; ++round) {
      const auto start = std::chrono::steady_clock::now();
      for (int rep = 0; rep < 50; ++rep) {
        f();
        benchmark::DoNotOptimize(g1.data());
        benchmark::DoNotOptimize(g2.data());
      }
      best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best / (50.0 * static_cast<double>(n));
  };
  const double pairs = time([&] { korvel::ZudgicPairs(3.5, 2.5, xs, g1, s1, g2, s2); });
  const double calls = time([&] {
    for (size_t i = 0; i < n; ++i) {
      korvel::ZUDGIC(3.5, xs[i], g1[i], s1[i]);
      korvel::ZUDGIC(2.5, xs[i], g2[i], s2[i]);
    }
  });
  std::vector<double> r1(n), r2(n);
  std::vector<int> t1(n), t2(n);
  korvel::ZudgicPairs(3.5, 2.5, xs, g1, s1, g2, s2);
  double worst = 0.0;
  for (size_t i = 0; i < n; ++i) {
    korvel::ZUDGIC(3.5, xs[i], r1[i], t1[i]);
    korvel::ZUDGIC(2.5, xs[i], r2[i], t2[i]);
    if (s1[i] != t1[i] || s2[i] != t2[i]) worst = 1.0;
    if (s1[i] == 0 && r1[i] != 0.0) worst = std::max(worst, std::abs(g1[i] / r1[i] - 1.0));
    if (s2[i] == 0 && r2[i] != 0.0) worst = std::max(worst, std::abs(g2[i] / r2[i] - 1.0));
  }
  std::printf(
      "ZudgicPairs over a series of sea states: %.1f ns an x, two ZUDGIC calls %.1f ns: %.2fx faster; "
      "largest relative difference %.2e\n",
      pairs * 1e9, calls * 1e9, calls / pairs, worst);
}

}  // namespace

int main(int argc, char** argv) {
  Compare();
  ComparePairs();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
