// The main program's shared dialog lists: the list-filling callback KVCLST
// and the list builders behind it (run names, element and hot-spot
// attributes, stress components and points, wave directions, frequencies
// and sea states).
//
// Every builder writes at most its capacity NDIM (and never past the arrays
// it is given): values that do not fit are dropped and counted, and the
// drop is reported, so a list sized from stale counts loses entries
// visibly instead of overwriting memory.
//
// The run settings and the wave environment belong to the fatigue engine,
// a layer above the session: the lists reach them through KvListEngine(),
// which the engine installs at start-up. A list that needs a hook that is
// not installed is refused (STATUS 1, with a message once per run).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// ---- what the lists need of the fatigue engine ------------------------------

// The wave environment as the lists read it. The spans view the engine's
// arrays; the counts may be cut by a list that could not take all values
// (the frequency and direction counts, as the engine's own lists do).
struct KvListWaveEnvironment {
  int32_t* directionCount = nullptr;  // directions (FWD records)
  std::span<const float> angles;      // per direction, radians
  std::span<const float> probabilities;
  int32_t* frequencyCount = nullptr;  // angular frequencies
  std::span<const float> frequencies;
  int32_t seaStateCount = 0;               // sea states of the whole environment
  std::span<const int32_t> seaDirections;  // direction index of each sea state
  bool perDirection = false;               // sea states numbered within their direction
  int32_t runDirections = 0;               // directions carrying sea states in a run's environment
  int32_t currentDirection = 0;            // index of the current direction; 0 or less none
};

// The long-term settings of one stored run, as KVLRUN "GET" reads them from
// its RUN record for the engine's run settings.
struct KvRunLongTerm {
  int32_t components = 0;             // RUN.IRS(3)
  std::array<int32_t, 10> block{};    // RUN.IRS(p+1..p+10), p = RUN.IRS(4)
  std::vector<float> reals;           // RUN.RRS, 1-based values at [1..]
  std::vector<int32_t> logicals;      // RUN.LRS as stored (0 true, 1 false), at [1..]
  std::array<std::string, 10> codes;  // first three characters of RUN.TRS(69..78)
  std::array<int32_t, 4> sizes{};     // RUN.IRZ
};

// The transfer-function display's choice of element (for the component
// names).
struct KvStressDisplay {
  int32_t selectionState = 0;
  int32_t elementType = 0;
  bool fullSet = false;
};

struct KvListHooks {
  // Builds the wave environment (KVGENV): MODE "GET" the current run's,
  // "NON" the current wave definitions'. Returns its status; REPORT lets it
  // report. Null: the engine is not in the program.
  int (*buildWaveEnvironment)(std::string_view mode, bool report) = nullptr;
  // The environment as it stands; false when there is none to read.
  bool (*waveEnvironment)(KvListWaveEnvironment& env) = nullptr;
  // The probability exponents and return periods of the run settings.
  std::vector<int32_t> (*probabilityExponents)() = nullptr;
  void (*setProbabilityExponents)(std::span<const int32_t> values) = nullptr;
  std::vector<float> (*returnPeriods)() = nullptr;
  void (*setReturnPeriods)(std::span<const float> values) = nullptr;
  // The 30-character text of the long-term stress input codes.
  void (*setLongTermInput)(std::string_view codes) = nullptr;
  // The 3-character codes of the defined long-term stress components, and
  // those of the run that applyRunLongTerm loaded last (null: the defined
  // ones serve for both).
  std::vector<std::string> (*longTermComponents)() = nullptr;
  std::vector<std::string> (*runLongTermComponents)() = nullptr;
  // The static-stress flag and the long-term flag of the VTF output.
  bool (*staticStress)() = nullptr;
  bool (*longTermVtf)() = nullptr;
  // The RUN record of the current run (0 or less none), its name and the
  // load of its long-term settings.
  int (*currentRunRecord)() = nullptr;
  void (*applyRunLongTerm)(const KvRunLongTerm& run) = nullptr;
  // The current run's name (blank when none), setting it, and loading the
  // named run into the run settings (KVRREC "GET"): its check kind
  // ("ELEMENT" or "HOTSPOT") and its number of hot-spot entries.
  std::string (*currentRunName)() = nullptr;
  void (*setCurrentRunName)(std::string_view name) = nullptr;
  bool (*loadRun)(std::string_view name, std::string& checkKind, int& hotspotEntries) = nullptr;
  // The transfer-function display's element and its count of stress points.
  KvStressDisplay (*stressDisplay)() = nullptr;
  int (*stressPoints)() = nullptr;
};

