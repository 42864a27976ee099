// The DELETE command of the frame-structure module: one run with its check
// results and its column definitions.
#pragma once

#include <string_view>

namespace korvel {

// The dialog callback: "Del+Chk+Upd" proposes the first run, "Del+Fcf+Upd"
// the first fatigue run; "Del+Chk+Acc", "Del+Fcf+Acc", "Del+Ucf+Acc" and
// "Del+Run+Acc" delete the run named in the item "RunNam". STATUS 0, or 1
// on a failure, a refusal or an illegal action code.
void YCDELU(std::string_view ACTION, int& STATUS);

// Deletes the check results of run NAM (8 characters, as stored), its CTB
// record and its RUN record. ISTAT is set to 1 when the run is kept: its
// check type's results cannot be deleted here ("EARTHQUAKE"), or it is a
// fatigue run, whose results live in the main program's tables and go with
// DELETE RUN. Otherwise ISTAT is left as passed.
void YXDELC(std::string_view NAM, int& ISTAT);

}  // namespace korvel
