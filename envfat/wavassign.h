// ASSIGN of the wave environment: the probability (ZUAWDP, object word
// "WDP") and the wave statistics (ZUAWST, "WSt") of each wave direction,
// and the spectrum shape (ZUAWSS, "WSS") and the spreading function
// (ZUAWSF, "WSF") of all or part of the sea states of one wave statistics.
// The frame's ASSIGN dispatcher hands them their codes with the module's
// directory selected.
//
// A direction chosen in the dialog (degrees, as listed) is the FWD row
// whose key equals round((360 + angle) * 100), or else the row the list
// shows as that angle (a direction at a half hundredth of a degree, whose
// stored key was rounded the other way); a direction that is not found is
// no error: nothing is shown or stored and STATUS stays 0.
#pragma once

#include <string_view>

namespace korvel {

// STATUS 0 success; 1 for a refusal, a data-buffer failure or an illegal
// code (message, severity 5).
void ZUAWDP(std::string_view ACTION, int& STATUS);
void ZUAWST(std::string_view ACTION, int& STATUS);
void ZUAWSS(std::string_view ACTION, int& STATUS);
void ZUAWSF(std::string_view ACTION, int& STATUS);

}  // namespace korvel
