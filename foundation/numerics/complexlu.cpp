// Complex LU factorisation, condition estimate and solve, in the classic
// column-oriented form built on the level-1 kernels, so that each column
// update is one CAXPY and each transposed product one CDOTC.
//
// The condition estimator solves conjg-transpose(A) y = e with the signs of e
// chosen on the way to make y large, then A z = y, and takes
// RCOND = |z| / (|A| |y|) in the CABS1 1-norm, rescaling the work vector
// whenever an element would overflow the next step.
#include "foundation/numerics/complexlu.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

#include "foundation/numerics/complexlu_kernels.h"

namespace korvel {

namespace {

using Cx = std::complex<float>;

// Element (i, j), 1-based, of a column-major matrix with leading dimension lda.
inline Cx& At(Cx* a, int lda, int i, int j) { return a[(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * lda]; }
inline const Cx& At(const Cx* a, int lda, int i, int j) {
  return a[(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * lda];
}

// z1 with its size kept and its direction taken from z2: CABS1(z1) z2 / CABS1(z2).
inline Cx CSIGN1(Cx z1, Cx z2) {
  const float s = CABS1(z2);
  return CABS1(z1) * Cx(z2.real() / s, z2.imag() / s);
}

// Scales z so that its CABS1 1-norm is 1 and returns the factor used.
float NormaliseSum(int n, Cx* z) {
  const float s = 1.0f / SCASUM(n, z, 1);
  CSSCAL(n, s, z, 1);
  return s;
}

}  // namespace

void CGEFA(Cx* A, int LDA, int N, int32_t* IPVT, int& INFO) {
  INFO = 0;
  if (N < 1) return;
  assert(LDA >= N);
  for (int k = 1; k <= N - 1; ++k) {
    const int l = ICAMAX(N - k + 1, &At(A, LDA, k, k), 1) + k - 1;
    IPVT[k - 1] = l;
    if (CABS1(At(A, LDA, l, k)) == 0.0f) {
      INFO = k;
      continue;
    }
    if (l != k) std::swap(At(A, LDA, l, k), At(A, LDA, k, k));
    // Multipliers, negated, below the pivot.
    const Cx t = -Cx(1.0f, 0.0f) / At(A, LDA, k, k);
    CSCAL(N - k, t, &At(A, LDA, k + 1, k), 1);
    for (int j = k + 1; j <= N; ++j) {
      const Cx pivotRow = At(A, LDA, l, j);
      if (l != k) {
        At(A, LDA, l, j) = At(A, LDA, k, j);
        At(A, LDA, k, j) = pivotRow;
      }
      CAXPY(N - k, pivotRow, &At(A, LDA, k + 1, k), 1, &At(A, LDA, k + 1, j), 1);
    }
  }
  IPVT[N - 1] = N;
  if (CABS1(At(A, LDA, N, N)) == 0.0f) INFO = N;
}

void CGECO(Cx* A, int LDA, int N, int32_t* IPVT, float& RCOND, Cx* Z) {
  RCOND = 0.0f;
  if (N < 1) return;
  assert(LDA >= N);

  float anorm = 0.0f;
  for (int j = 1; j <= N; ++j) anorm = std::max(anorm, SCASUM(N, &At(A, LDA, 1, j), 1));

  int info = 0;
  CGEFA(A, LDA, N, IPVT, info);

  // Solve conjg-transpose(U) w = e, choosing the signs of e to make w grow.
  Cx ek(1.0f, 0.0f);
  std::fill(Z, Z + N, Cx(0.0f, 0.0f));
  for (int k = 1; k <= N; ++k) {
    const Cx akk = At(A, LDA, k, k);
    if (CABS1(Z[k - 1]) != 0.0f) ek = CSIGN1(ek, -Z[k - 1]);
    if (CABS1(ek - Z[k - 1]) > CABS1(akk)) {
      const float s = CABS1(akk) / CABS1(ek - Z[k - 1]);
      CSSCAL(N, s, Z, 1);
      ek = Cx(s, 0.0f) * ek;
    }
    Cx wk = ek - Z[k - 1];
    Cx wkm = -ek - Z[k - 1];
    float s = CABS1(wk);
    float sm = CABS1(wkm);
    if (CABS1(akk) != 0.0f) {
      wk = wk / std::conj(akk);
      wkm = wkm / std::conj(akk);
    } else {
      wk = Cx(1.0f, 0.0f);
      wkm = Cx(1.0f, 0.0f);
    }
    if (k + 1 <= N) {
      for (int j = k + 1; j <= N; ++j) {
        const Cx akj = std::conj(At(A, LDA, k, j));
        sm = sm + CABS1(Z[j - 1] + wkm * akj);
        Z[j - 1] = Z[j - 1] + wk * akj;
        s = s + CABS1(Z[j - 1]);
      }
      if (s < sm) {
        const Cx t = wkm - wk;
        wk = wkm;
        for (int j = k + 1; j <= N; ++j) Z[j - 1] = Z[j - 1] + t * std::conj(At(A, LDA, k, j));
      }
    }
    Z[k - 1] = wk;
  }
  NormaliseSum(N, Z);

  // Solve conjg-transpose(L) y = w.
  for (int k = N; k >= 1; --k) {
    if (k < N) Z[k - 1] = Z[k - 1] + CDOTC(N - k, &At(A, LDA, k + 1, k), 1, &Z[k], 1);
    if (CABS1(Z[k - 1]) > 1.0f) CSSCAL(N, 1.0f / CABS1(Z[k - 1]), Z, 1);
    const int l = IPVT[k - 1];
    std::swap(Z[l - 1], Z[k - 1]);
  }
  NormaliseSum(N, Z);
  float ynorm = 1.0f;

  // Solve L v = y.
  for (int k = 1; k <= N; ++k) {
    const int l = IPVT[k - 1];
    const Cx t = Z[l - 1];
    Z[l - 1] = Z[k - 1];
    Z[k - 1] = t;
    if (k < N) CAXPY(N - k, t, &At(A, LDA, k + 1, k), 1, &Z[k], 1);
    if (CABS1(Z[k - 1]) > 1.0f) {
      const float s = 1.0f / CABS1(Z[k - 1]);
      CSSCAL(N, s, Z, 1);
      ynorm = s * ynorm;
    }
  }
  ynorm = NormaliseSum(N, Z) * ynorm;

  // Solve U z = v.
  for (int k = N; k >= 1; --k) {
    const Cx akk = At(A, LDA, k, k);
    if (CABS1(Z[k - 1]) > CABS1(akk)) {
      const float s = CABS1(akk) / CABS1(Z[k - 1]);
      CSSCAL(N, s, Z, 1);
      ynorm = s * ynorm;
    }
    Z[k - 1] = CABS1(akk) != 0.0f ? Z[k - 1] / akk : Cx(1.0f, 0.0f);
    CAXPY(k - 1, -Z[k - 1], &At(A, LDA, 1, k), 1, Z, 1);
  }
  ynorm = NormaliseSum(N, Z) * ynorm;

  RCOND = anorm != 0.0f ? ynorm / anorm : 0.0f;
}

void CGESL(const Cx* A, int LDA, int N, const int32_t* IPVT, Cx* B, int JOB) {
  if (N < 1) return;
  assert(LDA >= N);
  if (JOB == 0) {
    // L y = b, applying the row exchanges on the way.
    for (int k = 1; k <= N - 1; ++k) {
      const int l = IPVT[k - 1];
      const Cx t = B[l - 1];
      if (l != k) {
        B[l - 1] = B[k - 1];
        B[k - 1] = t;
      }
      CAXPY(N - k, t, &At(A, LDA, k + 1, k), 1, &B[k], 1);
    }
    // U x = y.
    for (int k = N; k >= 1; --k) {
      B[k - 1] = B[k - 1] / At(A, LDA, k, k);
      CAXPY(k - 1, -B[k - 1], &At(A, LDA, 1, k), 1, B, 1);
    }
    return;
  }
  // conjg-transpose(U) y = b.
  for (int k = 1; k <= N; ++k) {
    const Cx t = CDOTC(k - 1, &At(A, LDA, 1, k), 1, B, 1);
    B[k - 1] = (B[k - 1] - t) / std::conj(At(A, LDA, k, k));
  }
  // conjg-transpose(L) x = y, undoing the row exchanges in reverse order.
  for (int k = N - 1; k >= 1; --k) {
    B[k - 1] = B[k - 1] + CDOTC(N - k, &At(A, LDA, k + 1, k), 1, &B[k], 1);
    const int l = IPVT[k - 1];
    if (l != k) std::swap(B[l - 1], B[k - 1]);
  }
}

}  // namespace korvel
