// Weighted least-squares straight line through a run of points, in single
// precision: the line of the Weibull fits of long-term distributions.
#pragma once

#include <span>

namespace korvel {

// Fits Y = SLOPE * X + ICEPT with weights W over the points I1..I2
// (1-based) of X, Y and W; points beyond the shortest array are not used.
// S is the weighted residual, sqrt of the weighted mean squared deviation.
// IERR 0 on success; 1 when the determinant is nearly zero (SLOPE = ICEPT =
// 0, message issued); 2 when rounding made the residual variance negative
// (S is then minus the root of its magnitude, no message).
void LSFIT(std::span<const float> X, std::span<const float> Y, std::span<const float> W, int I1, int I2, float& SLOPE,
           float& ICEPT, float& S, int& IERR);

}  // namespace korvel
