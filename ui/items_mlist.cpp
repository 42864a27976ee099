// Multiple-selection list: data-buffer transfers, object matching and the
// line-mode selection language.
#include "foundation/text/str_ascii.h"
#include "ui/items_mlist.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "ui/aivalue.h"
#include "ui/callbacks.h"
#include "ui/channel.h"
#include "ui/debug.h"
#include "ui/help.h"
#include "ui/dialogue.h"
#include "ui/group_walk.h"
#include "ui/journal.h"

namespace korvel {
namespace {

// The current action is one part of the selection state kept in the box between tokens. The others
// are actionGiven (an action word was typed for the operation under way), group (0 outside a
// group, 1 to 3 while FROM, TO and STEP are awaited) and outside (1 until a "(" is read). Marks
// collect in flags, one per entry, and reach chosen only through Commit.
enum Action : int32_t { kNone = 0, kInclude = 1, kExclude = 2, kOnly = 3 };
// What a handler tells the caller of MListBoxInput: the token was refused, the selection needs
// more tokens, or it is complete.
constexpr int kRejected = 3, kMore = 4, kDone = 5;

// Action words with their codes; the order is the order of preference when
// a text abbreviates more than one (EXCLUDE before INCLUDE before ONLY).
struct ActionWord {
  const char* word;
  int32_t code;
};
constexpr ActionWord kActionWords[] = {{"EXCLUDE", kExclude}, {"INCLUDE", kInclude}, {"ONLY", kOnly}};

// Also used for the prompt and the journal, so the words must stay ones that ActionOf can read
// back. The texts are literals, and the pointer stays valid.
const char* ActionName(int32_t code) {
  switch (code) {
    case kNone: return "INITIAL";
    case kInclude: return "INCLUDE";
    case kExclude: return "EXCLUDE";
    case kOnly: return "ONLY";
    default: return "???????";
  }
}

// The action a text names (exact or abbreviated), 0 when none.
int32_t ActionOf(const std::string& text) {
  for (const ActionWord& a : kActionWords) {
    if (StrAbbrevMatch(a.word, text) != 0) return a.code;
  }
  return kNone;
}

// At a debug level below 1 the text is dropped, so a failed transfer is then silent.
void WarnBySwitch(const char* text) {
  if (WxDebug().xsPrint < 1) return;
  WxMsgAdd(text);
  WxMsgShow(kWxMsgWarning, WxMsgParent());
}

// A name starts with a letter and goes on with letters, digits, "_" or "-": A-1_b passes, 1A and
// an empty text do not. The casts are needed because the character tests are undefined for
// negative char values.
bool IsName(const std::string& text) {
  if (text.empty() || std::isalpha(static_cast<unsigned char>(text[0])) == 0) return false;
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-'; });
}

std::string FormatWhole(double v) {
  char buf[64];
  // Rounding first sends halves away from zero: 2.5 gives "3", whereas the format alone would
  // normally give "2".
  std::snprintf(buf, sizeof buf, "%.0f", std::round(v));
  return buf;
}

std::string FormatDouble(double v) {
  char buf[64];
  // Fifteen digits hide the binary noise of computed group values: 0.1 + 2 * 0.1 is
  // 0.30000000000000004 as a double but prints as 0.3, the form an entry is likely to have.
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

// Float entries and the typed text are both read as float, so they round alike and can compare
// equal.
template <typename Number>
bool Parse(const std::string& text, Number& value) {
  if constexpr (std::is_same_v<Number, float>) return StrToFloat(text, value);
  else return StrToDouble(text, value);
}

// Entries that are not numbers are left out, so positions have to be kept beside the values. The
// entries 5, x, 2 give (2, 2) and (5, 0). Equal values sort by position and so keep the list
// order.
template <typename Number>
std::vector<std::pair<Number, int>> NumberIndex(const StrVec& entries) {
  std::vector<std::pair<Number, int>> index;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    Number v{};
    if (Parse(entries[i], v)) index.emplace_back(v, static_cast<int>(i));
  }
  std::sort(index.begin(), index.end());
  return index;
}

// Finds every entry of equal value, however it is written: with entries 1, 1.00 and 2 the text
// "1.0" yields positions 0 and 1. A text that is no number finds nothing.
template <typename Number>
std::vector<int> NumberLookup(const std::vector<std::pair<Number, int>>& index, const std::string& text) {
  std::vector<int> found;
  Number v{};
  if (!Parse(text, v)) return found;
  auto lo = std::lower_bound(index.begin(), index.end(), v,
                             [](const std::pair<Number, int>& e, Number x) { return e.first < x; });
  for (; lo != index.end() && !(v < lo->first); ++lo) found.push_back(lo->second);
  return found;
}

WxMListBox* Box(WxMenuItem* item) { return WxAs<WxMListBox>(item); }

void FillOnce(WxMListBox* b) {
  // A part already filled is filled again only while it is still waiting. This step runs the fill
  // of the named lists; it does not copy their values into the entries, which is the work of
  // LoadEntries.
  if (b->part.filled != 0 && !WxListPartWaiting(b->part)) return;
  for (const std::string& name : b->part.list) WxFillListOnce(WxFindDefineList(name));
  WxListApplyFlags();
  b->part.filled = 1;
}

// The entries: the vector under the own Ident, or the values of the named
// lists (sorted naturally when all of them hold names).
int LoadEntries(WxMListBox* b) {
  WxListPart& part = b->part;
  part.entries.clear();
  int status = 0;
  if (part.list.empty()) {
    // Without an Ident the entries stay empty and the status stays 0, so that is not reported as
    // an error.
    if (const std::string* key = WxFirst(b->ident)) part.entries = WxAiGetVecAsText(*key, part.fieldType, status);
    return status;
  }
  bool allNames = true;
  for (const std::string& name : part.list) {
    const WxDefineList* list = WxFindDefineList(name);
    // A name without a defined list adds no entries and has no say in whether the result is
    // sorted.
    if (list == nullptr) continue;
    allNames = allNames && list->fieldType == kWxName;
    part.entries.insert(part.entries.end(), list->values.begin(), list->values.end());
  }
  // Sorting moves entries to new positions, and flags are held by position, so the marks must be
  // rebuilt afterwards. MListBoxVecAiToItem does so by calling MListBoxFind.
  if (allNames) StrVecSortNatural(part.entries);
  return status;
}

// True only until an action is set; from then on objects are accepted without a new action word.
bool ActionRequired(const WxMListBox* b) { return b->action == kNone && b->required != 0; }
// The action an object typed now would get. Nothing is stored, so prompt and help can ask without
// starting an operation.
int32_t Effective(const WxMListBox* b) { return b->action != kNone ? b->action : b->defaultAction; }

std::string ItemName(const WxMListBox* b) {
  if (const std::string* p = WxFirst(b->prompt)) return *p;
  if (const std::string* l = WxFirst(b->labels)) return *l;
  return "";
}

// Gives entry i the current action (taking the default one first).
void Apply(WxMListBox* b, std::size_t i) {
  // The default becomes the current action with the first entry it is applied to, and its word is
  // journalled so that a replay does not depend on the default.
  if (b->action == kNone) {
    b->action = b->defaultAction;
    WxJnlStore(kJnlWord, ActionName(b->action), b);
  }
  if (b->flags.size() < b->part.entries.size()) b->flags.resize(b->part.entries.size(), 0);
  if (b->action == kExclude) {
    b->flags[i] = 0;
  } else if (b->action == kOnly) {
    std::fill(b->flags.begin(), b->flags.end(), 0);
    b->flags[i] = 1;
    // ONLY clears the marks just once and then goes on as INCLUDE. For ONLY A* with entries A1 and
    // A2, A1 clears everything and is marked, and A2 is added to it; without the switch only A2
    // would remain.
    b->action = kInclude;
  } else {
    b->flags[i] = 1;
  }
}

// The chosen values are rebuilt from the marks, so they come out in entry order, not in the order
// typed, and an earlier value that matches no entry is lost.
void Commit(WxMListBox* b) {
  b->chosen.clear();
  for (std::size_t i = 0; i < b->part.entries.size() && i < b->flags.size(); ++i) {
    if (b->flags[i] != 0) b->chosen.push_back(b->part.entries[i]);
  }
}

// Clears the state of the language only. The marks and the chosen values stay, so a caller that
// wants the marks to count must commit them first.
void ResetSelection(WxMListBox* b) {
  b->action = kNone;
  b->actionGiven = 0;
  b->group = 0;
  b->outside = 1;
}

// Applies the current action to the entries one object names; the number
// matched.
int MatchObject(WxMListBox* b, const WxEntryIndex& index, const std::string& text, bool asPattern) {
  const StrVec& entries = b->part.entries;
  int matched = 0;
  // Wildcards are tried on each entry, since a sorted index cannot help with a pattern such as *1.
  // Other texts go through the index.
  if (asPattern && StrHasWildcard(text)) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (StrWildMatch(text, entries[i], false)) Apply(b, i), ++matched;
    }
  } else {
    bool ambiguous = false;
    // Apply changes marks and the action but never the entries, so the index stays valid during
    // the loop. An ambiguous text yields no positions: it gives a warning and counts as 0 matched.
    for (int i : index.Match(text, ambiguous)) Apply(b, static_cast<std::size_t>(i)), ++matched;
    if (ambiguous) {
      WxMsgAdd("Ambiguous input: " + text + "\n");
      WxMsgShow(kWxMsgWarning, WxMsgParent());
    }
  }
  return matched;
}

