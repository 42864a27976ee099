// Closed-form spectral moments. For moment k with a = (L - 1 - k)/NG,
// c = B**(1/NG) and u_i = B W_i**-NG:
//   m_k = (A/NG) B**((1 - L + k)/NG) [ sum_i (P_i G(a, u_i) + c Q_i G(a - 1/NG, u_i))
//                                      + (CT/B) (gamma(a + 1) - G(a + 1, u_N)) ]
// with G the upper incomplete gamma function of the foundation (defined for
// negative a too). P_i, Q_i collect the two line coefficients that meet at
// node i; the piece from 0 contributes nothing at u = infinity.
#include "envfat/moments.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "envfat/gengamma.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/gamma.h"

namespace korvel {

namespace {

// Two or three lines of a size report, their "$" fields filled in turn, and
// the system error naming the kernel.
[[noreturn]] void SizeStop(std::string_view routine, std::string_view l1, int32_t v1, std::string_view l2, int32_t v2,
                           std::string_view l3) {
  MSGPUT(l1);
  MSGPUT(l2);
  if (!l3.empty()) MSGPUT(l3);
  // One value per line that holds a field, in line order.
  const bool first_has = l1.find('$') != std::string_view::npos;
  const bool second_has = l2.find('$') != std::string_view::npos;
  if (first_has) MSGINT(v1);
  if (second_has) MSGINT(first_has ? v2 : v1);
  MSGSYS(routine);
}

void CheckFrequencies(int N, std::string_view routine, std::string_view remedy) {
  if (N > MXOMG) SizeStop(routine, " TO MANY FREQUENCIES $$$", N, " WHILE ARRAY LIMITATION IS $$$", MXOMG, remedy);
}

void CheckOrder(int IPOL, std::string_view routine, std::string_view remedy) {
  if (IPOL > MXPOL)
    SizeStop(routine, " TO HIGH ORDER OF INTERPOLATION $$", IPOL, " WHILE   ARRAY   LIMITATION  IS $$", MXPOL, remedy);
}

struct MomentState {
  std::array<double, MXOMG + 1> w{}, t{};
  ZuGammaTable gam{}, gicn{};
  ZuNodeGammaTable gicm{};
  ZuNodeWeights weights{};
};

MomentState& State() {
  static MomentState state;
  return state;
}

}  // namespace

void GAMMAF(int MOMT, int N, int IPOL, double L, double NG, std::span<const double> W, double B, ZuGammaTable& GAM,
            ZuGammaTable& GICN, ZuNodeGammaTable& GICM) {
  CheckFrequencies(N, "GAMMAF", " REMEDY : CHANGE MXOMG IN GAMMAF");
  if (MOMT > MXMOMT)
    SizeStop("GAMMAF", " TO HIGH ORDER OF SPECTRAL MOMENTS $$", MOMT, " WHILE  ARRAY  LIMITATION  IS $$", MXMOMT,
             " REMEDY : CHANGE MXMOMT IN GAMMAF");
  CheckOrder(IPOL, "GAMMAF", " REMEDY : CHANGE MXPOL IN GAMMAF");
  assert(static_cast<int>(W.size()) > N);
  const double un = B * std::pow(W[N], -NG);
  for (int k = 0; k <= MOMT; ++k) {
    const double a = (L - 1.0 - k) / NG;
    GAM[k][0] = 0.0;
    for (int j = 1; j <= IPOL; ++j) GAM[k][j] = DGAMMA(a + j);
    for (int j = 0; j <= IPOL; ++j) GICN[k][j] = DGAMIC(j + a, un);
  }
  for (int i = 1; i <= MOMT + IPOL + 1; ++i) {
    const double a = (L - i) / NG;
    for (int m = 1; m <= N; ++m) GICM[i][m] = DGAMIC(a, B * std::pow(W[m], -NG));
  }
}

void INTP(double NG, int IPOL, int N, std::span<const double> W, std::span<const double> T, ZuNodeWeights& WGT) {
  CheckFrequencies(N, "INTP", " REMEDY : CHANGE MXOMG IN INTP");
  CheckOrder(IPOL, "INTP", " REMEDY : CHANGE MXPOL IN INTP");
  if (IPOL < 1) SizeStop("INTP", " ORDER OF INTERPOLATION $$", IPOL, " <= 0 has no meaning ", 0, "");
  assert(static_cast<int>(W.size()) > N && static_cast<int>(T.size()) > N);
  // Line through the ends of interval i: T = p_i + q_i w (p_1 = 0 from the
  // point at the origin).
  auto line = [&](int i, double& p, double& q) {
    if (i == 1) {
      p = 0.0;
      q = T[1] / W[1];
      return;
    }
    const double dw = W[i - 1] - W[i];
    p = (W[i - 1] * T[i] - T[i - 1] * W[i]) / dw;
    q = (T[i - 1] - T[i]) / dw;
  };
  for (int i = 1; i <= N; ++i) {
    double p = 0, q = 0;
    line(i, p, q);
    double pn = 0, qn = 0;
    if (i < N) line(i + 1, pn, qn);
    WGT.c[0][i] = p - pn;
    WGT.c[1][i] = q - qn;
  }
  WGT.tail[0] = 0.0;
  WGT.tail[1] = T[N] * std::pow(W[N], NG);
}

void SPCLL(double& RESULT, int K, int MOMT, double L, double NG, int IPOL, int N, double A, double B,
           const ZuNodeWeights& WGT, const ZuGammaTable& GAM, const ZuGammaTable& GICN, const ZuNodeGammaTable& GICM) {
  CheckFrequencies(N, "SPCLL", " REMEDY : CHANGE MXOMG IN SPCLL");
  CheckOrder(IPOL, "SPCLL", " REMEDY : CHANGE MXPOL IN SPCLL");
  if (K < 0 || K > MOMT)
    SizeStop("SPCLL", " REQUESTED SPECTRAL MOMENT CANNOT BE CALCULATED", K, " REQUESTED SPECTRAL MOMENT IS $$", 0, "");
  const double c = std::pow(B, 1.0 / NG);
  double sum = 0.0;
  for (int i = 1; i <= N; ++i) sum += WGT.c[0][i] * GICM[1 + K][i] + c * WGT.c[1][i] * GICM[2 + K][i];
  sum += WGT.tail[1] / B * (GAM[K][1] - GICN[K][1]);
  RESULT = (A / NG) * std::pow(B, (1.0 - L + K) / NG) * sum;
}

void ZUSMOM(int N, std::span<const float> W, std::span<const float> T, float F, float TP, float L, float NG,
            std::span<float> MOM, int& STATUS) {
  STATUS = 0;
  if (N < 1 || N > MXOMG) {
    STATUS = 1;
    return;
  }
  assert(static_cast<int>(W.size()) >= N && static_cast<int>(T.size()) >= N && MOM.size() >= 3);
  MomentState& s = State();
  s.w[0] = 0.0;
  s.t[0] = 0.0;
  for (int i = 1; i <= N; ++i) {
    s.w[i] = W[i - 1];
    s.t[i] = T[i - 1];
  }
  const double l = L, ng = NG;
  double a = 0.0, b = 0.0;
  ZUGGCO(TP, l, ng, a, b);
  GAMMAF(2, N, 1, l, ng, s.w, b, s.gam, s.gicn, s.gicm);
  INTP(ng, 1, N, s.w, s.t, s.weights);
  const float ff = F * F;
  for (int k = 0; k <= 2; ++k) {
    double m = 0.0;
    SPCLL(m, k, 2, l, ng, 1, N, a, b, s.weights, s.gam, s.gicn, s.gicm);
    MOM[k] = static_cast<float>(ff * m);
  }
}

}  // namespace korvel
