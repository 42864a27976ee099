// Element forces at result points and between them.
#include "frame/forces.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/numerics/luinverse.h"
#include "foundation/numerics/matvec.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "frame/axes.h"
#include "frame/beamloads.h"
#include "frame/fields.h"
#include "frame/resrecord.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/checks.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "resfile/records/gres.h"
#include "resfile/records/records.h"

namespace korvel {

namespace {

std::size_t At(int i) { return static_cast<std::size_t>(i - 1); }

}  // namespace

// Solves the square system whose row i holds the powers of X(i), highest first, and multiplies its
// inverse by Y. X = -1, 0, 1 with Y = 1, 2, 5 gives COEF = 1, 2, 2, that is x*x + 2x + 2. Two
// equal X values make two equal rows, so no solution exists. COEF is written only on success.
void YXPFIT(int NDEG, std::span<const float> X, std::span<const float> Y, std::span<float> COEF, int& IERR) {
  if (NDEG > 5 || NDEG < 0) {
    IERR = -1;
    return;
  }
  const int n = NDEG + 1;
  std::array<float, 36> a{}, ainv{};
  std::array<float, 48> work{};
  std::array<int32_t, 6> ipiv{};
  // Filled by columns: the last column is the power 0, so it holds 1 in every row, for X = 0 as
  // well.
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j)
      a[static_cast<std::size_t>((i - 1) + (j - 1) * n)] = std::pow(X[At(i)], static_cast<float>(n - j));
  int ierr = 0;
  LINEQS(a.data(), n, ainv.data(), work.data(), ipiv.data(), ierr);
  if (ierr != 0) {
    IERR = -2;
    return;
  }
  RMZERO(ainv.data(), Y.data(), COEF.data(), n, n, 1);
  IERR = 0;
}

void YXPVAL(int NDEG, std::span<const float> COEF, int NX, std::span<const float> X, std::span<float> Y) {
  for (int i = 1; i <= NX; ++i) {
    float sum = 0.0f;
    for (int k = 1; k <= NDEG + 1; ++k) sum += COEF[At(k)] * std::pow(X[At(i)], static_cast<float>(NDEG + 1 - k));
    Y[At(i)] = sum;
  }
}

namespace {

// This order is also that of the output: components 1 to 3 and 4 to 6 are turned as two separate
// vectors in TurnForces.
constexpr int kForceCodes[6] = {1, 2, 3, 10, 11, 12};

// What YXGBLC keeps between calls; every record is keyed with its file.
struct ElementForcesState {
  int file = -1;
  // The force record in the buffer.
  int recFile = -1, recElem = 0, recIrs = 0, nw = 0;
  std::array<float, 100> rec{};
  // The result case whose result-case record was read last.
  int caseFile = -1, caseIrs = -1, cpx = -1;
  // 1 no element loads; 0 usable; otherwise the loads' failure.
  int loadFlag = -1;
  float elen = 0.0f, clen = 0.0f;
  std::array<float, 9> trans{};
  // 2000 is also the limit handed to YXELOD for both arrays; the two must change together.
  std::vector<float> pload = std::vector<float>(2000, 0.0f), dload = std::vector<float>(2000, 0.0f);
  // The result-point definition.
  int ptFile = -1, ptRef = 0, ptElem = 0, ptNw = 0, indicator = 0, m = 0;
  std::array<float, 50> points{};
  int icFile = -1, icRef = 0, nx = 0;
  std::array<float, 20> xi{};
  int fdFile = -1, fdRef = 0, nc = 0;
  // Place of each component of kForceCodes among those stored for a point, counted from 1; 0 when
  // the definition lacks it.
  std::array<int, 6> positions{-1, -1, -1, -1, -1, -1};
  std::array<float, 9> tt{};
  // The database path.
  int dbIrs = -1, dbCpx = -1;
};

ElementForcesState& ForceState() { return ModuleState<ElementForcesState, Lifetime::Model, ResetLayer::Frame>::Get(); }

int Read1(std::string_view type, int ref, std::span<float> rec, int& nw) { return YxReadRecord(type, ref, rec, nw); }

int Read2(std::string_view type, int a, int b, std::span<float> rec, int& nw) {
  const std::array<std::int32_t, 2> iref{a, b};
  std::int32_t n = 0, ierr = 0;
  GRES73(type, n, iref, 2, rec, static_cast<std::int32_t>(rec.size()), ierr);
  nw = n;
  return ierr;
}

// Tt = (T R)^T, all 3 by 3 by columns.
void Combined(std::span<const float> T, const float* R, std::array<float, 9>& tt) {
  std::array<float, 9> tr{};
  RMZERO(T.data(), R, tr.data(), 3, 3, 3);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) tt[static_cast<std::size_t>(i + 3 * j)] = tr[static_cast<std::size_t>(j + 3 * i)];
}

