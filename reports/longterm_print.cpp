// The long-term response print: the dialog's events (KVDLTR), the checks of
// the selections and the LTR file (KVDLE for element runs, KVDLH for
// hot-spot runs: three position blocks per active hot spot).
#include "reports/longterm_print.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <new>

#include "fatigue/checkinputs.h"
#include "fatigue/elemcheck.h"
#include "fatigue/engine.h"
#include "fatigue/longterm.h"
#include "fatigue/resultrec.h"
#include "fatigue/runareas.h"
#include "fatigue/runrecord.h"
#include "fatigue/slt.h"
#include "fatigue/waveenv.h"
#include "fatigue/workarrays.h"
#include "foundation/callbyname/action.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/state/module_state.h"
#include "foundation/text/format.h"
#include "foundation/text/padded.h"
#include "foundation/utility/dates.h"
#include "foundation/utility/files.h"
#include "foundation/utility/paths_text.h"
#include "foundation/utility/units.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/dynarray.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/keysort.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "reports/report_common.h"
#include "session/listfill.h"
#include "session/run_positions.h"
#include "ui/xs.h"
#include "ui/xsput.h"

namespace korvel {

// Fills the long-term response dialog and writes the chosen results to a text file on one output
// unit. KVDLTR sets the availability flags, then passes updates through DialogUpdate to
// PrinterUpdate and everything else to Accept. Accept checks the file name and the runs, loads the
// wave environment, turns the dialog texts into selections and opens the file; PrintRuns then
// loops over run, component and position, and PrintPosition computes the values and writes two
// tables. The methods talk through shared state, the print state returned here and the run areas,
// more than through arguments. The order of calls therefore matters: run record, environment and
// work arrays have to be set before the methods that read them.
LongTermPrintState& LongTermPrint() {
  return ModuleState<LongTermPrintState, Lifetime::Model, ResetLayer::Session>::Get();
}
void ResetLongTermPrint() { ModuleState<LongTermPrintState, Lifetime::Model, ResetLayer::Session>::Reset(); }

namespace {

// The position in this list plus 1 is the component number that is compared with the numbers
// stored in the run areas and handed to KVLTRD, so the order must not change. Sp1 is 1, Sxx is 3
// and Sp3 is 10.
constexpr std::array<const char*, 10> kCodes{"Sp1", "Seq", "Sxx", "Syy", "Szz", "Sxy", "Szx", "Syz", "Sp2", "Sp3"};
// Width to which Ltr::Full pads or cuts a line.
constexpr std::size_t kFull = 132;

// One printable quantity. The name is what the dialog delivers once upper-cased, the label heads
// its rows in the parameter table, and the explanation follows the name in the file header.
struct Parameter {
  const char* name;
  // At most 12 characters: ParameterTable writes it from column 1 and the point number from column
  // 13, which would overwrite a longer label.
  const char* label;
  const char* explanation;
};
// The names here must agree with the comparisons in ValueOf. A name added only here would pass the
// input check and then print the static stress, the fall-through of ValueOf.
constexpr std::array<Parameter, 10> kParameters{{
    {"MAX STRESS", "MaxStress", "    (= static + stress ampitude)"},
    {"MIN STRESS", "MinStress", "    (= static - stress ampitude)"},
    {"STRESS AMPLITUDE", "StrAmplitude", ""},
    {"STADYN FACTOR", "StaDynFactor", " (= max stress/static. Above 1000 ==> 0)"},
    {"RETURN PERIOD", "ReturnPeriod", " (= in years)"},  // the parameter, not a settings key
    {"PROBABILITY LEVEL", "ProbLevel", ""},
    {"EXCEEDANCE", "Exceedance", ""},
    {"WEIBULL SCALE", "WeibullScale", ""},
    {"WEIBULL SHAPE", "WeibullShape", ""},
    {"STATIC STRESS", "StaticStress", ""},
}};
// Exact comparison, so the caller upper-cases and trims first. The pointer leads into the constant
// table and stays valid; null means an illegal parameter.
const Parameter* FindParameter(std::string_view upper) {
  for (const Parameter& p : kParameters)
    if (upper == p.name) return &p;
  return nullptr;
}

RunAreas& Areas() { return FatigueState().areas; }

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char above 127 can have.
std::string Upper(std::string_view t) {
  std::string s(t);
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// "KVDLTR Error from Wendix  STATUS: $$$$$$$$" with STATUS in the field.
void WendixError(int status) {
  Chars<8> field;
  int lout = 0;
  ITOCHR(status, "Right", field.span(), 8, lout);
  MSGPUT("KVDLTR Error from Wendix  STATUS: " + std::string(field.view()));
  MSGUSE(2);
}
void NewTry(int status) {
  XSNTRY(1);
  WendixError(status);
}

// ---- run records -----------------------------------------------------------------

float RealOf(std::string_view field, int iarec) {
  // Yields 0 when the field is unknown or the record number is not positive, so a result of 0 does
  // not tell a stored zero from a missing one. IntOf follows the same rule.
  const YxField f = FatigueField(2, field);
  float v = 0.0f;
  if (f.ok && iarec > 0) QBFR1(JGET, f.tab, iarec, f.fld, v);
  return v;
}
int IntOf(std::string_view field, int iarec) {
  const YxField f = FatigueField(2, field);
  int v = 0;
  if (f.ok && iarec > 0) QBFI1(JGET, f.tab, iarec, f.fld, v);
  return v;
}
// Values of a dynamic integer array, at most N.
std::vector<int32_t> IntsOf(std::string_view field, int iarec, int n) {
  // The length is read first and the vector sized to it before the values are fetched. With n = 1
  // << 28 and 12 stored values the clamp gives 12; an unknown field, a bad record or a negative
  // length gives an empty vector.
  const YxField f = FatigueField(2, field);
  std::vector<int32_t> v;
  int stored = 0;
  if (f.ok && iarec > 0) DEDYLA(f.tab, iarec, f.fld, stored);
  const int m = std::clamp(std::min(n, stored), 0, std::max(stored, 0));
  v.assign(static_cast<std::size_t>(m), 0);
  if (m > 0) {
    int got = m;
    DEDYIA(JGET, f.tab, iarec, f.fld, 1, got, v);
  }
  return v;
}
// An unknown field counts as an empty table, which the entry checks then report as "not found".
int Count(std::string_view field) {
  const YxField f = FatigueField(2, field);
  int n = 0;
  if (f.ok) QBNREC(f.tab, n);
  return n;
}

// The saved logical settings of run IAREC, 0 for true (up to N).
std::vector<int32_t> SavedLogicals(int iarec) {
  // The third entry of RUN.IRZ holds how many logicals the run saved; it is limited to
  // kRunLogicals before it sizes the vector.
  const YxField irz = FatigueField(2, "RUN.IRZ"), lrs = FatigueField(2, "RUN.LRS");
  std::array<int32_t, 4> sizes{};
  int n = 0;
  if (irz.ok && iarec > 0) QBFIA1(JGET, irz.tab, iarec, irz.fld, sizes, 4, n);
  const int m = std::clamp(sizes[2], 0, kRunLogicals);
  // Starts at 1, which means false, so an entry that the read below does not fill counts as
  // switched off.
  std::vector<int32_t> v(static_cast<std::size_t>(m), 1);
  if (lrs.ok && m > 0) QBFIA1(JGET, lrs.tab, iarec, lrs.fld, v, m, n);
  return v;
}

// ---- dialog values ------------------------------------------------------------------

std::vector<std::string> ReadTexts(std::string_view key, int maxn, int len, int& st) {
  // The dialog delivers the entries in one flat buffer with a fixed length per entry, cut apart
  // below: with len 8, entry 2 (0-based) starts at character 16. The entries keep their padding,
  // so callers trim them.
  std::vector<char> buf(static_cast<std::size_t>(std::max(maxn, 1) * len), ' ');
  int n = 0;
  st = 0;
  XSGTVC(key, buf, std::max(maxn, 1), n, st, len);
  std::vector<std::string> out;
  // Status -3 is the one negative status whose entries are still used; the others give an empty
  // list, which callers treat as nothing selected.
  if (st < 0 && st != -3) return out;
  for (int k = 0; k < n; ++k) out.emplace_back(buf.data() + static_cast<std::size_t>(k * len), len);
  return out;
}
// The status is not looked at: callers compare the text with the known choices, and one that
// matches none of them falls to their default branch.
std::string Alt(std::string_view key) {
  Chars<40> v;
  int st = 0;
  XSGALT(key, v.span(), st);
  return std::string(v.trimmed());
}
using xsput::PutAlt;
// The names go out as one string of 12-character slots, the length given in the last argument. A
// name longer than 12 would be cut by the resize.
void Flags(std::string_view put, std::initializer_list<std::string_view> names) {
  std::string texts;
  for (std::string_view n : names) {
    std::string t(n);
    t.resize(12, ' ');
    texts += t;
  }
  int np = 0, st = 0;
  XSPTVC(put, texts, static_cast<int32_t>(names.size()), np, st, 12);
}

// The chosen run of the run list: the last name read, right-adjusted, or the
// long-term run name.
Chars<8> ChosenRun(int nrun) {
  // A blank result is possible and means that no run is chosen; both updates then fall back on the
  // last run. The name is right-adjusted to the form in which ReportFindRun is called throughout,
  // and is left-trimmed only for messages.
  int st = 0;
  const std::vector<std::string> names = ReadTexts("PriLtrRunNam", std::max(nrun, 1) + 1, 8, st);
  Chars<8> name = names.empty() ? LongTermPrint().runName : Chars<8>(names.back());
  STRMOD(name.span(), "Right");
  return name;
}

// ---- availability and updates --------------------------------------------------------

bool ProbabilityAvailable() {
  // The mode alone is not enough: one of the first five exponents must be positive. A count of 2
  // with exponents 0 and 8 is available, a count of 2 with 0 and 0 is not.
  RunAreas& a = Areas();
  if (!a.L(runlog::kProbabilityMode) || a.I(runint::kProbabilityCount) < 1) return false;
  for (int i = 0; i < std::min(a.I(runint::kProbabilityCount), 5); ++i)
    if (a.I(runint::kProbabilityExponents + i) > 0) return true;
  return false;
}
// Same test as for the probabilities, on the return periods in years; only the first five are
// looked at, as the tables have five levels.
bool ReturnPeriodsAvailable() {
  RunAreas& a = Areas();
  if (!a.L(runlog::kReturnPeriodMode) || a.I(runint::kReturnPeriodCount) < 1) return false;
  for (int i = 0; i < std::min(a.I(runint::kReturnPeriodCount), 5); ++i)
    if (a.R(runreal::kReturnPeriods + i) > 0.0f) return true;
  return false;
}
void PropertyMessage() {
  ReportSay({"Print Long Term Response: Property turned off.", "Turn on property and enter probabilities or",
             "return periods by commands DEFINE LONG-TERM", "-PROBABILITY and DEFINE LONG-TERM-RETURN-", "PERIODS"},
            1);
}

// The input-case rule of the element result kinds.
std::string ElementInputRule(std::string_view v) {
  // A valid choice is kept unless its own mode is off and the other one is on: "Return Periods"
  // with only probabilities defined becomes "Probability Levels", while with both modes off it
  // stays. An unknown or blank choice follows the modes, probability first.
  RunAreas& a = Areas();
  const bool prb = a.L(runlog::kProbabilityMode), rtn = a.L(runlog::kReturnPeriodMode);
  if (v == "Probability Levels") return !prb && rtn ? "Return Periods" : std::string(v);
  if (v == "Return Periods") return !rtn && prb ? "Probability Levels" : std::string(v);
  return prb ? "Probability Levels" : rtn ? "Return Periods" : "Probability Levels";
}
// Unlike the element rule this does not look at the present choice, so each update sets the
// hot-spot input anew from the modes, with probability winning when both are on.
std::string HotInputRule() {
  RunAreas& a = Areas();
  return a.L(runlog::kProbabilityMode)    ? "Probability Levels"
         : a.L(runlog::kReturnPeriodMode) ? "Return Periods"
                                          : "Probability Levels";
}

// Run kind, "PriLtr" and the flags "EleRun" and "HotRun".
bool RunKindUpdate() {
  LongTermPrintState& s = LongTermPrint();
  const int iarec = Areas().I(runint::kRunRecord);
  // Without a current run record the kind of the previous update stays in force. A kind other than
  // HOTSPOTS is treated as an element run.
  if (iarec > 0) s.runKind = Chars<8>(FatigueFieldText("RUN.FCP", iarec, 8));
  const bool hot = s.runKind == "HOTSPOTS";
  PutAlt("PriLtr", hot ? "Hotspot" : "Element");
  // One flag is set and the other cleared in the same update, so the dialog does not see both run
  // kinds at once.
  Flags("SetAppFlag", {hot ? "HotRun" : "EleRun"});
  Flags("ClrAppFlag", {hot ? "EleRun" : "HotRun"});
  return hot;
}

void ElementInputs() {
  PutAlt("PriLtr", "Element");
  std::string res = Alt("PriLtrEleRes");
  // A blank or unknown result kind is replaced before it is used, since it decides below which of
  // the two input items is updated. The two items hold separate choices for elements and for
  // fatigue points.
  if (res != "Element Results" && res != "Element Fatigue Point Results") {
    res = "Element Results";
    PutAlt("PriLtrEleRes", res);
  }
  const char* item = res == "Element Results" ? "PriLtrEleInpEle" : "PriLtrEleInpPnt";
  PutAlt(item, ElementInputRule(Alt(item)));
}

// The dialog's update: the chosen (or last) run, the file name and state,
// the run kind with its flags and input case; false ends the call.
bool DialogUpdate(int& STATUS) {
  LongTermPrintState& s = LongTermPrint();
  RunAreas& a = Areas();
  int nrun = 0, st = 0;
  KVLRNS("SEx", nrun, st);
  // An empty run list ends the update quietly: no message is given here and STATUS stays as it
  // was.
  if (nrun < 1) return false;
  Chars<8> name = ChosenRun(nrun);
  int iarec = JNOADR;
  if (name.trimmed().empty()) {
    iarec = ReportLastRun();
    if (iarec <= 0) {
      STATUS = 1;
      return false;
    }
    name = Chars<8>(FatigueFieldText("RUN.NAM", iarec, 8));
  } else {
    iarec = ReportFindRun(name);
  }
  // Stored before RunKindUpdate, which reads the run kind through this record. If the name was not
  // found the number is not positive and the earlier kind is kept.
  a.I(runint::kRunRecord) = iarec;
  s.runName = name;
  Chars<72> file;
  settings::kLtrFilName.get(file.span());
  // The default name goes to the dialog only; the setting is written first by Accept.
  if (file.trimmed().empty()) file = "Korvel";
  XSPTXT("PriLtrFilNam", file.view(), st);
  if (st != 0) {
    ReportSay({"No file name entered  or", "erroneous name."}, 2);
    NewTry(st);
    STATUS = 1;
    return false;
  }
  PutAlt("PriLtrFilApp", s.append ? "Old" : "New");
  if (RunKindUpdate()) PutAlt("PriLtrHotInp", HotInputRule());
  else ElementInputs();
  return true;
}

// Update of the printers.
void PrinterUpdate(std::string_view action, bool hotPrinter, int& STATUS) {
  LongTermPrintState& s = LongTermPrint();
  RunAreas& a = Areas();
  int st = 0;
  // Only these four actions choose the run name again. Other updates keep the name in the state
  // and go straight to the file name.
  if (ActionIs(action, "Pri+Ltr+Upd") || ActionIs(action, "Pri+Ltr+Lst+Upd") || ActionIs(action, "Pri+Ltr+Ele+Upd") ||
      ActionIs(action, "Pri+Ltr+Hot+Upd")) {
    int nrun = 0;
    KVLRNS("SEx", nrun, st);
    if (nrun < 1) return;
    Chars<8> name = ChosenRun(nrun);
    if (name.trimmed().empty()) {
      const int last = ReportLastRun();
      if (last <= 0) {
        STATUS = 1;
        return;
      }
      name = Chars<8>(FatigueFieldText("RUN.NAM", last, 8));
    }
    s.runName = name;
  }
  Chars<72> file;
  settings::kLtrFilName.get(file.span());
  XSPTXT("PriLtrFilNam", file.view(), st);
  if (st != 0) {
    ReportSay({"No file name entered  or", "erroneous name."}, 2);
    NewTry(st);
    STATUS = 1;
    return;
  }
  PutAlt("PriLtrFilApp", s.append ? "Old" : "New");
  // The record is taken as it stands in the run areas; this method sets the run name but does not
  // look up its record. When called through KVDLTR, DialogUpdate has stored it just before.
  const int iarec = a.I(runint::kRunRecord);
  if (iarec > 0) {
    const std::vector<int32_t> saved = SavedLogicals(iarec);
    // The logical numbers count from 1, hence the minus 1, and 0 means true. The size test comes
    // first, so a run saved with fewer logicals gives false instead of a read past the end.
    s.restored41 = saved.size() >= runlog::kStaticStress && saved[runlog::kStaticStress - 1] == 0;
    a.L(runlog::kStaticStress) = s.restored41;
    a.L(runlog::kIncludeStatic) = saved.size() >= runlog::kIncludeStatic && saved[runlog::kIncludeStatic - 1] == 0;
  }
  const bool hot = RunKindUpdate();
  if (hot) PutAlt("PriLtrHotInp", HotInputRule());
  else if (!hotPrinter) ElementInputs();
}

// ---- accept: selections --------------------------------------------------------------

std::string NormalComponent(std::string_view entry) {
  // Brings an entry to the spelling of kCodes, first letter upper and the rest lower case: "SXX"
  // and "sxx" both become "Sxx".
  std::string c(PaddedTrim(entry));
  for (char& ch : c) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (!c.empty()) c[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(c[0])));
  return c;
}
// Counts from 1 so that 0 can mean illegal; "Syy" gives 4.
int CodeIndex(std::string_view code) {
  for (std::size_t k = 0; k < kCodes.size(); ++k)
    if (code == kCodes[k]) return static_cast<int>(k) + 1;
  return 0;
}

// The directions of positive probability of the run's environment: their
// environment index and angle in degrees.
struct Direction {
  // Counts from 1 over the directions of the environment, including those of zero probability, and
  // is thus not the position in the filtered list.
  int index;
  float degrees;
};
std::vector<Direction> PositiveDirections() {
  const WaveEnvironment& e = WaveEnv();
  std::vector<Direction> out;
  for (int d = 1; d <= e.NWADIR && d <= static_cast<int>(e.PDIRAN.size()); ++d) {
    // A direction beyond the end of the probability list counts as probability zero and is
    // dropped. With probabilities 0.5, 0, 0.5 and angles of 0, 90 and 180 degrees the result is
    // {1, 0} and {3, 180}.
    const float p = d <= static_cast<int>(e.PDIRPR.size()) ? e.PDIRPR[static_cast<std::size_t>(d - 1)] : 0.0f;
    if (p > 0.0f) out.push_back({d, e.PDIRAN[static_cast<std::size_t>(d - 1)] * kSingleDegreesPerRadian});
  }
  return out;
}

// The kind of results (element, its fatigue points, or hot spot) and the
// input (probability levels or return periods) chosen, and the parts K, R
// and I they give the names of the dialog's later items.
void ReadKindAndInput(LongTermPrintState& s, RunAreas& a, std::string& K, std::string& R, std::string& I) {
  // Each flag here is only ever set to true, so ReadSelections clears them beforehand. The parts
  // build the item names: element, fatigue points and return periods give Ele, Pnt and Rtn, and
  // the component list is then read from "PriLtrEleRtnStrCmpPnt".
  const std::string kind = Alt("PriLtr");
  if (kind == "Element") {
    s.element = true;
    K = "Ele";
    const std::string res = Alt("PriLtrEleRes");
    if (res == "Element Results") {
      s.elementResults = true;
      R = "Ele";
    } else if (res == "Element Fatigue Point Results") {
      s.pointResults = true;
      R = "Pnt";
    }
  } else if (kind == "Hotspot") {
    s.hotspot = true;
    K = "Hot";
  }
  const std::string input = Alt("PriLtr" + K + "Inp" + R);
  if (input == "Probability Levels") {
    s.probability = true;
    I = "Prb";
  } else if (input == "Return Periods") {
    s.returnPeriods = true;
    I = "Rtn";
  }
  a.L(runlog::kPrintProbability) = s.probability;
  a.L(runlog::kPrintReturnPeriod) = s.returnPeriods;
}

// The stress components chosen; false, with STATUS 1, when none is; an
// illegal component is reported and sets ILLEGAL.
bool ReadComponents(LongTermPrintState& s, const std::string& items, bool& illegal, int& STATUS) {
  int st = 0;
  // An illegal entry does not stop the loop, so one attempt reports them all. The result is then
  // still true, and the caller has to test ILLEGAL as well.
  const std::vector<std::string> comps = ReadTexts(items, 10, 3, st);
  if (comps.empty()) {
    ReportSay({"Print long term response: Erroneous or no", "stress component selected"}, 2);
    STATUS = 1;
    return false;
  }
  s.components.clear();
  for (const std::string& c : comps) {
    const std::string n = NormalComponent(c);
    if (CodeIndex(n) == 0) {
      ReportSay(
          {"Print long term response: Stress", "component", PaddedTrim(c), "is illegal. Check input and", "try again."},
          2);
      illegal = true;
      continue;
    }
    s.components.emplace_back(n);
  }
  return true;
}

// The wave direction chosen: one of the run's directions of positive
// probability, or all of them.
void ReadDirection(LongTermPrintState& s, const std::string& items) {
  // directionChoice is 1 for all directions and otherwise the position among the positive
  // directions plus 1. When several entries are given, each one overwrites the choice, so the last
  // decides.
  int st = 0;
  const WaveEnvironment& e = WaveEnv();
  const std::vector<std::string> dirs = ReadTexts(items, std::max(e.NWADIR, 0) + 1, 8, st);
  s.waveEntries.clear();
  // waveEntries stays empty in this case, and the file header then writes ALL by itself.
  if (dirs.empty()) {
    ReportSay({"Print long term response: ALL wave", "directions assumed"}, 0);
    s.directionChoice = 1;
    s.allDirections = true;
    s.directionText = "All";
  }
  const std::vector<Direction> positive = PositiveDirections();
  for (const std::string& d : dirs) {
    const std::string entry(PaddedTrim(d));
    s.waveEntries.push_back(LeftTrimmed(entry));
    if (Upper(LeftTrimmed(entry)) == "ALL") {
      s.directionChoice = 1;
      s.allDirections = true;
      s.directionText = "All";
      continue;
    }
    int rst = 0;
    const float wanted = CHRTOR(LeftTrimmed(entry), rst);
    int match = 0;
    // An entry that is not a number leaves the loop unentered and match at 0, which leads to the
    // message below.
    for (std::size_t k = 0; rst == 0 && k < positive.size(); ++k) {
      // The angles come from radians in single precision, so 90 may be held as a value just beside
      // it; the tolerance of 0.01 degrees absorbs that.
      if (std::fabs(positive[k].degrees - wanted) < 0.01f) {
        match = static_cast<int>(k) + 1;
        break;
      }
    }
    if (match > 0) {
      // With directions 0, 90 and 180 the entry "90" gives match 2 and choice 3. PrintRuns
      // subtracts 2 again and takes the entry with 0-based position 1.
      s.directionChoice = match + 1;
      s.allDirections = false;
      s.directionText = LeftTrimmed(entry);
      continue;
    }
    // An entry that is no direction of the run prints all directions, never
    // the direction of an earlier print.
    ReportSay({"Print long term response: Wave direction", LeftTrimmed(entry), "is not a wave direction of the run.",
               "ALL wave directions assumed"},
              1);
    s.directionChoice = 1;
    s.allDirections = true;
    s.directionText = "All";
  }
}

// Heading texts: the angles of positive probability, then "All".
void DirectionHeadings(LongTermPrintState& s) {
  // "All" is appended last in every case, so the list is never empty and the tables can use its
  // last entry without a check.
  const std::vector<Direction> positive = PositiveDirections();
  s.headings.clear();
  for (const Direction& d : positive) {
    Chars<8> t;
    int lout = 0;
    RTOCHR(d.degrees, "Left", "Pretty", 3, t.span(), 8, lout);
    s.headings.emplace_back(t.view());
  }
  s.headings.emplace_back("All");
}

// The parameters chosen; false, with STATUS 1, when none is; an illegal
// parameter is reported and sets ILLEGAL.
bool ReadParameters(LongTermPrintState& s, const std::string& items, bool& illegal, int& STATUS) {
  int st = 0;
  const std::vector<std::string> pars = ReadTexts(items, 10, 20, st);
  if (pars.empty()) {
    ReportSay({"Print long term response: No parameters", "selected"}, 2);
    STATUS = 1;
    return false;
  }
  s.parameters.clear();
  for (const std::string& p : pars) {
    // The upper-case form is what gets stored, because the header and ValueOf look the parameter
    // up by it again.
    const std::string upper = Upper(LeftTrimmed(p));
    if (FindParameter(upper) == nullptr) {
      ReportSay({"Print long term response: Parameter '"}, 2,
                std::string(LeftTrimmed(p)) + "' is illegal. Check input and try again.");
      illegal = true;
      continue;
    }
    s.parameters.push_back(upper);
  }
  return true;
}

// The accept's reading of the file, run, component, direction and parameter
// choices; false when the print is refused (STATUS set).
bool ReadSelections(int& STATUS) {
  LongTermPrintState& s = LongTermPrint();
  RunAreas& a = Areas();
  // Cleared first because the reading only sets flags; a choice left from an earlier print would
  // otherwise be active beside the new one.
  s.element = s.hotspot = s.elementResults = s.pointResults = s.probability = s.returnPeriods = false;
  s.allDirections = false;
  // Accept holds its own copy of the append choice and hands that to OpenLtr, so clearing the
  // state here does not change how the file is opened.
  s.append = false;
  std::string K, R, I;
  ReadKindAndInput(s, a, K, R, I);

  bool illegal = false;
  if (!ReadComponents(s, "PriLtr" + K + I + "StrCmp" + R, illegal, STATUS)) return false;

  ReadDirection(s, "PriLtr" + K + I + "Wav" + R);

  DirectionHeadings(s);

  if (!ReadParameters(s, "PriLtr" + K + I + "Par" + R, illegal, STATUS)) return false;
  // Tested only now, so that illegal components and illegal parameters are both reported before
  // the print is refused.
  if (illegal) {
    STATUS = 1;
    return false;
  }
  return true;
}

// The accept's opening of the LTR file on unit 37; false when it cannot be
// opened.
bool OpenLtr(bool append) {
  LongTermPrintState& s = LongTermPrint();
  Chars<72> name;
  Chars<11> ext;
  settings::kLtrFilName.get(name.span());
  settings::kLtrFilExt.get(ext.span());
  const std::string extension = "." + std::string(ext.trimmed());
  int st = 0;
  // The unit is closed (and so flushed) before every open, also for an
  // append: the file then continues where the previous print ended.
  CLSUNI(kLtrUnit, st);
  // A failed close refuses the print before any open is tried on the same unit.
  if (st != 0) {
    Chars<12> io;
    int lout = 0;
    ITOCHR(st, "Left", io.span(), 12, lout);
    ReportSay({"Print long term response: the LTR file on unit 37 cannot be closed.", "IOSTAT =", io.trimmed()}, 2);
    return false;
  }
  OPNFIL(kLtrUnit, "", name.trimmed(), extension, append ? "APPEND" : "NEW", "FORMATTED", st);
  // Any failure of the wanted mode gets a second try as UNKNOWN; the print is refused only when
  // that fails as well.
  if (st != 0) OPNFIL(kLtrUnit, "", name.trimmed(), extension, "UNKNOWN", "FORMATTED", st);
  if (st != 0) {
    Chars<12> io;
    int lout = 0;
    ITOCHR(st, "Left", io.span(), 12, lout);
    ReportSay({"Error return from OPENSQ when opening", "file", s.fileName.trimmed()}, 2, {},
              "IOSTAT = " + std::string(io.trimmed()));
    return false;
  }
  return true;
}

// ---- the LTR file ------------------------------------------------------------------

std::string PE(float v, int w, int d) {
  // Laid out like Fortran's 1PEw.d, one digit before the point: 1234.5 with w 10 and d 4 fills the
  // field as 1.2345E+03. A negative value needs one column more, so callers widen the field to 11.
  std::string f(static_cast<std::size_t>(w), ' ');
  RealEdit e;
  e.letter = 'E';
  e.d = d;
  e.scale = 1;
  WriteRealField(f, v, e);
  return f;
}
std::string Int(int v, int w) {
  std::string f(static_cast<std::size_t>(w), ' ');
  WriteIntField(f, v);
  return f;
}
// The number is written right-adjusted in 12 columns, enough for any 32-bit integer with its sign,
// and the leading blanks are then cut off.
std::string IntLeft(int v) {
  std::string s = Int(v, 12);
  return s.substr(s.find_first_not_of(' ') == std::string::npos ? 0 : s.find_first_not_of(' '));
}
std::string RTrim(std::string s) {
  // For an all-blank string the search finds nothing and the erase starts at 0, leaving an empty
  // string.
  const std::size_t e = s.find_last_not_of(' ');
  s.erase(e == std::string::npos ? 0 : e + 1);
  return s;
}
// TEXT written into LINE from column COL (1-based), the line widened.
void Put(std::string& line, std::size_t col, std::string_view text) {
  // Text already in those columns is overwritten and a gap is filled with blanks: column 25 on an
  // empty line gives 24 blanks and then the text. COL must be at least 1, since col - 1 is
  // unsigned.
  if (line.size() < col - 1 + text.size()) line.resize(col - 1 + text.size(), ' ');
  line.replace(col - 1, text.size(), text);
}

// Holds no data of its own; every line goes to the unit that OpenLtr opened, so no method may be
// used before that. The variants differ only in line length: as given, without trailing blanks, or
// brought to a fixed width.
class Ltr {
 public:
  void Line(std::string_view t) { UnitWriteLine(kLtrUnit, t); }
  void Trimmed(std::string t) { Line(RTrim(std::move(t))); }
  // Works on a copy, which resize also shortens: text beyond column 132 is lost.
  void Full(std::string t) {
    t.resize(kFull, ' ');
    Line(t);
  }
  void Width(std::string t, std::size_t w) {
    t.resize(w, ' ');
    Line(t);
  }
};

// An unknown kind gives an empty text, on which PrintRuns keeps the text it had before.
std::string PointText(std::string_view fcp) {
  if (fcp == "STRS-PNT") return "At element stress points";
  if (fcp == "SURF-PNT") return "At element surface points";
  if (fcp == "CORN-PNT") return "At element corner points";
  if (fcp == "MID-PLAN") return "At shell element middle plane points";
  if (fcp == "MEMBRANE") return "At shell element middle plane, membrane stresses";
  if (fcp == "HOTSPOTS") return "At user specified hotspots";
  return {};
}

int Levels() {
  const LongTermPrintState& s = LongTermPrint();
  RunAreas& a = Areas();
  // The limit of 5 is the size of the arrays in Values and keeps every level index inside them,
  // whatever count the run areas hold.
  return std::clamp(s.returnPeriods ? a.I(runint::kReturnPeriodCount) : a.I(runint::kProbabilityCount), 0, 5);
}

void Header(Ltr& f, const std::string& runText, std::string_view code, bool hotPrinter) {
  const LongTermPrintState& s = LongTermPrint();
  RunAreas& a = Areas();
  f.Line("#");
  f.Line("#");
  f.Line("# Long Term Responses");
  f.Line("# ===================");
  Chars<11> pname(a.T(runtxt::kProgramName)), pid(a.T(runtxt::kProgramVersion)), rdate(a.T(runtxt::kProgramDate));
  Chars<72> ptext(a.T(runtxt::kProgramText));
  std::string date(rdate.view());
  // A day below 10 may come with a leading blank, so " 5" is printed as "05".
  if (date[0] == ' ') date[0] = '0';
  f.Trimmed("# Program               : " + std::string(pname.view()) + "  " + std::string(ptext.view()));
  f.Trimmed("# Program id            : " + std::string(pid.view()));
  f.Trimmed("# Release date          : " + date);
  f.Trimmed("# Run name              : " + runText);
  Chars<11> today;
  Chars<8> now;
  DATTXT(today.span());
  TIMTXT(now.span());
  f.Trimmed("# Run date              : " + std::string(today.view()) + "  " + std::string(now.view()));
  f.Trimmed("# Fatigue points        : " + s.fatiguePointText);
  f.Line("#");
  f.Line("# Input:");
  const bool weibull = s.returnPeriods ? a.L(runlog::kReturnPeriodFit) : a.L(runlog::kProbabilityFit);
  f.Line(std::string("# Curve fitting method  : ") + (weibull ? "Weibull fit" : "Numerical fit"));
  std::string l14;
  if (s.returnPeriods) {
    l14 = "# Return periods (years): ";
    // A blank and 9 columns for each period; 100 years appears as 1.000E+02.
    for (int i = 0; i < Levels(); ++i) l14 += " " + PE(a.R(runreal::kReturnPeriods + i), 9, 3);
  } else {
    l14 = "# Probability exponents : ";
    for (int i = 0; i < Levels(); ++i) {
      std::string e = IntLeft(a.I(runint::kProbabilityExponents + i));
      // Each exponent takes 4 columns plus a blank, so one-digit and two-digit exponents stand at
      // the same distance.
      e.resize(4, ' ');
      l14 += e + " ";
    }
  }
  f.Trimmed(l14);
  std::string l15 = "#";
  // Column 25 is where the colon of the other heading lines stands.
  Put(l15, 25, ": Stress amplitude scaled to input probability levels");
  f.Line(l15);
  f.Trimmed("# Exceedance levels     : " + IntLeft(a.I(runint::kExceedanceLevels)));
  // The direction entries, wrapped before column 78.
  std::string l17 = "# Wave directions       : ";
  for (std::size_t k = 0; k < s.waveEntries.size(); ++k) {
    const std::string& w = s.waveEntries[k];
    const std::string sep = k == 0 ? "" : (k == 1 ? " " : "  ");
    if (k > 0 && l17.size() + sep.size() + w.size() > 78) {
      f.Trimmed(l17);
      l17 = std::string(21, ' ') + ": " + w;
      continue;
    }
    l17 += sep + w;
  }
  if (s.waveEntries.empty()) l17 += "ALL";
  // The loop writes a line only when the next entry no longer fits, so the last one is still
  // pending here.
  f.Trimmed(l17);
  for (std::size_t k = 0; k < s.parameters.size(); ++k) {
    const Parameter* p = FindParameter(s.parameters[k]);
    f.Trimmed((k == 0 ? "# Parameters printed    : " : "#                       : ") + s.parameters[k] +
              (p != nullptr ? p->explanation : ""));
  }
  const std::string c(code);
  // Principal and equivalent stresses do not depend on the axes, so the lines for these four codes
  // name no coordinate system.
  const bool principal = c == "Sp1" || c == "Sp2" || c == "Sp3" || c == "Seq";
  const bool global = a.L(runlog::kGlobalSystem);
  if (c == "Sp1") f.Line("# Stress component      : Sp1 - Maximum principal stress");
  else if (c == "Sp2") f.Line("# Stress component      : Sp2 - Intermediate principal stress");
  else if (c == "Sp3") f.Line("# Stress component      : Sp3 - Minimum principal stress");
  else if (c == "Seq") f.Line("# Stress component      : Seq - Equivalent stress");
  else
    f.Line("# Stress component      : " + c +
           (global ? " - in global (superelement) coordinate system" : " - in local (VKB file) coordinate system"));
  if (!a.L(runlog::kIncludeStatic)) {
    f.Line("# Static stress         : Not included");
  } else if (principal) {
    f.Line("# Static stress         : " + c + (hotPrinter ? " - Static included" : " - Static stress included"));
  } else if (hotPrinter) {
    f.Line("# Static stress         : " + c +
           (global ? " - static in global system included" : " - static in local system included"));
  } else {
    f.Line("# Static stress         : " + c +
           (global ? " - static stress in global system included" : " - static stress in local system included"));
  }
  f.Line(a.L(runlog::kStressScf) ? "# SCF factors           : Applied" : "# SCF factors           : Not applied");
  if (s.hotspot) {
    f.Line("# Results printed for   : Hotspot Results");
  } else if (s.elementResults) {
    f.Line("# Results printed for   : Element Results");
    f.Line(hotPrinter ? "#                       : at point of max stress of rightmost level"
                      : "#                       : at point (Pnt) of max stress of rightmost level");
  } else {
    f.Line("# Results printed for   : Element Fatigue Point Results");
  }
  f.Full("#");
  f.Line("#" + std::string(78, '-'));
  f.Full("#");
  f.Full("");
}

// The long-term values of one point in one direction.
struct Values {
  std::array<float, 5> amp{}, exc{}, rtp{}, prb{}, smax{}, smin{}, wsc{}, wsh{}, sdf{};
  float atop = 0, atopn = 0, etop = 0, ptop = 0, rtop = 0, a1 = 0, b1 = 0;
};

float StaticOf(int p) {
  FatigueWorkArrays& w = FatigueWork();
  // Points count from 1; a missing array or a point outside it gives 0. The value is read from the
  // shared work array at the moment of the call, while the other quantities have been copied into
  // Values.
  if (!w.STSCMP.allocated || p < 1 || p > static_cast<int>(w.STSCMP.size())) return 0.0f;
  return w.STSCMP(p);
}

// The level must lie in 0 to 4 and is ignored for the static stress. That is also what an
// unmatched name returns, so names are checked when the dialog is read.
float ValueOf(const Values& v, std::string_view par, int level, int point) {
  const std::size_t m = static_cast<std::size_t>(level);
  if (par == "MAX STRESS") return v.smax[m];
  if (par == "MIN STRESS") return v.smin[m];
  if (par == "STRESS AMPLITUDE") return v.amp[m];
  if (par == "STADYN FACTOR") return v.sdf[m];
  if (par == "RETURN PERIOD") return v.rtp[m];  // the parameter, not a settings key
  if (par == "PROBABILITY LEVEL") return v.prb[m];
  if (par == "EXCEEDANCE") return v.exc[m];
  if (par == "WEIBULL SCALE") return v.wsc[m];
  if (par == "WEIBULL SHAPE") return v.wsh[m];
  return StaticOf(point);
}

// A value of level M (0-based) into LINE: 0 or more in the 11 columns of
// field M, negative in the 12 columns that end with it.
void PutValue(std::string& line, int m, float v, std::size_t first = 25) {
  const std::size_t end = first + 11 * static_cast<std::size_t>(m) + 10;
  if (v >= 0.0f) Put(line, end - 10, " " + PE(v, 10, 4));
  else Put(line, end - 11, " " + PE(v, 11, 4));
}

// The points of one element, or the single point of a hot-spot position. With hot set, the tables
// leave the point column blank and skip the search for the governing point.
struct Position {
  std::vector<int32_t> points;  // point numbers of the fatigue points
  bool hot = false;
};

// vals is indexed by point and then by direction, both from 0, the direction counted from d1. It
// must hold at least one point, as PrintPosition ensures before calling.
void ParameterTable(Ltr& f, const Position& pos, const std::vector<std::vector<Values>>& vals, int d1, int d2) {
  const LongTermPrintState& s = LongTermPrint();
  RunAreas& a = Areas();
  const int levels = Levels();
  const int nd = d2 - d1 + 1;
  // Fatigue point results get a group of rows for each point; element results and hot spots get
  // one group, with the governing point chosen row by row.
  const int Q = s.pointResults ? static_cast<int>(pos.points.size()) : 1;
  std::string title = "Parameter   Pnt Heading";
  std::size_t len = 24 + 11 * static_cast<std::size_t>(levels);
  for (int m = 0; m < levels; ++m) {
    const std::size_t col = 25 + 11 * static_cast<std::size_t>(m);
    if (s.returnPeriods) {
      Put(title, col, PE(a.R(runreal::kReturnPeriods + m), 11, 4));
    } else {
      const std::string e = IntLeft(a.I(runint::kProbabilityExponents + m));
      Put(title, col, "-Log(Q)=" + e);
      // The dashed line below follows this length, with at least two columns counted for the
      // exponent: one level with exponent 8 gives 25 + 8 + 2 - 1 = 34.
      len = col + 8 + std::max<std::size_t>(e.size(), 2) - 1;
    }
  }
  if (levels == 0) len = title.size();
  f.Width(title, len);
  f.Line(std::string(len, '-'));
  const std::size_t rowLen = 24 + 11 * static_cast<std::size_t>(levels);
  for (int q = 1; q <= Q; ++q) {
    for (std::size_t k = 0; k < s.parameters.size(); ++k) {
      const std::string& par = s.parameters[k];
      const Parameter* p = FindParameter(par);
      const bool isStatic = par == "STATIC STRESS";
      // The static stress does not vary with the wave direction, so it gets a single row.
      for (int d = d1; d <= (isStatic ? d1 : d2); ++d) {
        std::string row;
        // The label stands on the first row of a parameter. With one parameter and one direction
        // the points form a single unbroken list, and only its first row is labelled.
        const bool labelled = d == d1 && !(q > 1 && s.parameters.size() == 1 && nd == 1);
        if (labelled) Put(row, 1, p->label);
        // The point: q, or the point of the greatest value at the last level.
        int point = q;
        if (s.elementResults && !pos.hot) {
          // Searched anew for each parameter and direction, so rows of one table can name
          // different points. The first point is taken whatever its sign and a tie keeps the lower
          // one: -5, -2, -2 gives point 2.
          float best = 0.0f;
          for (int c = 1; c <= static_cast<int>(pos.points.size()); ++c) {
            const float v = ValueOf(vals[static_cast<std::size_t>(c - 1)][static_cast<std::size_t>(d - d1)], par,
                                    std::max(levels - 1, 0), c);
            if (c == 1 || v > best) {
              best = v;
              point = c;
            }
          }
        }
        if (!pos.hot && point >= 1 && point <= static_cast<int>(pos.points.size()))
          Put(row, 13, Int(pos.points[static_cast<std::size_t>(point - 1)], 3));
        const Values& v = vals[static_cast<std::size_t>(point - 1)][static_cast<std::size_t>(d - d1)];
        if (!isStatic) {
          const std::string& h = static_cast<std::size_t>(d - 1) < s.headings.size() - 1 && d <= WaveEnv().NWADIR
                                     ? s.headings[static_cast<std::size_t>(d - 1)]
                                     : s.headings.back();
          Put(row, 17, std::string(h).substr(0, 7));
          for (int m = 0; m < levels; ++m) PutValue(row, m, ValueOf(v, par, m, point));
          f.Width(row, rowLen);
        } else {
          PutValue(row, 0, StaticOf(point));
          // The static value ends in column 35. Without any level rowLen is only 24, and the value
          // would be cut off.
          f.Width(row, std::max<std::size_t>(rowLen, 35));
        }
      }
      // A blank line closes a parameter only when it has several direction rows or is the static
      // stress. With one direction the parameters of a point stay together, and the blank line
      // comes after the point instead.
      if (nd > 1 || isStatic) f.Full("");
    }
    if (nd == 1 && s.parameters.size() > 1) f.Full("");
  }
}

void MaxLevelTable(Ltr& f, const Position& pos, const std::vector<std::vector<Values>>& vals, int d1, int d2,
                   bool weibull) {
  const LongTermPrintState& s = LongTermPrint();
  const int nd = d2 - d1 + 1;
  const int Q = s.pointResults ? static_cast<int>(pos.points.size()) : 1;
  std::string l1 = "Original stress amplitude.  Max level values:";
  if (weibull) Put(l1, 58, "WeibullCurveFitMethod");
  f.Full(l1);
  if (weibull) {
    f.Full("Pnt Heading  StressAmpl  Exceedance -log(Q)    ReturnPrd  WeibScale  WeibShape");
    f.Full(std::string(78, '-'));
  } else {
    f.Full("Pnt Heading  StressAmpl  Exceedance -log(Q)    ReturnPrd");
    f.Full(std::string(56, '-'));
  }
  for (int q = 1; q <= Q; ++q) {
    for (int d = d1; d <= d2; ++d) {
      int point = q;
      // The same search as in the parameter table, but on the original amplitude, so the point
      // shown here can differ from the one shown there.
      if (s.elementResults && !pos.hot) {
        float best = 0.0f;
        for (int c = 1; c <= static_cast<int>(pos.points.size()); ++c) {
          const float v = vals[static_cast<std::size_t>(c - 1)][static_cast<std::size_t>(d - d1)].atop;
          if (c == 1 || v > best) {
            best = v;
            point = c;
          }
        }
      }
      const Values& v = vals[static_cast<std::size_t>(point - 1)][static_cast<std::size_t>(d - d1)];
      std::string row;
      if (!pos.hot && point >= 1 && point <= static_cast<int>(pos.points.size()))
        Put(row, 1, Int(pos.points[static_cast<std::size_t>(point - 1)], 3));
      const std::string& h = static_cast<std::size_t>(d - 1) < s.headings.size() - 1 && d <= WaveEnv().NWADIR
                                 ? s.headings[static_cast<std::size_t>(d - 1)]
                                 : s.headings.back();
      Put(row, 5, std::string(h).substr(0, 7));
      if (v.atop >= 0.0f) Put(row, 14, " " + PE(v.atop, 10, 4));
      else Put(row, 13, PE(v.atop, 11, 4) + "");
      Put(row, 25, " " + PE(v.etop, 10, 4));
      Put(row, 36, " " + PE(v.ptop, 10, 4));
      Put(row, 47, " " + PE(v.rtop, 10, 4));
      if (weibull) {
        Put(row, 58, " " + PE(v.a1, 10, 4));
        Put(row, 69, " " + PE(v.b1, 10, 4));
      }
      // The widths end with the last column written: 47 + 11 - 1 = 57, and with the two Weibull
      // columns 69 + 11 - 1 = 79.
      f.Width(row, weibull ? 79 : 57);
    }
    if (nd > 1) f.Full("");
  }
}

// Refuses the print of component CODE that run RUNTEXT did not compute
// long-term results for; the dialog stays open.
void NotCalculated(const std::string& code, const std::string& runText, int& STATUS) {
  ReportSay({"Print long term response: Long term", "fatigue has not been calculated", "for stress component", code,
             "in run", runText, ". Results can not be printed."},
            2);
  NewTry(1);
  STATUS = 1;
}

// Computes and writes the tables of one position: its fatigue records
// (position record RECORD, third key value NUMBER, NPT points) and for
// CODE the component's own stored tables; false ends the print (STATUS 1
// when the print is refused, a missing record has been reported).
bool PrintPosition(Ltr& f, const Position& pos, const std::string& code, const std::string& runText, int record,
                   int number, int d1, int d2, int allFlag, bool weibull, int& STATUS) {
  RunAreas& a = Areas();
  const int npt = static_cast<int>(pos.points.size());
  // KVDSPG takes no position as an argument, so record and number have to be in the run areas
  // before the GET.
  a.I(runint::kCheckedRecord) = record;
  a.I(runint::kCheckedNumber) = number;
  int gst = 0;
  KVDSPG("GET", gst);
  int sst = 0;
  // Done before the result of the GET is tested, so it also happens on the way out after a
  // failure.
  RSSELD(2, sst);
  // Ends the print without touching STATUS, in contrast to a component that was not calculated.
  if (gst != 0) return false;
  // A component is read from the long-term tables the run stored for it:
  // the long-term stresses, with or without the K-factors as the run's
  // DEFINE LONG-TERM-STRESS chose. Sp1 without tables of its own is the
  // run's own stress.
  int icomp = 0;
  if (code == "Sp1") {
    int lst = 0;
    const int c = KvLongTermComponentGet(code, lst);
    RSSELD(2, sst);
    if (c >= 1 && lst != 0) return false;
    if (c >= 1) icomp = CodeIndex(code);
  } else {
    int lst = 0;
    const int c = KvLongTermComponentGet(code, lst);
    RSSELD(2, sst);
    // A missing record has been reported.
    if (lst != 0) return false;
    if (c < 0) {
      NotCalculated(code, runText, STATUS);
      return false;
    }
    // For the other components a result of 0 selects the run's own stress, number 0, and a
    // positive one the component's own tables: "Syy" then gives 4.
    icomp = c == 0 ? 0 : CodeIndex(code);
  }
  // Made for at least one point, so the outer vector is never empty even when the position has
  // none.
  std::vector<std::vector<Values>> vals(static_cast<std::size_t>(std::max(npt, 1)),
                                        std::vector<Values>(static_cast<std::size_t>(d2 - d1 + 1)));
  for (int q = 1; q <= npt; ++q) {
    // Runs downwards, so a print of all directions computes the combined entry NWADIR + 1 first.
    // The index d - d1 still stores the results in rising order for the tables.
    for (int d = d2; d >= d1; --d) {
      Values& v = vals[static_cast<std::size_t>(q - 1)][static_cast<std::size_t>(d - d1)];
      int lst = 0;
      KVLTRD(icomp, allFlag, d, q, v.amp, v.exc, v.rtp, v.prb, v.smax, v.smin, v.wsc, v.wsh, v.sdf, v.atop, v.atopn,
             v.etop, v.ptop, v.rtop, v.a1, v.b1, lst);
    }
  }
  // A position without points writes no tables but does not end the print; the next position
  // follows.
  if (npt < 1) return true;
  ParameterTable(f, pos, vals, d1, d2);
  MaxLevelTable(f, pos, vals, d1, d2, weibull);
  return true;
}

// The title block of hot-spot point P (1 the hot spot, 2 and 3 the read-out
// points) at ELEMENT and NODE: the two colons stand in one column.
void HotSpotTitle(Ltr& f, std::string_view name, int p, std::string_view element, int node) {
  static constexpr std::array<const char*, 3> kLabels{"Hotspot", "Interpolation point t/2", "Interpolation point 3t/2"};
  const std::string head = "HOTSPOT: " + std::string(name) + " - Position:";
  const std::string l1 = head + kLabels[static_cast<std::size_t>(p - 1)];
  // "Location:" has 9 characters, so with a head of 23 characters 14 blanks go in front and both
  // colons land in column 23.
  std::string l2 = std::string(head.size() - 9, ' ') + "Location: at element " + std::string(element);
  if (node >= 1) l2 += " at Node " + IntLeft(node);
  f.Line(l1);
  f.Line(l2);
  f.Line(std::string(std::max(l1.size(), l2.size()), '='));
  if (LongTermPrint().returnPeriods) {
    std::string l4;
    Put(l4, 25, "Return Periods in years:");
    f.Width(l4, 48);
  }
}

// The positions of one component of a hot-spot run: three blocks per
// active hot spot of the run's list (which holds each hot spot once per
// point); false ends the print.
bool PrintHotSpots(Ltr& f, const std::vector<int32_t>& list, const std::string& code, const std::string& runText,
                   int d1, int d2, int allFlag, bool weibull, int& STATUS) {
  static constexpr std::array<const char*, 3> kElements{"HOT.ELH", "HOT.ELI", "HOT.ELJ"},
      kNodes{"HOT.NDH", "HOT.NDI", "HOT.NDJ"};
  Position pos;
  // A hot-spot position is one point, which makes the point count 1 and matches the work arrays
  // that PrintRuns allocates for hot spots.
  pos.points = {1};
  pos.hot = true;
  // Steps over the repeats: a list 7, 7, 7, 9, 9, 9 visits records 7 and 9 once each. The three
  // points come from the inner loop, not from the list.
  for (std::size_t i = 0; i < list.size(); i += 3) {
    const int hot = list[i];
    const std::string name(PaddedTrim(LeftTrimmed(FatigueFieldText("HOT.NME", hot, 12))));
    if (PaddedTrim(FatigueFieldText("HOT.STA", hot, 12)) != "ACTIVE") continue;
    for (int p = 1; p <= 3; ++p) {
      const std::string element(
          PaddedTrim(LeftTrimmed(FatigueFieldText(kElements[static_cast<std::size_t>(p - 1)], hot, 12))));
      HotSpotTitle(f, name, p, element, IntOf(kNodes[static_cast<std::size_t>(p - 1)], hot));
      if (!PrintPosition(f, pos, code, runText, hot, p, d1, d2, allFlag, weibull, STATUS)) return false;
    }
  }
  return true;
}

// The print of the runs: element runs (KVDLE) or the hot-spot runs among
// them (KVDLH); STATUS 1 when the print is refused by the long-term
// definition.
void PrintRuns(const std::vector<Chars<8>>& runs, bool hotPrinter, int& STATUS) {
  LongTermPrintState& s = LongTermPrint();
  RunAreas& a = Areas();
  Ltr f;
  const WaveEnvironment& e = WaveEnv();
  // The entry after the last direction, NWADIR + 1, stands for all directions together, so the
  // full range has one row more than there are directions.
  int d1 = 1, d2 = e.NWADIR + 1;
  const int allFlag = s.directionChoice < 2 ? 1 : 0;
  if (s.directionChoice >= 2) {
    const std::vector<Direction> positive = PositiveDirections();
    // Undoes the offset of ReadDirection. With positive directions {1, 0} and {3, 180}, choice 3
    // gives k = 1 and direction index 3, so d1 and d2 are both 3.
    const std::size_t k = static_cast<std::size_t>(s.directionChoice - 2);
    d1 = d2 = k < positive.size() ? positive[k].index : 1;
  }
  if (hotPrinter) {
    // One fatigue point per hot-spot point.
    a.I(runint::kCheckPoints) = a.I(runint::kCheckPoints2) = 1;
    // Sizes first, then the three allocations, each only if the one before succeeded. Once is
    // enough for hot spots, since the point count does not change between positions; element runs
    // do this inside their loop.
    KvWorkSizesFromEnvironment(1);
    int st = 0;
    KVALL2(st);
    if (st == 0) KVALL4(st);
    if (st == 0) KVALL7(1, st);
    if (st != 0) {
      ReportSay({"Print long term response: the work arrays of the hot-spot points cannot be allocated."}, 2);
      STATUS = 1;
      return;
    }
  }
  std::string runText;
  for (const Chars<8>& name : runs) {
    const int iarec = ReportFindRun(name);
    if (iarec <= 0) continue;
    runText = LeftTrimmed(name.view());
    const std::string fcp(PaddedTrim(FatigueFieldText("RUN.FCP", iarec, 8)));
    if (hotPrinter && fcp != "HOTSPOTS") continue;
    const Chars<8> fcs(FatigueFieldText("RUN.FCS", iarec, 8));
    s.fatiguePointText = PointText(fcp).empty() ? s.fatiguePointText : PointText(fcp);
    a.R(runreal::kDesignLife) = RealOf("RUN.DFL", iarec);
    // The limit is far above any real list, so the whole stored array is read.
    const std::vector<int32_t> list = IntsOf(hotPrinter ? "RUN.HOT" : "RUN.MEM", iarec, 1 << 28);
    // An empty list ends the whole print, including the runs that would follow.
    if (list.empty()) {
      ReportSay({"Print of long term responses for run", runText}, 2,
                hotPrinter ? ": No hotspots found" : ": No elements found");
      return;
    }
    a.I(runint::kRunRecord) = iarec;
    const bool weibull = a.I(runint::kWeibullPrint) > 0;
    for (const Chars<3>& comp : s.components) {
      const std::string code(comp.view());
      if (CodeIndex(code) == 0) {
        ReportSay({"Invalid name of stress component", code}, 2, ". Stress component is skipped.");
        continue;
      }
      // The long-term definition of the run.
      if (!a.L(runlog::kLongTerm) || s.components.empty()) {
        ReportSay({"Print long term response: Long term", "fatigue option is turned off for run", runText,
                   ". Results can not be printed."},
                  2);
        NewTry(1);
        STATUS = 1;
        return;
      }
      bool calculated = false;
      const int ncomp = std::clamp(a.I(runint::kLongTermComponents), 0, 10);
      for (int i = 0; i < ncomp; ++i) {
        const int c = a.I(runint::kLongTermComponents + 1 + i);
        // The first slot holds the count and the numbers follow it, so a count of 3 uses slots +1
        // to +3. A stored Sp1 lets any component pass here; PrintPosition then refuses one whose
        // own lookup says it was not calculated.
        calculated = calculated || c == CodeIndex(code) || c == 1;
      }
      if (!calculated) return NotCalculated(code, runText, STATUS);
      Header(f, runText, code, hotPrinter);
      if (hotPrinter) {
        if (!PrintHotSpots(f, list, code, runText, d1, d2, allFlag, weibull, STATUS)) return;
        continue;
      }
      // Starts at -1, which no product equals, so the first element of every component gets its
      // work arrays allocated.
      long long lastProduct = -1;
      for (int32_t element : list) {
        const std::string nm = LeftTrimmed(FatigueFieldText("MEM.NAM", element, 8));
        Chars<8> elname(nm);
        int cst = 0;
        const int number = CHRTOI(nm, cst);
        std::string l1 = "ELEMENT: " + std::string(elname.view());
        f.Line(l1);
        std::string l2(l1.size(), '=');
        if (s.returnPeriods) {
          Put(l2, 25, "Return Periods in years:");
          // The underline is filled with blanks up to the heading in column 25, whose 24
          // characters end in column 48.
          f.Width(l2, 48);
        } else {
          f.Line(l2);
        }
        Position pos;
        int surface = 0, nres = 0, npt = 0;
        std::vector<int32_t> points(64, 0);
        KVFPNT(fcp, IntOf("MEM.TYP", element), surface, fcs.view(), nres, npt, points);
        // Keeps the count within the 64 entries given to KVFPNT, so the copy below cannot run past
        // the buffer.
        npt = std::clamp(npt, 0, 64);
        pos.points.assign(points.begin(), points.begin() + npt);
        a.I(runint::kCheckPoints) = npt;
        a.I(runint::kCheckPoints2) = npt;
        // The cast on the first factor makes the whole product 64-bit. Within this loop only the
        // point count varies, so an unchanged product means that the arrays still fit: with 8, 10
        // and 20, four points give 6400 and eight give 12800.
        const long long product = static_cast<long long>(e.NWADIR) * e.NSEAST * e.NWFREQ * npt;
        if (product != lastProduct) {
          KvWorkSizesFromEnvironment(npt);
          int st = 0;
          KVALL2(st);
          if (st == 0) KVALL4(st);
          if (st == 0) KVALL7(npt, st);
          if (st != 0) {
            ReportSay({"Print long term response: the work arrays of element", nm, "cannot be allocated."}, 2);
            STATUS = 1;
            return;
          }
          lastProduct = product;
        }
        // An element name that is not a plain integer is passed on as number 0.
        if (!PrintPosition(f, pos, code, runText, element, cst == 0 ? number : 0, d1, d2, allFlag, weibull, STATUS))
          return;
      }
    }
  }
  UnitFlush(kLtrUnit);
  ReportSay({"Print of long term response for run", runText, "completed."}, 0);
}

// ---- the printers --------------------------------------------------------------------

// What both printers do first: the run, its settings and its work arrays;
// false ends the call.
bool PrinterEntry(std::string_view action, bool hotPrinter, int& STATUS) {
  if (!ReportModelReady(STATUS)) return false;
  Chars<8> key;
  settings::kRunName.get(key.span());
  const std::string runName = LeftTrimmed(key.view());
  // Empty lists are reported and end the call, but STATUS is left alone; of the tests made
  // directly here only an illegal action code sets it.
  if (Count("RUN.NAM") < 1) {
    ReportSay({"Print of long term responses:", "Run name list is empty"}, 2);
    return false;
  }
  if (hotPrinter) {
    if (Count("USE.INT") < 1) {
      ReportSay({"Print of long term responses for run", runName}, 2, ": No results found");
      return false;
    }
    if (Count("HOT.NME") < 1) {
      ReportSay({"Print of long term responses for run", runName}, 2, ": No hotspots found");
      return false;
    }
  } else {
    if (Count("MEM.NAM") < 1) {
      ReportSay({"Print of long term responses for run", runName}, 2, ": No elements found");
      return false;
    }
    if (Count("USE.INT") < 1) {
      ReportSay({"Print of long term responses for run", runName}, 2, ": No results found");
      return false;
    }
  }
  const YxField use = FatigueField(2, "USE.INT");
  if (use.ok) QBSORT(use.tab, use.fld, JNONE, JSTOFF);
  if (ActionContains(action, "+Upd") || ActionContains(action, "+Acc")) return true;
  ReportSay({"Callback to SDLTR is illegal. Action code:"}, 3, {}, action);
  STATUS = 1;
  return false;
}

void Accept(bool hotPrinter, int& STATUS) {
  LongTermPrintState& s = LongTermPrint();
  RunAreas& a = Areas();
  // Stays false until every input has been accepted, so a refused print is not marked as running.
  s.printing = false;
  Chars<72> name;
  int st = 0;
  XSGTXT("PriLtrFilNam", name.span(), st);
  if (st != 0) {
    ReportSay({"Print long term response:", "No file name selected  or erroneous name."}, 2);
    NewTry(st);
    STATUS = 1;
    return;
  }
  Chars<11> ext;
  settings::kLtrFilExt.get(ext.span());
  // The name and extension used for this print become the settings that OpenLtr reads back. A
  // blank value is stored as one blank, not as an empty text.
  settings::kLtrFilPrfx.set(" ");
  settings::kLtrFilName.set(name.trimmed().empty() ? std::string_view(" ") : name.trimmed());
  settings::kLtrFilExt.set(ext.trimmed().empty() ? std::string_view(" ") : ext.trimmed());
  CONCA3("", name.trimmed(), "." + std::string(ext.trimmed()), s.fileName.span());
  // Any answer other than "New", a blank one included, appends and so leaves earlier prints in the
  // file.
  const bool append = Alt("PriLtrFilApp") != "New";
  s.append = append;
  int nrun = 0;
  KVLRNS("SEl", nrun, st);
  if (nrun < 1) {
    ReportSay({"Print long term response:", "Run name list is empty.", "Note! Hotspot runs not yet implemented."}, 2);
    STATUS = 1;
    return;
  }
  const std::vector<std::string> names = ReadTexts("PriLtrRunNam", std::max(nrun, 1), 8, st);
  if (names.empty()) {
    ReportSay({"Print long term response:", "No run name selected or erroneous name."}, 2);
    NewTry(st);
    // A zero status with no names is still a refusal, so it is turned into 1; otherwise the
    // dialog's own status is returned.
    STATUS = st != 0 ? st : 1;
    return;
  }
  std::vector<Chars<8>> runs;
  // All chosen runs are checked before the file is opened, so one bad name refuses the print with
  // nothing written. After the loop the run name and record are those of the last run.
  for (const std::string& n : names) {
    Chars<8> r(n);
    STRMOD(r.span(), "Right");
    const int iarec = ReportFindRun(r);
    a.I(runint::kRunRecord) = iarec;
    if (iarec <= 0) {
      ReportSay({" "}, 0);
      ReportSay({"The Run name", LeftTrimmed(r.view()), "you have given does not exist.",
                 "Please try again. If in doubt use", "command: PRINT RUN or PRINT RUN-"},
                1, "OVERVIEW to see all existing runs.", " ");
      STATUS = 1;
      return;
    }
    const std::string chk(PaddedTrim(FatigueFieldText("RUN.CHK", iarec, 8)));
    a.SetText(runtxt::kRunKind, chk);
    if (!hotPrinter && chk == "HOTSPOT") {
      ReportSay({" "}, 0);
      ReportSay({"Print long term response:"}, 1);
      MSGPUT("Run");
      const std::string runText(LeftTrimmed(r.view()));
      for (std::string_view t :
           {std::string_view(runText), std::string_view("is a Hotspot fatigue check run."),
            std::string_view("Print of long term responses of"), std::string_view("hotspots are not yet implemented.")})
        MSGADD(1, t);
      MSGUSE(1);
      STATUS = 1;
      return;
    }
    runs.push_back(r);
    s.runName = r;
  }
  // The wave environment of the long-term run.
  WaveEnvRun env;
  // Loaded for the last chosen run and used for the whole print. This has to come before
  // ReadSelections, which compares the chosen directions with the environment.
  env.runName = s.runName;
  a.SetText(runtxt::kRunName, s.runName.view());
  KVGENV("GET", false, env, st);
  RSSELD(2, st);
  RunIdentification rid;
  rid.name = s.runName;
  KVRREC("GET", rid);
  RSSELD(2, st);
  if (!ReadSelections(STATUS)) return;
  if (!hotPrinter && s.hotspot) {
    // Hot-spot results come from a hot-spot run through the hot-spot
    // printer; an element run has none.
    ReportSay({"Print long term response:", "the Hotspot choice prints hot-spot runs only;", "no LTR file is written."},
              2);
    STATUS = 1;
    return;
  }
  s.printing = true;
  // A file that cannot be had refuses the print (the message is given).
  if (!OpenLtr(append)) {
    STATUS = 1;
    return;
  }
  PrintRuns(runs, hotPrinter, STATUS);
  // What was written stays readable whatever ended the print.
  UnitFlush(kLtrUnit);
}

void Printer(std::string_view ACTION, bool hotPrinter, int& STATUS) {
  // A local object declared before anything else, so its destructor runs last and on every return
  // path.
  const ScopedDirectory kept;
  const std::string action(ActionText(ACTION));
  if (!PrinterEntry(action, hotPrinter, STATUS)) return;
  if (ActionContains(action, "+Upd")) PrinterUpdate(action, hotPrinter, STATUS);
  else Accept(hotPrinter, STATUS);
}

}  // namespace

// The flag picks the hot-spot or the element printer. Neither entry clears STATUS by itself;
// KVDLTR does so before it calls them.
void KVDLH(std::string_view ACTION, int& STATUS) { Printer(ACTION, true, STATUS); }
void KVDLE(std::string_view ACTION, int& STATUS) { Printer(ACTION, false, STATUS); }

void KVDLTR(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  const ScopedDirectory kept;
  const std::string action(ActionText(ACTION));
  if (!ReportModelReady(STATUS)) return;
  RunAreas& a = Areas();
  // With the property off the input flags are cleared and a message is given, but the call goes on
  // and the dialog is still updated.
  if (!a.L(runlog::kLongTerm)) {
    PropertyMessage();
    Flags("ClrAppFlag", {"PriLtrPrb", "PriLtrRtn"});
  } else {
    const bool prb = ProbabilityAvailable(), rtn = ReturnPeriodsAvailable();
    Flags(prb ? "SetAppFlag" : "ClrAppFlag", {"PriLtrPrb"});
    Flags(rtn ? "SetAppFlag" : "ClrAppFlag", {"PriLtrRtn"});
    if (!prb && !rtn) PropertyMessage();
  }
  // The printer is chosen by the action code, not by the kind of the current run.
  const bool hot = ActionContains(action, "Pri+Ltr+Hot");
  if (!ActionContains(action, "+Upd")) {
    if (hot) KVDLH(action, STATUS);
    else KVDLE(action, STATUS);
    LongTermPrint().printing = false;
    return;
  }
  // Comes before the printer's own update because it stores the run record which that update
  // reads. When it returns false, for example for an empty run list, the printer is not called.
  if (!DialogUpdate(STATUS)) return;
  if (hot) KVDLH(action, STATUS);
  else KVDLE(action, STATUS);
}

}  // namespace korvel
