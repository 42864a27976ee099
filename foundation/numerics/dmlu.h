// A small dense double-precision matrix kit: LU decomposition with row
// pivoting, substitution, inverse and product.
//
// Matrices are stored by columns with the leading dimension equal to their
// number of rows: element (i, j), 1-based, is A[(i - 1) + (j - 1) * M].
// Rows are never moved by the pivoting; the permutation vector IPIV(N) names
// the stored row that serves as the k-th pivot row. Nothing here prints or
// allocates, and every routine is reentrant.
#pragma once

#include <cstdint>

namespace korvel {

// LU factors of A(N, N) in place. At step k the candidate rows IPIV(k..N) are
// searched for the largest |A(row, k)|; a later row replaces the choice only
// when strictly larger, so ties keep the earlier row. For every later row r,
// A(r, k) receives its multiplier and A(r, j), j > k, the reduced values.
// IERR: 0; -1 when N < 1; -2 when a pivot is exactly zero (the routine stops
// there, leaving the factors partly done).
void DMLUDC(double* A, int32_t* IPIV, int N, int& IERR);

// Solves A X = B with the factors and IPIV of DMLUDC. B(N) is indexed by
// stored row numbers and is not changed; the i-th solution component is
// found at X(IPIV(i)). IERR: 0; -1 when N < 1; -2 when a diagonal factor is
// zero. X and B may not share storage.
void DMLUSL(const double* A, const int32_t* IPIV, int N, double* X, const double* B, int& IERR);

// AINV(N, N) = inverse of A(N, N); A is unchanged. WORK holds N (N + 2)
// values (the factors, the solution and the right-hand side), IPIV N
// integers. IERR: 0; -1 when N < 1; -2 when the matrix is singular (a zero
// pivot). On a failure AINV holds the columns solved before it.
void DMINVS(int N, const double* A, double* AINV, double* WORK, int32_t* IPIV, int& IERR);

// R(M, N) = A(M, K) B(K, N). R is cleared first and must not share storage
// with A or B. Nothing is done when M or N is below 1.
void DMMULT(int M, int K, int N, const double* A, const double* B, double* R);

}  // namespace korvel