void Report(std::string_view line, int status, int element, int p, int file, int irs) {
  const ElementForcesState& s = ForceState();
  Chars<72> text;
  GERR73(status, text.span());
  MSGPUT(line);
  MSGPUT(text.view());
  MSGUSE(3);
  MSGPUT("Element $$$$$$$$ ");
  MSGPUT("Position $$ ");
  MSGPUT("Result file $$$$$$$$$.");
  MSGPUT("Result case $$$$$$$$$.");
  MSGINT(element);
  MSGINT(p);
  MSGINT(file);
  MSGINT(irs);
  MSGUSE(0);
  MSGPUT("Force component definition $$$$$$$$$.");
  MSGPUT("Result point distribution $$$$$$$$$.");
  MSGPUT("Internal coordinate $$$$$$$$$.");
  MSGINT(s.fdRef);
  MSGINT(s.ptRef);
  MSGINT(s.icRef);
  MSGUSE(0);
}

void NotMatching(int element, int p, float x) {
  MSGPUT("YXGBLC Result point not matching.");
  MSGPUT("Element $$$$$$$$ Position $$$$ coordinate $$$$$F$$$");
  MSGINT(element);
  MSGINT(p);
  MSGREA(x);
  MSGUSE(1);
}

// The polynomial through (X(j), Y(j)), j = 1..N, at x; false when no fit.
bool Fit(std::span<const float> X, std::span<const float> Y, int n, float x, float& value) {
  // Six coefficients suffice because YXPFIT refuses a degree above 5: seven points mean degree 6
  // and no fit. n = 0 is refused too, and value then stays as it was.
  std::array<float, 6> coef{};
  int ierr = 0;
  YXPFIT(n - 1, X, Y, coef, ierr);
  if (ierr != 0) return false;
  std::array<float, 1> xs{x}, ys{};
  YXPVAL(n - 1, coef, 1, xs, ys);
  value = ys[0];
  return true;
}

