// Command interpreter and loops.
#include "ui/interp.h"
#include "foundation/state/module_state.h"

#include <string>

#include "ui/callbacks.h"
#include "ui/channel.h"
#include "ui/cmdfile.h"
#include "ui/databuf.h"
#include "ui/dialogue.h"
#include "ui/items.h"
#include "ui/items_selection.h"
#include "ui/journal.h"
#include "ui/linemode.h"
#include "ui/picks.h"

namespace korvel {
namespace {

struct InterpState {
  std::vector<WxMenuItem*> stack;  // bottom first
  WxMenuItem* base = nullptr;
  bool abort = false;
  int errors = 0;
  bool inputError = false;  // an input error noted and not yet run
};

InterpState& State() { return ModuleState<InterpState, Lifetime::Program, ResetLayer::Interface>::Get(); }

// The end of a loop writes its comments only: the commands of the loop
// were written as they completed, and what is left unwritten (the words
// that led to the loop point when no command completed, a command cut off
// by "..") is no command of its own; written, it would read back as a
// stray line.
constexpr int kLoopEndWrite = 1;

const char* const kStars = " ***************************************************\n";

bool IsDialog(const WxMenuItem* item) {
  return item != nullptr && (item->type == kWxDialogBox || item->type == kWxAttDialogBox);
}

bool InDialog(WxMenuItem* item) {
  for (WxMenuItem* p = item->parent; p != nullptr; p = p->parent) {
    if (IsDialog(p)) return true;
  }
  return false;
}

void EnsureBase() {
  if (State().stack.empty() && State().base != nullptr) State().stack.push_back(State().base);
}

void JnlNewlines(WxMenuItem* item) {
  for (int i = 0; i < item->jnlNewline; ++i) WxJnlStore(kJnlNewline, nullptr, item);
}

void JnlReplace(WxMenuItem* item) {
  if (item->jnlReplace.empty()) return;
  WxJnlStore(kJnlReplace, nullptr, item);
  for (const std::string& t : item->jnlReplace) WxJnlStore(kJnlValue, WxJnlQuote(t), item);
}

bool IsLeaf(const WxMenuItem* n) {
  switch (n->type) {
    case kWxRadioButton:
    case kWxOptionButton:
    case kWxDialogBox: return n->select == 0;
    case kWxLabel: return n->line != 0 && n->select == 0;
    case kWxPushButton:
    case kWxMenuButton: return true;
    default: return false;
  }
}

void RecursiveEntrance() {
  WxMsgAdd("Recursive command entrance is not allowed. Command aborted.\n");
  WxMsgShow(kWxMsgError, WxMsgParent());
  WxTtyAbort(-1);
}

// The words of a refusal of input that the item itself gave no reason for:
// what was refused, by which item, and what the item takes.
std::string RefusalText(const WxMenuItem* cur, const WxTtyToken& token) {
  const std::string* label = cur != nullptr ? WxFirst(cur->labels) : nullptr;
  std::string name = label != nullptr ? *label : std::string();
  name.erase(0, name.find_first_not_of(' '));
  name.erase(name.find_last_not_of(' ') + 1);
  const int type = cur != nullptr ? cur->type : -1;
  const bool oneChoice = type == kWxListBox || type == kWxOptionMenu || type == kWxRadioBox || type == kWxPFListBox;
  std::string what;
  switch (token.kind) {
    case kTokOpen:
      what = oneChoice ? "it takes one choice, not a bracketed list" : "it takes no bracketed list here";
      break;
    case kTokClose: what = "a closing bracket \")\" without an open list"; break;
    case kTokEnd: what = "the input ended before the command was complete"; break;
    default:
      what = oneChoice ? "it takes one of the choices of its list (? lists them)"
                       : "it does not take this input (? lists what it takes)";
      break;
  }
  const std::string given = token.raw ? "\"" + *token.raw + "\" " : std::string();
  const std::string item = (cur != nullptr ? WxMenuItemTypeName(type) : std::string("item")) +
                           (name.empty() ? std::string() : " \"" + name + "\"");
  return "Input " + given + "refused by " + item + ": " + what + ".\n";
}

void Rejected(WxMenuItem* next) {
  InterpState& s = State();
  if (next != nullptr && IsDialog(next) && WxTtyOnStack(next) && next != WxTtyCurInput()) {
    RecursiveEntrance();
    return;
  }
  ++s.errors;
  if (!WxWindowMode() && !WxTtyAtTerminal()) {
    // A rejected input ends a line-mode run that reads its lines from a
    // file or another program; it is an error exit. A command file names
    // the line it stopped at first.
    WxTtyReportRefusedLine();
    // What of the refused command already ran (an operation of a selection
    // whose routine was called) stays in the journal, as after "..", so
    // that the journal replays every call the session made.
    WxTtyQueueClear();
    if (WxTtyCurInput() != s.base || WxJnlPending() != 0) {
      WxTtyToken abort;
      abort.kind = kTokAbort;
      abort.raw = "..";
      WxTtyCommand(abort);
    }
    WxMsgAdd("Input file error. Please correct command.\n");
    WxMsgAdd("Forgot Exit at end of input file or\n");
    WxMsgAdd("FORCED-EXIT on command line?");
    WxMsgShow(kWxMsgError, WxMsgParent());
    WxTtyForcedExit(kWxInputFileErrorExit, kWxExitInputError);
  }
  if (!WxWindowMode()) {
    // At a terminal: the refusal is shown, the command stays where it was
    // and the prompt comes back, so that the person can type the input
    // again (a command file read from there stops at its line).
    WxTtyReportRefusedLine();
    if (!WxMsgPending().empty()) WxMsgShow(kWxMsgError, WxMsgParent());
    if (s.errors == 1 && !WxTtyReadingFile()) {
      WxMsgAdd("The input was refused; type it again, or ? for the possible words.\n");
      WxMsgShow(kWxMsgInfo, WxMsgParent());
    }
  }
  if (s.errors >= 2) {
    WxMsgAdd("You may use ? or ?? or HELP to get more help");
    if (s.errors >= 3) WxMsgAdd(", or .. to abort the command");
    WxMsgAdd(".\n");
    // Shown on the window of the item that asked for the input.
    WxMenuItem* cur = WxTtyCurInput();
    WxMsgShow(kWxMsgInfo, cur != nullptr && cur->window != 0 ? cur->window : WxMsgParent());
  }
  if (s.errors > 1000) {
    WxMsgAdd("More than 1000 consecutive errors. Aborts execution.");
    WxMsgShow(kWxMsgError, WxMsgParent());
    WxTtyForcedExit(" *     TO MANY ERRORS  --  FORCED EXIT OF PROGRAM  *\n", kWxExitInputError);
  }
  WxTtyQueueClear();
}

void CommandComplete(WxMenuItem* last) {
  WxTtyPopN(0);
  WxJnlWrite(last != nullptr ? last->noLog : 0, 1);
}

// The item types that keep input in parts and withdraw them on ".." and
// "<<<"; every other item lets these tokens pass untouched.
bool TakesWithdrawal(const WxMenuItem* item) {
  return item->type == kWxMListBox || item->type == kWxMatrix || item->type == kWxPFListBox ||
         item->type == kWxSelection || item->type == kWxTextEdit;
}

// The item holds a part of an input that is not complete yet: an open
// "(", a group, half a row, a row being named, the later rows of a
// prompted list. A loop started there would repeat only the rest of the
// input while its journal repeats the whole, so LOOP is refused.
bool InputUnderWay(const WxMenuItem* item) {
  if (const auto* m = WxAs<WxMatrix>(item)) {
    return m->outside == 0 || m->group != 0 || m->column != 0 || m->selecting != 0;
  }
  if (const auto* b = WxAs<WxMListBox>(item)) return b->outside == 0 || b->group != 0;
  if (const auto* t = WxAs<WxTextEdit>(item)) return t->closed == 0;
  if (const auto* p = WxAs<WxPFListBox>(item)) return p->select != 0 ? p->currentRow > 0 : p->currentRow > 1;
  return false;
}

bool Repeat(const WxTtyToken& token) { return token.kind == kTokSemicolon; }

// The current input item is a loop point whose default is the word that
// ends its loop: ";" there ends the loop as well.
bool DefaultIsEnd() {
  WxMenuItem* cur = WxTtyCurInput();
  if (cur == nullptr || cur == State().base || !cur->loopText) return false;
  const std::optional<std::string> d = WxTtyDefaultText(cur);
  return d && StrEqualNoCase(*d, *cur->loopText);
}

// Moves the interpreter on from NEXT, the item the token chose: runs a
// selection's operation, pushes the item, and accepts a dialog's push
// button once its fields are complete. Returns true when the token should
// be repeated (";").
bool Advance(WxMenuItem* cur, WxMenuItem* next, const WxTtyToken& token) {
  InterpState& s = State();
  if (next->type == kWxSelection) {
    // The selection took an operation: run it; inside parentheses the
    // selection asks for the next operation.
    if (WxTtyAccept(next) != 0) return false;
    if (SelectionOpen(next)) {
      if (next != cur) WxTtyPush(next);
      return Repeat(token);
    }
  }
  if (next != cur && (!InDialog(cur) && !IsDialog(cur) ? true : next->type == kWxPushButton && next->line != 0)) {
    WxTtyPush(next);
  }
  WxMenuItem* last = next;
  WxMenuItem* n = WxTtyFirstItem(next);
  if (n != nullptr && n->type == kWxSelection && next != n && WxMenuItemIsBelow(next, n)) {
    // The fields of the selection's chosen object are complete: the
    // selection runs its operation as when it takes its objects directly.
    while (!s.stack.empty() && s.stack.back() != n && WxMenuItemIsBelow(s.stack.back(), n)) s.stack.pop_back();
    return Advance(n, n, token);
  }
  if (n != nullptr && n->type == kWxPushButton && InDialog(n) && !IsDialog(n->child)) {
    JnlNewlines(n);
    JnlReplace(n);
    if (WxTtyAccept(n) != 0) return false;
    last = n;
    n = WxTtyFirstValid(n);
    if (n == nullptr) {
      WxTtyPush(last);
      CommandComplete(last);
      return false;
    }
  }
  if (n == nullptr) {
    CommandComplete(last);
    return false;
  }
  WxMenuItem* d = n;
  if (n->type == kWxPushButton) {
    if (WxTtyAccept(n) != 0) return false;
    d = WxTtyFirstValid(n);
    if (d == nullptr) d = n->child;
  } else if (!IsDialog(n)) {
    d = WxTtyFirstValid(n) != nullptr ? WxTtyFirstValid(n) : n;
  }
  if (IsDialog(d)) {
    if (d->type == kWxDialogBox && WxTtyOnStack(d)) {
      RecursiveEntrance();
      s.abort = true;
      return false;
    }
    if (WxDialogActivate(1, d) != 0) {
      int32_t count = 0;
      if (BfFindEntry("XS New Try") != nullptr) count = BfGetInt("XS New Try");
      WxTtyAbort(count);
      s.abort = true;
      return false;
    }
    n = d;
    if (d->select == 0) {
      JnlNewlines(d);
      JnlReplace(d);
      WxTtyPush(d);
      n = WxTtyFirstItem(d);
    }
  }
  if (n == nullptr) {
    CommandComplete(last);
    return false;
  }
  if (n != WxTtyCurInput()) {
    JnlNewlines(n);
    WxTtyPush(n);
  }
  return Repeat(token);
}

void ShowFiles() {
  WxMsgAdd(WxTtyOpenFilesText());
  WxMsgShow(kWxMsgWarning, WxMsgParent());
}

}  // namespace

void WxTtyForcedExit(const char* line, int code) {
  WxMsgAdd("\n\n");
  WxMsgAdd(kStars);
  WxMsgAdd(line);
  WxMsgAdd(kStars);
  WxMsgShow(kWxMsgError, WxMsgParent());
  WxQuit(code);
}

WxMenuItem* WxTtyCurInput() {
  EnsureBase();
  return State().stack.empty() ? nullptr : State().stack.back();
}

WxMenuItem* WxTtyBase() { return State().base; }

void WxTtyReset(WxMenuItem* item) {
  State().base = item;
  State().stack.clear();
  EnsureBase();
}

void WxTtyPush(WxMenuItem* item) { State().stack.push_back(item); }

WxMenuItem* WxTtyPop() {
  InterpState& s = State();
  if (s.stack.empty()) return nullptr;
  WxMenuItem* item = s.stack.back();
  s.stack.pop_back();
  if (item->loopText && (s.stack.empty() || s.stack.back() != item)) item->loopText.reset();
  return item;
}

void WxTtyPopN(int n) {
  InterpState& s = State();
  if (n > 0) {
    for (int i = 0; i < n - 1 && !s.stack.empty(); ++i) WxTtyPop();
  } else if (n == 0) {
    while (!s.stack.empty()) {
      WxMenuItem* popped = WxTtyPop();
      if (popped == s.base) break;
      if (!s.stack.empty() && s.stack.back()->loopText) break;
    }
  } else {
    while (s.stack.size() > 1) WxTtyPop();
  }
  EnsureBase();
}

void WxTtyAbort(int n) {
  WxTtyQueueClear();
  WxTtyPopN(n);
  WxJnlDrop(n);
  State().errors = 0;
  WxTtyArmPick();
}

int WxTtyAccept(WxMenuItem* item) {
  InterpState& s = State();
  if (item != nullptr && item->type == kWxSelection) {
    // A selection's accept runs the operation whose objects are complete.
    SelectionRun(item);
    return 0;
  }
  const int64_t said = WxMsgShownCount();
  const int status = WxDialogActivate(1, item);
  if (status == 0) return 0;
  if (WxMsgShownCount() == said && !WxWindowMode()) {
    // The routine refused the command without a word: the user is told
    // which dialog refused, so that a refusal is never silent.
    const WxMenuItem* dialog = item;
    while (dialog != nullptr && dialog->type != kWxDialogBox) dialog = dialog->parent;
    std::string title = dialog != nullptr && WxFirst(dialog->labels) ? *WxFirst(dialog->labels) : std::string();
    title.erase(0, title.find_first_not_of(' '));
    title.erase(title.find_last_not_of(' ') + 1);
    WxMsgAdd("The command" + (title.empty() ? std::string() : " \"" + title + "\"") +
             " was refused:\na value it needs is missing, or a value given is not one it takes.\n"
             "Give the command with ? for the words and values it takes.\n");
    WxMsgShow(kWxMsgError, WxMsgParent());
  }
  WxTtyNoteRefusal();
  int32_t count = 0;
  WxAiSelect();
  if (BfFindEntry("XS New Try") != nullptr) count = BfGetInt("XS New Try");
  WxMenuItem* cur = WxTtyCurInput();
  if (count == 0 && cur != nullptr && cur->loopText) WxTtyPush(item);
  WxTtyQueueClear();
  WxTtyPopN(count);
  WxJnlDrop(count);
  s.errors = 0;
  WxTtyArmPick();
  s.abort = true;
  return status;
}

bool WxTtyOnStack(WxMenuItem* item) {
  WxMenuItem* dialog = item;
  while (dialog != nullptr && dialog->type != kWxDialogBox) dialog = dialog->parent;
  if (dialog == nullptr) return false;
  for (WxMenuItem* x : State().stack) {
    if (x == dialog) return true;
  }
  return false;
}

bool WxTtyAbortFlag() { return State().abort; }
void WxTtySetAbortFlag(bool flag) { State().abort = flag; }
void WxTtyResetErrors() { State().errors = 0; }

void WxTtyInputError() {
  State().inputError = false;
  State().abort = true;
  Rejected(nullptr);
}

void WxTtyNoteInputError() { State().inputError = true; }

void WxTtyValueNotStored(const std::string& text) {
  WxMsgAdd(text);
  WxMsgShow(kWxMsgError, WxMsgParent());
  if (!WxWindowMode()) WxTtyNoteInputError();
}

bool WxTtyTakeInputError() {
  if (!State().inputError) return false;
  WxTtyInputError();
  return true;
}

std::vector<WxMenuItem*> WxTtyStackItems() {
  std::vector<WxMenuItem*> items(State().stack.rbegin(), State().stack.rend());
  return items;
}

namespace {

// The item under input, and the selection around it, may withdraw their
// pending parts before an abort or a step back; "<<<" may be used up or
// turned into another token there. True when the token was used up.
bool WithdrawPendingParts(WxMenuItem* cur, WxTtyToken& token) {
  if (token.kind != kTokAbort && token.kind != kTokBack) return false;
  const int32_t kind = token.kind;
  int ignored = 0;
  if (TakesWithdrawal(cur)) WxTtyMenuItemInput(cur, token, ignored);
  WxMenuItem* selection = WxMenuItemSelection(cur);
  if (token.kind == kind && selection != nullptr && selection != cur) {
    WxTtyMenuItemInput(selection, token, ignored);
  }
  return token.kind == kTokEnd;
}

// An abort ends every loop on the stack in the journal and returns to the
// top command level.
void AbortToTopLevel(WxMenuItem* cur) {
  InterpState& s = State();
  for (auto it = s.stack.rbegin(); it != s.stack.rend(); ++it) {
    WxMenuItem* x = *it;
    if (!x->loopText) continue;
    if (x != cur) WxJnlDrop(0);
    WxJnlStore(kJnlEnd, "END", x);
    WxJnlWrite(kLoopEndWrite, 1);
    WxJnlDrop(0);
    x->loopText.reset();
  }
  WxJnlDrop(0);
  WxJnlDrop(-2);
  WxTtyPopN(-1);
  WxTtyArmPick();
}

// A comment goes to the journal ("%%" lines are the journal's own).
void TakeComment(WxMenuItem* cur, const WxTtyToken& token) {
  InterpState& s = State();
  s.errors = 0;
  const std::string raw = token.raw.value_or("");
  if (raw.rfind("%%", 0) == 0) return;
  WxJnlComment(raw);
  // At the top level the comment is a line of its own at once. After a
  // "#" the command it interrupted is still in the store: the comment is
  // written with the nested command, as a write and drop here would take
  // the "#" with it and leave the nested command's words to the other one.
  if (cur == s.base && s.stack.size() <= 1) WxJnlWrite(0, 1);
}

// "#" starts a command from the top level inside the current one.
void StartNestedCommand() {
  InterpState& s = State();
  s.errors = 0;
  // Inside the brackets of a selection the operations given so far have
  // been carried out: their words are written before the nested command,
  // so that the journal runs them in the order the session did.
  if (WxJnlBracketOpen()) WxJnlWrite(0, 0);
  WxTtyPush(s.base);
  WxJnlStore(kJnlHash, "#", s.base);
  WxPickRestore(1);
}

void StartLoop(WxMenuItem* cur) {
  InterpState& s = State();
  s.errors = 0;
  if (cur == s.base) {
    WxMsgAdd("It is not possible to start a LOOP at the top command level\n");
  } else if (cur->loopText) {
    WxMsgAdd("Repeated use of LOOP ignored\n");
  } else if (WxMenuItemInSelection(cur)) {
    WxMsgAdd("LOOP cannot be used inside a selection.\n");
  } else if (InputUnderWay(cur)) {
    WxMsgAdd("LOOP cannot be used while an input is under way here.\n");
  } else {
    cur->loopText = "End";
    WxJnlStore(kJnlLoop, "LOOP", cur);
    return;
  }
  WxMsgShow(kWxMsgWarning, WxMsgParent());
  s.abort = true;
}

void EndLoop(WxMenuItem* cur) {
  InterpState& s = State();
  s.errors = 0;
  if (cur->loopText) {
    WxJnlStore(kJnlEnd, "END", cur);
    WxJnlWrite(kLoopEndWrite, 1);
    WxJnlDrop(0);
    cur->loopText.reset();
    WxTtyPopN(0);
    return;
  }
  WxMsgAdd("No loop is in effect");
  if (const std::string* l = WxFirst(cur->labels)) WxMsgAdd(" at: " + *l);
  WxMsgAdd("\n");
  WxMsgShow(kWxMsgWarning, WxMsgParent());
  s.abort = true;
}

// The tokens that act by themselves, whatever item is under input (abort,
// step back, comments, "#", loops, help, the command files). False when the
// token is input for the item.
bool TakeControlToken(WxMenuItem* cur, WxTtyToken& token) {
  switch (token.kind) {
    case kTokAbort: AbortToTopLevel(cur); return true;
    case kTokBack: WxTtyAbort(0); return true;
    case kTokComment:
    case kTokExpression: TakeComment(cur, token); return true;
    case kTokHash: StartNestedCommand(); return true;
    case kTokLoop: StartLoop(cur); return true;
    case kTokEndLoop: EndLoop(cur); return true;
    case kTokSpecificHelp: WxTtyHelpItem(cur, token.value); return true;
    case kTokHelp: WxTtyHelpList(cur, token.value); return true;
    case kTokPrevious: WxJnlEcho(); return true;
    case kTokFiles: ShowFiles(); return true;
    case kTokCloseFile: WxTtyCloseNewestFile(); return true;
    case kTokInputFile:
      if (WxTtyInputFile() != kOutAccepted) State().abort = true;
      WxTtyStopReading();
      return true;
    default: return false;
  }
}

// Whether the token goes on through the items after a step.
enum class NextStep { kDone, kAgain };

// A first alternative stands for a choice of the first valid one; false
// (the command aborted) when the item has none.
bool ChooseFirstValid(WxMenuItem* cur, WxMenuItem*& next) {
  next = WxTtyFirstValid(cur);
  if (next != nullptr) return true;
  WxMsgAdd("Error in " + WxMenuItemTypeName(cur->type) +
           " item with label: " + (WxFirst(cur->labels) ? *WxFirst(cur->labels) : std::string()) +
           "\nCannot find a valid alternative. The command is aborted.\n");
  WxMsgShow(kWxMsgError, WxMsgParent());
  WxTtyAbort(0);
  return false;
}

// The token as input of the item under input, and the move to the item that
// comes next.
NextStep TakeItemInput(WxMenuItem* cur, WxTtyToken& token) {
  InterpState& s = State();
  int outcome = 0;
  const int64_t said = WxMsgShownCount();
  WxMenuItem* next = WxTtyMenuItemInput(cur, token, outcome);
  // A selection that took objects for its operation stays the item.
  if (cur->type == kWxSelection && next == cur && outcome == kOutChosen) outcome = kOutAccepted;
  if (outcome == kOutRejected) {
    s.abort = true;
    // Every refusal says what was wrong, also where the item gave no reason.
    if (WxMsgPending().empty() && WxMsgShownCount() == said) WxMsgAdd(RefusalText(cur, token));
    Rejected(next);
    return NextStep::kDone;
  }
  s.errors = 0;
  if (outcome == kOutLoopEnd) {
    WxJnlDrop(0);
    WxTtyPopN(0);
    return token.kind == kTokSemicolon && DefaultIsEnd() ? NextStep::kAgain : NextStep::kDone;
  }
  if (token.raw) WxJnlStore(token.kind == kTokQuoted ? kJnlValue : token.kind, token.raw, cur);
  if (outcome == kOutNothing) return Repeat(token) ? NextStep::kAgain : NextStep::kDone;
  if (outcome == kOutFirstAlternative) {
    if (!ChooseFirstValid(cur, next)) return NextStep::kDone;
    outcome = kOutChosen;
  }
  if (outcome == kOutChosen) {
    if (WxTtyAccept(next) != 0) return NextStep::kDone;
    if (!IsLeaf(next)) {
      JnlNewlines(next);
      WxTtyPush(next);
      return Repeat(token) ? NextStep::kAgain : NextStep::kDone;
    }
    JnlNewlines(next);
    JnlReplace(next);
  } else if (outcome == kOutAccepted && next == cur && InDialog(next) && (next->cbkAcc || next->init != 0) &&
             token.kind != kTokAbort && token.kind != kTokBack) {
    // A value taken by a dialog's field is accepted as the window side
    // accepts it: the field's own accept routine runs, and a field with
    // Init brings the dialog up to date (a name picked in a CHANGE
    // dialog loads its object).
    if (WxTtyAccept(next) != 0) return NextStep::kDone;
  }
  return Advance(cur, next, token) ? NextStep::kAgain : NextStep::kDone;
}

// The most steps one token may take through the items of a command.
constexpr int kCommandStepLimit = 100000;

// A token that the items keep handing back to each other would run for
// ever; the command is stopped and the user told so.
void StopEndlessCommand() {
  WxMsgAdd("The command is aborted: its input did not come to an end after " + std::to_string(kCommandStepLimit) +
           " steps.\n");
  WxMsgShow(kWxMsgError, WxMsgParent());
  WxTtyAbort(0);
}

}  // namespace

void WxTtyCommand(WxTtyToken& token) {
  InterpState& s = State();
  s.abort = false;
  EnsureBase();
  for (int guard = 0; guard < kCommandStepLimit; ++guard) {
    WxMenuItem* cur = WxTtyCurInput();
    if (token.kind == kTokSemicolon && !WxTtyDefaultText(cur)) return;
    if (WithdrawPendingParts(cur, token)) return;
    if (TakeControlToken(cur, token)) return;
    if (TakeItemInput(cur, token) == NextStep::kDone) return;
  }
  StopEndlessCommand();
}

void ResetInterpState() { ModuleState<InterpState, Lifetime::Program, ResetLayer::Interface>::Reset(); }

}  // namespace korvel
