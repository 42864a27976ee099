// Stresses at hot spots and the dispatch by check-point kind.
#include "hotspot/hsstress.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "hotspot/ckstress.h"
#include "hotspot/search.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/names.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "resfile/records/element_type.h"
#include "resfile/records/gres.h"
#include "resfile/records/status.h"
#include "session/fileopen.h"

namespace korvel {

namespace {

struct Fields {
  bool resolved = false, ok = false;
  int tab = 0;
  int ref = 0;
  std::array<int, 3> el{}, co{}, su{};
};

// The type, weights and located flag are written when a point is located and reused until the next
// one, so calls for two points must not be interleaved. The corner count starts at 8, which is
// what an element type unknown to KVHINT gets if no known type came before it.
struct HotStressState {
  Fields f;
  HotSpotAccess access{};
  int type = 0, internal = 0;
  bool located = false;
  std::array<double, 8> weights{};
  int ncorn = 8;
};

HotStressState& State() { return ModuleState<HotStressState, Lifetime::Program, ResetLayer::Interface>::Get(); }

// Looks the column numbers up once and keeps them. The resolved flag is set before the lookups, so
// a failure is remembered as well and is not tried again until the state is reset.
Fields& Resolved() {
  Fields& f = State().f;
  if (f.resolved) return f;
  f.resolved = true;
  f.ok = true;
  auto id = [&](std::string_view name, int& fld) {
    int tab = 0, kind = 0, ierr = 0;
    QBGTID(name, tab, fld, kind, ierr);
    // One missing column makes the whole table unreadable; DefaultCount then gives 0, which KVEXHO
    // reports as no hot spots.
    if (ierr != 0) f.ok = false;
    f.tab = tab;
  };
  id("HOT.REF", f.ref);
  static constexpr std::array<std::string_view, 3> kEl = {"HOT.ELH", "HOT.ELI", "HOT.ELJ"};
  static constexpr std::array<std::string_view, 3> kCo = {"HOT.COH", "HOT.COI", "HOT.COJ"};
  static constexpr std::array<std::string_view, 3> kSu = {"HOT.SUH", "HOT.SUI", "HOT.SUJ"};
  for (std::size_t i = 0; i < 3; ++i) {
    id(kEl[i], f.el[i]);
    id(kCo[i], f.co[i]);
    id(kSu[i], f.su[i]);
  }
  return f;
}

int DefaultCount() {
  const Fields& f = Resolved();
  if (!f.ok) return 0;
  int n = 0;
  QBNREC(f.tab, n);
  return n;
}

bool DefaultPoints(int IHREC, std::array<double, 9>& HIJ) {
  const Fields& f = Resolved();
  if (!f.ok) return false;
  for (std::size_t i = 0; i < 3; ++i) {
    int n = 3;
    QBFDA1(JGET, f.tab, IHREC, f.co[i], std::span<double>(HIJ).subspan(3 * i, 3), 3, n);
  }
  return true;
}

bool DefaultPoint(int IHREC, int IHPNT, std::string& REF, HotSpotPoint& P) {
  const Fields& f = Resolved();
  // The selector is one-based and indexes column arrays of three entries, so other values are
  // refused here.
  if (!f.ok || IHPNT < 1 || IHPNT > 3) return false;
  const auto i = static_cast<std::size_t>(IHPNT - 1);
  Chars<72> ref;
  int n = 0;
  QBFC1(JGET, f.tab, IHREC, f.ref, ref.span(), n);
  REF = std::string(ref.trimmed());
  Chars<8> name;
  QBFC1(JGET, f.tab, IHREC, f.el[i], name.span(), n);
  P.element = std::string(name.trimmed());
  QBFDA1(JGET, f.tab, IHREC, f.co[i], std::span<double>(P.xyz), 3, n);
  std::int32_t s = 0;
  QBFI1(JGET, f.tab, IHREC, f.su[i], s);
  P.surface = s;
  return true;
}

// The access functions are tested one by one, so an installed set may replace one read and leave
// the others to the defaults.
int Count() { return State().access.count ? State().access.count() : DefaultCount(); }
bool Points(int IHREC, std::array<double, 9>& HIJ) {
  return State().access.points ? State().access.points(IHREC, HIJ) : DefaultPoints(IHREC, HIJ);
}
bool Point(int IHREC, int IHPNT, std::string& REF, HotSpotPoint& P) {
  return State().access.point ? State().access.point(IHREC, IHPNT, REF, P) : DefaultPoint(IHREC, IHPNT, REF, P);
}

// Sets STATUS to -1 itself: whatever code the failed step gave, the caller of KVEXHO sees -1.
void NotPerformed(std::string_view name, int IELNO, int type, int& STATUS) {
  STATUS = -1;
  MSGPUT("ERROR RETURN FROM $$$$$$$$.");
  MSGCHR(name);
  MSGPUT("INTERPOLATION OF CORNER STRESSES TO POINT IS NOT PERFORMED.");
  MSGPUT("ELEMENT NUMBER : $$$$$$");
  MSGINT(IELNO);
  MSGPUT("ELEMENT TYPE   : $$$$$$");
  MSGINT(type);
  MSGUSE(2);
}

bool CopyKind(std::string_view kind, int type) {
  const std::string_view k = PaddedTrim(kind.substr(0, std::min<std::size_t>(kind.size(), 8)));
  return k == "STRS-PNT" || k == "MID-PLAN" || k == "MEMBRANE" ||
         (k == "SURF-PNT" && (type == kSolidTetrahedron10 || type == kSolidTetrahedron4));
}

double Distance(const double* a, const double* b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

}  // namespace

void SetHotSpotAccess(const HotSpotAccess& access) { State().access = access; }

void ResetHotSpotStressState() { ModuleState<HotStressState, Lifetime::Program, ResetLayer::Interface>::Reset(); }

void KVHINT(int IELTYP, int NWPP, int ICMPLX, int NLIST, std::span<const std::int32_t> LIST,
            std::span<const float, 8> W, std::span<const float> OUT, std::span<float> HOUT, int& STATUS) {
  const int nval = ICMPLX + 1;
  // ICMPLX 0 gives one value per component and 1 gives two: NWPP 12 with ICMPLX 1 makes 6
  // components of 2 values. The test on nval keeps ICMPLX -1 from dividing by zero.
  const int ncomp = nval > 0 ? NWPP / nval : 0;
  if (ncomp < 1 || nval < 1) {
    STATUS = -1;
    return;
  }
  STATUS = 0;
  // A reference into the shared state, so the count chosen here outlives the call and serves a
  // later type that the switch does not list.
  int& ncorn = State().ncorn;
  switch (IELTYP) {
    case kSolidBrick20:
    case kSolidBrick8:
    case kThinShellQuad4:
    case kThickShellQuad8: ncorn = 8; break;
    case kThinShellTriangle3:
    case kThickShellTriangle6:
    case kSolidPrism15:
    case kSolidPrism6: ncorn = 6; break;
    case kSolidTetrahedron10:
    case kSolidTetrahedron4: ncorn = 4; break;
    default: break;
  }
  const int nlist = std::min<int>(NLIST, static_cast<int>(LIST.size()));
  for (int m = 0; m < nlist; ++m)
    if (LIST[static_cast<std::size_t>(m)] < 1) STATUS = -1;
  // Every corner used must be listed and lie within the block.
  if (STATUS == 0 && nlist < ncorn) STATUS = -1;
  // Runs only while STATUS is 0, so the entries are known to be at least 1 before the cast to
  // unsigned. With NWPP 6, an entry of 8 needs OUT to hold 48 values.
  for (int m = 0; STATUS == 0 && m < ncorn; ++m)
    if (static_cast<std::size_t>(LIST[static_cast<std::size_t>(m)]) * static_cast<std::size_t>(NWPP) > OUT.size())
      STATUS = -1;
  const auto nw = static_cast<std::size_t>(ncomp * nval);
  if (STATUS == 0 && HOUT.size() < nw) STATUS = -1;
  if (STATUS != 0) return;
  // List entries are one-based block numbers: entry 3 with NWPP 6 reads OUT from index 12 on. The
  // sum runs in double and is narrowed once at the end.
  for (std::size_t k = 0; k < nw; ++k) {
    double sum = 0;
    for (int m = 0; m < ncorn; ++m) {
      const auto p = static_cast<std::size_t>(LIST[static_cast<std::size_t>(m)] - 1);
      sum += static_cast<double>(W[static_cast<std::size_t>(m)]) * OUT[p * static_cast<std::size_t>(NWPP) + k];
    }
    HOUT[k] = static_cast<float>(sum);
  }
}

void KVEXHO(int ICOUNT1, int ICOUNT2, int IHREC, int IHPNT, int IELNO, int NWPP, int ICMPLX, int NLIST,
            std::span<const std::int32_t> LIST, int NFIELD, std::span<const float> OUT, std::span<float> HOUT,
            int& IFACE, int& STATUS) {
  (void)NFIELD;
  STATUS = 0;
  HotStressState& s = State();
  // Cleared before the checks, so after an early return the caller finds zeros and not the
  // previous point's values.
  std::fill(HOUT.begin(), HOUT.begin() + std::min<std::ptrdiff_t>(NWPP, static_cast<std::ptrdiff_t>(HOUT.size())),
            0.0f);
  static constexpr std::array<std::string_view, 3> kIds = {"Id-hot", "Id-t/2", "Id-3t/2"};
  const std::string_view ident = IHPNT >= 1 && IHPNT <= 3 ? kIds[static_cast<std::size_t>(IHPNT - 1)] : "";
  if (Count() < 1) {
    STATUS = -2;
    MSGPUT("ERRROR RETURN FROM S/R KVEXCO:");
    MSGADD(1, "No hotspots exist in data base");
    return;
  }
  if (ICOUNT1 == 1 && ICOUNT2 == 1) {
    // Dropped before the attempt, so a point that cannot be located also fails in its following
    // calls instead of using old weights.
    s.located = false;
    s.weights.fill(0.0);
    s.type = 0;
    std::string ref;
    HotSpotPoint p;
    if (!Point(IHREC, IHPNT, ref, p)) {
      NotPerformed("KVEXHO", IELNO, 0, STATUS);
      return;
    }
    // The setting is changed for the whole program and is not put back on return.
    settings::kCoordRefSystem.set(ref);
    IFACE = p.surface;
    std::array<float, 30> rec{};
    std::int32_t nwg = 0, st = 0;
    const std::array<std::int32_t, 1> iref = {IELNO};
    GRES73("GELMNT1", nwg, iref, 1, rec, 30, st);
    // Only words 3 and 4 are used, so a record cut to the 30-word buffer will do, while one with
    // fewer than 4 words counts as empty.
    if (st == kRecLongerThanBuffer) st = 0;
    if (st == 0 && nwg < 4) st = kRecEmpty;
    if (st != 0) {
      KVRERR("GRES73", "KVEXHO", p.element, st);
      STATUS = st;
      return;
    }
    s.internal = static_cast<int>(std::lround(rec[2]));
    s.type = static_cast<int>(std::lround(rec[3]));
    if (s.internal != IELNO) {
      NotPerformed("KVEXHO", IELNO, s.type, STATUS);
      return;
    }
    // A point without a chosen surface is located where it lies; the check
    // mode (-1) would return no weights.
    const int surface = p.surface == -1 ? 0 : p.surface;
    int mode = 1;
    std::array<std::int32_t, 10> list{};
    std::array<double, 4> xn{}, xit{};
    std::array<double, 3> ep{};
    ClosestElement close{};
    bool outside = false, notconv = false;
    KVSMEL(ident, static_cast<double>(0.001f), p.xyz, s.internal, mode, surface, list, xn, xit, ep, s.weights, close,
           outside, notconv, st);
    // The point counts as located only if the status is 0, the mode is still 1 and the first list
    // entry is positive. Otherwise the weights are cleared, since the call may have written some
    // of them.
    if (st != 0 || mode != 1 || list[0] < 1) {
      s.weights.fill(0.0);
      NotPerformed("KVSMEL", IELNO, s.type, STATUS);
      return;
    }
    s.located = true;
  } else if (!s.located) {
    NotPerformed("KVSMEL", IELNO, s.type, STATUS);
    return;
  }
  std::array<float, 8> w{};
  for (std::size_t m = 0; m < 8; ++m) w[m] = static_cast<float>(s.weights[m]);
  KVHINT(s.type, NWPP, ICMPLX, NLIST, LIST, w, OUT, HOUT, STATUS);
  if (STATUS < 0) NotPerformed("KVHINT", IELNO, s.type, STATUS);
}

void KVEXTR(int ICOUNT1, int ICOUNT2, int NWPP, int ICMPLX, std::string_view KIND, int IHREC, int& IFACE, int IHPNT,
            int NFIELD, std::span<const float> IN, std::span<float> OUT, std::span<float> HOUT, int& STATUS) {
  STATUS = 0;
  if (IN.size() < 5 || NWPP < 1) {
    STATUS = -1;
    return;
  }
  const int ielno = static_cast<int>(std::lround(IN[2]));
  // Word 1 is the record length including the 5 leading words: length 53 with NWPP 6 gives (53 -
  // 5) / 6 = 8 stress points.
  const int nsp = (static_cast<int>(std::lround(IN[0])) - 5) / NWPP;
  const int type = static_cast<int>(std::lround(IN[4]));
  // The copy is cut to the shortest of NFIELD - 5, the values present in IN and the room in OUT.
  // HOUT and the located point are left alone.
  if (CopyKind(KIND, type)) {
    const auto n = static_cast<std::size_t>(std::max(0, NFIELD - 5));
    const auto m = std::min({n, IN.size() - 5, OUT.size()});
    std::copy_n(IN.begin() + 5, m, OUT.begin());
    return;
  }
  std::array<std::int32_t, 8> list{};
  int nlist = 0;
  KVEXCO(NWPP, ICMPLX, KIND, IFACE, NFIELD, nsp, IN, list, nlist, OUT, STATUS);
  if (STATUS == 0 && PaddedTrim(KIND.substr(0, std::min<std::size_t>(KIND.size(), 8))) == "HOTSPOTS")
    KVEXHO(ICOUNT1, ICOUNT2, IHREC, IHPNT, ielno, NWPP, ICMPLX, nlist, list, NFIELD, OUT, HOUT, IFACE, STATUS);
  if (STATUS != 0) {
    MSGPUT("ERROR IN");
    MSGADD(1, "KVEXCO");
    MSGADD(1, "WHEN EXTRAPOLATING STRESSES");
    MSGPUT("ELEMENT TYPE        : $$$$$$$$ ");
    MSGINT(type);
    MSGPUT("ELEMENT NO.         : $$$$$$$$ ");
    MSGINT(ielno);
    MSGPUT("FATIGUE CHECK POINTS: $$$$$$$$ ");
    MSGCHR(KIND.substr(0, std::min<std::size_t>(KIND.size(), 8)));
    MSGPUT("ERROR STATUS        : $$$$$$$$ ");
    MSGINT(STATUS);
    MSGUSE(2);
  }
}

void KVHCOR(int IHREC, int N, std::span<const float> A, std::span<const float> B, std::span<float> R) {
  const auto n = std::min({static_cast<std::size_t>(std::max(N, 0)), A.size(), B.size(), R.size()});
  std::array<double, 9> p{};
  // There is no status for this case: without the three points, R becomes a plain copy of A.
  if (!Points(IHREC, p)) {
    std::copy_n(A.begin(), n, R.begin());
    return;
  }
  const double tol = static_cast<double>(1.0e-5f);
  const double dij = Distance(p.data() + 3, p.data() + 6);
  const double dhi = Distance(p.data(), p.data() + 3);
  const double dhj = Distance(p.data(), p.data() + 6);
  if (dij < tol || dhi < tol) {
    std::copy_n(A.begin(), n, R.begin());
  } else if (dhj < tol) {
    std::copy_n(B.begin(), n, R.begin());
  } else {
    for (std::size_t k = 0; k < n; ++k)
      R[k] = static_cast<float>(static_cast<double>(B[k]) +
                                (static_cast<double>(A[k]) - static_cast<double>(B[k])) * dhj / dij);
  }
}

void KVHCRD(int IHREC, std::span<const float, 12> A, std::span<const float, 12> B, std::span<float, 12> R,
            int& STATUS) {
  STATUS = 0;
  // KVHCOR returns no status, so STATUS is 0 whichever of its cases applied.
  KVHCOR(IHREC, 12, A, B, R);
}

}  // namespace korvel
