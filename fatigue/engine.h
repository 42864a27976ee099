// The fatigue engine's module state: the run areas, the wave-environment
// counts and direction arrays of the run being set up, the state the RUN
// FATIGUE-CHECK callback keeps between calls, the field identifiers it
// resolves by name (valid for the open model only) and the save work
// array. One context, reached through FatigueState(), cleared by the reset
// registry and, for what belongs to a model, whenever a model is started.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "fatigue/runareas.h"
#include "fatigue/runsettings.h"
#include "frame/fields.h"

namespace korvel {

// The status of a run step that cannot be carried out (KVFATC without the
// computation it needs): the run then stops as refused. Any other non-zero
// status is a failure the step has reported.
inline constexpr int kStepNotAvailable = -1000;
// The status of a check the user interrupted (the interrupt key): the run
// then stops as refused, and nothing of it is kept.
inline constexpr int kStepInterrupted = -1001;
// The status of a check that left elements unchecked because their S-N
// curve cannot be used (reported): the run fails, and nothing of it is kept.
inline constexpr int kStepCurveRefused = -1002;
// Stand-ins that tests put in place of a step of the run, so that a test of
// the driver or of the element check runs without the step's real work (or
// with a failing one). The program never sets them: a step left nullptr runs
// the engine's own routine.
struct FatigueTestSteps {
  int (*waveEnvironment)() = nullptr;  // in place of KVGENV "PUT", report off
  int (*capacity)() = nullptr;         // in place of KVRCAP "pre" with KVRSIZ
  int (*elementCheck)() = nullptr;     // in place of KVFATC
  // In place of the stochastic computation of one element inside KVFATC
  // (KVSTOM's arguments).
  void (*stochastic)(int ITYP, std::string_view SNNAME, std::span<const float> SNPAR, std::span<const float> THFAC,
                     std::span<const float, 3> KFAC, int ISURF, std::span<int32_t> IPOS, std::span<float> LTDATA,
                     float& DMGSEA, float& CYCSEA, int& ISEA, int& IPSEA, int& STATUS) = nullptr;
};

struct FatigueEngineState {
  RunAreas areas;
  // The settings of the run going on, copied from the store at its start.
  RunSettingsCopy runSettings;

  // Counts of the run's wave environment (not saved with the run areas).
  int NFWDIR = 0, NWADIR = 0, NSEAST = 0, NSPCMB = 0, NFLGDR = 0;
  bool COSUSE = false, SPRUSE = false;
  // Angle (radians) and probability of each direction with probability,
  // in FWD order; sized for one more than the FWD count of the last check.
  std::vector<float> PDIRAN, PDIRPR;
  int directionCountAllocated = -1;
  // The spectrum codes of the run's spectrum combinations (first four
  // characters compared) and the run's list of spectrum-shape descriptions.
  std::vector<std::string> spectrumCodes;
  std::array<std::string, 5> spectrumShapes;
  std::string dampingMethod;

  // The RUN FATIGUE-CHECK callback between calls.
  int selectedElements = 0;          // "ELEMENTS SO FAR" at the last call
  bool elementCheck = true;          // kind of the last accepted check
  std::string lastRunCheck;          // RUN.CHK of the run named by "RUN NAME"
  std::string lastElementSelection;  // selection of the last element check

  // The save's work array, allocated on first use and kept.
  std::vector<int32_t> saveWork;

  // Field identifiers resolved by name, per directory and name.
  std::unordered_map<std::string, YxField> fields;

  // Set by tests only (see FatigueTestSteps).
  FatigueTestSteps testSteps;

  // The element check and the result records of a run.
  std::vector<int32_t> elementList;  // RUN.MEM of the run being checked
  int64_t workProduct = -1;          // NPT x NWADIR x NSEAST x NWFREQ at the last KVALL2
  bool fs1Tested = false;            // FS1 capacity tested in this program run
  bool pcsTested = false;            // PCS capacity tested in this program run

  // The long-term stress components of the run the lists loaded last.
  std::vector<std::string> runLongTermComponents;
};

FatigueEngineState& FatigueState();
// Back to the state at program start.
void ResetFatigueEngineState();

// The field NAME resolved in directory DIR (made current for the lookup;
// the caller's directory is current again afterwards). Kept once resolved;
// an unresolved name is tried again on the next call.
YxField FatigueField(int dir, std::string_view name);
// N characters of the text field NAME ("RUN.NAM" and the like, directory 2)
// of record IAREC; blanks when the field or the record is not there.
std::string FatigueFieldText(std::string_view name, int iarec, int n);

// Numbers of HOT records and of those whose HOT.STA is "ACTIVE"; ALL is -1
// when the hot-spot fields do not resolve. The caller's directory is current
// again afterwards.
void FatigueCountHotSpots(int& all, int& active);

// Start values of the run areas: the built-in defaults and the session's
// start-up settings (units, program texts, page sizes, long-term defaults).
void KvRunAreasStart();

// Installs the engine's session hooks and its callback registration.
void KvInstallFatigueEngine();

// Registers the engine's command callbacks by name (KVRUNC).
void KvRegisterFatigueCallbacks();

}  // namespace korvel
