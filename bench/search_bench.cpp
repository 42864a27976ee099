// Locating points in the finite-element model of a results file: the
// element search of the hot-spot commands over the bundled example (360
// shells) and over korvel_resgen's benchmark model (10^5 four-node shells).
// Each point is made inside a random element at random natural coordinates
// (KVHXYZ), then searched for in the whole model (the selection search of
// a hot spot given without its element) and in its own element (a hot spot
// given with its element). Reports microseconds per point; the selection
// search reads every element's record from the results file, which is where
// its time goes.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/results_open.h"
#include "foundation/text/chars.h"
#include "foundation/utility/units.h"
#include "hotspot/search.h"
#include "resfile/records/gres.h"
#include "resfile/records/records.h"
#include "resfile/storage/engine_state.h"
#include "resfile/storage/storage.h"

namespace {

using namespace korvel;

std::filesystem::path Folder() { return std::filesystem::temp_directory_path() / "korvel_bench_search"; }

// The model being searched: its element count and the iterator over all of
// its elements that stands for the element selection.
int& Elements() {
  static int n = 0;
  return n;
}
int& Cursor() {
  static int c = 0;
  return c;
}
void NextOfAll(int& IADR, int& IELNO, int& STATUS) {
  STATUS = 0;
  if (Cursor() >= Elements()) {
    IADR = -1;
    return;
  }
  IELNO = ++Cursor();
  IADR = IELNO;
}
int FirstSuperelement(int& STATUS) {
  STATUS = 0;
  return 1;
}

// Writes NAME with korvel_resgen (ARGS before it) and opens it as results
// file 1 with its superelement selected; false on failure.
bool OpenModel(const std::string& args, const std::string& name) {
  std::filesystem::create_directories(Folder());
  const std::filesystem::path file = Folder() / name;
  const std::string command = std::string("\"") + KORVEL_RESGEN + "\" " + args + " \"" + file.string() + "\" > \"" +
                              (Folder() / "resgen.txt").string() + "\" 2>&1";
  if (std::system(command.c_str()) != 0) return false;
  std::int32_t ierr = 0;
  CLOS73(0, ierr);
  ResetRecordLayerState();
  ResetStorageEngineState();
  UnitClose(41);
  if (!bench::OpenResultsFile((Folder() / "engine.prt").string(), file.string())) return false;
  std::int32_t count = 0, nref = 0;
  std::array<std::int32_t, 3> sizes{};
  GNRC73("GELMNT1", count, sizes, nref, ierr);
  Elements() = sizes[0];
  SetSearchHooks({&NextOfAll, &FirstSuperelement});
  return ierr == 0 && Elements() > 0;
}

struct Point {
  int element;
  std::array<double, 3> xyz;
};

// COUNT points, each inside a random element of the open model.
std::vector<Point> PointsInside(int count) {
  std::mt19937 rng(20261216);
  std::uniform_int_distribution<int> element(1, Elements());
  std::uniform_real_distribution<double> natural(-0.9, 0.9);
  std::vector<Point> points;
  for (int i = 0; i < count; ++i) {
    Point p{element(rng), {}};
    int st = 0;
    KVHXYZ(p.element, std::array<double, 4>{natural(rng), natural(rng), 0.0, 0.0}, p.xyz, st);
    if (st == 0) points.push_back(p);
  }
  return points;
}

// Searches every point; MODE 0 the whole model, 1 the point's own element.
// Counts the points found in an element.
int Locate(const std::vector<Point>& points, int mode) {
  int found = 0;
  std::array<std::int32_t, 16> list{};
  std::array<double, 4> xn{}, xit{};
  std::array<double, 3> ep{};
  std::array<double, 8> w{};
  ClosestElement close{};
  for (const Point& p : points) {
    Cursor() = 0;
    int m = mode, st = 0;
    bool outside = false, notconv = false;
    KVSMEL("Id-hot", 0.001, p.xyz, p.element, m, 0, list, xn, xit, ep, w, close, outside, notconv, st);
    if (st == 0 && list[0] >= 1) ++found;
  }
  return found;
}

void Run(benchmark::State& state, const std::string& args, const std::string& name, int points, int mode) {
  if (!OpenModel(args, name)) {
    state.SkipWithError("the model could not be written or opened");
    return;
  }
  const std::vector<Point> work = PointsInside(points);
  int found = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    found = Locate(work, mode);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["elements"] = Elements();
  state.counters["points"] = static_cast<double>(work.size());
  state.counters["found"] = found;
  state.counters["us_per_point"] = work.empty() ? 0.0 : seconds * 1e6 / static_cast<double>(work.size());
}

void BM_ExampleWholeModel(benchmark::State& s) { Run(s, "", "PANEL.VKB", 10000, 0); }
void BM_ExampleGivenElement(benchmark::State& s) { Run(s, "", "PANEL.VKB", 10000, 1); }
void BM_BenchModelGivenElement(benchmark::State& s) { Run(s, "--bench", "BENCH.VKB", 10000, 1); }
// The selection search reads all 10^5 element records per point: a few
// points show its cost per point.
void BM_BenchModelWholeModel(benchmark::State& s) { Run(s, "--bench", "BENCH.VKB", 20, 0); }

BENCHMARK(BM_ExampleWholeModel)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExampleGivenElement)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BenchModelGivenElement)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BenchModelWholeModel)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
