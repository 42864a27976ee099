// RUN EQUATION through the real program with the response statistics' menu
// on the synthetic box barge of korvel_wamitgen, at 40 and at 160
// frequencies of 12 headings: the model made once (FILE READ of the WAMIT
// files, the barge's mass and restoring by CHANGE), then three runs of RUN
// EQUATION ALL-FREQUENCIES at every heading, each followed by one that only
// opens and closes the model. Printed: the processor microseconds per 6 x 6
// system (the median of the nine rounds' run less its open and close; the
// least run and open and close beside it), the ratio of 160 to 40 frequencies
// (1 when the run is linear in the number of frequencies), and, in the same
// run, its peer: the same systems built and solved by vectorised numpy
// (bench/equation_peer.py, /usr/bin/python3, one thread) from the
// generator's matrices and forces, with the ratio program / peer (beside it
// the peer that also checks each system's 1-norm condition number, as the
// program does, solving the inverse's unit columns with the forces; and the
// ratio of the program's figure to the peer's median, the statistic the
// program's figure is, where the peer's figure is its least) and the
// largest difference of the heading 0 motions, relative to the largest
// motion of each degree of freedom, with the motion and frequency where it
// is. Both solve from the values the files print (the program from the
// model FILE READ made of them, in single precision; the peer from the
// generator's copy of them, rounded to single and solved in double), so
// they differ by what single precision alone makes: beside it the peer's
// own elimination worked in single precision throughout, against its
// double-precision solve. Both come to a few 1e-5, in surge at the lowest
// frequencies, where surge has no restoring and the systems are least well
// conditioned. With KORVEL_FORMER_PROGRAM naming a former build, its
// runs are timed too and its motions compared with this one's, value by
// value. With KORVEL_EQUATION_BENCH_KEEP set, the models and files are
// left in the benchmark's folder (for a profile of one run).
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

#include "respstat/accessors.h"
#include "respstat/dirs.h"
#include "tests/support/barge_changes.h"
#include "tests/session/opened_model.h"
#include "tools/wamitgen/wamit_generator.h"
#include "bench/program_run.h"

