// Matrices for surfaces and contour maps from other data, each beside a
// peer that does the same arithmetic the straightforward way, in the same
// run; the ratio to the peer is printed as the counter "ratio".
//   - Scattered points (PTSMAT): each point weighs only the 4 x 4 nodes
//     around its cell. The peer visits every node of the grid for every
//     point and weighs the same nodes, so its work grows with the grid
//     size times the number of points.
//   - An irregular grid resampled (IRRMAT): one forward walk per direction
//     finds the input cells. The peer searches the input values from the
//     start for every output node.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/state/reset.h"
#include "graphics/plots/surfaces.h"

namespace {

using namespace korvel;

double Seconds(const std::function<void()>& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

float Height(float x, float y) { return std::sin(0.7f * x) * std::cos(0.4f * y) + 0.05f * x * y; }

// Scattered points over 0..10 x 0..10 from a fixed sequence.
void Points(int32_t count, std::vector<float>& x, std::vector<float>& y, std::vector<float>& z) {
  uint32_t s = 12345u;
  auto next = [&s] {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
  };
  x.resize(static_cast<std::size_t>(count));
  y.resize(x.size());
  z.resize(x.size());
  for (std::size_t n = 0; n < x.size(); ++n) {
    x[n] = 10.0f * next();
    y[n] = 10.0f * next();
    z[n] = Height(x[n], y[n]);
  }
}

// The peer of PTSMAT: every node tested against every point's window.
void EveryNode(const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& z,
               std::vector<float>& zmat, std::vector<float>& work, int32_t nx, int32_t ny) {
  const float dx = 10.0f / static_cast<float>(nx - 1), dy = 10.0f / static_cast<float>(ny - 1);
  std::fill(zmat.begin(), zmat.end(), 0.0f);
  std::fill(work.begin(), work.end(), 0.0f);
  for (std::size_t n = 0; n < x.size(); ++n) {
    const int32_t c = static_cast<int32_t>(x[n] / dx), r = static_cast<int32_t>(y[n] / dy);
    for (int32_t l = 1; l <= ny; ++l)
      for (int32_t k = 1; k <= nx; ++k) {
        if (k < c || k > c + 3 || l < r || l > r + 3) continue;
        const float u = (static_cast<float>(k - 1) * dx - x[n]) / dx;
        const float v = (static_cast<float>(l - 1) * dy - y[n]) / dy;
        const float d = std::sqrt(u * u + v * v);
        const float w = d >= 0.005f ? 1.0f / std::pow(d, 2.0f) : 1e6f;
        const std::size_t at =
            static_cast<std::size_t>(k - 1) + static_cast<std::size_t>(l - 1) * static_cast<std::size_t>(nx);
        work[at] += w;
        zmat[at] += w * z[n];
      }
  }
  for (std::size_t at = 0; at < zmat.size(); ++at) zmat[at] = work[at] != 0.0f ? zmat[at] / work[at] : 1.0e30f;
}

void BM_ScatteredPoints(benchmark::State& state) {
  const int32_t n = 200, count = static_cast<int32_t>(state.range(0));
  std::vector<float> x, y, z;
  Points(count, x, y, z);
  std::vector<float> zmat(static_cast<std::size_t>(n * n)), work(zmat.size()), peerMat(zmat.size()),
      peerWork(zmat.size());
  double own = 0.0, peer = 0.0;
  for (auto _ : state) {
    ResetAllState();
    own += Seconds([&] { PTSMAT(x, y, z, count, zmat, n, n, work, 0.0f, 10.0f, 0.0f, 10.0f); });
    peer += Seconds([&] { EveryNode(x, y, z, peerMat, peerWork, n, n); });
    benchmark::DoNotOptimize(zmat.data());
    benchmark::DoNotOptimize(peerMat.data());
  }
  state.counters["ratio"] = own / peer;
  state.counters["peer_ms"] = 1000.0 * peer / static_cast<double>(state.iterations());
}

// The peer of IRRMAT: a search from the first input value for every node.
void SearchEveryNode(const std::vector<float>& xi, const std::vector<float>& yi, const std::vector<float>& zin,
                     std::vector<float>& zout, int32_t nx, int32_t ny) {
  const int32_t nxi = static_cast<int32_t>(xi.size()), nyi = static_cast<int32_t>(yi.size());
  const float dx = 10.0f / static_cast<float>(nx - 1), dy = 10.0f / static_cast<float>(ny - 1);
  auto cell = [](const std::vector<float>& v, int32_t count, float at) {
    int32_t i = 0;
    while (i < count - 2 && !(v[static_cast<std::size_t>(i + 1)] > at)) ++i;
    return i;
  };
  for (int32_t l = 0; l < ny; ++l)
    for (int32_t k = 0; k < nx; ++k) {
      const float xk = static_cast<float>(k) * dx, yl = static_cast<float>(l) * dy;
      const int32_t i = cell(xi, nxi, xk), j = cell(yi, nyi, yl);
      const auto zi = [&](int32_t a, int32_t b) {
        return zin[static_cast<std::size_t>(a) + static_cast<std::size_t>(b) * static_cast<std::size_t>(nxi)];
      };
      const std::size_t ui = static_cast<std::size_t>(i), uj = static_cast<std::size_t>(j);
      const float tx = (xk - xi[ui]) / (xi[ui + 1] - xi[ui]), ty = (yl - yi[uj]) / (yi[uj + 1] - yi[uj]);
      const float a = zi(i, j) + (zi(i, j + 1) - zi(i, j)) * ty;
      const float b = zi(i + 1, j) + (zi(i + 1, j + 1) - zi(i + 1, j)) * ty;
      zout[static_cast<std::size_t>(k) + static_cast<std::size_t>(l) * static_cast<std::size_t>(nx)] = a + (b - a) * tx;
    }
}

void BM_IrregularGrid(benchmark::State& state) {
  const int32_t nin = static_cast<int32_t>(state.range(0)), n = 1000;
  // Input values crowded toward the low end: x = 10 s^2 for even s.
  std::vector<float> xi(static_cast<std::size_t>(nin)), zin(xi.size() * xi.size());
  for (std::size_t i = 0; i < xi.size(); ++i) {
    const float s = static_cast<float>(i) / static_cast<float>(nin - 1);
    xi[i] = 10.0f * s * s;
  }
  for (std::size_t j = 0; j < xi.size(); ++j)
    for (std::size_t i = 0; i < xi.size(); ++i) zin[i + j * xi.size()] = Height(xi[i], xi[j]);
  std::vector<float> zout(static_cast<std::size_t>(n * n)), peerOut(zout.size());
  std::vector<int32_t> iwork(static_cast<std::size_t>(2 * n));
  double own = 0.0, peer = 0.0;
  for (auto _ : state) {
    ResetAllState();
    own += Seconds([&] { IRRMAT(xi, nin, xi, nin, zin, zout, n, n, iwork, 0.0f, 10.0f, 0.0f, 10.0f); });
    peer += Seconds([&] { SearchEveryNode(xi, xi, zin, peerOut, n, n); });
    benchmark::DoNotOptimize(zout.data());
    benchmark::DoNotOptimize(peerOut.data());
  }
  state.counters["ratio"] = own / peer;
  state.counters["peer_ms"] = 1000.0 * peer / static_cast<double>(state.iterations());
}

BENCHMARK(BM_ScatteredPoints)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_IrregularGrid)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
