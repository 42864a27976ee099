// Response spectral moments of a check position and of a sea state.
#include "fatigue/moments.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "envfat/grids.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/numerics/machine.h"
#include "foundation/state/module_state.h"

namespace korvel {

namespace {

constexpr float kMomentLimit = 1.0e18f;

// The coefficients of a direction's piecewise polynomials that are not 0,
// in the order GammaSums takes them (by frequency, then power): the value,
// its power p and where its gamma values start in a combination's slice.
// SLOT is its place (3 (i-1) + p) in a combination's packed gamma values.
struct GammaTerm {
  double c;
  int32_t p;
  int32_t at;
  int32_t slot;
};

// Scratch of the moment computation, kept between positions.
struct MomentState {
  std::vector<float> FRQWRK, GRDWRK, GRDRSP;
  std::vector<double> INTFRQ, INTCOF, OMEGA;
  // The trapezoidal moment kernels of the run's spectra on the grid,
  // KERNEL[(g NSPCMB + (k-1)) 4 + q] = S_k(g) x trapezoid weight x w_g**q
  // (q 0, 1, 2, 4 as 0..3), the grid and spectra they were made from, and
  // the sums of one direction.
  std::vector<float> KERNEL, kernelGrid, kernelSpectra, H2, ONES, SUMS;
  // The walk of ZUGRDS from the transfer frequencies onto the grid, which
  // depends on the two lists of frequencies only: per grid point the source
  // interval it is interpolated in (-1 none, the value 0; -2 the first
  // ordinate itself) and the two differences of its quotient; the lists it
  // was made from, and whether it reproduced ZUGRDS on its trial.
  struct GridWalk {
    std::vector<float> from, onto, num, den;
    std::vector<int32_t> interval;
    // The walk by runs of grid points in one interval: (interval, first
    // point, point after the last) each; and the points outside them.
    std::vector<int32_t> runs, others;
    bool fits = false;
  } walk;
  size_t kernelWidth = 0;  // floats of one grid point's row, a whole number of blocks
  // The powers of the closed-form moments of each combination, made again
  // only when the combination's spectrum parameters change.
  struct Powers {
    bool valid = false;
    double A = 0.0, B = 0.0, L = 0.0, N = 0.0;
    double s = 0.0;                  // B**(1/N)
    std::array<double, 5> factor{};  // A / N s**(1 + q - L), q = 0..4
  };
  std::vector<Powers> POWERS;
  // The terms of the coefficients of the direction (GammaTerms).
  std::vector<GammaTerm> TERMS;
  // The differences of each combination's gamma tables the closed form
  // sums the tail with (GammaSumsFatigue), made once a call.
  std::vector<std::array<double, 12>> TAILS;
  std::vector<char> TAILMADE;
  // The term sums of each combination (TermSums) and the direction (its
  // count in the call) they were made for.
  std::vector<std::array<double, 4>> TERMSUMS;
  std::vector<int> TERMDONE;
  // The packed gamma values (PackedGammas) and the values they were made
  // from.
  std::vector<double> PACKED, packedFrom;
  // Per combination for one call: the closed form's spectrum, its powers.
  std::vector<char> GAMMA;
  std::vector<const Powers*> POWERSOF;
};

MomentState& State() { return ModuleState<MomentState, Lifetime::Program, ResetLayer::Interface>::Get(); }

double Div(double a, double b) { return b == 0.0 ? 0.0 : a / b; }

[[noreturn]] void Stop(std::string_view l1, int v1, std::string_view l2, int v2, std::string_view l3,
                       std::string_view routine) {
  MSGPUT(l1);
  MSGINT(v1);
  MSGPUT(l2);
  MSGINT(v2);
  MSGPUT(l3);
  MSGSYS(routine);
}

void CheckOrder(int P, std::string_view routine) {
  if (P > 3) {
    Stop(" TO HIGH ORDER OF INTERPOLATION $$", P, " WHILE   ARRAY   LIMITATION  IS $$", 3,
         routine == "KVINTP" ? " REMEDY : CHANGE MXPOL IN KVINTP" : " REMEDY : CHANGE MXPOL IN KVSPCL", routine);
  }
}

// Coefficients (constant, linear, quadratic) of the Lagrange parabola
// through the nodes a, b, e; false when two nodes coincide.
bool Parabola(std::span<const double> w, std::span<const double> h, int a, int b, int e, std::array<double, 3>& c) {
  // The nodes in the turns (a, b, e), (b, e, a), (e, a, b), spelled out.
  const double wa = w[a], wb = w[b], we = w[e];
  const double ha = h[a], hb = h[b], he = h[e];
  c = {0.0, 0.0, 0.0};
  const auto term = [&](double wu, double wv, double wx, double hu) {
    const double d = (wu - wv) * (wu - wx);
    if (d == 0.0) return false;
    const double f = hu / d;
    c[0] += f * wv * wx;
    c[1] -= f * (wv + wx);
    c[2] += f;
    return true;
  };
  return term(wa, wb, we, ha) && term(wb, we, wa, hb) && term(we, wa, wb, he);
}

// The straight line through the ends of interval i.
std::array<double, 3> Line(std::span<const double> w, std::span<const double> h, int i) {
  const double dw = w[i - 1] - w[i];
  return {Div(w[i - 1] * h[i] - w[i] * h[i - 1], dw), Div(h[i - 1] - h[i], dw), 0.0};
}

// The sum of the coefficients C (KVINTP, order P, NFREQ frequencies)
// against the gamma tables, for the moment of order Q: the moment is
// A / N s**(1 + Q - L) times the sum, s = B**(1/N).
double GammaSum(int Q, int P, int NFREQ, double s, double B, std::span<const double> C, const EnvGammaTable& GCOM,
                const EnvGammaTable& GINC, std::span<const double> GFRQ) {
  auto c = [&](int p, int i) { return C[static_cast<size_t>(p) + 4 * static_cast<size_t>(i)]; };
  double sum = 0.0;
  for (int i = 1; i <= NFREQ; ++i) {
    double sp = 1.0;
    for (int p = 0; p <= P; ++p) {
      const int j = Q + p + 1;
      const double g = GFRQ[static_cast<size_t>(j - 1) + static_cast<size_t>(kEnvGammaRows) * (i - 1)];
      const double cp = c(p, i);
      if (cp != 0.0) sum += cp * sp * g;
      sp *= s;
    }
  }
  double bp = 1.0;
  for (int p = 0; p <= P; ++p) {
    const double cp = c(p, NFREQ + 1);
    if (cp != 0.0) sum += cp * bp * (GCOM[Q][p] - GINC[Q][p]);
    bp /= B;
  }
  return sum;
}

// GammaSum for the orders QS... at once into SUMS (in the order given): the
// products and the order of the additions of each sum are those of
// GammaSum, the coefficients and powers of s taken once for all orders, the
// sums kept apart in registers.
template <int... QS>
void GammaSums(int NFREQ, double s, double B, std::span<const double> C, const EnvGammaTable& GCOM,
               const EnvGammaTable& GINC, std::span<const double> GFRQ, double* SUMS) {
  constexpr int kOrders[] = {QS...};
  constexpr int kCount = sizeof...(QS);
  double sum[kCount] = {};
  const double* c = C.data();
  const double* gf = GFRQ.data();
  for (int i = 1; i <= NFREQ; ++i) {
    const double* ci = c + 4 * static_cast<size_t>(i);
    const double* gi = gf + static_cast<size_t>(kEnvGammaRows) * (i - 1);
    double sp = 1.0;
    for (int p = 0; p <= 2; ++p) {
      const double cp = ci[p];
      if (cp != 0.0) {
        const double cs = cp * sp;
        for (int k = 0; k < kCount; ++k) sum[k] += cs * gi[kOrders[k] + p];
      }
      sp *= s;
    }
  }
  double bp = 1.0;
  for (int p = 0; p <= 2; ++p) {
    const double cp = c[static_cast<size_t>(p) + 4 * static_cast<size_t>(NFREQ + 1)];
    if (cp != 0.0) {
      const double cb = cp * bp;
      for (int k = 0; k < kCount; ++k) sum[k] += cb * (GCOM[kOrders[k]][p] - GINC[kOrders[k]][p]);
    }
    bp /= B;
  }
  for (int k = 0; k < kCount; ++k) SUMS[k] = sum[k];
}

// The terms of the frequency columns 1..NFREQ of the coefficients C.
void GammaTerms(int NFREQ, std::span<const double> C, std::vector<GammaTerm>& terms) {
  terms.clear();
  const double* c = C.data();
  for (int i = 1; i <= NFREQ; ++i) {
    const double* ci = c + 4 * static_cast<size_t>(i);
    for (int p = 0; p <= 2; ++p)
      if (ci[p] != 0.0) terms.push_back({ci[p], p, kEnvGammaRows * (i - 1) + p, 3 * (i - 1) + p});
  }
}

// The sums of the terms (GammaTerms) of GammaSums<0, 1, 2, 4> over the
// frequency columns into SUM (orders 0, 1, 2, 4), POWERS the powers 1, s,
// s**2 as GammaSums forms them.
#if defined(__SSE2__)
// Two two-lane doubles, (0, 1) and (2, 4): each lane takes the products
// and additions of its sum in GammaSums's order.
void TermSumsPlain(std::span<const GammaTerm> terms, const double* powers, const double* gf, double* sum) {
  __m128d lo = _mm_setzero_pd(), hi = _mm_setzero_pd();
  for (const GammaTerm& t : terms) {
    const double* g = gf + t.at;
    const __m128d cs = _mm_set1_pd(t.c * powers[t.p]);
    lo = _mm_add_pd(lo, _mm_mul_pd(cs, _mm_loadu_pd(g)));
    hi = _mm_add_pd(hi, _mm_mul_pd(cs, _mm_loadh_pd(_mm_load_sd(g + 2), g + 4)));
  }
  _mm_storeu_pd(sum, lo);
  _mm_storeu_pd(sum + 2, hi);
}
#else
void TermSumsPlain(std::span<const GammaTerm> terms, const double* powers, const double* gf, double* sum) {
  sum[0] = sum[1] = sum[2] = sum[3] = 0.0;
  for (const GammaTerm& t : terms) {
    const double* g = gf + t.at;
    const double cs = t.c * powers[t.p];
    sum[0] += cs * g[0];
    sum[1] += cs * g[1];
    sum[2] += cs * g[2];
    sum[3] += cs * g[4];
  }
}
#endif

#if defined(__GNUC__) && defined(__x86_64__) && !defined(_WIN32)
// One four-lane double where the processor has it, the same products and
// additions in each lane (no fused multiply-adds), so the values are the
// same.
__attribute__((target("avx"))) void TermSumsWide(std::span<const GammaTerm> terms, const double* powers,
                                                 const double* gf, double* sum) {
  typedef double Four __attribute__((vector_size(32)));
  Four acc = {0.0, 0.0, 0.0, 0.0};
  for (const GammaTerm& t : terms) {
    const double* g = gf + t.at;
    const double cs = t.c * powers[t.p];
    const Four gv = {g[0], g[1], g[2], g[4]};
    acc += cs * gv;
  }
  std::memcpy(sum, &acc, sizeof acc);
}

void TermSums(std::span<const GammaTerm> terms, const double* powers, const double* gf, double* sum) {
  static const bool wide = __builtin_cpu_supports("avx");
  if (wide) {
    TermSumsWide(terms, powers, gf, sum);
  } else {
    TermSumsPlain(terms, powers, gf, sum);
  }
}
#else
void TermSums(std::span<const GammaTerm> terms, const double* powers, const double* gf, double* sum) {
  TermSumsPlain(terms, powers, gf, sum);
}
#endif

// The powers 1, s, s**2 of the closed form as GammaSums forms them.
inline std::array<double, 3> PowersOfS(double s) { return {1.0, 1.0 * s, 1.0 * s * s}; }

#if defined(__GNUC__) && defined(__x86_64__) && !defined(_WIN32)
// TermSumsWide for G combinations at once (POWERS and GF each one's): each
// term read once, each combination's four sums in a four-lane double of
// their own with the products and additions of TermSums, so the values are
// the same.
// PACKED holds each combination's gamma values of orders 0, 1, 2, 4 for
// every slot (PackedGammas), four words a slot.
template <int G>
__attribute__((target("avx"))) void TermSumsGroupWide(std::span<const GammaTerm> terms,
                                                      const std::array<double, 3>* powers, const double* const* packed,
                                                      std::array<double, 4>* sums) {
  typedef double Four __attribute__((vector_size(32)));
  Four acc[G];
  const double* base[G];
  // Each power in every lane: a lane's product of the coefficient and the
  // power is the scalar's.
  Four pw[G][3];
#pragma GCC unroll 4
  for (int j = 0; j < G; ++j) {
    acc[j] = Four{0.0, 0.0, 0.0, 0.0};
    base[j] = packed[j];
    for (int p = 0; p < 3; ++p) {
      const double v = powers[j][static_cast<size_t>(p)];
      pw[j][p] = Four{v, v, v, v};
    }
  }
  for (const GammaTerm& t : terms) {
    const Four c = {t.c, t.c, t.c, t.c};
    const int32_t p = t.p;
    const size_t at = 4 * static_cast<size_t>(t.slot);
#pragma GCC unroll 4
    for (int j = 0; j < G; ++j) {
      Four gv;
      std::memcpy(&gv, base[j] + at, sizeof gv);
      const Four cs = c * pw[j][p];
      acc[j] += cs * gv;
    }
  }
#pragma GCC unroll 4
  for (int j = 0; j < G; ++j) std::memcpy(sums[j].data(), &acc[j], sizeof acc[j]);
}
#endif

// Whether the group routine takes the packed gamma values.
bool PackedSums() {
#if defined(__GNUC__) && defined(__x86_64__) && !defined(_WIN32)
  static const bool wide = __builtin_cpu_supports("avx");
  return wide;
#else
  return false;
#endif
}

// TermSums for N combinations (POWERS, GF and their packed gamma values
// PACKED, null when there are none, each one's) into SUMS.
void TermSumsGroup(std::span<const GammaTerm> terms, int n, const std::array<double, 3>* powers,
                   const double* const* gf, const double* const* packed, std::array<double, 4>* sums) {
#if defined(__GNUC__) && defined(__x86_64__) && !defined(_WIN32)
  if (packed[0] != nullptr) {
    switch (n) {
      case 4: return TermSumsGroupWide<4>(terms, powers, packed, sums);
      case 3: return TermSumsGroupWide<3>(terms, powers, packed, sums);
      case 2: return TermSumsGroupWide<2>(terms, powers, packed, sums);
      case 1: return TermSumsGroupWide<1>(terms, powers, packed, sums);
      default: break;
    }
  }
#else
  (void)packed;
#endif
  for (int j = 0; j < n; ++j) TermSums(terms, powers[j].data(), gf[j], sums[j].data());
}

// GammaSums<0, 1, 2, 4>, the orders of the fatigue stress, from the sums
// TERMSUM of the coefficients' terms (TermSums) and the differences TAIL of
// the combination's gamma tables, TAIL[4 p + o] = GCOM[q][p] - GINC[q][p]
// for the o-th order q: the products and the order of the additions of
// each sum are those of GammaSums, so the values are the same.
void GammaSumsFatigue(const std::array<double, 4>& TERMSUM, int NFREQ, double B, std::span<const double> C,
                      const std::array<double, 12>& TAIL, double* SUMS) {
  double sum[4] = {TERMSUM[0], TERMSUM[1], TERMSUM[2], TERMSUM[3]};
  const double* c = C.data();
  double bp = 1.0;
  for (int p = 0; p <= 2; ++p) {
    const double cp = c[static_cast<size_t>(p) + 4 * static_cast<size_t>(NFREQ + 1)];
    if (cp != 0.0) {
      const double cb = cp * bp;
      for (int k = 0; k < 4; ++k) sum[k] += cb * TAIL[static_cast<size_t>(4 * p + k)];
    }
    bp /= B;
  }
  for (int k = 0; k < 4; ++k) SUMS[k] = sum[k];
}

}  // namespace

void KVINTP(double NEXP, int P, int n, int MXOMG, std::span<double> OMEGA, std::span<const double> H,
            std::span<double> C) {
  if (n > MXOMG) {
    Stop(" TO MANY FREQUENCIES $$$", n, " WHILE ARRAY LIMITATION IS $$$", MXOMG, " REMEDY : CHANGE MXOMG IN KVINTP",
         "INTP");
  }
  CheckOrder(P, "KVINTP");
  if (P <= 0) {
    MSGPUT(" ORDER OF INTERPOLATION $$");
    MSGINT(P);
    MSGPUT(" <= 0 has no meaning ");
    MSGSYS("KVINTP");
  }
  if (P == 3) {
    MSGPUT(" QUBIC SPLINES IS NOT INCLUDED");
    MSGSYS("KVINTP");
  }
  OMEGA[0] = 0.0;
  std::fill(C.begin(), C.begin() + static_cast<std::ptrdiff_t>(KvIntpSize(n)), 0.0);
  auto c = [&](int p, int i) -> double& { return C[static_cast<size_t>(p) + 4 * static_cast<size_t>(i)]; };
  auto put = [&](int i, const std::array<double, 3>& v) {
    for (int p = 0; p < 3; ++p) c(p, i) = v[p];
  };
  const std::span<const double> w(OMEGA.data(), static_cast<size_t>(n) + 1);
  if (n < 1) return;

  if (P == 1 || n == 1) {
    // Straight lines; the first through the origin, the tail h(n) (w(n)/w)**N.
    c(1, 1) = Div(H[1], w[1]);
    for (int i = 2; i <= n; ++i) put(i, Line(w, H, i));
    c(1, n + 1) = std::pow(w[n], NEXP) * H[n];
  } else {
    // The parabola through nodes i-2, i-1, i is shared by intervals i-1
    // and i: each is formed once and carried to the next interval.
    std::array<double, 3> a{}, b{};
    bool first = Parabola(w, H, 0, 1, 2, a);
    // First interval: the parabola through 0, w(1), w(2) has no constant term.
    if (first) {
      put(1, {0.0, a[1], a[2]});
    } else {
      c(1, 1) = Div(H[1], w[1]);
    }
    // Interior intervals: the mean of the two parabolas that share them;
    // one of them alone, or the line, where nodes coincide.
    for (int i = 2; i <= n - 1; ++i) {
      const bool second = Parabola(w, H, i - 1, i, i + 1, b);
      if (first && second) {
        put(i, {0.5 * a[0] + 0.5 * b[0], 0.5 * a[1] + 0.5 * b[1], 0.5 * a[2] + 0.5 * b[2]});
      } else if (first || second) {
        put(i, first ? a : b);
      } else {
        put(i, Line(w, H, i));
      }
      first = second;
      a = b;
    }
    put(n, first ? a : Line(w, H, n));
    // Tail: b u + a u**2 in u = w**-N through u(n-1) and u(n).
    const double u1 = std::pow(w[n - 1], -NEXP);
    const double u2 = std::pow(w[n], -NEXP);
    const double aa = Div(H[n] * u1 - H[n - 1] * u2, u1 * u2 * (u2 - u1));
    c(2, n + 1) = aa;
    c(1, n + 1) = Div(H[n] - aa * u2 * u2, u2);
  }
  // An interval of zero length has no polynomial.
  for (int i = 1; i <= n; ++i)
    if (w[i] == w[i - 1])
      for (int p = 0; p <= P; ++p) c(p, i) = 0.0;
  for (int i = 1; i <= n - 1; ++i)
    for (int p = 0; p <= P; ++p) c(p, i) -= c(p, i + 1);
}

void KVSPCL(double& MOMENT, int Q, int MAXQ, double L, double N, int P, int NFREQ, int MXOMG, double A, double B,
            std::span<const double> C, const EnvGammaTable& GCOM, const EnvGammaTable& GINC,
            std::span<const double> GFRQ) {
  if (Q < 0 || Q > MAXQ || Q > 4) {
    MSGPUT(" REQUESTED SPECTRAL MOMENT CANNOT BE CALCULATED");
    MSGPUT(" REQUESTED SPECTRAL MOMENT IS $$");
    MSGINT(Q);
    MSGSYS("KVSPCL");
  }
  if (NFREQ > MXOMG) {
    Stop(" TO MANY FREQUENCIES $$$", NFREQ, " WHILE ARRAY LIMITATION IS $$$", MXOMG, " REMEDY : CHANGE MXOMG IN KVSPCL",
         "KVSPCL");
  }
  CheckOrder(P, "KVSPCL");
  const double s = std::pow(B, 1.0 / N);
  MOMENT = A / N * std::pow(s, 1.0 + Q - L) * GammaSum(Q, P, NFREQ, s, B, C, GCOM, GINC, GFRQ);
}

// Floats of the moment sums taken together over the grid: the four orders
// of seven combinations, seven vectors of four, few enough to stay in
// registers while the grid is walked.
constexpr size_t kSumBlock = 28;

namespace {

// The sums SUMS(x) = sum over the grid points g, in order, of H2(g)
// KERN(g WIDTH + x), x below WIDTH (a whole number of blocks of BLOCK), a
// block at a time.
template <size_t BLOCK>
inline void BlockSums(const float* h2, const float* kern, int ng, size_t width, size_t xb, float* sums) {
  float acc[BLOCK] = {};
  const float* kp = kern + xb;
  for (int g = 0; g < ng; ++g, kp += width) {
    const float h = h2[g];
#pragma GCC unroll 56
    for (size_t l = 0; l < BLOCK; ++l) acc[l] += h * kp[l];
  }
  std::copy(acc, acc + BLOCK, sums + xb);
}

void SumKernelsPlain(const float* h2, const float* kern, int ng, size_t width, float* sums) {
  for (size_t xb = 0; xb < width; xb += kSumBlock) BlockSums<kSumBlock>(h2, kern, ng, width, xb, sums);
}

#if defined(__GNUC__) && defined(__x86_64__) && !defined(_WIN32)
// The same sums with eight floats to a vector where the processor has them:
// two blocks at once, each lane with the products and sums it has in the
// plain version (no fused multiply-adds), so the values are the same.
__attribute__((target("avx"))) void SumKernelsWide(const float* h2, const float* kern, int ng, size_t width,
                                                   float* sums) {
  size_t xb = 0;
  for (; xb + 2 * kSumBlock <= width; xb += 2 * kSumBlock) BlockSums<2 * kSumBlock>(h2, kern, ng, width, xb, sums);
  for (; xb < width; xb += kSumBlock) BlockSums<kSumBlock>(h2, kern, ng, width, xb, sums);
}

void SumKernels(const float* h2, const float* kern, int ng, size_t width, float* sums) {
  static const bool wide = __builtin_cpu_supports("avx");
  if (wide) {
    SumKernelsWide(h2, kern, ng, width, sums);
  } else {
    SumKernelsPlain(h2, kern, ng, width, sums);
  }
}
#else
void SumKernels(const float* h2, const float* kern, int ng, size_t width, float* sums) {
  SumKernelsPlain(h2, kern, ng, width, sums);
}
#endif

}  // namespace

// Bitwise equality of two vectors of floats: kernels made from the same bits
// fit, and ones made from values equal only as numbers (+0 and -0) are
// merely made again.
bool Same(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

// The kernels of the run's spectra, made again only when the grid or a
// spectrum changed: KERNEL[g width + 4 (k-1) + q], each grid point's row
// padded with zeros to a whole number of blocks, so that one pass over the
// grid per block sums its combinations and orders at once.
const std::vector<float>& Kernels(MomentState& st, const WaveEnvironment& env) {
  const int ng = env.NSPGRD, nk = env.NSPCMB;
  if (!st.KERNEL.empty() && Same(st.kernelGrid, env.OMGRID) && Same(st.kernelSpectra, env.SPORDN)) return st.KERNEL;
  st.kernelGrid = env.OMGRID;
  st.kernelSpectra = env.SPORDN;
  const size_t width = (4 * static_cast<size_t>(nk) + kSumBlock - 1) / kSumBlock * kSumBlock;
  st.kernelWidth = width;
  std::vector<float> trap(static_cast<size_t>(ng), 0.0f);
  for (int g = 0; g + 1 < ng; ++g) {
    const float d = std::fabs(env.OMGRID[g + 1] - env.OMGRID[g]) * 0.5f;
    trap[g] += d;
    trap[g + 1] += d;
  }
  st.KERNEL.assign(static_cast<size_t>(ng) * width, 0.0f);
  for (int g = 0; g < ng; ++g)
    for (int k = 0; k < nk; ++k) {
      const float w = env.OMGRID[g], w2 = w * w;
      const float base = env.SPORDN[static_cast<size_t>(g) + static_cast<size_t>(ng) * k] * trap[g];
      const float powers[4] = {1.0f, w, w2, w2 * w2};
      for (int q = 0; q < 4; ++q)
        st.KERNEL[static_cast<size_t>(g) * width + 4 * static_cast<size_t>(k) + q] = base * powers[q];
    }
  return st.KERNEL;
}

namespace {

// The walk of ZUGRDS(NX, X, Y, NG, G, S, OUT) for the lists X and G, made
// as ZUGRDS walks: the first grid point at or after X(1) takes Y(1) when it
// lies on X(1); when that is G(1), it takes instead the interpolation in the
// interval that holds it; every other grid point up to X(NX) the
// interpolation in the interval that ends at or after it. The tolerances are those of ZUGRDS.
void MakeWalk(MomentState::GridWalk& wk, int NX, std::span<const float> X, int NG, std::span<const float> G) {
  wk.interval.assign(static_cast<size_t>(std::max(NG, 0)), -1);
  wk.num.assign(wk.interval.size(), 0.0f);
  wk.den.assign(wk.interval.size(), 1.0f);
  if (NG < 1 || NX < 1) return;
  const float eps = R1MACH(4);
  const float h = NG > 1 ? (G[NG - 1] - G[0]) / static_cast<float>(NG - 1) : 1.0f;
  int j = 0;
  while (j < NG && !((X[0] - G[j]) * h <= eps)) ++j;
  if (j == NG) return;
  int r = j;
  if ((G[j] - X[0]) * h <= eps) {
    wk.interval[static_cast<size_t>(j)] = -2;
    r = j + 1;
  }
  const auto put = [&](int at, int k) {
    wk.interval[static_cast<size_t>(at)] = k;
    wk.num[static_cast<size_t>(at)] = G[at] - X[k];
    wk.den[static_cast<size_t>(at)] = X[k + 1] - X[k];
  };
  int first = 0;
  if (j == 0) {
    r = 1;
    int k = 0;
    while (k < NX && !((X[k] - G[0]) * h > 0.0f)) ++k;
    if (k == NX) {
      if (NX >= 2 && (G[0] - X[NX - 1]) * h <= eps) put(0, NX - 2);
      return;
    }
    if (k == 0) k = 1;
    if (k >= NX) return;
    put(0, k - 1);
    first = k - 1;
  }
  for (int k = first; k + 1 < NX; ++k) {
    while (r < NG && (G[r] - X[k + 1]) * h <= eps) put(r++, k);
  }
}

// The runs and the other points of a walk.
void MakeRuns(MomentState::GridWalk& wk) {
  wk.runs.clear();
  wk.others.clear();
  const int n = static_cast<int>(wk.interval.size());
  for (int r = 0; r < n;) {
    const int k = wk.interval[static_cast<size_t>(r)];
    if (k < 0) {
      wk.others.push_back(r++);
      continue;
    }
    int e = r + 1;
    while (e < n && wk.interval[static_cast<size_t>(e)] == k) ++e;
    wk.runs.insert(wk.runs.end(), {k, r, e});
    r = e;
  }
}

// OUT(r) = (Y interpolated at G(r))**2 along the walk: what ZUGRDS gives
// with a spectrum of ones (the product by 1 changes no value). A run's
// points share their interval's ordinates and width, so that four of them
// go through one vector (where the compiler has them) with the same
// operations in each lane.
void WalkSquares(const MomentState::GridWalk& wk, const float* Y, float* OUT) {
  for (const int32_t r : wk.others) OUT[r] = wk.interval[static_cast<size_t>(r)] == -2 ? Y[0] * Y[0] : 0.0f;
  const float* num = wk.num.data();
  for (size_t i = 0; i + 2 < wk.runs.size(); i += 3) {
    const int k = wk.runs[i], e = wk.runs[i + 2];
    int r = wk.runs[i + 1];
    const float y0 = Y[k], dy = Y[k + 1] - Y[k], den = wk.den[static_cast<size_t>(r)];
#if defined(__GNUC__)
    typedef float Quad __attribute__((vector_size(16)));
    for (; r + 4 <= e; r += 4) {
      Quad q;
      std::memcpy(&q, num + r, sizeof(q));
      const Quad yi = y0 + dy * q / den;
      const Quad v = yi * yi;
      std::memcpy(OUT + r, &v, sizeof(v));
    }
#endif
    for (; r < e; ++r) {
      const float yi = y0 + dy * num[r] / den;
      OUT[r] = yi * yi;
    }
  }
}

// The walk for the transfer frequencies X (NX of them) and the grid G,
// made again when either changed, and tried once against ZUGRDS on
// ordinates that differ in every interval; null when it did not reproduce
// ZUGRDS bit for bit (ZUGRDS is then called).
const MomentState::GridWalk* WalkOf(MomentState& st, int NX, std::span<const float> X, int NG,
                                    std::span<const float> G) {
  MomentState::GridWalk& wk = st.walk;
  if (NX < 1 || NG < 1 || X.size() < static_cast<size_t>(NX) || G.size() < static_cast<size_t>(NG)) return nullptr;
  const std::vector<float> from(X.begin(), X.begin() + NX);
  if (Same(wk.from, from) && wk.onto.size() == static_cast<size_t>(NG) &&
      std::memcmp(wk.onto.data(), G.data(), static_cast<size_t>(NG) * sizeof(float)) == 0)
    return wk.fits ? &wk : nullptr;
  wk.from = from;
  wk.onto.assign(G.begin(), G.begin() + NG);
  MakeWalk(wk, NX, X, NG, G);
  MakeRuns(wk);
  std::vector<float> y(static_cast<size_t>(NX)), ones(static_cast<size_t>(NG), 1.0f), a(ones.size()), b(ones.size());
  for (int i = 0; i < NX; ++i) y[static_cast<size_t>(i)] = 1.0f + 0.37f * static_cast<float>(i % 7) + 0.01f * i;
  ZUGRDS(NX, X, y, NG, G, ones, a);
  WalkSquares(wk, y.data(), b.data());
  wk.fits = std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
  return wk.fits ? &wk : nullptr;
}

}  // namespace

// The powers of the closed-form moments of combination K (1-based).
const MomentState::Powers& PowersOf(MomentState& st, int k, const WaveEnvironment& env) {
  if (st.POWERS.size() < static_cast<size_t>(env.NSPCMB)) st.POWERS.resize(static_cast<size_t>(env.NSPCMB));
  MomentState::Powers& p = st.POWERS[static_cast<size_t>(k - 1)];
  const double A = env.SPACOF[k - 1], B = env.SPBCOF[k - 1], L = env.SPLEXP[k - 1], N = env.SPNEXP[k - 1];
  if (p.valid && p.A == A && p.B == B && p.L == L && p.N == N) return p;
  p.valid = true;
  p.A = A, p.B = B, p.L = L, p.N = N;
  p.s = std::pow(B, 1.0 / N);
  for (int q = 0; q <= 4; ++q) p.factor[static_cast<size_t>(q)] = A / N * std::pow(p.s, 1.0 + q - L);
  return p;
}

// The gamma values of orders 0, 1, 2 and 4 of every combination's slots,
// PACKED[12 NWFREQ (k-1) + 4 (3 (i-1) + p) + o] = GFRQ(q + p, i, k) for the
// o-th order q, made again only when the gamma values changed; null when
// the processor has no four-lane doubles or the table is short.
const double* PackedGammas(MomentState& st, const WaveEnvironment& env) {
  const size_t nf = static_cast<size_t>(std::max(env.NWFREQ, 0)), nk = static_cast<size_t>(std::max(env.NSPCMB, 0));
  if (!PackedSums() || nf == 0 || nk == 0 || env.GAMFRQ.size() < kEnvGammaRows * nf * nk) return nullptr;
  const size_t words = kEnvGammaRows * nf * nk;
  if (st.packedFrom.size() == words &&
      std::memcmp(st.packedFrom.data(), env.GAMFRQ.data(), words * sizeof(double)) == 0)
    return st.PACKED.data();
  st.packedFrom.assign(env.GAMFRQ.begin(), env.GAMFRQ.begin() + static_cast<std::ptrdiff_t>(words));
  st.PACKED.assign(12 * nf * nk, 0.0);
  static constexpr int kOrders[4] = {0, 1, 2, 4};
  for (size_t k = 0; k < nk; ++k)
    for (size_t i = 0; i < nf; ++i)
      for (size_t p = 0; p < 3; ++p)
        for (size_t o = 0; o < 4; ++o)
          st.PACKED[12 * nf * k + 4 * (3 * i + p) + o] =
              env.GAMFRQ[kEnvGammaRows * (nf * k + i) + p + static_cast<size_t>(kOrders[o])];
  return st.PACKED.data();
}

namespace {

// What one call of KVSMOM works with across its directions and
// combinations: the scratch, the input and tables, what is looked up once a
// call, and the direction's own state.
struct MomentCall {
  WaveEnvironment& env;
  MomentState& st;
  const KvMomentInput& IN;
  KvMomentTables& OUT;
  int ICOMP;
  int nf, ng;
  const std::vector<float>* kernels = nullptr;
  const MomentState::GridWalk* walk = nullptr;
  bool walked = false;
  const double* packed = nullptr;
  bool packedMade = false;
  // The count of the directions taken so far.
  int d = 0;
  // Of the direction: whether |H|**2 on the grid and the interpolation
  // coefficients are made, and the exponent N the coefficients are of.
  bool squared = false;
  bool coefficients = false;
  double coefficientExponent = 0.0;

  float& mom(int q, int k, int i) {
    return OUT.SPCMOM[static_cast<size_t>(q) + 5 * (static_cast<size_t>(k - 1) + env.NSPCMB * (i - 1))];
  }
  const MomentState::Powers& powersOf(int k) {
    const MomentState::Powers*& p = st.POWERSOF[static_cast<size_t>(k - 1)];
    if (p == nullptr) p = &PowersOf(st, k, env);
    return *p;
  }
};

// The scratch sized for the call's frequencies, grid and combinations.
inline void PrepareScratch(MomentState& st, const WaveEnvironment& env, int nf, int ng) {
  st.FRQWRK.assign(static_cast<size_t>(nf), 0.0f);
  st.INTFRQ.assign(static_cast<size_t>(nf) + 1, 0.0);
  st.INTCOF.assign(KvIntpSize(nf), 0.0);
  st.GRDWRK.assign(static_cast<size_t>(ng), 0.0f);
  st.GRDRSP.assign(static_cast<size_t>(ng), 0.0f);
  st.OMEGA.assign(env.OMEGAD.begin(), env.OMEGAD.end());
  st.OMEGA.resize(static_cast<size_t>(nf) + 1, 0.0);
  st.TAILS.resize(static_cast<size_t>(std::max(env.NSPCMB, 0)));
  st.TAILMADE.assign(st.TAILS.size(), 0);
  st.TERMSUMS.resize(st.TAILS.size());
  st.TERMDONE.assign(st.TAILS.size(), 0);
  // Per combination for the call: whether it has the closed form's
  // spectrum (a nonzero exponent N) and its powers, looked up once.
  st.GAMMA.resize(st.TAILS.size());
  for (size_t k = 0; k < st.GAMMA.size(); ++k) st.GAMMA[k] = std::lround(env.SPNEXP[k]) != 0 ? 1 : 0;
  st.POWERSOF.assign(st.TAILS.size(), nullptr);
  // Sized before any is looked up, so the pointers to them hold.
  if (st.POWERS.size() < st.TAILS.size()) st.POWERS.resize(st.TAILS.size());
}

// Moments without grid spectra: |H|**2 on the grid once for the
// direction, summed against the kernels of every combination.
inline void KernelMoments(MomentCall& c, int k, int i) {
  MomentState& st = c.st;
  const int ng = c.ng;
  if (!c.squared) {
    if (st.ONES.size() != static_cast<size_t>(ng)) st.ONES.assign(static_cast<size_t>(ng), 1.0f);
    st.H2.resize(static_cast<size_t>(ng));
    if (!c.walked) {
      c.walk = WalkOf(st, c.nf, c.IN.OMGTRN, ng, c.env.OMGRID);
      c.walked = true;
    }
    if (c.walk != nullptr) {
      WalkSquares(*c.walk, st.FRQWRK.data(), st.H2.data());
    } else {
      ZUGRDS(c.nf, c.IN.OMGTRN, st.FRQWRK, ng, c.env.OMGRID, st.ONES, st.H2);
    }
    // The kernels are checked against the grid and spectra once per
    // call, not once per direction: the check reads every spectrum.
    if (c.kernels == nullptr) c.kernels = &Kernels(st, c.env);
    const std::vector<float>& kern = *c.kernels;
    const size_t width = st.kernelWidth;
    st.SUMS.assign(width, 0.0f);
    // Each sum is taken over the grid in order, a block of them at
    // a time in local accumulators: the same values as one sum after
    // the other, with the block's additions independent of each
    // other so that they go through vector instructions.
    SumKernels(st.H2.data(), kern.data(), ng, width, st.SUMS.data());
    c.squared = true;
  }
  const float* m = st.SUMS.data() + 4 * static_cast<size_t>(k - 1);
  c.mom(0, k, i) = std::max(m[0], 0.0f);
  c.mom(1, k, i) = std::max(m[1], 0.0f);
  c.mom(2, k, i) = std::max(m[2], 0.0f);
  c.mom(4, k, i) = std::max(m[3], 0.0f);
}

// Moments of the response spectrum on the grid, which is kept in the
// grid spectra.
inline void GridMoments(MomentCall& c, int k, int i, std::span<const float> weight) {
  MomentState& st = c.st;
  const WaveEnvironment& env = c.env;
  const int nf = c.nf, ng = c.ng;
  ZUGRDS(nf, c.IN.OMGTRN, st.FRQWRK, ng, env.OMGRID,
         std::span<const float>(env.SPORDN).subspan(static_cast<size_t>(ng) * (k - 1), static_cast<size_t>(ng)),
         st.GRDRSP);
  float m0 = 0, m1 = 0, m2 = 0, m4 = 0, hs = 0, tz = 0, eb = 0;
  ZUGRDI(ng, env.OMGRID, weight, st.GRDRSP, m0, m1, m2, m4, hs, tz, eb);
  c.mom(0, k, i) = std::max(m0, 0.0f);
  c.mom(1, k, i) = std::max(m1, 0.0f);
  c.mom(2, k, i) = std::max(m2, 0.0f);
  c.mom(4, k, i) = std::max(m4, 0.0f);
  std::copy(st.GRDRSP.begin(), st.GRDRSP.end(),
            c.OUT.GRDSPC.begin() + static_cast<std::ptrdiff_t>(ng) * ((k - 1) + env.NSPCMB * (i - 1)));
}

// The differences of combination k's gamma tables, once a call.
inline std::array<double, 12>& TailOf(MomentCall& c, int k) {
  MomentState& st = c.st;
  std::array<double, 12>& tail = st.TAILS[static_cast<size_t>(k - 1)];
  if (st.TAILMADE[static_cast<size_t>(k - 1)] == 0) {
    static constexpr int kOrders[4] = {0, 1, 2, 4};
    for (int p = 0; p <= 2; ++p)
      for (int o = 0; o < 4; ++o)
        tail[static_cast<size_t>(4 * p + o)] = c.env.GAMCOM[k - 1][kOrders[o]][p] - c.env.GAMINC[k - 1][kOrders[o]][p];
    st.TAILMADE[static_cast<size_t>(k - 1)] = 1;
  }
  return tail;
}

// The term sums of combination k and of the following ones of the same
// coefficients, up to four at once, once a direction.
inline void TermSumsOf(MomentCall& c, int k) {
  MomentState& st = c.st;
  WaveEnvironment& env = c.env;
  const int d = c.d;
  if (st.TERMDONE[static_cast<size_t>(k - 1)] == d) return;
  std::array<int, 4> group{};
  std::array<std::array<double, 3>, 4> powers{};
  std::array<const double*, 4> slices{}, packs{};
  if (!c.packedMade) {
    c.packed = PackedGammas(st, env);
    c.packedMade = true;
  }
  int n = 0;
  for (int k2 = k; k2 <= env.NSPCMB && n < 4; ++k2) {
    if (st.TERMDONE[static_cast<size_t>(k2 - 1)] == d || st.GAMMA[static_cast<size_t>(k2 - 1)] == 0 ||
        env.SPNEXP[k2 - 1] != c.coefficientExponent)
      continue;
    group[static_cast<size_t>(n)] = k2;
    powers[static_cast<size_t>(n)] = PowersOfS(c.powersOf(k2).s);
    slices[static_cast<size_t>(n)] = env.gamfrqSlice(k2).data();
    packs[static_cast<size_t>(n)] =
        c.packed == nullptr ? nullptr : c.packed + 12 * static_cast<size_t>(c.nf) * static_cast<size_t>(k2 - 1);
    ++n;
  }
  std::array<std::array<double, 4>, 4> found{};
  TermSumsGroup(st.TERMS, n, powers.data(), slices.data(), packs.data(), found.data());
  for (int j = 0; j < n; ++j) {
    st.TERMSUMS[static_cast<size_t>(group[static_cast<size_t>(j)] - 1)] = found[static_cast<size_t>(j)];
    st.TERMDONE[static_cast<size_t>(group[static_cast<size_t>(j)] - 1)] = d;
  }
}

// The closed-form moments of combination k in direction i.
inline void ClosedFormMoments(MomentCall& c, int k, int i) {
  MomentState& st = c.st;
  WaveEnvironment& env = c.env;
  const int nf = c.nf;
  // The coefficients depend on the direction's amplitudes and the
  // spectrum's exponent N only: combinations of one N share them.
  if (!c.coefficients || env.SPNEXP[k - 1] != c.coefficientExponent) {
    KVINTP(env.SPNEXP[k - 1], 2, nf, nf, st.OMEGA, st.INTFRQ, st.INTCOF);
    if (c.ICOMP == 0) GammaTerms(nf, st.INTCOF, st.TERMS);
    c.coefficients = true;
    c.coefficientExponent = env.SPNEXP[k - 1];
  }
  const MomentState::Powers& pw = c.powersOf(k);
  static constexpr int kAll[4] = {0, 1, 2, 4};
  static constexpr int kTwo[2] = {0, 2};
  const std::span<const int> orders = c.ICOMP > 0 ? std::span<const int>(kTwo) : std::span<const int>(kAll);
  // As KVSPCL, whose checks the fixed orders and order of interpolation
  // here always pass; the orders' sums are taken in one pass.
  double sums[4];
  if (c.ICOMP > 0) {
    GammaSums<0, 2>(nf, pw.s, pw.B, st.INTCOF, env.GAMCOM[k - 1], env.GAMINC[k - 1], env.gamfrqSlice(k), sums);
  } else {
    std::array<double, 12>& tail = TailOf(c, k);
    TermSumsOf(c, k);
    GammaSumsFatigue(st.TERMSUMS[static_cast<size_t>(k - 1)], nf, pw.B, st.INTCOF, tail, sums);
  }
  for (size_t o = 0; o < orders.size(); ++o) {
    const int q = orders[o];
    const double moment = pw.factor[static_cast<size_t>(q)] * sums[o];
    c.mom(q, k, i) = static_cast<float>(std::max(moment, 0.0));
  }
}

}  // namespace

void KVSMOM(int ICOMP, bool XSPR, bool NUMERIC, const KvMomentInput& IN, KvMomentTables& OUT, int& STATUS) {
  STATUS = 0;
  WaveEnvironment& env = WaveEnv();
  MomentState& st = State();
  const int nf = env.NWFREQ;
  const int ng = env.NSPGRD;
  PrepareScratch(st, env, nf, ng);
  MomentCall c{env, st, IN, OUT, ICOMP, nf, ng};
  for (int i = 1; i <= env.NFWDIR; ++i) {
    if (!XSPR && env.PRD[i - 1] < kSingleEpsilon) continue;
    const int d = ++c.d;
    for (int f = 1; f <= nf; ++f) {
      const float a = IN.AMP[static_cast<size_t>(f - 1) + static_cast<size_t>(nf) * (d - 1)];
      st.FRQWRK[f - 1] = a;
      st.INTFRQ[f] = static_cast<double>(a) * static_cast<double>(a);
    }
    // With forward speed the moments weigh the encounter frequencies.
    if (IN.FRQPAR) {
      ZUGRDM(nf, IN.OMGTRN, IN.OMGENC.subspan(static_cast<size_t>(nf) * (i - 1), static_cast<size_t>(nf)), ng,
             env.OMGRID, st.GRDWRK);
    }
    const std::span<const float> weight = IN.FRQPAR ? std::span<const float>(st.GRDWRK) : env.OMGRID;
    c.squared = false;
    c.coefficients = false;
    c.coefficientExponent = 0.0;
    for (int k = 1; k <= env.NSPCMB; ++k) {
      const bool gamma = st.GAMMA[static_cast<size_t>(k - 1)] != 0;
      if ((!gamma || NUMERIC) && OUT.GRDSPC.empty() && !IN.FRQPAR) {
        KernelMoments(c, k, i);
      } else if (!gamma || NUMERIC || IN.FRQPAR) {
        GridMoments(c, k, i, weight);
      } else {
        ClosedFormMoments(c, k, i);
      }
    }
  }
}

void KVSDFC(int IPRIN, std::span<const float, 6> STA, float R, std::span<const double, 9> DIRMAT, float COM, float TEN,
            KvPrincipalValues PRINCIPAL, float& FAC) {
  (void)IPRIN;
  // S' = T sigma T**t in single precision, T the direction matrix (rows).
  float t[3][3], sg[3][3], tmp[3][3], sp[3][3];
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k) t[r][k] = static_cast<float>(DIRMAT[static_cast<size_t>(3 * r + k)]);
  sg[0][0] = STA[0];
  sg[1][1] = STA[1];
  sg[2][2] = STA[2];
  sg[0][1] = sg[1][0] = STA[3];
  sg[0][2] = sg[2][0] = STA[4];
  sg[1][2] = sg[2][1] = STA[5];
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k) {
      float v = 0.0f;
      for (int j = 0; j < 3; ++j) v += t[r][j] * sg[j][k];
      tmp[r][k] = v;
    }
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k) {
      float v = 0.0f;
      for (int j = 0; j < 3; ++j) v += tmp[r][j] * t[k][j];
      sp[r][k] = v;
    }
  const std::array<double, 6> tensor = {sp[0][0], sp[1][1], sp[2][2], sp[0][1], sp[2][0], sp[1][2]};
  std::array<double, 3> p{};
  PRINCIPAL(tensor, p);
  const float p1 = static_cast<float>(p[0]), p2 = static_cast<float>(p[1]), p3 = static_cast<float>(p[2]);
  float s = std::fabs(p1) < std::fabs(p2) ? p2 : p1;
  if (std::fabs(p3) > std::fabs(p1) && std::fabs(p3) > std::fabs(p2)) s = p3;
  const float u = std::max(s + R / 2.0f, 0.0f);
  const float l = std::fabs(std::min(s - R / 2.0f, 0.0f));
  FAC = u + l > 0.0f ? (TEN * u + COM * l) / (u + l) : 1.0f;
}

