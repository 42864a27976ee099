// Long-term response of a check position: response levels from the worst
// sea state, exceedance counts summed over the sea states of the run, the
// range adjustment that brings the top level near a probability of 1e-8,
// the weighted Weibull fit, and the evaluation at probability levels or
// return periods for the long-term prints and the viewer file.
#include "fatigue/longterm.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "fatigue/engine.h"
#include "fatigue/runareas.h"
#include "fatigue/runsettings.h"
#include "fatigue/waveenv.h"
#include "fatigue/workarrays.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/state/module_state.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "session/run_positions.h"
#include "session/vtf_output.h"

namespace korvel {
namespace {

constexpr float kTiny = FLT_MIN;
constexpr float kYear = 3.1536e7f;
constexpr float kInvTwoPi = 0.15915494f;
// Seconds per year over 2 pi, the one constant of the run's own fit.
constexpr float kYearOverTwoPi = 5019110.0f;
constexpr float kWindowHigh = 1.0e-8f;
constexpr int kRescalings = 5;

// The moment set a long-term evaluation works on.
struct MomentSet {
  WorkArray<float>* m0;
  WorkArray<float>* m2;
  WorkArray<int32_t>* worst;
};
MomentSet RunSet() {
  FatigueWorkArrays& w = FatigueWork();
  return {&w.MOMM0, &w.MOMM2, &w.WSTSEA};
}
MomentSet ComponentSet() {
  FatigueWorkArrays& w = FatigueWork();
  return {&w.CMPM0V, &w.CMPM2V, &w.WSTCMP};
}

bool InArray(const WorkArray<float>& a, int s, int p) {
  return a.allocated && s >= 1 && s <= a.extent[0] && p >= 1 && p <= a.extent[1];
}

// Expected cycles of a sea state of probability P over T years. The run's
// own fit (RUNFIT) takes the year over 2 pi as one constant.
float LifeCycles(float T, float P, float m0, float m2, bool runFit) {
  if (runFit) return P * T * kYearOverTwoPi * std::sqrt(m2 / m0);
  return T * kYear * P * (std::sqrt(m2 / m0) * kInvTwoPi);
}

// The long-term distribution of one position in one direction.
struct Distribution {
  int N = 0;
  std::vector<float> a, E;
  std::vector<double> Q;
  float ntot = 0.0f, TZ = 0.0f;
};

// The top amplitude: the most probable largest amplitude of the worst sea
// state over its cycles in the life; false when there is no distribution
// (also when that sea state gives no more than one cycle, where no real
// top amplitude exists).
bool TopAmplitude(const MomentSet& set, int d, int p, float T, float& amax, bool runFit = false) {
  const WaveEnvironment& e = WaveEnv();
  const WorkArray<int32_t>& worst = *set.worst;
  if (!worst.allocated || d < 1 || d > worst.extent[0] || p < 1 || p > worst.extent[1]) return false;
  const int k = worst.values[worst.Offset({d, p, 1, 1})];
  if (k < 1 || k > static_cast<int>(e.PRS.size()) || !InArray(*set.m0, k, p)) return false;
  const float P = e.PRS[static_cast<std::size_t>(k - 1)];
  const float m0 = (*set.m0)(k, p), m2 = (*set.m2)(k, p);
  if (!(P > 0.0f) || !(m0 > kSingleEpsilon)) return false;
  const float n = LifeCycles(T, P, m0, m2, runFit);
  if (!(n > 1.0f)) return false;
  amax = std::sqrt(2.0f * m0 * std::log(n));
  return std::isfinite(amax) && amax > 0.0f;
}

// Exceedance counts, probabilities, total cycles and the mean zero-crossing
// period of the selected sea states for the levels D.a; false when no
// cycles are counted.
bool Counts(const MomentSet& set, int d, int p, float T, Distribution& D, bool runFit = false) {
  const WaveEnvironment& e = WaveEnv();
  std::fill(D.E.begin(), D.E.end(), 0.0f);
  D.ntot = 0.0f;
  double rate = 0.0;
  for (int s = 1; s <= e.NSEAST && s <= static_cast<int>(e.KMW.size()); ++s) {
    const int row = e.KMW[static_cast<std::size_t>(s - 1)];
    if (row < 1 || row > static_cast<int>(e.PRD.size()) || e.PRD[static_cast<std::size_t>(row - 1)] < kSingleEpsilon)
      continue;
    if (d >= 1 && d <= e.NWADIR && e.DIRPOS[static_cast<std::size_t>(row - 1)] != d) continue;
    const float P = e.PRS[static_cast<std::size_t>(s - 1)];
    if (!(P > 0.0f) || !InArray(*set.m0, s, p)) continue;
    const float m0 = (*set.m0)(s, p), m2 = (*set.m2)(s, p);
    if (!(m0 > kSingleEpsilon)) continue;
    const float sigma = std::sqrt(m0);
    const float f0 = std::sqrt(m2 / m0) * kInvTwoPi;
    const float n = LifeCycles(T, P, m0, m2, runFit);
    D.ntot += n;
    rate += static_cast<double>(P * f0);
    for (int j = 0; j < D.N; ++j) {
      const float x = D.a[static_cast<std::size_t>(j)] / sigma;
      const float v = n * std::exp(-0.5f * x * x);
      if (v == 0.0f) break;
      D.E[static_cast<std::size_t>(j)] += v;
    }
  }
  if (D.ntot < kTiny) return false;
  for (int j = 0; j < D.N; ++j) {
    D.Q[static_cast<std::size_t>(j)] = static_cast<double>(D.E[static_cast<std::size_t>(j)] / D.ntot);
  }
  D.TZ = rate > 0.0 ? static_cast<float>(1.0 / rate) : 0.0f;
  return true;
}

// The distribution of position p in direction d: the levels from the worst
// sea state, the counts, then the range adjustment. FIRST receives the
// first pass when given. False when there is no distribution.
bool Evaluate(const MomentSet& set, int d, int p, float T, int N, Distribution& D, Distribution* first) {
  float amax = 0.0f;
  if (N < 1 || !TopAmplitude(set, d, p, T, amax)) return false;
  D.N = N;
  D.a.assign(static_cast<std::size_t>(N), 0.0f);
  D.E.assign(static_cast<std::size_t>(N), 0.0f);
  D.Q.assign(static_cast<std::size_t>(N), 0.0);
  for (int j = 1; j <= N; ++j)
    D.a[static_cast<std::size_t>(j - 1)] = static_cast<float>(j) * amax / static_cast<float>(N);
  if (!Counts(set, d, p, T, D)) return false;
  if (first != nullptr) *first = D;
  const std::vector<float> firstLevels = D.a;
  float scale = 1.0f;
  for (int pass = 0; pass < kRescalings; ++pass) {
    float xlimit = 0.0f;
    int isw = 1;
    bool cont = false, ierr = false;
    KVCHPR(D.a, D.Q, N, xlimit, isw, kWindowHigh / 100.0f, kWindowHigh, scale, cont, ierr);
    if (!cont) break;
    for (int j = 0; j < N; ++j) D.a[static_cast<std::size_t>(j)] = firstLevels[static_cast<std::size_t>(j)] * scale;
    if (!Counts(set, d, p, T, D)) return false;
  }
  return true;
}

// A * (-ln p)^(1/B), 1/B taken as 0 when B is not above the smallest
// positive number; 0 when -ln p is negative (p above 1).
float WeibullAmplitude(float A, float B, float minusLnP) {
  if (!(minusLnP >= 0.0f)) return 0.0f;
  const float inv = B > kTiny ? 1.0f / B : 0.0f;
  return A * std::pow(minusLnP, inv);
}

void Fit(const Distribution& D, float& A, float& B) {
  std::array<float, 4> par{};
  // A failed line is no distribution (A = B = 0), not the dummy one.
  if (FITLTD(D.a, D.Q, D.N, 0.0f, 1, par) < 0) par = {};
  A = par[0];
  B = par[1];
}

// The local Weibull fit of the pair (K, J) of the numerical method.
bool LocalFit(float aK, float aJ, double QK, double QJ, float& A, float& B) {
  return KvWeibullThroughTwoPoints(aJ, QJ, aK, QK, A, B);
}

// The numerical evaluation at probability p (0 < p <= 1): EXACT the level
// whose probability equals p (0 when none), J the first level with Q_J <= p
// (N when none), AMP the amplitude by log-count interpolation of (K, J).
struct Bracket {
  int exact = 0, J = 0;
};
Bracket Find(const Distribution& D, float p) {
  Bracket b;
  int j = 1;
  for (; j <= D.N; ++j) {
    const float q = static_cast<float>(D.Q[static_cast<std::size_t>(j - 1)]);
    if (q == p) {
      b.exact = j;
      b.J = j;
      return b;
    }
    if (!(q > p)) break;
  }
  b.J = j <= D.N ? j : D.N;
  return b;
}
// Log-count interpolation between levels K and J at n_p exceedances; false
// when the counts give no logarithmic slope.
bool Interpolate(const Distribution& D, int K, int J, float np, float& amp) {
  const float EK = D.E[static_cast<std::size_t>(K - 1)], EJ = D.E[static_cast<std::size_t>(J - 1)];
  if (!(EK > 0.0f && EJ > 0.0f && np > 0.0f) || EK == EJ) return false;
  const float aK = D.a[static_cast<std::size_t>(K - 1)], aJ = D.a[static_cast<std::size_t>(J - 1)];
  amp = aK + (aJ - aK) * (std::log(EK) - std::log(np)) / (std::log(EK) - std::log(EJ));
  return std::isfinite(amp);
}

float StaticOf(int p) {
  FatigueWorkArrays& w = FatigueWork();
  if (!w.STSCMP.allocated || p < 1 || p > static_cast<int>(w.STSCMP.size())) return 0.0f;
  return w.STSCMP(p);
}

}  // namespace

// ---- two points, the fit and the window check -------------------------------

bool KvWeibullThroughTwoPoints(float X1, double Q1, float X2, double Q2, float& A, float& B) {
  if (!(X1 > 0.0f && X2 > 0.0f && Q1 > 0.0 && Q2 > 0.0 && Q1 < 1.0 && Q2 < 1.0)) return false;
  const float y1 = std::log(-std::log(static_cast<float>(Q1)));
  const float y2 = std::log(-std::log(static_cast<float>(Q2)));
  if (y1 == 0.0f || !std::isfinite(y1) || !std::isfinite(y2)) return false;
  const float r = y2 / y1;
  if (r == 1.0f) return false;
  const float lnA = (r * std::log(X1) - std::log(X2)) / (r - 1.0f);
  const float den = std::log(X2) - lnA;
  if (den == 0.0f || !std::isfinite(lnA)) return false;
  const float a = std::exp(lnA), b = y2 / den;
  if (!std::isfinite(a) || !std::isfinite(b)) return false;
  A = a;
  B = b;
  return true;
}

void KVCHPR(std::span<const float> RSPLEV, std::span<const double> QLONG, int NRSP, float& XLIMIT, int& ISWLTD,
            float PLOW, float PHIGH, float& SCALE, bool& CONT, bool& IERR) {
  CONT = false;
  IERR = false;
  ISWLTD = 1;
  XLIMIT = 0.0f;
  const int n = std::min({NRSP, static_cast<int>(RSPLEV.size()), static_cast<int>(QLONG.size())});
  if (n < 1) {
    IERR = true;
    return;
  }
  const float qtop = static_cast<float>(QLONG[static_cast<std::size_t>(n - 1)]);
  if (PLOW <= qtop && qtop <= PHIGH) return;
  std::vector<float> X, Y;
  for (int i = 1; i <= n; ++i) {
    const float r = RSPLEV[static_cast<std::size_t>(i - 1)];
    const double q = QLONG[static_cast<std::size_t>(i - 1)];
    if (r <= XLIMIT) {
      MSGPUT("ERROR IN INPUT TO S/R KVCHPR:");
      MSGPUT("RSPLEV( $$$ ) = $$$$$$G$$$$$$");
      MSGPUT("XLIMIT = $$$$$$G$$$$$$");
      MSGINT(i);
      MSGREA(r);
      MSGREA(XLIMIT);
      MSGUSE(5);
      continue;
    }
    if (!(q > 0.0 && q < 1.0)) continue;
    X.push_back(std::log(r - XLIMIT));
    Y.push_back(std::log(-std::log(static_cast<float>(q))));
  }
  if (X.empty()) {
    MSGPUT("ERROR IN INPUT TO S/R KVCHPR, NO LEGAL PAIRS");
    MSGPUT("OF RESPONSE AND PROBABILITY FOUND IN INPUT");
    MSGUSE(5);
    SCALE = 1.0f;
    IERR = true;
    return;
  }
  const float yt = std::log(-std::log((PLOW + PHIGH) / 2.0f));
  float r = 0.0f;
  if (Y.front() >= yt) {
    r = 0.5f * std::exp(X.front());
  } else if (yt >= Y.back()) {
    r = 1.5f * std::exp(X.back());
  } else {
    std::size_t j = 1;
    while (j < Y.size() && !(Y[j] > yt)) ++j;
    r = std::exp(X[j - 1] + (X[j] - X[j - 1]) * (yt - Y[j - 1]) / (Y[j] - Y[j - 1]));
  }
  SCALE = r * SCALE / RSPLEV[static_cast<std::size_t>(n - 1)];
  CONT = true;
}

// ---- the run's own fit ----------------------------------------------------

void KVLTFP(int IPOS, float TLIFE, float& A, float& B, float& RTOP, int& IERR) {
  IERR = 0;
  A = B = RTOP = 0.0f;
  constexpr int kLevels = 10;
  const MomentSet set = RunSet();
  const int all = WaveEnv().NWADIR + 1;
  // No distribution (the worst sea state has no probability, no variance,
  // or gives no more than one cycle over the life, where ln n is not
  // positive): zeros, never the NaN of a negative logarithm.
  float amax = 0.0f;
  if (!TopAmplitude(set, all, IPOS, TLIFE, amax, true)) return;
  Distribution D;
  D.N = kLevels;
  D.a.assign(kLevels, 0.0f);
  D.E.assign(kLevels, 0.0f);
  D.Q.assign(kLevels, 0.0);
  for (int j = 1; j <= kLevels; ++j) D.a[static_cast<std::size_t>(j - 1)] = static_cast<float>(j) * amax / kLevels;
  if (!Counts(set, all, IPOS, TLIFE, D, true)) return;
  std::vector<float> ranges(kLevels);
  for (int j = 0; j < kLevels; ++j) ranges[static_cast<std::size_t>(j)] = 2.0f * D.a[static_cast<std::size_t>(j)];
  std::array<float, 4> par{};
  // A failed fit is no distribution, as above.
  if (FITLTD(ranges, D.Q, kLevels, 0.0f, 1, par) < 0) return;
  if (!(par[0] > 0.0f) || !std::isfinite(par[0]) || !std::isfinite(par[1])) return;
  A = par[0];
  B = par[1];
  RTOP = ranges[kLevels - 1];
}

// ---- the long-term print ---------------------------------------------------

void KVLTRD(int ICOMP, int /*IALL*/, int IDIR, int IPOS, std::span<float, 5> AMP, std::span<float, 5> NEXC,
            std::span<float, 5> RETP, std::span<float, 5> PLEV, std::span<float, 5> SMAX, std::span<float, 5> SMIN,
            std::span<float, 5> WSCL, std::span<float, 5> WSHP, std::span<float, 5> SDF, float& ATOP, float& ATOPN,
            float& ETOP, float& PTOP, float& RTOP, float& A1, float& B1, int& STATUS) {
  for (std::span<float, 5> v : {AMP, NEXC, RETP, PLEV, SMAX, SMIN, WSCL, WSHP}) std::fill(v.begin(), v.end(), 0.0f);
  STATUS = 0;
  RunAreas& a = FatigueState().areas;
  const float T = a.R(runreal::kDesignLife);
  const int N = std::clamp(a.I(runint::kExceedanceLevels), 0, 200);
  const bool returnPeriods = a.L(runlog::kPrintReturnPeriod) && !a.L(runlog::kPrintProbability);
  const int levels = std::clamp(returnPeriods ? a.I(runint::kReturnPeriodCount) : a.I(runint::kProbabilityCount), 0, 5);
  const MomentSet set = ICOMP > 0 ? ComponentSet() : RunSet();

  Distribution D, first;
  if (Evaluate(set, IDIR, IPOS, T, N, D, &first)) {
    float A2 = 0.0f, B2 = 0.0f;
    Fit(first, A1, B1);
    Fit(D, A2, B2);
    const double q = first.Q[static_cast<std::size_t>(N - 1)];
    if (q > 0.0) {
      const float qf = static_cast<float>(q);
      PTOP = -std::log10(qf);
      RTOP = D.TZ / (qf * kYear);
      ETOP = first.E[static_cast<std::size_t>(N - 1)];
      ATOP = WeibullAmplitude(A1, B1, -std::log(qf));
      ATOPN = -ATOP;
    }
    // Probability mode keeps the probability level as the negative
    // exponent, return-period mode as -log10 p (positive), as printed.
    std::array<float, 5> P{};
    for (int i = 0; i < levels; ++i) {
      const std::size_t k = static_cast<std::size_t>(i);
      if (returnPeriods) {
        const float R = a.R(runreal::kReturnPeriods + i);
        P[k] = R > 0.0f ? D.TZ / (R * kYear) : 0.0f;
        RETP[k] = R;
        PLEV[k] = P[k] > 0.0f ? -std::log10(P[k]) : 0.0f;
        AMP[k] = P[k] > 0.0f ? WeibullAmplitude(A2, B2, -std::log(P[k])) : 0.0f;
      } else {
        const int e = a.I(runint::kProbabilityExponents + i);
        P[k] = std::pow(10.0f, -static_cast<float>(e));
        PLEV[k] = -static_cast<float>(e);
        RETP[k] = D.TZ / (P[k] * kYear);
        AMP[k] = WeibullAmplitude(A2, B2, static_cast<float>(e) * std::log(10.0f));
      }
      NEXC[k] = P[k] * D.ntot;
      WSCL[k] = A2;
      WSHP[k] = B2;
    }
    const bool numerical = returnPeriods ? !a.L(runlog::kReturnPeriodFit) : !a.L(runlog::kProbabilityFit);
    for (int i = 0; numerical && i < levels; ++i) {
      const std::size_t k = static_cast<std::size_t>(i);
      const float p = P[k];
      if (!(p > 0.0f && p <= 1.0f)) continue;
      const Bracket b = Find(D, p);
      int K = 0, J = 0;
      if (b.exact > 0) {
        AMP[k] = D.a[static_cast<std::size_t>(b.exact - 1)];
        NEXC[k] = D.E[static_cast<std::size_t>(b.exact - 1)];
        J = std::max(b.exact, 2);
      } else {
        J = std::max(b.J, 2);
        float amp = 0.0f;
        if (Interpolate(D, J - 1, J, p * D.ntot, amp)) AMP[k] = amp;
      }
      K = J - 1;
      float Aloc = 0.0f, Bloc = 0.0f;
      if (J <= D.N &&
          LocalFit(D.a[static_cast<std::size_t>(K - 1)], D.a[static_cast<std::size_t>(J - 1)],
                   D.Q[static_cast<std::size_t>(K - 1)], D.Q[static_cast<std::size_t>(J - 1)], Aloc, Bloc)) {
        WSCL[k] = Aloc;
        WSHP[k] = Bloc;
      }
    }
  }
  const float s = StaticOf(IPOS);
  const bool addStatic = a.L(runlog::kIncludeStatic);
  for (int i = 0; i < levels; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    SMAX[k] = addStatic ? s + AMP[k] : AMP[k];
    SMIN[k] = addStatic ? s - AMP[k] : -AMP[k];
    if (std::fabs(s) > 0.0f) {
      SDF[k] = SMAX[k] / s;
      if (std::fabs(SDF[k]) > 1000.0f) SDF[k] = 0.0f;
    } else {
      SDF[k] = 0.0f;
    }
  }
}

// ---- the viewer-file parameters --------------------------------------------

namespace {

// The dialog's choice, kept from one model to the next as the dialogs' own
// values are.
struct ViewerChoiceState {
  LongTermViewerChoice choice;
};

}  // namespace

LongTermViewerChoice& KvLongTermViewer() {
  return ModuleState<ViewerChoiceState, Lifetime::Program, ResetLayer::Session>::Get().choice;
}

namespace {

// Result array index (0 to 10) of a parameter code, -1 for none.
int ArrayOf(int code) {
  if (code == 4) return 0;
  if (code == 5) return 1;
  if (code >= 18 && code <= 26) return code - 16;
  return -1;
}
enum Result { kScale, kShape, kMax, kMin, kAmp, kStaDyn, kReturn, kLevel, kExceed, kStatic, kMaxPoint };

bool Cell(int r, int p, int col) {
  const WorkArray<float>& x = FatigueWork().LTEXT[static_cast<std::size_t>(r)];
  return x.allocated && p >= 1 && p <= x.extent[0] && col >= 1 && col <= x.extent[1];
}
void Store(int r, int p, int col, float v) {
  if (Cell(r, p, col)) FatigueWork().LTEXT[static_cast<std::size_t>(r)](p, col) = v;
}
float Stored(int r, int p, int col) {
  return Cell(r, p, col) ? FatigueWork().LTEXT[static_cast<std::size_t>(r)](p, col) : 0.0f;
}

void ViewerParameters(bool weibull, int NPOS, int MODE, int ICOL, std::span<float> VALUES, int& IERR) {
  LongTermViewerChoice& c = KvLongTermViewer();
  const WaveEnvironment& e = WaveEnv();
  if (MODE <= 1) {
    IERR = 0;
    // The design life of the run: its own setting during the run; outside
    // one (a stored run written again) the life it was made with.
    float T = KvRunSettingsActive() ? 0.0f : FatigueState().areas.R(runreal::kDesignLife);
    if (!(T > 0.0f)) KvRunSetting(settings::kFatigueLife, T);
    const int N = std::clamp(FatigueState().areas.I(runint::kExceedanceLevels), 0, 200);
    const int d = c.direction <= 1 ? e.NWADIR + 1 : c.direction - 1;
    const MomentSet set = ComponentSet();
    int maxPoint = 0;
    float largest = 0.0f;
    for (int p = 1; p <= NPOS; ++p) {
      float amp = 0.0f, A = 0.0f, B = 0.0f, period = 0.0f, level = 0.0f, exceed = 0.0f;
      Distribution D;
      if (Evaluate(set, d, p, T, N, D, nullptr)) {
        float P = 0.0f;
        if (c.byReturnPeriod) {
          P = c.R > 0.0f ? D.TZ / (c.R * kYear) : 0.0f;
          level = P > 0.0f ? std::log10(P) : 0.0f;
          period = c.R;
        } else {
          P = std::pow(10.0f, -c.X);
          level = -c.X;
          period = D.TZ / (P * kYear);
        }
        if (weibull) {
          Fit(D, A, B);
          amp = B > kTiny ? WeibullAmplitude(A, B, -std::log(P)) : 0.0f;
          exceed = P * D.ntot;
        } else if (P > 0.0f && P <= 1.0f) {
          const Bracket b = Find(D, P);
          int J = b.J;
          if (b.exact > 0) {
            amp = D.a[static_cast<std::size_t>(b.exact - 1)];
            exceed = D.E[static_cast<std::size_t>(b.exact - 1)];
          } else if (J <= 1) {
            // Above the first level's probability: level 2, not an
            // extrapolation.
            const int k = std::min(2, D.N);
            amp = D.a[static_cast<std::size_t>(k - 1)];
            exceed = D.E[static_cast<std::size_t>(k - 1)];
          } else if (J >= D.N) {
            // At or beyond the top level: level N.
            amp = D.a[static_cast<std::size_t>(D.N - 1)];
            exceed = D.E[static_cast<std::size_t>(D.N - 1)];
          } else {
            exceed = P * D.ntot;
            if (!Interpolate(D, J - 1, J, exceed, amp)) amp = 0.0f;
          }
          amp = std::max(amp, 0.0f);
          J = std::max(b.exact > 0 ? b.exact : J, 2);
          if (J > D.N || !LocalFit(D.a[static_cast<std::size_t>(J - 2)], D.a[static_cast<std::size_t>(J - 1)],
                                   D.Q[static_cast<std::size_t>(J - 2)], D.Q[static_cast<std::size_t>(J - 1)], A, B)) {
            A = B = 0.0f;
          }
        }
      }
      const float s = StaticOf(p);
      const bool addStatic = FatigueState().areas.L(runlog::kIncludeStatic);
      const float smax = addStatic ? s + amp : amp;
      const float smin = addStatic ? s - amp : -amp;
      Store(kScale, p, ICOL, A);
      Store(kShape, p, ICOL, B);
      Store(kMax, p, ICOL, smax);
      Store(kMin, p, ICOL, smin);
      Store(kAmp, p, ICOL, amp);
      if (std::fabs(s) > 0.0f) {
        const float f = smax / s;
        Store(kStaDyn, p, ICOL, std::fabs(f) > 1000.0f ? 0.0f : f);
      }
      Store(kReturn, p, ICOL, period);
      // The viewer file's probability level is log10 p itself.
      Store(kLevel, p, ICOL, level);
      Store(kExceed, p, ICOL, exceed);
      Store(kStatic, p, ICOL, s);
      if (maxPoint == 0 || amp > largest) {
        maxPoint = p;
        largest = amp;
      }
    }
    for (int p = 1; p <= NPOS; ++p) Store(kMaxPoint, p, ICOL, static_cast<float>(maxPoint));
  }
  if (NPOS <= 0) return;
  const int r = ArrayOf(c.code);
  int best = 0;
  float bestMax = 0.0f;
  for (int p = 1; p <= NPOS && p <= static_cast<int>(VALUES.size()); ++p) {
    VALUES[static_cast<std::size_t>(p - 1)] = r >= 0 ? Stored(r, p, ICOL) : 0.0f;
    const float m = Stored(kMax, p, ICOL);
    if (best == 0 || m > bestMax) {
      best = p;
      bestMax = m;
    }
  }
  c.maxStressPosition = best;
}

}  // namespace

void KVLTWF(int NPOS, int MODE, int ICOL, std::span<float> VALUES, int& IERR) {
  ViewerParameters(true, NPOS, MODE, ICOL, VALUES, IERR);
}

void KVLTNF(int NPOS, int MODE, int ICOL, std::span<float> VALUES, int& IERR) {
  ViewerParameters(false, NPOS, MODE, ICOL, VALUES, IERR);
}

bool KvViewerLongTermValues(int NPT) {
  RunAreas& a = FatigueState().areas;
  const KvVtfSettings& v = KvVtf();
  KvVtfLongTermPoints& out = KvVtfLongTermOfElement();
  out = KvVtfLongTermPoints{};
  int st = 0;
  KVALL8(1, st);
  if (st != 0) return false;
  LongTermViewerChoice& c = KvLongTermViewer();
  c.byReturnPeriod = !v.byProbability;
  c.X = v.exponent;
  c.R = v.period;
  c.direction = v.ltDirection;
  c.code = v.code;
  out.values.assign(static_cast<std::size_t>(std::max(NPT, 0)), 0.0f);
  const bool weibull = v.byProbability ? a.L(runlog::kProbabilityFit) : a.L(runlog::kReturnPeriodFit);
  int ierr = 0;
  if (weibull) KVLTWF(NPT, 1, 1, out.values, ierr);
  else KVLTNF(NPT, 1, 1, out.values, ierr);
  if (ierr != 0) return false;
  out.index = std::max(c.maxStressPosition, 1);
  out.valid = true;
  return true;
}

}  // namespace korvel
