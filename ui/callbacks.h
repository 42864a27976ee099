// Callbacks by name with action codes. The interface calls the
// application's routines registered by name as routine(ACTION, STATUS); the
// action code is the action words of the item and its ancestors from the
// top down, followed by the kind suffix. Around each call the interface
// empties the data buffer, exports its control variables, moves dialog
// values into the buffer, calls, imports the variables and refreshes.
// STATUS 0 success, 1 stop the current step, -1 end the program.
//
// Two-way with the line-mode dialogue (dialogue.h): the dialogue calls the
// help and action-text routines here, and the journal step of an accept
// asks the dialogue which item a button leads to.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/text/str.h"
#include "ui/menuitem.h"

namespace korvel {

enum WxCbkKind : int { kCbkHelp = 0, kCbkAccept = 1, kCbkUpdate = 2, kCbkFill = 3, kCbkPick = 4 };

int WxCbkCall(const std::optional<std::string>& routine, const std::string& action);
std::optional<std::string> WxCbkActionTxt(WxMenuItem* item, int kind);
int WxCbkUpdate(int lineMode, WxMenuItem* item);
int WxCbkAccept(int lineMode, WxMenuItem* item);
int WxCbkFill(int lineMode, WxMenuItem* item);
int WxCbkHelp(int lineMode, WxMenuItem* item);
// The pick routine of the armed item (1 while another routine runs).
int WxCbkPick(int lineMode, WxMenuItem* item);
// Help for some entries of a list item: the entries that match the pattern
// are handed to the help routine as "HelpItemList" of the field type.
int WxCbkHelpItems(WxMenuItem* item, StrArg pattern, const StrVec& entries, int32_t fieldType);
int WxCbkUpdateAndFill(int lineMode, WxMenuItem* item);
int WxDialogActivate(int lineMode, WxMenuItem* item);
void WxCbkTransfer(int phase, WxMenuItem* item);
int WxStartApplication();
void WxCbkRegisterBuiltins();

// Interface variables around a call.
void WxCbkExport(WxMenuItem* item);
void WxCbkImport(WxMenuItem* item);
void WxNextCallbackTake(std::optional<std::string>& name, std::optional<std::string>& action);
WxMenuItem* WxOpenDialogItem();
void WxUpdateDialogs();
bool WxValidatePut(WxMenuItem* item);
bool WxValidateGet(WxMenuItem* item);

// Flags of the call sequence.
bool WxInCallback();
int WxLastActivationStatus();
// Set by a control whose text could not be taken as a value; the next step
// clears it and calls no routine.
void WxSetRefusedValue(bool refused);
bool WxRefusedValue();
// Set while a window-mode action is to be journalled after its routine.
bool WxJournalActionFlag();
// The window side's check of control values while a journalled action runs.
bool WxValueCheckFlag();
void WxSetValueCheckFlag(bool check);
// Registration entry of the computational code: the name blank-padded.
void AIRGCB(int kind, RoutineAddress routine, std::string_view name);

// The window-mode flag of the whole interface (set at start-up).
void WxSetWindowMode(bool windowMode);
bool WxWindowMode();
// Installs the fill of DefineLists by their fill routines.
void WxCbkInstallListFill();

void ResetCallbacksState();

}  // namespace korvel
