// Principal stresses by the trigonometric cubic, their directions from the
// minors of (A - lambda*I), stress components over the phase angle and the
// largest principal stress over the phase. The one module state is the
// table of cosines and sines of the phase search used last; every work copy
// lives on the stack of the call.
#include "fatigue/principal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__) && !defined(_WIN32)
#include <immintrin.h>
// Four-lane double evaluations where the processor has them, chosen when
// the program runs. Not in the Windows build: its compiler does not keep
// the stack aligned to the 32 bytes that spilled four-lane values need.
#define KORVEL_PLANE_WIDE 1
#endif

#include "foundation/numerics/constants.h"
#include "foundation/state/module_state.h"

namespace korvel {
namespace {

// Single-precision constants as the double values the computation compares
// with, so the thresholds are those of the stored single constants.
constexpr double kScaleFloor = static_cast<double>(1.0e-30f);
constexpr double kSmallComponent = static_cast<double>(1.0e-8f);
constexpr double kPivot = static_cast<double>(1.0e-12f);
constexpr double kRepeatedRoot = static_cast<double>(1.0e-8f);
constexpr double kPiSixth = 0.5235987755982988;
constexpr double kPiThird = 1.0471975511965976;
constexpr double kTwoOver27 = 0.07407407407407407;

constexpr std::string_view kComponentCodes = "SeqSxxSyySzzSxySzxSyz";

// Cyclic successor of an index 0..2.
constexpr int Next(int i) { return i == 2 ? 0 : i + 1; }

using Vec3 = std::array<double, 3>;

Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Vec3 Normalised(const Vec3& v) {
  const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (!(len > 0.0)) return v;
  return {v[0] / len, v[1] / len, v[2] / len};
}

// The direction of one principal value, from the matrix with its diagonal
// already shifted by that value.
Vec3 DirectionOf(const Matrix3& A, int j) {
  const double minors[3] = {std::fabs(A[1][1] * A[2][2] - A[1][2] * A[2][1]),
                            std::fabs(A[2][2] * A[0][0] - A[0][2] * A[2][0]),
                            std::fabs(A[1][1] * A[0][0] - A[0][1] * A[1][0])};
  int m = 0;
  for (int i = 1; i < 3; ++i)
    if (minors[i] > minors[m]) m = i;
  Vec3 v{0.0, 0.0, 0.0};
  if (minors[m] >= kPivot) {
    const int p = Next(m);
    const int q = Next(p);
    const double det = A[p][p] * A[q][q] - A[q][p] * A[p][q];
    v[m] = 1.0;
    v[p] = (A[p][q] * A[q][m] - A[q][q] * A[p][m]) / det;
    v[q] = (A[q][p] * A[p][m] - A[p][p] * A[q][m]) / det;
    return Normalised(v);
  }
  // Rank at most 1: any vector orthogonal to the one independent row will
  // do; start from an axis whose diagonal entry vanishes.
  int c = j;
  for (int k = 0, t = j; k < 3; ++k, t = Next(t)) {
    if (std::fabs(A[t][t]) < kPivot) {
      c = t;
      break;
    }
  }
  const int p = Next(c);
  const int q = Next(p);
  v[c] = 1.0;
  if (std::fabs(A[q][q]) > kPivot) {
    v[q] = -A[q][c] / A[q][q];
  } else if (std::fabs(A[p][p]) > kPivot) {
    v[p] = -A[p][c] / A[p][p];
  }
  return Normalised(v);
}

// The phases of a further level kept with their cosines and sines: at most
// this many phases a level; longer levels are evaluated directly.
constexpr int32_t kKeptLevelPhases = 8;
// Words beyond the phases of a level or block, for evaluations up to four
// phases at a time; they hold zeros.
constexpr int kBeyond = 3;
// Kept starts of each further level (a power of 2): a level's start is
// known by the bits of the best phase before it, and a few hundred starts
// cover the standard search.
constexpr uint32_t kKeptStarts = 1024;

// One further level's phases from one start: the phases, cosines and sines
// the level evaluates, made by the same rotations as when they are formed
// afresh, so they are the same values.
struct KeptLevel {
  bool valid = false;
  uint32_t start = 0;  // the bits of the best phase the level starts from
  // Words beyond the phases (kBeyond), for evaluations of several phases at a time.
  double phi[kKeptLevelPhases + kBeyond]{}, c[kKeptLevelPhases + kBeyond]{}, s[kKeptLevelPhases + kBeyond]{};
};

// The cosines and sines a phase search needs again at every call: those of
// the first level's phases and of each level's step, for the levels used
// last, and the further levels' phases from the starts met so far.
struct PhaseTables {
  bool valid = false;
  int levels = 0;
  std::array<int32_t, 5> counts{};
  std::array<float, 5> steps{};
  std::vector<double> p0, c0, s0;  // first level, one per phase and one more
  int32_t tabled = 0;              // the first level's phases tabled
  std::array<double, 5> cstep{}, sstep{};
  std::array<std::vector<KeptLevel>, 5> kept;  // levels 1..4, by start
  // The further levels' phases by the phase they start from, named by its
  // place in the search (see NodeLevelsFor): filled when first met.
  bool nodesMade = false, nodesUsable = false;
  std::array<int64_t, 5> firstNode{};  // level k's first phase's node (k >= 1): its number of starts
  std::array<std::vector<double>, 5> nodePhi, nodeC, nodeS;
  std::array<std::vector<uint8_t>, 5> nodeFilled;
};

// The first level is tabled up to this many phases; longer ones are
// evaluated directly.
constexpr int32_t kTabledPhases = 720;

PhaseTables& Tables() { return ModuleState<PhaseTables, Lifetime::Program, ResetLayer::Interface>::Get(); }

PhaseTables& TablesFor(int levels, std::span<const int32_t> COUNTS, std::span<const float> STEPS) {
  PhaseTables& t = Tables();
  // The levels of the last search, compared word for word.
  if (t.valid && levels == 5 && t.levels == 5) {
    // The standard search: both tables of five words at once, compared as
    // words (a float's bits, so -0 and NaN are compared as they are kept).
    uint32_t a[10], b[10];
    std::memcpy(a, t.counts.data(), 5 * sizeof(int32_t));
    std::memcpy(a + 5, t.steps.data(), 5 * sizeof(float));
    std::memcpy(b, COUNTS.data(), 5 * sizeof(int32_t));
    std::memcpy(b + 5, STEPS.data(), 5 * sizeof(float));
    uint32_t diff = 0;
    for (int k = 0; k < 10; ++k) diff |= a[k] ^ b[k];
    if (diff == 0) return t;
  } else if (t.valid && t.levels == levels) {
    bool same = true;
    for (int k = 0; k < levels; ++k) {
      uint32_t step = 0, kept = 0;
      std::memcpy(&step, &STEPS[static_cast<size_t>(k)], sizeof step);
      std::memcpy(&kept, &t.steps[static_cast<size_t>(k)], sizeof kept);
      same = same && t.counts[static_cast<size_t>(k)] == COUNTS[static_cast<size_t>(k)] && step == kept;
    }
    if (same) return t;
  }
  t = PhaseTables{};
  t.valid = true;
  t.levels = levels;
  for (int k = 0; k < levels; ++k) {
    t.counts[k] = COUNTS[k];
    t.steps[k] = STEPS[k];
    t.cstep[k] = std::cos(static_cast<double>(STEPS[k]));
    t.sstep[k] = std::sin(static_cast<double>(STEPS[k]));
  }
  const int32_t n = std::clamp<int32_t>(COUNTS[0], 0, kTabledPhases);
  for (int32_t i = 0; i < n; ++i) {
    const double phi = static_cast<double>(static_cast<float>(i) * STEPS[0]);
    t.p0.push_back(phi);
    t.c0.push_back(std::cos(phi));
    t.s0.push_back(std::sin(phi));
  }
  t.tabled = n;
  // Words beyond the phases, for evaluations of several phases at a time.
  t.p0.resize(t.p0.size() + kBeyond, 0.0);
  t.c0.resize(t.c0.size() + kBeyond, 0.0);
  t.s0.resize(t.s0.size() + kBeyond, 0.0);
  return t;
}

// Forms the N phases of level K from the best phase BEST: the first half a
// step of level K-1 before it, the cosine and sine advanced by the rotation
// of one step, so that a level costs one cosine and sine.
void FormLevel(const PhaseTables& t, int k, std::span<const float> STEPS, float best, int32_t n, double* phis,
               double* cs, double* ss) {
  double phi = static_cast<double>(best) - 0.5 * static_cast<double>(STEPS[k - 1]);
  const double step = static_cast<double>(STEPS[k]);
  const double cstep = k < 5 ? t.cstep[k] : std::cos(step), sstep = k < 5 ? t.sstep[k] : std::sin(step);
  double c = std::cos(phi), s = std::sin(phi);
  for (int32_t i = 0; i < n; ++i) {
    phis[i] = phi;
    cs[i] = c;
    ss[i] = s;
    phi += step;
    const double cn = c * cstep - s * sstep;
    s = s * cstep + c * sstep;
    c = cn;
  }
}

// The kept phases of level K (1..4, of N <= kKeptLevelPhases phases) from
// the best phase BEST, formed when the start is new.
inline const KeptLevel& KeptLevelFor(PhaseTables& t, int k, std::span<const float> STEPS, float best, int32_t n) {
  std::vector<KeptLevel>& kept = t.kept[static_cast<size_t>(k)];
  if (kept.empty()) [[unlikely]]
    kept.resize(kKeptStarts);
  uint32_t bits = 0;
  std::memcpy(&bits, &best, sizeof bits);
  KeptLevel& slot = kept[((bits * 0x9E3779B1u) >> 22) & (kKeptStarts - 1)];
  if (!slot.valid || slot.start != bits) {
    FormLevel(t, k, STEPS, best, n, slot.phi, slot.c, slot.s);
    slot.valid = true;
    slot.start = bits;
  }
  return slot;
}

// The six instantaneous stresses of a complex stress vector at the phase
// of cosine C and sine S.
std::array<double, 6> AtPhase(std::span<const float> stress, double c, double s) {
  std::array<double, 6> out{};
  for (int i = 0; i < 6; ++i)
    out[i] = static_cast<double>(stress[2 * i]) * c - static_cast<double>(stress[2 * i + 1]) * s;
  return out;
}

double EquivalentStressOf(const std::array<double, 6>& s) {
  const double d12 = s[0] - s[1], d23 = s[1] - s[2], d31 = s[2] - s[0];
  return std::sqrt((d12 * d12 + d23 * d23 + d31 * d31 + 6.0 * (s[3] * s[3] + s[4] * s[4] + s[5] * s[5])) * 0.5);
}

// Position 1..7 of a component code, 0 when it is none of the seven.
int ComponentPosition(std::string_view code) {
  char three[3] = {' ', ' ', ' '};
  for (size_t i = 0; i < 3 && i < code.size(); ++i) three[i] = code[i];
  for (int i = 0; i < 7; ++i)
    if (kComponentCodes.substr(static_cast<size_t>(3 * i), 3) == std::string_view(three, 3)) return i + 1;
  return 0;
}

}  // namespace

int KVEIGV(Matrix3& A, std::span<const double, 3> SP, Matrix3& V) {
  const double diag[3] = {A[0][0], A[1][1], A[2][2]};
  const int second = std::fabs(SP[0] - SP[1]) < kRepeatedRoot ? 2 : 1;
  for (int j : {0, second}) {
    for (int i = 0; i < 3; ++i) A[i][i] = diag[i] - SP[j];
    V[j] = DirectionOf(A, j);
  }
  if (second == 1) {
    V[2] = Normalised(Cross(V[0], V[1]));
    return 3;
  }
  V[1] = Normalised(Cross(V[2], V[0]));
  return 2;
}

namespace {

// The scaled work copy of a tensor (components below 1e-8 of the largest
// set to 0) and its scale.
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

// The principal values (descending) of the scaled tensor S by the
// trigonometric solution of the characteristic cubic.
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

// The principal values (descending) of a scaled plane tensor (no Szz, Szx,
// Syz): the roots of its 2x2 part and 0, without the cubic.
void PlaneRoots(const double s[6], double sp[3]) {
  const double half = 0.5 * (s[0] - s[1]);
  const double radius = std::sqrt(half * half + s[3] * s[3]);
  const double mean = 0.5 * (s[0] + s[1]);
  const double hi = mean + radius, lo = mean - radius;
  if (lo >= 0.0) {
    sp[0] = hi, sp[1] = lo, sp[2] = 0.0;
  } else if (hi >= 0.0) {
    sp[0] = hi, sp[1] = 0.0, sp[2] = lo;
  } else {
    sp[0] = 0.0, sp[1] = hi, sp[2] = lo;
  }
}

// The largest principal value of a tensor, for comparing instants of the
// phase search: a plane stress (no Szz, Szx, Syz after the scaling) has the
// roots of its 2x2 part and 0, the rest come from the cubic. Equal to
// KVPRIN's SP(1) up to the rounding of either formula.
double LargestPrincipal(std::span<const double, 6> tensor) {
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

// The phases a search evaluates together.
constexpr int kPhaseBlock = 32;
static_assert(kKeptLevelPhases <= kPhaseBlock);

// Runs the levels of a phase search, handing each level to EVAL(n, phi,
// cos phi, sin phi) in blocks of at most kPhaseBlock phases in their order.
// BEST_PHASE is read back before each level after the first, so it must be
// where EVAL keeps the best phase. The arrays handed to EVAL can be read
// kBeyond words beyond n.
template <typename Eval>
void SearchPhaseInBlocks(int NLEV, std::span<const int32_t> COUNTS, std::span<const float> STEPS,
                         const float& BEST_PHASE, Eval eval) {
  const int levels = std::min<int>(NLEV, static_cast<int>(std::min(COUNTS.size(), STEPS.size())));
  if (levels < 1) return;
  PhaseTables& t = TablesFor(std::min(levels, 5), COUNTS, STEPS);
  // Words beyond the block, for evaluations of several phases at a time: set
  // to 0 after the phases of each block.
  double phis[kPhaseBlock + kBeyond], cs[kPhaseBlock + kBeyond], ss[kPhaseBlock + kBeyond];
  const auto beyond = [&](int n) {
    for (int i = n; i < n + kBeyond; ++i) phis[i] = cs[i] = ss[i] = 0.0;
  };
  const int32_t tabled = t.tabled;
  for (int32_t first = 0; first < COUNTS[0]; first += kPhaseBlock) {
    const int n = static_cast<int>(std::min<int32_t>(kPhaseBlock, COUNTS[0] - first));
    if (first + n <= tabled) {
      const auto at = static_cast<size_t>(first);
      eval(n, t.p0.data() + at, t.c0.data() + at, t.s0.data() + at);
      continue;
    }
    for (int i = 0; i < n; ++i) {
      const int32_t j = first + i;
      const double phi = static_cast<double>(static_cast<float>(j) * STEPS[0]);
      phis[i] = phi;
      if (j < tabled) {
        cs[i] = t.c0[static_cast<size_t>(j)];
        ss[i] = t.s0[static_cast<size_t>(j)];
      } else {
        cs[i] = std::cos(phi);
        ss[i] = std::sin(phi);
      }
    }
    beyond(n);
    eval(n, phis, cs, ss);
  }
  for (int k = 1; k < levels; ++k) {
    if (COUNTS[k] == 0) return;
    if (COUNTS[k] < 0) continue;
    const int32_t count = COUNTS[k] + 1;
    if (k < 5 && count <= kKeptLevelPhases) {
      const KeptLevel& level = KeptLevelFor(t, k, STEPS, BEST_PHASE, count);
      eval(static_cast<int>(count), level.phi, level.c, level.s);
      continue;
    }
    // A long level: its phases in blocks, the rotation carried between
    // them.
    double phi = static_cast<double>(BEST_PHASE) - 0.5 * static_cast<double>(STEPS[k - 1]);
    const double step = static_cast<double>(STEPS[k]);
    const double cstep = k < 5 ? t.cstep[k] : std::cos(step), sstep = k < 5 ? t.sstep[k] : std::sin(step);
    double c = std::cos(phi), s = std::sin(phi);
    int n = 0;
    for (int32_t i = 0; i < count; ++i) {
      phis[n] = phi;
      cs[n] = c;
      ss[n] = s;
      if (++n == kPhaseBlock) {
        beyond(n);
        eval(n, phis, cs, ss);
        n = 0;
      }
      phi += step;
      const double cn = c * cstep - s * sstep;
      s = s * cstep + c * sstep;
      c = cn;
    }
    if (n > 0) {
      beyond(n);
      eval(n, phis, cs, ss);
    }
  }
}

// Runs the levels of a phase search one phase at a time: EVAL(phi, cos phi,
// sin phi) evaluates one phase and keeps it when it is the best so far,
// where BEST_PHASE reads it.
template <typename Eval>
void SearchPhase(int NLEV, std::span<const int32_t> COUNTS, std::span<const float> STEPS, const float& BEST_PHASE,
                 Eval eval) {
  SearchPhaseInBlocks(NLEV, COUNTS, STEPS, BEST_PHASE, [&](int n, const double* phi, const double* c, const double* s) {
    for (int i = 0; i < n; ++i) eval(phi[i], c[i], s[i]);
  });
}

// True when the out-of-plane parts (Szz, Szx, Syz) of a complex stress
// vector are zero, so that every instant of it is a plane stress.
bool IsPlane(std::span<const float> stress) {
  // Any bit but the sign's set in one of them makes it other than 0: words
  // 4 and 5 (Szz) and 8 to 11 (Szx, Syz).
  uint32_t w[12];
  std::memcpy(w, stress.data(), sizeof w);
  return ((w[4] | w[5] | w[8] | w[9] | w[10] | w[11]) & 0x7FFFFFFFu) == 0;
}

// The in-plane parts of a plane complex stress (Sxx, Syy and Sxy, real and
// imaginary).
struct PlaneParts {
  double xr, xi, yr, yi, qr, qi;
};

// The magnitude of the largest principal stress of a plane complex stress
// at the phase of cosine C and sine S: LargestPrincipal's plane branch.
inline double PlaneLargestAt(const PlaneParts& plane, double c, double s) {
  const double sx = plane.xr * c - plane.xi * s, sy = plane.yr * c - plane.yi * s, sq = plane.qr * c - plane.qi * s;
  const double scale = std::max(std::max(std::max(0.0, std::fabs(sx)), std::fabs(sy)), std::fabs(sq));
  const double small = kSmallComponent * (scale < kScaleFloor ? 1.0 : scale);
  const double sxx = std::fabs(sx) < small ? 0.0 : sx, syy = std::fabs(sy) < small ? 0.0 : sy,
               sxy = std::fabs(sq) < small ? 0.0 : sq;
  const double half = 0.5 * (sxx - syy);
  const double top = 0.5 * (sxx + syy) + std::sqrt(half * half + sxy * sxy);
  return std::fabs(std::max(top, 0.0));
}

#if defined(__SSE2__)
// A plane complex stress's parts, each in both lanes of a two-lane double.
struct PlaneLanes {
  __m128d xr, xi, yr, yi, qr, qi;
  explicit PlaneLanes(const PlaneParts& p)
      : xr(_mm_set1_pd(p.xr)),
        xi(_mm_set1_pd(p.xi)),
        yr(_mm_set1_pd(p.yr)),
        yi(_mm_set1_pd(p.yi)),
        qr(_mm_set1_pd(p.qr)),
        qi(_mm_set1_pd(p.qi)) {}
};
#else
struct PlaneLanes {
  explicit PlaneLanes(const PlaneParts&) {}
};
#endif

#if defined(KORVEL_PLANE_WIDE)
// PlaneLargest four phases at a time in four-lane double operations where
// the processor has them: the operations of the two-lane form, lane for
// lane, so the values are the same. C and S are read, and OUT written, up
// to three words beyond N.
__attribute__((target("avx"))) inline void PlaneLargestWide(const PlaneParts& p, int n, const double* c,
                                                            const double* s, double* out) {
  const __m256d xr = _mm256_set1_pd(p.xr), xi = _mm256_set1_pd(p.xi), yr = _mm256_set1_pd(p.yr),
                yi = _mm256_set1_pd(p.yi), qr = _mm256_set1_pd(p.qr), qi = _mm256_set1_pd(p.qi);
  const __m256d zero = _mm256_setzero_pd(), one = _mm256_set1_pd(1.0), half = _mm256_set1_pd(0.5);
  const __m256d floor = _mm256_set1_pd(kScaleFloor), smallFactor = _mm256_set1_pd(kSmallComponent);
  const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFFLL));
  for (int i = 0; i < n; i += 4) {
    const __m256d cv = _mm256_loadu_pd(c + i), sv = _mm256_loadu_pd(s + i);
    const __m256d sx = _mm256_sub_pd(_mm256_mul_pd(xr, cv), _mm256_mul_pd(xi, sv));
    const __m256d sy = _mm256_sub_pd(_mm256_mul_pd(yr, cv), _mm256_mul_pd(yi, sv));
    const __m256d sq = _mm256_sub_pd(_mm256_mul_pd(qr, cv), _mm256_mul_pd(qi, sv));
    const __m256d ax = _mm256_and_pd(sx, magnitude), ay = _mm256_and_pd(sy, magnitude),
                  aq = _mm256_and_pd(sq, magnitude);
    const __m256d scale = _mm256_max_pd(aq, _mm256_max_pd(ay, _mm256_max_pd(ax, zero)));
    const __m256d tiny = _mm256_cmp_pd(scale, floor, _CMP_LT_OS);
    const __m256d small =
        _mm256_mul_pd(smallFactor, _mm256_or_pd(_mm256_and_pd(tiny, one), _mm256_andnot_pd(tiny, scale)));
    const __m256d sxx = _mm256_andnot_pd(_mm256_cmp_pd(ax, small, _CMP_LT_OS), sx);
    const __m256d syy = _mm256_andnot_pd(_mm256_cmp_pd(ay, small, _CMP_LT_OS), sy);
    const __m256d sxy = _mm256_andnot_pd(_mm256_cmp_pd(aq, small, _CMP_LT_OS), sq);
    const __m256d h = _mm256_mul_pd(half, _mm256_sub_pd(sxx, syy));
    const __m256d root = _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(h, h), _mm256_mul_pd(sxy, sxy)));
    const __m256d top = _mm256_add_pd(_mm256_mul_pd(half, _mm256_add_pd(sxx, syy)), root);
    _mm256_storeu_pd(out + i, _mm256_and_pd(_mm256_max_pd(zero, top), magnitude));
  }
}
#endif

