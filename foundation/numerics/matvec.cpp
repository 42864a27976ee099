// Matrix, vector and unit-conversion helpers: direct loops in single
// precision. Only the accumulation orders and guards stated in the header
// are part of the contract.
#include "foundation/numerics/matvec.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "foundation/numerics/constants.h"
#include "foundation/numerics/machine.h"
#include "foundation/text/chars.h"

namespace korvel {

namespace {

// Stateless kernels over caller-owned arrays, with matrix elements located through one
// column-major index function. Several public names are thin forwards to a shared loop: the copies
// go to one template, RMZERO to RMMULT, and both three-component names to RVDIST. Vector lengths
// come from RVDOT, and the period conversion takes its zero threshold from the machine constants.
inline std::ptrdiff_t Pos(int i, int j, int ld) { return (i - 1) + static_cast<std::ptrdiff_t>(j - 1) * ld; }

template <typename T>
void CopyColumns(const T* a, T* b, int m, int n) {
  // Both counts are tested separately because two negative ones would give a positive product: -2
  // by -3 would copy 6 elements.
  if (m < 1 || n < 1) return;
  const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(m) * n;
  for (std::ptrdiff_t k = 0; k < count; ++k) b[k] = a[k];
}

}  // namespace

void VERSION_12(std::span<char> P, std::span<char> S, std::span<char> V, std::span<char> I, std::span<char> R,
                std::span<char> D) {
  PadInto(P, "QUANLIB");
  PadInto(S, "VARE Mathematical Library");
  PadInto(V, "5.3-10");
  PadInto(I, " ");
  PadInto(R, " ");
  PadInto(D, "13-APR-2011");
}

// Builds C one row at a time: row i is cleared, then each A(i, j) adds its multiple of row j of B.
// Clearing and adding write C while A and B are still being read, hence the ban on shared storage.
void RMMULT(const float* A, const float* B, float* C, int M, int N, int L) {
  if (M < 1 || L < 1) return;
  for (int i = 1; i <= M; ++i) {
    for (int l = 1; l <= L; ++l) C[Pos(i, l, M)] = 0.0f;
    for (int j = 1; j <= N; ++j) {
      const float aij = A[Pos(i, j, M)];
      for (int l = 1; l <= L; ++l) C[Pos(i, l, M)] += aij * B[Pos(j, l, N)];
    }
  }
}

void RMZERO(const float* A, const float* B, float* C, int L, int M, int N) { RMMULT(A, B, C, L, M, N); }

void MCOPYD(const double* A, double* B, int M, int N) { CopyColumns(A, B, M, N); }
void MCOPYW(const float* A, float* B, int M, int N) { CopyColumns(A, B, M, N); }
void MCOPYW(const int32_t* A, int32_t* B, int M, int N) { CopyColumns(A, B, M, N); }

// Visits only the pairs below the diagonal; running i over the full range would swap each pair
// twice and restore the original matrix.
void RMTRNS(float* A, int N) {
  for (int j = 1; j < N; ++j) {
    for (int i = j + 1; i <= N; ++i) std::swap(A[Pos(i, j, N)], A[Pos(j, i, N)]);
  }
}

void RMIDEN(float* A, int M, int N) {
  if (M < 1 || N < 1) return;
  for (int j = 1; j <= N; ++j) {
    for (int i = 1; i <= M; ++i) A[Pos(i, j, M)] = i == j ? 1.0f : 0.0f;
  }
}

float RVDIST(int N, const float* A, const float* B) {
  float sum = 0.0f;
  for (int i = 0; i < N; ++i) {
    const float d = A[i] - B[i];
    sum += d * d;
  }
  return std::sqrt(sum);
}

float VDIST3(int N, const float* A, const float* B) { return RVDIST(N, A, B); }
// Despite its name this returns a distance, not a scalar product; RVDOT gives the latter.
float VDOT3(int N, const float* A, const float* B) { return RVDIST(N, A, B); }

void RVDOT(const float* A, const float* B, int N, float& S) {
  float sum = 0.0f;
  for (int i = 0; i < N; ++i) sum += A[i] * B[i];
  S = sum;
}

void VNORML(const float* X, int N, float* Y) {
  float dot = 0.0f;
  RVDOT(X, X, N, dot);
  const float length = std::sqrt(dot);
  // Written as a negated comparison so that a NaN length also takes the copy path, as a zero
  // length does.
  if (!(length > 0.0f)) {
    if (Y != X) {
      for (int i = 0; i < N; ++i) Y[i] = X[i];
    }
    return;
  }
  for (int i = 0; i < N; ++i) Y[i] = X[i] / length;
}

// All three components are computed before any is stored, which is what lets C overlap A or B.
void CROSS3(const float* A, const float* B, float* C) {
  const float c1 = A[1] * B[2] - A[2] * B[1];
  const float c2 = A[2] * B[0] - A[0] * B[2];
  const float c3 = A[0] * B[1] - A[1] * B[0];
  C[0] = c1;
  C[1] = c2;
  C[2] = c3;
}

void VFILLR(int N, float V, float* X) {
  for (int i = 0; i < N; ++i) X[i] = V;
}

void IFILLA(int N, int32_t V, int32_t* IX) {
  for (int i = 0; i < N; ++i) IX[i] = V;
}

// INC counts elements, so N = 3 with INC = 2 reads X[0], X[2] and X[4]; the array must reach (N -
// 1) * INC + 1 elements.
float RVEXT1(int N, const float* X, int INC) {
  if (N < 1) return 0.0f;
  if (INC < 1) return X[0];
  float least = X[0];
  for (int i = 1; i < N; ++i) {
    const float x = X[static_cast<std::ptrdiff_t>(i) * INC];
    if (x < least) least = x;
  }
  return least;
}

float RVEXT2(int N, const float* X, int INC) {
  if (N < 1) return 0.0f;
  if (INC < 1) return X[0];
  float largest = X[0];
  for (int i = 1; i < N; ++i) {
    const float x = X[static_cast<std::ptrdiff_t>(i) * INC];
    if (x > largest) largest = x;
  }
  return largest;
}

float ANGFAC(std::string_view CODE, float X) {
  const std::string_view code = PaddedTrim(CODE);
  if (code == "R2D") return X * kSingleDegreesPerRadian;
  if (code == "D2R") return X * kSingleRadiansPerDegree;
  return 0.0f;
}

float PERFRQ(float X) {
  // Keeps zero and tiny values, up to 2**-24 in magnitude, away from the division. X = 2 passes
  // and gives pi, and pi gives 2 again to within rounding.
  if (std::fabs(X) <= R1MACH(3)) return 0.0f;
  return kSingleTwoPi / X;
}

}  // namespace korvel
