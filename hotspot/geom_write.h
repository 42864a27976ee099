// Inner helpers of the element-geometry library: formatted records on a
// numbered unit, and 1-based views of the column-major arrays.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "foundation/text/format.h"

namespace korvel::geom {

// Writes what one formatted write of VALUES with FORMAT (edit notation, for
// example "(/,5X,'IEL=',I4)") produces on UNIT, one line per record.
void WriteList(int unit, std::string_view format, std::span<const FormatValue> values);

template <class... Args>
void Write(int unit, std::string_view format, const Args&... args) {
  const FormatValue values[sizeof...(Args) + 1] = {FormatValue(args)..., FormatValue(0)};
  WriteList(unit, format, std::span<const FormatValue>(values, sizeof...(Args)));
}

// COUNT empty records.
void Blank(int unit, int count);
// One blank and 100 dashes.
void Dashes(int unit);

// A literal text followed by COUNT values of ARRAY, each written with EDIT
// (for example "E10.4,4X"), as one record.
void WriteArray(int unit, std::string_view text, const double* array, int count, std::string_view edit);

// Node coordinates of the 20-node brick (node 1 at (-1,-1,-1)).
inline constexpr double kHex20Xi[20] = {-1, 0, 1, 1, 1, 0, -1, -1, -1, 1, 1, -1, -1, 0, 1, 1, 1, 0, -1, -1};
inline constexpr double kHex20Et[20] = {-1, -1, -1, 0, 1, 1, 1, 0, -1, -1, 1, 1, -1, -1, -1, 0, 1, 1, 1, 0};
inline constexpr double kHex20Ze[20] = {-1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1};

// 1-based element (i, j) of a column-major matrix with leading dimension LD.
template <class T>
struct ColMajor {
  T* p;
  int ld;
  T& operator()(int i, int j) const { return p[(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * ld]; }
};
inline ColMajor<double> Mat3(double* a) { return {a, 3}; }
inline ColMajor<const double> Mat3(const double* a) { return {a, 3}; }

// 1-based DIRCOS(k, i, j) of the nodal axes of NN nodes.
template <class T>
struct NodeAxes {
  T* p;
  int nn;
  T& operator()(int k, int i, int j) const {
    return p[(k - 1) + static_cast<std::ptrdiff_t>(i - 1) * nn + static_cast<std::ptrdiff_t>(j - 1) * nn * 3];
  }
};

// 1-based element i of a vector.
template <class T>
struct Vec1 {
  T* p;
  T& operator()(int i) const { return p[i - 1]; }
};
inline Vec1<const double> V1(const double* a) { return {a}; }
inline Vec1<double> V1(double* a) { return {a}; }

// Determinant of the 3 by 3 column-major matrix A by the cofactors of its
// first row; COF receives the cofactor matrix (COF(i,j) of element (i,j)).
double Cofactors3(const double* a, double* cof);
// INV = adjugate / D from the cofactors of Cofactors3.
void InverseFromCofactors3(const double* cof, double d, double* inv);

// Determinant of the 4 by 4 column-major matrix A by the cofactors of its
// first row; COF receives the full cofactor matrix.
double Cofactors4(const double* a, double* cof);

// The numerically-zero bound of determinants: 100 times the double epsilon.
double ZeroBound();

// Writes whose format text or values the format engine refused (a fault of
// this library's own texts; none is expected).
int FormatFailures();

// The count of right-handed tetrahedra met by XHZ04 (module state).
int& RightHandedCount();

// The 3 component vector helpers.
void Cross(const double* a, const double* b, double* c);
double Norm(const double* a);

}  // namespace korvel::geom

namespace korvel::geom {

// The 4 by 4 system of the flat triangle with thickness (columns (1, node k)
// for k = 1 to 3 and (0, n THK/2)), its determinant VOLUME and its inverse,
// in the library's work storage (A and AINV point there). Returns 0, or -1,
// -2, -3 after the failure lines of XHZ03.
int FlatTriangleSystem(const double* X, const double* Y, const double* Z, double THK, double XGP, double YGP,
                       double ZGP, int IEL, int IW, int IPSW, double*& A, double*& AINV, double& VOLUME);
// The entry and exit traces of XHZ03.
void FlatTriangleEntering(int iw, int ipsw, const double* x, const double* y, const double* z, double xgp, double ygp,
                          double zgp, int iel);
void FlatTriangleExit(int iw, int ipsw, const double* a, const double* ainv, double rl1, double rl2, double rl3,
                      double ze, double volume, int ierr);

}  // namespace korvel::geom