// The magnitudes of the largest principal stress of a plane complex stress
// (PLANE, LANES its parts) at N phases of cosines C and sines S:
// LargestPrincipal's plane branch, operation for operation, two phases at a
// time where the processor has two-lane double operations. Each lane takes
// the same correctly rounded operations as the scalar form; std::max(a, b),
// which gives a unless a < b, is the lane maximum with its operands swapped
// (that maximum gives its second operand unless the first is greater), so
// ties, zeros and NaN come out as the scalar form gives them. For an odd N,
// C and S are read, and OUT written, up to kBeyond words beyond N.
void PlaneLargest(const PlaneParts& plane, const PlaneLanes& lanes, int n, const double* c, const double* s,
                  double* out) {
#if defined(KORVEL_PLANE_WIDE)
  static const bool wide = __builtin_cpu_supports("avx");
  if (wide) {
    PlaneLargestWide(plane, n, c, s, out);
    return;
  }
#endif
#if defined(__SSE2__)
  (void)plane;
  const __m128d zero = _mm_setzero_pd(), one = _mm_set1_pd(1.0), half = _mm_set1_pd(0.5);
  const __m128d floor = _mm_set1_pd(kScaleFloor), smallFactor = _mm_set1_pd(kSmallComponent);
  const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFLL));
  for (int i = 0; i < n; i += 2) {
    const __m128d cv = _mm_loadu_pd(c + i), sv = _mm_loadu_pd(s + i);
    const __m128d sx = _mm_sub_pd(_mm_mul_pd(lanes.xr, cv), _mm_mul_pd(lanes.xi, sv));
    const __m128d sy = _mm_sub_pd(_mm_mul_pd(lanes.yr, cv), _mm_mul_pd(lanes.yi, sv));
    const __m128d sq = _mm_sub_pd(_mm_mul_pd(lanes.qr, cv), _mm_mul_pd(lanes.qi, sv));
    const __m128d ax = _mm_and_pd(sx, magnitude), ay = _mm_and_pd(sy, magnitude), aq = _mm_and_pd(sq, magnitude);
    const __m128d scale = _mm_max_pd(aq, _mm_max_pd(ay, _mm_max_pd(ax, zero)));
    const __m128d tiny = _mm_cmplt_pd(scale, floor);
    const __m128d small = _mm_mul_pd(smallFactor, _mm_or_pd(_mm_and_pd(tiny, one), _mm_andnot_pd(tiny, scale)));
    const __m128d sxx = _mm_andnot_pd(_mm_cmplt_pd(ax, small), sx);
    const __m128d syy = _mm_andnot_pd(_mm_cmplt_pd(ay, small), sy);
    const __m128d sxy = _mm_andnot_pd(_mm_cmplt_pd(aq, small), sq);
    const __m128d h = _mm_mul_pd(half, _mm_sub_pd(sxx, syy));
    const __m128d root = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(h, h), _mm_mul_pd(sxy, sxy)));
    const __m128d top = _mm_add_pd(_mm_mul_pd(half, _mm_add_pd(sxx, syy)), root);
    _mm_storeu_pd(out + i, _mm_and_pd(_mm_max_pd(zero, top), magnitude));
  }
