// Corner and through-direction matrices of an element's stress points and
// their application to stress blocks and coordinates.
#include "hotspot/extrap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/numerics/luinverse.h"
#include "foundation/numerics/matvec.h"
#include "resfile/records/element_type.h"
#include "resfile/records/eltypes.h"
#include "resfile/records/gres.h"
#include "resfile/records/status.h"
#include "resfile/records/toolkit.h"

namespace korvel {

namespace {

// Room for a stress point definition: nine words, the grid (four words a
// point) and a transformation per point, with the room the record layer's
// routines give it.
constexpr int kDefinitionWords = 1100;
// KVEXTM reads three leading words, then the NOK, NOJ and NOI grid coordinates one after another,
// so this must hold 3 + NOK + NOJ + NOI words.
constexpr int kCoordinateWords = 100;

// Records carry integers as reals. Rounding to the nearest keeps a stored 2.9999 at 3, where a
// plain cast would give 2.
int Rounded(float x) { return static_cast<int>(std::lround(x)); }

// Field N (1-based) of a record, 0 beyond the words delivered.
float Field(const std::vector<float>& record, int nwg, int n) {
  // Both limits are needed: the delivered count nwg says which words are valid, the buffer size
  // keeps a larger count from indexing past the end.
  if (n < 1 || n > nwg || n > static_cast<int>(record.size())) return 0.0f;
  return record[static_cast<std::size_t>(n - 1)];
}

// None stands for types or faces without a through direction: KVEXPM then builds a unit matrix,
// while GridLines still walks along K.
enum class Direction { I, J, K, None };

// The natural direction along which the through-direction matrix works for
// type IELTYP and face IFACE.
Direction ThroughDirection(int IELTYP, int IFACE) {
  switch (IELTYP) {
    case kSolidBrick20:
      if (IFACE == 1 || IFACE == 2) return Direction::I;
      if (IFACE == 3 || IFACE == 4) return Direction::J;
      return Direction::K;
    case kSolidBrick8:
      if (IFACE == 3 || IFACE == 5) return Direction::I;
      if (IFACE == 2 || IFACE == 4) return Direction::J;
      return Direction::K;
    case kSolidPrism15:
    case kSolidPrism6: return IFACE == 4 || IFACE == 5 ? Direction::K : Direction::None;
    case kSolidTetrahedron10:
    case kSolidTetrahedron4: return Direction::None;
    default: return Direction::K;
  }
}

// Entries within the tolerance of 0, +-1 or +-0.5 become exactly that.
void Clean(std::span<float> m) {
  // Removes the rounding left by the inversion, for example 0.99996 becomes 1 and -0.00003 becomes
  // 0. Other weights, such as 0.25 or 1.5, pass unchanged.
  constexpr float kTol = 1.0e-4f;
  for (float& x : m) {
    const float a = std::fabs(x);
    if (a < kTol) {
      x = 0.0f;
    } else if (std::fabs(a - 1.0f) < kTol) {
      x = std::copysign(1.0f, x);
    } else if (std::fabs(a - 0.5f) < kTol) {
      x = std::copysign(0.5f, x);
    }
  }
}

// Every corner takes the value of the first selected point.
void FirstPointEverywhere(std::span<float> exmat, int n) {
  // Matrices are stored by columns, so the first n words are column 1. With ones there and zeros
  // elsewhere, the product gives each corner 1.0 times the first gathered value.
  std::fill(exmat.begin(), exmat.begin() + n * n, 0.0f);
  for (int r = 0; r < n; ++r) exmat[static_cast<std::size_t>(r)] = 1.0f;
}

// EXMAT = P A^-1 (N x N, rows of A and P the monomials at the selected
// points and at the corners, given row by row), cleaned. False when A is
// singular (EXMAT then unwritten).
bool CornerProduct(const std::vector<std::vector<float>>& aRows, const std::vector<std::vector<float>>& pRows,
                   std::span<float> exmat) {
  // The values at the points are s = A c with c the polynomial coefficients, so c = A^-1 s, and
  // the corner values are P c = (P A^-1) s. The monomials may stand in any order as long as A and
  // P use the same one.
  const int n = static_cast<int>(aRows.size());
  std::vector<float> a(static_cast<std::size_t>(n * n)), p(a.size()), ainv(a.size(), 0.0f);
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      // The rows come as vectors but LINEQS and RMMULT work on column storage, hence row r, column
      // c at r + c n.
      a[static_cast<std::size_t>(r + c * n)] = aRows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      p[static_cast<std::size_t>(r + c * n)] = pRows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    }
  std::vector<float> work(static_cast<std::size_t>(n * (n + 2)));
  std::vector<std::int32_t> ipiv(static_cast<std::size_t>(n));
  int ierr = 0;
  LINEQS(a.data(), n, ainv.data(), work.data(), ipiv.data(), ierr);
  // Leaving before the product keeps exmat untouched, so that the caller can put its own fallback
  // matrix there.
  if (ierr != 0) return false;
  RMMULT(p.data(), ainv.data(), exmat.data(), n, n, n);
  Clean(exmat.first(static_cast<std::size_t>(n * n)));
  return true;
}

void Unit(std::span<float> m, int n) { RMIDEN(m.data(), n, n); }

// Weights of the straight line through two points, evaluated at -1 and +1. Only the distance d
// enters, which presumes points placed symmetrically about 0. For -0.5 and 0.5, d = 1 and f = 1,
// giving weights 1.5 and -0.5; for -1 and 1, f = 0.5 gives the unit matrix.
void BuildThroughMatrix(std::span<const float, 2> range, std::span<float, 4> THKMAT) {
  const float d = range[1] - range[0];
  // A direction with one point has equal first and last coordinates. The unit matrix then leaves
  // its value as it is and avoids the division by zero.
  if (std::fabs(d) < 1.0e-16f) {
    Unit(THKMAT, 2);
    return;
  }
  const float f = 1.0f / d;
  THKMAT[0] = 0.5f + f;
  THKMAT[1] = 0.5f - f;
  THKMAT[2] = 0.5f - f;
  THKMAT[3] = 0.5f + f;
}

// GridAt is used with indices from 1 up to these counts, so the check has to come before any look
// into the grid.
bool ValidCounts(int NOK, int NOJ, int NOI) {
  return NOK >= 1 && NOK <= kGridSide && NOJ >= 1 && NOJ <= kGridSide && NOI >= 1 && NOI <= kGridSide;
}

// The first and last point of every grid line along the direction of
// IELTYP and IFACE (K where the type has none), as (first, last) pairs.
std::vector<std::array<int, 2>> GridLines(int IELTYP, int IFACE, const StressPointGrid& IJK, int NOK, int NOJ,
                                          int NOI) {
  // A direction with a single point yields pairs with first equal to last. KVEXTM then also gets
  // equal coordinates for it, so the matrix applied to such a pair is the unit matrix.
  std::vector<std::array<int, 2>> lines;
  // An empty list makes KVTHST and KVTHCO do nothing, with STATUS still 0.
  if (!ValidCounts(NOK, NOJ, NOI)) return lines;
  switch (ThroughDirection(IELTYP, IFACE)) {
    case Direction::I:
      for (int j = 1; j <= NOJ; ++j)
        for (int k = 1; k <= NOK; ++k) lines.push_back({IJK[GridAt(k, j, 1)], IJK[GridAt(k, j, NOI)]});
      break;
    case Direction::J:
      for (int i = 1; i <= NOI; ++i)
        for (int k = 1; k <= NOK; ++k) lines.push_back({IJK[GridAt(k, 1, i)], IJK[GridAt(k, NOJ, i)]});
      break;
    case Direction::K:
    case Direction::None:
      for (int i = 1; i <= NOI; ++i)
        for (int j = 1; j <= NOJ; ++j) lines.push_back({IJK[GridAt(1, j, i)], IJK[GridAt(NOK, j, i)]});
      break;
  }
  return lines;
}

void ReportDefinitionRead(std::string_view group, int IELNO, int ISPALT, const int* coordRef, int STATUS) {
  MSGPUT("ERROR READING $$$$$$$$ FAILED IN S/R KVEXTM.");
  MSGCHR(group);
  MSGPUT("INTERNAL ELEMENT NUMBER              = $$$$$$ ");
  MSGINT(IELNO);
  MSGPUT("STRESS POINT ALTERNATIVE             = $$$$$$ ");
  MSGINT(ISPALT);
  // The coordinate reference is passed only when the coordinate record failed; for failures of the
  // definition itself this line is left out.
  if (coordRef != nullptr) {
    MSGPUT("INTERNAL COORD. SYSTEM REFERENCE     = $$$$$$ ");
    MSGINT(*coordRef);
  }
  MSGPUT("LEAVING S/R KVEXTM WITH ERROR STATUS = $$$$$$ ");
  MSGINT(STATUS);
  MSGUSE(2);
}

// A record read counts as delivered only when it is whole and was found.
bool Delivered(int status) { return status == 0 || status == kRecMoreWithSameId || status == kRecLastWithSameId; }

}  // namespace

