// Golub-Welsch construction of Gauss, Gauss-Radau and Gauss-Lobatto rules.
//
// A Radau or Lobatto rule is obtained by modifying the last row of the
// Jacobi matrix so that the fixed nodes become eigenvalues: for one fixed
// node a the last diagonal element becomes a + b(N-1)**2 d(N), with d the
// solution of (J - a I) d = e(N); for two fixed nodes a, b both the last
// diagonal and the last sub-diagonal element are solved for.
#include "foundation/numerics/constants.h"
#include "foundation/numerics/quadrature.h"

#include <cassert>
#include <cmath>
#include <limits>

#include "foundation/numerics/gamma.h"
#include "foundation/numerics/machine.h"

namespace korvel {

namespace {

// 1-based element access, so the recurrences read as written.
inline double& At(std::span<double> v, int k) { return v[static_cast<std::size_t>(k - 1)]; }
inline double At(std::span<const double> v, int k) { return v[static_cast<std::size_t>(k - 1)]; }

// The zeroth moment travels from the recurrence to the weights.
struct QuadratureState {
  double MUZERO = 0.0;
};

QuadratureState& State() {
  static QuadratureState state;
  return state;
}

void JacobiRecurrence(int n, double alpha, double beta, std::span<double> b, std::span<double> a, double& muzero) {
  const double ab = alpha + beta;
  double abi = 2.0 + ab;
  muzero = std::pow(2.0, ab + 1.0) * DGAMMA(alpha + 1.0) * DGAMMA(beta + 1.0) / DGAMMA(abi);
  At(a, 1) = (beta - alpha) / abi;
  if (n == 1) return;  // the general diagonal formula is 0 / 0 at i = 1 when ALPHA = -BETA
  At(b, 1) = std::sqrt(4.0 * (1.0 + alpha) * (1.0 + beta) / ((abi + 1.0) * abi * abi));
  const double a2b2 = beta * beta - alpha * alpha;
  for (int i = 2; i <= n - 1; ++i) {
    abi = 2.0 * i + ab;
    At(a, i) = a2b2 / ((abi - 2.0) * abi);
    At(b, i) = std::sqrt(4.0 * i * (i + alpha) * (i + beta) * (i + ab) / ((abi * abi - 1) * abi * abi));
  }
  abi = 2.0 * n + ab;
  At(a, n) = a2b2 / ((abi - 2.0) * abi);
}

}  // namespace

void CLASS(int KIND, int N, double ALPHA, double BETA, std::span<double> B, std::span<double> A, double& MUZERO) {
  const int nm1 = N - 1;
  switch (KIND) {
    case 1:  // Legendre
      MUZERO = 2.0;
      for (int i = 1; i <= nm1; ++i) {
        At(A, i) = 0.0;
        const double abi = i;
        At(B, i) = abi / std::sqrt(4 * abi * abi - 1.0);
      }
      At(A, N) = 0.0;
      return;
    case 2:  // Chebyshev, first kind
      MUZERO = kDoublePi;
      for (int i = 1; i <= nm1; ++i) {
        At(A, i) = 0.0;
        At(B, i) = 0.5;
      }
      if (nm1 >= 1) At(B, 1) = std::sqrt(0.5);
      At(A, N) = 0.0;
      return;
    case 3:  // Chebyshev, second kind
      MUZERO = kDoublePi / 2.0;
      for (int i = 1; i <= nm1; ++i) {
        At(A, i) = 0.0;
        At(B, i) = 0.5;
      }
      At(A, N) = 0.0;
      return;
    case 4:  // Hermite
      MUZERO = std::sqrt(kDoublePi);
      for (int i = 1; i <= nm1; ++i) {
        At(A, i) = 0.0;
        At(B, i) = std::sqrt(i / 2.0);
      }
      At(A, N) = 0.0;
      return;
    case 5: JacobiRecurrence(N, ALPHA, BETA, B, A, MUZERO); return;
    case 6:  // generalised Laguerre
      MUZERO = DGAMMA(ALPHA + 1.0);
      for (int i = 1; i <= nm1; ++i) {
        At(A, i) = 2.0 * i - 1.0 + ALPHA;
        At(B, i) = std::sqrt(i * (i + ALPHA));
      }
      At(A, N) = 2.0 * N - 1 + ALPHA;
      return;
    default: return;
  }
}

double SOLVE(double SHIFT, int N, std::span<const double> A, std::span<const double> B) {
  double alpha = At(A, 1) - SHIFT;
  for (int i = 2; i <= N - 1; ++i) alpha = At(A, i) - SHIFT - At(B, i - 1) * At(B, i - 1) / alpha;
  return 1.0 / alpha;
}

void GAUSQ2(int N, std::span<double> D, std::span<double> E, std::span<double> Z, int& IERR) {
  const double machep = D1MACH(4);
  IERR = 0;
  if (N == 1) return;
  At(E, N) = 0.0;
  for (int l = 1; l <= N; ++l) {
    int iterations = 0;
    while (true) {
      // Look for a negligible sub-diagonal element at or below row l.
      int m = l;
      for (; m < N; ++m) {
        if (std::fabs(At(E, m)) <= machep * (std::fabs(At(D, m)) + std::fabs(At(D, m + 1)))) break;
      }
      double p = At(D, l);
      if (m == l) break;
      if (iterations == 30) {
        IERR = l;
        return;
      }
      ++iterations;
      // Shift from the leading 2 by 2 block.
      double g = (At(D, l + 1) - p) / (2.0 * At(E, l));
      double r = std::sqrt(g * g + 1.0);
      g = At(D, m) - p + At(E, l) / (g + std::copysign(r, g));
      double s = 1.0, c = 1.0;
      p = 0.0;
      for (int i = m - 1; i >= l; --i) {
        double f = s * At(E, i);
        const double b = c * At(E, i);
        if (std::fabs(f) >= std::fabs(g)) {
          c = g / f;
          r = std::sqrt(c * c + 1.0);
          At(E, i + 1) = f * r;
          s = 1.0 / r;
          c = c * s;
        } else {
          s = f / g;
          r = std::sqrt(s * s + 1.0);
          At(E, i + 1) = g * r;
          c = 1.0 / r;
          s = s * c;
        }
        g = At(D, i + 1) - p;
        r = (At(D, i) - g) * s + 2.0 * c * b;
        p = s * r;
        At(D, i + 1) = g + p;
        g = c * r - b;
        // Rotate the first components of the eigenvectors along.
        f = At(Z, i + 1);
        At(Z, i + 1) = s * At(Z, i) + c * f;
        At(Z, i) = c * At(Z, i) - s * f;
      }
      At(D, l) = At(D, l) - p;
      At(E, l) = g;
      At(E, m) = 0.0;
    }
  }
  // Ascending order by selection; a later value displaces the current
  // smallest only when strictly smaller.
  for (int ii = 2; ii <= N; ++ii) {
    const int i = ii - 1;
    int k = i;
    double p = At(D, i);
    for (int j = ii; j <= N; ++j) {
      if (At(D, j) < p) {
        k = j;
        p = At(D, j);
      }
    }
    if (k == i) continue;
    At(D, k) = At(D, i);
    At(D, i) = p;
    p = At(Z, i);
    At(Z, i) = At(Z, k);
    At(Z, k) = p;
  }
}

void GAUSSQ(int KIND, int N, double ALPHA, double BETA, int KPTS, std::span<const double> ENDPTS, std::span<double> B,
            std::span<double> T, std::span<double> W) {
  if (N < 1) return;
  assert(B.size() >= static_cast<std::size_t>(N) && T.size() >= static_cast<std::size_t>(N) &&
         W.size() >= static_cast<std::size_t>(N));
  assert(ENDPTS.size() >= static_cast<std::size_t>(KPTS == 2 ? 2 : KPTS != 0 ? 1 : 0));
  double& muzero = State().MUZERO;
  CLASS(KIND, N, ALPHA, BETA, B, T, muzero);

  if (KPTS != 0 && N < 2) {
    // A single node cannot carry the modified last row of the matrix.
    if (KPTS == 2) {
      At(T, 1) = At(W, 1) = std::numeric_limits<double>::quiet_NaN();
      return;
    }
    At(T, 1) = At(ENDPTS, 1);
    At(W, 1) = muzero;
    return;
  }
  if (KPTS == 2) {
    const double gam = SOLVE(At(ENDPTS, 1), N, T, B);
    const double t1 = (At(ENDPTS, 1) - At(ENDPTS, 2)) / (SOLVE(At(ENDPTS, 2), N, T, B) - gam);
    At(B, N - 1) = std::sqrt(t1);
    At(T, N) = At(ENDPTS, 1) + gam * t1;
  } else if (KPTS != 0) {
    At(T, N) = SOLVE(At(ENDPTS, 1), N, T, B) * At(B, N - 1) * At(B, N - 1) + At(ENDPTS, 1);
  }

  At(W, 1) = 1.0;
  for (int i = 2; i <= N; ++i) At(W, i) = 0.0;
  int ierr = 0;
  GAUSQ2(N, T, B, W, ierr);
  for (int i = 1; i <= N; ++i) At(W, i) = muzero * At(W, i) * At(W, i);
}

}  // namespace korvel
