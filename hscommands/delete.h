// DELETE of hot spots (with their usage-factor records), of runs and of
// weld normal lines (with their assignments) or of assignments only.
#pragma once

#include <string_view>

namespace korvel {

// The callback of the Delete dialogs "Run", "Hotspot" and "Weld Normal
// Line".
void KVDELU(std::string_view ACTION, int& STATUS);

void ResetDeleteCommands();

}  // namespace korvel
