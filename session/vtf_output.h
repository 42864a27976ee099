// The viewer-file (VTF) output of fatigue results as the session keeps it:
// what DEFINE FATIGUE-RESULTS-VTF-FILE chose, and the two hooks through
// which the fatigue engine and the session reach the writer, which lives
// in a layer above them. The program installs the writer; until then each
// hook refuses with a message and a non-zero status, so nothing claims a
// file that was not written.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// The viewer-file output definition (kept for the model session).
struct KvVtfSettings {
  bool defined = false;         // a DEFINE was accepted with "Yes"
  bool elementResults = false;  // "Element Results"
  bool pointResults = false;    // "Element Fatigue Point Results"
  bool accumulated = false;     // "Accumulated Damage"
  bool partDamage = false, perDirection = false, perSeaState = false;
  bool longTerm = false;     // "Long Term Response"
  bool newFile = false;      // "New": a new file; else appended
  int code = 0;              // the parameter code
  float lifeLimit = 0;       // upper limit of printed lives; 0 none
  int direction = 0;         // part damage: the wave direction (its rank among those with probability)
  float directionAngle = 0;  // its angle in degrees
  int frequencyIndex = 0;    // principal stress: the wave frequency (index)
  float frequency = 0;       // its value
  int seaState = 0;          // part damage per sea state: its number (see KvVtfSeaState)
  std::string fileName;      // prefix, name, "." and extension joined
  std::string printRun;      // the run PRINT writes (blank: the run being executed)
  // Long-term response: by probability exponent (else by return period),
  // the level, the stress components and parameters asked for, the wave
  // direction (1 all, 1 + its rank among the directions with probability)
  // and its text, and the component being written.
  bool byProbability = true;
  float exponent = 0, period = 0;
  std::vector<std::string> components, parameters;
  int ltDirection = 1;
  std::string ltDirectionName = "All";
  std::string component;
};

// The long-term stress component TEXT in its stored form (one capital and
// two lower-case letters, "sp1" is "Sp1"); empty when it is none of the ten.
std::string KvVtfComponentName(std::string_view text);
// The parameter code of a long-term parameter name (upper-cased first);
// 0 when it is none of the eleven.
int KvVtfLongTermCode(std::string_view name);

// Whether the part-damage wave direction DEGREES names the environment's
// direction of RADIANS: its degrees rounded to 0.01 (below 0.001: 0)
// differ from DEGREES by less than 0.0001.
bool KvVtfDirectionMatches(float radians, float degrees);

// One write of PRINT FATIGUE-RESULTS-VTF-FILE: the run, for long-term
// response the stress component and parameter code (with their positions
// from 1), the running count of writes, whether it starts a new file (only
// the first, and only when "New" was chosen) and whether it is the last.
struct KvVtfWrite {
  std::string run, component;
  int code = 0, component_index = 1, parameter_index = 1, count = 0;
  bool newFile = false, last = false;
};
// The writes of the runs in turn; for long-term response (COMPONENTS not
// empty) one per component and parameter of each run.
std::vector<KvVtfWrite> KvVtfPrintWrites(const std::vector<std::string>& runs,
                                         const std::vector<std::string>& components,
                                         const std::vector<std::string>& parameters, bool newFile);

// The long-term values of the check points of the element just checked,
// made by the engine for the viewer file, and the point of the largest
// long-term maximum stress (1 to N). VALID until the writer takes them.
struct KvVtfLongTermPoints {
  bool valid = false;
  std::vector<float> values;
  int index = 1;
};
KvVtfLongTermPoints& KvVtfLongTermOfElement();

KvVtfSettings& KvVtf();
// Every setting cleared (DEFINE "No", a refused selection).
void KvVtfClear();

// The values of one checked element of a run that writes its viewer file
// as it goes: its record in MEM, internal element number, type, check-point
// kind and surface code, and per check point its number in the element's
// list, usage factor, stress cycles and thickness factor; its K-factors and
// the run's design life.
struct KvVtfElementValues {
  int32_t record = 0;
  int internal = 0, type = 0, surface = 0;
  std::string pointKind;
  std::vector<int> points;
  std::vector<float> usage, cycles, thickness;
  // Damage and stress cycles of each wave direction with probability,
  // DIRECTIONS of them for each check point in turn.
  int directions = 0;
  std::vector<float> damagePerDirection, cyclesPerDirection;
  // Damage and stress cycles of each sea state of all directions (SEASTATES
  // of them for each check point in turn); SHAREDSCATTER when every
  // direction has the same scatter diagram (then the sea state's number
  // counts within a direction and its damages are summed over them).
  int seaStates = 0;
  // The principal stress amplitude of each wave frequency and direction,
  // FREQUENCIES x DIRECTIONS for each check point (frequency-major).
  int frequencies = 0;
  std::vector<float> principalTf;
  bool sharedScatter = false;
  std::vector<float> damagePerSeaState, cyclesPerSeaState;
  std::array<float, 3> kFactors{};
  float designLife = 0;
};

// The result writer: ICASE the running number of writes, IMODE 0 a whole
// run from its stored results, 1 the start of a run that writes as it
// goes, 3 the end of such a run; IPOS and ISER the long-term indices; LAST
// set for the last write of a command. ISTAT 0 or the failure;
// kVtfWriteSkipped when a long-term write was passed over with its message
// (the run did not compute that stress component): nothing was written.
inline constexpr int kVtfWriteSkipped = -2;
using KvVtfResultWriter = void (*)(int ICASE, int IMODE, int IPOS, int ISER, bool LAST, int& ISTAT);
// The values of one element during a run that writes as it goes.
using KvVtfElementWriter = void (*)(const KvVtfElementValues& element, int& STATUS);

struct KvVtfHooks {
  KvVtfResultWriter results = nullptr;
  KvVtfElementWriter element = nullptr;
};
KvVtfHooks& KvVtfHook();

// Calls of the installed writer; without one: "... is not available in this
// version of the program." and status 1.
void KvVtfWriteResults(int ICASE, int IMODE, int IPOS, int ISER, bool LAST, int& ISTAT);
void KvVtfWriteElement(const KvVtfElementValues& element, int& STATUS);

// The callback of DEFINE and PRINT FATIGUE-RESULTS-VTF-FILE.
void KVDVTF(std::string_view ACTION, int& STATUS);

}  // namespace korvel
