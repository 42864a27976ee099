// Object selection: action buttons, the offered actions and line-mode input.
#include "foundation/text/str_ascii.h"
#include "ui/items_selection.h"
#include "foundation/state/module_state.h"

#include <algorithm>
#include <cctype>

#include "ui/aivalue.h"
#include "ui/callbacks.h"
#include "ui/channel.h"
#include "ui/dialoglog.h"
#include "ui/dialogue.h"
#include "ui/help.h"
#include "ui/journal.h"
#include "ui/linemode.h"
#include "ui/states.h"

namespace korvel {
namespace {

struct SelAction {
  const char* name;
  bool objects;
  int code;
  const char* tip;
  const char* text;      // the help text after the name (and <objects>) columns
  const char* upper2;    // a second help line of the upper-case form, or null
  const char* written2;  // a second help line of the written form, or null
};

constexpr const char* kSet = "                     set.";
constexpr SelAction kActions[] = {
    {"Clear", false, 1, "Clear the selection", "Clear the current selection.", nullptr, nullptr},
    {"Complement", false, 2, "Turn selection into complement", "Change the current selection to the complementary",
     "                     set. This does not change the default action.", kSet},
    {"Exclude", true, 3, "Exclude the specified objects", "Exclude <objects> from the current selection.", nullptr,
     nullptr},
    {"Include", true, 4, "Include the specified objects", "Include <objects> in the current selection.", nullptr,
     nullptr},
    {"Intersect", true, 5, "Intersect with the specified objects", "Intersect the current selection with <objects>.",
     nullptr, nullptr},
    {"Only", true, 7, "Select only the specified objects", "Set the current selection to <objects>.", nullptr, nullptr},
    {"List", true, 6, "List the specified objects", "List the status of <objects>.", nullptr, nullptr},
    {"Undo", false, 8, "Undo the last modification", "Undo the last modification of the selection.",
     "                     This does not change the default action.", nullptr},
};
constexpr int kInclude = 4, kOnly = 7, kClear = 1, kList = 6;

const SelAction* ByCode(int code) {
  for (const SelAction& a : kActions) {
    if (a.code == code) return &a;
  }
  return nullptr;
}

WxSelection* Box(WxMenuItem* item) { return WxAs<WxSelection>(item); }

// What the application left for the items directly inside a selection:
// the names to show and one selection mark per name; and the selection
// whose last operation was a listing (its journal entries are withdrawn
// before the next input).
struct SelectionState {
  StrVec showThese;
  std::vector<int32_t> showSelect;
  const WxMenuItem* listed = nullptr;
};

SelectionState& State() { return ModuleState<SelectionState, Lifetime::Program, ResetLayer::Interface>::Get(); }

bool InSelection(const WxMenuItem* item) {
  return item != nullptr && item->parent != nullptr && item->parent->type == kWxSelection;
}

// The held names in columns, the selected ones in parentheses.
void ShowHeld() {
  const SelectionState& st = State();
  if (st.showThese.empty()) return;
  WxMsgAdd("Available values (selected values are shown in parentheses):\n");
  StrList shown;
  for (std::size_t i = 0; i < st.showThese.size(); ++i) {
    const std::string name = StrTrim(st.showThese[i]).value_or(std::string());
    shown.push_back(i < st.showSelect.size() && st.showSelect[i] != 0 ? "(" + name + ")" : name);
  }
  WxMsgColumns(shown);
  WxMsgShow(kWxMsgInfo, WxMsgParent());
}

// The leading action buttons' Idents lead to their codes.
bool IsActionButton(const WxMenuItem* c) {
  const std::string* l = c != nullptr ? WxFirst(c->labels) : nullptr;
  return c != nullptr && c->type == kWxPushButton && l != nullptr && SelectionKeyword(*l) != 0;
}

WxMenuItem* Button(WxMenuItem* item, int code) {
  for (WxMenuItem* c = item->child; c != nullptr && IsActionButton(c); c = c->next) {
    if (SelectionKeyword(*WxFirst(c->labels)) == code) return c;
  }
  return nullptr;
}

// The item line mode asks after the action buttons: the objects.
WxMenuItem* ObjectItem(WxMenuItem* item) {
  WxMenuItem* c = item->child;
  while (c != nullptr && IsActionButton(c)) c = c->next;
  for (; c != nullptr; c = c->next) {
    if (WxTtySelectable(c)) return c;
  }
  return nullptr;
}

void EndOrPend(WxSelection* s) {
  s->current = 0;
  if (s->parens == 0) SelectionReset(s);
  else s->jnlPending = 1;
  s->computed = 0;
  SelectionApply(s);
}

}  // namespace

// Runs the current action through its button's accept step.
void SelectionRun(WxMenuItem* item) {
  WxSelection* s = Box(item);
  if (s == nullptr || s->current == 0) return;
  WxMenuItem* button = Button(s, s->current);
  const int status = button != nullptr ? WxCbkAccept(1, button) : 1;
  const bool onlyOrClear = s->previous == kOnly || s->previous == kClear;
  if (status == 0) {
    if (s->current != kList) s->actionRun = 1;
    // A listing inside parentheses is withdrawn from the journal at the next
    // input, so it must not keep the operations around it out of the journal.
    if (button != nullptr && (s->current != kList || s->parens == 0)) s->noLog = button->noLog;
    if (s->current == kList) {
      ShowHeld();
      if (s->parens != 0) State().listed = s;
    }
  } else if (status == 1) {
    // A refused operation counts as a refused command: a batch run ends in
    // error. Inside parentheses it is withdrawn and the selection goes on; a
    // single operation stays in the journal, as its routine may have acted
    // before it refused (an ONLY empties the selection first), so that the
    // replay leaves the same selection.
    WxTtyNoteRefusal();
    if (s->parens != 0) WxJnlDrop(-1);
  }
  if (onlyOrClear) s->previous = kInclude;
  EndOrPend(s);
}

int SelectionKeyword(StrArg name) {
  for (const SelAction& a : kActions) {
    if (name.view() == a.name) return a.code;
  }
  return 0;
}

const char* SelectionKeywordName(int code) {
  const SelAction* a = ByCode(code);
  return a != nullptr ? a->name : nullptr;
}

bool SelectionKeywordObjects(int code) {
  const SelAction* a = ByCode(code);
  return a != nullptr && a->objects;
}

int SelectionSetActions(WxMenuItem* item, const StrList& names) {
  WxSelection* s = Box(item);
  if (s == nullptr) return 0;
  bool ok = true;
  for (const std::string& name : names) {
    if (std::any_of(s->actions.begin(), s->actions.end(),
                    [&](const std::string& a) { return StrEqualNoCase(a, name); }))
      continue;
    const SelAction* found = nullptr;
    for (const SelAction& a : kActions) {
      if (StrEqualNoCase(a.name, name)) found = &a;
    }
    if (found == nullptr) {
      WxMsgAdd("Illegal Action label: " + name + "   in Selection item\n");
      WxMsgShow(kWxMsgError, WxMsgParent());
      ok = false;
      continue;
    }
    s->actions.push_back(found->name);
    WxMenuItem* b = PushButtonNew(item);
    WxMenuItemCopyConditions(item, b);
    b->actTxt = std::string("+") + found->name;
    b->ident = {found->name};
    b->labels = {found->name};
    b->tip = found->tip;
    b->noLog = found->code == kList ? 1 : item->noLog;
    b->validate = item->validate;
    b->cbkAcc = item->cbkAcc;
    b->cbkUpd = item->cbkUpd;
    b->init = item->init;
  }
  return ok ? 1 : 0;
}

void SelectionApply(WxMenuItem* item) {
  WxSelection* s = Box(item);
  if (s == nullptr || s->computed != 0) return;
  s->offered.clear();
  for (WxMenuItem* c = item->child; c != nullptr && IsActionButton(c); c = c->next) {
    if (WxMenuItemIsActive(c)) s->offered.push_back(*WxFirst(c->labels));
  }
  s->computed = 1;
}

StrList SelectionTtyHelp(int code, bool upper, bool isDefault) {
  StrList lines;
  const SelAction* a = ByCode(code);
  if (a == nullptr) return lines;
  std::string name = upper ? UpperAscii(a->name) : std::string(a->name);
  if (a->objects) {
    name.resize(10, ' ');
    name += "<objects>  ";
  } else {
    name.resize(21, ' ');
  }
  lines.push_back(name + a->text);
  if (const char* second = upper ? a->upper2 : a->written2) lines.push_back(second);
  if (isDefault && a->objects) lines.push_back(std::string("<objects>") + std::string(12, ' ') + a->text);
  return lines;
}

bool SelectionFirst(const WxMenuItem* item) {
  const auto* s = WxAs<WxSelection>(item);
  return s != nullptr && s->actionRun == 0;
}

void SelectionReset(WxMenuItem* item) {
  WxSelection* s = Box(item);
  if (s == nullptr) return;
  item->defaults.clear();
  s->parens = 0;
  s->current = 0;
  s->previous = 0;
  s->computed = 0;
  s->actionRun = 0;
}

int SelectionInput(WxMenuItem* item, WxTtyToken& t, WxMenuItem** next) {
  WxSelection* s = Box(item);
  if (s == nullptr) return kOutRejected;
  SelectionApply(item);
  if (s->jnlPending != 0) {
    if (State().listed == s) WxJnlDrop(-1);
    WxJnlAdjust();
  }
  State().listed = nullptr;
  s->jnlPending = 0;
  if (t.kind == kTokAbort) {
    // The operations run so far stay in the journal: the part under way is
    // dropped, the parentheses closed and the command written.
    if (s->parens != 0) {
      if (s->current != 0) WxJnlDrop(-1);
      WxJnlStore(kJnlClose, ")", item);
      WxJnlWrite(s->noLog, 1);
    }
    SelectionReset(item);
    return kOutAccepted;
  }
  if (t.kind == kTokBack) {
    if (s->current != 0 && s->parens != 0) {
      WxJnlDrop(-1);
      s->current = 0;
      t.kind = kTokEnd;
      t.raw.reset();
      return kOutNothing;
    }
    if (s->parens == 0) {
      SelectionReset(item);
      return kOutAccepted;
    }
    // Inside parentheses with no operation under way: the token closes them
    // and is taken as ")".
    t.kind = kTokClose;
    t.raw = ")";
    t.value = ")";
    return kOutNothing;
  }
  std::string text = t.value.value_or(t.raw.value_or(""));
  if (t.kind == kTokOpen) text = "(";
  if (t.kind == kTokClose) text = ")";
  WxMenuItem* objects = ObjectItem(item);
  if (t.kind == kTokColon || t.kind == kTokSemicolon) {
    if (const std::string* d = WxFirst(item->defaults)) {
      text = *d;
      t.raw = *d;
    } else {
      int outcome = kOutRejected;
      if (objects != nullptr) WxTtyMenuItemInput(objects, t, outcome);
      return outcome;
    }
  }
  if (text == "(") {
    if (s->parens != 0) {
      WxMsgAdd("Repeated use of selection start: ( ignored.\n");
      WxMsgShow(kWxMsgInfo, WxMsgParent());
      return kOutNothing;
    }
    if (s->previous == 0 && s->current == 0) {
      s->parens = 1;
      item->defaults = {")"};
      return kOutNothing;
    }
    WxMsgAdd("Selection start: ( cannot be set after first input.\n");
    WxMsgShow(kWxMsgWarning, WxMsgParent());
    return kOutRejected;
  }
  if (text == ")") {
    SelectionReset(item);
    return kOutAccepted;
  }
  const StrVec offered(s->offered.begin(), s->offered.end());
  int found = -2;
  if (t.kind != kTokQuoted && StrHasWildcard(text)) {
    std::vector<int> flags(offered.size(), 0);
    const int n = StrVecWildMatch(text, offered, flags, false);
    found = n == 1 ? static_cast<int>(std::find(flags.begin(), flags.end(), 1) - flags.begin()) : (n > 1 ? -1 : -2);
  } else if (t.kind == kTokName || t.kind == kTokWord) {
    found = StrVecAbbrevFind(offered, text);
  }
  if (found == -1) {
    WxMsgAdd("Ambiguous input: " + text + "\n");
    return kOutRejected;
  }
  if (found >= 0) {
    const int code = SelectionKeyword(offered[static_cast<std::size_t>(found)]);
    s->current = code;
    t.raw = UpperAscii(offered[static_cast<std::size_t>(found)]);
    if (SelectionKeywordObjects(code)) {
      s->previous = code;
      return kOutNothing;
    }
    const bool inside = s->parens != 0;
    SelectionRun(s);
    return inside ? kOutNothing : kOutAccepted;
  }
  int outcome = kOutRejected;
  if (objects == nullptr) {
    WxMsgAdd("Cannot understand: " + text + ".\n");
    return kOutRejected;
  }
  WxMenuItem* chosen = WxTtyMenuItemInput(objects, t, outcome);
  if (outcome == kOutRejected) return outcome;
  if (outcome != kOutAccepted) outcome = kOutChosen;
  if (s->current == 0) s->current = s->previous != 0 ? s->previous : kInclude;
  if (next != nullptr && outcome == kOutChosen && chosen != nullptr && chosen != objects &&
      chosen->type == kWxRadioButton && chosen->child != nullptr) {
    *next = chosen;
  }
  return outcome;
}

std::string SelectionPromptName(WxMenuItem* item) {
  const std::string* p = WxFirst(item->prompt);
  if (p == nullptr) p = WxFirst(item->labels);
  const auto* s = WxAs<WxSelection>(item);
  const char* prev = SelectionKeywordName(s != nullptr && s->previous != 0 ? s->previous : kInclude);
  return (p != nullptr ? *p : std::string()) + " (" + prev + ")";
}

}  // namespace korvel

