// The S-N curve commands: CREATE and CHANGE of user curves of one to three
// segments (ZUCSNC, object word "SNC"), DELETE of user curves (ZUDLSN) and
// ASSIGN of a thickness correction to any curve (ZUASNT, object word
// "SNT"). The frame's dispatchers hand them their codes with the module's
// directory selected.
#pragma once

#include <string_view>

namespace korvel {

// STATUS 0 success; 1 a refusal (the database unchanged), a data-buffer
// failure or an illegal code (message, severity 5).
void ZUCSNC(std::string_view ACTION, int& STATUS);
void ZUDLSN(std::string_view ACTION, int& STATUS);
void ZUASNT(std::string_view ACTION, int& STATUS);

// Forgets the working copy of the CREATE and CHANGE dialogs.
void ResetSnCommandState();

}  // namespace korvel
