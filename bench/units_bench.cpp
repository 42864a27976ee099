// Direct-access page transfers of 16,384 bytes through the unit layer, the
// model database's traffic, and framed unformatted records as the results
// file reader sees them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/utility/units.h"

namespace {

using korvel::UnitAccess;
using korvel::UnitForm;
using korvel::UnitOpenSpec;
using korvel::UnitStatus;

// Times three kinds of transfer through the unit layer: writing fixed-size pages, reading them
// back out of order, and reading sequential records. Each benchmark opens its own unit number on
// its own scratch file with status Replace, fills what it will read before the timed loop starts,
// and closes the unit after the loop. Throughput is the iteration count times the bytes of one
// transfer.
constexpr std::int64_t kPage = 16384;
constexpr std::int64_t kPages = 256;

std::string BenchFile(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

void BM_DirectPageWrite(benchmark::State& state) {
  UnitOpenSpec spec{UnitStatus::Replace, UnitAccess::Direct, UnitForm::Unformatted, kPage, false};
  korvel::UnitOpen(70, BenchFile("korvel_bench_pages.dat"), spec);
  std::vector<std::int32_t> page(kPage / 4, 7);
  std::int64_t record = 0;
  for (auto _ : state) {
    // Record numbers start at 1, so the counter wraps within 1 to 256: iteration 256 writes record
    // 1 again.
    korvel::UnitWriteDirect(70, record % kPages + 1, std::as_bytes(std::span(page)));
    ++record;
  }
  korvel::UnitClose(70, true);
  state.SetBytesProcessed(state.iterations() * kPage);
}
BENCHMARK(BM_DirectPageWrite);

void BM_DirectPageRead(benchmark::State& state) {
  UnitOpenSpec spec{UnitStatus::Replace, UnitAccess::Direct, UnitForm::Unformatted, kPage, false};
  korvel::UnitOpen(71, BenchFile("korvel_bench_pages_read.dat"), spec);
  std::vector<std::int32_t> page(kPage / 4, 7);
  for (std::int64_t r = 1; r <= kPages; ++r) korvel::UnitWriteDirect(71, r, std::as_bytes(std::span(page)));
  std::int64_t record = 0;
  for (auto _ : state) {
    // 37 and 256 share no factor, so 256 reads visit each page once, in the order 1, 38, 75 and so
    // on.
    korvel::UnitReadDirect(71, (record * 37) % kPages + 1, std::as_writable_bytes(std::span(page)));
    ++record;
  }
  korvel::UnitClose(71, true);
  state.SetBytesProcessed(state.iterations() * kPage);
}
BENCHMARK(BM_DirectPageRead);

void BM_UnformattedRecordRead(benchmark::State& state) {
  const auto bytes = static_cast<std::size_t>(state.range(0));
  UnitOpenSpec spec{UnitStatus::Replace, UnitAccess::Sequential, UnitForm::Unformatted, 0, false};
  korvel::UnitOpen(72, BenchFile("korvel_bench_records.dat"), spec);
  std::vector<std::byte> record(bytes);
  for (int i = 0; i < 10000; ++i) korvel::UnitWriteRecord(72, record);
  korvel::UnitRewind(72);
  for (auto _ : state) {
    // Past the last of the 10,000 records the read is not kIoOk, and that iteration rewinds
    // instead.
    if (korvel::UnitReadRecord(72, record) != korvel::kIoOk) korvel::UnitRewind(72);
  }
  korvel::UnitClose(72, true);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_UnformattedRecordRead)->Arg(40)->Arg(4096);

}  // namespace
