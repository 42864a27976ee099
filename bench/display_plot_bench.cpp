// DISPLAY SUPERELEMENTS and PLOT to PostScript through the real program on
// the benchmark model of korvel_resgen at 10^4 (100 x 100) and 10^5
// (400 x 250) four-node shells, beside its peer in the same run: a minimal
// C PostScript writer of the same polygons (moveto, three linetos,
// closepath, stroke per polygon, the numbers formatted by hand into a
// buffer written in blocks).
//
// Each model is made once (FILE OPEN, FILE TRANSFER). Then five times, on
// a fresh copy of the model each: the program displays the superelement
// and plots it (DISPLAY SUPERELEMENTS, SET PLOT ON POSTSCRIPT, PLOT,
// FILE EXIT), and opens and closes the model alone (FILE EXIT); the
// display and plot cost the difference of the processor seconds of the two.
// The peer's polygons are those of the program's plot file, read back into
// page coordinates before its timer; it writes them five times. Printed:
// the median of five of each and the ratio program / peer.
//
// With KORVEL_FORMER_PROGRAM naming a former build of the program, it runs
// the same display and plot too, and the benchmark prints its figures and
// whether both wrote the same plot file (its creation date left out).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <ctime>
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

fs::path Root() { return korvel::bench::BenchRoot("korvel_display_plot_bench"); }

using korvel::bench::Quoted;

using korvel::bench::ProgramRun;

using korvel::bench::RunShell;

ProgramRun Korvel(const std::string& program, const fs::path& folder, const char* status, const std::string& commands) {
  return korvel::bench::RunKorvel(program, folder, "EXA", status, commands);
}

using korvel::bench::ReadAll;

