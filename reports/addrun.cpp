// KVPRAD: the choices of an added-run fatigue result.
#include "reports/addrun.h"

#include <cmath>
#include <new>

#include "fatigue/engine.h"
#include "fatigue/runareas.h"
#include "fatigue/waveenv.h"
#include "foundation/callbyname/action.h"
#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/padded.h"
#include "foundation/utility/paths_text.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "reports/report_common.h"
#include "session/run_positions.h"
#include "ui/xs.h"
#include "ui/xsput.h"

namespace korvel {

AddRunChoices& AddRun() { return ModuleState<AddRunChoices, Lifetime::Model, ResetLayer::Session>::Get(); }
void ResetAddRun() { ModuleState<AddRunChoices, Lifetime::Model, ResetLayer::Session>::Reset(); }

namespace {

constexpr int kMaxRuns = 100;

void InterfaceError(int status, int& STATUS) {
  Chars<72> t;
  int lout = 0;
  ITOCHR(status, "Left", t.span(), 72, lout);
  ReportSay({"KVPRIU Error from Wendix  STATUS:", t.trimmed()}, 2);
  STATUS = 1;
}

void States(std::string_view put, std::string_view texts, int n) { xsput::PutTexts(put, texts, n, 18); }
std::string Eighteen(std::initializer_list<std::string_view> names) {
  std::string s;
  for (std::string_view n : names) {
    std::string t(n);
    t.resize(18, ' ');
    s += t;
  }
  return s;
}

// The run names of the list KEY (at most 100 of 12 characters).
std::vector<std::string> RunList(std::string_view key, int& st) {
  std::vector<char> buf(kMaxRuns * 12, ' ');
  int n = 0;
  XSGTVC(key, buf, kMaxRuns, n, st, 12);
  std::vector<std::string> out;
  for (int k = 0; k < n; ++k) out.emplace_back(buf.data() + 12 * k, 12);
  return out;
}
// The run name of a list entry: its first 8 characters, right-adjusted.
Chars<8> RunNameOf(std::string_view entry) {
  Chars<8> name(entry.substr(0, std::min<std::size_t>(8, entry.size())));
  STRMOD(name.span(), "Right");
  return name;
}

bool IsElement(std::string_view kind) { return kind == "Element"; }

// The update after the runs are chosen: every run gets the factor 1/N, the
// dialog shows the mean of their design lives, and the items of the
// chosen kind (elements with the viewer-file name, or hot spots) are
// enabled. A name that is no run adds a life of 0 to the mean.
void Apply(int& STATUS) {
  Chars<16> kind;
  int st = 0;
  XSGALT("PriAddFatTyp", kind.span(), st);
  const std::string k(kind.trimmed());
  if (k != "Element" && k != "Hotspot") return;
  const bool ele = IsElement(k);
  const std::vector<std::string> runs = RunList(ele ? "PriAddEleRunNam" : "PriAddHotRunNam", st);
  if (runs.empty()) {
    States("ClrAppState", Eighteen({"PrintAddRes", "PrintAddEle", "PrintAddHot"}), 3);
    return;
  }
  const int N = static_cast<int>(runs.size());
  const float factor = 1.0f / static_cast<float>(N);
  AddRunChoices& c = AddRun();
  c.givenFactors.assign(runs.size(), factor);
  // A name that is no run has no design life and adds nothing.
  const YxField dfl = FatigueField(2, "RUN.DFL");
  float sum = 0.0f;
  for (const std::string& r : runs) {
    const int iarec = ReportFindRun(RunNameOf(r));
    float life = 0.0f;
    if (iarec > 0 && dfl.ok) QBFR1(JGET, dfl.tab, iarec, dfl.fld, life);
    sum += life;
  }
  c.designLife = sum / static_cast<float>(N);
  XSPREA(ele ? "PriAddEleFatLif" : "PriAddHotFatLif", c.designLife, st);
  int np = 0;
  XSPRVC(ele ? "PriAddEleFac" : "PriAddHotFac", c.givenFactors, N, np, st);
  if (st != 0) return;
  if (ele) {
    Chars<72> name;
    settings::kVtfFilNameUsageFactor.get(name.span());
    XSPTXT("PriAddVtfNam", name.view(), st);
    States("ClrAppState", Eighteen({"PrintAddHot"}), 1);
    States("SetAppState", Eighteen({"PrintAddRes", "PrintAddEle"}), 2);
  } else {
    States("ClrAppState", Eighteen({"PrintAddEle"}), 1);
    States("SetAppState", Eighteen({"PrintAddRes", "PrintAddHot"}), 2);
  }
  (void)STATUS;
}

// The runs of the list, checked; false when none is collected (reported).
bool Collect(bool ele, const std::vector<std::string>& runs, const std::vector<float>& factors) {
  AddRunChoices& c = AddRun();
  const char* head = ele ? "Add run fatigues of elements:" : "Add run fatigues of hotspots:";
  try {
    c.runs.assign(runs.size(), Chars<8>());
    c.runs.clear();
    c.factors.clear();
    c.factors.reserve(runs.size());
  } catch (const std::bad_alloc&) {
    ReportSay({"/KVPRAD/ ERROR IN MEMORY ALLOCATION"}, 2, {}, " ");
    return false;
  }
  std::string refPos, refRun;
  for (std::size_t k = 0; k < runs.size(); ++k) {
    const std::string entry = LeftTrimmed(runs[k]);
    const int iarec = ReportFindRun(RunNameOf(runs[k]));
    if (iarec <= 0) {
      ReportSay({"The Run name", entry, "you have given does not exist.", "Run name is ignored."}, 1);
      continue;
    }
    const std::string chk(PaddedTrim(FatigueFieldText("RUN.CHK", iarec, 8)));
    const std::string fcp(PaddedTrim(FatigueFieldText("RUN.FCP", iarec, 8)));
    if (chk != (ele ? "ELEMENT" : "HOTSPOT")) {
      MSGPUT(head);
      MSGPUT("Run");
      MSGADD(1, entry);
      MSGADD(1, ele ? "is not an element fatigue" : "is not a hotspot fatigue");
      MSGADD(1, "check. Run ignored.");
      MSGUSE(1);
      continue;
    }
    if (ele) {
      if (refRun.empty()) {
        refPos = fcp;
        refRun = entry;
        AddRun().referencePosition = fcp;
      } else if (fcp != refPos) {
        MSGPUT("Add run fatigues of");
        MSGADD(1, "elements:");
        MSGPUT("Fatigue check position");
        for (std::string_view t : {std::string_view(fcp), std::string_view("of run"), std::string_view(entry),
                                   std::string_view("differs from position"), std::string_view(refPos),
                                   std::string_view("of run"), std::string_view(refRun)})
          MSGADD(1, t);
        MSGADD(0, ". Run ignored.");
        MSGUSE(1);
        continue;
      }
    }
    c.runs.push_back(RunNameOf(runs[k]));
    c.factors.push_back(k < factors.size() ? factors[k] : 0.0f);
  }
  if (c.runs.empty()) {
    MSGPUT(head);
    MSGPUT(ele ? "No runs are element fatigue check" : "No runs are hotpost fatigue check");
    MSGADD(1, "runs. Print is ignored.");
    MSGUSE(1);
    return false;
  }
  return true;
}

// The choices of a table print of added runs: format, priority (worst
// usage factor or selected items; no other is offered here), range with
// its limits and, for hot spots, the sort.
void TableChoice(bool ele, int& STATUS) {
  AddRunChoices& c = AddRun();
  const std::string K = ele ? "PriAddEle" : "PriAddHot";
  Chars<32> text;
  int st = 0;
  XSGALT(K + "Format", text.span(), st);
  if (st < 0) return InterfaceError(st, STATUS);
  if (text.trimmed() == "Full") c.format = "FULL";
  else if (text.trimmed() == "Summary") c.format = "SUMMARY";
  c.kindWord = ele ? "ELEMENT" : "HOTSPOT";
  c.kindCode = ele ? "ELM" : "HOT";
  text = "";
  XSGALT(K + "Prior", text.span(), st);
  if (st < 0) return InterfaceError(st, STATUS);
  const std::string pr(text.trimmed());
  if (pr == "Worst usage factor" || pr == "Worst Usage Factor") {
    c.priority = "MWL";
  } else if (pr == "Selected elements" || pr == "Selected hotspots") {
    c.priority = "FEL";
  } else {
    ReportSay({" "}, 0);
    MSGPUT("You have requested a print of fatigue");
    MSGADD(1, "check results. Use option");
    MSGPUT("WORST-USAGE-FACTOR or");
    MSGADD(1, "SELECTED-ELEMENTS-OR-HOTSPOTS");
    MSGUSE(0);
    STATUS = 1;
    return;
  }
  Chars<8> range("Above");
  XSGALT(K + "Range", range.span(), st);
  if (st < 0) return InterfaceError(st, STATUS);
  c.limits[0] = c.limits[1] = 0.0f;
  const std::string r(range.trimmed());
  if (r == "Above") {
    c.range = "ABOVE";
    XSGREA(K + "Above", c.limits[0], st);
  } else if (r == "Below") {
    c.range = "BELOW";
    XSGREA(K + "Below", c.limits[0], st);
  } else if (r == "Between") {
    c.range = "BETWEEN";
    XSGREA(K + "Minimum", c.limits[0], st);
    if (st >= 0) XSGREA(K + "Maximum", c.limits[1], st);
  }
  if (st < 0) return InterfaceError(st, STATUS);
  if (!ele) {
    Chars<40> sort;
    XSGALT("PriAddHotSortUF", sort.span(), st);
    if (st < 0) return InterfaceError(st, STATUS);
    c.sortTarget = sort.trimmed() == "Hotspots and interpolation points" ? 2 : 1;
  }
}

// Angle in degrees of a direction stored in radians, to two decimals.
float Degrees(float radians) {
  const float d = static_cast<float>(std::lround(radians * 5729.5776f)) / 100.0f;
  return std::fabs(d) < 0.001f ? 0.0f : d;
}

// The wave direction of a part-damage print to the viewer file: it must be
// a direction of the run that was analysed, else the print is cancelled
// and every viewer-file choice cleared; then the part-damage quantity.
void DirectionStep(int& STATUS) {
  AddRunChoices& c = AddRun();
  RunAreas& a = FatigueState().areas;
  WaveEnvRun env;
  env.runName = Chars<8>(a.T(runtxt::kRunName).substr(0, std::min<std::size_t>(8, a.T(runtxt::kRunName).size())));
  STRMOD(env.runName.span(), "Right");
  int st = 0;
  KVGENV("GET", false, env, st);
  if (st != 0) return;
  float wanted = 0.0f;
  XSGREA("PriAddVtfWavDir", wanted, st);
  if (st < 0) return InterfaceError(st, STATUS);
  const WaveEnvironment& e = WaveEnv();
  const int index = AddRunDirectionIndex(wanted, c.direction);
  if (index < 1 || index > e.NWADIR) {
    ReportSay({" "}, 0);
    Chars<16> shown;
    int lout = 0;
    RTOCHR(wanted, "Left", "Pretty", 5, shown.span(), 16, lout);
    MSGPUT("Print added part damages to VTF");
    MSGADD(1, "file. Wave direction");
    MSGADD(1, shown.trimmed());
    MSGADD(0, ":");
    if (index == -2) {
      MSGPUT("Wave direction has not been");
      MSGADD(1, "analysed in the run.");
    } else {
      MSGPUT("Direction is not valid.");
    }
    MSGADD(1, "Print is cancelled.");
    MSGPUT(" ");
    MSGUSE(1);
    c.vtfCode = 0;
    c.directionIndex = 0;
    for (bool& v : c.vtf) v = false;
    return;
  }
  c.directionIndex = index;
  Chars<20> par;
  XSGALT("PriAddVtfPartWav", par.span(), st);
  const std::string p(par.trimmed());
  if (p == "Usage Factor") c.vtfCode = 11;
  else if (p == "Damage Fraction") c.vtfCode = 12;
  else if (p == "Stress Cycles") c.vtfCode = 13;
}

int Code(std::string_view v, std::string_view first, std::string_view second, std::string_view third) {
  if (v == first) return 1;
  if (v == second) return 2;
  if (v == third) return 3;
  return 0;
}

// The choices of a viewer-file print of added runs: the file's name into
// the settings, and the result (element results, or fatigue-point results
// as accumulated or part damage) as the code the print takes.
void VtfChoice(int& STATUS) {
  AddRunChoices& c = AddRun();
  for (bool& v : c.vtf) v = false;
  c.vtf[0] = true;
  Chars<72> name;
  int st = 0;
  XSGTXT("PriAddVtfNam", name.span(), st);
  if (st < 0) return InterfaceError(st, STATUS);
  Chars<11> ext;
  settings::kVtfFilExt.get(ext.span());
  const std::string extension = "." + std::string(ext.trimmed());
  settings::kVtfFilPrfx.set(" ");
  settings::kVtfFilName.set(name.view());
  settings::kVtfFilExt.set(ext.view());
  settings::kVtfFilNameUsageFactor.set(name.view());
  CONCA3("", name.trimmed(), extension, c.vtfFile.span());
  Chars<40> v;
  XSGALT("PriAddVtfRes", v.span(), st);
  if (v.trimmed() == "Element Results") {
    c.vtf[1] = true;
    v = "";
    XSGALT("PriAddVtfResEle", v.span(), st);
    c.vtfCode = Code(v.trimmed(), "Max Usage Factor", "Fatigue Life", "Stress Cycles");
  } else if (v.trimmed() == "Element Fatigue Point Results") {
    c.vtf[2] = true;
    v = "";
    XSGALT("PriAddVtfResPnt", v.span(), st);
    if (v.trimmed() == "Accumulated Damage") {
      c.vtf[3] = true;
      v = "";
      XSGALT("PriAddVtfAccDam", v.span(), st);
      c.vtfCode = Code(v.trimmed(), "Usage Factor", "Fatigue Life", "Stress Cycles");
    } else if (v.trimmed() == "Part Damage") {
      c.vtf[4] = true;
      v = "";
      XSGALT("PriAddVtfPartDam", v.span(), st);
      if (v.trimmed() == "Wave Direction") {
        c.vtf[5] = true;
        DirectionStep(STATUS);
      }
    }
  }
}

// The Accept: the runs and their factors (one factor a run, else the
// input is ignored), the runs collected, then the table or viewer-file
// choices.
void Accept(int& STATUS) {
  AddRunChoices& c = AddRun();
  Chars<16> kind;
  int st = 0;
  XSGALT("PriAddFatTyp", kind.span(), st);
  if (st < 0) return InterfaceError(st, STATUS);
  const std::string k(kind.trimmed());
  if (k != "Element" && k != "Hotspot") return;
  const bool ele = IsElement(k);
  const char* head = ele ? "Add run fatigues of elements:" : "Add run fatigues of hotspots:";
  const std::vector<std::string> runs = RunList(ele ? "PriAddEleRunNam" : "PriAddHotRunNam", st);
  if (st < 0 && st != -3) return InterfaceError(st, STATUS);
  std::vector<float> factors(kMaxRuns, 0.0f);
  int m = 0;
  XSGRVC(ele ? "PriAddEleFac" : "PriAddHotFac", factors, kMaxRuns, m, st);
  factors.resize(static_cast<std::size_t>(std::max(m, 0)));
  if (runs.empty()) {
    MSGPUT(head);
    MSGPUT("No runs have been entered.");
    MSGADD(1, "Print is ignored.");
    MSGUSE(1);
    return;
  }
  if (m != static_cast<int>(runs.size())) {
    MSGPUT(head);
    MSGPUT("The number run factors");
    MSGADI(1, m);
    MSGADD(1, "does not coincide with the number");
    MSGADD(1, "of runs to be added.");
    MSGADD(1, "Input ignored.");
    MSGUSE(1);
    return;
  }
  c.givenFactors = factors;
  if (!Collect(ele, runs, factors)) return;
  if (!ele) {
    c.output = "Tab";
  } else {
    Chars<24> sel;
    XSGALT("PriAddEleSel", sel.span(), st);
    if (st < 0) return InterfaceError(st, STATUS);
    if (sel.trimmed() == "Table Print") c.output = "Tab";
    else if (sel.trimmed() == "Print to VTF File") c.output = "Vtf";
  }
  if (c.output == "Tab") TableChoice(ele, STATUS);
  else if (c.output == "Vtf") VtfChoice(STATUS);
}

}  // namespace

int AddRunDirectionIndex(float DEGREES, float& ANGLE) {
  const WaveEnvironment& e = WaveEnv();
  for (int d = 1; d <= e.NWADIR && d <= static_cast<int>(e.PDIRAN.size()); ++d) {
    const float angle = Degrees(e.PDIRAN[static_cast<std::size_t>(d - 1)]);
    if (std::fabs(angle - DEGREES) < 0.0001f) {
      ANGLE = angle;
      const bool analysed = d <= static_cast<int>(e.PDIRPR.size()) && e.PDIRPR[static_cast<std::size_t>(d - 1)] != 0.0f;
      return analysed ? d : -2;
    }
  }
  return -1;
}

// The callback of the added-run print dialog; its updates and accepts read
// the runs in the results directory and leave the caller's directory as it
// was.
void KVPRAD(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  const ScopedDirectory kept;
  if (!ReportModelReady(STATUS)) return;
  int back = 0;
  if (kept.saved() > 0) RSSELD(kept.saved(), back);
  const std::string action(ActionText(ACTION));
  if (ActionIs(action, "Pri+Add+Upd")) {
    States("SetAppState", Eighteen({"PrintAddRes", "PrintAddEle", "PrintAddHot"}), 3);
  } else if (ActionIs(action, "Pri+Add+Run+Upd")) {
    const ScopedDirectory inRunDirectory;
    int st = 0;
    RSSELD(2, st);
    Apply(STATUS);
  } else if (ActionContains(action, "+Acc")) {
    const ScopedDirectory inRunDirectory;
    int st = 0;
    RSSELD(2, st);
    Accept(STATUS);
  }
}

}  // namespace korvel