// The number of values of a walk from `from` to `to` by the magnitude of
// `step`, less one (infinite or not a number for a step too small).
double GroupSpan(double from, double to, double step) {
  // The slack keeps a quotient just below a whole number from losing the last value. For 0 to 0.3
  // by 0.1 the division gives 2.9999999999999996; a bare floor would stop at 0.2, and with the
  // slack the span is 3 and 0.3 is reached.
  return std::floor(std::fabs(to - from) / std::fabs(step) * (1.0 + 1e-12) + 1e-9);
}
// Both ends count: 1 to 10 by 3 has span 3 and four values, 1, 4, 7 and 10.
double GroupCount(double from, double to, double step) { return GroupSpan(from, to, step) + 1.0; }

// Walks a complete group from the smaller to the larger bound by the step's
// magnitude (a step pointing away from the end would otherwise never end),
// matching each value through the index.
int WalkGroup(WxMListBox* b) {
  // The walk starts at the smaller bound even if the larger was typed first, so GROUP 10 1 -4
  // tries 1, 5 and 9, not 10, 6 and 2.
  const double lo = std::min(b->groupFrom, b->groupTo);
  const double hi = std::max(b->groupFrom, b->groupTo);
  const double step = std::fabs(b->groupStep);
  // Cleared before the test below, so the group is over even when there is nothing to walk.
  b->group = 0;
  // Written as a negated comparison so that a step that is not a number is caught along with zero.
  if (!(step > 0.0) || !std::isfinite(lo) || !std::isfinite(hi)) return 0;
  // Name lists are walked in whole numbers too, so that a value can match an entry written without
  // decimals.
  const bool whole = b->part.fieldType == kWxInteger || b->part.fieldType == kWxName;
  const WxEntryIndex index(b->part.entries, b->part.fieldType);
  const double count = GroupSpan(lo, hi, step);
  int matched = 0;
  for (double k = 0; k <= count; k += 1.0) {
    // Each value is computed from the lower bound rather than by adding the step again and again,
    // so rounding errors do not build up over a long walk.
    const double v = lo + k * step;
    matched += MatchObject(b, index, whole ? FormatWhole(v) : FormatDouble(v), false);
  }
  return matched;
}

