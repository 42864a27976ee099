// DEFINE of the fatigue-results dump: which intermediate results the next
// fatigue runs write to the dump file, and the names of the dump file and
// the probability-of-exceedance file. The dialog shows only the options of
// the current fatigue check type.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "foundation/callbyname/action.h"
#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "session/define.h"
#include "session/define_internal.h"
#include "session/modelcheck.h"
#include "session/run_positions.h"
#include "session/run_settings.h"
#include "ui/xs.h"

namespace korvel {
namespace {

constexpr int kNameLength = 69;

struct DumpState {
  // Level counts that an accept uses when it reads none: the exceedance
  // levels shown by the last prefill (-1 before any), the stress levels
  // last read.
  int exceedanceLevels = -1;
  // At its starting value of 0 this adds nothing to the maximum in Accept, where it counts as 0 +
  // 1.
  int stressLevels = 0;
};

DumpState& State() { return ModuleState<DumpState, Lifetime::Model, ResetLayer::Session>::Get(); }

struct Toggle {
  std::string_view ident;
  int position;
  bool inDumpTest;  // a set toggle turns the dump on
};

// The toggles and their settings; "DefWblPar" first.
constexpr std::array<Toggle, 12> kToggles{{{"DefWblPar", runlog::kDumpSelection1, true},
                                           {"DefHSTF", 65, true},
                                           {"DefMRS", 66, true},
                                           {"DefDamSea", 67, true},
                                           {"DefDamHot", 68, true},
                                           {"DefDamDir", 69, true},
                                           {"DefHSR", 70, true},
                                           {"DefDamD", 71, true},
                                           {"DefDamH", 72, true},
                                           {"DefSRD", 73, true},
                                           {"DefTimDam", runlog::kDumpTimeDamage, false},
                                           {"DefTimStr", runlog::kDumpTimeStress, false}}};

// A choice that cannot be read comes back empty, so a comparison with "On" or "New" fails; XS
// tells a caller that must distinguish this from another choice.
std::string Alternative(std::string_view ident, int& xs) {
  Chars<16> text;
  XSGALT(ident, text.span(), xs);
  return xs == 0 ? std::string(text.trimmed()) : std::string();
}

// The key's text without trailing blanks.
std::string KeyText(const settings::TextSetting& key) {
  Chars<72> text;
  key.get(text.span());
  return std::string(text.trimmed());
}

// PREFIX, NAME and "." with EXT, each without its trailing blanks.
std::string Joined(std::string_view prefix, std::string_view name, std::string_view ext) {
  // A blank prefix vanishes: " ", "runDmp" and "txt" give "runDmp.txt".
  std::string t(PaddedTrim(prefix));
  t += PaddedTrim(name);
  t += ".";
  t += PaddedTrim(ext);
  return t;
}

void Prefill(int& STATUS) {
  const std::string check = KeyText(settings::kFatigueCheck);
  const bool stochastic = check == "STOCHASTIC", deterministic = check == "DETERMINISTIC",
             timeHistory = check == "TIME HISTORY";
  // All three names are sent each time, the ones that do not apply as cleared, so that a change of
  // check type does not leave the options of the former type showing.
  for (const auto& [name, on] : {std::pair<std::string_view, bool>{"StocFatigue", stochastic},
                                 {"DetFatigue", deterministic},
                                 {"TimFatigue", timeHistory}}) {
    KvAppFlag(name, on);
    KvAppState(name, on);
  }
  int xs = 0;
  if (stochastic) {
    // The choices are read back from the dialog itself, not from the run settings; one that cannot
    // be read is put as "Off" below.
    const std::string probability = Alternative("DefProExc", xs);
    const std::string stress = Alternative("DefStrRan", xs);
    int32_t levels = 0;
    settings::kExceedenceLevels.get(levels);
    // The key holds the number of levels plus one.
    State().exceedanceLevels = levels - 1;
    // Both level fields start from the same key: a held 7 is shown as 6 in each.
    XSPINT("DefExcLev", levels - 1, xs);
    XSPINT("DefStrLev", levels - 1, xs);
    XSPALT("DefProExc", probability == "On" ? "On" : "Off", xs);
    XSPALT("DefStrRan", stress == "On" ? "On" : "Off", xs);
    KvAppFlag("DefDmpWbl", probability == "On" || stress == "On");
  }
  const std::string name = KeyText(settings::kDmpFilName);
  // Takes off the three letters "Dmp" that Accept appends: "runDmp" is shown as "run". Without
  // this, each prefill and accept would lengthen the name by another "Dmp". A name of fewer than
  // three characters is shown empty.
  XSPTXT("DefDumpNam", name.substr(0, name.size() >= 3 ? name.size() - 3 : 0), xs);
  XSPALT("DefDmpFil", RsLog(runlog::kDumpNewFile) ? "New" : "Old", xs);
  if (xs < 0) {
    KvWendixError("KVDUMP", xs);
    STATUS = 1;
  }
}

void Accept(int& STATUS) {
  DumpState& s = State();
  Chars<kNameLength> base;
  int xs = 0;
  XSGTXT("DefDumpNam", base.span(), xs);
  // Status -4 carries on with the text in the buffer; other negative values end the accept before
  // anything is stored.
  if (xs < 0 && xs != -4) {
    KvWendixError("KVDUMP", xs);
    STATUS = 1;
    return;
  }
  // One typed name serves both files: "run" becomes "runDmp" and "runPex".
  const std::string dump = std::string(base.trimmed()) + "Dmp", exceedance = std::string(base.trimmed()) + "Pex";
  const std::string dumpExt = KeyText(settings::kDmpFilExt), pexExt = KeyText(settings::kPexFilExt);
  KvStoreText(settings::kDmpFilPrfx, " ");
  KvStoreText(settings::kPexFilPrfx, " ");
  KvStoreText(settings::kDmpFilName, dump);
  KvStoreText(settings::kPexFilName, exceedance);
  KvStoreText(settings::kDmpFilExt, dumpExt);
  KvStoreText(settings::kPexFilExt, pexExt);
  // The run areas get the full file names, while the keys above keep prefix, name and extension
  // apart.
  RsSetText(runtxt::kDumpFile, Joined(" ", dump, dumpExt));
  RsSetText(runtxt::kExceedanceFile, Joined(" ", exceedance, pexExt));

  int st = 0;
  const std::string file = Alternative("DefDmpFil", st);
  // If the choice cannot be read, the earlier New or Old setting stays.
  if (st == 0) RsLog(runlog::kDumpNewFile) = file == "New";

  // Both are cleared first, so an option stays on only if the dialog answers "On" now.
  RsLog(runlog::kDumpProExc) = false;
  RsLog(runlog::kDumpStrRan) = false;
  int status = 0;
  int32_t levels = 0;
  if (Alternative("DefProExc", st) == "On") {
    RsLog(runlog::kDumpProExc) = true;
    XSGINT("DefExcLev", levels, status);
    if (status == 0) s.exceedanceLevels = levels;
  }
  // The stress levels are not read after a failed read of the exceedance levels, because that
  // would overwrite the status tested below.
  if (status >= 0 && Alternative("DefStrRan", st) == "On") {
    RsLog(runlog::kDumpStrRan) = true;
    XSGINT("DefStrLev", levels, status);
    if (status == 0) s.stressLevels = levels;
  }
  if (status < 0) {
    KvWendixError("KVDUMP", status);
    STATUS = 1;
    return;
  }
  // Without a prefill the exceedance levels are those the key holds.
  if (s.exceedanceLevels < 0) {
    int32_t held = 1;
    settings::kExceedenceLevels.get(held);
    s.exceedanceLevels = held - 1;
  }
  // The key holds levels plus one, and a single number serves both curves, so the larger wins: 6
  // exceedance and 9 stress levels store 10, which the next prefill shows as 9 in both fields.
  const int32_t stored = std::max(s.exceedanceLevels + 1, s.stressLevels + 1);
  KvStoreInt(settings::kExceedenceLevels, stored);
  RsInt(runint::kDumpExceedanceLevels) = stored;

  for (const Toggle& t : kToggles) {
    int32_t v = 0;
    int ts = 0;
    XSGLOG(t.ident, v, ts);
    if (ts < 0) {
      KvWendixError("KVDUMP", ts);
      STATUS = 1;
      return;
    }
    // A toggle the dialog does not show for this check type is off.
    RsLog(t.position) = ts == 0 && (v & 1) != 0;
  }
  // The "DefWblPar" toggle has no meaning without one of the two curves. This must follow the
  // loop, which has just set the same position from the dialog.
  if (!RsLog(runlog::kDumpProExc) && !RsLog(runlog::kDumpStrRan)) RsLog(runlog::kDumpSelection1) = false;

  bool any = RsLog(runlog::kDumpStrRan);
  // The two time-history toggles are stored but do not turn the dump on by themselves.
  for (const Toggle& t : kToggles) any = any || (t.inDumpTest && RsLog(t.position));
  if (any) {
    RsLog(runlog::kDumpAny) = true;
    // Unlike kDumpAny, this is not cleared in the other branch, so it stays set after a later
    // accept without options.
    RsLog(runlog::kDumpRequested) = true;
  } else {
    RsLog(runlog::kDumpAny) = false;
  }
}

}  // namespace

void ResetDumpState() { ModuleState<DumpState, Lifetime::Model, ResetLayer::Session>::Reset(); }

void KVDUMP(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  KvModelCheck(STATUS);
  if (STATUS != 0) return;
  const std::string_view code = ActionText(ACTION);
  if (code != "Def+Dmp+Upd" && code != "Def+Dmp+Acc") {
    MSGPUT("Callback to KVDUMP is illegal. Action code:");
    MSGPUT(code);
    MSGUSE(3);
    STATUS = 1;
    return;
  }
  // Both actions read or write the run settings, so these must be ready before either starts.
  if (!KvRunSettingsReady("KVDUMP")) {
    STATUS = 1;
    return;
  }
  if (code == "Def+Dmp+Upd") {
    Prefill(STATUS);
  } else {
    Accept(STATUS);
  }
}

}  // namespace korvel