// Works inside the database directory -RIF and returns to the caller's directory on each way out.
// The result case is looked up in directory 1 only when IRS changes, and an element's arrays are
// read once for a run of positions on it. Positions without a usable record get zeros and are
// counted; only a directory, a field or the case itself can end the call early.
void DatabaseForces(int NPOS, std::span<const int> IELEM, std::span<const float> XI, int RIF, int IRS,
                    std::span<float> RFORCE, std::span<float> CFORCE, int& IERR) {
  ElementForcesState& s = ForceState();
  int dir = 0, st = 0;
  RSCURD(dir);
  s.caseIrs = -1;
  s.caseFile = -1;
  // status is taken by value because callers pass st, which RSSELD overwrites when the directory
  // is restored.
  auto fail = [&](const char* line, int status) {
    MSGPUT(line);
    MSGINT(status);
    MSGUSE(3);
    IERR = status;
    RSSELD(dir, st);
  };
  if (IRS != s.dbIrs) {
    RSSELD(1, st);
    if (st != 0) return fail("Error setting QB Directory, Status $$$$$$$$ ", st);
    const YxField irs = YxResolve("RES.IRS"), cpx = YxResolve("RES.CPX");
    if (!irs.ok || !cpx.ok) return fail("Error getting QB Identifier, Status $$$$$$$$ ", -1);
    int pos = 0, iarec = JNOADR;
    QBKIN1(irs.tab, irs.fld, IRS, pos, iarec);
    if (iarec <= 0) {
      Report("Error reading Loadcase information.", -1, 0, 0, RIF, IRS);
      IERR = -1;
      RSSELD(dir, st);
      return;
    }
    s.dbIrs = IRS;
    s.dbCpx = YxGetInt(cpx, iarec, -1);
  }
  RSSELD(-RIF, st);
  if (st != 0) return fail("Error setting QB Directory, Status $$$$$$$$ ", st);
  const YxField key = YxResolve("FRC.KEY"), posf = YxResolve("FRC.POS"), vecf = YxResolve("FRC.VEC");
  if (!key.ok || !posf.ok || !vecf.ok) return fail("Error getting QB Identifier, Status $$$$$$$$ ", -1);
  const int width = s.dbCpx == 0 ? 6 : 12;
  int missing = 0, kept = 0, np = 0;
  std::vector<float> P, V;
  for (int p = 1; p <= NPOS; ++p) {
    const int e = IELEM[At(p)];
    const float x = XI[At(p)];
    auto rf = RFORCE.subspan(At(p) * 6, 6);
    auto cf = CFORCE.subspan(At(p) * 12, 12);
    // Elements 7, 7, 8 cost two lookups. kept returns to 0 when the record is absent, so the next
    // position looks again.
    if (e != kept) {
      kept = e;
      const std::array<int32_t, 2> k{IRS, e};
      int pos = 0, iarec = JNOADR;
      QBKIA1(key.tab, key.fld, JNONE, k, 2, pos, iarec);
      if (iarec <= 0) {
        std::fill(rf.begin(), rf.end(), 0.0f);
        std::fill(cf.begin(), cf.end(), 0.0f);
        kept = 0;
        ++missing;
        continue;
      }
      // The arrays are read whole, sized from their own counts.
      int na = 0, namax = 0, ns = 0, nsmax = 0;
      QBFLDL(key.tab, iarec, posf.fld, na, namax, ns, nsmax);
      np = std::clamp(na, 0, 300);
      P.assign(static_cast<std::size_t>(std::max(np, 1)), 0.0f);
      int n = 0;
      if (np > 0) QBFRA1(JGET, posf.tab, iarec, posf.fld, P, np, n);
      np = std::min(np, n);
      QBFLDL(key.tab, iarec, vecf.fld, na, namax, ns, nsmax);
      const int nv = std::max(0, na);
      // Sized for all np points even if fewer values are stored: 3 points of width 6 with 12
      // values give 18 places, and the third point reads as zeros instead of running past the end.
      V.assign(static_cast<std::size_t>(std::max({nv, width * std::max(np, 1), 1})), 0.0f);
      if (nv > 0)
        QBFRA1(JGET, vecf.tab, iarec, vecf.fld, std::span<float>(V).first(static_cast<std::size_t>(nv)), nv, n);
    }
    if (np < 1) {
      std::fill(rf.begin(), rf.end(), 0.0f);
      std::fill(cf.begin(), cf.end(), 0.0f);
      ++missing;
      continue;
    }
    auto out = s.dbCpx == 0 ? rf : cf;
    int match = 0;
    for (int j = 1; j <= np && match == 0; ++j)
      if (std::fabs(x - P[At(j)]) < 0.001f) match = j;
    if (s.dbCpx != 0 && s.dbCpx != 1) continue;
    if (match > 0) {
      // Points follow one another in blocks of width values: with width 6, match 3 takes indices
      // 12 to 17.
      for (int i = 0; i < width; ++i)
        out[static_cast<std::size_t>(i)] = V[static_cast<std::size_t>(width * (match - 1) + i)];
    } else if (np >= 2 && P[0] < -0.9f && P[At(np)] > 0.9f) {
      bool ok = true;
      // The polynomial passes through all np points and is used only when they span nearly the
      // whole element. Fit handles six points at most, so with more of them a position that
      // matches no point ends as missing.
      std::vector<float> series(static_cast<std::size_t>(np));
      for (int i = 0; i < width && ok; ++i) {
        for (int j = 1; j <= np; ++j) series[At(j)] = V[static_cast<std::size_t>(width * (j - 1) + i)];
        // Interpolated on the stored positions themselves.
        ok = Fit(P, series, np, x, out[static_cast<std::size_t>(i)]);
      }
      // Components before the failing one are already written, so both outputs are cleared.
      if (!ok) {
        std::fill(rf.begin(), rf.end(), 0.0f);
        std::fill(cf.begin(), cf.end(), 0.0f);
        NotMatching(e, p, x);
        ++missing;
      }
    } else {
      // The points do not reach both ends, so the last one stands for every unmatched position: a
      // single point at 0 gives its forces at x = 0.8 too.
      for (int i = 0; i < width; ++i)
        out[static_cast<std::size_t>(i)] = V[static_cast<std::size_t>(width * (np - 1) + i)];
    }
  }
  // For NPOS = 4: no position missing gives 0, one to three give 1, all four give 2.
  IERR = missing >= NPOS ? 2 : (missing > 0 ? 1 : 0);
  RSSELD(dir, st);
}

