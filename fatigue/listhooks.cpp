// What the session's dialog lists read of the fatigue engine: the wave
// environment, the long-term settings of the run areas and the current run.
// The session sits below the engine, so the engine installs these hooks
// when the program starts.
#include <algorithm>
#include <string>
#include <vector>

#include "fatigue/engine.h"
#include "fatigue/listhooks.h"
#include "fatigue/runareas.h"
#include "fatigue/runrecord.h"
#include "fatigue/slt.h"
#include "fatigue/waveenv.h"
#include "foundation/text/chars.h"
#include "session/listfill.h"
#include "session/run_positions.h"
#include "session/run_settings.h"
#include "session/transfer_loads.h"

namespace korvel {
namespace {

// Most defined long-term stress components (codes from runtxt::kLongTermCodes).
constexpr int kMaxLongTermComponents = 10;

RunAreas& Areas() { return FatigueState().areas; }

int BuildWaveEnvironment(std::string_view mode, bool report) {
  Chars<8> name;
  name = Areas().T(runtxt::kRunName);
  int status = 0;
  KVGENV(mode, report, KvWaveEnvRunFor(name), status);
  return status;
}

bool CurrentWaveEnvironment(KvListWaveEnvironment& env) {
  WaveEnvironment& e = WaveEnv();
  env.directionCount = &e.NFWDIR;
  env.angles = e.DIRRAD;
  env.probabilities = e.PRD;
  env.frequencyCount = &e.NWFREQ;
  env.frequencies = e.OMEGA;
  env.seaStateCount = e.NSEAST;
  env.seaDirections = e.KMW;
  // Every direction with probability refers to the same wave statistics:
  // each carries the same sea states, known by their number in it.
  env.perDirection = e.SAMSTA && e.NSEAST > 0;
  env.runDirections = e.NWADIR;
  env.currentDirection = Areas().I(runint::kVtfDirection);
  return true;
}

std::vector<int32_t> ProbabilityExponents() {
  RunAreas& a = Areas();
  const int n = std::clamp(a.I(runint::kProbabilityCount), 0, 5);
  std::vector<int32_t> v;
  for (int i = 0; i < n; ++i) v.push_back(a.I(runint::kProbabilityExponents + i));
  return v;
}

void SetProbabilityExponents(std::span<const int32_t> values) {
  RunAreas& a = Areas();
  const int n = static_cast<int>(std::min<std::size_t>(values.size(), 5));
  a.I(runint::kProbabilityCount) = n;
  for (int i = 0; i < 5; ++i) a.I(runint::kProbabilityExponents + i) = i < n ? values[static_cast<std::size_t>(i)] : 0;
}

std::vector<float> ReturnPeriods() {
  RunAreas& a = Areas();
  const int n = std::clamp(a.I(runint::kReturnPeriodCount), 0, 5);
  std::vector<float> v;
  for (int i = 0; i < n; ++i) v.push_back(a.R(runreal::kReturnPeriods + i));
  return v;
}

void SetReturnPeriods(std::span<const float> values) {
  RunAreas& a = Areas();
  const int n = static_cast<int>(std::min<std::size_t>(values.size(), 5));
  a.I(runint::kReturnPeriodCount) = n;
  for (int i = 0; i < 5; ++i) a.R(runreal::kReturnPeriods + i) = i < n ? values[static_cast<std::size_t>(i)] : 0.0f;
}

// The ten stress component codes, three characters each.
void SetLongTermInput(std::string_view codes) {
  for (int c = 0; c < 10; ++c) {
    const std::size_t at = static_cast<std::size_t>(3 * c);
    Areas().SetText(runtxt::kStressComponentCodes + c, at < codes.size() ? codes.substr(at, 3) : std::string_view{});
  }
}

std::vector<std::string> LongTermComponents() {
  RunAreas& a = Areas();
  const int n = std::clamp(a.I(runint::kLongTermComponents), 0, kMaxLongTermComponents);
  std::vector<std::string> v;
  for (int k = 0; k < n; ++k) v.push_back(a.T(runtxt::kLongTermCodes + k));
  return v;
}

// The long-term components of the run last loaded from its RUN record are
// kept beside the defined ones: listing a run must not change what the next
// run uses.
std::vector<std::string>& RunComponents() { return FatigueState().runLongTermComponents; }

void ApplyRunLongTerm(const KvRunLongTerm& run) {
  std::vector<std::string>& v = RunComponents();
  v.clear();
  const int n = std::clamp(run.components, 0, kMaxLongTermComponents);
  for (int k = 0; k < n; ++k) v.push_back(run.codes[static_cast<std::size_t>(k)]);
  // A run saved without a viewer-file component group still offers the
  // components it computed long-term results for, so that its long-term
  // response can be printed.
  if (v.empty()) v = KvStoredLongTermCodes(Areas().I(runint::kRunRecord));
}

std::string CurrentRunName() { return Areas().T(runtxt::kRunName); }

void SetCurrentRunName(std::string_view name) { Areas().SetText(runtxt::kRunName, name); }

bool LoadRun(std::string_view name, std::string& checkKind, int& hotspotEntries) {
  RunIdentification run;
  run.name = name;
  KVRREC("GET", run);
  RunAreas& a = Areas();
  if (a.I(runint::kRunRecord) <= 0) return false;
  checkKind = a.T(runtxt::kRunKind);
  hotspotEntries = a.I(runint::kHotSpotsInRun);
  return true;
}

}  // namespace

WaveEnvRun KvWaveEnvRunFor(const Chars<8>& name) {
  WaveEnvRun run;
  run.runName = name.view();
  // The frequency flags come from the load set read by FILE TRANSFER in this
  // session; a model reopened without a transfer keeps the defaults (one
  // frequency list shared by every direction).
  const KvWaveTables& loads = KvWaveRunArea();
  if (!loads.omega.empty()) {
    run.samfrq = loads.sameFrequencies;
    run.frqpar = loads.frequencyDiffers;
    if (loads.referenceDirection > 0) run.irefdr = loads.referenceDirection;
  }
  return run;
}

void KvInstallListHooks() {
  KvListHooks& h = KvListEngine();
  h.buildWaveEnvironment = BuildWaveEnvironment;
  h.waveEnvironment = CurrentWaveEnvironment;
  h.probabilityExponents = ProbabilityExponents;
  h.setProbabilityExponents = SetProbabilityExponents;
  h.returnPeriods = ReturnPeriods;
  h.setReturnPeriods = SetReturnPeriods;
  h.setLongTermInput = SetLongTermInput;
  h.longTermComponents = LongTermComponents;
  h.runLongTermComponents = [] { return RunComponents(); };
  h.staticStress = [] { return Areas().L(runlog::kStatic); };
  h.currentRunRecord = [] { return Areas().I(runint::kRunRecord); };
  h.applyRunLongTerm = ApplyRunLongTerm;
  h.currentRunName = CurrentRunName;
  h.setCurrentRunName = SetCurrentRunName;
  h.loadRun = LoadRun;
  // The long-term viewer-file flag, the transfer-function display's element
  // and its stress points belong to the viewer-file and display commands,
  // which are not in the program: their lists stay unfiltered or refused.
}

}  // namespace korvel
