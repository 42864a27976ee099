// The stochastic fatigue check of generated panels of 10^3 and 10^4 shells,
// driven through the engine's own routines: per element, eight check
// points, 12 wave headings x 20 frequencies of complex stresses turned into
// fatigue-stress transfer functions by the phase search (KVPHAS), then per
// check point the moments of every direction and spectrum class (KVSMOM),
// the moments of every sea state of a full built-in scatter diagram with
// cos**2 spreading (KVSTDY), the most probable largest stress (KVRAYL) and
// the closed-form damage (KVDAMD) -- the per-position step the element
// routine runs.
//
// In the same run the peer, vectorised array code in numpy
// (bench/fatigue_peer.py, run by /usr/bin/python3), computes the same
// closed-form usage factors from the same transfer functions; the benchmark
// prints the time ratio and the largest relative difference of the usage
// factors. Counters: seconds per element, per check point and sea state,
// the share of the phase search and of the statistics, peak memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#if defined(__unix__)
#include <sys/resource.h>
#endif

#include "envfat/scatter_data.h"
#include "fatigue/posdamage.h"
#include "fatigue/principal.h"
#include "fatigue/waveenv.h"
#include "fatigue/workarrays.h"

namespace {

using namespace korvel;

constexpr int kDirections = 12, kFrequencies = 20, kGrid = 201, kPoints = 8;
constexpr double kPi = 3.14159265358979323846;
constexpr float kLife = 20.0f;
// One-slope curve in N/m^2: m = 3, log10 A = 12.164 + 18.
constexpr std::array<float, 10> kCurve{3.0f, 0.0f, 0.0f, 30.164f, 0, 0, 0, 0, 0, 0};

double PiersonMoskowitz(double w, double tz) {
  const double wz4 = std::pow(2.0 * kPi / tz, 4.0);
  return 1.0 / (4.0 * kPi) * wz4 * std::pow(w, -5.0) * std::exp(-wz4 / kPi * std::pow(w, -4.0));
}

void Shape(WorkArray<float>& a, std::array<int, 4> lower, std::array<int, 4> extent) {
  a.lower = lower;
  a.extent = extent;
  a.values.assign(static_cast<size_t>(extent[0]) * extent[1] * extent[2] * extent[3], 0.0f);
  a.allocated = true;
}

// The run's wave environment: 12 headings of equal probability, 20
// frequencies from 0.1 to 2.5 rad/s (the spectrum grid spans the same), one
// spectrum class per Tz column of the first built-in scatter diagram, every
// non-empty cell of it a sea state of every heading, cos**2 spreading.
void Environment() {
  ResetWaveEnvState();
  WaveEnvironment& e = WaveEnv();
  const BuiltinScatter& sc = BuiltinScatterDiagrams()[0];
  e.NFWDIR = e.NWADIR = kDirections;
  e.NWFREQ = kFrequencies;
  e.NSPGRD = kGrid;
  e.NSPCMB = 14;
  e.NSPRPR = kDirections;
  e.SAMSTA = true;
  e.PRD.assign(kDirections, 1.0f / kDirections);
  e.DIRPOS.resize(kDirections);
  for (int d = 0; d < kDirections; ++d) e.DIRPOS[static_cast<size_t>(d)] = d + 1;
  e.OMEGA.resize(kFrequencies);
  for (int f = 0; f < kFrequencies; ++f) e.OMEGA[static_cast<size_t>(f)] = 0.1f + 2.4f * f / (kFrequencies - 1);
  e.OMEGAD.assign(1, 0.0);
  for (float w : e.OMEGA) e.OMEGAD.push_back(w);
  e.OMGRID.resize(kGrid);
  for (int g = 0; g < kGrid; ++g) e.OMGRID[static_cast<size_t>(g)] = 0.1f + 2.4f * g / (kGrid - 1);
  e.SPLEXP.assign(14, 5.0);
  e.SPNEXP.assign(14, 0.0);  // integrated on the grid
  e.SPACOF.assign(14, 0.0);
  e.SPBCOF.assign(14, 0.0);
  e.GAMCOM.resize(14);
  e.GAMINC.resize(14);
  e.GAMFRQ.assign(static_cast<size_t>(kEnvGammaRows) * kFrequencies * 14, 0.0);
  e.SPORDN.resize(static_cast<size_t>(kGrid) * 14);
  for (int k = 1; k <= 14; ++k)
    for (int g = 1; g <= kGrid; ++g)
      e.spordn(g, k) =
          static_cast<float>(PiersonMoskowitz(e.OMGRID[static_cast<size_t>(g - 1)], sc.tz[static_cast<size_t>(k - 1)]));
  e.SPRWGT.assign(static_cast<size_t>(kDirections) * kDirections, 0.0f);
  for (int g = 1; g <= kDirections; ++g) {
    float sum = 0.0f;
    for (int s = 1; s <= kDirections; ++s) {
      const double c = std::cos((s - g) * 2.0 * kPi / kDirections);
      const float w = c > 1e-6 ? static_cast<float>(c * c) : 0.0f;
      e.sprwgt(s, g) = w;
      sum += w;
    }
    for (int s = 1; s <= kDirections; ++s) e.sprwgt(s, g) /= sum;
  }
  double total = 0.0;
  for (int i = 0; i < sc.hsRows * 14; ++i) total += sc.counts[i];
  for (int d = 1; d <= kDirections; ++d)
    for (int r = 0; r < sc.hsRows; ++r)
      for (int c = 0; c < 14; ++c) {
        const int n = sc.counts[r * 14 + c];
        if (n == 0) continue;
        e.KTZ.push_back(c + 1);
        e.KDI.push_back(d);
        e.KMW.push_back(d);
        e.HSS.push_back(static_cast<float>(r + 1));
        e.PRS.push_back(static_cast<float>(n / total / kDirections));
      }
  e.NSEAST = e.NSSTAB = static_cast<int>(e.PRS.size());

  FatigueWorkArrays& w = FatigueWork();
  w.sizes = {kFrequencies, kDirections, kDirections, e.NSEAST, kGrid, 14, kPoints};
  Shape(w.SPCMOM, {0, 1, 1, 1}, {5, 14, kDirections, 1});
  Shape(w.GRDSPC, {1, 1, 1, 1}, {kGrid, 14, kDirections, 1});
  Shape(w.GRDRSP, {1, 1, 1, 1}, {kGrid, 1, 1, 1});
  Shape(w.EXCLEV, {0, 1, 1, 1}, {1, 1, 1, 1});
  Shape(w.EXCSEA, {0, 1, 1, 1}, {1, 1, 1, 1});
  int st = 0;
  KVALL2(st);
  KVALL4(st);
  KVALL5(1, st);
}

// The complex stress of check point P of element EL for heading D and
// frequency F: a hull-girder-like longitudinal stress with a resonance and
// a transverse plate-bending part, phases varying along the panel.
std::array<float, 12> PointStress(int el, int p, int d, int f) {
  const double w = WaveEnv().OMEGA[static_cast<size_t>(f - 1)];
  const double beta = (d - 1) * 2.0 * kPi / kDirections;
  const double x = 0.2 * (el % 200) + 0.05 * p, y = 0.24 * (el / 200 % 50);
  const double k = w * w / 9.81;
  const double phase = -k * (x * std::cos(beta) + y * std::sin(beta));
  const double girder =
      2.0e7 * std::sqrt(std::fabs(std::cos(beta)) + 0.05) / std::sqrt(std::pow(1.0 - (w / 0.7) * (w / 0.7), 2) + 0.09);
  const double local = 1.5e7 * std::exp(-k * 7.0) * (p <= 4 ? 1.0 : -1.0);
  std::array<float, 12> s{};
  s[0] = static_cast<float>(girder * std::cos(phase + 0.5 * p));
  s[1] = static_cast<float>(girder * std::sin(phase + 0.5 * p));
  s[2] = static_cast<float>(local * std::cos(phase));
  s[3] = static_cast<float>(local * std::sin(phase));
  s[6] = static_cast<float>(0.1 * local * std::cos(phase + 1.0));
  s[7] = static_cast<float>(0.1 * local * std::sin(phase + 1.0));
  return s;
}

struct Timing {
  double phase1 = 0.0, phase2 = 0.0;
};

// One element: the transfer functions of its check points, then their
// statistics; USAGE receives the usage factor of every point.
void Element(int el, const PhaseSearchLevels& search, std::vector<float>& tf, std::vector<float>& usage,
             Timing& timing) {
  FatigueWorkArrays& w = FatigueWork();
  const auto t0 = std::chrono::steady_clock::now();
  for (int j = 1; j <= kPoints; ++j)
    for (int d = 1; d <= kDirections; ++d)
      for (int f = 1; f <= kFrequencies; ++f) {
        const std::array<float, 12> v = PointStress(el, j, d, f);
        float amp = 0.0f, phase = 0.0f;
        std::array<float, 3> sp{};
        Matrix3 t{};
        int index = 1, st = 0;
        KVPHAS(0, 1, search.NLEV, search.counts, search.steps, 0.0f, std::array<float, 3>{}, v, amp, sp, t, phase,
               index, st);
        w.TFAMP(f, d, j) = amp;
      }
  const auto t1 = std::chrono::steady_clock::now();
  KvPositionRun run;
  run.T = kLife;
  run.element = "BENCH";
  const std::array<float, kPoints> thk{1, 1, 1, 1, 1, 1, 1, 1};
  const std::array<float, 6> sta{};
  const std::array<double, 9> axes{1, 0, 0, 0, 1, 0, 0, 0, 1};
  KvMomentInput freq;
  freq.OMGTRN = WaveEnv().OMEGA;
  std::array<int32_t, kPoints> ipos{};
  KvWorstSeaState worst;
  for (int j = 1; j <= kPoints; ++j) {
    for (int s = 1; s <= WaveEnv().NSEAST; ++s) w.DMGSEA(s, j) = w.CYCSEA(s, j) = 0.0f;
    const KvPosition pos{j, j, "BENCH", kCurve, thk, sta, axes, 1};
    int st = 0;
    KvPositionDamage(pos, freq, run, ipos, worst, st);
    usage.push_back(w.DMGTOT(j));
  }
  const auto t2 = std::chrono::steady_clock::now();
  timing.phase1 += std::chrono::duration<double>(t1 - t0).count();
  timing.phase2 += std::chrono::duration<double>(t2 - t1).count();
  const size_t n = static_cast<size_t>(kFrequencies) * kDirections * kPoints;
  tf.insert(tf.end(), w.TFAMP.values.begin(), w.TFAMP.values.begin() + static_cast<std::ptrdiff_t>(n));
}

double PeakMegabytes() {
#if defined(__unix__)
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024.0;
#else
  return 0.0;
#endif
}

template <typename T>
void Write(const std::filesystem::path& path, const std::vector<T>& v) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size() * sizeof(T)));
}