#else
  (void)lanes;
  for (int i = 0; i < n; ++i) out[i] = PlaneLargestAt(plane, c[i], s[i]);
#endif
}

// The best instant of a phase search so far: its single-precision
// magnitude SMAX and the double AGAINST the values are compared with, its
// cosine, sine and phase, and whether there is one.
struct PhaseBest {
  double c = 0.0, s = 0.0;
  float smax = 0.0f;
  double against = 0.0;
  float phase = 0.0f;
  bool found = false;
};

// Takes the N values of the phases PHI (cosines C, sines SN) in their order:
// a value replaces the best when it exceeds the best's single-precision
// magnitude.
inline void TakeBest(PhaseBest& best, int n, const double* phi, const double* c, const double* sn,
                     const double* values) {
  for (int i = 0; i < n; ++i) {
    if (!(best.against < values[i])) continue;
    best.smax = static_cast<float>(values[i]);
    best.against = static_cast<double>(best.smax);
    best.c = c[i];
    best.s = sn[i];
    best.phase = static_cast<float>(phi[i]);
    best.found = true;
  }
}

#if defined(KORVEL_PLANE_WIDE)
// Whether the search of LEVELS levels of COUNTS is one that the levels'
// loops of SearchPhaseInBlocks run as its first level in one block of
// tabled phases and each further level from kept phases: the one the plane
// search runs in a single routine.
bool KeptLevelsOnly(int levels, std::span<const int32_t> COUNTS) {
  if (levels != 5 || COUNTS[0] < 1 || COUNTS[0] > kPhaseBlock) return false;
  for (int k = 1; k < 5; ++k)
    if (COUNTS[k] + 1 > kKeptLevelPhases) return false;
  return true;
}

