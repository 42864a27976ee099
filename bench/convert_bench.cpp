// The conversion road: a formatted results file (.VKT) of 10^5 element
// records (13 words each: a first line and two continuation lines) brought
// into a fresh direct-access file record by record (GREC73 -> PRES73), the
// growing pointer table completed at the end. Reports records per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "foundation/utility/units.h"
#include "resfile/records/records.h"
#include "resfile/records/scratch.h"
#include "resfile/records/writer.h"
#include "resfile/storage/engine_state.h"
#include "resfile/storage/storage.h"

namespace {

// Writes a text file of generated element records once, then times how fast it is copied into a
// direct-access file. Each pass restarts the engine through `StartRun`, which resets the state
// shared by the storage, record, writer and scratch layers, so no pass builds on an earlier one.
// Opening and closing files happen with the clock stopped; only the copy loop and the completion
// of the pointer table are measured.
constexpr std::int32_t kRecords = 100000;
constexpr std::int32_t kWords = 13;
constexpr std::int32_t kPrintUnit = 41;
constexpr std::int32_t kTextUnit = 42;

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("korvel_bench_convert_" + name)).string();
}

// The engine and the file set at the start of a run, MD-file 1 (`vkb`) new.
bool StartRun(const std::string& vkb) {
  // The resets come first because everything below fills that global state again, including the
  // print unit number stored in `EngineState()`.
  korvel::ResetStorageEngineState();
  korvel::ResetRecordLayerState();
  korvel::ResetRecordWritersState();
  korvel::ResetScratchState();
  korvel::UnitOpenSpec print;
  print.status = korvel::UnitStatus::Replace;
  if (korvel::UnitOpen(kPrintUnit, TempPath("engine.prt"), print) != 0) return false;
  korvel::EngineState().P(korvel::kParIW) = kPrintUnit;
  std::int64_t ncda = 20, nmdf = 1, nsf = 0, nwr = 0;
  const std::vector<std::int64_t> mnws(1, 1), units(1, 0), cd{81, 82};
  korvel::OPEN00(ncda, nmdf, nsf, nwr, {}, mnws, cd, units, {});
  korvel::ScratchSlotsStart(static_cast<int>(korvel::EngineState().cdArrays));
  korvel::Chars<256> name(vkb);
  korvel::Chars<8> status("NEW");
  std::int64_t nws = 1;
  korvel::MAOP02(1, nws, 8, name.span(), status.span());
  return korvel::EngineState().IERR() == 0;
}

// Writes the .VKT once per process through the layer's formatted writer.
bool BuildText(const std::string& vkt) {
  // The static initializer runs the lambda on the first call only. Its result, failure included,
  // is kept for the whole process, so a later call returns it without looking at `vkt` again.
  static const bool built = [&] {
    if (!StartRun(TempPath("build.vkb"))) return false;
    korvel::UnitOpenSpec spec;
    spec.status = korvel::UnitStatus::Replace;
    if (korvel::UnitOpen(kTextUnit, vkt, spec) != 0) return false;
    std::int32_t in = 0, out = kTextUnit, ierr = 0;
    korvel::FDEF73(in, "DEFAULT", out, "FORMATTED", 0, ierr);
    std::vector<float> rec(kWords);
    for (std::int32_t e = 1; e <= kRecords && ierr >= 0; ++e) {
      rec[0] = kWords;
      rec[1] = 1000.0f + static_cast<float>(e);
      // A float holds whole numbers exactly up to 2^24, so all 100000 element numbers stay
      // distinct.
      rec[2] = static_cast<float>(e);  // the element number, the reference
      // The product is at most 12 * 100000, well inside an int. For e = 100 and w = 12, 1200 % 997
      // = 203, which gives 50.75.
      for (int w = 3; w < kWords; ++w) rec[static_cast<std::size_t>(w)] = 0.25f * static_cast<float>(w * e % 997);
      std::int32_t lrec = kWords;
      korvel::PRES73("GELMNT1", kWords, rec, lrec, ierr);
    }
    std::vector<float> iend{0.0f, 0.0f, 0.0f, 0.0f};
    std::int32_t lrec = 4;
    korvel::PRES73("IEND", 4, iend, lrec, ierr);
    // The unit must be released here because each timed pass opens the finished text again under
    // the same number.
    korvel::UnitClose(kTextUnit);
    std::int32_t close = 0;
    korvel::CLOS73(0, close);
    return ierr >= 0;
  }();
  return built;
}

void BM_ConvertFormattedToDirect(benchmark::State& state) {
  const std::string vkt = TempPath("elements.vkt");
  if (!BuildText(vkt)) {
    state.SkipWithError("the formatted results file could not be written");
    return;
  }
  std::vector<float> work(2000);
  std::int64_t converted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!StartRun(TempPath("scratch.vkb"))) {
      state.SkipWithError("the engine could not be started");
      return;
    }
    korvel::UnitOpenSpec spec;
    spec.status = korvel::UnitStatus::Old;
    korvel::UnitOpen(kTextUnit, vkt, spec);
    std::int32_t in = kTextUnit, out = 1, ierr = 0;
    korvel::FDEF73(in, "FORMATTED", out, "GRAMEK", 0, ierr);
    state.ResumeTiming();
    std::int64_t copied = 0;
    korvel::CopyResultsRecords(work, copied, ierr);
    korvel::PTCL73("GELMNT1", ierr);
    state.PauseTiming();
    // The count must be exactly 100000: the GELMNT1 records alone, without the closing IEND
    // record.
    if (ierr < 0 || copied != kRecords) {
      state.SkipWithError("the conversion failed");
      return;
    }
    converted += copied;
    korvel::UnitClose(kTextUnit);
    std::int32_t close = 0;
    korvel::CLOS73(0, close);
    // The clock has to be running again when the loop body ends, since the next pass begins with
    // `PauseTiming`.
    state.ResumeTiming();
  }
  // `kIsRate` divides the total by the measured time, so 300000 records in 0.6 s would show as
  // 500000 per second.
  state.counters["records/s"] = benchmark::Counter(static_cast<double>(converted), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ConvertFormattedToDirect)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
