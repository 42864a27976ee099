// Line-mode dialogue of items.
#include "ui/dialogue.h"
#include "foundation/state/module_state.h"
#include "foundation/text/str_ascii.h"
#include "ui/callbacks.h"
#include "ui/channel.h"
#include "ui/help.h"
#include "ui/interp.h"
#include "ui/items.h"
#include "ui/items_matrix.h"
#include "ui/items_mlist.h"
#include "ui/items_pflist.h"
#include "ui/items_selection.h"
#include "ui/journal.h"
#include "ui/picks.h"
#include "ui/progmode.h"
#include "ui/states.h"
#include "ui/ui_msg.h"

namespace korvel {
namespace {

// True when INPUT names TEXT: as a pattern when it holds a wildcard,
// otherwise as an abbreviation.
bool Names(const std::string& text, const std::string& input) {
  return StrHasWildcard(input) ? StrWildMatch(input, text, false) : StrAbbrevMatch(text, input) != 0;
}

// The entry of a single-choice list that INPUT names: the abbreviation
// search, or with a wildcard the one entry the pattern matches (-1 several,
// -2 none).
template <typename Texts>
int SingleChoice(const Texts& texts, const std::string& input) {
  if (!StrHasWildcard(input)) return StrVecAbbrevFind(texts, input);
  int found = -2, i = 0;
  for (const std::string& t : texts) {
    if (StrWildMatch(input, t, false)) {
      if (found >= 0) return -1;
      found = i;
    }
    ++i;
  }
  return found;
}

// The refusal of an input that names several entries: the system's line,
// then the entries it may name (the first ten).
template <typename Texts>
std::string AmbiguousInput(const Texts& texts, const std::string& input, const std::string& shown) {
  std::string names;
  int n = 0;
  for (const std::string& t : texts) {
    if (!Names(t, input)) continue;
    if (n < 10) names += (n > 0 ? ", " : "") + t;
    ++n;
  }
  std::string text = "Ambiguous input: " + shown + "\n";
  if (n > 0) text += "It may name " + names + (n > 10 ? ", ..." : "") + ": type more of it.\n";
  return text;
}

// Nesting of the help listings and of the input through Transparent
// buttons; the help counter gives the selection help once per request.
struct DialogueState {
  int helpDepth = 0;
  int helpCount = 0;
  int inputDepth = 0;
};

DialogueState& State() { return ModuleState<DialogueState, Lifetime::Program, ResetLayer::Interface>::Get(); }

// Raises a nesting depth for the lifetime of the guard.
class Nested {
 public:
  explicit Nested(int& depth) : depth_(depth) { ++depth_; }
  ~Nested() { --depth_; }
  Nested(const Nested&) = delete;
  Nested& operator=(const Nested&) = delete;

