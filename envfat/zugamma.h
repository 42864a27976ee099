// Gamma function and upper incomplete gamma function of the environment
// library, in double precision, with status codes instead of messages. The
// closed-form narrow-band fatigue damage calls them in its inner loops, where
// a bad argument must come back as a code rather than stop the run; they are
// therefore kept apart from the foundation's gamma family, which reports
// every domain error as fatal.
#pragma once

#include <span>

namespace korvel {

// GAM = gamma(X) by upward recurrence to X >= 5 and Stirling's series.
// STATUS 0 computed; 1 X below 1e-38; 2 X above 34 (gamma would pass the
// single-precision range the callers store it in). GAM is left as it was
// when STATUS is not 0.
void ZUDGAM(double X, double& GAM, int& STATUS);

// GIC = the integral of t**(A-1) exp(-t) from X to infinity (not divided by
// gamma(A)). X <= 5 by the power series of the lower function (relative
// tolerance 1e-4), 5 < X <= 25 by a 20-point Gauss-Laguerre rule on the
// shifted integral, X > 25 by the four-term asymptotic expansion.
// STATUS 0 computed; 1 A not positive; 2 X not positive (GIC unchanged for
// both); 3 the result is out of range (GIC = 0); 6 or 7 ZUDGAM of A failed
// with 1 or 2 in the series range (GIC unchanged).
void ZUDGIC(double A, double X, double& GIC, int& STATUS);

// ZUDGIC of two arguments A1 and A2 at one X, as the damage of a two-slope
// S-N curve asks them: the values and statuses of the two calls, with the
// logarithm and exponential of X, and the square roots of the Gauss-Laguerre
// nodes, taken once for both. Where 2(A - 1) is a whole number (the damage's
// half-integers), X**(A - 1) exp(-X) is formed by products and a square
// root; the values then agree with ZUDGIC's to the last digits.
void ZudgicPair(double A1, double A2, double X, double& G1, int& S1, double& G2, int& S2);

// ZudgicPair at every X(i) of a series, into G1(i), S1(i), G2(i), S2(i):
// the same values and statuses, with what depends on A1 and A2 alone taken
// once for the series. The spans are of one length.
void ZudgicPairs(double A1, double A2, std::span<const double> X, std::span<double> G1, std::span<int> S1,
                 std::span<double> G2, std::span<int> S2);

}  // namespace korvel
