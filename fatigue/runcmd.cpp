// RUN FATIGUE-CHECK: the dialog callback KVRUNC.
#include "fatigue/runcmd.h"

#include <initializer_list>
#include <new>
#include <string>

#include "fatigue/capacity.h"
#include "fatigue/engine.h"
#include "foundation/callbyname/action.h"
#include "foundation/messages/msg.h"
#include "foundation/utility/units.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "frame/runset.h"
#include "frame/selection.h"
#include "frame/superelements.h"
#include "frame/text.h"
#include "qb/src/accessors.h"
#include "qb/src/checks.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/objset.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "resfile/records/timing.h"
#include "modeldir/records.h"
#include "session/kvsession.h"
#include "session/modelcheck.h"
#include "session/run_positions.h"
#include "session/select.h"
#include "ui/xs.h"

namespace korvel {
namespace {

std::string LeftTrimmed(std::string_view name) {
  Chars<8> text(name);
  YXLADJ(text.span());
  return text.str();
}

// The record of the run named NAME (8 characters, right-adjusted), JNOADR
// when there is none or RUN is not defined.
int FindRun(const Chars<8>& name) {
  const YxField nam = FatigueField(2, "RUN.NAM");
  if (!nam.ok) return JNOADR;
  int saved = 0, st = 0, pos = 0, iarec = JNOADR;
  RSCURD(saved);
  RSSELD(2, st);
  if (st == 0) QBKCH1(nam.tab, nam.fld, name.view(), pos, iarec);
  if (saved > 0) RSSELD(saved, st);
  return iarec;
}

// RUN.CHK of run record IAREC.
std::string RunCheck(int iarec) {
  const YxField chk = FatigueField(2, "RUN.CHK");
  if (!chk.ok || iarec < 1) return {};
  int saved = 0, st = 0;
  RSCURD(saved);
  RSSELD(2, st);
  Chars<8> text;
  int n = 8;
  if (st == 0) QBFC1(JGET, chk.tab, iarec, chk.fld, text.span(), n);
  if (saved > 0) RSSELD(saved, st);
  return text.str();
}

// The members of the current element selection stored as the member set
// that bears the run's name (YSMRUN in the superelement's directory): the
// selection KVESEL resolved is the member slot's set, or every element when
// no set is current.
void StoreRunSelection(const Chars<8>& runName) {
  int saved = 0, st = 0;
  RSCURD(saved);
  RSSELD(2, st);
  if (st == 0) {
    const int set = YsMemberSlot().set;
    if (set >= 0) {
      int ierr = 0;
      YSMRUN(set > 0 ? "        " : "     ALL", runName.view(), ierr);
    }
  }
  if (saved > 0) RSSELD(saved, st);
}

// The report of a text longer than its item.
void TooLong(const Chars<8>& name, const Chars<72>& text, int status) {
  FatigueEngineState& s = FatigueState();
  Chars<12> st;
  int n = 0;
  ITOCHR(status, "Left", st.span(), 12, n);
  MSGPUT("Specified text is too long.");
  MSGPUT("Run Name..............:");
  MSGADD(1, LeftTrimmed(name.view()));
  MSGPUT("Description...........:");
  MSGADD(1, text.view());
  MSGPUT("Element specification.:");
  MSGADD(1, s.lastElementSelection);
  MSGPUT("Loadcase specification:");
  MSGPUT("KVRUNC Wendix STATUS..:");
  MSGADD(1, st.view());
  MSGUSE(2);
}

// A read of the run name or the description from the interface's data
// buffer: false (and reported) when it failed.
bool ReadOk(int status, const Chars<8>& name, const Chars<72>& text) {
  if (status == 0) return true;
  if (status == 1) {
    MsgSay({"Run Name must be specified"}, 1);
  } else if (status == -4) {
    TooLong(name, text, status);
  } else {
    Chars<12> st;
    int n = 0;
    ITOCHR(status, "Left", st.span(), 12, n);
    MsgSay({"KVRUNC Error from Wendix, STATUS:", st.trimmed()}, 3);
  }
  return false;
}

// An accepted run: the dialog read, the run areas filled and the check
// run. True when the run completed; NAME is the run name as far as it was
// read.
bool Accept(Chars<8>& name);

// False, with the message naming the file, when the model's load set has
// no results file at hand (the file the model was transferred from was
// moved or removed since): no element could be read, so no run is made.
bool ResultsAtHand() {
  if (Chars<16>(KvSession().loadset).trimmed() != "** None **") return true;
  std::string file;
  const YxField prf = FatigueField(1, "RIF.PRF"), nam = FatigueField(1, "RIF.NAM");
  int saved = 0, st = 0;
  RSCURD(saved);
  RSSELD(1, st);
  if (st == 0 && prf.ok && nam.ok) {
    int iarec = JNOADR;
    QBADAD(nam.tab, JALLNX, iarec);
    if (iarec != JNOADR) {
      Chars<80> prefix, fileName;
      int n = 0;
      QBFC1(JGET, prf.tab, iarec, prf.fld, prefix, n);
      QBFC1(JGET, nam.tab, iarec, nam.fld, fileName, n);
      file = std::string(prefix.trimmed()) + std::string(fileName.trimmed()) + ".VKB";
    }
  }
  if (saved > 0) RSSELD(saved, st);
  if (!file.empty() && FileExists(file)) {
    // The file is where it was: it could not be opened when the model was
    // (the start said why, a full scratch folder for one).
    MSGPUT("Cannot Execute Fatigue Check. The results file of the model,");
    MSGPUT(file + ", is there but could not be opened when the model was");
    MSGPUT("(see the messages of the start). Mend what they name and open the model again.");
    MSGUSE(1);
    return false;
  }
  MSGPUT("Cannot Execute Fatigue Check. The results file of the model");
  MSGPUT(file.empty() ? std::string("cannot be found.") : "cannot be found: " + file);
  MSGPUT("Put the file back where it was transferred from, or use the");
  MSGPUT("commands FILE OPEN and FILE TRANSFER to read it again.");
  MSGUSE(1);
  return false;
}

bool Accept(Chars<8>& name) {
  FatigueEngineState& s = FatigueState();
  RunAreas& a = s.areas;
  float clock = 0, cpu = 0, channel = 0;
  TIMR00(clock, cpu, channel, 0);
  a.R(runreal::kStartClock) = clock;
  a.R(runreal::kStartCpu) = cpu;
  a.R(runreal::kStartChannel) = channel;
  a.R(runreal::kCpuReference) = cpu;

  Chars<72> text;
  int st = 0;
  YGRTXT("Run", name.span(), st);
  // A blank name names no run.
  if (st == 0 && name.trimmed().empty()) st = 1;
  if (!ReadOk(st, name, text)) return false;
  STRMOD(name.span(), "Right");
  // Left- and right-adjusted names are one name.
  if (FindRun(name) != JNOADR) {
    MsgSay({" "}, 0);
    MsgSay({"The run name", LeftTrimmed(name.view()), "already exists and cannot be used!",
            "To see names of executed runs, use command:", "PRINT RUN or PRINT RUN-OVERVIEW RUNS"},
           1);
    return false;
  }
  XSGTXT("Txt", text.span(), st);
  if (!ReadOk(st, name, text)) return false;

  Chars<12> checkPoints;
  settings::kElementCheckPosition.get(checkPoints.span());
  Chars<24> kind;
  XSGALT("FatChckTyp", kind.span(), st);
  Chars<4> answer;
  if (kind == "Element Fatigue Check") {
    a.SetText(runtxt::kRunKind, "ELEMENT ");
    KvSetRunCheckKind("ELEMENT");
    s.elementCheck = true;
    int32_t selected = 0;
    settings::kElementsSoFar.get(selected);
    if (selected == 0) {
      MsgSay({"Cannot Execute Element Fatigue Check.", "No Elements have been selected !!!"}, 1);
      return false;
    }
    XSGALT("SavResEle", answer.span(), st);
    a.L(runlog::kSaveResults) = answer == "Yes";
  } else if (kind == "Hotspot Fatigue Check") {
    checkPoints = "HOTSPOTS";
    a.SetText(runtxt::kRunKind, "HOTSPOT ");
    KvSetRunCheckKind("HOTSPOT");
    int all = 0, active = 0;
    FatigueCountHotSpots(all, active);
    if (all < 1) {
      MsgSay({"Cannot Execute Hotspot Fatigue Check.", "No Hotpots are present!!!"}, 1);
      return false;
    }
    if (active == 0) {
      MsgSay({"Cannot Execute Hotspot Fatigue Check.", "No Hotpots are active!!!"}, 1);
      return false;
    }
    s.elementCheck = false;
    XSGALT("SavResHot", answer.span(), st);
    a.L(runlog::kSaveResults) = answer == "Yes";
  }
  settings::kFatigueCheckPoints.set(checkPoints.view());
  if (!ResultsAtHand()) return false;

  int env = 0;
  KVENVP(true, env);
  if (env != 0) return false;
  try {
    s.PDIRAN.resize(static_cast<std::size_t>(s.NWADIR));
    s.PDIRPR.resize(static_cast<std::size_t>(s.NWADIR));
  } catch (const std::bad_alloc&) {
    MSGPUT("/KVRUNC/ ERROR IN MEMORY ALLOCATION");
    MSGPUT(" ");
    MSGUSE(2);
    return false;
  }
  if (s.elementCheck) {
    YSMREL();
    int iel = 0;
    KVESEL("        ", iel);
    YSMREL();
    s.lastElementSelection = "        ";
    StoreRunSelection(name);
  }
  settings::kCheckType.set("FATIGUE");
  STRMOD(name.span(), "Right");
  settings::kRunName.set(name.view());
  a.SetText(runtxt::kRunName, name.view());
  settings::kRunText.set(text.view());
  settings::kThreshold.set(0.0f);

  int status = 0;
  KVRUNF(status);
  if (status == 0) {
    // The utilisation of the database directories after the run.
    int capStatus = 0;
    KVRCAP("pos", capStatus);
  }
  return status == 0;
}

// Fills the dialog from the settings.
int Update() {
  FatigueEngineState& s = FatigueState();
  Chars<8> name;
  Chars<72> text;
  settings::kRunName.get(name.span());
  settings::kRunText.get(text.span());
  YXLADJ(name.span());
  int status = 0, st = 0;
  XSPTXT("Run", name.view(), st);
  status |= st;
  XSPTXT("Txt", text.view(), st);
  status |= st;
  XSPALT("FatChckTyp", s.lastRunCheck == "HOTSPOT" ? "Hotspot Fatigue Check" : "Element Fatigue Check", st);
  status |= st;
  const std::string_view flag = s.areas.L(runlog::kSaveResults) ? "Yes" : "No";
  XSPALT(s.elementCheck ? "SavResEle" : "SavResHot", flag, st);
  status |= st;
  return status != 0 ? 1 : 0;
}

}  // namespace

void KVRUNC(std::string_view ACTION, int& STATUS) {
  FatigueEngineState& s = FatigueState();
  STATUS = 0;
  const bool accept = ActionIs(ACTION, "Run+Fat+Acc");
  const bool update = ActionIs(ACTION, "Run+Fat+Upd");
  if (ActionIs(ACTION, "Run+Acc")) return;
  if (!accept && !update) {
    MsgSay({"KVRUNC Action not implemented:", ActionText(ACTION)}, 1);
    STATUS = 1;
    return;
  }
  // Beside the response statistics' bodies the last body's data set may be
  // current: the run works in the superelement's directory.
  KvSelectModelDirectory();
  int saved = 0, st = 0;
  RSCURD(saved);
  Chars<8> name;
  bool completed = false;
  int unit = 0, dir = 0;
  Chars<72> slot;
  QBTABQ(2, unit, dir, slot.span());
  if (dir != 2 || unit != KvSession().dbUnit) {
    MSGPUT("WARNING - The database containing the VKB file");
    MSGADD(1, "data has not been opened. Use commands");
    MSGADD(1, "FILE OPEN and FILE TRANSFER to read .VKB file.");
    MSGUSE(2);
    STATUS = 1;
  } else {
    RSSELD(2, st);
    int nosup = 0;
    YXNSUP(nosup);
    if (saved > 0) RSSELD(saved, st);
    if (nosup != 0) {
      if (accept) STATUS = 1;
    } else {
      int32_t selected = 0;
      settings::kElementsSoFar.get(selected);
      s.selectedElements = selected;
      settings::kMaxFactor.set(0.0f);
      settings::kMaxSeaUsageFactor.set(0.0f);
      Chars<8> last;
      settings::kRunName.get(last.span());
      STRMOD(last.span(), "Right");
      // A name not in RUN leaves the check kind read before.
      if (const int iarec = FindRun(last); iarec != JNOADR) s.lastRunCheck = RunCheck(iarec);
      if (update) {
        STATUS = Update();
      } else {
        completed = Accept(name);
        if (!completed) STATUS = 1;
      }
    }
  }
  if (accept) {
    const std::string shown = LeftTrimmed(name.view());
    if (completed) {
      MSGPUT(" ");
      MSGPUT("Run");
      MSGADD(1, shown);
      MSGADD(1, "completed.");
      MSGPUT(" ");
      MSGUSE(0);
    } else {
      MSGPUT("Run attempt");
      MSGADD(1, shown);
      MSGADD(1, "failed!!.");
      MSGPUT(" ");
      MSGUSE(2);
    }
  }
  RSCURD(dir);
  if (saved > 0 && dir != saved) RSSELD(saved, st);
}

}  // namespace korvel