// The search of a plane stress (PARTS) for a search that KeptLevelsOnly
// accepts, in one routine: the levels as SearchPhaseInBlocks runs them (the
// first from the tabled phases, each further one from the kept phases of
// its start, a count of 0 ending the search and a negative one skipping its
// level), each level's values as PlaneLargestWide forms them and taken by
// TakeBest, so the outcome is the same.
__attribute__((target("avx"))) void PlaneSearchWide(const PlaneParts& parts, std::span<const int32_t> COUNTS,
                                                    std::span<const float> STEPS, PhaseBest& best) {
  PhaseTables& t = TablesFor(5, COUNTS, STEPS);
  double values[kPhaseBlock + kBeyond];
  const int n0 = static_cast<int>(COUNTS[0]);
  PlaneLargestWide(parts, n0, t.c0.data(), t.s0.data(), values);
  TakeBest(best, n0, t.p0.data(), t.c0.data(), t.s0.data(), values);
  for (int k = 1; k < 5; ++k) {
    if (COUNTS[k] == 0) return;
    if (COUNTS[k] < 0) continue;
    const int32_t count = COUNTS[k] + 1;
    const KeptLevel& level = KeptLevelFor(t, k, STEPS, best.phase, count);
    PlaneLargestWide(parts, static_cast<int>(count), level.c, level.s, values);
    TakeBest(best, static_cast<int>(count), level.phi, level.c, level.s, values);
  }
}
#endif

}  // namespace