// Starts from the node count and reduces it for types with nodes besides the corners: an 8-node
// plane element gives 4, a 6-node one 3, the 15-node prism 6, and a one-dimensional element 2
// whatever its node count. Returns 0 whenever STATUS is not 0.
int CornerCount(int IELTYP, int& STATUS) {
  int ndim = 0, nnod = 0;
  ELTCHK(IELTYP, STATUS);
  if (STATUS != 0) return 0;
  ELDIMN(IELTYP, ndim, STATUS);
  if (STATUS != 0) return 0;
  ELNNOD(IELTYP, nnod, STATUS);
  if (STATUS != 0) return 0;
  int ncorn = nnod;
  if (ndim == 1) ncorn = 2;
  if (ndim == 2 && nnod == 8) ncorn = 4;
  if (ndim == 2 && nnod == 6) ncorn = 3;
  if (IELTYP == kSolidBrick20 || IELTYP == 36 || IELTYP == 37 || IELTYP == 38) ncorn = 8;
  if (IELTYP == kSolidPrism15) ncorn = 6;
  if (IELTYP == kSolidTetrahedron10) ncorn = 4;
  // KVCNST and KVCNCO gather into arrays of kMaxCorners values, so a larger count must not get
  // through.
  if (ncorn < 1 || ncorn > kMaxCorners) {
    STATUS = -1;
    return 0;
  }
  return ncorn;
}