namespace {

namespace fs = std::filesystem;

constexpr int kHeadings = 12;
// At 40 frequencies the runs differ from the open and close by a few
// milliseconds, and a single run on a shared machine wobbles by about one,
// its speed drifting over seconds: each of nine rounds times a run and an
// open and close one after the other, and the median of the rounds'
// differences is taken.
constexpr int kRounds = 9;

fs::path Root() { return korvel::bench::BenchRoot("korvel_equation_bench"); }

using korvel::bench::Quoted;

using korvel::bench::ShellSeconds;

// The processor seconds of PROGRAM run on COMMANDS; negative on failure.
double Korvel(const std::string& program, const fs::path& folder, const char* status, const std::string& commands) {
  const korvel::bench::ProgramRun r =
      korvel::bench::RunKorvel(program, folder, "BARGE", status, commands, " /MENUFILE=respstat.mnu");
  return r.code == 0 ? r.cpu : -1.0;
}

korvel::wamitgen::BargeSet Set(int frequencies) {
  korvel::wamitgen::BargeSet set;
  set.periods.clear();
  for (int i = 0; i < frequencies; ++i) set.periods.push_back(30.0 - 27.0 * i / (frequencies - 1));
  set.headings.clear();
  for (int h = 0; h < kHeadings; ++h) set.headings.push_back(30.0 * h);
  return set;
}

// The motions stored in the model: per degree of freedom, the frequencies
// and the (real, imaginary) pairs.
struct Motions {
  std::array<std::vector<float>, 6> frq, re, im;
};

bool ReadMotions(const fs::path& model, Motions& out) {
  korvel::sessiontest::OpenedModel m(model.string());
  if (m.status() != 0) return false;
  // The data sets' directories opened as the program opens them on an old
  // model, the body's made current.
  korvel::RsReopenDataSets(11);  // the unit OpenedModel opens the model on
  int st = 0;
  korvel::GETBDS("BODY1", st);
  if (st != 0) return false;
  static constexpr std::array<const char*, 6> kDof{"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH", "YAW"};
  for (std::size_t k = 0; k < 6; ++k) {
    std::vector<float> f(400), re(400), im(400);
    int n = 400;
    korvel::GETTRD(kDof[k], 0.0f, 0.0f, n, f, re, im, st);
    if (st != 0 || n <= 0) return false;
    f.resize(static_cast<std::size_t>(n));
    re.resize(static_cast<std::size_t>(n));
    im.resize(static_cast<std::size_t>(n));
    out.frq[k] = f;
    out.re[k] = re;
    out.im[k] = im;
  }
  return true;
}

struct Timed {
  double run = 1e30, open = 1e30;  // the least of the rounds
  double runs = 0.0;               // the median of the rounds' run less their open and close
  Motions motions;
  bool ok = false;
};

Timed RunProgram(const std::string& program, const fs::path& folder, const std::string& make) {
  Timed t;
  fs::remove(folder / "BARGE.MOD");
  if (Korvel(program, folder, "NEW", make) < 0) return t;
  fs::copy_file(folder / "BARGE.MOD", folder / "MADE.MOD", fs::copy_options::overwrite_existing);
  std::string commands;
  for (int h = 0; h < kHeadings; ++h) commands += "RUN EQUATION " + std::to_string(30 * h) + ".0 ALL-FREQUENCIES\n";
  std::vector<double> differences;
  for (int k = 0; k < kRounds; ++k) {
    fs::copy_file(folder / "MADE.MOD", folder / "BARGE.MOD", fs::copy_options::overwrite_existing);
    const double run = Korvel(program, folder, "OLD", commands + "FILE EXIT\n");
    if (run < 0) return t;
    t.run = std::min(t.run, run);
    if (k == 0 && !ReadMotions(folder / "BARGE.MOD", t.motions)) return t;
    fs::copy_file(folder / "MADE.MOD", folder / "BARGE.MOD", fs::copy_options::overwrite_existing);
    const double open = Korvel(program, folder, "OLD", "FILE EXIT\n");
    t.open = std::min(t.open, open);
    differences.push_back(run - open);
  }
  std::nth_element(differences.begin(), differences.begin() + kRounds / 2, differences.end());
  t.runs = differences[kRounds / 2];
  t.ok = true;
  return t;
}

void Write(const fs::path& path, const std::vector<float>& v) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size() * sizeof(float)));
}

// The peer's least seconds of the build and solve (and in CHECKED of the
// build and solve with the condition check the program makes, in MEDIAN
// the median seconds of the build and solve), and its motions (per
// frequency 6 real then 6 imaginary words), solved in double precision and
// (SINGLE) by its elimination in single precision; negative when it did not
// run.
double RunPeer(const fs::path& folder, const korvel::wamitgen::Barge& b, std::vector<float>& motion,
               std::vector<float>& single, double& checked, double& median) {
  const std::size_t nf = b.frequencies.size();
  std::vector<float> mass(b.mass.begin(), b.mass.end()), res(b.restoring.begin(), b.restoring.end()), added, damping,
      force, omega;
  for (std::size_t p = 0; p < nf; ++p) {
    added.insert(added.end(), b.added[p].begin(), b.added[p].end());
    damping.insert(damping.end(), b.damping[p].begin(), b.damping[p].end());
    omega.push_back(static_cast<float>(b.frequencies[p]));
  }
  for (std::size_t h = 0; h < kHeadings; ++h)
    for (std::size_t p = 0; p < nf; ++p) {
      const auto& f = b.force[p * kHeadings + h];
      for (const auto& c : f) force.push_back(static_cast<float>(c.real()));
      for (const auto& c : f) force.push_back(static_cast<float>(c.imag()));
    }
  Write(folder / "mass.f32", mass);
  Write(folder / "restoring.f32", res);
  Write(folder / "added.f32", added);
  Write(folder / "damping.f32", damping);
  Write(folder / "force.f32", force);
  Write(folder / "omega.f32", omega);
  if (ShellSeconds(folder, std::string("/usr/bin/python3 ") + KORVEL_EQUATION_PEER + " . " + std::to_string(nf) + " " +
                               std::to_string(kHeadings) + " > peer.txt 2>&1") < 0)
    return -1.0;
  std::ifstream in(folder / "motion.f32", std::ios::binary);
  motion.assign(12 * nf, 0.0f);
  in.read(reinterpret_cast<char*>(motion.data()), static_cast<std::streamsize>(motion.size() * sizeof(float)));
  single.assign(12 * nf, 0.0f);
  std::ifstream(folder / "motion_single.f32", std::ios::binary)
      .read(reinterpret_cast<char*>(single.data()), static_cast<std::streamsize>(single.size() * sizeof(float)));
  double seconds = -1.0;
  checked = -1.0;
  median = -1.0;
  std::ifstream(folder / "seconds.txt") >> seconds >> checked >> median;
  return in ? seconds : -1.0;
}

