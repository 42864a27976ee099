// The long-term kernel: short-term distributions, parametric sea-state
// probabilities, and the long-term distribution's grid check, evaluation,
// inversion, combination and tabulated curves.
#include "respstat/longterm_kernel.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>

#include "foundation/messages/msg.h"
#include "foundation/numerics/weibullfit.h"
#include "foundation/state/module_state.h"

namespace korvel {
namespace {

// Smallest normalised positive float. Tests against it treat zero, negative and denormal values
// alike as "nothing there", so the divisions and logarithms behind them get a usable operand.
constexpr float kEps = FLT_MIN;
// The square root of 8. A significant value of four standard deviations divided by it gives
// sqrt(2) standard deviations, which is the scale s in exp(-(x/s)^2) as CDFSTD evaluates it.
constexpr float kRoot8 = 2.828427f;

// A negative index turns into a huge unsigned value, so the comparisons with size() in this file
// reject it as well as one that is too large.
std::size_t U(int i) { return static_cast<std::size_t>(i); }

void Say1(std::string_view line, float value, int severity) {
  MSGPUT(line);
  MSGREA(value);
  MSGUSE(severity);
}

void SayInt(std::string_view l1, std::string_view l2, int value, int severity) {
  MSGPUT(l1);
  if (!l2.empty()) MSGPUT(l2);
  MSGINT(value);
  MSGUSE(severity);
}

// The class table of PRSEAS and the direction it belongs to (0: none).
struct SeaStateTable {
  // Made in a constructor: the default member initialiser of the vector
  // makes the optimiser of a Release build warn on the state's reset.
  SeaStateTable() : p(U(kLtMaxCells), 0.0f) {}
  // Packed with the wave-height class running fastest and a stride of the actual number of height
  // classes, not of kLtMaxClasses.
  std::vector<float> p;
  // The only key of the kept table. New statistics or dimensions under the same direction number
  // are not noticed, so KvForgetSeaStateProbabilities has to be called before a computation with
  // other input.
  int dir = 0;
};
// The kernel's tables, as long as the model is open: the class table and
// the sea-state tables.
struct KernelTables {
  SeaStateTable classes;
  LtSeaStateTables seaStates;
};

KernelTables& Tables() { return ModuleState<KernelTables, Lifetime::Model, ResetLayer::Session>::Get(); }
SeaStateTable& Table() { return Tables().classes; }

}  // namespace

LtSeaStateTables::LtSeaStateTables()
    : sig(U(kLtMaxPairs * (kLtMaxDirections + 1)), 0.0f),
      tnd(U(kLtMaxPairs * (kLtMaxDirections + 1)), 0.0f),
      sigv(U(kLtMaxPairs * (kLtMaxDirections + 1)), 0.0f) {}

// Indices outside the range are clamped to the edge slot instead of failing: pair 0 reads pair 1.
// Pairs run fastest, so pair 3 of direction 2 is at 2500 + 2 = 2502.
std::size_t LtSeaStateTables::At(int j, int k) {
  return U(std::clamp(k, 1, kLtMaxDirections + 1) - 1) * U(kLtMaxPairs) + U(std::clamp(j, 1, kLtMaxPairs) - 1);
}

void LtSeaStateTables::Clear() {
  std::fill(sig.begin(), sig.end(), 0.0f);
  std::fill(tnd.begin(), tnd.end(), 0.0f);
  std::fill(sigv.begin(), sigv.end(), 0.0f);
}

LtSeaStateTables& KvLongTermSeaStates() { return Tables().seaStates; }

void INIRSP(int ISLAM, int /*ISPRED*/, int IDIR, int ISWSTD, int NRSP, float G, float HSMAX, float L, float GM,
            float VTHR, std::span<const float> SLAMC, std::span<float> RSPLEV, int& IERR) {
  IERR = 0;
  // A short RSPLEV gets only the lower part of the grid, because the spacing below still divides
  // by NRSP.
  const int n = std::min(NRSP, static_cast<int>(RSPLEV.size()));
  LtSeaStateTables& t = KvLongTermSeaStates();
  float smax = 0.0f;
  // Scans every pair slot, used or not. Unused slots must therefore be 0, which is why the tables
  // are cleared before a computation.
  for (int j = 1; j <= kLtMaxPairs; ++j) smax = std::max(smax, ISLAM == 0 ? t.SIG(j, IDIR) : t.SIGV(j, IDIR));
  const bool slam = ISLAM >= 1 && U(ISLAM) <= SLAMC.size();
  if (ISWSTD == 1) {
    // Despite its name this is the top level, not the spacing. With GM 1 it is twice the Rayleigh
    // scale, where the most severe sea state is exceeded with probability exp(-4), about 0.018.
    const float step = HSMAX * GM * smax / L / kRoot8 * 2.0f;
    for (int i = 1; i <= n; ++i) RSPLEV[U(i - 1)] = static_cast<float>(i) * step / static_cast<float>(NRSP);
    return;
  }
  if (ISWSTD == 2 && slam) {
    const float c2 = 2.0f * SLAMC[U(ISLAM - 1)];
    // The same pressure as PSTAR in STDPAR. The grid starts above it, since CDFSTD gives 1 for
    // everything at or below it.
    const float c0 = VTHR * c2 * VTHR * L * G;
    const float s = smax * HSMAX / L / kRoot8;
    // Three times GM times the pressure scale PSCALE of the most severe sea state, so with GM 1
    // the top level has a short-term probability of exp(-3), about 0.05.
    const float c1 = 3.0f * GM * c2 * s * s * L * G;
    for (int i = 1; i <= n; ++i) RSPLEV[U(i - 1)] = c0 + static_cast<float>(i) * c1 / static_cast<float>(NRSP);
    return;
  }
  // The slamming distribution has no pressures without a slamming station.
  IERR = -1;
  SayInt("UNKNOWN SHORT TERM DISTRIBUTION AS", "INPUT TO S/R INIRSP, ISWSTD= $$$", ISWSTD, 2);
  for (int i = 0; i < n; ++i) RSPLEV[U(i)] = 0.0f;
}

// Turns the unit-wave-height table values into parameters at height HS. For ISWSTD 1 the third
// slot of PARSTD is left as it was.
void STDPAR(int ISLAM, int /*ISPRED*/, int IDIR, int JSEA, int ISWSTD, float G, float VTHR, float HS, float L,
            std::span<const float> SLAMC, std::span<const float> ZREL, float& TOUT, std::span<float, 3> PARSTD) {
  LtSeaStateTables& t = KvLongTermSeaStates();
  float period = 0.0f;
  if (ISWSTD == 1) {
    PARSTD[0] = t.SIG(JSEA, IDIR) * HS / L / kRoot8;
    // Gives the non-dimensional period its unit of time back; the table holds Tz sqrt(G/L).
    PARSTD[1] = std::sqrt(L / G) * t.TND(JSEA, IDIR);
    period = PARSTD[1];
  } else if (ISWSTD == 2 && ISLAM >= 1 && U(ISLAM) <= SLAMC.size() && U(ISLAM) <= ZREL.size()) {
    const float sm = t.SIG(JSEA, IDIR) * HS / L / kRoot8;
    const float sv = t.SIGV(JSEA, IDIR) * HS / L / kRoot8;
    const float tz = std::sqrt(L / G) * t.TND(JSEA, IDIR);
    const float c2 = 2.0f * SLAMC[U(ISLAM - 1)];
    const float pstar = VTHR * VTHR * c2 * L * G;
    const float pscale = c2 * sv * sv * L * G;
    // Without motion or velocity there is no slam: the exponent is taken
    // as beyond the limit.
    const float z = ZREL[U(ISLAM - 1)];
    // A slam needs the relative motion to exceed ZREL and the velocity to exceed VTHR; the two
    // Rayleigh probabilities multiply, so their exponents add. With z/sm = 2 and VTHR/sv = 1, e is
    // 5, and a period of 8 s gives one slam in about 8 / 0.0067 = 1190 s.
    const float e = (sm > 0.0f && sv > 0.0f) ? (z / sm) * (z / sm) + (VTHR / sv) * (VTHR / sv) : 1.0e30f;
    // The cap for practically no slams. The test below compares before dividing, so the quotient
    // stays within float range: for e = 86 and tz = 8 it would be about 1.8e38, and the cap is
    // kept.
    period = 1.0e38f;
    if (e < 87.0f && tz <= 1.0e38f * std::exp(-e)) period = tz / std::exp(-e);
    PARSTD[0] = pscale;
    PARSTD[1] = pstar;
    PARSTD[2] = period;
  } else {
    SayInt("UNKNOWN DISTRIBUTION IN S/R STDPAR", "ISWSTD = $$$", ISWSTD, 2);
    PARSTD[0] = PARSTD[1] = PARSTD[2] = 0.0f;
    TOUT = 0.0f;
    return;
  }
  TOUT = period <= kEps ? 0.0f : period;
}

// The error codes are negative, so a caller has to check the sign before using the result as a
// probability.
float CDFSTD(float X, std::span<const float, 3> PARSTD, int ISWSTD) {
  if (X < 0.0f) {
    Say1("ERROR INPUT TO S/R CDFSTD, X = $$$$$$$G$$$", X, 2);
    return -1.0f;
  }
  // Decided before the parameters and the switch are looked at: a level of 0 gives 1 without a
  // message even for an empty sea state.
  if (X < kEps) return 1.0f;
  float u = 0.0f;
  if (ISWSTD == 1) {
    if (PARSTD[0] <= kEps) {
      Say1("ERROR INPUT TO S/R CDFSTD, PARSTD(1) = $$$$$$$G$$$", PARSTD[0], 2);
      return -2.0f;
    }
    u = (X / PARSTD[0]) * (X / PARSTD[0]);
  } else if (ISWSTD == 2) {
    if (PARSTD[0] <= kEps) {
      Say1("ERROR INPUT TO S/R CDFSTD, PSCALE = $$$$$$$G$$$", PARSTD[0], 2);
      return -3.0f;
    }
    if (PARSTD[1] < 0.0f) {
      Say1("ERROR INPUT TO S/R CDFSTD, PSTAR = $$$$$$$G$$$", PARSTD[1], 2);
      return -4.0f;
    }
    if (X <= PARSTD[1]) return 1.0f;
    // Exponential above the threshold: PSCALE 2, PSTAR 3 and X 7 give u = 2 and a probability of
    // 0.135.
    u = (X - PARSTD[1]) / PARSTD[0];
  } else {
    SayInt("UNKNOWN DISTRIBUTION IN S/R CDFSTD", "ISWSTD = $$$", ISWSTD, 2);
    return -5.0f;
  }
  // Cuts the tail off while exp(-u) is still a normalised float.
  if (u > 85.0f) return 0.0f;
  if (u <= kEps) return 1.0f;
  return std::exp(-u);
}

float PRSEAS(int IDIR, int ICELL, int ISWSEA, float L, std::span<const float> HLIM, std::span<const float> V, int NCOMP,
             std::span<const float> W, std::span<const float> A, std::span<const float> B, std::span<const float> K,
             int NH, float HMAX, float D, float EXPO, int NT) {
  if (ISWSEA != 1) {
    MSGPUT("Unknown wave statistics, ISWSEA = $$$");
    MSGINT(ISWSEA);
    MSGUSE(2);
    return 0.0f;
  }
  SeaStateTable& t = Table();
  const bool inRange = ICELL >= 1 && ICELL <= kLtMaxCells;
  // Answers from the kept table. Direction 0 matches the forgotten state and yields 0 without
  // building anything.
  if (IDIR == t.dir) return inRange ? t.p[U(ICELL - 1)] : 0.0f;
  std::fill(t.p.begin(), t.p.end(), 0.0f);
  // The clamps bound the product of the class counts by 625, the length of the table.
  const int nh = std::clamp(NH, 0, kLtMaxClasses), nt = std::clamp(NT, 0, kLtMaxClasses);
  const int nc = std::min({NCOMP, kLtMaxClasses, static_cast<int>(W.size()), static_cast<int>(A.size()),
                           static_cast<int>(B.size()), static_cast<int>(K.size())});
  const float dh = nh > 0 ? HMAX / static_cast<float>(nh) : 0.0f;
  for (int c = 1; c <= nt; ++c) {
    // Summed over the components in double, since many small terms are added; stored as float
    // afterwards.
    std::array<double, kLtMaxClasses> p{};
    for (int m = 1; m <= nc; ++m) {
      const std::size_t mi = U(m - 1);
      const std::size_t vi = U(m - 1 + kLtMaxClasses * (c - 1));
      const float v = vi < V.size() ? V[vi] : 0.0f;
      const float limit = U(c - 1) < HLIM.size() ? HLIM[U(c - 1)] * L : 0.0f;
      // The component's probability of exceeding the lower edge of the current height class, 1 at
      // height 0. Each class takes the drop to its upper edge.
      float g = 1.0f;
      for (int i = 1; i <= nh; ++i) {
        const float r = std::pow(static_cast<float>(i) * dh / D, 1.0f / EXPO);
        float dg = 0.0f;
        // Up to the location A the component has no probability, so g stays 1 and the class gets
        // nothing.
        if (r > A[mi]) {
          // With D, EXPO, A, B and K giving r = h, B = 1, K = 1 and A = 0, classes of height 0.5
          // have g falling 1, 0.607, 0.368, so the first two receive 0.393 and 0.239.
          const float gnew = std::pow(std::exp(-(r - A[mi]) / B[mi]), K[mi]);
          dg = g - gnew;
          g = gnew;
        }
        // The class's mid-height decides. With dh 1 and a limit of 6.2, class 6 (5.5) counts and
        // class 7 (6.5) does not. Since g has already advanced, the probability of a cut class is
        // lost, not moved to a neighbour.
        if ((static_cast<float>(i) - 0.5f) * dh <= limit) p[U(i - 1)] += static_cast<double>(W[mi] * v * dg);
      }
    }
    // Cell numbering that callers must follow: with 10 height classes, height class 4 of period
    // class 3 is cell 24.
    for (int i = 1; i <= nh; ++i) t.p[U((c - 1) * nh + i - 1)] = static_cast<float>(p[U(i - 1)]);
  }
  t.dir = IDIR;
  double sum = 0.0;
  for (float x : t.p) sum += x;
  // Probability above HMAX or cut by the height limits is missing from the sum. The table is kept
  // and used as it is, without normalising.
  if (sum < 0.99) {
    MSGPUT("Warning from routine PRSEAS, sum of scatter diagram");
    MSGPUT("is low: DPRSUM = $$$$$$G$$$");
    MSGDBL(sum);
    MSGUSE(2);
  }
  return inRange ? t.p[U(ICELL - 1)] : 0.0f;
}

void KvForgetSeaStateProbabilities() {
  SeaStateTable& t = Table();
  t.dir = 0;
  std::fill(t.p.begin(), t.p.end(), 0.0f);
}

void CHCKPR(std::span<const float> RSPLEV, std::span<const double> QLONG, int NRSP, float XLIMIT, int ISWLTD,
            float QMIN, float QMAX, float& GM, int& IREP, int& IERR) {
  IREP = 0;
  IERR = 0;
  const int n = std::min({NRSP, static_cast<int>(RSPLEV.size()), static_cast<int>(QLONG.size())});
  if (n < 1) {
    IERR = -1;
    GM = 1.0f;
    return;
  }
  const float qtop = static_cast<float>(QLONG[U(n - 1)]);
  // Inside the band GM is left unchanged, and the switch is not examined.
  if (QMIN <= qtop && qtop <= QMAX) return;
  if (ISWLTD != 1 && ISWLTD != 2) {
    SayInt("ERROR IN INPUT TO S/R CHCKPR: ISWLTD = $$$", "", ISWLTD, 5);
    IERR = -2;
    return;
  }
  std::vector<float> x, y;
  for (int i = 1; i <= n; ++i) {
    const float r = RSPLEV[U(i - 1)];
    const double q = QLONG[U(i - 1)];
    if (r <= XLIMIT) {
      MSGPUT("ERROR IN INPUT TO S/R CHCKPR:");
      MSGPUT("RSPLEV( $$$ ) = $$$$$$G$$$$$$");
      MSGPUT("XLIMIT = $$$$$$G$$$$$$");
      MSGINT(i);
      MSGREA(r);
      MSGREA(XLIMIT);
      MSGUSE(5);
      continue;
    }
    // At 0 or 1 the double logarithm below is infinite; the negated form also drops a NaN.
    if (!(q > 0.0 && q < 1.0)) continue;
    // On these axes, ln of the level above the limit against ln(-ln Q), a Weibull distribution is
    // a straight line, so linear interpolation suits it.
    x.push_back(std::log(r - XLIMIT));
    y.push_back(static_cast<float>(std::log(-std::log(q))));
  }
  const int m = static_cast<int>(x.size());
  if (m == 0) {
    MSGPUT("ERROR IN INPUT TO S/R CHCKPR, NO LEGAL PAIRS");
    MSGPUT("OF RESPONSE AND PROBABILITY FOUND IN INPUT");
    MSGUSE(5);
    GM = 1.0f;
    IERR = -1;
    return;
  }
  // The middle of the band on the same axis, where y grows as Q falls. For a band of 1e-9 to 1e-8
  // the middle is 5.5e-9 and yt = ln(19.02) = 2.95.
  const float yt = std::log(-std::log(0.5f * (QMIN + QMAX)));
  float xnew = 0.0f;
  // Target outside the usable points: the new top is half the lowest or 1.5 times the highest one,
  // a bounded step instead of an extrapolation, so more than one round may be needed.
  if (y[0] >= yt) {
    xnew = 0.5f * std::exp(x[0]);
  } else if (yt >= y[U(m - 1)]) {
    xnew = 1.5f * std::exp(x[U(m - 1)]);
  } else {
    for (int k = 2; k <= m; ++k) {
      // The first point beyond the target, so y0 <= yt < y1 and the divisor is positive.
      if (y[U(k - 1)] > yt) {
        const float x0 = x[U(k - 2)], x1 = x[U(k - 1)], y0 = y[U(k - 2)], y1 = y[U(k - 1)];
        xnew = std::exp(x0 + (x1 - x0) * (yt - y0) / (y1 - y0));
        break;
      }
    }
  }
  // For a grid proportional to GM, as INIRSP makes for ISWSTD 1, this moves the top level to xnew:
  // GM 1, top 0.04 and xnew 0.06 give GM 1.5.
  GM = xnew * GM / RSPLEV[U(n - 1)];
  IREP = -1;
}

// Switch 1 reads PV as scale and slope, switch 2 as scale, lower limit and slope. An error returns
// 0 just like a far tail, so only the message tells them apart.
float CDFLTD(float X, std::span<const float, 4> PV, int ISWDST) {
  const auto scaleBad = [&] {
    MSGPUT("ERROR IN INPUT TO ROUTINE CDFLTD, ILLEGAL");
    MSGPUT("WEIBULL SCALE PARAMETER, DSTPAR(1)= $$$$$$G$$$");
    MSGREA(PV[0]);
    MSGUSE(2);
    return 0.0f;
  };
  const auto slopeBad = [&](float v) {
    MSGPUT("ERROR IN INPUT TO ROUTINE CDFLTD, ILLEGAL");
    MSGPUT("WEIBULL SLOPE PARAMETER: $$$$$$G$$$");
    MSGREA(v);
    MSGUSE(2);
    return 0.0f;
  };
  float u = 0.0f;
  if (ISWDST == 1) {
    if (X < -kEps) {
      MSGPUT("ERROR IN INPUT TO ROUTINE CDFLTD,");
      MSGPUT("ILLEGAL ARGUMENT: X= $$$$$$G$$$");
      MSGREA(X);
      MSGUSE(2);
      return 0.0f;
    }
    if (X <= kEps) return 1.0f;
    if (PV[0] < kEps) return scaleBad();
    if (PV[1] < kEps) return slopeBad(PV[1]);
    u = std::pow(X / PV[0], PV[1]);
  } else if (ISWDST == 2) {
    if (X <= PV[1]) return 1.0f;
    if (PV[0] < kEps) return scaleBad();
    if (PV[2] < kEps) return slopeBad(PV[2]);
    // Scale 2, limit 1, slope 2 and X 5 give u = (4/2)^2 = 4 and a probability of 0.018.
    u = std::pow((X - PV[1]) / PV[0], PV[2]);
  } else {
    MSGPUT("ERROR IN INPUT TO ROUTINE CDFLTD, ISWDST= $$$$$$");
    MSGINT(ISWDST);
    MSGUSE(2);
    return 0.0f;
  }
  if (u > 87.0f) return 0.0f;
  if (u <= kEps) return 1.0f;
  return std::exp(-u);
}

// The inverse of CDFLTD: with w = ln Q, the response is scale times (-w)^(1/slope), plus the limit
// for switch 2. A bad entry ends the routine and leaves the remaining slots of XOUT untouched.
void GETRSP(std::span<const float> PAR, std::span<const float> TM, int NENT, std::span<const float> LEV, int NLEV,
            int ISWXR, std::span<const int> ISWLTD, float SCALE, std::span<float> XOUT) {
  if (ISWXR != 1 && ISWXR != 2) {
    SayInt("ERROR INPUT TO ROUTINE GETRSP ISWXR= $$$", "", ISWXR, 2);
    return;
  }
  const int nlev = std::clamp(NLEV, 0, 10);
  for (int k = 1; k <= NENT; ++k) {
    const std::size_t p = U(4 * (k - 1));
    if (p + 4 > PAR.size() || U(k - 1) >= ISWLTD.size() || U(10 * k) > XOUT.size()) return;
    const int sw = ISWLTD[U(k - 1)];
    if (sw != 1 && sw != 2) {
      SayInt("Error input to routine GETRSP ISWLTD= $$$", "", sw, 2);
      return;
    }
    const float tm = U(k - 1) < TM.size() ? TM[U(k - 1)] : 0.0f;
    for (int i = 1; i <= nlev; ++i) {
      float w = 0.0f;
      if (ISWXR == 1) {
        w = LEV[U(i - 1)];
      } else if (tm > kEps && LEV[U(i - 1)] > 0.0f) {
        // A return period is exceeded once in that many years' cycles, so Q = TM / (years in
        // seconds). A 10 s period and 100 years give Q = 3.17e-9 and w = -19.6.
        w = std::log(tm / LEV[U(i - 1)] / kLtSecondsPerYear);
      }
      float x = 0.0f;
      if (w < 0.0f) {
        if (sw == 1 && PAR[p + 1] > kEps) x = PAR[p] * SCALE * std::pow(-w, 1.0f / PAR[p + 1]);
        if (sw == 2 && PAR[p + 2] > kEps) x = (PAR[p] * std::pow(-w, 1.0f / PAR[p + 2]) + PAR[p + 1]) * SCALE;
      }
      XOUT[U(i - 1 + 10 * (k - 1))] = x;
    }
  }
}

void LTDCMB(std::span<const float> PAR, std::span<const float> TM, std::span<const float> P, int NDIR, float XMAX,
            int NRSP, int ISWLTD, std::span<float, 4> PARALL, float& TALL) {
  std::vector<double> q(U(std::max(NRSP, 0)), 0.0);
  float xlimit = 0.0f;
  if (ISWLTD == 2 && NDIR >= 1) {
    // The second parameter is a lower limit only for switch 2. The smallest one starts the common
    // grid, so it covers the range of every direction.
    xlimit = PAR[1];
    for (int k = 2; k <= NDIR; ++k) xlimit = std::min(xlimit, PAR[U(4 * (k - 1) + 1)]);
  }
  std::vector<float> r(q.size());
  for (int i = 1; i <= NRSP; ++i)
    r[U(i - 1)] = xlimit + static_cast<float>(i) * (XMAX - xlimit) / static_cast<float>(NRSP);
  double s = 0.0;
  for (int k = 1; k <= NDIR; ++k) {
    // A direction without cycles adds nothing to the sums and would divide by zero.
    if (!(TM[U(k - 1)] > kEps)) continue;
    const std::span<const float, 4> pv(PAR.data() + 4 * (k - 1), 4);
    for (int i = 1; i <= NRSP; ++i)
      q[U(i - 1)] += static_cast<double>(P[U(k - 1)] * CDFLTD(r[U(i - 1)], pv, ISWLTD) / TM[U(k - 1)]);
    // The total cycle rate. Probabilities of 0.5 each with periods of 5 s and 10 s give 0.1 + 0.05
    // = 0.15, so the first direction weighs two thirds and TALL is 6.67 s.
    s += static_cast<double>(P[U(k - 1)] / TM[U(k - 1)]);
  }
  // PARALL is not written here, so a caller has to look at TALL before using it.
  if (s < kEps) {
    TALL = 0.0f;
    return;
  }
  for (double& v : q) v /= s;
  TALL = static_cast<float>(1.0 / s);
  FITLTD(r, q, NRSP, xlimit, ISWLTD, PARALL);
}

// Takes the table point nearest to the query and follows the slope of the segment on the query's
// side. XC must be in ascending order.
void CURINT(std::span<const float> XC, std::span<const float> YC, int NC, std::span<const float> XQ,
            std::span<float> YQ, int NQ, int& IERR) {
  IERR = 0;
  const int nc = std::min({NC, static_cast<int>(XC.size()), static_cast<int>(YC.size())});
  const int nq = std::min({NQ, static_cast<int>(XQ.size()), static_cast<int>(YQ.size())});
  for (int q = 0; q < nq; ++q) {
    if (nc < 2) {
      YQ[U(q)] = 0.0f;
      continue;
    }
    const float xq = XQ[U(q)];
    int m = 1;
    for (int i = 2; i <= nc; ++i) {
      // The strict comparison keeps the first of two equally near points.
      if (std::fabs(XC[U(i - 1)] - xq) < std::fabs(XC[U(m - 1)] - xq)) m = i;
    }
    const float d = XC[U(m - 1)] - xq;
    if (std::fabs(d) <= 1.0e-6f) {
      YQ[U(q)] = YC[U(m - 1)];
      continue;
    }
    int a = 0;
    // The query lies above the nearest point, so the segment to its right is used, or the last one
    // at the end. For XC 1, 2, 4, YC 10, 20, 30 and a query of 2.5: m = 2, slope 5, result 22.5; a
    // query of 5 extrapolates to 35.
    if (d < 0.0f) {
      a = m == nc ? nc - 1 : m;
    } else {
      a = m == 1 ? 1 : m - 1;
    }
    const float dx = XC[U(a)] - XC[U(a - 1)];
    // Two equal abscissas give slope 0, that is, the nearest point's value, instead of a division
    // by zero.
    const float s = dx != 0.0f ? (YC[U(a)] - YC[U(a - 1)]) / dx : 0.0f;
    YQ[U(q)] = YC[U(m - 1)] - s * d;
  }
}

void KvTabulatedCurve(std::span<const float> X, std::span<const double> Q, int N, float SCALE, std::vector<float>& Y,
                      std::vector<float>& R) {
  Y.clear();
  R.clear();
  const int n = std::min({N, static_cast<int>(X.size()), static_cast<int>(Q.size())});
  for (int i = 0; i < n; ++i) {
    // Keeps the logarithm finite; the test in this form drops a NaN too.
    if (!(Q[U(i)] > 0.0)) continue;
    Y.push_back(static_cast<float>(-std::log10(Q[U(i)])));
    R.push_back(SCALE * X[U(i)]);
  }
}

void LTDCMN(std::span<const float> XK, std::span<const float> YK, std::span<const float> TM, std::span<const float> P,
            int NDIR, float XMAX, int NRSP, std::span<const float> LEV, std::span<const float> RP, int NLEV,
            float& TALL, std::span<float, kLtRowSlots> RSPOUT) {
  std::fill(RSPOUT.begin(), RSPOUT.end(), 0.0f);
  TALL = 0.0f;
  std::vector<float> r(U(std::max(NRSP, 0))), y(r.size());
  // All directions are read on one common response grid, because their own levels differ and
  // probabilities can only be added at equal responses.
  for (int i = 1; i <= NRSP; ++i) r[U(i - 1)] = static_cast<float>(i) * XMAX / static_cast<float>(NRSP);
  std::vector<double> q(r.size(), 0.0);
  double s = 0.0;
  int ierr = 0;
  for (int k = 1; k <= NDIR; ++k) {
    if (!(TM[U(k - 1)] > kEps)) continue;
    const std::size_t at = U(NRSP * (k - 1));
    // The direction's curve holds its points of nonzero probability, in
    // order of the response.
    std::vector<float> cx, cy;
    for (int i = 0; i < NRSP; ++i) {
      if (std::isfinite(YK[at + U(i)])) {
        cx.push_back(XK[at + U(i)]);
        cy.push_back(YK[at + U(i)]);
      }
    }
    // Interpolates -log10 Q, not Q, so a probability that falls over many decades is followed
    // evenly.
    CURINT(cx, cy, static_cast<int>(cx.size()), r, y, NRSP, ierr);
    for (int i = 0; i < NRSP; ++i)
      q[U(i)] += std::pow(10.0, -static_cast<double>(y[U(i)])) * static_cast<double>(P[U(k - 1)] / TM[U(k - 1)]);
    s += static_cast<double>(P[U(k - 1)] / TM[U(k - 1)]);
  }
  if (s < kEps) return;
  TALL = static_cast<float>(1.0 / s);
  for (double& v : q) v /= s;
  std::vector<float> lq, rr;
  // Tabulates the combined curve with -log10 Q as abscissa, so that the CURINT calls below read
  // responses from probabilities.
  KvTabulatedCurve(r, q, NRSP, 1.0f, lq, rr);
  const int nlev = std::clamp(NLEV, 0, kLtRowLevels);
  std::vector<float> at(U(nlev)), out(U(nlev));
  for (int m = 0; m < nlev; ++m) at[U(m)] = LEV[U(m)];
  CURINT(lq, rr, static_cast<int>(lq.size()), at, out, nlev, ierr);
  for (int m = 0; m < nlev; ++m) RSPOUT[U(m)] = out[U(m)];
  int nr = 0;
  // The first return period that is not positive ends the list, and entries beyond NLEV are not
  // read.
  for (int m = 0; m < nlev && U(m) < RP.size() && RP[U(m)] > 0.0f; ++m) {
    // Overwrites the probability levels, whose results are already in RSPOUT. TALL 10 s and 100
    // years give -log10(3.17e-9) = 8.5.
    at[U(m)] = static_cast<float>(-std::log10(static_cast<double>(TALL) / (RP[U(m)] * kLtSecondsPerYear)));
    nr = m + 1;
  }
  CURINT(lq, rr, static_cast<int>(lq.size()), at, out, nr, ierr);
  for (int m = 0; m < nr; ++m) RSPOUT[U(kLtRowLevels + m)] = out[U(m)];
}

}  // namespace korvel