void KVXQUA(std::span<const float, 2> IRANGE, std::span<const float, 2> JRANGE, std::span<float, 16> EXMAT) {
  std::vector<std::vector<float>> a, p;
  for (int jj = 0; jj < 2; ++jj)
    for (int ii = 0; ii < 2; ++ii) {
      const float x = IRANGE[static_cast<std::size_t>(ii)], y = JRANGE[static_cast<std::size_t>(jj)];
      a.push_back({x * y, x, y, 1.0f});
      const float cx = ii == 0 ? -1.0f : 1.0f, cy = jj == 0 ? -1.0f : 1.0f;
      p.push_back({cx * cy, cx, cy, 1.0f});
    }
  if (!CornerProduct(a, p, EXMAT)) FirstPointEverywhere(EXMAT, 4);
}

// The points are (X1, Y1), (X1, Y2) and (X2, Y3), two on one edge and one opposite, and they go to
// the corners (-1, 1), (-1, -1) and (1, 0). A singular layout gives the unit matrix here, so each
// corner keeps its own point's value.
void KVXTRI(std::span<const float, 3> X, std::span<const float, 3> Y, std::span<float, 9> EXMAT) {
  const std::vector<std::vector<float>> a = {{X[0], Y[0], 1.0f}, {X[0], Y[1], 1.0f}, {X[1], Y[2], 1.0f}};
  const std::vector<std::vector<float>> p = {{-1.0f, 1.0f, 1.0f}, {-1.0f, -1.0f, 1.0f}, {1.0f, 0.0f, 1.0f}};
  if (!CornerProduct(a, p, EXMAT)) Unit(EXMAT, 3);
}

