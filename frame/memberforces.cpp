// Member result positions and member forces of load cases.
#include "frame/memberforces.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/numerics/matvec.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "frame/elementlengths.h"
#include "frame/fields.h"
#include "frame/forces.h"
#include "frame/noderesults.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/dynarray.h"
#include "qb/src/jcon.h"

namespace korvel {

namespace {

struct MemberForcesState {
  int member = -1;
  std::array<float, 9> t{};
};

MemberForcesState& MemberState() { return ModuleState<MemberForcesState, Lifetime::Model, ResetLayer::Frame>::Get(); }

struct Case {
  Chars<8> name;
  int cpx = 0, cal = 0, cnb = 0, rif = 0, irs = 0;
};

// IAREC belongs to the load-case table of directory 1, so that directory must be current during
// the call, as it is at both places in YXMFRC.
Case ReadCase(int iarec) {
  Case c;
  const YxField nam = YxResolve("RES.NAM");
  if (nam.ok) {
    int len = 8;
    QBFC1(JGET, nam.tab, iarec, nam.fld, c.name.span(), len);
  }
  c.cpx = YxGetInt(YxResolve("RES.CPX"), iarec);
  c.cal = YxGetInt(YxResolve("RES.CAL"), iarec);
  c.cnb = YxGetInt(YxResolve("RES.CNB"), iarec);
  c.rif = YxGetInt(YxResolve("RES.RIF"), iarec);
  c.irs = YxGetInt(YxResolve("RES.IRS"), iarec);
  return c;
}

// The two names fill the placeholders in the order of the lines, combination first. An empty basic
// name is passed when the combination refers to no valid record.
void Lines(std::string_view first, const Chars<8>& combination, const Chars<8>& basic) {
  MSGPUT(first);
  MSGPUT("Load combination: $$$$$$$$$$$$");
  MSGPUT("Basic loadcase:   $$$$$$$$$$$$");
  MSGCHR(combination.view());
  MSGCHR(basic.view());
  MSGUSE(2);
}

}  // namespace

void ResetMemberForcesState() { ModuleState<MemberForcesState, Lifetime::Model, ResetLayer::Frame>::Reset(); }

// MEM.CHK holds the address of a record in the POS table, whose values are the positions. The
// count read is limited by the size of REL as well as by kYxMaxPositions. REL is left untouched
// when the member has no such record.
void YXMCHK(int MEMREC, int& NPOS, std::span<float> REL) {
  NPOS = 0;
  if (MEMREC <= 0) return;
  const int chk = YxGetInt(YxResolve("MEM.CHK"), MEMREC, -1);
  if (chk <= 0) return;
  const YxField val = YxResolve("POS.VAL");
  if (!val.ok) return;
  int n = 0;
  QBFRA1(JGET, val.tab, chk, val.fld, REL.first(std::min<std::size_t>(REL.size(), kYxMaxPositions)),
         static_cast<int>(std::min<std::size_t>(REL.size(), kYxMaxPositions)), n);
  NPOS = std::max(0, n);
}

void YXMPOS(int MEMREC, int NPOS, std::span<const float> REL, std::span<int> IELEM, std::span<float> XI) {
  if (NPOS < 1) {
    MSGPUT("No positions given on member");
    MSGSYS("YXMPOS");
  }
  int n = 0;
  std::array<int, kYxMaxSegments> ids{}, idx{};
  std::array<float, kYxMaxSegments> lens{};
  std::array<float, kYxMaxSegments + 1> rpos{};
  // The identifiers come signed: a negative one marks an element that runs against the member's
  // direction.
  GTELEN(MEMREC, "BY-ELE", n, ids, lens, rpos, idx);
  float total = 0.0f;
  for (int j = 0; j < n; ++j) total += lens[static_cast<std::size_t>(j)];
  for (int p = 0; p < NPOS; ++p) {
    const float target = total * REL[static_cast<std::size_t>(p)];
    float s = 0.0f;
    for (int j = 0; j < n; ++j) {
      const float s0 = s, l = lens[static_cast<std::size_t>(j)];
      s += l;
      // The small tolerance absorbs rounding in the running sum, so that a position on a joint
      // stays with the element ending there and REL = 1 still finds the last element.
      if (s < 0.999999f * target) continue;
      const int id = ids[static_cast<std::size_t>(j)];
      IELEM[static_cast<std::size_t>(p)] = std::abs(id);
      // With lengths 2 and 3 and REL 0.85 the target is 4.25, which lies 2.25 into the second
      // element: xi = 2 * 2.25 / 3 - 1 = 0.5. If that element is stored as -7, IELEM becomes 7 and
      // XI -0.5.
      float xi = 2.0f * (target - s0) / l - 1.0f;
      if (id < 0) xi = -xi;
      XI[static_cast<std::size_t>(p)] = xi;
      break;
    }
  }
}

// The load case is read in directory 1, while the member and its forces are read in the directory
// current on entry. A basic case is passed straight to YXGBLC; a combination is summed one basic
// case at a time through YXCMBR.
void YXMFRC(int NPOS, std::span<const int> IELEM, std::span<const float> XI, int MEMREC, int LCREC, int& CAL, int& CPX,
            std::span<char> NAME, std::span<float> RF, std::span<float> CF, int& IERR) {
  MemberForcesState& s = MemberState();
  IERR = 0;
  const std::size_t npos = static_cast<std::size_t>(std::max(NPOS, 0));
  if (RF.size() < 6 * npos || CF.size() < 12 * npos) {
    IERR = -1;
    return;
  }
  // YXCMBR adds to what is there, so the sums have to start from zero.
  std::fill_n(RF.begin(), 6 * npos, 0.0f);
  std::fill_n(CF.begin(), 12 * npos, 0.0f);
  int entry = 0, st = 0;
  RSCURD(entry);
  auto restore = [&] { RSSELD(entry, st); };
  if (LCREC <= 0 || MEMREC <= 0) {
    IERR = -1;
    return;
  }
  RSSELD(1, st);
  const Case lc = ReadCase(LCREC);
  for (std::size_t i = 0; i < NAME.size(); ++i) NAME[i] = i < 8 ? lc.name.view()[i] : ' ';
  CAL = lc.cal;
  CPX = lc.cpx;
  restore();
  // MEM.COS is read after the switch back, because MEMREC is a record of the entry directory. Its
  // first nine values form the 3 by 3 matrix handed to YXGBLC.
  if (MEMREC != s.member) {
    s.member = MEMREC;
    std::array<float, 12> cos{};
    int n = 0;
    const YxField f = YxResolve("MEM.COS");
    if (f.ok) QBFRA1(JGET, f.tab, MEMREC, f.fld, cos, 12, n);
    std::copy_n(cos.begin(), 9, s.t.begin());
    RMTRNS(s.t.data(), 3);
  }
  if (lc.cnb <= 0) {
    YXGBLC(NPOS, IELEM, XI, s.t, lc.rif, lc.irs, RF, CF, IERR);
    if (IERR != 0 && lc.cal == 10) {
      MSGPUT("No member forces found for earthquake loadcase $$$$$$$$$$$$");
      MSGCHR(lc.name.view());
      MSGUSE(2);
      IERR = -3;
    }
    return;
  }
  std::vector<float> wr(6 * npos), wc(12 * npos);
  for (int k = 1; k <= lc.cnb; ++k) {
    std::fill(wr.begin(), wr.end(), 0.0f);
    std::fill(wc.begin(), wc.end(), 0.0f);
    // The previous pass left the entry directory current, so directory 1 is selected again before
    // the combination's fields are resolved and read.
    RSSELD(1, st);
    const YxField cnm = YxResolve("RES.CNM"), cfc = YxResolve("RES.CFC"), cph = YxResolve("RES.CPH");
    // These starting values decide what an unresolved field means: no basic case makes the
    // combination illegal, a missing factor adds nothing and a missing phase leaves the values
    // unrotated.
    std::array<int32_t, 1> basic{JNOADR};
    std::array<float, 1> factor{0.0f}, phase{0.0f};
    // The count is set to 1 before each of the three reads, so that each asks for just element k,
    // whatever the read before it left in n.
    int n = 1;
    if (cnm.ok) DEDYIA(JGET, cnm.tab, LCREC, cnm.fld, k, n, basic);
    n = 1;
    if (cfc.ok) DEDYAR(JGET, cfc.tab, LCREC, cfc.fld, k, n, factor);
    n = 1;
    if (cph.ok) DEDYAR(JGET, cph.tab, LCREC, cph.fld, k, n, phase);
    if (basic[0] <= 0) {
      restore();
      Lines("Illegal load combination detected:", lc.name, Chars<8>(""));
      IERR = -2;
      return;
    }
    const Case b = ReadCase(basic[0]);
    restore();
    YXGBLC(NPOS, IELEM, XI, s.t, b.rif, b.irs, wr, wc, IERR);
    if (IERR != 0 && b.cal == 10) {
      Lines("No member forces calculated for earthquake loadcase", lc.name, b.name);
      IERR = -3;
      return;
    }
    if (IERR < 0 || IERR == 2) return;
    if (b.cpx != 0 && b.cpx != 1) {
      Lines("Illegal load combination detected:", lc.name, b.name);
      IERR = -2;
      return;
    }
    const float f = factor[0], ph = phase[0];
    for (std::size_t p = 0; p < npos; ++p) {
      const std::span<const float> xr(wr.data() + 6 * p, 6), xc(wc.data() + 12 * p, 12);
      const std::span<float> sr = RF.subspan(6 * p, 6), sc = CF.subspan(12 * p, 12);
      // The kinds of the basic case and of the combination choose the target. For a real value 3
      // with factor 2 and phase pi/2, form 2 adds 0 to the real and 6 to the imaginary part in CF,
      // while form 0 adds 2 * cos(pi/2) * 3 = 0 to RF.
      if (b.cpx == 0) {
        if (b.cal == 10) {
          YXCMBR(6, 0, xr, f, 0.0f, 2, sc, IERR);
        } else if (lc.cal == 106 && lc.cpx == 1) {
          YXCMBR(6, 0, xr, f, ph, 2, sc, IERR);
        } else {
          YXCMBR(6, 0, xr, f, ph, 0, sr, IERR);
        }
      } else if (lc.cpx == 0 || lc.cpx == 3) {
        // A real combination of a complex case takes the real part after the turn by the phase;
        // the imaginary part is dropped.
        YXCMBR(6, 2, xc, f, ph, 0, sr, IERR);
      } else if (lc.cpx == 1 || lc.cpx == 2) {
        YXCMBR(6, 2, xc, f, 0.0f, 2, sc, IERR);
      } else {
        IERR = 0;
      }
    }
  }
}

}  // namespace korvel
