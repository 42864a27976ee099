// RUN FATIGUE-CHECK through the real program on a results file several
// times larger than the results engine's buffer pool (8 MB of words): a
// panel of 50 x 25 plate shells and its webs (1,650 shells, about 104 MB,
// written by korvel_resgen --panel), beside its peer in the same run, the
// same check of the bundled example's 360 shells (24 MB, a file whose
// blocks the pool's hashing table tells apart without sharing a slot).
// Each model is made once (FILE OPEN, FILE TRANSFER, the wave directions);
// then three runs of each, alternately, and a run that only opens and
// closes the model. Printed: the processor seconds per element of each
// (less the open and close, the least of the three), and the ratio large /
// bundled: the cost of an element no longer grows with the file once the
// pool's look-up finds a block whose slot is shared by its own entry
// instead of walking the file's chain of buffers.
//
// With KORVEL_FORMER_PROGRAM naming a former build of the program, it runs
// the same checks too, and the benchmark prints whether both printed the
// same table of the highest usage factors.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/program_run.h"

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
  double cpu = 0.0;
  int code = -1;
  std::string out;
};

fs::path Root() { return korvel::bench::BenchRoot("korvel_pool_bench"); }

using korvel::bench::Quoted;

ProgramRun Korvel(const std::string& program, const fs::path& folder, const char* status, const std::string& commands) {
  ProgramRun r;
  const korvel::bench::ProgramRun run = korvel::bench::RunKorvel(program, folder, "EXA", status, commands);
  r.cpu = run.cpu;
  r.code = run.code;
  r.out = korvel::bench::ReadAll(folder / "out.txt");
  return r;
}

// The table of the highest usage factors a run prints (its rows of '|').
std::string UsageTable(const std::string& out) {
  std::istringstream in(out);
  std::string line, table;
  while (std::getline(in, line))
    if (line.find('|') != std::string::npos) table += line + "\n";
  return table;
}

struct Case {
  std::string name;
  fs::path folder, results;  // the results file: folder and base name
  int elements = 0;
  double least = 1e30, open = 1e30;
  std::string table;
};

bool MakeModel(const std::string& program, Case& c) {
  fs::remove(c.folder / "EXA.MOD");
  std::string commands = "FILE OPEN " + Quoted(c.results.parent_path().string() + "/") + " " +
                         Quoted(c.results.filename().string()) + " VKB\nFILE TRANSFER 1 " +
                         Quoted(c.results.filename().string()) +
                         " 'LOADS' 'Pool'\nSELECT ELEMENTS DEFAULT INCLUDE ALL\n";
  for (const char* d : {"0", "90"}) {
    commands += std::string("ASSIGN WAVE-DIRECTION-PROBABILITY ") + d + " 0.5\n";
    commands += std::string("ASSIGN WAVE-STATISTICS ") + d + " YTX-WW\n";
  }
  commands += "FILE EXIT\n";
  if (Korvel(program, c.folder, "NEW", commands).code != 0) return false;
  fs::copy_file(c.folder / "EXA.MOD", c.folder / "MADE.MOD", fs::copy_options::overwrite_existing);
  return true;
}

bool Check(const std::string& program, Case& c, bool keep) {
  fs::copy_file(c.folder / "MADE.MOD", c.folder / "EXA.MOD", fs::copy_options::overwrite_existing);
  const ProgramRun r =
      Korvel(program, c.folder, "OLD", "RUN FATIGUE-CHECK 'P1' 'Pool' ELEMENT-FATIGUE-CHECK NO\nFILE EXIT\n");
  if (r.code != 0 || r.out.find("Run P1 completed.") == std::string::npos) return false;
  if (keep) {
    c.least = std::min(c.least, r.cpu);
    c.table = UsageTable(r.out);
  }
  fs::copy_file(c.folder / "MADE.MOD", c.folder / "EXA.MOD", fs::copy_options::overwrite_existing);
  c.open = std::min(c.open, Korvel(program, c.folder, "OLD", "FILE EXIT\n").cpu);
  return true;
}

void BM_FatigueRunLargerThanPool(benchmark::State& state) {
  const fs::path root = Root();
  fs::remove_all(root);
  std::vector<Case> cases(2);
  const auto set = [](Case& c, const char* name, const fs::path& folder, const fs::path& results, int elements) {
    c.name = name;
    c.folder = folder;
    c.results = results;
    c.elements = elements;
  };
  set(cases[0], "1,650 shells, 104 MB", root / "large", root / "large" / "LARGE", 1650);
  set(cases[1], "bundled 360 shells, 24 MB", root / "bundled", fs::path(KORVEL_EXAMPLE_DIR) / "PANEL", 360);
  for (Case& c : cases) fs::create_directories(c.folder);
  if (korvel::bench::RunShell(cases[0].folder, Quoted(KORVEL_RESGEN) + " --panel 50 25 LARGE.VKB > out.txt 2>&1")
          .code != 0) {
    state.SkipWithError("the large results file could not be written");
    return;
  }
  const char* former = std::getenv("KORVEL_FORMER_PROGRAM");
  for (auto _ : state) {
    for (Case& c : cases) {
      if (!MakeModel(KORVEL_PROGRAM, c)) {
        state.SkipWithError(("the model of " + c.name + " could not be made").c_str());
        return;
      }
    }
    for (int k = 0; k < 3; ++k) {
      for (Case& c : cases) {
        if (!Check(KORVEL_PROGRAM, c, true)) {
          state.SkipWithError(("the run on " + c.name + " did not complete").c_str());
          return;
        }
      }
    }
    std::printf("\nRUN FATIGUE-CHECK, processor seconds per element (less open/close, the least of 3):\n");
    for (const Case& c : cases)
      std::printf("  %-28s %8.3f ms  (run %.3f s, open/close %.3f s)\n", c.name.c_str(),
                  1e3 * (c.least - c.open) / c.elements, c.least, c.open);
    const double large = (cases[0].least - cases[0].open) / cases[0].elements;
    const double bundled = (cases[1].least - cases[1].open) / cases[1].elements;
    std::printf("  large / bundled, per element: %.2f\n", large / bundled);
    state.counters["large_over_bundled"] = large / bundled;
    if (former != nullptr && *former != '\0') {
      for (Case& c : cases) {
        Case f = c;
        f.least = f.open = 1e30;
        f.table.clear();
        if (!MakeModel(former, f) || !Check(former, f, true) || !Check(former, f, true) || !Check(former, f, true)) {
          std::printf("  the former program did not run on %s\n", c.name.c_str());
          continue;
        }
        std::printf("  former program on %s: %.3f ms per element; the same usage factors printed: %s\n", c.name.c_str(),
                    1e3 * (f.least - f.open) / c.elements, f.table == c.table ? "yes" : "NO");
      }
    }
  }
  fs::remove_all(root);
}
BENCHMARK(BM_FatigueRunLargerThanPool)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
