// The element-geometry library's shared part: the constants table, the
// inside test, the matrix prints, the module state and the inner helpers.
#include "hotspot/geom.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "foundation/numerics/constants.h"
#include "foundation/numerics/machine.h"
#include "foundation/state/module_state.h"
#include "foundation/utility/units.h"
#include "hotspot/geom_write.h"
#include "resfile/records/element_type.h"

namespace korvel {

namespace {

// State shared by the functions of this library. Value initialisation leaves the table all zero
// until INCO30 copies the real values in, and the counters start at 0.
struct GeometryState {
  std::array<double, kCons30Size> constants{};
  int matrixUnit = kStandardOutputUnit;
  int rightHanded = 0;     // right-handed tetrahedra met by XHZ04; 2 once warned
  int formatFailures = 0;  // writes whose format or values the engine refused
};

// The one access point to the shared state. It returns a reference, so callers change the stored
// object itself, and ResetGeometryState is bound to it as the reset routine.
GeometryState& State() {
  return ModuleState<GeometryState, Lifetime::Model, ResetLayer::Results, ResetGeometryState>::Get();
}

// The constants by index: pi, 0 to 9, fractions, tolerances and powers of ten.
// clang-format off
constexpr std::array<double, kCons30Size> kConstants = {
    kDoublePi,
    0.0,
    1.0,
    2.0,
    3.0,
    4.0,
    5.0,
    6.0,
    7.0,
    8.0,
    9.0,
    1.0 / 2.0,
    1.0 / 3.0,
    1.0 / 4.0,
    1.0 / 5.0,
    1.0 / 6.0,
    1.0 / 8.0,
    1.0 / 15.0,
    1.0 / 20.0,
    0.6,
    1.5,
    5.0 / 9.0,
    8.0 / 9.0,
    0.075,
    0.225,
    1.0 / 24.0,
    0.4,
    0.1,
    0.01,
    1.0E-3,
    1.0E-4,
    1.0E-5,
    1.0E-6,
    1.0E-7,
    1.0E-8,
    1.0E-10,
    1.0E-12,
    1.0E-15,
    1.0E-17,
    1.0E-20,
    10.0,
    100.0,
    1000.0,
    1.0E5,
};
// clang-format on

enum class Region { kTetrahedron, kTriangle, kBrick, kLine, kUnknown };

// Groups types by the natural-coordinate range they share, not by their shape. Prisms go with
// triangular shells because both combine two area coordinates with a ZE from -1 to 1;
// quadrilateral shells go with bricks because all three coordinates run from -1 to 1.
Region RegionOf(int type) {
  switch (type) {
    case kSolidTetrahedron10:
    case kSolidTetrahedron4: return Region::kTetrahedron;
    case kThinShellTriangle3:
    case kThickShellTriangle6:
    case kSolidPrism15:
    case kSolidPrism6:
    case kLayeredShellTriangle6:
    case 59: return Region::kTriangle;
    case kSolidBrick20:
    case kSolidBrick8:
    case kThinShellQuad4:
    case kThickShellQuad8:
    case kLayeredShellQuad8:
    case 60: return Region::kBrick;
    case 15:
    case 22:
    case 23: return Region::kLine;
    default: return Region::kUnknown;
  }
}

// The logical is printed as an integer, -1 for true and 0 for false.
void LeavingChck30(int iw, int iel, int type, bool match) {
  geom::Write(iw, "(/,' LEAVING CHCK30 FOR (SOLID) ELEMENT NO:',I6,' OF TYPE:',I6)", iel, type);
  geom::Write(iw, "(/,5X,' LMATCH=',I6)", match ? -1 : 0);
}

}  // namespace

// Copies the whole table each time, so repeated calls leave the same values.
void INCO30() { State().constants = kConstants; }

// The index is 1-based: CONS30(1) is pi, CONS30(2) is 0 and CONS30(12) is 1/2. A result of 0 is
// therefore either the genuine entry 2, an index out of range or a table not yet filled.
double CONS30(int INDEX) {
  if (INDEX < 1 || INDEX > kCons30Size) return 0.0;
  return State().constants[static_cast<std::size_t>(INDEX - 1)];
}

void CHCK30(bool& LMATCH, double XI, double ET, double ZE, double EPSPND, int IELTYP, int IEL, int IW, int IPSW,
            int& IERR) {
  // Cleared first so that the early return for an unknown type also reports no match.
  LMATCH = false;
  if (IPSW >= 2) {
    geom::Write(IW, "(///,' ENTERING CHCK30 FOR ELEMENT NO:',I6)", IEL);
    geom::Write(IW, "(/,5X,'NORMALIZED COORDINATES: XI=',1PE12.4,3X,'ET=',E12.4,3X,'ZE=',E12.4)", XI, ET, ZE);
    geom::Write(IW, "(/,5X,' EPSPND=',1PE12.4,3X,'IELTYP=',I6,3X,'IEL=',I6,3X,' IW=',I4,3X,' IPSW=',I4)", EPSPND,
                IELTYP, IEL, IW, IPSW);
  }
  const double e = EPSPND;
  // A range from -1 to 1 is twice as long as one from 0 to 1, so the doubled tolerance is the same
  // fraction of either range.
  const double e2 = 2.0 * EPSPND;
  bool inside = false;
  switch (RegionOf(IELTYP)) {
    case Region::kTetrahedron:
      // The test on the sum bounds the fourth coordinate, L4 = 1 - sum, from below by -e. With e =
      // 0.01 the point (0.5, 0.3, 0.22) passes each single range but has sum 1.02 and is outside.
      // A NaN coordinate fails its comparisons and so counts as outside too.
      inside = -e <= XI && XI <= 1.0 + e && -e <= ET && ET <= 1.0 + e && -e <= ZE && ZE <= 1.0 + e &&
               XI + ET + ZE <= 1.0 + e;
      break;
    case Region::kTriangle:
      inside = -e <= XI && XI <= 1.0 + e && -e <= ET && ET <= 1.0 + e && -1.0 - e2 <= ZE && ZE <= 1.0 + e2 &&
               XI + ET <= 1.0 + e;
      break;
    case Region::kBrick:
      inside =
          -1.0 - e2 <= XI && XI <= 1.0 + e2 && -1.0 - e2 <= ET && ET <= 1.0 + e2 && -1.0 - e2 <= ZE && ZE <= 1.0 + e2;
      break;
    case Region::kLine:
      // Across the axis the point must lie practically on the line: with EPSPND = 0.01, XI may
      // reach 1.02 but ET and ZE must stay within 0.02 of zero.
      inside = -1.0 - e2 <= XI && XI <= 1.0 + e2 && -e2 <= ET && ET <= e2 && -e2 <= ZE && ZE <= e2;
      break;
    case Region::kUnknown:
      // This branch writes its lines whatever IPSW is, and returns before IERR would be set to 0
      // below.
      IERR = -1;
      geom::Write(IW, "(///,' *** ERROR RETURN FROM CHCK30 ***')");
      geom::Write(IW, "(/,'     ERROR FLAG =',I4)", IERR);
      LeavingChck30(IW, IEL, IELTYP, false);
      return;
  }
  IERR = 0;
  LMATCH = inside;
  if (IPSW >= 2) LeavingChck30(IW, IEL, IELTYP, LMATCH);
}

void PRMA30(const double* A, int M, int N, int IW) {
  const geom::ColMajor<const double> a{A, M};
  for (int j1 = 1; j1 <= N; j1 += 6) {
    // The last block may be narrower: N = 8 gives columns 1 to 6, then 7 to 8. With N = 0 nothing
    // is printed.
    const int j2 = std::min(j1 + 5, N);
    std::vector<FormatValue> numbers;
    for (int j = j1; j <= j2; ++j) numbers.emplace_back(static_cast<std::int32_t>(j));
    geom::WriteList(IW, "(/,6I21)", numbers);
    for (int i = 1; i <= M; ++i) {
      std::vector<FormatValue> row{FormatValue(static_cast<std::int32_t>(i))};
      for (int j = j1; j <= j2; ++j) row.emplace_back(a(i, j));
      geom::WriteList(IW, "(I5,1P6E21.13)", row);
    }
  }
}

void PRMN30(const double* A, int M, int N, int MATNO) {
  const int unit = State().matrixUnit;
  const geom::ColMajor<const double> a{A, M};
  geom::Write(unit, "('    MATRIX NUMBER   ',I5)", MATNO);
  for (int j1 = 1; j1 <= N; j1 += 9) {
    const int j2 = std::min(j1 + 8, N);
    // Writes a line holding just the character 0, the classic Fortran carriage control for double
    // spacing.
    geom::Write(unit, "('0')");
    std::vector<FormatValue> numbers;
    for (int j = j1; j <= j2; ++j) numbers.emplace_back(static_cast<std::int32_t>(j));
    geom::WriteList(unit, "(5X,9I13)", numbers);
    for (int i = 1; i <= M; ++i) {
      std::vector<FormatValue> row{FormatValue(static_cast<std::int32_t>(i))};
      for (int j = j1; j <= j2; ++j) row.emplace_back(a(i, j));
      geom::WriteList(unit, "(I6,3X,1P9E13.5)", row);
    }
  }
}

void SetMatrixTraceUnit(int unit) { State().matrixUnit = unit; }
// The constants are left alone, so CONS30 keeps working after a reset without another INCO30.
void ResetGeometryState() {
  State().matrixUnit = kStandardOutputUnit;
  State().rightHanded = 0;
  State().formatFailures = 0;
}
int RightHandedTetrahedra() { return State().rightHanded; }
int MatrixTraceUnit() { return State().matrixUnit; }

namespace geom {

// Returns a reference so that other parts of the library can update the count in place.
int& RightHandedCount() { return State().rightHanded; }
int FormatFailures() { return State().formatFailures; }

// Formats into one buffer, then sends the text on line by line. A format that does not compile is
// counted and leaves the length at 0, so one empty line is still written.
void WriteList(int unit, std::string_view format, std::span<const FormatValue> values) {
  int status = 0;
  const Format compiled = Format::Compile(format, status);
  std::array<char, 4096> buffer{};
  std::size_t length = 0;
  if (status == kFormatOk) status = FormatWrite(compiled, buffer, values, length);
  if (status != kFormatOk) ++State().formatFailures;
  std::string_view text(buffer.data(), length);
  while (true) {
    // One format can yield several records, each ended by a newline: "\nA" becomes an empty line
    // and then "A". The piece after the last newline is always written, even if empty.
    const std::size_t end = text.find('\n');
    UnitWriteLine(unit, text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

void Blank(int unit, int count) {
  for (int i = 0; i < count; ++i) UnitWriteLine(unit, std::string_view());
}

void Dashes(int unit) { UnitWriteLine(unit, " " + std::string(100, '-')); }

// Builds a format at run time: text A'B with count 3 and edit E12.4 gives ('A''B',3(E12.4)).
void WriteArray(int unit, std::string_view text, const double* array, int count, std::string_view edit) {
  std::string format = "('";
  for (char c : text) {
    format += c;
    // A quote inside a quoted format string must be doubled, or it would end the literal early.
    if (c == '\'') format += '\'';
  }
  format += '\'';
  // With no values the repeat group is left out, as a repeat count of 0 is not valid in a format.
  if (count > 0) format += "," + std::to_string(count) + "(" + std::string(edit) + ")";
  format += ')';
  std::vector<FormatValue> values;
  for (int i = 0; i < count; ++i) values.emplace_back(array[i]);
  WriteList(unit, format, values);
}

// Stores the signed cofactor of a(i, j) at cof(i, j), not transposed, and returns the determinant
// by expansion along row 1. The two arrays must not overlap, since a is still read while cof is
// written.
double Cofactors3(const double* a, double* cof) {
  const ColMajor<const double> m{a, 3};
  const ColMajor<double> c{cof, 3};
  c(1, 1) = m(2, 2) * m(3, 3) - m(2, 3) * m(3, 2);
  c(1, 2) = -(m(2, 1) * m(3, 3) - m(2, 3) * m(3, 1));
  c(1, 3) = m(2, 1) * m(3, 2) - m(2, 2) * m(3, 1);
  c(2, 1) = -(m(1, 2) * m(3, 3) - m(1, 3) * m(3, 2));
  c(2, 2) = m(1, 1) * m(3, 3) - m(1, 3) * m(3, 1);
  c(2, 3) = -(m(1, 1) * m(3, 2) - m(1, 2) * m(3, 1));
  c(3, 1) = m(1, 2) * m(2, 3) - m(1, 3) * m(2, 2);
  c(3, 2) = -(m(1, 1) * m(2, 3) - m(1, 3) * m(2, 1));
  c(3, 3) = m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1);
  return m(1, 1) * c(1, 1) + m(1, 2) * c(1, 2) + m(1, 3) * c(1, 3);
}

// The inverse is the transposed cofactor matrix over the determinant d, which the caller must have
// checked against zero. Working in place would fail: r(1, 2) would overwrite c(1, 2) before r(2,
// 1) reads it.
void InverseFromCofactors3(const double* cof, double d, double* inv) {
  const ColMajor<const double> c{cof, 3};
  const ColMajor<double> r{inv, 3};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) r(i, j) = c(j, i) / d;
}

double Cofactors4(const double* a, double* cof) {
  const ColMajor<const double> m{a, 4};
  const ColMajor<double> c{cof, 4};
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 4; ++j) {
      std::array<double, 9> minor{};
      int col = 0;
      for (int jj = 1; jj <= 4; ++jj) {
        if (jj == j) continue;
        int row = 0;
        for (int ii = 1; ii <= 4; ++ii) {
          if (ii == i) continue;
          // Packs the rows and columns that remain into a 3 by 3 matrix stored by columns. For i =
          // 2, j = 3, element (4, 2) lands at row 2, col 1, which is index 5.
          minor[static_cast<std::size_t>(row + 3 * col)] = m(ii, jj);
          ++row;
        }
        ++col;
      }
      // Just the determinant of the minor is wanted here; its own cofactors are discarded.
      std::array<double, 9> unused{};
      const double det = Cofactors3(minor.data(), unused.data());
      c(i, j) = ((i + j) % 2 == 0) ? det : -det;
    }
  }
  return m(1, 1) * c(1, 1) + m(1, 2) * c(1, 2) + m(1, 3) * c(1, 3) + m(1, 4) * c(1, 4);
}

// D1MACH(4) is the relative spacing of doubles, so the bound is about 2.2e-14. It is absolute and
// does not scale with the size of the element.
double ZeroBound() { return 100.0 * D1MACH(4); }

// The result must not share storage with a or b, because c[0] is written before a[0] and b[0] are
// read.
void Cross(const double* a, const double* b, double* c) {
  c[0] = a[1] * b[2] - a[2] * b[1];
  c[1] = a[2] * b[0] - a[0] * b[2];
  c[2] = a[0] * b[1] - a[1] * b[0];
}

double Norm(const double* a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

}  // namespace geom

}  // namespace korvel
