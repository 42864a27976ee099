// KVPRIU: the PRINT menu's callback for runs and fatigue-check results, the
// update events of the print and display dialogs "Fatigue Check Results"
// and the target of the other dialogs' "Show" buttons.
#pragma once

#include <array>
#include <string_view>

#include "foundation/text/chars.h"

namespace korvel {

void KVPRIU(std::string_view ACTION, int& STATUS);

// What the callback keeps from one accepted result print to the next.
struct PrintCallbackState {
  Chars<32> priority;  // blank until a result print is accepted
  Chars<7> format;
  Chars<16> kindWord;
  Chars<3> kindCode;
  Chars<7> range;  // blank until a result print is accepted
  std::array<float, 2> limits{};
  int sortOption = 1;
  Chars<8> runName;
};
PrintCallbackState& PrintCallback();
void ResetPrintCallback();

// Registers KVPRIU by name after the callbacks already registered, and the
// reports' part of the program start.
void KvInstallResultReports();

}  // namespace korvel