void KVSTDY(int ICOMP, int IPNT, int K, int IPRIN, std::span<const float> THKFAC, std::span<const float, 6> STA,
            std::span<const double, 9> DIRMAT, std::span<const float> SPCMOM, std::span<const float> GRDSPC,
            const KvStaticFactors& STATIC, KvPrincipalValues PRINCIPAL, std::span<float> GRDRSP, int& IDIR, float& M0,
            float& M1, float& M2, float& M4, float& M0U, float& M2U, float& SCALE, float& FSD, int& STATUS) {
  WaveEnvironment& env = WaveEnv();
  M0 = M1 = M2 = M4 = 0.0f;
  STATUS = 0;
  const int ng = env.NSPGRD;
  // An empty GRDRSP asks for the moments alone: the closed-form damage
  // needs no grid spectrum, and forming it is most of the work.
  const bool grid = !GRDRSP.empty();
  if (grid) std::fill(GRDRSP.begin(), GRDRSP.begin() + ng, 0.0f);
  const int main = env.KMW[K - 1];
  IDIR = env.DIRPOS[main - 1];
  if (env.PRD[main - 1] < kSingleEpsilon) return;

  const float h = env.HSS[K - 1] * env.HSS[K - 1];
  const int t = env.KTZ[K - 1];
  const int g = env.KDI[K - 1];
  float m0 = 0.0f, m1 = 0.0f, m2 = 0.0f, m4 = 0.0f;
  for (int s = 1; s <= env.NFWDIR; ++s) {
    const float w = env.sprwgt(s, g) * h;
    if (w == 0.0f) continue;
    const size_t base = 5 * (static_cast<size_t>(t - 1) + env.NSPCMB * static_cast<size_t>(s - 1));
    m0 += SPCMOM[base] * w;
    m1 += SPCMOM[base + 1] * w;
    m2 += SPCMOM[base + 2] * w;
    m4 += SPCMOM[base + 4] * w;
    if (!grid) continue;
    const size_t at = static_cast<size_t>(ng) * (static_cast<size_t>(t - 1) + env.NSPCMB * static_cast<size_t>(s - 1));
    for (int f = 0; f < ng; ++f) GRDRSP[f] += GRDSPC[at + f] * w;
  }
  float fac = 1.0f;
  if (ICOMP == 0 && STATIC.on) {
    const float r = 2.0f * std::sqrt(2.0f * m0 * std::log(10000.0f));
    KVSDFC(IPRIN, STA, r, DIRMAT, STATIC.compression, STATIC.tension, PRINCIPAL, fac);
  }
  const float tf = THKFAC[IPNT - 1] * fac;
  const float c = tf * tf;
  M0U = m0;
  M2U = m2;
  SCALE = c;
  FSD = fac;
  M1 = m1 * c;
  M4 = m4 * c;
  M0 = std::min(m0 * c, kMomentLimit);
  M2 = std::min(m2 * c, kMomentLimit);
}

}  // namespace korvel