namespace {

// KVPRIN's principal values (descending, unscaled in SP) of TENSOR, with its
// scaled work copy S and the scale.
double PrincipalValues(std::span<const double, 6> tensor, double s[6], double sp[3]) {
  const double scale = Scaled(tensor, s);
  if (s[2] == 0.0 && s[4] == 0.0 && s[5] == 0.0) {
    PlaneRoots(s, sp);
  } else {
    CubicRoots(s, sp);
  }
  return scale;
}

// PrincipalValues of a tensor whose Szz, Szx and Syz are 0 (of either
// sign): the scale and scaled components Scaled gives it (its zero parts
// change neither) and the roots of its plane part, so the values are the
// same.
double PlanePrincipalValues(const std::array<double, 6>& tensor, double sp[3]) {
  double scale = 0.0;
  scale = std::max(scale, std::fabs(tensor[0]));
  scale = std::max(scale, std::fabs(tensor[1]));
  scale = std::max(scale, std::fabs(tensor[3]));
  if (scale < kScaleFloor) scale = 1.0;
  const auto scaled = [scale](double t) {
    const double v = t / scale;
    return std::fabs(v) < kSmallComponent ? 0.0 : v;
  };
  const double s[6] = {scaled(tensor[0]), scaled(tensor[1]), 0.0, scaled(tensor[3]), 0.0, 0.0};
  PlaneRoots(s, sp);
  return scale;
}

}  // namespace

void KVPRIN(std::span<const double, 6> tensor, std::span<double, 3> SP, Matrix3& T) {
  double s[6];
  double sp[3];
  const double scale = PrincipalValues(tensor, s, sp);
  Matrix3 A{{{s[0], s[3], s[4]}, {s[3], s[1], s[5]}, {s[4], s[5], s[2]}}};
  KVEIGV(A, std::span<const double, 3>(sp, 3), T);
  for (int i = 0; i < 3; ++i) SP[i] = sp[i] * scale;
}

PhaseSearchLevels StandardPhaseSearch() {
  PhaseSearchLevels l;
  l.NLEV = 5;
  l.counts = {5, 3, 3, 4, 1};
  l.steps[0] = 2.0f * kSinglePi / 5.0f;
  for (int k = 1; k < 4; ++k) l.steps[k] = l.steps[k - 1] / static_cast<float>(l.counts[k]);
  l.steps[4] = l.steps[3] / 1.0f;
  return l;
}

float EquivalentStress(std::span<const float, 6> s) {
  const float d12 = s[0] - s[1], d23 = s[1] - s[2], d31 = s[2] - s[0];
  return std::sqrt((d12 * d12 + d23 * d23 + d31 * d31 + 6.0f * (s[3] * s[3] + s[4] * s[4] + s[5] * s[5])) * 0.5f);
}

void KVSCMP(int IDIR, int IFRQ, std::string_view CODE, int KIND, int NLEV, std::span<const int32_t> COUNTS,
            bool STATIC_ON, std::span<const float> STEPS, std::span<const float> STRESS,
            std::span<const float, 6> STATIC_STRESS, float& VALUE, float& PHASE, float& STATIC_VALUE, int& STATUS) {
  VALUE = 0.0f;
  PHASE = 0.0f;
  STATIC_VALUE = 0.0f;
  STATUS = 0;
  const int pos = ComponentPosition(CODE);
  if (pos == 0) return;
  if (KIND == 0) {
    if (STRESS.size() < 6) return;
    const auto real = STRESS.first<6>();
    VALUE = pos == 1 ? EquivalentStress(real) : real[static_cast<size_t>(pos - 2)];
    if (STATIC_ON && IDIR * IFRQ == 1)
      STATIC_VALUE = pos == 1 ? EquivalentStress(STATIC_STRESS) : STATIC_STRESS[static_cast<size_t>(pos - 2)];
    return;
  }
  if (KIND != 1 || STRESS.size() < 12) return;
  SearchPhase(NLEV, COUNTS, STEPS, PHASE, [&](double phi, double c, double sn) {
    const std::array<double, 6> s = AtPhase(STRESS, c, sn);
    const double v = pos == 1 ? EquivalentStressOf(s) : std::fabs(s[static_cast<size_t>(pos - 2)]);
    if (v > static_cast<double>(VALUE)) {
      VALUE = static_cast<float>(v);
      PHASE = static_cast<float>(phi);
    }
  });
}

void KVWNPS(const Matrix3f& T, std::span<const float, 3> NORMAL, float SECTOR_DEG, int& INDEX) {
  const float ct = std::fabs(std::cos(kSinglePi * SECTOR_DEG / 180.0f));
  float c[3];
  for (int j = 0; j < 3; ++j) {
    const auto& e = T[static_cast<size_t>(j)];
    const float len = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
    c[j] = len > 0.0f ? std::fabs(e[0] * NORMAL[0] + e[1] * NORMAL[1] + e[2] * NORMAL[2]) / len : 0.0f;
  }
  const float cmax = std::max({c[0], c[1], c[2]});
  INDEX = 1;
  if (cmax < ct) {
    for (int j = 0; j < 3; ++j) {
      if (c[j] == cmax) {
        INDEX = j + 1;
        return;
      }
    }
    return;
  }
  for (int j = 0; j < 3; ++j) {
    if (c[j] >= ct) {
      INDEX = j + 1;
      return;
    }
  }
}

void KVPHAS(int WELD_FLAG, int KIND, int NLEV, std::span<const int32_t> COUNTS, std::span<const float> STEPS,
            float SECTOR_DEG, std::span<const float, 3> WELD_NORMAL, std::span<const float> STRESS, float& SMAX,
            std::span<float, 3> SP, Matrix3& T, float& PHASE, int& INDEX, int& STATUS) {
  SMAX = 0.0f;
  STATUS = 0;
  if (WELD_FLAG != 0) {
    // Stores the instant at PHI, of principal stresses SP and axes T, as the
    // best one.
    const auto keep = [&](double phi, const double* sp, const Matrix3& t) {
      for (int i = 0; i < 3; ++i) SP[i] = static_cast<float>(sp[i]);
      T = t;
      PHASE = static_cast<float>(phi);
    };
    // The stress is chosen by its direction: every instant needs the axes.
    const auto evaluate = [&](const std::array<double, 6>& tensor, double phi) {
      double sp[3];
      Matrix3 t{};
      KVPRIN(std::span<const double, 6>(tensor), std::span<double, 3>(sp, 3), t);
      Matrix3f tf{};
      for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) tf[i][k] = static_cast<float>(t[i][k]);
      int index = 1;
      KVWNPS(tf, WELD_NORMAL, SECTOR_DEG, index);
      const double value = std::fabs(sp[index - 1]);
      if (!(static_cast<double>(SMAX) < value)) return;
      SMAX = static_cast<float>(value);
      keep(phi, sp, t);
      INDEX = index;
    };
    if (KIND == 0) {
      if (STRESS.size() < 6) return;
      std::array<double, 6> tensor{};
      for (int i = 0; i < 6; ++i) tensor[i] = static_cast<double>(STRESS[i]);
      evaluate(tensor, 0.0);
      return;
    }
    if (KIND != 1 || STRESS.size() < 12) return;
    SearchPhase(NLEV, COUNTS, STEPS, PHASE,
                [&](double phi, double c, double sn) { evaluate(AtPhase(STRESS, c, sn), phi); });
    return;
  }

  // Principal stress 1: the search compares values only; the directions
  // are formed once, at the chosen instant.
  std::array<double, 6> instant{};
  float phase = PHASE;
  std::array<float, 3> sp{SP[0], SP[1], SP[2]};
  if (!KvLargestPrincipalPhase(KIND, NLEV, COUNTS, STEPS, STRESS, SMAX, sp, phase, instant)) return;
  double values[3];
  KVPRIN(std::span<const double, 6>(instant), std::span<double, 3>(values, 3), T);
  for (int i = 0; i < 3; ++i) SP[i] = sp[i];
  PHASE = phase;
  INDEX = 1;
}

