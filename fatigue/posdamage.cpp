// The damage and statistics of one check position.
#include "fatigue/posdamage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "envfat/rainflow.h"
#include "envfat/sncurve.h"
#include "fatigue/damage.h"
#include "fatigue/longterm.h"
#include "fatigue/principal.h"
#include "fatigue/waveenv.h"
#include "fatigue/workarrays.h"
#include "foundation/messages/msg.h"

namespace korvel {
namespace {

constexpr float kEps = 1.1920929e-7f;
constexpr float kVanishingVariance = 1.0e-30f;
constexpr float kPi = 3.1415927f;
constexpr float kYear = 3.1536e7f;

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
  if (!(P > 0.0f && m0 > kVanishingVariance && m2 > kEps)) return 0.0f;
  FatigueWorkArrays& w = FatigueWork();
  float n = 0.0f;
  w.EXCSEA.values[0] = 0.0f;
  KVRAYL("STRESS", m0, m2, P, T, 1, w.EXCLEV.values, w.EXCSEA.values, n);
  return w.EXCSEA.values[0];
}

}  // namespace

void KvPositionDamage(const KvPosition& POS, const KvMomentInput& FREQ, const KvPositionRun& RUN,
                      std::span<int32_t> IPOS, KvWorstSeaState& WORST, int& STATUS) {
  FatigueWorkArrays& w = FatigueWork();
  WaveEnvironment& env = WaveEnv();
  const int j = POS.J, p = POS.P, nwadir = env.NWADIR;
  const float tsec = kYear * RUN.T;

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

  // The sea state's response spectrum on the grid is needed by rainflow only.
  const std::span<float> grdrsp = RUN.rainflow ? std::span<float>(w.GRDRSP.values) : std::span<float>();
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
    const float tz = m2 > kEps ? 2.0f * kPi * std::sqrt(m0 / m2) : 0.0f;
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
    float dmg = 0.0f;
    if (!RUN.rainflow) {
      int dst = 0;
      KVDAMD(RUN.T, m0, m2, m4, POS.SNNAME, POS.SNPAR, RUN.wideBand, dmg, dst);
      if (dst != 0 && dst != 1 && dst != -1) {
        MSGPUT("Error from KVDAMD : $$$$$");
        MSGINT(dst);
        MSGUSE(2);
      }
    } else {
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
      dmg = tsec * rate;
    }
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

  // The element's worst sea state: per scatter-diagram cell summed over the
  // directions when they share one diagram, else per sea state.
  if (env.SAMSTA && nwadir > 0) {
    const int nsc = env.NSEAST / nwadir;
    for (int cell = 1; cell <= nsc; ++cell) {
      float sumd = 0.0f, sumc = 0.0f;
      for (int d = 1; d <= nwadir; ++d) {
        sumd += w.DMGSEA(cell + (d - 1) * nsc, j);
        sumc += w.CYCSEA(cell + (d - 1) * nsc, j);
      }
      if (sumd > WORST.usage) WORST = {sumd, sumc, cell, p};
    }
  } else {
    for (int s = 1; s <= env.NSEAST; ++s) {
      if (w.DMGSEA(s, j) > WORST.usage) WORST = {w.DMGSEA(s, j), w.CYCSEA(s, j), s, p};
    }
  }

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

void KvComponentStatistics(int C, const KvPosition& POS, const KvMomentInput& FREQ, const KvPositionRun& RUN,
                           int& STATUS) {
  FatigueWorkArrays& w = FatigueWork();
  WaveEnvironment& env = WaveEnv();
  const int j = POS.J, nwadir = env.NWADIR;
  KvMomentInput in = FREQ;
  in.AMP = Column(w.TFCMP, j, C);
  KvMomentTables tables = Tables(false);
  KVSMOM(C, RUN.XSPR, RUN.rainflow, in, tables, STATUS);
  const std::span<float> grdrsp;
  for (int s = 1; s <= env.NSEAST; ++s) {
    int kd = 0, st = 0;
    float m0 = 0, m1 = 0, m2 = 0, m4 = 0, m0u = 0, m2u = 0, c = 1.0f, fsd = 1.0f;
    KVSTDY(C, j, s, POS.IPRIN, POS.THKFAC, POS.STA, POS.DIRMAT, tables.SPCMOM, tables.GRDSPC, RUN.statics, Principal,
           grdrsp, kd, m0, m1, m2, m4, m0u, m2u, c, fsd, st);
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
