// LU factorisation with an index vector in place of row exchanges, the solve
// with its factors, and the inverse column by column from unit vectors.
#include "foundation/numerics/luinverse.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "foundation/numerics/matvec.h"

namespace korvel {

namespace {

// Element (i, j), 1-based, of an n by n column-major matrix.
inline std::ptrdiff_t Pos(int i, int j, int n) { return (i - 1) + static_cast<std::ptrdiff_t>(j - 1) * n; }

}  // namespace

// Each step picks the largest remaining entry of column k, swaps only the two IPIV entries, and
// eliminates that column from the rows not yet used. For rows (0,2) and (4,1), IPIV becomes 2, 1.
void RMLUFA(float* A, int32_t* IPIV, int N, int& IERR) {
  if (N < 1) {
    IERR = -1;
    return;
  }
  for (int k = 1; k <= N; ++k) IPIV[k - 1] = k;
  for (int k = 1; k <= N; ++k) {
    int chosen = k;
    float largest = std::fabs(A[Pos(IPIV[k - 1], k, N)]);
    for (int r = k + 1; r <= N; ++r) {
      const float size = std::fabs(A[Pos(IPIV[r - 1], k, N)]);
      if (size > largest) {
        chosen = r;
        largest = size;
      }
    }
    std::swap(IPIV[k - 1], IPIV[chosen - 1]);
    const int p = IPIV[k - 1];
    const float pivot = A[Pos(p, k, N)];
    if (pivot == 0.0f) {
      IERR = -2;
      return;
    }
    for (int r = k + 1; r <= N; ++r) {
      const int row = IPIV[r - 1];
      const float m = A[Pos(row, k, N)] / pivot;
      // The multiplier takes the place of the element it eliminates, where RMLUSL reads it in the
      // forward pass.
      A[Pos(row, k, N)] = m;
      for (int c = k + 1; c <= N; ++c) A[Pos(row, c, N)] -= m * A[Pos(p, c, N)];
    }
  }
  IERR = 0;
}

// The forward pass applies the multipliers in pivot order, then the backward pass divides by the
// diagonal. Both keep component i at X(IPIV(i)), so the backward pass can overwrite the
// intermediate values in place.
void RMLUSL(const float* A, const int32_t* IPIV, int N, float* X, const float* B, int& IERR) {
  if (N < 1) {
    IERR = -1;
    return;
  }
  for (int i = 1; i <= N; ++i) {
    const int r = IPIV[i - 1];
    float s = B[r - 1];
    for (int j = 1; j < i; ++j) s -= X[IPIV[j - 1] - 1] * A[Pos(r, j, N)];
    X[r - 1] = s;
  }
  for (int i = N; i >= 1; --i) {
    const int r = IPIV[i - 1];
    float s = X[r - 1];
    for (int j = i + 1; j <= N; ++j) s -= X[IPIV[j - 1] - 1] * A[Pos(r, j, N)];
    const float diagonal = A[Pos(r, i, N)];
    if (diagonal == 0.0f) {
      IERR = -2;
      return;
    }
    X[r - 1] = s / diagonal;
  }
  IERR = 0;
}

void LINEQS(const float* A, int N, float* AINV, float* WORK, int32_t* IPIV, int& IERR) {
  IERR = 0;
  if (N < 1) {
    IERR = -1;
    return;
  }
  const std::ptrdiff_t nn = static_cast<std::ptrdiff_t>(N) * N;
  float* factors = WORK;
  float* solution = WORK + nn;
  float* rhs = WORK + nn + N;
  MCOPYW(A, factors, N, N);
  RMLUFA(factors, IPIV, N, IERR);
  // Leaving here, before the first column is stored, is what keeps AINV unchanged for a singular
  // matrix; the diagonals RMLUSL divides by have already passed the zero test.
  if (IERR != 0) return;
  for (int j = 1; j <= N; ++j) {
    for (int k = 1; k <= N; ++k) rhs[k - 1] = k == j ? 1.0f : 0.0f;
    RMLUSL(factors, IPIV, N, solution, rhs, IERR);
    if (IERR != 0) return;
    // Puts the components back in natural order. With IPIV = 2, 1, component 1 is read from
    // solution(2) and component 2 from solution(1).
    for (int k = 1; k <= N; ++k) AINV[Pos(k, j, N)] = solution[IPIV[k - 1] - 1];
  }
}

}  // namespace korvel
