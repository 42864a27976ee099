// KVDUMR: the dialog of the dump print of a run's stored fatigue results.
#include "reports/dump_print.h"

#include <string>

#include "fatigue/dumpprint.h"
#include "fatigue/engine.h"
#include "fatigue/runareas.h"
#include "foundation/callbyname/action.h"
#include "foundation/callbyname/callbyname.h"
#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "frame/superelements.h"
#include "frame/text.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/records.h"
#include "reports/addrun.h"
#include "reports/longterm_print.h"
#include "reports/printcb.h"
#include "reports/report_common.h"
#include "session/engine_hooks.h"
#include "session/listfill.h"
#include "session/run_positions.h"
#include "ui/callbacks.h"
#include "ui/xs.h"

namespace korvel {
namespace {

struct DumpDialogState {
  bool firstUpdate = true;  // the first update puts " Current" into "MemNam"
};
DumpDialogState& State() { return ModuleState<DumpDialogState, Lifetime::Model, ResetLayer::Session>::Get(); }

void PutMemNam(std::string_view value, int& STATUS) {
  int st = 0;
  XSPTXT("MemNam", value, st);
  if (st != 0) {
    ReportSay({"KVDUMR Error from QB"}, 2);
    STATUS = 1;
  }
}

// The run record's check kind (8 characters), blank without a record.
std::string CheckKind(int iarec) {
  const YxField chk = FatigueField(2, "RUN.CHK");
  Chars<8> kind;
  if (chk.ok && iarec > 0) {
    int n = 8;
    QBFC1(JGET, chk.tab, iarec, chk.fld, kind.span(), n);
  }
  return std::string(kind.trimmed());
}

// The application states of a run of check kind KIND; other kinds leave
// them as they are.
void StatesFor(std::string_view kind) {
  int n = 0, st = 0;
  if (kind == "ELEMENT") {
    XSPTVC("SetAppState", "ElementRun  ", 1, n, st, 12);
    XSPTVC("ClrAppState", "HotspotRun  ", 1, n, st, 12);
  } else if (kind == "HOTSPOT") {
    XSPTVC("SetAppState", "HotspotRun  ", 1, n, st, 12);
    XSPTVC("ClrAppState", "ElementRun  ", 1, n, st, 12);
  }
}

std::string NameOf(int iarec) {
  const YxField nam = FatigueField(2, "RUN.NAM");
  Chars<8> name;
  if (nam.ok && iarec > 0) {
    int n = 8;
    QBFC1(JGET, nam.tab, iarec, nam.fld, name.span(), n);
  }
  return std::string(name.view());
}

// The update after a run is chosen: the run named (else the last run)
// becomes the run of the dump, and the dialog offers the items of its kind
// of check.
void ListUpdate(int& STATUS) {
  RunAreas& a = FatigueState().areas;
  int nrun = 0, st = 0;
  KVLRNS("SEx", nrun, st);
  if (nrun < 1) return;
  Chars<8> name;
  YGRTXT("PriDmpRunNam", name.span(), st);
  int iarec = JNOADR;
  if (name.trimmed().empty()) {
    iarec = ReportLastRun();
    if (iarec <= 0) {
      ReportSay({"No Fatigue Check Results exist."}, 1);
      return;
    }
    name = NameOf(iarec);
  } else {
    iarec = ReportFindRun(name);
  }
  a.I(runint::kRunRecord) = iarec;
  a.SetText(runtxt::kRunName, name.view());
  // A typed name that is not a run has no check kind: the states stay.
  if (iarec <= 0) return;
  const std::string kind = CheckKind(iarec);
  a.SetText(runtxt::kRunKind, kind);
  StatesFor(kind);
  (void)STATUS;
}

// The other updates: the element selection item (" Current" the first
// time, else what the user left there) and the items of the run's kind.
void OtherUpdate(int& STATUS) {
  DumpDialogState& s = State();
  if (s.firstUpdate) {
    s.firstUpdate = false;
    PutMemNam(" Current", STATUS);
  } else {
    Chars<8> name;
    int st = 0;
    YGRTXT("MemNam", name.span(), st);
    PutMemNam(name.trimmed().empty() ? std::string_view(" Current") : name.view(), STATUS);
  }
  StatesFor(CheckKind(FatigueState().areas.I(runint::kRunRecord)));
}

// The Accept: the dump print of the chosen run's stored results, as a print
// outside a run (KVPDMP reads the run's records instead of a run's work
// arrays).
void Accept(int& STATUS) {
  RunAreas& a = FatigueState().areas;
  int nrun = 0, st = 0;
  KVLRNS("SEx", nrun, st);
  if (nrun < 1) {
    ReportSay({"Dump print of fatigue check results:", "Run name list is empty"}, 2);
    STATUS = 1;
    return;
  }
  Chars<8> name;
  YGRTXT("PriDmpRunNam", name.span(), st);
  const int iarec = ReportFindRun(name);
  a.I(runint::kRunRecord) = iarec;
  if (iarec <= 0) {
    ReportSay({" "}, 0);
    ReportSay({"The Run name", LeftTrimmed(name.view()), "you have given does not exist. Please",
               "try again. If in doubt use command:", "PRINT RUN or PRINT RUN-OVERVIEW to"},
              1, "see all existing runs.");
    STATUS = 1;
    return;
  }
  a.SetText(runtxt::kRunKind, CheckKind(iarec));
  a.SetText(runtxt::kRunName, name.view());
  a.L(runlog::kDumpRequested) = false;
  a.L(runlog::kDumpOutside) = true;
  int istat = 0;
  KVPDMP(istat);
  a.L(runlog::kDumpOutside) = false;
  if (istat != 0) {
    ReportSay({"Dump print of fatigue check results for run", LeftTrimmed(name.view()), "failed."}, 2);
    STATUS = 1;
  }
}

}  // namespace

void ResetDumpPrintDialog() { ModuleState<DumpDialogState, Lifetime::Model, ResetLayer::Session>::Reset(); }

// The callback of the dump-print dialog: its updates, "Show" and Accept; any
// other action code is an error, and no dump is left requested.
void KVDUMR(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  const ScopedDirectory kept;
  // The run table lives in directory 2, which stays current until the
  // caller's directory is selected again on return.
  if (!ReportModelReady(STATUS)) return;
  const std::string action(ActionText(ACTION));
  RunAreas& a = FatigueState().areas;
  if (ActionContains(action, "+Upd")) {
    const int last = ReportLastRun();
    a.I(runint::kRunRecord) = last;
    if (last <= 0) return;
    if (ActionIs(action, "Pri+Dmp+Lst+Upd")) ListUpdate(STATUS);
    else if (ActionContains(action, "Sel+Upd")) PutMemNam(" DEFAULT", STATUS);
    else if (ActionContains(action, "+Sho")) KVPRIU(action, STATUS);
    else OtherUpdate(STATUS);
    return;
  }
  if (ActionIs(action, "Pri+Dmp+Acc")) {
    Accept(STATUS);
    return;
  }
  ReportSay({"Callback to KVDUMR is illegal. Action code:"}, 3, {}, action);
  a.L(runlog::kDumpRequested) = false;
  STATUS = 1;
}

namespace {
// The registration installed before this one, which runs first. The hook
// table keeps what was installed over every reset, and so does this link of
// its chain: its reset leaves it as installed.
struct ChainState {
  void (*before)() = nullptr;
};
void KeepChain() {}
ChainState& Chain() { return ModuleState<ChainState, Lifetime::Program, ResetLayer::Session, KeepChain>::Get(); }
void Register() {
  if (Chain().before != nullptr) Chain().before();
  AIRGCB(1, Kind1Routine(KVDUMR), "KVDUMR");
  AIRGCB(1, Kind1Routine(KVDLTR), "KVDLTR");
  AIRGCB(1, Kind1Routine(KVPRAD), "KVPRAD");
}
}  // namespace

void KvInstallDumpAndLongTermPrints() {
  KvEngineHooks& h = KvEngine();
  if (h.registerCallbacks == Register) return;
  Chain().before = h.registerCallbacks;
  h.registerCallbacks = Register;
}

}  // namespace korvel