// How one position's step ended: go on, no forces for the position, or a
// failure that ends the call.
enum class Step { kGoOn, kNone, kFailed };

// The force record of element e in result case IRS, read unless it is in
// the buffer already; fresh tells whether it was read now.
Step ReadForceRecord(ElementForcesState& s, int e, int p, int RIF, int IRS, bool& fresh, int& IERR) {
  fresh = false;
  if (s.recFile == RIF && s.recElem == e && s.recIrs == IRS) return Step::kGoOn;
  const int st = Read2("RVFORCES", IRS, e, s.rec, s.nw);
  // A positive status that delivers no record is taken as no forces for this element: the position
  // gets zeros and the call goes on. A negative one ends the call.
  if (st > 0 && !YxRecordDelivered(st)) {
    // The read may have changed the buffer, so its key is dropped; 0 makes the next request read
    // again.
    s.recElem = 0;
    return Step::kNone;
  }
  if (st < 0) {
    s.recElem = 0;
    Report(" Error reading Element forces.", st, e, p, RIF, IRS);
    IERR = st;
    return Step::kFailed;
  }
  s.recFile = RIF;
  s.recElem = e;
  s.recIrs = IRS;
  fresh = true;
  return Step::kGoOn;
}

// Whether the result case holds complex forces, read once a case.
Step ReadCaseKind(ElementForcesState& s, int e, int p, int RIF, int IRS, int& IERR) {
  if (s.caseFile == RIF && s.caseIrs == IRS) return Step::kGoOn;
  std::array<float, 50> def{};
  int nw = 0;
  const int st = Read1("RDRESREF", IRS, def, nw);
  if (!YxRecordDelivered(st)) {
    // The element's loads are read only after a fresh force record. Forgetting that record here
    // keeps a later call from finding it in the buffer and working with the loads of an earlier
    // element.
    s.recElem = 0;
    Report("Error reading Result case information.", st, e, p, RIF, IRS);
    IERR = st;
    return Step::kFailed;
  }
  s.caseFile = RIF;
  s.caseIrs = IRS;
  s.cpx = YxWordInt(def, nw, 6);
  return Step::kGoOn;
}