// Built anew for each token. The token is held by reference, so a handler can change what the
// caller sees of it.
struct Input {
  WxMListBox* b;
  WxTtyToken& t;
  std::string log;  // the token's text for messages and the journal
};

// Adds the message without showing it and changes no selection state; the refusal itself tells the
// caller that a text is waiting.
int Refuse(const Input& in, const char* tail) {
  WxMsgAdd("Cannot understand: " + in.log + "." + tail + "\n");
  return kRejected;
}
int NeedAction(const Input& in) { return Refuse(in, " Please select an action."); }
int NeedName(const Input& in) { return Refuse(in, " Please give a name."); }
int NeedWhole(const Input& in) { return Refuse(in, " Please give a whole number."); }
int FinishGroup(const Input& in) { return Refuse(in, " Please finish the group specification."); }

// The end of an object token: commit outside parentheses.
int AfterObject(Input& in, const std::string& object, int matched, int32_t effective) {
  WxMListBox* b = in.b;
  int outcome = kMore;
  // Outside parentheses one object ends the selection: the marks are committed and the action is
  // cleared, so the next selection starts from the default again. Inside, nothing is committed
  // before the closing parenthesis.
  if (b->outside != 0) {
    Commit(b);
    // Excluding something that is not there leaves the wanted result, so it counts as done. For
    // INCLUDE and ONLY an object without a match is refused.
    outcome = matched > 0 || effective == kExclude ? kDone : kRejected;
    b->action = kNone;
    b->actionGiven = 0;
  }
  if (matched == 0) {
    WxMsgAdd(ItemName(b) + ": Cannot match: " + object + "\n");
    // With a refusal the text is left for the caller to show; otherwise it must be shown here,
    // because the selection goes on or ends normally.
    if (outcome != kRejected) WxMsgShow(kWxMsgInfo, WxMsgParent());
  }
  if (outcome == kMore) {
    // The action itself stays and serves the next object, so ( EXCLUDE A1 A2 ) excludes both. Only
    // the mark that its word was just typed is cleared. The pending flag makes the next call of
    // MListBoxInput adjust the journal before it handles its token.
    b->actionGiven = 0;
    b->jnlPending = 1;
  }
  return outcome;
}

int Object(Input& in, const std::string& object, bool asPattern) {
  // Taken before matching, because Apply may set the default action or turn ONLY into INCLUDE, and
  // AfterObject needs the action the object was given with.
  const int32_t effective = Effective(in.b);
  const WxEntryIndex index(in.b->part.entries, in.b->part.fieldType);
  const int matched = MatchObject(in.b, index, object, asPattern);
  return AfterObject(in, object, matched, effective);
}

int Group(Input& in, const std::string& object) {
  WxMListBox* b = in.b;
  double v = in.t.kind == kTokInteger ? in.t.intValue : in.t.realValue;
  // A number is a plain object unless GROUP came before it. For GROUP 1 10 3 the state goes from 1
  // to 2 with the 1, to 3 with the 10, and the 3 then falls through to the step handling below.
  switch (b->group) {
    case 0: return Object(in, object, false);
    case 1:
      b->groupFrom = v;
      b->group = 2;
      return kMore;
    case 2:
      b->groupTo = v;
      b->group = 3;
      return kMore;
    default: break;
  }
  // The state stays at 3 after this refusal, so another step can be typed without repeating the
  // bounds.
  if (v == 0.0) {
    WxMsgAdd("The step cannot be 0\n");
    return kRejected;
  }
  // Each walked value is matched against the entries: a walk of more values
  // than the limit is refused before anything is matched.
  if (std::optional<std::string> refusal =
          WxGroupTooMany(GroupCount(b->groupFrom, b->groupTo, v), b->groupFrom, b->groupTo, v)) {
    WxMsgAdd(*refusal);
    return kRejected;
  }
  b->groupStep = v;
  b->group = 4;
  // Read before the walk for the same reason as in Object: the first match may change the action.
  const int32_t effective = Effective(b);
  const int matched = WalkGroup(b);
  return AfterObject(in, "GROUP", matched, effective);
}