bool KvLargestPrincipalPhase(int KIND, int NLEV, std::span<const int32_t> COUNTS, std::span<const float> STEPS,
                             std::span<const float> STRESS, float& SMAX, std::span<float, 3> SP, float& PHASE,
                             std::array<double, 6>& INSTANT) {
  SMAX = 0.0f;
  std::array<double, 6> best{};
  bool found = false;
  // The stored instant is that of a plane stress (its Szz, Szx, Syz are 0).
  bool planeInstant = false;
  float phase = PHASE;
  if (KIND == 0) {
    if (STRESS.size() < 6) return false;
    for (int i = 0; i < 6; ++i) best[i] = static_cast<double>(STRESS[i]);
    const double value = std::fabs(LargestPrincipal(std::span<const double, 6>(best)));
    if (!(0.0 < value)) return false;
    phase = 0.0f;
    found = true;
  } else {
    if (KIND != 1 || STRESS.size() < 12) return false;
    // The phases of a level are evaluated together, then taken in their
    // order by the same rule as one at a time (a value replaces the best
    // when it exceeds the best's single-precision magnitude).
    const bool plane = IsPlane(STRESS);
    const PlaneParts parts{STRESS[0], STRESS[1], STRESS[2], STRESS[3], STRESS[6], STRESS[7]};
    PhaseBest kept;
    kept.phase = phase;
    // A search of its own for each kind of stress, so that the short
    // evaluation of a plane one is laid out in the levels' loops.
    if (plane) {
#if defined(KORVEL_PLANE_WIDE)
      static const bool wide = __builtin_cpu_supports("avx");
      const int levels = std::min<int>(NLEV, static_cast<int>(std::min(COUNTS.size(), STEPS.size())));
      if (wide && KeptLevelsOnly(levels, COUNTS)) {
        PlaneSearchWide(parts, COUNTS, STEPS, kept);
      } else
#endif
      {
        const PlaneLanes lanes(parts);
        SearchPhaseInBlocks(NLEV, COUNTS, STEPS, kept.phase,
                            [&](int n, const double* phi, const double* c, const double* sn) {
                              double values[kPhaseBlock + kBeyond];
                              PlaneLargest(parts, lanes, n, c, sn, values);
                              TakeBest(kept, n, phi, c, sn, values);
                            });
      }
    } else {
      SearchPhaseInBlocks(
          NLEV, COUNTS, STEPS, kept.phase, [&](int n, const double* phi, const double* c, const double* sn) {
            double values[kPhaseBlock + kBeyond];
            for (int i = 0; i < n; ++i)
              values[i] = std::fabs(LargestPrincipal(std::span<const double, 6>(AtPhase(STRESS, c[i], sn[i]))));
            TakeBest(kept, n, phi, c, sn, values);
          });
    }
    phase = kept.phase;
    found = kept.found;
    if (found) best = AtPhase(STRESS, kept.c, kept.s);
    planeInstant = plane;
  }
  if (!found) {
    SMAX = 0.0f;
    return false;
  }
  // The principal stresses of the stored instant, and its magnitude by the
  // same formula as its SP.
  double s[6], sp[3];
  const double scale =
      planeInstant ? PlanePrincipalValues(best, sp) : PrincipalValues(std::span<const double, 6>(best), s, sp);
  for (int i = 0; i < 3; ++i) SP[i] = static_cast<float>(sp[i] * scale);
  SMAX = std::fabs(SP[0]);
  PHASE = phase;
  INSTANT = best;
  return true;
}

bool KvPositionPrincipalPhase(int KIND, const PhaseSearchLevels& LEVELS, std::span<const float> STRESS, float& SMAX,
                              float& LARGEST, std::span<double, 9> AXES) {
  std::array<double, 6> instant{};
  std::array<float, 3> sp{};
  float phase = 0.0f;
  if (!KvLargestPrincipalPhase(KIND, LEVELS.NLEV, LEVELS.counts, LEVELS.steps, STRESS, SMAX, sp, phase, instant) ||
      !(SMAX > LARGEST))
    return false;
  double values[3];
  Matrix3 t{};
  KVPRIN(std::span<const double, 6>(instant), std::span<double, 3>(values, 3), t);
  LARGEST = SMAX;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      AXES[static_cast<size_t>(3 * r + c)] = t[static_cast<size_t>(r)][static_cast<size_t>(c)];
  return true;
}

namespace {

// True when all twelve words of a complex stress are 0 (of either sign):
// every instant is then 0 and no phase is taken.
bool IsZero(const std::array<float, 12>& stress) {
  uint32_t w[12];
  std::memcpy(w, stress.data(), sizeof w);
  uint32_t any = 0;
  for (uint32_t x : w) any |= x;
  return (any & 0x7FFFFFFFu) == 0;
}

#if defined(KORVEL_PLANE_WIDE)
// The end of KvPositionPrincipalPhase for a search whose largest magnitude
// SMAX is at the phase of cosine C and sine S of the complex stress
// STRESS: LARGEST and AXES (KVPRIN's axes of that instant) replaced when
// SMAX exceeds LARGEST. True when they were replaced.
bool PositionAxes(std::span<const float> STRESS, double c, double s, float SMAX, float& LARGEST,
                  std::span<double, 9> AXES) {
  if (!(SMAX > LARGEST)) return false;
  const std::array<double, 6> instant = AtPhase(STRESS, c, s);
  double values[3];
  Matrix3 t{};
  KVPRIN(std::span<const double, 6>(instant), std::span<double, 3>(values, 3), t);
  LARGEST = SMAX;
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k)
      AXES[static_cast<size_t>(3 * r + k)] = t[static_cast<size_t>(r)][static_cast<size_t>(k)];
  return true;
}

// The lanes of a group of plane searches: four stress vectors, one a lane.
constexpr int kLanes = 4;

// Takes the values VALUE of the phases (PHI, CV, SV) lane by lane into the
// best instants of the lanes, by TakeBest's rule: a value replaces the best
// when it exceeds the best's single-precision magnitude, the magnitude and
// phase kept as their single-precision values.
struct LaneBest {
  __m256d against, c, s, phase, node, found;
};

__attribute__((target("avx"))) inline __m256d Select(__m256d mask, __m256d taken, __m256d kept) {
  // The mask's lanes are all ones or all zeros: bitwise, so no lane is
  // looked at one by one.
  return _mm256_or_pd(_mm256_and_pd(mask, taken), _mm256_andnot_pd(mask, kept));
}

__attribute__((target("avx"))) inline void TakeLanes(LaneBest& b, __m256d value, __m256d phi, __m256d cv, __m256d sv,
                                                     __m256d node) {
  const __m256d take = _mm256_cmp_pd(b.against, value, _CMP_LT_OQ);
  b.node = Select(take, node, b.node);
  b.against = Select(take, _mm256_cvtps_pd(_mm256_cvtpd_ps(value)), b.against);
  b.c = Select(take, cv, b.c);
  b.s = Select(take, sv, b.s);
  b.phase = Select(take, _mm256_cvtps_pd(_mm256_cvtpd_ps(phi)), b.phase);
  b.found = _mm256_or_pd(b.found, take);
}

// The in-plane parts of four plane complex stresses, one a lane.
struct LaneParts {
  __m256d xr, xi, yr, yi, qr, qi;
};

