// Gauss quadrature rules of the six classical weight functions, with their
// Gauss-Radau and Gauss-Lobatto variants, by the Golub-Welsch method: the
// nodes are the eigenvalues of the symmetric tridiagonal Jacobi matrix of
// the orthogonal polynomials and the weights are the zeroth moment times the
// squared first components of its normalised eigenvectors.
//
// Arrays are spans with the 1-based element k of the formulas at index k-1.
#pragma once

#include <span>

namespace korvel {

// Nodes T(1..N) in ascending order and weights W(1..N) of a rule for the
// weight function KIND:
//   1  1 on (-1, 1)                                     Legendre
//   2  1 / sqrt(1 - x**2) on (-1, 1)                    Chebyshev, first kind
//   3  sqrt(1 - x**2) on (-1, 1)                        Chebyshev, second kind
//   4  exp(-x**2) on the whole line                     Hermite
//   5  (1 - x)**ALPHA (1 + x)**BETA on (-1, 1)          Jacobi (ALPHA, BETA > -1)
//   6  exp(-x) x**ALPHA on (0, infinity)                generalised Laguerre (ALPHA > -1)
// KPTS 0 gives the Gauss rule; 1 a Gauss-Radau rule with the fixed node
// ENDPTS(1); 2 a Gauss-Lobatto rule with the fixed nodes ENDPTS(1) and
// ENDPTS(2). B(N) is scratch. B, T and W must hold N values. A KIND outside
// 1 to 6 leaves the recurrence of the previous call in place (the result is
// then meaningless). A Radau rule of one node is that node with the whole
// measure; a Lobatto rule needs N >= 2 and otherwise gets NaN nodes and
// weights. N below 1 does nothing.
void GAUSSQ(int KIND, int N, double ALPHA, double BETA, int KPTS, std::span<const double> ENDPTS, std::span<double> B,
            std::span<double> T, std::span<double> W);

// Diagonal A(1..N), sub-diagonal B(1..N-1) of the Jacobi matrix and the
// zeroth moment MUZERO (the integral of the weight function) of KIND. Any
// other KIND leaves A, B and MUZERO as they were.
void CLASS(int KIND, int N, double ALPHA, double BETA, std::span<double> B, std::span<double> A, double& MUZERO);

// The N-th component of the solution of (J - SHIFT I) d = e(N) for the
// Jacobi matrix J with diagonal A and sub-diagonal B, by forward elimination.
double SOLVE(double SHIFT, int N, std::span<const double> A, std::span<const double> B);

// Eigenvalues of the symmetric tridiagonal matrix with diagonal D(1..N) and
// sub-diagonal E(1..N-1) by the implicit QL method with shifts. D receives
// the eigenvalues in ascending order; Z, entering as the first unit vector,
// the first components of the normalised eigenvectors. E is destroyed.
// IERR is 0, or the index of the eigenvalue that did not converge in 30
// iterations (D and Z then hold the values found so far, unsorted).
void GAUSQ2(int N, std::span<double> D, std::span<double> E, std::span<double> Z, int& IERR);

}  // namespace korvel