// The largest difference of the program's motions from the peer's, each
// relative to the largest motion of its degree of freedom, and where it
// is; the frequencies matched within 1e-4. A frequency of the peer's that
// the program did not store counts as a difference of 1.
struct Agreement {
  double worst = 0.0;
  std::size_t dof = 0;
  double frequency = 0.0;
};

Agreement Difference(const Motions& m, const korvel::wamitgen::Barge& b, const std::vector<float>& peer) {
  Agreement a;
  for (std::size_t k = 0; k < 6; ++k) {
    double largest = 0.0;
    for (std::size_t p = 0; p < b.frequencies.size(); ++p)
      largest = std::max(largest, std::hypot(double{peer[12 * p + k]}, double{peer[12 * p + 6 + k]}));
    if (largest == 0.0) continue;
    for (std::size_t p = 0; p < b.frequencies.size(); ++p) {
      const double pr = peer[12 * p + k], pi = peer[12 * p + 6 + k];
      double diff = largest;
      for (std::size_t i = 0; i < m.frq[k].size(); ++i)
        if (std::fabs(m.frq[k][i] - b.frequencies[p]) < 1e-4) diff = std::hypot(m.re[k][i] - pr, m.im[k][i] - pi);
      if (diff / largest > a.worst) a = {diff / largest, k, b.frequencies[p]};
    }
  }
  return a;
}

// The peer's motions (per frequency 6 real then 6 imaginary words) as
// stored motions.
Motions AsMotions(const korvel::wamitgen::Barge& b, const std::vector<float>& peer) {
  Motions m;
  for (std::size_t k = 0; k < 6; ++k)
    for (std::size_t p = 0; p < b.frequencies.size(); ++p) {
      m.frq[k].push_back(static_cast<float>(b.frequencies[p]));
      m.re[k].push_back(peer[12 * p + k]);
      m.im[k].push_back(peer[12 * p + 6 + k]);
    }
  return m;
}

bool Same(const Motions& a, const Motions& b) { return a.frq == b.frq && a.re == b.re && a.im == b.im; }