// PlaneLargestWide's value of each lane's stress at its lane's phase: the
// same operations lane for lane, so the same values.
__attribute__((target("avx"))) inline __m256d LaneLargest(const LaneParts& p, __m256d cv, __m256d sv) {
  const __m256d zero = _mm256_setzero_pd(), one = _mm256_set1_pd(1.0), half = _mm256_set1_pd(0.5);
  const __m256d floor = _mm256_set1_pd(kScaleFloor), smallFactor = _mm256_set1_pd(kSmallComponent);
  const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFFLL));
  const __m256d sx = _mm256_sub_pd(_mm256_mul_pd(p.xr, cv), _mm256_mul_pd(p.xi, sv));
  const __m256d sy = _mm256_sub_pd(_mm256_mul_pd(p.yr, cv), _mm256_mul_pd(p.yi, sv));
  const __m256d sq = _mm256_sub_pd(_mm256_mul_pd(p.qr, cv), _mm256_mul_pd(p.qi, sv));
  const __m256d ax = _mm256_and_pd(sx, magnitude), ay = _mm256_and_pd(sy, magnitude), aq = _mm256_and_pd(sq, magnitude);
  const __m256d scale = _mm256_max_pd(aq, _mm256_max_pd(ay, _mm256_max_pd(ax, zero)));
  const __m256d tiny = _mm256_cmp_pd(scale, floor, _CMP_LT_OS);
  const __m256d small =
      _mm256_mul_pd(smallFactor, _mm256_or_pd(_mm256_and_pd(tiny, one), _mm256_andnot_pd(tiny, scale)));
  const __m256d sxx = _mm256_andnot_pd(_mm256_cmp_pd(ax, small, _CMP_LT_OS), sx);
  const __m256d syy = _mm256_andnot_pd(_mm256_cmp_pd(ay, small, _CMP_LT_OS), sy);
  const __m256d sxy = _mm256_andnot_pd(_mm256_cmp_pd(aq, small, _CMP_LT_OS), sq);
  const __m256d h = _mm256_mul_pd(half, _mm256_sub_pd(sxx, syy));
  const __m256d root = _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(h, h), _mm256_mul_pd(sxy, sxy)));
  const __m256d top = _mm256_add_pd(_mm256_mul_pd(half, _mm256_add_pd(sxx, syy)), root);
  return _mm256_and_pd(_mm256_max_pd(zero, top), magnitude);
}

// Word WORD of the four stresses STRESS[IDX[l]], lane l the l-th.
__attribute__((target("avx"))) inline __m256d LaneWord(std::span<const std::array<float, 12>> STRESS, const size_t* idx,
                                                       size_t word) {
  return _mm256_set_pd(static_cast<double>(STRESS[idx[3]][word]), static_cast<double>(STRESS[idx[2]][word]),
                       static_cast<double>(STRESS[idx[1]][word]), static_cast<double>(STRESS[idx[0]][word]));
}

// Scaled's component V / SCALE, lane by lane: 0 below 1e-8.
__attribute__((target("avx"))) inline __m256d ScaledLane(__m256d v, __m256d scale, __m256d magnitude,
                                                         __m256d smallComponent) {
  const __m256d q = _mm256_div_pd(v, scale);
  return _mm256_andnot_pd(_mm256_cmp_pd(_mm256_and_pd(q, magnitude), smallComponent, _CMP_LT_OQ), q);
}

// Groups of four lanes searched together: their levels are run side by
// side, so that the groups' evaluations and look-ups overlap.
constexpr int kGroups = 4;

// The most starts a further level is kept for by node.
constexpr int64_t kMostNodeStarts = int64_t{1} << 16;

// Makes the node tables of a search that KeptLevelsOnly accepts: node 0 is
// the phase a search starts from (0), nodes 1..n(1) the first level's
// phases, and each further level k, whose start is any node before it,
// numbers its phases from firstNode[k] on, start by start (a start u's
// phases firstNode[k] + u*(n(k)+1) + i). A level's phases from a start are
// those FormLevel makes from the start's phase, so a node names them as
// well as its phase does. False when the tables would be too long.
bool NodeLevelsFor(PhaseTables& t, std::span<const int32_t> COUNTS) {
  if (t.nodesMade) return t.nodesUsable;
  t.nodesMade = true;
  int64_t starts = 1 + COUNTS[0];
  for (int k = 1; k < 5; ++k) {
    if (COUNTS[k] == 0) break;
    if (COUNTS[k] < 0) continue;
    const int64_t count = COUNTS[k] + 1;
    if (starts > kMostNodeStarts) return false;
    t.firstNode[static_cast<size_t>(k)] = starts;
    const auto words = static_cast<size_t>(starts * count);
    t.nodePhi[static_cast<size_t>(k)].assign(words, 0.0);
    t.nodeC[static_cast<size_t>(k)].assign(words, 0.0);
    t.nodeS[static_cast<size_t>(k)].assign(words, 0.0);
    t.nodeFilled[static_cast<size_t>(k)].assign(static_cast<size_t>(starts), 0);
    starts += starts * count;
  }
  t.nodesUsable = true;
  return true;
}

