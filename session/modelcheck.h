// The check that the DEFINE, ASSIGN and SELECT callbacks of the main
// program make before they touch the model: the superelement directory
// (directory 2) of the open model file must be open, and a superelement
// must be current.
#pragma once

namespace korvel {

// STATUS 0 when the model can be worked on. Otherwise STATUS 1 after the
// warning that the results file has not been read (directory 2 not open on
// the model file), or after YXNSUP's warning (no superelement). The current
// directory is the same afterwards, but for a body's data set current on
// entry: the superelement's directory replaces it (KvSelectModelDirectory).

void KvModelCheck(int& STATUS);

// In a model that holds the response statistics' bodies beside the
// transferred superelement, the directory current at start-up (or after a
// command of the response statistics) is the last body's data set; the
// main program's commands work in the superelement's directory, which is
// made current here when a body's data set is current. Nothing changes
// otherwise, nor when directory 2 is not open (no message).
void KvSelectModelDirectory();

// True when directory 2 is open on the model file (no message).
bool KvModelDirectoryOpen();

// The warning that the results file has not been read into the model, of
// severity 2.
void KvNoModelWarning();

}  // namespace korvel
