// Callbacks and action codes, and the application interface variables that
// travel with each call through the data buffer.
#include "ui/callbacks.h"
#include "foundation/state/module_state.h"

#include <algorithm>
#include <array>
#include <set>
#include <span>
#include <vector>

#include "foundation/callbyname/callbyname.h"
#include "ui/aivalue.h"
#include "ui/channel.h"
#include "ui/databuf.h"
#include "ui/debug.h"
#include "ui/dialoglog.h"
#include "ui/dialogue.h"
#include "ui/help.h"
#include "ui/interp.h"
#include "ui/items.h"
#include "ui/items_selection.h"
#include "ui/journal.h"
#include "ui/linemode.h"
#include "ui/picks.h"
#include "ui/printout.h"
#include "ui/tokens.h"
#include "ui/states.h"
#include "ui/winiface.h"
#include "ui/xs.h"

namespace korvel {
namespace {

struct CallbackState {
  bool windowMode = false;
  bool inCallback = false;
  bool refusedValue = false;
  bool journalAction = false;
  bool valueCheck = false;
  int lastActivation = 0;
  // Entries of a list item for which help is asked, with their field type.
  std::optional<StrVec> helpItems;
  int32_t helpFieldType = kWxText;
  // Held interface variables (from the last import).
  std::optional<std::string> nextCallback, nextAction, openDialog, mainTitle, jnlFilename, jnlTextReplace;
  StrVec updateDialogs;
  std::vector<WxMenuItem*> updating;  // dialogs whose update is running
  int32_t jnlOverwrite = 0;
  bool replaceActive = false;
  std::set<std::string> missingSaid;  // fill and help routines said to be missing
};

CallbackState& State() {
  return ModuleState<CallbackState, Lifetime::Program, ResetLayer::Interface, ResetCallbacksState>::Get();
}

const char* SuffixOf(int kind) {
  switch (kind) {
    case kCbkHelp: return "+Hlp";
    case kCbkAccept: return "+Acc";
    case kCbkUpdate: return "+Upd";
    case kCbkFill: return "+Fil";
    case kCbkPick: return "+Pck";
    default: return nullptr;
  }
}

bool IsDialog(const WxMenuItem* item) {
  return item != nullptr && (item->type == kWxDialogBox || item->type == kWxAttDialogBox);
}

WxMenuItem* EnclosingDialog(WxMenuItem* item) {
  for (WxMenuItem* p = item != nullptr ? item->parent : nullptr; p != nullptr; p = p->parent) {
    if (IsDialog(p)) return p;
  }
  return nullptr;
}

bool IsMenuContainer(const WxMenuItem* item) {
  return item->type == kWxMenuBar || item->type == kWxMenuButton || item->type == kWxPullDown ||
         item->type == kWxFixedmenu;
}

bool MarkOnlyType(int32_t type) {
  switch (type) {
    case kWxDialogBox:
    case kWxFinalButtons:
    case kWxFixedmenu:
    case kWxMenuButton:
    case kWxOptionButton:
    case kWxPullDown:
    case kWxPushButton:
    case kWxRadioButton:
    case kWxSelection:
    case kWxSeparator: return true;
    default: return false;
  }
}

void ApplyPhase(int phase, WxMenuItem* item);

// In line mode a list box that names neither a list nor a fill routine
// takes its entries from the values a routine left under its Ident: when
// the buffer holds other values than the selection the export put there,
// they are the box's new entries, so that a typed value is checked against
// them. (A box with a fill routine gets its entries from that fill.)
void ReloadOwnEntries(WxMenuItem* x, const std::string& ident) {
  auto* box = State().windowMode ? nullptr : WxAs<WxListBox>(x);
  if (box == nullptr || !box->part.list.empty() || x->cbkFil || WxAiIsPresent(ident) == 0) return;
  int status = 0;
  const StrVec values = WxAiGetVecAsText(ident, box->part.fieldType, status);
  if (status != 0) return;
  if (values.size() == 1 && box->selection && values.front() == *box->selection) return;
  WxRunOp(x->ops.vecAiToItem, x);
}

void PhaseOnItem(int phase, WxMenuItem* x) {
  const std::string* ident = WxFirst(x->ident);
  switch (phase) {
    case 0:
      if (x->ops.getFromWin != nullptr) {
        x->ops.getFromWin(x);
      } else if (ident != nullptr) {
        WxAiDelete(*ident);
      }
      break;
    case 1:
      if (ident == nullptr) break;
      if (x->ops.itemToAi != nullptr) {
        x->ops.itemToAi(x);
      } else {
        WxAiDelete(*ident);
      }
      WxValidatePut(x);
      break;
    case 2:
      if (ident == nullptr) break;
      ReloadOwnEntries(x, *ident);
      if (!WxIfStateTrue(x) || !WxIfAppStateTrue(x) || !WxIfFlagTrue(x)) break;
      if (MarkOnlyType(x->type)) {
        WxValidateGet(x);
        break;
      }
      if (WxValidateGet(x) && x->appDef != 0) WxRunOp(x->ops.aiToItem, x);
      break;
    default:
      if (ident != nullptr && !MarkOnlyType(x->type) && WxMenuItemIsActive(x)) WxRunOp(x->ops.putToWin, x);
      break;
  }
}

// Depth first below x without entering dialogs; phase 2 takes children
// before their parent.
void WalkBelow(int phase, WxMenuItem* x) {
  for (WxMenuItem* c = x->child; c != nullptr; c = c->next) {
    if (IsDialog(c)) continue;
    if (phase != 2) PhaseOnItem(phase, c);
    WalkBelow(phase, c);
    if (phase == 2) PhaseOnItem(phase, c);
  }
}

void ApplyPhase(int phase, WxMenuItem* x) {
  if (IsMenuContainer(x)) {
    for (WxMenuItem* c = x->child; c != nullptr; c = c->next) {
      WxMenuItem* target = c->type == kWxPushButton && c->child != nullptr ? c->child : c;
      PhaseOnItem(phase, target);
      if (!IsDialog(target)) WalkBelow(phase, target);
    }
    return;
  }
  WalkBelow(phase, x);
}

std::optional<std::string> UpdateRoutineOf(WxMenuItem* item) {
  if (item->cbkUpd) return item->cbkUpd;
  for (WxMenuItem* p = item->parent; p != nullptr; p = p->parent) {
    if (IsDialog(p)) return p->cbkUpd;
  }
  return std::nullopt;
}

// After a routine of the item: the lists it names in UpdateList are filled
// again, and so is every list under whose Ident the routine left the
// integer 1 (how a routine asks for a refill). That request is taken out of
// the buffer first, so the list's fill routine can put its values there.
void RefillLists(WxMenuItem* item) {
  std::vector<WxDefineList*> lists;
  const auto add = [&lists](WxDefineList* list) {
    if (list != nullptr && std::find(lists.begin(), lists.end(), list) == lists.end()) lists.push_back(list);
  };
  for (const std::string& name : item->updateList) add(WxFindDefineList(name));
  for (WxMenuItem* c = WxListRoot() != nullptr ? WxListRoot()->child : nullptr; c != nullptr; c = c->next) {
    const std::string* ident = c->type == kWxDefineList ? WxFirst(c->ident) : nullptr;
    if (ident == nullptr || !WxAiHoldsInt(*ident)) continue;
    int32_t asked = 0;
    if (WxAiGetInt(*ident, asked) != 0 || asked != 1) continue;
    WxAiDelete(*ident);
    add(WxAs<WxDefineList>(c));
  }
  for (WxDefineList* list : lists) {
    list->filled = 0;
    WxFillListOnce(list);
  }
  WxListApplyFlags();
}

// A routine that answers -1 has failed in a way that ends the program: the
// exit code says so.
[[noreturn]] void EndProgram(int code = 0) { WxExit(code); }

bool ReadTvc(const char* key, StrVec& out) {
  if (WxAiIsPresent(key) == 0) return false;
  return WxAiGetTvc(key, out) == 0;
}

std::optional<std::string> ReadTxt(const char* key) {
  if (WxAiIsPresent(key) == 0) return std::nullopt;
  std::optional<std::string> value;
  if (WxAiGetTxt(key, value) != 0) return std::nullopt;
  return value;
}

// A list fill is a call of its own: an empty buffer, the interface
// variables exported before and imported after. A fill made while an accept
// or update is being finished (its UpdateList refills) must not lose what
// that call asked for, so the held requests are kept across the fill.
void FillList(WxDefineList* list) {
  CallbackState& s = State();
  const CallbackState outer = s;
  WxAiSelect();
  XSRSET();
  WxCbkExport(list);
  WxCbkFill(WxWindowMode() ? 0 : 1, list);
  WxAiSelect();
  WxCbkImport(list);
  s.nextCallback = outer.nextCallback;
  s.nextAction = outer.nextAction;
  s.openDialog = outer.openDialog;
  s.updateDialogs = outer.updateDialogs;
  s.mainTitle = outer.mainTitle;
  s.jnlFilename = outer.jnlFilename;
  s.jnlOverwrite = outer.jnlOverwrite;
  s.jnlTextReplace = outer.jnlTextReplace;
  s.replaceActive = outer.replaceActive;
}

void WaitCursor() {
  if (State().windowMode) WxWin().waitCursor();
}

void ArrowCursor() {
  if (State().windowMode) WxWin().arrowCursor();
}

// Messages of a call go to the window of the item's dialog; an item in no
// dialog has none (task-modal boxes).
void SetMessageParent(WxMenuItem* item) {
  WxMenuItem* dialog = IsDialog(item) ? item : EnclosingDialog(item);
  WxMsgSetParent(dialog != nullptr ? dialog->window : 0);
}

intptr_t MainWindowHandle(WxMenuItem* item) {
  WxMenuItem* root = item != nullptr ? WxMenuItemRoot(item) : nullptr;
  for (WxMenuItem* c = root != nullptr ? root->child : nullptr; c != nullptr; c = c->next) {
    if (c->type == kWxMainWindow) return c->window;
  }
  return 0;
}

void OpenDialog(WxMenuItem* dialog) {
  if (dialog != nullptr) WxWin().openDialog(dialog);
}

// Before the routine of a window-mode action that is to be journalled: an
// Exit item ends the program through the quit step, and a half-typed
// line-mode command must be completed first. True when the step stops.
bool JournalChecksStop(WxMenuItem* item) {
  CallbackState& s = State();
  if (!s.journalAction || s.replaceActive) return false;
  if (WxMenuItemGetFlag(item, kAttExit) != 0) WxQuit();
  if (WxJnlPending() == 0) return false;
  WxMsgAdd("Complete linemode command first.\n");
  WxMsgShow(kWxMsgError, MainWindowHandle(item));
  ArrowCursor();
  s.lastActivation = 1;
  return true;
}

// After the routine: the action as a line-mode command in the journal,
// unless the routine gave a journal text of its own.
void JournalTheAction(WxMenuItem* item) {
  CallbackState& s = State();
  if (!s.journalAction) return;
  s.journalAction = false;
  if (s.replaceActive) return;
  // A path that the log does not write as a command (a button that opens a
  // dialog) must not stay behind as a half-entered command.
  const bool pendingBefore = WxJnlPending() != 0;
  WxTtyLogDialog(item, 1);
  if (!pendingBefore && WxJnlPending() != 0) WxJnlDrop(-2);
}

// Whether a window-mode activation is journalled: an item with an accept
// routine (or Init with Line) for which line mode would ask nothing more. An
// action button of a selection is handed to the selection first, so that
// the selection's part of the journal line names the operation.
void MarkForJournal(WxMenuItem* item) {
  CallbackState& s = State();
  const bool candidate = item->cbkAcc.has_value() || (item->init != 0 && item->line != 0);
  bool journal = false;
  if (candidate) {
    if (item->type == kWxPushButton) SelectionNoteDialog(item);
    journal = item->type == kWxPushButton ? !WxTtySelectable(item->child) : WxTtyFirstItem(item) == nullptr;
  }
  if (journal) s.journalAction = true;
  s.valueCheck = s.journalAction;
}

}  // namespace

void WxSetWindowMode(bool windowMode) { State().windowMode = windowMode; }
bool WxWindowMode() { return State().windowMode; }
bool WxInCallback() { return State().inCallback; }
int WxLastActivationStatus() { return State().lastActivation; }
void WxSetRefusedValue(bool refused) { State().refusedValue = refused; }
bool WxRefusedValue() { return State().refusedValue; }
bool WxJournalActionFlag() { return State().journalAction; }
bool WxValueCheckFlag() { return State().valueCheck; }
void WxSetValueCheckFlag(bool check) { State().valueCheck = check; }

namespace {

// Calls the routine by name. A routine that is not installed is a command
// that is not built: that is an error (status 1, so that nothing counts as
// done) when the routine is to do the item's work; a fill or help routine
// only adds to a dialog that works without it, so its absence is said once
// per routine and the call counts as done.
int CallRoutine(const std::optional<std::string>& routine, const std::string& action, bool required) {
  const int trace = WxDebug().callbackHeader;
  const std::string name = routine.value_or("(NULL)");
  if (trace == 2) {
    WxMsgAdd("Calling: " + name + "(" + action + ")\n");
    WxMsgShow(kWxMsgInfo, WxMsgParent());
  }
  int status = 0;
  int missing = 1;
  State().inCallback = true;
  if (routine) missing = RtnCallByName(*routine, action.c_str(), &status);
  State().inCallback = false;
  if (missing != 0 && required) {
    WxMsgAdd("Unknown: " + name + "(" + action + "). Not installed.\n");
    WxMsgAdd("This command is not built yet: nothing was done.\n");
    WxMsgShow(kWxMsgError, WxMsgParent());
    status = 1;
  } else if (missing != 0 && State().missingSaid.insert(name).second) {
    WxMsgAdd("Unknown: " + name + "(" + action + "). Not installed.\n");
    WxMsgAdd("Its list or help is not built yet; the command works without it.\n");
    WxMsgShow(kWxMsgWarning, WxMsgParent());
  }
  if (trace >= 1 && status != 0) {
    WxMsgAdd("Call of: " + name + "(" + action + ") returned status = " + std::to_string(status) + "\n");
    WxMsgShow(kWxMsgError, WxMsgParent());
  }
  WxPrintEnd();
  return status;
}

// The requests a routine left for the interface, forgotten: what their
// absence gives.
void ForgetRequests(CallbackState& s) {
  s.nextCallback.reset();
  s.nextAction.reset();
  s.openDialog.reset();
  s.updateDialogs.clear();
  s.mainTitle.reset();
  s.jnlFilename.reset();
  s.jnlTextReplace.reset();
}

}  // namespace

int WxCbkCall(const std::optional<std::string>& routine, const std::string& action) {
  return CallRoutine(routine, action, true);
}

std::optional<std::string> WxCbkActionTxt(WxMenuItem* item, int kind) {
  const char* suffix = SuffixOf(kind);
  if (suffix == nullptr) {
    WxMsgAdd("WxCbkActionTxt called with unknown callback type\n");
    WxMsgShow(kWxMsgError, WxMsgParent());
    return std::nullopt;
  }
  std::string code = suffix;
  for (WxMenuItem* p = item; p != nullptr; p = p->parent) {
    if (p->actTxt) code = *p->actTxt + code;
  }
  return code;
}

void WxCbkTransfer(int phase, WxMenuItem* item) {
  WxMenuItem* dialog = IsDialog(item) ? item : EnclosingDialog(item);
  if (dialog == nullptr) {
    ApplyPhase(phase, item);
  } else {
    for (WxMenuItem* d = dialog; d != nullptr; d = EnclosingDialog(d)) {
      ApplyPhase(phase, d);
      if (d->type == kWxDialogBox) break;
    }
  }
  const int dump = WxDebug().dataBufferDump;
  if ((phase == 1 && (dump == 1 || dump == 3)) || (phase == 2 && (dump == 2 || dump == 3))) {
    BfBufDump("-", 1);
  }
}

void WxCbkExport(WxMenuItem* item) {
  CallbackState& s = State();
  // Deletes that follow one another are made together (in the same order).
  std::array<const char*, 5> pending{};
  std::size_t n = 0;
  const auto flush = [&] {
    WxAiDeleteAll(std::span<const char* const>(pending.data(), n));
    n = 0;
  };
  const StrList& states = WxAppStates();
  if (!states.empty()) {
    StrVec v(states.begin(), states.end());
    if (WxAiPutTvc("CurAppState", v) != 0) WxAiDelete("CurAppState");
  } else {
    pending[n++] = "CurAppState";
  }
  pending[n++] = "SetAppState";
  pending[n++] = "ClrAppState";
  const StrList& flags = WxAppFlags();
  if (!flags.empty()) {
    flush();
    StrVec v(flags.begin(), flags.end());
    if (WxAiPutTvc("CurAppFlag", v) != 0) WxAiDelete("CurAppFlag");
  } else {
    pending[n++] = "CurAppFlag";
  }
  if (s.helpItems) {
    flush();
    if (WxAiPutVecFromText("HelpItemList", s.helpFieldType, *s.helpItems) != 0) WxAiDelete("HelpItemList");
  } else {
    pending[n++] = "HelpItemList";
  }
  flush();
  SelectionExport(item);
  static constexpr std::array<const char*, 8> kRequests = {"NextCallback", "NextAction",    "OpenDialog",
                                                           "UpdateDialog", "MainTitle",     "JnlFilename",
                                                           "JnlOverwrite", "JnlTextReplace"};
  WxAiDeleteAll(kRequests);
  ForgetRequests(s);
}

void WxCbkImport(WxMenuItem* item) {
  CallbackState& s = State();
  // Mostly a routine asks for none of these: what their absence gives is
  // then set at once.
  static constexpr std::array<const char*, 12> kImported = {
      "SetAppState", "ClrAppState",  "SetAppFlag", "ClrAppFlag",  "NextCallback", "NextAction",
      "OpenDialog",  "UpdateDialog", "MainTitle",  "JnlFilename", "JnlOverwrite", "JnlTextReplace"};
  if (!WxAiAnyPresent(kImported)) {
    SelectionImport(item);
    ForgetRequests(s);
    s.replaceActive = false;
    return;
  }
  StrVec names;
  if (ReadTvc("SetAppState", names)) WxSetAppStates(names, item);
  if (ReadTvc("ClrAppState", names)) WxClrAppStates(names, item);
  if (ReadTvc("SetAppFlag", names)) WxSetAppFlags(names, item);
  if (ReadTvc("ClrAppFlag", names)) WxClrAppFlags(names, item);
  SelectionImport(item);
  s.nextCallback = ReadTxt("NextCallback");
  s.nextAction = ReadTxt("NextAction");
  s.openDialog = ReadTxt("OpenDialog");
  if (!ReadTvc("UpdateDialog", s.updateDialogs)) s.updateDialogs.clear();
  s.mainTitle = ReadTxt("MainTitle");
  if (s.mainTitle) WxWin().setTitle(*s.mainTitle);
  s.jnlFilename = ReadTxt("JnlFilename");
  if (WxAiIsPresent("JnlOverwrite") != 0) WxAiGetInt("JnlOverwrite", s.jnlOverwrite);
  if (s.jnlFilename) WxJnlReopen(*s.jnlFilename, s.jnlOverwrite);
  s.jnlTextReplace = ReadTxt("JnlTextReplace");
  if (s.jnlTextReplace) {
    WxJnlStore(kJnlHash, "#", nullptr);
    WxJnlStore(kJnlWord, *s.jnlTextReplace, nullptr);
    WxJnlWrite(0, 1);
    s.replaceActive = true;
  } else {
    s.replaceActive = false;
  }
}

void WxNextCallbackTake(std::optional<std::string>& name, std::optional<std::string>& action) {
  name = State().nextCallback;
  action = name ? State().nextAction : std::nullopt;
}

WxMenuItem* WxOpenDialogItem() {
  const auto& name = State().openDialog;
  return name ? WxDialogLookup(*name) : nullptr;
}

void WxUpdateDialogs() {
  CallbackState& s = State();
  const StrVec names = s.updateDialogs;
  for (const std::string& name : names) {
    WxMenuItem* d = WxDialogLookup(name);
    // A dialog whose update asks for its own update again (directly or
    // through another dialog) would recurse without end: a dialog already
    // being updated is skipped.
    if (std::find(s.updating.begin(), s.updating.end(), d) != s.updating.end()) continue;
    if (d != nullptr && d->window != 0 && WxMenuItemIsSensitive(d) && WxWin().windowVisible(d->window)) {
      s.updating.push_back(d);
      WxCbkUpdate(0, d);
      s.updating.pop_back();
    }
  }
}

bool WxValidatePut(WxMenuItem* item) {
  const std::string* ident = WxFirst(item->ident);
  if (item->validate == 0 || ident == nullptr) return true;
  WxAiPutValidate(*ident, item->validationMark);
  return item->validationMark == -1;
}

bool WxValidateGet(WxMenuItem* item) {
  if (!WxIfStateTrue(item) || !WxIfAppStateTrue(item) || !WxIfFlagTrue(item)) return false;
  const std::string* ident = WxFirst(item->ident);
  if (item->validate == 0 || ident == nullptr) return true;
  item->validationMark = WxAiGetValidate(*ident);
  if (item->type == kWxDialogBox && item->parent != nullptr && item->parent->type == kWxPushButton) {
    item->parent->validationMark = item->validationMark;
  }
  return item->validationMark == -1;
}

int WxCbkUpdate(int lineMode, WxMenuItem* item) {
  CallbackState& s = State();
  SetMessageParent(item);
  XSRSET();
  const std::optional<std::string> routine = UpdateRoutineOf(item);
  if (!routine) return 0;
  WxCbkExport(item);
  if (lineMode == 0) WxCbkTransfer(0, item);
  WxCbkTransfer(1, item);
  if (s.refusedValue) {
    s.refusedValue = false;
    return 1;
  }
  if (JournalChecksStop(item)) return 1;
  const std::optional<std::string> action = WxCbkActionTxt(item, kCbkUpdate);
  const int status = WxCbkCall(routine, action.value_or(""));
  if (status == -1) EndProgram(1);
  WxAiSelect();
  WxCbkImport(item);
  if (status == 1) return 1;
  WxCbkTransfer(2, item);
  if (lineMode == 0) WxCbkTransfer(3, item);
  if (WxMenuItemGetFlag(item, kAttExit) != 0) EndProgram();
  WxMenuItem* remembered = status == 0 && lineMode == 0 ? WxOpenDialogItem() : nullptr;
  JournalTheAction(item);
  RefillLists(item);
  WxUpdateDialogs();
  OpenDialog(remembered);
  return status;
}

int WxCbkAccept(int lineMode, WxMenuItem* item) {
  CallbackState& s = State();
  int status = 0;
  std::optional<std::string> action = WxCbkActionTxt(item, kCbkAccept);
  std::optional<std::string> next, nextAction;
  WxMenuItem* remembered = nullptr;
  if (item->cbkAcc) {
    SetMessageParent(item);
    XSRSET();
    WxCbkExport(item);
    if (lineMode == 0) WxCbkTransfer(0, item);
    WxCbkTransfer(1, item);
    if (s.refusedValue) {
      s.refusedValue = false;
      return 1;
    }
    if (JournalChecksStop(item)) return 1;
    status = WxCbkCall(item->cbkAcc, action.value_or(""));
    WxAiSelect();
    WxCbkImport(item);
    if (status == 1) return 1;
    if (status == -1) EndProgram(1);
    if (WxMenuItemGetFlag(item, kAttExit) != 0) EndProgram();
    if (status == 0) {
      WxNextCallbackTake(next, nextAction);
      if (lineMode == 0) remembered = WxOpenDialogItem();
    }
  }
  JournalTheAction(item);
  if (status == 0) {
    RefillLists(item);
    WxUpdateDialogs();
  }
  while (next && status == 0) {
    WxCbkExport(item);
    status = WxCbkCall(next, nextAction.value_or(action.value_or("")));
    WxAiSelect();
    WxCbkImport(item);
    if (status == 1) return 1;
    if (status == -1) EndProgram(1);
    if (status != 0) break;
    RefillLists(item);
    WxUpdateDialogs();
    WxNextCallbackTake(next, nextAction);
  }
  OpenDialog(remembered);
  return status;
}

int WxCbkFill(int lineMode, WxMenuItem* item) {
  (void)lineMode;
  if (!item->cbkFil) return 0;
  SetMessageParent(item);
  WaitCursor();
  const std::string* ident = WxFirst(item->ident);
  const bool isList = item->type == kWxListBox || item->type == kWxPFListBox;
  if (isList && ident != nullptr) WxAiPutUndefined(*ident);
  const std::optional<std::string> action = WxCbkActionTxt(item, kCbkFill);
  const int status = CallRoutine(item->cbkFil, action.value_or(""), false);
  WxAiSelect();
  if (status != 0) {
    ArrowCursor();
    WxMsgAdd("        WxCbkFill: Error returned from application call back : " +
             std::string(WxFirst(item->labels) != nullptr ? *WxFirst(item->labels) : std::string()) + "\n");
    WxMsgShow(kWxMsgError, item->window != 0 ? item->window : WxMsgParent());
    if (status == -1) EndProgram(1);
    if (status == 1) return 1;
  }
  WxRunOp(item->ops.vecAiToItem, item);
  WxRunOp(item->ops.fillWin, item);
  if (isList && ident != nullptr) {
    WxAiPutUndefined(*ident);
    WxRunOp(item->ops.itemToAi, item);
  }
  ArrowCursor();
  return status;
}

int WxCbkHelp(int lineMode, WxMenuItem* item) {
  SetMessageParent(item);
  // Sections of the help file named by the item's help keys.
  const bool shown = !item->helpKey.empty() && WxHelpShow(lineMode, item->helpKey) != 1;
  if (!item->cbkHlp) return shown ? 0 : -1;
  WaitCursor();
  XSRSET();
  WxCbkExport(item);
  if (lineMode == 0) WxCbkTransfer(0, item);
  WxCbkTransfer(1, item);
  const std::optional<std::string> action = WxCbkActionTxt(item, kCbkHelp);
  const int status = CallRoutine(item->cbkHlp, action.value_or(""), false);
  ArrowCursor();
  if (status == -1) EndProgram(1);
  return status;
}

int WxCbkHelpItems(WxMenuItem* item, StrArg pattern, const StrVec& entries, int32_t fieldType) {
  if (!item->cbkHlp) return 0;
  CallbackState& s = State();
  StrVec matching;
  for (const std::string& entry : entries) {
    const bool match =
        pattern.is_null() || StrIsBlank(pattern) ||
        (StrHasWildcard(pattern) ? StrWildMatch(pattern, entry, false) : StrAbbrevMatch(entry, pattern) != 0);
    if (match) matching.push_back(entry);
  }
  s.helpItems = std::move(matching);
  s.helpFieldType = fieldType;
  const int status = WxCbkHelp(1, item);
  s.helpItems.reset();
  return status;
}

int WxCbkPick(int lineMode, WxMenuItem* item) {
  CallbackState& s = State();
  SetMessageParent(item);
  if (s.inCallback) return 1;
  if (!item->cbkPck) return 0;
  XSRSET();
  WxCbkExport(item);
  if (WxPickExport() == 0) return 1;
  if (s.refusedValue) {
    s.refusedValue = false;
    return 1;
  }
  (void)lineMode;
  const std::optional<std::string> action = WxCbkActionTxt(item, kCbkPick);
  const int status = WxCbkCall(item->cbkPck, action.value_or(""));
  if (status == -1) EndProgram(1);
  WxAiSelect();
  WxCbkImport(item);
  if (status == 1) return 1;
  if (WxPickImport() == 0) return 1;
  RefillLists(item);
  return status;
}

namespace {

// In line mode the lists of list boxes may wait for their first use, the
// list boxes filling them before they look at their entries (not while
// the routines' calls or the data buffer are shown).
bool ListsMayWait(int lineMode) {
  return lineMode != 0 && !WxWindowMode() && WxDebug().callbackHeader == 0 && WxDebug().dataBufferDump == 0;
}

// A list box whose fill changes no more than its entries: no default and
// no value kept from the application or the last use, which a fill would
// check against the entries it brings.
bool IsBox(const WxMenuItem* item) {
  return item->type == kWxListBox && item->appDef == 0 && item->lastAsDef == 0 && item->defaults.empty();
}

bool PutOff(WxDefineList* list) { return WxListPutOff(list, WxCbkActionTxt(list, kCbkFill).value_or("")); }

}  // namespace

int WxCbkUpdateAndFill(int lineMode, WxMenuItem* item) {
  int status = WxCbkUpdate(lineMode, item);
  State().valueCheck = false;
  if (status == -1) EndProgram(1);
  if (status == 1) return 1;
  WxMenuItem* base = IsDialog(item) ? item : EnclosingDialog(item);
  if (base == nullptr) return status;
  // The fill routines see the interface variables and the dialog's values,
  // moved into the buffer once before the first of them.
  bool first = true;
  // A dialog being opened also brings the items that take their entries
  // from DefineLists up to date: a list not filled yet is filled, and an
  // item whose lists hold their values already rebuilds its control.
  const bool opened = IsDialog(item);
  const bool mayWait = ListsMayWait(lineMode);
  bool listsFilled = false;
  for (WxMenuItem* x = base->child; x != nullptr; x = WxMenuItemWalkNext(x)) {
    if (!WxMenuItemIsBelow(x, base)) break;
    if (x->cbkFil) {
      if (first) {
        WxCbkExport(x);
        if (lineMode == 0) WxCbkTransfer(0, x);
        WxCbkTransfer(1, x);
        first = false;
      }
      const int fill = WxCbkFill(lineMode, x);
      if (fill == -1) EndProgram();
      if (fill == 1) return 1;
    }
    const WxListPart* part = opened ? WxListPartOf(x) : nullptr;
    if (part == nullptr || part->list.empty()) continue;
    const bool box = mayWait && IsBox(x);
    bool rebuild = false;
    for (const std::string& name : part->list) {
      WxDefineList* list = WxFindDefineList(name);
      if (list == nullptr) continue;
      if (WxListFilled(list) || (box && list->waiting)) {
        rebuild = true;
      } else if (!box || !PutOff(list)) {
        WxFillListOnce(list);
        listsFilled = true;
      }
    }
    if (rebuild) WxRunOp(x->ops.fillWin, x);
  }
  if (listsFilled) WxListApplyFlags();
  return status;
}

int WxDialogActivate(int lineMode, WxMenuItem* item) {
  CallbackState& s = State();
  s.journalAction = false;
  WaitCursor();
  if (IsDialog(item)) {
    const bool mayWait = ListsMayWait(lineMode);
    for (WxMenuItem* x = item->child; x != nullptr && WxMenuItemIsBelow(x, item); x = WxMenuItemWalkNext(x)) {
      if (const WxListPart* part = WxListPartOf(x)) {
        const bool box = mayWait && IsBox(x);
        for (const std::string& name : part->list) {
          WxDefineList* list = WxFindDefineList(name);
          if (!box || list == nullptr || !PutOff(list)) WxFillListOnce(list);
        }
      }
      if (const auto* field = WxAs<WxInputField>(x)) {
        for (const std::string& name : field->notFromList) WxFillListOnce(WxFindDefineList(name));
      }
    }
    WxListApplyFlags();
  }
  s.lastActivation = 0;
  if (lineMode == 0) {
    if (WxTtyOnStack(item)) {
      WxMsgAdd(std::string("This dialogbox is active in linemode.\n") +
               "Please go back to linemode and complete the command.\n");
      WxMsgShow(kWxMsgError, MainWindowHandle(item));
      ArrowCursor();
      s.lastActivation = 1;
      return 1;
    }
    MarkForJournal(item);
  }
  if (item->type == kWxSelection) {
    ArrowCursor();
    return 0;
  }
  if (item->setState) WxSetState(*item->setState, item);
  WxPrintEnd();
  const bool initLine = item->init != 0 && item->line != 0;
  int status = 0;
  bool accepted = false;
  if (item->cbkAcc) {
    // A command starts uninterrupted: the interrupt key pressed at the
    // prompt, with no command running, stops nothing. While a command file
    // is read the key stops the file, so a note of it is kept.
    if (!WxTtyReadingFile()) WxInterruptClear();
    if (item->interrupt) WxInterruptBegin(*item->interrupt);
    status = WxCbkAccept(lineMode, item);
    if (item->interrupt) WxInterruptEnd();
    accepted = true;
    if (status != 0) {
      ArrowCursor();
      s.journalAction = false;
      s.lastActivation = status;
      return status;
    }
  }
  if (!initLine) s.valueCheck = false;
  WxMenuItem* dialog = EnclosingDialog(item);
  if (IsDialog(item) || item->init != 0) {
    if (!accepted) {
      if (item->interrupt) WxInterruptBegin(*item->interrupt);
      status = WxCbkUpdateAndFill(lineMode, item);
      if (item->interrupt) WxInterruptEnd();
    }
    WxMenuItem* own = IsDialog(item) ? item : dialog;
    if (status == 0 && lineMode == 0 && own != nullptr) WxRunOp(own->ops.update, own);
  } else if (dialog == nullptr && item->cbkUpd) {
    status = WxCbkUpdate(lineMode, item);
  }
  ArrowCursor();
  if (lineMode == 0) WxInterruptClear();
  s.journalAction = false;
  s.lastActivation = status;
  return status;
}

int WxStartApplication() {
  if (!RtnFindEntry("StartApplication")) return 0;
  WaitCursor();
  XSRSET();
  WxCbkExport(nullptr);
  const int status = WxCbkCall(std::string("StartApplication"), " ");
  if (status != 0) return status;
  WxAiSelect();
  WxCbkImport(nullptr);
  ArrowCursor();
  OpenDialog(WxOpenDialogItem());
  return 0;
}

namespace {
void CBKMsgErr(const char* action, int* status) {
  WxMsgAdd(std::string("Action text: ") + (action != nullptr ? action : "") + "\n");
  WxMsgShow(kWxMsgWarning, WxMsgParent());
  *status = 1;
}
void CBKMsgOK(const char* action, int* status) {
  WxMsgAdd(std::string("Action text: ") + (action != nullptr ? action : "") + "\n");
  WxMsgShow(kWxMsgInfo, WxMsgParent());
  *status = 0;
}
void CBKDumErr(const char*, int* status) { *status = 1; }
void CBKDumOK(const char*, int* status) { *status = 0; }
}  // namespace

void WxCbkRegisterBuiltins() {
  RtnRegister(Kind2Routine(CBKMsgErr), "CBKMsgErr", 2);
  RtnRegister(Kind2Routine(CBKMsgOK), "CBKMsgOK", 2);
  RtnRegister(Kind2Routine(CBKDumErr), "CBKDumErr", 2);
  RtnRegister(Kind2Routine(CBKDumOK), "CBKDumOK", 2);
}

void AIRGCB(int kind, RoutineAddress routine, std::string_view name) {
  std::optional<std::string> text = PadToStr(name);
  if (!text) {
    WxMsgAdd("OUT OF MEMORY in AIRGCB\n");
    WxMsgShow(kWxMsgError, 1);
    return;
  }
  if (RtnRegister(std::move(routine), *text, kind) == -99) {
    WxMsgAdd("OUT OF MEMORY when attempting to install " + *text + "\n");
    WxMsgShow(kWxMsgError, 1);
  }
}

void WxCbkInstallListFill() { WxSetListFillHook(FillList); }

void ResetCallbacksState() {
  State() = CallbackState{};
  ResetPicksState();
}

}  // namespace korvel
