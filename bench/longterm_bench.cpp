// CHANGE LONG-TERM-RESPONSE through the real program on a realistic
// environment: 12 wave directions of probability 1/12, each with a scatter
// diagram of 14 Hs by 16 Tz classes (224 sea states, 16 spectra), and a
// response variable of 60 frequencies in each of the 12 directions. The
// measured case spreads every sea state with a cos^2 function over the 12
// directions; its peer in the same run is the same command on long-crested
// seas (no spreading), so the ratio printed is the cost of the spreading.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "envfat/funtab.h"
#include "envfat/wavestat.h"
#include "qb/src/dynarray.h"
#include "qb/src/keylookup.h"
#include "respstat/matrices.h"
#include "tests/session/opened_model.h"

namespace {

std::filesystem::path Folder() { return std::filesystem::temp_directory_path() / "korvel_bench_longterm"; }

// Runs a program in a child process with its output in the file OUT, and waits for it. True only
// for a normal exit with code 0; a signal, a failed start (127) or a failed wait gives false.
bool Run(std::vector<std::string> args, const std::string& out) {
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    // Done in the child, so the benchmark's own directory stays as it was and OUT is a name within
    // the folder. _exit leaves without flushing stdio buffers copied from the parent, which would
    // print their text twice.
    if (chdir(Folder().c_str()) != 0) _exit(127);
    // stderr is opened for appending so that it does not cut off what stdout wrote to the same
    // file. With stdin on /dev/null the program cannot wait for a terminal.
    if (std::freopen(out.c_str(), "w", stdout) == nullptr || std::freopen(out.c_str(), "a", stderr) == nullptr ||
        std::freopen("/dev/null", "r", stdin) == nullptr)
      _exit(127);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    // execv finds the end of the arguments by this null pointer. The others point into args, which
    // lives until the program is replaced.
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool Korvel(const std::string& model, const std::string& status, const std::string& commands) {
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the program starts. Each call overwrites the same file, so calls must not overlap.
  std::ofstream(Folder() / "cmd.jnl") << commands << "FILE EXIT\n";
  return Run({KORVEL_PROGRAM, "/INTERFACE=LINE", "/PREFIX= ", "/NAME=" + model, "/STATUS=" + status,
              "/COMMAND-FILE=cmd.jnl", "/FORCED-EXIT=ON", "/MENUFILE=respstat.mnu"},
             model + ".txt");
}

std::string Directions() {
  std::string d = "(";
  for (int k = 0; k < 12; ++k) d += " " + std::to_string(30 * k);
  return d + " )";
}

// The model MODEL with the variable R and the environment; SPREAD the
// spreading function of every sea state ("NONE" for long-crested seas).
bool MakeModel(const std::string& model, const std::string& spread) {
  std::ostringstream tf;
  tf << "CREATE RESPONSE-VARIABLE R 'Bench' USER-SPECIFIED ZERO-SPEED 0 (";
  for (int k = 0; k < 12; ++k) {
    for (int i = 0; i < 60; ++i) {
      // Frequencies run from 0.1 to 0.1 + 0.03 * 59 = 1.87, inside the range 0.1 to 1.9 defined
      // below.
      const double w = 0.1 + 0.03 * i, dir = 30.0 * k;
      // The peak is at w = 0.7 (i = 20): 1.5 for direction 0 and 0.5 for direction 180.
      const double amp = (1.0 + 0.5 * std::cos(dir * 3.14159265 / 180)) / (1 + std::pow(w - 0.7, 2) * 10);
      tf << "\n  " << dir << " " << w << " " << amp << " " << 0.1 * amp;
    }
  }
  tf << "\n)\nDEFINE FREQUENCY-RANGE 0.1 1.9\n";
  // The child has to create the model and exit before the same file is opened in this process
  // below.
  if (!Korvel(model, "NEW", tf.str())) return false;
  using namespace korvel;
  sessiontest::OpenedModel m((Folder() / (model + ".MOD")).string());
  if (m.status() != 0) return false;
  ZuEnsureShape("PDPM1", "WAV-SHA-PM");
  std::vector<float> hs, tz, prb;
  double total = 0;
  for (int i = 0; i < 14; ++i) {
    for (int j = 0; j < 16; ++j) {
      hs.push_back(0.5f + 1.0f * i);
      tz.push_back(3.5f + 1.0f * j);
      // A bell around Hs 2.5 and Tz 8.0 over classes from 0.5 to 13.5 and 3.5 to 18.5; dividing by
      // the total below makes the 224 probabilities add up to 1, but for rounding.
      const double p = std::exp(-std::pow((hs.back() - 2.5) / 2.0, 2) - std::pow((tz.back() - 8.0) / 3.0, 2));
      prb.push_back(static_cast<float>(p));
      total += p;
    }
  }
  for (float& p : prb) p = static_cast<float>(p / total);
  int st = 0;
  ZuStoreScatter("SCAT", "Bench scatter", static_cast<int>(hs.size()), hs, tz, prb, 1.0f, st);
  if (st != 0) return false;
  const WstFields wf = ZuWstFields();
  const int rec = ZuFindWst("SCAT");
  std::string spr;
  // One name for each sea state, end to end in cells of eight characters, the length passed to
  // DEDYAC.
  for (size_t i = 0; i < hs.size(); ++i) spr += std::string(Chars<8>(spread).view());
  int n = static_cast<int>(hs.size());
  DEDYAC(JPUT, wf.tab, rec, wf.spr, 1, n, std::span<char>(spr), 8);
  // The name goes to the sea states in either case; the function behind it is defined only for the
  // spread model, with exponent 2.
  if (spread != "NONE") {
    Chars<16> type("WAV-SPR-COS");
    Chars<216> text("cos^2");
    std::array<int32_t, 2> scl{1, 1};
    std::array<float, 1> par{2.0f};
    int npar = 1;
    ZUAFUN("PUT", spread, type.span(), text.span(), scl, npar, par, st);
  }
  int tab = 0, fdir = 0, fprb = 0, fsta = 0, kind = 0;
  QBGTID("FWD.DIR", tab, fdir, kind, st);
  QBGTID("FWD.PRB", tab, fprb, kind, st);
  QBGTID("FWD.STA", tab, fsta, kind, st);
  for (int k = 0; k < 12; ++k) {
    int pos = 0, r = JNOADR;
    QBKIN1(tab, fdir, FwdKey(30.0f * k), pos, r);
    // The directions here must be those of the response variable above, multiples of 30; one
    // without a record fails the whole model.
    if (r == JNOADR) return false;
    float p = 1.0f / 12.0f;
    QBFR1(JPUT, tab, r, fprb, p);
    Chars<8> sta("SCAT");
    int len = 8;
    QBFC1(JPUT, tab, r, fsta, sta.span(), len);
  }
  return true;
}

bool Setup() {
  // The static runs the setup once per process and keeps its result, so after a failure the later
  // benchmarks skip at once instead of trying again.
  static const bool made = [] {
    std::filesystem::remove_all(Folder());
    std::filesystem::create_directories(Folder());
    // The child runs in the folder and is given the menu file by its bare name.
    std::filesystem::copy_file(std::filesystem::path(KORVEL_PROGRAM).parent_path() / "respstat.mnu",
                               Folder() / "respstat.mnu");
    if (!MakeModel("SHORT", "COS2") || !MakeModel("LONG", "NONE")) return false;
    // The first result, which every iteration computes again by CHANGE.
    const std::string create = "CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE R " + Directions() + "\n";
    return Korvel("SHORT", "OLD", create) && Korvel("LONG", "OLD", create);
  }();
  return made;
}

// Shared by the calls of Change, so that the second model to finish finds the time of the first.
std::map<std::string, double>& Seconds() {
  static std::map<std::string, double> s;
  return s;
}

// The same program run on the same model without a command: its start and
// exit, which both timed cases include.
void BM_LongTermResponse_ProgramAlone(benchmark::State& state) {
  if (!Setup()) {
    state.SkipWithError("the bench models could not be made");
    return;
  }
  double total = 0;
  int runs = 0;
  for (auto _ : state) {
    // Wall time around the whole call: writing the command file, starting the program, its work
    // and its exit.
    const auto t0 = std::chrono::steady_clock::now();
    if (!Korvel("LONG", "OLD", "")) {
      state.SkipWithError("the program failed");
      return;
    }
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++runs;
  }
  state.counters["seconds"] = total / std::max(runs, 1);
}
BENCHMARK(BM_LongTermResponse_ProgramAlone)->Unit(benchmark::kSecond)->Iterations(3);

void Change(benchmark::State& state, const std::string& model) {
  if (!Setup()) {
    state.SkipWithError("the bench models could not be made (see the .txt files in the bench folder)");
    return;
  }
  const std::string change = "CHANGE LONG-TERM-RESPONSE RESPONSE-VARIABLE R " + Directions() + "\n";
  double total = 0;
  int runs = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    // Each iteration opens the model as the one before left it; CHANGE needs the response that
    // Setup created.
    if (!Korvel(model, "OLD", change)) {
      state.SkipWithError("CHANGE LONG-TERM-RESPONSE failed");
      return;
    }
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++runs;
  }
  Seconds()[model] = total / std::max(runs, 1);
  state.counters["seconds"] = Seconds()[model];
  // True only once both models are timed, so a filtered run of one gives no ratio. Program start
  // and exit are in both times and pull the ratio toward 1: 5 s against 3 s gives 1.67, though
  // with 1 s of start and exit the work itself is 4 to 2.
  if (Seconds().count("SHORT") && Seconds().count("LONG")) {
    const double ratio = Seconds()["SHORT"] / Seconds()["LONG"];
    state.counters["spread_to_long_crested"] = ratio;
    std::printf("long-term response: cos^2 spreading %.3f s, long-crested peer %.3f s, ratio %.2f\n",
                Seconds()["SHORT"], Seconds()["LONG"], ratio);
  }
}

void BM_LongTermResponse_LongCrestedPeer(benchmark::State& state) { Change(state, "LONG"); }
// Registered before the spread case, so in the usual order the ratio appears with that one.
BENCHMARK(BM_LongTermResponse_LongCrestedPeer)->Unit(benchmark::kSecond)->Iterations(3);

void BM_LongTermResponse_CosineSpreading(benchmark::State& state) { Change(state, "SHORT"); }
BENCHMARK(BM_LongTermResponse_CosineSpreading)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace
