// The print of a run's fatigue-check results: the driver KVPRTB with its
// heading lines (KVPRHD) and the element rows (KVPREL).
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "foundation/text/chars.h"
#include "reports/layouts.h"

namespace korvel {

// What the print callback hands to the driver: the dialog choices and the
// run's stored values.
struct ResultsPrintRequest {
  Chars<7> format;   // "FULL" or "SUMMARY"
  Chars<3> objkind;  // "ELM" or "HOT"
  Chars<32> prior;   // "MWL", "FEL" or "WSS"
  Chars<7> range;    // "ABOVE", "BELOW", "BETWEEN", anything else no filter
  std::array<float, 2> ufrang{};
  Chars<8> runName;  // left-adjusted by the driver
  Chars<16> chkmth;  // RUN.COD
  Chars<20> calmth;  // RUN.FCM
  std::array<Chars<20>, 4> wavspc;
  float deslif = 0;  // design fatigue life (years)
  Chars<72> crdsys;  // "HIGHEST-SUPERELEMENT" or another word
  int sorths = 1;
  float uflim = 1;  // usage factor above which a point fails
};

// Heading lines of one table (at most NLMAX of 44 characters); NL lines made.
void KVPRHD(const ResultsPrintRequest& R, bool HOTRES, int NLMAX, int& NL, std::span<Chars<44>> HEADLN);

// Prints the run's results (the current run of the run areas). ISTAT 0,
// -1 stopped at a page prompt, else the last status of a row printer.
void KVPRTB(ResultsPrintRequest& R, int& ISTAT);

// The element rows of table ITAB for the slots the layout described.
void KVPREL(int ITAB, const ResultsPrintRequest& R, const SlotDescription& SLOTS, int& ISTAT);

// The hot-spot rows: three records per hot spot (the hot spot and its
// read-out points at t/2 and 3t/2), listed by the hot spot's own point
// (R.sorths 1) or by the first of its three points (2).
void KVPRHT(int ITAB, const ResultsPrintRequest& R, const SlotDescription& SLOTS, int& ISTAT);

// Back to the state at program start.
void ResetResultsPrint();
void ResetHotRows();

}  // namespace korvel
