// Displaced-shape options and extreme values.
#include "frame/shapeoptions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "frame/fields.h"
#include "frame/memberforces.h"
#include "frame/noderesults.h"
#include "frame/selection.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/records.h"
#include "resfile/records/gres.h"

namespace korvel {

namespace {

// Turns display options into a shape code, a load-case record and a scale, and finds the smallest
// and largest node displacements and member forces of a load case. GTCSHP asks GETXTR for the
// displacement extremes when the scale is relative. GETXTR looks in the extremes table first; when
// nothing valid is stored there, XTRDIS or XTRFRC runs through the nodes or members and folds the
// values together through Merge. The current directory is shared state: a routine that selects
// another one notes it on entry and selects it again before going on.
char First(std::string_view text) { return text.empty() ? ' ' : text[0]; }

std::string Trim(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\0')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\0')) --e;
  return std::string(text.substr(b, e - b));
}

// The first set of values seeds both bounds, so a minimum is not held at the zero the arrays start
// with: 3 then 5 gives 3 and 5, not 0 and 5. The caller keeps FIRST across all its calls for one
// scan.
void Merge(const float* w, int n, bool& first, std::span<float> vmin, std::span<float> vmax) {
  for (int i = 0; i < n; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    if (first) {
      vmin[k] = vmax[k] = w[i];
    } else {
      vmin[k] = std::min(vmin[k], w[i]);
      vmax[k] = std::max(vmax[k], w[i]);
    }
  }
  first = false;
}

}  // namespace

void GTCSHP(std::string_view DISSHP, std::string_view LCNAME, std::string_view RELABS, float SIZE, float SCALE,
            float SECOND, std::string_view INTERP, std::span<int> IOPT, std::span<float> ROPT, int& IERR) {
  IERR = 0;
  const bool linear = First(INTERP) == 'L';
  int code = 0;
  switch (First(DISSHP)) {
    case 'N': code = 0; break;
    case 'O': code = linear ? 2 : 4; break;
    case 'D': code = linear ? 1 : 3; break;
    default:
      MSGPUT("GTCSHP: Illegal DISSHP = " + std::string(DISSHP) + ", assuming original shape display.");
      MSGUSE(1);
      IERR = -1;
      code = 0;
  }
  int record = -1;
  // Code 0 needs no load case, so after an illegal DISSHP the name is not looked at and IERR stays
  // -1.
  if (code > 0) {
    int entry = 0, st = 0;
    RSCURD(entry);
    RSSELD(1, st);
    const std::string name = Trim(LCNAME);
    if (name.empty()) {
      MSGPUT("Blank loadcase name specified.");
      MSGUSE(1);
      code = 0;
      IERR = -2;
    } else {
      const YxField nam = YxResolve("RES.NAM");
      // Keys are right-adjusted, so "LC1" is looked up with five blanks before it. A name longer
      // than 8 characters cannot match and goes straight to the message, which shows its first 8.
      if (name.size() <= 8) {
        const std::string key = std::string(8 - name.size(), ' ') + name;
        record = YxFindKey(nam, key, 8);
        if (record <= 0) record = -1;
      }
      if (record == -1) {
        MSGPUT("Loadcase $$$$$$$$ does not exist.");
        MSGCHR(name.size() <= 8 ? std::string(8 - name.size(), ' ') + name : name.substr(0, 8));
        MSGUSE(1);
        code = 0;
        IERR = -2;
      }
    }
    // Must come before the GETXTR call below, which computes in the directory that is current when
    // it is entered.
    RSSELD(entry, st);
  }
  IOPT[0] = code;
  IOPT[1] = record;
  // The scale stays the user's unless the extremes give a largest
  // translation to scale by.
  ROPT[0] = SCALE;
  if (record > 0 && First(RELABS) == 'R') {
    std::array<float, 14> xv{};
    int nval = 0, ierr = 0;
    GETXTR(record, "N-DISP", "MAX-ABS", 14, xv, nval, ierr);
    const float m = std::max(xv[12], xv[13]);
    // With SIZE 50, SCALE 2 and a largest translation of 0.04 the factor is 2 * 0.1 * 50 / 0.04 =
    // 250, which draws that translation 10 long. The test on m also keeps a load case without
    // movement from dividing by zero.
    if (ierr == 0 && m > 0.0f) ROPT[0] = SCALE * 0.1f * SIZE / m;
  }
  ROPT[1] = SECOND;
}

