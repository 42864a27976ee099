// The usage-factor records of a run (USE): one per checked element or
// hot-spot point (KVUSEW), and at the end of the run the normalised keys,
// the table of the highest usage factors and the run's failure count
// (KVRWST).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace korvel {

// What one USE record holds, as the check drivers hand it over.
struct UseRecordInput {
  std::string_view kind = "MEMBER";  // "JOINT" also writes USE.JNT
  std::string_view joint = "$NONE";
  std::string_view element;  // element name (8 stored)
  std::string_view resultCase = "$NONE";
  float usage = 0, cycles = 0;  // worst check point
  int position = 1;             // its result-point number
  std::array<float, 3> weibull{};
  std::string_view checkPoints;  // check-point kind (8 stored)
  int surface = 0;
  int runRecord = 0;
  std::string_view snCurve;  // 16 stored
  std::array<float, 3> kFactors{};
  std::array<float, 10> thickness{};  // thickness factor per check point
  int hotRecord = -1, hotNumber = 0, point = 1;
  int category = 0;                   // 5 for solid elements
  float seaUsage = 0, seaCycles = 0;  // worst sea state
  int seaState = 0, seaPosition = 0;
};

// The run's running values, kept by the driver from the start of the run.
struct UseAccumulators {
  float maxUsage = 0;     // largest |usage|
  float maxSeaUsage = 0;  // largest |worst-sea-state usage|
  int failures = 0;       // usages at or above "DAMAGE FAILURE CRITERION"
  int worstRecord = 0;    // USE record of the largest |usage|
};

// Writes a new USE record (directory 2) and updates the accumulators and the
// keys "MAX FACTOR" and "MAX SEA USAGE FACTOR". The caller's directory is
// current again afterwards.
void KVUSEW(const UseRecordInput& in, UseAccumulators& acc);

// Ends a check of KIND ("MEMBER" or "HOTSPOTS") of the run RUNREC: the
// normalised keys of the run's USE records, the "HIGHEST USAGE FACTORS"
// table, RUN.NFL and the closing advice (both skipped when QUIET), and the
// run's stored message lines. MAXU and MAXSU may be raised from the keys.
void KVRWST(std::string_view KIND, int RUNREC, int NFAIL, int IAMAX, float& MAXU, float& MAXSU, bool QUIET);

// Puts RECORDS, USE records listed by falling key (LETTERS "INT" for
// USE.INT, "SSI" for USE.SSI), in the order of their element where their
// keys are equal (names of digits alone by their value), with HOTSPOTS of
// their hot-spot number and then their point. The key index keeps no order
// of its own among equal keys; with this two listings of a run are alike.
void KvUsageTiesInOrder(std::vector<int32_t>& records, std::string_view letters, bool hotspots);

}  // namespace korvel
