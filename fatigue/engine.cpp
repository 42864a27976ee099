// The fatigue engine's context, its reset, and what the engine does when a
// model is started, a superelement is transferred and the session ends.
#include "fatigue/engine.h"

#include "fatigue/listhooks.h"
#include "fatigue/resultdirs.h"
#include "fatigue/runcmd.h"
#include "fatigue/waveenv.h"
#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "session/engine_hooks.h"
#include "session/kvsession.h"
#include "session/run_positions.h"
#include "ui/callbacks.h"

namespace korvel {
namespace {

// Restores the run areas of the last RUN record in table order, which
// becomes the current run; NAME is its stored (right-adjusted) name. False
// when the model has no run.
bool RestoreLastRun(Chars<8>& name) {
  // Gives false without touching the run areas when RUN.NAM does not resolve or no record is
  // found, so the start values set by KvRunAreasStart then stay in force.
  const YxField nam = FatigueField(2, "RUN.NAM");
  if (!nam.ok) return false;
  int saved = 0, st = 0;
  RSCURD(saved);
  RSSELD(2, st);
  int last = JNOADR;
  // JNOADR stands outside the table, so one step back from it lands on the last record.
  if (st == 0) QBADAD(nam.tab, JALLPV, last);
  if (saved > 0) RSSELD(saved, st);
  if (last < 1) return false;
  KVRESV("GET", last);
  RunAreas& a = FatigueState().areas;
  RSSELD(2, st);
  int n = 8;
  QBFC1(JGET, nam.tab, last, nam.fld, name.span(), n);
  if (saved > 0) RSSELD(saved, st);
  // Set after KVRESV, so the record number and name found here stand whatever the restored areas
  // hold.
  a.I(runint::kRunRecord) = last;
  a.SetText(runtxt::kRunName, name.view());
  return true;
}

// The order matters: field identifiers belong to one model and are dropped before anything is
// resolved, and the start values go in before RestoreLastRun, which would otherwise have its
// result overwritten.
void ModelStarted(bool oldModel, int superelementDir) {
  FatigueEngineState& s = FatigueState();
  s.fields.clear();
  KvRunAreasStart();
  if (oldModel && superelementDir > 0) {
    KvOpenResultDirectories("OLD", superelementDir);
    Chars<8> name;
    if (RestoreLastRun(name)) {
      // The wave environment of the restored run, built without storing it,
      // for the prints and displays of its results. A model whose wave data
      // cannot make one still opens; the message says why.
      int status = 0;
      KVGENV("NON", false, KvWaveEnvRunFor(name), status);
    }
  }
}

// Field identifiers resolved so far are dropped here too, but the run areas keep their values.
void SuperelementTransferred(int dir) {
  FatigueState().fields.clear();
  KvOpenResultDirectories("NEW", dir);
}

// Stores the areas under the current run, the counterpart of the "GET" in RestoreLastRun. Without
// a current run nothing is written.
void NormalExit() {
  const int current = FatigueState().areas.I(runint::kRunRecord);
  if (current > 0) KVRESV("PUT", current);
}

}  // namespace

FatigueEngineState& FatigueState() {
  return ModuleState<FatigueEngineState, Lifetime::Model, ResetLayer::Session>::Get();
}

void ResetFatigueEngineState() { ModuleState<FatigueEngineState, Lifetime::Model, ResetLayer::Session>::Reset(); }

YxField FatigueField(int dir, std::string_view name) {
  FatigueEngineState& s = FatigueState();
  // The directory is part of the key, as the same name may resolve differently elsewhere:
  // directory 2 and RUN.NAM give "2:RUN.NAM".
  const std::string key = std::to_string(dir) + ":" + std::string(name);
  if (auto it = s.fields.find(key); it != s.fields.end()) return it->second;
  int saved = 0, st = 0;
  RSCURD(saved);
  // When dir is already current no selection is made and st stays 0, so the lookup goes ahead.
  if (saved != dir) RSSELD(dir, st);
  YxField f;
  if (st == 0) f = YxResolve(name);
  if (saved != dir && saved > 0) RSSELD(saved, st);
  if (f.ok) s.fields.emplace(key, f);
  return f;
}

std::string FatigueFieldText(std::string_view name, int iarec, int n) {
  const YxField f = FatigueField(2, name);
  std::string t(static_cast<std::size_t>(n), ' ');
  // FatigueField has already put the caller's directory back, so directory 2 is current for this
  // read only if the caller selected it.
  if (f.ok && iarec > 0) {
    int len = n;
    QBFC1(JGET, f.tab, iarec, f.fld, std::span<char>(t), len);
  }
  return t;
}

void FatigueCountHotSpots(int& all, int& active) {
  // The count also stays -1 when directory 2 cannot be selected, which keeps that case apart from
  // a table with 0 records.
  all = -1;
  active = 0;
  const YxField nme = FatigueField(2, "HOT.NME"), sta = FatigueField(2, "HOT.STA");
  if (!nme.ok || !sta.ok) return;
  int saved = 0, st = 0;
  RSCURD(saved);
  RSSELD(2, st);
  if (st == 0) {
    QBNREC(nme.tab, all);
    // The walk starts at JNOADR and ends when the next record is JNOADR again, so an empty table
    // ends it at once. Three records with ACTIVE, INACTIVE and ACTIVE give all 3 and active 2.
    for (int iarec = JNOADR;;) {
      QBADAD(nme.tab, JALLNX, iarec);
      if (iarec == JNOADR) break;
      Chars<12> status;
      int n = 12;
      QBFC1(JGET, sta.tab, iarec, sta.fld, status.span(), n);
      if (status == "ACTIVE") ++active;
    }
  }
  if (saved > 0) RSSELD(saved, st);
}

void KvRunAreasStart() {
  RunAreas& a = FatigueState().areas;
  // Everything is reset first, so an area not named below has its RunAreas default and nothing of
  // an earlier model's run remains.
  a = RunAreas{};
  const KvRunArea& run = KvSession().run;
  a.I(runint::kVtfUnit) = run.vtfUnit1;
  a.I(runint::kVtfUnit2) = run.vtfUnit2;
  a.I(runint::kVtfDirection) = 1;
  a.I(runint::kLongTermUnit) = run.longTermUnit;
  a.I(runint::kStressRangeDumpUnit) = run.dumpUnit1;
  a.I(runint::kDumpUnit) = run.dumpUnit2;
  a.I(runint::kPageArea) = static_cast<int32_t>(run.pageArea);
  a.I(runint::kPageSize) = run.pageLength;
  a.I(runint::kProbabilityCount) = run.probabilityCount;
  a.I(runint::kReturnPeriodCount) = run.returnPeriodCount;
  for (int i = 0; i < 5; ++i) {
    a.I(runint::kProbabilityExponents + i) = run.probabilityExponents[i];
    a.R(runreal::kReturnPeriods + i) = run.returnPeriods[i];
  }
  a.I(runint::kLongTermComponents) = 1;
  a.I(runint::kLongTermComponents + 1) = 1;
  a.I(runint::kExceedanceLevels) = 10;
  int32_t value = 0;
  settings::kExceedenceLevels.get(value);
  a.I(runint::kDumpExceedanceLevels) = value;
  // Cleared again so that the exceedance level count cannot carry over into the print unit.
  value = 0;
  settings::kFilPrtUnit.get(value);
  a.I(runint::kPrintUnit) = value;
  a.R(runreal::kStaticScreening) = 0.5f;
  a.L(runlog::kNewModel) = run.newModel;
  a.L(runlog::kSaveResults) = run.tenthSwitch;
  // The session holds the two fit switches as numbers; any non-zero value turns the fit on.
  a.L(runlog::kProbabilityFit) = run.probabilityFit != 0;
  a.L(runlog::kReturnPeriodFit) = run.returnPeriodFit != 0;
  a.SetText(runtxt::kProgramName, run.programName);
  a.SetText(runtxt::kProgramVersion, run.version);
  a.SetText(runtxt::kProgramDate, run.date);
  a.SetText(runtxt::kProgramText, run.description);
  for (int c = 0; c < 10; ++c)
    a.SetText(runtxt::kStressComponentCodes + c, std::string_view(run.stressComponents[c], 3));
  a.SetText(runtxt::kRunKind, "ELEMENT");
  a.SetText(runtxt::kShellSide, "BOTH");
  // No run is current until one is restored or set up, and NormalExit relies on this to skip its
  // save.
  a.I(runint::kRunRecord) = JNOADR;
}

void KvRegisterFatigueCallbacks() { AIRGCB(1, Kind1Routine(KVRUNC), "KVRUNC"); }

void KvInstallFatigueEngine() {
  KvEngineHooks& h = KvEngine();
  h.registerCallbacks = KvRegisterFatigueCallbacks;
  h.modelStarted = ModelStarted;
  h.superelementTransferred = SuperelementTransferred;
  h.normalExit = NormalExit;
  // These four hooks look the state up at each call and return the address of the live area, so
  // callers can change the value as well as read it.
  h.runInt = [](int p) { return &FatigueState().areas.I(p); };
  h.runReal = [](int p) { return &FatigueState().areas.R(p); };
  h.runLogical = [](int p) { return &FatigueState().areas.L(p); };
  h.runText = [](int p) { return &FatigueState().areas.T(p); };
  KvInstallListHooks();
}

}  // namespace korvel