void XTRDIS(int LCREC, int N, std::span<float> VMIN, std::span<float> VMAX, int& NVAL, int& IERR) {
  IERR = 0;
  std::int32_t nrec = 0, nref = 0, ierr = 0;
  std::array<std::int32_t, 3> used{};
  GNRC73("GNODE", nrec, used, nref, ierr);
  if (ierr != 0 || nrec <= 0) {
    IERR = -2;
    NVAL = 0;
    return;
  }
  NVAL = std::clamp(N, 0, 14);
  if (NVAL < 14) IERR = 1;
  bool first = true;
  for (int node = 1; node <= nrec; ++node) {
    int cal = 0, cpx = 0, st = 0;
    Chars<8> name;
    std::array<float, 6> vr{};
    std::array<float, 12> vc{};
    YXNRES(node, LCREC, 1, cal, cpx, name.span(), vr, vc, st);
    // A positive status only leaves this node out of the extremes; a negative one ends the scan.
    if (st > 0) continue;
    if (st < 0) {
      IERR = -1;
      return;
    }
    std::array<float, 14> w{};
    // A real result fills the first six values and leaves the imaginary ones zero, so w[13] is
    // then zero too. A translation of (3, 4, 0) gives w[12] = 5.
    if (cpx == 0) {
      std::copy(vr.begin(), vr.end(), w.begin());
    } else {
      std::copy(vc.begin(), vc.end(), w.begin());
    }
    w[12] = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    w[13] = std::sqrt(w[6] * w[6] + w[7] * w[7] + w[8] * w[8]);
    Merge(w.data(), NVAL, first, VMIN, VMAX);
  }
}

void XTRFRC(int& LCREC, int N, std::span<float> VMIN, std::span<float> VMAX, int& NVAL, int& IERR) {
  NVAL = std::clamp(N, 0, 12);
  int entry = 0, st = 0;
  RSCURD(entry);
  // Decided once, before the walk, because the walk overwrites LCREC with each load-case record.
  // Testing LCREC later would make the second member see a single load case.
  const bool all = LCREC == kYxAllSelectedCases;
  YSMLST("     ALL", IERR);
  if (IERR < 0) return;
  // A status above zero is a member's record address, not an error, and must not reach the caller.
  IERR = 0;
  bool first = true;
  std::vector<float> rel(kYxMaxPositions), xi(kYxMaxPositions), rf(6 * kYxMaxPositions), cf(12 * kYxMaxPositions);
  std::vector<int> ielem(kYxMaxPositions);
  // Merges the forces at all positions of one member for one load case; false when they cannot be
  // computed. The buffers are allocated once outside and reused for each member.
  auto scan = [&](int member, int npos, int lcrec) {
    int cal = 0, cpx = 0, ierr = 0;
    Chars<8> name;
    YXMFRC(npos, ielem, xi, member, lcrec, cal, cpx, name.span(), rf, cf, ierr);
    if (ierr != 0) return false;
    for (int p = 0; p < npos; ++p) {
      std::array<float, 12> w{};
      if (cpx == 0 || cpx == 3) {
        std::copy_n(rf.begin() + 6 * p, 6, w.begin());
      } else {
        std::copy_n(cf.begin() + 12 * p, 12, w.begin());
      }
      Merge(w.data(), NVAL, first, VMIN, VMAX);
    }
    return true;
  };
  bool failed = false;
  for (;;) {
    int member = -1;
    YSMKEY(member);
    if (member <= 0) break;
    int npos = 0;
    YXMCHK(member, npos, rel);
    if (npos < 1) continue;
    YXMPOS(member, npos, rel, ielem, xi);
    if (!all) {
      if (!scan(member, npos, LCREC)) failed = true;
    } else {
      int lst = 0;
      // The list is opened anew for each member, since the walk for the previous member has used
      // it up.
      YSLLST("        ", lst);
      if (lst < 0) {
        failed = true;
      } else {
        for (;;) {
          int lc = -1;
          YSLKEY(lc);
          // Selected again before the end test, so the entry directory is current both for the
          // force computation and after the last key.
          RSSELD(entry, st);
          if (lc <= 0) break;
          LCREC = lc;
          if (!scan(member, npos, lc)) {
            failed = true;
            break;
          }
        }
        YSLREL();
      }
    }
    // Leaves the loop rather than the routine, so that the member selection is still released and
    // the entry directory selected below.
    if (failed) break;
  }
  if (failed) IERR = -1;
  YSMREL();
  RSSELD(entry, st);
}

