// The start-up dialog of window mode: the database and journal dialog
// built by the model (prefix, name, status, device) runs as a modal dialog
// before any command; OK runs its accept step and opens the journal,
// Cancel ends the program. With the start-up values on the command line
// the OK action runs at once without a dialog.
#include <windows.h>

#include <vector>

#include "ui/callbacks.h"
#include "ui/channel.h"
#include "ui/items.h"
#include "ui/journal.h"
#include "ui/linemode.h"
#include "ui/startup_dialog.h"
#include "ui/win/wi.h"

namespace korvel {

void WiSetStartupRunning(bool running);

namespace {

HWND H(intptr_t w) { return reinterpret_cast<HWND>(w); }
intptr_t I(HWND w) { return reinterpret_cast<intptr_t>(w); }

// The template words are kept here because the dialog call reads them through a pointer.
// WiStartupButton tells OK from Cancel by comparing with these two pointers, so FindButtons must
// have run first.
struct StartupState {
  std::vector<WORD> dialogTemplate;
  WxMenuItem* ok = nullptr;
  WxMenuItem* cancel = nullptr;
};

StartupState& State() {
  static StartupState state;
  return state;
}

void PushText(std::vector<WORD>& t, const char* text) {
  // The template holds 16-bit characters. Going through unsigned char keeps codes above 127 from
  // being sign-extended: 0xE4 becomes 0x00E4, not 0xFFE4.
  for (const char* c = text; *c != '\0'; ++c) t.push_back(static_cast<WORD>(static_cast<unsigned char>(*c)));
  t.push_back(0);
}

// "WXSTARTUP": a pop-up with caption and modal frame at (0, 0), 183 by 92
// dialog units, titled "Dialog", 8 point "MS Sans Serif", no controls.
const DLGTEMPLATE* StartupTemplate() {
  std::vector<WORD>& t = State().dialogTemplate;
  if (!t.empty()) return reinterpret_cast<const DLGTEMPLATE*>(t.data());
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_MODALFRAME;
  // The words are style and extended style (two each), the control count, x, y, width, height,
  // then 0 for no menu and 0 for the standard dialog class. DS_SETFONT makes the system expect a
  // point size and a face name after the title, so the order of the pushes below is fixed.
  t = {LOWORD(style), HIWORD(style), 0, 0, 0, 0, 0, 183, 92, 0, 0};
  PushText(t, "Dialog");
  t.push_back(8);
  PushText(t, "MS Sans Serif");
  return reinterpret_cast<const DLGTEMPLATE*>(t.data());
}

// OK and Cancel: the first two buttons of the dialog's FinalButtons.
void FindButtons(WxMenuItem* dialog) {
  StartupState& s = State();
  s.ok = s.cancel = nullptr;
  // The loop does not stop at a match, so with several kWxFinalButtons the last one counts. With
  // none, or too few buttons, a pointer stays null and WxCreateJnlDbs aborts.
  for (WxMenuItem* c = dialog->child; c != nullptr; c = c->next) {
    if (c->type != kWxFinalButtons) continue;
    s.ok = c->child;
    s.cancel = s.ok != nullptr ? s.ok->next : nullptr;
  }
}

void WiStartupButton(WxMenuItem* button) {
  StartupState& s = State();
  WxMenuItem* dialog = WxJnlDbsDialog();
  if (button == s.ok) {
    WiPushButtonActivate(button);
    // After a failed accept step the dialog stays open for a correction. The status is looked at
    // only when the button has a callback.
    if ((button->cbkAcc || button->cbkUpd) && WxLastActivationStatus() != 0) return;
    if (WxJnlOpen(dialog->parent) == 0) WxExit(1);
    if (dialog->window != 0 && WiStartupRunning()) EndDialog(H(dialog->window), 1);
  } else if (button == s.cancel) {
    if (dialog->window != 0) EndDialog(H(dialog->window), 0);
    if (WiMainWindow() != 0) DestroyWindow(H(WiMainWindow()));
    WxExit(0);
  }
}

INT_PTR CALLBACK WiStartupDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WxMenuItem* dialog = WxJnlDbsDialog();
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowTextA(window, WiWindowText(WiMainWindow()).c_str());
      // The handle goes into the dialog item first, because the font call reads it from there.
      dialog->window = I(window);
      WiDialogFont(dialog->window, "V");
      WxMenuItemCreateChildren(dialog);
      StartupState& s = State();
      if (s.ok != nullptr) WiSetHandler(dialog, s.ok, 1, WiStartupButton);
      if (s.cancel != nullptr) WiSetHandler(dialog, s.cancel, 1, WiStartupButton);
      WiDialogResetExtent(dialog);
      WxMenuItemUpdateChildren(dialog);
      WiDialogFit(dialog);
      RECT d, m;
      // Centres the dialog on the main window. Without a main window GetWindowRect fails and the
      // dialog stays where the system put it.
      if (GetWindowRect(window, &d) && GetWindowRect(H(WiMainWindow()), &m)) {
        WiRect place{d.left, d.top, d.right, d.bottom};
        WiRectCentre(place, {m.left, m.top, m.right, m.bottom});
        MoveWindow(window, place.left, place.top, place.Width(), place.Height(), TRUE);
      }
      ShowWindow(window, SW_SHOWNORMAL);
      return 1;
    }
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_KEYUP: return WiDispatchControlEvent(I(window), message, wParam, lParam);
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    // For colour messages a dialog procedure returns the brush itself, not a handled flag.
    case WM_CTLCOLORSTATIC: return static_cast<INT_PTR>(WiControlColours(static_cast<intptr_t>(wParam)));
    case WM_DESTROY:
      if (WiMainWindow() != 0) SetFocus(H(WiMainWindow()));
      return 0;
    default: return 0;
  }
}

}  // namespace

// Returns 0 when there is no dialog item at all. Missing buttons skip the activation, and they end
// in WxExit(1) just like a failed activation.
int WxCreateJnlDbs() {
  WxMenuItem* dialog = WxJnlDbsDialog();
  if (dialog == nullptr) return 0;
  FindButtons(dialog);
  StartupState& s = State();
  bool fatal = false;
  if (s.ok == nullptr || s.cancel == nullptr) {
    WxMsgAdd("FATAL ERROR found in WxCreateJnlDbs\n");
    WxMsgAdd("VantoJnl/Dbs dialog box has not been");
    WxMsgAdd(" initialized\n");
    WxMsgShow(kWxMsgError, 1);
    fatal = true;
  }
  bool failed = fatal || WxDialogActivate(1, dialog) != 0;
  if (!failed) {
    if (!WxJnlDbsValuesGiven()) {
      // The flag brackets the modal loop, because the OK step calls EndDialog only while it is
      // set. Afterwards the window is gone, so its handle is cleared. In the other branch the OK
      // step runs with no dialog to end.
      WiSetStartupRunning(true);
      DialogBoxIndirectParamA(reinterpret_cast<HINSTANCE>(WiInstance()), StartupTemplate(), H(WiMainWindow()),
                              WiStartupDlgProc, 0);
      WiSetStartupRunning(false);
      dialog->window = 0;
    } else {
      WiStartupButton(s.ok);
      failed = WxLastActivationStatus() != 0;
    }
  }
  if (failed) {
    WxMsgAdd("Program aborted\n");
    WxMsgShow(kWxMsgError, 1);
    WxExit(1);
  }
  return 1;
}

}  // namespace korvel
