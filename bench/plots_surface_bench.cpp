// Matrix surfaces and contour maps on a recording device. The surface with
// hidden lines removed is measured beside its peer, the same mesh drawn as
// plain lines, at 50, 100 and 200 nodes a side (the visibility walk grows as
// nx * ny * (nx + ny)); the contour map of 1,000 levels beside a map of 10
// levels over the same 200 x 200 matrix. The ratio to the peer is printed as
// the counter "ratio".
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/state/reset.h"
#include "graphics/kernel/attributes.h"
#include "graphics/kernel/kernel.h"
#include "graphics/kernel/picture.h"
#include "graphics/kernel/recorder.h"
#include "graphics/kernel/text.h"
#include "graphics/kernel/transform.h"
#include "graphics/kernel/vrax.h"
#include "graphics/plots/surfaces.h"

namespace {

using namespace korvel;

int32_t OpenDevice() {
  ResetAllState();
  RecorderAnswers answers;
  answers.capability = 1;
  answers.reals = {1.0f, 1.0f, 1.0f, 0.2f};
  const int32_t slot = GraphicsSlotOf(72);
  RecorderInstall(slot, answers);
  NITDEV(72);
  BGNPIC(1);
  return slot;
}

std::vector<float> Hills(int32_t n) {
  std::vector<float> z(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
  for (int32_t j = 0; j < n; ++j)
    for (int32_t i = 0; i < n; ++i) {
      const float x = 10.0f * static_cast<float>(i) / static_cast<float>(n - 1);
      const float y = 10.0f * static_cast<float>(j) / static_cast<float>(n - 1);
      z[static_cast<std::size_t>(i + j * n)] = 6.0f * std::exp(-((x - 3) * (x - 3) + (y - 3.5f) * (y - 3.5f)) / 4.0f) +
                                               4.0f * std::exp(-((x - 7) * (x - 7) + (y - 6.5f) * (y - 6.5f)) / 2.5f);
    }
  return z;
}

// The plain mesh: every row and column as kernel lines in the same view.
void PlainMesh(const std::vector<float>& z, int32_t n) {
  BGNTRN();
  MODTRN(0);
  COMP(ThreeD().view);
  const float d = 10.0f / static_cast<float>(n - 1);
  for (int32_t j = 0; j < n; ++j)
    for (int32_t i = 0; i < n; ++i)
      LINE3(static_cast<float>(i) * d, static_cast<float>(j) * d, z[static_cast<std::size_t>(i + j * n)],
            i == 0 ? 0 : 1);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j)
      LINE3(static_cast<float>(i) * d, static_cast<float>(j) * d, z[static_cast<std::size_t>(i + j * n)],
            j == 0 ? 0 : 1);
  ENDTRN();
}

double Seconds(const std::function<void()>& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SurfaceHiddenLines(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const std::vector<float> z = Hills(n);
  std::vector<int32_t> w(static_cast<std::size_t>((n * n + 15) / 16), 0);
  double own = 0.0, peer = 0.0;
  for (auto _ : state) {
    const int32_t slot = OpenDevice();
    own += Seconds([&] { PLOMA3(z, n, n, 0.0f, 10.0f, 0.0f, 10.0f, w, static_cast<int32_t>(w.size())); });
    RecorderClear(slot);
    peer += Seconds([&] { PlainMesh(z, n); });
    RecorderClear(slot);
  }
  state.counters["ratio"] = own / peer;
  state.counters["peer_ms"] = 1000.0 * peer / static_cast<double>(state.iterations());
}

void BM_ContourLevels(benchmark::State& state) {
  const int32_t n = 200;
  const std::vector<float> z = Hills(n);
  std::vector<int32_t> w(200000, 0);
  const float levels = static_cast<float>(state.range(0));
  double own = 0.0, peer = 0.0;
  for (auto _ : state) {
    const int32_t slot = OpenDevice();
    CSIZES(0.004f, 0.008f);
    own += Seconds([&] { PLOCON(z, n, n, 0.001f, 9.99f, 9.989f / (levels - 0.5f), 1, w, 200000); });
    RecorderClear(slot);
    peer += Seconds([&] { PLOCON(z, n, n, 0.001f, 9.99f, 9.989f / 9.5f, 1, w, 200000); });
    RecorderClear(slot);
  }
  state.counters["ratio"] = own / peer;
  state.counters["peer_ms"] = 1000.0 * peer / static_cast<double>(state.iterations());
}

BENCHMARK(BM_SurfaceHiddenLines)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ContourLevels)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