// The loads on element e in the load combination of result case IRS.
void ReadElementLoads(ElementForcesState& s, int e, int IRS) {
  std::array<float, 100> lcb{};
  int nw = 0;
  if (YxRecordDelivered(Read1("RBLODCMB", IRS, lcb, nw))) {
    s.loadFlag = 0;
    int ipmax = 0, idmax = 0;
    // Needs s.cpx, so ReadCaseKind must have run for this case. The arrays and lengths kept here
    // serve ForcesFromLoads for later positions on the same element.
    YXELOD(e, std::span<const float>(lcb).first(static_cast<std::size_t>(std::clamp(nw, 0, 100))), s.cpx, 1, 2000, 2000,
           s.elen, s.clen, s.trans, s.pload, s.dload, ipmax, idmax, s.loadFlag);
  } else {
    s.loadFlag = 1;
  }
}

// The internal coordinates of the result points, a, b and nx as packed in
// the point definition.
Step ReadInternalCoordinates(ElementForcesState& s, int a, int b, int nx, int e, int p, int RIF, int IRS, int& IERR) {
  const int icRef = YxWordInt(s.points, s.ptNw, 4);
  if (s.icFile == RIF && s.icRef == icRef) return Step::kGoOn;
  std::array<float, 20> ic{};
  int nw = 0;
  const int ist = Read1("RDIELCOR", icRef, ic, nw);
  if (!YxRecordDelivered(ist)) {
    s.icFile = -1;
    Report("Error reading Internal coordinates", ist, e, p, RIF, IRS);
    IERR = ist;
    return Step::kFailed;
  }
  s.icFile = RIF;
  s.icRef = icRef;
  // Only the coordinates the record holds are taken.
  s.nx = std::clamp(std::min(nx, nw - (a + b + 3)), 0, 20);
  for (int j = 1; j <= s.nx; ++j) s.xi[At(j)] = ic[At(a + b + 3 + j)];
  return Step::kGoOn;
}

// The transformation of the result points: the one the point definition
// holds, or the element's own.
Step PointTransformation(ElementForcesState& s, std::span<const float> T, int e, int p, int RIF, int IRS, int& IERR) {
  if (s.indicator == 1) {
    if (s.m + 8 <= s.ptNw) Combined(T, &s.points[At(s.m)], s.tt);
  } else if (s.indicator == 0) {
    std::array<float, 12> own{};
    int est = 0;
    YXELEM(e, own, est);
    if (est != 0) {
      if (est < 0) {
        Report("Result transformation not defined. Using element transformation failed.", est, e, p, RIF, IRS);
      } else {
        MSGPUT("Result transformation not defined. Using element transformation failed.");
        MSGUSE(3);
      }
      // With the key dropped, the next call reads the definition again and retries the
      // transformation.
      s.ptFile = -1;
      IERR = est;
      return Step::kFailed;
    }
    Combined(T, own.data(), s.tt);
  } else if (s.indicator != s.nx) {
    MSGPUT("YXGBLC Result points has different transformations.");
    MSGUSE(1);
  }
  return Step::kGoOn;
}

// The result-point definition of the force record, with its internal
// coordinates and transformation.
Step ReadPointDefinition(ElementForcesState& s, std::span<const float> T, int e, int p, int RIF, int IRS, int& IERR) {
  const int ptRef = YxWordInt(s.rec, s.nw, 4);
  if (s.ptFile == RIF && s.ptRef == ptRef && s.ptElem == e) return Step::kGoOn;
  const int st = Read2("RDPOINTS", ptRef, e, s.points, s.ptNw);
  if (!YxRecordDelivered(st)) {
    s.ptFile = -1;
    Report("Error reading Result point definition.", st, e, p, RIF, IRS);
    IERR = st;
    return Step::kFailed;
  }
  s.ptFile = RIF;
  s.ptRef = ptRef;
  s.ptElem = e;
  const int packed = YxWordInt(s.points, s.ptNw, 7);
  // 10103 unpacks to a = 1, b = 1, nx = 3, and m below becomes 4*1*1*3 + 10 = 22, the first word
  // of the matrices.
  const int a = packed / 10000, b = (packed % 10000) / 100, nx = packed % 100;
  // Comes first because PointTransformation compares the indicator with s.nx, the number of
  // coordinates really taken.
  if (ReadInternalCoordinates(s, a, b, nx, e, p, RIF, IRS, IERR) == Step::kFailed) return Step::kFailed;
  s.indicator = YxWordInt(s.points, s.ptNw, 8);
  s.m = 4 * a * b * nx + 10;
  return PointTransformation(s, T, e, p, RIF, IRS, IERR);
}

