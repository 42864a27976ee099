// The three record layouts of a fatigue-check results table: wide-and-long
// (KVPRFU, one line per record), portrait (KVPRSU, narrow and stacked) and
// landscape (KVPRWS, wide and stacked). Each defines the record of the
// print-module table ITAB and describes its value slots for the row
// printers; the record width goes to the reports' module state.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace korvel {

inline constexpr int kMaxSlots = 32;

// The value slots of a record as a layout returns them (1-based; entry 0
// unused). A slot whose field is (0, 0) has no field.
struct SlotDescription {
  int nslot = 0;  // NSLOT
  int nslpl = 0;  // NSLPL
  std::array<char, kMaxSlots + 1> kind{};
  std::array<std::array<int, 2>, kMaxSlots + 1> place{};
  std::array<std::array<int, 2>, kMaxSlots + 1> field{};
};

// Record widths of the three layouts, written by the layouts and read by
// the row printers for their separator line.
struct ReportWidths {
  int LRECWL = 0, LRECPT = 0, LRECLS = 0;
};
ReportWidths& ReportRecordWidths();

// FORMAT is set to "FULL" (the wide-and-long layout has no summary form).
void KVPRFU(int ITAB, int ICATEG, std::string_view PRIOR, std::span<char> FORMAT, std::string_view CHKKND, int MXSLOT,
            float UFLIM, SlotDescription& SLOTS);
void KVPRSU(int ITAB, int ICATEG, std::string_view PRIOR, std::string_view FORMAT, std::string_view CHKKND, int MXSLOT,
            float UFLIM, SlotDescription& SLOTS);
void KVPRWS(int ITAB, int ICATEG, std::string_view PRIOR, std::string_view FORMAT, std::string_view CHKKND, int MXSLOT,
            float UFLIM, SlotDescription& SLOTS);

}  // namespace korvel
