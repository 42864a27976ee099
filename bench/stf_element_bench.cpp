// The element check of 10,000 stress-transfer-function curves: every curve
// checks its element again (KVELCH), on a results file of 10,000 four-node
// shells. The kept element numbers of the file and superelement are timed
// beside the scan of the element records from the first that every curve
// made before (KvElchScan), in the same run; the element asked for is the
// middle one (element 5000) and the last one (element 10000). The benchmark
// prints both times and their ratio, and checks that both find the same.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "display/stf.h"
#include "bench/results_open.h"
#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/utility/units.h"
#include "qb/src/admin.h"
#include "qb/src/directory.h"
#include "qb/src/jcon.h"
#include "qb/src/names.h"
#include "qb/src/qb.h"
#include "qb/src/records.h"
#include "qb/src/store.h"
#include "resfile/builder/results_builder.h"
#include "resfile/records/records.h"
#include "resfile/storage/engine_state.h"
#include "resfile/storage/storage.h"
#include "tests/support/qb_reset.h"

namespace {

using namespace korvel;

constexpr int kElements = 10000, kCurves = 10000;
constexpr int kDbUnit = 11;

std::filesystem::path Folder() { return std::filesystem::temp_directory_path() / "korvel_bench_stf_element"; }

ResultsFileSpec Shells() {
  ResultsFileSpec spec;
  spec.superelement = 1;
  std::vector<std::vector<float>> gelmnt;
  for (int e = 1; e <= kElements; ++e) {
    const float f = static_cast<float>(e);
    gelmnt.push_back({f, f, 24, 0, 1, 2, 3, 4});
  }
  spec.groups = {{"IDENT", 20, {{1, 1, 3}}}, {"GELMNT1", 31, gelmnt}};
  return spec;
}

void Quiet(std::string_view, int) {}

// The results file opened as FILE OPEN leaves it and a model file with its
// settings store and superelement directory 2 current.
bool Prepare() {
  static int ready = -1;
  if (ready >= 0) return ready == 1;
  ready = 0;
  std::filesystem::remove_all(Folder());
  std::filesystem::create_directories(Folder());
  const std::string results = (Folder() / "SHELLS.VKB").string();
  if (!BuildResultsFile(Shells(), results)) return false;
  int stars = 5, highest = 2;
  TIDMEL(0, stars, highest);
  ResetStorageEngineState();
  ResetRecordLayerState();
  if (!bench::OpenResultsFile((Folder() / "engine.prt").string(), results)) return false;

  QbResetForTests();
  QbSetMessageSink(&Quiet);
  QBINIT(33, 4, 4, 8, 5, 6, 6, 8388608);
  int mxdir = 4, ierr = 0;
  QBDBFO(kDbUnit, JNEW, (Folder() / "SHELLS.MOD").string(), mxdir, ierr);
  if (ierr != 0) return false;
  Chars<80> text("Directory 1 for Common Data");
  int mxtab = 48, mxfld = 144, msdir = 64 * 4096;
  QBDIRO(kDbUnit, 1, JNEWRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
  if (ierr != 0) return false;
  DEDIDT(ierr);
  DEDYDT(ierr);
  HBDADM(ierr);
  HBDCTB(ierr);
  QBDIRU(kDbUnit, 1, 0, 0, ierr);
  DEDCID(ierr);
  Chars<11> apn("KORVEL"), apv("1.0");
  Chars<72> ttl("NONE");
  int32_t dbv = 1;
  HBCADM("INIT", apn, apv, dbv, ttl, ierr);
  if (ierr != 0) return false;
  int dir = 1;
  HBSDIR("INSTALL", dir);
  std::array<int32_t, 200> types{};
  types[23] = 24;
  HBPUIA("KORVEL ELEMENTS", 200, types, JPUT, ierr);
  if (ierr != 0) return false;
  Chars<80> se("Superelement directory");
  QBDIRO(kDbUnit, 2, JNEWRW, 0, JCOMON, se.span(), mxtab, mxfld, msdir, ierr);
  if (ierr != 0) return false;
  DEDIDT(ierr);
  DEDYDT(ierr);
  ready = 1;
  return true;
}

using Check = void (*)(int, int&, int&, int&, int&, int&, int&, int&, int&);

double Seconds(Check check, int element, int& found) {
  const auto t0 = std::chrono::steady_clock::now();
  std::array<int, 8> out{};
  for (int c = 0; c < kCurves; ++c) check(element, out[0], out[1], out[2], out[3], out[4], out[5], out[6], out[7]);
  found = out[7] == 0 ? out[1] : -out[7];
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_ElementCheckOfTenThousandCurves(benchmark::State& state) {
  if (!Prepare()) {
    state.SkipWithError("the benchmark model could not be made");
    return;
  }
  const int element = static_cast<int>(state.range(0));
  double kept = 1e30, scan = 1e30;
  int foundKept = 0, foundScan = 0;
  for (auto _ : state) {
    ResetStfState();  // the first curve reads the numbers of the file
    kept = std::min(kept, Seconds(KVELCH, element, foundKept));
    scan = std::min(scan, Seconds(KvElchScan, element, foundScan));
  }
  std::printf(
      "\nelement check of %d curves on element %d of %d: kept numbers %.3f s, scan of the records %.3f s: "
      "%.1fx faster; found %d and %d\n",
      kCurves, element, kElements, kept, scan, scan / kept, foundKept, foundScan);
  state.counters["kept_s"] = kept;
  state.counters["scan_s"] = scan;
  state.counters["ratio_scan_over_kept"] = scan / kept;
  state.counters["same"] = foundKept == foundScan ? 1 : 0;
}

BENCHMARK(BM_ElementCheckOfTenThousandCurves)
    ->Arg(kElements / 2)
    ->Arg(kElements)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
