// The damage and statistics of one check position.
#include "fatigue/posdamage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "envfat/rainflow.h"
#include "envfat/sncurve.h"
#include "fatigue/damage.h"
#include "fatigue/longterm.h"
#include "fatigue/principal.h"
#include "fatigue/waveenv.h"
#include "fatigue/workarrays.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/state/module_state.h"

namespace korvel {
namespace {

constexpr float kVanishingVariance = 1.0e-30f;
constexpr float kYear = 3.1536e7f;
constexpr float kMomentLimit = 1.0e18f;

void Principal(std::span<const double, 6> tensor, std::span<double, 3> SP) {
  Matrix3 t{};
  KVPRIN(tensor, SP, t);
}

// The moment tables of the run's work arrays (the grid spectra only when
// the rainflow damage needs them), and the amplitudes of one column of
// TFAMP or TFCMP.
KvMomentTables Tables(bool grid) {
  FatigueWorkArrays& w = FatigueWork();
  return {w.SPCMOM.values, grid ? std::span<float>(w.GRDSPC.values) : std::span<float>()};
}

// Column J of a work array of extents (NSEAST or NWADIR (+1), NPT, ...).
template <typename T>
T* Col(WorkArray<T>& a, int j) {
  return a.values.data() + a.Offset({a.lower[0], j, a.lower[2], a.lower[3]});
}

std::span<const float> Column(WorkArray<float>& a, int j, int c) {
  const size_t n = static_cast<size_t>(a.extent[0]) * static_cast<size_t>(a.extent[1]);
  return std::span<const float>(a.values).subspan(a.Offset({1, 1, j, c}), n);
}

// The most probable largest stress of a sea state over the design life.
float LargestStress(float m0, float m2, float P, float T) {
  if (!(P > 0.0f && m0 > kVanishingVariance && m2 > kSingleEpsilon)) return 0.0f;
  FatigueWorkArrays& w = FatigueWork();
  float n = 0.0f;
  w.EXCSEA.values[0] = 0.0f;
  KVRAYL("STRESS", m0, m2, P, T, 1, w.EXCLEV.values, w.EXCSEA.values, n);
  return w.EXCSEA.values[0];
}

// The sea states of the run as sparse rows over the direction moments:
// row s lists, for every direction with a non-zero spreading weight of the
// sea state's direction/spreading pair, the offset of the moments of the
// sea state's spectrum combination in SPCMOM and the weight times Hs**2.
// Sea states whose main direction has no probability have an empty row.
// The plan depends on the wave environment only: it is made once and
// checked against the environment at every position (the check reads only
// the sea-state arrays, a few values per sea state), with the per-position
// scratch arrays beside it, so that the sea-state pass allocates nothing.
struct SeaStatePlan {
  int nfwdir = -1, nspcmb = -1, nseast = -1, nsprpr = -1;
  std::vector<int32_t> kmw, ktz, kdi, dirpos;
  std::vector<float> hss, prd, sprwgt;
  std::vector<int32_t> first;  // NSEAST + 1 row starts
  std::vector<int32_t> at;     // SPCMOM offset of each entry
  std::vector<int32_t> slot;   // its combination and direction, (at / 5), in the packed moments
  std::vector<float> weight;   // its weight
  std::vector<int32_t> idir;   // direction number of the sea state (DIRPOS of its main direction)
  int nwadir = -1;
  // Per sea state its direction's place in the per-direction sums, 0 ..
  // NWADIR - 1, or NWADIR (a place of its own, never read) when it counts
  // in no direction.
  std::vector<int32_t> dirslot;
  // The runs of consecutive sea states of one such place: run r has the sea
  // states rfirst(r) ..< rfirst(r + 1), all of place rslot(r).
  std::vector<int32_t> rfirst, rslot;
  // The rows again, gathered into groups of rows with the same entries
  // (slots in the same order): group g has the slots
  // gslot(gfirst(g) ..< gfirst(g + 1)) and the sea states
  // member(mfirst(g) ..< mfirst(g + 1)), whose weights follow one another
  // in mweight from woff(g), one row's weights after the other. The sea
  // states of one spectrum combination and direction/spreading pair differ
  // in Hs only, so that a group's moments are loaded once for all of them.
  std::vector<int32_t> gfirst, gslot, mfirst, member, woff;
  std::vector<float> mweight;
  // Per position: the moments of orders 0, 1, 2 and 4 of every combination
  // and direction side by side, the damage and its status, the zero
  // up-crossing periods and the Rayleigh cycles, the bounds of the squared
  // largest stress, the sums per direction and the floors of the largest.
  std::vector<float> packed, dmg, tz, cycles, lo, hi, dsum, csum, floor;
  std::vector<int> dst;
};

// Bitwise equality of two vectors of numbers: a plan made from the same
// bits fits, and one made from values that are equal only as numbers (+0 and
// -0) is merely made again.
template <typename T>
bool Same(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

SeaStatePlan& Plan() { return ModuleState<SeaStatePlan, Lifetime::Program, ResetLayer::Interface>::Get(); }

bool PlanFits(const SeaStatePlan& p, const WaveEnvironment& env) {
  return p.nfwdir == env.NFWDIR && p.nspcmb == env.NSPCMB && p.nseast == env.NSEAST && p.nsprpr == env.NSPRPR &&
         p.nwadir == env.NWADIR && Same(p.kmw, env.KMW) && Same(p.ktz, env.KTZ) && Same(p.kdi, env.KDI) &&
         Same(p.dirpos, env.DIRPOS) && Same(p.hss, env.HSS) && Same(p.prd, env.PRD) && Same(p.sprwgt, env.SPRWGT);
}

SeaStatePlan& PlanOf(const WaveEnvironment& env) {
  SeaStatePlan& p = Plan();
  if (PlanFits(p, env)) return p;
  p.nfwdir = env.NFWDIR, p.nspcmb = env.NSPCMB, p.nseast = env.NSEAST, p.nsprpr = env.NSPRPR, p.nwadir = env.NWADIR;
  p.kmw = env.KMW, p.ktz = env.KTZ, p.kdi = env.KDI, p.dirpos = env.DIRPOS;
  p.hss = env.HSS, p.prd = env.PRD, p.sprwgt = env.SPRWGT;
  const size_t n = static_cast<size_t>(std::max(env.NSEAST, 0));
  p.first.assign(1, 0);
  p.at.clear();
  p.slot.clear();
  p.weight.clear();
  p.idir.assign(n, 0);
  for (size_t s = 0; s < n; ++s) {
    const int main = env.KMW[s];
    p.idir[s] = env.DIRPOS[static_cast<size_t>(main - 1)];
    if (env.PRD[static_cast<size_t>(main - 1)] >= kSingleEpsilon) {
      // The sums of KVSTDY, in its order of directions.
      const float h = env.HSS[s] * env.HSS[s];
      const int t = env.KTZ[s], g = env.KDI[s];
      for (int d = 1; d <= env.NFWDIR; ++d) {
        const float w =
            env.SPRWGT[static_cast<size_t>(d - 1) + static_cast<size_t>(env.NFWDIR) * static_cast<size_t>(g - 1)] * h;
        if (w == 0.0f) continue;
        p.at.push_back(5 * ((t - 1) + env.NSPCMB * (d - 1)));
        p.slot.push_back((t - 1) + env.NSPCMB * (d - 1));
        p.weight.push_back(w);
      }
    }
    p.first.push_back(static_cast<int32_t>(p.at.size()));
  }
  const int nwadir = std::max(env.NWADIR, 0);
  p.dirslot.assign(n, nwadir);
  for (size_t s = 0; s < n; ++s)
    if (p.idir[s] >= 1 && p.idir[s] <= nwadir) p.dirslot[s] = p.idir[s] - 1;
  p.rfirst.clear();
  p.rslot.clear();
  for (size_t s = 0; s < n; ++s) {
    if (s == 0 || p.dirslot[s] != p.dirslot[s - 1]) {
      p.rfirst.push_back(static_cast<int32_t>(s));
      p.rslot.push_back(p.dirslot[s]);
    }
  }
  p.rfirst.push_back(static_cast<int32_t>(n));
  // The groups of rows with the same entries, in the order of their first
  // sea state.
  std::map<std::vector<int32_t>, size_t> groupOf;
  std::vector<std::vector<int32_t>> keys, members;
  for (size_t s = 0; s < n; ++s) {
    std::vector<int32_t> key(p.slot.begin() + p.first[s], p.slot.begin() + p.first[s + 1]);
    const auto [it, made] = groupOf.try_emplace(key, keys.size());
    if (made) {
      keys.push_back(std::move(key));
      members.emplace_back();
    }
    members[it->second].push_back(static_cast<int32_t>(s));
  }
  p.gfirst.assign(1, 0);
  p.mfirst.assign(1, 0);
  p.gslot.clear();
  p.member.clear();
  p.woff.clear();
  p.mweight.clear();
  for (size_t g = 0; g < keys.size(); ++g) {
    p.gslot.insert(p.gslot.end(), keys[g].begin(), keys[g].end());
    p.gfirst.push_back(static_cast<int32_t>(p.gslot.size()));
    p.woff.push_back(static_cast<int32_t>(p.mweight.size()));
    for (const int32_t s : members[g]) {
      p.member.push_back(s);
      p.mweight.insert(p.mweight.end(), p.weight.begin() + p.first[static_cast<size_t>(s)],
                       p.weight.begin() + p.first[static_cast<size_t>(s) + 1]);
    }
    p.mfirst.push_back(static_cast<int32_t>(p.member.size()));
  }
  p.packed.assign(4 * static_cast<size_t>(std::max(env.NSPCMB, 0)) * static_cast<size_t>(std::max(env.NFWDIR, 0)),
                  0.0f);
  for (auto* v : {&p.dmg, &p.tz, &p.cycles, &p.lo, &p.hi}) v->assign(n, 0.0f);
  for (auto* v : {&p.dsum, &p.csum, &p.floor}) v->assign(static_cast<size_t>(nwadir) + 1, 0.0f);
  p.dst.assign(n, 0);
  return p;
}

// The sums of a row of the plan: M(l) = sum of PACKED(4 SLOT(e) + l) WEIGHT(e)
// over its N entries, in their order, for the four orders l at once (one
// vector of four floats where the compiler has them: the same products and
// sums in each lane). FIXED, when above 0, is N known at compile time.
template <int FIXED = 0>
inline void RowSumsOf(const float* packed, const int32_t* slot, const float* weight, int n, float* m) {
  if constexpr (FIXED > 0) n = FIXED;
#if defined(__GNUC__)
  typedef float Quad __attribute__((vector_size(16)));
  Quad acc = {0.0f, 0.0f, 0.0f, 0.0f};
#pragma GCC unroll 8
  for (int e = 0; e < n; ++e) {
    Quad q;
    std::memcpy(&q, packed + 4 * static_cast<size_t>(slot[e]), sizeof(q));
    acc += q * weight[e];
  }
  std::memcpy(m, &acc, sizeof(acc));
#else
  m[0] = m[1] = m[2] = m[3] = 0.0f;
  for (int e = 0; e < n; ++e) {
    const float* q = packed + 4 * static_cast<size_t>(slot[e]);
    for (int l = 0; l < 4; ++l) m[l] += q[l] * weight[e];
  }
#endif
}

// RowSumsOf with the counts of entries that spreading functions give most
// often (one direction, long-crested; three to seven of twelve or more)
// spelled out.
inline void RowSums(const float* packed, const int32_t* slot, const float* weight, int n, float* m) {
  switch (n) {
    case 1: return RowSumsOf<1>(packed, slot, weight, n, m);
    case 3: return RowSumsOf<3>(packed, slot, weight, n, m);
    case 5: return RowSumsOf<5>(packed, slot, weight, n, m);
    case 7: return RowSumsOf<7>(packed, slot, weight, n, m);
    default: return RowSumsOf<>(packed, slot, weight, n, m);
  }
}

#if defined(__GNUC__)
// The sums of RowSumsOf of the rows of one group, the same products and
// sums for each of its COUNT sea states MEMBERS, with the group's N moment
// quads loaded once (held in registers when N is FIXED at compile time),
// each sea state's weights W one row after the other; the sums times C go
// to the four moment columns.
template <int FIXED = 0>
void GroupSums(const float* packed, const int32_t* slots, int n, const int32_t* members, int count, const float* w,
               float c, float* mom0, float* mom1, float* mom2, float* mom4, float limit) {
  typedef float Quad __attribute__((vector_size(16)));
  if constexpr (FIXED > 0) n = FIXED;
  Quad q[FIXED > 0 ? FIXED : 1];
  if constexpr (FIXED > 0)
    for (int e = 0; e < FIXED; ++e) std::memcpy(&q[e], packed + 4 * static_cast<size_t>(slots[e]), sizeof(Quad));
  for (int k = 0; k < count; ++k, w += n) {
    Quad acc = {0.0f, 0.0f, 0.0f, 0.0f};
    if constexpr (FIXED > 0) {
#pragma GCC unroll 8
      for (int e = 0; e < FIXED; ++e) acc += q[e] * w[e];
    } else {
      for (int e = 0; e < n; ++e) {
        Quad v;
        std::memcpy(&v, packed + 4 * static_cast<size_t>(slots[e]), sizeof(v));
        acc += v * w[e];
      }
    }
    const Quad m = acc * c;
    const size_t s = static_cast<size_t>(members[k]);
    mom0[s] = std::min(m[0], limit);
    mom1[s] = m[1];
    mom2[s] = std::min(m[2], limit);
    mom4[s] = m[3];
  }
}

// GroupSums with the counts of entries up to eight spelled out.
void GroupSumsOf(const float* packed, const int32_t* slots, int n, const int32_t* members, int count, const float* w,
                 float c, float* m0, float* m1, float* m2, float* m4) {
  const float L = kMomentLimit;
  switch (n) {
    case 1: return GroupSums<1>(packed, slots, n, members, count, w, c, m0, m1, m2, m4, L);
    case 2: return GroupSums<2>(packed, slots, n, members, count, w, c, m0, m1, m2, m4, L);
    case 3: return GroupSums<3>(packed, slots, n, members, count, w, c, m0, m1, m2, m4, L);
    case 4: return GroupSums<4>(packed, slots, n, members, count, w, c, m0, m1, m2, m4, L);
    case 5: return GroupSums<5>(packed, slots, n, members, count, w, c, m0, m1, m2, m4, L);
    case 6: return GroupSums<6>(packed, slots, n, members, count, w, c, m0, m1, m2, m4, L);
    case 7: return GroupSums<7>(packed, slots, n, members, count, w, c, m0, m1, m2, m4, L);
    case 8: return GroupSums<8>(packed, slots, n, members, count, w, c, m0, m1, m2, m4, L);
    default: return GroupSums<>(packed, slots, n, members, count, w, c, m0, m1, m2, m4, L);
  }
}
#endif

// Bounds LO <= L**2 <= HI of the most probable largest amplitude
// L = sqrt(2 M0 ln N) of N cycles as KvLargestAmplitude forms it in single
// precision, for the sea states that compete for the largest stress
// (probability above 0, or COMPETES), L = 0 for those without a variance
// or a period (M0 at or below 1e-30, M2 at or below EPS, or no
// probability); LO = HI = -1 for those that do not compete. With
// N = 2**e m, 1 <= m < 2, ln m lies between 2 (m - 1) / (m + 1) and
// (m - 1/m) / 2, and the roundings of the logarithm, the product and the
// root are far inside the room of 1e-4 given on each side. N at or below
// EPS (or not a number) gives L = 0; N from EPS to 2, infinite or not a
// normal number gives no bounds (LO = -1, HI = infinity: L is then formed).
// Written for a vector of lanes (V a vector of floats, I of as many 32-bit
// integers) or for one value (V float, I int32_t): the same operations.
template <typename V, typename I>
inline void LargestBoundsOf(V M0, V M2, V N, V P, bool COMPETES, V& LO, V& HI) {
  const auto select = [](I mask, V a, V b) {
    I ia, ib;
    std::memcpy(&ia, &a, sizeof(ia));
    std::memcpy(&ib, &b, sizeof(ib));
    const I r = (ia & mask) | (ib & ~mask);
    V v;
    std::memcpy(&v, &r, sizeof(v));
    return v;
  };
  const auto mask = [](auto c) { return static_cast<I>(-static_cast<I>(c)); };
  I bits;
  std::memcpy(&bits, &N, sizeof(bits));
  const I e = ((bits >> 23) & 0xff) - 127;
  const I mbits = (bits & 0x007fffff) | 0x3f800000;
  V m;
  std::memcpy(&m, &mbits, sizeof(m));
  const V one = m - m + 1.0f;
  V base;
  if constexpr (std::is_same_v<V, float>) {
    base = static_cast<float>(e) * 0.69314718f;
  } else {
    base = __builtin_convertvector(e, V) * 0.69314718f;
  }
  const V twoM0 = M0 + M0;
  const V lo = twoM0 * (base + 2.0f * (m - 1.0f) / (m + 1.0f)) * (1.0f - 1e-4f);
  const V hi = twoM0 * (base + 0.5f * (m - one / m)) * (1.0f + 1e-4f);
  I bounded, zero, asked, competes;
  if constexpr (std::is_same_v<V, float>) {
    bounded = mask(bits >= 0 && e >= 1 && e <= 127);
    zero = mask(!(N > kSingleEpsilon));
    asked = mask(P > 0.0f && M0 > kVanishingVariance && M2 > kSingleEpsilon);
    competes = mask(P > 0.0f || COMPETES);
  } else {
    bounded = (bits >= 0) & (e >= 1) & (e <= 127);
    zero = ~(N > kSingleEpsilon);
    asked = (P > 0.0f) & (M0 > kVanishingVariance) & (M2 > kSingleEpsilon);
    competes = (P > 0.0f) | (COMPETES ? -1 : 0);
  }
  const V none = one - 2.0f, zeros = one - one, inf = one * std::numeric_limits<float>::infinity();
  const V l = select(bounded, lo, select(zero, zeros, none));
  const V h = select(bounded, hi, select(zero, zeros, inf));
  LO = select(competes, select(asked, l, zeros), none);
  HI = select(competes, select(asked, h, zeros), none);
}

// LargestBoundsOf of the N sea states of the arrays, four at a time where
// the compiler has vectors.
void LargestBounds(const float* m0, const float* m2, const float* cyc, const float* prs, bool competes, size_t n,
                   float* lo, float* hi) {
  size_t s = 0;
#if defined(__GNUC__)
  typedef float Quad __attribute__((vector_size(16)));
  typedef int32_t Int4 __attribute__((vector_size(16)));
  for (; s + 4 <= n; s += 4) {
    Quad a, b, c, d, l, h;
    std::memcpy(&a, m0 + s, sizeof(a));
    std::memcpy(&b, m2 + s, sizeof(b));
    std::memcpy(&c, cyc + s, sizeof(c));
    std::memcpy(&d, prs + s, sizeof(d));
    LargestBoundsOf<Quad, Int4>(a, b, c, d, competes, l, h);
    std::memcpy(lo + s, &l, sizeof(l));
    std::memcpy(hi + s, &h, sizeof(h));
  }
#endif
  for (; s < n; ++s) LargestBoundsOf<float, int32_t>(m0[s], m2[s], cyc[s], prs[s], competes, lo[s], hi[s]);
}

// The position's columns of the work arrays that the closed-form damage
// fills.
struct SeaStateColumns {
  float *mom0, *mom1, *mom2, *mom4;
  float *dsea, *csea, *ddir, *cdir, *smax;
  int32_t* wsea;
};

// The moments of orders 0, 1, 2 and 4 of each combination and direction
// side by side, so that a row's sums take one vector per entry.
inline void PackMoments(SeaStatePlan& plan, std::span<const float> SPCMOM) {
  float* packed = plan.packed.data();
  const size_t slots = std::min(plan.packed.size() / 4, SPCMOM.size() / 5);
  for (size_t k = 0; k < slots; ++k) {
    const float* q = SPCMOM.data() + 5 * k;
    packed[4 * k] = q[0];
    packed[4 * k + 1] = q[1];
    packed[4 * k + 2] = q[2];
    packed[4 * k + 3] = q[4];
  }
}

// The moments of every sea state from the plan's rows, scaled by the
// thickness factor and, where the run asks for it, the static/dynamic
// factor.
inline void SeaStateMoments(const KvPosition& POS, const KvPositionRun& RUN, const SeaStatePlan& plan, int nsea,
                            const SeaStateColumns& cols) {
  float *mom0 = cols.mom0, *mom1 = cols.mom1, *mom2 = cols.mom2, *mom4 = cols.mom4;
  const float thk = POS.THKFAC[static_cast<size_t>(POS.J - 1)];
  const float* packed = plan.packed.data();
  const int32_t* first = plan.first.data();
  const int32_t* slot = plan.slot.data();
  const float* weight = plan.weight.data();
#if defined(__GNUC__)
  // Without the static/dynamic factor every sea state's scale is that of
  // the thickness, and the sea states are taken group by group.
  if (!RUN.statics.on) {
    const float c = thk * thk;
    const size_t groups = plan.gfirst.size() - 1;
    for (size_t g = 0; g < groups; ++g) {
      const int32_t m = plan.mfirst[g];
      GroupSumsOf(packed, plan.gslot.data() + plan.gfirst[g], plan.gfirst[g + 1] - plan.gfirst[g],
                  plan.member.data() + m, plan.mfirst[g + 1] - m, plan.mweight.data() + plan.woff[g], c, mom0, mom1,
                  mom2, mom4);
    }
  }
  // With it the sea states are taken row by row.
  const bool byRow = RUN.statics.on;
#else
  const bool byRow = true;
#endif
  for (int s = 0; byRow && s < nsea; ++s) {
    float m[4];
    RowSums(packed, slot + first[s], weight + first[s], first[s + 1] - first[s], m);
    float fac = 1.0f;
    // The static/dynamic factor scales moments that are there only.
    if (RUN.statics.on && first[s + 1] > first[s]) {
      const float r = 2.0f * std::sqrt(2.0f * m[0] * std::log(10000.0f));
      KVSDFC(POS.IPRIN, POS.STA, r, POS.DIRMAT, RUN.statics.compression, RUN.statics.tension, Principal, fac);
    }
    const float tf = thk * fac;
    const float c = tf * tf;
    mom0[s] = std::min(m[0] * c, kMomentLimit);
    mom1[s] = m[1] * c;
    mom2[s] = std::min(m[2] * c, kMomentLimit);
    mom4[s] = m[3] * c;
  }
}

// The Rayleigh cycles over the life are also the part cycles of the sea
// state: 3.1536e7 T / Tz P, 0 for a period of 1 s or less. The period
// and the cycles are those of KvZeroUpcrossingPeriod and
// KvRayleighCycles, both sides formed and one kept, so that the loop has
// no branches.
inline void PeriodsAndCycles(const float* mom0, const float* mom2, const float* prs, float T, size_t n, float* tzs,
                             float* cycles) {
  // (Two loops: the compiler takes each as one without branches.)
  for (size_t s = 0; s < n; ++s) {
    const float m2 = mom2[s];
    const float period = 2.0f * kSinglePi * std::sqrt(mom0[s] / m2);
    tzs[s] = m2 > kSingleEpsilon ? period : 0.0f;
  }
  const float life = 3.1536e7f * T;
  for (size_t s = 0; s < n; ++s) {
    const float tz = tzs[s];
    const float cyc = life / tz * prs[s];
    cycles[s] = tz > 1.0f ? cyc : 0.0f;
  }
}

// The damage's messages, in the order of the sea states.
inline void DamageMessages(const int* dsts, size_t n) {
  unsigned odd = 0;
  for (size_t s = 0; s < n; ++s) odd |= static_cast<unsigned>(dsts[s] + 1) > 2u ? 1u : 0u;
  for (size_t s = 0; odd != 0 && s < n; ++s) {
    if (const int dst = dsts[s]; dst != 0 && dst != 1 && dst != -1) {
      MSGPUT("Error from KVDAMD : $$$$$");
      MSGINT(dst);
      MSGUSE(2);
    }
  }
}

// The part damage and cycles of every sea state and their sums over the
// directions and in all, in the order of the sea states, run by run of
// sea states of one direction (a sea state that counts in no direction
// adds to a place of its own, never read); beside them the largest lower
// bound of each direction's largest stresses, the floor below which no
// sea state's can be the direction's largest, and the one over all.
inline void SumPartDamage(SeaStatePlan& plan, const float* prs, int nwadir, const SeaStateColumns& cols, double& dtot,
                          double& ctot) {
  float *dsea = cols.dsea, *csea = cols.csea, *ddir = cols.ddir, *cdir = cols.cdir;
  const float* dmg = plan.dmg.data();
  const float* cycles = plan.cycles.data();
  const float* lo = plan.lo.data();
  float* dsum = plan.dsum.data();
  float* csum = plan.csum.data();
  float* floor = plan.floor.data();
  std::copy(ddir, ddir + nwadir, dsum);
  std::copy(cdir, cdir + nwadir, csum);
  // The largest stresses start at 0: so do their floors.
  std::fill(floor, floor + nwadir + 1, 0.0f);
  const int32_t* rfirst = plan.rfirst.data();
  const int32_t* rslot = plan.rslot.data();
  const size_t runs = plan.rslot.size();
  for (size_t r = 0; r < runs; ++r) {
    const size_t k = static_cast<size_t>(rslot[r]);
    float ds = dsum[k], cs = csum[k], f = floor[k];
    for (int32_t s = rfirst[r]; s < rfirst[r + 1]; ++s) {
      const float sd = dmg[s] * prs[s];
      const float cy = cycles[s];
      dsea[s] += sd;
      csea[s] += cy;
      ds += sd;
      cs += cy;
      dtot += sd;
      ctot += cy;
      f = std::max(f, lo[s]);
    }
    dsum[k] = ds;
    csum[k] = cs;
    floor[k] = f;
  }
  std::copy(dsum, dsum + nwadir, ddir);
  std::copy(csum, csum + nwadir, cdir);
  floor[nwadir] = *std::max_element(floor, floor + nwadir + 1);
}

// The most probable largest stress per direction and over all, with the
// sea state of each: the largest value, and of equal ones the last sea
// state, as a pass in their order keeps them. A sea state without
// probability competes with 0 when the run asks for it; one without a
// variance or a period with 0. Only a sea state whose bound above reaches
// the floor of its direction (or, in no direction, the one over all) is
// formed and taken in the pass: one below cannot be the largest of either.
inline void LargestStresses(const SeaStatePlan& plan, const float* prs, int nwadir, const SeaStateColumns& cols) {
  const float *mom0 = cols.mom0, *mom2 = cols.mom2;
  float* smax = cols.smax;
  int32_t* wsea = cols.wsea;
  const float* cycles = plan.cycles.data();
  const float* hi = plan.hi.data();
  const float* floor = plan.floor.data();
  const int32_t* idir = plan.idir.data();
  const int32_t* rfirst = plan.rfirst.data();
  const int32_t* rslot = plan.rslot.data();
  const size_t runs = plan.rslot.size();
  for (size_t r = 0; r < runs; ++r) {
    const float f = floor[static_cast<size_t>(rslot[r])];
    for (int32_t s = rfirst[r]; s < rfirst[r + 1]; ++s) {
      if (!(hi[s] >= f)) continue;
      const float m0 = mom0[s], m2 = mom2[s];
      const float prob = prs[s];
      const int kd = idir[s];
      const bool asked = prob > 0.0f && m0 > kVanishingVariance && m2 > kSingleEpsilon;
      const float largest = asked ? KvLargestAmplitude(m0, cycles[s]) : 0.0f;
      if (largest >= smax[nwadir]) {
        smax[nwadir] = largest;
        wsea[nwadir] = s + 1;
      }
      if (kd >= 1 && kd <= nwadir && largest >= smax[kd - 1]) {
        smax[kd - 1] = largest;
        wsea[kd - 1] = s + 1;
      }
    }
  }
}

// The sea-state loop of the closed-form damage over contiguous arrays, in
// passes: the moments of every sea state from the plan's rows, the damage of
// all of them against the position's curve, their periods and cycles, then
// the largest stresses and the sums in the order of the sea states. Each
// value is formed by the operations of KVSTDY, KVDAMD and KVRAYL called sea
// state by sea state; the passes without calls go through vector
// instructions, which give every sea state the same operations.
void SeaStates(const KvPosition& POS, const KvPositionRun& RUN, std::span<const float> SPCMOM, double& dtot,
               double& ctot) {
  FatigueWorkArrays& w = FatigueWork();
  WaveEnvironment& env = WaveEnv();
  SeaStatePlan& plan = PlanOf(env);
  const int j = POS.J, nwadir = env.NWADIR, nsea = env.NSEAST;
  const size_t n = static_cast<size_t>(std::max(nsea, 0));
  const SeaStateColumns cols{Col(w.MOMM0, j),  Col(w.MOMM1, j),  Col(w.MOMM2, j),  Col(w.MOMM4, j),  Col(w.DMGSEA, j),
                             Col(w.CYCSEA, j), Col(w.DMGDIR, j), Col(w.CYCDIR, j), Col(w.SMAXDR, j), Col(w.WSTSEA, j)};
  PackMoments(plan, SPCMOM);
  SeaStateMoments(POS, RUN, plan, nsea, cols);

  KvDamageSeries(RUN.T, std::span<const float>(cols.mom0, n), std::span<const float>(cols.mom2, n),
                 std::span<const float>(cols.mom4, n), POS.SNPAR, RUN.wideBand, plan.dmg, plan.dst);

  const float* prs = env.PRS.data();
  PeriodsAndCycles(cols.mom0, cols.mom2, prs, RUN.T, n, plan.tz.data(), plan.cycles.data());
  DamageMessages(plan.dst.data(), n);
  // Bounds of every sea state's most probable largest stress (KVRAYL's),
  // without its logarithm.
  LargestBounds(cols.mom0, cols.mom2, plan.cycles.data(), prs, RUN.zeroProbabilityCompetes, n, plan.lo.data(),
                plan.hi.data());
  SumPartDamage(plan, prs, nwadir, cols, dtot, ctot);
  LargestStresses(plan, prs, nwadir, cols);
}

// The sea-state loop of the rainflow damage, sea state by sea state, as the
// damage of each needs its response spectrum on the grid. STATUS 1 when the
// rainflow computation failed (message issued).
void SeaStatesByRainflow(const KvPosition& POS, const KvPositionRun& RUN, const KvMomentTables& tables, double& dtot,
                         double& ctot, int& STATUS) {
  FatigueWorkArrays& w = FatigueWork();
  WaveEnvironment& env = WaveEnv();
  const int j = POS.J, p = POS.P, nwadir = env.NWADIR;
  const float tsec = kYear * RUN.T;
  const std::span<float> grdrsp(w.GRDRSP.values);
  float *mom0 = Col(w.MOMM0, j), *mom1 = Col(w.MOMM1, j), *mom2 = Col(w.MOMM2, j), *mom4 = Col(w.MOMM4, j);
  float *dsea = Col(w.DMGSEA, j), *csea = Col(w.CYCSEA, j), *ddir = Col(w.DMGDIR, j), *cdir = Col(w.CYCDIR, j);
  float* smax = Col(w.SMAXDR, j);
  int32_t* wsea = Col(w.WSTSEA, j);
  for (int s = 1; s <= env.NSEAST; ++s) {
    int kd = 0, st = 0;
    float m0 = 0, m1 = 0, m2 = 0, m4 = 0, m0u = 0, m2u = 0, c = 1.0f, fsd = 1.0f;
    KVSTDY(0, j, s, POS.IPRIN, POS.THKFAC, POS.STA, POS.DIRMAT, tables.SPCMOM, tables.GRDSPC, RUN.statics, Principal,
           grdrsp, kd, m0, m1, m2, m4, m0u, m2u, c, fsd, st);
    mom0[s - 1] = m0;
    mom1[s - 1] = m1;
    mom2[s - 1] = m2;
    mom4[s - 1] = m4;
    const float tz = KvZeroUpcrossingPeriod(m0, m2);
    if (!grdrsp.empty())
      for (int g = 0; g < env.NSPGRD; ++g) grdrsp[static_cast<size_t>(g)] *= c;

    const float prob = env.PRS[static_cast<size_t>(s - 1)];
    if (prob > 0.0f || RUN.zeroProbabilityCompetes) {
      const float largest = prob > 0.0f ? LargestStress(m0, m2, prob, RUN.T) : 0.0f;
      if (largest >= smax[nwadir]) {
        smax[nwadir] = largest;
        wsea[nwadir] = s;
      }
      if (kd >= 1 && kd <= nwadir && largest >= smax[kd - 1]) {
        smax[kd - 1] = largest;
        wsea[kd - 1] = s;
      }
    }

    // Damage over the design life as if it were all spent in sea state s.
    std::array<float, kBranchListLength> branches{};
    int nbr = 0, ncyc = 0, rst = 0;
    ZUSNBR(POS.SNPAR, branches, nbr);
    float rate = 0.0f;
    fd_rfcdam(grdrsp.first(static_cast<size_t>(env.NSPGRD)), env.OMGRID, env.NSPGRD, RUN.seed, RUN.nexp, RUN.dt, nbr,
              branches, 1.0f, rate, ncyc, 0, std::span<float>(), rst);
    if (rst == 1) {
      MSGPUT("Error fatigue checking element $$$$$$$$$$$$ position $$$");
      MSGCHR(RUN.element.substr(0, std::min<size_t>(8, RUN.element.size())));
      MSGINT(p);
      MSGPUT("Error from " + std::string(RUN.routine) + " : $$$$$$$$$$");
      MSGINT(rst);
      MSGUSE(2);
      STATUS = 1;
      return;
    }
    const float dmg = tsec * rate;
    const float sdam = dmg * prob;
    const float scyc = tz > 1.0f ? tsec / tz * prob : 0.0f;
    dsea[s - 1] += sdam;
    csea[s - 1] += scyc;
    if (kd >= 1 && kd <= nwadir) {
      ddir[kd - 1] += sdam;
      cdir[kd - 1] += scyc;
    }
    dtot += sdam;
    ctot += scyc;
  }
}

// The scratch of the worst sea state's sums per scatter-diagram cell.
struct CellSumScratch {
  std::vector<float> sums;
};

std::vector<float>& CellSums() {
  return ModuleState<CellSumScratch, Lifetime::Program, ResetLayer::Interface>::Get().sums;
}

// The element's worst sea state: per scatter-diagram cell summed over the
// directions when they share one diagram, else per sea state.
void Worst(const KvPosition& POS, KvWorstSeaState& WORST) {
  FatigueWorkArrays& w = FatigueWork();
  WaveEnvironment& env = WaveEnv();
  const int j = POS.J, p = POS.P, nwadir = env.NWADIR;
  const float* dsea = Col(w.DMGSEA, j);
  const float* csea = Col(w.CYCSEA, j);
  if (env.SAMSTA && nwadir > 0) {
    const int nsc = env.NSEAST / nwadir;
    // The sums of every cell over the directions, in their order, cell
    // beside cell; then the cells in their order.
    std::vector<float>& sums = CellSums();
    sums.assign(2 * static_cast<size_t>(std::max(nsc, 0)), 0.0f);
    float* sumd = sums.data();
    float* sumc = sumd + std::max(nsc, 0);
    for (int d = 0; d < nwadir; ++d) {
      const float* ds = dsea + static_cast<std::ptrdiff_t>(d) * nsc;
      const float* cs = csea + static_cast<std::ptrdiff_t>(d) * nsc;
      for (int cell = 0; cell < nsc; ++cell) {
        sumd[cell] += ds[cell];
        sumc[cell] += cs[cell];
      }
    }
    for (int cell = 0; cell < nsc; ++cell)
      if (sumd[cell] > WORST.usage) WORST = {sumd[cell], sumc[cell], cell + 1, p};
  } else {
    for (int s = 0; s < env.NSEAST; ++s) {
      if (dsea[s] > WORST.usage) WORST = {dsea[s], csea[s], s + 1, p};
    }
  }
}

// The totals of the position, its stress point and its Weibull fit.
void Finish(const KvPosition& POS, const KvPositionRun& RUN, std::span<int32_t> IPOS, double dtot, double ctot) {
  FatigueWorkArrays& w = FatigueWork();
  const int j = POS.J, p = POS.P;
  w.DMGTOT(j) = static_cast<float>(dtot);
  IPOS[static_cast<size_t>(j - 1)] = p;
  w.CYCTOT(j) = static_cast<float>(ctot);
  for (int k = 1; k <= 3; ++k) w.WEIBPT(k, j) = 0.0f;
  // The long-term Weibull distribution of the stress ranges, when the run
  // asks for it: scale, shape and the top range of the fit.
  if (RUN.weibull == 1) {
    float A = 0.0f, B = 0.0f, rtop = 0.0f;
    int ierr = 0;
    KVLTFP(j, RUN.T, A, B, rtop, ierr);
    w.WEIBPT(1, j) = A;
    w.WEIBPT(2, j) = B;
    w.WEIBPT(3, j) = rtop;
  }
}

}  // namespace

void KvPositionDamage(const KvPosition& POS, const KvMomentInput& FREQ, const KvPositionRun& RUN,
                      std::span<int32_t> IPOS, KvWorstSeaState& WORST, int& STATUS) {
  FatigueWorkArrays& w = FatigueWork();
  WaveEnvironment& env = WaveEnv();
  const int j = POS.J, nwadir = env.NWADIR;

  KvMomentInput in = FREQ;
  in.AMP = Column(w.TFAMP, j, 1);
  KvMomentTables tables = Tables(RUN.rainflow);
  KVSMOM(0, RUN.XSPR, RUN.rainflow, in, tables, STATUS);

  w.DMGTOT(j) = 0.0f;
  w.CYCTOT(j) = 0.0f;
  for (int d = 1; d <= nwadir + 1; ++d) {
    w.SMAXDR(d, j) = 0.0f;
    w.WSTSEA(d, j) = 1;
  }
  IPOS[static_cast<size_t>(j - 1)] = 1;
  double dtot = 0.0, ctot = 0.0;

  if (!RUN.rainflow) {
    SeaStates(POS, RUN, tables.SPCMOM, dtot, ctot);
  } else {
    SeaStatesByRainflow(POS, RUN, tables, dtot, ctot, STATUS);
    if (STATUS == 1) return;
  }
  Worst(POS, WORST);
  Finish(POS, RUN, IPOS, dtot, ctot);
}

void KvComponentStatistics(int C, const KvPosition& POS, const KvMomentInput& FREQ, const KvPositionRun& RUN,
                           int& STATUS) {
  FatigueWorkArrays& w = FatigueWork();
  WaveEnvironment& env = WaveEnv();
  const int j = POS.J, nwadir = env.NWADIR;
  KvMomentInput in = FREQ;
  in.AMP = Column(w.TFCMP, j, C);
  KvMomentTables tables = Tables(false);
  KVSMOM(C, RUN.XSPR, RUN.rainflow, in, tables, STATUS);
  // The unscaled moments m0 and m2 of every sea state, from the rows of the
  // sea-state plan as KVSTDY sums them.
  const SeaStatePlan& plan = PlanOf(env);
  const float* spc = tables.SPCMOM.data();
  for (int s = 1; s <= env.NSEAST; ++s) {
    float m0u = 0.0f, m2u = 0.0f;
    for (int e = plan.first[static_cast<size_t>(s - 1)]; e < plan.first[static_cast<size_t>(s)]; ++e) {
      const float* q = spc + plan.at[static_cast<size_t>(e)];
      m0u += q[0] * plan.weight[static_cast<size_t>(e)];
      m2u += q[2] * plan.weight[static_cast<size_t>(e)];
    }
    const int kd = plan.idir[static_cast<size_t>(s - 1)];
    w.CMPM0S(s, j, C) = m0u;
    w.CMPM2S(s, j, C) = m2u;
    const float smax = LargestStress(m0u, m2u, env.PRS[static_cast<size_t>(s - 1)], RUN.T);
    // A sea state without probability still takes part, with 0.
    if (smax >= w.SMAXCM(nwadir + 1, j, C)) {
      w.SMAXCM(nwadir + 1, j, C) = smax;
      w.WSTSCM(nwadir + 1, j, C) = s;
    }
    if (kd >= 1 && kd <= nwadir && smax >= w.SMAXCM(kd, j, C)) {
      w.SMAXCM(kd, j, C) = smax;
      w.WSTSCM(kd, j, C) = s;
    }
  }
}

}  // namespace korvel