// The trilinear form of KVXQUA, with K slowest: the four points of the first K layer come first,
// then those of the last. Equal coordinates in any one range make A singular, and then all eight
// corners, in both layers, take the first point's value.
void KVXHEX(std::span<const float, 2> IRANGE, std::span<const float, 2> JRANGE, std::span<const float, 2> KRANGE,
            std::span<float, 64> EXMAT) {
  std::vector<std::vector<float>> a, p;
  for (int kk = 0; kk < 2; ++kk)
    for (int jj = 0; jj < 2; ++jj)
      for (int ii = 0; ii < 2; ++ii) {
        const float x = IRANGE[static_cast<std::size_t>(ii)], y = JRANGE[static_cast<std::size_t>(jj)],
                    z = KRANGE[static_cast<std::size_t>(kk)];
        a.push_back({x * y * z, x * y, y * z, x * z, x, y, z, 1.0f});
        const float cx = ii == 0 ? -1.0f : 1.0f, cy = jj == 0 ? -1.0f : 1.0f, cz = kk == 0 ? -1.0f : 1.0f;
        p.push_back({cx * cy * cz, cx * cy, cy * cz, cx * cz, cx, cy, cz, 1.0f});
      }
  if (!CornerProduct(a, p, EXMAT)) FirstPointEverywhere(EXMAT, 8);
}

// The plane of KVXTRI combined with a linear variation along Z: six terms for three points in each
// of two layers, the first layer's three before the second's, as KVSPCN lists them.
void KVXPRI(std::span<const float, 3> X, std::span<const float, 3> Y, std::span<const float, 2> Z,
            std::span<float, 36> EXMAT) {
  const std::array<std::array<float, 2>, 3> inPlane = {{{X[0], Y[0]}, {X[0], Y[1]}, {X[1], Y[2]}}};
  const std::array<std::array<float, 2>, 3> corners = {{{-1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, 0.0f}}};
  std::vector<std::vector<float>> a, p;
  for (int kk = 0; kk < 2; ++kk)
    for (int m = 0; m < 3; ++m) {
      const float x = inPlane[static_cast<std::size_t>(m)][0], y = inPlane[static_cast<std::size_t>(m)][1];
      const float z = Z[static_cast<std::size_t>(kk)];
      a.push_back({x * z, y * z, x, y, z, 1.0f});
      const float cx = corners[static_cast<std::size_t>(m)][0], cy = corners[static_cast<std::size_t>(m)][1];
      const float cz = kk == 0 ? -1.0f : 1.0f;
      p.push_back({cx * cz, cy * cz, cx, cy, cz, 1.0f});
    }
  if (!CornerProduct(a, p, EXMAT)) FirstPointEverywhere(EXMAT, 6);
}

void KVEXPM(int IELTYP, int NDIM, int NNOD, int NOK, int NOJ, int NOI, std::span<const float, 2> IRANGE,
            std::span<const float, 2> JRANGE, std::span<const float, 2> KRANGE, int IFACE,
            std::span<float, kCornerMatrixWords> EXMAT, std::span<float, 4> THKMAT, int& STATUS) {
  STATUS = 0;
  (void)NOK;
  // Two equal coordinates, so that BuildThroughMatrix returns the unit matrix.
  const std::array<float, 2> none = {1.0f, 1.0f};
  switch (ThroughDirection(IELTYP, IFACE)) {
    case Direction::I: BuildThroughMatrix(IRANGE, THKMAT); break;
    case Direction::J: BuildThroughMatrix(JRANGE, THKMAT); break;
    case Direction::K: BuildThroughMatrix(KRANGE, THKMAT); break;
    case Direction::None: BuildThroughMatrix(none, THKMAT); break;
  }
  // One point in the plane of the element cannot carry a gradient there, whatever the number of
  // points along K.
  const bool single = NOI == 1 && NOJ == 1;
  if (NDIM == 2) {
    if (NNOD == 4 || NNOD == 8 || NNOD == 9) {
      if (single) {
        FirstPointEverywhere(EXMAT, 4);
      } else {
        KVXQUA(IRANGE, JRANGE, EXMAT.first<16>());
      }
    } else {
      // The triangle's X runs along J and its Y against I. The third point lies midway along I,
      // hence Y = 0, which matches the place (NOJ, i2) chosen by KVSPCN.
      const std::array<float, 3> x = {JRANGE[0], JRANGE[1], 0.0f}, y = {-IRANGE[0], -IRANGE[1], 0.0f};
      if (single) {
        FirstPointEverywhere(EXMAT, 3);
      } else {
        KVXTRI(x, y, EXMAT.first<9>());
      }
    }
    // For two-dimensional types the matrix covers one layer only; KVCNST and KVCNCO apply it to
    // each of their NLAYER layers.
    return;
  }
  // One-dimensional types get THKMAT but leave EXMAT unwritten, with STATUS 0.
  if (NDIM != 3) return;
  if (NNOD == 4 || NNOD == 10) {
    // No coordinates are passed for the tetrahedra, so the ranges have no influence on their
    // corner matrix.
    VKTFIL(EXMAT.first<16>());
  } else if (NNOD == 6 || NNOD == 15) {
    std::array<float, 3> x = {JRANGE[0], JRANGE[1], 0.0f}, y = {-IRANGE[0], -IRANGE[1], 0.0f};
    std::array<float, 2> z = {KRANGE[0], KRANGE[1]};
    // With one point in the plane, the three places of a layer are the same point. Any regular
    // layout then serves, because the weights of a corner add up to 1: for these coordinates the
    // first corner has 1.75, -0.25 and -0.5, which returns the common value. Real, coinciding
    // coordinates would make A singular and lose the variation along K.
    if (single) {
      x = {-0.5f, 0.5f, 0.0f};
      y = {0.5f, -0.5f, 0.0f};
    }
    // The same device along K: both layers are then the same points, and distinct coordinates keep
    // A regular.
    if (NOK == 1) z = {-0.5f, 0.5f};
    KVXPRI(x, y, z, EXMAT.first<36>());
  } else if (NNOD == 8 || NNOD == 20) {
    KVXHEX(IRANGE, JRANGE, KRANGE, EXMAT);
  }
}

