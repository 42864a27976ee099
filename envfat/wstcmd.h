// The wave statistics commands: CREATE and CHANGE (ZUCWST, the callback of
// the "Create Wave Statistics" and "Change Wave Statistics" dialogs) and
// DELETE (ZUDLWS). The frame's dispatchers hand them the codes of the
// object words "WSt" (CREATE/CHANGE) and "WaS" (DELETE) with the module's
// directory selected.
#pragma once

#include <string_view>

namespace korvel {

// STATUS 0 success, 1 refused (a refusal comes before the first database
// write, so the stored statistics stay as they were).
void ZUCWST(std::string_view ACTION, int& STATUS);
void ZUDLWS(std::string_view ACTION, int& STATUS);

// Forgets the remembered selections of the CHANGE dialog and the deletion
// flag of the DELETE dialog.
void ResetWstCommandState();

}  // namespace korvel
