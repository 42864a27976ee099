// Wave directions: the weights of the model's directions about a main
// direction in a short-crested sea, the direction list of the frequency-
// domain directions, and the assignment of individual wave heights to the
// deterministic directions.
//
// Angles are in radians unless a routine says degrees. A direction key
// (FWD.DIR, DWD.DIR) is the angle in hundredths of a degree, rounded half
// away from zero, plus 36000.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// The direction key of an angle in degrees: the nearest integer (halves
// away from zero) of (BEFORE + DEGREES) * 100, computed in single
// precision, plus AFTER. The 360 degrees of the key are added before the
// rounding by some callers (BEFORE 360, AFTER 0) and after it by others
// (BEFORE 0, AFTER 36000); near a half hundredth the two roundings can
// differ, and each caller keeps the form it was written with.
int32_t ZuDirectionKey(float DEGREES, float BEFORE, int32_t AFTER);

// Normalised cosine-power weights of the N relative directions REL, sorted
// ascending (clamped to [-pi/2, pi/2] in place). Each direction owns the
// sector from the midpoint with its predecessor to the midpoint with its
// successor, the first from -pi/2, the last to pi/2; its weight is the
// integral of cos^M over its sector. SUM is the sum of these integrals, by
// which the weights W are divided (so they sum to 1). N <= 0 gives SUM 0.
void ZUCOSW(int M, std::span<float> REL, int N, std::span<float> W, float& SUM);

// Weights W (in the order of ANG) of the N directions ANG about the main
// direction MAIN. The relative angle ANG - MAIN is brought once into
// [-pi/2 - TOL, 3 pi/2 - TOL]; the directions below pi/2 + TOL lie in front.
//   NPT 1: long-crested: weight 1 for the direction within TOL of MAIN, 0
//          for the others;
//   NPT 0: cosine power M over the directions in front (ZUCOSW), 0 behind;
//   NPT >= 2: tabulated spreading: each direction takes the weight B(j) of
//          the last point A(j) (relative angle) within TOL of it.
// Unless the matches number exactly one (NPT 1) or NPT (tabulated), the
// message "Error in correspondence relative and main wave directions" /
// "Only .. of .. matches for main direction .." is issued (severity 2) and
// STATUS is -1; the weights made so far are returned. Otherwise STATUS 0.
// Returns N.
int ZUMDIR(int NPT, int M, std::span<const float> A, std::span<const float> B, int N, std::span<const float> ANG,
           float MAIN, float TOL, std::span<float> W, int& STATUS);

// The angle in degrees that the direction lists show for an angle of
// RADIANS: rounded to 0.01 (halves away from zero), exactly 0 below 0.001 in
// magnitude.
float ZuListedDegrees(float RADIANS);

// The angles of the wave directions of FWD in degrees, in the order of their
// keys, as ZuListedDegrees shows them. At most NMAX: N the number returned, STATUS the number left
// out (0 when all fit). A model without FWD gives none.
void ZUGDIR(int NMAX, int& N, std::span<float> ANG, int& STATUS);

// ASSIGN of individual waves (object word "IWa"): the cumulative number of
// waves up to each height of a deterministic wave direction (table DWD),
// by the linear law from a total or entered piece by piece. Action codes
// "Ass+IWa+Upd", "Ass+IWa+Dir+Fil", "Ass+IWa+Dir+Upd", "Ass+IWa+Occ+Fil"
// and "Ass+IWa+Acc"; any other is reported as illegal. STATUS 0, or 1 for a
// refusal, a data-buffer failure or an illegal code.
void ZUAINW(std::string_view ACTION, int& STATUS);

}  // namespace korvel