// The one set of list hooks of the program.
KvListHooks& KvListEngine();

// ---- the callback ------------------------------------------------------------

// Fills the list named by ACTION ("<Ident>+Fil", or one of the update codes
// that refill the executed runs) into the data buffer under its Ident.
// STATUS 0 done or nothing to do; 1 no superelement, the data buffer
// refused a write or the engine is not in the program; 2 a work array
// could not be made.
void KVCLST(std::string_view ACTION, int& STATUS);

// ---- run names ---------------------------------------------------------------

// The names (8 characters, left-justified) of the runs of KIND, last stored
// first, into NAMES (NDIM texts of LTEXT characters). STATUS 0, 2 for a
// work array that cannot be made, or a database status.
void KVLRNC(std::string_view KIND, int NDIM, int& NOUT, std::span<char> NAMES, int LTEXT, int& STATUS);

// Asks for a refill of every list of runs (executed, element, hot-spot and
// saved runs): a routine that stores or deletes a run calls it, and the
// lists are filled again after the callback it runs in, so that a dialog
// opened next offers the runs the model holds now.
void KvRunListsChanged();

// The number of runs of KIND.
void KVLRNS(std::string_view KIND, int& NRUN, int& STATUS);

// OPTION "GET": the long-term settings of the current run into the run
// settings. STATUS -6 when its work array cannot be made, else unchanged.
void KVLRUN(std::string_view OPTION, int& STATUS);

// ---- element and hot-spot attributes -----------------------------------------

// One attribute list of the model into TEXTS (NDIM texts of LTEXT
// characters), RVAL or IVAL. NOUT is also the number of directions given
// to "WUS" and "WRS" in RVAL.
void KVLATC(std::string_view OPTION, int NDIM, int& NOUT, std::span<char> TEXTS, int LTEXT, std::span<float> RVAL,
            std::span<int32_t> IVAL, int& STATUS);

// As KVLATC for an element or hot-spot attribute list (not "WUS", "WRS")
// with room for NDIM texts of LTEXT characters and NDIM values, making only
// the NOUT entries delivered: TEXTS then holds NOUT texts, RVAL ("Thc") or
// IVAL ("Mat") NOUT values.
void KvAttributeList(std::string_view OPTION, int NDIM, int LTEXT, std::vector<char>& TEXTS, std::vector<float>& RVAL,
                     std::vector<int32_t>& IVAL, int& NOUT, int& STATUS);

// The number of entries KVLATC would give for OPTION.
void KVLATT(std::string_view OPTION, int& NOUT, int& STATUS);

// Whether KvAttributeCharge can stand for KvAttributeList's reads of
// OPTION ("Typ", "Mat", "Snc", "Thc") in the model directory now, and the
// accessor calls that list would count, counted without building it (for
// "Thc" also the results file's reading cursors left as its walk leaves
// them).
bool KvAttributeChargeable(std::string_view OPTION);
void KvAttributeCharge(std::string_view OPTION);

// For a first fill (FIRST) of the list the fill routine ROUTINE fills for
// ACTION that may wait until its values are first used: 1 when it may (the
// accessor calls the fill would count are counted now), 2 when the calls
// were counted but the list is to be filled now all the same (as a refill,
// counting nothing more), 0 when it is filled now as before.
int KvListFillMayWait(std::string_view ROUTINE, std::string_view ACTION, bool FIRST);

// While WAITED, the list being filled is one that waited after its first
// fill was counted: the results file's reading cursors are left as they
// are, as a session that filled it then reads nothing now.
void KvListFillWaited(bool WAITED);

// OPTION "Str": the stress-component names of the transfer-function
// display's element into TEXTS (MAXN texts of LTXT characters); N in: the
// count when the display has no element type, out: the count delivered.
// STATUS 0, or the number of names or characters cut.
void KVFTXT(std::string_view OPTION, int LTXT, int MAXN, int& N, std::span<char> TEXTS, int& STATUS);

// Writes "ElStrPnt", the stress-point numbers 1 to n of the display's
// element, or marks it undefined. STATUS 0.
void KVLSPT(int& STATUS);

// ---- wave environment ----------------------------------------------------------

// One list of the wave environment: "Wav", "WaU", "WaR" (degrees) and "Frq"
// into RVAL, "Sea" and "SeW" (sea-state numbers) into IVAL; NIGN the
// values that did not fit into NDIM.
void KVFENV(std::string_view OPTION, int NDIM, int& NOUT, std::span<float> RVAL, std::span<int32_t> IVAL, int& NIGN);

// Back to the state at program start (tests, another model).
void ResetListFillState();

}  // namespace korvel
