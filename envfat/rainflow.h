// Fatigue damage of one stress response by time simulation: a Gaussian
// stress history is synthesised from the one-sided response spectrum
// (random phases, inverse real transform), its turning points are counted
// into full cycles by rainflow counting, and Miner's sum is taken over an
// S-N curve of one, two or three branches. The result is damage per second
// of simulated history.
//
// Precision: spectra, phases, history, turning points, ranges and the
// returned rate are single precision; the damage sums are double.
//
// State: the counting stack (1000 reals, grown when a history needs more),
// the five work arrays (kept from call to call up to 2^16 + 2 reals each,
// since the fatigue run calls the damage for every hot spot and sea state)
// and the allocation seam are module storage, and the random generator
// (ran2.h) is shared with every other caller; so the routines are not
// reentrant. All run on the program's one thread.
#pragma once

#include <cstdint>
#include <span>

namespace korvel {

// Positions (0-based) in the nine-value S-N branch list of an S-N curve.
inline constexpr int kBranchLogA1 = 0;   // log10 of the intercept of branch 1
inline constexpr int kBranchSlope1 = 1;  // inverse slope m1
inline constexpr int kBranchLogA2 = 2;
inline constexpr int kBranchSlope2 = 3;
inline constexpr int kBranchSa = 4;  // range between branch 1 (above) and 2
inline constexpr int kBranchLogA3 = 5;
inline constexpr int kBranchSlope3 = 6;
inline constexpr int kBranchSb = 7;      // range between branch 2 (above) and 3
inline constexpr int kBranchCutOff = 8;  // smaller ranges do no damage
inline constexpr int kBranchListLength = 9;

using BranchList = std::span<const float, kBranchListLength>;

// ---- Entry points --------------------------------------------------------

// Damage rate of the stress response spectrum S (stress^2 per rad/s, one-
// sided) on the NPTS angular frequencies W (rad/s, ascending or descending)
// by simulating N = 2^NEXP steps of DT seconds. ISEED seeds the phases (a
// positive seed gives the same phases on every call). NBR branches of BR
// (any NBR other than 1 or 2 is three), every counted range multiplied by
// SCALE before the damage sum.
//
// Out: DRATE damage per second, NRANGE the number of counted cycles, and
// with IRANGE 1 the unscaled ranges in RANGES (as many as fit). STATUS 0
// done; 1 memory ran out ("/fd_rfcdam/ ERROR IN MEMORY ALLOCATION" or
// "/rfcdam/ ERROR IN MEMORY ALLOCATION", severity 2). NPTS or NEXP below 1
// give DRATE 0 with NRANGE untouched; NEXP above 30 is not a length the
// transform can take: its power-of-two message is written, DRATE is 0.
void fd_rfcdam(std::span<const float> S, std::span<const float> W, int NPTS, int ISEED, int NEXP, float DT, int NBR,
               BranchList BR, float SCALE, float& DRATE, int& NRANGE, int IRANGE, std::span<float> RANGES, int& STATUS);

// Counting and damage of the given history X (N values, DT seconds apart);
// the other arguments as for fd_rfcdam. DRATE = (1 / (N DT)) times the sum
// over the counted cycles of (SCALE R)^m / 10^logA of each cycle's branch.
void rfcdam(std::span<const float> X, int N, float DT, int NBR, BranchList BR, float SCALE, float& DRATE, int& NRANGE,
            int IRANGE, std::span<float> RANGES, int& STATUS);

// ---- Synthesis -------------------------------------------------------------

// Steps of fd_rfcdam between the allocation and the count: the spectrum on
// the grid w_j = j DELW (j = 0 .. N/2, DELW = 6.2831855 / (N DT)) into SV,
// the phases into PH and the history x_0 .. x_(N-1) into H (all three of
// N + 2 reals, N = 2^NEXP, 1 <= NEXP <= 30, NPTS >= 1).
void RainflowSynthesis(std::span<const float> S, std::span<const float> W, int NPTS, int ISEED, int NEXP, float DT,
                       std::span<float> SV, std::span<float> PH, std::span<float> H);

// Position of X in the table XX(1..N): the largest J with XX(J) <= X for an
// ascending table, with XX(J) >= X for a descending one (a table whose last
// value is not greater than its first). 0 and N mean outside the table.
int rfcloc(std::span<const float> XX, int N, float X);

// Linear interpolation (or extrapolation) through (X1, Y1) and (X2, Y2).
float rfclin(float X1, float Y1, float X2, float Y2, float X);

// Value at X of the table YY over XX (N points). A one-point table gives
// YY(1) everywhere. Outside the table, before the first point by IOPT1 and
// after the last by IOPT2: 1 extrapolates through the two end points, 2
// takes the end value, any other option the constant C1 or C2.
float rfcspv(float X, std::span<const float> XX, std::span<const float> YY, int N, int IOPT1, float C1, int IOPT2,
             float C2);

// One uniform number in [LO, HI) from RAN2. IFLAG below 1 draws with a
// temporary holding -K (which re-initialises the generator for a positive
// K and leaves K unchanged); otherwise K itself is drawn with and advanced.
float rfcuni(std::int32_t& K, float LO, float HI, int IFLAG);

// The NF phases PH(1..NF) in [0, 6.2831855) of seed ISEED: the generator is
// re-initialised from ISEED, then drawn NF times.
void rfcphs(int ISEED, int NF, std::span<float> PH);

// The half spectrum H_j = sqrt(SV_j C) (cos PH_j + i sin PH_j), j = 1 .. NF,
// as 2 NF reals (real and imaginary parts in turn).
void rfcamp(int NF, std::span<const float> SV, std::span<const float> PH, float C, std::span<float> H);

// One-dimensional transform of length N in place: IFLAG 1 forward of real
// data, otherwise inverse of a half-complex array (N + 2 reals).
void rfcfft(std::span<float> DATA, int N, int IFLAG);

// ---- Counting and damage -------------------------------------------------

// Turning points of X(1..N) into TP (room for N values), in time order:
// the interior values that are strict local maxima or minima. NTP their
// number; none with fewer than three values.
void rfctrn(std::span<const float> X, int N, std::span<float> TP, int& NTP);

// Rainflow count of the turning points P(1..N) into the ranges of full
// cycles R(1..M) (room for N values); the residue is closed by a second
// pass over the start points instead of being counted as half cycles, and
// the last point takes no part. STATUS 0, or 1 when the counting stack
// could not be grown (M is then 0).
void rfccnt(std::span<const float> P, int N, std::span<float> R, int& M, int& STATUS);

// Damage sums over the M ranges R, each a mean over all M (ranges outside a
// branch's band add nothing but count), with R raised to the branch's
// inverse slope: one branch D1 over R >= cut-off; two branches D1 over
// R > Sa, D2 over cut-off <= R <= Sa; three branches D1 over R > Sa, D2
// over Sb < R <= Sa, D3 over cut-off <= R <= Sb.
void rfcds1(std::span<const float> R, int M, BranchList BR, double& D1);
void rfcds2(std::span<const float> R, int M, BranchList BR, double& D1, double& D2);
void rfcds3(std::span<const float> R, int M, BranchList BR, double& D1, double& D2, double& D3);

// ---- Tests -------------------------------------------------------------------

// Makes the n-th work-array allocation from now fail (1 the next one), as
// when memory runs out; 0 switches the seam off.
void RainflowFailNthAllocation(int n);

// Puts the module back into its state at program start: a counting stack of
// 1000 reals, the seam off. (The random generator has its own reset.)
void ResetRainflowState();

}  // namespace korvel
