// The command a user types: SELECT ELEMENTS ... VOLUME through the real
// program on the benchmark model of korvel_resgen at 400 x 250 four-node
// shells (100,651 nodes at 0.1 m), a box holding a quarter of the grid.
//
// The model is made once (FILE OPEN, FILE TRANSFER). Then each round, on a
// fresh copy of the model each time, three runs of the program: one that
// opens and closes the model alone (FILE EXIT), one with one selection and
// one with eleven. The first selection of a session costs the difference
// of the processor seconds of the first two, a later one a tenth of that
// of the last two. The peer, timed right before and after each round (the machine's
// speed, which wanders on a shared machine, then the same for both): the
// same box test as a plain C loop over the grid's coordinates and element
// node lists held in memory (made before its timer), the passing elements
// collected, its least processor time of ten runs. Printed: the medians of
// the rounds (the least and the greatest in brackets) and the ratios
// selection / loop of the same round, then the same from the least run of
// each kind against the least loop; the count the program printed is
// checked against the loop's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/program_run.h"

namespace {

namespace fs = std::filesystem;

constexpr int kNx = 400, kNy = 250;
constexpr double kSpacing = 0.1;  // the generator's node spacing
constexpr int kRounds = 7;
constexpr int kLater = 10;  // the later selections of the third run

fs::path Root() { return korvel::bench::BenchRoot("korvel_select_bench"); }

using korvel::bench::Quoted;

using korvel::bench::ProgramRun;

using korvel::bench::RunShell;

ProgramRun Korvel(const fs::path& folder, const char* status, const std::string& commands) {
  return korvel::bench::RunKorvel(KORVEL_PROGRAM, folder, "SEL", status, commands);
}

using korvel::bench::ReadAll;

// The element count of the last selection the program printed; -1 if none.
long PrintedCount(const fs::path& folder) {
  const std::string out = ReadAll(folder / "out.txt");
  const std::string key = "Number of Elements in DEFAULT selection";
  const std::size_t at = out.rfind(key);
  if (at == std::string::npos) return -1;
  const std::size_t colon = out.find(':', at);
  return colon == std::string::npos ? -1 : std::strtol(out.c_str() + colon + 1, nullptr, 10);
}

// x 0 .. 20 m, y 0 .. 12.5 m: 200 x 125 elements.
constexpr std::array<float, 6> kBox{0, 20, 0, 12.5f, -1, 1};
constexpr const char* kSelect = "SELECT ELEMENTS DEFAULT ONLY VOLUME 0 20 0 12.5 -1 1\n";

// Processor seconds of this process (one thread).
double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// The peer: the grid's coordinates and the elements' node lists in memory.
struct Peer {
  std::vector<float> xyz;       // 3 per node, node k at 3 (k - 1)
  std::vector<int32_t> corner;  // 4 node numbers per element
};

Peer PeerArrays() {
  Peer p;
  for (int j = 0; j <= kNy; ++j) {
    for (int i = 0; i <= kNx; ++i)
      p.xyz.insert(p.xyz.end(), {static_cast<float>(kSpacing * i), static_cast<float>(kSpacing * j), 0.0f});
  }
  auto node = [](int i, int j) { return j * (kNx + 1) + i + 1; };
  for (int j = 0; j < kNy; ++j) {
    for (int i = 0; i < kNx; ++i)
      p.corner.insert(p.corner.end(), {node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1)});
  }
  return p;
}

std::size_t PeerSelect(const Peer& p, const std::array<float, 6>& box, std::vector<int32_t>& chosen) {
  chosen.clear();
  const std::size_t elements = p.corner.size() / 4;
  for (std::size_t e = 0; e < elements; ++e) {
    bool inside = true;
    for (std::size_t k = 0; inside && k < 4; ++k) {
      const float* x = &p.xyz[3 * static_cast<std::size_t>(p.corner[4 * e + k] - 1)];
      for (std::size_t c = 0; c < 3; ++c) inside = inside && box[2 * c] <= x[c] && x[c] <= box[2 * c + 1];
    }
    if (inside) chosen.push_back(static_cast<int32_t>(e + 1));
  }
  return chosen.size();
}

// The least time of RUNS runs of the peer; COUNT its elements chosen.
double PeerSeconds(const Peer& peer, int runs, std::size_t& count) {
  std::vector<int32_t> chosen;
  double least = 1e30;
  for (int i = 0; i < runs; ++i) {
    const double start = CpuSeconds();
    count = PeerSelect(peer, kBox, chosen);
    benchmark::DoNotOptimize(chosen.data());
    least = std::min(least, CpuSeconds() - start);
  }
  return least;
}

// The median of V and its least and greatest values.
struct Spread {
  double median, least, greatest;
};
Spread SpreadOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  const double median = n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
  return {median, v.front(), v.back()};
}

