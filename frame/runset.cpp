// The member set of a run and the key upkeep of the usage-factor table.
#include "frame/runset.h"

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "frame/fields.h"
#include "frame/selection.h"
#include "modeldir/records.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/keysort.h"
#include "qb/src/objset.h"
#include "qb/src/accessors.h"
#include "qb/src/records.h"

namespace korvel {
namespace {

// The handles of MEM.NAM, MEM.KEY and SET.NAM, resolved in the directory
// of the call: a member table lives in each superelement's directory.
struct RunSetFields {
  YxField mem, key, set;
};

RunSetFields Resolve() { return {YxResolve("MEM.NAM"), YxResolve("MEM.KEY"), YxResolve("SET.NAM")}; }

bool IsCurrent(std::string_view name) {
  const Chars<8> n(name);
  return n.view() == "        " || n.view() == " CURRENT" || n.view() == " Current";
}

bool IsAll(std::string_view name) {
  const Chars<8> n(name);
  return n.view() == "     ALL" || n.view() == "     All";
}

void NotFound(std::string_view name) {
  MSGPUT("Member $$$$$$$$ does not exist.");
  MSGCHR(name);
  MSGUSE(1);
}

}  // namespace

void YSMRUN(std::string_view NAME, std::string_view RUNSET, int& IERR) {
  IERR = 0;
  int dir = 0;
  RSCURD(dir);
  const int dir2 = 0;
  const RunSetFields f = Resolve();
  if (!f.mem.ok) {
    // No member table in this directory: there is nothing to select from.
    MSGPUT("A Selection of Members is not defined.");
    MSGUSE(1);
    IERR = -1;
    return;
  }
  YsSlot& slot = YsMemberSlot();
  const Chars<8> runName(RUNSET);

  int iset = JNOADR;
  bool found = false;
  DMFNAM(runName.view(), f.mem.tab, iset, found);
  if (iset == JNOADR || !found) {
    DMNEWS(iset);
    if (iset == JNOADR) {
      MSGPUT("Cannot create the member set of run $$$$$$$$.");
      MSGCHR(runName.view());
      MSGUSE(2);
      IERR = -1;
      return;
    }
    DMADDT(iset, dir, dir2, f.mem.tab);
    if (f.set.fld > 0 && f.set.ok) {
      Chars<8> stored = runName;
      int n = 8;
      QBFC1(JPUT, f.set.tab, iset, f.set.fld, stored.span(), n);
    }
  } else if (iset == slot.set) {
    return;
  } else {
    DMCLRT(iset, dir, dir2, f.mem.tab);
  }

  const Chars<8> name(NAME);
  if (IsCurrent(name.view())) {
    if (slot.set > 0) {
      DMUNIO(iset, slot.set);
    } else {
      MSGPUT("A Selection of Members is not defined.");
      MSGUSE(1);
      IERR = -1;
    }
    return;
  }
  if (IsAll(name.view())) {
    for (int iarec = JNOADR;;) {
      QBADAD(f.mem.tab, JALLNX, iarec);
      if (iarec == JNOADR) break;
      if (YxGetInt(f.key, iarec, 0) >= 0) DMADDO(iset, dir, dir2, f.mem.tab, iarec);
    }
    return;
  }
  int pos = 0, member = JNOADR;
  QBKCH1(f.mem.tab, f.mem.fld, name.view(), pos, member);
  if (member != JNOADR) {
    DMADDO(iset, dir, dir2, f.mem.tab, member);
    return;
  }
  bool isSet = false;
  DMFNAM(name.view(), f.mem.tab, slot.set, isSet);
  if (isSet) {
    DMUNIO(iset, slot.set);
    return;
  }
  NotFound(name.view());
  IERR = -1;
}

void YGUSEF(std::string_view TYPE, std::string_view SWITCH) {
  // The handles are resolved each call: USE lives in the directory of the
  // superelement being checked, and a resolution costs one name lookup.
  if (Chars<8>(TYPE) != "MEMBER") return;
  const YxField use = YxResolve("USE.INT");
  if (!use.ok) return;
  if (Chars<8>(SWITCH) == "OFF") {
    QBSORT(use.tab, use.fld, JNONE, JSTOFF);
  } else {
    QBSORT(use.tab, use.fld, JNONE, JSTON);
  }
}

}  // namespace korvel
