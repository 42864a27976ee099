// Control events: per control and event kind a small handler routine, found
// by one dispatcher that the window procedures ask first; chosen keys of a
// control reach the dispatcher through a subclass; F1 gives the item's help.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "ui/callbacks.h"
#include "ui/channel.h"
#include "ui/items.h"
#include "ui/win/handles.h"
#include "ui/win/wi.h"

namespace korvel {
namespace {

using win32::H;

// One handler, identified by container, item and kind together. The item is a raw pointer read on
// later messages, so the entry has to be removed before the item is freed.
struct Entry {
  // Window handle as it was at registration. The control's own handle is read from the item at
  // dispatch instead, so the control may be created later.
  intptr_t container = 0;
  WxMenuItem* item = nullptr;
  int kind = 0;
  WiHandler routine = nullptr;
};

struct KeyEntry {
  HWND control = nullptr;
  WxMenuItem* item = nullptr;
  std::vector<int> keys;
  // Procedure the control had before the subclass; messages that are not intercepted are passed on
  // to it.
  WNDPROC previous = nullptr;
};

struct EventState {
  std::vector<Entry> entries;
  std::vector<KeyEntry> keys;
  intptr_t window = 0;
  unsigned message = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
  int kind = 0;
  // Returned by the dispatcher; 1 means handled unless the routine sets another value.
  int32_t result = 1;
};

EventState& State() {
  static EventState state;
  return state;
}

bool Fires(const Entry& e, intptr_t window, unsigned message, uintptr_t wParam, intptr_t lParam) {
  const intptr_t control = e.item->window;
  const unsigned code = HIWORD(wParam);
  const bool option = e.item->type == kWxOptionMenu;
  // Notifications carry the control's handle in lParam. The test against 0 keeps an item without a
  // window from matching menu commands, whose lParam is 0.
  const bool fromControl = message == WM_COMMAND && control != 0 && lParam == control;
  switch (e.kind) {
    case kWiClick: return fromControl && code == 0;
    case kWiDoubleClick: return fromControl && code == 2;
    // A key message does not name a control, so the one with the focus is taken as its source.
    case kWiF1: return message == WM_KEYUP && wParam == VK_F1 && control != 0 && GetFocus() == H(control);
    case kWiReturn: return message == WM_KEYUP && wParam == VK_RETURN && control != 0 && GetFocus() == H(control);
    case kWiTextChanged: return fromControl && (code == EN_CHANGE || (option && code == 5));
    // Notification codes differ by control: an option menu reports a selection with 9, the others
    // with 1.
    case kWiSelectionChanged: return fromControl && (option ? code == 9 : code == 1);
    case kWiFocusGained: return fromControl && (code == EN_SETFOCUS || code == 4 || (option && code == 3));
    case kWiFocusLost: return fromControl && (code == EN_KILLFOCUS || code == 5 || (option && code == 4));
    case kWiOwnerDraw:
      // WM_DRAWITEM names the control by id in wParam, which is resolved to a handle for the
      // comparison.
      return message == WM_DRAWITEM && control != 0 && GetDlgItem(H(window), static_cast<int>(wParam)) == H(control);
    default: return false;
  }
}

// Key messages go to the focused control and not to the dialog. Releases of the chosen keys are
// therefore handed to the dispatcher under the dialog's window, and the control does not see them.
LRESULT CALLBACK WiCtlKeyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  for (KeyEntry& k : State().keys) {
    if (k.control != window) continue;
    if (message == WM_KEYUP && std::find(k.keys.begin(), k.keys.end(), static_cast<int>(wParam)) != k.keys.end()) {
      WxMenuItem* dialog = WxMenuItemDialog(k.item);
      if (dialog != nullptr && dialog->window != 0) {
        WiDispatchControlEvent(dialog->window, WM_KEYUP, wParam, 0);
        // Returns without touching the entry again, as the handler may have changed the list.
        return 0;
      }
    }
    return CallWindowProcA(k.previous, window, message, wParam, lParam);
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

void WiSetHandler(WxMenuItem* container, WxMenuItem* item, int kind, WiHandler routine) {
  EventState& s = State();
  // WiOn therefore needs the dialog's window to exist: an entry stored with 0 does not match
  // messages of a window created afterwards.
  const intptr_t window = container != nullptr ? container->window : 0;
  auto it = std::find_if(s.entries.begin(), s.entries.end(),
                         [&](const Entry& e) { return e.container == window && e.item == item && e.kind == kind; });
  // A null routine removes the handler; removing one that is not there does nothing.
  if (routine == nullptr) {
    if (it != s.entries.end()) s.entries.erase(it);
    return;
  }
  if (it != s.entries.end()) {
    // Replaced in place, which keeps its rank among the entries, and the first match wins.
    it->routine = routine;
  } else {
    s.entries.push_back({window, item, kind, routine});
  }
}

void WiOn(WxMenuItem* item, int kind, WiHandler routine) { WiSetHandler(WxMenuItemDialog(item), item, kind, routine); }

int WiDispatchControlEvent(intptr_t window, unsigned message, uintptr_t wParam, intptr_t lParam) {
  EventState& s = State();
  for (std::size_t i = 0; i < s.entries.size(); ++i) {
    // A copy, together with the index loop, because the routine may add or remove entries and so
    // move the vector's storage.
    const Entry e = s.entries[i];
    if (e.container != window || e.item == nullptr || !Fires(e, window, message, wParam, lParam)) continue;
    s.window = window;
    s.message = message;
    s.wParam = wParam;
    s.lParam = lParam;
    s.kind = e.kind;
    // Set before the call so the routine can override it. A nested dispatch overwrites this shared
    // record, so a routine should read kind and parameter before it triggers another event.
    s.result = 1;
    e.routine(e.item);
    return s.result;
  }
  return 0;
}

int WiCurrentEventKind() { return State().kind; }
intptr_t WiCurrentEventParam() { return State().lParam; }
void WiSetEventResult(int result) { State().result = result; }

// Meant for one call per control: WiCtlKeyProc stops at the first entry for a window, so the keys
// of a second call would not be consulted. The key array is copied and may be temporary.
void WiSubclassKeys(WxMenuItem* item, int count, const int* keys) {
  if (item == nullptr || item->window == 0 || count < 1 || keys == nullptr) return;
  KeyEntry k;
  k.control = H(item->window);
  k.item = item;
  k.keys.assign(keys, keys + count);
  k.previous =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrA(k.control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WiCtlKeyProc)));
  State().keys.push_back(std::move(k));
}

void WiItemHelp(WxMenuItem* item) {
  // A button inside a matrix or selection has its help in the text of the whole, so the question
  // passes to the parent.
  while (item != nullptr && item->type == kWxPushButton && item->parent != nullptr &&
         (item->parent->type == kWxMatrix || item->parent->type == kWxSelection)) {
    item = item->parent;
  }
  if (item == nullptr) return;
  // With -1 the item's own callback suppresses the built-in text.
  if (WxCbkHelp(0, item) != -1) WiItemHelpText(item);
}

// Drops the saved window procedures too, so subclassed controls should be gone by then; without an
// entry their messages end in DefWindowProcA.
void WiEventsReset() { State() = EventState{}; }

}  // namespace korvel
