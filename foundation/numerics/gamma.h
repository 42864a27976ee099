// Gamma function family in double precision: gamma, log-gamma and the
// complementary incomplete gamma function, with their support routines.
//
// Every domain error is reported through SETERR (errors.h), which prints the
// report and ends the run; a report marked recoverable ends it as well.
// First-call values (term counts, limits, tolerances) are kept for the life
// of the process; ResetGammaState forgets them for tests.
#pragma once

#include <span>

namespace korvel {

// --- the functions -----------------------------------------------------

// Gamma of X. X must not be 0 or a negative integer, and must lie between
// XMIN (about -170.567) and XMAX (about 171.614).
double DGAMMA(double X);

// ln abs(gamma(X)) for X not a negative integer and abs(X) up to about
// 2.5e305.
double DLNGAM(double X);

// DLGAM = DLNGAM(X) and the sign of gamma(X) (+1 or -1) in SGNGAM.
void DLGAMS(double X, double& DLGAM, double& SGNGAM);

// Complementary incomplete gamma function: the integral from X to infinity
// of exp(-t) t**(A-1). Any A; X >= 0, and X = 0 only with A > 0.
double DGAMIC(double A, double X);

// --- support routines --------------------------------------------------

// Correction term of ln gamma for X >= 10: ln gamma(X) minus Stirling's
// (X - 0.5) ln X - X + ln sqrt(2 pi).
double D9LGMC(double X);

// Sum of the first N terms (1 to 1000) of the Chebyshev series A at X
// (-1.1 to 1.1): A(1) / 2 + A(2) T1(X) + ... by Clenshaw's recurrence.
// A must hold at least N coefficients.
double DCSEVL(double X, std::span<const double> A, int N);

// Number of terms of the series OS(1..NOS) needed for accuracy ETA: the
// index at which the single-precision sum of abs(OS(NOS)), abs(OS(NOS-1)),
// ... first exceeds ETA (1 when it never does). OS must hold NOS values.
int INITDS(std::span<const double> OS, int NOS, float ETA);

// Limits XMIN and XMAX of the argument of DGAMMA beyond which gamma under-
// or overflows.
void D9GAML(double& XMIN, double& XMAX);

// ln of the complementary incomplete gamma function for large X (ALX = ln X).
double D9LGIC(double A, double X, double ALX);

// ln of Tricomi's incomplete gamma function for 0 < X <= A
// (ALGAP1 = ln gamma(A + 1)).
double D9LGIT(double A, double X, double ALGAP1);

// Tricomi's incomplete gamma function for small X (ALGAP1 = ln abs gamma(A + 1),
// SGNGAM its sign, ALX = ln X).
double D9GMIT(double A, double X, double ALGAP1, double SGNGAM, double ALX);

// Complementary incomplete gamma function for A near a negative integer or
// zero and small X (ALX = ln X).
double D9GMIC(double A, double X, double ALX);

// Forgets every first-call value. For tests.
void ResetGammaState();

}  // namespace korvel
