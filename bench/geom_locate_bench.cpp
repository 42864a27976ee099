// Locating points in distorted 20-node bricks: the library's search (with
// its settling rule, inside test and traces switched off) against a plain
// Newton solve written here, one point at a time, 10^6 points a run.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "hotspot/geom.h"
#include "hotspot/locate.h"

namespace {

using namespace korvel;

constexpr int kElements = 1000;
constexpr int kPoints = 1000000;

// Natural coordinates of the nodes, one index through all three tables: eight round the face at
// -1, four halfway up, eight round the face at +1. A zero marks a node in the middle of an edge:
// index 1 is (0, -1, -1), between the corners 0 and 2. PlainNewton picks its shape function by
// that zero.
constexpr double kXi[20] = {-1, 0, 1, 1, 1, 0, -1, -1, -1, 1, 1, -1, -1, 0, 1, 1, 1, 0, -1, -1};
constexpr double kEt[20] = {-1, -1, -1, 0, 1, 1, 1, 0, -1, -1, 1, 1, -1, -1, -1, 0, 1, 1, 1, 0};
constexpr double kZe[20] = {-1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1};

struct Brick {
  std::array<double, 20> x, y, z;
};

// Entry p of points and of natural belongs to brick p % kElements; both benchmarks find the brick
// by this rule, so the order of filling matters.
struct Workload {
  std::vector<Brick> bricks;
  std::vector<std::array<double, 3>> points;   // global points
  std::vector<std::array<double, 3>> natural;  // where they are
};

// Bricks bent by a random smooth map, points at random natural coordinates.
const Workload& Work() {
  static const Workload work = [] {
    INCO30();
    Workload w;
    std::mt19937 random(49);
    // With coefficients up to 0.12, each row of the map's Jacobian has a diagonal term of at least
    // 1 - 0.24 = 0.76 against other terms of at most 0.24 + 0.12 = 0.36 together. So no brick
    // folds over, and each point has one solution inside its brick. Larger bends could lose this.
    std::uniform_real_distribution<double> bend(-0.12, 0.12), inside(-0.98, 0.98);
    for (int e = 0; e < kElements; ++e) {
      Brick b{};
      double c[9];
      for (double& v : c) v = bend(random);
      // Sizes go from 1.0 to 4.0 in a cycle of seven. The shift by e along x does not keep the
      // bricks apart, which does no harm since each point is sought in its own brick only.
      const double scale = 1.0 + 0.5 * (e % 7);
      for (int k = 0; k < 20; ++k) {
        const double u = kXi[k], v = kEt[k], t = kZe[k];
        b.x[k] = scale * (u + c[0] * v * t + c[1] * u * u + c[2] * v) + e;
        b.y[k] = scale * (v + c[3] * u * t + c[4] * v * v + c[5] * t);
        b.z[k] = scale * (t + c[6] * u * v + c[7] * t * t + c[8] * u);
      }
      w.bricks.push_back(b);
    }
    for (int p = 0; p < kPoints; ++p) {
      const Brick& b = w.bricks[static_cast<size_t>(p % kElements)];
      const std::array<double, 3> s = {inside(random), inside(random), inside(random)};
      std::array<double, 3> g{};
      // The forward map gives the global point of known natural coordinates, which the benchmarks
      // later use as the exact answer.
      XYZ20(g[0], g[1], g[2], b.x.data(), b.y.data(), b.z.data(), s[0], s[1], s[2], 1, 6, 0);
      w.points.push_back(g);
      w.natural.push_back(s);
    }
    return w;
  }();
  return work;
}

// A plain Newton solve: serendipity shape functions and their derivatives,
// the usual Jacobian and Cramer's rule, until the step is below 1e-10.
void PlainNewton(const Brick& b, const double* target, double* s) {
  // Starts at the centre of the brick, whatever the target.
  s[0] = s[1] = s[2] = 0.0;
  for (int it = 0; it < 30; ++it) {
    double x[3] = {0, 0, 0}, j[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    for (int k = 0; k < 20; ++k) {
      const double a = kXi[k] * s[0], bb = kEt[k] * s[1], c = kZe[k] * s[2];
      double n, d[3];
      // The exact comparison is sound because the tables hold only -1, 0 and 1. A mid-edge node
      // has just one zero, so the order of the three tests does not matter.
      if (kXi[k] == 0) {
        n = 0.25 * (1 - s[0] * s[0]) * (1 + bb) * (1 + c);
        d[0] = -0.5 * s[0] * (1 + bb) * (1 + c);
        d[1] = 0.25 * kEt[k] * (1 - s[0] * s[0]) * (1 + c);
        d[2] = 0.25 * kZe[k] * (1 - s[0] * s[0]) * (1 + bb);
      } else if (kEt[k] == 0) {
        n = 0.25 * (1 - s[1] * s[1]) * (1 + a) * (1 + c);
        d[0] = 0.25 * kXi[k] * (1 - s[1] * s[1]) * (1 + c);
        d[1] = -0.5 * s[1] * (1 + a) * (1 + c);
        d[2] = 0.25 * kZe[k] * (1 - s[1] * s[1]) * (1 + a);
      } else if (kZe[k] == 0) {
        n = 0.25 * (1 - s[2] * s[2]) * (1 + a) * (1 + bb);
        d[0] = 0.25 * kXi[k] * (1 - s[2] * s[2]) * (1 + bb);
        d[1] = 0.25 * kEt[k] * (1 - s[2] * s[2]) * (1 + a);
        d[2] = -0.5 * s[2] * (1 + a) * (1 + bb);
      } else {
        // Corner node: at its own place a = bb = c = 1 and n = 0.125 * 8 * 1 = 1; at the middle of
        // an adjoining edge, say a = 0, the last factor is 0 + 1 + 1 - 2 = 0.
        n = 0.125 * (1 + a) * (1 + bb) * (1 + c) * (a + bb + c - 2);
        d[0] = 0.125 * kXi[k] * (1 + bb) * (1 + c) * (2 * a + bb + c - 1);
        d[1] = 0.125 * kEt[k] * (1 + a) * (1 + c) * (a + 2 * bb + c - 1);
        d[2] = 0.125 * kZe[k] * (1 + a) * (1 + bb) * (a + bb + 2 * c - 1);
      }
      const double p[3] = {b.x[k], b.y[k], b.z[k]};
      for (int r = 0; r < 3; ++r) {
        x[r] += n * p[r];
        // Row r is the global coordinate, column q the natural one; the column replacement below
        // depends on this layout.
        for (int q = 0; q < 3; ++q) j[r][q] += p[r] * d[q];
      }
    }
    const double r[3] = {target[0] - x[0], target[1] - x[1], target[2] - x[2]};
    const double det = j[0][0] * (j[1][1] * j[2][2] - j[1][2] * j[2][1]) -
                       j[0][1] * (j[1][0] * j[2][2] - j[1][2] * j[2][0]) +
                       j[0][2] * (j[1][0] * j[2][1] - j[1][1] * j[2][0]);
    double ds[3];
    for (int q = 0; q < 3; ++q) {
      double m[3][3];
      for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 3; ++v) m[u][v] = v == q ? r[u] : j[u][v];
      ds[q] = (m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0])) /
              det;
    }
    // The step is added before the test, so the last small correction is kept. The test is in
    // natural units and so does not depend on the brick's size. After 30 rounds s simply holds the
    // latest estimate; a poor one shows up in worst_error.
    for (int q = 0; q < 3; ++q) s[q] += ds[q];
    if (std::sqrt(ds[0] * ds[0] + ds[1] * ds[1] + ds[2] * ds[2]) < 1e-10) return;
  }
}

