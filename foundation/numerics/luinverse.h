// Inverse of a small real square matrix by LU decomposition with partial
// pivoting, used for 3 by 3 coordinate transformations, natural-coordinate
// systems and element extrapolation matrices.
//
// Matrices are single precision, stored by columns with leading dimension N
// (element (i, j), 1-based, at A[(i - 1) + (j - 1) * N]). Rows are never
// moved: the pivot vector IPIV(N), a permutation of 1..N, names the stored row
// that serves as the k-th pivot row. After RMLUFA, for k < r the element
// (IPIV(r), k) holds the multiplier of that row for step k and the elements
// (IPIV(r), c), c >= r, the upper factor. Nothing here prints or allocates.
#pragma once

#include <cstdint>

namespace korvel {

// AINV(N, N) = inverse of A(N, N); A is unchanged. WORK holds N (N + 2)
// reals (factors, solution, right-hand side), IPIV N integers.
// IERR: 0 success; -1 when N < 1; -2 when a pivot is exactly zero. On a
// non-zero IERR AINV keeps its previous contents. A tiny non-zero pivot is
// accepted.
void LINEQS(const float* A, int N, float* AINV, float* WORK, int32_t* IPIV, int& IERR);

// Factorises A(N, N) in place (Doolittle form, row pivoting recorded in IPIV;
// among equal largest candidates the first in the current IPIV order wins).
// IERR: 0; -1 when N < 1; -2 when a pivot is exactly zero, with the
// factorisation left partly done.
void RMLUFA(float* A, int32_t* IPIV, int N, int& IERR);

// With the factors of RMLUFA solves A x = b. B(N) is the right-hand side
// indexed by stored row numbers and is not changed; X(N) receives the
// solution with its j-th component at X(IPIV(j)). IERR: 0; -1 when N < 1;
// -2 when a diagonal factor is zero.
void RMLUSL(const float* A, const int32_t* IPIV, int N, float* X, const float* B, int& IERR);

}  // namespace korvel
