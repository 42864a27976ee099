// Wave spreading functions: named FUN rows whose type begins "WAV-SPR",
// either a cosine power ("WAV-SPR-COS", FUN.PAR the power n) or a table of
// relative directions (radians, ascending) with weights ("WAV-SPR-USER",
// FUN.PAR the number of directions). ZUCWSF serves the CREATE and CHANGE
// dialogs (object word "WSF"), ZUDLSP the DELETE dialog ("Spr"). Weights are
// stored as entered: the runs normalise them over their own directions.
#pragma once

#include <string_view>

namespace korvel {

// STATUS 0 success; 1 a refusal, a data-buffer failure or an illegal code.
void ZUCWSF(std::string_view ACTION, int& STATUS);
void ZUDLSP(std::string_view ACTION, int& STATUS);

// Clears the just-deleted flag of ZUDLSP.
void ResetSpreadingState();

}  // namespace korvel
