// The damage and statistics of one check position.
#include "fatigue/posdamage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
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
  // Per position: the moments of orders 0, 1, 2 and 4 of every combination
  // and direction side by side, the damage and its status, the zero
  // up-crossing periods and the Rayleigh cycles.
  std::vector<float> packed, dmg, tz, cycles;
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
         Same(p.kmw, env.KMW) && Same(p.ktz, env.KTZ) && Same(p.kdi, env.KDI) && Same(p.dirpos, env.DIRPOS) &&
         Same(p.hss, env.HSS) && Same(p.prd, env.PRD) && Same(p.sprwgt, env.SPRWGT);
}

SeaStatePlan& PlanOf(const WaveEnvironment& env) {
  SeaStatePlan& p = Plan();
  if (PlanFits(p, env)) return p;
  p.nfwdir = env.NFWDIR, p.nspcmb = env.NSPCMB, p.nseast = env.NSEAST, p.nsprpr = env.NSPRPR;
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
  p.packed.assign(4 * static_cast<size_t>(std::max(env.NSPCMB, 0)) * static_cast<size_t>(std::max(env.NFWDIR, 0)),
                  0.0f);
  p.dmg.assign(n, 0.0f);
  p.tz.assign(n, 0.0f);
  p.cycles.assign(n, 0.0f);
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

// Whether the most probable largest amplitude sqrt(2 M0 ln N) of N cycles,
// as KvLargestAmplitude forms it in single precision, could reach the
// largest stresses A or B (both at least 0): false only when a bound above
// it, from the exponent of N (ln N < e ln 2 for N below 2**e) with room for
// the roundings of the logarithm, the product and the root, lies below both,
// so that the sea state surely does not compete; the logarithm is then not
// taken.
inline bool CouldReach(float M0, float N, float A, float B) {
  uint32_t bits = 0;
  std::memcpy(&bits, &N, sizeof(bits));
  const int biased = static_cast<int>((bits >> 23) & 0xffu);
  if (biased == 0xff || (bits >> 31) != 0) return true;  // not finite, or negative: no bound
  const int e = std::max(biased - 126, 0);
  const double bound = 2.0 * static_cast<double>(M0) * static_cast<double>(e) * 0.6931471805599453 * (1.0 + 1e-5);
  const double a = A, b = B;
  return !(bound < a * a && bound < b * b);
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
  float *mom0 = Col(w.MOMM0, j), *mom1 = Col(w.MOMM1, j), *mom2 = Col(w.MOMM2, j), *mom4 = Col(w.MOMM4, j);
  const float thk = POS.THKFAC[static_cast<size_t>(j - 1)];
  // The moments of orders 0, 1, 2 and 4 of each combination and direction
  // side by side, so that a row's sums take one vector per entry.
  float* packed = plan.packed.data();
  const size_t slots = std::min(plan.packed.size() / 4, SPCMOM.size() / 5);
  for (size_t k = 0; k < slots; ++k) {
    const float* q = SPCMOM.data() + 5 * k;
    packed[4 * k] = q[0];
    packed[4 * k + 1] = q[1];
    packed[4 * k + 2] = q[2];
    packed[4 * k + 3] = q[4];
  }
  const int32_t* first = plan.first.data();
  const int32_t* slot = plan.slot.data();
  const float* weight = plan.weight.data();
  for (int s = 0; s < nsea; ++s) {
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

  KvDamageSeries(RUN.T, std::span<const float>(mom0, n), std::span<const float>(mom2, n),
                 std::span<const float>(mom4, n), POS.SNPAR, RUN.wideBand, plan.dmg, plan.dst);

  const float* prs = env.PRS.data();
  float* tzs = plan.tz.data();
  float* cycles = plan.cycles.data();
  // The Rayleigh cycles over the life are also the part cycles of the sea
  // state: 3.1536e7 T / Tz P, 0 for a period of 1 s or less. The period
  // and the cycles are those of KvZeroUpcrossingPeriod and
  // KvRayleighCycles, both sides formed and one kept, so that the loop has
  // no branches.
  // (Two loops: the compiler takes each as one without branches.)
  for (size_t s = 0; s < n; ++s) {
    const float m2 = mom2[s];
    const float period = 2.0f * kSinglePi * std::sqrt(mom0[s] / m2);
    tzs[s] = m2 > kSingleEpsilon ? period : 0.0f;
  }
  const float life = 3.1536e7f * RUN.T;
  for (size_t s = 0; s < n; ++s) {
    const float tz = tzs[s];
    const float cyc = life / tz * prs[s];
    cycles[s] = tz > 1.0f ? cyc : 0.0f;
  }

  float *dsea = Col(w.DMGSEA, j), *csea = Col(w.CYCSEA, j), *ddir = Col(w.DMGDIR, j), *cdir = Col(w.CYCDIR, j);
  float* smax = Col(w.SMAXDR, j);
  int32_t* wsea = Col(w.WSTSEA, j);
  const int* dsts = plan.dst.data();
  const float* dmg = plan.dmg.data();
  const int32_t* idir = plan.idir.data();
  for (int s = 0; s < nsea; ++s) {
    const int dst = dsts[s];
    if (dst != 0 && dst != 1 && dst != -1) {
      MSGPUT("Error from KVDAMD : $$$$$");
      MSGINT(dst);
      MSGUSE(2);
    }
    const float m0 = mom0[s], m2 = mom2[s];
    const float prob = prs[s];
    const float cyc = cycles[s];
    const int kd = idir[s];
    if (prob > 0.0f || RUN.zeroProbabilityCompetes) {
      // KVRAYL's most probable largest stress, asked only of a sea state
      // with probability and a variance and a period, and only when it
      // could reach a largest stress it competes with.
      // One that cannot is given -1, which no largest stress (all at least
      // 0) is below.
      const bool asked = prob > 0.0f && m0 > kVanishingVariance && m2 > kSingleEpsilon;
      const float largest = !asked ? 0.0f
                            : CouldReach(m0, cyc, smax[nwadir], kd >= 1 && kd <= nwadir ? smax[kd - 1] : smax[nwadir])
                                ? KvLargestAmplitude(m0, cyc)
                                : -1.0f;
      if (largest >= smax[nwadir]) {
        smax[nwadir] = largest;
        wsea[nwadir] = s + 1;
      }
      if (kd >= 1 && kd <= nwadir && largest >= smax[kd - 1]) {
        smax[kd - 1] = largest;
        wsea[kd - 1] = s + 1;
      }
    }
    const float sdam = dmg[s] * prob;
    dsea[s] += sdam;
    csea[s] += cyc;
    if (kd >= 1 && kd <= nwadir) {
      ddir[kd - 1] += sdam;
      cdir[kd - 1] += cyc;
    }
    dtot += sdam;
    ctot += cyc;
  }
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
    for (int cell = 0; cell < nsc; ++cell) {
      float sumd = 0.0f, sumc = 0.0f;
      for (int d = 0; d < nwadir; ++d) {
        sumd += dsea[cell + d * nsc];
        sumc += csea[cell + d * nsc];
      }
      if (sumd > WORST.usage) WORST = {sumd, sumc, cell + 1, p};
    }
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
