// Speed reduction: the user's curves of the attainable Froude number over
// the significant wave height (CREATE of a speed-reduction curve), the
// directions each curve applies to, and the two forward speeds of a
// transfer function that bracket the attainable speed of a sea state.
#pragma once

#include <span>
#include <string_view>

namespace korvel {

struct RsComputations;

// Stores the curve NAME from the dialog's "UHs" and "UFro"; a point needs
// both values, so the curve has as many points as the shorter list. STATUS
// 0, or 1 when no point is given.
void CRESPD(std::string_view NAME, std::string_view DESCR, int& STATUS);

// Gives the curve NAME the wave directions of the dialog's "UDirs" (at most
// 360, degrees), replacing those it had. STATUS 0, or 1 when the curve does
// not exist or no direction is given.
void CRESPW(std::string_view NAME, int& STATUS);

// The directions (degrees) a curve applies to, in the common data set: "GET"
// reads up to N of them (N out: the number read; STATUS -1 without message
// when the curve has none); "PUT" stores the N given.
void ACCSPC(std::string_view OPER, std::string_view NAME, int& N, std::span<float> DIRS, int& STATUS);

// The attainable speed of direction THETA (degrees) at wave height HS lies
// at F1 + W (F2 - F1) among the N ascending SPEEDS. FLAG 0 when a curve gave
// it; -1 when no curve applies or HS lies beyond every curve (F1 = F2 =
// SPEEDS(1), W 0). A speed beyond the largest of SPEEDS gives that speed
// with W 0. STATUS 0, or -1 when the last curve read failed.
void FNDSPR(float THETA, float HS, std::span<const float> SPEEDS, int N, float& F1, float& F2, float& W, int& FLAG,
            int& STATUS);

void RsInstallSpeedReduction(RsComputations& c);

}  // namespace korvel
