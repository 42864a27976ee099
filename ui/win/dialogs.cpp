// Dialog windows: every DialogBox becomes a modeless dialog made from an
// empty template, its controls created by the items themselves; the list of
// open dialogs the message loop routes keys through, fitting to the shown
// controls, the default control, label statics, attached dialog parts and
// the disabling of a dialog's controls while a part is attached.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "ui/callbacks.h"
#include "ui/items.h"
#include "ui/states.h"
#include "ui/win/wi.h"

namespace korvel {
namespace {

HWND H(intptr_t w) { return reinterpret_cast<HWND>(w); }
intptr_t I(HWND w) { return reinterpret_cast<intptr_t>(w); }

// Working state shared by all dialogs. Creating, opening and hiding change the list, while the
// extent is gathered between a reset and a fit. There is one extent for all of them, so two
// dialogs cannot be measured at the same time.
struct DialogState {
  // Dialogs in the order they were added, without duplicates. Hiding a dialog takes it out of the
  // list although its window lives on.
  std::vector<WxMenuItem*> open;
  // Fed with screen coordinates from GetWindowRect, the same system as the window rectangle it is
  // later fitted against.
  WiRect extent;
  // Must outlive the function that fills it, because the template pointer handed to the system
  // points into this buffer.
  std::vector<WORD> dialogTemplate;
};

DialogState& State() {
  static DialogState state;
  return state;
}

// Strings in a dialog template are 16-bit units ended by a zero word, even when the A variant of
// the create call is used. "Hi" becomes 0x48, 0x69, 0.
void PushText(std::vector<WORD>& t, const char* text) {
  // The step through unsigned char prevents sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
  for (const char* c = text; *c != '\0'; ++c) t.push_back(static_cast<WORD>(static_cast<unsigned char>(*c)));
  t.push_back(0);
}

// "WXDIALOG": a pop-up with caption and system menu at (50, 50), 86 by 33
// dialog units, titled "General", 8 point "MS Sans Serif", no controls.
const DLGTEMPLATE* WxDialogTemplate() {
  std::vector<WORD>& t = State().dialogTemplate;
  // Built once and reused, since position, font and title are set per dialog after creation.
  if (!t.empty()) return reinterpret_cast<const DLGTEMPLATE*>(t.data());
  // DS_SETFONT obliges the template to carry a point size and a typeface after the title. The
  // system reads the words strictly in the order pushed below; with 8 words for the title and 14
  // for the typeface the total is 34.
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_MODALFRAME;
  // The 32-bit style is stored low word first, as the little-endian DWORD the system expects.
  t.push_back(LOWORD(style));
  t.push_back(HIWORD(style));
  t.push_back(0);  // extended style
  t.push_back(0);
  t.push_back(0);  // no controls
  t.push_back(50);
  t.push_back(50);
  t.push_back(86);
  t.push_back(33);
  t.push_back(0);  // no menu
  t.push_back(0);  // standard class
  PushText(t, "General");
  t.push_back(8);
  PushText(t, "MS Sans Serif");
  return reinterpret_cast<const DLGTEMPLATE*>(t.data());
}

WxDialogBox* Box(WxMenuItem* item) { return WxAs<WxDialogBox>(item); }

bool IsOpen(WxMenuItem* dialog) {
  const auto& open = State().open;
  return std::find(open.begin(), open.end(), dialog) != open.end();
}

// Adding a listed dialog leaves it at its old place, and removing an unlisted one does nothing, so
// callers need not check first.
void WiOpenDialogList(WxMenuItem* item, bool add) {
  auto& open = State().open;
  auto it = std::find(open.begin(), open.end(), item);
  if (add && it == open.end()) open.push_back(item);
  if (!add && it != open.end()) open.erase(it);
}

void WiSetDefaultControl(HWND dialog, HWND control) {
  if (dialog == nullptr) return;
  const LRESULT current = SendMessageA(dialog, DM_GETDEFID, 0, 0);
  // A null control clears the default by setting id 0.
  const int id = control != nullptr ? GetDlgCtrlID(control) : 0;
  // DM_GETDEFID puts DC_HASDEFID in the high word and the id in the low word, so both have to
  // match before the change can be skipped.
  if (HIWORD(current) == DC_HASDEFID && LOWORD(current) == id) return;
  SendMessageA(dialog, DM_SETDEFID, static_cast<WPARAM>(id), 0);
  if (HIWORD(current) == DC_HASDEFID && control != nullptr) {
    const LONG style = GetWindowLongA(control, GWL_STYLE);
    if ((style & 1) != 0) SetWindowLongA(control, GWL_STYLE, style & ~1L);
  }
}

INT_PTR CALLBACK WiDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Registered handlers come first. A handler that sets its result to 0 lets the message go on to
  // the switch as if nobody had taken it.
  if (WiDispatchControlEvent(I(window), message, wParam, lParam) != 0) return 1;
  switch (message) {
    // Arrives while CreateDialogIndirectParamA is still running, before the item knows its window,
    // so no item can be looked up here.
    case WM_INITDIALOG: return 1;
    case WM_CLOSE:
      // Closing hides the window and keeps it, so that a later open can show it again without
      // creating the controls anew.
      if (WxMenuItem* d = WiDialogItemOfWindow(I(window))) WiDialogHide(d);
      return 1;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    // For the colour messages the brush is the dialog procedure's direct return value; wParam is
    // the device context to be prepared.
    case WM_CTLCOLORSTATIC: return static_cast<INT_PTR>(WiControlColours(static_cast<intptr_t>(wParam)));
    default: return 0;
  }
}

void WiResetExtent(WxMenuItem* dialog) {
  // Stays all zero when there is no window to measure.
  RECT r{};
  if (dialog != nullptr && dialog->window != 0) GetWindowRect(H(dialog->window), &r);
  State().extent = WiExtentStart({r.left, r.top, r.right, r.bottom});
}

// Expects a non-null dialog and an extent filled since the last reset. The result also depends on
// the cell size and the desktop rectangle.
void WiDialogFitContents(WxMenuItem* dialog) {
  RECT r;
  if (!GetWindowRect(H(dialog->window), &r)) return;
  const WiRect fitted =
      WiDialogFitRect({r.left, r.top, r.right, r.bottom}, State().extent, WiCellSize(), WiDesktopRect());
  MoveWindow(H(dialog->window), fitted.left, fitted.top, fitted.Width(), fitted.Height(), TRUE);
}

void WiDialogSetDefault(WxMenuItem* item, bool on) {
  WxDialogBox* d = Box(WxMenuItemDialog(item));
  if (d == nullptr || d->window == 0) return;
  // windowWord is the handle of the control remembered as default; 0 turns into a null handle and
  // so clears the default.
  WiSetDefaultControl(H(d->window), on ? H(d->windowWord) : nullptr);
}

void AttCreate(WxMenuItem* item) {
  WxMenuItem* dialog = WxMenuItemDialog(item->parent);
  if (dialog == nullptr) return;
  // A part has no window of its own and borrows the dialog's, which therefore has to exist first.
  if (dialog->window == 0) WiDialogCreate(dialog);
  item->window = dialog->window;
  WxMenuItemCreateChildren(item);
}

}  // namespace

