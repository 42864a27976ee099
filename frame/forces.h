// Section forces of beam elements at positions along them, from the element
// force records at the elements' result points, in the axes of the member.
#pragma once

#include <span>

namespace korvel {

// Coefficients COEF(NDEG+1), highest power first, of the polynomial of
// degree NDEG through the points (X(i), Y(i)). IERR 0; -1 NDEG above 5 (or
// below 0); -2 the points give no solution.
void YXPFIT(int NDEG, std::span<const float> X, std::span<const float> Y, std::span<float> COEF, int& IERR);

// Y(i) = the polynomial COEF (degree NDEG, highest power first) at X(i),
// i = 1..NX.
void YXPVAL(int NDEG, std::span<const float> COEF, int NX, std::span<const float> X, std::span<float> Y);

// The six section forces of the elements IELEM(p) at the internal
// coordinates XI(p) (-1 to +1), p = 1..NPOS, for result case IRS of results
// file RIF (negative: held in database directory -RIF), turned into the
// member axes T (3 by 3 by columns). RFORCE(6, NPOS) for a real result case,
// CFORCE(12, NPOS) (real parts, then imaginary parts) for a complex one.
// IERR 0 every position has forces; 1 some have none; 2 none has any; -1 a
// database-held load case does not exist; another negative value is the
// database's or the record layer's status.
void YXGBLC(int NPOS, std::span<const int> IELEM, std::span<const float> XI, std::span<const float> T, int RIF, int IRS,
            std::span<float> RFORCE, std::span<float> CFORCE, int& IERR);

// Forgets the records and references kept between calls.
void ResetElementForcesState();

}  // namespace korvel