int OnInteger(Input& in) {
  WxMListBox* b = in.b;
  if (ActionRequired(b)) return NeedAction(in);
  // In a list of names a number makes sense only as part of a group. As an object it is refused.
  if (b->part.fieldType == kWxName && b->group == 0) return NeedName(in);
  // The text is made from the value, not from what was typed, so 007 is looked up as 7.
  return Group(in, std::to_string(in.t.intValue));
}

int OnReal(Input& in) {
  WxMListBox* b = in.b;
  if (ActionRequired(b)) return NeedAction(in);
  // Whole-number lists refuse a decimal number even as a group bound. Lists of names do so as
  // well, with a message that depends on whether a group is under way.
  if (b->part.fieldType == kWxInteger) return NeedWhole(in);
  if (b->part.fieldType == kWxName) return b->group == 0 ? NeedName(in) : NeedWhole(in);
  return Group(in, FormatDouble(in.t.realValue));
}

// The journal records action words in full.
void SetLog(Input& in, const std::string& text) {
  in.log = text;
  in.t.raw = text;
}

void SetAction(Input& in, int32_t code) {
  in.b->action = code;
  SetLog(in, ActionName(code));
  // Remembering that the word was typed lets a second action word outside parentheses replace it
  // in the journal, and makes a later "(" too late.
  in.b->actionGiven = 1;
}

int OnQuoted(Input& in) {
  WxMListBox* b = in.b;
  const std::string text = in.t.value.value_or("");
  // A quoted text is read as an action only while one is required. Otherwise quoting is the way to
  // name an entry that looks like an action word or GROUP.
  if (ActionRequired(b)) {
    const int32_t code = ActionOf(text);
    if (code == kNone) return NeedAction(in);
    SetAction(in, code);
  }
  if (b->group != 0) return FinishGroup(in);
  if (b->part.fieldType == kWxName && !IsName(text)) return NeedName(in);
  // Wildcard characters in a quoted text are taken literally, as the last argument switches
  // patterns off.
  return Object(in, text, false);
}

int OnName(Input& in) {
  WxMListBox* b = in.b;
  const std::string text = in.t.value.value_or("");
  // While an action is required, an unquoted name must be one. The object is expected with the
  // next token.
  if (ActionRequired(b)) {
    const int32_t code = ActionOf(text);
    if (code == kNone) return NeedAction(in);
    SetAction(in, code);
    return kMore;
  }
  if (b->group != 0) return FinishGroup(in);
  // An entry equal to the word wins over the action words and GROUP.
  const WxEntryIndex index(b->part.entries, b->part.fieldType);
  bool ambiguous = false;
  const bool equalsEntry = std::any_of(b->part.entries.begin(), b->part.entries.end(),
                                       [&](const std::string& e) { return StrEqualNoCase(e, text); });
  if (!equalsEntry) {
    if (const int32_t code = ActionOf(text); code != kNone) {
      // Outside parentheses the last action word typed replaces the one before it, so INCLUDE
      // EXCLUDE A1 is journalled with EXCLUDE alone.
      if (b->outside != 0 && b->actionGiven != 0) WxJnlDropLast();
      SetAction(in, code);
      return kMore;
    }
    // Tested after the action words, so those win if a text could abbreviate either.
    if (StrAbbrevMatch("GROUP", text) != 0) {
      b->group = 1;
      SetLog(in, "GROUP");
      // The default action is journalled before the word GROUP; if that were left to Apply, the
      // word would come only after the group's numbers.
      if (b->action == kNone) {
        b->action = b->defaultAction;
        WxJnlStore(kJnlWord, ActionName(b->action), b);
      }
      return kMore;
    }
  }
  (void)ambiguous;
  // Numeric lists use names only for action words and GROUP, both handled above, so a name that
  // gets this far cannot be an object.
  if (b->part.fieldType != kWxName && b->part.fieldType != kWxText) return NeedName(in);
  return Object(in, text, true);
}

int OnWord(Input& in) {
  WxMListBox* b = in.b;
  if (ActionRequired(b)) return NeedAction(in);
  if (b->group != 0) return FinishGroup(in);
  // Falls back on the logged text when the token carries no value.
  const std::string text = in.t.value.value_or(in.log);
  // With a wildcard the word is accepted for any field type, so a numeric list can be searched
  // with 1*. Without one it must be a list of texts.
  if (StrHasWildcard(text) || b->part.fieldType == kWxText) return Object(in, text, true);
  return Refuse(in, "");
}