// A part and its dialog each remember a default control, but the system keeps one default id per
// dialog window. The nearest base decides whose control is used, and the message goes to the
// dialog window in both cases.
void WiItemSetDefault(WxMenuItem* item, bool on) {
  WxMenuItem* base = WxMenuItemDialogBase(item);
  if (auto* a = WxAs<WxAttDialogBox>(base)) {
    WxMenuItem* dialog = WxMenuItemDialog(item);
    if (dialog != nullptr && dialog->window != 0)
      WiSetDefaultControl(H(dialog->window), on ? H(a->windowWord) : nullptr);
    return;
  }
  WiDialogSetDefault(item, on);
}

void WiItemPressDefault(WxMenuItem* item) {
  WxMenuItem* dialog = WxMenuItemDialog(item);
  if (dialog == nullptr || dialog->window == 0) return;
  const LRESULT id = SendMessageA(H(dialog->window), DM_GETDEFID, 0, 0);
  if (HIWORD(id) != DC_HASDEFID) return;
  HWND control = GetDlgItem(H(dialog->window), LOWORD(id));
  if (control != nullptr) {
    // Imitates the notification a real click sends, so it passes through WiDialogProc to the
    // kWiClick handler. SendMessageA returns after that handler has run.
    SendMessageA(H(dialog->window), WM_COMMAND, MAKEWPARAM(LOWORD(id), BN_CLICKED), reinterpret_cast<LPARAM>(control));
  }
}

