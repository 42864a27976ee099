// DEFINE of the run parameters of the next fatigue runs: Weibull
// parameters, long-term probability levels and return periods, long-term
// stress components, wide-band correction and the static load case. The
// values go to the run settings of the run areas, which every later run
// reads and saves with its RUN record.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/callbyname/action.h"
#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "frame/resrecord.h"
#include "modeldir/records.h"
#include "resfile/records/gres.h"
#include "session/define.h"
#include "session/define_internal.h"
#include "session/modelcheck.h"
#include "session/run_positions.h"
#include "session/run_settings.h"
#include "ui/xs.h"
#include "ui/xsput.h"

namespace korvel {
namespace {

constexpr int kMaxLevels = 5;
constexpr int kMaxComponents = 10;
constexpr std::string_view kCodes = "Sp1SeqSxxSyySzzSxySzxSyzSp2Sp3";
constexpr std::string_view kAlternativeCodes = "S1pSqeSxxSyySzzSyxSzxSyzS2pS3p";

// The chosen alternative of IDENT; empty when it cannot be read.
std::string Alternative(std::string_view ident) {
  Chars<32> text;
  int xs = 0;
  XSGALT(ident, text.span(), xs);
  return xs == 0 ? std::string(text.trimmed()) : std::string();
}

constexpr auto& PutAlternative = xsput::PutAlt;

// The viewer-file dialogs show their long-term part only while long-term
// response parameters are defined.
void LongTermViewerFlags() {
  const bool defined = RsLog(runlog::kLongTerm);
  KvAppFlag("DefVtfLtr", defined);
  KvAppFlag("PriVtfLtr", defined);
}

// ------------------------------------------------------------ prefill

void Prefill(std::string_view code) {
  if (code == "Def+Wei+Par+Upd") {
    PutAlternative("WeiPar", OnOff(RsInt(runint::kWeibullPrint) == 1));
  } else if (code == "Def+LTP+Par+Upd") {
    const bool on = RsLog(runlog::kProbabilityMode);
    const int n = std::clamp<int>(RsInt(runint::kProbabilityCount), 0, kMaxLevels);
    PutAlternative("LTPPar", OnOff(on));
    KvAppFlag("DefLtrPrb", on && n > 0);
    KvAppFlag("PriLtrPrb", on && n > 0);
    int xs = 0;
    if (n > 0) {
      std::array<int32_t, kMaxLevels> values{};
      for (int i = 0; i < n; ++i) values[static_cast<std::size_t>(i)] = RsInt(runint::kProbabilityExponents + i);
      int32_t put = 0;
      XSPIVC("Prob", values, n, put, xs);
    } else {
      XSPUND("Prob", xs);
    }
    PutAlternative("LTPFitMtd", RsLog(runlog::kProbabilityFit) ? "Weibull fit" : "Numerical fit");
  } else if (code == "Def+LTR+Par+Upd") {
    const bool on = RsLog(runlog::kReturnPeriodMode);
    const int n = std::clamp<int>(RsInt(runint::kReturnPeriodCount), 0, kMaxLevels);
    PutAlternative("LTRPar", OnOff(on));
    KvAppFlag("DefLtrRtn", on && n > 0);
    KvAppFlag("PriLtrRtn", on && n > 0);
    if (n > 0) {
      std::array<float, kMaxLevels> values{};
      for (int i = 0; i < n; ++i) values[static_cast<std::size_t>(i)] = RsReal(runreal::kReturnPeriods + i);
      int32_t put = 0;
      int xs = 0;
      XSPRVC("RetPrd", values, n, put, xs);
    }
    PutAlternative("LTRFitMtd", RsLog(runlog::kReturnPeriodFit) ? "Weibull fit" : "Numerical fit");
  } else if (code == "Def+LTS+Par+Upd") {
    PutAlternative("LTSPar", OnOff(RsLog(runlog::kLongTermStress)));
    PutAlternative("DefLngTrmStrScf", RsLog(runlog::kStressScf) ? "Scf Yes" : "Scf No");
    PutAlternative("DefLngTrmStrSys", RsLog(runlog::kGlobalSystem) ? "Global" : "Local");
    PutAlternative("DefLngTrmStrSta",
                   RsLog(runlog::kIncludeStatic) && RsLog(runlog::kStatic) ? "Static Yes" : "Static No");
  } else if (code == "Def+Wid+Ban+Upd") {
    PutAlternative("WidBanCor", OnOff(RsLog(runlog::kWideBand)));
  } else if (code == "Def+Sta+Str+Upd") {
    PutAlternative("StaStr", OnOff(RsLog(runlog::kStatic)));
  }
}

// ------------------------------------------------------------ levels

// The two kinds of long-term levels: probability exponents (integers) and
// return periods (reals), with their texts and settings.
struct LevelKind {
  bool probability;
  std::string_view item, fitItem, title, different, sorted, input, valid;
  int inputIndent;
  std::string_view defFlag, priFlag;
};

constexpr LevelKind kProbability{true,
                                 "Prob",
                                 "LTPFitMtd",
                                 "Long Term Probabilities:",
                                 "The probability exponents",
                                 "The probability exponents have",
                                 "Input probability eponents:",
                                 "Valid probability eponents:",
                                 25,
                                 "DefLtrPrb",
                                 "PriLtrPrb"};
constexpr LevelKind kReturnPeriod{false,
                                  "RetPrd",
                                  "LTRFitMtd",
                                  "Long Term Return Periods:",
                                  "The return periods",
                                  "The return periods have",
                                  "Input return periods:",
                                  "Valid return periods:",
                                  26,
                                  "DefLtrRtn",
                                  "PriLtrRtn"};

bool& ModeFlag(const LevelKind& k) {
  return RsLog(k.probability ? runlog::kProbabilityMode : runlog::kReturnPeriodMode);
}
bool& OtherModeFlag(const LevelKind& k) {
  return RsLog(k.probability ? runlog::kReturnPeriodMode : runlog::kProbabilityMode);
}
bool& FitFlag(const LevelKind& k) { return RsLog(k.probability ? runlog::kProbabilityFit : runlog::kReturnPeriodFit); }

void AddValue(const LevelKind& k, float v) {
  if (k.probability) {
    MSGADI(1, static_cast<int32_t>(std::lround(v)));
  } else {
    MSGADR(1, v, "Pretty", 6);
  }
}

void StoreLevels(const LevelKind& k, const std::vector<float>& values) {
  const int n = static_cast<int>(values.size());
  if (k.probability) {
    RsInt(runint::kProbabilityCount) = n;
    for (int i = 0; i < kMaxLevels; ++i) {
      RsInt(runint::kProbabilityExponents + i) =
          i < n ? static_cast<int32_t>(std::lround(values[static_cast<std::size_t>(i)])) : 0;
    }
  } else {
    RsInt(runint::kReturnPeriodCount) = n;
    for (int i = 0; i < kMaxLevels; ++i) {
      RsReal(runreal::kReturnPeriods + i) = i < n ? values[static_cast<std::size_t>(i)] : 0.0f;
    }
  }
}

// Reads the levels of kind K: up to 100 integers or 1100 reals, as reals.
int ReadLevels(const LevelKind& k, std::vector<float>& values) {
  int xs = 0;
  int32_t got = 0;
  if (k.probability) {
    std::vector<int32_t> ints(100);
    XSGIVC(k.item, ints, 100, got, xs);
    values.assign(ints.begin(), ints.begin() + std::clamp<int32_t>(got, 0, 100));
  } else {
    values.assign(1100, 0.0f);
    XSGRVC(k.item, values, 1100, got, xs);
    values.resize(static_cast<std::size_t>(std::clamp<int32_t>(got, 0, 1100)));
  }
  return xs;
}

void AcceptLevels(const LevelKind& k, int& STATUS) {
  const std::string onOff = Alternative(k.probability ? "LTPPar" : "LTRPar");
  if (onOff == "Off") {
    ModeFlag(k) = false;
    RsLog(runlog::kLongTerm) = false;
    if (!OtherModeFlag(k)) RsLog(runlog::kLongTermCompanion) = false;
    KvAppFlag(k.defFlag, false);
    KvAppFlag(k.priFlag, false);
    if (k.probability) LongTermViewerFlags();
    return;
  }
  if (onOff != "On") return;
  ModeFlag(k) = true;
  RsLog(runlog::kLongTerm) = true;
  RsLog(runlog::kLongTermCompanion) = true;
  KvAppFlag(k.defFlag, true);
  KvAppFlag(k.priFlag, true);
  if (k.probability) LongTermViewerFlags();

  const std::string fit = Alternative(k.fitItem);
  if (fit == "Weibull fit") FitFlag(k) = true;
  if (fit == "Numerical fit") FitFlag(k) = false;
  if (k.probability) {
    int32_t levels = 0;
    int xs = 0;
    XSGINT("DefLtrExcLev", levels, xs);
    if (xs != 0) {
      Chars<16> shown;
      int ts = 0;
      XSGTXT("DefLtrExcLev", shown.span(), ts);
      MSGPUT("Long Term Exceedance levels:");
      MSGADD(1, "Erroneous input value: ");
      MSGADD(1, shown.trimmed());
      MSGADD(0, " . Default value = 10 is applied.");
      MSGUSE(0);
      levels = 10;
    }
    RsInt(runint::kExceedanceLevels) = levels;
  }

  std::vector<float> input;
  const int xs = ReadLevels(k, input);
  if (xs == -3) {
    MSGPUT(k.title);
    MSGADD(1, "Too many values specified.");
    MSGADI(1, kMaxLevels);
    MSGADD(1, "values allowed.");
    MSGUSE(1);
    KvWendixError("KVDFPA", xs);
    STATUS = 1;
    return;
  }
  if (xs == 1) {
    MsgSay({k.title, "No values have been specified."}, 0);
    StoreLevels(k, {});
    ModeFlag(k) = false;
    RsLog(runlog::kLongTerm) = false;
    if (!OtherModeFlag(k)) {
      RsLog(runlog::kLongTermCompanion) = false;
      FitFlag(k) = false;
    }
    KvAppFlag(k.defFlag, false);
    KvAppFlag(k.priFlag, false);
    return;
  }
  if (xs != 0 || input.empty()) {
    KvWendixError("KVDFPA", xs);
    STATUS = 1;
    return;
  }
  bool said = false;
  std::vector<float> values(input.begin(), input.begin() + std::min<std::size_t>(input.size(), kMaxLevels));
  if (input.size() > kMaxLevels) {
    MSGPUT(k.title);
    MSGADD(1, "Too many values specified.");
    MSGADI(1, kMaxLevels);
    MSGADD(1, "values allowed. Exceeding values");
    MSGADD(1, "are discarded.");
    MSGUSE(0);
    said = true;
  }
  // Equal values (within 0.001) count once.
  std::vector<float> distinct;
  bool dropped = false;
  for (float v : values) {
    const bool seen =
        std::any_of(distinct.begin(), distinct.end(), [v](float d) { return std::fabs(d - v) <= 0.001f; });
    if (!seen) {
      distinct.push_back(v);
    } else if (!dropped) {
      MsgSay({k.title, k.different, "must be different. Equal", "values are discarded"}, 0);
      dropped = said = true;
    }
  }
  // Ascending order, by exchanges.
  bool exchanged = false;
  for (std::size_t i = 0; i + 1 < distinct.size(); ++i) {
    for (std::size_t j = i + 1; j < distinct.size(); ++j) {
      if (distinct[j] < distinct[i]) {
        std::swap(distinct[i], distinct[j]);
        exchanged = true;
      }
    }
  }
  if (exchanged) {
    MsgSay({k.title, k.sorted, "been sorted in increasing order."}, 0);
    said = true;
  }
  // Only the leading positive values count.
  std::size_t count = 0;
  while (count < distinct.size() && distinct[count] > 0.0f) ++count;
  distinct.resize(count);
  StoreLevels(k, distinct);
  if (count == 0) {
    KvAppFlag(k.defFlag, false);
    KvAppFlag(k.priFlag, false);
    return;
  }
  KvAppFlag(k.defFlag, true);
  KvAppFlag(k.priFlag, true);
  const bool changed = said || input.size() != count;
  MSGPUT(k.title);
  if (changed) {
    MSGADD(1, k.input);
    for (float v : input) AddValue(k, v);
    MSGPUT(std::string(static_cast<std::size_t>(k.inputIndent), ' ') + std::string(k.valid));
  } else {
    MSGADD(1, k.valid);
  }
  for (float v : distinct) AddValue(k, v);
  MSGUSE(0);
}

// ------------------------------------------------------------ stress components

// CODE with a capital first letter and small second and third letters.
std::string Capitalised(std::string_view code) {
  std::string c(PaddedTrim(code).substr(0, 3));
  c.erase(0, c.find_first_not_of(' '));
  for (std::size_t i = 0; i < c.size(); ++i) {
    const char ch = c[i];
    c[i] = i == 0 ? static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch)
                  : static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
  }
  return c;
}

// The number 1 to 10 of CODE among the ten codes or their alternative
// spellings; 0 for none.
int ComponentNumber(std::string_view code) {
  for (int i = 0; i < kMaxComponents; ++i) {
    const std::size_t at = static_cast<std::size_t>(3 * i);
    if (code == kCodes.substr(at, 3) || code == kAlternativeCodes.substr(at, 3)) return i + 1;
  }
  return 0;
}

void AcceptStress() {
  const std::string onOff = Alternative("LTSPar");
  if (onOff == "Off") {
    RsLog(runlog::kLongTermStress) = false;
    RsInt(runint::kLongTermComponents) = 0;
    return;
  }
  if (onOff != "On") return;
  const std::string scf = Alternative("DefLngTrmStrScf");
  if (!scf.empty()) RsLog(runlog::kStressScf) = scf == "Scf Yes";
  const std::string sys = Alternative("DefLngTrmStrSys");
  if (!sys.empty()) RsLog(runlog::kGlobalSystem) = sys == "Global";
  const std::string sta = Alternative("DefLngTrmStrSta");
  if (sta == "Static Yes" && !RsLog(runlog::kStatic)) {
    // Static stresses can be added only while a static load case is defined.
    RsLog(runlog::kIncludeStatic) = false;
    PutAlternative("DefLngTrmStrSta", "Static No");
  } else if (!sta.empty()) {
    RsLog(runlog::kIncludeStatic) = sta == "Static Yes";
  }
  RsLog(runlog::kLongTermStress) = true;

  std::string texts(3 * kMaxComponents, ' ');
  int32_t got = 0;
  int xs = 0;
  XSGTVC("DefLngTrmStrInp", texts, kMaxComponents, got, xs, 3);
  if ((xs != 0 && xs != -3) || got < 1) {
    MsgSay({"Define Long Term Stress:", "No stress component is selected.", "Default component Sp1 is applied."}, 0);
    RsInt(runint::kLongTermComponents) = 1;
    RsInt(runint::kLongTermComponents + 1) = 1;
    RsSetText(runtxt::kLongTermCodes, "Sp1");
    return;
  }
  const int n = std::min<int>(got, kMaxComponents);
  RsInt(runint::kLongTermComponents) = n;
  for (int i = 0; i < n; ++i) {
    const std::string code = Capitalised(std::string_view(texts).substr(static_cast<std::size_t>(3 * i), 3));
    const int number = ComponentNumber(code);
    // A code that is none of the ten keeps what its position held.
    if (number == 0) continue;
    RsInt(runint::kLongTermComponents + 1 + i) = number;
    RsSetText(runtxt::kLongTermCodes + i, kCodes.substr(static_cast<std::size_t>(3 * (number - 1)), 3));
  }
}

// ------------------------------------------------------------ static load case

void RefuseStatic(std::string_view number, std::string_view why, const std::vector<int>& statics) {
  MSGPUT(" ");
  MSGPUT("Command DEFINE STATIC-LOAD-CASE:");
  MSGADD(1, "The result case reference number");
  MSGADD(1, number);
  MSGADD(1, why);
  MSGADD(1, "Reference numbers of static load cases:");
  for (int s : statics) MSGADI(1, s);
  MSGUSE(1);
}

// The check of the chosen static case against the results file, in
// directory 2; the caller selects its directory again on every way out.
void CheckStatic(int chosen, int& STATUS) {
  int32_t nrec = 0, nref = 0, ierr = 0;
  std::array<int32_t, 3> iref{};
  GNRC73("RDRESREF", nrec, iref, nref, ierr);
  if (nrec <= 0 || ierr != 0) {
    MsgSay({" "}, 0);
    MsgSay({"No RDRESREF cards found on the interface", " file."}, 2);
    RsLog(runlog::kStatic) = false;
    STATUS = 1;
    return;
  }
  struct Case {
    int number, type;
  };
  std::vector<Case> cases;
  std::vector<int> statics;
  std::vector<float> rec(1100);
  for (int i = 1; i <= nrec; ++i) {
    int nw = 0;
    if (!YxRecordDelivered(YxReadRecord("RDRESREF", i, rec, nw))) {
      MsgSay({" "}, 0);
      MsgSay({"Error reading result case", "information from RDRESREF cards in", "subroutine Kvdfpa."}, 2);
      RsLog(runlog::kStatic) = false;
      STATUS = 1;
      return;
    }
    const Case c{YxWordInt(rec, nw, 4), YxWordInt(rec, nw, 5)};
    cases.push_back(c);
    if (c.type == 0 && std::find(statics.begin(), statics.end(), c.number) == statics.end()) {
      statics.push_back(c.number);
    }
  }
  if (statics.empty()) {
    RsLog(runlog::kStatic) = false;
    MsgSay({" "}, 0);
    MsgSay({"Command DEFINE STATIC-LOAD-CASE:", "The interface file does not contain", "static load cases."}, 1);
    STATUS = 1;
    return;
  }
  const std::string number = std::to_string(chosen);
  const auto it = std::find_if(cases.begin(), cases.end(), [chosen](const Case& c) { return c.number == chosen; });
  if (it == cases.end()) {
    RsLog(runlog::kStatic) = false;
    RefuseStatic(number, "is not found on the interface file.", statics);
    STATUS = 1;
  } else if (it->type != 0) {
    RsLog(runlog::kStatic) = false;
    RefuseStatic(number, "is not a static load case.", statics);
    STATUS = 1;
  } else {
    RsLog(runlog::kStatic) = true;
    KvAppFlag("StaLcOn", true);
  }
}

void AcceptStatic(int& STATUS) {
  const std::string onOff = Alternative("StaStr");
  if (onOff == "Off") {
    RsLog(runlog::kStatic) = false;
    RsLog(runlog::kStaticStress) = false;
    KvAppFlag("StaLcOn", false);
    return;
  }
  if (onOff != "On") return;
  const bool add = Alternative("StaApp") == "Add static and dynamic loads";
  RsInt(runint::kStaticMethod) = add ? 1 : 0;
  int32_t chosen = 0;
  int xs = 0;
  XSGINT(add ? "StaLcAdd" : "StaLc", chosen, xs);
  float factor = 1.0f;
  XSGREA(add ? "StaLoaFacAdd" : "StaLoaFac", factor, xs);
  RsReal(runreal::kStaticLoadFactor) = factor;
  if (!add) {
    float limit = 0.0f;
    XSGREA("FacLimCom", limit, xs);
    if (xs == 0) RsReal(runreal::kCompressionWeight) = limit;
    XSGREA("FacLimTen", limit, xs);
    if (xs == 0) RsReal(runreal::kTensionWeight) = limit;
  }
  RsInt(runint::kStaticCase) = chosen;
  int saved = 0, st = 0;
  RSCURD(saved);
  RSSELD(2, st);
  CheckStatic(chosen, STATUS);
  // Every way out of the check gives the caller its directory back.
  if (saved > 0) RSSELD(saved, st);
  if (!RsLog(runlog::kStatic)) KvAppFlag("StaLcOn", false);
  RsLog(runlog::kStaticStress) = RsLog(runlog::kStatic);
}

constexpr std::array<std::string_view, 12> kActions{
    "Def+Wei+Par+Upd", "Def+Wei+Par+Acc", "Def+LTP+Par+Upd", "Def+LTP+Par+Acc", "Def+LTR+Par+Upd", "Def+LTR+Par+Acc",
    "Def+LTS+Par+Upd", "Def+LTS+Par+Acc", "Def+Wid+Ban+Upd", "Def+Wid+Ban+Acc", "Def+Sta+Str+Upd", "Def+Sta+Str+Acc"};

}  // namespace