int OnOpen(Input& in) {
  WxMListBox* b = in.b;
  if (b->group != 0) return FinishGroup(in);
  // An opening parenthesis counts only as the first thing typed. It is accepted even while an
  // action is required, since the action may follow inside.
  if (b->outside != 0 && b->actionGiven == 0) {
    b->outside = 0;
    return kMore;
  }
  WxMsgAdd(b->outside != 0 ? "A start paranthesis cannot be entered after the selection has begun.\n"
                           : "Repeated use of selection start ignored: (\n");
  WxMsgShow(kWxMsgInfo, WxMsgParent());
  // The misplaced parenthesis is reported and ignored, and the selection goes on unchanged.
  return kMore;
}

// There is no test for an earlier "(": a ")" outside commits the present marks, which confirms an
// existing selection. MListBoxDefaultText offers it for that purpose.
int OnClose(Input& in) {
  if (in.b->group != 0) return FinishGroup(in);
  Commit(in.b);
  ResetSelection(in.b);
  return kDone;
}

int OnDefault(Input& in) {
  WxMListBox* b = in.b;
  // When an action is required, the first use of the default supplies just that action, and the
  // objects are still to come.
  if (ActionRequired(b) && b->defaultAction != kNone) {
    b->action = b->defaultAction;
    SetLog(in, ActionName(b->action));
    return kMore;
  }
  const bool anyChosen = std::any_of(b->flags.begin(), b->flags.end(), [](int32_t f) { return f != 0; });
  // Accepting the default means keeping the present marks, so with none set outside parentheses
  // there is nothing to accept.
  if (b->outside != 0 && !anyChosen) {
    WxMsgAdd("There is no default.\n");
    return kRejected;
  }
  Commit(b);
  // The token is rewritten as what it stood for. Inside, that is the closing parenthesis; outside,
  // an empty pair that confirms the current selection, after the word of an action left without an
  // object is dropped.
  if (b->outside == 0) {
    SetLog(in, ")");
  } else {
    if (b->actionGiven != 0) WxJnlDropLast();
    SetLog(in, "( )");
  }
  ResetSelection(b);
  return kDone;
}

// Ends without a commit, so the chosen values stay as they were. Marks already changed do no harm:
// with the action cleared, the next MListBoxInput rebuilds them from the chosen values.
int OnAbort(Input& in) {
  ResetSelection(in.b);
  return kDone;
}

// "<<<" inside parentheses withdraws the operation under way: the journal
// drops back to the last "(" or operation mark and the token is used up.
// The current action stays; its word, dropped with the operation, is
// journalled again so that a replay goes on with the same action.
int OnBack(Input& in) {
  WxMListBox* b = in.b;
  // Without an operation under way inside the parentheses there is nothing to step back over, and
  // the whole selection is abandoned. Marks set by earlier objects are not undone by a step back.
  if (b->outside == 0 && b->actionGiven != 0) {
    WxJnlDrop(-1);
    if (b->action != kNone) WxJnlStore(kJnlWord, ActionName(b->action), b);
    b->group = 0;
    b->actionGiven = 0;
    in.t.kind = kTokEnd;
    in.t.raw.reset();
    return kMore;
  }
  return OnAbort(in);
}

using Handler = int (*)(Input&);
struct KindHandler {
  int32_t kind;
  Handler handler;
};
// Searched by token kind. Colon and semicolon both accept the default, and a kind that is not
// listed ends in the general refusal of MListBoxInput.
constexpr KindHandler kHandlers[] = {
    {kTokInteger, OnInteger},   {kTokReal, OnReal},   {kTokQuoted, OnQuoted}, {kTokName, OnName},
    {kTokWord, OnWord},         {kTokOpen, OnOpen},   {kTokClose, OnClose},   {kTokColon, OnDefault},
    {kTokSemicolon, OnDefault}, {kTokAbort, OnAbort}, {kTokBack, OnBack},
};

}  // namespace

// ---- Matching -----------------------------------------------------------------------------------

std::vector<int> WxEntryMatchPlain(const StrVec& entries, int32_t fieldType, const std::string& text, bool& ambiguous) {
  // Works without an index, reading the entries anew for each call; WxEntryIndex is meant for many
  // lookups in the same entries. Positions are returned in list order.
  ambiguous = false;
  std::vector<int> found;
  std::vector<int> flags(entries.size(), 0);
  if (fieldType == kWxReal || fieldType == kWxDouble) {
    if (fieldType == kWxReal) StrVecFloatMatch(text, entries, flags);
    else StrVecDoubleMatch(text, entries, flags);
    for (std::size_t i = 0; i < flags.size(); ++i) {
      if (flags[i] != 0) found.push_back(static_cast<int>(i));
    }
  } else if (fieldType == kWxInteger) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      // Whole numbers are compared as text, so 7 does not find an entry written 07.
      if (StrEqualNoCase(entries[i], text)) found.push_back(static_cast<int>(i));
    }
  } else {
    const int i = StrVecAbbrevFind(entries, text);
    if (i >= 0) found.push_back(i);
    // Only -1 stands for several candidates; any other negative result is a plain miss.
    ambiguous = i == -1;
  }
  return found;
}

