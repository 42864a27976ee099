// The point lists of the environment library's graphs, ready for the
// drawing: an S-N curve (stress against cycles, both axes logarithmic),
// its stochastic mean curve, and a cos-power spreading function over the
// relative wave direction.
#pragma once

#include <span>
#include <string>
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

namespace korvel {

// Keeps what a refresh or plot of an accepted S-N curve display needs: the
// displayed curve names (16 characters each) under "DISPLAY ID SNname" and
// the dialog's list key, society and group under "DISPLAY ID SNdialog", in
// place of the 8-character name list the other displays keep.
void ZuKeepSnDisplay(std::span<const std::string> NAMES, std::string_view LISTKEY, std::string_view SOCIETY,
                     std::string_view GROUP, int& STATUS);

// Puts the kept S-N display back into the data buffer: the names into the
// kept list key, the society into "SNSoc" and the group into "SNGrpYTX"
// (when kept). STATUS 0; 1 when nothing was kept or the buffer refused.
void ZuRestoreSnDisplay(int& STATUS);

}  // namespace korvel