// Where each of the six force components sits in the force record.
Step ReadComponentDefinition(ElementForcesState& s, int e, int p, int RIF, int IRS, int& IERR) {
  const int fdRef = YxWordInt(s.rec, s.nw, 5);
  if (s.fdFile == RIF && s.fdRef == fdRef) return Step::kGoOn;
  std::array<float, 50> def{};
  int nw = 0;
  const int st = Read1("RDFORCES", fdRef, def, nw);
  if (!YxRecordDelivered(st)) {
    s.fdFile = -1;
    Report("Error reading Force component definition.", st, e, p, RIF, IRS);
    IERR = st;
    return Step::kFailed;
  }
  s.fdFile = RIF;
  s.fdRef = fdRef;
  // Codes 1, 10, 12 in that order give positions 1, 0, 0, 2, 0, 3. Clearing first keeps the places
  // of an earlier definition from surviving.
  s.positions.fill(0);
  s.nc = YxWordInt(def, nw, 3);
  for (int k = 1; k <= s.nc && 3 + k <= nw; ++k) {
    const int code = YxWordInt(def, nw, 3 + k);
    for (int i = 0; i < 6; ++i)
      if (code == kForceCodes[i]) s.positions[static_cast<std::size_t>(i)] = k;
  }
  return Step::kGoOn;
}

// Component i (0..5) of point j in the force record, real or imaginary part.
float Component(const ElementForcesState& s, int i, int j, bool imaginary) {
  const bool cplx = s.cpx == 1;
  const int nc = s.nc;
  const int k = s.positions[static_cast<std::size_t>(i)];
  if (k < 1 || k > 6) return 0.0f;
  // Values start at word 6. For nc = 6, point 2 and k = 1 the real layout gives word 12; the
  // complex one stores pairs, so the real part is word 18 and the imaginary part 19.
  const int w = cplx ? (j - 1) * 2 * nc + 4 + 2 * k + (imaginary ? 1 : 0) : (j - 1) * nc + 5 + k;
  return w >= 1 && w <= s.nw ? s.rec[At(w)] : 0.0f;
}

// The forces at x from the element loads between three result points.
bool ForcesFromLoads(ElementForcesState& s, float x, std::array<float, 6>& fre, std::array<float, 6>& fim) {
  const bool cplx = s.cpx == 1;
  std::array<float, 6> out{};
  std::array<float, 12> outc{};
  std::array<int, 6> icode{};
  for (int i = 0; i < 6; ++i) icode[static_cast<std::size_t>(i)] = s.positions[static_cast<std::size_t>(i)];
  int st = 0;
  YXLFRC(cplx ? 1 : 0, s.nc, icode, x, s.clen,
         std::span<const float>(s.rec).first(static_cast<std::size_t>(std::clamp(s.nw, 0, 100))), s.pload, s.dload, out,
         outc, st);
  // fre and fim are still untouched here, so ForcesAt can fall through to interpolation.
  if (st != 0) return false;
  for (int i = 0; i < 6; ++i) {
    fre[static_cast<std::size_t>(i)] = cplx ? outc[static_cast<std::size_t>(i)] : out[static_cast<std::size_t>(i)];
    if (cplx) fim[static_cast<std::size_t>(i)] = outc[static_cast<std::size_t>(6 + i)];
  }
  return true;
}