// Reads the stress point definition, follows its reference to the coordinate record, and hands the
// end coordinates of the three directions to KVEXPM. STATUS 1 means that there are no definitions
// at all; that case and a negative status of the first query return without a message, while later
// read and check failures are reported.
void KVEXTM(int IELNO, int ISPALT, int IFACE, int NOK, int NOJ, int NOI, std::span<float, kCornerMatrixWords> EXMAT,
            std::span<float, 4> THKMAT, int& STATUS) {
  std::int32_t count = 0, nref = 0;
  std::array<std::int32_t, 3> sizes{};
  GNRC73("RDPOINTS", count, sizes, nref, STATUS);
  if (STATUS < 0) return;
  if (count < 1) {
    STATUS = 1;
    return;
  }
  STATUS = 0;
  std::vector<float> record(kDefinitionWords, 0.0f);
  std::int32_t nwg = 0;
  // The alternative comes before the element number in the reference.
  const std::array<std::int32_t, 2> iref = {ISPALT, IELNO};
  GRES73("RDPOINTS", nwg, iref, 2, record, kDefinitionWords, STATUS);
  if (!Delivered(STATUS)) {
    ReportDefinitionRead("RDPOINTS", IELNO, ISPALT, nullptr, STATUS);
    return;
  }
  // Delivered also accepts the statuses for further records with the same reference; without this
  // reset they would reach the caller as failures.
  STATUS = 0;
  int coordRef = Rounded(Field(record, nwg, 4));
  const int type = Rounded(Field(record, nwg, 5));
  const int nsp = Rounded(Field(record, nwg, 6));
  const int nsptra = Rounded(Field(record, nwg, 8));
  // Accepted are no transformation, a single one, or one for each stress point.
  if (nsptra != nsp && nsptra != 0 && nsptra != 1) {
    STATUS = -1;
    MSGPUT("ERROR DETECTED IN S/R CRAXPM:,  IELNO = $$$$$$");
    MSGINT(IELNO);
    MSGPUT("ISPALT = $$$$$$, NOK = $$$$$$,  NOJ    = $$$$$$");
    MSGINT(ISPALT);
    MSGINT(NOK);
    MSGINT(NOJ);
    MSGPUT("NOI    = $$$$$$, NSP = $$$$$$,  NSPTRA = $$$$$$");
    MSGINT(NOI);
    MSGINT(nsp);
    MSGINT(nsptra);
    MSGPUT("LEAVING S/R CRAXPM WITH ERROR   STATUS = $$$$$$");
    MSGINT(STATUS);
    MSGUSE(2);
    ReportDefinitionRead("RDPOINTS", IELNO, ISPALT, nullptr, STATUS);
    return;
  }
  if (!ValidCounts(NOK, NOJ, NOI)) {
    STATUS = -2;
    ReportDefinitionRead("RDPOINTS", IELNO, ISPALT, nullptr, STATUS);
    return;
  }
  std::vector<float> coords(kCoordinateWords, 0.0f);
  const std::array<std::int32_t, 1> cref = {coordRef};
  // nwg is overwritten here, so the fields of the definition must have been taken before this
  // read.
  GRES73("RDIELCOR", nwg, cref, 1, coords, kCoordinateWords, STATUS);
  // Only status 0 is accepted for this record, and a short one is refused because Field would
  // return 0 for missing coordinates. Counts of 2, 2 and 2 need 9 words.
  if (STATUS == 0 && nwg < 3 + NOK + NOJ + NOI) STATUS = -2;
  if (STATUS != 0) {
    ReportDefinitionRead("RDIELCOR", IELNO, ISPALT, &coordRef, STATUS);
    return;
  }
  const std::array<float, 2> krange = {Field(coords, nwg, 4), Field(coords, nwg, 3 + NOK)};
  const std::array<float, 2> jrange = {Field(coords, nwg, 4 + NOK), Field(coords, nwg, 3 + NOK + NOJ)};
  const std::array<float, 2> irange = {Field(coords, nwg, 4 + NOK + NOJ), Field(coords, nwg, 3 + NOK + NOJ + NOI)};
  int nnod = 0, ndim = 0, ierr = 0;
  ELNNOD(type, nnod, ierr);
  ELDIMN(type, ndim, ierr);
  KVEXPM(type, ndim, nnod, NOK, NOJ, NOI, irange, jrange, krange, IFACE, EXMAT, THKMAT, STATUS);
}

