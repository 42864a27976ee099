// Weighted least-squares straight line.
#include "foundation/numerics/lsfit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "foundation/messages/msg.h"

namespace korvel {

// Makes one pass over the points to gather six weighted sums, then solves the two normal equations
// from them in closed form. The residual comes from the same sums, so the points are not read
// again.
void LSFIT(std::span<const float> X, std::span<const float> Y, std::span<const float> W, int I1, int I2, float& SLOPE,
           float& ICEPT, float& S, int& IERR) {
  // An empty range leaves all sums at zero, so the determinant test below reports it.
  const int last = std::min({I2, static_cast<int>(X.size()), static_cast<int>(Y.size()), static_cast<int>(W.size())});
  float sw = 0.0f, swx = 0.0f, swy = 0.0f, swxx = 0.0f, swxy = 0.0f, swyy = 0.0f;
  for (int i = std::max(I1, 1); i <= last; ++i) {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    const float w = W[k], x = X[k], y = Y[k];
    sw += w;
    swx += w * x;
    swy += w * y;
    swxx += w * x * x;
    swxy += w * x * y;
    swyy += w * y * y;
  }
  const float det = sw * swxx - swx * swx;
  bool failed = false;
  if (std::fabs(det) < 1.0e-18f) {
    SLOPE = 0.0f;
    ICEPT = 0.0f;
    failed = true;
  } else {
    // Points (0,1), (1,3), (2,5) with unit weights give det = 3*5 - 3*3 = 6, SLOPE = (3*13 -
    // 3*9)/6 = 2 and ICEPT = 1.
    SLOPE = (sw * swxy - swx * swy) / det;
    ICEPT = (swxx * swy - swx * swxy) / det;
  }
  // No weight at all leaves no residual to speak of (rather than 0/0).
  const float s2 = sw != 0.0f ? (swyy - SLOPE * swxy - ICEPT * swy) / sw : 0.0f;
  if (s2 < 0.0f) {
    IERR = 2;
    S = -std::sqrt(-s2);
    return;
  }
  S = std::sqrt(s2);
  IERR = failed ? 1 : 0;
  if (failed) {
    MSGPUT("ERROR FROM S/R LSFIT: FAILURE DUE");
    MSGPUT("TO NEAR-ZERO DIVISOR");
    MSGUSE(5);
  }
}

}  // namespace korvel