// Fills just one of the three tables, chosen by field type: floats, doubles, or the upper-case
// texts for all other types. Each keeps the entry's position, as sorting loses the list order.
WxEntryIndex::WxEntryIndex(const StrVec& entries, int32_t fieldType) : entries_(entries), fieldType_(fieldType) {
  if (fieldType_ == kWxReal) {
    floats_ = NumberIndex<float>(entries);
    return;
  }
  if (fieldType_ == kWxDouble) {
    doubles_ = NumberIndex<double>(entries);
    return;
  }
  sorted_.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) sorted_.emplace_back(UpperAscii(entries[i]), static_cast<int>(i));
  std::sort(sorted_.begin(), sorted_.end());
}

std::vector<int> WxEntryIndex::Match(const std::string& text, bool& ambiguous) const {
  ambiguous = false;
  if (fieldType_ == kWxReal || fieldType_ == kWxDouble) {
    return fieldType_ == kWxReal ? NumberLookup(floats_, text) : NumberLookup(doubles_, text);
  }
  const std::string key = UpperAscii(text);
  auto lo = std::lower_bound(sorted_.begin(), sorted_.end(), key,
                             [](const std::pair<std::string, int>& e, const std::string& k) { return e.first < k; });
  std::vector<int> exact;
  for (auto it = lo; it != sorted_.end() && it->first == key; ++it) exact.push_back(it->second);
  // Whole numbers are never abbreviated, and repeated entries are all returned instead of being
  // called ambiguous.
  if (fieldType_ == kWxInteger) {
    std::sort(exact.begin(), exact.end());
    return exact;
  }
  // One equal entry wins over longer ones it could abbreviate: with AB and ABC in the list, "ab"
  // selects AB.
  if (exact.size() == 1) return exact;
  // Entries that differ only in case, or not at all, cannot be told apart by the text, so none is
  // returned.
  if (exact.size() > 1) {
    ambiguous = true;
    return {};
  }
  // No entry equals the text: only entries starting with its part before
  // the first "-" can be abbreviated by it.
  const std::string prefix = key.substr(0, key.find('-'));
  auto from = std::lower_bound(sorted_.begin(), sorted_.end(), prefix,
                               [](const std::pair<std::string, int>& e, const std::string& k) { return e.first < k; });
  StrVec candidates;
  // Runs parallel to the candidates and turns a position among them back into a position in the
  // full list.
  std::vector<int> where;
  for (auto it = from; it != sorted_.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
    candidates.push_back(entries_[static_cast<std::size_t>(it->second)]);
    where.push_back(it->second);
  }
  const int i = StrVecAbbrevFind(candidates, text);
  if (i >= 0) return {where[static_cast<std::size_t>(i)]};
  ambiguous = i == -1;
  return {};
}

// ---- Data buffer -----------------------------------------------------------------------------------

void MListBoxItemToAi(WxMenuItem* item) {
  WxMListBox* b = Box(item);
  // Also covers an item of another type: the key stays null and the function returns before the
  // box is used.
  const std::string* key = b != nullptr ? WxFirst(item->ident) : nullptr;
  if (key == nullptr) return;
  // An empty selection is stored as undefined, not as a vector without elements.
  if (b->chosen.empty()) {
    WxAiPutUndefined(*key);
  } else if (WxAiPutVecFromText(*key, b->part.fieldType, b->chosen) < 0) {
    WarnBySwitch("Error from MListBoxItemToAi\n");
  }
}

void MListBoxAiToItem(WxMenuItem* item) {
  WxMListBox* b = Box(item);
  if (b == nullptr) return;
  // Cleared before any test, so an item without a value in the buffer, or a failed read, ends with
  // nothing chosen instead of an outdated selection.
  b->chosen.clear();
  const std::string* key = WxFirst(item->ident);
  if (item->appDef == 0 || key == nullptr) return;
  int status = 0;
  StrVec values = WxAiGetVecAsText(*key, b->part.fieldType, status);
  if (status < 0) {
    WarnBySwitch("Error from MListBoxAiToItem\n");
    return;
  }
  b->chosen = std::move(values);
}

void MListBoxVecAiToItem(WxMenuItem* item) {
  WxMListBox* b = Box(item);
  if (b == nullptr) return;
  // The item's own defaults apply only when the application has supplied no value. They are set
  // before the marks are built, so they show up as selected.
  if (!item->defaults.empty() && item->appDef == 0) b->chosen.assign(item->defaults.begin(), item->defaults.end());
  int status = LoadEntries(b);
  // Has to follow LoadEntries, because marks are found by comparing the chosen values with the new
  // entries. It runs even after a failed load, so the marks always have the length of the list.
  MListBoxFind(item);
  if (status < 0) WarnBySwitch("Error from MListBoxVecAiToItem\n");
}

void MListBoxFind(WxMenuItem* item) {
  WxMListBox* b = Box(item);
  if (b == nullptr) return;
  b->flags.assign(b->part.entries.size(), 0);
  // A copy is sorted for the binary search, so the chosen values keep their own order. The
  // comparison is exact and, unlike typed input, distinguishes upper and lower case.
  std::vector<std::string> chosen(b->chosen.begin(), b->chosen.end());
  std::sort(chosen.begin(), chosen.end());
  for (std::size_t i = 0; i < b->part.entries.size(); ++i) {
    b->flags[i] = std::binary_search(chosen.begin(), chosen.end(), b->part.entries[i]) ? 1 : 0;
  }
}