// Runs the numpy peer on the transfer functions TF; returns its seconds of
// computation and fills its usage factors (empty when it could not run).
double Peer(const std::vector<float>& tf, int elements, std::vector<double>& usage) {
  namespace fs = std::filesystem;
  const char* tmp = std::getenv("TMPDIR");
  const fs::path dir = fs::path(tmp != nullptr && *tmp != '\0' ? tmp : fs::temp_directory_path()) /
                       ("korvel_fatigue_bench_" + std::to_string(elements));
  fs::create_directories(dir);
  WaveEnvironment& e = WaveEnv();
  Write(dir / "tf.f32", tf);
  Write(dir / "omega.f32", e.OMEGA);
  Write(dir / "grid.f32", e.OMGRID);
  Write(dir / "spordn.f32", e.SPORDN);
  Write(dir / "sprwgt.f32", e.SPRWGT);
  Write(dir / "hss.f32", e.HSS);
  Write(dir / "prs.f32", e.PRS);
  Write(dir / "ktz.i32", e.KTZ);
  Write(dir / "kdi.i32", e.KDI);
  std::ostringstream cmd;
  cmd << "/usr/bin/python3 " << KORVEL_FATIGUE_PEER << " " << dir.string() << " " << elements * kPoints << " "
      << kDirections << " " << kFrequencies << " " << kGrid << " " << 14 << " " << kLife << " " << kCurve[0] << " "
      << kCurve[3];
  usage.clear();
  if (std::system(cmd.str().c_str()) != 0) return 0.0;
  std::ifstream in(dir / "usage.f64", std::ios::binary);
  usage.resize(static_cast<size_t>(elements) * kPoints);
  in.read(reinterpret_cast<char*>(usage.data()), static_cast<std::streamsize>(usage.size() * sizeof(double)));
  std::ifstream secs(dir / "seconds.txt");
  double s = 0.0;
  secs >> s;
  fs::remove_all(dir);
  return s;
}

