// Spectral moments of a response in a General Gamma sea in closed form.
// The response spectrum is T(w) S(w): T a tabulated function (a squared
// transfer-function amplitude or a cross product), linear between its points,
// zero at w = 0 and decaying as CT w**-NG above the last point; S the General
// Gamma spectrum A w**-L exp(-B w**-NG). The substitution u = B w**-NG turns
// every linear piece into two upper incomplete gamma differences, so the
// integral from 0 to infinity is exact with no quadrature.
//
// ZUSMOM does the set-up and scaling; the three kernels do the work and take
// their sizes and orders explicitly: GAMMAF the gamma tables, INTP the node
// weights of the piecewise-linear function, SPCLL one moment. The kernels
// check their sizes before any work and end the run with a system error when
// a size passes the array limits below.
#pragma once

#include <array>
#include <span>

namespace korvel {

// Array limits of the kernels: table points, highest moment order, highest
// interpolation order (only linear pieces are offered).
inline constexpr int MXOMG = 201;
inline constexpr int MXMOMT = 2;
inline constexpr int MXPOL = 1;

// GAM[k][j] = gamma((L - 1 - k)/NG + j), j = 1 .. order (GAM[k][0] = 0);
// also used for the incomplete values at the last point,
// GICN[k][j] = gamma(j + (L - 1 - k)/NG, u_N), j = 0 .. order.
using ZuGammaTable = std::array<std::array<double, MXPOL + 1>, MXMOMT + 1>;
// GICM[i][m] = gamma((L - i)/NG, u_m), i = 1 .. MOMT + order + 1, m = 1 .. N.
using ZuNodeGammaTable = std::array<std::array<double, MXOMG + 1>, MXMOMT + MXPOL + 2>;
// Node weights: c[j][i] the coefficient of w**j collected at node i
// (i = 1 .. N); tail[j] the tail's coefficient of w**(j - 1) * w**-NG
// (tail[0] its constant part, 0; tail[1] = CT).
struct ZuNodeWeights {
  std::array<std::array<double, MXOMG + 1>, MXPOL + 1> c{};
  std::array<double, MXPOL + 1> tail{};
};

// Moments m0, m1, m2 of T(w) S(w) into MOM(1..3), times F**2. The table is
// W(1..N) (rad/s, ascending, positive) and T(1..N); TP, L and NG are the
// General Gamma period (zero up-crossing), L and N as ZUGGCO takes them.
// STATUS 0; 1 when N is below 1 or above MXOMG, with MOM unchanged.
void ZUSMOM(int N, std::span<const float> W, std::span<const float> T, float F, float TP, float L, float NG,
            std::span<float> MOM, int& STATUS);

// Fills the gamma tables for moments 0 .. MOMT and interpolation order IPOL
// on W(0..N) (W(0) = 0) with u_m = B W(m)**-NG.
void GAMMAF(int MOMT, int N, int IPOL, double L, double NG, std::span<const double> W, double B, ZuGammaTable& GAM,
            ZuGammaTable& GICN, ZuNodeGammaTable& GICM);

// Node weights of the function through (W(i), T(i)), i = 0 .. N, linear
// between points, and its tail CT w**-NG, CT = T(N) W(N)**NG.
void INTP(double NG, int IPOL, int N, std::span<const double> W, std::span<const double> T, ZuNodeWeights& WGT);

// RESULT = moment K (0 .. MOMT) of the represented function times
// A w**-L exp(-B w**-NG), without any scale factor.
void SPCLL(double& RESULT, int K, int MOMT, double L, double NG, int IPOL, int N, double A, double B,
           const ZuNodeWeights& WGT, const ZuGammaTable& GAM, const ZuGammaTable& GICN, const ZuNodeGammaTable& GICM);

}  // namespace korvel
