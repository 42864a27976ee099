// Closed-form narrow-band fatigue damage of a stationary Gaussian stress
// process and the short-term Rayleigh statistics of one sea state.
//
// KVDAMD integrates the Rayleigh distribution of stress ranges against an
// S-N curve of one to three straight segments in log-log scale, with or
// without a cut-off, by complete and upper incomplete gamma functions;
// KVRAYL gives the cycle count, the most probable largest amplitude or the
// expected numbers of exceedances of a list of levels.
#pragma once

#include <cmath>
#include <span>
#include <string_view>

#include "foundation/numerics/constants.h"
namespace korvel {

// Damage D over T years of a process with spectral moments M0, M2 and M4
// (stress squared, moments of the same frequency unit) for the S-N curve
// PAR (10 values: m1, S1, logN1, logA1, m2, S2, logN2, logA2, m3, logA3;
// N = A S**-m on each segment, S the stress range). SNNAME is not used by
// the computation. WIDBAN applies the Wirsching-Light wide-band factor to
// every segment (the run's wide-band correction switch).
// STATUS 0 computed; 1 computed, the last incomplete gamma value taken
// underflowed (counted as 0); -1 D = 0: M0 at or below 10 EPS (no message),
// or a message (severity 2) for a slope that is not positive, a stress range
// at an intersection or cut-off that is not positive, or a failed gamma
// function.
void KVDAMD(float T, float M0, float M2, float M4, std::string_view SNNAME, std::span<const float> PAR, bool WIDBAN,
            float& D, int& STATUS);

// KVDAMD for a series of sea states against one S-N curve: D[i] and
// STATUS[i] as KVDAMD(T, M0[i], M2[i], M4[i], ...) gives them, messages
// included, with the curve prepared once. M2, M4, D and STATUS hold at
// least M0.size() values.
void KvDamageSeries(float T, std::span<const float> M0, std::span<const float> M2, std::span<const float> M4,
                    std::span<const float> PAR, bool WIDBAN, std::span<float> D, std::span<int> STATUS);

// What makes S-N curve PAR unusable to KVDAMD, found once before a run
// computes with it: 0 usable; 1 a slope in use that is not positive ("Slope
// of SN-curve is negative or null"); 2 a stress range at an intersection or
// cut-off in use that is not positive ("S at intersection of SN-curve
// segments is negative or null"). No message.
int KvSnCurveFault(std::span<const float> PAR);

// The Wirsching-Light factor of inverse slope M for the bandwidth EPSB:
// a + (1 - a)(1 - EPSB)**b, a = 0.926 - 0.033 M, b = 1.587 M - 2.323;
// 1 when M is not positive.
float KvWirschingLight(float M, float EPSB);

// The upper incomplete gamma function as KVDAMD uses it: ZUDGIC's value,
// except that a value ZUDGIC reports as out of range (status 3) although it
// lies within the range of the damage (a small X, where the value is close
// to gamma(A)) is computed by the upward recurrence from a smaller A.
// STATUS as ZUDGIC; 3 (GIC = 0) only when the value is truly out of range.
void KvUpperGamma(double A, double X, double& GIC, int& STATUS);

// The pieces of the Rayleigh statistics, single precision as KVRAYL forms
// them: the zero up-crossing period 2 pi sqrt(M0/M2) (0 when M2 is at or
// below EPS), the cycles 3.1536e7 T / TZ P in T years (0 when TZ is 1 s or
// less) and the most probable largest amplitude sqrt(2 M0 ln N) of N cycles
// (0 when N is at or below EPS).
inline float KvZeroUpcrossingPeriod(float M0, float M2) {
  return M2 > kSingleEpsilon ? 2.0f * kSinglePi * std::sqrt(M0 / M2) : 0.0f;
}
inline float KvRayleighCycles(float TZ, float P, float T) { return TZ > 1.0f ? 3.1536e7f * T / TZ * P : 0.0f; }
inline float KvLargestAmplitude(float M0, float N) {
  return N > kSingleEpsilon ? std::sqrt(2.0f * M0 * std::log(N)) : 0.0f;
}

// Short-term Rayleigh statistics of a sea state with moments M0 and M2 and
// probability P over T years. N = number of cycles (3.1536e7 T P / Tz, 0
// when the zero up-crossing period Tz = 2 pi sqrt(M0/M2) is 1 s or less).
// OPTION "STRESS": R(1) = most probable largest amplitude sqrt(2 M0 ln N);
// "PROBEX": R(i) = N exp(-(X(i)/sigma)**2 / 2), i = 1..NLEV, the rest 0
// once one is 0; any other option: N only. M0 at or below 1e-30 writes
// nothing. R and X hold at least NLEV values ("STRESS": at least 1).
void KVRAYL(std::string_view OPTION, float M0, float M2, float P, float T, int NLEV, std::span<const float> X,
            std::span<float> R, float& N);

}  // namespace korvel