namespace korvel {

void SelectionExport(WxMenuItem* item) {
  const bool inside = InSelection(item);
  if (inside) {
    WxAiDelete("ShowThese");
    WxAiDelete("ShowSelect");
  }
  WxAiPutLog("FirstSelectn", inside && SelectionFirst(item->parent) ? 1 : 0);
}

void SelectionImport(WxMenuItem* item) {
  if (!InSelection(item)) return;
  SelectionState& st = State();
  st.showThese.clear();
  st.showSelect.clear();
  if (WxAiIsPresent("ShowThese") == 0) return;
  StrVec names;
  if (WxAiGetTvc("ShowThese", names) != 0 || names.empty()) return;
  std::vector<int32_t> marks;
  if (WxAiGetIvc("ShowSelect", marks) != 0 || marks.size() != names.size()) return;  // both dropped
  st.showThese = std::move(names);
  st.showSelect = std::move(marks);
}

const StrVec& SelectionShowThese() { return State().showThese; }
const std::vector<int32_t>& SelectionShowSelect() { return State().showSelect; }

void ResetSelectionState() { ModuleState<SelectionState, Lifetime::Program, ResetLayer::Interface>::Reset(); }

void SelectionNoteDialog(WxMenuItem* button) {
  if (!InSelection(button)) return;
  WxSelection* s = Box(button->parent);
  const std::string* l = WxFirst(button->labels);
  if (s != nullptr && l != nullptr) s->toLog = SelectionKeyword(*l);
}

void SelectionJournal(WxMenuItem* item) {
  WxSelection* s = Box(item);
  if (s == nullptr) return;
  const int code = s->toLog;
  s->toLog = 0;
  const char* name = SelectionKeywordName(code);
  if (name == nullptr) {
    WxJnlStoreValue("( )", item);
    return;
  }
  WxJnlStore(kJnlWord, UpperAscii(name), item);
  if (SelectionKeywordObjects(code)) {
    if (WxMenuItem* objects = ObjectItem(item)) WxTtyLogItems(objects, nullptr);
  }
}

void SelectionPrompt(WxMenuItem* item, StrArg pattern) {
  WxSelection* s = Box(item);
  if (s == nullptr) return;
  SelectionApply(item);
  StrList upper;
  for (const std::string& a : s->offered) upper.push_back(UpperAscii(a));
  WxTtyListAlternatives(upper, nullptr);
  if (WxMenuItem* objects = ObjectItem(item)) {
    WxMsgAdd("  or\n");
    if (objects->type == kWxInputField) {
      WxMsgAdd("     " + FieldPromptLine(objects) + "\n");
    } else {
      StrList list = WxTtyAltList(objects);
      WxTtyListAlternatives(list, pattern);
    }
  }
}

void SelectionHelp(WxMenuItem* item, StrArg pattern) {
  WxSelection* s = Box(item);
  if (s == nullptr) return;
  SelectionApply(item);
  const int previous = s->previous != 0 ? s->previous : kInclude;
  const bool word = !pattern.is_null() && !pattern.view().empty();
  if (word) {
    for (const std::string& a : s->offered) {
      const bool fits = StrHasWildcard(pattern) ? StrWildMatch(pattern, a, false) : StrAbbrevMatch(a, pattern) != 0;
      if (!fits) continue;
      const int code = SelectionKeyword(a);
      for (const std::string& l : SelectionTtyHelp(code, true, code == previous)) WxHelpLine(l);
    }
    if (WxMenuItem* objects = ObjectItem(item)) WxTtyHelpItem(objects, pattern);
    return;
  }
  const std::string* label = WxFirst(item->labels);
  WxHelpHeader(label != nullptr ? *label : std::string());
  WxHelpLine("A selection in line mode is composed of one or more operations. If");
  WxHelpLine("more than one operation is required, the selection must be enclosed");
  WxHelpLine("in parantheses: ( )");
  WxMsgAdd("\n");
  WxHelpLine("A single operation consists of an action, usually followed by a set");
  WxHelpLine("of objects. The action need not be specified. The default action is");
  WxHelpLine("the previous action used, and is initially set to: Include");
  WxHelpLine("The legal operations are:");
  WxMsgAdd("\n");
  for (const std::string& a : s->offered) {
    const int code = SelectionKeyword(a);
    for (const std::string& l : SelectionTtyHelp(code, true, code == previous)) WxHelpLine(l);
  }
  WxHelpHeader(std::nullopt);
}

StrList SelectionAltList(WxMenuItem* item) {
  WxSelection* s = Box(item);
  StrList list;
  if (s == nullptr) return list;
  SelectionApply(item);
  list.push_back(s->parens != 0 ? ")" : "(");
  for (const std::string& a : s->offered) list.push_back(UpperAscii(a));
  if (WxMenuItem* objects = ObjectItem(item)) list.splice(list.end(), WxTtyAltList(objects));
  return list;
}

std::optional<std::string> SelectionDefaultText(WxMenuItem* item) {
  if (const std::string* d = WxFirst(item->defaults)) return *d;
  if (WxMenuItem* objects = ObjectItem(item)) return WxTtyDefaultText(objects);
  return std::nullopt;
}

bool SelectionOpen(const WxMenuItem* item) {
  const auto* s = WxAs<WxSelection>(item);
  return s != nullptr && (s->parens != 0 || s->current != 0);
}

}  // namespace korvel