void GETXTR(int LCREC, std::string_view WHAT, std::string_view MODE, int N, std::span<float> VALUES, int& NVAL,
            int& IERR) {
  IERR = 0;
  NVAL = 0;
  int entry = 0, st = 0;
  RSCURD(entry);
  Chars<8> name;
  if (LCREC != kYxAllSelectedCases) {
    RSSELD(1, st);
    const YxField nam = YxResolve("RES.NAM");
    if (nam.ok && LCREC > 0) {
      int len = 8;
      QBFC1(JGET, nam.tab, LCREC, nam.fld, name.span(), len);
    }
    RSSELD(entry, st);
  }
  const YxField xnam = YxResolve("XTR.NAM"), dflg = YxResolve("XTR.DIS.FLG"), dmin = YxResolve("XTR.DIS.MIN"),
                dmax = YxResolve("XTR.DIS.MAX"), fflg = YxResolve("XTR.FRC.FLG"), fmin = YxResolve("XTR.FRC.MIN"),
                fmax = YxResolve("XTR.FRC.MAX");
  const bool table = xnam.ok && dflg.ok && dmin.ok && dmax.ok && fflg.ok && fmin.ok && fmax.ok;
  int xrec = JNOADR;
  if (table && LCREC != kYxAllSelectedCases) {
    // Extremes are found by the load case's name, not by its record number. A load case without an
    // entry gets a new one.
    xrec = YxFindKey(xnam, name.view(), 8);
    if (xrec <= 0) {
      int ierr = 0;
      QBRECN(xnam.tab, xrec, ierr);
      if (xrec > 0) {
        int len = 8;
        QBFC1(JPUT, xnam.tab, xrec, xnam.fld, name.span(), len);
        // Both flags start at 0, so the new record's arrays are not read as results before they
        // have been computed.
        YxPutInt(dflg, xrec, 0);
        YxPutInt(fflg, xrec, 0);
      }
    }
  }
  std::array<float, 14> vmin{}, vmax{};
  int available = 0;
  auto stored = [&](const YxField& flag, const YxField& lo, const YxField& hi, int n) {
    if (xrec <= 0 || YxGetInt(flag, xrec, 0) != 1) return false;
    int got = 0;
    QBFRA1(JGET, lo.tab, xrec, lo.fld, std::span<float>(vmin).first(static_cast<std::size_t>(n)), n, got);
    QBFRA1(JGET, hi.tab, xrec, hi.fld, std::span<float>(vmax).first(static_cast<std::size_t>(n)), n, got);
    return true;
  };
  auto store = [&](const YxField& flag, const YxField& lo, const YxField& hi, int n) {
    if (xrec <= 0) return;
    int put = n;
    QBFRA1(JPUT, lo.tab, xrec, lo.fld, std::span<float>(vmin).first(static_cast<std::size_t>(n)), n, put);
    put = n;
    QBFRA1(JPUT, hi.tab, xrec, hi.fld, std::span<float>(vmax).first(static_cast<std::size_t>(n)), n, put);
    // The flag is written last, after both arrays, because a 1 is what makes stored() accept them.
    YxPutInt(flag, xrec, 1);
  };
  auto failure = [&](std::string_view line, std::string_view routine, int status) {
    MSGPUT(line);
    MSGPUT("Error return from $$$$$$$ = $$$$$$");
    MSGCHR(routine);
    MSGINT(status);
    MSGUSE(1);
    IERR = 1;
  };
  if (WHAT == "N-DISP") {
    available = 14;
    if (!stored(dflg, dmin, dmax, 14)) {
      int nval = 0, ierr = 0;
      // All 14 values are computed whatever N is, so the stored record serves later callers that
      // ask for more, and the status 1 for a short N does not arise.
      XTRDIS(LCREC, 14, vmin, vmax, nval, ierr);
      if (ierr != 0) return failure("GETXTR: Error calculating min/max displacements.", "XTRDIS", ierr);
      store(dflg, dmin, dmax, 14);
    }
  } else if (WHAT == "E-FORC") {
    available = 12;
    if (!stored(fflg, fmin, fmax, 12)) {
      // XTRFRC changes its load-case argument, so it gets a copy; the test on LCREC two lines
      // below needs the original value.
      int lc = LCREC, nval = 0, ierr = 0;
      XTRFRC(lc, 12, vmin, vmax, nval, ierr);
      if (ierr != 0) return failure("GETXTR: Error calculating force diagram.", "XTRFRC", ierr);
      if (LCREC != kYxAllSelectedCases) store(fflg, fmin, fmax, 12);
    }
  } else {
    return;
  }
  NVAL = std::clamp(std::min(N, available), 0, static_cast<int>(VALUES.size()));
  // Only asking for too few sets the status: N = 20 for "E-FORC" delivers 12 values with IERR 0, N
  // = 6 delivers 6 with IERR 1.
  if (N < available) IERR = 1;
  for (int i = 0; i < NVAL; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    if (MODE == "MIN") {
      VALUES[k] = vmin[k];
    } else if (MODE == "MAX") {
      VALUES[k] = vmax[k];
    } else if (MODE == "MAX-ABS") {
      // A minimum of -7 and a maximum of 3 give 7.
      VALUES[k] = std::max(std::fabs(vmin[k]), std::fabs(vmax[k]));
    }
  }
}

}  // namespace korvel
