// The phase search for the largest principal stress (KVPHAS without a weld
// normal line) over complex stresses like those of a shell model's check
// points: plane stresses (the fatigue benchmark's girder-and-plate mix) and
// three-dimensional ones (the same with out-of-plane parts). In the same run
// the former search, which evaluated one phase at a time, tested every
// instant for plane stress and solved the cubic for the chosen instant even
// when it was plane, kept here as the peer, searches the same stresses; the
// benchmark prints the ratio, how many results differ in any bit, and the
// largest differences of amplitude, principal stresses and axes.
//
// The phase step of the element routine for positions without a weld
// normal line is timed too, element by element and load case by load case
// over its eight check points, each point's largest amplitude and axes
// carried over the load cases: one position at a time
// (KvPositionPrincipalPhase) and the eight points of a load case at once
// (KvPositionPrincipalPhases); the two must agree in every bit.
//
// In the same run the numpy peer (bench/phase_peer.py, run by
// /usr/bin/python3 on one thread) searches the same stresses, the level's
// phases of all vectors of a chunk at once; the benchmark prints the
// engine's time against it and how many amplitudes differ from its.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fatigue/principal.h"
#include "foundation/numerics/constants.h"

namespace {

using namespace korvel;

// Processor seconds of this process (one thread), as the peer's are timed.
double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// --- the former search, as it stood ---------------------------------------------

constexpr double kScaleFloor = static_cast<double>(1.0e-30f);
constexpr double kSmallComponent = static_cast<double>(1.0e-8f);
constexpr double kPiSixth = 0.5235987755982988;
constexpr double kPiThird = 1.0471975511965976;
constexpr double kTwoOver27 = 0.07407407407407407;

double Scaled(std::span<const double, 6> tensor, double s[6]) {
  double scale = 0.0;
  for (double t : tensor) scale = std::max(scale, std::fabs(t));
  if (scale < kScaleFloor) scale = 1.0;
  for (int i = 0; i < 6; ++i) {
    s[i] = tensor[i] / scale;
    if (std::fabs(s[i]) < kSmallComponent) s[i] = 0.0;
  }
  return scale;
}

void CubicRoots(const double s[6], double sp[3]) {
  const double sxx = s[0], syy = s[1], szz = s[2], sxy = s[3], szx = s[4], syz = s[5];
  const double I1 = sxx + syy + szz;
  const double I2 = sxx * syy + sxx * szz + syy * szz - sxy * sxy - szx * szx - syz * syz;
  const double I3 = sxx * (syy * szz - syz * syz) - syy * szx * szx - szz * sxy * sxy + 2.0 * sxy * szx * syz;
  const double a = -I1;
  const double p = (I2 - I1 * I1 / 3.0) / 3.0;
  const double q = 0.5 * (a * a * a * kTwoOver27 - a * I2 / 3.0 - I3);
  const double minusP3 = -(p * p * p);
  double phi = kPiSixth;
  if (!(minusP3 < kScaleFloor)) phi = std::acos(std::clamp(-q / std::sqrt(minusP3), -1.0, 1.0)) / 3.0;
  const double r = -p >= 1.0e-30 ? 2.0 * std::sqrt(-p) : 0.0;
  const double mean = I1 / 3.0;
  const double la = r * std::cos(phi) + mean;
  const double lb = -r * std::cos(phi + kPiThird) + mean;
  const double lc = -r * std::cos(phi - kPiThird) + mean;
  double hi = la, lo = lb;
  if (lb > la) hi = lb, lo = la;
  if (lc > hi) {
    sp[0] = lc, sp[1] = hi, sp[2] = lo;
  } else if (lc > lo) {
    sp[0] = hi, sp[1] = lc, sp[2] = lo;
  } else {
    sp[0] = hi, sp[1] = lo, sp[2] = lc;
  }
}

double FormerLargest(std::span<const double, 6> tensor) {
  double scale = 0.0;
  for (double t : tensor) scale = std::max(scale, std::fabs(t));
  const double small = kSmallComponent * (scale < kScaleFloor ? 1.0 : scale);
  if (std::fabs(tensor[2]) < small && std::fabs(tensor[4]) < small && std::fabs(tensor[5]) < small) {
    const auto kept = [&](double v) { return std::fabs(v) < small ? 0.0 : v; };
    const double sxx = kept(tensor[0]), syy = kept(tensor[1]), sxy = kept(tensor[3]);
    const double half = 0.5 * (sxx - syy);
    const double top = 0.5 * (sxx + syy) + std::sqrt(half * half + sxy * sxy);
    return std::max(top, 0.0);
  }
  double s[6];
  const double scaled = Scaled(tensor, s);
  double sp[3];
  CubicRoots(s, sp);
  return sp[0] * scaled;
}

struct FormerTables {
  std::vector<double> c0, s0;
  std::array<double, 5> cstep{}, sstep{};
};

// The former principal-stress-1 search of a complex stress (KIND 1).
void FormerPhas(const PhaseSearchLevels& l, const FormerTables& t, std::span<const float> STRESS, float& SMAX,
                std::span<float, 3> SP, Matrix3& T, float& PHASE, int& INDEX) {
  SMAX = 0.0f;
  std::array<double, 6> best{};
  double bestPhi = 0.0;
  bool found = false;
  float phase = PHASE;
  const auto at = [&](double c, double s) {
    std::array<double, 6> out{};
    for (int i = 0; i < 6; ++i)
      out[i] = static_cast<double>(STRESS[2 * i]) * c - static_cast<double>(STRESS[2 * i + 1]) * s;
    return out;
  };
  const auto consider = [&](const std::array<double, 6>& tensor, double phi) {
    const double value = std::fabs(FormerLargest(std::span<const double, 6>(tensor)));
    if (!(static_cast<double>(SMAX) < value)) return;
    SMAX = static_cast<float>(value);
    best = tensor;
    bestPhi = phi;
    phase = static_cast<float>(phi);
    found = true;
  };
  for (int32_t i = 0; i < l.counts[0]; ++i) {
    const double phi = static_cast<double>(static_cast<float>(i) * l.steps[0]);
    consider(at(t.c0[static_cast<size_t>(i)], t.s0[static_cast<size_t>(i)]), phi);
  }
  for (int k = 1; k < l.NLEV; ++k) {
    if (l.counts[k] == 0) break;
    double phi = static_cast<double>(phase) - 0.5 * static_cast<double>(l.steps[k - 1]);
    const double step = static_cast<double>(l.steps[k]);
    double c = std::cos(phi), s = std::sin(phi);
    for (int32_t i = 0; i <= l.counts[k]; ++i) {
      consider(at(c, s), phi);
      phi += step;
      const double cn = c * t.cstep[k] - s * t.sstep[k];
      s = s * t.cstep[k] + c * t.sstep[k];
      c = cn;
    }
  }
  if (!found) return;
  // The full solve of the chosen instant, as KVPRIN made it: the cubic
  // whatever the stress.
  double s[6];
  const double scale = Scaled(std::span<const double, 6>(best), s);
  double sp[3];
  CubicRoots(s, sp);
  Matrix3 A{{{s[0], s[3], s[4]}, {s[3], s[1], s[5]}, {s[4], s[5], s[2]}}};
  KVEIGV(A, std::span<const double, 3>(sp, 3), T);
  for (int i = 0; i < 3; ++i) SP[i] = static_cast<float>(sp[i] * scale);
  PHASE = static_cast<float>(bestPhi);
  SMAX = std::fabs(SP[0]);
  INDEX = 1;
}

// --- the stresses -------------------------------------------------------------------

// The complex stresses of 1000 elements' eight check points at 12 headings
// and 20 frequencies; THREE_D adds out-of-plane parts.
std::vector<std::array<float, 12>> Stresses(bool threeD) {
  std::vector<std::array<float, 12>> out;
  for (int el = 0; el < 1000; ++el)
    for (int p = 1; p <= 8; ++p)
      for (int d = 0; d < 12; ++d)
        for (int f = 0; f < 20; ++f) {
          const double w = 0.1 + 2.4 * f / 19.0, beta = d * 2.0 * kDoublePi / 12.0;
          const double x = 0.2 * (el % 200) + 0.05 * p, y = 0.24 * (el / 200 % 50);
          const double k = w * w / 9.81;
          const double phase = -k * (x * std::cos(beta) + y * std::sin(beta));
          const double girder = 2.0e7 * std::sqrt(std::fabs(std::cos(beta)) + 0.05) /
                                std::sqrt(std::pow(1.0 - (w / 0.7) * (w / 0.7), 2) + 0.09);
          const double local = 1.5e7 * std::exp(-k * 7.0) * (p <= 4 ? 1.0 : -1.0);
          std::array<float, 12> s{};
          s[0] = static_cast<float>(girder * std::cos(phase + 0.5 * p));
          s[1] = static_cast<float>(girder * std::sin(phase + 0.5 * p));
          s[2] = static_cast<float>(local * std::cos(phase));
          s[3] = static_cast<float>(local * std::sin(phase));
          s[6] = static_cast<float>(0.1 * local * std::cos(phase + 1.0));
          s[7] = static_cast<float>(0.1 * local * std::sin(phase + 1.0));
          if (threeD) {
            s[4] = static_cast<float>(0.3 * local * std::cos(phase - 0.4));
            s[5] = static_cast<float>(0.3 * local * std::sin(phase - 0.4));
            s[10] = static_cast<float>(0.2 * girder * std::cos(phase + 2.0));
            s[11] = static_cast<float>(0.2 * girder * std::sin(phase + 2.0));
          }
          out.push_back(s);
        }
  return out;
}

struct Result {
  float amp = 0.0f, phase = 0.0f;
  std::array<float, 3> sp{};
  Matrix3 t{};
  int index = 1;
};

bool Same(const Result& a, const Result& b) {
  return std::memcmp(&a.amp, &b.amp, sizeof(float)) == 0 && std::memcmp(&a.phase, &b.phase, sizeof(float)) == 0 &&
         std::memcmp(a.sp.data(), b.sp.data(), sizeof(a.sp)) == 0 && std::memcmp(&a.t, &b.t, sizeof(a.t)) == 0 &&
         a.index == b.index;
}

template <typename Search>
double Seconds(const std::vector<std::array<float, 12>>& stresses, std::vector<Result>& out, Search search) {
  out.assign(stresses.size(), Result{});
  const double t0 = CpuSeconds();
  for (size_t i = 0; i < stresses.size(); ++i) search(stresses[i], out[i]);
  return CpuSeconds() - t0;
}

// --- the numpy peer ---------------------------------------------------------------

struct PeerRun {
  double wall = 0.0, cpu = 0.0;
  std::vector<float> amp;
};

// Runs the numpy peer on STRESSES (written to a folder under TMPDIR before
// it starts); empty amplitudes when it could not run.
PeerRun Peer(const std::vector<std::array<float, 12>>& stresses, bool threeD) {
  namespace fs = std::filesystem;
  const char* tmp = std::getenv("TMPDIR");
  const fs::path dir = fs::path(tmp != nullptr && *tmp != '\0' ? tmp : fs::temp_directory_path()) /
                       (std::string("korvel_phase_bench_") + (threeD ? "3d" : "plane"));
  fs::create_directories(dir);
  {
    std::ofstream out(dir / "stress.f32", std::ios::binary);
    out.write(reinterpret_cast<const char*>(stresses.data()),
              static_cast<std::streamsize>(stresses.size() * sizeof(stresses[0])));
  }
  std::ostringstream cmd;
  cmd << "/usr/bin/python3 " << KORVEL_PHASE_PEER << " \"" << dir.string() << "\" " << stresses.size() << " "
      << (threeD ? 1 : 0);
  PeerRun run;
  if (std::system(cmd.str().c_str()) == 0) {
    std::ifstream in(dir / "amp.f32", std::ios::binary);
    run.amp.resize(stresses.size());
    in.read(reinterpret_cast<char*>(run.amp.data()), static_cast<std::streamsize>(run.amp.size() * sizeof(float)));
    if (!in) run.amp.clear();
    std::ifstream secs(dir / "seconds.txt");
    secs >> run.wall >> run.cpu;
  }
  fs::remove_all(dir);
  return run;
}

// --- the element routine's phase step ----------------------------------------------

constexpr size_t kPoints = 8, kCases = 12 * 20;

// The phase step's outputs: every load case's amplitude, every point's
// largest amplitude and axes.
struct StepResult {
  std::vector<float> amp, largest;
  std::vector<std::array<double, 9>> axes;
};

// The phase step over STRESSES (points within elements, load cases within
// points), element by element, load case by load case; BATCH the eight
// points of a load case at once.
double StepSeconds(const PhaseSearchLevels& l, const std::vector<std::array<float, 12>>& stresses, bool batch,
                   StepResult& out) {
  const size_t elements = stresses.size() / (kPoints * kCases);
  out.amp.assign(stresses.size(), 0.0f);
  out.largest.assign(elements * kPoints, 0.0f);
  out.axes.assign(elements * kPoints, {1, 0, 0, 0, 1, 0, 0, 0, 1});
  const double t0 = CpuSeconds();
  std::array<std::array<float, 12>, kPoints> vs;
  std::array<float, kPoints> amps;
  std::array<uint8_t, kPoints> replaced;
  for (size_t el = 0; el < elements; ++el)
    for (size_t lc = 0; lc < kCases; ++lc) {
      const size_t first = el * kPoints;
      if (!batch) {
        for (size_t p = 0; p < kPoints; ++p) {
          const size_t i = (first + p) * kCases + lc;
          KvPositionPrincipalPhase(1, l, stresses[i], out.amp[i], out.largest[first + p], out.axes[first + p]);
        }
        continue;
      }
      for (size_t p = 0; p < kPoints; ++p) vs[p] = stresses[(first + p) * kCases + lc];
      KvPositionPrincipalPhases(1, l, vs, amps, std::span<float>(out.largest).subspan(first, kPoints),
                                std::span<std::array<double, 9>>(out.axes).subspan(first, kPoints), replaced);
      for (size_t p = 0; p < kPoints; ++p) out.amp[(first + p) * kCases + lc] = amps[p];
    }
  return CpuSeconds() - t0;
}

// How many amplitudes, largest amplitudes and axes of two phase steps differ
// in any bit.
size_t StepDiffering(const StepResult& a, const StepResult& b) {
  size_t n = 0;
  for (size_t i = 0; i < a.amp.size(); ++i) n += std::memcmp(&a.amp[i], &b.amp[i], sizeof(float)) != 0;
  for (size_t i = 0; i < a.largest.size(); ++i)
    n += std::memcmp(&a.largest[i], &b.largest[i], sizeof(float)) != 0 ||
         std::memcmp(a.axes[i].data(), b.axes[i].data(), sizeof(a.axes[i])) != 0;
  return n;
}

void BM_PhaseSearch(benchmark::State& state) {
  const bool threeD = state.range(0) != 0;
  const PhaseSearchLevels l = StandardPhaseSearch();
  FormerTables ft;
  for (int32_t i = 0; i < l.counts[0]; ++i) {
    const double phi = static_cast<double>(static_cast<float>(i) * l.steps[0]);
    ft.c0.push_back(std::cos(phi));
    ft.s0.push_back(std::sin(phi));
  }
  for (int k = 0; k < 5; ++k) {
    ft.cstep[k] = std::cos(static_cast<double>(l.steps[k]));
    ft.sstep[k] = std::sin(static_cast<double>(l.steps[k]));
  }
  const std::vector<std::array<float, 12>> stresses = Stresses(threeD);
  std::vector<Result> now, former;
  double best = 1e30, bestFormer = 1e30;
  for (auto _ : state) {
    for (int rep = 0; rep < 3; ++rep) {
      best = std::min(best, Seconds(stresses, now, [&](const std::array<float, 12>& v, Result& r) {
                        int st = 0;
                        KVPHAS(0, 1, l.NLEV, l.counts, l.steps, 0.0f, std::array<float, 3>{}, v, r.amp, r.sp, r.t,
                               r.phase, r.index, st);
                      }));
      bestFormer = std::min(bestFormer, Seconds(stresses, former, [&](const std::array<float, 12>& v, Result& r) {
                              FormerPhas(l, ft, v, r.amp, r.sp, r.t, r.phase, r.index);
                            }));
    }
  }
  StepResult single, batched;
  double bestSingle = 1e30, bestBatched = 1e30;
  for (int rep = 0; rep < 3; ++rep) {
    bestSingle = std::min(bestSingle, StepSeconds(l, stresses, false, single));
    bestBatched = std::min(bestBatched, StepSeconds(l, stresses, true, batched));
  }
  const size_t stepDiffer = StepDiffering(single, batched);
  const PeerRun peer = Peer(stresses, threeD);
  size_t differ = 0;
  double ampDiff = 0.0, axisDiff = 0.0;
  for (size_t i = 0; i < now.size(); ++i) {
    if (!Same(now[i], former[i])) ++differ;
    const double a = former[i].amp;
    if (a > 0.0) ampDiff = std::max(ampDiff, std::fabs(static_cast<double>(now[i].amp) - a) / a);
    if (now[i].phase != former[i].phase) axisDiff = std::max(axisDiff, 1.0);
    for (int r = 0; r < 3; ++r) {
      const double scale = std::max(1e-30, static_cast<double>(std::fabs(former[i].sp[0])));
      ampDiff = std::max(ampDiff, std::fabs(static_cast<double>(now[i].sp[r]) - former[i].sp[r]) / scale);
      for (int c = 0; c < 3; ++c) axisDiff = std::max(axisDiff, std::fabs(now[i].t[r][c] - former[i].t[r][c]));
    }
  }
  std::printf(
      "\nphase search of %zu %s complex stresses (best of 3): %.1f ns each, the former %.1f ns: %.2fx faster\n"
      "  results differing in any bit: %zu; largest difference of the amplitudes and principal stresses "
      "%.2e relative, of the axes %.2e (1 when a phase differs)\n",
      stresses.size(), threeD ? "three-dimensional" : "plane", 1e9 * best / stresses.size(),
      1e9 * bestFormer / stresses.size(), bestFormer / best, differ, ampDiff, axisDiff);
  const double each = static_cast<double>(stresses.size());
  std::printf(
      "  the element routine's phase step (axes for a new largest only): %.1f ns each one position at a time, "
      "%.1f ns each eight points at once: %.2fx faster; results differing in any bit: %zu\n",
      1e9 * bestSingle / each, 1e9 * bestBatched / each, bestSingle / bestBatched, stepDiffer);
  if (peer.amp.size() == stresses.size() && peer.cpu > 0.0) {
    size_t peerDiffer = 0;
    double peerDiff = 0.0;
    for (size_t i = 0; i < now.size(); ++i) {
      if (std::memcmp(&now[i].amp, &peer.amp[i], sizeof(float)) != 0) ++peerDiffer;
      const double a = peer.amp[i];
      if (a > 0.0) peerDiff = std::max(peerDiff, std::fabs(static_cast<double>(now[i].amp) - a) / a);
    }
    std::printf(
        "  numpy peer (one thread): %.1f ns each elapsed, %.1f processor; numpy / engine, processor time: %.2fx "
        "(KVPHAS, axes each), %.2fx (phase step, one at a time), %.2fx (phase step, eight at once)\n"
        "  amplitudes differing from numpy's in any bit: %zu, largest relative difference %.2e\n",
        1e9 * peer.wall / each, 1e9 * peer.cpu / each, peer.cpu / best, peer.cpu / bestSingle, peer.cpu / bestBatched,
        peerDiffer, peerDiff);
    state.counters["ratio_numpy_over_step"] = peer.cpu / bestBatched;
    state.counters["numpy_differing"] = static_cast<double>(peerDiffer);
  } else {
    std::printf("  the numpy peer did not run\n");
  }
  state.counters["step_differing"] = static_cast<double>(stepDiffer);
  state.counters["ns_each"] = 1e9 * best / static_cast<double>(stresses.size());
  state.counters["ratio_former_over_now"] = bestFormer / best;
  state.counters["differing"] = static_cast<double>(differ);
  state.counters["max_rel_diff"] = ampDiff;
}

BENCHMARK(BM_PhaseSearch)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