void WiDialogGrow(WxMenuItem* item, int right, int bottom) {
  WxMenuItem* dialog = WxMenuItemDialog(item);
  if (dialog == nullptr || dialog->window == 0) return;
  RECT r;
  if (!GetWindowRect(H(dialog->window), &r)) return;
  const WiRect grown = WiDialogGrowRect({r.left, r.top, r.right, r.bottom}, right, bottom, WiCellSize());
  // Compares sizes and not positions, which avoids a needless repaint. A window at (100, 100, 300,
  // 200) is moved only if the grown one is not 200 by 100.
  if (grown.Width() != r.right - r.left || grown.Height() != r.bottom - r.top) {
    MoveWindow(H(dialog->window), grown.left, grown.top, grown.Width(), grown.Height(), TRUE);
  }
}

void WiDialogResetExtent(WxMenuItem* dialog) { WiResetExtent(dialog); }
void WiDialogFit(WxMenuItem* dialog) { WiDialogFitContents(dialog); }

void WiDialogCreate(WxMenuItem* dialog) {
  WxDialogBox* d = Box(dialog);
  // An existing window makes this call a no-op. After a failed creation window is still 0, so the
  // next open tries again.
  if (d == nullptr || d->window != 0) return;
  // topLabel has precedence over the first of the labels; with neither the template's title stays.
  const std::string* title = d->topLabel ? &*d->topLabel : WxFirst(d->labels);
  WxMenuItem* root = WiRootItem();
  HWND owner = root != nullptr ? H(root->window) : nullptr;
  HWND window =
      CreateDialogIndirectParamA(reinterpret_cast<HINSTANCE>(WiInstance()), WxDialogTemplate(), owner, WiDialogProc, 0);
  if (window == nullptr) return;
  d->window = I(window);
  WiDialogFont(d->window, "V");
  RECT r;
  if (GetWindowRect(window, &r)) {
    WiRect place{r.left, r.top, r.right, r.bottom};
    WiRectMoveTo(place, static_cast<int>(d->posGlob.x), static_cast<int>(d->posGlob.y));
    WiRectClampToDesktop(place, WiDesktopRect());
    // No repaint is asked for, as the template lacks WS_VISIBLE and the window is still hidden.
    MoveWindow(window, place.left, place.top, place.Width(), place.Height(), FALSE);
  }
  // Must come before the children are created: WiDialogRememberControl ignores a dialog that is
  // not in the list.
  WiOpenDialogList(dialog, true);
  if (title != nullptr) SetWindowTextA(window, title->c_str());
  WxMenuItemCreateChildren(dialog);
  if (d->windowWord != 0) WiSetDefaultControl(window, H(d->windowWord));
}

void WiDialogOpen(WxMenuItem* item) {
  WxDialogBox* d = Box(item);
  if (d == nullptr) return;
  if (d->window == 0) {
    WiDialogCreate(item);
  } else {
    // Hiding removed the dialog from the list, and without this its keys would no longer be
    // routed.
    WiOpenDialogList(item, true);
  }
  if (WxDialogActivate(0, item) == 0) WiDialogUpdate(item);
}

void WiDialogUpdate(WxMenuItem* dialog) {
  WxDialogBox* d = Box(dialog);
  if (d == nullptr || d->window == 0) return;
  if (!WxMenuItemIsShown(dialog)) {
    WiDialogHide(dialog);
    return;
  }
  // The order matters: the reset starts a new extent, updating the children adds the controls
  // shown through WiShowControl, and the fit uses the sum. Showing the window comes after that, so
  // it appears at its final size.
  WiResetExtent(dialog);
  WxMenuItemUpdateChildren(dialog);
  WiDialogFitContents(dialog);
  ShowWindow(H(d->window), SW_SHOWNORMAL);
  EnableWindow(H(d->window), TRUE);
  UpdateWindow(H(d->window));
  DialogBoxUpdateShown(dialog);
}