// Picks the points that carry the corners, in the order the corner matrices expect. The counts
// come as NOI, NOJ, NOK, the reverse of the other routines here, and swapping them would compile
// without complaint.
void KVSPCN(int IELTYP, const StressPointGrid& IJK, int NOI, int NOJ, int NOK, std::span<std::int32_t, 8> LIST,
            int& NLIST) {
  // NLIST stays -1 on every early return, which makes KVCNST and KVCNCO leave without changing
  // anything.
  NLIST = -1;
  int ndim = 0, nnod = 0, ierr = 0;
  ELDIMN(IELTYP, ndim, ierr);
  if (ierr != 0 || !ValidCounts(NOK, NOJ, NOI)) return;
  ELNNOD(IELTYP, nnod, ierr);
  std::vector<std::array<int, 3>> at;  // (k, j, i) of each selected point
  // The middle place by integer division: 3 points give 2, 1 gives 1, and 2 give 2, the last one.
  const int i2 = NOI / 2 + 1, j2 = NOJ / 2 + 1;
  if (ndim == 1) {
    at = {{1, 1, 1}, {1, 1, NOI}};
  } else if (ndim == 2) {
    // With NOK = 1 both passes choose the same points, so the list keeps its full length and holds
    // each of them twice.
    for (int k : {1, NOK}) {
      if (nnod == 4 || nnod == 8) {
        at.insert(at.end(), {{k, 1, 1}, {k, 1, NOI}, {k, NOJ, 1}, {k, NOJ, NOI}});
      } else if (nnod == 3 || nnod == 6) {
        at.insert(at.end(), {{k, 1, 1}, {k, 1, NOI}, {k, NOJ, i2}});
      } else {
        return;
      }
    }
  } else if (ndim == 3) {
    if (IELTYP == kSolidBrick20 || IELTYP == kSolidBrick8 || IELTYP == 36 || IELTYP == 37 || IELTYP == 38) {
      for (int k : {1, NOK}) at.insert(at.end(), {{k, 1, 1}, {k, 1, NOI}, {k, NOJ, 1}, {k, NOJ, NOI}});
    } else if (IELTYP == kSolidPrism15 || IELTYP == kSolidPrism6) {
      for (int k : {1, NOK}) at.insert(at.end(), {{k, 1, 1}, {k, 1, NOI}, {k, NOJ, i2}});
    } else if (IELTYP == kSolidTetrahedron10 || IELTYP == kSolidTetrahedron4) {
      at = {{1, 1, 1}, {1, 1, NOI}, {1, NOJ, i2}, {NOK, j2, i2}};
    } else {
      return;
    }
  } else {
    return;
  }
  for (std::size_t n = 0; n < at.size(); ++n) LIST[n] = IJK[GridAt(at[n][0], at[n][1], at[n][2])];
  NLIST = static_cast<int>(at.size());
}

