// The VIEW command of the model display (called by name as KVVIEW): zoom,
// frame, pan, rotate and position the view of the display "KVDISP", then
// draw it again.
#pragma once

#include <string_view>

namespace korvel {

// ACTION "ViG+..." (the graphics window's dialog) or "ViL+..." (the command
// line's), then the view-action word and "+Upd" or "+Acc"; STATUS 0, 1 after
// a refusal (said in a message).
void KVVIEW(std::string_view ACTION, int& STATUS);

// Registers KVVIEW by name (called by the model display's registration).
void KvRegisterViewCallbacks();

// Back to the remembered values of program start (tests).
void ResetViewState();

}  // namespace korvel