void KVDFPA(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  KvModelCheck(STATUS);
  if (STATUS != 0) return;
  const std::string_view code = ActionText(ACTION);
  if (std::find(kActions.begin(), kActions.end(), code) == kActions.end()) {
    MSGPUT("Callback to KVDFPA is illegal. Action code:");
    MSGPUT(code);
    MSGUSE(3);
    STATUS = 1;
    return;
  }
  if (!KvRunSettingsReady("KVDFPA")) {
    STATUS = 1;
    return;
  }
  if (ActionEndsWith(code, "+Upd")) {
    Prefill(code);
  } else if (code == "Def+Wei+Par+Acc") {
    const std::string v = Alternative("WeiPar");
    if (v == "On" || v == "Off") RsInt(runint::kWeibullPrint) = v == "On" ? 1 : 0;
  } else if (code == "Def+Wid+Ban+Acc") {
    const std::string v = Alternative("WidBanCor");
    if (v == "On" || v == "Off") RsLog(runlog::kWideBand) = v == "On";
  } else if (code == "Def+LTP+Par+Acc") {
    AcceptLevels(kProbability, STATUS);
  } else if (code == "Def+LTR+Par+Acc") {
    AcceptLevels(kReturnPeriod, STATUS);
  } else if (code == "Def+LTS+Par+Acc") {
    AcceptStress();
  } else if (code == "Def+Sta+Str+Acc") {
    AcceptStatic(STATUS);
  }
}

}  // namespace korvel
