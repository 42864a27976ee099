// The equation solver's complex linear systems: LU factorisation with
// partial pivoting, a check of the reciprocal condition number in the
// 1-norm, and the solution of one right-hand side.
#pragma once

#include <array>
#include <cmath>
#include <complex>

namespace korvel::respstat {

// The most unknowns of one system (three coupled bodies).
inline constexpr int kSolveMaxN = 18;

// A matrix of up to kSolveMaxN unknowns, column by column: element (i, j)
// at i + kSolveMaxN * j.
using SolveMatrix = std::array<std::complex<float>, kSolveMaxN * kSolveMaxN>;
using SolveVector = std::array<std::complex<float>, kSolveMaxN>;

// |Z| as std::abs gives it, worked out in line for finite parts.
inline float Magnitude(std::complex<float> z) {
  const float x = z.real(), y = z.imag();
  // Finite parts: the square root of the sum of squares in double precision,
  // rounded to single, as the library's hypotf works it out (the squares of
  // single values are exact in double). Anything else goes to the library.
  if (std::isfinite(x) && std::isfinite(y)) {
    const double xd = x, yd = y;
    return static_cast<float>(std::sqrt(xd * xd + yd * yd));
  }
  return std::abs(z);
}

// N / D as the library's complex division gives it, worked out in line.
inline std::complex<float> Quotient(std::complex<float> n, std::complex<float> d) {
  // In double precision, rounded to single, as the library's complex
  // division works it out; when both parts come out NaN the library
  // recovers the infinities and zeros itself.
  const double a = n.real(), b = n.imag(), c = d.real(), e = d.imag();
  const double den = c * c + e * e;
  const float x = static_cast<float>((a * c + b * e) / den), y = static_cast<float>((b * c - a * e) / den);
  if (!std::isnan(x) || !std::isnan(y)) return {x, y};
  return n / d;
}

// Solves A X = B for the N x N matrix A (1 <= N <= kSolveMaxN), X in place
// of B; false, B then undefined, when A is singular in single precision:
// a zero pivot, or a reciprocal condition number that adds nothing to 1.
bool SolveChecked(int n, const SolveMatrix& a, SolveVector& b);

// The same, worked element by element in the library's complex arithmetic.
// SolveChecked gives its results bit for bit; it is kept as their measure
// and for the systems whose arithmetic leaves the finite numbers.
bool SolveCheckedPlain(int n, const SolveMatrix& a, SolveVector& b);

}  // namespace korvel::respstat
