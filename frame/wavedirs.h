// The deterministic wave directions of a fatigue run: checked in DWD of the
// common data and copied into the run's direction arrays, which the fatigue
// engine reads.
#pragma once

#include <array>
#include <cstdint>

namespace korvel {

inline constexpr int kYxMaxDirections = 36;
inline constexpr int kYxMaxWaves = 10;
inline constexpr int kYxMaxCases = 360;

// The run's direction arrays, for directions k and waves j (0-based here).
struct YxRunDirections {
  std::array<float, kYxMaxDirections> angle{};       // radians
  std::array<float, kYxMaxDirections> occurrence{};  // the first wave's occurrences
  std::array<int32_t, kYxMaxDirections> waves{};     // number of waves
  std::array<std::array<float, kYxMaxWaves>, kYxMaxDirections> waveOccurrence{};
  std::array<std::array<int32_t, kYxMaxWaves>, kYxMaxDirections> waveSteps{};
  std::array<std::array<float, kYxMaxWaves>, kYxMaxDirections> waveDaf{};
  std::array<std::array<int32_t, kYxMaxCases>, kYxMaxDirections> cases{};
};
YxRunDirections& YxRunDirectionArrays();
void ResetRunDirectionsState();

// NDIR = the number of deterministic wave directions (DWD records). STATUS
// -1 with a message when there are none or their occurrences sum to zero
// (no fatigue analysis can be made), else 0. A direction without waves
// (first occurrence below 0.1) is reported and counted with occurrence 0.
void YXCDWD(int& NDIR, int& STATUS);

}  // namespace korvel
