// The point lists of the environment library's graphs, ready for the
// drawing: an S-N curve (stress against cycles, both axes logarithmic),
// its stochastic mean curve, and a cos-power spreading function over the
// relative wave direction.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace korvel {

struct SnPoint {
  float stress = 0.0f;
  float cycles = 0.0f;
};

// Three or four points of the curve whose ten parameters (M0, S0, logN0,
// logA0, M1, S1, logN1, logA1, M2, logA2) are PAR: from ten times S0 down to
// the end of the last branch; a branch without an end runs on two decades
// of cycles at its end stress.
std::vector<SnPoint> ZuSnCurvePoints(std::span<const float> PAR);

// The stochastic mean of a curve: every stress times 10^(2 SIGMA / M0).
std::vector<SnPoint> ZuSnMeanPoints(std::span<const SnPoint> POINTS, float SIGMA, float M0);

// The directions (degrees, -90 to 90) and weights of a cos-power spreading
// function of exponent EXPONENT drawn with direction spacing SPACING: end
// points of weight 0, the others |cos|^n normalised to a sum of 1. A spacing
// at or below 180/358 degrees is refused: message "Spacing too small. Max
// value is:" with the limit and "Cannot display wave spreading function:"
// with NAME (severity 2), STATUS -1 and no points; otherwise STATUS 0.
void ZuSpreadingPoints(std::string_view NAME, float EXPONENT, float SPACING, std::vector<float>& DIRECTIONS,
                       std::vector<float>& WEIGHTS, int& STATUS);

}  // namespace korvel