// Hides either the whole dialog or an attached part, depending on the nearest base of the item.
// For a part the dialog stays open: its controls are enabled, the part's children hidden, and the
// dialog laid out and given back its own default control.
void WiDialogHide(WxMenuItem* item) {
  WxMenuItem* dialog = WxMenuItemDialog(item);
  WxMenuItem* base = WxMenuItemDialogBase(item);
  if (dialog == nullptr || dialog->window == 0) return;
  WxMenuItemHideChildren(dialog);
  if (base == dialog) {
    ShowWindow(H(dialog->window), SW_HIDE);
    WiOpenDialogList(dialog, false);
    return;
  }
  WiEnableControls(dialog);
  // Climbs from the innermost part to the dialog, so nested parts close together with the one that
  // was asked for.
  for (WxMenuItem* b = base; b != nullptr && b->type != kWxDialogBox; b = WxMenuItemDialogBase(b->parent)) {
    if (b->type == kWxAttDialogBox) WxMenuItemHideChildren(b);
    if (b->parent == nullptr) break;
  }
  // The children were all hidden above; the update brings back those that belong on screen and
  // fits the window to them.
  WiDialogUpdate(dialog);
  WiDialogSetDefault(dialog, true);
}

bool WiIsDialogMessage(void* message) {
  // Works on a copy, because IsDialogMessageA can run handlers that hide a dialog and thereby
  // erase it from the list during the loop.
  const std::vector<WxMenuItem*> open = State().open;
  for (WxMenuItem* d : open) {
    if (d->window != 0 && IsDialogMessageA(H(d->window), static_cast<MSG*>(message))) return true;
  }
  return false;
}

// Top means the latest added among the visible dialogs, not the window order on screen. Null if
// none is visible.
WxMenuItem* WiTopDialog() {
  const auto& open = State().open;
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    if ((*it)->window != 0 && IsWindowVisible(H((*it)->window))) return *it;
  }
  return nullptr;
}

// Finds listed dialogs only, so the window of a hidden dialog gives null.
WxMenuItem* WiDialogItemOfWindow(intptr_t window) {
  for (WxMenuItem* d : State().open) {
    if (d->window == window) return d;
  }
  return nullptr;
}

void WiShowControl(intptr_t window, bool enabled) {
  if (window == 0) return;
  RECT r;
  // Measured even when the control is already visible, since the extent starts anew with each
  // update. GetWindowRect works on hidden windows too.
  if (GetWindowRect(H(window), &r)) WiExtentAdd(State().extent, {r.left, r.top, r.right, r.bottom});
  ShowWindow(H(window), SW_SHOWNORMAL);
  EnableWindow(H(window), enabled ? TRUE : FALSE);
}

void WiHideControl(intptr_t window) {
  if (window != 0) ShowWindow(H(window), SW_HIDE);
}

intptr_t WiCreateLabelStatic(WxMenuItem* item) {
  if (WxMenuItemPosLab(item) == 0) return 0;
  WxMenuItem* dialog = WxMenuItemDialog(item);
  if (dialog == nullptr || dialog->window == 0 || !item->posLab) return 0;
  const std::string& label = *WxFirst(item->labels);
  const WiCell& cell = WiCellSize();
  // Takes the larger of the measured width and the cell width. Four characters at a charWidth of 8
  // give at least 32 pixels, even if the text measures 27.
  const int width = std::max(WiTextWidth(0, label), static_cast<int>(label.size()) * cell.charWidth);
  // Created without WS_VISIBLE, so the label stays unseen until it is shown. For a child window
  // the menu argument carries the control id.
  HWND s = CreateWindowExA(0, "static", label.c_str(), WS_CHILD | WS_GROUP, WxPointX(*item->posLab),
                           WxPointY(*item->posLab), width, cell.charHeight, H(dialog->window),
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(WiNextControlId())),
                           reinterpret_cast<HINSTANCE>(WiInstance()), nullptr);
  WiDialogFont(I(s), "V");
  return I(s);
}

