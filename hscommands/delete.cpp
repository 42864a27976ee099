// KVDELU: DELETE of hot spots, runs and weld normal lines.
#include "hscommands/delete.h"

#include <algorithm>
#include <string>
#include <vector>

#include "fatigue/capacity.h"
#include "fatigue/deleterun.h"
#include "fatigue/hotcheck.h"
#include "foundation/callbyname/action.h"
#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/padded.h"
#include "frame/selection.h"
#include "frame/text.h"
#include "hscommands/common.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/keysort.h"
#include "qb/src/records.h"
#include "reports/printcb.h"
#include "modeldir/records.h"
#include "session/listfill.h"
#include "ui/xs.h"

namespace korvel {
namespace {

using hscmd::BlankLine;

struct DeleteState {
  bool firstWeld = true;
};
DeleteState& State() { return ModuleState<DeleteState, Lifetime::Model, ResetLayer::Session>::Get(); }

// Up to N names of LEN characters from the multiple selection KEY; the
// interface's status in STATUS.
std::vector<std::string> Chosen(std::string_view key, int n, int len, int& status) {
  std::string buffer(static_cast<std::size_t>(n * len), ' ');
  int32_t got = 0;
  XSGTVC(key, std::span<char>(buffer.data(), buffer.size()), n, got, status, len);
  std::vector<std::string> names;
  for (int i = 0; i < got && i < n; ++i)
    names.push_back(buffer.substr(static_cast<std::size_t>(i * len), static_cast<std::size_t>(len)));
  return names;
}

// The names of the runs whose list of checked hot spots holds HOT.
std::vector<std::string> RunsOfHotSpot(int hot) {
  std::vector<std::string> runs;
  const YxField nam = hscmd::Field("RUN.NAM");
  for (int run : hscmd::Records(nam)) {
    const std::vector<int32_t> hots = KvRunHotSpots(run);
    if (std::find(hots.begin(), hots.end(), hot) != hots.end())
      runs.push_back(hscmd::Trimmed(hscmd::GetText(nam, run, 8)));
  }
  return runs;
}

// DELETE HOTSPOT: each hot spot chosen in the list goes with the USE
// records of its results; a name not found is reported and skipped, and
// the runs that checked a deleted hot spot are named, since their lists
// keep its address.
void DeleteHotSpots(int& STATUS) {
  int n = 0, st = 0;
  KVLATT("AHt", n, st);
  if (n == 0) {
    MsgSay({"Delete Hotspot:", "Hotspot name list is empty"}, 2);
    STATUS = 1;
    return;
  }
  const std::vector<std::string> names = Chosen("HotNam", n, 12, st);
  if ((st < 0 && st != -3 && st != -5) || names.empty()) {
    MsgSay({"Delete Hotspot: Erroneous input.", "Have you selected a Hotspot from list?"}, 2);
    STATUS = 1;
    return;
  }
  const YxField useHot = hscmd::Field("USE.HOT");
  for (const std::string& chosen : names) {
    const std::string name(hscmd::HotKey(chosen).trimmed());
    const int hot = hscmd::FindHotSpot(chosen);
    if (hot < 1) {
      MSGPUT("Hotspot");
      MSGADD(1, name);
      MSGADD(1, "you are going to delete is not");
      MSGADD(1, "found.");
      MSGPUT("Use Show button or command");
      MSGADD(1, "PRINT RUN-OVERVIEW HOTSPOTS to");
      MSGADD(1, "see current available hotspots.");
      MSGUSE(1);
      continue;
    }
    // Runs keep the addresses of the hot spots they checked: say which
    // runs lose this one, as their lists then point at no hot spot.
    const std::vector<std::string> runs = RunsOfHotSpot(hot);
    if (!runs.empty()) {
      MSGPUT("!!! Hotspot");
      MSGADD(1, name);
      MSGADD(1, "was checked in run:");
      for (const std::string& r : runs) MSGADD(1, r);
      MSGPUT("    Results of these runs no longer show the hotspot.");
      MSGUSE(1);
    }
    if (useHot.ok) {
      // A record leaves the key index of USE.INT, which the database can
      // do only while that index is kept sorted; a print or a run may have
      // switched its sorting off, so it is on while the records go.
      const YxField useInt = hscmd::Field("USE.INT");
      if (useInt.ok) QBSORT(useInt.tab, useInt.fld, JNONE, JSTON);
      std::vector<int> doomed;
      for (int r : hscmd::Records(useHot))
        if (hscmd::GetInt(useHot, r) == hot) doomed.push_back(r);
      for (int r : doomed) QBDELR(useHot.tab, r);
      if (useInt.ok) QBSORT(useInt.tab, useInt.fld, JNONE, JSTOFF);
    }
    const YxField nme = hscmd::Field("HOT.NME");
    QBDELR(nme.tab, hot);
    XSPINT("AllHot", 1, st);
    XSPINT("HotLst", 1, st);
    MsgSay({"Hotspot", name, "deleted."}, 0);
  }
}

// DELETE RUN: each executed run chosen in the list is deleted with its
// results (KVDRUN), and the database's capacity count gives its room back.
void DeleteRuns(int& STATUS) {
  int n = 0, st = 0;
  KVLRNS("Exe", n, st);
  if (n == 0) {
    MsgSay({"Delete executed Run:", "Run name list is empty"}, 2);
    STATUS = 1;
    return;
  }
  const std::vector<std::string> names = Chosen("RunNam", n, 8, st);
  if ((st < 0 && st != -3 && st != -5) || names.empty()) {
    MsgSay({"Delete Run: Erroneous input.", "Have you selected a Run Name from list?"}, 2);
    STATUS = 1;
    return;
  }
  for (const std::string& chosen : names) {
    Chars<8> key(chosen);
    STRMOD(key.span(), "RIGHT");
    const std::string shown = hscmd::Trimmed(key.view());
    const YxField nam = hscmd::Field("RUN.NAM");
    int pos = 0, run = JNOADR;
    if (nam.ok) QBKCH1(nam.tab, nam.fld, key.view(), pos, run);
    if (run < 1) {
      BlankLine();
      MSGPUT("Run");
      MSGADD(1, shown);
      MSGADD(1, "you are going to delete is not");
      MSGADD(1, "found. Please try again.");
      MSGPUT("If in doubt use command : PRINT RUN");
      MSGADD(1, "or PRINT RUN-OVERVIEW RUNS to see");
      MSGADD(1, "all existing runs");
      MSGUSE(1);
      continue;
    }
    int dst = 0;
    KVDRUN(key.view(), dst);
    XSPINT("ExeRuns", 1, st);
    MsgSay({"Run", shown, "deleted"}, 0);
    KVRCAP("del", dst);
    RSSELD(2, dst);
  }
}

// The update of the weld-normal delete dialog: the element selection item
// shows " Current" the first time, else what the user left there; STATUS 1
// when there are no weld normal lines to delete.
void WeldUpdate(int& STATUS) {
  DeleteState& s = State();
  Chars<8> name(" Current");
  int st = 0;
  if (!s.firstWeld) {
    YGRTXT("MemNam", name.span(), st);
    if (name.trimmed().empty()) name = Chars<8>(" Current");
  }
  s.firstWeld = false;
  XSPTXT("MemNam", name.view(), st);
  if (st != 0) {
    hscmd::WendixError("KVDELU", st);
    STATUS = 1;
  }
  const YxField nme = hscmd::Field("WNL.NME");
  int n = 0;
  if (nme.ok) QBNREC(nme.tab, n);
  if (n == 0) {
    MsgSay({"No Weld Normal Lines exist."}, 1);
    STATUS = 1;
  }
}

// Deletes each weld normal line chosen in the list, and its assignments to
// elements and hot spots with it, so that no element points at a line that
// is gone.
void DeleteLines(int& STATUS) {
  int n = 0, st = 0;
  KVLATT("AWn", n, st);
  if (n == 0) {
    MsgSay({"Delete Weld Normal Line:", "Name list is empty"}, 2);
    STATUS = 1;
    return;
  }
  const std::vector<std::string> names = Chosen("WNLNam", n, 12, st);
  if ((st != 0 && st != -3 && st != -5) || names.empty()) {
    MsgSay({"Delete Weld Normal Line:", "No name selected or erroneous name"}, 2);
    STATUS = 1;
    return;
  }
  const YxField nme = hscmd::Field("WNL.NME");
  for (const std::string& chosen : names) {
    const Chars<12> key = hscmd::HotKey(chosen);
    int pos = 0, line = JNOADR;
    if (nme.ok) QBKCH1(nme.tab, nme.fld, key.view(), pos, line);
    if (line < 1) {
      BlankLine();
      MSGPUT("Weld Normal Line");
      MSGADD(1, key.trimmed());
      MSGADD(1, "you are going to delete is not");
      MSGADD(1, "found.");
      MSGPUT("Use Show button or command PRINT");
      MSGADD(1, "RUN-OVERVIEW WELD-NORMAL-LINES");
      MSGADD(1, "to see current available WN");
      MSGADD(1, "lines.");
      MSGUSE(1);
      continue;
    }
    QBDELR(nme.tab, line);
    XSPINT("AllWNLine", 1, st);
    XSPINT("WNLine", 1, st);
    MsgSay({"Weld Normal Line", key.trimmed(), "and its assignments deleted."}, 0);
    hscmd::ClearLinks("MEM.WNL", line);
    hscmd::ClearLinks("HOT.WNL", line);
  }
}

// Clears the weld normal line of every element of the current selection.
void DeleteElementAssignments(int& STATUS) {
  Chars<8> left;
  const std::vector<int> members = hscmd::SelectedMembers(left);
  if (members.empty()) {
    STATUS = 1;
    return;
  }
  const YxField wnl = hscmd::Field("MEM.WNL");
  for (int m : members) hscmd::PutInt(wnl, m, 0);
  if (members.size() == 1) {
    MsgSay({"The assignment of Weld Normal Line", "to element",
            hscmd::Trimmed(hscmd::GetText(hscmd::Field("MEM.NAM"), members[0], 8)), "is deleted.",
            "Use 'Show' button to see", "current assignments."},
           0);
  } else {
    MsgSay(
        {"The assigments of Weld Normal Line", "to current selection of", hscmd::Int(static_cast<int>(members.size())),
         "elements are deleted.", "Use 'Show' button to see", "current assignments."},
        0);
  }
}

// Clears the weld normal line of each hot spot chosen in the list; a name
// that is not a hot spot is reported and skipped.
void DeleteHotSpotAssignments(int& STATUS) {
  const YxField nme = hscmd::Field("HOT.NME"), wnl = hscmd::Field("HOT.WNL");
  const std::vector<int> hots = hscmd::Records(nme);
  if (hots.empty()) {
    BlankLine();
    MsgSay({"No hotspot is created. Input", "ignored."}, 1);
    return;
  }
  int st = 0;
  const std::vector<std::string> names = Chosen("HotNam", static_cast<int>(hots.size()), 12, st);
  if (st < 0 && st != -3 && st != -5) {
    hscmd::WendixError("KVDELU", st);
    STATUS = 1;
    return;
  }
  if (names.empty()) {
    BlankLine();
    MSGPUT("Delete Weld Normal Line: Empty list");
    MSGPUT(" erroneous name");
    MSGUSE(1);
    return;
  }
  int cleared = 0;
  std::string last;
  for (const std::string& chosen : names) {
    // All 12 characters of the name are compared.
    const int hot = hscmd::FindHotSpot(chosen);
    if (hot < 1) {
      BlankLine();
      MsgSay({"Hotspot", hscmd::HotKey(chosen).trimmed(), "does not exists. Input name", "ignored."}, 1);
      continue;
    }
    hscmd::PutInt(wnl, hot, 0);
    ++cleared;
    last = hscmd::Trimmed(hscmd::GetText(nme, hot, 12));
  }
  if (cleared == 1) {
    MsgSay({"The assignment of Weld Normal", "Line to hotspot", last, "is deleted.", "Use 'Show' button to see",
            "current assignments."},
           0);
  } else if (cleared > 1) {
    MsgSay({"The assigments of Weld Normal", "Line to", hscmd::Int(cleared), "selected hotspots are deleted.",
            "Use 'Show' button to see", "current assignments."},
           0);
  }
}

// Deletes the assignments of weld normal lines to elements or to hot spots,
// as the dialog's choice says.
void DeleteAssignments(int& STATUS) {
  Chars<16> kind;
  int st = 0;
  XSGALT("DelAssEleHot", kind.span(), st);
  if (st < 0) {
    hscmd::WendixError("KVDELU", st);
    STATUS = 1;
    return;
  }
  if (kind == "All") {
    hscmd::SetWeldNormalSwitch(false);
    hscmd::ClearLinks("MEM.WNL", 0);
    hscmd::ClearLinks("HOT.WNL", 0);
    MsgSay({"All assigments of Weld Normal Line to", "elements and hotspots are deleted.",
            "Use 'Show' button to check current", "assignments."},
           0);
  } else if (kind == "Element") {
    DeleteElementAssignments(STATUS);
  } else if (kind == "Hotspot") {
    DeleteHotSpotAssignments(STATUS);
  }
}

void WeldAccept(int& STATUS) {
  Chars<20> alt;
  int st = 0;
  XSGALT("DelWnlAlt", alt.span(), st);
  if (st < 0) {
    hscmd::WendixError("KVDELU", st);
    STATUS = 1;
    return;
  }
  if (alt == "Delete Line") DeleteLines(STATUS);
  else if (alt == "Delete Assignment") DeleteAssignments(STATUS);
}

}  // namespace

void ResetDeleteCommands() { ModuleState<DeleteState, Lifetime::Model, ResetLayer::Session>::Reset(); }

// The callback of the DELETE dialogs: updates show their lists, accepts
// delete hot spots, runs, weld normal lines or their assignments, always
// in the model's directory and back in the caller's afterwards.
void KVDELU(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  const hscmd::DirectoryKept kept;
  hscmd::EnterModel(STATUS);
  if (STATUS != 0) return;
  const std::string action(ActionText(ACTION));
  if (action == "Del+Hot+Upd" || action == "Del+Run+Upd" || action == "Del+Wld+Mem+Upd" ||
      action == "Del+Hot+Lst+Upd" || action == "Del+Run+Lst+Upd" || action == "Del+Wld+Lst+Upd") {
    return;
  }
  if (action == "Del+Hot+Sho+Upd" || action == "Del+Wld+Sho+Upd") {
    KVPRIU(ACTION, STATUS);
  } else if (action == "Del+Hot+Acc") {
    DeleteHotSpots(STATUS);
  } else if (action == "Del+Run+Acc") {
    DeleteRuns(STATUS);
  } else if (action == "Del+Wld+Upd") {
    WeldUpdate(STATUS);
  } else if (action == "Del+Wld+Sel+Upd") {
    int st = 0;
    XSPTXT("MemNam", " DEFAULT", st);
    if (st != 0) {
      MsgSay({"KVDELU Error from QB"}, 2);
      STATUS = 1;
    }
  } else if (action == "Del+Wld+Acc") {
    WeldAccept(STATUS);
  } else {
    MSGPUT("Callback to KVDELU is illegal. Action code:");
    MSGPUT(action);
    MSGUSE(3);
    STATUS = 1;
  }
}

}  // namespace korvel
