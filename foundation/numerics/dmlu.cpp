// The dense double-precision LU kit (see dmlu.h).
#include "foundation/numerics/dmlu.h"

#include <cmath>
#include <cstddef>

#include "foundation/numerics/matvec.h"

namespace korvel {

namespace {

// 1-based element (i, j) of a column-major matrix with leading dimension n.
inline double& El(double* a, int n, int i, int j) { return a[(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * n]; }
inline double El(const double* a, int n, int i, int j) { return a[(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * n]; }

}  // namespace

void DMLUDC(double* A, int32_t* IPIV, int N, int& IERR) {
  if (N < 1) {
    IERR = -1;
    return;
  }
  for (int i = 1; i <= N; ++i) IPIV[i - 1] = i;
  // Only IPIV is permuted. For stored rows (1, 2) and (4, 3), step 1 picks row 2, so IPIV becomes
  // (2, 1); row 1 then holds the multiplier 0.25 and the reduced value 2 - 3 * 0.25 = 1.25.
  for (int k = 1; k <= N; ++k) {
    int best = k;
    double bestAbs = std::fabs(El(A, N, IPIV[k - 1], k));
    for (int i = k + 1; i <= N; ++i) {
      const double a = std::fabs(El(A, N, IPIV[i - 1], k));
      if (a > bestAbs) {
        bestAbs = a;
        best = i;
      }
    }
    const int32_t swap = IPIV[best - 1];
    IPIV[best - 1] = IPIV[k - 1];
    IPIV[k - 1] = swap;
    const int p = IPIV[k - 1];
    const double pivot = El(A, N, p, k);
    if (pivot == 0.0) {
      IERR = -2;
      return;
    }
    for (int i = k + 1; i <= N; ++i) {
      const int r = IPIV[i - 1];
      const double m = El(A, N, r, k) / pivot;
      // The eliminated element would be zero, so its place keeps the multiplier, which DMLUSL
      // needs for the forward pass.
      El(A, N, r, k) = m;
      for (int j = k + 1; j <= N; ++j) El(A, N, r, j) = El(A, N, r, j) - El(A, N, p, j) * m;
    }
  }
  IERR = 0;
}

void DMLUSL(const double* A, const int32_t* IPIV, int N, double* X, const double* B, int& IERR) {
  if (N < 1) {
    IERR = -1;
    return;
  }
  // Forward pass in pivot order. The lower factor has an implied diagonal of 1, hence no division
  // here.
  for (int i = 1; i <= N; ++i) {
    const int r = IPIV[i - 1];
    double s = B[r - 1];
    for (int j = 1; j < i; ++j) s -= El(A, N, r, j) * X[IPIV[j - 1] - 1];
    X[r - 1] = s;
  }
  // The backward pass works in place: X at the rows of later pivots is already final, while the
  // current row still holds its forward result.
  for (int i = N; i >= 1; --i) {
    const int r = IPIV[i - 1];
    double s = X[r - 1];
    for (int j = i + 1; j <= N; ++j) s -= El(A, N, r, j) * X[IPIV[j - 1] - 1];
    const double d = El(A, N, r, i);
    if (d == 0.0) {
      IERR = -2;
      return;
    }
    X[r - 1] = s / d;
  }
  IERR = 0;
}

void DMINVS(int N, const double* A, double* AINV, double* WORK, int32_t* IPIV, int& IERR) {
  if (N < 1) {
    IERR = -1;
    return;
  }
  // The wider type keeps n * n from overflowing int. For N = 3 the factors take WORK[0..8], the
  // solution 9 to 11 and the unit vector 12 to 14.
  const std::ptrdiff_t n = N;
  double* factors = WORK;
  double* solution = WORK + n * n;
  double* unit = WORK + n * (n + 1);
  MCOPYD(A, factors, N, N);
  DMLUDC(factors, IPIV, N, IERR);
  if (IERR != 0) return;
  // Column j of the inverse solves A x = e_j, so one factorisation serves all N solves.
  for (int j = 1; j <= N; ++j) {
    for (int i = 1; i <= N; ++i) unit[i - 1] = (i == j) ? 1.0 : 0.0;
    DMLUSL(factors, IPIV, N, solution, unit, IERR);
    if (IERR != 0) return;
    // The solution is indexed by stored row; going through IPIV puts component i back in row i.
    for (int i = 1; i <= N; ++i) El(AINV, N, i, j) = solution[IPIV[i - 1] - 1];
  }
}

void DMMULT(int M, int K, int N, const double* A, const double* B, double* R) {
  if (M < 1 || N < 1) return;
  for (int j = 1; j <= N; ++j) {
    for (int i = 1; i <= M; ++i) {
      double s = 0.0;
      // With K below 1 this loop does not run, and R is filled with zeros.
      for (int k = 1; k <= K; ++k) s += El(A, M, i, k) * El(B, K, k, j);
      El(R, M, i, j) = s;
    }
  }
}

}  // namespace korvel
