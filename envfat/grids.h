// Frequency grids of the environment library: transfer of a tabulated
// function onto a uniform grid (four variants), spectral moments by the
// trapezoidal rule with the derived wave height, zero up-crossing period and
// bandwidth, and equally spaced lists. Everything works in single precision
// on lists the caller passes; nothing allocates.
//
// Lists are spans holding at least the count passed with them; element k of
// the formulas (1-based) is at index k-1.
#pragma once

#include <span>

namespace korvel {

// --- grid transfer -----------------------------------------------------
// The source table X(1..NX), Y(1..NX) runs in the direction of the uniform
// grid G(1..NG) (ascending or descending). OUT(1..NG) is first set to 0;
// then the first grid point at or after X(1) takes the first source value
// and every later grid point up to X(NX) the linear interpolation in the
// source interval that holds it. Grid points outside the source range keep
// 0. Abscissae are compared with the single-precision spacing 2**-23 scaled
// by the grid step. A one-point grid counts as ascending.

// OUT(r) = interpolated Y.
void ZUGRDT(int NX, int NG, std::span<const float> X, std::span<const float> Y, std::span<const float> G,
            std::span<float> OUT);

// OUT(r) = interpolated Y, formed in double precision from the double Y and
// stored single.
void ZUGRDM(int NX, std::span<const float> X, std::span<const double> Y, int NG, std::span<const float> G,
            std::span<float> OUT);

// OUT(r) = interpolated Y times S(r), S given on the grid.
void ZUGRDW(int NX, std::span<const float> X, std::span<const float> Y, int NG, std::span<const float> G,
            std::span<const float> S, std::span<float> OUT);

// OUT(r) = S(r) times the square of the interpolated Y. When the grid starts
// inside the source range, OUT(1) is the interpolation at G(1) rather than
// the first source value.
void ZUGRDS(int NX, std::span<const float> X, std::span<const float> Y, int NG, std::span<const float> G,
            std::span<const float> S, std::span<float> OUT);

// --- moments -----------------------------------------------------------

// Trapezoidal moments of S(1..N): interval widths from X, powers of W
// (often the same list): M0 = integral S, M1 = integral S W, M2, M4 alike.
// HS = 4 sqrt(M0), TZ = 2 pi sqrt(M0 / M2), EPSB = sqrt(1 - M2**2 / (M0 M4));
// all three are 0 when M2 and M4 are both below 1e-15, and each is 0 when the
// quantity under its root is negative (or undefined).
void ZUGRDI(int N, std::span<const float> X, std::span<const float> W, std::span<const float> S, float& M0, float& M1,
            float& M2, float& M4, float& HS, float& TZ, float& EPSB);

// --- lists -------------------------------------------------------------

// X(i) = XSTART + (i - 1)(XEND - XSTART) / (N - 1), i = 1 .. N. A list of
// one point is XSTART alone; N below 1 writes nothing.
void ZULINS(float XEND, float XSTART, std::span<float> X, int N);

}  // namespace korvel
