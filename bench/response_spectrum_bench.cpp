// CREATE RESPONSE-SPECTRUM through the real program with the response
// statistics' menu: a model made once (a user-specified heave transfer
// function of 40 or 160 frequencies at one or twelve headings, zero speed,
// and a JONSWAP sea), then, on a copy of it each time, three runs of a
// command file of 300 or 3000 CREATE RESPONSE-SPECTRUM HEAVE <heading> JON
// NONE (the headings in turn) and three that only open and close the model:
// each command's dialog fills its lists from a function table that grows by
// one spectrum a command. Printed: the processor microseconds per spectrum (the least run
// less the least open and close, over the spectra), and, in the same run,
// its peer: the same spectra made all at once by numpy
// (bench/response_spectrum_peer.py, /usr/bin/python3, one thread, its
// processor time) from the sea and the transfer function the program
// stored: |H(w)|^2 S(w) on the sea's frequencies and its moments, with the
// ratio program / peer and the
// largest relative difference of the first spectrum's ordinates and
// moments. With KORVEL_FORMER_PROGRAM naming a former build, its runs are
// timed too, and its printed output and stored spectra compared with this
// one's, word by word. With KORVEL_RESPONSE_SPECTRUM_BENCH_KEEP set, the
// models and files are left in the benchmark's folder (for a profile).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "envfat/funtab.h"
#include "respstat/accessors.h"
#include "tests/session/opened_model.h"
#include "bench/program_run.h"