// ---- Line mode -----------------------------------------------------------------------------------

int MListBoxInput(WxMenuItem* item, WxTtyToken& token) {
  WxMListBox* b = Box(item);
  if (b == nullptr) return kRejected;
  FillOnce(b);
  // No action means no operation has begun, so the marks are taken afresh from the chosen values.
  // Once an action is set they hold work not yet committed and must not be rebuilt.
  if (b->action == kNone) MListBoxFind(item);
  // Must come before the handler, which may write to the journal or set the flag again.
  if (b->jnlPending != 0) WxJnlAdjust();
  b->jnlPending = 0;
  Input in{b, token, token.raw.value_or(token.value.value_or(""))};
  for (const KindHandler& h : kHandlers) {
    if (h.kind == token.kind) return h.handler(in);
  }
  WxMsgAdd("Cannot understand: " + in.log + ".\n");
  return kRejected;
}

std::string MListBoxPromptName(WxMenuItem* item) {
  WxMListBox* b = Box(item);
  if (b == nullptr) return "";
  std::string name = ItemName(b);
  if (ActionRequired(b)) name += " (Select Action";
  else name += std::string(" (") + ActionName(Effective(b));
  // The text so far has an open parenthesis that each of these tails closes. While the upper bound
  // is awaited the prompt reads, for example, OBJECT (INCLUDE (Group To)). The clamp keeps the
  // index inside the table.
  static const char* const kGroupTail[] = {")", " (Group From))", " (Group To))", " (Group Step))", ")"};
  return name + kGroupTail[std::clamp(b->group, 0, 4)];
}

std::optional<std::string> MListBoxDefaultText(WxMenuItem* item) {
  WxMListBox* b = Box(item);
  if (b == nullptr) return std::nullopt;
  FillOnce(b);
  if (ActionRequired(b)) {
    // Matches the first step of OnDefault: the default action is offered while one is required,
    // and nothing if there is none.
    if (b->defaultAction == kNone) return std::nullopt;
    return ActionName(b->defaultAction);
  }
  // A group's numbers have no default.
  if (b->group != 0) return std::nullopt;
  if (b->outside == 0) return ")";
  const bool anyChosen = std::any_of(b->flags.begin(), b->flags.end(), [](int32_t f) { return f != 0; });
  // An existing selection can be confirmed from outside the parentheses as well.
  if (anyChosen) return ")";
  return std::nullopt;
}

StrList MListBoxAltList(WxMenuItem* item) {
  WxMListBox* b = Box(item);
  StrList list;
  if (b == nullptr) return list;
  FillOnce(b);
  // The parenthesis is listed just where OnOpen would accept it.
  if (b->outside != 0 && b->actionGiven == 0 && b->group == 0) {
    list.push_back(item->loopText ? "END" : "LOOP");
    list.push_back("(");
  } else if (b->outside == 0) {
    list.push_back(")");
  }
  for (const char* w : {"EXCLUDE", "INCLUDE", "ONLY"}) list.push_back(w);
  // Left out while an action is required, because OnName would then refuse the word.
  if (!ActionRequired(b)) list.push_back("GROUP");
  list.insert(list.end(), b->part.entries.begin(), b->part.entries.end());
  return list;
}

}  // namespace korvel

namespace korvel {

void MListBoxJournal(WxMenuItem* item) {
  WxMListBox* b = WxAs<WxMListBox>(item);
  if (b == nullptr) return;
  // ONLY makes the replay independent of what was selected before. It turns into INCLUDE after the
  // first value, so the others are added. The group mark goes between values, never before the
  // first.
  WxJnlStore(kJnlOpen, "(", item);
  WxJnlStore(kJnlWord, "ONLY", item);
  bool first = true;
  for (const std::string& v : b->chosen) {
    if (!first) WxJnlStoreGroup(item);
    WxJnlStoreValue(v, item);
    first = false;
  }
  WxJnlStore(kJnlClose, ")", item);
}

}  // namespace korvel