void BM_LocateXhz330(benchmark::State& state) {
  // Fetched before the loop, so that building the bricks and points is not timed.
  const Workload& w = Work();
  double worst = 0.0;
  for (auto _ : state) {
    for (int p = 0; p < kPoints; ++p) {
      const Brick& b = w.bricks[static_cast<size_t>(p % kElements)];
      const auto& g = w.points[static_cast<size_t>(p)];
      double xi, et, ze, point[3], first[4];
      bool outside = false, notConverged = false;
      int ierr = 0;
      XHZ330(xi, et, ze, point, 0, b.x.data(), b.y.data(), b.z.data(), g[0], g[1], g[2], 1e-6, 0.01, "Id-hot", 20, p,
             20, 6, 0, first, outside, notConverged, ierr);
      // Compares the first natural coordinate only, which is what worst_error reports.
      worst = std::max(worst, std::fabs(xi - w.natural[static_cast<size_t>(p)][0]));
      benchmark::DoNotOptimize(ze);
    }
  }
  // The rate is points per second and kInvert turns it over: 10^6 points in 2 s give 500000 per
  // second, shown as 2e-6 seconds per point.
  state.counters["seconds_per_point"] =
      benchmark::Counter(static_cast<double>(kPoints) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["worst_error"] = worst;
  state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_LocatePlainNewton(benchmark::State& state) {
  const Workload& w = Work();
  double worst = 0.0;
  for (auto _ : state) {
    for (int p = 0; p < kPoints; ++p) {
      const Brick& b = w.bricks[static_cast<size_t>(p % kElements)];
      double s[3];
      PlainNewton(b, w.points[static_cast<size_t>(p)].data(), s);
      worst = std::max(worst, std::fabs(s[0] - w.natural[static_cast<size_t>(p)][0]));
      benchmark::DoNotOptimize(s[2]);
    }
  }
  state.counters["seconds_per_point"] =
      benchmark::Counter(static_cast<double>(kPoints) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["worst_error"] = worst;
  state.SetItemsProcessed(state.iterations() * kPoints);
}

// One iteration is already a million points. The fixed count also becomes part of the reported
// name, "/iterations:1", which Ratio looks up; change the two together.
BENCHMARK(BM_LocateXhz330)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LocatePlainNewton)->Unit(benchmark::kMillisecond)->Iterations(1);

// Prints the time of the library's search relative to the plain solve.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // A later run of the same name replaces the earlier time. The times are in each benchmark's
    // own unit, so the ratio holds only while both use the same one.
    for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Ratio() const {
    const auto a = times_.find("BM_LocateXhz330/iterations:1");
    const auto b = times_.find("BM_LocatePlainNewton/iterations:1");
    // Prints nothing if a filter on the command line left out either benchmark.
    if (a != times_.end() && b != times_.end() && b->second > 0)
      std::printf("XHZ330 / plain Newton time ratio: %.2f\n", a->second / b->second);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Has to follow the run, which fills the reporter's times.
  reporter.Ratio();
  benchmark::Shutdown();
  return 0;
}
