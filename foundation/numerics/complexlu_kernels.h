// Level-1 vector kernels on single-precision complex vectors, used by the
// dense complex LU factorisation (complexlu.h), and two real kernels shared by
// the response-statistics, environment, drawing and record-layer code.
//
// The kernels follow the classic level-1 BLAS contracts: vectors are given by
// a pointer to their first element, an element count N and a stride INC. The
// size of a complex number is CABS1(z) = |Re z| + |Im z|, not the modulus;
// every pivot choice and norm of the complex routines is measured with it.
//
// Strides: callers pass positive strides. CAXPY, CDOTC and DCOPY also accept a
// negative stride, which walks the vector from its far end as in the
// reference routines; the other kernels do nothing (or return 0) for a stride
// below 1. A count below 1 always means nothing is done.
#pragma once

#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>

namespace korvel {

// Size measure of the complex routines: |Re z| + |Im z|.
inline float CABS1(std::complex<float> z) { return std::fabs(z.real()) + std::fabs(z.imag()); }

// Sum of CABS1 over the N elements CX(1), CX(1+INCX), ...; 0 for N < 1 or INCX < 1.
float SCASUM(int N, const std::complex<float>* CX, int INCX);

// 1-based index of the first element of largest CABS1 among N elements at
// stride INCX (equal sizes: the first wins); 0 for N < 1 or INCX < 1, 1 for N = 1.
int ICAMAX(int N, const std::complex<float>* CX, int INCX);

// CY := CA CX + CY over N elements; nothing when N < 1 or CABS1(CA) = 0.
void CAXPY(int N, std::complex<float> CA, const std::complex<float>* CX, int INCX, std::complex<float>* CY, int INCY);

// Sum of conjg(CX(i)) CY(i) over N elements; (0, 0) for N < 1.
std::complex<float> CDOTC(int N, const std::complex<float>* CX, int INCX, const std::complex<float>* CY, int INCY);

// CX := CA CX with a complex factor; nothing for N < 1 or INCX < 1.
void CSCAL(int N, std::complex<float> CA, std::complex<float>* CX, int INCX);

// CX := SA CX with a real factor applied to both parts; nothing for N < 1 or INCX < 1.
void CSSCAL(int N, float SA, std::complex<float>* CX, int INCX);

// Real SX := SA SX over N elements at stride INCX. SA = 1 leaves SX untouched,
// SA = 0 stores zeros (also over infinities and not-a-numbers), SA = -1 negates
// each element, any other SA multiplies. Nothing for N < 1 or INCX < 1.
void RVSCAL(int N, float SA, float* SX, int INCX);

// Copies N double-precision elements of DX into DY; a negative stride starts
// from the far end of its vector. Nothing for N < 1.
void DCOPY(int N, const double* DX, int INCX, double* DY, int INCY);

}  // namespace korvel
