// Shared between the SET command's source files.
#pragma once

#include <string_view>

namespace korvel::setcmd {

// What the dialogs remember for the run.
struct SetCommandState {
  int printFileDestination = 0;  // last file destination directed (2, 3; 0 none)
  int lineNumber = 1;            // line-options dialog: last line number for a line type
  int linePosition = 1;          // position of the line type last chosen
  int markerNumber = 1;          // last line number for a marker type
  int markerPosition = 1;        // position of the marker type last chosen
};
SetCommandState& State();

// "Callback to S/R <routine> is illegal. Action code:" with the action,
// severity 5; STATUS 1.
void IllegalAction(std::string_view routine, std::string_view action, int& status);

// Runs a step while the chain is still good: status below 1.
template <typename Step>
void Then(int& status, Step step) {
  if (status < 1) step();
}

}  // namespace korvel::setcmd