 private:
  int& depth_;
};

const std::string* Label(const WxMenuItem* item) { return item != nullptr ? WxFirst(item->labels) : nullptr; }

std::string LabelText(const WxMenuItem* item) {
  const std::string* l = Label(item);
  return l != nullptr ? *l : std::string();
}

bool IsDialog(const WxMenuItem* item) {
  return item != nullptr && (item->type == kWxDialogBox || item->type == kWxAttDialogBox);
}

bool InDialog(WxMenuItem* item) {
  for (WxMenuItem* p = item->parent; p != nullptr; p = p->parent) {
    if (IsDialog(p)) return true;
  }
  return false;
}

bool ChoiceContainer(const WxMenuItem* parent) {
  return parent != nullptr && (parent->select == 1 || parent->type == kWxMenuBar || parent->type == kWxPullDown ||
                               parent->type == kWxFixedmenu);
}

bool Transparent(const WxMenuItem* item) { return WxMenuItemGetFlag(item, kAttTransparent) != 0; }

std::string Trim(const std::string& text) { return StrTrim(text).value_or(std::string()); }

// The child standing for an alternative: outside dialogs a PushButton
// stands for its first child, a MenuButton for its first child.
WxMenuItem* StandIn(WxMenuItem* child) {
  if ((child->type == kWxPushButton && !InDialog(child)) || child->type == kWxMenuButton) {
    if (child->child != nullptr) return child->child;
  }
  return child;
}

bool PatternMatches(StrArg pattern, const std::string& label) {
  if (pattern.is_null() || pattern.view().empty()) return true;
  if (StrHasWildcard(pattern)) return StrWildMatch(pattern, label, false);
  return StrAbbrevMatch(label, pattern) != 0;
}

void Reject(const std::string& text) { WxMsgAdd(text); }

// ---- Value items ---------------------------------------------------------------

std::string ValueOf(const WxTtyToken& t) {
  if (t.kind == kTokInteger || t.kind == kTokReal) return t.raw.value_or("");
  return t.value.value_or("");
}

bool IsValueToken(const WxTtyToken& t) {
  return t.kind == kTokInteger || t.kind == kTokReal || t.kind == kTokQuoted || t.kind == kTokName ||
         t.kind == kTokWord;
}

bool IsDefaultRequest(const WxTtyToken& t) { return t.kind == kTokColon || t.kind == kTokSemicolon; }

int FieldInput(WxMenuItem* item, WxTtyToken& t) {
  auto* f = WxAs<WxInputField>(item);
  if (IsValueToken(t)) {
    std::string value = t.value.value_or("");
    const int code = FieldTextToValue(item, value);
    if (code == -3) {
      // Too long: refused, so that nothing is stored or journalled and the
      // dialog asks again.
      uimsg::Put(WxTextTooLongMessage(item, value.size(), f->length));
      uimsg::Show(kWxMsgWarning);
      return kOutRejected;
    }
    if (code != 1) {
      std::string shown = t.raw.value_or(value);
      FieldCheckValue(item, shown, code);
      // The field's own reason goes out before the rejection's lines.
      uimsg::Show(kWxMsgWarning);
      return kOutRejected;
    }
    if (f->upperCase != 0) {
      value = StrUpperDup(value).value_or(value);
      if (t.raw) t.raw = StrUpperDup(*t.raw);
    }
    f->value = value;
    if (t.kind == kTokQuoted) t.raw = WxJnlQuote(value);
    return kOutAccepted;
  }
  if (IsDefaultRequest(t)) {
    const bool keep = f->appDef != 0 || (f->lastAsDef != 0 && f->value.has_value());
    if (!keep) {
      const std::string* d = WxFirst(f->defaults);
      if (d == nullptr) return kOutNothing;
      f->value = *d;
    }
    const std::string value = f->value.value_or("");
    if (f->fieldType == kWxText) {
      t.raw = value.find(' ') != std::string::npos ? "'" + value + "'" : value;
    } else if (f->fieldType == kWxFilename || f->fieldType == kWxDirname) {
      t.raw = StrIsBlank(value) ? std::string("' '") : value;
    } else {
      t.raw = value;
    }
    if (f->fieldType == kWxText && value.find(' ') != std::string::npos) t.raw = WxJnlQuote(value);
    return kOutAccepted;
  }
  if (t.kind == kTokAbort || t.kind == kTokBack) return kOutAccepted;
  if (f->fieldType == kWxText) return kOutRejected;
  const std::string raw = t.raw.value_or("");
  if (!StrIsBlank(raw)) {
    Reject(LabelText(item) + ": " + raw + " is not a " + WxFieldTypeWord(f->fieldType));
  } else {
    Reject("No input to: " + LabelText(item) + ".\n");
  }
  return kOutRejected;
}

void FillLists(WxMenuItem* item) {
  WxListPart* part = WxListPartOf(item);
  if (part == nullptr || (part->filled != 0 && !WxListPartWaiting(*part))) return;
  for (const std::string& name : part->list) WxFillListOnce(WxFindDefineList(name));
  WxListApplyFlags();
  part->filled = 1;
}

int ListBoxInput(WxMenuItem* item, WxTtyToken& t) {
  auto* b = WxAs<WxListBox>(item);
  FillLists(item);
  std::string text;
  const bool byDefault = IsDefaultRequest(t);
  if (byDefault) {
    std::optional<std::string> d;
    if (b->appDef == 0) {
      if (b->lastAsDef != 0 && b->selection) d = b->selection;
      else if (const std::string* f = WxFirst(b->defaults)) d = *f;
    } else {
      d = b->selection;
    }
    if (!d) return kOutNothing;
    text = *d;
  } else if (t.kind == kTokAbort || t.kind == kTokBack) {
    return kOutAccepted;
  } else if (IsValueToken(t)) {
    text = ValueOf(t);
  } else {
    return kOutRejected;
  }
  const StrVec& entries = b->part.entries;
  if (entries.empty()) {
    Reject("There is nothing to select.\n");
    return kOutRejected;
  }
  // A wildcard in a list that takes one value must match one entry.
  const int index = SingleChoice(std::span<const std::string>(entries), text);
  if (index == -1) {
    Reject(AmbiguousInput(entries, text, t.raw.value_or(text)));
    return kOutRejected;
  }
  if (index < 0) {
    Reject(byDefault ? std::string("Default value does not match alternative list\n")
                     : "Input: " + t.raw.value_or(text) + " does not match alternative list\n");
    return kOutRejected;
  }
  b->selection = entries[static_cast<std::size_t>(index)];
  t.raw = WxJnlQuote(*b->selection);
  return kOutAccepted;
}

// Line-mode help of a list box, its lists filled once: with a word the
// help routine gets the entries that match it (nothing without a routine);
// without one the abbreviation help of selections.
void ListBoxHelp(WxMenuItem* item, StrArg pattern) {
  auto* b = WxAs<WxListBox>(item);
  FillLists(item);
  if (!pattern.is_null() && !pattern.view().empty()) {
    WxCbkHelpItems(item, pattern, b->part.entries, b->part.fieldType);
    return;
  }
  WxHelpSelection(false);
}

int ToggleInput(WxMenuItem* item, WxTtyToken& t) {
  auto* b = WxAs<WxToggleButton>(item);
  if (t.kind == kTokAbort || t.kind == kTokBack) return kOutAccepted;
  int match = -2;
  if (IsDefaultRequest(t)) {
    const std::string* d = WxFirst(b->defaults);
    if (d == nullptr) return kOutNothing;
    match = WxOnOffMatch(*d);
    if (match < 0) {
      Reject("Default value: " + *d + " does not match: ON or OFF.\n");
      return kOutRejected;
    }
  } else if (t.kind == kTokName || t.kind == kTokWord) {
    match = WxOnOffMatch(t.value.value_or(""));
    if (match < 0) {
      Reject("Input: " + t.value.value_or("") + " does not match: On or Off.\n");
      if (match == -1) Reject("Ambiguous input: " + t.raw.value_or("") + "\n");
      return kOutRejected;
    }
  } else {
    Reject("Input: " + t.raw.value_or("") + " does not match: On or Off.\n");
    return kOutRejected;
  }
  b->state = match;
  t.raw = match == 1 ? "ON" : "OFF";
  return kOutAccepted;
}

}  // namespace

bool WxTtyIsChoiceItem(const WxMenuItem* item) {
  switch (item->type) {
    case kWxMenuBar:
    case kWxPullDown:
    case kWxFixedmenu:
    case kWxOptionMenu:
    case kWxRadioBox: return true;
    case kWxDialogBox:
    case kWxAttDialogBox:
    case kWxOptionButton:
    case kWxRadioButton: return item->select == 1;
    case kWxLabel: return item->line == 1 && item->select == 1;
    default: return false;
  }
}

bool WxTtyIsValueItem(const WxMenuItem* item) {
  switch (item->type) {
    case kWxInputField:
    case kWxListBox:
    case kWxMatrix:
    case kWxMListBox:
    case kWxPFListBox:
    case kWxSelection:
    case kWxTextEdit:
    case kWxToggleButton: return true;
    default: return false;
  }
}

bool WxTtySelectable(WxMenuItem* item) {
  if (item == nullptr || item->type == kWxSeparator || item->type == kWxFinalButtons) return false;
  if (item->type == kWxDefineList) return false;
  // The fields of a matrix and of a prompted list take their input through
  // their owner, never as items of their own.
  if (item->parent != nullptr && (item->parent->type == kWxMatrix || item->parent->type == kWxPFListBox)) return false;
  if (item->obsolete != 0 && !WxTtyReadingFile()) return false;
  if (!WxIfStateTrue(item) || !WxIfAppStateTrue(item) || !WxIfFlagTrue(item)) return false;
  if (item->validate == 1 && item->validationMark != -1) return false;
  const bool container = ChoiceContainer(item->parent);
  switch (item->type) {
    case kWxDialogBox: return item->graphics == 0;
    case kWxLabel:
      if (item->line == 0) return false;
      return item->select != 0 || container;
    case kWxPushButton: {
      if (!container) return false;
      if (InDialog(item)) {
        const std::string l = StrUpperDup(Trim(LabelText(item))).value_or("");
        if (l == "OK" || l == "APPLY") return false;
        return item->line != 0 || item->graphics == 0;
      }
      return item->graphics == 0;
    }
    case kWxMenuButton:
    case kWxPullDown: return item->graphics == 0 && container;
    default: return true;
  }
}

WxMenuItem* WxTtyFirstValid(WxMenuItem* item) {
  if (item == nullptr) return nullptr;
  for (WxMenuItem* c = item->child; c != nullptr; c = c->next) {
    if (WxTtySelectable(c)) return c;
  }
  return nullptr;
}

namespace {

size_t ActionLength(WxMenuItem* button) { return WxCbkActionTxt(button, kCbkAccept).value_or("").size(); }

WxMenuItem* ConcludingButton(WxMenuItem* dialog, WxMenuItem* self) {
  WxMenuItem* shortest = nullptr;
  WxMenuItem* ret = nullptr;
  for (WxMenuItem* x = dialog->child; x != nullptr && WxMenuItemIsBelow(x, dialog); x = WxMenuItemWalkNext(x)) {
    if (x->type != kWxPushButton || x == self) continue;
    // A button that is itself one of the choices of a dialog asking for one
    // choice is an action of its own, chosen or not: it concludes nothing.
    if (x->parent != nullptr && x->parent->select == 1 && WxTtySelectable(x)) continue;
    if (x->line == 0 && IsDialog(x->child) && WxMenuItemIsActive(x->child)) return x;
    if (WxMenuItemInSelection(x)) continue;
    const auto* b = WxAs<WxPushButton>(x);
    if (ret == nullptr && b != nullptr && b->ret != 0) ret = x;
    if (x->cbkAcc && x->line == 0 && x->graphics == 0) {
      if (shortest == nullptr || ActionLength(x) < ActionLength(shortest)) shortest = x;
    }
  }
  return ret != nullptr ? ret : shortest;
}

}  // namespace

WxMenuItem* WxTtyFirstItem(WxMenuItem* item) {
  if (item == nullptr) return nullptr;
  if (!InDialog(item) && !IsDialog(item)) return WxTtyFirstValid(item);
  if (item->select == 1 && (item->type == kWxAttDialogBox || item->type == kWxDialogBox ||
                            item->type == kWxOptionButton || item->type == kWxRadioButton)) {
    return item;
  }
  if (item->type != kWxSelection && !WxTtyIsChoiceItem(item)) {
    if (WxMenuItem* c = WxTtyFirstValid(item)) return c;
  }
  // A push button chosen as the choice of a dialog that asks for one
  // choice, and that acts by its own accept callback, is the whole command:
  // another button of the dialog must not conclude it (a FRAME after every
  // VIEW button, a PAN after VIEW FRAME).
  if (item->type == kWxPushButton && item->cbkAcc && item->parent != nullptr && item->parent->select == 1 &&
      IsDialog(item->parent)) {
    return nullptr;
  }
  WxMenuItem* dialog = IsDialog(item) ? item : nullptr;
  for (WxMenuItem* x = item; x != nullptr && !IsDialog(x); x = x->parent) {
    WxMenuItem* p = x->parent;
    if (p == nullptr) break;
    if (IsDialog(p)) dialog = p;
    const bool stops = p->type == kWxOptionMenu || p->type == kWxRadioBox || p->select == 1;
    if (!stops) {
      for (WxMenuItem* n = x->next; n != nullptr; n = n->next) {
        if (WxTtySelectable(n)) return n;
      }
    }
    if (p->type == kWxSelection) return p;
  }
  if (dialog == nullptr) return nullptr;
  return ConcludingButton(dialog, item);
}

namespace {

// The first character of the label as WxTtyNormalise makes it (upper case),
// or 0 for a blank label.
char NormalisedFirst(std::string_view label) {
  for (const char c : label) {
    if (!str_detail::IsSpaceAscii(c)) return str_detail::ToUpperAscii(c);
  }
  return '\0';
}

}  // namespace

StrList WxTtyAlternatives(WxMenuItem* item, StrArg pattern) {
  StrList labels;
  if (item == nullptr) return labels;
  std::string label;
  // An abbreviation matches only labels that begin with its first letter
  // (case aside): the others are passed over before they are normalised.
  const bool abbreviation = !pattern.is_null() && !pattern.view().empty() && !StrHasWildcard(pattern);
  const char first = abbreviation ? str_detail::ToUpperAscii(pattern.view().front()) : '\0';
  for (WxMenuItem* c = item->child; c != nullptr; c = c->next) {
    // The label is looked at first: whether an item can be chosen takes
    // longer to tell, and most labels fail an abbreviation's first letter.
    WxMenuItem* stand = StandIn(c);
    const std::string* l = Label(stand);
    if (l == nullptr) l = Label(c);
    if (l == nullptr) continue;
    if (abbreviation && NormalisedFirst(*l) != first) continue;
    if (!WxTtySelectable(c)) continue;
    if (stand != c && !WxTtySelectable(stand) && stand->type != kWxDialogBox) continue;
    if ((c->type == kWxRadioButton || c->type == kWxOptionButton) && Transparent(c)) continue;
    WxTtyNormaliseInto(true, *l, label);
    if (abbreviation ? StrAbbrevMatch(label, pattern) == 0 : !PatternMatches(pattern, label)) continue;
    labels.push_back(label);
  }
  if (item->type != kWxMenuBar)
    labels.sort([](const std::string& a, const std::string& b) { return StrCompareNatural(a, b) < 0; });
  return labels;
}

StrList WxTtyAltList(WxMenuItem* item) {
  if (item->type == kWxListBox) {
    FillLists(item);
    const auto* b = WxAs<WxListBox>(item);
    return StrList(b->part.entries.begin(), b->part.entries.end());
  }
  if (item->type == kWxToggleButton) return StrList{"ON", "OFF"};
  if (item->type == kWxMListBox) return MListBoxAltList(item);
  if (item->type == kWxMatrix) return MatrixAltList(item);
  if (item->type == kWxSelection) return SelectionAltList(item);
  if (item->type == kWxPFListBox) return PFListBoxAltList(item);
  if (item->type == kWxTextEdit) return TextEditAltList(item);
  if (WxTtyIsValueItem(item)) return {};
  StrList list = WxTtyAlternatives(item, nullptr);
  if (item->type == kWxRadioBox || item->type == kWxOptionMenu) {
    for (WxMenuItem* c = item->child; c != nullptr; c = c->next) {
      if (!Transparent(c) || !WxTtySelectable(c)) continue;
      WxMenuItem* first = c->select != 0 ? c : WxTtyFirstItem(c);
      if (first != nullptr) list.splice(list.end(), WxTtyAlternatives(first, nullptr));
    }
  }
  return list;
}

void WxTtyListAlternatives(const StrList& list, StrArg pattern) {
  if (list.empty() && !pattern.is_null()) {
    WxMsgAdd("There is no item matching or starting with: " + std::string(pattern.view()) + "\n");
    return;
  }
  WxMsgColumns(list);
}

std::optional<std::string> WxTtyDefaultText(WxMenuItem* item) {
  if (item == nullptr) return std::nullopt;
  if (item->type == kWxMListBox) return MListBoxDefaultText(item);
  if (item->type == kWxPFListBox) return PFListBoxDefaultText(item);
  if (item->type == kWxMatrix) return MatrixDefaultText(item);
  if (item->type == kWxTextEdit) return TextEditDefaultText(item);
  if (item->type == kWxSelection && item->select == 0) return SelectionDefaultText(item);
  std::optional<std::string> text;
  if (WxTtyIsChoiceItem(item)) {
    WxMenuItem* d = nullptr;
    WxMenuItem* choice = WxMenuItemGetChoice(item);
    if (item->appDef != 0) {
      d = choice;
    } else if (item->lastAsDef != 0) {
      d = choice != nullptr && WxTtySelectable(choice) ? choice : WxTtyFirstValid(item);
    } else if (const std::string* name = WxFirst(item->defaults)) {
      d = WxMenuItemFindLabel(item, *name, false);
    }
    if (d == nullptr || !WxTtySelectable(d)) return std::nullopt;
    if (Transparent(d) && d->select == 0) {
      WxMenuItem* inner = WxTtyFirstValid(d);
      if (inner != nullptr) d = inner;
    }
    WxMenuItem* named = d->type == kWxPushButton && d->line == 0 && d->child != nullptr ? d->child : d;
    const std::string* l = Label(named);
    if (l != nullptr) text = *l;
  } else if (item->type == kWxToggleButton) {
    const std::string* d = WxFirst(item->defaults);
    if (item->appDef != 0 || item->lastAsDef != 0) text = ToggleBtnGetValue(item) != 0 ? "ON" : "OFF";
    else if (d != nullptr) text = *d;
  } else if (item->type == kWxListBox) {
    const auto* b = WxAs<WxListBox>(item);
    if ((item->appDef != 0 || item->lastAsDef != 0) && b->selection) text = b->selection;
    else if (const std::string* d = WxFirst(item->defaults)) text = *d;
  } else {
    if (item->appDef != 0 || item->lastAsDef != 0) text = WxMenuItemGetValue(item);
    if (!text) {
      if (const std::string* d = WxFirst(item->defaults)) text = *d;
    }
  }
  if (text &&
      (item->select != 0 || item->type == kWxMenuBar || item->type == kWxFixedmenu || item->type == kWxPullDown ||
       item->type == kWxToggleButton || item->type == kWxRadioBox || item->type == kWxOptionMenu)) {
    text = WxTtyNormalise(true, *text);
  }
  return text;
}

std::optional<std::string> WxTtyPromptOf(WxMenuItem* item) {
  if (item == nullptr) return std::nullopt;
  switch (item->type) {
    case kWxMatrix: return MatrixPromptName(item);
    case kWxMListBox: return MListBoxPromptName(item);
    case kWxPFListBox: return PFListBoxPromptName(item);
    case kWxSelection: return SelectionPromptName(item);
    default: break;
  }
  if (const std::string* p = WxFirst(item->prompt)) return *p;
  if (const std::string* l = Label(item)) return *l;
  return std::nullopt;
}

std::string WxTtyShowDefault() {
  WxTtyArmPick();
  WxMenuItem* cur = WxTtyCurInput();
  const std::optional<std::string> p = WxTtyPromptOf(cur);
  const std::optional<std::string> d = WxTtyDefaultText(cur);
  // A numeric default can be used as the variable "default" in a
  // programming-mode part of the input.
  double number = 0.0;
  if (d && StrToDouble(*d, number)) WxTtySetVariable("default", std::string("Default value"), number);
  if (cur != WxTtyBase()) {
    std::string line = p.value_or("") + "? ";
    if (d) line = p.value_or("") + "? /" + *d + "/";
    return line;
  }
  std::string line = p.value_or("");
  if (d) line += "/" + *d + "/";
  return line;
}

StrVec WxTtyChoiceList(int& count, int& defaultIndex) {
  WxMenuItem* cur = WxTtyCurInput();
  StrList list;
  defaultIndex = -1;
  if (cur != nullptr) {
    list = WxTtyAltList(cur);
    if (const std::optional<std::string> d = WxTtyDefaultText(cur)) {
      defaultIndex = StrListAbbrevFind(list, *d);
      if (defaultIndex < 0) {
        list.push_front(*d);
        defaultIndex = 0;
      }
    }
  }
  StrVec choices;
  for (const std::string& text : list) choices.push_back(StrQuoteIfBlank(text, '\'').value_or(text));
  auto appendOnce = [&](const char* word) {
    if (choices.empty() || choices.back() != word) choices.emplace_back(word);
  };
  if (cur != nullptr) {
    if (cur->loopText && cur->type != kWxMListBox) {
      appendOnce("END");
    } else if (cur->type != kWxMenuBar && !WxMenuItemInSelection(cur) && cur->type != kWxMListBox) {
      appendOnce("LOOP");
    }
  }
  count = static_cast<int>(choices.size());
  return choices;
}

WxMenuItem* WxTtyMatchAlt(WxTtyToken& token, int& outcome, WxMenuItem* item) {
  WxMenuItem* chosen = nullptr;
  std::string label;
  if (token.kind == kTokColon || token.kind == kTokSemicolon) {
    const std::optional<std::string> d = WxTtyDefaultText(item);
    if (!d) {
      outcome = kOutNothing;
      if (token.raw) {
        WxMsgAdd("There is no default value at: " + LabelText(item) + "\n");
        outcome = kOutRejected;
      }
      return item;
    }
    if (item->loopText && StrEqualNoCase(*d, *item->loopText)) {
      outcome = kOutLoopEnd;
      return item;
    }
    chosen = WxMenuItemFindLabel(item, *d, true);
    if (chosen == nullptr) {
      WxMsgAdd("Default value: " + *d + " is not valid at: " + LabelText(item) + "\n");
      outcome = kOutRejected;
      return item;
    }
    label = *d;
  } else {
    const std::string value = token.value.value_or(token.raw.value_or(""));
    StrList alternatives = WxTtyAlternatives(item, value);
    const int index = StrListAbbrevFind(alternatives, value);
    if (index == -1) {
      WxMsgAdd(AmbiguousInput(alternatives, value, value));
      outcome = kOutRejected;
      return item;
    }
    if (index < 0) {
      WxMsgAdd("Input: " + token.raw.value_or(value) + " does not match alternative list\n");
      outcome = kOutRejected;
      return item;
    }
    label = *std::next(alternatives.begin(), index);
    std::string normalised;
    const char first = NormalisedFirst(label);
    for (WxMenuItem* c = item->child; c != nullptr && chosen == nullptr; c = c->next) {
      const std::string* l = Label(StandIn(c));
      if (l == nullptr) l = Label(c);
      if (l == nullptr || NormalisedFirst(*l) != first) continue;
      if (!WxTtySelectable(c)) continue;
      WxTtyNormaliseInto(true, *l, normalised);
      if (normalised == label) chosen = c;
    }
    if (chosen == nullptr) {
      outcome = kOutLoopEnd;
      token.raw = label;
      return item;
    }
  }
  outcome = kOutChosen;
  WxMenuItemSetChoice(item, chosen);
  token.raw = WxTtyNormalise(true, label);
  return chosen;
}

namespace {

// A token that a RadioBox or OptionMenu rejected goes to the contents of
// each Transparent button in turn; the first that takes it wins and its
// button becomes the box's choice. The inner attempts show nothing.
WxMenuItem* TransparentInput(WxMenuItem* box, WxTtyToken& token, int& outcome) {
  Nested nested(State().inputDepth);
  for (WxMenuItem* c = box->child; c != nullptr; c = c->next) {
    if (!Transparent(c) || !WxTtySelectable(c)) continue;
    WxMenuItem* first = WxTtyFirstItem(c);
    if (first == nullptr) continue;
    WxTtyToken attempt = token;
    int inner = kOutRejected;
    WxMenuItem* next = WxTtyMenuItemInput(first, attempt, inner);
    if (inner == kOutRejected) continue;
    WxMenuItemSetChoice(box, c);
    token = attempt;
    outcome = inner;
    return next;
  }
  outcome = kOutRejected;
  return box;
}

// A list that its fill routine left empty when the dialog opened is filled
// again before a value typed into it is matched: the dialog's choices are
// made by now, so the routine can fill the list for them or refuse with its
// own reason. True when the routine refused.
bool RefillRefused(WxMenuItem* item, const WxTtyToken& t) {
  const WxListPart* part = WxListPartOf(item);
  if (part == nullptr || !part->entries.empty() || !item->cbkFil || !IsValueToken(t)) return false;
  WxCbkExport(item);
  WxCbkTransfer(1, item);
  return WxCbkFill(1, item) == 1;
}

}  // namespace

WxMenuItem* WxTtyMenuItemInput(WxMenuItem* item, WxTtyToken& token, int& outcome) {
  WxMenuItem* next = item;
  outcome = kOutRejected;
  if ((token.kind == kTokColon || token.kind == kTokSemicolon) && !WxTtyDefaultText(item)) {
    outcome = kOutNothing;
    return item;
  }
  if (WxTtyIsChoiceItem(item)) {
    if (token.kind == kTokAbort || token.kind == kTokBack) {
      outcome = kOutAccepted;
      return item;
    }
    next = WxTtyMatchAlt(token, outcome, item);
    if (outcome == kOutChosen && next->type == kWxPushButton && !InDialog(next) && next->child != nullptr) {
      next = next->child;
    }
    // A dialog already under input cannot be entered again.
    if (outcome == kOutChosen && next->type == kWxDialogBox && WxTtyOnStack(next)) outcome = kOutRejected;
    if (outcome == kOutRejected && (item->type == kWxRadioBox || item->type == kWxOptionMenu)) {
      next = TransparentInput(item, token, outcome);
    }
  } else if (item->type == kWxInputField) {
    outcome = FieldInput(item, token);
  } else if ((item->type == kWxListBox || item->type == kWxMListBox) && RefillRefused(item, token)) {
    outcome = kOutRejected;
  } else if (item->type == kWxListBox) {
    outcome = ListBoxInput(item, token);
  } else if (item->type == kWxToggleButton) {
    outcome = ToggleInput(item, token);
  } else if (item->type == kWxMListBox) {
    outcome = MListBoxInput(item, token);
  } else if (item->type == kWxPFListBox) {
    outcome = PFListBoxInput(item, token);
  } else if (item->type == kWxMatrix) {
    outcome = MatrixInput(item, token);
  } else if (item->type == kWxSelection) {
    outcome = SelectionInput(item, token, &next);
  } else if (item->type == kWxTextEdit) {
    outcome = TextEditInput(item, token);
  } else {
    WxMsgAdd("Illegal MenuItem type: " + std::to_string(item->type) + " used in WxTtyMenuItemInput\n");
    outcome = kOutRejected;
  }
  if (outcome != kOutRejected) {
    WxMsgClear();
  } else if (State().inputDepth == 0) {
    WxMsgShow(kWxMsgError, WxMsgParent());
  }
  return next;
}

namespace {

bool HasWord(StrArg pattern) { return !pattern.is_null() && !pattern.view().empty(); }

bool IsChoiceBox(const WxMenuItem* item) { return item->type == kWxRadioBox || item->type == kWxOptionMenu; }

// The item standing for a Transparent button of a choice box: the button
// itself when it asks for its own choice, else the first item below it.
WxMenuItem* BelowTransparent(WxMenuItem* button) {
  if (button->select != 0) return button;
  WxMenuItem* first = WxTtyFirstItem(button);
  return first != button ? first : nullptr;
}

template <typename F>
void ForEachTransparent(WxMenuItem* box, F f) {
  if (!IsChoiceBox(box)) return;
  for (WxMenuItem* c = box->child; c != nullptr; c = c->next) {
    if (!Transparent(c) || !WxTtySelectable(c)) continue;
    if (WxMenuItem* below = BelowTransparent(c)) f(below);
  }
}

bool InMatrix(const WxMenuItem* item) { return item->parent != nullptr && item->parent->type == kWxMatrix; }

// A child whose "??" help can be asked for by its label: a selectable
// item, or a column field of a matrix (which takes its input through the
// matrix but has help of its own).
bool HelpSelectable(WxMenuItem* c) {
  if (WxTtySelectable(c)) return true;
  if (!InMatrix(c) || c->type != kWxInputField) return false;
  if (c->obsolete != 0 && !WxTtyReadingFile()) return false;
  return WxIfStateTrue(c) && WxIfAppStateTrue(c) && WxIfFlagTrue(c);
}

}  // namespace

void WxTtyHelpList(WxMenuItem* item, StrArg pattern) {
  if (item == nullptr) return;
  DialogueState& s = State();
  const bool top = s.helpDepth == 0;
  const StrArg word = HasWord(pattern) ? pattern : StrArg(nullptr);
  // Inside a nested listing the fields and toggles do not answer a word:
  // they are left out, with the "or" before them.
  const bool quiet =
      !top && !word.is_null() && (item->type == kWxInputField || item->type == kWxToggleButton) && !item->loopText;
  if (quiet) return;
  const bool inSelection = WxMenuItemInSelection(item);
  WxMsgAdd(top && !inSelection ? "\n" : "  or\n");
  switch (item->type) {
    case kWxInputField: WxMsgAdd("     " + FieldPromptLine(item) + "\n"); break;
    case kWxToggleButton: WxHelpLine("Please select:  ON   or:  OFF"); break;
    case kWxTextEdit: TextEditPrompt(item); break;
    case kWxMListBox: MListBoxPrompt(item, word); break;
    case kWxMatrix: MatrixPrompt(item, word); break;
    case kWxPFListBox: PFListBoxPrompt(item, word); break;
    case kWxSelection: SelectionPrompt(item, word); break;
    default:
      if (WxTtyIsChoiceItem(item)) {
        WxTtyListAlternatives(WxTtyAlternatives(item, word), word);
        Nested nested(s.helpDepth);
        ForEachTransparent(item, [&](WxMenuItem* below) { WxTtyHelpList(below, word); });
      } else {
        StrList list = WxTtyAltList(item);
        if (!word.is_null()) {
          StrList matching;
          for (const std::string& l : list) {
            if (PatternMatches(word, l)) matching.push_back(l);
          }
          list = matching;
        }
        WxTtyListAlternatives(list, word);
        // A list's tip says what its entries stand for.
        if (item->type == kWxListBox && item->tip && !StrIsBlank(*item->tip)) WxMsgAdd("     " + *item->tip + "\n");
      }
      break;
  }
  if (item->loopText) {
    WxMsgAdd("  or\n");
    WxHelpLine("END");
  }
  if (!top) return;
  if (!inSelection) WxMsgAdd("\n");
  WxMsgShow(kWxMsgInfo, WxMsgParent());
}

namespace {

// The help of an item's type, for an item without help of its own.
void TypeHelp(WxMenuItem* item) {
  switch (item->type) {
    case kWxInputField: {
      const bool own = !InMatrix(item);
      FieldTtyHelp(own, own, item);
      break;
    }
    case kWxMatrix: MatrixHelp(item); break;
    case kWxMListBox: MListBoxHelp(item); break;
    case kWxPFListBox: PFListBoxHelp(item); break;
    case kWxSelection: SelectionHelp(item, nullptr); break;
    case kWxTextEdit: TextEditHelp(item, true); break;
    case kWxListBox: ListBoxHelp(item, nullptr); return;
    default:
      // The selection help is given once however many choice items the
      // request reaches.
      if (!WxTtyIsChoiceItem(item) || WxTtyAltList(item).empty() || State().helpCount > 0) return;
      ++State().helpCount;
      WxHelpSelection(true);
      break;
  }
  WxMsgShow(kWxMsgInfo, WxMsgParent());
}

}  // namespace

void WxTtyHelpItem(WxMenuItem* item, StrArg pattern) {
  if (item == nullptr) return;
  DialogueState& s = State();
  if (s.helpDepth == 0) s.helpCount = 0;
  if (HasWord(pattern)) {
    // The list items hand the entries that match to their help routine;
    // the selection gives the help of its matching actions.
    switch (item->type) {
      case kWxListBox: ListBoxHelp(item, pattern); return;
      case kWxMListBox: MListBoxHelp(item, pattern); return;
      case kWxPFListBox: PFListBoxHelp(item, pattern); break;
      case kWxSelection: {
        // Its object item's help is part of this one.
        Nested nested(s.helpDepth);
        SelectionHelp(item, pattern);
        break;
      }
      case kWxTextEdit: TextEditHelp(item, true); break;
      default: {
        // Any other item: the help of each child the word names, then
        // what the word names below the Transparent buttons.
        Nested nested(s.helpDepth);
        for (WxMenuItem* c = item->child; c != nullptr; c = c->next) {
          if (!HelpSelectable(c)) continue;
          if ((c->type == kWxRadioButton || c->type == kWxOptionButton) && Transparent(c)) continue;
          WxMenuItem* stand = StandIn(c);
          const std::string* l = Label(stand);
          if (l == nullptr) l = Label(c);
          if (l != nullptr && PatternMatches(pattern, WxTtyNormalise(true, *l))) WxTtyHelpItem(stand, nullptr);
        }
        ForEachTransparent(item, [&](WxMenuItem* below) { WxTtyHelpItem(below, pattern); });
        break;
      }
    }
    if (s.helpDepth == 0) WxMsgShow(kWxMsgInfo, WxMsgParent());
    return;
  }
  // The item's help sections and help callback; without either (-1), the
  // help of its type. The items below Transparent buttons follow.
  if (WxCbkHelp(1, item) == -1) TypeHelp(item);
  Nested nested(s.helpDepth);
  ForEachTransparent(item, [&](WxMenuItem* below) { WxTtyHelpItem(below, nullptr); });
}

void ResetDialogueState() { ModuleState<DialogueState, Lifetime::Program, ResetLayer::Interface>::Reset(); }

}  // namespace korvel