namespace {

namespace fs = std::filesystem;

fs::path Root() { return korvel::bench::BenchRoot("korvel_response_spectrum_bench"); }

using korvel::bench::Quoted;

using korvel::bench::ShellSeconds;

// The processor seconds of PROGRAM run on COMMANDS; negative on failure.
double Korvel(const std::string& program, const fs::path& folder, const char* status, const std::string& commands) {
  const korvel::bench::ProgramRun r =
      korvel::bench::RunKorvel(program, folder, "RS", status, commands, " /MENUFILE=respstat.mnu");
  return r.code == 0 ? r.cpu : -1.0;
}

// The headings of the transfer function, 30 degrees apart from head seas.
int Heading(int k) { return 30 * k; }

// The transfer function: a heave-like modulus over 0.05 .. 4.0 rad/s with
// a small imaginary part (0.05 rad/s on, 4.0 / FREQUENCIES apart), at zero
// speed, a little smaller away from head seas; FREQUENCIES at each of
// HEADINGS headings, one a line (a line holds at most 999 characters).
std::string MakeCommands(int frequencies, int headings) {
  std::string tf = "CREATE RESPONSE-VARIABLE HEAVE 'Heave' USER-SPECIFIED ZERO-SPEED 0 (";
  char item[96];
  const double step = 4.0 / frequencies;
  for (int h = 0; h < headings; ++h) {
    const double scale = 1.0 - 0.2 * std::sin(0.5 * Heading(h) * 3.14159265358979 / 180.0);
    for (int i = 0; i < frequencies; ++i) {
      const double w = 0.05 + step * i;
      std::snprintf(item, sizeof item, "\n %d %.4f %.5f %.5f", Heading(h), w, scale / (1.0 + 0.8 * w * w * w * w),
                    0.02 * w);
      tf += item;
    }
  }
  return tf + "\n )\nCREATE WAVE-SPECTRUM JON 'North Sea' JONSWAP SINGLE HS-TZ 2 8 3.3 0.07 0.09\nFILE EXIT\n";
}

// COUNT spectra, the headings in turn.
std::string Spectra(int count, int headings) {
  std::string commands;
  for (int k = 0; k < count; ++k)
    // A heading written whole: "30" would abbreviate 30.0 and 300.0 alike.
    commands += "CREATE RESPONSE-SPECTRUM HEAVE " +
                (k % headings == 0 ? std::string("0") : std::to_string(Heading(k % headings)) + ".0") + " JON NONE\n";
  return commands + "FILE EXIT\n";
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The printed output without the lines that carry clock times.
std::string Printed(const fs::path& folder) {
  std::istringstream in(ReadText(folder / "out.txt") + ReadText(folder / "err.txt"));
  std::string kept;
  for (std::string line; std::getline(in, line);) {
    if (line.find("Access time") != std::string::npos || line.find("%)") != std::string::npos) continue;
    kept += line + '\n';
  }
  return kept;
}

struct Function {
  bool found = false;
  std::vector<float> par, x, y;
  bool operator==(const Function&) const = default;
};

Function ReadFunction(std::string_view name) {
  Function f;
  if (!korvel::ZUEXIS("FUN.NAM", "", name)) return f;
  korvel::Chars<16> type;
  korvel::Chars<216> text;
  std::array<int32_t, 2> scl{};
  std::array<float, 10> par{};
  int npar = 10, st = 0;
  korvel::ZUAFUN("GET", name, type.span(), text.span(), scl, npar, par, st);
  if (st != 0) return f;
  f.found = true;
  f.par.assign(par.begin(), par.begin() + npar);
  std::array<float, 201> x{}, y{};
  int n = 0;
  korvel::ZUGFUA(name, n, x, y, st);
  f.x.assign(x.begin(), x.begin() + n);
  f.y.assign(y.begin(), y.begin() + n);
  return f;
}

// What a run stored: the sea, the transfer function (its frequencies, and
// the real and imaginary parts of each heading one after another) and every
// spectrum.
struct Stored {
  Function sea;
  std::vector<float> f, re, im;
  std::vector<Function> spectra;
  bool ok = false;
};

Stored ReadStored(const fs::path& model, int count, int headings) {
  Stored s;
  const fs::path copy = model.parent_path() / "READ.MOD";
  fs::copy_file(model, copy, fs::copy_options::overwrite_existing);
  korvel::sessiontest::OpenedModel m(copy.string());
  if (m.status() != 0) return s;
  s.sea = ReadFunction("JON");
  for (int k = 1; k <= count; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "INRS%4d", k);
    s.spectra.push_back(ReadFunction(name));
  }
  for (int h = 0; h < headings; ++h) {
    std::array<float, 201> f{}, re{}, im{};
    int n = 0, st = 0;
    korvel::GETTRD("HEAVE", static_cast<float>(Heading(h)), 0.0f, n, f, re, im, st);
    if (st != 0 || n <= 0 || (h > 0 && static_cast<std::size_t>(n) != s.f.size())) return s;
    if (h == 0) s.f.assign(f.begin(), f.begin() + n);
    s.re.insert(s.re.end(), re.begin(), re.begin() + n);
    s.im.insert(s.im.end(), im.begin(), im.begin() + n);
  }
  s.ok = s.sea.found && std::all_of(s.spectra.begin(), s.spectra.end(), [](const Function& g) { return g.found; });
  return s;
}

struct Timed {
  double run = 1e30, open = 1e30;
  Stored stored;
  std::string printed;
  bool ok = false;
};

Timed RunProgram(const std::string& program, const fs::path& folder, int count, int frequencies, int headings) {
  Timed t;
  fs::remove(folder / "RS.MOD");
  if (Korvel(program, folder, "NEW", MakeCommands(frequencies, headings)) < 0) return t;
  fs::copy_file(folder / "RS.MOD", folder / "MADE.MOD", fs::copy_options::overwrite_existing);
  for (int k = 0; k < 3; ++k) {
    fs::copy_file(folder / "MADE.MOD", folder / "RS.MOD", fs::copy_options::overwrite_existing);
    const double run = Korvel(program, folder, "OLD", Spectra(count, headings));
    if (run < 0) return t;
    t.run = std::min(t.run, run);
    if (k == 0) {
      t.printed = Printed(folder);
      t.stored = ReadStored(folder / "RS.MOD", count, headings);
      if (!t.stored.ok) return t;
    }
    fs::copy_file(folder / "MADE.MOD", folder / "RS.MOD", fs::copy_options::overwrite_existing);
    t.open = std::min(t.open, Korvel(program, folder, "OLD", "FILE EXIT\n"));
  }
  t.ok = true;
  return t;
}

void Write(const fs::path& path, const std::vector<float>& v) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size() * sizeof(float)));
}

// The peer's least seconds for the spectra and its first spectrum (the
// ordinates, then m0, m1, m2, m4, Hs and Tz); negative when it did not run.
double RunPeer(const fs::path& folder, const Stored& s, int count, int headings, std::vector<float>& spectrum) {
  Write(folder / "sea_w.f32", s.sea.x);
  Write(folder / "sea_s.f32", s.sea.y);
  Write(folder / "tf_f.f32", s.f);
  Write(folder / "tf_re.f32", s.re);
  Write(folder / "tf_im.f32", s.im);
  if (ShellSeconds(folder, std::string("/usr/bin/python3 ") + KORVEL_RESPONSE_SPECTRUM_PEER + " . " +
                               std::to_string(count) + " " + std::to_string(headings) + " > peer.txt 2>&1") < 0)
    return -1.0;
  std::ifstream in(folder / "spectrum.f32", std::ios::binary);
  spectrum.assign(s.sea.x.size() + 6, 0.0f);
  in.read(reinterpret_cast<char*>(spectrum.data()), static_cast<std::streamsize>(spectrum.size() * sizeof(float)));
  double seconds = -1.0;
  std::ifstream(folder / "seconds.txt") >> seconds;
  return in ? seconds : -1.0;
}

