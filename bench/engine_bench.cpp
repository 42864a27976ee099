// The storage engine's hot path against raw positioned reads of the same
// bytes, in one run: 1,024-word block reads from a warm buffer pool, and
// random single-word reads. The ratios (engine time / raw time) are printed
// after the table.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "platform/rawfile.h"
#include "resfile/storage/storage.h"

namespace {

using namespace korvel;

// Compares reads through the storage engine with raw reads of the same file, by block and by
// single word. One shared fixture writes the file, reopens it, warms the pool and opens a raw
// handle, so the four benchmarks see identical data. The reporter keeps each timing while the
// table prints, and `main` turns them into ratios once all runs are done.
constexpr std::int64_t kBlocks = 512;  // 4 MB after the control block: held whole by the default pool
constexpr std::int64_t kNwr = 1024;
constexpr std::int64_t kIndx = 19;  // MD-file 1

struct Fixture {
  std::string path;
  int handle = platform::kInvalidRawHandle;
  std::vector<std::int64_t> randomWords;  // 1-based word addresses

  Fixture() {
    path = (std::filesystem::temp_directory_path() / "korvel_engine_bench.vkb").string();
    ResetStorageEngineState();
    std::int64_t ncda = 0, nsf = 0, nwr = 0;
    const std::vector<std::int64_t> mnws{1}, units{0};
    OPEN00(ncda, 1, nsf, nwr, {}, mnws, {}, units, {});
    std::int64_t nws = 1;
    Chars<512> fname(path);
    Chars<8> status("NEW");
    MAOP02(1, nws, -7, fname.span(), status.span());
    std::vector<std::int64_t> block(kNwr);
    for (std::int64_t b = 0; b < kBlocks; ++b) {
      // Every word gets a value of its own, its offset from the first data word: block 2, word 5
      // holds 2053.
      for (std::int64_t k = 0; k < kNwr; ++k) block[static_cast<std::size_t>(k)] = b * kNwr + k;
      // Addresses are 1-based and the first 1,024 words belong to the control block, so block 0
      // starts at word 1025 and block 511 at 524289.
      std::int64_t ip = (b + 1) * kNwr + 1;
      IBWT02(kIndx, kNwr, block, ip);
    }
    MACL02(0);
    ResetStorageEngineState();
    // The reset above discards the earlier setup, so `OPEN00` has to run again before the file can
    // be opened, now as OLD.
    OPEN00(ncda, 1, nsf, nwr, {}, mnws, {}, units, {});
    Chars<8> old("OLD");
    nws = 1;
    MAOP02(1, nws, -7, fname.span(), old.span());
    // Warm the pool: every block once.
    for (std::int64_t b = 0; b < kBlocks; ++b) {
      std::int64_t ip = (b + 1) * kNwr + 1;
      IBRD02(kIndx, kNwr, block, ip);
    }
    int err = 0;
    handle = platform::RawOpen(path, platform::kRawRead, err);
    // The fixed seed gives the same addresses in every process, and both random-word benchmarks
    // walk this one list.
    std::mt19937_64 rng(12345);
    randomWords.resize(1 << 16);
    // The remainder is 0 to 524287, so addresses run from 1025 to 525312, the last data word; the
    // control block is never hit.
    for (auto& w : randomWords) w = kNwr + 1 + static_cast<std::int64_t>(rng() % (kBlocks * kNwr));
  }
  // Both the raw handle and the engine let go of the file before it is removed.
  ~Fixture() {
    int err = 0;
    platform::RawClose(handle, err);
    MACL02(0);
    ResetStorageEngineState();
    platform::RawRemove(path, err);
  }
};

// The fixture is built on the first call and shared afterwards. The benchmarks call this ahead of
// their loops, which keeps the setup out of the timings.
Fixture& F() {
  static Fixture fixture;
  return fixture;
}

void BM_PoolBlockRead(benchmark::State& state) {
  Fixture& f = F();
  std::vector<std::int64_t> buf(kNwr);
  std::int64_t b = 0;
  for (auto _ : state) {
    std::int64_t ip = (b + 1) * kNwr + 1;
    benchmark::DoNotOptimize(IBRD02(kIndx, kNwr, buf, ip));
    benchmark::DoNotOptimize(buf.data());
    b = (b + 1) % kBlocks;
  }
  (void)f;
  state.SetBytesProcessed(state.iterations() * kNwr * 8);
}

void BM_PreadBlock(benchmark::State& state) {
  Fixture& f = F();
  std::vector<std::int64_t> buf(kNwr);
  std::int64_t b = 0;
  int err = 0;
  for (auto _ : state) {
    // Raw offsets are 0-based bytes: block 0 is at 8192, the same place as engine word 1025.
    benchmark::DoNotOptimize(platform::RawReadAt(f.handle, buf.data(), kNwr * 8, (b + 1) * kNwr * 8, err));
    benchmark::DoNotOptimize(buf.data());
    b = (b + 1) % kBlocks;
  }
  state.SetBytesProcessed(state.iterations() * kNwr * 8);
}

void BM_PoolRandomWord(benchmark::State& state) {
  Fixture& f = F();
  std::array<std::int64_t, 1> w{};
  std::size_t k = 0;
  for (auto _ : state) {
    std::int64_t ip = f.randomWords[k];
    benchmark::DoNotOptimize(IBRD02(kIndx, 1, w, ip));
    benchmark::DoNotOptimize(w[0]);
    // The mask wraps 65535 to 0 and works only while the list length is a power of two.
    k = (k + 1) & (f.randomWords.size() - 1);
  }
}

void BM_PreadRandomWord(benchmark::State& state) {
  Fixture& f = F();
  std::int64_t w = 0;
  std::size_t k = 0;
  int err = 0;
  for (auto _ : state) {
    // Subtracting 1 turns the 1-based word address into a byte offset, so word 1025 becomes byte
    // 8192.
    benchmark::DoNotOptimize(platform::RawReadAt(f.handle, &w, 8, (f.randomWords[k] - 1) * 8, err));
    benchmark::DoNotOptimize(w);
    k = (k + 1) & (f.randomWords.size() - 1);
  }
}

BENCHMARK(BM_PoolBlockRead);
BENCHMARK(BM_PreadBlock);
BENCHMARK(BM_PoolRandomWord);
BENCHMARK(BM_PreadRandomWord);

// Keeps the time per iteration of every run for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // A repeated name overwrites the earlier time. The times are in each run's own unit, so the
    // ratios hold only while paired benchmarks use the same one.
    for (const Run& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto ratio = [&](const char* engine, const char* raw) {
    // A benchmark filter can leave one side unrun. The check comes before the lookups because
    // `operator[]` would insert a zero time for a missing name.
    if (reporter.times.count(engine) == 0 || reporter.times.count(raw) == 0) return;
    std::printf("%s / %s = %.3f\n", engine, raw, reporter.times[engine] / reporter.times[raw]);
  };
  ratio("BM_PoolBlockRead", "BM_PreadBlock");
  ratio("BM_PoolRandomWord", "BM_PreadRandomWord");
  benchmark::Shutdown();
  return 0;
}