void BM_SelectCommand(benchmark::State& state) {
  const fs::path folder = Root();
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string grid = std::to_string(kNx) + " " + std::to_string(kNy);
  if (RunShell(folder, Quoted(KORVEL_RESGEN) + " --grid " + grid + " BENCH.VKB > gen.txt 2>&1").code != 0 ||
      Korvel(folder, "NEW", "FILE OPEN ' ' 'BENCH' VKB\nFILE TRANSFER 1 'BENCH' 'LOADS' 'Benchmark loads'\nFILE EXIT\n")
              .code != 0) {
    state.SkipWithError("the benchmark model could not be made");
    return;
  }
  fs::copy_file(folder / "SEL.MOD", folder / "MADE.MOD", fs::copy_options::overwrite_existing);
  const Peer peer = PeerArrays();
  std::size_t peerCount = 0;
  long printed = -1;
  std::vector<double> first, later, peerTimes, firstRatio, laterRatio, opens, onces, mores;
  const auto run = [&](const std::string& commands, double& cpu) {
    fs::copy_file(folder / "MADE.MOD", folder / "SEL.MOD", fs::copy_options::overwrite_existing);
    const ProgramRun r = Korvel(folder, "OLD", commands + "FILE EXIT\n");
    cpu = r.cpu;
    return r.code == 0;
  };
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      double peerSeconds = PeerSeconds(peer, 10, peerCount);
      double open = 0, once = 0, more = 0;
      std::string many = kSelect;
      for (int k = 0; k < kLater; ++k) many += kSelect;
      if (!run("", open) || !run(kSelect, once) || !run(many, more)) {
        state.SkipWithError("the program's run did not complete");
        return;
      }
      printed = PrintedCount(folder);
      peerSeconds = std::min(peerSeconds, PeerSeconds(peer, 10, peerCount));
      opens.push_back(open);
      onces.push_back(once);
      mores.push_back(more);
      first.push_back(once - open);
      later.push_back((more - once) / kLater);
      peerTimes.push_back(peerSeconds);
      firstRatio.push_back((once - open) / peerSeconds);
      laterRatio.push_back((more - once) / kLater / peerSeconds);
    }
  }
  const Spread f = SpreadOf(first), l = SpreadOf(later), p = SpreadOf(peerTimes);
  const Spread fr = SpreadOf(firstRatio), lr = SpreadOf(laterRatio);
  std::printf(
      "\nSELECT ELEMENTS DEFAULT ONLY VOLUME through the program, %ld of %d elements chosen (the loop %zu), "
      "processor time, %zu rounds\n",
      printed, kNx * kNy, peerCount, first.size());
  std::printf("(medians of the rounds, the least and the greatest in brackets):\n");
  std::printf("  the first selection of a session %.1f ms (%.1f to %.1f)\n", 1e3 * f.median, 1e3 * f.least,
              1e3 * f.greatest);
  std::printf("  a later one %.2f ms (%.2f to %.2f)\n", 1e3 * l.median, 1e3 * l.least, 1e3 * l.greatest);
  std::printf("  plain loop over in-memory arrays %.3f ms (%.3f to %.3f; each round's least)\n", 1e3 * p.median,
              1e3 * p.least, 1e3 * p.greatest);
  std::printf("  command / loop of the same round: first %.1f (%.1f to %.1f), later %.1f (%.1f to %.1f)\n", fr.median,
              fr.least, fr.greatest, lr.median, lr.least, lr.greatest);
  // The least run of each kind: the time a run loses to the machine (the
  // system's first touches of new memory at the model's open swing by tens
  // of milliseconds between like runs) only adds, so the least runs' difference holds
  // where one round's difference may even come out negative.
  const double leastOpen = SpreadOf(opens).least, leastOnce = SpreadOf(onces).least, leastMore = SpreadOf(mores).least;
  const double leastFirst = leastOnce - leastOpen, leastLater = (leastMore - leastOnce) / kLater;
  std::printf("  the least runs' differences: first %.1f ms, later %.2f ms; / the least loop: first %.1f, later %.1f\n",
              1e3 * leastFirst, 1e3 * leastLater, leastFirst / p.least, leastLater / p.least);
  if (printed != static_cast<long>(peerCount)) std::printf("  THE PROGRAM'S COUNT DIFFERS FROM THE LOOP'S\n");
  state.counters["selected"] = static_cast<double>(printed);
  state.counters["ratio_first_over_loop"] = fr.median;
  state.counters["ratio_later_over_loop"] = lr.median;
  state.counters["least_first_over_loop"] = leastFirst / p.least;
  fs::remove_all(folder);
}
BENCHMARK(BM_SelectCommand)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