namespace korvel {
namespace {

// Both tables are indexed by the group state less one. For a whole-number list in state 1 the
// pieces give "Please specify the starting whole number in the group (<FROM> <to> <step>)." The
// last entry is empty because "step" comes from the second table.
const char* const kGroupWhat[] = {"starting ", "last ", ""};
const char* const kGroupWhere[] = {"in the group (<FROM> <to> <step>).", "in the group (<from> <TO> <step>).",
                                   "step in the group (<from> <to> <STEP>)."};

void Line(const std::string& text) { WxMsgAdd(text + "\n"); }

}  // namespace

void MListBoxPrompt(WxMenuItem* item, StrArg pattern) {
  WxMListBox* b = WxAs<WxMListBox>(item);
  if (b == nullptr) return;
  FillOnce(b);
  // Same refresh as in MListBoxInput, so the listing shows committed values before an operation
  // and the pending marks during one.
  if (b->action == kNone) MListBoxFind(item);
  if (ActionRequired(b)) {
    Line(b->outside != 0 ? "Please type ( or select between the actions:" : "Please select between the actions:");
    Line("     INCLUDE  EXCLUDE  ONLY");
    return;
  }
  const bool noWord = pattern.is_null() || pattern.view().empty();
  // A text before the question mark asks for matching entries, so it gets the listing even in the
  // middle of a group.
  if (noWord && b->group >= 1 && b->group <= 3) {
    const bool whole = b->part.fieldType == kWxInteger || b->part.fieldType == kWxName;
    const int g = b->group - 1;
    const char* kind = whole ? "whole number " : (g < 2 ? "numerical value " : "numerical ");
    Line(std::string("Please specify the ") + kGroupWhat[g] + kind + kGroupWhere[g]);
    return;
  }
  Line("Available values (selected values are shown in parentheses):");
  StrList shown;
  const StrVec& entries = b->part.entries;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!noWord) {
      const bool fits =
          StrHasWildcard(pattern) ? StrWildMatch(pattern, entries[i], false) : StrAbbrevMatch(entries[i], pattern) != 0;
      if (!fits) continue;
    }
    // The bounds test is needed because the marks may be fewer than the entries until they are
    // rebuilt or extended.
    const bool chosen = i < b->flags.size() && b->flags[i] != 0;
    shown.push_back(chosen ? "(" + entries[i] + ")" : entries[i]);
  }
  WxTtyListAlternatives(shown, noWord ? StrArg(nullptr) : pattern);
}

void MListBoxHelp(WxMenuItem* item, StrArg pattern) {
  WxMListBox* b = WxAs<WxMListBox>(item);
  if (b == nullptr) return;
  FillOnce(b);
  // With a text the help is about the matching entries alone, and the general description is not
  // printed.
  if (!pattern.is_null() && !pattern.view().empty()) {
    WxCbkHelpItems(item, pattern, b->part.entries, b->part.fieldType);
    return;
  }
  const int32_t effective = Effective(b);
  WxHelpHeader("Multiple selection in list of items - Line mode");
  WxHelpLine("A selection in line mode is composed of one or more operations. If");
  WxHelpLine("more than one operation is required, the selection must be enclosed");
  WxHelpLine("in parantheses: ( )");
  WxMsgAdd("\n");
  WxHelpLine("A single operation consists of an action, usually followed by a");
  WxHelpLine("specification of objects.");
  if (b->required == 0) {
    WxHelpLine("The action need not be given. The default action is the previous");
    WxHelpLine(std::string("action used, and is initially set to: ") + ActionName(b->defaultAction));
  }
  WxHelpLine("The legal operations are:");
  WxMsgAdd("\n");
  // The form without an action word is listed only beside the action that would apply to it now,
  // so the text changes as the selection goes on.
  if (effective == kOnly) WxHelpLine("<objects>            Set the current selection to <objects>.");
  WxHelpLine("ONLY      <objects>  Set the current selection to <objects>.");
  WxHelpLine("                     This sets the default action to: INCLUDE");
  if (effective == kInclude) WxHelpLine("<objects>            Include <objects> in the current selection.");
  WxHelpLine("INCLUDE   <objects>  Include <objects> in the current selection.");
  WxHelpLine("EXCLUDE   <objects>  Exclude <objects> from the current selection.");
  if (effective == kExclude) WxHelpLine("<objects>            Exclude <objects> in the current selection.");
  WxMsgAdd("\n");
  WxHelpLine("The specification of <objects> may include a wildcard specification");
  WxHelpLine("or an abbreviation, but not both. The input case is not significant.");
  WxHelpLine("It may also be an interval of numerical values, specified as:");
  WxHelpLine("GROUP <from> <to> <step> .");
  WxMsgAdd("\n");
  WxHelpSubHeader("Help");
  WxHelpLine("A single question mark will produce a list of all available items with");
  WxHelpLine("selected items shown in paranthesis. If the question mark is prefixed");
  WxHelpLine("with a text, only those items matching the text are listed.");
  WxHelpLine("Thus, typing:  *?  is equivalent to typing:  ?");
  WxMsgAdd("\n");
  WxHelpLine("A double question mark:  ??  produces this text and some more specific");
  WxHelpLine("help if this is available. The ?? may be prefixed by a text to get");
  WxHelpLine("information on only those items matching the text. Such information");
  WxHelpLine("may not always be available.");
  WxHelpSubHeader("Examples");
  WxHelpLine("SELECT OBJECT *                     % Select all objects");
  WxHelpLine("SELECT OBJECT ONLY A*1              % Disregard previous selection");
  WxHelpLine("SELECT OBJECT ( B* A123 C45 )       % Note the necessary ( )");
  WxHelpLine("SELECT OBJECT ( AB* EXCL AB&C* )    % INCLUDE is the default");
  WxHelpHeader(std::nullopt);
}

}  // namespace korvel

namespace korvel {

// The pointer leads into the item itself, so changes through it take effect there and it must not
// outlive the item. Marks are held by position: after the entries are changed, MListBoxFind has to
// rebuild them. An item of another type gives null.
WxListPart* MListBoxGetEntries(WxMenuItem* item) {
  auto* b = WxAs<WxMListBox>(item);
  return b != nullptr ? &b->part : nullptr;
}

}  // namespace korvel
