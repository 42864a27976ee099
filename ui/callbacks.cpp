// Callbacks and action codes, and the application interface variables that
// travel with each call through the data buffer.
#include "ui/callbacks.h"

#include <vector>

#include "foundation/callbyname/callbyname.h"
#include "ui/aivalue.h"
#include "ui/channel.h"
#include "ui/databuf.h"
#include "ui/debug.h"
#include "ui/items.h"
#include "ui/items_selection.h"
#include "ui/journal.h"
#include "ui/linemode.h"
#include "ui/printout.h"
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
  int lastActivation = 0;
  // Held interface variables (from the last import).
  std::optional<std::string> nextCallback, nextAction, openDialog, mainTitle, jnlFilename, jnlTextReplace;
  StrVec updateDialogs;
  int32_t jnlOverwrite = 0;
  bool replaceActive = false;
};

CallbackState& State() {
  static CallbackState state;
  return state;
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
    case kWxDialogBox: case kWxFinalButtons: case kWxFixedmenu: case kWxMenuButton: case kWxOptionButton:
    case kWxPullDown: case kWxPushButton: case kWxRadioButton: case kWxSelection: case kWxSeparator:
      return true;
    default:
      return false;
  }
}

void ApplyPhase(int phase, WxMenuItem* item);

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

void RefillLists(WxMenuItem* item) {
  for (const std::string& name : item->updateList) {
    if (WxDefineList* list = WxFindDefineList(name)) {
      list->filled = 0;
      WxFillListOnce(list);
    }
  }
  WxListApplyFlags();
}

[[noreturn]] void EndProgram() { WxExit(); }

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

void FillList(WxDefineList* list) {
  WxAiSelect();
  WxCbkFill(WxWindowMode() ? 0 : 1, list);
}

}  // namespace

void WxSetWindowMode(bool windowMode) { State().windowMode = windowMode; }
bool WxWindowMode() { return State().windowMode; }
bool WxInCallback() { return State().inCallback; }
int WxLastActivationStatus() { return State().lastActivation; }

int WxCbkCall(const std::optional<std::string>& routine, const std::string& action) {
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
  if (missing != 0) {
    WxMsgAdd("Unknown: " + name + "(" + action + "). Not installed.\n");
    WxMsgShow(kWxMsgWarning, WxMsgParent());
  }
  if (trace >= 1 && status != 0) {
    WxMsgAdd("Call of: " + name + "(" + action + ") returned status = " + std::to_string(status) + "\n");
    WxMsgShow(kWxMsgError, WxMsgParent());
  }
  WxPrintEnd();
  return status;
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
  (void)item;
  const StrList& states = WxAppStates();
  if (!states.empty()) {
    StrVec v(states.begin(), states.end());
    if (WxAiPutTvc("CurAppState", v) != 0) WxAiDelete("CurAppState");
  } else {
    WxAiDelete("CurAppState");
  }
  WxAiDelete("SetAppState");
  WxAiDelete("ClrAppState");
  const StrList& flags = WxAppFlags();
  if (!flags.empty()) {
    StrVec v(flags.begin(), flags.end());
    if (WxAiPutTvc("CurAppFlag", v) != 0) WxAiDelete("CurAppFlag");
  } else {
    WxAiDelete("CurAppFlag");
  }
  WxAiDelete("HelpItemList");
  SelectionExport(item);
  for (const char* key : {"NextCallback", "NextAction", "OpenDialog", "UpdateDialog", "MainTitle", "JnlFilename",
                          "JnlOverwrite", "JnlTextReplace"}) {
    WxAiDelete(key);
  }
  s.nextCallback.reset();
  s.nextAction.reset();
  s.openDialog.reset();
  s.updateDialogs.clear();
  s.mainTitle.reset();
  s.jnlFilename.reset();
  s.jnlTextReplace.reset();
}