// The largest difference of the program's first spectrum from the peer's:
// the ordinates relative to the largest ordinate, the moments, height and
// period (PAR 2..7) each relative to itself.
double Difference(const Function& mine, const std::vector<float>& peer) {
  const std::size_t n = mine.y.size();
  if (peer.size() != n + 6 || mine.par.size() < 7) return 1e30;
  double largest = 0.0, worst = 0.0;
  for (std::size_t i = 0; i < n; ++i) largest = std::max(largest, std::fabs(static_cast<double>(peer[i])));
  for (std::size_t i = 0; i < n; ++i)
    worst = std::max(worst, std::fabs(static_cast<double>(mine.y[i]) - peer[i]) / std::max(largest, 1e-30));
  for (std::size_t k = 0; k < 6; ++k) {
    const double want = peer[n + k];
    worst = std::max(worst, std::fabs(mine.par[k + 1] - want) / std::max(std::fabs(want), 1e-30));
  }
  return worst;
}

bool Same(const Stored& a, const Stored& b) {
  return a.sea == b.sea && a.f == b.f && a.re == b.re && a.im == b.im && a.spectra == b.spectra;
}

void BM_CreateResponseSpectrum(benchmark::State& state) {
  const fs::path root = Root();
  fs::remove_all(root);
  const char* former = std::getenv("KORVEL_FORMER_PROGRAM");
  const int count = static_cast<int>(state.range(0)), frequencies = static_cast<int>(state.range(1)),
            headings = static_cast<int>(state.range(2));
  for (auto _ : state) {
    const fs::path folder = root / "now";
    fs::create_directories(folder);
    fs::copy_file(fs::path(KORVEL_PROGRAM).parent_path() / "respstat.mnu", folder / "respstat.mnu",
                  fs::copy_options::overwrite_existing);
    const Timed mine = RunProgram(KORVEL_PROGRAM, folder, count, frequencies, headings);
    if (!mine.ok) {
      const std::string out = ReadText(folder / "out.txt");
      std::printf("%s\n", out.substr(out.size() > 1500 ? out.size() - 1500 : 0).c_str());
      state.SkipWithError("the program's run did not complete");
      return;
    }
    const double perSpectrum = (mine.run - mine.open) / count;
    std::printf(
        "\nCREATE RESPONSE-SPECTRUM, %d spectra of %zu frequencies (a transfer function of %d frequencies at %d "
        "heading%s), processor time per spectrum:\n",
        count, mine.stored.sea.x.size(), frequencies, headings, headings == 1 ? "" : "s");
    std::printf("  program %8.1f us (run %.3f s, open/close %.3f s)", 1e6 * perSpectrum, mine.run, mine.open);
    std::vector<float> peer;
    const double peerSeconds = RunPeer(folder, mine.stored, count, headings, peer);
    if (peerSeconds > 0.0) {
      std::printf("; numpy peer %.2f us; program / peer %.1f; largest relative difference %.1e\n",
                  1e6 * peerSeconds / count, perSpectrum * count / peerSeconds,
                  Difference(mine.stored.spectra.front(), peer));
      state.counters["ratio"] = perSpectrum * count / peerSeconds;
    } else {
      std::printf("; the numpy peer did not run\n");
    }
    if (former != nullptr && *former != '\0') {
      const fs::path other = root / "former";
      fs::create_directories(other);
      fs::copy_file(folder / "respstat.mnu", other / "respstat.mnu", fs::copy_options::overwrite_existing);
      const Timed old = RunProgram(former, other, count, frequencies, headings);
      if (old.ok) {
        std::printf(
            "  former program %8.1f us per spectrum; the same output printed: %s; the same spectra "
            "stored: %s\n",
            1e6 * (old.run - old.open) / count, old.printed == mine.printed ? "yes" : "NO",
            Same(old.stored, mine.stored) ? "yes" : "NO");
      } else {
        std::printf("  the former program's run did not complete\n");
      }
    }
  }
  if (std::getenv("KORVEL_RESPONSE_SPECTRUM_BENCH_KEEP") == nullptr) fs::remove_all(root);
}
BENCHMARK(BM_CreateResponseSpectrum)
    ->Args({300, 40, 1})
    ->Args({3000, 40, 1})
    ->Args({3000, 40, 12})
    ->Args({3000, 160, 12})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
