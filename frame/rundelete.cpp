// Deletion of runs and their check results.
#include "frame/rundelete.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "frame/fields.h"
#include "frame/rundefs.h"
#include "frame/superelements.h"
#include "frame/text.h"
#include "qb/src/accessors.h"
#include "qb/src/dynarray.h"
#include "qb/src/jcon.h"
#include "qb/src/records.h"
#include "ui/xs.h"

namespace korvel {
namespace {

// The check-type-free part of one run read back.
struct RunRead {
  Chars<8> name;
  Chars<72> text;
  Chars<16> code, type;
  Chars<8> loadset;
  float str = 0;
  int iarec = JNOADR;
};

RunRead ReadRun(std::string_view name) {
  RunRead r;
  r.name = name;
  YXPRUN("GET", r.name.span(), r.text.span(), r.code.span(), r.type.span(), r.loadset.span(), r.str, r.iarec);
  return r;
}

void WendixError(int status) {
  MSGPUT("YCDELU Error from Wendix  STATUS: $$$$$$$$");
  MSGINT(status);
  MSGUSE(2);
}

// Puts NAME into "RunNam"; STATUS 1 with the message when the put fails.
void Propose(const Chars<8>& name, int& STATUS) {
  int st = 0;
  XSPTXT("RunNam", name.view(), st);
  if (st < 0) {
    WendixError(st);
    STATUS = 1;
  }
}

// All values of the integer dynamic array F of record IAREC.
std::vector<int32_t> WholeArray(const YxField& f, int iarec) {
  std::vector<int32_t> out;
  if (!f.ok) return out;
  int n = 0;
  DEDYLA(f.tab, iarec, f.fld, n);
  if (n <= 0) return out;
  out.resize(static_cast<std::size_t>(n));
  int got = n;
  DEDYIA(JGET, f.tab, iarec, f.fld, 1, got, out);
  out.resize(static_cast<std::size_t>(std::max(0, std::min(got, n))));
  return out;
}

// Deletes record IAREC of the table of F when F resolves and the record
// exists.
void DeleteIfThere(const YxField& f, int32_t iarec) {
  if (!f.ok || iarec < 1) return;
  if (!QBRECX(iarec, f.tab)) return;
  QBDELR(f.tab, iarec);
}

}  // namespace

void YXDELC(std::string_view NAM, int& ISTAT) {
  const YxField res = YxResolve("RUN.RES"), mem = YxResolve("RUN.MEM"), lcs = YxResolve("RUN.LCS");
  const YxField chk = YxResolve("CHK.NAM"), pch = YxResolve("PCH.NAM"), ctb = YxResolve("CTB.NAM");
  const YxField nam = YxResolve("RUN.NAM");
  const RunRead run = ReadRun(NAM);
  if (run.iarec == JNOADR) return;
  const Chars<16>& type = run.type;

  if (type.view() == "EARTHQUAKE      ") {
    MSGPUT(" ");
    MSGPUT("Delete of member $$$$$$$$$$ check results not implemented");
    MSGCHR(type.view());
    MSGUSE(0);
    ISTAT = 1;
    return;
  }
  if (type.view() == "FATIGUE         ") {
    // The usage factors, the member set and the result tables of a fatigue
    // run belong to the main program; deleting the run record alone would
    // leave them behind without an owner.
    Chars<8> shown = run.name;
    YXLADJ(shown.span());
    MSGPUT("Run " + shown.str() + " holds fatigue check results and is not deleted here.");
    MSGPUT("Use command DELETE RUN to delete it with its results.");
    MSGUSE(1);
    ISTAT = 1;
    return;
  }

  const std::vector<int32_t> entries = WholeArray(res, run.iarec);
  auto entry = [&](std::size_t k) -> int32_t { return k >= 1 && k <= entries.size() ? entries[k - 1] : JNOADR; };
  const bool perCase =
      type.view() == "YIELD           " || type.view() == "STABILITY       " || type.view() == "HYDROSTATIC     ";
  const bool punch = type.view() == "PUNCH           ";
  if (perCase || punch) {
    const std::size_t nmem = WholeArray(mem, run.iarec).size(), nlcs = WholeArray(lcs, run.iarec).size();
    for (std::size_t i = 1; i <= nmem; ++i) {
      if (perCase) {
        for (std::size_t j = 1; j <= nlcs; ++j) DeleteIfThere(chk, entry((i - 1) * nlcs + j));
      } else {
        for (std::size_t k = 1; k <= 2; ++k) {
          for (std::size_t j = 1; j <= nlcs; ++j) DeleteIfThere(pch, entry(2 * (i - 1) * nlcs + (k - 1) * nlcs + j));
        }
      }
    }
  }
  if (ctb.ok) {
    const int rec = YxFindKey(ctb, run.name.view(), 8);
    if (rec != JNOADR) QBDELR(ctb.tab, rec);
  }
  if (nam.ok) QBDELR(nam.tab, run.iarec);
}

void YCDELU(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  const YxField nam = YxResolve("RUN.NAM");
  int nosup = 0;
  YXNSUP(nosup);
  if (nosup != 0) {
    STATUS = 1;
    return;
  }
  const std::string action(PaddedTrim(ACTION));
  if (action == "Del+Chk+Upd" || action == "Del+Fcf+Upd") {
    const bool fatigueOnly = action == "Del+Fcf+Upd";
    for (int iarec = JNOADR; nam.ok;) {
      QBADAD(nam.tab, JALLNX, iarec);
      if (iarec == JNOADR) break;
      Chars<8> name;
      int n = 8;
      QBFC1(JGET, nam.tab, iarec, nam.fld, name.span(), n);
      const RunRead run = ReadRun(name.view());
      if (fatigueOnly && run.type.view() != "FATIGUE         ") continue;
      Propose(run.name, STATUS);
      return;
    }
    MSGPUT(fatigueOnly ? "No Fatigue Check Results exist." : "No Code Check Results exist.");
    MSGUSE(1);
    STATUS = 1;
    return;
  }
  if (action == "Del+Ucf+Acc" || action == "Del+Fcf+Acc" || action == "Del+Chk+Acc" || action == "Del+Run+Acc") {
    Chars<8> name;
    int st = 0;
    YGRTXT("RunNam", name.span(), st);
    if (st < 0) {
      WendixError(st);
      STATUS = 1;
      return;
    }
    if (YxFindKey(nam, name.view(), 8) == JNOADR) {
      MSGPUT(" ");
      MSGUSE(0);
      MSGPUT("The Run Name you have given does not exist. Please try again");
      MSGPUT("If in doubt use command : PRINT RUN to see all existing runs");
      MSGPUT(" ");
      MSGUSE(1);
      STATUS = 1;
      return;
    }
    int kept = 0;
    YXDELC(name.view(), kept);
    if (kept == 1) STATUS = 1;
    return;
  }
  MSGPUT("Callback to S/R YCDELU is illegal. Action code:");
  MSGPUT(ACTION);
  MSGUSE(3);
  STATUS = 1;
}

}  // namespace korvel
