// DEFINE of the fatigue constants of the model: the shell fatigue
// constants, the default constants with the phase angles of the stress
// tables, the stress-table presentation and the logical setting "Pfi". All
// but the last live in the keyed settings store of the model file.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/callbyname/action.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "frame/fields.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "session/assign.h"
#include "session/define.h"
#include "session/define_internal.h"
#include "session/modelcheck.h"
#include "session/run_positions.h"
#include "session/run_settings.h"
#include "ui/xs.h"
#include "ui/xsput.h"

namespace korvel {
namespace {

constexpr int kMaxPhases = 24;

struct FatigueConstantsState {
  int phaseCount = 0;  // phase angles shown by the last prefill or stored by the last accept
};

// TEXT without leading and trailing blanks.
std::string_view Stripped(std::string_view text) {
  text = PaddedTrim(text);
  // For blank text the search finds nothing and returns the largest size; the minimum turns that
  // into the whole length, which gives an empty result.
  text.remove_prefix(std::min(text.size(), text.find_first_not_of(' ')));
  return text;
}

FatigueConstantsState& State() {
  return ModuleState<FatigueConstantsState, Lifetime::Model, ResetLayer::Session>::Get();
}

// Each dialog value is put or read; a value the buffer refuses is left as
// it was (the accept then stores what the key held).
using xsput::PutInt;
using xsput::PutReal;
using xsput::PutText;
float KeyReal(const settings::RealSetting& key) {
  float v = 0.0f;
  key.get(v);
  return v;
}
// V changes only on a successful read, so a caller can load its fallback into V beforehand.
bool GetReal(std::string_view ident, float& v) {
  int xs = 0;
  float got = 0.0f;
  XSGREA(ident, got, xs);
  if (xs == 0) v = got;
  return xs == 0;
}
// The dialog value IDENT stored under KEY; nothing is stored when the
// value cannot be read.
void StoreRealItem(std::string_view ident, const settings::RealSetting& key) {
  float v = KeyReal(key);
  if (GetReal(ident, v)) KvStoreReal(key, v);
}

void PrefillDefaults() {
  PutReal("MFac", KeyReal(settings::kMaterialFactor));
  PutReal("Gra", settings::kGravity.exists() ? KeyReal(settings::kGravity) : 0.0f);
  // The tolerance is held in radians and shown in degrees; AcceptDefaults converts it back. A held
  // pi/6 is shown as 30.
  PutReal("Ang", KeyReal(settings::kBraceTolerance) * 180.0f / kSinglePi);
  std::array<float, kMaxPhases> phases{};
  int n = 0, ierr = 0;
  settings::kPhaseAngles.get(kMaxPhases, 1, n, phases, ierr);
  // A failed read counts as no angles, and the clamp keeps the count within the array for the loop
  // below.
  if (ierr < 0) n = 0;
  n = std::clamp(n, 0, kMaxPhases);
  // AcceptDefaults uses this count to decide whether there is a stored list to remove.
  State().phaseCount = n;
  for (int i = 0; i < n; ++i) phases[static_cast<std::size_t>(i)] *= kSingleDegreesPerRadian;
  int32_t put = 0;
  int xs = 0;
  if (n > 0) {
    XSPRVC("Phi", phases, n, put, xs);
  } else {
    // With no angles the field is put as undefined instead of as a list of length zero.
    XSPUND("Phi", xs);
  }
}

void AcceptDefaults() {
  StoreRealItem("MFac", settings::kMaterialFactor);
  float g = settings::kGravity.exists() ? KeyReal(settings::kGravity) : 0.0f;
  if (GetReal("Gra", g)) KvStoreReal(settings::kGravity, g);
  float angle = 0.0f;
  if (GetReal("Ang", angle)) KvStoreReal(settings::kBraceTolerance, angle * kSinglePi / 180.0f);

  FatigueConstantsState& s = State();
  // The old list goes before the new one is read, so an accept with an empty list leaves the model
  // without these angles and the count at 0.
  if (s.phaseCount > 0) settings::kPhaseAngles.remove();
  s.phaseCount = 0;
  std::array<float, kMaxPhases> phases{};
  int32_t got = 0;
  int xs = 0;
  XSGRVC("Phi", phases, kMaxPhases, got, xs);
  // Status -3 is accepted like 0, provided at least one angle came back.
  if ((xs != 0 && xs != -3) || got < 1) return;
  const int n = std::min<int>(got, kMaxPhases);
  std::vector<float> sorted(phases.begin(), phases.begin() + n);
  std::sort(sorted.begin(), sorted.end());
  // Angles within 0.01 degrees of the one before them in the sorted list are
  // the same angle.
  std::vector<float> kept{sorted.front()};
  for (int i = 1; i < n; ++i) {
    const float v = sorted[static_cast<std::size_t>(i)];
    // The comparison is with the neighbour, not with the last angle kept: 0, 0.008, 0.016 and 30
    // keep only 0 and 30, because 0.016 is within 0.01 of 0.008. It relies on the sort above.
    if (v - sorted[static_cast<std::size_t>(i - 1)] > 0.01f) kept.push_back(v);
  }
  // The conversion to radians comes after the comparison, whose tolerance is in degrees.
  for (float& v : kept) v *= kSingleRadiansPerDegree;
  int ierr = 0;
  settings::kPhaseAngles.put(static_cast<int>(kept.size()), kept, 1, ierr);
  s.phaseCount = static_cast<int>(kept.size());
}

void PrefillShell() {
  PutReal("SFat", KeyReal(settings::kFatigueLife));
  PutReal("SFailCr", KeyReal(settings::kDamageFailureCriterion));
  PutReal("SFatExp", KeyReal(settings::kFatigueExposure));
  Chars<16> curve;
  settings::kDefaultSnCurve.get(curve.span());
  PutText("SDSN", curve.view());
  int32_t levels = 0;
  settings::kExceedenceLevels.get(levels);
  // The dump dialog shares this key but shows it less one: a held 7 appears as 7 here and as 6
  // there.
  PutInt("SExPLev", levels);
  Chars<8> run;
  settings::kAccumulateFatigueRun.get(run.span());
  PutText("SFatAcc", run.view());
  PutReal("SFatSF", KeyReal(settings::kDefaultFatigueSf));
  PutReal("SFPDUni", KeyReal(settings::kGlobalFpd));
  std::array<float, 24> scf{};
  int n = 0, ierr = 0;
  settings::kShellScf.get(24, 1, n, scf, ierr);
  constexpr std::array<std::string_view, 5> kFactors{"Kg", "Kw", "Kte", "Kta", "Kn"};
  // Slot 0 holds the product of the factors and is not shown, hence k + 1. Reading the first group
  // of six is enough, since AcceptShell writes all four groups alike.
  for (std::size_t k = 0; k < kFactors.size(); ++k) PutReal(kFactors[k], scf[k + 1]);
  PutReal("UniLF", KeyReal(settings::kUnitLenFactor));
  PutReal("StrFac", KeyReal(settings::kStressScalingFactor));
}

// The run named NAME (right-adjusted) must be a fatigue run; false, with
// the message, when it is not, and the key is then "NONE".
bool AccumulateRunValid(std::string_view name) {
  const YxField nam = YxResolve("RUN.NAM");
  int saved = 0, st = 0;
  RSCURD(saved);
  // Run records are looked up in directory 2, so the caller's directory is remembered and made
  // current again before any message or return.
  RSSELD(2, st);
  const int iarec = nam.ok ? YxFindKey(nam, name, 8) : JNOADR;
  Chars<16> type;
  // The type stays blank when there is no record; the missing record is reported first, so a blank
  // type is not mistaken for the reason.
  if (iarec != JNOADR) {
    const YxField typ = YxResolve("RUN.TYP");
    int n = 16;
    if (typ.ok) QBFC1(JGET, typ.tab, iarec, typ.fld, type.span(), n);
  }
  if (saved > 0) RSSELD(saved, st);
  const std::string_view shown = Stripped(name);
  if (iarec == JNOADR) {
    MSGPUT(" ");
    MSGPUT("The Run Name:");
    MSGADD(1, shown);
    MSGADD(1, "you have defined to be added to the");
    MSGADD(1, "total accumulated fatigue, does not");
    MSGADD(1, "exist. Accumulate fatigue run is");
    MSGADD(1, "reset to NONE.  Please try again.");
    MSGPUT(" ");
    MSGUSE(1);
  } else if (type.trimmed() != "FATIGUE") {
    MSGPUT(" ");
    MSGPUT("The Run Name:");
    MSGADD(1, shown);
    MSGADD(1, "you have defined to be added to the");
    MSGADD(1, "total accumulated fatigue, is a");
    MSGADD(1, type.trimmed());
    MSGADD(1, "run, not a FATIGUE run. Accumulate");
    MSGADD(1, "fatigue run is reset to NONE.");
    MSGADD(1, "Please try again.");
    MSGPUT(" ");
    MSGUSE(1);
  } else {
    return true;
  }
  // Both refusals end here, so the key no longer names the run it held before.
  KvStoreText(settings::kAccumulateFatigueRun, "NONE");
  return false;
}

void AcceptShell(int& STATUS) {
  // These values are stored before the run and the S-N curve are checked, so they stay changed
  // even when the accept is refused further down.
  StoreRealItem("SFat", settings::kFatigueLife);
  StoreRealItem("SFailCr", settings::kDamageFailureCriterion);
  StoreRealItem("SFatExp", settings::kFatigueExposure);
  StoreRealItem("SFatSF", settings::kDefaultFatigueSf);
  StoreRealItem("SFPDUni", settings::kGlobalFpd);
  int32_t levels = 0;
  int xs = 0;
  XSGINT("SExPLev", levels, xs);
  if (xs == 0) KvStoreInt(settings::kExceedenceLevels, levels);

  // The run whose damage is added to the accumulated fatigue.
  Chars<8> run;
  XSGTXT("SFatAcc", run.span(), xs);
  // A name that cannot be read is treated as blank, which means "NONE" below.
  if (xs != 0 && xs != -4) run = "";
  const std::string_view core = Stripped(run.view());
  // Pads on the left to the 8 characters the run lookup compares: "RUN1" becomes four blanks and
  // "RUN1". A longer name is cut to its first 8.
  Chars<8> right(std::string(8 - std::min<std::size_t>(8, core.size()), ' ') + std::string(core.substr(0, 8)));
  std::string accumulate;
  if (core.empty() || core == "NONE") {
    accumulate = "NONE";
  } else if (core == "Userspec" || core == "USERSPEC") {
    // This word stands for no single run, so it is stored without a lookup.
    accumulate = std::string(core);
  } else {
    // On refusal the helper has already reported the reason and set the key to "NONE"; the S-N
    // curve and the factors below are then left alone.
    if (!AccumulateRunValid(right.view())) {
      STATUS = 1;
      return;
    }
    accumulate = std::string(right.view());
  }
  KvStoreText(settings::kAccumulateFatigueRun, accumulate);

  // The default S-N curve must exist and must not be deleted.
  Chars<16> curve;
  XSGTXT("SDSN", curve.span(), xs);
  // "$NONE" stands in for a missing name and goes through the same lookup as a typed one.
  if ((xs != 0 && xs != -4) || curve.trimmed().empty()) curve = "$NONE";
  // These two names end in a small b and the comparison is exact, so the all-capital form is
  // changed to the stored spelling before the lookup.
  if (curve.trimmed() == "YTXCIIIB") curve = "YTXCIIIb";
  if (curve.trimmed() == "YTXC-IB") curve = "YTXC-Ib";
  int iddir = 0, iarec = JNOADR, found = 0, saved = 0, st = 0;
  RSCURD(saved);
  // The curves are looked up in directory 1, the common data; the former directory is restored
  // before the result is tested, so the refusal below also leaves it current.
  RSSELD(1, st);
  KVCADR("SNC", curve.view(), iddir, iarec, found);
  if (saved > 0) RSSELD(saved, st);
  if (found != 0) {
    const std::string_view shown = Stripped(curve.view());
    Chars<8> first(shown.substr(0, std::min<std::size_t>(8, shown.size())));
    MSGPUT("SN curve");
    MSGADD(1, first.trimmed());
    MSGADD(1, found == -1 ? "has been deleted." : "does not exist.");
    MSGUSE(1);
    STATUS = 1;
    return;
  }
  Chars<16> previous;
  // The old name must be read before the store below, or the comparison would find no change.
  settings::kDefaultSnCurve.get(previous.span());
  KvStoreText(settings::kDefaultSnCurve, curve.view());
  if (previous.view() != curve.view()) {
    MSGPUT("Default SN curve set to:");
    MSGADD(1, curve.trimmed());
    MSGUSE(0);
  }

  // Every element gets a new check-position record with the new default
  // curve and safety factor: earlier S-N curve assignments give way, and
  // the user is told so.
  int posa = 0;
  // This comes after both the curve and the safety factor have been stored, as the new records
  // take their values from them. It runs on every accept that gets this far, even when the curve
  // is the same as before.
  KVPOSA(posa);
  if (posa == 0) {
    MSGPUT("WARNING - The check positions of all elements have been reset to");
    MSGPUT("the default SN curve");
    MSGADD(1, curve.trimmed());
    MSGADD(1, "and the default fatigue safety factor:");
    MSGPUT("SN curves assigned to elements before have been replaced.");
    MSGUSE(0);
  } else {
    MSGPUT("KVSDEF: the check positions of the elements could not be reset, status");
    MSGADI(1, posa);
    MSGUSE(2);
  }

  std::array<float, 5> k{};
  constexpr std::array<std::string_view, 5> kFactors{"Kg", "Kw", "Kte", "Kta", "Kn"};
  float product = 1.0f;
  for (std::size_t i = 0; i < kFactors.size(); ++i) {
    float v = 0.0f;
    // A factor that is unreadable, zero or negative counts as 1 and so leaves the product as it
    // is.
    if (!GetReal(kFactors[i], v) || v <= 0.0f) v = 1.0f;
    k[i] = v;
    product *= v;
  }
  std::array<float, 24> scf{};
  for (std::size_t g = 0; g < 4; ++g) {
    // Each group of six starts with the product, at slots 0, 6, 12 and 18, followed by the five
    // factors. With Kg 1.2, Kw 1.5 and the rest 1, a group is 1.8, 1.2, 1.5, 1, 1, 1.
    scf[6 * g] = product;
    for (std::size_t i = 0; i < 5; ++i) scf[6 * g + 1 + i] = k[i];
  }
  int ierr = 0;
  settings::kShellScf.put(24, scf, 1, ierr);
  StoreRealItem("UniLF", settings::kUnitLenFactor);
  float factor = 0.0f;
  if (GetReal("StrFac", factor)) KvStoreReal(settings::kStressScalingFactor, factor);
}

void PrefillPresentation() {
  int32_t pha = 0, com = 0;
  settings::kStressTablePha.get(pha);
  settings::kStressTableCom.get(com);
  int xs = 0;
  // Zero is the first choice of each pair, and any other held value shows the second.
  XSPALT("PhaAng", pha == 0 ? "Max" : "All", xs);
  XSPALT("Comp", com == 0 ? "Hotspot" : "Section", xs);
}

void AcceptPresentation() {
  Chars<16> word;
  int xs = 0;
  XSGALT("PhaAng", word.span(), xs);
  // A word other than the two expected leaves the key as it was.
  if (xs == 0 && word.trimmed() == "Max") KvStoreInt(settings::kStressTablePha, 0);
  if (xs == 0 && word.trimmed() == "All") KvStoreInt(settings::kStressTablePha, 1);
  word = "";
  XSGALT("Comp", word.span(), xs);
  if (xs == 0 && word.trimmed() == "Hotspot") KvStoreInt(settings::kStressTableCom, 0);
  if (xs == 0 && word.trimmed() == "Section") KvStoreInt(settings::kStressTableCom, 1);
}

// Shows the chosen units in the message area and stores nothing; KVSDEF returns with STATUS still
// 0.
void ReportUnits(std::string_view ACTION) {
  constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kUnits{
      {{"Length", "Length unit      :"}, {"Force", "Force unit       :"}, {"Temp", "Temperature unit :"}}};
  for (const auto& [ident, label] : kUnits) {
    Chars<16> value;
    int xs = 0;
    XSGALT(ident, value.span(), xs);
    MSGPUT(label);
    MSGADD(2, value.trimmed());
    MSGUSE(0);
  }
  MSGPUT("Callback to S/R KVSDEF is not implemented.");
  MSGPUT("Action code :");
  MSGADD(1, PaddedTrim(ACTION));
  MSGUSE(5);
}

}  // namespace

void ResetFatigueConstantsState() { ModuleState<FatigueConstantsState, Lifetime::Model, ResetLayer::Session>::Reset(); }

void KVSDEF(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  KvModelCheck(STATUS);
  if (STATUS != 0) return;
  const std::string_view code = ActionText(ACTION);
  if (code == "Def+Def+Upd") {
    PrefillDefaults();
  } else if (code == "Def+Def+Acc") {
    AcceptDefaults();
  } else if (code == "Def+Shl+Fat+Upd") {
    PrefillShell();
  } else if (code == "Def+Shl+Fat+Acc") {
    AcceptShell(STATUS);
  } else if (code == "Def+Pre+Str+Upd") {
    PrefillPresentation();
  } else if (code == "Def+Pre+Str+Acc") {
    AcceptPresentation();
  } else if (code == "Def+Pri+Acc") {
    // Accepted: nothing to store.
  } else if (code == "Def+Uni+Acc") {
    ReportUnits(ACTION);
  } else if (code == "Def+Pfi+Upd" || code == "Def+Pfi+Acc") {
    // Unlike the other actions, this pair works on the run settings instead of the keyed store, so
    // only here must they be ready.
    if (!KvRunSettingsReady("KVSDEF")) {
      STATUS = 1;
      return;
    }
    int xs = 0;
    if (code == "Def+Pfi+Upd") {
      // On is put as -1, whose lowest bit is set, and that bit is the one the accept tests.
      XSPLOG("Pfi", RsLog(runlog::kPfi) ? -1 : 0, xs);
    } else {
      int32_t v = 0;
      XSGLOG("Pfi", v, xs);
      if (xs == 0) RsLog(runlog::kPfi) = (v & 1) != 0;
    }
  } else {
    MSGPUT("Callback to S/R KVSDEF is illegal.");
    MSGPUT("Action code :");
    MSGADD(1, PaddedTrim(ACTION));
    MSGUSE(5);
    STATUS = 1;
  }
}

}  // namespace korvel
