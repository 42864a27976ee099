// The numerical core every fatigue check of a position relies on: the
// principal stresses of a symmetric 3x3 stress tensor with their directions,
// one named stress component as a real value or as the largest amplitude of
// a harmonic (complex) stress over the phase angle, and the largest
// principal stress over the phase, chosen by direction when a weld normal
// line applies.
//
// Stress vectors hold six components in the order Sxx, Syy, Szz, Sxy, Szx,
// Syz; a complex stress vector holds six (real, imaginary) pairs in that
// order, and its value at phase angle phi is re*cos(phi) - im*sin(phi).
//
// The principal values come by the trigonometric solution of the
// characteristic cubic and the directions from 2x2 minors of (A - lambda*I),
// the third by a cross product, so the direction matrix is always a
// right-handed set. Thresholds and the order of ties are part of the
// results: the search keeps the first of equal maxima, so everything is
// evaluated in the precision stated beside each routine.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// A 3x3 matrix as rows: M[i][k] is row i+1, column k+1.
using Matrix3 = std::array<std::array<double, 3>, 3>;
using Matrix3f = std::array<std::array<float, 3>, 3>;

// --- principal stresses ------------------------------------------------------

// Principal stresses SP (descending, SP[0] >= SP[1] >= SP[2]) and direction
// matrix T (row j the unit direction of principal stress j+1, a right-handed
// set; T transforms global components into principal axes) of the symmetric
// tensor [[Sxx, Sxy, Szx], [Sxy, Syy, Syz], [Szx, Syz, Szz]] given as six
// doubles in stress-vector order. Works in double precision on a copy
// scaled by the largest absolute component; scaled components below 1e-8
// count as 0, for the values and the directions alike. Equal roots keep the
// order in which the cubic's formula gives them.
void KVPRIN(std::span<const double, 6> tensor, std::span<double, 3> SP, Matrix3& T);

// Directions V (rows) for the principal values SP of the matrix A, the
// scaled work matrix of KVPRIN; A's diagonal is overwritten. Rows 1 and then
// 2 (or 3 when SP1 and SP2 coincide within 1e-8) are solved from the minors;
// the remaining row is their cross product. Returns the number of the row
// formed by the cross product (3, or 2).
int KVEIGV(Matrix3& A, std::span<const double, 3> SP, Matrix3& V);

// --- phase search --------------------------------------------------------------

// Levels of the search for the largest value of a harmonic quantity over the
// phase angle: level 1 takes COUNTS[0] points STEPS[0] apart from phase 0;
// each further level k takes COUNTS[k-1] + 1 points STEPS[k-1] apart,
// starting half a step of level k-1 before the best phase found so far; a
// count of 0 ends the search.
struct PhaseSearchLevels {
  int NLEV = 0;
  std::array<int32_t, 5> counts{};
  std::array<float, 5> steps{};
};

// The five levels the fatigue checks use: counts 5, 3, 3, 4, 1 and steps
// 2*pi/5 (pi as kSinglePi), each further step the previous one divided by
// its count: 72 degree steps over the cycle, then 24, 8 and 2 degrees around
// the best point, then +-1 degree.
PhaseSearchLevels StandardPhaseSearch();

// --- stress components ---------------------------------------------------------

// The equivalent (von Mises) stress of a stress vector, in single precision.
float EquivalentStress(std::span<const float, 6> s);

// One stress component by its code CODE (the first three characters: "Seq"
// the equivalent stress, "Sxx", "Syy", "Szz", "Sxy", "Szx", "Syz" one
// component; any other code, "Sp1" to "Sp3" included, gives zeros).
//   KIND 0: STRESS holds six reals; VALUE is the component (the equivalent
//           stress in single precision); with STATIC_ON and IDIR*IFRQ = 1
//           (the first direction and frequency) STATIC_VALUE is the same
//           quantity of STATIC_STRESS.
//   KIND 1: STRESS holds twelve reals (six pairs); VALUE is the largest
//           absolute value over the phase (the search of NLEV levels with
//           COUNTS and STEPS) and PHASE its phase angle in radians; the
//           instantaneous stresses are formed in double precision.
//   Any other kind gives zeros.
// Outputs not named are 0; STATUS is always 0.
void KVSCMP(int IDIR, int IFRQ, std::string_view CODE, int KIND, int NLEV, std::span<const int32_t> COUNTS,
            bool STATIC_ON, std::span<const float> STEPS, std::span<const float> STRESS,
            std::span<const float, 6> STATIC_STRESS, float& VALUE, float& PHASE, float& STATIC_VALUE, int& STATUS);

