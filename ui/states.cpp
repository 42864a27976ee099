// Application states, flags and item visibility.
#include "ui/states.h"
#include "foundation/state/module_state.h"
#include "ui/items.h"

namespace korvel {
namespace {

struct StatesState {
  std::optional<std::string> current = std::string("None");
  StrList appStates;
  StrList appFlags;
  StrList menuStates;
  StrList menuFlags;
  StrList layoutStates;
  StrList layoutFlags;
  WxMenuItem* menuBar = nullptr;
  WxLayoutHook layout = nullptr;
  bool readingCommandFile = false;
};

StatesState& State() { return ModuleState<StatesState, Lifetime::Program, ResetLayer::Interface>::Get(); }

bool InList(const StrList& list, const std::string& name) {
  for (const std::string& n : list) {
    if (StrEqualNoCase(n, name)) return true;
  }
  return false;
}

bool AnyIn(const StrList& names, const StrList& set) {
  for (const std::string& n : names) {
    if (InList(set, n)) return true;
  }
  return false;
}

void Layout() {
  if (State().layout != nullptr) State().layout();
}

void Change(StrList& set, const StrList& menuNames, const StrList& layoutNames, std::span<const std::string> names,
            bool add, WxMenuItem* refresh) {
  bool menuDue = false;
  bool layoutDue = false;
  for (const std::string& name : names) {
    const bool changed = add ? StrListAddUnique(set, name, false) : StrListRemove(set, name, false);
    if (!changed) continue;
    menuDue = menuDue || InList(menuNames, name);
    layoutDue = layoutDue || InList(layoutNames, name);
  }
  if (menuDue && refresh != nullptr) WxMenuBarUpdate(refresh);
  if (layoutDue) Layout();
}

void CollectMenu(const WxMenuItem* item) {
  for (const std::string& n : item->ifAppState) StrListAddUnique(State().menuStates, n, false);
  for (const std::string& n : item->ifFlag) StrListAddUnique(State().menuFlags, n, false);
  if (item->type == kWxPushButton || item->type == kWxMenuButton) return;
  for (const WxMenuItem* c = item->child; c != nullptr; c = c->next) CollectMenu(c);
}

void CollectLayout(const WxMenuItem* item) {
  for (const std::string& n : item->ifAppState) StrListAddUnique(State().layoutStates, n, false);
  for (const std::string& n : item->ifFlag) StrListAddUnique(State().layoutFlags, n, false);
  for (const WxMenuItem* c = item->child; c != nullptr; c = c->next) CollectLayout(c);
}

bool ValidateHidden(const WxMenuItem* item) { return item->validate != 0 && item->validationMark == 0; }
bool ValidateClosed(const WxMenuItem* item) { return item->validate != 0 && item->validationMark != -1; }

}  // namespace

int WxSetState(StrArg name, WxMenuItem* refresh) {
  StatesState& s = State();
  if (s.current && StrEqualNoCase(*s.current, name)) return 0;
  s.current = std::string(name.view());
  if (refresh != nullptr) WxMenuBarUpdate(s.menuBar != nullptr ? s.menuBar : refresh);
  Layout();
  return 1;
}

const std::optional<std::string>& WxCurrentState() { return State().current; }

void WxSetAppStates(std::span<const std::string> names, WxMenuItem* refresh) {
  Change(State().appStates, State().menuStates, State().layoutStates, names, true, refresh);
}
void WxClrAppStates(std::span<const std::string> names, WxMenuItem* refresh) {
  Change(State().appStates, State().menuStates, State().layoutStates, names, false, refresh);
}
void WxSetAppFlags(std::span<const std::string> names, WxMenuItem* refresh) {
  Change(State().appFlags, State().menuFlags, State().layoutFlags, names, true, refresh);
}
void WxClrAppFlags(std::span<const std::string> names, WxMenuItem* refresh) {
  Change(State().appFlags, State().menuFlags, State().layoutFlags, names, false, refresh);
}

const StrList& WxAppStates() { return State().appStates; }
const StrList& WxAppFlags() { return State().appFlags; }

bool WxIfStateTrue(const WxMenuItem* item) {
  if (item == nullptr) return false;
  const auto& current = State().current;
  if (item->ifState.empty() || !current || StrEqualNoCase(*current, "None")) return true;
  return InList(item->ifState, *current);
}

bool WxIfAppStateTrue(const WxMenuItem* item) {
  if (item == nullptr) return false;
  if (item->ifAppState.empty()) return true;
  return AnyIn(item->ifAppState, State().appStates);
}

bool WxIfFlagTrue(const WxMenuItem* item) {
  if (item == nullptr) return false;
  if (item->ifFlag.empty()) return true;
  return AnyIn(item->ifFlag, State().appFlags);
}

bool WxMenuItemIsShown(const WxMenuItem* item) {
  if (item == nullptr || !WxIfStateTrue(item) || !WxIfAppStateTrue(item)) return false;
  if (item->obsolete != 0 || ValidateHidden(item)) return false;
  const WxMenuItem* parent = item->parent;
  if (parent != nullptr && parent->type == kWxRadioButton) {
    return WxMenuItemGetChoice(parent->parent) == parent || RadioButtonIsChosen(parent) != 0;
  }
  if (parent != nullptr && parent->type == kWxOptionButton) return WxMenuItemGetChoice(parent->parent) == parent;
  const bool inDialog = WxMenuItemDialogBase(const_cast<WxMenuItem*>(item)) != nullptr;
  if (item->type == kWxPushButton && inDialog) return true;
  const bool menuLike = item->type == kWxMenuButton || item->type == kWxPullDown || item->type == kWxPushButton;
  return !(menuLike && item->line != 0);
}

bool WxMenuItemIsSensitive(const WxMenuItem* item) {
  if (item == nullptr || !WxIfFlagTrue(item)) return false;
  return item->insensitive != 1 && !ValidateClosed(item);
}

bool WxMenuItemIsActive(const WxMenuItem* item) {
  if (item == nullptr) return false;
  if (item->obsolete != 0 && !State().readingCommandFile) return false;
  if (!WxIfStateTrue(item) || !WxIfAppStateTrue(item) || !WxIfFlagTrue(item)) return false;
  return !ValidateClosed(item);
}

bool WxMenuItemIsSelectedPath(const WxMenuItem* item) {
  if (!WxMenuItemIsActive(item)) return false;
  const WxMenuItem* branch = item;
  for (const WxMenuItem* p = item->parent; p != nullptr; branch = p, p = p->parent) {
    if (p->type == kWxRadioBox || p->type == kWxOptionMenu) {
      if (WxMenuItemGetChoice(p) != branch) return false;
    }
    if (p->type == kWxDialogBox || p->type == kWxAttDialogBox) return true;
  }
  return false;
}

void WxMenuBarUpdate(WxMenuItem* item) {
  if (item != nullptr) WxRunOp(item->ops.update, item);
}

void WxToolbarNamesInit(WxMenuItem* menuBar, WxMenuItem* mainWindow) {
  StatesState& s = State();
  s.menuStates.clear();
  s.menuFlags.clear();
  s.layoutStates = {"NoLinemodeToolbar", "NoClipboardToolbar"};
  s.layoutFlags.clear();
  if (menuBar != nullptr) CollectMenu(menuBar);
  if (mainWindow == nullptr) return;
  for (const WxMenuItem* c = mainWindow->child; c != nullptr; c = c->next) {
    if (c->type == kWxToolBar) CollectLayout(c);
  }
}

void WxSetMenuBarItem(WxMenuItem* menuBar) { State().menuBar = menuBar; }
void WxSetLayoutHook(WxLayoutHook hook) { State().layout = hook; }
void WxSetReadingCommandFile(bool reading) { State().readingCommandFile = reading; }

void ResetStatesState() { ModuleState<StatesState, Lifetime::Program, ResetLayer::Interface>::Reset(); }

}  // namespace korvel