// The forces at x: those of a matching result point, from the element loads,
// on the quadratic through points -1, 0 and 1, or on the polynomial through
// all points; false when none gives them.
bool ForcesAt(ElementForcesState& s, float x, int loadsSetting, int& match, std::array<float, 6>& fre,
              std::array<float, 6>& fim) {
  const bool cplx = s.cpx == 1;
  match = 0;
  for (int j = 1; j <= s.nx && match == 0; ++j)
    if (std::fabs(x - s.xi[At(j)]) < 0.001f) match = j;
  if (match > 0) {
    for (int i = 0; i < 6; ++i) {
      fre[static_cast<std::size_t>(i)] = Component(s, i, match, false);
      if (cplx) fim[static_cast<std::size_t>(i)] = Component(s, i, match, true);
    }
    return true;
  }
  if (s.nx == 3 && s.loadFlag == 0 && loadsSetting == 1 && ForcesFromLoads(s, x, fre, fim)) return true;
  if (s.nx == 3 && std::fabs(s.xi[0] + 1.0f) < 0.001f && std::fabs(s.xi[1]) < 0.001f &&
      std::fabs(s.xi[2] - 1.0f) < 0.001f) {
    // With a matrix for each point the components are in different axes and cannot be added.
    if (s.indicator > 1) return false;
    // At x = 0.5 the weights are -0.125, 0.75 and 0.375; they add up to 1 for every x, so equal
    // point forces are kept.
    const float n1 = x * (x - 1.0f) / 2.0f, n2 = 1.0f - x * x, n3 = x * (x + 1.0f) / 2.0f;
    for (int i = 0; i < 6; ++i) {
      fre[static_cast<std::size_t>(i)] =
          n1 * Component(s, i, 1, false) + n2 * Component(s, i, 2, false) + n3 * Component(s, i, 3, false);
      if (cplx)
        fim[static_cast<std::size_t>(i)] =
            n1 * Component(s, i, 1, true) + n2 * Component(s, i, 2, true) + n3 * Component(s, i, 3, true);
    }
    return true;
  }
  std::array<float, 20> ys{};
  // One point gives a constant, since the degree is 0; more than six give no fit and so no forces.
  bool ok = s.nx >= 1;
  for (int part = 0; part < (cplx ? 2 : 1) && ok; ++part)
    for (int i = 0; i < 6 && ok; ++i) {
      for (int j = 1; j <= s.nx; ++j) ys[At(j)] = Component(s, i, j, part == 1);
      ok = Fit(s.xi, ys, s.nx, x, (part == 1 ? fim : fre)[static_cast<std::size_t>(i)]);
    }
  return ok;
}

// The forces turned to the axes of T; where each point has its own matrix,
// by that of the matching or nearest point.
void TurnForces(ElementForcesState& s, std::span<const float> T, float x, int match, const std::array<float, 6>& fre,
                const std::array<float, 6>& fim, std::span<float> rf, std::span<float> cf) {
  if (s.indicator == s.nx && s.indicator > 1) {
    // Each point has its own matrix: a position between points is turned
    // by the matrix of the nearest one.
    int j = match;
    if (j == 0) {
      // The strict comparison keeps the lower point on a tie: with points -1, 0, 1 and x = 0.5, j
      // is 2.
      j = 1;
      for (int k = 2; k <= s.nx; ++k)
        if (std::fabs(x - s.xi[At(k)]) < std::fabs(x - s.xi[At(j)])) j = k;
    }
    const int w = s.m + 9 * (j - 1);
    if (w + 8 <= s.ptNw) Combined(T, &s.points[At(w)], s.tt);
  }
  // Changes the kept matrix in place. Its first term is positive afterwards, so later positions on
  // the same definition are not flipped back.
  if (s.tt[0] < -0.99f) {
    s.tt[0] = -s.tt[0];
    s.tt[4] = -s.tt[4];
    s.tt[8] = -s.tt[8];
  }
  auto turn = [&](const float* in, float* out) { RMZERO(s.tt.data(), in, out, 3, 3, 1); };
  if (s.cpx == 0) {
    turn(fre.data(), rf.data());
    turn(fre.data() + 3, rf.data() + 3);
  } else if (s.cpx == 1) {
    // Real parts fill places 0 to 5, imaginary parts 6 to 11, each as two vectors of three.
    turn(fre.data(), cf.data());
    turn(fre.data() + 3, cf.data() + 3);
    turn(fim.data(), cf.data() + 6);
    turn(fim.data() + 3, cf.data() + 9);
  }
}

