// The run settings that the DEFINE dialogs of the session change: single
// positions of the run areas, which the fatigue engine holds and saves with
// every run. The positions are named in session/run_positions.h; the
// session reaches the areas through the engine's hooks, as it sits below
// the engine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "session/run_positions.h"

namespace korvel {

// True when the program holds run areas (the engine has installed its
// hooks); otherwise says that the run settings cannot be changed, with
// ROUTINE's name, and gives false.
bool KvRunSettingsReady(std::string_view routine);

// One run setting (only after KvRunSettingsReady).
int32_t& RsInt(int position);
float& RsReal(int position);
bool& RsLog(int position);
std::string& RsText(int position);
// Sets text POSITION, cut to the width of a text setting.
void RsSetText(int position, std::string_view text);

}  // namespace korvel
