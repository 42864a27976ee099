// Closed-form narrow-band damage and Rayleigh statistics of one sea state.
#include "fatigue/damage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "envfat/zugamma.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/state/module_state.h"

namespace korvel {

namespace {

constexpr double kSecondsPerYear = 3.1536e7;
constexpr double kLn10 = 2.302585092994046;
constexpr double kInvTwoPi = 0.15915494309189535;
constexpr float kSlopeLimit = 1e-10f;
// The incomplete gamma values the damage keeps lie above exp(-85).
constexpr double kSmallestKept = 1.2e-37;
// ZUDGAM's largest argument.
constexpr double kLargestGammaArgument = 34.0;

void SlopeError() {
  MSGPUT("Slope of SN-curve is negative or null");
  MSGUSE(2);
}

void RangeError() {
  MSGPUT("S at intersection of SN-curve segments is negative or null");
  MSGUSE(2);
}

void GammaError(int ierr1, int ierr2) {
  MSGPUT("Error in gamma function IERR1=$$$");
  MSGINT(ierr1);
  MSGPUT("or in incomplete gamma IERR2=$$$");
  MSGINT(ierr2);
  MSGUSE(2);
}

// Reports a failed incomplete gamma evaluation (status 1, 2 or above 5).
void IncompleteGammaError(int status) {
  int ierr1 = 0;
  if (status == 1 || status == 2) {
    MSGPUT("Argument in incomplete gamma function");
    MSGPUT("is negative or zero");
    MSGUSE(2);
  } else if (status > 5) {
    ierr1 = status - 5;
  }
  GammaError(ierr1, status);
}

// The outcome of a ZUDGIC value as KvUpperGamma gives it: its second try
// where ZUDGIC gave up on an argument it takes, a value past the range taken
// as 0 (STATUS stays 3), then the reporting. False after a reported failure.
bool SettleGamma(double a, double x, double& value, int& status) {
  // Beyond X = 25 the second try gives up as ZUDGIC did (see KvUpperGamma).
  if (status == 3 && a <= kLargestGammaArgument && !(x > 25.0)) KvUpperGamma(a, x, value, status);
  if (status == 3) {
    value = 0.0;
  } else if (status != 0) {
    IncompleteGammaError(status);
    return false;
  }
  return true;
}

}  // namespace

void KvUpperGamma(double A, double X, double& GIC, int& STATUS) {
  ZUDGIC(A, X, GIC, STATUS);
  if (STATUS != 3 || A > kLargestGammaArgument) return;
  // Beyond X = 25 an A up to ZUDGAM's limit is refused only for
  // X - (A - 1) ln X above the limit, which a smaller A only raises: no
  // smaller argument answers.
  if (X > 25.0) return;
  // ZUDGIC gives up when |X - (A - 1) ln X| passes its exponent limit, which
  // at small X happens for values near gamma(A). Lower A until it answers,
  // then climb back by gamma(a + 1, X) = a gamma(a, X) + X**a exp(-X), whose
  // terms are all positive.
  double a = A;
  double g = 0.0;
  int status = 3;
  while (status == 3) {
    a -= 1.0;
    if (a <= 0.0) return;  // no smaller argument answers: truly out of range
    ZUDGIC(a, X, g, status);
  }
  if (status != 0) return;
  const double lnx = std::log(X);
  while (a < A - 0.5) {
    g = a * g + std::exp(a * lnx - X);
    a += 1.0;
  }
  if (!(g >= kSmallestKept) || !std::isfinite(g)) {
    GIC = 0.0;
    STATUS = 3;
    return;
  }
  GIC = g;
  STATUS = 0;
}

float KvWirschingLight(float M, float EPSB) {
  if (M <= 0.0f) return 1.0f;
  const float a = 0.926f - 0.033f * M;
  const float b = 1.587f * M - 2.323f;
  return a + (1.0f - a) * std::pow(1.0f - EPSB, b);
}

namespace {

// What the damage needs of an S-N curve apart from the sea state: its
// segments, the checks of its parameters and the complete gamma function of
// the last segment, made once per curve instead of once per sea state.
struct CurveConstants {
  std::array<float, 10> par{};
  bool valid = false;
  int error = 0;  // 1 a slope that is not positive, 2 a range that is not
  int nseg = 3;
  bool cutoff = false;
  float m[3] = {0.0f, 0.0f, 0.0f};
  float s[2] = {0.0f, 0.0f};
  double lna[3] = {0.0, 0.0, 0.0};
  double av[3] = {0.0, 0.0, 0.0};
  double gam = 0.0;  // gamma(av(nseg)) without a cut-off
  int gst = 0;       // its status
  // One segment without cut-off of integer inverse slope m (1..12) and a
  // representable 1/A: m, and 1/A; power 0 otherwise.
  int power = 0;
  double invA = 0.0;
  // Per segment: its inverse slope when a whole number from 1 to 12 with a
  // representable 1/A, and that 1/A, so that q**m / A is taken by products;
  // 0 where it is taken by a logarithm and an exponential.
  int ipow[3] = {0, 0, 0};
  double inva[3] = {0.0, 0.0, 0.0};
  int maxpow = 1;  // the largest of ipow, at least 1
};

// The constants of the curve used last: a run checks position after
// position against one curve, sea state after sea state.
struct DamageState {
  CurveConstants curve;
  // Scratch of a series of sea states against a two-slope curve: per sea
  // state x = (S / q)**2, q, nu0, the two incomplete gammas and statuses.
  std::vector<double> x, q, nu0, gic, g0;
  std::vector<int> st1, st0;
};

DamageState& State() { return ModuleState<DamageState, Lifetime::Program, ResetLayer::Interface>::Get(); }

const CurveConstants& CurveOf(std::span<const float> PAR) {
  CurveConstants& c = State().curve;
  if (c.valid && PAR.size() >= c.par.size() && std::memcmp(PAR.data(), c.par.data(), sizeof(c.par)) == 0) return c;
  std::array<float, 10> par{};
  for (size_t i = 0; i < par.size() && i < PAR.size(); ++i) par[i] = PAR[i];
  if (c.valid && std::memcmp(par.data(), c.par.data(), sizeof(par)) == 0) return c;
  c = CurveConstants{};
  c.par = par;
  c.valid = true;
  c.m[0] = par[0], c.m[1] = par[4], c.m[2] = par[8];
  c.s[0] = par[1], c.s[1] = par[5];
  c.lna[0] = kLn10 * par[3], c.lna[1] = kLn10 * par[7], c.lna[2] = kLn10 * par[9];
  // Number of segments and whether the last one ends at a cut-off.
  for (int i = 1; i <= 2; ++i) {
    if (c.m[i] < kSlopeLimit) {
      c.nseg = i;
      c.cutoff = c.s[i - 1] != 0.0f;
      break;
    }
  }
  // Every segment in use needs a positive slope: a missing curve comes with
  // zero parameters, which would count every cycle as a failure.
  for (int k = 0; k < c.nseg; ++k)
    if (c.m[k] <= kSlopeLimit) c.error = 1;
  if (c.error == 0 && c.cutoff && c.nseg < 3 && c.m[c.nseg] < 0.0f) c.error = 1;
  // The stress ranges at the intersections in use and at the cut-off.
  const int nends = c.cutoff ? c.nseg : c.nseg - 1;
  for (int k = 0; c.error == 0 && k < nends; ++k)
    if (c.s[k] <= 0.0f) c.error = 2;
  for (int k = 0; k < 3; ++k) c.av[k] = 1.0 + 0.5 * static_cast<double>(c.m[k]);
  if (c.error == 0 && !c.cutoff) ZUDGAM(c.av[c.nseg - 1], c.gam, c.gst);
  for (int k = 0; k < 3; ++k) {
    if (!(c.m[k] >= 1.0f && c.m[k] <= 12.0f && c.m[k] == std::floor(c.m[k]))) continue;
    const double inv = std::exp(-c.lna[k]);
    if (std::isnormal(inv) && std::isfinite(1.0 / inv)) {
      c.ipow[k] = static_cast<int>(c.m[k]);
      c.inva[k] = inv;
      c.maxpow = std::max(c.maxpow, c.ipow[k]);
    }
  }
  if (c.error == 0 && c.gst == 0 && c.nseg == 1 && !c.cutoff && c.m[0] >= 1.0f && c.m[0] <= 12.0f &&
      c.m[0] == std::floor(c.m[0])) {
    const double inv = std::exp(-c.lna[0]);
    if (std::isnormal(inv) && std::isfinite(1.0 / inv)) {
      c.power = static_cast<int>(c.m[0]);
      c.invA = inv;
    }
  }
  return c;
}

// The damage of one segment without cut-off of integer slope (a curve with
// a power) and no wide-band factor, M0 above 10 EPS.
inline float Classical(const CurveConstants& curve, double ts, float M0, float M2) {
  const double q = static_cast<double>(2.0f * std::sqrt(2.0f * M0));
  double qm = q;
  for (int k = 1; k < curve.power; ++k) qm *= q;
  const double nu0 = std::sqrt(static_cast<double>(M2) / static_cast<double>(M0)) * kInvTwoPi;
  return static_cast<float>(nu0 * ts * (curve.invA * qm * curve.gam));
}

// Incomplete gamma with the failure reporting of the damage; false ends it.
// LAST keeps the status of the value taken last.
inline bool UpperGamma(double a, double xv, double& value, int& last) {
  int st = 0;
  KvUpperGamma(a, xv, value, st);
  if (st == 3) {
    value = 0.0;
  } else if (st != 0) {
    IncompleteGammaError(st);
    return false;
  }
  last = st;
  return true;
}

// The outcome of a ZUDGIC value of the pair below as UpperGamma would have
// made it: KvUpperGamma's second try where ZUDGIC gave up, then the same
// reporting.
inline bool SettledGamma(double a, double xv, double& value, int st, int& last) {
  if (!SettleGamma(a, xv, value, st)) return false;
  last = st;
  return true;
}

// Two segments without cut-off: both incomplete gammas at the
// intersection, taken together; false when one failed.
template <typename Scale>
inline bool TwoSegmentSum(const CurveConstants& curve, const double* x, const Scale& scale, double& pair, int& last) {
  const double* av = curve.av;
  if (curve.gst != 0) {
    GammaError(curve.gst, 0);
    return false;
  }
  double gic = 0.0, g0 = 0.0;
  int st1 = 0, st0 = 0;
  ZudgicPair(av[1], av[0], x[0], gic, st1, g0, st0);
  if (!SettledGamma(av[1], x[0], gic, st1, last)) return false;
  pair += scale(1) * (curve.gam - gic);
  if (last != 3) {
    if (!SettledGamma(av[0], x[0], g0, st0, last)) return false;
    pair += scale(0) * g0;
  }
  return true;
}

// The sum over the segments of any other curve, from the last one up;
// false when a gamma failed.
template <typename Scale>
inline bool SegmentSum(const CurveConstants& curve, const double* x, const Scale& scale, double& sum, int& last) {
  const double* av = curve.av;
  const int nseg = curve.nseg;
  const bool cutoff = curve.cutoff;
  bool done = false;
  if (!cutoff) {
    // The last segment takes every range below the last intersection.
    const int k = nseg - 1;
    if (curve.gst != 0) {
      GammaError(curve.gst, 0);
      return false;
    }
    double g = curve.gam;
    if (nseg >= 2) {
      double gic = 0.0;
      if (!UpperGamma(av[k], x[k - 1], gic, last)) return false;
      g = curve.gam - gic;
      // Nothing above the intersection is within range: the higher segments
      // add nothing.
      if (last == 3) done = true;
    } else {
      done = true;
    }
    sum += scale(k) * g;
  }
  if (!done && (nseg == 3 || (nseg == 2 && cutoff))) {
    double g2 = 0.0, g1 = 0.0;
    if (!UpperGamma(av[1], x[1], g2, last) || !UpperGamma(av[1], x[0], g1, last)) return false;
    sum += scale(1) * (g2 - g1);
  }
  if (!done) {
    double g = 0.0;
    if (!UpperGamma(av[0], x[0], g, last)) return false;
    sum += scale(0) * g;
  }
  return true;
}

// The damage of one sea state against the prepared curve (KVDAMD's body).
void Damage(const CurveConstants& curve, double ts, float M0, float M2, float M4, bool WIDBAN, float& D, int& STATUS) {
  D = 0.0f;
  const float tiny = 10.0f * kSingleEpsilon;
  if (M0 <= tiny) {
    STATUS = -1;
    return;
  }
  STATUS = 0;
  if (curve.error != 0) {
    if (curve.error == 1) SlopeError();
    else RangeError();
    STATUS = -1;
    return;
  }
  const float* m = curve.m;
  const float* s = curve.s;
  const double* lna = curve.lna;
  const int nseg = curve.nseg;
  const bool cutoff = curve.cutoff;

  const float q = 2.0f * std::sqrt(2.0f * M0);
  const double nu0 = std::sqrt(static_cast<double>(M2) / static_cast<double>(M0)) * kInvTwoPi;
  // The classical case, one segment without cut-off and no wide-band
  // factor, with an integer slope: q**m / A by products, the same value as
  // exp(m ln q - ln A) to the last digits of a double, without a logarithm
  // and an exponential per sea state.
  if (curve.power > 0 && !WIDBAN) {
    D = Classical(curve, ts, M0, M2);
    return;
  }
  const double qd = static_cast<double>(q);
  const double invq = 1.0 / qd;

  float lambda[3] = {1.0f, 1.0f, 1.0f};
  if (WIDBAN) {
    float epsb = 0.0f;
    if (M0 * M4 > kSingleEpsilon) {
      const float r = 1.0f - (M2 / M0) * (M2 / M4);
      epsb = r >= 0.0f ? std::sqrt(r) : 0.0f;
    }
    for (int k = 0; k < 3; ++k) lambda[k] = KvWirschingLight(m[k], epsb);
  }

  double x[2] = {0.0, 0.0};
  for (int k = 0; k < 2; ++k) {
    const double r = static_cast<double>(s[k]) * invq;
    x[k] = r * r;
  }
  // lambda q**m / A of segment k: by products for a whole inverse slope,
  // the same value as exp(m ln q - ln A) to the last digits.
  // The powers q**i are the running products q, q q, (q q) q, ... up to the
  // largest whole inverse slope of the curve, made once for its segments.
  double qpow[13];
  qpow[1] = qd;
  for (int i = 2; i <= curve.maxpow; ++i) qpow[i] = qpow[i - 1] * qd;
  auto scale = [&](int k) {
    if (const int pw = curve.ipow[k]; pw > 0) return static_cast<double>(lambda[k]) * (qpow[pw] * curve.inva[k]);
    return static_cast<double>(lambda[k]) * std::exp(static_cast<double>(m[k]) * std::log(qd) - lna[k]);
  };

  int last = 0;
  auto fail = [&]() {
    D = 0.0f;
    STATUS = -1;
  };
  if (nseg == 2 && !cutoff) {
    double pair = 0.0;
    if (!TwoSegmentSum(curve, x, scale, pair, last)) {
      fail();
      return;
    }
    D = static_cast<float>(nu0 * ts * pair);
    STATUS = last == 3 ? 1 : 0;
    return;
  }
  double sum = 0.0;
  if (!SegmentSum(curve, x, scale, sum, last)) {
    fail();
    return;
  }
  D = static_cast<float>(nu0 * ts * sum);
  STATUS = last == 3 ? 1 : 0;
}

}  // namespace

void KVDAMD(float T, float M0, float M2, float M4, std::string_view SNNAME, std::span<const float> PAR, bool WIDBAN,
            float& D, int& STATUS) {
  (void)SNNAME;
  if (M0 <= 10.0f * kSingleEpsilon) {
    D = 0.0f;
    STATUS = -1;
    return;
  }
  Damage(CurveOf(PAR), kSecondsPerYear * static_cast<double>(T), M0, M2, M4, WIDBAN, D, STATUS);
}

int KvSnCurveFault(std::span<const float> PAR) { return CurveOf(PAR).error; }

namespace {

// The classical case of Damage over a series of sea states, for the inverse
// slope P: one loop without calls and with the power's products spelled
// out, so that the sea states go through it several at a time.
template <int P>
void ClassicalSeries(const CurveConstants& curve, double ts, std::span<const float> M0, std::span<const float> M2,
                     std::span<float> D, std::span<int> STATUS) {
  const float tiny = 10.0f * kSingleEpsilon;
  const size_t n = M0.size();
  const float* m0s = M0.data();
  const float* m2s = M2.data();
  float* d = D.data();
  int* st = STATUS.data();
  const double invA = curve.invA, gam = curve.gam;
  for (size_t i = 0; i < n; ++i) {
    const bool ok = m0s[i] > tiny;
    const float m0 = ok ? m0s[i] : 1.0f;
    const double q = static_cast<double>(2.0f * std::sqrt(2.0f * m0));
    double qm = q;
    for (int k = 1; k < P; ++k) qm *= q;
    const double nu0 = std::sqrt(static_cast<double>(m2s[i]) / static_cast<double>(m0)) * kInvTwoPi;
    const float v = static_cast<float>(nu0 * ts * (invA * qm * gam));
    d[i] = ok ? v : 0.0f;
    st[i] = ok ? 0 : -1;
  }
}

template <int... PS>
bool ClassicalSeriesOf(int power, const CurveConstants& curve, double ts, std::span<const float> M0,
                       std::span<const float> M2, std::span<float> D, std::span<int> STATUS,
                       std::integer_sequence<int, PS...>) {
  return ((power == PS + 1 ? (ClassicalSeries<PS + 1>(curve, ts, M0, M2, D, STATUS), true) : false) || ...);
}

// The two-slope case of Damage over a series of sea states (two segments
// without cut-off, whole inverse slopes, no wide-band factor, the complete
// gamma at hand): x, q and nu0 of every sea state in one loop without
// calls, the incomplete gammas of the pair for all of them, then each sea
// state's sum with Damage's reporting, in their order.
// P0 and P1 are the inverse slopes when fixed at compile time (3 and 5, the
// common two-slope curve, so that the powers' products are spelled out), 0
// when taken from the curve.
template <int P0 = 0, int P1 = 0>
void TwoSlopeSeries(const CurveConstants& curve, double ts, std::span<const float> M0, std::span<const float> M2,
                    std::span<float> D, std::span<int> STATUS) {
  DamageState& st = State();
  const size_t n = M0.size();
  for (auto* v : {&st.x, &st.q, &st.nu0, &st.gic, &st.g0}) v->resize(n);
  st.st1.resize(n);
  st.st0.resize(n);
  const float tiny = 10.0f * kSingleEpsilon;
  const double s0 = static_cast<double>(curve.s[0]);
  const float* m0s = M0.data();
  const float* m2s = M2.data();
  double *xs = st.x.data(), *qs = st.q.data(), *nus = st.nu0.data();
  for (size_t i = 0; i < n; ++i) {
    const float m0 = m0s[i] <= tiny ? 1.0f : m0s[i];
    const float q = 2.0f * std::sqrt(2.0f * m0);
    nus[i] = std::sqrt(static_cast<double>(m2s[i]) / static_cast<double>(m0)) * kInvTwoPi;
    const double qd = static_cast<double>(q);
    const double r = s0 * (1.0 / qd);
    qs[i] = qd;
    xs[i] = r * r;
  }
  const double* av = curve.av;
  ZudgicPairs(av[1], av[0], st.x, st.gic, st.st1, st.g0, st.st0);
  const int p0 = P0 > 0 ? P0 : curve.ipow[0], p1 = P1 > 0 ? P1 : curve.ipow[1], top = std::max(p0, p1);
  const double inva0 = curve.inva[0], inva1 = curve.inva[1], gam = curve.gam;
  for (size_t i = 0; i < n; ++i) {
    // Both values computed (the common case): the sum below without the
    // settling, which leaves them as they are.
    if (m0s[i] > tiny && st.st1[i] == 0 && st.st0[i] == 0) {
      const double q = qs[i];
      double qpow[13];
      qpow[1] = q;
      for (int k = 2; k <= top; ++k) qpow[k] = qpow[k - 1] * q;
      double pair = 0.0;
      pair += static_cast<double>(1.0f) * (qpow[p1] * inva1) * (gam - st.gic[i]);
      pair += static_cast<double>(1.0f) * (qpow[p0] * inva0) * st.g0[i];
      D[i] = static_cast<float>(nus[i] * ts * pair);
      STATUS[i] = 0;
      continue;
    }
    D[i] = 0.0f;
    if (m0s[i] <= tiny) {
      STATUS[i] = -1;
      continue;
    }
    STATUS[i] = 0;
    // As settle() of Damage: KvUpperGamma's second try where ZUDGIC gave
    // up, then the reporting; a failure ends the sea state with -1.
    const double xv = xs[i];
    int last = 0;
    auto settle = [&](double a, double& value, int status) {
      if (!SettleGamma(a, xv, value, status)) return false;
      last = status;
      return true;
    };
    double gic = st.gic[i], g0 = st.g0[i];
    if (!settle(av[1], gic, st.st1[i])) {
      STATUS[i] = -1;
      continue;
    }
    double qpow[13];
    qpow[1] = qs[i];
    for (int k = 2; k <= top; ++k) qpow[k] = qpow[k - 1] * qs[i];
    double pair = 0.0;
    pair += static_cast<double>(1.0f) * (qpow[p1] * curve.inva[1]) * (curve.gam - gic);
    if (last != 3) {
      if (!settle(av[0], g0, st.st0[i])) {
        STATUS[i] = -1;
        continue;
      }
      pair += static_cast<double>(1.0f) * (qpow[p0] * curve.inva[0]) * g0;
    }
    D[i] = static_cast<float>(nus[i] * ts * pair);
    STATUS[i] = last == 3 ? 1 : 0;
  }
}

}  // namespace

void KvDamageSeries(float T, std::span<const float> M0, std::span<const float> M2, std::span<const float> M4,
                    std::span<const float> PAR, bool WIDBAN, std::span<float> D, std::span<int> STATUS) {
  const CurveConstants& curve = CurveOf(PAR);
  const double ts = kSecondsPerYear * static_cast<double>(T);
  const size_t n = M0.size();
  if (curve.power > 0 && !WIDBAN &&
      ClassicalSeriesOf(curve.power, curve, ts, M0, M2, D, STATUS, std::make_integer_sequence<int, 12>()))
    return;
  if (!WIDBAN && curve.error == 0 && curve.nseg == 2 && !curve.cutoff && curve.gst == 0 && curve.ipow[0] > 0 &&
      curve.ipow[1] > 0) {
    if (curve.ipow[0] == 3 && curve.ipow[1] == 5) {
      TwoSlopeSeries<3, 5>(curve, ts, M0, M2, D, STATUS);
    } else {
      TwoSlopeSeries(curve, ts, M0, M2, D, STATUS);
    }
    return;
  }
  for (size_t i = 0; i < n; ++i) Damage(curve, ts, M0[i], M2[i], M4[i], WIDBAN, D[i], STATUS[i]);
}

void KVRAYL(std::string_view OPTION, float M0, float M2, float P, float T, int NLEV, std::span<const float> X,
            std::span<float> R, float& N) {
  if (M0 <= 1e-30f) return;
  const float tz = KvZeroUpcrossingPeriod(M0, M2);
  const float n = KvRayleighCycles(tz, P, T);
  N = n;
  const std::string_view option = OPTION.substr(0, 6);
  if (option == "STRESS") {
    R[0] = KvLargestAmplitude(M0, n);
  } else if (option == "PROBEX") {
    const float sigma = std::sqrt(M0);
    for (int i = 0; i < NLEV; ++i) {
      float r = 0.0f;
      if (tz > 1e-30f && sigma > 1e-30f) {
        const float u = X[i] / sigma;
        r = n * std::exp(-0.5f * u * u);
      }
      R[i] = r;
      if (r == 0.0f) {
        for (int j = i + 1; j < NLEV; ++j) R[j] = 0.0f;
        break;
      }
    }
  }
}

}  // namespace korvel
