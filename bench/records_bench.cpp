// The results-file read road: 10^6 two-reference single-precision records of
// 24 words fetched by GRES73 from a file built here (lookup, entry address,
// pointer read, length word, record, reference check), next to the storage
// engine's raw read of the same record bytes in long runs, in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "resfile/records/gres.h"
#include "resfile/records/records.h"
#include "resfile/storage/storage.h"

namespace {

constexpr int kKeys = 1000;  // 1000 x 1000 records
constexpr int kWords = 24;
constexpr std::int64_t kTable = 1000;         // integer word of entry 0
constexpr std::int64_t kRecords = 2'100'001;  // single word of the first record
constexpr std::int64_t kRecordCount = std::int64_t{kKeys} * kKeys;

std::string BenchFile() { return (std::filesystem::temp_directory_path() / "korvel_bench_records.vkb").string(); }

// Starts the engine and writes the file once per process.
bool BuildFile() {
  static const bool built = [] {
    std::int64_t ncda = 0, nmdf = 1, nsf = 0, nwr = 0;
    const std::vector<std::int64_t> mnws(1, 1), units(1, 0);
    korvel::OPEN00(ncda, nmdf, nsf, nwr, {}, mnws, {}, units, {});
    korvel::Chars<256> name(BenchFile());
    korvel::Chars<8> status("NEW");
    std::int64_t nws = 1;
    korvel::MAOP02(1, nws, -7, name.span(), status.span());
    std::vector<std::int64_t> entries(kKeys);
    std::vector<float> records(static_cast<std::size_t>(kKeys) * kWords);
    for (int i1 = 1; i1 <= kKeys; ++i1) {
      for (int i2 = 1; i2 <= kKeys; ++i2) {
        const std::int64_t k = std::int64_t{i1 - 1} * kKeys + (i2 - 1);
        entries[static_cast<std::size_t>(i2 - 1)] = kRecords + k * kWords;
        float* r = &records[static_cast<std::size_t>(i2 - 1) * kWords];
        r[0] = kWords;
        r[1] = static_cast<float>(i1);
        r[2] = static_cast<float>(i2);
        for (int w = 3; w < kWords; ++w) r[w] = 0.5f * static_cast<float>(w);
      }
      std::int64_t ipt = kTable + std::int64_t{i1 - 1} * kKeys + 1;
      korvel::MAWI02(1, ipt, kKeys, entries);
      std::int64_t rpt = kRecords + std::int64_t{i1 - 1} * kKeys * kWords;
      korvel::MAWS02(1, rpt, static_cast<std::int64_t>(records.size()), records);
    }
    // The file set: the file as the direct-access input with one data group.
    korvel::RecordLayerState& r = korvel::RecordsState();
    r.Slot(1).IFILE = 1;
    r.Slot(1).FTYPE = "GRAMEK";
    r.IINP = 1;
    r.NGROUP = 1;
    r.Name(1) = "RVSTRESS";
    r.S(1, korvel::kIFTAB) = 1;
    r.S(1, korvel::kNRTAB) = 12;
    r.S(1, korvel::kIPTAB) = kTable;
    r.S(1, korvel::kNWTAB) = r.S(1, korvel::kNWALL) = kKeys;
    r.S(1, korvel::kNWTAB2) = r.S(1, korvel::kNWALL2) = kKeys;
    return korvel::EngineErrorFlag() == 0;
  }();
  return built;
}

void BM_RecordsByReference(benchmark::State& state) {
  if (!BuildFile()) {
    state.SkipWithError("the results file could not be built");
    return;
  }
  std::vector<float> record(100);
  std::int64_t delivered = 0;
  for (auto _ : state) {
    for (int i1 = 1; i1 <= kKeys; ++i1) {
      for (int i2 = 1; i2 <= kKeys; ++i2) {
        const std::int32_t iref[2] = {i1, i2};
        std::int32_t nwg = 0;
        std::int32_t ierr = 0;
        korvel::GRES73("RVSTRESS", nwg, iref, 2, record, 100, ierr);
        if (ierr != 0 || nwg != kWords) {
          state.SkipWithError("a record did not arrive");
          return;
        }
        ++delivered;
      }
    }
    benchmark::DoNotOptimize(record.data());
  }
  state.counters["records_per_s"] = benchmark::Counter(static_cast<double>(delivered), benchmark::Counter::kIsRate);
  state.SetBytesProcessed(delivered * kWords * 4);
}
BENCHMARK(BM_RecordsByReference)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RawRecordBytes(benchmark::State& state) {
  if (!BuildFile()) {
    state.SkipWithError("the results file could not be built");
    return;
  }
  constexpr std::int64_t kRun = 24 * 4096;  // singles per read
  std::vector<float> run(static_cast<std::size_t>(kRun));
  std::int64_t words = 0;
  for (auto _ : state) {
    std::int64_t ipt = kRecords;
    for (std::int64_t left = kRecordCount * kWords; left > 0; left -= kRun) {
      const std::int64_t n = left < kRun ? left : kRun;
      korvel::MARS02(1, ipt, n, run);
      words += n;
    }
    benchmark::DoNotOptimize(run.data());
  }
  if (korvel::EngineErrorFlag() != 0) state.SkipWithError("the raw read failed");
  state.counters["records_per_s"] =
      benchmark::Counter(static_cast<double>(words) / kWords, benchmark::Counter::kIsRate);
  state.SetBytesProcessed(words * 4);
}
BENCHMARK(BM_RawRecordBytes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
