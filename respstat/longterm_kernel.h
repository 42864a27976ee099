// The numerical kernel of the long-term responses: the per-sea-state tables
// of one computation, the short-term distributions of a sea state (Rayleigh
// amplitudes, or slamming pressures above a threshold), the sea-state
// probabilities of a parametric wave statistics, and the long-term
// distribution: the check of the level grid against a target probability
// band, the evaluation and inversion of a fitted Weibull distribution, the
// combination of all directions, and the tabulated curves of the variant
// without fit. The Weibull fit itself is FITLTD (foundation/numerics).
//
// All levels are non-dimensional (divided by the characteristic length L);
// directions, pairs and cells are numbered from 1.
#pragma once

#include <span>
#include <vector>

namespace korvel {

inline constexpr int kLtMaxDirections = 36;
inline constexpr int kLtMaxPairs = 2500;
inline constexpr int kLtMaxCells = 625;
inline constexpr int kLtMaxClasses = 25;
inline constexpr float kLtSecondsPerYear = 31536000.0f;

// The per-sea-state tables of one computation, slot (pair j, direction k):
// SIG the response factor times the significant response (slamming: of the
// relative motion), TND the non-dimensional mean period Tz sqrt(G/L), SIGV
// the factor times the significant relative velocity (slamming).
struct LtSeaStateTables {
  std::vector<float> sig, tnd, sigv;
  LtSeaStateTables();
  static std::size_t At(int j, int k);
  float& SIG(int j, int k) { return sig[At(j, k)]; }
  float& TND(int j, int k) { return tnd[At(j, k)]; }
  float& SIGV(int j, int k) { return sigv[At(j, k)]; }
  // Every slot 0: a computation starts from empty tables, so no level grid
  // is scaled by a sea state of an earlier computation.
  void Clear();
};
LtSeaStateTables& KvLongTermSeaStates();

// The initial levels RSPLEV(1..NRSP) of direction IDIR from the largest
// response of its column (SIG, or SIGV for slamming): ISWSTD 1 up to twice
// the Rayleigh scale of the most severe sea state times GM; 2 from the
// slamming pressure at the threshold velocity up 3 GM scales. IERR 0, or -1
// (message, zero grid) for an unknown switch or switch 2 without a slamming
// station.
void INIRSP(int ISLAM, int ISPRED, int IDIR, int ISWSTD, int NRSP, float G, float HSMAX, float L, float GM, float VTHR,
            std::span<const float> SLAMC, std::span<float> RSPLEV, int& IERR);

// The short-term distribution of pair JSEA of direction IDIR at wave height
// HS: PARSTD (scale, mean period) for ISWSTD 1; (PSCALE, PSTAR, mean time
// between slams) for 2. TOUT the mean period, 0 when the sea state has no
// cycles or the switch is unknown (message).
void STDPAR(int ISLAM, int ISPRED, int IDIR, int JSEA, int ISWSTD, float G, float VTHR, float HS, float L,
            std::span<const float> SLAMC, std::span<const float> ZREL, float& TOUT, std::span<float, 3> PARSTD);

// The short-term exceedance probability at X, or an error code after a
// message: -1 a negative X, -2 a Rayleigh scale not above 0, -3 a slamming
// scale not above 0, -4 a negative PSTAR, -5 an unknown switch.
float CDFSTD(float X, std::span<const float, 3> PARSTD, int ISWSTD);

// The probability of cell ICELL of direction IDIR of a parametric wave
// statistics: NH wave-height classes up to HMAX of a mixture of NCOMP
// components (weight W, location A, scale B, exponent K) of the transformed
// height (h/D)^(1/EXPO), within each of NT period classes weighted by V(m +
// 25 (c - 1)) and cut at the class's height limit HLIM(c) L. The table is
// built once per direction and kept until KvForgetSeaStateProbabilities.
float PRSEAS(int IDIR, int ICELL, int ISWSEA, float L, std::span<const float> HLIM, std::span<const float> V, int NCOMP,
             std::span<const float> W, std::span<const float> A, std::span<const float> B, std::span<const float> K,
             int NH, float HMAX, float D, float EXPO, int NT);
// Forgets the kept table: every computation builds its own.
void KvForgetSeaStateProbabilities();

// Whether the top level's probability QLONG(N) lies in [QMIN, QMAX]: IREP 0;
// otherwise IREP -1 and GM rescaled so that the top level meets the middle
// of the band. IERR -1 when no point is usable (GM 1), -2 for an unknown
// switch.
void CHCKPR(std::span<const float> RSPLEV, std::span<const double> QLONG, int NRSP, float XLIMIT, int ISWLTD,
            float QMIN, float QMAX, float& GM, int& IREP, int& IERR);

// Q(X) of a fitted distribution (parameter layout of FITLTD); 0 after a
// message for an illegal argument or parameter.
float CDFLTD(float X, std::span<const float, 4> PV, int ISWDST);

// The responses XOUT(i + 10 (k - 1)) of the NENT entries (parameters PAR(4
// (k - 1) ..), mean period TM(k), switch ISWLTD(k)) at the NLEV levels LEV:
// natural logarithms of probabilities for ISWXR 1, return periods in years
// for 2; times SCALE. A probability of 1 or more gives 0.
void GETRSP(std::span<const float> PAR, std::span<const float> TM, int NENT, std::span<const float> LEV, int NLEV,
            int ISWXR, std::span<const int> ISWLTD, float SCALE, std::span<float> XOUT);

// The fitted distributions of NDIR directions combined with their
// probabilities P and cycle rates 1/TM at NRSP levels up to XMAX and fitted
// again: PARALL and TALL (0 when no direction has cycles).
void LTDCMB(std::span<const float> PAR, std::span<const float> TM, std::span<const float> P, int NDIR, float XMAX,
            int NRSP, int ISWLTD, std::span<float, 4> PARALL, float& TALL);

// The values YQ(1..NQ) of the table (XC, YC)(1..NC) at XQ: linear
// interpolation, and extrapolation beyond the ends. IERR 0; with fewer than
// two table points every value is 0.
void CURINT(std::span<const float> XC, std::span<const float> YC, int NC, std::span<const float> XQ,
            std::span<float> YQ, int NQ, int& IERR);

// The slots of a response row of the variant without fit: the responses at
// the probability levels in slots 1..5, those at the return periods in
// slots 6..10; unused slots are 0.
inline constexpr int kLtRowLevels = 5;
inline constexpr int kLtRowSlots = 10;

// The all-directions responses of tabulated curves (XK responses, YK -log10
// of probabilities, NRSP points per direction, column k at (k - 1) NRSP):
// TALL and RSPOUT in the row layout above. Directions without cycles (TM 0)
// are left out; TALL 0 and RSPOUT 0 when none is left.
void LTDCMN(std::span<const float> XK, std::span<const float> YK, std::span<const float> TM, std::span<const float> P,
            int NDIR, float XMAX, int NRSP, std::span<const float> LEV, std::span<const float> RP, int NLEV,
            float& TALL, std::span<float, kLtRowSlots> RSPOUT);

// A direction's tabulated curve from its levels X and probabilities Q: the
// points with 0 < Q, as -log10 Q and SCALE X. Points of probability 0 have
// no place on the curve.
void KvTabulatedCurve(std::span<const float> X, std::span<const double> Q, int N, float SCALE, std::vector<float>& Y,
                      std::vector<float>& R);

}  // namespace korvel
