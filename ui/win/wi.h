// The Win32 window layer's own routines shared between its files. Window
// handles, instances and messages travel as integers here, so that this
// header needs no system header; each .cpp converts them back.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "ui/menuitem.h"
#include "ui/win/layout.h"

namespace korvel {

// ---- Shared state of the main window (mainwin.cpp) ----
intptr_t WiInstance();
intptr_t WiMainWindow();
WxMenuItem* WiRootItem();
const WiCell& WiCellSize();
// The next control or menu identifier (the first is 10001).
int WiNextControlId();
intptr_t WiLightGreyBrush();
// Colours of a control painted on the light grey (WM_CTLCOLOR...): returns
// the brush.
intptr_t WiControlColours(intptr_t dc);

// ---- Text windows and shared window services (textwin.cpp) ----
void WiSetInstance(intptr_t instance);
void WiDialogFont(intptr_t window, const char* kind);
void WiFixedFont(intptr_t window, const char* kind);
void WiCharSize(intptr_t window, int& width, int& height);
int WiTextWidth(intptr_t window, const std::string& text);
int WiLargeFonts(intptr_t window);
bool WiPeekMessages(intptr_t window);
WiRect WiDesktopRect();
intptr_t WiTooltipNew(intptr_t instance, intptr_t parent, int a, int b);
void WiTooltipAdd(intptr_t tip, intptr_t parent, intptr_t tool, const std::string& text, bool centred);
std::string WiWindowText(intptr_t window);
void WiEditAppend(intptr_t edit, const std::string& text, int limit);
int WiPrintWinOpen(const std::string& title, intptr_t owner);
int WiPrintWinText(const std::string* text);
int WiPrintWinStatus();
int WiPrintWinEnd();
// Whether printed output reached the print window since the flag was last
// cleared; clear 1 clears it.
bool WiPrintedText(bool clear);
intptr_t WiPrintWindow();
void WiTextWinArrange();

// ---- Control events (events.cpp) ----
// The event kinds a control's handlers are registered for.
enum WiEventKind : int {
  kWiClick = 1,
  kWiDoubleClick = 2,
  kWiF1 = 3,
  kWiReturn = 4,
  kWiTextChanged = 5,
  kWiSelectionChanged = 6,
  kWiFocusGained = 7,
  kWiFocusLost = 8,
  kWiOwnerDraw = 9,
};
// The keys the controls subclass: F1 alone, or Return and F1.
inline constexpr int kWiF1Keys[] = {0x70};
inline constexpr int kWiReturnF1Keys[] = {0x0D, 0x70};
using WiHandler = void (*)(WxMenuItem* item);
void WiSetHandler(WxMenuItem* container, WxMenuItem* item, int kind, WiHandler routine);
// A handler of a control in the item's dialog.
void WiOn(WxMenuItem* item, int kind, WiHandler routine);
int WiDispatchControlEvent(intptr_t window, unsigned message, uintptr_t wParam, intptr_t lParam);
int WiCurrentEventKind();
// The message parameter of the event being handled, and its result (1
// unless a handler sets it; 0 lets the message have its default handling).
intptr_t WiCurrentEventParam();
void WiSetEventResult(int result);
void WiSubclassKeys(WxMenuItem* item, int count, const int* keys);
void WiItemHelp(WxMenuItem* item);
void WiItemHelpText(WxMenuItem* item);
void WiEventsReset();

// ---- Main window, toolbar and panel (mainwin.cpp) ----
int WiStart(intptr_t instance, const std::string& programName);
int WiMainLoop();
int WiMessageBox(int kind, intptr_t owner, const std::string& text);
void WiMsgWinTitle(const std::string& title, int mode);
void WiOutputAppend(const std::string& text);
void WiSetMainTitle(const std::string& text);
void WiShowMainWindow();
void WiLayoutMainWin();
// The edit control that Cut, Copy and Paste act on (fields and text edits
// record themselves when they gain the focus); operation 1 cut, 2 copy,
// 3 paste.
void WiSetClipboardTarget(intptr_t control, WxMenuItem* item);
void WiClipboardCommand(int operation);
void WiWaitCursor();
void WiArrowCursor();
void WiCmdLineSubmit(int refresh, const std::string& line);
void WiCmdPanelRefresh(const std::string& prompt);
intptr_t WiCommandEdit();
intptr_t WiOutputArea();
intptr_t WiPromptWindow();
intptr_t WiChoiceListWindow();
bool WiPanelShown();

// ---- Dialog windows (dialogs.cpp) ----
void WiDialogCreate(WxMenuItem* dialog);
void WiDialogOpen(WxMenuItem* item);
void WiDialogUpdate(WxMenuItem* dialog);
void WiDialogHide(WxMenuItem* item);
bool WiIsDialogMessage(void* message);
WxMenuItem* WiDialogItemOfWindow(intptr_t window);
// The open dialog shown last, or null.
WxMenuItem* WiTopDialog();
void WiShowControl(intptr_t window, bool enabled);
void WiHideControl(intptr_t window);
intptr_t WiCreateLabelStatic(WxMenuItem* item);
void WiAttDialogOpen(WxMenuItem* item);
void WiDisableControls(WxMenuItem* item);
void WiEnableControls(WxMenuItem* item);
void WiDialogRememberControl(WxMenuItem* item);
WiRect WiControlRect(WxMenuItem* item);
// Window slots of DialogBox and AttDialogBox.
void WiDialogSlots(WxMenuItem* item);

// ---- Window slots of the item types (items_win.cpp) ----
// The window slots of one item type; WiSetWindowOps sets those given and
// leaves the others (and the model's) as they are.
struct WiWindowOps {
  WxItemOp create = nullptr;
  WxItemOp update = nullptr;
  WxItemOp hide = nullptr;
  WxItemOp getFromWin = nullptr;
  WxItemOp putToWin = nullptr;
  WxItemOp fillWin = nullptr;
};
void WiSetWindowOps(WxMenuItem* item, const WiWindowOps& ops);
// The slots of the item's type from a table of types and their slots;
// false when the type is not in it.
using WiTypeOps = std::pair<int, WiWindowOps>;
bool WiSetWindowOpsByType(WxMenuItem* item, std::span<const WiTypeOps> table);
void WiFillWindowSlots(WxMenuItem* item);
// A menu command: the item whose entry has the identifier; run as the user
// chose it. 1 when an item was found.
int WiMenuCommand(int identifier);
// A drop-down menu about to open.
void WiMenuPopup(intptr_t menu);

// Menu entries of items outside dialogs (items_win.cpp).
void WiMenuEntryCreate(WxMenuItem* item);
void WiMenuEntryUpdate(WxMenuItem* item);
void WiMenuEntryRemove(WxMenuItem* item);

// ---- Controls of the dialog items (controls.cpp, lists.cpp) ----
void WiControlSlots(WxMenuItem* item);
void WiListSlots(WxMenuItem* item);
void WiPushButtonActivate(WxMenuItem* button);
void WiToggleActivate(WxMenuItem* toggle);
void WiChooseEnclosingRadio(WxMenuItem* item);
// Creates a child control of the item's dialog at a place in pixels.
intptr_t WiNewControl(WxMenuItem* item, const char* cls, const std::string& text, unsigned long style, int x, int y,
                      int width, int height, bool fixedFont);
void WiFieldSetHandlers(WxMenuItem* field);
// The start-up dialog is running (modal) while this is set.
bool WiStartupRunning();
int WxCreateJnlDbs();

// ---- Dialog default control and growth (dialogs.cpp) ----
void WiItemSetDefault(WxMenuItem* item, bool on);
void WiItemPressDefault(WxMenuItem* item);
void WiDialogGrow(WxMenuItem* item, int right, int bottom);
void WiDialogResetExtent(WxMenuItem* dialog);
void WiDialogFit(WxMenuItem* dialog);

// ---- Common window services (services.cpp) ----
std::optional<std::string> WiFileDialog(intptr_t owner, const std::string& title, const std::string& filter,
                                        const std::string& directory, const std::string& fileName,
                                        const std::string& extension, bool fileMustExist, bool pathMustExist,
                                        int& directoryLength, int& extensionPosition);
std::string WiDirDialog(intptr_t owner, const std::string& title, const std::string& path);
void WiSelectPrinter(intptr_t owner);
// The message text window (textwin.cpp): opened or retitled; text appended
// (0 while it is not open).
int WiMsgWinOpen(const std::string& title, intptr_t parent);
int WiMsgWinText(const std::string* text);
intptr_t WiMessageWindow();
// A bitmap's size in pixels (0 and 0 when it cannot be read); a bitmap
// copied from its top-left corner through a memory device context.
void WiBitmapSize(intptr_t bitmap, int& width, int& height);
void WiBlitBitmap(intptr_t dc, int x, int y, int width, int height, intptr_t bitmap, unsigned long operation);
// Paints an owner-drawn button from its paint request (a DRAWITEMSTRUCT):
// the down bitmap while pressed (when there is one), else the up bitmap;
// 1 when the request was answered.
int WiPaintOwnerButton(const void* request, intptr_t up, intptr_t down);
int WiListCount(intptr_t list);
std::optional<std::string> WiListEntry(intptr_t list, int index);
void WiListAdd(intptr_t list, const std::string* text);
void WiListInsert(intptr_t list, int index, const std::string* text);
void WiListReplace(intptr_t list, int index, const std::string* text);
int WiListDelete(intptr_t list, int index);
void WiListEmpty(intptr_t list);
int WiListSelected(intptr_t list);
void WiListSelect(intptr_t list, int index);
int WiListSelectedCount(intptr_t list);
bool WiListIsSelected(intptr_t list, int index);
StrVec WiListSelectedTexts(intptr_t list);
void WiListSetSelection(intptr_t list, int index, bool on);
int WiListNextSelected(intptr_t list, int from);
void WiListSelectText(intptr_t list, const std::optional<std::string>& text);
void WiListShowRows(intptr_t list, int rows, int first);
void WiCheckSet(intptr_t button, int value);
int WiCheckGet(intptr_t button);
int WiComboCount(intptr_t combo);
void WiComboAdd(intptr_t combo, const std::string* text);
void WiComboEmpty(intptr_t combo);
int WiComboSelected(intptr_t combo);
void WiComboSelect(intptr_t combo, int index);

// ---- Hooks of the window test interpreter ----
// Only the programs that tests run link the interpreter in
// (tests/support/program/window_interpreter.cpp); it fills these hooks when
// it is linked, and the shipped program leaves them empty.
struct WiTestHooks {
  // Called by the main loop once the main window shows: starts the script
  // that the environment names, if any.
  void (*start)() = nullptr;
  // Called before a message box is shown: true when the box was logged and
  // is not to be shown (a script is running and did not ask for its picture).
  bool (*box)(int kind, const std::string& text) = nullptr;
};
WiTestHooks& WiTestHookTable();

}  // namespace korvel
