// Window slots of the item types this layer draws itself: the menu bar with
// its drop-down menus, menu commands and separators; toolbars; dialogs;
// labels and the plain input field (a label static and an edit control).
// Types without slots here have no control and are skipped by the walks.
#include <windows.h>

#include <algorithm>
#include <utility>

#include "ui/callbacks.h"
#include "ui/items.h"
#include "ui/linemode.h"
#include "ui/startup.h"
#include "ui/states.h"
#include "ui/win/handles.h"
#include "ui/win/wi.h"

namespace korvel {
namespace {

using win32::H;
using win32::M;

bool InDialog(WxMenuItem* item) { return WxMenuItemDialogBase(item) != nullptr; }

bool IsEntryType(const WxMenuItem* item) {
  return item->type == kWxMenuButton || item->type == kWxPushButton || item->type == kWxToggleButton ||
         item->type == kWxSeparator;
}

// The position of an entry among its parent's: the earlier siblings with entries.
int EntryPosition(WxMenuItem* item) {
  int n = 0;
  for (WxMenuItem* c = item->parent->child; c != nullptr && c != item; c = c->next) {
    if (c->window != 0) ++n;
  }
  return n;
}

}  // namespace

void WiMenuEntryCreate(WxMenuItem* item) {
  WxMenuItem* parent = item->parent;
  if (item->window != 0 || parent == nullptr || parent->window == 0 || !WxMenuItemIsShown(item)) return;
  const bool inBar = parent->type != kWxPullDown;
  const int t = item->type;
  const bool allowed = inBar ? (t == kWxPushButton || t == kWxMenuButton || t == kWxPullDown)
                             : (t == kWxPushButton || t == kWxToggleButton || t == kWxMenuButton || t == kWxPullDown ||
                                t == kWxSeparator);
  if (!allowed) return;
  const int position = EntryPosition(item);
  UINT flags = MF_BYPOSITION;
  UINT_PTR id = 0;
  std::string text;
  if (t == kWxSeparator) {
    flags |= MF_SEPARATOR;
  } else if (t == kWxPullDown) {
    flags |= MF_POPUP;
    HMENU menu = CreatePopupMenu();
    item->window = reinterpret_cast<intptr_t>(menu);
    id = reinterpret_cast<UINT_PTR>(menu);
    text = WxFirst(item->labels) ? *WxFirst(item->labels) : "?Label?";
  } else {
    if (t == kWxToggleButton && ToggleBtnGetValue(item) == 1) flags |= MF_CHECKED;
    text = WxMenuItemLabelText(item).value_or("?Label?");
  }
  if (t != kWxPullDown) {
    item->window = WiNextControlId();
    id = static_cast<UINT_PTR>(item->window);
  }
  HMENU menu = M(parent->window);
  if (item->next == nullptr) {
    AppendMenuA(menu, flags & ~MF_BYPOSITION, id, t == kWxSeparator ? nullptr : text.c_str());
  } else {
    InsertMenuA(menu, static_cast<UINT>(position), flags, id, t == kWxSeparator ? nullptr : text.c_str());
  }
}

namespace {}  // namespace

void WiMenuEntryRemove(WxMenuItem* item) {
  if (item->window == 0 || item->parent == nullptr || item->parent->window == 0) return;
  DeleteMenu(M(item->parent->window), static_cast<UINT>(EntryPosition(item)), MF_BYPOSITION);
  item->window = 0;
  WxMenuItem* dialog = item->child;
  if (dialog != nullptr && !(WxMenuItemIsShown(dialog) && WxMenuItemIsSensitive(dialog)))
    WxRunOp(dialog->ops.hide, dialog);
}

void WiMenuEntryUpdate(WxMenuItem* item) {
  if (!WxMenuItemIsShown(item)) {
    WxRunOp(item->ops.hide, item);
    return;
  }
  if (item->window == 0) WiMenuEntryCreate(item);
  if (item->window == 0 || item->parent == nullptr) return;
  const bool sensitive = WxMenuItemIsSensitive(item);
  EnableMenuItem(M(item->parent->window), static_cast<UINT>(EntryPosition(item)),
                 MF_BYPOSITION | (sensitive ? MF_ENABLED : MF_GRAYED));
  if (!sensitive && item->child != nullptr) WxRunOp(item->child->ops.hide, item->child);
}

namespace {

void MenuBarCreate(WxMenuItem* bar) {
  if (bar->window == 0) bar->window = reinterpret_cast<intptr_t>(CreateMenu());
  WxMenuItemCreateChildren(bar);
}

void MenuBarUpdate(WxMenuItem* bar) {
  if (!WxMenuItemIsShown(bar)) return;
  WxMenuItemUpdateChildren(bar);
  if (WiMainWindow() != 0) DrawMenuBar(H(WiMainWindow()));
}

void PullDownCreate(WxMenuItem* p) {
  if (p->window != 0 || !WxMenuItemIsShown(p)) return;
  WiMenuEntryCreate(p);
  WxMenuItemCreateChildren(p);
}

void PullDownHide(WxMenuItem* p) {
  if (p->window == 0 || p->parent == nullptr || p->parent->window == 0) return;
  WxMenuItemHideChildren(p);
  DeleteMenu(M(p->parent->window), static_cast<UINT>(EntryPosition(p)), MF_BYPOSITION);
  p->window = 0;
}

void PullDownUpdate(WxMenuItem* p) {
  if (p->window == 0) {
    if (WxMenuItemIsShown(p)) PullDownCreate(p);
    if (p->window == 0) return;
  }
  if (!WxMenuItemIsShown(p)) {
    PullDownHide(p);
    return;
  }
  WxMenuItemUpdateChildren(p);
  EnableMenuItem(M(p->parent->window), static_cast<UINT>(EntryPosition(p)),
                 MF_BYPOSITION | (WxMenuItemIsSensitive(p) ? MF_ENABLED : MF_GRAYED));
}

// Menu commands of entries outside dialogs; inside a dialog these types are
// the dialog's own buttons, drawn by their controls.
void EntryCreate(WxMenuItem* item) {
  if (!InDialog(item)) {
    WiMenuEntryCreate(item);
  }
}
void EntryUpdate(WxMenuItem* item) {
  if (!InDialog(item)) WiMenuEntryUpdate(item);
}
void EntryHide(WxMenuItem* item) {
  if (!InDialog(item)) WiMenuEntryRemove(item);
}

void Nothing(WxMenuItem*) {}

bool WiIsMenuCommandItem(WxMenuItem* item, intptr_t id) {
  return item->window == id && item->type != kWxDialogBox && IsEntryType(item);
}

WxMenuItem* FindEntry(WxMenuItem* item, intptr_t id) {
  for (WxMenuItem* c = item->child; c != nullptr; c = c->next) {
    if (c->type == kWxDialogBox) continue;
    if (WiIsMenuCommandItem(c, id)) return c;
    if (WxMenuItem* found = FindEntry(c, id)) return found;
  }
  return nullptr;
}

WxMenuItem* FindPullDown(WxMenuItem* item, intptr_t menu) {
  for (WxMenuItem* c = item->child; c != nullptr; c = c->next) {
    if (c->type == kWxDialogBox) continue;
    if (c->type == kWxPullDown && c->window == menu) return c;
    if (WxMenuItem* found = FindPullDown(c, menu)) return found;
  }
  return nullptr;
}

}  // namespace

void WiSetWindowOps(WxMenuItem* item, const WiWindowOps& ops) {
  WxItemOps& slots = item->ops;
  for (auto [to, from] : {std::pair{&slots.create, ops.create}, std::pair{&slots.update, ops.update},
                          std::pair{&slots.hide, ops.hide}, std::pair{&slots.getFromWin, ops.getFromWin},
                          std::pair{&slots.putToWin, ops.putToWin}, std::pair{&slots.fillWin, ops.fillWin}}) {
    if (from != nullptr) *to = from;
  }
}

bool WiSetWindowOpsByType(WxMenuItem* item, std::span<const WiTypeOps> table) {
  for (const auto& [type, ops] : table) {
    if (type == item->type) {
      WiSetWindowOps(item, ops);
      return true;
    }
  }
  return false;
}

void WiFillWindowSlots(WxMenuItem* item) {
  if (item->type == kWxDialogBox || item->type == kWxAttDialogBox) {
    WiDialogSlots(item);
    return;
  }
  // Per type: create, update, hide.
  static const WiTypeOps slots[] = {
      {kWxMenuBar, {MenuBarCreate, MenuBarUpdate, Nothing}},
      {kWxPullDown, {PullDownCreate, PullDownUpdate, PullDownHide}},
      {kWxMenuButton, {EntryCreate, EntryUpdate, EntryHide}},
      {kWxSeparator, {EntryCreate, EntryUpdate, EntryHide}},
      {kWxToolBar, {WxMenuItemCreateChildren, Nothing, Nothing}},
  };
  if (!WiSetWindowOpsByType(item, slots)) WiControlSlots(item);
}

int WiMenuCommand(int identifier) {
  WxMenuItem* bar = WxMenuBarItem();
  if (bar == nullptr || identifier == 0) return 0;
  WxMenuItem* item = FindEntry(bar, identifier);
  if (item == nullptr) return 0;
  if (item->type == kWxMenuButton) {
    if (WxDialogActivate(0, item) != 0) return 1;
    if (WxMenuItemGetFlag(item, kAttExit) == 1) WxExit();
    if (item->child != nullptr && item->child->type == kWxDialogBox) WiDialogOpen(item->child);
  } else if (item->type == kWxPushButton) {
    WiPushButtonActivate(item);
  } else if (item->type == kWxToggleButton) {
    WiToggleActivate(item);
  }
  return 1;
}

void WiMenuPopup(intptr_t menu) {
  WxMenuItem* bar = WxMenuBarItem();
  WxMenuItem* p = bar != nullptr ? FindPullDown(bar, menu) : nullptr;
  if (p == nullptr || WxDialogActivate(0, p) != 0) return;
  for (WxMenuItem* c = p->child; c != nullptr; c = c->next) {
    if (c->window == 0 && WxMenuItemIsShown(c)) WxRunOp(c->ops.create, c);
  }
  WxMenuItemUpdateChildren(p);
}

}  // namespace korvel