void WiDialogRememberControl(WxMenuItem* item) {
  WxDialogBox* d = Box(WxMenuItemDialogBase(item));
  if (d == nullptr || !IsOpen(d) || item->window == 0) return;
  d->windowWord = item->window;
  WiSetDefaultControl(H(d->window), H(item->window));
}

// Coordinates count from the outer corner of the dialog window, caption and border included. With
// the dialog at (100, 50), a control at (120, 90, 180, 110) gives (20, 40, 80, 60). The dialog
// itself is returned in screen coordinates, and a missing window gives an empty rectangle.
WiRect WiControlRect(WxMenuItem* item) {
  WxMenuItem* dialog = WxMenuItemDialog(item);
  if (dialog == nullptr || dialog->window == 0 || item->window == 0) return {};
  RECT d, r;
  GetWindowRect(H(dialog->window), &d);
  GetWindowRect(H(item->window), &r);
  if (item == dialog) return {d.left, d.top, d.right, d.bottom};
  return {r.left - d.left, r.top - d.top, r.right - d.left, r.bottom - d.top};
}

void WiDisableControls(WxMenuItem* item) {
  for (WxMenuItem* c = item->child; c != nullptr; c = c->next) {
    // An attached part shares the dialog's window handle, so disabling it would disable the whole
    // dialog. The walk ends here, and later siblings are left as they are.
    if (c->window == 0 || c->type == kWxAttDialogBox || c->type == kWxDialogBox) break;
    WiDisableControls(c);
    c->insensitive = 1;
    EnableWindow(H(c->window), FALSE);
    if (c->labelWindow != 0) EnableWindow(H(c->labelWindow), FALSE);
  }
}

void WiEnableControls(WxMenuItem* item) {
  for (WxMenuItem* c = item->child; c != nullptr; c = c->next) {
    if (c->window == 0) break;
    // Goes into attached parts as well; the part itself is then skipped, because its handle is
    // that of the dialog.
    WiEnableControls(c);
    if (c->type == kWxAttDialogBox) continue;
    c->insensitive = 0;
    EnableWindow(H(c->window), TRUE);
    if (c->labelWindow != 0) EnableWindow(H(c->labelWindow), TRUE);
  }
}

void WiAttDialogOpen(WxMenuItem* item) {
  if (item == nullptr || item->type != kWxAttDialogBox) return;
  if (item->window == 0) AttCreate(item);
  WxMenuItem* base = WxMenuItemDialogBase(item->parent);
  // Zero lets the part open. The base's controls are disabled before its update runs, so that the
  // update already sees them as insensitive, and the part's own controls follow last. Any other
  // value takes the part down again through WiDialogHide.
  if (WxDialogActivate(0, item) == 0) {
    WiItemSetDefault(item, true);
    if (base != nullptr) {
      WiDisableControls(base);
      WxRunOp(base->ops.update, base);
    }
    WxRunOp(item->ops.update, item);
  } else {
    WiDialogHide(item);
  }
}

// Window operations of DialogBox and AttDialogBox.
void WiDialogSlots(WxMenuItem* item) {
  if (item->type == kWxDialogBox) {
    item->ops.create = WiDialogCreate;
    item->ops.update = WiDialogUpdate;
    item->ops.hide = WiDialogHide;
  } else if (item->type == kWxAttDialogBox) {
    // No default control is remembered until one has been created for the part.
    WxAs<WxAttDialogBox>(item)->windowWord = 0;
    item->ops.create = AttCreate;
    item->ops.update = [](WxMenuItem* a) { WxMenuItemUpdateChildren(a); };
    // Hides the children alone, because the window belongs to the dialog.
    item->ops.hide = [](WxMenuItem* a) { WxMenuItemHideChildren(a); };
  }
}

}  // namespace korvel
