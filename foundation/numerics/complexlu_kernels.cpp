// Level-1 vector kernels: complex sums, searches, updates and scalings, and
// the real scaling and double-precision copy. Plain loops in single
// precision, in the element order of the reference routines, so results
// match them bit for bit where the arithmetic is the same.
#include "foundation/numerics/complexlu_kernels.h"

namespace korvel {

namespace {

// 0-based position of the first element that a stride-INC walk over N
// elements visits: the far end for a negative stride.
inline std::ptrdiff_t FirstIndex(int N, int INC) { return INC < 0 ? static_cast<std::ptrdiff_t>(1 - N) * INC : 0; }

}  // namespace

float SCASUM(int N, const std::complex<float>* CX, int INCX) {
  float sum = 0.0f;
  if (N < 1 || INCX < 1) return sum;
  for (int i = 0; i < N; ++i) sum += CABS1(CX[static_cast<std::ptrdiff_t>(i) * INCX]);
  return sum;
}

int ICAMAX(int N, const std::complex<float>* CX, int INCX) {
  if (N < 1 || INCX < 1) return 0;
  if (N == 1) return 1;
  int best = 1;
  float largest = CABS1(CX[0]);
  for (int i = 2; i <= N; ++i) {
    const float size = CABS1(CX[static_cast<std::ptrdiff_t>(i - 1) * INCX]);
    if (size > largest) {
      best = i;
      largest = size;
    }
  }
  return best;
}

void CAXPY(int N, std::complex<float> CA, const std::complex<float>* CX, int INCX, std::complex<float>* CY, int INCY) {
  if (N < 1 || CABS1(CA) == 0.0f) return;
  std::ptrdiff_t ix = FirstIndex(N, INCX);
  std::ptrdiff_t iy = FirstIndex(N, INCY);
  for (int i = 0; i < N; ++i, ix += INCX, iy += INCY) CY[iy] = CY[iy] + CA * CX[ix];
}

std::complex<float> CDOTC(int N, const std::complex<float>* CX, int INCX, const std::complex<float>* CY, int INCY) {
  std::complex<float> sum(0.0f, 0.0f);
  if (N < 1) return sum;
  std::ptrdiff_t ix = FirstIndex(N, INCX);
  std::ptrdiff_t iy = FirstIndex(N, INCY);
  for (int i = 0; i < N; ++i, ix += INCX, iy += INCY) sum = sum + std::conj(CX[ix]) * CY[iy];
  return sum;
}

void CSCAL(int N, std::complex<float> CA, std::complex<float>* CX, int INCX) {
  if (N < 1 || INCX < 1) return;
  for (int i = 0; i < N; ++i) {
    std::complex<float>& x = CX[static_cast<std::ptrdiff_t>(i) * INCX];
    x = CA * x;
  }
}

void CSSCAL(int N, float SA, std::complex<float>* CX, int INCX) {
  if (N < 1 || INCX < 1) return;
  for (int i = 0; i < N; ++i) {
    std::complex<float>& x = CX[static_cast<std::ptrdiff_t>(i) * INCX];
    x = std::complex<float>(SA * x.real(), SA * x.imag());
  }
}

void RVSCAL(int N, float SA, float* SX, int INCX) {
  if (N < 1 || INCX < 1 || SA == 1.0f) return;
  for (int i = 0; i < N; ++i) {
    float& x = SX[static_cast<std::ptrdiff_t>(i) * INCX];
    if (SA == 0.0f) {
      x = 0.0f;
    } else if (SA == -1.0f) {
      x = -x;
    } else {
      x = SA * x;
    }
  }
}

void DCOPY(int N, const double* DX, int INCX, double* DY, int INCY) {
  if (N < 1) return;
  std::ptrdiff_t ix = FirstIndex(N, INCX);
  std::ptrdiff_t iy = FirstIndex(N, INCY);
  for (int i = 0; i < N; ++i, ix += INCX, iy += INCY) DY[iy] = DX[ix];
}

}  // namespace korvel
