// Command interpreter: walks the menu tree with the tokens of the command
// queue on a position stack, activates dialogs, runs accept callbacks,
// writes each completed command as one journal line, and implements abort
// (".."), "<<<", nested commands ("#"), LOOP/END, help and the file controls.
#pragma once

#include <vector>

#include "ui/menuitem.h"
#include "ui/tokens.h"

namespace korvel {

void WxTtyCommand(WxTtyToken& token);
WxMenuItem* WxTtyCurInput();
WxMenuItem* WxTtyBase();
void WxTtyReset(WxMenuItem* item);
void WxTtyPush(WxMenuItem* item);
WxMenuItem* WxTtyPop();
void WxTtyPopN(int n);
void WxTtyAbort(int n);
int WxTtyAccept(WxMenuItem* item);
bool WxTtyOnStack(WxMenuItem* item);
bool WxTtyAbortFlag();
void WxTtySetAbortFlag(bool flag);
void WxTtyResetErrors();
// Input that no item rejected but that cannot be run (a failed
// programming-mode part, a line too long for the reader, a value that
// could not be stored) counts as a rejected input: the pending messages are
// shown, and in line mode the run ends as after any rejected input (exit
// code 2). WxTtyNoteInputError marks such an error where it is found, and
// WxTtyTakeInputError runs the rejection for a marked one (true when there
// was one).
void WxTtyInputError();
// A value an item holds that could not be stored in the data buffer for
// the application: the message is shown as an error and, in line mode, an
// input error is noted, so that the loss is never silent.
void WxTtyValueNotStored(const std::string& text);
void WxTtyNoteInputError();
bool WxTtyTakeInputError();
// The stack from the top down (for the validity check).
std::vector<WxMenuItem*> WxTtyStackItems();
// Ends a line-mode run that cannot go on: the line between two rows of
// stars, then the program's exit with the code.
inline constexpr const char* kWxInputFileErrorExit = " *     INPUT FILE ERROR -- FORCED EXIT OF PROGRAM  *\n";
// The exit code of a line-mode run whose input was refused or not read
// through.
inline constexpr int kWxExitInputError = 2;
// The exit code of a session ended from outside (the terminal closed,
// SIGTERM): its finished commands are saved, the rest was not run.
inline constexpr int kWxExitEndedFromOutside = 4;
// The exit code of a session stopped by the interrupt key before its first
// command.
inline constexpr int kWxExitInterruptedAtStart = 130;
[[noreturn]] void WxTtyForcedExit(const char* line, int code);
void ResetInterpState();

}  // namespace korvel
