// KVPROW: the overview of the current selections and settings a fatigue run
// uses (executed runs, hot spots, elements, named element sets, weld normal
// lines, K-factors, wave direction data, long-term probability data and
// element material data), printed as free lines under the headings of the
// table "FATIGUE ".
#pragma once

#include <array>
#include <string_view>

namespace korvel {

// Section entries of the overview flags (1-based, as the callback sets them).
namespace ovflag {
inline constexpr int kRuns = 1, kHotSpots = 2, kElements = 3, kSets = 4, kWeldLines = 5, kKFactors = 6;
inline constexpr int kWaveDirections = 7, kLongTerm = 8, kAll = 10, kMaterials = 11;
}  // namespace ovflag

// ACTION the callback's action code (only whether it holds "Sho" matters:
// such a call prints on the screen in the portrait layout and selects the
// configured device again afterwards); PRIOR the priority word of the last
// result print ("FEL" leaves the usage table in stored order); OVFLAG the
// section flags, entry e at OVFLAG[e - 1] (low bit set: printed), all
// cleared on return.
void KVPROW(std::string_view ACTION, std::string_view PRIOR, std::array<int, 11>& OVFLAG);

}  // namespace korvel
