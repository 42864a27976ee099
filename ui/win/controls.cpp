// Controls of the dialog items: push buttons (in a dialog, a toolbar or a
// menu), toggle buttons, the FinalButtons row, radio boxes with their
// buttons, option menus, selections, labels, input fields with their
// browse buttons and text edits. Each type fills the window slots of its
// item; the values travel between item and control in GetFromWin and
// PutToWin, the model side checks and converts them.
#include <windows.h>

#include <algorithm>
#include <map>
#include <utility>
#include <set>

#include "foundation/text/str.h"
#include "foundation/utility/paths.h"
#include "ui/callbacks.h"
#include "ui/channel.h"
#include "ui/dialogue.h"
#include "ui/items.h"
#include "ui/items_selection.h"
#include "ui/linemode.h"
#include "ui/picks.h"
#include "ui/startup_dialog.h"
#include "ui/states.h"
#include "ui/win/handles.h"
#include "ui/win/wi.h"

namespace korvel {
namespace {

using win32::H;
using win32::I;

bool InDialog(WxMenuItem* item) { return WxMenuItemDialogBase(item) != nullptr; }
WxMenuItem* DialogOf(WxMenuItem* item) { return WxMenuItemDialog(item); }

int TextWidth(const std::string& text) {
  const WiCell& cell = WiCellSize();
  return std::max(WiTextWidth(0, text), static_cast<int>(text.size()) * cell.charWidth);
}

std::string FirstLabel(const WxMenuItem* item) {
  const std::string* l = WxFirst(item->labels);
  return l != nullptr ? *l : std::string();
}

WxPoint PosLabOf(WxMenuItem* item) {
  WxMenuItemPosLab(item);
  return item->posLab.value_or(WxPoint{1.0f, 1.0f});
}

// The changed flag of input fields (set by typing, cleared on commit).
std::set<WxMenuItem*>& Changed() {
  static std::set<WxMenuItem*> changed;
  return changed;
}

// The browse button and the prefix field of file and directory fields.
struct FieldExtra {
  WxMenuItem* browse = nullptr;
  WxMenuItem* prefix = nullptr;
};
std::map<WxMenuItem*, FieldExtra>& Extras() {
  static std::map<WxMenuItem*, FieldExtra> extras;
  return extras;
}

// Option menus: whether the entries depend on states, and the plain
// labels of the entries in list order.
struct OptionExtra {
  bool dynamic = false;
  StrVec labels;
};
std::map<WxMenuItem*, OptionExtra>& Options() {
  static std::map<WxMenuItem*, OptionExtra> options;
  return options;
}

bool StartupRunningFlag(bool set, bool value) {
  static bool running = false;
  if (set) running = value;
  return running;
}

// Items with one window of their own and children with controls of theirs
// (labels, radio boxes): shown with their children, or hidden.
void HideWithChildren(WxMenuItem* item, intptr_t window) {
  WxMenuItemHideChildren(item);
  WiHideControl(window);
}

void UpdateWithChildren(WxMenuItem* item, intptr_t window) {
  if (!WxMenuItemIsShown(item)) {
    WxRunOp(item->ops.hide, item);
    return;
  }
  WxMenuItemUpdateChildren(item);
  WiShowControl(window, WxMenuItemIsSensitive(item));
}

// An item with a control and a label window: both shown and enabled by its
// sensitivity, or its Hide when it is not shown (false).
bool ShowControlAndLabel(WxMenuItem* item) {
  if (!WxMenuItemIsShown(item)) {
    WxRunOp(item->ops.hide, item);
    return false;
  }
  const bool sensitive = WxMenuItemIsSensitive(item);
  WiShowControl(item->window, sensitive);
  WiShowControl(item->labelWindow, sensitive);
  return true;
}

// ---- Push buttons -----------------------------------------------------------------

struct ButtonBitmaps {
  HBITMAP up = nullptr, down = nullptr, off = nullptr;
  int width = 0, height = 0;
};
std::map<WxMenuItem*, ButtonBitmaps>& Bitmaps() {
  static std::map<WxMenuItem*, ButtonBitmaps> bitmaps;
  return bitmaps;
}

HBITMAP LoadNamed(const std::string& name) {
  return LoadBitmapA(reinterpret_cast<HINSTANCE>(WiInstance()), name.c_str());
}

// A bitmap button: the insensitive picture in both states while the button
// is not sensitive (when it has one), else the up and down pictures.
void WiPushButtonDraw(WxMenuItem* item) {
  auto it = Bitmaps().find(item);
  if (it == Bitmaps().end()) return;
  const ButtonBitmaps& b = it->second;
  const auto up = reinterpret_cast<intptr_t>(b.up), down = reinterpret_cast<intptr_t>(b.down);
  const auto off = reinterpret_cast<intptr_t>(b.off);
  const bool dim = !WxMenuItemIsSensitive(item) && off != 0;
  const auto* request = reinterpret_cast<const void*>(WiCurrentEventParam());
  WiSetEventResult(WiPaintOwnerButton(request, dim ? off : up, dim ? off : down));
}

void WiPushButtonCreate(WxMenuItem* item) {
  if (item->window != 0) return;
  WxMenuItem* parent = item->parent;
  const bool inToolBar = parent != nullptr && parent->type == kWxToolBar;
  std::optional<std::string> text = WxMenuItemLabelText(item);
  if (!text && !inToolBar) {
    std::string warning = "WARNING: PushButton has no label. ";
    if (parent != nullptr && WxFirst(parent->labels) != nullptr) warning += "Parent is: " + *WxFirst(parent->labels);
    WxMsgAdd(warning + "\n");
    WxMsgShow(kWxMsgWarning, 0);
    item->labels = {"?Label?"};
    text = "?Label?";
  }
  if (!InDialog(item) && !inToolBar) {
    WiMenuEntryCreate(item);
  } else {
    const WiCell& cell = WiCellSize();
    DWORD style = WS_CHILD | WS_TABSTOP | (inToolBar ? 0 : WS_GROUP);
    ButtonBitmaps bitmaps;
    const std::string* first = WxFirst(item->bitmap);
    if (first != nullptr) {
      bitmaps.up = LoadNamed(*first + "U");
      bitmaps.down = LoadNamed(*first + "D");
      const std::string* second = item->bitmap.size() > 1 ? &*std::next(item->bitmap.begin()) : nullptr;
      bitmaps.off = LoadNamed(second != nullptr ? *second : *first + "I");
    }
    int width = static_cast<int>(text.value_or("").size()) * cell.charWidth + 10;
    int height = cell.charHeight + 6;
    if (HBITMAP b = bitmaps.up ? bitmaps.up : bitmaps.down ? bitmaps.down : bitmaps.off) {
      WiBitmapSize(reinterpret_cast<intptr_t>(b), bitmaps.width, bitmaps.height);
      if (bitmaps.width > 0 && bitmaps.height > 0) {
        width = bitmaps.width;
        height = bitmaps.height;
      }
      style |= BS_OWNERDRAW;
      Bitmaps()[item] = bitmaps;
    }
    int x = 0, y = 0;
    HWND owner = nullptr;
    if (inToolBar) {
      owner = H(parent->window != 0 ? parent->window : WiMainWindow());
    } else {
      WxMenuItem* dialog = DialogOf(item);
      if (dialog == nullptr || dialog->window == 0) return;
      owner = H(dialog->window);
      const WxPoint at = PosLabOf(item);
      x = WxPointX(at);
      y = WxPointY(at);
    }
    HWND button = CreateWindowExA(0, "button", text.value_or("").c_str(), style, x, y, width, height, owner,
                                  reinterpret_cast<HMENU>(static_cast<intptr_t>(WiNextControlId())),
                                  reinterpret_cast<HINSTANCE>(WiInstance()), nullptr);
    item->window = I(button);
    WiDialogFont(item->window, "V");
    WxMenuItem* container = inToolBar ? parent : DialogOf(item);
    WiSetHandler(container, item, kWiClick, WiPushButtonActivate);
    WiSetHandler(container, item, kWiF1, WiItemHelp);
    WiSubclassKeys(item, 1, kWiF1Keys);
    if (style & BS_OWNERDRAW) WiSetHandler(container, item, kWiOwnerDraw, WiPushButtonDraw);
    if (item->tip) {
      // Tips of dialog buttons go on the dialog's tooltip control, made on first use.
      static std::map<intptr_t, intptr_t> tips;
      const intptr_t host = I(owner);
      intptr_t& tip = tips[host];
      if (tip == 0) tip = WiTooltipNew(WiInstance(), host, 0, 0);
      WiTooltipAdd(tip, host, item->window, *item->tip, false);
    }
  }
  if (item->labels.empty() && item->child != nullptr && WxFirst(item->child->labels) != nullptr) {
    item->labels = {*WxFirst(item->child->labels)};
  }
  if (WxMenuItemGetFlag(item, kAttReturn) == 1 && WxMenuItemIsSelectedPath(item)) WiDialogRememberControl(item);
}

void PushButtonHide(WxMenuItem* item) {
  if (item->window == 0) return;
  if (!InDialog(item) && (item->parent == nullptr || item->parent->type != kWxToolBar)) {
    WiMenuEntryRemove(item);
    return;
  }
  WiHideControl(item->window);
  if (item->child != nullptr && !WxMenuItemIsShown(item->child)) WxRunOp(item->child->ops.hide, item->child);
}

void PushButtonUpdate(WxMenuItem* item) {
  if (item->parent != nullptr && item->parent->type == kWxToolBar) return;  // the main window's layout shows these
  if (!InDialog(item)) {
    WiMenuEntryUpdate(item);
    return;
  }
  if (!WxMenuItemIsShown(item)) {
    PushButtonHide(item);
    return;
  }
  const bool sensitive = WxMenuItemIsSensitive(item);
  WiShowControl(item->window, sensitive);
  if (!sensitive && item->child != nullptr) WxRunOp(item->child->ops.hide, item->child);
  if (sensitive && WxMenuItemGetFlag(item, kAttReturn) == 1) WiDialogRememberControl(item);
}

// ---- Toggle buttons -----------------------------------------------------------------

void ToggleCreate(WxMenuItem* item) {
  auto* t = WxAs<WxToggleButton>(item);
  if (t == nullptr || item->window != 0) return;
  const std::string* d = WxFirst(item->defaults);
  if (d != nullptr) t->state = StrEqualNoCase(*d, "ON") ? 1 : 0;
  if (!InDialog(item)) {
    WiMenuEntryCreate(item);
    return;
  }
  const WiCell& cell = WiCellSize();
  const std::string label = FirstLabel(item);
  const WxPoint at = PosLabOf(item);
  item->window = WiNewControl(item, "button", label, WS_CHILD | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, WxPointX(at),
                              WxPointY(at), TextWidth(label) + 3 * cell.charWidth, cell.charHeight, false);
  WiOn(item, kWiClick, WiToggleActivate);
  WiOn(item, kWiF1, WiItemHelp);
  WiSubclassKeys(item, 1, kWiF1Keys);
  if (d != nullptr) WxRunOp(item->ops.putToWin, item);
}

void ToggleGetFromWin(WxMenuItem* item) {
  auto* t = WxAs<WxToggleButton>(item);
  if (t != nullptr && item->window != 0 && InDialog(item)) t->state = WiCheckGet(item->window) != 0 ? 1 : 0;
}

void TogglePutToWin(WxMenuItem* item) {
  auto* t = WxAs<WxToggleButton>(item);
  if (t == nullptr || item->window == 0) return;
  if (InDialog(item)) {
    WiCheckSet(item->window, t->state);
  } else if (item->parent != nullptr && item->parent->window != 0) {
    CheckMenuItem(reinterpret_cast<HMENU>(item->parent->window), static_cast<UINT>(item->window),
                  MF_BYCOMMAND | (t->state != 0 ? MF_CHECKED : MF_UNCHECKED));
  }
}

void ToggleUpdate(WxMenuItem* item) {
  if (!InDialog(item)) {
    WiMenuEntryUpdate(item);
  } else if (WxMenuItemIsShown(item)) {
    WiShowControl(item->window, WxMenuItemIsSensitive(item));
  } else {
    WiHideControl(item->window);
  }
}

void ToggleHide(WxMenuItem* item) {
  if (!InDialog(item)) {
    WiMenuEntryRemove(item);
  } else {
    WiHideControl(item->window);
  }
}

// ---- FinalButtons -------------------------------------------------------------------

void FinalCreate(WxMenuItem* item) {
  auto* f = WxAs<WxFinalButtons>(item);
  if (f == nullptr) return;
  if (!item->posLab) item->posLab = WxPoint{1.0f, 1.0f};
  if (!f->posInp) f->posInp = WxPoint{item->posLab->x, item->posLab->y + 0.2f};
  std::vector<WxMenuItem*> row;
  std::vector<int> lengths;
  for (WxMenuItem* c = item->child; c != nullptr && c->type == kWxPushButton && !c->posLab; c = c->next) {
    row.push_back(c);
    lengths.push_back(static_cast<int>(FirstLabel(c).size()));
  }
  const std::vector<float> xs = WiFinalButtonsX(f->posInp->x, lengths);
  for (std::size_t i = 0; i < row.size(); ++i) row[i]->posLab = WxPoint{xs[i], f->posInp->y};
  WxMenuItemCreateChildren(item);
}

void FinalUpdate(WxMenuItem* item) {
  if (!WxMenuItemIsShown(item)) {
    WxMenuItemHideChildren(item);
    return;
  }
  for (WxMenuItem* c = item->child; c != nullptr; c = c->next) WxMenuItemCopyState(c, item);
}

// ---- Radio boxes -------------------------------------------------------------------

WxRadioBox* BoxOf(WxMenuItem* button) { return button != nullptr ? WxAs<WxRadioBox>(button->parent) : nullptr; }

bool ChildrenAlwaysShown(WxMenuItem* button) {
  auto* r = WxAs<WxRadioButton>(button);
  return r != nullptr && r->chosen != 0;
}

void RadioPutToWin(WxMenuItem* item) {
  auto* box = WxAs<WxRadioBox>(item);
  if (box == nullptr) return;
  for (WxMenuItem* c = item->child; c != nullptr; c = c->next) {
    if (c->type == kWxRadioButton && c->window != 0 && WxMenuItemIsShown(c)) WiCheckSet(c->window, c == box->choice);
  }
}

void RadioGetFromWin(WxMenuItem* item) {
  auto* box = WxAs<WxRadioBox>(item);
  if (box == nullptr || item->labelWindow == 0) return;
  WxMenuItem* chosen = nullptr;
  for (WxMenuItem* c = item->child; c != nullptr && chosen == nullptr; c = c->next) {
    if (c->type == kWxRadioButton && c->window != 0 && WxMenuItemIsShown(c) && WiCheckGet(c->window) != 0) chosen = c;
  }
  WxMenuItemSetChoice(item, chosen);
}

void RadioBoxCreate(WxMenuItem* item) {
  auto* box = WxAs<WxRadioBox>(item);
  if (box == nullptr || item->labelWindow != 0) return;
  item->labelWindow = WiCreateLabelStatic(item);
  if (item->labelWindow != 0) {
    SetWindowLongA(H(item->labelWindow), GWL_STYLE,
                   GetWindowLongA(H(item->labelWindow), GWL_STYLE) | WS_TABSTOP | WS_GROUP);
  }
  const WxPoint at = PosLabOf(item);
  if (!box->posInp) box->posInp = WxPoint{at.x + 2.0f, at.y + 1.0f};
  for (WxMenuItem* c = item->child; c != nullptr; c = c->next) WxRunOp(c->ops.create, c);
  for (WxMenuItem* c = item->child; c != nullptr; c = c->next) WxMenuItemCreateChildren(c);
  if (!(box->choice != nullptr && WxMenuItemIsActive(box->choice)) && item->appDef == 0) {
    if (item->lastAsDef != 0) {
      WxMenuItemSetChoice(item, WxMenuItemFirstActive(item));
    } else if (const std::string* d = WxFirst(item->defaults)) {
      WxMenuItemSetChoice(item, WxMenuItemFindLabel(item, *d, false));
    }
  }
  RadioPutToWin(item);
}

void RadioBoxUpdate(WxMenuItem* item) { UpdateWithChildren(item, item->labelWindow); }
void RadioBoxHide(WxMenuItem* item) { HideWithChildren(item, item->labelWindow); }

void WiRadioSelect(WxMenuItem* button) {
  WxRadioBox* box = BoxOf(button);
  if (box == nullptr || button->window == 0) return;
  if (box->choice == button && WiCheckGet(button->window) != 0) return;
  WxMenuItemSetChoice(box, button);
  for (WxMenuItem* c = box->child; c != nullptr; c = c->next) {
    if (c->type == kWxRadioButton && c->window != 0) WiCheckSet(c->window, c == button);
  }
  WxMenuItemUpdateChildren(button);
  for (WxMenuItem* c = box->child; c != nullptr; c = c->next) {
    if (c != button && c->type == kWxRadioButton && !ChildrenAlwaysShown(c)) WxMenuItemHideChildren(c);
  }
  if (button->init == 0) WiDialogUpdate(DialogOf(button));
}

void WiRadioActivate(WxMenuItem* button) {
  WiRadioSelect(button);
  if (WxDialogActivate(0, button) != 0) return;
  if (WxMenuItem* jump = WxMenuItemGetJump(button)) WiDialogOpen(jump);
  WiChooseEnclosingRadio(button);
}

void RadioButtonCreate(WxMenuItem* item) {
  auto* r = WxAs<WxRadioButton>(item);
  WxRadioBox* box = BoxOf(item);
  if (r == nullptr || box == nullptr || item->window != 0) return;
  WxPoint at = box->posInp.value_or(WxPoint{3.0f, 2.0f});
  at.y -= 0.05f;
  for (WxMenuItem* s = box->child; s != nullptr && s != item; s = s->next) at.y += 0.95f;
  std::string text = FirstLabel(item);
  if (r->transparent != 0) {
    WxMenuItem* first = WxTtyFirstItem(item);
    if (first != nullptr && !first->posLab) {
      if (WxFirst(first->labels) != nullptr) text = *WxFirst(first->labels);
      r->chosen = 1;
    }
  }
  const WiCell& cell = WiCellSize();
  item->window = WiNewControl(item, "button", text, WS_CHILD | BS_RADIOBUTTON, WxPointX(at), WxPointY(at),
                              TextWidth(text) + 3 * cell.charWidth, cell.charHeight, false);
  WiOn(item, kWiClick, WiRadioActivate);
  WiOn(item, kWiF1, WiItemHelp);
  WiSubclassKeys(item, 1, kWiF1Keys);
}

void RadioButtonUpdate(WxMenuItem* item) {
  WxRadioBox* box = BoxOf(item);
  if (box == nullptr || !WxMenuItemIsShown(box) || !WxMenuItemIsShown(item)) {
    WxRunOp(item->ops.hide, item);
    return;
  }
  const bool enabled = WxMenuItemIsSensitive(box) && WxMenuItemIsSensitive(item);
  if (enabled && box->choice == item) {
    WxMenuItemUpdateChildren(item);
  } else if (ChildrenAlwaysShown(item)) {
    WxMenuItemUpdateChildren(item);
  } else {
    WxMenuItemHideChildren(item);
  }
  WiShowControl(item->window, enabled);
}

void RadioButtonHide(WxMenuItem* item) { HideWithChildren(item, item->window); }

// ---- Option menus -------------------------------------------------------------------

void WiOptionActivate(WxMenuItem* button);

void OptionPutToWin(WxMenuItem* item) {
  auto* m = WxAs<WxOptionMenu>(item);
  if (m == nullptr || item->window == 0) return;
  OptionExtra& x = Options()[item];
  int position = -1;
  if (x.dynamic || WiComboCount(item->window) == 0) {
    WiComboEmpty(item->window);
    x.labels.clear();
    for (WxMenuItem* c = item->child; c != nullptr; c = c->next) {
      if (!WxMenuItemIsActive(c)) continue;
      const std::string text = WxMenuItemLabelText(c).value_or(FirstLabel(c));
      WiComboAdd(item->window, &text);
      if (c == m->choice) position = static_cast<int>(x.labels.size());
      x.labels.push_back(FirstLabel(c));
    }
  } else {
    int k = 0;
    for (WxMenuItem* c = item->child; c != nullptr; c = c->next, ++k) {
      if (c == m->choice) position = k;
    }
  }
  if (position >= 0) WiComboSelect(item->window, position);
  WxRunOp(item->ops.update, item);
}

void OptionGetFromWin(WxMenuItem* item) {
  if (item->window == 0) return;
  const OptionExtra& x = Options()[item];
  const int k = WiComboSelected(item->window);
  WxMenuItem* chosen =
      k >= 0 && k < static_cast<int>(x.labels.size()) ? WxMenuItemFindLabel(item, x.labels[k], false) : nullptr;
  WxMenuItemSetChoice(item, chosen);
}

void WiOptionMenuSelect(WxMenuItem* item) {
  OptionGetFromWin(item);
  if (WxMenuItem* chosen = WxMenuItemGetChoice(item)) WiOptionActivate(chosen);
}

void OptionMenuCreate(WxMenuItem* item) {
  auto* m = WxAs<WxOptionMenu>(item);
  if (m == nullptr || item->window != 0) return;
  item->labelWindow = WiCreateLabelStatic(item);
  const WxPoint at = PosLabOf(item);
  if (!m->posInp) m->posInp = WxPoint{at.x + static_cast<float>(FirstLabel(item).size()) + 1.0f, at.y};
  const WiCell& cell = WiCellSize();
  std::size_t longest = 0;
  int widest = 0, n = 0;
  bool dynamic = false;
  for (WxMenuItem* c = item->child; c != nullptr; c = c->next) {
    dynamic = dynamic || c->validate != 0 || !c->ifState.empty() || !c->ifAppState.empty() || !c->ifFlag.empty();
    const std::string* l = WxFirst(c->labels);
    if (l == nullptr) continue;
    const bool opens = c->child != nullptr && c->child->type == kWxDialogBox;
    longest = std::max(longest, l->size() + (opens ? 3 : 0));
    widest = std::max(widest, WiTextWidth(0, *l) + (opens ? 3 * cell.charWidth : 0));
    ++n;
  }
  const int w = std::max(widest + 2, static_cast<int>(longest) * cell.charWidth);
  const int h = static_cast<int>(static_cast<float>(n) * cell.lineFactor * static_cast<float>(cell.charHeight)) + 6 +
                cell.charHeight + 2;
  item->window = WiNewControl(
      item, "combobox", "", WS_CHILD | WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST | CBS_HASSTRINGS, WxPointX(*m->posInp),
      WxPointY(*m->posInp), w + GetSystemMetrics(SM_CXHSCROLL) + 6, h + 4 * cell.charHeight, false);
  WxMenuItemCreateChildren(item);
  Options()[item].dynamic = dynamic;
  if (!(m->choice != nullptr && WxMenuItemIsActive(m->choice))) {
    WxMenuItem* chosen = nullptr;
    if (const std::string* d = WxFirst(item->defaults)) chosen = WxMenuItemFindLabel(item, *d, false);
    if (chosen == nullptr) chosen = WxMenuItemFirstActive(item);
    WxMenuItemSetChoice(item, chosen);
  }
  if (m->choice != nullptr) OptionPutToWin(item);
  WiOn(item, kWiSelectionChanged, WiOptionMenuSelect);
  WiOn(item, kWiF1, WiItemHelp);
  WiSubclassKeys(item, 1, kWiF1Keys);
}

void OptionMenuUpdate(WxMenuItem* item) {
  if (ShowControlAndLabel(item)) WxMenuItemUpdateChildren(item);
}

void OptionMenuHide(WxMenuItem* item) {
  WxMenuItemHideChildren(item);
  WiHideControl(item->window);
  WiHideControl(item->labelWindow);
}

void OptionButtonUpdate(WxMenuItem* item) {
  auto* m = item->parent != nullptr ? WxAs<WxOptionMenu>(item->parent) : nullptr;
  if (!WxMenuItemIsShown(item)) {
    WxMenuItemHideChildren(item);
  } else if (m != nullptr && m->choice == item && WxMenuItemIsSensitive(item)) {
    WxMenuItemUpdateChildren(item);
  } else {
    WxMenuItemHideChildren(item);
  }
}

void WiOptionActivate(WxMenuItem* button) {
  if (button->parent != nullptr) WxMenuItemSetChoice(button->parent, button);
  if (WxDialogActivate(0, button) != 0) return;
  if (WxMenuItem* c = button->child) {
    if (c->type == kWxAttDialogBox) WiAttDialogOpen(c);
    if (c->type == kWxDialogBox) WiDialogOpen(c);
  }
  auto* o = WxAs<WxOptionButton>(button);
  if (o != nullptr && o->del != 0) {
    WiDialogHide(button);
  } else if (button->init == 0) {
    WiDialogUpdate(DialogOf(button));
  }
  if (WxMenuItem* jump = WxMenuItemGetJump(button)) WiDialogOpen(jump);
  WiChooseEnclosingRadio(button);
}

// ---- Selections ------------------------------------------------------------------------

std::map<WxMenuItem*, WxMenuItem*>& SelectionHelp() {
  static std::map<WxMenuItem*, WxMenuItem*> help;
  return help;
}
std::set<WxMenuItem*>& SelectionUsed() {
  static std::set<WxMenuItem*> used;
  return used;
}

void WiSelectionAction(WxMenuItem* button) {
  WxMenuItem* selection = button->parent;
  const int code = SelectionKeyword(FirstLabel(button));
  const int before = WxLastActivationStatus();
  (void)before;
  WiPushButtonActivate(button);
  if (code == 6) {
    const StrVec& values = SelectionShowThese();
    if (!values.empty()) {
      WxMsgAdd("Available values (selected values are shown in parentheses):\n");
      WxMsgColumns(StrList(values.begin(), values.end()));
      WxMsgShow(kWxMsgInfo, selection != nullptr ? selection->window : 0);
    }
  } else if (WxLastActivationStatus() == 0 && selection != nullptr) {
    SelectionUsed().insert(selection);
  }
}

void SelectionCreate(WxMenuItem* item) {
  auto* s = WxAs<WxSelection>(item);
  if (s == nullptr || item->window != 0 || item->line != 0) return;
  SelectionUsed().erase(item);
  item->labelWindow = item->window = WiCreateLabelStatic(item);
  const WxPoint at = PosLabOf(item);
  if (!s->posInp) s->posInp = WxPoint{at.x, at.y + 1.0f};
  float x = s->posInp->x;
  for (WxMenuItem* c = item->child; c != nullptr; c = c->next) {
    if (c->type != kWxPushButton || c->posLab) continue;
    c->posLab = WxPoint{x, s->posInp->y};
    x += static_cast<float>(FirstLabel(c).size()) + 3.0f;
  }
  WxMenuItemCreateChildren(item);
  WxMenuItem* help = SelectionHelp()[item];
  if (help == nullptr) {
    help = PushButtonNew(item);
    WxMenuItemUnlink(help);  // not one of the selection's actions
    help->parent = item;
    help->labels = {"Help"};
    help->noLog = 1;
    help->helpKey = item->helpKey;
    help->cbkHlp = item->cbkHlp;
    SelectionHelp()[item] = help;
  }
  help->posLab = WxPoint{x, s->posInp->y};
  WxRunOp(help->ops.create, help);
  WiOn(help, kWiClick, WiItemHelp);
  for (WxMenuItem* c = item->child; c != nullptr; c = c->next) {
    if (c->type != kWxPushButton || SelectionKeyword(FirstLabel(c)) <= 0) continue;
    WiOn(c, kWiClick, WiSelectionAction);
    if (SelectionKeyword(FirstLabel(c)) == 4) WiDialogRememberControl(c);
  }
}

void SelectionUpdate(WxMenuItem* item) {
  if (item->window == 0) return;
  if (!(WxMenuItemIsShown(item) && !WxMenuItemIsSensitive(item))) SelectionUsed().erase(item);
  if (!WxMenuItemIsShown(item)) {
    WxRunOp(item->ops.hide, item);
    return;
  }
  WiShowControl(item->labelWindow, WxMenuItemIsSensitive(item));
  WxMenuItemUpdateChildren(item);
  if (WxMenuItem* help = SelectionHelp()[item]) WxRunOp(help->ops.update, help);
}

void SelectionHide(WxMenuItem* item) {
  WiHideControl(item->labelWindow);
  WxMenuItemHideChildren(item);
  if (WxMenuItem* help = SelectionHelp()[item]) WxRunOp(help->ops.hide, help);
}

// ---- Labels ------------------------------------------------------------------------------

void LabelCreate(WxMenuItem* item) {
  if (item->window == 0) item->window = WiCreateLabelStatic(item);
  WxMenuItemCreateChildren(item);
}

void LabelPutToWin(WxMenuItem* item) {
  if (item->window == 0 || !item->posLab) return;
  const WiCell& cell = WiCellSize();
  const std::string label = FirstLabel(item);
  SetWindowTextA(H(item->window), "");
  SetWindowPos(H(item->window), nullptr, WxPointX(*item->posLab), WxPointY(*item->posLab), TextWidth(label),
               cell.charHeight, SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
  SetWindowTextA(H(item->window), label.c_str());
}

void LabelUpdate(WxMenuItem* item) { UpdateWithChildren(item, item->window); }
void LabelHide(WxMenuItem* item) { HideWithChildren(item, item->window); }

// ---- Input fields --------------------------------------------------------------------

std::optional<std::string> Trimmed(const std::string& text) { return StrTrim(text); }

bool InListOrMatrix(WxMenuItem* field) {
  return field->parent != nullptr && (field->parent->type == kWxMatrix || field->parent->type == kWxPFListBox);
}

void WiFieldBrowse(WxMenuItem* button);
std::string CurrentFolder();

void FieldCreate(WxMenuItem* item) {
  auto* f = WxAs<WxInputField>(item);
  WxMenuItem* dialog = DialogOf(item);
  if (f == nullptr || item->window != 0 || dialog == nullptr || dialog->window == 0) return;
  FieldExtra& extra = Extras()[item];
  const bool fileField = f->fieldType == kWxFilename || f->fieldType == kWxDirname;
  if (fileField && item->ident.size() > 1) extra.prefix = WxMenuItemFindIdent(dialog, *std::next(item->ident.begin()));
  item->labelWindow = WiCreateLabelStatic(item);
  const WxPoint lab = PosLabOf(item);
  if (!f->posInp) f->posInp = WxPoint{lab.x + static_cast<float>(FirstLabel(item).size()) + 3.0f, lab.y};
  const WiCell& cell = WiCellSize();
  DWORD style = WS_CHILD | WS_BORDER | WS_TABSTOP | WS_GROUP;
  if (f->width < f->length) style |= ES_AUTOHSCROLL;
  if (f->upperCase != 0) style |= ES_UPPERCASE;
  const int height = static_cast<int>(static_cast<float>(cell.charHeight) * cell.lineFactor + 6.0f);
  item->window = WiNewControl(item, "edit", "", style, WxPointX(*f->posInp), WxPointY(*f->posInp),
                              f->width * cell.charWidth + 6, std::max(height, cell.charHeight + 4), true);
  std::optional<std::string> initial;
  const std::string* d = WxFirst(item->defaults);
  if (f->value && (item->appDef == 1 || item->lastAsDef == 1)) {
    initial = f->value;
  } else if (d != nullptr && item->appDef == 0) {
    initial = f->upperCase != 0 ? StrUpperDup(*d) : std::optional<std::string>(*d);
  } else {
    initial = f->value;
  }
  if (initial) SetWindowTextA(H(item->window), initial->c_str());
  f->windowText = initial ? Trimmed(*initial) : std::nullopt;
  WiFieldSetHandlers(item);
  if (item->select != 0 && fileField) {
    WxMenuItem* button = PushButtonNew(item);
    WxMenuItemUnlink(button);
    button->parent = item;
    button->posLab = WxPoint{f->posInp->x + static_cast<float>(f->width) + 2.0f, f->posInp->y};
    button->bitmap = {"FILS"};
    button->labels = {"..."};
    button->tip = f->fieldType == kWxFilename ? "Browse for file" : "Browse for directory";
    button->noLog = 1;
    WxRunOp(button->ops.create, button);
    WiOn(button, kWiClick, WiFieldBrowse);
    extra.browse = button;
  }
}

void FieldPutToWin(WxMenuItem* item) {
  auto* f = WxAs<WxInputField>(item);
  if (f == nullptr || item->window == 0) return;
  const bool empty = !f->value || StrIsBlank(*f->value);
  SetWindowTextA(H(item->window), empty ? "" : f->value->c_str());
}

void FieldGetFromWin(WxMenuItem* item) {
  auto* f = WxAs<WxInputField>(item);
  if (f == nullptr || item->window == 0) return;
  std::string raw = WiWindowText(item->window);
  std::optional<std::string> text;
  if (f->fieldType == kWxText) {
    text = raw;
  } else {
    text = Trimmed(raw);
    if (!text && (f->fieldType == kWxFilename || f->fieldType == kWxDirname)) text = std::string();
  }
  if (text && text->size() >= 2 && text->compare(text->size() - 2, 2, "\r\n") == 0) text->resize(text->size() - 2);
  const int code = FieldTextToValue(item, text ? StrArg(*text) : StrArg(nullptr));
  if (code != 1) {
    if (WxValueCheckFlag() && WxMenuItemIsSelectedPath(item) && text) {
      std::string shown = *text;
      FieldCheckValue(item, shown, code);
      WxMsgShow(kWxMsgError, item->window);
      if (code != -3) {
        WxSetRefusedValue(true);
        SetFocus(H(item->window));
      }
    }
    if (code == -3 && text) {
      // A text longer than the field takes is cut to its length, as line mode does.
      text->resize(static_cast<std::size_t>(std::max(0, f->length)));
    } else if (code != -3) {
      text.reset();
    }
  }
  f->value = text;
}

bool SameText(const std::optional<std::string>& a, const std::optional<std::string>& b, bool upper) {
  if (!a || !b) return !a && !b;
  return upper ? StrEqualNoCase(*a, *b) : *a == *b;
}

void WiFieldCommit(WxMenuItem* item, bool leaving) {
  auto* f = WxAs<WxInputField>(item);
  if (f == nullptr || Changed().count(item) == 0) return;
  std::optional<std::string> text = WiWindowText(item->window);
  if (f->fieldType != kWxText) text = Trimmed(*text);
  if (f->fieldType == kWxText && !text) text = std::string();
  const int code = FieldTextToValue(item, text ? StrArg(*text) : StrArg(nullptr));
  if (code != 1) {
    if (!(leaving && (!text || StrIsBlank(*text)))) {
      std::string shown = text.value_or("");
      FieldCheckValue(item, shown, code);
      WxMsgShow(kWxMsgError, item->window);
    }
    if (code != -3 && !InListOrMatrix(item)) WxSetRefusedValue(true);
  }
  if ((code == 1 && text) || code == -3) WxDialogActivate(0, item);
  Changed().erase(item);
}

void WiFieldEvent(WxMenuItem* item) {
  auto* f = WxAs<WxInputField>(item);
  if (f == nullptr) return;
  switch (WiCurrentEventKind()) {
    case kWiReturn: WiFieldCommit(item, false); break;
    case kWiTextChanged: {
      const std::optional<std::string> now = Trimmed(WiWindowText(item->window));
      const bool upper = f->upperCase != 0;
      if (!SameText(now, f->windowText, upper)) {
        if (!SameText(now, f->value, upper) || (!now && !f->value)) Changed().insert(item);
      }
      f->windowText = now;
      WxSetRefusedValue(false);
      break;
    }
    case kWiFocusGained:
      WiChooseEnclosingRadio(item);
      WxSetRefusedValue(false);
      if (item->cbkPck) WxPickSetItem(item, 0);
      WiSetClipboardTarget(item->window, item);
      break;
    case kWiFocusLost: WiFieldCommit(item, true); break;
    default: break;
  }
}

void FieldUpdate(WxMenuItem* item) {
  if (!ShowControlAndLabel(item)) return;
  if (WxMenuItem* b = Extras()[item].browse) WxMenuItemCopyState(b, item);
}

void FieldHide(WxMenuItem* item) {
  WiHideControl(item->window);
  WiHideControl(item->labelWindow);
  if (WxMenuItem* b = Extras()[item].browse) WxRunOp(b->ops.hide, b);
}

std::string CurrentFolder() {
  char buffer[MAX_PATH + 1] = "";
  const DWORD n = GetCurrentDirectoryA(sizeof buffer, buffer);
  return n > 0 && n < sizeof buffer ? std::string(buffer, n) : std::string();
}

bool IsCurrentDirectoryOf(const std::string& path) {
  const std::optional<std::string> dir = PathDirPart(path.c_str());
  const std::string current = CurrentFolder();
  if (!dir || current.empty()) return false;
  std::string here = current;
  if (here.back() != '\\' && here.back() != '/') here += '\\';
  return StrEqualNoCase(*dir, here);
}

void WiFieldBrowse(WxMenuItem* button) {
  WxMenuItem* field = button->parent;
  auto* f = field != nullptr ? WxAs<WxInputField>(field) : nullptr;
  if (f == nullptr) return;
  WxMenuItem* prefix = Extras()[field].prefix;
  const std::string fieldText = Trimmed(WiWindowText(field->window)).value_or("");
  std::string path = fieldText;
  if (prefix != nullptr) path = Trimmed(WiWindowText(prefix->window)).value_or("") + fieldText;
  std::string directory = PathDirPart(path.c_str()).value_or(prefix == nullptr ? CurrentFolder() : "");
  const std::string name = PathBaseName(path.c_str()).value_or("");
  const std::string title = f->topLabel ? *f->topLabel : FirstLabel(field);
  const WiBrowseFilter filter =
      WiBrowseFilterOf(std::vector<std::string>(f->typeList.begin(), f->typeList.end()), f->upperCase != 0);
  WxMenuItem* dialog = DialogOf(field);
  const intptr_t owner = dialog != nullptr ? dialog->window : 0;
  std::optional<std::string> result;
  if (f->fieldType == kWxDirname) {
    result = WiDirDialog(owner, title, directory);
  } else {
    int dirLength = 0, extPos = 0;
    result = WiFileDialog(owner, title, filter.filter, directory, name, filter.defaultExtension, filter.mustExist, true,
                          dirLength, extPos);
    if (result && IsCurrentDirectoryOf(*result)) {
      const std::size_t slash = result->find_last_of("\\/");
      result = result->substr(slash + 1);
    }
  }
  if (prefix != nullptr) {
    std::string dirPart, base;
    if (result && !result->empty()) {
      dirPart = PathDirPart(result->c_str()).value_or("");
      const std::size_t slash = result->find_last_of("\\/");
      base = slash == std::string::npos ? *result : result->substr(slash + 1);
      const std::size_t dot = base.find_last_of('.');
      if (dot != std::string::npos) base.resize(dot);
    }
    SetWindowTextA(H(prefix->window), dirPart.c_str());
    SetWindowTextA(H(field->window), base.c_str());
    if (WiStartupRunning() && result && !result->empty()) {
      WxJnlDbsSetStatus(PathAccess(result->c_str(), "rw") == 0 ? "Old" : "New");
    }
  } else {
    SetWindowTextA(H(field->window), result.value_or("").c_str());
  }
  Changed().insert(field);
}

// ---- Text edits ------------------------------------------------------------------------

void TextEditPutToWin(WxMenuItem* item) {
  auto* t = WxAs<WxTextEdit>(item);
  if (t == nullptr || item->window == 0) return;
  std::vector<std::optional<std::string>> lines;
  for (const std::string& l : t->lines) lines.push_back(l.empty() ? std::nullopt : std::optional<std::string>(l));
  SetWindowTextA(H(item->window), lines.empty() ? "" : WiTextEditText(lines).c_str());
}

void TextEditGetFromWin(WxMenuItem* item) {
  auto* t = WxAs<WxTextEdit>(item);
  if (t == nullptr || item->window == 0) return;
  const int count = static_cast<int>(SendMessageA(H(item->window), EM_GETLINECOUNT, 0, 0));
  t->lines.clear();
  if (count < 1) return;
  for (const auto& line : WiTextEditLines(WiWindowText(item->window), count))
    t->lines.push_back(line.value_or(std::string()));
}

void TextEditFocus(WxMenuItem* item) {
  WiChooseEnclosingRadio(item);
  WiSetClipboardTarget(item->window, item);
}

void TextEditCreate(WxMenuItem* item) {
  auto* t = WxAs<WxTextEdit>(item);
  if (t == nullptr || item->window != 0) return;
  item->labelWindow = WiCreateLabelStatic(item);
  const WxPoint lab = PosLabOf(item);
  if (!t->posInp) t->posInp = WxPoint{lab.x, lab.y + 0.85f};
  const WiCell& cell = WiCellSize();
  DWORD style =
      WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
  if (t->width < t->length) style |= ES_AUTOHSCROLL;
  if (t->upperCase != 0) style |= ES_UPPERCASE;
  item->window =
      WiNewControl(item, "edit", "", style, WxPointX(*t->posInp), WxPointY(*t->posInp),
                   GetSystemMetrics(SM_CXVSCROLL) + 6 + t->width * cell.charWidth,
                   static_cast<int>(static_cast<float>(t->height * cell.charHeight) * cell.lineFactor + 6.0f), false);
  WiOn(item, kWiFocusGained, TextEditFocus);
  WiOn(item, kWiF1, WiItemHelp);
  WiSubclassKeys(item, 1, kWiF1Keys);
  if (t->lines.empty() && !item->defaults.empty()) {
    for (const std::string& d : item->defaults) t->lines.push_back(d);
  }
  TextEditPutToWin(item);
}

}  // namespace

bool WiStartupRunning() { return StartupRunningFlag(false, false); }
void WiSetStartupRunning(bool running) { StartupRunningFlag(true, running); }

intptr_t WiNewControl(WxMenuItem* item, const char* cls, const std::string& text, unsigned long style, int x, int y,
                      int width, int height, bool fixedFont) {
  WxMenuItem* dialog = DialogOf(item);
  if (dialog == nullptr || dialog->window == 0) return 0;
  HWND control = CreateWindowExA(0, cls, text.c_str(), style, x, y, width, height, H(dialog->window),
                                 reinterpret_cast<HMENU>(static_cast<intptr_t>(WiNextControlId())),
                                 reinterpret_cast<HINSTANCE>(WiInstance()), nullptr);
  if (fixedFont) {
    WiFixedFont(I(control), "C");
  } else {
    WiDialogFont(I(control), "V");
  }
  return I(control);
}

void WiFieldSetHandlers(WxMenuItem* field) {
  for (int kind : {kWiFocusGained, kWiTextChanged, kWiFocusLost, kWiReturn}) WiOn(field, kind, WiFieldEvent);
  WiOn(field, kWiF1, WiItemHelp);
  WiSubclassKeys(field, 2, kWiReturnF1Keys);
}

void WiPushButtonActivate(WxMenuItem* button) {
  if (WxDialogActivate(0, button) != 0) return;
  if (WxMenuItemGetFlag(button, kAttExit) == 1) WxExit();
  if (WxMenuItem* c = button->child) {
    if (c->type == kWxAttDialogBox) WiAttDialogOpen(c);
    if (c->type == kWxDialogBox) WiDialogOpen(c);
  }
  auto* p = WxAs<WxPushButton>(button);
  if (p != nullptr && p->del != 0 && !WiStartupRunning()) WiDialogHide(button);
  if (WxMenuItem* jump = WxMenuItemGetJump(button)) WiDialogOpen(jump);
}

void WiToggleActivate(WxMenuItem* toggle) {
  auto* t = WxAs<WxToggleButton>(toggle);
  if (t == nullptr) return;
  if (!InDialog(toggle)) {
    t->state = t->state != 0 ? 0 : 1;
  } else if (toggle->window != 0) {
    t->state = WiCheckGet(toggle->window) != 0 ? 1 : 0;
  }
  if (WxDialogActivate(0, toggle) == 0) WiChooseEnclosingRadio(toggle);
}

void WiChooseEnclosingRadio(WxMenuItem* item) {
  for (WxMenuItem* p = item != nullptr ? item->parent : nullptr; p != nullptr; p = p->parent) {
    if (p->type == kWxDialogBox || p->type == kWxAttDialogBox) return;
    if (p->type == kWxRadioButton) {
      if (p->window != 0 && WiCheckGet(p->window) == 0) WiRadioSelect(p);
      return;
    }
  }
}

void WiControlSlots(WxMenuItem* item) {
  // Per type: create, update, hide, getFromWin, putToWin, fillWin.
  static const WiTypeOps slots[] = {
      {kWxPushButton, {WiPushButtonCreate, PushButtonUpdate, PushButtonHide}},
      {kWxToggleButton, {ToggleCreate, ToggleUpdate, ToggleHide, ToggleGetFromWin, TogglePutToWin}},
      {kWxFinalButtons, {FinalCreate, FinalUpdate, WxMenuItemHideChildren}},
      {kWxRadioBox, {RadioBoxCreate, RadioBoxUpdate, RadioBoxHide, RadioGetFromWin, RadioPutToWin}},
      {kWxRadioButton, {RadioButtonCreate, RadioButtonUpdate, RadioButtonHide}},
      {kWxOptionMenu, {OptionMenuCreate, OptionMenuUpdate, OptionMenuHide, OptionGetFromWin, OptionPutToWin}},
      {kWxOptionButton, {WxMenuItemCreateChildren, OptionButtonUpdate, WxMenuItemHideChildren}},
      {kWxSelection, {SelectionCreate, SelectionUpdate, SelectionHide}},
      {kWxLabel, {LabelCreate, LabelUpdate, LabelHide, nullptr, LabelPutToWin}},
      {kWxInputField, {FieldCreate, FieldUpdate, FieldHide, FieldGetFromWin, FieldPutToWin}},
      {kWxTextEdit, {TextEditCreate, FieldUpdate, FieldHide, TextEditGetFromWin, TextEditPutToWin}},
  };
  if (!WiSetWindowOpsByType(item, slots)) WiListSlots(item);
}

}  // namespace korvel
