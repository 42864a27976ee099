// The stochastic fatigue check of generated panels of 10^3 and 10^4 shells,
// driven through the engine's own routines: per element, eight check
// points, 12 wave headings x 20 frequencies of complex stresses turned into
// fatigue-stress transfer functions by the phase step the element routine
// runs for a point without a weld normal line (KvPositionPrincipalPhases,
// the eight points of a load case at once: the search for the largest
// principal stress 1 over the phase, the axes formed only when a point's
// amplitude is its largest so far), then per check point
// the moments of every direction and spectrum class (KVSMOM), then the
// sea-state pass of KvPositionDamage over a full built-in scatter diagram
// with cos**2 spreading: the moments of every sea state (as KVSTDY gives
// them), the most probable largest stress (as KVRAYL) and the closed-form
// damage (as KVDAMD) -- the per-position step the element routine runs. The
// moments and the damage are also timed alone, in separate passes, for their
// shares.
//
// Variants: a one-slope and a two-slope curve, each with cos**2 spreading
// and long-crested; with KORVEL_FATIGUE_BENCH_USAGE naming a folder, the
// usage factors of each variant (usage_*.f32) and the largest stresses with
// their sea states (largest_*.f32) are written there, so that a build of an
// earlier commit can be compared with this one value by value. (Before the
// element routine had KvPositionPrincipalPhase, it and this benchmark ran
// KVPHAS for the phase step, which forms the axes at every search.)
//
// In the same run the peer, vectorised array code in numpy
// (bench/fatigue_peer.py, run by /usr/bin/python3 on one thread), computes
// the same closed-form usage factors of the one-slope variants of 10^3
// elements from the same complex stresses, phase search included; the
// benchmark prints the time ratio and the largest relative difference of
// the usage factors. Times are taken both as elapsed and as processor
// seconds, as a shared machine makes the elapsed ones vary. Printed: seconds per
// element and per check point and sea state, where the time goes (the
// bench's own making of the stresses, the phase search, the moments, the
// sea states), peak memory.
//
// Ten runs: with the program and the bundled example at hand, the panel is
// transferred once, then ten fatigue checks of all its elements run one
// after the other, each in its own program run on the same model; the
// processor seconds of each, less those of a program run that opens and
// closes the model only, and the ratio tenth/first show whether a run
// grows dearer with the runs and results already stored.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <cstdint>
#include <string>
#include <vector>

#if defined(__unix__)
#include <sys/resource.h>
#include <sys/wait.h>
#endif

#include "envfat/scatter_data.h"
#include "fatigue/damage.h"
#include "fatigue/moments.h"
#include "fatigue/posdamage.h"
#include "fatigue/principal.h"
#include "fatigue/waveenv.h"
#include "fatigue/workarrays.h"
#include "foundation/numerics/constants.h"

