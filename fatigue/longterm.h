// Long-term response of a check position at probability levels and return
// periods (KVLTRD for the long-term prints, KVLTWF and KVLTNF for the viewer
// file), with the long-term distribution they share: response levels from
// the worst sea state, exceedance counts over the sea states, the range
// adjustment of the levels (KVCHPR) and the weighted Weibull fit (FITLTD).
#pragma once

#include <array>
#include <span>

#include "foundation/numerics/weibullfit.h"

namespace korvel {

// The Weibull distribution Q(x) = exp(-(x/A)^B) through the points (X1, Q1)
// and (X2, Q2). False (A and B unchanged) when no such line exists: a
// level not above 0, a probability not strictly between 0 and 1, a point at
// Q = 1/e where ln(-ln Q) is 0, or two points with the same ratio of
// ln(-ln Q) (r = 1).
bool KvWeibullThroughTwoPoints(float X1, double Q1, float X2, double Q2, float& A, float& B);

// Checks whether the probability of the top level lies in [PLOW, PHIGH];
// when not, CONT is set and SCALE becomes the factor that brings the top
// level to the window's middle. IERR when no usable point exists.
void KVCHPR(std::span<const float> RSPLEV, std::span<const double> QLONG, int NRSP, float& XLIMIT, int& ISWLTD,
            float PLOW, float PHIGH, float& SCALE, bool& CONT, bool& IERR);

// The Weibull scale A and shape B of the long-term distribution of stress
// ranges at position IPOS of the run moment set over TLIFE years, from ten
// levels up to twice the most probable largest amplitude of the worst sea
// state (RTOP). No distribution (or a failed fit): A = B = RTOP = 0. IERR 0.
void KVLTFP(int IPOS, float TLIFE, float& A, float& B, float& RTOP, int& IERR);

// The long-term values of position IPOS in direction IDIR (the number of
// directions plus one for all) of the run moment set (ICOMP 0) or of the
// loaded component set (ICOMP above 0), at the print's probability levels
// or return periods. IALL does not change the results. Arrays of 5 values,
// one per level: AMP amplitudes, NEXC exceedances during the life, RETP
// return periods in years, PLEV the probability level (-e for exponent e in
// probability mode, -log10 p in return-period mode), SMAX, SMIN maximum and
// minimum stress, WSCL, WSHP Weibull scale and shape, SDF static-to-dynamic
// factors. The top level of the first pass: ATOP its amplitude, ATOPN its
// negative, ETOP its exceedances, PTOP -log10 of its probability, RTOP its
// return period, A1, B1 the first-pass fit. STATUS 0.
void KVLTRD(int ICOMP, int IALL, int IDIR, int IPOS, std::span<float, 5> AMP, std::span<float, 5> NEXC,
            std::span<float, 5> RETP, std::span<float, 5> PLEV, std::span<float, 5> SMAX, std::span<float, 5> SMIN,
            std::span<float, 5> WSCL, std::span<float, 5> WSHP, std::span<float, 5> SDF, float& ATOP, float& ATOPN,
            float& ETOP, float& PTOP, float& RTOP, float& A1, float& B1, int& STATUS);

// The viewer-file choices of the long-term output: by probability exponent
// X or by return period R (years), the wave direction (1 all, k + 1 the
// run's direction k), the parameter code handed back, and the position of
// the largest maximum stress found by the last call.
struct LongTermViewerChoice {
  bool byReturnPeriod = false;
  float X = 8.0f;
  float R = 20.0f;
  int direction = 1;
  int code = 20;
  int maxStressPosition = 0;
};
LongTermViewerChoice& KvLongTermViewer();

// The long-term parameters of the NPOS positions of the current element by
// one Weibull fit (KVLTWF) or numerically with local fits (KVLTNF), stored
// in column ICOL of the per-position result arrays (MODE 1 or less; above 1
// only selects); VALUES(p) the result of the chosen parameter code. IERR 0.
void KVLTWF(int NPOS, int MODE, int ICOL, std::span<float> VALUES, int& IERR);
void KVLTNF(int NPOS, int MODE, int ICOL, std::span<float> VALUES, int& IERR);

// The viewer file's long-term values of the NPT check points of the current
// element, made from the component set (the moments, worst sea states and
// static stresses of one stress component, as the run computed them or as
// its stored records hold them): the parameter, level and wave direction of
// the viewer-file definition, by the fit the run chose at that level
// (Weibull or numerical). They are left in KvVtfLongTermOfElement(), valid
// on success; false when the result arrays cannot be had or the routine
// fails.
bool KvViewerLongTermValues(int NPT);

}  // namespace korvel
