// Graphic picks: the armed item, the data of the last pick and the values
// its pick routine hit.
#include "ui/picks.h"
#include "foundation/state/module_state.h"

#include <string>

#include "ui/aivalue.h"
#include "ui/callbacks.h"
#include "ui/channel.h"
#include "ui/dialogue.h"
#include "ui/interp.h"
#include "ui/items.h"
#include "ui/states.h"
#include "ui/ui_msg.h"
#include "ui/winiface.h"

namespace korvel {
namespace {

struct PickState {
  WxMenuItem* armed = nullptr;
  WxMenuItem* defaultItem = nullptr;
  bool byLineMode = false;
  intptr_t window = 0;
  int x = 0;
  int y = 0;
  int button = 1;
  int keyboard = 1;
  StrVec hitValues;
  StrVec hitDescs;
};

PickState& State() { return ModuleState<PickState, Lifetime::Program, ResetLayer::Interface>::Get(); }

const char* ButtonText(int code) {
  switch (code) {
    case 2: return "Middle";
    case 3: return "Right";
    default: return "Left";
  }
}

const char* KeyboardText(int code) {
  switch (code) {
    case 2: return "Shift";
    case 3: return "Ctrl";
    default: return "None";
  }
}

bool Transparent(const WxMenuItem* item) {
  if (const auto* r = WxAs<WxRadioButton>(item)) return r->transparent != 0;
  if (const auto* o = WxAs<WxOptionButton>(item)) return o->transparent != 0;
  return false;
}

// A picked text as the field's value, checked as typed input.
void FieldTakePick(WxMenuItem* item, const std::string& picked) {
  auto* f = WxAs<WxInputField>(item);
  std::string value = picked;
  const int code = FieldTextToValue(item, value);
  if (code != 1) {
    FieldCheckValue(item, value, code);
    uimsg::Show(kWxMsgWarning);
    // A text that was only too long is taken cut to the field's length.
    if (code != -3) return;
  }
  if (f->upperCase != 0) value = StrUpperDup(value).value_or(value);
  f->value = value;
  if (item->appDef != 0) item->defaults = {value};
  WxRunOp(item->ops.putToWin, item);
}

void ListTakePick(WxMenuItem* item, const std::string& picked) {
  auto* b = WxAs<WxListBox>(item);
  b->selection = picked;
  if (item->appDef != 0) item->defaults = {picked};
  WxRunOp(item->ops.putToWin, item);
}

bool TakesPicks(WxMenuItem* item) { return item->cbkPck.has_value() && WxMenuItemIsShown(item); }

// After a pick taken by a field or list, the next item of its dialog that
// takes picks becomes the dialog's pick item and the default pick item.
void MovePickItem(WxMenuItem* item) {
  WxMenuItem* base = WxMenuItemDialogBase(item);
  if (base == nullptr) return;
  WxMenuItem* found = nullptr;
  for (WxMenuItem* x = WxMenuItemWalkNext(item); x != nullptr && WxMenuItemIsBelow(x, base);
       x = WxMenuItemWalkNext(x)) {
    if (TakesPicks(x)) {
      found = x;
      break;
    }
  }
  for (WxMenuItem* x = base->child; found == nullptr && x != nullptr && WxMenuItemIsBelow(x, base);
       x = WxMenuItemWalkNext(x)) {
    if (TakesPicks(x)) found = x;
  }
  if (found == nullptr) return;
  if (auto* d = WxAs<WxDialogBox>(base)) d->pickItem = found;
  WxPickSetItem(found, 0);
}

}  // namespace

void WxPickSetItem(WxMenuItem* item, int byLineMode) {
  PickState& s = State();
  s.armed = item;
  s.byLineMode = byLineMode != 0;
  if (byLineMode == 0) s.defaultItem = item;
}

void WxPickRestore(int keep) {
  PickState& s = State();
  s.armed = nullptr;
  s.byLineMode = false;
  if (keep == 1 && s.defaultItem != nullptr && WxMenuItemIsShown(s.defaultItem)) s.armed = s.defaultItem;
}

int WxPickExport() {
  const PickState& s = State();
  if (s.armed == nullptr || s.window == 0) return 0;
  const std::string* ident = WxFirst(s.armed->ident);
  if (ident == nullptr || WxAiPutTxt("PickIdent", *ident) != 0) return 0;
  if (WxAiPutInt("PickWindow", static_cast<int32_t>(s.window)) != 0) return 0;
  if (WxAiPutTxt("PickButton", ButtonText(s.button)) != 0) return 0;
  if (WxAiPutTxt("PickKeyboard", KeyboardText(s.keyboard)) != 0) return 0;
  if (WxAiPutInt("PickX", s.x) != 0 || WxAiPutInt("PickY", s.y) != 0) return 0;
  if (WxAiPutTxt("PickMode", s.byLineMode ? "Line" : "Graphics") != 0) return 0;
  return 1;
}

int WxPickImport() {
  PickState& s = State();
  if (s.armed == nullptr || s.window == 0) return 0;
  s.hitValues.clear();
  if (WxAiIsPresent("PickHitValue") != 0 && WxAiGetTvc("PickHitValue", s.hitValues) != 0) {
    s.hitValues.clear();
    return 0;
  }
  s.hitDescs.clear();
  if (WxAiIsPresent("PickHitDesc") != 0 && WxAiGetTvc("PickHitDesc", s.hitDescs) != 0) s.hitDescs.clear();
  if (s.hitDescs.size() != s.hitValues.size()) s.hitDescs.clear();
  return 1;
}

void WxGraPointPicked(intptr_t window, int x, int y, int button, int keyboard) {
  PickState& s = State();
  if (s.armed == nullptr || window == 0) return;
  // A pick while a routine runs is ignored; the running pick keeps its data.
  if (WxInCallback()) return;
  s.window = window;
  s.x = x;
  s.y = y;
  s.button = button;
  s.keyboard = keyboard;
  s.hitValues.clear();
  s.hitDescs.clear();
  WxMenuItem* item = s.armed;
  const bool byLine = s.byLineMode;
  if (WxCbkPick(byLine ? 1 : 0, item) != 0 || s.hitValues.empty()) return;
  // The routine may have armed another item; the hit belongs to this one.
  const std::string first = s.hitValues.front();
  WxMsgAdd("Picked: " + (s.hitDescs.empty() ? first : s.hitDescs.front()) + "\n");
  WxMsgShow(kWxMsgInfo, WxMsgParent());
  if (!byLine) {
    if (item->type == kWxInputField) {
      FieldTakePick(item, first);
    } else if (item->type == kWxListBox) {
      ListTakePick(item, first);
    } else {
      WxMsgAdd("Node of type " + WxMenuItemTypeName(item->type) + " has been armed ," +
               "for pick, but not implemented " + "in WxGraPointPicked\n");
      return;
    }
    MovePickItem(item);
  } else if (WxWindowMode()) {
    WxWin().submitCommandLine(1, first + "\r\n");
  }
  if (WxMenuItem* dialog = WxOpenDialogItem()) WxWin().openDialog(dialog);
}

void WxTtyArmPick() {
  WxMenuItem* cur = WxTtyCurInput();
  WxMenuItem* target = nullptr;
  if (cur != nullptr && cur->cbkPck) {
    target = cur;
  } else if (cur != nullptr && cur->type == kWxSelection) {
    WxMenuItem* first = WxTtyFirstValid(cur);
    if (first != nullptr && first->cbkPck) target = first;
  } else if (cur != nullptr && (cur->type == kWxRadioBox || cur->type == kWxOptionMenu)) {
    for (WxMenuItem* c = cur->child; c != nullptr && target == nullptr; c = c->next) {
      if (!Transparent(c)) continue;
      WxMenuItem* first = WxTtyFirstItem(c);
      if (first != nullptr && first->cbkPck) target = first;
    }
  }
  if (target != nullptr) {
    WxPickSetItem(target, 1);
  } else {
    WxPickRestore(1);
  }
}

WxMenuItem* WxPickArmedItem() { return State().armed; }
WxMenuItem* WxPickDefaultItem() { return State().defaultItem; }
bool WxPickArmedByLineMode() { return State().byLineMode; }
const StrVec& WxPickHitValues() { return State().hitValues; }
const StrVec& WxPickHitDescs() { return State().hitDescs; }

void WxPickForget(const WxMenuItem* item) {
  PickState& s = State();
  if (s.armed == item) {
    s.armed = nullptr;
    s.byLineMode = false;
  }
  if (s.defaultItem == item) s.defaultItem = nullptr;
}

void ResetPicksState() { ModuleState<PickState, Lifetime::Program, ResetLayer::Interface>::Reset(); }

}  // namespace korvel
