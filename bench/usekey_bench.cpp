// The usage-factor records of a fatigue run of 12,000 elements stored with
// the sorted key USE.INT kept up record by record, against the same
// records stored with the key's upkeep switched off through YGUSEF and
// switched on again at the end (one sort), as the fatigue drivers do. Both
// run side by side in each iteration on fresh model files; the counters
// give the milliseconds of each and their ratio (above 1: the switch is
// faster).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "frame/runset.h"
#include "qb/src/accessors.h"
#include "qb/src/btree.h"
#include "qb/src/directory.h"
#include "qb/src/jcon.h"
#include "qb/src/names.h"
#include "qb/src/qb.h"
#include "qb/src/records.h"
#include "qb/src/schema.h"
#include "tests/support/qb_reset.h"

namespace {

using namespace korvel;
using Clock = std::chrono::steady_clock;

constexpr int kElements = 12000;
constexpr int kDbUnit = 11;

std::filesystem::path Folder() {
  static const std::filesystem::path folder = [] {
    std::random_device rd;
    const auto p = std::filesystem::temp_directory_path() / ("korvel_bench_usekey_" + std::to_string(rd()));
    std::filesystem::create_directories(p);
    return p;
  }();
  return folder;
}

void Quiet(std::string_view, int) {}

struct UseFields {
  int tab = 0, key = 0, run = 0, rea = 0;
};

// A new model file with the usage-factor table of the main program's shape
// (integer key, owner run, usage factor).
bool NewModel(const std::string& name, UseFields& f) {
  QbResetForTests();
  QbSetMessageSink(&Quiet);
  QBINIT(33, 4, 4, 8, 5, 6, 6, 8388608);
  int mxdir = 4, ierr = 0;
  const std::filesystem::path file = Folder() / name;
  std::filesystem::remove(file);
  QBDBFO(kDbUnit, JNEW, file.string(), mxdir, ierr);
  if (ierr != 0) return false;
  Chars<80> text("Directory 1 for Common Data");
  int mxtab = 0, mxfld = 0, msdir = 0;
  QBDIRO(kDbUnit, 1, JNEWRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
  DEDIDT(ierr);
  int keys = 0, none = JNONE;
  QBTAB(f.tab, "USE", JINIT, "usage factors");
  QBFLD(f.key, "USE.INT", JIKEY, keys, 1000, JNONE, JNONE, "usage factor key");
  QBFLD(f.run, "USE.RUN", JIVAR, none, JNONE, JNONE, JNONE, "run record");
  QBFLD(f.rea, "USE.REA", JRVAR, none, JNONE, JNONE, JNONE, "usage factor");
  QBDIRU(kDbUnit, 1, 0, 0, ierr);
  DEDCID(ierr);
  return ierr == 0;
}

void Store(const UseFields& f, const std::vector<int32_t>& keys) {
  for (int32_t k : keys) {
    int iarec = JNOADR, st = 0;
    QBNEWR(f.tab, iarec, st);
    int32_t key = k, run = 1;
    float usage = static_cast<float>(k) * 1e-6f;
    QBFI1(JPUT, f.tab, iarec, f.key, key);
    QBFI1(JPUT, f.tab, iarec, f.run, run);
    QBFR1(JPUT, f.tab, iarec, f.rea, usage);
  }
}

double Ms(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

void BM_UsageRecordsOfARun(benchmark::State& state) {
  int stars = 5, highest = 2;
  TIDMEL(0, stars, highest);
  std::mt19937 rng(2024);
  std::uniform_int_distribution<int32_t> key(0, 1000000000);
  std::vector<int32_t> keys(kElements);
  for (int32_t& k : keys) k = key(rng);
  double with = 0, without = 0;
  int runs = 0;
  for (auto _ : state) {
    UseFields f;
    state.PauseTiming();
    if (!NewModel("kept.MOD", f)) {
      state.SkipWithError("the model file could not be made");
      return;
    }
    state.ResumeTiming();
    auto t0 = Clock::now();
    Store(f, keys);
    without += Ms(t0);

    state.PauseTiming();
    if (!NewModel("switched.MOD", f)) {
      state.SkipWithError("the model file could not be made");
      return;
    }
    state.ResumeTiming();
    t0 = Clock::now();
    YGUSEF("MEMBER", "OFF");
    Store(f, keys);
    YGUSEF("MEMBER", "ON ");
    with += Ms(t0);
    ++runs;
  }
  QbResetForTests();
  std::error_code ec;
  std::filesystem::remove_all(Folder(), ec);
  state.counters["kept_ms"] = without / runs;
  state.counters["switched_ms"] = with / runs;
  state.counters["ratio"] = with > 0 ? without / with : 0;
  state.counters["elements"] = kElements;
}
BENCHMARK(BM_UsageRecordsOfARun)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