void BM_FatigueRun(benchmark::State& state) {
  const int elements = static_cast<int>(state.range(0));
  Environment();
  const PhaseSearchLevels search = StandardPhaseSearch();
  std::vector<float> tf, usage;
  Timing timing;
  int runs = 0;
  for (auto _ : state) {
    tf.clear();
    usage.clear();
    timing = {};
    for (int el = 1; el <= elements; ++el) Element(el, search, tf, usage, timing);
    ++runs;
  }
  const double perRun = (timing.phase1 + timing.phase2);
  const double seaStates = static_cast<double>(WaveEnv().NSEAST);
  state.counters["s_per_element"] = perRun / elements;
  state.counters["s_per_point_seastate"] = timing.phase2 / (elements * kPoints * seaStates);
  state.counters["phase_search_share"] = timing.phase1 / perRun;
  state.counters["statistics_share"] = timing.phase2 / perRun;
  state.counters["sea_states"] = seaStates;
  state.counters["peak_MB"] = PeakMegabytes();

  std::vector<double> peer;
  const double peerSeconds = Peer(tf, elements, peer);
  if (peer.size() == usage.size() && peerSeconds > 0.0) {
    double worst = 0.0;
    for (size_t i = 0; i < usage.size(); ++i)
      worst = std::max(worst, std::fabs(usage[i] - peer[i]) / std::max(std::fabs(peer[i]), 1e-300));
    state.counters["peer_s"] = peerSeconds;
    state.counters["ratio_peer_over_engine_statistics"] = peerSeconds / timing.phase2;
    state.counters["max_rel_diff"] = worst;
    std::printf(
        "fatigue_bench %d shells: engine statistics %.3f s (whole check %.3f s), numpy peer %.3f s, "
        "peer/engine %.2f, largest relative difference of usage factors %.2e\n",
        elements, timing.phase2, perRun, peerSeconds, peerSeconds / timing.phase2, worst);
  } else {
    state.counters["peer_s"] = 0.0;
    std::printf("fatigue_bench %d shells: the numpy peer did not run\n", elements);
  }
}
BENCHMARK(BM_FatigueRun)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