void WxCbkImport(WxMenuItem* item) {
  CallbackState& s = State();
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
  const StrVec names = State().updateDialogs;
  for (const std::string& name : names) {
    WxMenuItem* d = WxDialogLookup(name);
    if (d != nullptr && d->window != 0 && WxMenuItemIsSensitive(d)) WxCbkUpdate(0, d);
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
  const std::optional<std::string> action = WxCbkActionTxt(item, kCbkUpdate);
  const int status = WxCbkCall(routine, action.value_or(""));
  if (status == -1) EndProgram();
  WxAiSelect();
  WxCbkImport(item);
  if (status == 1) return 1;
  WxCbkTransfer(2, item);
  if (lineMode == 0) WxCbkTransfer(3, item);
  if (WxMenuItemGetFlag(item, kAttExit) != 0) EndProgram();
  RefillLists(item);
  WxUpdateDialogs();
  return status;
}

int WxCbkAccept(int lineMode, WxMenuItem* item) {
  CallbackState& s = State();
  int status = 0;
  std::optional<std::string> action = WxCbkActionTxt(item, kCbkAccept);
  if (item->cbkAcc) {
    XSRSET();
    WxCbkExport(item);
    if (lineMode == 0) WxCbkTransfer(0, item);
    WxCbkTransfer(1, item);
    if (s.refusedValue) {
      s.refusedValue = false;
      return 1;
    }
    status = WxCbkCall(item->cbkAcc, action.value_or(""));
    WxAiSelect();
    WxCbkImport(item);
    if (status == 1) return 1;
    if (status == -1) EndProgram();
    if (WxMenuItemGetFlag(item, kAttExit) != 0) EndProgram();
  }
  std::optional<std::string> next, nextAction;
  if (status == 0) {
    WxNextCallbackTake(next, nextAction);
    RefillLists(item);
    WxUpdateDialogs();
  }
  while (next && status == 0) {
    WxCbkExport(item);
    status = WxCbkCall(next, nextAction.value_or(action.value_or("")));
    WxAiSelect();
    WxCbkImport(item);
    if (status == 1) return 1;
    if (status == -1) EndProgram();
    RefillLists(item);
    WxUpdateDialogs();
    WxNextCallbackTake(next, nextAction);
  }
  return status;
}

int WxCbkFill(int lineMode, WxMenuItem* item) {
  (void)lineMode;
  if (!item->cbkFil) return 0;
  const std::string* ident = WxFirst(item->ident);
  const bool isList = item->type == kWxListBox || item->type == kWxPFListBox;
  if (isList && ident != nullptr) WxAiPutUndefined(*ident);
  const std::optional<std::string> action = WxCbkActionTxt(item, kCbkFill);
  const int status = WxCbkCall(item->cbkFil, action.value_or(""));
  WxAiSelect();
  if (status != 0) {
    WxMsgAdd("        WxCbkFill: Error returned from application call back : " +
             std::string(WxFirst(item->labels) != nullptr ? *WxFirst(item->labels) : std::string()) + "\n");
    WxMsgShow(kWxMsgError, WxMsgParent());
    if (status == -1) EndProgram();
    if (status == 1) return 1;
  }
  WxRunOp(item->ops.vecAiToItem, item);
  WxRunOp(item->ops.fillWin, item);
  if (isList && ident != nullptr) {
    WxAiPutUndefined(*ident);
    WxRunOp(item->ops.itemToAi, item);
  }
  return status;
}

int WxCbkHelp(int lineMode, WxMenuItem* item) {
  if (!item->cbkHlp) return item->helpKey.empty() ? -1 : 0;
  XSRSET();
  WxCbkExport(item);
  if (lineMode == 0) WxCbkTransfer(0, item);
  WxCbkTransfer(1, item);
  const std::optional<std::string> action = WxCbkActionTxt(item, kCbkHelp);
  const int status = WxCbkCall(item->cbkHlp, action.value_or(""));
  if (status == -1) EndProgram();
  return status;
}

int WxCbkUpdateAndFill(int lineMode, WxMenuItem* item) {
  int status = WxCbkUpdate(lineMode, item);
  if (status == -1) EndProgram();
  if (status == 1) return 1;
  WxMenuItem* base = IsDialog(item) ? item : EnclosingDialog(item);
  if (base == nullptr) return status;
  bool first = true;
  for (WxMenuItem* x = base->child; x != nullptr; x = WxMenuItemWalkNext(x)) {
    if (!WxMenuItemIsBelow(x, base)) break;
    if (!x->cbkFil) continue;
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
  return status;
}

int WxDialogActivate(int lineMode, WxMenuItem* item) {
  CallbackState& s = State();
  s.journalAction = false;
  if (IsDialog(item)) {
    for (WxMenuItem* x = item->child; x != nullptr && WxMenuItemIsBelow(x, item); x = WxMenuItemWalkNext(x)) {
      const WxListPart* part = WxListPartOf(x);
      if (part == nullptr) continue;
      for (const std::string& name : part->list) WxFillListOnce(WxFindDefineList(name));
    }
  }
  s.lastActivation = 0;
  if (item->type == kWxSelection) return 0;
  if (item->setState) WxSetState(*item->setState, item);
  WxPrintEnd();
  int status = 0;
  bool accepted = false;
  if (item->cbkAcc) {
    if (item->interrupt) WxInterruptBegin(*item->interrupt);
    status = WxCbkAccept(lineMode, item);
    if (item->interrupt) WxInterruptEnd();
    accepted = true;
    if (status != 0) {
      s.lastActivation = status;
      return status;
    }
  }
  WxMenuItem* dialog = EnclosingDialog(item);
  if (IsDialog(item) || item->init != 0) {
    if (!accepted) status = WxCbkUpdateAndFill(lineMode, item);
  } else if (dialog == nullptr && item->cbkUpd) {
    status = WxCbkUpdate(lineMode, item);
  }
  s.lastActivation = status;
  return status;
}

int WxStartApplication() {
  if (!RtnFindEntry("StartApplication")) return 0;
  XSRSET();
  WxCbkExport(nullptr);
  const int status = WxCbkCall(std::string("StartApplication"), " ");
  if (status != 0) return status;
  WxAiSelect();
  WxCbkImport(nullptr);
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
  if (!text) return;
  if (RtnRegister(std::move(routine), *text, kind) == -99) {
    WxMsgAdd("OUT OF MEMORY when attempting to install " + *text + "\n");
    WxMsgShow(kWxMsgError, 1);
  }
}

void WxCbkInstallListFill() { WxSetListFillHook(FillList); }

void WxCallbacksReset() { State() = CallbackState{}; }

}  // namespace korvel
