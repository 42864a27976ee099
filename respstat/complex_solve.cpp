#include "respstat/complex_solve.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace korvel::respstat {
namespace {

using cf = std::complex<float>;

// The reciprocal condition number of norms ANORM and INORM, and whether it
// adds anything to 1 in single precision.
bool Conditioned(float anorm, float inorm) {
  const float rcond = (anorm > 0.0f && inorm > 0.0f && std::isfinite(inorm)) ? 1.0f / (anorm * inorm) : 0.0f;
  const volatile float one = 1.0f + rcond;
  return one != 1.0f;
}

// The factorisation and solution in the library's complex arithmetic.
struct Lu {
  const SolveMatrix& in;
  int n;
  SolveMatrix a{};
  std::array<int, kSolveMaxN> piv{};
  // The unit columns of the condition number (rows and columns below n
  // set for each factorisation).
  std::array<std::array<cf, kSolveMaxN>, kSolveMaxN> units{};

  cf& at(int i, int j) { return a[static_cast<std::size_t>(i + kSolveMaxN * j)]; }

  bool Factor() {
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) at(i, j) = in[static_cast<std::size_t>(i + kSolveMaxN * j)];
    float anorm = 0.0f;
    for (int j = 0; j < n; ++j) {
      float s = 0.0f;
      for (int i = 0; i < n; ++i) s += Magnitude(at(i, j));
      anorm = std::max(anorm, s);
    }
    for (int k = 0; k < n; ++k) {
      // The pivot's magnitude is kept, not worked out again per row.
      int p = k;
      float largest = Magnitude(at(k, k));
      for (int i = k + 1; i < n; ++i) {
        const float size = Magnitude(at(i, k));
        if (size > largest) {
          p = i;
          largest = size;
        }
      }
      piv[static_cast<std::size_t>(k)] = p;
      if (largest == 0.0f) return false;
      // Whole rows are exchanged, the multipliers of the earlier steps
      // with them (the solves exchange first and eliminate after).
      if (p != k)
        for (int j = 0; j < n; ++j) std::swap(at(k, j), at(p, j));
      for (int i = k + 1; i < n; ++i) {
        const cf m = Quotient(at(i, k), at(k, k));
        at(i, k) = m;
        for (int j = k + 1; j < n; ++j) at(i, j) -= m * at(k, j);
      }
    }
    // The norm of the inverse, column by column.
    auto& e = units;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        e[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = cf(i == j ? 1.0f : 0.0f);
    SolveUnits(e);
    float inorm = 0.0f;
    for (int j = 0; j < n; ++j) {
      float s = 0.0f;
      for (int i = 0; i < n; ++i) s += Magnitude(e[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]);
      inorm = std::max(inorm, s);
    }
    return Conditioned(anorm, inorm);
  }

  // The unit columns solved side by side (X[i][j]: row i of column j):
  // each column gets the operations of Solve in Solve's order.
  void SolveUnits(std::array<std::array<cf, kSolveMaxN>, kSolveMaxN>& x) const {
    for (int k = 0; k < n; ++k) {
      const std::size_t uk = static_cast<std::size_t>(k);
      const std::size_t p = static_cast<std::size_t>(piv[uk]);
      if (p != uk) std::swap(x[uk], x[p]);
    }
    for (int k = 0; k < n; ++k) {
      const std::size_t uk = static_cast<std::size_t>(k);
      for (int i = k + 1; i < n; ++i) {
        const cf l = a[static_cast<std::size_t>(i + kSolveMaxN * k)];
        auto& row = x[static_cast<std::size_t>(i)];
        for (int j = 0; j < n; ++j) row[static_cast<std::size_t>(j)] -= l * x[uk][static_cast<std::size_t>(j)];
      }
    }
    for (int i = n - 1; i >= 0; --i) {
      const std::size_t ui = static_cast<std::size_t>(i);
      const cf d = a[static_cast<std::size_t>(i + kSolveMaxN * i)];
      for (int j = 0; j < n; ++j) {
        const std::size_t uj = static_cast<std::size_t>(j);
        cf s = x[ui][uj];
        for (int c = i + 1; c < n; ++c)
          s -= a[static_cast<std::size_t>(i + kSolveMaxN * c)] * x[static_cast<std::size_t>(c)][uj];
        x[ui][uj] = Quotient(s, d);
      }
    }
  }