namespace {

using namespace korvel;

constexpr int kDirections = 12, kFrequencies = 20, kGrid = 201, kPoints = 8;
constexpr float kLife = 20.0f;
// One-slope curve in N/m^2: m = 3, log10 A = 12.164 + 18.
constexpr std::array<float, 10> kCurve{3.0f, 0.0f, 0.0f, 30.164f, 0, 0, 0, 0, 0, 0};
// Two-slope curve in N/m^2: m = 3 and log10 A = 12.164 + 18 above 10**7
// cycles (52.63 MPa), m = 5 and log10 A = 15.606 + 30 below.
constexpr std::array<float, 10> kTwoSlopeCurve{3.0f, 5.263e7f, 1.0e7f, 30.164f, 5.0f, 0, 0, 45.606f, 0, 0};

double PiersonMoskowitz(double w, double tz) {
  const double wz4 = std::pow(2.0 * kDoublePi / tz, 4.0);
  return 1.0 / (4.0 * kDoublePi) * wz4 * std::pow(w, -5.0) * std::exp(-wz4 / kDoublePi * std::pow(w, -4.0));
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
// non-empty cell of it a sea state of every heading, cos**2 spreading
// (SPREAD) or long-crested seas.
void Environment(bool spread) {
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
      const double c = std::cos((s - g) * 2.0 * kDoublePi / kDirections);
      const float w = !spread ? (s == g ? 1.0f : 0.0f) : c > 1e-6 ? static_cast<float>(c * c) : 0.0f;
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
  const double beta = (d - 1) * 2.0 * kDoublePi / kDirections;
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

// Elapsed and processor seconds of the parts of the check.
struct Clock {
  std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
  std::clock_t cpu = std::clock();
};

struct Seconds {
  double wall = 0.0, cpu = 0.0;
  void Add(const Clock& from, const Clock& to) {
    wall += std::chrono::duration<double>(to.wall - from.wall).count();
    cpu += static_cast<double>(to.cpu - from.cpu) / CLOCKS_PER_SEC;
  }
};

struct Timing {
  Seconds stresses;  // the bench's own making of the complex stresses
  Seconds phase;     // the phase search (transfer functions)
  Seconds stats;     // the statistics of the positions (moments, sea states, damage)
  Seconds moments;   // the moments alone, timed in a separate pass (not in the totals)
  Seconds damage;    // the closed-form damage of the sea states alone, likewise
};

// The largest stresses of every point, per direction and over all, each
// beside its sea state's number, kept with the usage factors.
std::vector<float>& Largest() {
  static std::vector<float> v;
  return v;
}

// One element: the transfer functions of its check points, then their
// statistics; USAGE receives the usage factor of every point.
void Element(int el, const PhaseSearchLevels& search, const std::array<float, 10>& curve,
             std::vector<std::array<float, 12>>& stress, std::vector<float>& tf, std::vector<float>& usage,
             Timing& timing) {
  FatigueWorkArrays& w = FatigueWork();
  const Clock t0;
  for (int j = 1; j <= kPoints; ++j)
    for (int d = 1; d <= kDirections; ++d)
      for (int f = 1; f <= kFrequencies; ++f)
        stress[static_cast<size_t>((j - 1) * kDirections * kFrequencies + (d - 1) * kFrequencies + f - 1)] =
            PointStress(el, j, d, f);
  const Clock t1;
  // The element routine's phase step of every point without a weld normal
  // line, the points of a load case at once, the point's largest amplitude
  // and its axes carried over the load cases in the routine's order
  // (frequencies within directions).
  std::array<float, kPoints> largest{};
  std::array<std::array<double, 9>, kPoints> axes;
  axes.fill({1, 0, 0, 0, 1, 0, 0, 0, 1});
  std::array<std::array<float, 12>, kPoints> vs;
  std::array<float, kPoints> amps{};
  std::array<uint8_t, kPoints> replaced{};
  for (int d = 1; d <= kDirections; ++d)
    for (int f = 1; f <= kFrequencies; ++f) {
      for (int j = 1; j <= kPoints; ++j)
        vs[static_cast<size_t>(j - 1)] =
            stress[static_cast<size_t>((j - 1) * kDirections * kFrequencies + (d - 1) * kFrequencies + f - 1)];
      KvPositionPrincipalPhases(1, search, vs, amps, largest, axes, replaced);
      for (int j = 1; j <= kPoints; ++j) w.TFAMP(f, d, j) = amps[static_cast<size_t>(j - 1)];
    }
  const Clock t2;
  KvPositionRun run;
  run.T = kLife;
  run.element = "BENCH";
  const std::array<float, kPoints> thk{1, 1, 1, 1, 1, 1, 1, 1};
  const std::array<float, 6> sta{};
  KvMomentInput freq;
  freq.OMGTRN = WaveEnv().OMEGA;
  std::array<int32_t, kPoints> ipos{};
  KvWorstSeaState worst;
  for (int j = 1; j <= kPoints; ++j) {
    const auto dsea = w.DMGSEA.values.begin() + static_cast<std::ptrdiff_t>(w.DMGSEA.Offset({1, j, 1, 1}));
    const auto csea = w.CYCSEA.values.begin() + static_cast<std::ptrdiff_t>(w.CYCSEA.Offset({1, j, 1, 1}));
    std::fill(dsea, dsea + WaveEnv().NSEAST, 0.0f);
    std::fill(csea, csea + WaveEnv().NSEAST, 0.0f);
    const KvPosition pos{j, j, "BENCH", curve, thk, sta, axes[static_cast<size_t>(j - 1)], 1};
    int st = 0;
    KvPositionDamage(pos, freq, run, ipos, worst, st);
    usage.push_back(w.DMGTOT(j));
    for (int d = 1; d <= WaveEnv().NWADIR + 1; ++d) {
      Largest().push_back(w.SMAXDR(d, j));
      Largest().push_back(static_cast<float>(w.WSTSEA(d, j)));
    }
  }
  const Clock t3;
  // The moments alone, once more, for the share of the statistics they take.
  for (int j = 1; j <= kPoints; ++j) {
    KvMomentInput in = freq;
    in.AMP = std::span<const float>(w.TFAMP.values)
                 .subspan(w.TFAMP.Offset({1, 1, j, 1}), static_cast<size_t>(kFrequencies) * kDirections);
    KvMomentTables tables{w.SPCMOM.values, std::span<float>()};
    int st = 0;
    KVSMOM(0, false, false, in, tables, st);
  }
  const Clock t4;
  // The closed-form damage of every sea state alone, once more, from the
  // moments the statistics stored.
  {
    const size_t nsea = static_cast<size_t>(WaveEnv().NSEAST);
    static std::vector<float> dmg;
    static std::vector<int> dst;
    dmg.resize(nsea);
    dst.resize(nsea);
    for (int j = 1; j <= kPoints; ++j) {
      auto col = [&](WorkArray<float>& a) {
        return std::span<const float>(a.values).subspan(a.Offset({1, j, 1, 1}), nsea);
      };
      KvDamageSeries(kLife, col(w.MOMM0), col(w.MOMM2), col(w.MOMM4), curve, false, dmg, dst);
    }
  }
  const Clock t5;
  timing.stresses.Add(t0, t1);
  timing.phase.Add(t1, t2);
  timing.stats.Add(t2, t3);
  timing.moments.Add(t3, t4);
  timing.damage.Add(t4, t5);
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

// The folder of the peer's input of a run of ELEMENTS elements.
std::filesystem::path PeerFolder(int elements) {
  namespace fs = std::filesystem;
  const char* tmp = std::getenv("TMPDIR");
  return fs::path(tmp != nullptr && *tmp != '\0' ? tmp : fs::temp_directory_path()) /
         ("korvel_fatigue_bench_" + std::to_string(elements));
}

// Runs the numpy peer on the complex stresses the run left in the peer's
// folder (stress.f32); returns its seconds of computation and fills its
// usage factors (empty when it could not run).
Seconds Peer(int elements, std::vector<double>& usage) {
  namespace fs = std::filesystem;
  const fs::path dir = PeerFolder(elements);
  WaveEnvironment& e = WaveEnv();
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
      << kCurve[3] << " " << kPoints;
  usage.clear();
  if (std::system(cmd.str().c_str()) != 0) return {};
  std::ifstream in(dir / "usage.f64", std::ios::binary);
  usage.resize(static_cast<size_t>(elements) * kPoints);
  in.read(reinterpret_cast<char*>(usage.data()), static_cast<std::streamsize>(usage.size() * sizeof(double)));
  std::ifstream secs(dir / "seconds.txt");
  Seconds s;
  secs >> s.wall >> s.cpu;
  fs::remove_all(dir);
  return s;
}

// Writes the usage factors and the largest stresses of a variant to the
// folder named by KORVEL_FATIGUE_BENCH_USAGE, when it is set, so that two
// builds (the program's and a former one) can be compared value by value.
void KeepUsage(const std::vector<float>& usage, const std::string& variant) {
  const char* folder = std::getenv("KORVEL_FATIGUE_BENCH_USAGE");
  if (folder == nullptr || *folder == '\0') return;
  Write(std::filesystem::path(folder) / ("usage_" + variant + ".f32"), usage);
  Write(std::filesystem::path(folder) / ("largest_" + variant + ".f32"), Largest());
}

// Arguments: elements, the curve (1 one slope, 2 two slopes), spreading
// (1 cos**2, 0 long-crested).
void BM_FatigueRun(benchmark::State& state) {
  const int elements = static_cast<int>(state.range(0));
  const bool twoSlope = state.range(1) == 2, spread = state.range(2) != 0;
  const std::array<float, 10>& curve = twoSlope ? kTwoSlopeCurve : kCurve;
  Environment(spread);
  const PhaseSearchLevels search = StandardPhaseSearch();
  std::vector<float> tf, usage;
  std::vector<std::array<float, 12>> stress(static_cast<size_t>(kPoints) * kDirections * kFrequencies);
  tf.reserve(static_cast<size_t>(elements) * kPoints * kDirections * kFrequencies);
  usage.reserve(static_cast<size_t>(elements) * kPoints);
  Timing timing;
  // The peer's closed form is that of a one-slope curve; it takes the
  // complex stresses of the run, written element by element outside the
  // timed parts (at 10**4 elements they would pass 900 MB).
  const bool peerRuns = !twoSlope && elements <= 1000;
  if (peerRuns) std::filesystem::create_directories(PeerFolder(elements));
  for (auto _ : state) {
    tf.clear();
    usage.clear();
    Largest().clear();
    timing = {};
    std::ofstream stresses;
    if (peerRuns) stresses.open(PeerFolder(elements) / "stress.f32", std::ios::binary);
    for (int el = 1; el <= elements; ++el) {
      Element(el, search, curve, stress, tf, usage, timing);
      if (peerRuns)
        stresses.write(reinterpret_cast<const char*>(stress.data()),
                       static_cast<std::streamsize>(stress.size() * sizeof(stress[0])));
    }
  }
  const double seaStates = static_cast<double>(WaveEnv().NSEAST);
  const double checkCpu = timing.phase.cpu + timing.stats.cpu, checkWall = timing.phase.wall + timing.stats.wall;
  const double pointSeaStates = static_cast<double>(elements) * kPoints * seaStates;
  state.counters["s_per_element"] = checkCpu / elements;
  state.counters["s_per_point_seastate"] = timing.stats.cpu / pointSeaStates;
  state.counters["phase_search_share"] = timing.phase.cpu / checkCpu;
  state.counters["statistics_share"] = timing.stats.cpu / checkCpu;
  state.counters["sea_states"] = seaStates;
  state.counters["peak_MB"] = PeakMegabytes();

  const std::string variant =
      std::to_string(elements) + (twoSlope ? "_two_slope" : "_one_slope") + (spread ? "_spreading" : "_long_crested");
  KeepUsage(usage, variant);
  std::printf("\nfatigue_bench %d shells (%d check points, %.0f sea states), %s curve, %s:\n", elements,
              elements * kPoints, seaStates, twoSlope ? "two-slope" : "one-slope",
              spread ? "cos**2 spreading" : "long-crested");
  std::printf("  where the time goes            elapsed s   processor s   share of the check\n");
  const auto line = [&](const char* what, const Seconds& s, bool share) {
    if (share) {
      std::printf("  %-30s %9.3f   %11.3f   %5.1f %%\n", what, s.wall, s.cpu, 100.0 * s.cpu / checkCpu);
    } else {
      std::printf("  %-30s %9.3f   %11.3f\n", what, s.wall, s.cpu);
    }
  };
  line("stresses (the bench's own)", timing.stresses, false);
  line("phase search (per position)", timing.phase, true);
  line("statistics (KvPositionDamage)", timing.stats, true);
  Seconds seas{timing.stats.wall - timing.moments.wall, timing.stats.cpu - timing.moments.cpu};
  line("  of which moments (KVSMOM)", timing.moments, true);
  line("  of which the sea states", seas, true);
  line("    of which damage (KVDAMD)", timing.damage, true);
  line("whole check", Seconds{checkWall, checkCpu}, true);
  std::printf("  processor s per element %.3e, per check point and sea state (statistics) %.3e, peak %.1f MB\n",
              checkCpu / elements, timing.stats.cpu / pointSeaStates, PeakMegabytes());

  std::vector<double> peer;
  const Seconds peerSeconds = peerRuns ? Peer(elements, peer) : Seconds{};
  if (peer.size() == usage.size() && peerSeconds.wall > 0.0) {
    double worst = 0.0;
    for (size_t i = 0; i < usage.size(); ++i)
      worst = std::max(worst, std::fabs(usage[i] - peer[i]) / std::max(std::fabs(peer[i]), 1e-300));
    state.counters["peer_s"] = peerSeconds.wall;
    state.counters["ratio_peer_over_engine_statistics"] = peerSeconds.cpu / timing.stats.cpu;
    state.counters["max_rel_diff"] = worst;
    state.counters["ratio_peer_over_engine_check"] = peerSeconds.cpu / checkCpu;
    std::printf(
        "  numpy peer (the whole check from the same complex stresses, one thread): %.3f s elapsed, "
        "%.3f processor s\n",
        peerSeconds.wall, peerSeconds.cpu);
    std::printf("  peer / whole engine check: %.2f processor, %.2f elapsed\n", peerSeconds.cpu / checkCpu,
                peerSeconds.wall / checkWall);
    std::printf("  largest relative difference of the usage factors: %.2e\n", worst);
  } else {
    state.counters["peer_s"] = 0.0;
    std::printf(peerRuns ? "  the numpy peer did not run\n"
                         : "  (the numpy peer runs on the one-slope variants of 1000 elements)\n");
  }
}
BENCHMARK(BM_FatigueRun)
    ->Args({1000, 1, 1})
    ->Args({1000, 1, 0})
    ->Args({1000, 2, 1})
    ->Args({1000, 2, 0})
    ->Args({10000, 1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

#if defined(KORVEL_PROGRAM) && defined(KORVEL_EXAMPLE_DIR) && defined(__unix__)

struct ProgramRun {
  double wall = 0.0, cpu = 0.0;  // elapsed and processor seconds of the program run
  int code = -1;
  std::string out;
};

// Runs the program in line mode in FOLDER on the model EXA with STATUS and
// the command file COMMANDS.
ProgramRun Korvel(const std::filesystem::path& folder, const char* status, const std::string& commands) {
  std::ofstream(folder / "cmd.jnl") << commands;
  std::ofstream(folder / "input.txt").flush();
  const std::string line = "cd '" + folder.string() + "' && '" + KORVEL_PROGRAM +
                           "' /INTERFACE=LINE /PREFIX=\" \" /NAME=EXA /STATUS=" + status +
                           " /COMMAND-FILE=cmd.jnl /FORCED-EXIT=ON > out.txt 2> err.txt < input.txt";
  rusage before{}, after{};
  getrusage(RUSAGE_CHILDREN, &before);
  const auto start = std::chrono::steady_clock::now();
  const int raw = std::system(line.c_str());
  ProgramRun r;
  r.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  getrusage(RUSAGE_CHILDREN, &after);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * t.tv_usec; };
  r.cpu = seconds(after.ru_utime) - seconds(before.ru_utime) + seconds(after.ru_stime) - seconds(before.ru_stime);
  r.code = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(folder / "out.txt");
  std::ostringstream text;
  text << in.rdbuf();
  r.out = text.str();
  return r;
}

// One sequence: the model made afresh, a program run that only opens and
// closes it, ten fatigue checks, and the open and close once more. Empty
// when something failed (the reason in ERROR).
struct Sequence {
  std::vector<ProgramRun> runs;
  std::vector<std::uintmax_t> sizes;
  double open = 0.0;  // the smaller processor seconds of the two open/close runs
};

bool TenRunSequence(const std::filesystem::path& folder, Sequence& seq, std::string& error) {
  namespace fs = std::filesystem;
  fs::remove_all(folder);
  fs::create_directories(folder);
  const ProgramRun made = Korvel(folder, "NEW",
                                 std::string("FILE OPEN '") + KORVEL_EXAMPLE_DIR +
                                     "/' 'PANEL' VKB\n"
                                     "FILE TRANSFER 1 'PANEL' 'LOADS' 'Example'\n"
                                     "SELECT ELEMENTS DEFAULT INCLUDE ALL\n"
                                     "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5\n"
                                     "ASSIGN WAVE-DIRECTION-PROBABILITY 90 0.5\n"
                                     "ASSIGN WAVE-STATISTICS 0 YTX-WW\n"
                                     "ASSIGN WAVE-STATISTICS 90 YTX-WW\n"
                                     "FILE EXIT\n");
  if (made.code != 0) {
    error = "the example model could not be made";
    return false;
  }
  const ProgramRun base = Korvel(folder, "OLD", "FILE EXIT\n");
  for (int k = 1; k <= 10; ++k) {
    const std::string name = "R" + std::to_string(k);
    seq.runs.push_back(
        Korvel(folder, "OLD", "RUN FATIGUE-CHECK '" + name + "' 'Ten runs' ELEMENT-FATIGUE-CHECK NO\nFILE EXIT\n"));
    seq.sizes.push_back(fs::file_size(folder / "EXA.MOD"));
    if (seq.runs.back().code != 0 || seq.runs.back().out.find("Run " + name + " completed.") == std::string::npos) {
      error = "run " + name + " did not complete";
      return false;
    }
  }
  const ProgramRun after = Korvel(folder, "OLD", "FILE EXIT\n");
  seq.open = std::min(base.cpu, after.cpu);
  fs::remove_all(folder);
  return true;
}

void BM_TenRuns(benchmark::State& state) {
  namespace fs = std::filesystem;
  const char* tmp = std::getenv("TMPDIR");
  const fs::path folder =
      fs::path(tmp != nullptr && *tmp != '\0' ? tmp : fs::temp_directory_path()) / "korvel_fatigue_bench_ten";
  // Three sequences; each run's cost is the least of its three, as a shared
  // machine only ever adds to a processor time.
  constexpr int kSequences = 3;
  for (auto _ : state) {
    std::vector<Sequence> seqs(kSequences);
    for (Sequence& seq : seqs) {
      std::string error;
      if (!TenRunSequence(folder, seq, error)) {
        state.SkipWithError(error.c_str());
        return;
      }
    }
    double open = seqs[0].open;
    for (const Sequence& seq : seqs) open = std::min(open, seq.open);
    std::vector<double> least(10), wall(10);
    for (size_t k = 0; k < 10; ++k) {
      least[k] = seqs[0].runs[k].cpu;
      wall[k] = seqs[0].runs[k].wall;
      for (const Sequence& seq : seqs) {
        least[k] = std::min(least[k], seq.runs[k].cpu);
        wall[k] = std::min(wall[k], seq.runs[k].wall);
      }
    }
    std::printf("\nten fatigue checks of the bundled example's 360 shells, one program run each, %d sequences:\n",
                kSequences);
    std::printf("  open and close only: %.3f processor s (the least of %d)\n", open, 2 * kSequences);
    std::printf("  run   elapsed s   processor s   less open/close   model MB   (least of the sequences)\n");
    for (size_t k = 0; k < 10; ++k)
      std::printf("  R%-3zu %9.3f   %11.3f   %15.3f   %8.2f\n", k + 1, wall[k], least[k], least[k] - open,
                  static_cast<double>(seqs[0].sizes[k]) / 1048576.0);
    const double first = least.front() - open, tenth = least.back() - open;
    const double early = (least[0] + least[1] + least[2]) / 3.0 - open,
                 late = (least[7] + least[8] + least[9]) / 3.0 - open;
    std::printf("  tenth / first (processor, less open/close): %.2f; runs 8-10 / runs 1-3: %.2f\n", tenth / first,
                late / early);
    state.counters["first_s"] = first;
    state.counters["tenth_s"] = tenth;
    state.counters["tenth_over_first"] = tenth / first;
  }
}
BENCHMARK(BM_TenRuns)->Iterations(1)->Unit(benchmark::kSecond);

#endif

}  // namespace
