// KVPRIU: PRINT of runs, run overviews and fatigue-check results.
#include "reports/printcb.h"
#include "reports/respstat_print.h"

#include <algorithm>
#include <initializer_list>
#include <new>
#include <string>
#include <vector>

#include "fatigue/engine.h"
#include "fatigue/runareas.h"
#include "fatigue/runrecord.h"
#include "fatigue/waveenv.h"
#include "foundation/callbyname/action.h"
#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/padded.h"
#include "frame/superelements.h"
#include "frame/text.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/fieldname.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/keysort.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "reports/dump_print.h"
#include "reports/overview.h"
#include "reports/report_common.h"
#include "reports/results.h"
#include "reports/runprint.h"
#include "session/engine_hooks.h"
#include "session/run_positions.h"
#include "ui/callbacks.h"
#include "ui/xs.h"
#include "session/modelcheck.h"

namespace korvel {

PrintCallbackState& PrintCallback() {
  return ModuleState<PrintCallbackState, Lifetime::Model, ResetLayer::Session>::Get();
}
void ResetPrintCallback() { ModuleState<PrintCallbackState, Lifetime::Model, ResetLayer::Session>::Reset(); }

namespace {

void InterfaceError(int status) {
  Chars<72> t;
  int lout = 0;
  ITOCHR(status, "Left", t.span(), 72, lout);
  MsgSay({"KVPRIU Error from Wendix  STATUS:", t.trimmed()}, 2);
}

// The overview codes and their section flags.
struct Overview {
  std::string_view code;
  int flag;
};
constexpr Overview kOverviews[] = {{"OvR", 1}, {"OvH", 2}, {"OvE", 3}, {"OvS", 4},  {"OvW", 5},
                                   {"OvK", 6}, {"OvD", 7}, {"OvP", 8}, {"OvA", 10}, {"OvM", 11}};
constexpr std::string_view kShowCodes[] = {"Cre+Hot+Sho+Upd",      "Del+Hot+Sho+Upd",        "Ass+Wld+Nrml+Sho+Upd",
                                           "Cre+Wld+Nrml+Sho+Upd", "Del+Wld+Sho+Upd",        "Pri+Dmp+Sho+Upd",
                                           "Ass+Fat+Mem+Sho+Upd",  "Ass+Fat+Mem+STy+Sho+Upd"};

bool IsOverviewCode(std::string_view a) {
  for (const Overview& o : kOverviews)
    if (a == "Pri+" + std::string(o.code) + "+Acc") return true;
  return false;
}
bool IsShowCode(std::string_view a) {
  return std::find(std::begin(kShowCodes), std::end(kShowCodes), a) != std::end(kShowCodes);
}

// The run overview: one section, all of them, or the section a dialog's
// "Show" button asks for.
void OverviewPrint(std::string_view action, int& STATUS) {
  std::array<int, 11> flags{};
  const std::string_view word = action.size() >= 7 ? action.substr(4, 3) : std::string_view();
  for (const Overview& o : kOverviews)
    if (word == o.code) flags[static_cast<std::size_t>(o.flag - 1)] = -1;
  if (ActionContains(action, "Sho")) {
    if (ActionContains(action, "Hot")) flags[ovflag::kHotSpots - 1] = -1;
    else if (ActionContains(action, "Wld")) flags[ovflag::kWeldLines - 1] = -1;
    else if (ActionContains(action, "Dmp")) flags[ovflag::kElements - 1] = -1;
    else if (ActionContains(action, "Fat+Mem")) flags[ovflag::kKFactors - 1] = -1;
  }
  KVPROW(action, PrintCallback().priority.view(), flags);
  STATUS = 0;
}

template <std::size_t N>
int ReadAlt(std::string_view key, Chars<N>& text) {
  int st = 0;
  XSGALT(key, text.span(), st);
  if (st == 1) text = "";  // the dialog has no such item
  return st;
}
float ReadReal(std::string_view key, float dflt) {
  float v = dflt;
  int st = 0;
  XSGREA(key, v, st);
  return st == 0 ? v : dflt;
}

// The run to print, as NAME and its RUN record IAREC: the one named in the
// dialog, else the current run, else the run stored last. False, with the
// message and STATUS 1, when there is no run or no run of that name.
bool ChosenRun(const YxField& nam, Chars<8>& name, int& iarec, int& STATUS) {
  int nrun = 0;
  QBNREC(nam.tab, nrun);
  if (nrun == 0) {
    MsgSay({"Print of fatigue check results:", "Run name list is empty"}, 2);
    STATUS = 1;
    return false;
  }
  int st = 0;
  YGRTXT("RunNam", name.span(), st);
  if (st < 0) {
    InterfaceError(st);
    STATUS = 1;
    return false;
  }
  RunAreas& areas = FatigueState().areas;
  // Without a run-name item (the command's line form) the current run is
  // printed.
  if (st == 1 || name.trimmed().empty()) {
    Chars<8> current(areas.T(runtxt::kRunName));
    name = current;
    STRMOD(name.span(), "Right");
    if (name.trimmed().empty()) {
      // No current run: the run stored last.
      int last = JNOADR, n = 8;
      QBADAD(nam.tab, JALLPV, last);
      if (last > 0) QBFC1(JGET, nam.tab, last, nam.fld, name.span(), n);
    }
  }
  int pos = 0;
  iarec = JNOADR;
  QBKCH1(nam.tab, nam.fld, name.view(), pos, iarec);
  if (iarec < 1) {
    MSGPUT(" ");
    MSGUSE(0);
    Chars<8> left = name;
    YXLADJ(left.span());
    MSGPUT("The Run name");
    MSGADD(1, left.trimmed());
    MSGADD(1, "you have given does not exist. Please");
    MSGADD(1, "try again. If in doubt use command:");
    MSGADD(1, "PRINT RUN or PRINT RUN-OVERVIEW to");
    MSGADD(0, "see all existing runs.");
    MSGUSE(1);
    MSGPUT(" ");
    MSGUSE(1);
    STATUS = 1;
    return false;
  }
  return true;
}

// False, with the message and STATUS 1, when the run checks hot spots (its
// check points POINTS) but the hot-spot table is empty.
bool HotSpotsToPrint(const Chars<8>& points, const Chars<8>& name, int& STATUS) {
  if (!(points == "HOTSPOTS")) return true;
  const YxField hot = FatigueField(2, "HOT.NME");
  int nhot = 0;
  if (hot.ok) QBNREC(hot.tab, nhot);
  if (nhot == 0) {
    Chars<8> left = name;
    YXLADJ(left.span());
    MSGPUT("Display of hotspot results for run");
    MSGADD(1, left.trimmed());
    MSGADD(0, ": Hotspot table is empty, results can not be");
    MSGADD(1, "printed");
    MSGUSE(2);
    STATUS = 1;
    return false;
  }
  return true;
}

// The format of the print from the dialog, FULL without a format item;
// false, with STATUS 1, when the dialog cannot be read.
bool ReadFormat(PrintCallbackState& s, int& STATUS) {
  Chars<16> format;
  const int st = ReadAlt("Format", format);
  if (st < 0) {
    InterfaceError(st);
    STATUS = 1;
    return false;
  }
  if (format == "Full" || st == 1) s.format = "FULL";
  else if (format == "Summary") s.format = "SUMMARY";
  else s.format = Chars<7>(format.view());
  return true;
}

// For a fatigue run: the kind of rows, which the run's check points POINTS
// decide whatever the dialog says, and the priority of the rows. False,
// with the message and STATUS 1, for the usage-factor print command or an
// unknown priority.
bool ReadKindAndPriority(std::string_view action, const RunIdentification& run, const Chars<8>& points,
                         PrintCallbackState& s, int& STATUS) {
  if (ActionIs(action, "Pri+Ucf+Acc")) {
    MSGPUT(" ");
    MSGUSE(0);
    MsgSay({"You have requested a print of", run.ctype.trimmed(),
            "check results. Please use command:", "PRINT FATIGUE-CHECK-RESULTS."},
           0);
    STATUS = 1;
    return false;
  }
  Chars<16> kind;
  ReadAlt("Print", kind);
  if (kind == "Element") s.kindWord = "ELEMENT";
  else if (kind == "Hotspot") s.kindWord = "HOTSPOT";
  if (points == "HOTSPOTS") {
    s.kindWord = "HOTSPOT";
    s.kindCode = "HOT";
  } else {
    s.kindWord = "ELEMENT";
    s.kindCode = "ELM";
  }
  Chars<32> prio;
  const int pst = ReadAlt(s.kindWord == "HOTSPOT" ? "HotPriority" : "ElmPriority", prio);
  if (pst == 1 || prio == "Worst usage factor" || prio == "Worst Usage Factor") s.priority = "MWL";
  else if (prio == "Selected elements" || prio == "Selected hotspots") s.priority = "FEL";
  else if (prio == "Worst Sea State" || prio == "Worst sea state") s.priority = "WSS";
  else {
    MSGPUT(" ");
    MSGUSE(0);
    MSGPUT("You have requested a print of $$$$$$$ check results");
    MSGCHR(run.ctype.trimmed());
    MSGADD(1, "use option WORST-USAGE-FACTOR or SELECTED-ELEMENTS-OR-HOTSPOTS");
    MSGUSE(0);
    STATUS = 1;
    return false;
  }
  return true;
}

// The usage-factor range of the rows with its limits, and the sort of
// hot-spot rows; false, with STATUS 1, when the dialog cannot be read.
bool ReadRangeAndSort(PrintCallbackState& s, int& STATUS) {
  s.range = "ABOVE";
  Chars<16> range;
  const int rst = ReadAlt("Range", range);
  if (range == "Above") {
    s.range = "ABOVE";
    s.limits[0] = ReadReal("Above", 0);
  } else if (range == "Below") {
    s.range = "BELOW";
    s.limits[0] = ReadReal("Below", 0);
  } else if (range == "Between") {
    s.range = "BETWEEN";
    s.limits[0] = ReadReal("Minimum", 0);
    s.limits[1] = ReadReal("Maximum", 0);
  } else {
    s.limits = {0, 0};
    // Without a range item nothing is filtered.
    s.range = rst == 1 ? Chars<7>("NONE") : Chars<7>(range.view());
  }
  s.sortOption = 1;
  Chars<40> sort;
  const int st = ReadAlt("SortUF", sort);
  if (sort == "Hotspots and interpolation points") s.sortOption = 2;
  if (st < 0) {
    InterfaceError(st);
    STATUS = 1;
    return false;
  }
  return true;
}

// The print of run NAME's results by KVPRTB, with what the dialog asked
// for and the run record's own values; STATUS 1 when it fails.
void PrintRunResults(PrintCallbackState& s, const RunIdentification& run, const Chars<8>& name, int& STATUS) {
  ResultsPrintRequest r;
  r.format = s.format;
  r.objkind = s.kindCode;
  r.prior = s.priority;
  r.range = s.range;
  r.ufrang = s.limits;
  r.runName = name;
  r.chkmth = run.code;
  r.calmth = run.method;
  for (int k = 0; k < 4; ++k) r.wavspc[static_cast<std::size_t>(k)] = run.wspec[static_cast<std::size_t>(k)];
  r.deslif = run.dlife;
  r.crdsys = run.crsys;
  r.sorths = s.sortOption;
  r.uflim = run.faillv;
  s.runName = name;
  int istat = 0;
  KVPRTB(r, istat);
  if (istat != 0) {
    MSGPUT("Error return from KVPRTB.  ISTAT: $$$$$$$$");
    MSGINT(istat);
    MSGUSE(2);
    STATUS = 1;
  }
}

// The result print of the chosen run: the run, its record and wave
// environment made current, then what the dialog asks for, then the print.
void ResultPrint(std::string_view action, int& STATUS) {
  PrintCallbackState& s = PrintCallback();
  const YxField nam = FatigueField(2, "RUN.NAM"), fcp = FatigueField(2, "RUN.FCP");
  Chars<8> name;
  int iarec = JNOADR;
  if (!ChosenRun(nam, name, iarec, STATUS)) return;
  RunAreas& areas = FatigueState().areas;
  areas.I(runint::kRunRecord) = iarec;
  Chars<8> points;
  int n = 8;
  QBFC1(JGET, fcp.tab, iarec, fcp.fld, points.span(), n);
  if (!HotSpotsToPrint(points, name, STATUS)) return;
  RunIdentification run;
  run.name = name;
  KVRREC("GET", run);
  areas.I(runint::kRunRecord) = iarec;
  areas.SetText(runtxt::kRunName, name.view());
  WaveEnvRun env;
  env.runName = name;
  int est = 0;
  KVGENV("GET", false, env, est);

  if (!ReadFormat(s, STATUS)) return;
  const bool fatigue = run.ctype == "FATIGUE";
  if (fatigue && !ReadKindAndPriority(action, run, points, s, STATUS)) return;
  if (!ReadRangeAndSort(s, STATUS)) return;
  if (!fatigue || !(s.kindWord == "ELEMENT" || s.kindWord == "HOTSPOT")) return;
  PrintRunResults(s, run, name, STATUS);
}

// The usage-factor limits of the print's range into the dialog, or the
// defaults of every limit item when the print has no range.
void ShowLimits(PrintCallbackState& s) {
  int st = 0;
  if (s.range == "ABOVE") {
    XSPREA("Above", s.limits[0], st);
  } else if (s.range == "BELOW") {
    XSPREA("Below", s.limits[0], st);
  } else if (s.range == "BETWEEN") {
    XSPREA("Minimum", s.limits[0], st);
    XSPREA("Maximum", s.limits[1], st);
  } else {
    XSPREA("Above", 0.8f, st);
    XSPREA("Maximum", 0.8f, st);
    XSPREA("Below", 0.5f, st);
    XSPREA("Minimum", 0.5f, st);
    s.limits = {0, 0};
  }
}

// The run's check points from its worst USE record, or the setting when
// run IAREC has none.
Chars<8> RunCheckPoints(int iarec) {
  Chars<8> points;
  const YxField uint = FatigueField(2, "USE.INT"), urun = FatigueField(2, "USE.RUN"), ufcp = FatigueField(2, "USE.FCP");
  int nuse = 0;
  if (uint.ok) QBNREC(uint.tab, nuse);
  bool found = false;
  if (nuse > 0) {
    QBSORT(uint.tab, uint.fld, JNONE, JSTON);
    for (int k = nuse; k >= 1 && !found; --k) {
      int rec = JNOADR;
      QBADIX(uint.tab, uint.fld, JNONE, k, rec);
      if (rec < 1) continue;
      int32_t owner = 0;
      QBFI1(JGET, urun.tab, rec, urun.fld, owner);
      if (owner != iarec || iarec < 1) continue;
      int n = 8;
      QBFC1(JGET, ufcp.tab, rec, ufcp.fld, points.span(), n);
      found = true;
    }
  }
  if (!found) settings::kFatigueCheckPoints.get(points.span());
  return points;
}

// Sets or clears (KEY) the application flags TEXTS of the dialog, twelve
// characters each.
void AppFlags(std::string_view key, std::initializer_list<std::string_view> texts) {
  std::string v;
  for (std::string_view t : texts) {
    std::string f(t);
    f.resize(12, ' ');
    v += f;
  }
  int32_t nput = 0;
  int fst = 0;
  XSPTVC(key, v, static_cast<int32_t>(texts.size()), nput, fst, 12);
}

// The display flags of run IAREC from its saved settings: results saved
// or not, with Weibull parameters or not, of elements or (HOT) hot spots.
void DisplayFlags(int iarec, bool hot, int& STATUS) {
  auto flags = AppFlags;
  const YxField irs = FatigueField(2, "RUN.IRS"), lrs = FatigueField(2, "RUN.LRS");
  std::vector<int32_t> ints;
  try {
    ints.assign(kRunInts + 1, 0);
  } catch (const std::bad_alloc&) {
    MsgSay({"/KVSLT/ ERROR IN MEMORY ALLOCATION"}, 2);
    MSGPUT(" ");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  int n = 0;
  if (irs.ok) QBFIA1(JGET, irs.tab, iarec, irs.fld, std::span<int32_t>(ints).subspan(0, kRunInts), kRunInts, n);
  std::array<int32_t, kRunLogicals> logicals{};
  logicals.fill(1);
  if (lrs.ok) QBFIA1(JGET, lrs.tab, iarec, lrs.fld, logicals, kRunLogicals, n);
  const bool saved = logicals[runlog::kSaveResults - 1] == 0;
  const int weibull = ints[runint::kWeibullPrint - 1];
  const std::string_view e = hot ? "" : "DispElmt", h = hot ? "DispElmt" : "";
  if (!saved) {
    flags("SetAppFlag", {"", "", e});
    flags("ClrAppFlag", {"DispFat", "DispWeib", h});
  } else if (weibull != 0) {
    flags("SetAppFlag", {"DispFat", "DispWeib", e});
    flags("ClrAppFlag", {"", "", h});
  } else {
    flags("SetAppFlag", {"DispFat", "", e});
    flags("ClrAppFlag", {"", "DispWeib", h});
  }
}

// The update events of the print and display dialogs: the limits of the
// range, the run shown (the one named, else the last run), its kind of
// results, and the display flags of its saved settings.
void DialogUpdate(std::string_view action, int& STATUS) {
  PrintCallbackState& s = PrintCallback();
  int st = 0;
  if (ActionIs(action, "Pri+Fcf+Upd") || ActionIs(action, "Dis+Fcr+Upd")) {
    ShowLimits(s);
  }
  const YxField nam = FatigueField(2, "RUN.NAM");
  int nrun = 0;
  QBNREC(nam.tab, nrun);
  if (nrun == 0) return;
  Chars<8> name;
  YGRTXT("RunNam", name.span(), st);
  int iarec = JNOADR;
  if (name.trimmed().empty()) {
    QBADAD(nam.tab, JALLPV, iarec);
    if (iarec < 1) {
      MsgSay({"No Fatigue Check Results exist."}, 1);
      return;
    }
    int n = 8;
    QBFC1(JGET, nam.tab, iarec, nam.fld, name.span(), n);
  } else {
    int pos = 0;
    QBKCH1(nam.tab, nam.fld, name.view(), pos, iarec);
  }
  RunAreas& areas = FatigueState().areas;
  areas.I(runint::kRunRecord) = iarec;
  // The run's check points from its worst USE record.
  const Chars<8> points = RunCheckPoints(iarec);
  const bool hot = points == "HOTSPOTS";
  auto flags = AppFlags;
  XSPALT("Print", hot ? "Hotspot" : "Element", st);
  flags("SetAppFlag", {hot ? "HotRun" : "EleRun"});
  flags("ClrAppFlag", {hot ? "EleRun" : "HotRun"});
  if (ActionContains(action, "Pri+Fcf")) return;
  // Display flags: only a run that exists has saved settings to read.
  if (iarec < 1) return;
  DisplayFlags(iarec, hot, STATUS);
}

// The list of runs.
void KVPRRU(int& STATUS) { KVPRRN(STATUS); }

// The registration installed before this one, which runs first. The hook
// table keeps what was installed over every reset, and so does this link of
// its chain: its reset leaves it as installed.
struct ChainState {
  void (*before)() = nullptr;
};
void KeepChain() {}
ChainState& Chain() { return ModuleState<ChainState, Lifetime::Program, ResetLayer::Session, KeepChain>::Get(); }
void RegisterReportCallbacks() {
  if (Chain().before != nullptr) Chain().before();
  AIRGCB(1, Kind1Routine(KVPRIU), "KVPRIU");
  AIRGCB(1, Kind1Routine(KVPRIF), "KVPRIF");
}

}  // namespace

void KVPRIU(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  const ScopedDirectory kept;
  const std::string action(PaddedTrim(ActionText(ACTION)));
  int dir = 0, st = 0;
  // The results file must have been transferred: directory 2 exists. It is
  // asked first, so that a model without one gets the plain warning and not
  // the database's report of a directory that is not open.
  if (!KvModelDirectoryOpen()) st = 1;
  else RSSELD(2, st);
  if (st != 0) {
    MsgSay({"WARNING - The database containing the VKB file", "data has not been opened. Use commands",
            "FILE OPEN and FILE TRANSFER to read .VKB file."},
           2);
    STATUS = 1;
    return;
  }
  RSCURD(dir);
  YXNSUP(STATUS);
  if (STATUS != 0) return;
  const YxField nam = FatigueField(2, "RUN.NAM");
  if (!nam.ok) return;
  int nrun = 0;
  QBNREC(nam.tab, nrun);
  const bool sho = ActionContains(action, "Sho");
  if (!sho && !IsOverviewCode(action) && !IsShowCode(action) && ActionContains(action, "+Upd") && nrun == 0) return;

  if (ActionIs(action, "Pri+Fcf+Upd") || ActionIs(action, "Dis+Fcr+Upd") || ActionIs(action, "Pri+Fcf+Lst+Upd") ||
      ActionIs(action, "Dis+Fcr+Lst+Upd")) {
    DialogUpdate(action, STATUS);
  } else if (ActionIs(action, "Pri+Fcf+Acc") || ActionIs(action, "Pri+Ucf+Acc")) {
    ResultPrint(action, STATUS);
    if (STATUS == 0) ReportSayPrintFile(STATUS);
  } else if (IsOverviewCode(action) || IsShowCode(action)) {
    OverviewPrint(action, STATUS);
    if (STATUS == 0) ReportSayPrintFile(STATUS);
  } else if (action.substr(0, std::min<std::size_t>(7, action.size())) == "Pri+Run") {
    KVPRRU(STATUS);
    if (STATUS == 0) MsgSay({"Print Run finished"}, 0);
    if (STATUS == 0) ReportSayPrintFile(STATUS);
  } else {
    MsgSay({"Callback to S/R KVPRIU is illegal. Action code:", action}, 3);
    STATUS = 1;
  }
}

void KvInstallResultReports() {
  KvEngineHooks& h = KvEngine();
  if (h.registerCallbacks != RegisterReportCallbacks) Chain().before = h.registerCallbacks;
  h.registerCallbacks = RegisterReportCallbacks;
  KvInstallDumpAndLongTermPrints();
}

}  // namespace korvel