void BM_RunEquation(benchmark::State& state) {
  const fs::path root = Root();
  fs::remove_all(root);
  const char* former = std::getenv("KORVEL_FORMER_PROGRAM");
  const std::array<int, 2> sizes{40, 160};
  for (auto _ : state) {
    std::array<double, 2> perSystem{};
    std::printf("\nRUN EQUATION, one body, %d headings, processor time per 6 x 6 system:\n", kHeadings);
    for (std::size_t s = 0; s < sizes.size(); ++s) {
      const int nf = sizes[s];
      const fs::path folder = root / std::to_string(nf);
      fs::create_directories(folder);
      fs::copy_file(fs::path(KORVEL_PROGRAM).parent_path() / "respstat.mnu", folder / "respstat.mnu",
                    fs::copy_options::overwrite_existing);
      const korvel::wamitgen::BargeSet set = Set(nf);
      const korvel::wamitgen::Barge barge = korvel::wamitgen::MakeBarge(set);
      if (!korvel::wamitgen::WriteBargeSet(set, (folder / "barge").string())) {
        state.SkipWithError("the WAMIT files could not be written");
        return;
      }
      const std::string make =
          "FILE READ ' ' 'barge' WAMIT-OUTPUT\n" + korvel::sessiontest::BargeMatrixChanges(barge) + "FILE EXIT\n";
      const Timed mine = RunProgram(KORVEL_PROGRAM, folder, make);
      if (!mine.ok) {
        std::ifstream in(folder / "out.txt");
        std::ostringstream text;
        text << in.rdbuf();
        const std::string out = text.str();
        std::printf("%s\n", out.substr(out.size() > 1500 ? out.size() - 1500 : 0).c_str());
        state.SkipWithError("the program's run did not complete");
        return;
      }
      const int systems = nf * kHeadings;
      perSystem[s] = mine.runs / systems;
      std::vector<float> peer, single;
      double peerChecked = -1.0, peerMedian = -1.0;
      const double peerSeconds = RunPeer(folder, barge, peer, single, peerChecked, peerMedian);
      std::printf("  %3d frequencies: program %8.1f us (run %.3f s, open/close %.3f s)", nf, 1e6 * perSystem[s],
                  mine.run, mine.open);
      if (peerSeconds > 0.0) {
        static constexpr std::array<const char*, 6> kDof{"surge", "sway", "heave", "roll", "pitch", "yaw"};
        const Agreement agreement = Difference(mine.motions, barge, peer);
        std::printf("; numpy peer %.2f us; program / peer %.1f\n", 1e6 * peerSeconds / systems,
                    perSystem[s] * systems / peerSeconds);
        const Agreement rounding = Difference(AsMotions(barge, single), barge, peer);
        std::printf(
            "      largest relative difference from the peer %.1e (%s at %.3f rad/s); the peer's own\n"
            "      elimination in single precision differs from it by %.1e (%s at %.3f rad/s)\n",
            agreement.worst, kDof[agreement.dof], agreement.frequency, rounding.worst, kDof[rounding.dof],
            rounding.frequency);
        state.counters["difference_" + std::to_string(nf)] = agreement.worst;
        state.counters["ratio_" + std::to_string(nf)] = perSystem[s] * systems / peerSeconds;
        if (peerMedian > 0.0) {
          std::printf("      the peer's median repeat %.2f us; program / peer %.1f\n", 1e6 * peerMedian / systems,
                      perSystem[s] * systems / peerMedian);
          state.counters["ratio_median_" + std::to_string(nf)] = perSystem[s] * systems / peerMedian;
        }
        if (peerChecked > 0.0) {
          std::printf("      numpy peer with the program's condition check %.2f us; program / peer %.1f\n",
                      1e6 * peerChecked / systems, perSystem[s] * systems / peerChecked);
          state.counters["ratio_checked_" + std::to_string(nf)] = perSystem[s] * systems / peerChecked;
        }
      } else {
        std::printf("; the numpy peer did not run\n");
      }
      if (former != nullptr && *former != '\0') {
        const Timed old = RunProgram(former, folder, make);
        if (old.ok) {
          std::printf("      former program %8.1f us per system; the same motions stored: %s\n",
                      1e6 * old.runs / systems, Same(old.motions, mine.motions) ? "yes" : "NO");
        } else {
          std::printf("      the former program's run did not complete\n");
        }
      }
    }
    std::printf("  per system, 160 / 40 frequencies: %.2f (1 when linear)\n", perSystem[1] / perSystem[0]);
    state.counters["per_system_160_over_40"] = perSystem[1] / perSystem[0];
  }
  if (std::getenv("KORVEL_EQUATION_BENCH_KEEP") == nullptr) fs::remove_all(root);
}
BENCHMARK(BM_RunEquation)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