  // The exchanges first: Factor exchanges whole rows, multipliers of the
  // earlier steps with them, so the multipliers stored in a column are in
  // the rows' final order, not in their order at that column's step.
  void Solve(SolveVector& b) {
    for (int k = 0; k < n; ++k) {
      const int p = piv[static_cast<std::size_t>(k)];
      if (p != k) std::swap(b[static_cast<std::size_t>(k)], b[static_cast<std::size_t>(p)]);
    }
    for (int k = 0; k < n; ++k)
      for (int i = k + 1; i < n; ++i) b[static_cast<std::size_t>(i)] -= at(i, k) * b[static_cast<std::size_t>(k)];
    for (int i = n - 1; i >= 0; --i) {
      cf s = b[static_cast<std::size_t>(i)];
      for (int j = i + 1; j < n; ++j) s -= at(i, j) * b[static_cast<std::size_t>(j)];
      b[static_cast<std::size_t>(i)] = Quotient(s, at(i, i));
    }
  }
};

// Four single-precision lanes, and their values in double precision.
typedef float V4 __attribute__((vector_size(16)));
typedef double D4 __attribute__((vector_size(32)));

// Magnitude's formula for finite parts, lane by lane.
inline V4 Magnitudes(V4 x, V4 y) {
  const D4 xd = __builtin_convertvector(x, D4), yd = __builtin_convertvector(y, D4);
  const D4 sum = xd * xd + yd * yd;
  D4 root;
  for (int l = 0; l < 4; ++l) root[l] = std::sqrt(sum[l]);
  return __builtin_convertvector(root, V4);
}

// Quotient's double-precision formula, lane by lane, for numerators X + iY
// over the one denominator C + iE of squared magnitude DEN.
inline void Quotients(V4& x, V4& y, double c, double e, double den) {
  const D4 a = __builtin_convertvector(x, D4), b = __builtin_convertvector(y, D4);
  x = __builtin_convertvector((a * c + b * e) / den, V4);
  y = __builtin_convertvector((b * c - a * e) / den, V4);
}

// Zero in every lane where X is finite, NaN where it is not; sums of them
// are zero in every lane only when every term was finite.
inline V4 NotFinite(V4 x) { return x - x; }
inline bool AllZero(V4 x) { return x[0] == 0.0f && x[1] == 0.0f && x[2] == 0.0f && x[3] == 0.0f; }

typedef int I4 __attribute__((vector_size(16)));
constexpr I4 kLanes{0, 1, 2, 3};

// The same operations on real and imaginary parts held apart, for a system
// of exactly N unknowns, four columns at a time. Each value gets the
// operations of Lu in Lu's order, the complex products spelt out as the
// library works them out, ac - bd and ad + bc, except that the library
// mends a product whose parts both come out NaN. So the results are Lu's
// bit for bit while every number stays finite; a system whose inputs or
// results are not all finite, or that has a zero pivot, is left to Lu
// (false). The factors are held row by row. The unit columns of the
// condition number and the right-hand side are solved together, as columns
// 0 to N - 1 and N of X; the columns past them are zero and stay zero.
template <int N>
bool Planar(const SolveMatrix& in, SolveVector& b, bool& solved) {
  constexpr int V = (N + 1 + 3) / 4;  // vectors of a row
  using Row = std::array<V4, V>;
  std::array<Row, N> ar, ai, xr{}, xi{};
  const auto lane = [](Row& row, int j) -> float& { return row[static_cast<std::size_t>(j / 4)][j % 4]; };
  {
    // The rows gathered as plain floats (the columns past N zero) and
    // moved into the vectors whole.
    std::array<std::array<float, 4 * V>, N> rr{}, ri{};
    for (int j = 0; j < N; ++j)
      for (int i = 0; i < N; ++i) {
        const cf z = in[static_cast<std::size_t>(i + kSolveMaxN * j)];
        rr[i][j] = z.real();
        ri[i][j] = z.imag();
      }
    std::memcpy(ar.data(), rr.data(), sizeof ar);
    std::memcpy(ai.data(), ri.data(), sizeof ai);
  }
  V4 bad{};
  for (int i = 0; i < N; ++i)
    for (int v = 0; v < V; ++v) bad += NotFinite(ar[i][v]) + NotFinite(ai[i][v]);
  if (!AllZero(bad)) return false;
  // The column sums of magnitudes, each summed down its column in order.
  Row sums{};
  for (int i = 0; i < N; ++i)
    for (int v = 0; v < V; ++v) sums[v] += Magnitudes(ar[i][v], ai[i][v]);
  float anorm = 0.0f;
  for (int j = 0; j < N; ++j) anorm = std::max(anorm, lane(sums, j));
  std::array<int, N> piv;
  for (int k = 0; k < N; ++k) {
    int p = k;
    float largest = Magnitude(cf(lane(ar[k], k), lane(ai[k], k)));
    for (int i = k + 1; i < N; ++i) {
      const float size = Magnitude(cf(lane(ar[i], k), lane(ai[i], k)));
      if (size > largest) {
        p = i;
        largest = size;
      }
    }
    piv[k] = p;
    if (largest == 0.0f) return false;
    if (p != k) {
      std::swap(ar[k], ar[p]);
      std::swap(ai[k], ai[p]);
    }
    // The multipliers by Quotient's double-precision formula (a quotient
    // it would leave to the library is NaN here and sends the system to
    // Lu), and each row below k less its multiple of row k in the columns
    // past k.
    const double c = lane(ar[k], k), e = lane(ai[k], k);
    const double den = c * c + e * e;
    for (int i = k + 1; i < N; ++i) {
      const double x = lane(ar[i], k), y = lane(ai[i], k);
      const float mr = static_cast<float>((x * c + y * e) / den), mi = static_cast<float>((y * c - x * e) / den);
      // The vector holding column k keeps its columns up to k; those past
      // it change whole.
      const int first = k / 4;
      {
        const V4 ur = ar[k][first], ui = ai[k][first];
        const V4 nr = ar[i][first] - (mr * ur - mi * ui), ni = ai[i][first] - (mr * ui + mi * ur);
        const I4 past = kLanes + 4 * first > k;
        ar[i][first] = past ? nr : ar[i][first];
        ai[i][first] = past ? ni : ai[i][first];
      }
      for (int v = first + 1; v < V; ++v) {
        const V4 ur = ar[k][v], ui = ai[k][v];
        ar[i][v] -= mr * ur - mi * ui;
        ai[i][v] -= mr * ui + mi * ur;
      }
      lane(ar[i], k) = mr;
      lane(ai[i], k) = mi;
    }
  }
  for (int i = 0; i < N; ++i) {
    lane(xr[i], i) = 1.0f;
    lane(xr[i], N) = b[static_cast<std::size_t>(i)].real();
    lane(xi[i], N) = b[static_cast<std::size_t>(i)].imag();
  }
  // All the exchanges first, as in Lu::Solve (the rows were exchanged
  // whole, multipliers and all).
  for (int k = 0; k < N; ++k) {
    if (piv[k] != k) {
      std::swap(xr[k], xr[piv[k]]);
      std::swap(xi[k], xi[piv[k]]);
    }
  }
  for (int k = 0; k < N; ++k) {
    for (int i = k + 1; i < N; ++i) {
      const float lr = lane(ar[i], k), li = lane(ai[i], k);
      for (int v = 0; v < V; ++v) {
        const V4 ur = xr[k][v], ui = xi[k][v];
        xr[i][v] -= lr * ur - li * ui;
        xi[i][v] -= lr * ui + li * ur;
      }
    }
  }
  for (int i = N - 1; i >= 0; --i) {
    Row sr = xr[i], si = xi[i];
    for (int c = i + 1; c < N; ++c) {
      const float fr = lane(ar[i], c), fi = lane(ai[i], c);
      for (int v = 0; v < V; ++v) {
        sr[v] -= fr * xr[c][v] - fi * xi[c][v];
        si[v] -= fr * xi[c][v] + fi * xr[c][v];
      }
    }
    const double c = lane(ar[i], i), e = lane(ai[i], i);
    const double den = c * c + e * e;
    for (int v = 0; v < V; ++v) Quotients(sr[v], si[v], c, e, den);
    xr[i] = sr;
    xi[i] = si;
  }
  for (int i = 0; i < N; ++i)
    for (int v = 0; v < V; ++v)
      bad += NotFinite(ar[i][v]) + NotFinite(ai[i][v]) + NotFinite(xr[i][v]) + NotFinite(xi[i][v]);
  if (!AllZero(bad)) return false;
  Row norms{};
  for (int i = 0; i < N; ++i)
    for (int v = 0; v < V; ++v) norms[v] += Magnitudes(xr[i][v], xi[i][v]);
  float inorm = 0.0f;
  for (int j = 0; j < N; ++j) inorm = std::max(inorm, lane(norms, j));
  solved = Conditioned(anorm, inorm);
  if (solved)
    for (int i = 0; i < N; ++i) b[static_cast<std::size_t>(i)] = cf(lane(xr[i], N), lane(xi[i], N));
  return true;
}

}  // namespace

bool SolveCheckedPlain(int n, const SolveMatrix& a, SolveVector& b) {
  Lu lu{a, n};
  if (!lu.Factor()) return false;
  lu.Solve(b);
  return true;
}

bool SolveChecked(int n, const SolveMatrix& a, SolveVector& b) {
  bool solved = false;
  switch (n) {
    case 6:
      if (Planar<6>(a, b, solved)) return solved;
      break;
    case 12:
      if (Planar<12>(a, b, solved)) return solved;
      break;
    case 18:
      if (Planar<18>(a, b, solved)) return solved;
      break;
    default: break;
  }
  return SolveCheckedPlain(n, a, b);
}

}  // namespace korvel::respstat
