// Dense complex linear systems: LU factorisation with partial pivoting, a
// reciprocal condition estimate, and the solve with the factors.
//
// The rigid-body motion solver factorises its complex equation matrix for each
// wave frequency with CGECO, gives up when 1 + RCOND equals 1 in single
// precision, and otherwise solves with CGESL.
//
// Matrices are complex<float>, stored by columns with leading dimension LDA
// (element (i, j), 1-based, at A[(i - 1) + (j - 1) * LDA]). IPVT(k) is the
// 1-based row exchanged with row k at step k; rows are physically exchanged.
// Nothing here prints or allocates.
#pragma once

#include <complex>
#include <cstdint>

namespace korvel {

// Factorises A(N, N) in place by Gaussian elimination with partial pivoting on
// the largest CABS1 (first largest wins). The factorisation always runs to the
// end. INFO = 0, or the last step k whose pivot is exactly zero (N when only
// the last pivot is zero). N < 1 does nothing and gives INFO = 0.
void CGEFA(std::complex<float>* A, int LDA, int N, int32_t* IPVT, int& INFO);

// Factorises A as CGEFA does and estimates the reciprocal 1-norm condition
// number (norms measured with CABS1) into RCOND: near 1 for a well-conditioned
// matrix, 0 when the 1-norm of A is 0 (or N < 1), tiny when A is close to
// singular. Z(N) is complex work space; its contents on return are an
// approximate null vector when RCOND is small.
void CGECO(std::complex<float>* A, int LDA, int N, int32_t* IPVT, float& RCOND, std::complex<float>* Z);

// With the factors of CGEFA/CGECO solves A x = b (JOB = 0) or
// conjg-transpose(A) x = b (JOB not 0); B(N) holds b and receives x. Pivots
// are not tested: the caller checks INFO or RCOND first.
void CGESL(const std::complex<float>* A, int LDA, int N, const int32_t* IPVT, std::complex<float>* B, int JOB);

}  // namespace korvel
