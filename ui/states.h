// Application states and flags, and the tests that decide whether an item is
// shown, sensitive (enabled) and active. Three pieces of state: the current
// state name ("None" at start), the set of application states and the set of
// application flags; names compare ignoring case.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "foundation/text/str.h"
#include "ui/menuitem.h"

namespace korvel {

// 0 when the name is the current state already; else it becomes current, the
// menu bar is updated (when refresh is given) and the main window laid out
// again; returns 1.
int WxSetState(StrArg name, WxMenuItem* refresh);
const std::optional<std::string>& WxCurrentState();
void WxSetAppStates(std::span<const std::string> names, WxMenuItem* refresh);
void WxClrAppStates(std::span<const std::string> names, WxMenuItem* refresh);
void WxSetAppFlags(std::span<const std::string> names, WxMenuItem* refresh);
void WxClrAppFlags(std::span<const std::string> names, WxMenuItem* refresh);
const StrList& WxAppStates();
const StrList& WxAppFlags();

bool WxIfStateTrue(const WxMenuItem* item);
bool WxIfAppStateTrue(const WxMenuItem* item);
bool WxIfFlagTrue(const WxMenuItem* item);
bool WxMenuItemIsShown(const WxMenuItem* item);
bool WxMenuItemIsSensitive(const WxMenuItem* item);
bool WxMenuItemIsActive(const WxMenuItem* item);
bool WxMenuItemIsSelectedPath(const WxMenuItem* item);
// The menu bar's Update operation, when an item is given.
void WxMenuBarUpdate(WxMenuItem* item);

// Collects the names that decide what a change refreshes: the IfAppState and
// IfFlag names of the menu bar and the items below it (not below PushButtons
// and MenuButtons), and those of every ToolBar of the main window with its
// children (plus "NoLinemodeToolbar" and "NoClipboardToolbar").
void WxToolbarNamesInit(WxMenuItem* menuBar, WxMenuItem* mainWindow);
// The menu bar to refresh, and the hook that lays out the main window.
void WxSetMenuBarItem(WxMenuItem* menuBar);
using WxLayoutHook = void (*)();
void WxSetLayoutHook(WxLayoutHook hook);
// While commands come from a command input file, Obsolete items count as active.
void WxSetReadingCommandFile(bool reading);

void ResetStatesState();

}  // namespace korvel
