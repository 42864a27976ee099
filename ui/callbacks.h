// Callbacks by name with action codes. The interface calls the
// application's routines registered by name as routine(ACTION, STATUS); the
// action code is the action words of the item and its ancestors from the
// top down, followed by the kind suffix. Around each call the interface
// empties the data buffer, exports its control variables, moves dialog
// values into the buffer, calls, imports the variables and refreshes.
// STATUS 0 success, 1 stop the current step, -1 end the program.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/menuitem.h"

namespace korvel {

enum WxCbkKind : int { kCbkHelp = 0, kCbkAccept = 1, kCbkUpdate = 2, kCbkFill = 3, kCbkPick = 4 };

int WxCbkCall(const std::optional<std::string>& routine, const std::string& action);
std::optional<std::string> WxCbkActionTxt(WxMenuItem* item, int kind);
int WxCbkUpdate(int lineMode, WxMenuItem* item);
int WxCbkAccept(int lineMode, WxMenuItem* item);
int WxCbkFill(int lineMode, WxMenuItem* item);
int WxCbkHelp(int lineMode, WxMenuItem* item);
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
// Registration entry of the computational code: the name blank-padded.
void AIRGCB(int kind, RoutineAddress routine, std::string_view name);

// The window-mode flag of the whole interface (set at start-up).
void WxSetWindowMode(bool windowMode);
bool WxWindowMode();
// Installs the fill of DefineLists by their fill routines.
void WxCbkInstallListFill();

void WxCallbacksReset();

}  // namespace korvel
