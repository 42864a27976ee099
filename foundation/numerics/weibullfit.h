// Weighted least-squares Weibull fit of (level, probability of exceedance)
// points, the fit of every long-term distribution of the program.
#pragma once

#include <span>

namespace korvel {

// Fits NRSP points: point i has the weight i^2 / sum(j^2), so the higher
// levels count more. ISWLTD 1 gives PAR = scale, shape, residual; 2 gives
// scale, XLIMIT, shape, residual. A level not above XLIMIT or a probability
// not above 0 is reported and left out; a probability of 1 or more has no
// point on the Weibull line and is left out silently. Returns 0 for a fit;
// 1 when fewer than 3 points are usable and -1 when no line goes through
// them (both after a message, PAR = 1, 1, 0 with PAR(4) 0); -2 for an
// unknown ISWLTD (message, PAR all 0).
int FITLTD(std::span<const float> RSPLEV, std::span<const double> QLONG, int NRSP, float XLIMIT, int ISWLTD,
           std::span<float, 4> PAR);

}  // namespace korvel