// Corner extrapolation of a value block: IN and OUT start directly with the first point's values,
// unlike IN of KVTHST, which has the five header words. Arguments that do not fit together return
// with STATUS 0 and OUT unwritten, so a caller cannot tell that from STATUS alone.
void KVCNST(int IELTYP, int NCOMP, int ICMPLX, int NLAYER, int NLIST, std::span<const std::int32_t> LIST,
            std::span<const float> EXMAT, int NF, std::span<const float> IN, std::span<float> OUT, int& STATUS) {
  STATUS = 0;
  const int ncorn = CornerCount(IELTYP, STATUS);
  if (STATUS != 0) return;
  const int nval = ICMPLX + 1;
  if (NLAYER < 1 || NCOMP < 1 || nval < 1) return;
  const int block = NCOMP * nval;
  const int used = NLAYER * ncorn;
  if (NF < 0 || used > NLIST || used > static_cast<int>(LIST.size()) ||
      static_cast<std::size_t>(ncorn * ncorn) > EXMAT.size() || static_cast<std::size_t>(NF) > IN.size() ||
      static_cast<std::size_t>(NF) > OUT.size())
    return;
  // The whole list is checked, also entries beyond those used, because one point number below 1
  // means the selection cannot be relied on.
  for (int n = 0; n < NLIST && n < static_cast<int>(LIST.size()); ++n)
    if (LIST[static_cast<std::size_t>(n)] < 1) return;
  // Point p ends at word p times block: with six real components, point 8 needs NF of at least 48.
  for (int n = 0; n < used; ++n)
    if (LIST[static_cast<std::size_t>(n)] * block > NF) return;
  // Points that carry no corner keep their input values; only the listed ones are overwritten
  // below.
  std::copy(IN.begin(), IN.begin() + NF, OUT.begin());
  std::array<float, kMaxCorners> gathered{}, corners{};
  for (int layer = 0; layer < NLAYER; ++layer) {
    for (int v = 1; v <= nval; ++v) {
      for (int c = 1; c <= NCOMP; ++c) {
        for (int m = 0; m < ncorn; ++m) {
          const int p = LIST[static_cast<std::size_t>(layer * ncorn + m)];
          // Component by component, value by value: for six real components, point 3 and component
          // 2 are at index 2 x 6 + 1 = 13.
          gathered[static_cast<std::size_t>(m)] =
              IN[static_cast<std::size_t>((p - 1) * block + (c - 1) * nval + v - 1)];
        }
        RMMULT(EXMAT.data(), gathered.data(), corners.data(), ncorn, ncorn, 1);
        for (int m = 0; m < ncorn; ++m) {
          // A corner's value is stored at the stress point that carries it, so the block keeps its
          // layout.
          const int p = LIST[static_cast<std::size_t>(layer * ncorn + m)];
          OUT[static_cast<std::size_t>((p - 1) * block + (c - 1) * nval + v - 1)] =
              corners[static_cast<std::size_t>(m)];
        }
      }
    }
  }
}

// Extrapolates along the grid lines to the two faces. IN is a full record with its five header
// words, OUT a block without them. THKMAT must have been built for the same IELTYP and IFACE,
// since GridLines picks the lines by them. Only the end points of the lines are written; other
// points in OUT keep what they held.
void KVTHST(int IELTYP, int NCOMP, int ICMPLX, int IFACE, int NOK, int NOJ, int NOI, std::span<const float, 4> THKMAT,
            int NFIELD, std::span<const float> IN, const StressPointGrid& IJK, std::span<float> OUT, int& STATUS) {
  STATUS = 0;
  const int nval = ICMPLX + 1;
  if (NCOMP < 1 || nval < 1 || NFIELD < 5) return;
  const int block = NCOMP * nval;
  // The smallest of the three limits counts. Signed arithmetic lets a record shorter than its
  // header give a negative number, which then rules out every point, where unsigned sizes would
  // wrap to a huge one.
  const long words =
      std::min<long>({static_cast<long>(NFIELD) - 5, static_cast<long>(IN.size()) - 5, static_cast<long>(OUT.size())});
  for (const auto& [first, last] : GridLines(IELTYP, IFACE, IJK, NOK, NOJ, NOI)) {
    if (first < 1 || last < 1) continue;
    if (static_cast<long>(first) * block > words || static_cast<long>(last) * block > words) continue;
    for (int c = 1; c <= NCOMP; ++c)
      for (int v = 1; v <= nval; ++v) {
        const std::size_t at1 = static_cast<std::size_t>((first - 1) * block + (c - 1) * nval + v - 1);
        const std::size_t at2 = static_cast<std::size_t>((last - 1) * block + (c - 1) * nval + v - 1);
        const float x1 = IN[5 + at1], x2 = IN[5 + at2];
        // With the weights 1.5 and -0.5, values of 10 and 20 become 5 and 25 at the two faces.
        const float y1 = THKMAT[0] * x1 + THKMAT[2] * x2;
        const float y2 = THKMAT[1] * x1 + THKMAT[3] * x2;
        OUT[at1] = y1;
        OUT[at2] = y2;
      }
  }
}

