// The check that the DEFINE, ASSIGN and SELECT callbacks of the main
// program make before they touch the model: the superelement directory
// (directory 2) of the open model file must be open, and a superelement
// must be current.
#pragma once

namespace korvel {

// STATUS 0 when the model can be worked on. Otherwise STATUS 1 after the
// warning that the results file has not been read (directory 2 not open on
// the model file), or after YXNSUP's warning (no superelement). The current
// directory is the same afterwards.
void KvModelCheck(int& STATUS);

// True when directory 2 is open on the model file (no message).
bool KvModelDirectoryOpen();

// The warning that the results file has not been read into the model, of
// severity 2.
void KvNoModelWarning();

}  // namespace korvel