// The searches of GROUPS groups of four plane stresses (STRESS[IDX[4g+l]]
// for lane l of group g) for a search that KeptLevelsOnly accepts, one
// stress a lane: PlaneSearchWide's levels, the first from the tabled
// phases, each further one from the kept phases of its lane's start, and
// TakeBest's rule lane by lane, so each lane's outcome is that of
// PlaneSearchWide for its stress. The outcome (found, cosine and sine of
// the best phase) of the stress IDX[i] goes to FOUND[i], C[i], S[i].
__attribute__((target("avx"))) void PlaneLaneSearch(std::span<const std::array<float, 12>> STRESS, const size_t* idx,
                                                    int groups, std::span<const int32_t> COUNTS,
                                                    std::span<const float> STEPS, float* smax, double* c, double* s) {
  PhaseTables& t = TablesFor(5, COUNTS, STEPS);
  LaneParts parts[kGroups];
  LaneBest b[kGroups];
  const __m256d zero = _mm256_setzero_pd();
  for (int g = 0; g < groups; ++g) {
    const size_t* gi = idx + kLanes * g;
    parts[g] = LaneParts{LaneWord(STRESS, gi, 0), LaneWord(STRESS, gi, 1), LaneWord(STRESS, gi, 2),
                         LaneWord(STRESS, gi, 3), LaneWord(STRESS, gi, 6), LaneWord(STRESS, gi, 7)};
    b[g] = LaneBest{zero, zero, zero, zero, zero, zero};
  }
  for (int32_t i = 0; i < COUNTS[0]; ++i) {
    const __m256d cv = _mm256_set1_pd(t.c0[static_cast<size_t>(i)]), sv = _mm256_set1_pd(t.s0[static_cast<size_t>(i)]);
    const __m256d phi = _mm256_set1_pd(t.p0[static_cast<size_t>(i)]), node = _mm256_set1_pd(1.0 + i);
    for (int g = 0; g < groups; ++g) TakeLanes(b[g], LaneLargest(parts[g], cv, sv), phi, cv, sv, node);
  }
  // Where each lane's phases of a further level start in its tables, and
  // the node of its first phase.
  size_t at[kGroups][kLanes];
  alignas(32) double starts[kGroups][kLanes], startPhases[kGroups][kLanes], firstNodes[kGroups][kLanes];
  for (int k = 1; k < 5; ++k) {
    if (COUNTS[k] == 0) break;
    if (COUNTS[k] < 0) continue;
    const int32_t count = COUNTS[k] + 1;
    const auto kk = static_cast<size_t>(k);
    const int64_t first = t.firstNode[kk];
    for (int g = 0; g < groups; ++g) {
      _mm256_store_pd(starts[g], b[g].node);
      _mm256_store_pd(startPhases[g], b[g].phase);
    }
    double* const levelPhi = t.nodePhi[kk].data();
    double* const levelC = t.nodeC[kk].data();
    double* const levelS = t.nodeS[kk].data();
    for (int g = 0; g < groups; ++g)
      for (int l = 0; l < kLanes; ++l) {
        const auto u = static_cast<int64_t>(starts[g][l]);
        const auto from = static_cast<size_t>(u * count);
        if (t.nodeFilled[kk][static_cast<size_t>(u)] == 0) [[unlikely]] {
          FormLevel(t, k, STEPS, static_cast<float>(startPhases[g][l]), count, levelPhi + from, levelC + from,
                    levelS + from);
          t.nodeFilled[kk][static_cast<size_t>(u)] = 1;
        }
        at[g][l] = from;
        firstNodes[g][l] = static_cast<double>(first + u * count);
      }
    for (int32_t i = 0; i < count; ++i)
      for (int g = 0; g < groups; ++g) {
        const auto i0 = at[g][0] + static_cast<size_t>(i), i1 = at[g][1] + static_cast<size_t>(i),
                   i2 = at[g][2] + static_cast<size_t>(i), i3 = at[g][3] + static_cast<size_t>(i);
        const __m256d cv = _mm256_set_pd(levelC[i3], levelC[i2], levelC[i1], levelC[i0]);
        const __m256d sv = _mm256_set_pd(levelS[i3], levelS[i2], levelS[i1], levelS[i0]);
        const __m256d phi = _mm256_set_pd(levelPhi[i3], levelPhi[i2], levelPhi[i1], levelPhi[i0]);
        const __m256d node = _mm256_add_pd(_mm256_load_pd(firstNodes[g]), _mm256_set1_pd(static_cast<double>(i)));
        TakeLanes(b[g], LaneLargest(parts[g], cv, sv), phi, cv, sv, node);
      }
  }
  const __m256d one = _mm256_set1_pd(1.0), half = _mm256_set1_pd(0.5);
  const __m256d floor = _mm256_set1_pd(kScaleFloor), smallComponent = _mm256_set1_pd(kSmallComponent);
  const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFFLL));
  const __m128 singleMagnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
  for (int g = 0; g < groups; ++g) {
    // The magnitude of the chosen instant by PlanePrincipalValues and
    // PlaneRoots, operation for operation (std::max(a, b) as the lane
    // maximum of b and a), 0 where nothing was found.
    const LaneParts& p = parts[g];
    const __m256d sx = _mm256_sub_pd(_mm256_mul_pd(p.xr, b[g].c), _mm256_mul_pd(p.xi, b[g].s));
    const __m256d sy = _mm256_sub_pd(_mm256_mul_pd(p.yr, b[g].c), _mm256_mul_pd(p.yi, b[g].s));
    const __m256d sq = _mm256_sub_pd(_mm256_mul_pd(p.qr, b[g].c), _mm256_mul_pd(p.qi, b[g].s));
    __m256d scale = _mm256_max_pd(_mm256_and_pd(sx, magnitude), zero);
    scale = _mm256_max_pd(_mm256_and_pd(sy, magnitude), scale);
    scale = _mm256_max_pd(_mm256_and_pd(sq, magnitude), scale);
    scale = Select(_mm256_cmp_pd(scale, floor, _CMP_LT_OQ), one, scale);
    const __m256d s0 = ScaledLane(sx, scale, magnitude, smallComponent);
    const __m256d s1 = ScaledLane(sy, scale, magnitude, smallComponent);
    const __m256d s3 = ScaledLane(sq, scale, magnitude, smallComponent);
    const __m256d h = _mm256_mul_pd(half, _mm256_sub_pd(s0, s1));
    const __m256d radius = _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(h, h), _mm256_mul_pd(s3, s3)));
    const __m256d mean = _mm256_mul_pd(half, _mm256_add_pd(s0, s1));
    const __m256d hi = _mm256_add_pd(mean, radius), lo = _mm256_sub_pd(mean, radius);
    const __m256d positive = _mm256_or_pd(_mm256_cmp_pd(lo, zero, _CMP_GE_OQ), _mm256_cmp_pd(hi, zero, _CMP_GE_OQ));
    const __m256d top = _mm256_and_pd(_mm256_and_pd(positive, hi), b[g].found);
    _mm_storeu_ps(smax + kLanes * g, _mm_and_ps(_mm256_cvtpd_ps(_mm256_mul_pd(top, scale)), singleMagnitude));
    _mm256_storeu_pd(c + kLanes * g, b[g].c);
    _mm256_storeu_pd(s + kLanes * g, b[g].s);
  }
}
#endif

}  // namespace

void KvPositionPrincipalPhases(int KIND, const PhaseSearchLevels& LEVELS, std::span<const std::array<float, 12>> STRESS,
                               std::span<float> SMAX, std::span<float> LARGEST, std::span<std::array<double, 9>> AXES,
                               std::span<uint8_t> REPLACED) {
  const size_t n = std::min({STRESS.size(), SMAX.size(), LARGEST.size(), AXES.size(), REPLACED.size()});
  const auto one = [&](size_t i) {
    REPLACED[i] = KvPositionPrincipalPhase(KIND, LEVELS, STRESS[i], SMAX[i], LARGEST[i], AXES[i]) ? 1 : 0;
  };
  if (KIND != 1) {
    for (size_t i = 0; i < n; ++i) one(i);
    return;
  }
#if defined(KORVEL_PLANE_WIDE)
  static const bool wide = __builtin_cpu_supports("avx");
  const int levels = std::min<int>(LEVELS.NLEV, 5);
  const bool lanes = wide && KeptLevelsOnly(levels, LEVELS.counts) &&
                     NodeLevelsFor(TablesFor(5, LEVELS.counts, LEVELS.steps), LEVELS.counts);
  constexpr int kMost = kLanes * kGroups;
  size_t idx[kMost];
  int m = 0;
  // The plane stresses gathered so far, searched in groups of four lanes,
  // the last group's unused lanes repeating its first stress.
  const auto search = [&]() {
    const int groups = (m + kLanes - 1) / kLanes;
    for (int l = m; l < kLanes * groups; ++l) idx[l] = idx[kLanes * (groups - 1)];
    float smax[kMost];
    double c[kMost], s[kMost];
    PlaneLaneSearch(STRESS, idx, groups, LEVELS.counts, LEVELS.steps, smax, c, s);
    for (int l = 0; l < m; ++l) {
      const size_t i = idx[l];
      SMAX[i] = smax[l];
      REPLACED[i] = PositionAxes(STRESS[i], c[l], s[l], smax[l], LARGEST[i], AXES[i]) ? 1 : 0;
    }
    m = 0;
  };
#endif
  for (size_t i = 0; i < n; ++i) {
    if (IsZero(STRESS[i])) {
      SMAX[i] = 0.0f;
      REPLACED[i] = 0;
      continue;
    }
#if defined(KORVEL_PLANE_WIDE)
    if (lanes && IsPlane(STRESS[i])) {
      idx[m++] = i;
      if (m == kMost) search();
      continue;
    }
#endif
    one(i);
  }
#if defined(KORVEL_PLANE_WIDE)
  if (m > 0) search();
#endif
}

}  // namespace korvel
