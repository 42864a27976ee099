// The DEFINE callback of the frame-structure module and its dialogs.
#include "frame/define.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "envfat/lists.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "foundation/text/str_ascii.h"
#include "frame/fields.h"
#include "frame/lookup.h"
#include "frame/rundefs.h"
#include "frame/text.h"
#include "qb/src/jcon.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "ui/xs.h"

namespace korvel {
namespace {

// Serves the definition dialogs: an action code names a dialog and says whether its fields are to
// be filled from the stored settings or read back into them. YCSDEF trims the code and Serve picks
// the handler. Most dialogs are tables of Setting rows run by Update and Accept; those that
// convert units, check input or touch several stores have functions of their own, which are tried
// before the tables. The section names, the phase count and the saved time series are shared
// through State, while the run switches are reached through a pointer function bound from outside.
constexpr int kMaxPhases = 50;
constexpr int kMaxSections = 500;

// What the callback keeps between calls.
struct DefineState {
  int phaseCount = 0;
  // Created at full length, so an index below kMaxSections is valid without resizing; sectionCount
  // tells how many entries are in use.
  std::vector<Chars<8>> sections = std::vector<Chars<8>>(kMaxSections);
  int sectionCount = 0;
  YxTimeSeries series;
};

// The section list and the phase count live for the program run (they are
// not part of a model); the binding of the run switches is the program's.
DefineState& State() { return ModuleState<DefineState, Lifetime::Program, ResetLayer::Frame>::Get(); }

// Returns a reference to the stored pointer, so the same function serves to read and to set it. It
// is null until YxBindRunSwitches has been called.
bool* (*&RunSwitchBinding())(std::string_view) {
  static bool* (*access)(std::string_view) = nullptr;
  return access;
}

// ---- The patterns of a setting ------------------------------------------

enum class Kind { kReal, kInt, kText, kChoice, kSwitch, kRealList };

// One row of a choice table: the stored integer and its text.
struct Alt {
  // In the last row of a shown table this number is not looked at, and neither is the text in the
  // last row of a stored table.
  int value;
  std::string_view text;
};

struct Setting {
  Kind kind;
  // Key and item are views, not copies, and the dialogs live in function statics, so the text
  // behind them must last for the whole run, as string literals do.
  std::string_view key;
  std::string_view item;
  // The update table (value, text; the last row takes every other value)
  // and the accept table (text, value; the last row every other text).
  std::vector<Alt> shown{};
  // The order of the rows matters in both tables: the first match wins and the last row is the
  // fallback, so a new alternative has to go in before it.
  std::vector<Alt> stored{};
  // Characters compared on accept (0 the whole text); the width of the
  // alternative or the text.
  int compare = 0;
  // On update it cuts the text sent to the dialog; on accept it sets the size of the buffer that
  // receives the answer.
  int width = 30;
  // The items of a real list, elements 1 to N in order.
  std::vector<std::string_view> items{};
};

// The text calls fill a buffer of fixed width, so it has to exist at its full length, in blanks,
// before the call.
std::string Blank(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// The loop stops one row short and the last row takes whatever is left. For the table {0, A}, {0,
// B} a stored 0 shows A, and 1 or any other number shows B. The table must have at least one row.
std::string_view ShownText(const Setting& s, int value) {
  for (std::size_t i = 0; i + 1 < s.shown.size(); ++i) {
    if (s.shown[i].value == value) return s.shown[i].text;
  }
  return s.shown.back().text;
}

// The reverse of ShownText, with the same fallback to the last row. The two tables of a setting
// must agree, or a value that is shown and accepted unchanged would be stored as another one.
int StoredValue(const Setting& s, std::string_view got) {
  for (std::size_t i = 0; i + 1 < s.stored.size(); ++i) {
    const std::string_view row = s.stored[i].text;
    if (s.compare > 0) {
      // Both texts are cut or padded with blanks to n characters, so a short row still matches a
      // long answer: with n = 3 the answer NONE matches the row NON.
      const std::size_t n = static_cast<std::size_t>(s.compare);
      std::string a(got.substr(0, std::min(n, got.size())));
      std::string b(row.substr(0, std::min(n, row.size())));
      a.resize(n, ' ');
      b.resize(n, ' ');
      if (a == b) return s.stored[i].value;
    } else if (PaddedTrim(got) == PaddedTrim(row)) {
      return s.stored[i].value;
    }
  }
  return s.stored.back().value;
}

// Copies one setting from the store to its dialog field. The local starting values (zero or
// blanks) are what the field gets if the store call leaves them unchanged.
void Update(const Setting& s, int& STATUS) {
  switch (s.kind) {
    case Kind::kReal: {
      float v = 0.0f;
      HBGERC(s.key, v);
      XSPREA(s.item, v, STATUS);
      break;
    }
    case Kind::kInt: {
      int32_t v = 0;
      HBGEIC(s.key, v);
      XSPINT(s.item, v, STATUS);
      break;
    }
    case Kind::kText: {
      std::string v = Blank(80);
      HBGETC(s.key, v);
      // The store is read into 80 characters and only the first width of them are shown.
      XSPTXT(s.item, std::string_view(v).substr(0, static_cast<std::size_t>(s.width)), STATUS);
      break;
    }
    case Kind::kChoice: {
      int32_t v = 0;
      HBGEIC(s.key, v);
      XSPALT(s.item, ShownText(s, v), STATUS);
      break;
    }
    case Kind::kSwitch: {
      int32_t v = 0;
      HBGEIC(s.key, v);
      // Any nonzero stored value shows as on.
      XSPLOG(s.item, v != 0 ? 1 : 0, STATUS);
      break;
    }
    case Kind::kRealList: {
      std::vector<float> v(s.items.size(), 0.0f);
      int n = static_cast<int>(v.size());
      // The whole list is asked for from element 1, and each element goes to the item in the same
      // place, so the order of items is the order in the store.
      HBGERA(s.key, n, 1, n, v, STATUS);
      for (std::size_t i = 0; i < s.items.size(); ++i) XSPREA(s.items[i], v[i], STATUS);
      break;
    }
  }
}

// Copies one dialog field to the store, the opposite way to Update. It checks no ranges; dialogs
// that need a check have an accept function of their own.
void Accept(const Setting& s, int& STATUS) {
  switch (s.kind) {
    case Kind::kReal: {
      float v = 0.0f;
      XSGREA(s.item, v, STATUS);
      HBCHRC(s.key, v);
      break;
    }
    case Kind::kInt: {
      int32_t v = 0;
      XSGINT(s.item, v, STATUS);
      HBCHIC(s.key, v);
      break;
    }
    case Kind::kText: {
      std::string v = Blank(s.width);
      XSGTXT(s.item, v, STATUS);
      HBCHTC(s.key, v);
      break;
    }
    case Kind::kChoice: {
      std::string v = Blank(s.width);
      XSGALT(s.item, v, STATUS);
      HBCHIC(s.key, StoredValue(s, v));
      break;
    }
    case Kind::kSwitch: {
      int32_t v = 0;
      XSGLOG(s.item, v, STATUS);
      // Only the lowest bit decides, so a true delivered as -1 is also stored as 1.
      HBCHIC(s.key, (v & 1) != 0 ? 1 : 0);
      break;
    }
    case Kind::kRealList: {
      std::vector<float> v(s.items.size(), 0.0f);
      for (std::size_t i = 0; i < s.items.size(); ++i) XSGREA(s.items[i], v[i], STATUS);
      // The list is collected completely before one call stores it from element 1.
      HBPURA(s.key, static_cast<int>(v.size()), v, 1, STATUS);
      break;
    }
  }
}

using Dialog = std::vector<Setting>;

// Runs through the rows in table order without stopping; STATUS is handed from one row to the
// next.
void UpdateAll(const Dialog& d, int& STATUS) {
  for (const Setting& s : d) Update(s, STATUS);
}
void AcceptAll(const Dialog& d, int& STATUS) {
  for (const Setting& s : d) Accept(s, STATUS);
}

Setting Real(std::string_view key, std::string_view item) { return {Kind::kReal, key, item}; }
Setting Int(std::string_view key, std::string_view item) { return {Kind::kInt, key, item}; }
Setting Switch(std::string_view key, std::string_view item) { return {Kind::kSwitch, key, item}; }
// A compare of 0 matches whole texts; a positive number limits the match to that many leading
// characters.
Setting Choice(std::string_view key, std::string_view item, std::vector<Alt> shown, std::vector<Alt> stored,
               int compare = 0) {
  return {Kind::kChoice, key, item, std::move(shown), std::move(stored), compare};
}
// The item stays empty because a list has one dialog field for each element, held in items.
Setting List(std::string_view key, std::vector<std::string_view> items) {
  Setting s{Kind::kRealList, key, ""};
  s.items = std::move(items);
  return s;
}
Setting Text(std::string_view key, std::string_view item, int width) {
  Setting s{Kind::kText, key, item};
  s.width = width;
  return s;
}

// ---- The dialogs made of patterns alone ---------------------------------

const Dialog& JointReals() {
  static const Dialog d = {Real(settings::kFreeCanLength.key, "MFCan"),
                           Real(settings::kFreeStubLength.key, "MFStb"),
                           Real(settings::kStubFraction.key, "SFrac"),
                           Real(settings::kCanFraction.key, "CFrac"),
                           Real("MERGE FRACTION", "MFrac"),
                           Real(settings::kMinimumGapLength.key, "MinGap")};
  return d;
}

// The choices show how the fallback rows work. For INCL VMIS CHECK a stored 2 shows ONLY, because
// it is neither 0 nor 1, and accepting ONLY falls through to the last stored row and gives 2
// again.
const Dialog& MemberParameters() {
  static const Dialog d = {
      Real(settings::kUnitLenFactor.key, "UniLF"),
      Real("REF EMOD KSI", "RefEksi"),
      Real("REF EMOD MPA", "RefEMPa"),
      Choice("CALC HYDRO METHOD", "CalcM", {{0, "A"}, {0, "B"}}, {{0, "A"}, {1, ""}}),
      Choice("INCL VMIS CHECK", "CvMise", {{0, "ON"}, {1, "OFF"}, {0, "ONLY"}}, {{0, "ON"}, {1, "OFF"}, {2, ""}}),
      Choice("SECT CAPA CHECK", "SectCC", {{0, "ON"}, {1, "OFF"}, {2, "SHEAR"}, {0, "COMBINED"}},
             {{0, "ON"}, {1, "OFF"}, {2, "SHEAR"}, {3, ""}}),
      Choice("STABIL CAP CHECK", "StabCC", {{0, "ON"}, {1, "OFF"}, {0, "AUTO"}}, {{0, "ON"}, {1, "OFF"}, {2, ""}}),
      Choice("ELAST CAPA ONLY", "ElClass", {{0, "OFF"}, {0, "ON"}}, {{1, "ON"}, {0, ""}}),
  };
  return d;
}

// The place of a name is its element number in the stored list: PTens is 1 and NShea is 9. A name
// inserted in the middle would shift the meaning of all elements after it.
const Dialog& ResistanceFactors() {
  static const Dialog d = {
      List("LRFD RES FACTORS", {"PTens",   "PComp",  "PBend",  "PShea",  "PHydr",  "NTens", "NComp", "NBend",
                                "NShea",   "PYiel",  "PWeld",  "PKTens", "PKComp", "PKipb", "PKopb", "PTYTens",
                                "PTYComp", "PTYipb", "PTYopb", "PXTens", "PXComp", "PXipb", "PXopb"})};
  return d;
}

// Here too the list items are tied to their element numbers, CBSCAC being 1 and CBSBOS 8.
const Dialog& StressConcentration() {
  static const Dialog d = {
      Choice("PARAM SCF LIMITS", "SCFLim", {{0, "Actual"}, {1, "Limits"}, {0, "Maximum"}},
             {{0, "Actual"}, {1, "Limits"}, {2, ""}}),
      Choice("RING STIFF EFF", "RNGLim", {{0, "Actual"}, {1, "Limits"}, {0, "Neglect"}},
             {{0, "Actual"}, {1, "Limits"}, {2, ""}}),
      Choice("RNG STIFF PAR", "RNGPar", {{0, "Actual"}, {0, "Limits"}}, {{0, "Actual"}, {1, ""}}),
      Real("ACTIVE BRACE FOOT", "ActBF"),
      Choice("UNSTIFF SADDLE", "SadPar", {{0, "On"}, {0, "Overrule"}}, {{0, "On"}, {1, ""}}),
      Choice("SADDLE CROWN MAX", "SadCro", {{0, "On"}, {0, "Off"}}, {{0, "On"}, {1, ""}}),
      Choice("SCF CHORD BRACE", "CBSepar", {{0, "On"}, {0, "Off"}}, {{0, "On"}, {1, ""}}),
      List("MIN SCF SEPARATE", {"CBSCAC", "CBSCAS", "CBSCIC", "CBSCOS", "CBSBAC", "CBSBAS", "CBSBIC", "CBSBOS"}),
      Choice("SCF INFLUENCE METHOD", "IFMethod", {{0, "C"}, {1, "B"}, {0, "A"}}, {{0, "C"}, {1, "B"}, {2, ""}}),
  };
  return d;
}

// The table drives the whole update, but accept takes only selected rows from it and treats the
// others itself. A row added here is shown at once and is stored only when FatigueAccept handles
// it as well.
const Dialog& FatigueUpdate() {
  static const Dialog d = {
      Real(settings::kFatigueLife.key, "Fat"),
      Real(settings::kFatigueExposure.key, "FatExp"),
      Text(settings::kDefaultSnCurve.key, "DSN", 16),
      Text(settings::kAccumulateFatigueRun.key, "FatAcc", 8),
      Real(settings::kDefaultFatigueSf.key, "FatSF"),
      Real(settings::kGlobalFpd.key, "FPDUni"),
      Real("GLOBAL FAB TOL", "FGFab"),
      Real(settings::kMarshallFactor.key, "Mar"),
      List(settings::kBendingScfFac.key, {"BSFipb", "BSFopb"}),
      List(settings::kMinimumScf.key, {"Mpa", "MSipb", "MSopb"}),
      List(settings::kGlobalScf.key, {"GSax", "GSipb", "GSopb"}),
  };
  return d;
}

// The dialogs whose update and accept are their patterns in table order,
// by their code without "+Upd" or "+Acc".
struct PlainDialog {
  // Serve adds the suffix for the direction before comparing, so this is the code without it.
  std::string_view code;
  Dialog dialog;
};

// Serve searches this table last and in order, so a code that one of its earlier tests already
// takes would never be reached here. Where a row has compare 3, the stored texts are three letters
// long: CAN REINFORCED matches CAN and gives 1, while ALL JOINTS matches no row and gives 2.
const std::vector<PlainDialog>& PlainDialogs() {
  static const std::vector<PlainDialog> d = {
      {"Def+CPm", {Real(settings::kConeFabToler.key, "FTole")}},
      {"Def+MPm", MemberParameters()},
      {"Def+BSp",
       {Choice("BEAM SPLIT STUCT", "BspStru", {{0, "NONE"}, {1, "CAN REINFORCED"}, {0, "ALL JOINTS"}},
               {{0, "NON"}, {1, "CAN"}, {2, ""}}, 3),
        Choice("BEAM SPLIT SECTION", "BspSct", {{0, "ALL"}, {0, "PIPE ONLY"}}, {{0, "ALL"}, {1, ""}}, 3)}},
      {"Def+LYC",
       {Choice("LRFD USE FC", "CmpStre", {{1, "CRITICAL"}, {0, "YIELD"}}, {{1, "CRI"}, {0, ""}}, 3),
        Choice("LRFD SCT H2", "SectH2", {{1, "INCLUDE"}, {0, "EXCLUDE"}}, {{1, "INC"}, {0, ""}}, 3)}},
      {"Def+HEOL", {Choice(settings::kExtremeFibre.key, "ExtrLoc", {{1, "ON"}, {0, "OFF"}}, {{1, "ON"}, {0, ""}})}},
      {"Def+PSl", StressConcentration()},
      {"Def+FaPa",
       {Choice("SN THICKNESS EFFECT", "ThkEffe", {{0, "Default"}, {0, "Optional"}}, {{0, "Default"}, {1, ""}})}},
      {"Def+LNC",
       {Choice("LOAD NAME CONV", "NamCon",
               {{0, "Internal Result Id"}, {1, "Load Case Name"}, {2, "Result Case Name"}, {0, "External Result Id"}},
               {{0, "Internal Result Id"}, {1, "Load Case Name"}, {2, "Result Case Name"}, {3, ""}})}},
      {"Def+RNS",
       {Choice("NAMED SET READ", "RNamSet", {{0, "NONE"}, {1, "JOINTS ONLY"}, {2, "ELEMENTS ONLY"}, {0, "ALL"}},
               {{0, "NONE"}, {1, "JOINTS ONLY"}, {2, "ELEMENTS ONLY"}, {3, ""}})}},
      {"Def+Sov", {Switch("SECTION OVERWRITE", "SOve")}},
      {"Def+GVR", {Switch("GEOMETRY VALIDITY", "GVR")}},
      {"Def+JTV", {Switch("JOINT TYPE VER", "JTV")}},
      {"Def+RCO", {Switch("CONCEPT READ", "RCO")}},
      {"Def+PBS", {Switch("POSITION BOTHSIDE", "PBsd")}},
      {"Def+Ecc", {Switch(settings::kEccentricityUsed.key, "Ecc")}},
      {"Def+FSF", {Switch(settings::kDamageFactorsOption.key, "FSF")}},
      {"Def+RFL", ResistanceFactors()},
      {"Def+Pre+Str",
       {Choice(settings::kStressTablePha.key, "PhaAng", {{0, "Max"}, {0, "All"}}, {{0, "Max"}, {1, ""}}),
        Choice(settings::kStressTableCom.key, "Comp",
               {{0, "Hotspot"}, {1, "Section"}, {2, "Active"}, {3, "MaxTension"}, {0, "MaxCompression"}},
               {{0, "Hotspot"}, {1, "Section"}, {2, "Active"}, {3, "MaxTension"}, {4, ""}}),
        Choice("STRESS TBL FORMAT", "SpriFor", {{0, "Default"}, {0, "Optional"}}, {{0, "Default"}, {1, ""}})}},
      {"Def+Pre+Prt",
       {Choice("PRINT ALTERNATIVE", "PrtSimp", {{0, "Off"}, {0, "On"}}, {{0, "OFF"}, {1, ""}}),
        Choice("PUNCH CHK DATA", "PunDat", {{0, "FULL"}, {0, "BRIEF"}}, {{0, "FULL"}, {1, ""}})}},
      {"Def+Pre+Res",
       {Choice("RESULT MEMB PRES", "ResPre", {{0, "All"}, {0, "Selected"}}, {{0, "All"}, {1, ""}}),
        Choice("RESULT PRINT SUM", "ResSum", {{0, "Off"}, {1, "All Positions"}, {0, "Max per Element"}},
               {{0, "Off"}, {1, "All Positions"}, {2, ""}}),
        Choice("RESULT ELEMENT PRINT", "EleNum", {{0, "Off"}, {0, "On"}}, {{0, "Off"}, {1, ""}}),
        Choice("RESULT DISPL PRES", "DisPre", {{0, "Off"}, {1, "Maxcomp"}, {0, "Total"}},
               {{0, "Off"}, {1, "Maxcomp"}, {2, ""}}),
        Real("JOINT REAC PHASE", "PhaJR"),
        Choice("SUPPORT REACTION PRINT", "SupRea", {{0, "Loadcasewise"}, {0, "Jointwise"}}, {{0, "Load"}, {1, ""}},
               4)}},
      {"Def+MRe+Opt",
       {Choice("MEMBER REDESIGN", "RedMod", {{0, "Off"}, {0, "On"}}, {{0, "Off"}, {1, ""}}),
        Choice("MEMBER RED STYP", "LocTyp", {{0, "Off"}, {0, "On"}}, {{0, "Off"}, {1, ""}}),
        Choice("MEMBER RED RESTORE", "AssSec", {{0, "On"}, {0, "Off"}}, {{1, "Off"}, {0, ""}}),
        Choice("MEMBER RED OPTIMIZE", "AllOpt", {{0, "Off"}, {0, "On"}}, {{0, "Off"}, {1, ""}}),
        Real("MEMBER RED TARGET", "TarUF")}},
      {"Def+Pre+For",
       {Choice("RESULT SUM OPTION", "SumOpt", {{0, "Off"}, {1, "Each Load Case"}, {0, "All Load Cases"}},
               {{0, "Off"}, {1, "Each Load Case"}, {2, ""}}),
        Choice("RESULT FORCE COMP", "ForCom", {{1, "PX"}, {2, "QY"}, {3, "QZ"}, {4, "MX"}, {5, "MY"}, {0, "MZ"}},
               {{1, "PX"}, {2, "QY"}, {3, "QZ"}, {4, "MX"}, {5, "MY"}, {6, ""}}),
        Choice("RESULT FORCE SEARCH", "SeaOpt",
               {{1, "Absolute Maximum"}, {2, "Minimum"}, {3, "Maximum"}, {4, "Max and Min"}, {0, "Envelop"}},
               {{1, "Absolute Maximum"}, {2, "Minimum"}, {3, "Maximum"}, {4, "Max and Min"}, {5, ""}}),
        Choice("FORCE TABLE PHA", "FPhaAng", {{0, "Max"}, {0, "All"}}, {{0, "Max"}, {1, ""}}),
        Int("DIAGRAM SPLIT", "DiaSP")}},
      {"Def+Pre+Rea",
       {Choice("REACTION SUM OPTION", "RSumOpt", {{0, "Off"}, {0, "On"}}, {{0, "Off"}, {1, ""}}),
        Choice("REACTION FORCE COMP", "RForCom", {{1, "FX"}, {2, "FY"}, {3, "FZ"}, {4, "MX"}, {5, "MY"}, {0, "MZ"}},
               {{1, "FX"}, {2, "FY"}, {3, "FZ"}, {4, "MX"}, {5, "MY"}, {6, ""}}),
        Choice("REACTION FORCE SEARCH", "RSeaOpt", {{1, "Absolute Maximum"}, {2, "Minimum"}, {0, "Maximum"}},
               {{1, "Absolute Maximum"}, {2, "Minimum"}, {3, ""}}),
        Choice("REACTION TABLE PHA", "RPhaAng", {{0, "Max"}, {0, "All"}}, {{0, "Max"}, {1, ""}})}},
  };
  return d;
}

// ---- General constants and the phase angles ------------------------------

void GeneralUpdate(int& STATUS) {
  Update(Real(settings::kMaterialFactor.key, "MFac"), STATUS);
  Update(Real(settings::kGravity.key, "Gra"), STATUS);
  float brace = 0.0f;
  settings::kBraceTolerance.get(brace);
  // The tolerance is kept in radians and shown in degrees; GeneralAccept converts it back.
  XSPREA("Ang", brace * 180.0f / kSinglePi, STATUS);
  std::vector<float> phases(kMaxPhases, 0.0f);
  State().phaseCount = 0;
  int n = kMaxPhases;
  settings::kPhaseAngles.get(kMaxPhases, 1, n, phases, STATUS);
  // The returned count sizes the loop and the span below, so it is held within the 50 places of
  // the array.
  n = std::clamp(n, 0, kMaxPhases);
  State().phaseCount = n;
  for (int i = 0; i < n; ++i) phases[static_cast<std::size_t>(i)] *= 180.0f / kSinglePi;
  int nput = 0;
  XSPRVC("Phi", std::span<const float>(phases.data(), static_cast<std::size_t>(n)), n, nput, STATUS);
}

// The factors and the brace tolerance are stored before the phase list is examined, so they stay
// changed even when the list is refused with STATUS 1.
void GeneralAccept(int& STATUS) {
  Accept(Real(settings::kMaterialFactor.key, "MFac"), STATUS);
  Accept(Real(settings::kGravity.key, "Gra"), STATUS);
  float brace = 0.0f;
  XSGREA("Ang", brace, STATUS);
  settings::kBraceTolerance.set(brace * kSinglePi / 180.0f);

  std::vector<float> phases(kMaxPhases, 0.0f);
  int n = 0;
  XSGRVC("Phi", phases, kMaxPhases, n, STATUS);
  n = std::clamp(n, 0, kMaxPhases);
  if (n < 1) {
    // An empty list would leave the model without phase angles; the
    // stored ones stay.
    MSGPUT("No phase angles given. The phase angles are not changed.");
    MSGUSE(1);
    STATUS = 1;
    return;
  }
  phases.resize(static_cast<std::size_t>(n));
  std::vector<int32_t> order(phases.size());
  // The next loop compares neighbours only, so equal angles have to stand side by side first.
  ZUSORT(1, n, phases, order);
  std::vector<float> kept;
  for (std::size_t i = 0; i < phases.size(); ++i) {
    // Still in degrees: angles within 0.01 of their neighbour in the sorted list count as
    // duplicates. The list 0, 0.005, 45 keeps 0 and 45. The comparison is with the previous entry,
    // kept or not, so 0, 0.008, 0.016 leaves only 0.
    if (i == 0 || std::fabs(phases[i] - phases[i - 1]) > 0.01f) kept.push_back(phases[i]);
  }
  // The conversion comes after the duplicate test, whose limit is in degrees.
  for (float& v : kept) v = v * kSinglePi / 180.0f;
  State().phaseCount = static_cast<int>(kept.size());
  // The old list goes first whatever its length, so that no stale angle
  // stays behind a shorter new one.
  settings::kPhaseAngles.remove();
  settings::kPhaseAngles.put(static_cast<int>(kept.size()), kept, 1, STATUS);
}

// ---- Joint parameters -----------------------------------------------------

void JointUpdate(int& STATUS) {
  UpdateAll(JointReals(), STATUS);
  std::string word = Blank(80);
  settings::kMinGapControl.get(word);
  // Cut to four characters, then the first letter is made upper case and the rest lower case, so
  // ABCD is sent as Abcd. JointAccept turns the answer back to upper case before storing it.
  word.resize(4);
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    word[i] = i == 0 ? (c >= 'a' && c <= 'z' ? char(c - 32) : c) : (c >= 'A' && c <= 'Z' ? char(c + 32) : c);
  }
  XSPALT("GMROpt", word, STATUS);
}

// The reals are stored first. If the gap choice cannot be read, its stored value stays as it was,
// STATUS is 1, and the reals already taken are kept.
void JointAccept(int& STATUS) {
  AcceptAll(JointReals(), STATUS);
  std::string word = Blank(4);
  int st = 0;
  XSGALT("GMROpt", word, st);
  STATUS = st;
  if (st != 0) {
    STATUS = 1;
    return;
  }
  settings::kMinGapControl.set(UpperAscii(word));
}

// ---- Run-setting switches -----------------------------------------------

bool* RunSwitch(std::string_view item) {
  bool* p = RunSwitchBinding() != nullptr ? RunSwitchBinding()(item) : nullptr;
  if (p == nullptr) {
    MSGPUT("The run settings are not available: " + std::string(item) + " is not changed.");
    MSGUSE(1);
  }
  return p;
}

// The switch is read or written directly through the pointer, not through the settings store used
// by the table dialogs.
void RunSwitchDialog(std::string_view item, bool update, int& STATUS) {
  bool* p = RunSwitch(item);
  if (p == nullptr) {
    STATUS = 1;
    return;
  }
  if (update) {
    XSPLOG(item, *p ? 1 : 0, STATUS);
  } else {
    int32_t v = 0;
    XSGLOG(item, v, STATUS);
    *p = (v & 1) != 0;
  }
}

// ---- Fatigue constants ----------------------------------------------------

void AccumulateMessage(const Chars<8>& name, const Chars<16>* type) {
  MSGPUT(" ");
  MSGPUT("The Run Name:");
  MSGADD(1, name.view());
  MSGADD(1, "you have defined to be added to the");
  if (type == nullptr) {
    MSGADD(1, "total accumulated fatigue, does not");
    MSGADD(1, "exist. Accumulate fatigue run is");
    MSGADD(1, "reset to NONE.  Please try again.");
  } else {
    MSGADD(1, "total accumulated fatigue, is a");
    MSGADD(1, type->view());
    MSGADD(1, "run, not a FATIGUE run. Accumulate");
    MSGADD(1, "fatigue run is reset to NONE.");
    MSGADD(2, "Please try again.");
  }
  MSGPUT(" ");
  MSGUSE(1);
}

// Works in stages, each stored before the next is checked: plain values, the accumulated run, the
// SN curve, then the remaining factors. A refused run or curve returns at once, so the earlier
// stages stay stored and the later ones are not read.
void FatigueAccept(int& STATUS) {
  const std::string_view accepted[] = {settings::kFatigueLife.key, settings::kFatigueExposure.key,
                                       settings::kDefaultFatigueSf.key, settings::kGlobalFpd.key, "GLOBAL FAB TOL"};
  for (const std::string_view key : accepted) {
    // The row is looked up by key in the update table, so the item name is written in one place
    // only.
    for (const Setting& s : FatigueUpdate()) {
      if (s.key == key) Accept(s, STATUS);
    }
  }
  Chars<8> run;
  int st = 0;
  YGRTXT("FatAcc", run.span(), st);
  STATUS = st;
  // No answer, a failed read with status 1, or NONE at either side of the eight characters all
  // mean that no run is accumulated, and this counts as success.
  if (run.trimmed().empty() || st == 1 || run.view() == "    NONE" || run == "NONE") {
    run = "NONE";
    // The user-specified choice is no run name, so it skips the lookup and is stored as given.
    STATUS = 0;
  } else if (!(run.view() == "Userspec" || run.view() == "USERSPEC")) {
    const YxField nam = YxResolve("RUN.NAM");
    const bool found = YxFindKey(nam, run.view(), 8) != JNOADR;
    Chars<72> text;
    Chars<16> code, type;
    Chars<8> loadset, name = run;
    float str = 0;
    int iarec = JNOADR;
    // The run record is fetched only when its name was found; otherwise iarec keeps JNOADR, which
    // the next test treats as a missing run.
    if (found) YXPRUN("GET", name.span(), text.span(), code.span(), type.span(), loadset.span(), str, iarec);
    // The type is compared over its full 16 characters, so the blanks in the literal are needed.
    if (!found || iarec == JNOADR || type.view() != "FATIGUE         ") {
      AccumulateMessage(run, found && iarec != JNOADR ? &type : nullptr);
      // The message says the run is reset to NONE, and so it is.
      settings::kAccumulateFatigueRun.set("NONE");
      STATUS = 1;
      return;
    }
  }
  settings::kAccumulateFatigueRun.set(run.view());

  Chars<16> curve;
  st = 0;
  XSGTXT("DSN", curve.span(), st);
  STATUS = st;
  // An empty field or a read status of 1 stores $NONE and clears the status, with no directory
  // lookup.
  if (curve.trimmed().empty() || st == 1) {
    curve = "$NONE";
    STATUS = 0;
  } else {
    int dir = 0, iarec = 0, flag = 0;
    YGCADR("SNC", curve.view(), dir, iarec, flag);
    // A negative flag means that the curve cannot be used: -1 for a deleted one, other values for
    // one that does not exist. The stored curve is then left as it was.
    if (flag < 0) {
      MSGPUT("SN curve");
      MSGADD(1, curve.trimmed());
      MSGADD(1, flag == -1 ? "has been deleted." : "does not exist.");
      MSGUSE(1);
      STATUS = 1;
      return;
    }
  }
  settings::kDefaultSnCurve.set(curve.view());
  Accept(Real(settings::kMarshallFactor.key, "Mar"), STATUS);
  Accept(List(settings::kMinimumScf.key, {"Mpa", "MSipb", "MSopb"}), STATUS);
  Accept(List(settings::kGlobalScf.key, {"GSax", "GSipb", "GSopb"}), STATUS);
  Accept(List(settings::kBendingScfFac.key, {"BSFipb", "BSFopb"}), STATUS);
}

// ---- Time-history file and fatigue time ---------------------------------

const Setting& FatigueTimeOption() {
  static const Setting s = Choice(settings::kFatigueTimeOption.key, "FatExpTim",
                                  {{0, "Unit Time"},
                                   {1, "Time Series Duration"},
                                   {2, "Unit Year"},
                                   {3, "Target Fatigue Life"},
                                   {4, "User Time"},
                                   {0, "Unit Time"}},
                                  {{0, "Unit Time"},
                                   {1, "Time Series Duration"},
                                   {2, "Unit Year"},
                                   {3, "Target Fatigue Life"},
                                   {4, "User Time"},
                                   {0, ""}});
  return s;
}

bool SeriesReady() {
  YxTimeSeries& t = State().series;
  // Element 3 is the time step and a divisor in FatigueTimeAccept, so it must be above zero;
  // element 2 is the upper limit of the range. The negated comparisons also reject values that are
  // not numbers.
  if (!t.present || !(t.at(3) > 0.0f) || !(t.at(2) >= 0.0f)) {
    MSGPUT("No time series has been saved by a time history run.");
    MSGPUT("The time range cannot be shown or changed.");
    MSGUSE(1);
    return false;
  }
  return true;
}

// Converting a float outside the range of int is undefined, so the value is first limited to plus
// or minus 2000000000, which fits.
int IntPart(float v) { return static_cast<int>(std::trunc(std::clamp(v, -2.0e9f, 2.0e9f))); }

void FatigueTimeUpdate(int& STATUS) {
  int32_t option = 0;
  settings::kFatigueTimeOption.get(option);
  XSPALT("FatExpTim", ShownText(FatigueTimeOption(), option), STATUS);
  // The user time is shown only when option 4 is stored; accept reads it under the same condition.
  if (option == 4) Update(Real("DURATION TIME FATIGUE DAMAGE", "UsrTim"), STATUS);
  // The option has been shown by now, so without a saved series the dialog is filled in partly and
  // STATUS is 1.
  if (!SeriesReady()) {
    STATUS = 1;
    return;
  }
  YxTimeSeries& t = State().series;
  XSPREA("TRS", t.at(7), STATUS);
  XSPREA("TRE", t.at(8), STATUS);
  int32_t step = 0;
  settings::kTimeStepInterval.get(step);
  // An interval below one has no meaning as a count of steps, so at least 1 is shown.
  XSPINT("TSI", std::max(step, 1), STATUS);
}

void FatigueTimeAccept(int& STATUS) {
  std::string alt = Blank(30);
  XSGALT("FatExpTim", alt, STATUS);
  const int option = StoredValue(FatigueTimeOption(), alt);
  if (option == 4) Accept(Real("DURATION TIME FATIGUE DAMAGE", "UsrTim"), STATUS);
  // The option is stored before the series is looked at, so it is kept even when the range below
  // cannot be changed.
  settings::kFatigueTimeOption.set(option);
  // The series record is read before the range is changed: without it the
  // instants cannot be counted.
  if (!SeriesReady()) {
    STATUS = 1;
    return;
  }
  YxTimeSeries& t = State().series;
  bool changed = false;
  float ts = 0.0f;
  XSGREA("TRS", ts, STATUS);
  // The start is limited to the saved series, from 0 to element 2.
  const float s = std::min(std::max(ts, 0.0f), t.at(2));
  // Instants are numbered from 1, and a time goes down to the instant at or before it. With a step
  // of 0.5 a start of 3.2 gives n = 6 + 1 = 7, and the stored start is 6 * 0.5 = 3.
  int n = IntPart(s / t.at(3)) + 1;
  t.at(7) = static_cast<float>(n - 1) * t.at(3);
  t.at(9) = static_cast<float>(n);
  if (ts != s) changed = true;

  float te = 0.0f;
  XSGREA("TRE", te, STATUS);
  float e = te;
  // An end at or before the adjusted start is replaced by the end of the series, so this test must
  // follow the rounding of the start. With a start of 3 and a series end of 10, an entered 2
  // becomes 10.
  if (t.at(7) >= e) e = t.at(2);
  e = std::min(e, t.at(2));
  n = IntPart(e / t.at(3)) + 1;
  t.at(8) = static_cast<float>(n - 1) * t.at(3);
  t.at(10) = static_cast<float>(n);
  if (te != e) changed = true;

  int32_t k0 = 0;
  XSGINT("TSI", k0, STATUS);
  int32_t k = std::max(k0, 1);
  // The interval can be no longer than the number of steps in the range. Instants 7 to 21 give m =
  // 14, so an entered 20 is cut to 14; a range of a single instant still allows 1.
  const int m = std::max(IntPart(t.at(10) - t.at(9)), 1);
  k = std::min(k, m);
  settings::kTimeStepInterval.set(k);
  if (k0 != k) changed = true;

  // An adjusted range is reported but not refused: the values in the message are already stored,
  // and STATUS is not set here.
  if (changed) {
    MSGPUT("Time History Fatigue Time: Range values do not");
    MSGADD(1, "coincide with saved time instants.");
    MSGADD(1, "Time range changed to:");
    MSGPUT("    Time Range Start  =");
    MSGADR(1, t.at(7), "Pretty", 6);
    MSGPUT("    Time Range End    =");
    MSGADR(1, t.at(8), "Pretty", 6);
    MSGPUT("    Time Step Interval =");
    MSGADI(1, k);
    MSGUSE(1);
  }
}

void TimeRangeList(int& STATUS) {
  if (!SeriesReady()) {
    STATUS = 1;
    return;
  }
  YxTimeSeries& t = State().series;
  int nput = 0;
  // The list shown is the first three values of the series record, so it needs the same check for
  // a saved series as the range fields do.
  XSPRVC("TimRng", std::span<const float>(t.pos.data(), 3), 3, nput, STATUS);
}

// ---- Colour coding ---------------------------------------------------------

constexpr std::string_view kLevelPrefix[8] = {"Fir", "Sec", "Thr", "Fou", "Fiv", "Six", "Sev", "Eig"};
// There are nine colours but only eight limits: a limit belongs to each of the first eight levels,
// and the ninth has only a colour.
constexpr std::string_view kColourItem[9] = {"FirLev", "SecLev", "ThrLev", "FouLev", "FivLev",
                                             "SixLev", "SevLev", "EigLev", "NinLev"};
constexpr std::string_view kColourKey[9] = {"COLOR ONE", "COLOR TWO",   "COLOR THREE", "COLOR FOUR", "COLOR FIVE",
                                            "COLOR SIX", "COLOR SEVEN", "COLOR EIGHT", "COLOR NINE"};
// Runs parallel to the first eight colour keys and items, so index k means the same level in all
// of these arrays.
constexpr std::string_view kLimitKey[8] = {"CCLIM ONE",  "CCLIM TWO", "CCLIM THREE", "CCLIM FOUR",
                                           "CCLIM FIVE", "CCLIM SIX", "CCLIM SEVEN", "CCLIM EIGHT"};
// The order is tied to the dialog: the colour at index j has its limit in the field numbered j +
// 1. Moving a name would read the limit from the wrong field.
constexpr std::string_view kColours[12] = {"RED",           "ORANGE",    "YELLOW", "GREEN",           "CYAN",
                                           "MAGENTA",       "VIOLET",    "BLUE",   "ANTI-BACKGROUND", "ABSINTHE",
                                           "REDDISH-BROWN", "DARK-GREEN"};

const Dialog& ColourChoicesFirst() {
  static const Dialog d = {
      Choice("TENSION LABEL", "TnsLab", {{0, "Off"}, {0, "On"}}, {{0, "OFF"}, {1, ""}}),
      Choice(settings::kLoadcaseName.key, "Lc_Nam", {{0, "Off"}, {1, "On"}, {0, "Split"}},
             {{0, "OFF"}, {1, "ON"}, {2, ""}}),
      Choice("LABEL ALIGNMENT", "LabAlig", {{0, "Off"}, {0, "On"}}, {{0, "OFF"}, {1, ""}}),
      Choice("COLOR CODING", "Col_Cod", {{0, "Off"}, {0, "On"}}, {{0, "OFF"}, {1, ""}}),
  };
  return d;
}
// Kept apart from the first group because the level fields are handled between the two, on update
// and on accept alike.
const Dialog& ColourChoicesLast() {
  static const Dialog d = {
      Int("COLCOD NOFLEV", "ColLev"),
      Real("CCLINE WIDTH", "ColWid"),
      Choice("COLCOD VALUE", "Shw_Val", {{0, "Off"}, {0, "On"}}, {{0, "OFF"}, {1, ""}}),
      Choice("COLCOD LEGEND", "Legend", {{1, "UPPER LEFT"}, {2, "LOWER LEFT"}, {0, "LOWER RIGHT"}},
             {{1, "UPPER LEFT"}, {2, "LOWER LEFT"}, {3, ""}}),
  };
  return d;
}

// Level counts from 0 and colour from 1, so LimitItem(0, 2) is FirLim2, the first level's field
// for ORANGE.
std::string LimitItem(int level, int colour) {
  return std::string(kLevelPrefix[level]) + "Lim" + std::to_string(colour);
}

void ColourUpdate(int& STATUS) {
  UpdateAll(ColourChoicesFirst(), STATUS);
  for (int k = 0; k < 8; ++k) {
    Update(Text(kColourKey[k], kColourItem[k], 30), STATUS);
    float limit = 0.0f;
    HBGERC(kLimitKey[k], limit);
    // Each level has one limit field for each colour, and accept reads the one that belongs to the
    // chosen colour. The stored limit goes into all twelve so that it is there whichever colour is
    // picked.
    for (int j = 1; j <= 12; ++j) XSPREA(LimitItem(k, j), limit, STATUS);
  }
  Update(Text(kColourKey[8], kColourItem[8], 30), STATUS);
  UpdateAll(ColourChoicesLast(), STATUS);
}

void ColourAccept(int& STATUS) {
  AcceptAll(ColourChoicesFirst(), STATUS);
  // Every level is read and checked before anything of the levels is
  // stored, so a refused accept leaves the stored limits descending.
  std::array<Chars<30>, 8> colour;
  std::array<float, 8> limit{};
  float previous = 0.0f;
  for (int k = 0; k < 8; ++k) {
    XSGTXT(kColourItem[k], colour[static_cast<std::size_t>(k)].span(), STATUS);
    // A colour outside the list has no limit field, so its level takes over the limit of the level
    // before, or 0 for the first.
    float v = previous;
    for (int j = 0; j < 12; ++j) {
      if (colour[static_cast<std::size_t>(k)].trimmed() == kColours[j]) {
        XSGREA(LimitItem(k, j + 1), v, STATUS);
        break;
      }
    }
    limit[static_cast<std::size_t>(k)] = v;
    // Equal neighbours are allowed and the first level has nothing to compare with. Limits 0.9,
    // 0.7, 0.8 are refused at the third level.
    if (k > 0 && v > previous) {
      MSGPUT("Limit values must be in descending order");
      MSGUSE(1);
      STATUS = 1;
      return;
    }
    previous = v;
  }
  // Reached only when all eight levels have passed. The choices accepted at the top were stored
  // before the check and stay stored when it fails.
  for (std::size_t k = 0; k < 8; ++k) {
    HBCHTC(kColourKey[k], colour[k].view());
    HBCHRC(kLimitKey[k], limit[k]);
  }
  Accept(Text(kColourKey[8], kColourItem[8], 30), STATUS);
  AcceptAll(ColourChoicesLast(), STATUS);
}

// ---- Print phase, units ---------------------------------------------------

void PrintAccept(int& STATUS) {
  Chars<8> phase;
  float mx = 0.0f, mn = 0.0f;
  XSGALT("Phase", phase.span(), STATUS);
  XSGREA("Max", mx, STATUS);
  XSGREA("Min", mn, STATUS);
}

void UnitsAccept(std::string_view action, int& STATUS) {
  Chars<16> length, force, temp;
  XSGALT("Length", length.span(), STATUS);
  XSGALT("Force", force.span(), STATUS);
  XSGALT("Temp", temp.span(), STATUS);
  MSGPUT("Length unit      :");
  MSGADD(2, length.view());
  MSGPUT("Force unit       :");
  MSGADD(2, force.view());
  MSGPUT("Temperature unit :");
  MSGADD(2, temp.view());
  MSGUSE(0);
  MSGPUT("Callback to S/R YCSDEF is not implemented. Action code : " + std::string(PaddedTrim(action)));
  MSGUSE(5);
}

// ---- Member redesign sections ---------------------------------------------

void SectionsUpdate(int& STATUS) {
  int32_t n = 0;
  settings::kMemberRedAntsec.get(n);
  // With no sections stored, the dialog table and the count in the state are both left as they
  // are.
  if (n <= 0) return;
  // The list holds at most 500 names, whatever the stored count says.
  n = std::min<int32_t>(n, kMaxSections);
  State().sectionCount = n;
  std::string work;
  for (int i = 0; i < n; ++i) {
    Chars<8> name = State().sections[static_cast<std::size_t>(i)];
    // Works on a copy: the names are held as SectionsAccept stored them, adjusted to the right,
    // and are moved to the left for display only.
    YXLADJ(name.span());
    // Each name adds exactly eight characters, blanks included, which gives the packed text that
    // the call below splits by its width of 8.
    work.append(name.view());
  }
  int nput = 0;
  XSPTVC("MSecTab", work, n, nput, STATUS, 8);
}

void SectionsAccept(int& STATUS) {
  // Room for 500 names of eight characters, packed without separators; name i starts at 8 * i.
  std::string texts = Blank(8 * kMaxSections);
  int n = 0;
  int st = 0;
  XSGTVC("MSecTab", texts, kMaxSections, n, st, 8);
  STATUS = st;
  // The count from the dialog is limited before it sizes the vector and steps through the text.
  n = std::clamp(n, 0, kMaxSections);
  std::vector<Chars<8>> got(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    Chars<8>& t = got[static_cast<std::size_t>(i)];
    t = std::string_view(texts).substr(static_cast<std::size_t>(8 * i), 8);
    STRMOD(t.span(), "Right");
  }
  State().sectionCount = n;
  for (const Chars<8>& t : got) {
    // The lookup uses the upper-case name, the same form that is stored below, while a message
    // quotes the name as entered.
    const std::string upperText = UpperAscii(t.view());
    const Chars<8> upper(upperText);
    int dir = 0, iarec = 0, flag = 0;
    YGCADR("SEC", upper.view(), dir, iarec, flag);
    if (flag < 0) {
      MSGPUT(flag == -1 ? "Section $$$$$$$$ has been deleted." : "Section $$$$$$$$ does not exist.");
      MSGCHR(t.view());
      MSGUSE(1);
      STATUS = 1;
      return;
    }
  }
  // The names are stored in a second pass, after each one has been found, so one unknown section
  // leaves the earlier names in place.
  for (int i = 0; i < n; ++i) {
    State().sections[static_cast<std::size_t>(i)] = UpperAscii(got[static_cast<std::size_t>(i)].view());
  }
  settings::kMemberRedAntsec.set(n);
  // Success is 0 whichever directory held the sections; an empty list
  // keeps the status of its get (1 when the dialog has no list).
  STATUS = n > 0 ? 0 : st;
}

// ---- Dispatch ---------------------------------------------------------------

bool Serve(std::string_view code, int& STATUS) {
  // Matches the base with either suffix and reports the direction through update, which is
  // meaningful only when the result is true.
  auto is = [&](std::string_view base, bool& update) {
    if (code == std::string(base) + "+Upd") {
      update = true;
      return true;
    }
    if (code == std::string(base) + "+Acc") {
      update = false;
      return true;
    }
    return false;
  };
  bool update = false;
  if (is("Def+Def", update)) {
    update ? GeneralUpdate(STATUS) : GeneralAccept(STATUS);
    return true;
  }
  if (is("Def+JPm", update)) {
    update ? JointUpdate(STATUS) : JointAccept(STATUS);
    return true;
  }
  if (is("Def+Fat", update)) {
    update ? UpdateAll(FatigueUpdate(), STATUS) : FatigueAccept(STATUS);
    return true;
  }
  // The whole family of codes is passed on, and YCSTHD ignores the ones it does not know. They
  // still count as served, so YCSDEF prints no message for them.
  if (code.substr(0, std::min<std::size_t>(7, code.size())) == "Def+THD") {
    YCSTHD(code, STATUS);
    return true;
  }
  if (code.substr(0, std::min<std::size_t>(7, code.size())) == "Def+FET") {
    // The direction is searched for anywhere in the code, so text may stand between the prefix and
    // the suffix. A code with neither does nothing and still counts as served.
    if (code.find("+Upd") != std::string_view::npos) {
      FatigueTimeUpdate(STATUS);
    } else if (code.find("+Acc") != std::string_view::npos) {
      FatigueTimeAccept(STATUS);
    }
    return true;
  }
  if (code == "TimRng+Fil") {
    TimeRangeList(STATUS);
    return true;
  }
  if (is("Def+Pre+CCP", update)) {
    update ? ColourUpdate(STATUS) : ColourAccept(STATUS);
    return true;
  }
  if (is("Def+MRe+Sec", update)) {
    update ? SectionsUpdate(STATUS) : SectionsAccept(STATUS);
    return true;
  }
  if (code == "Def+Pri+Acc") {
    PrintAccept(STATUS);
    return true;
  }
  if (code == "Def+Uni+Acc") {
    UnitsAccept(code, STATUS);
    return true;
  }
  // The same short name is part of the action code, the dialog item and the name given to the
  // bound switch function.
  for (std::string_view item : {"Pfi", "Bdu", "MCd"}) {
    if (is("Def+" + std::string(item), update)) {
      RunSwitchDialog(item, update, STATUS);
      return true;
    }
  }
  for (const PlainDialog& d : PlainDialogs()) {
    if (is(d.code, update)) {
      update ? UpdateAll(d.dialog, STATUS) : AcceptAll(d.dialog, STATUS);
      return true;
    }
  }
  return false;
}

}  // namespace

// The entry point for an action code. STATUS is cleared first, so a handler that does not touch it
// reports success; an unknown code gives a message and STATUS 1.
void YCSDEF(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  // Codes may arrive padded with blanks, and the comparisons in Serve need the bare text.
  const std::string_view code = PaddedTrim(ACTION);
  if (Serve(code, STATUS)) return;
  MSGPUT("Callback to S/R YCSDEF is illegal. Action code : " + std::string(code));
  MSGUSE(5);
  STATUS = 1;
}

// Updates or accepts the time-history file dialog. For any other code it returns before touching
// STATUS, so a direct caller has to set it beforehand.
void YCSTHD(std::string_view ACTION, int& STATUS) {
  const std::string_view code = PaddedTrim(ACTION);
  const bool update = code == "Def+THD+Upd";
  if (!update && code != "Def+THD+Acc") return;
  bool* toFile = RunSwitch("THToFile");
  if (toFile == nullptr) {
    STATUS = 1;
    return;
  }
  std::string prefix = Blank(80), name = Blank(80), ext1 = Blank(72), ext2 = Blank(72);
  if (update) {
    XSPALT("THToFile", *toFile ? "On" : "Off", STATUS);
    int32_t first = 0;
    settings::kFilThdFrst.get(first);
    // The first update takes prefix and name from the settings kFilRifPrfx and kFilRifName, stores
    // them as its own and sets the flag. Later updates show the dialog's own values, so a change
    // made by the user is not overwritten.
    if (first == 0) {
      settings::kFilRifPrfx.get(prefix);
      settings::kFilRifName.get(name);
      settings::kFilThdPrfx.set(prefix);
      // A leading R becomes F, so R12 is proposed as F12; other names are taken over unchanged.
      if (name[0] == 'R') name[0] = 'F';
      settings::kFilThdName.set(name);
      settings::kFilThdFrst.set(1);
    } else {
      settings::kFilThdPrfx.get(prefix);
      settings::kFilThdName.get(name);
    }
    settings::kFilThdExt1.get(ext1);
    settings::kFilThdExt2.get(ext2);
    XSPTXT("Prefix", prefix, STATUS);
    if (STATUS != 0) return;
    XSPTXT("Name", name, STATUS);
    if (STATUS != 0) return;
    XSPALT("Format1", ext1, STATUS);
    if (STATUS != 0) return;
    XSPALT("Format2", ext2, STATUS);
    return;
  }
  Chars<3> onoff;
  XSGALT("THToFile", onoff.span(), STATUS);
  // Switching off changes only the switch; the stored prefix, name and formats remain for the next
  // time.
  if (onoff.view() == "Off") {
    *toFile = false;
    return;
  }
  // All fields are read before the first is stored, so a failure in prefix, name or first format
  // leaves both the settings and the switch as they were.
  XSGTXT("Prefix", prefix, STATUS);
  if (STATUS != 0) return;
  XSGTXT("Name", name, STATUS);
  if (STATUS != 0) return;
  XSGALT("Format1", ext1, STATUS);
  if (STATUS != 0) return;
  XSGALT("Format2", ext2, STATUS);
  // The second format is optional: if it cannot be read it is stored blank and the accept goes on
  // with STATUS 0.
  if (STATUS != 0) {
    STATUS = 0;
    ext2 = Blank(72);
  }
  settings::kFilThdPrfx.set(prefix);
  settings::kFilThdName.set(name);
  settings::kFilThdExt1.set(ext1);
  settings::kFilThdExt2.set(ext2);
  *toFile = true;
}

// Keeps the pointer for later calls, so the function and the switches it returns must stay valid.
// Binding null makes the run-switch dialogs refuse with a message again.
void YxBindRunSwitches(bool* (*access)(std::string_view item)) { RunSwitchBinding() = access; }

// Hands out the stored record itself, not a copy: what a caller writes here is what the time-range
// dialog checks, shows and changes.
YxTimeSeries& YxSavedTimeSeries() { return State().series; }

// Resets the section names, both counts and the time series together. The run-switch binding is
// held outside this state and is not affected.
void ResetYcsdefState() { ModuleState<DefineState, Lifetime::Program, ResetLayer::Frame>::Reset(); }

}  // namespace korvel