// The plot file without its creation date.
std::string Undated(const std::string& ps) {
  std::istringstream in(ps);
  std::string line, out;
  while (std::getline(in, line))
    if (line.rfind("%%CreationDate", 0) != 0) out += line + "\n";
  return out;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

constexpr const char* kPlot = "DISPLAY SUPERELEMENTS\nSET PLOT ON POSTSCRIPT A4 'p_' 'BENCH'\nPLOT\nFILE EXIT\n";

// Runs of each side, the median taken.
constexpr int kRepeats = 5;

struct Figures {
  double display = 0.0;  // median of the runs, display and plot less open and close
  std::string ps;        // the plot file, undated
  bool ok = false;
};

Figures Measure(const std::string& program, const fs::path& folder) {
  Figures f;
  std::vector<double> plots, opens;
  for (int k = 0; k < kRepeats; ++k) {
    fs::copy_file(folder / "MADE.MOD", folder / "EXA.MOD", fs::copy_options::overwrite_existing);
    fs::remove(folder / "p_BENCH.PS");
    const ProgramRun p = Korvel(program, folder, "OLD", kPlot);
    if (p.code != 0 || !fs::exists(folder / "p_BENCH.PS")) return f;
    fs::copy_file(folder / "MADE.MOD", folder / "EXA.MOD", fs::copy_options::overwrite_existing);
    const ProgramRun o = Korvel(program, folder, "OLD", "FILE EXIT\n");
    if (o.code != 0) return f;
    plots.push_back(p.cpu);
    opens.push_back(o.cpu);
  }
  f.display = Median(plots) - Median(opens);
  f.ps = Undated(ReadAll(folder / "p_BENCH.PS"));
  f.ok = true;
  return f;
}

// The polygons of a plot file in page coordinates: a start point (VxS),
// then per polygon its relative steps (VxV from the pen, VxR after a
// relative move), each polygon's vertices in drawing order.
std::vector<std::array<float, 8>> Polygons(const std::string& ps) {
  std::vector<std::array<float, 8>> out;
  std::istringstream in(ps);
  std::string line;
  float px = 0, py = 0;
  std::vector<float> nums;
  while (std::getline(in, line)) {
    const std::size_t sp = line.rfind(' ');
    if (sp == std::string::npos) continue;
    const std::string op = line.substr(sp + 1);
    if (op != "VxS" && op != "VxV" && op != "VxR") continue;
    nums.clear();
    std::istringstream words(line.substr(0, sp));
    for (float v = 0; words >> v;) nums.push_back(v);
    if (op == "VxS") {
      if (nums.size() >= 2) px = nums[0], py = nums[1];
      continue;
    }
    // flag, pairs..., count [, move x, move y]
    const bool move = op == "VxR";
    if (nums.size() < (move ? 4u : 2u)) continue;
    const std::size_t countAt = nums.size() - (move ? 3 : 1);
    const auto count = static_cast<std::size_t>(nums[countAt]);
    if (count != 4 || countAt != 1 + 2 * count) continue;
    if (move) px += nums[countAt + 1], py += nums[countAt + 2];
    std::array<float, 8> poly{};
    for (std::size_t v = 0; v < 4; ++v) {
      poly[2 * v] = px;
      poly[2 * v + 1] = py;
      const std::size_t pair = 1 + 2 * (count - 1 - v);  // the stack's top is the first step
      px += nums[pair];
      py += nums[pair + 1];
    }
    out.push_back(poly);
  }
  return out;
}

// One coordinate with one decimal, rounded half away from zero, written
// at OUT; the end of what was written.
char* Decimal(char* out, float v) {
  long tenths = std::lround(static_cast<double>(v) * 10.0);
  if (tenths < 0) {
    *out++ = '-';
    tenths = -tenths;
  }
  char digits[24];
  int n = 0;
  digits[n++] = static_cast<char>('0' + tenths % 10);
  digits[n++] = '.';
  tenths /= 10;
  do {
    digits[n++] = static_cast<char>('0' + tenths % 10);
    tenths /= 10;
  } while (tenths != 0);
  while (n > 0) *out++ = digits[--n];
  return out;
}

char* Word(char* out, const char* word) {
  while (*word != '\0') *out++ = *word++;
  return out;
}

// The peer: writes the polygons as a PostScript page through a buffer of
// its own, the numbers formatted by hand; its processor seconds.
double Peer(const std::vector<std::array<float, 8>>& polygons, const fs::path& file) {
  const std::clock_t start = std::clock();
  std::FILE* f = std::fopen(file.c_str(), "w");
  if (f == nullptr) return 0.0;
  std::fputs("%!PS-Adobe-2.0\n%%Pages: 1\n%%Page: 1 1\n20 774 translate -90 rotate 0.24 0.24 scale\n", f);
  std::fputs("1.5 setlinewidth 1 0 0 setrgbcolor\n", f);
  std::vector<char> buffer(1 << 16);
  char* at = buffer.data();
  for (const auto& p : polygons) {
    if (at - buffer.data() > static_cast<std::ptrdiff_t>(buffer.size()) - 256) {
      std::fwrite(buffer.data(), 1, static_cast<std::size_t>(at - buffer.data()), f);
      at = buffer.data();
    }
    for (int v = 0; v < 4; ++v) {
      at = Decimal(at, p[2 * v]);
      *at++ = ' ';
      at = Decimal(at, p[2 * v + 1]);
      at = Word(at, v == 0 ? " moveto " : " lineto ");
    }
    at = Word(at, "closepath stroke\n");
  }
  std::fwrite(buffer.data(), 1, static_cast<std::size_t>(at - buffer.data()), f);
  std::fputs("showpage\n", f);
  std::fclose(f);
  return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

struct Size {
  const char* name;
  int nx, ny;
};

void BM_DisplayAndPlot(benchmark::State& state) {
  const fs::path root = Root();
  fs::remove_all(root);
  const char* former = std::getenv("KORVEL_FORMER_PROGRAM");
  const bool withFormer = former != nullptr && *former != '\0';
  for (auto _ : state) {
    std::printf("\nDISPLAY SUPERELEMENTS + PLOT to PostScript, processor seconds (median of %d):\n", kRepeats);
    std::printf("%9s %10s %10s %8s %12s %14s\n", "elements", "program", "peer", "ratio", "former", "same plot file");
    for (const Size& s : {Size{"10^4", 100, 100}, Size{"10^5", 400, 250}}) {
      const fs::path folder = root / s.name;
      fs::create_directories(folder);
      const std::string grid = std::to_string(s.nx) + " " + std::to_string(s.ny);
      if (RunShell(folder, Quoted(KORVEL_RESGEN) + " --grid " + grid + " BENCH.VKB > out.txt 2>&1").code != 0) {
        state.SkipWithError("the results file could not be written");
        return;
      }
      fs::remove(folder / "EXA.MOD");
      if (Korvel(KORVEL_PROGRAM, folder, "NEW",
                 "FILE OPEN ' ' 'BENCH' VKB\nFILE TRANSFER 1 'BENCH' 'LOADS' 'Benchmark loads'\nFILE EXIT\n")
              .code != 0) {
        state.SkipWithError("the model could not be made");
        return;
      }
      fs::copy_file(folder / "EXA.MOD", folder / "MADE.MOD", fs::copy_options::overwrite_existing);
      const Figures now = Measure(KORVEL_PROGRAM, folder);
      if (!now.ok) {
        state.SkipWithError("the display and plot did not run");
        return;
      }
      const std::vector<std::array<float, 8>> polygons = Polygons(now.ps);
      std::vector<double> peer;
      for (int k = 0; k < kRepeats; ++k) peer.push_back(Peer(polygons, folder / "peer.ps"));
      const double p = Median(peer);
      std::string formerText = "-", same = "-";
      if (withFormer) {
        const Figures old = Measure(former, folder);
        if (old.ok) {
          char t[32];
          std::snprintf(t, sizeof t, "%.3f", old.display);
          formerText = t;
          same = old.ps == now.ps ? "yes" : "NO";
        } else {
          formerText = "failed";
        }
      }
      std::printf("%9d %10.3f %10.3f %8.2f %12s %14s   (%zu polygons)\n", s.nx * s.ny, now.display, p, now.display / p,
                  formerText.c_str(), same.c_str(), polygons.size());
      state.counters[std::string("ratio_") + s.name] = now.display / p;
      fs::remove_all(folder);
    }
  }
  fs::remove_all(root);
}
BENCHMARK(BM_DisplayAndPlot)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
