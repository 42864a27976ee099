// The lists of the response-statistics DISPLAY dialogs through the
// interface's data buffer: 10,000 names of 72 characters put into a list
// item (as a fill does) and read back out of it (as the accept does, and
// PLOT again after putting the kept list back). Its peer in the same
// iteration does the least any such hand-over must: the names cut into
// trimmed strings and written back padded into the caller's area. The
// counters give the milliseconds of each and their ratio (the data
// buffer's time over the peer's).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/state/reset.h"
#include "ui/xs.h"

namespace {

using namespace korvel;
using Clock = std::chrono::steady_clock;

constexpr int kNames = 10000, kLen = 72;

double Ms(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Names of varied length, blank-padded to 72 characters each, as the
// database's lists give them.
std::string Area() {
  std::string area;
  area.reserve(static_cast<std::size_t>(kNames) * kLen);
  for (int i = 0; i < kNames; ++i) {
    char name[kLen + 1];
    std::snprintf(name, sizeof name, "SECL%d%d response of section %d", i % 997, i % 6 + 1, i);
    std::string padded(name);
    padded.resize(kLen, ' ');
    area += padded;
  }
  return area;
}

// The peer: cut into trimmed strings, then padded back.
void Peer(const std::string& area, std::vector<char>& out) {
  std::vector<std::string> names;
  names.reserve(kNames);
  for (int i = 0; i < kNames; ++i) {
    std::string_view s(area.data() + static_cast<std::size_t>(i) * kLen, kLen);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    names.emplace_back(s);
  }
  std::fill(out.begin(), out.end(), ' ');
  for (std::size_t i = 0; i < names.size(); ++i) names[i].copy(out.data() + i * kLen, kLen);
}

void BM_DisplayListsThroughTheDataBuffer(benchmark::State& state) {
  ResetAllState();
  const std::string area = Area();
  std::vector<char> out(static_cast<std::size_t>(kNames) * kLen, ' ');
  double buffer = 0, peer = 0;
  int runs = 0;
  for (auto _ : state) {
    XSRSET();
    auto t0 = Clock::now();
    int32_t put = 0, got = 0;
    int st = 0;
    XSPTVC("RVar", area, kNames, put, st, kLen);
    if (st == 0) XSGTVC("RVar", out, kNames, got, st, kLen);
    buffer += Ms(t0);
    if (st != 0 || got != kNames || std::string_view(out.data(), out.size()) != area) {
      state.SkipWithError("the data buffer did not give the list back");
      return;
    }
    t0 = Clock::now();
    Peer(area, out);
    peer += Ms(t0);
    benchmark::DoNotOptimize(out.data());
    ++runs;
  }
  state.counters["buffer_ms"] = buffer / runs;
  state.counters["peer_ms"] = peer / runs;
  state.counters["ratio"] = peer > 0 ? buffer / peer : 0;
  state.counters["names"] = kNames;
}
BENCHMARK(BM_DisplayListsThroughTheDataBuffer)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