// --- principal stress over the phase ---------------------------------------------

// The phase at which the chosen principal stress of a stress (KIND 0: six
// reals, evaluated once; KIND 1: six complex pairs, searched over the phase
// with NLEV levels of COUNTS and STEPS) has its largest magnitude. Without a
// weld normal line (WELD_FLAG 0) the chosen stress is principal stress 1;
// otherwise KVWNPS chooses it by direction from SECTOR_DEG and WELD_NORMAL.
// SMAX is set to 0 first and replaced only by a strictly larger magnitude;
// each replacement also stores the three principal stresses SP, the
// direction matrix T, the phase PHASE (0 for KIND 0) and the index INDEX
// (1..3) of that instant, so outputs other than SMAX keep the caller's
// values when no magnitude above 0 is found. Any other kind evaluates
// nothing. STATUS is always 0.
void KVPHAS(int WELD_FLAG, int KIND, int NLEV, std::span<const int32_t> COUNTS, std::span<const float> STEPS,
            float SECTOR_DEG, std::span<const float, 3> WELD_NORMAL, std::span<const float> STRESS, float& SMAX,
            std::span<float, 3> SP, Matrix3& T, float& PHASE, int& INDEX, int& STATUS);

// KVPHAS without a weld normal line, the direction matrix left out: SMAX,
// SP and PHASE as KVPHAS gives them, and INSTANT the six stresses of the
// chosen instant, whose KVPRIN gives KVPHAS's T; false, with SMAX 0 and SP,
// PHASE and INSTANT as the caller left them, when no magnitude above 0 is
// found. For callers that need the axes of few of their searches.
bool KvLargestPrincipalPhase(int KIND, int NLEV, std::span<const int32_t> COUNTS, std::span<const float> STEPS,
                             std::span<const float> STRESS, float& SMAX, std::span<float, 3> SP, float& PHASE,
                             std::array<double, 6>& INSTANT);

// The phase step of a check position without a weld normal line, as the
// element check runs it for every load case: SMAX, the largest magnitude of
// principal stress 1 of STRESS over the phase (as KVPHAS with WELD_FLAG 0
// gives it), and, when SMAX exceeds LARGEST (the position's largest so far),
// LARGEST set to SMAX and AXES to the direction matrix of the chosen instant
// (KVPHAS's T, row by row). The check keeps the axes of the largest
// amplitude only, so they are formed only for a new largest; otherwise
// LARGEST and AXES are left as they are. True when they were replaced.
bool KvPositionPrincipalPhase(int KIND, const PhaseSearchLevels& LEVELS, std::span<const float> STRESS, float& SMAX,
                              float& LARGEST, std::span<double, 9> AXES);

// KvPositionPrincipalPhase for N positions at once, position i with the
// complex (KIND 1) or real (KIND 0, its first six words) stress STRESS[i],
// SMAX[i], LARGEST[i] and AXES[i] (row by row), REPLACED[i] 1 when
// LARGEST[i] and AXES[i] were replaced, else 0: the same results as a call
// for each in turn. Plane stresses of the standard search are searched
// several at a time.
void KvPositionPrincipalPhases(int KIND, const PhaseSearchLevels& LEVELS, std::span<const std::array<float, 12>> STRESS,
                               std::span<float> SMAX, std::span<float> LARGEST, std::span<std::array<double, 9>> AXES,
                               std::span<uint8_t> REPLACED);

// The principal stress (INDEX 1..3) chosen by direction, in single
// precision: with ct = |cos(pi*SECTOR_DEG/180)| and c_j = |e_j.NORMAL|/|e_j|
// for row e_j of T (0 for a zero row; NORMAL is used as given, so a unit
// normal makes c_j a cosine), the first j with c_j >= ct, or, when no
// direction lies within the sector, the first j with the largest c_j.
void KVWNPS(const Matrix3f& T, std::span<const float, 3> NORMAL, float SECTOR_DEG, int& INDEX);

}  // namespace korvel
