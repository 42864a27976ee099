// The last steps of FILE TRANSFER: the load cases of the selected
// superelement into RES of the common data (KVCRES), then the wave
// directions found in their attributes into FWD or DWD with the wave tables
// of the run (KVDIRL).
//
// Load-case attributes are triples (code, identification, value): code 2 a
// time instant, 5 a wave direction (radians), 6 a wave height, 7 a wave
// frequency (angular). When the file holds "WDRESREF" records, a case's
// entries from 11 on are the triples of its own "WDRESREF" record (code 2
// its wave frequency, code 4 its second frequency).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace korvel {

inline constexpr int kKvMaxWaveDirections = 36;
inline constexpr int kKvMaxWaveFrequencies = 120;
inline constexpr int kKvMaxWaveHeights = 10;
inline constexpr int kKvMaxWaveSteps = 12;
inline constexpr int kKvLongTimeSeries = 36;
inline constexpr int kKvFrequencyGridPoints = 201;
// The attribute fields of a RES record have at least this many entries.
inline constexpr int kKvAttributeEntries = 20;

// Creates one RES record (current directory: the common data) per
// "RDRESREF" record of the selected superelement, with its name and text
// ("TDRESREF"), attributes ("RDRESREF", "WDRESREF") and, for a combination
// (type 100 or more), its basic cases ("RDRESCMB"). INDEX is the
// results-file index written to RES.RIF. COUNT returns the records made,
// RECORDS their addresses in creation order (resized to COUNT). STATUS 0;
// 1 when nothing was transferred or a read failed (reported; the records
// made stay); -1 when the file holds no "RDRESREF" record. Writes the
// time-history keys and, for a time series, switches the fatigue check to
// "TIME HISTORY".
void KVCRES(int INDEX, int& COUNT, std::vector<int32_t>& RECORDS, int& STATUS);

// Finds the wave directions of the RES records, settles "FATIGUE CHECK"
// ("STOCHASTIC", "DETERMINISTIC", "TIME HISTORY", or "NONE" when no fatigue
// analysis is possible), creates one FWD (stochastic) or DWD record per
// direction in the common data and fills KvWaveRunArea(). STATUS 0, 1 when
// no fatigue analysis is possible, -6 after a failed allocation. The
// caller's directory is current again afterwards.
void KVDIRL(int& STATUS);

// The wave tables of the run that KVDIRL fills (directions d and
// frequencies f from 0; tables are stored frequency-major: [f * directions
// + d]).
struct KvWaveTables {
  int directions = 0;
  int frequencies = 0;  // of the last direction
  int rows = 0;         // frequency rows of the tables below (the most of any direction)
  int gridPoints = kKvFrequencyGridPoints;
  std::vector<float> omega;         // wave frequencies, ascending
  std::vector<double> omegaDouble;  // the same in double precision
  std::vector<float> secondOmega;   // per direction, ordered like omega
  std::vector<int32_t> casesMet;    // RES address per frequency, in the order met
  std::vector<int32_t> cases;       // RES address per frequency, ordered like omega
  std::vector<float> angles;        // radians, in the order of the FWD records
  std::array<float, kKvFrequencyGridPoints> grid{};
  int referenceDirection = 0;  // from 1
  bool sameFrequencies = false;
  bool frequencyDiffers = false;   // second frequencies differ (last case examined)
  bool complexStochastic = false;  // run flags
  bool deterministicHeights = false;
  bool longTimeSeries = false;
  std::vector<float> timeTable;  // six reals per direction, as DWD.TIM
};
KvWaveTables& KvWaveRunArea();

// Set by KVCRES when the file holds "WDRESREF" records, read by KVDIRL.
bool KvWaveDataFlag();

// Back to the state at program start (tests, a model opened anew).
void ResetKvTransferLoadsState();

}  // namespace korvel