// The forces of position p: element e at x.
Step PositionForces(ElementForcesState& s, std::span<const float> T, int e, float x, int p, int RIF, int IRS,
                    int loadsSetting, std::span<float> rf, std::span<float> cf, int& IERR) {
  bool fresh = false;
  const Step read = ReadForceRecord(s, e, p, RIF, IRS, fresh, IERR);
  if (read != Step::kGoOn) return read;
  if (ReadCaseKind(s, e, p, RIF, IRS, IERR) == Step::kFailed) return Step::kFailed;
  // Loads belong to one element and case, so a record still in the buffer has its loads in place.
  if (fresh) ReadElementLoads(s, e, IRS);
  if (ReadPointDefinition(s, T, e, p, RIF, IRS, IERR) == Step::kFailed) return Step::kFailed;
  if (ReadComponentDefinition(s, e, p, RIF, IRS, IERR) == Step::kFailed) return Step::kFailed;
  std::array<float, 6> fre{}, fim{};
  int match = 0;
  if (!ForcesAt(s, x, loadsSetting, match, fre, fim)) {
    NotMatching(e, p, x);
    return Step::kNone;
  }
  TurnForces(s, T, x, match, fre, fim, rf, cf);
  return Step::kGoOn;
}

}  // namespace

void ResetElementForcesState() { ModuleState<ElementForcesState, Lifetime::Model, ResetLayer::Frame>::Reset(); }

void YXGBLC(int NPOS, std::span<const int> IELEM, std::span<const float> XI, std::span<const float> T, int RIF, int IRS,
            std::span<float> RFORCE, std::span<float> CFORCE, int& IERR) {
  IERR = 0;
  if (NPOS < 1) return;
  // Both outputs need full room whatever the kind of the case: NPOS = 3 asks for 18 and 36 values.
  if (IELEM.size() < static_cast<std::size_t>(NPOS) || XI.size() < static_cast<std::size_t>(NPOS) ||
      RFORCE.size() < 6 * static_cast<std::size_t>(NPOS) || CFORCE.size() < 12 * static_cast<std::size_t>(NPOS) ||
      T.size() < 9) {
    IERR = -1;
    return;
  }
  if (RIF < 0) {
    DatabaseForces(NPOS, IELEM, XI, RIF, IRS, RFORCE, CFORCE, IERR);
    return;
  }
  ElementForcesState& s = ForceState();
  int32_t loadsSetting = 0;
  settings::kElementLoadsExist.get(loadsSetting);
  // Selected only on a change of file; s.file is set after success, so a failed selection is tried
  // again by the next call.
  if (RIF != s.file) {
    std::int32_t in = RIF, out = RIF, st = 0;
    FDEF73(in, "GRAMEK", out, "GRAMEK", 0, st);
    if (st != 0) {
      Report(" Error changing Loadset.", st, 0, 0, RIF, IRS);
      IERR = st;
      return;
    }
    s.file = RIF;
  }
  int missing = 0;
  for (int p = 1; p <= NPOS; ++p) {
    auto rf = RFORCE.subspan(At(p) * 6, 6);
    auto cf = CFORCE.subspan(At(p) * 12, 12);
    const Step step = PositionForces(s, T, IELEM[At(p)], XI[At(p)], p, RIF, IRS, loadsSetting, rf, cf, IERR);
    // IERR was set by the step that failed; positions from p on keep what the caller had in them.
    if (step == Step::kFailed) return;
    if (step == Step::kNone) {
      std::fill(rf.begin(), rf.end(), 0.0f);
      std::fill(cf.begin(), cf.end(), 0.0f);
      ++missing;
    }
  }
  IERR = missing >= NPOS ? 2 : (missing > 0 ? 1 : 0);
}

}  // namespace korvel
