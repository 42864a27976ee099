// The start-up dialog "JnlDbs": which model database file (VantoDbs) or
// journal file (VantoJnl) the program works on, with prefix, name and status
// Old or New. Built by code when the menu description declares it; the
// command-line options PREFIX, NAME and STATUS supply answers.
#pragma once

#include <optional>
#include <string>

#include "ui/menuitem.h"

namespace korvel {

// Builds the dialog under the owner (the Root, whose application name is the
// default file name) and returns it.
WxMenuItem* WxJnlDbsBuild(WxMenuItem* owner, bool database);
// Attributes of the VantoDbs/VantoJnl declaration: ActTxt and CbkUpd go to
// the dialog, CbkAcc to the OK button, UpperCase gives the upper-case file
// pattern; 1 when taken, 0 when refused.
int WxSetVantoJnlDbsAttrib(int32_t attribute, const WxAttrValue& value);
std::string WxJnlDbsFilename(WxMenuItem* owner);
std::string WxJnlDbsStatus(WxMenuItem* owner);
void WxJnlDbsSetStatus(StrArg text);
// ".JNL" with the upper-case flag, else ".jnl".
std::string WxJnlExtension();
// What the start-up item ITEM (prefix, name or status) asks for, for "?"
// and HELP at its prompt; empty for another item.
std::string WxJnlDbsHelp(const WxMenuItem* item);
// True when ITEM is the status item of the start-up dialog.
bool WxJnlDbsIsStatus(const WxMenuItem* item);
// The model file the start-up dialog names (prefix, name and ".MOD"); empty
// for a journal dialog.
std::string WxJnlDbsModelPath();
bool WxJnlDbsExists();
bool WxJnlDbsValuesGiven();
// Set while the start-up dialog or questions run.
void WxJnlDbsSetInProgress(bool inProgress);
WxMenuItem* WxJnlDbsDialog();
void ResetJnlDbsState();

}  // namespace korvel
