// The DEFINE callback of the frame-structure module: its dialogs fill their
// items from the keyed settings store (update, codes ending in "+Upd") and
// write the items back after their checks (accept, "+Acc"). The run-setting
// switches ("Pfi", "Bdu", "MCd", "THToFile") belong to the main program and
// are reached through a binding it installs at start-up.
#pragma once

#include <array>
#include <string_view>

namespace korvel {

// Serves the dialog of ACTION. STATUS 0, 1 after a refusal (with its
// message), or the status of the last value access of the dialog.
void YCSDEF(std::string_view ACTION, int& STATUS);

// The time-history file dialog ("Def+THD+Upd", "Def+THD+Acc"); other codes
// are ignored.
void YCSTHD(std::string_view ACTION, int& STATUS);

// The main program's run-setting logicals by item name ("Pfi", "Bdu",
// "MCd", "THToFile"); the access answers nullptr when the program holds no
// run settings. Until a binding is installed the switches are refused.
void YxBindRunSwitches(bool* (*access)(std::string_view item));

// The saved time-series record of the last time-history run (positions 1
// to 10, 1-based as the dialogs count them). Absent until one is set; the
// fatigue-time dialog and the time-range list refuse while it is absent.
struct YxTimeSeries {
  bool present = false;
  std::array<float, 10> pos{};
  float& at(int k) { return pos[static_cast<std::size_t>(k - 1)]; }
};
YxTimeSeries& YxSavedTimeSeries();

// Back to the state of a fresh program run (tests).
void ResetYcsdefState();

}  // namespace korvel
