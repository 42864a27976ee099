// Dialog boxes, attached dialog parts and final buttons; the dialog registry.
#include <array>
#include <string_view>

#include "foundation/state/module_state.h"
#include "ui/item_class.h"
#include "ui/items.h"
#include "ui/picks.h"
#include "ui/states.h"
#include "ui/ui_msg.h"

namespace korvel {
namespace {

// Supplies the class rows that create, copy, set and read dialog boxes, attached dialog parts and
// final button groups, and keeps a registry of named dialogs plus one exit item.
// WxDialogFamilyClass hands out the row for a type; the set and get functions in it answer 1 for
// an attribute they dealt with, 0 for one they refuse, and kPass to leave it to the common
// handling. Setting kAttAction on a final button group turns names into push button children
// through a fixed table, and reading it maps their labels back. DialogBoxUpdateShown keeps a
// dialog's pick item in step with what is shown.
constexpr int kPass = kWxPassToCommon;

struct DialogRegistryState {
  // Kept in order of registration, with at most one entry per dialog pointer. The pointers are
  // borrowed: the registry deletes no item.
  std::vector<std::pair<std::string, WxMenuItem*>> dialogs;
  WxMenuItem* exitItem = nullptr;
};

DialogRegistryState& Registry() {
  return ModuleState<DialogRegistryState, Lifetime::Program, ResetLayer::Interface>::Get();
}

// ---- DialogBox ------------------------------------------------------------------------

WxMenuItem* NewDialog(WxMenuItem* parent, int32_t) { return DialogBoxNew(parent); }

// choice and pickItem point at other items chosen for the original, so the copy starts without
// them instead of sharing its pick state.
WxMenuItem* CopyDialog(const WxMenuItem* item) {
  auto* c = WxCopyRecord<WxDialogBox>(item);
  c->choice = nullptr;
  c->pickItem = nullptr;
  return c;
}

bool ParentInDialog(const WxMenuItem* item) {
  return item->parent != nullptr && WxMenuItemDialogBase(item->parent) != nullptr;
}

// A value of the wrong type is refused with 0 before anything is written, so a failed call leaves
// the dialog's own fields as they were.
int SetDialog(WxMenuItem* item, int32_t a, const WxAttrValue& v) {
  auto* d = WxAs<WxDialogBox>(item);
  if (d == nullptr) return 0;
  switch (a) {
    case kAttAccel:
    case kAttTopLabel: {
      const auto* t = WxValueAs<std::string>(v);
      if (t == nullptr) return 0;
      (a == kAttAccel ? d->accel : d->topLabel) = *t;
      return 1;
    }
    case kAttPosGlob: {
      const auto* p = WxValueAs<WxPoint>(v);
      if (p == nullptr) return 0;
      d->posGlob = *p;
      return 1;
    }
    case kAttTransient: {
      const auto* n = WxValueAs<int32_t>(v);
      if (n == nullptr) return 0;
      d->transient = *n;
      return 1;
    }
    case kAttChoice: {
      const auto* p = WxValueAs<WxMenuItem*>(v);
      if (p == nullptr) return 0;
      d->choice = *p;
      return 1;
    }
    case kAttGraphics:
    case kAttLine:
    case kAttObsolete:
      // The item goes first, and a refusal there leaves the parent untouched. The parent gets the
      // same value only if it lies outside a dialog; a parent that is itself part of one keeps its
      // own setting.
      if (WxMenuItemSetCommon(item, a, v) == 0) return 0;
      if (item->parent != nullptr && !ParentInDialog(item)) WxMenuItemSetCommon(item->parent, a, v);
      return 1;
    case kAttIfAppState:
    case kAttIfFlag:
    case kAttIfState: {
      const auto* list = WxValueAs<StrList>(v);
      if (list == nullptr) return 0;
      // Conditions are passed on to whatever parent there is, without the ParentInDialog test used
      // for the graphics group, so item and parent appear under the same conditions.
      WxSetConditionList(item, a, *list, false);
      if (item->parent != nullptr) WxSetConditionList(item->parent, a, *list, false);
      return 1;
    }
    case kAttValidate:
    case kAttValidationMark:
      if (WxMenuItemSetCommon(item, a, v) == 0) return 0;
      if (item->parent != nullptr) WxMenuItemSetCommon(item->parent, a, v);
      return 1;
    default: return kPass;
  }
}

// An accelerator or top label that was never set still answers 1 but leaves r untouched, so a
// caller has to look at r, not just at the result, to see whether there is a value.
int GetDialog(const WxMenuItem* item, int32_t a, WxAttrValue& r) {
  const auto* d = WxAs<WxDialogBox>(item);
  if (d == nullptr) return 0;
  switch (a) {
    case kAttAccel:
      if (d->accel) r = *d->accel;
      return 1;
    case kAttTopLabel:
      if (d->topLabel) r = *d->topLabel;
      return 1;
    case kAttPosGlob: r = d->posGlob; return 1;
    case kAttTransient: r = d->transient; return 1;
    case kAttChoice: r = d->choice; return 1;
    default: return kPass;
  }
}

// ---- AttDialogBox ----------------------------------------------------------------------

WxMenuItem* NewAttDialog(WxMenuItem* parent, int32_t) { return AttDialogBoxNew(parent); }
WxMenuItem* CopyAttDialog(const WxMenuItem* item) { return WxCopyRecord<WxAttDialogBox>(item); }
// Attached dialogs have no attributes of their own (the second mask of their row is 0), so these
// two leave everything to the common handling.
int SetPass(WxMenuItem*, int32_t, const WxAttrValue&) { return kPass; }
int GetPass(const WxMenuItem*, int32_t, WxAttrValue&) { return kPass; }

// ---- FinalButtons --------------------------------------------------------------------------

// (Texts as views, so that their lengths are known when compiling.)
struct FinalButtonRow {
  std::string_view name;
  std::string_view label;
  bool accept;  // accept callback and Interrupt copied
  // Sets init on the button whatever the group says; Apply and OK instead take it from the group,
  // at the end of AddFinalButton.
  bool init;
  bool update;  // update callback copied
  bool del;
  // A wish only: it is granted if no earlier child of the group has ret set.
  bool ret;
  bool help;                // help callback and HelpKey copied
  std::string_view actTxt;  // ActTxt: "+" and the name, or none (empty)
  bool updateList;          // UpdateList copied
  std::string_view tip;
};

// The blanks in the labels count. ChildWithLabel and GetFinal compare whole strings, so "OK"
// without its padding would not be recognised as the OK button.
constexpr std::array<FinalButtonRow, 7> kFinalButtons{{
    {"Apply", " Apply ", true, false, false, false, true, false, {}, true, "Accept input data and leave dialog open"},
    {"Cancel", " Cancel ", false, false, false, true, false, false, {}, false, "Cancel input data and close dialog"},
    {"Close", " Close ", false, false, false, true, false, false, {}, false, "Close the dialog"},
    {"OK", "  OK  ", true, false, false, true, true, false, {}, true, "Accept input data and close dialog"},
    {"Update", " Update ", false, true, true, false, false, false, "+Update", false, "Update the data in the dialog"},
    {"Reset", " Reset ", false, true, true, false, false, false, "+Reset", false,
     "Reset data in the dialog to default values"},
    {"Help", " Help ", false, false, false, false, false, true, {}, false, "Provide a help message"},
}};

// FindRow raises the first letter of the name it is given but compares it with the row's first
// letter as written. A row called "apply" could therefore not be found, and this check stops the
// build instead.
static_assert([] {
  for (const FinalButtonRow& row : kFinalButtons) {
    if (row.name.empty() || row.name.front() < 'A' || row.name.front() > 'Z') return false;
  }
  return true;
}());

// The row of the name, in any case of its letters. (The rows' names begin
// with a capital, so the first letters alone pass over the other rows.)
const FinalButtonRow* FindRow(std::string_view name) {
  // Raises ASCII letters only and does not depend on the locale.
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  if (name.empty()) return nullptr;
  const char first = upper(name.front());
  for (const FinalButtonRow& row : kFinalButtons) {
    const std::string_view rowName = row.name;
    if (rowName.size() != name.size() || rowName.front() != first) continue;
    std::size_t i = 1;
    while (i < name.size() && upper(name[i]) == upper(rowName[i])) ++i;
    // Reaching the end means that all letters agreed. For "cancel", the size 6 and the first
    // letter C leave just the Cancel row, and i runs from 1 to 6.
    if (i == name.size()) return &row;
  }
  return nullptr;
}

// Children without a label are passed over. The comparison is exact, including case and blanks.
bool ChildWithLabel(const WxMenuItem* item, std::string_view label) {
  for (const WxMenuItem* c = item->child; c != nullptr; c = c->next) {
    const std::string* l = WxFirst(c->labels);
    if (l != nullptr && *l == label) return true;
  }
  return false;
}

bool ChildWithReturn(const WxMenuItem* item) {
  for (const WxMenuItem* c = item->child; c != nullptr; c = c->next) {
    if (const auto* b = WxAs<WxPushButton>(c); b != nullptr && b->ret != 0) return true;
  }
  return false;
}

// Callbacks, help key and update list are copied as they stand at this moment, so they must be on
// the group before kAttAction is set if the new button is to start with them.
void AddFinalButton(WxMenuItem* item, const FinalButtonRow& row) {
  // Naming a button twice, as in {"OK", "ok"}, gives a single button, because both names lead to
  // the row with the same label.
  if (ChildWithLabel(item, row.label)) return;
  // Decides who gets ret. With {"OK", "Apply"}, OK finds no such child and takes it; Apply then
  // finds OK and goes without, although its row asks for it.
  const bool hadReturn = ChildWithReturn(item);
  // The cast is unchecked and relies on PushButtonNew making a WxPushButton.
  auto* b = static_cast<WxPushButton*>(PushButtonNew(item));
  WxMenuItemCopyConditions(item, b);
  b->labels.emplace_back(row.label);  // (a new button has no label)
  b->noLog = item->noLog;
  b->tip = row.tip;
  if (row.accept) {
    b->cbkAcc = item->cbkAcc;
    b->interrupt = item->interrupt;
  }
  if (row.init) b->init = 1;
  if (row.update) b->cbkUpd = item->cbkUpd;
  if (row.del) b->del = 1;
  if (row.ret && !hadReturn) b->ret = 1;
  if (row.help) {
    b->cbkHlp = item->cbkHlp;
    b->helpKey = item->helpKey;
  }
  if (!row.actTxt.empty()) b->actTxt = row.actTxt;
  if (row.updateList) b->updateList = item->updateList;
  // An init set on the group reaches just the two accepting buttons; Cancel, Close and Help do not
  // inherit it.
  if (item->init != 0 && (row.name == "Apply" || row.name == "OK")) b->init = 1;
}

WxMenuItem* NewFinal(WxMenuItem* parent, int32_t) { return FinalBtnsNew(parent); }
WxMenuItem* CopyFinal(const WxMenuItem* item) { return WxCopyRecord<WxFinalButtons>(item); }

int SetFinal(WxMenuItem* item, int32_t a, const WxAttrValue& v) {
  auto* f = WxAs<WxFinalButtons>(item);
  if (f == nullptr) return 0;
  if (a == kAttPosInp) {
    const auto* p = WxValueAs<WxPoint>(v);
    if (p == nullptr) return 0;
    f->posInp = *p;
    return 1;
  }
  if (a != kAttAction) return kPass;
  const auto* names = WxValueAs<StrList>(v);
  if (names == nullptr) return 0;
  int result = 1;
  // Buttons are added to those already there, not put in their place. An unknown name is reported
  // and skipped while the rest go on: {"OK", "Foo", "Help"} makes two buttons and still returns 0.
  for (const std::string& name : *names) {
    const FinalButtonRow* row = FindRow(name);
    if (row == nullptr) {
      uimsg::Put("Illegal Action label: " + name + "   in FinalBtns item\n");
      uimsg::Show(102);
      result = 0;
      continue;
    }
    AddFinalButton(item, *row);
  }
  return result;
}

int GetFinal(const WxMenuItem* item, int32_t a, WxAttrValue& r) {
  const auto* f = WxAs<WxFinalButtons>(item);
  if (f == nullptr) return 0;
  if (a == kAttPosInp) {
    if (f->posInp) r = *f->posInp;
    return 1;
  }
  if (a != kAttAction) return kPass;
  // The names come back in child order and in the table's spelling, so "ok" reads back as "OK".
  // Children whose label is in no row are left out, and with no match r becomes an empty list.
  StrList names;
  for (const WxMenuItem* c = item->child; c != nullptr; c = c->next) {
    const std::string* label = WxFirst(c->labels);
    for (const FinalButtonRow& row : kFinalButtons) {
      if (label != nullptr && *label == row.label) names.emplace_back(row.name);
    }
  }
  r = names;
  return 1;
}

// Stands among the common attributes of the final buttons but among the dialog box's own, since
// SetDialog handles both to pass them on to the parent.
constexpr uint64_t kVm = WxAttrMask({kAttValidate, kAttValidationMark});

// The second mask lists exactly the attributes that SetDialog takes itself; the first lists those
// it leaves to the common handling. A new case in SetDialog needs its attribute moved accordingly.
const WxItemClass kDialog{
    NewDialog,
    CopyDialog,
    SetDialog,
    GetDialog,
    WxAttrMask({kAttActTxt, kAttCbkHlp, kAttCbkUpd, kAttDefault, kAttHelpKey, kAttIdent, kAttInit, kAttJnlNewline,
                kAttJnlReplace, kAttLastAsDef, kAttLoop, kAttNolog, kAttPrompt, kAttSelect, kAttUpdateList}),
    WxAttrMask({kAttAccel, kAttGraphics, kAttIfAppState, kAttIfFlag, kAttIfState, kAttLine, kAttObsolete, kAttPosGlob,
                kAttChoice, kAttTopLabel, kAttTransient}) |
        kVm};
const WxItemClass kAttDialog{NewAttDialog,
                             CopyAttDialog,
                             SetPass,
                             GetPass,
                             WxAttrMask({kAttActTxt, kAttCbkHlp, kAttCbkUpd, kAttDefault, kAttIfAppState, kAttIfFlag,
                                         kAttIfState, kAttInit, kAttJnlNewline, kAttLoop, kAttPrompt, kAttSelect}),
                             0};
const WxItemClass kFinal{
    NewFinal,
    CopyFinal,
    SetFinal,
    GetFinal,
    WxAttrMask({kAttActTxt, kAttCbkAcc, kAttCbkHlp, kAttCbkUpd, kAttHelpKey, kAttIdent, kAttIfAppState, kAttIfFlag,
                kAttIfState, kAttInit, kAttInterrupt, kAttPosLab, kAttUpdateList}) |
        kVm,
    WxAttrMask({kAttAction, kAttPosInp})};

}  // namespace

// Returns null for a type outside this family. The rows are constants, so the pointer stays valid
// and must not be freed.
const WxItemClass* WxDialogFamilyClass(int32_t type) {
  switch (type) {
    case kWxDialogBox: return &kDialog;
    case kWxAttDialogBox: return &kAttDialog;
    case kWxFinalButtons: return &kFinal;
    default: return nullptr;
  }
}

WxMenuItem* DialogBoxNew(WxMenuItem* parent) { return WxNewItem<WxDialogBox>(parent, kWxDialogBox); }
WxMenuItem* AttDialogBoxNew(WxMenuItem* parent) { return WxNewItem<WxAttDialogBox>(parent, kWxAttDialogBox); }
WxMenuItem* FinalBtnsNew(WxMenuItem* parent) { return WxNewItem<WxFinalButtons>(parent, kWxFinalButtons); }

// Registering a dialog again renames its entry instead of adding a second one. Names are not
// checked for duplicates. A missing name or a null dialog is ignored.
void WxDialogRegister(StrArg name, WxMenuItem* dialog) {
  if (!name || dialog == nullptr) return;
  for (auto& entry : Registry().dialogs) {
    if (entry.second == dialog) {
      entry.first = std::string(name.view());
      return;
    }
  }
  Registry().dialogs.emplace_back(std::string(name.view()), dialog);
}

// The comparison is case sensitive. If two dialogs share a name, the one registered first is
// returned.
WxMenuItem* WxDialogLookup(StrArg name) {
  if (!name) return nullptr;
  for (const auto& entry : Registry().dialogs) {
    if (entry.first == name.view()) return entry.second;
  }
  return nullptr;
}

// Picks the item below the dialog that receives picks after the part under item has been shown.
// Does nothing if item belongs to no dialog box.
void DialogBoxUpdateShown(WxMenuItem* item) {
  auto* dialog = WxAs<WxDialogBox>(WxMenuItemDialog(item));
  if (dialog == nullptr) return;
  auto takesPicks = [](WxMenuItem* x) { return x->cbkPck.has_value() && WxMenuItemIsShown(x); };
  auto inside = [&](WxMenuItem* x) { return x == item || WxMenuItemIsBelow(x, item); };
  if (WxMenuItem* held = dialog->pickItem) {
    // A hidden holder loses its place. Picking is disarmed only if this holder is still the armed
    // item, so that one armed elsewhere is not cut off.
    if (!WxMenuItemIsShown(held)) {
      dialog->pickItem = nullptr;
      if (WxPickArmedItem() == held) WxPickSetItem(nullptr, 0);
    } else if (inside(held)) {
      // The holder is shown and already lies in the part just updated, so it keeps its place. A
      // shown holder outside that part can be replaced below.
      return;
    }
  }
  WxMenuItem* found = nullptr;
  for (WxMenuItem* x = item; x != nullptr && found == nullptr; x = WxMenuItemWalkNext(x)) {
    if (x != dialog && takesPicks(x)) found = x;
  }
  for (WxMenuItem* x = dialog->child; x != nullptr && found == nullptr; x = WxMenuItemWalkNext(x)) {
    if (takesPicks(x)) found = x;
  }
  // The walk is not relied on to stay within item, so a candidate found elsewhere in the dialog is
  // not armed by this call.
  if (found == nullptr || !inside(found)) return;
  dialog->pickItem = found;
  WxPickSetItem(found, 0);
}

void WxSetExitItem(WxMenuItem* item) { Registry().exitItem = item; }
WxMenuItem* WxExitItem() { return Registry().exitItem; }

// List and exit item share one state record, so they are reset together.
void ResetDialogRegistryState() { ModuleState<DialogRegistryState, Lifetime::Program, ResetLayer::Interface>::Reset(); }

}  // namespace korvel
