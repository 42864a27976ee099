// Records with a text key and an integer key in a model file: creation,
// lookups, key changes, deletions and reads, each reported in operations per
// second; and a bulk load with the sorting off followed by one sort.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "qb/src/qb.h"
#include "qb/src/records_internal.h"

namespace {

using namespace korvel;
using Clock = std::chrono::steady_clock;

constexpr int kRecords = 100000;
constexpr int kUnit = 41;

struct Model {
  int tab = 0, nam = 0, num = 0, val = 0, namKeys = 0, numKeys = 0;
};

void Quiet(std::string_view, int) {}

Model OpenModel(const std::string& file) {
  QbResetForTests();
  QbSetMessageSink(&Quiet);
  QBINIT(33, 4, 4, 8, 5, 6, 6, 8388608);
  std::filesystem::remove(file);
  int mxdir = 4;
  int ierr = 0;
  QBDBFO(kUnit, JNEW, file, mxdir, ierr);
  Chars<80> text("Directory 1 for Common Data");
  int mxtab = 0, mxfld = 0, msdir = 0;
  QBDIRO(kUnit, 1, JNEWRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
  DEDIDT(ierr);
  int st = 0;
  DEDYDT(st);
  Model m;
  QBTAB(m.tab, "PNT", JINIT, "points");
  QBFLD(m.nam, "PNT.NAM", JCKEY, m.namKeys, 100, JNONE, 12, "name");
  QBFLD(m.num, "PNT.NUM", JIKEY, m.numKeys, 100, JNONE, JNONE, "number");
  int none = JNONE;
  QBFLD(m.val, "PNT.VAL", JIVAR, none, JNONE, JNONE, JNONE, "value");
  QBDIRU(kUnit, 1, 0, 0, ierr);
  DEDCID(ierr);
  return m;
}

std::string Name(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "N%011d", i);
  return buf;
}

void SetKeys(const Model& m, int r, const std::string& name, int32_t num) {
  std::array<int32_t, 3> w{};
  qb::PackText(w, name);
  qb::WriteFieldWords(m.tab, r, m.nam, w);
  const std::array<int32_t, 1> n{num};
  qb::WriteFieldWords(m.tab, r, m.num, n);
}

double Rate(Clock::time_point t0, int ops) {
  return ops / std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_RecordsWithKeys(benchmark::State& state) {
  const std::string file = (std::filesystem::temp_directory_path() / "korvel_bench_records.MOD").string();
  for (auto _ : state) {
    Model m = OpenModel(file);
    std::mt19937 rng(7);
    std::vector<int> ids(kRecords);
    for (int i = 0; i < kRecords; ++i) ids[i] = static_cast<int>(rng() % 1000000000);
    std::vector<int> recs(kRecords);
    auto t = Clock::now();
    for (int i = 0; i < kRecords; ++i) {
      int st = 0;
      QBRECN(m.tab, recs[i], st);
      SetKeys(m, recs[i], Name(ids[i]), ids[i]);
    }
    state.counters["create/s"] = Rate(t, kRecords);
    t = Clock::now();
    int found = 0;
    for (int i = 0; i < kRecords; ++i) {
      int ipos = 0, a = 0, b = 0;
      QBKCH1(m.tab, m.nam, Name(ids[i]), ipos, a);
      QBKIN1(m.tab, m.num, ids[i], ipos, b);
      found += a != JNOADR && b != JNOADR;
    }
    state.counters["lookup/s"] = Rate(t, kRecords);
    t = Clock::now();
    for (int i = 0; i < kRecords / 10; ++i) {
      const int k = static_cast<int>(rng() % kRecords);
      ids[k] = static_cast<int>(rng() % 1000000000);
      SetKeys(m, recs[k], Name(ids[k]), ids[k]);
    }
    state.counters["keychange/s"] = Rate(t, kRecords / 10);
    t = Clock::now();
    for (int i = 0; i < kRecords; i += 2) QBRECD(m.tab, recs[i]);
    state.counters["delete/s"] = Rate(t, kRecords / 2);
    t = Clock::now();
    int64_t sum = 0;
    for (int i = 1; i < kRecords; i += 2) {
      int ipos = 0, a = 0;
      QBKCH1(m.tab, m.nam, Name(ids[i]), ipos, a);
      std::array<int32_t, 1> v{};
      qb::ReadFieldWords(m.tab, a, m.num, v);
      sum += v[0];
    }
    state.counters["readback/s"] = Rate(t, kRecords / 2);
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(found);
    int ierr = 0;
    QBDBFS(kUnit, 1, ierr);
  }
  std::filesystem::remove(file);
}
BENCHMARK(BM_RecordsWithKeys)->Iterations(1)->Unit(benchmark::kSecond);

void BM_BulkLoadThenSort(benchmark::State& state) {
  const std::string file = (std::filesystem::temp_directory_path() / "korvel_bench_sort.MOD").string();
  for (auto _ : state) {
    Model m = OpenModel(file);
    QBSORT(m.tab, m.nam, JNONE, JSTOFF);
    QBSORT(m.tab, m.num, JNONE, JSTOFF);
    std::mt19937 rng(8);
    auto t = Clock::now();
    for (int i = 0; i < kRecords; ++i) {
      int r = 0;
      int st = 0;
      QBRECN(m.tab, r, st);
      const int id = static_cast<int>(rng() % 1000000000);
      SetKeys(m, r, Name(id), id);
    }
    state.counters["load/s"] = Rate(t, kRecords);
    t = Clock::now();
    QBSORT(m.tab, m.nam, JNONE, JSTON);
    QBSORT(m.tab, m.num, JNONE, JSTON);
    state.counters["sort_seconds"] = std::chrono::duration<double>(Clock::now() - t).count();
    int ierr = 0;
    QBDBFS(kUnit, 1, ierr);
  }
  std::filesystem::remove(file);
}
BENCHMARK(BM_BulkLoadThenSort)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
