// A box selection of SELECT ELEMENTS over 10^5 elements: a results file of
// a 400 x 250 grid of four-node shells (100,651 nodes) written by the
// results-file builder, opened through the record layer, and a model
// database holding one element record per shell and an element set. Each
// round opens the results file and makes the model database afresh, then
// empties the set and selects the elements inside a box that holds about a
// quarter of the grid, five times (the first selection reads the element
// and node records from the results file, in long runs, into arrays that
// the later ones use alone).
// The peer: the same test as a plain loop over in-memory arrays; printed
// the ratio of the selection's time to the loop's, the median of the
// rounds with the least and the greatest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/results_open.h"
#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/utility/units.h"
#include "qb/src/accessors.h"
#include "qb/src/btree.h"
#include "qb/src/directory.h"
#include "qb/src/jcon.h"
#include "qb/src/names.h"
#include "qb/src/objset.h"
#include "qb/src/qb.h"
#include "qb/src/records.h"
#include "qb/src/schema.h"
#include "resfile/records/records.h"
#include "resfile/storage/engine_state.h"
#include "resfile/storage/storage.h"
#include "session/selcrit.h"
#include "resfile/builder/results_builder.h"
#include "foundation/state/reset.h"
#include "tests/support/qb_reset.h"

namespace {

using namespace korvel;

constexpr int kNx = 400, kNy = 250;
constexpr int kDbUnit = 11;
constexpr int kRounds = 9;      // fresh openings of the file and the model
constexpr int kSelections = 5;  // selections a round

std::filesystem::path Folder() { return std::filesystem::temp_directory_path() / "korvel_bench_select"; }

ResultsFileSpec Grid() {
  ResultsFileSpec spec;
  spec.superelement = 1;
  std::vector<std::vector<float>> gnode, gcoord, gelmnt;
  auto f = [](int v) { return static_cast<float>(v); };
  auto node = [](int i, int j) { return j * (kNx + 1) + i + 1; };
  for (int j = 0; j <= kNy; ++j) {
    for (int i = 0; i <= kNx; ++i) {
      const int k = node(i, j);
      gnode.push_back({f(k), f(k), 6, 0});
      gcoord.push_back({f(k), f(i), f(j), 0});
    }
  }
  for (int j = 0; j < kNy; ++j) {
    for (int i = 0; i < kNx; ++i) {
      const int e = j * kNx + i + 1;
      gelmnt.push_back({f(e), f(e), 24, 0, f(node(i, j)), f(node(i + 1, j)), f(node(i + 1, j + 1)), f(node(i, j + 1))});
    }
  }
  spec.groups = {{"IDENT", 20, {{1, 1, 3}}}, {"GNODE", 31, gnode}, {"GCOORD", 21, gcoord}, {"GELMNT1", 31, gelmnt}};
  return spec;
}

void Quiet(std::string_view, int) {}

// The results file, written once.
std::string ResultsFile() { return (Folder() / "GRID.VKB").string(); }
bool WriteResultsFile() {
  std::filesystem::remove_all(Folder());
  std::filesystem::create_directories(Folder());
  if (!BuildResultsFile(Grid(), ResultsFile())) return false;
  int stars = 5, highest = 2;
  TIDMEL(0, stars, highest);
  return true;
}

// The results file opened as FILE OPEN leaves it, what the session kept of
// an earlier round forgotten; a new model database with the element records
// and the set. SET receives the set's record.
bool Prepare(int& set) {
  ResetLayerState(ResetLayer::Session);
  ResetStorageEngineState();
  ResetRecordLayerState();
  if (!bench::OpenResultsFile((Folder() / "engine.prt").string(), ResultsFile())) return false;

  QbResetForTests();
  QbSetMessageSink(&Quiet);
  QBINIT(33, 4, 4, 8, 5, 6, 6, 8388608);
  int mxdir = 4, ierr = 0;
  QBDBFO(kDbUnit, JNEW, (Folder() / "GRID.MOD").string(), mxdir, ierr);
  if (ierr != 0) return false;
  Chars<80> text("Directory 1 for Common Data");
  int mxtab = 0, mxfld = 0, msdir = 0;
  QBDIRO(kDbUnit, 1, JNEWRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
  DEDIDT(ierr);
  DEDYDT(ierr);
  int tab = 0, nam = 0, key = 0, con = 0, keys = 0, none = JNONE;
  QBTAB(tab, "MEM", JINIT, "elements");
  QBFLD(nam, "MEM.NAM", JCKEY, keys, 1000, JNONE, 8, "name");
  QBFLD(con, "MEM.CON", JIARV, none, JNONE, JNONE, JNONE, "internal element numbers");
  QBFLD(key, "MEM.KEY", JIVAR, none, JNONE, JNONE, JNONE, "session index");
  DMINIT("INIT");
  D1BINI("INIT");
  QBDIRU(kDbUnit, 1, 0, 0, ierr);
  DEDCID(ierr);
  if (ierr != 0) return false;
  for (int e = 1; e <= kNx * kNy; ++e) {
    const std::vector<int32_t> sizes{1}, fields{con};
    int iarec = JNOADR;
    QBNEWV(tab, 1, sizes, fields, iarec, ierr);
    if (ierr != 0) return false;
    const std::string number = std::to_string(e);
    Chars<8> name(std::string(8 - number.size(), ' ') + number);
    int nc = 8, one = 1;
    QBFC1(JPUT, tab, iarec, nam, name.span(), nc);
    std::array<int32_t, 1> internal{e};
    QBFIA1(JPUT, tab, iarec, con, internal, 1, one);
    int32_t index = 1;
    QBFI1(JPUT, tab, iarec, key, index);
  }
  int setName = 0, setTab = 0, kind = 0;
  QBGTID("SET.NAM", setTab, setName, kind, ierr);
  if (ierr != 0) return false;
  int made = JNOADR;
  DMNEWS(made);
  Chars<8> name(" DEFAULT");
  int nc = 8;
  QBFC1(JPUT, setTab, made, setName, name.span(), nc);
  DMADDT(made, 1, 0, tab);
  set = made;
  return true;
}

// Processor seconds of this process (one thread): steadier than elapsed
// time on a loaded machine.
double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// The peer: the same box test as a plain loop over the grid's coordinates
// and element node lists held in memory, the passing elements collected.
struct Peer {
  std::vector<float> xyz;       // 3 per node, node k at 3 (k - 1)
  std::vector<int32_t> corner;  // 4 node numbers per element
};

Peer PeerArrays() {
  Peer p;
  for (int j = 0; j <= kNy; ++j) {
    for (int i = 0; i <= kNx; ++i) p.xyz.insert(p.xyz.end(), {static_cast<float>(i), static_cast<float>(j), 0.0f});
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

// The least time of RUNS runs of the peer; COUNT its elements chosen.
double PeerSeconds(const Peer& peer, const std::array<float, 6>& box, int runs, std::size_t& count) {
  std::vector<int32_t> chosen;
  double least = 1e30;
  for (int i = 0; i < runs; ++i) {
    const double start = CpuSeconds();
    count = PeerSelect(peer, box, chosen);
    benchmark::DoNotOptimize(chosen.data());
    least = std::min(least, CpuSeconds() - start);
  }
  return least;
}

void BM_BoxSelection(benchmark::State& state) {
  if (!WriteResultsFile()) {
    state.SkipWithError("the benchmark results file could not be made");
    return;
  }
  // x 0..200, y 0..125: 200 x 125 elements.
  const std::array<float, 6> box{0, 200, 0, 125, -1, 1};
  const Peer peer = PeerArrays();
  int count = 0;
  std::size_t peerCount = 0;
  // Each round's times and their ratios to the peer's time of the same
  // round, timed right before and after it: the machine's speed, which
  // wanders on a shared machine, is then the same for both.
  std::vector<double> first, later, peerTimes, firstRatio, laterRatio;
  for (auto _ : state) {
    int set = JNOADR;
    if (!Prepare(set)) {
      state.SkipWithError("the benchmark model could not be made");
      return;
    }
    int tab = 0, fld = 0, kind = 0, ierr = 0;
    QBGTID("MEM.NAM", tab, fld, kind, ierr);
    double peerSeconds = PeerSeconds(peer, box, 10, peerCount);
    double once = 0, least = 1e30;
    for (int k = 0; k < kSelections; ++k) {
      const double start = CpuSeconds();
      DMCLRT(set, 1, 0, tab);
      KVSVOL("Include", box, set, 1, 0);
      bool complement = false;
      DMGTYP(set, 1, 0, tab, complement, count);
      const double seconds = CpuSeconds() - start;
      if (k == 0) {
        once = seconds;
      } else {
        least = std::min(least, seconds);
      }
    }
    peerSeconds = std::min(peerSeconds, PeerSeconds(peer, box, 10, peerCount));
    state.SetIterationTime(once);
    first.push_back(once);
    later.push_back(least);
    peerTimes.push_back(peerSeconds);
    firstRatio.push_back(once / peerSeconds);
    laterRatio.push_back(least / peerSeconds);
  }
  const Spread f = SpreadOf(first), l = SpreadOf(later), p = SpreadOf(peerTimes);
  const Spread fr = SpreadOf(firstRatio), lr = SpreadOf(laterRatio);
  std::printf("\nSELECT ELEMENTS by box, %d of %d elements chosen (the peer %zu), processor time, %zu rounds\n", count,
              kNx * kNy, peerCount, first.size());
  std::printf("(medians of the rounds, the least and the greatest in brackets):\n");
  std::printf("  the first selection of the file %.1f ms (%.1f to %.1f)\n", 1e3 * f.median, 1e3 * f.least,
              1e3 * f.greatest);
  std::printf("  later ones %.2f ms (%.2f to %.2f; each round's least)\n", 1e3 * l.median, 1e3 * l.least,
              1e3 * l.greatest);
  std::printf("  plain loop over in-memory arrays %.3f ms (%.3f to %.3f; each round's least)\n", 1e3 * p.median,
              1e3 * p.least, 1e3 * p.greatest);
  std::printf("  selection / loop of the same round: first %.1f (%.1f to %.1f), later %.1f (%.1f to %.1f)\n", fr.median,
              fr.least, fr.greatest, lr.median, lr.least, lr.greatest);
  state.counters["selected"] = count;
  state.counters["elements"] = kNx * kNy;
  state.counters["ratio_first_over_loop"] = fr.median;
  state.counters["ratio_later_over_loop"] = lr.median;
}
BENCHMARK(BM_BoxSelection)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kRounds);

}  // namespace