// The corner extrapolation of KVCNST for three coordinates a point, but in place. Layers must
// therefore not share points: with NOK = 1 KVSPCN lists the same ones twice, and a second layer
// would extrapolate coordinates that were already moved.
void KVCNCO(int IELTYP, int NLAYER, int NLIST, std::span<const std::int32_t> LIST, std::span<const float> EXMAT,
            std::span<float> XYZ, int& STATUS) {
  STATUS = 0;
  const int ncorn = CornerCount(IELTYP, STATUS);
  if (STATUS != 0 || NLAYER < 1) return;
  const int used = NLAYER * ncorn;
  if (used > NLIST || used > static_cast<int>(LIST.size()) || static_cast<std::size_t>(ncorn * ncorn) > EXMAT.size())
    return;
  for (int n = 0; n < NLIST && n < static_cast<int>(LIST.size()); ++n)
    if (LIST[static_cast<std::size_t>(n)] < 1) return;
  for (int n = 0; n < used; ++n)
    if (static_cast<std::size_t>(LIST[static_cast<std::size_t>(n)]) * 3 > XYZ.size()) return;
  std::array<float, kMaxCorners> gathered{}, corners{};
  for (int layer = 0; layer < NLAYER; ++layer)
    for (int x = 0; x < 3; ++x) {
      // All corners of a layer are gathered before any is written back, since each result depends
      // on all the old values.
      for (int m = 0; m < ncorn; ++m) {
        const int p = LIST[static_cast<std::size_t>(layer * ncorn + m)];
        gathered[static_cast<std::size_t>(m)] = XYZ[static_cast<std::size_t>((p - 1) * 3 + x)];
      }
      RMMULT(EXMAT.data(), gathered.data(), corners.data(), ncorn, ncorn, 1);
      for (int m = 0; m < ncorn; ++m) {
        const int p = LIST[static_cast<std::size_t>(layer * ncorn + m)];
        XYZ[static_cast<std::size_t>((p - 1) * 3 + x)] = corners[static_cast<std::size_t>(m)];
      }
    }
}

// Moves the end points of the grid lines as KVTHST does with the stresses, so with the same
// THKMAT, type and face the positions belong to the extrapolated values.
void KVTHCO(int IELTYP, int IFACE, const StressPointGrid& IJK, int NOK, int NOJ, int NOI,
            std::span<const float, 4> THKMAT, std::span<float> XYZ, int& STATUS) {
  STATUS = 0;
  for (const auto& [first, last] : GridLines(IELTYP, IFACE, IJK, NOK, NOJ, NOI)) {
    if (first < 1 || last < 1) continue;
    if (static_cast<std::size_t>(first) * 3 > XYZ.size() || static_cast<std::size_t>(last) * 3 > XYZ.size()) continue;
    for (int x = 0; x < 3; ++x) {
      const std::size_t at1 = static_cast<std::size_t>((first - 1) * 3 + x);
      const std::size_t at2 = static_cast<std::size_t>((last - 1) * 3 + x);
      // Both old values are needed for both results, so they are saved before the first is
      // overwritten. End points at -0.5 and 0.5 move to -1 and 1 with the weights 1.5 and -0.5.
      const float x1 = XYZ[at1], x2 = XYZ[at2];
      XYZ[at1] = THKMAT[0] * x1 + THKMAT[2] * x2;
      XYZ[at2] = THKMAT[1] * x1 + THKMAT[3] * x2;
    }
  }
}

}  // namespace korvel
