// Command input files read on "@": nesting, a given number of lines,
// continuation of files left open, and no recursive reading of one file.
#pragma once

#include <string>

namespace korvel {

// Carries out an "@" token with its arguments from the command queue; 5 when
// the run ended without an aborted command, 3 otherwise.
int WxTtyInputFile();
void WxTtyFileReset();
bool WxCmdFileOpen();
// Whether the last "@" named a file that could not be opened or read to its end.
bool WxCmdFileFailed();
// Whether the last "@" ended at a command that was refused or aborted (or an
// argument that was not taken), so that its files were not read through.
bool WxCmdFileAborted();
// While a command file is read: names the line of the newest file that was
// just refused or aborted, and says that the rest of the file is not run
// (once per reading run).
void WxTtyReportRefusedLine();
// The "@?" listing.
std::string WxTtyOpenFilesText();
// "@..".
void WxTtyCloseNewestFile();
// Clears the reading flag (the caller of "@" does after each run).
void WxTtyStopReading();
void ResetCmdFilesState();

}  // namespace korvel
