// Line-mode driver: the start-up of line mode (start-up questions, journal,
// StartApplication, COMMAND-FILE and FORCED-EXIT), the endless read loop,
// the handling of one input line, the user-interrupt flag and program exit.
#pragma once

#include <optional>
#include <string>

#include "ui/menuitem.h"

namespace korvel {

void WxTtyInit(WxMenuItem* root, const std::string& programName);
[[noreturn]] void WxTtyMainLoop();
int WxTtyStartupArgs(WxMenuItem* startupItem);
[[noreturn]] void WxTtyReadLine(std::string prompt);
// Handles one input line; returns the next prompt.
std::string WxTtyDoLine(const std::optional<std::string>& line);
bool WxInterruptCheck();
void WxInterruptSet();
void WxInterruptClear();
void WxInterruptBegin(const std::string& text);
void WxInterruptEnd();
void WxTtyErrorMsg(const std::string& text, const std::optional<std::string>& detail);
// The most characters of one command line before its line end, for the
// console, the parent process and command input files alike.
inline constexpr std::size_t kWxTtyMaxLine = 999;
// True, with an error message shown, when the line holds more than `limit`
// characters before its line end; such a line is refused whole, since cut
// in two it would run as two commands.
bool WxTtyLineTooLong(const std::string& line, std::size_t limit = kWxTtyMaxLine);
void WxTtyCheckValid();
// Ends the program: closes the journal; exit code 0 for a normal end, the
// given code for an error exit.
// A normal end becomes an error exit when the run did not do all it was
// told: a routine refused a command of a run that no person watches (see
// WxTtyNoteRefusal), or a line of the journal or of the log could not be
// written (code 1, with a message; the model file is saved all the same).
[[noreturn]] void WxExit(int code = 0);
[[noreturn]] void WxQuit(int code = 0);
// A routine refused a command (its status 1). A run then ends with the
// input-error code, also when it goes on to its FILE EXIT: for a command of
// the command file of the command line unless the console takes over
// afterwards (what the console does decides, as for a command file stopped
// by a refusal), and for a line of a console that is no terminal (a pipe, a
// parent process) always. At a terminal the person has seen the refusal,
// and a file read from the console ends as a stopped one does: neither
// counts.
void WxTtyNoteRefusal();
bool WxTtyStartupStage();
// Where the first command of a line-mode session begins (its first command
// file line or its first prompt): the interrupt key pressed while the
// session started, or a signal that ends it, ends the session here before
// any command; a later call does nothing.
void WxTtyStartGate();
// Whether a person at a terminal gives the lines: standard input is a
// terminal and no parent process hands the lines on. A refused input then
// leaves the command where it was instead of ending the run (a command file
// read from there stops at the refused line, and the prompt comes back).
bool WxTtyAtTerminal();
// Sets whether standard input counts as a terminal (taken from the system
// by WxTtyMainLoop).
void WxTtySetTerminal(bool terminal);
// Whether a parent process was named on the command line (set by WxInit):
// the read loop then hands each prompt to the peer "Parent", and the exit
// tells the parent that the program ends.
void WxTtySetParentProcess(bool parent);
bool WxTtyParentProcess();
// The 35-character end-of-input marker.
const char* WxTtyEndOfInputMarker();

void ResetLineModeState();

}  // namespace korvel
