// Logging window-mode dialog input as replayable line-mode commands.
#include "ui/dialoglog.h"
#include "foundation/state/module_state.h"

#include <algorithm>
#include <vector>

#include "ui/channel.h"
#include "ui/dialogue.h"
#include "ui/items.h"
#include "ui/items_matrix.h"
#include "ui/items_mlist.h"
#include "ui/items_pflist.h"
#include "ui/items_selection.h"
#include "ui/journal.h"

namespace korvel {
namespace {

// Past 400 recorded items the walk goes on but records no more, so later items can be recognised
// as repeats only within their own walk.
constexpr std::size_t kMaxVisited = 400;

// WxTtyLogDialog sets target and write before a walk and puts back null and 1 afterwards. The
// nested walks read them from here instead of taking parameters, and they share visited across one
// dialog.
struct LogState {
  WxMenuItem* target = nullptr;
  WxMenuItem* current = nullptr;  // item whose labels are being logged
  int write = 1;
  std::vector<WxMenuItem*> visited;
};

LogState& State() { return ModuleState<LogState, Lifetime::Program, ResetLayer::Interface>::Get(); }

bool IsDialog(const WxMenuItem* item) {
  return item != nullptr && (item->type == kWxDialogBox || item->type == kWxAttDialogBox);
}

void WriteCommand() {
  // With write 0 the entries stay stored and nothing is written here, which is how a path or an
  // update is logged without ending a command.
  if (State().write != 0) WxJnlWrite(0, 1);
}

// The child of item on the way down to end, or null when end is not below it.
WxMenuItem* TowardEnd(WxMenuItem* item, WxMenuItem* end) {
  if (end == nullptr || !WxMenuItemIsBelow(end, item)) return nullptr;
  for (WxMenuItem* c = item->child; c != nullptr; c = c->next) {
    if (c == end || WxMenuItemIsBelow(end, c)) return c;
  }
  return nullptr;
}

bool Transparent(const WxMenuItem* item) {
  if (const auto* r = WxAs<WxRadioButton>(item)) return r->transparent != 0;
  if (const auto* o = WxAs<WxOptionButton>(item)) return o->transparent != 0;
  return false;
}

// Logs the selectable children (other than buttons) as a loop; the walk ends.
void LogLoop(WxMenuItem* item) {
  bool first = true;
  for (WxMenuItem* c = item->child; c != nullptr; c = c->next) {
    if (c->type == kWxPushButton || !WxTtySelectable(c)) continue;
    // LOOP is stored only when the first usable child turns up, so an item without one leaves
    // neither LOOP nor END behind.
    if (first) WxJnlStore(kJnlLoop, "LOOP", item);
    first = false;
    WxTtyLogItems(c, nullptr);
  }
  if (first) return;
  WxJnlStore(kJnlEnd, "END", item);
  if (State().write != 0) {
    WxJnlWrite(0, 1);
    WxJnlDrop(0);
  }
}

// Logs what the item itself holds; false when the walk ends here.
bool LogOwn(WxMenuItem* item, WxMenuItem* end, WxMenuItem*& next) {
  next = nullptr;
  switch (item->type) {
    case kWxFixedmenu:
    case kWxOptionMenu:
    case kWxRadioBox: {
      WxJnlStore(kJnlMark, nullptr, item);
      WxMenuItem* toward = TowardEnd(item, end);
      // The way to end wins over the current choice: when end lies below the second button while
      // the first is chosen, the walk goes into the second.
      next = toward != nullptr ? toward : WxMenuItemGetChoice(item);
      return true;
    }
    case kWxInputField:
    case kWxListBox: {
      const std::optional<std::string> v = WxMenuItemGetValue(item);
      // An unset value is logged as an empty one, so the item still has its place in the command.
      WxJnlStoreValue(v.value_or(""), item);
      return true;
    }
    case kWxMListBox: MListBoxJournal(item); return true;
    case kWxMatrix: MatrixJournal(item); return true;
    case kWxSelection: SelectionJournal(item); return true;
    case kWxTextEdit: TextEditJournal(item); return true;
    case kWxPFListBox:
      if (item->select != 0) {
        const auto* p = WxAs<WxPFListBox>(item);
        WxJnlStore(kJnlLoop, "LOOP", item);
        // PFListBoxJournal returns the row to go on with. Returns of 2, 3 and 0 on a three-name
        // list log three rows, then stop; a row below 1 or past the last name ends the loop too.
        for (int row = 1; row >= 1 && p != nullptr && row <= static_cast<int>(p->names.size());) {
          row = PFListBoxJournal(item, row);
          if (item->child != nullptr) WxTtyLogItems(WxTtyFirstItem(item), nullptr);
          if (row == 0) break;
        }
        WxJnlStore(kJnlEnd, "END", item);
        if (State().write != 0) {
          WxJnlWrite(0, 1);
          WxJnlDrop(0);
        }
        return false;
      }
      PFListBoxJournal(item, 0);
      return true;
    case kWxOptionButton:
    case kWxRadioButton:
      // A Transparent button leaves no label, because line mode hands the input straight to the
      // items below it.
      if (!Transparent(item)) WxTtyLogButton(item);
      return true;
    case kWxPushButton:
      if (item->line != 0) WxTtyLogButton(item);
      return true;
    case kWxToggleButton: WxJnlStore(kJnlWord, ToggleBtnGetValue(item) != 0 ? "ON" : "OFF", item); return true;
    default: return true;
  }
}

}  // namespace

void WxTtyLogLabel(StrArg label) {
  LogState& s = State();
  WxJnlStore(kJnlWord, WxTtyNormalise(true, label), s.current);
  // The replacement values belong to the item in current, so callers must set it before logging a
  // label.
  if (s.current != nullptr && !s.current->jnlReplace.empty()) {
    WxJnlStore(kJnlReplace, nullptr, s.current);
    for (const std::string& t : s.current->jnlReplace) WxJnlStore(kJnlValue, t, s.current);
  }
}

void WxTtyLogButton(WxMenuItem* item) {
  std::string label;
  if (const std::string* l = WxFirst(item->labels)) label = *l;
  const bool dialogChild = IsDialog(item->child);
  // A button without labels takes the label of the dialog it opens.
  if (item->labels.empty() && dialogChild) {
    if (const std::string* l = WxFirst(item->child->labels)) label = *l;
  }
  const auto* b = WxAs<WxPushButton>(item);
  // Trailing dots go when the button opens a dialog or has a jump: "Plot..." is logged as "Plot".
  if (dialogChild || (b != nullptr && b->jump != nullptr)) {
    while (!label.empty() && label.back() == '.') label.pop_back();
  }
  WxMenuItem* saved = State().current;
  State().current = item;
  WxTtyLogLabel(label);
  State().current = saved;
}

void WxTtyLogMenuPath(WxMenuItem* item) {
  if (item == nullptr) return;
  // The parents are logged first, so the labels come out from the menu bar downwards, after the
  // "#".
  if (item->type != kWxMenuBar && item->parent != nullptr) WxTtyLogMenuPath(item->parent);
  if (item->type == kWxMenuBar) {
    WxJnlStore(kJnlHash, "#", item);
  } else if (item->type == kWxPushButton || item->type == kWxMenuButton) {
    WxTtyLogButton(item);
    if (item->child == nullptr) WriteCommand();
  } else if (const std::string* l = WxFirst(item->labels)) {
    WxMenuItem* saved = State().current;
    State().current = item;
    WxTtyLogLabel(*l);
    State().current = saved;
  }
}

void WxTtyLogDialogPath(WxMenuItem* dialog, WxMenuItem* end) {
  if (dialog == nullptr) return;
  WxMenuItem* outer = dialog->parent != nullptr ? WxMenuItemDialog(dialog->parent) : nullptr;
  // A dialog nested in another is reached through the outer one, which is logged first, only as
  // far as this dialog's parent and with writing off.
  if (outer != nullptr && outer != dialog) {
    const int write = State().write;
    State().write = 0;
    WxTtyLogDialogPath(outer, dialog->parent);
    State().write = write;
  } else {
    const int write = State().write;
    State().write = 0;  // the path alone is no command
    WxTtyLogMenuPath(dialog->parent);
    State().write = write;
  }
  // The outer dialog's walk has filled this list; left in place, its items would count as repeats
  // here.
  State().visited.clear();
  WxTtyLogItems(dialog, end);
}

void WxTtyLogItems(WxMenuItem* first, WxMenuItem* end) {
  LogState& s = State();
  // The items of this walk itself: the next item depends on the item alone,
  // so meeting one of them again means the walk would never end, whether or
  // not the item is selectable.
  std::vector<WxMenuItem*> walked;
  for (WxMenuItem* item = first; item != nullptr;) {
    // A walk that meets a selectable item twice loops: such a dialog cannot
    // be written as one command.
    const bool again = std::find(walked.begin(), walked.end(), item) != walked.end();
    walked.push_back(item);
    // The item's own walk refuses any repeat. Against earlier walks of the same dialog, such as
    // those of a loop's children, only a selectable item counts.
    if (again || (std::find(s.visited.begin(), s.visited.end(), item) != s.visited.end() && WxTtySelectable(item))) {
      WxMsgAdd(
          "This command does not comply with the rules for line mode syntax.\nIt has not been logged. "
          "A Nolog attribute should be used.\n");
      WxMsgShow(kWxMsgWarning, WxMsgParent());
      WxJnlDrop(-2);
      s.visited.clear();
      return;
    }
    if (s.visited.size() < kMaxVisited) s.visited.push_back(item);
    for (int i = 0; i < item->jnlNewline; ++i) WxJnlStore(kJnlNewline, "\n", item);
    // Where the parent asks for one choice, the child's label is the answer and must precede its
    // value. Push buttons are left to LogOwn, which logs their label itself.
    if (item->parent != nullptr && item->parent->select == 1 && item->type != kWxPushButton && WxTtySelectable(item)) {
      if (const std::string* l = WxFirst(item->labels)) {
        s.current = item;
        WxTtyLogLabel(*l);
      }
    }
    WxMenuItem* next = nullptr;
    if (!LogOwn(item, end, next)) return;
    const bool container =
        IsDialog(item) || item->type == kWxLabel || item->type == kWxOptionButton || item->type == kWxRadioButton;
    // A container asking for one choice leads towards end; when end is not below it, its children
    // are logged as a loop and the walk finishes there.
    if (next == nullptr && container && item->select == 1) {
      if (IsDialog(item)) WxJnlStore(kJnlMark, nullptr, item);
      next = TowardEnd(item, end);
      if (next == nullptr) {
        LogLoop(item);
        return;
      }
    }
    if (next != nullptr) {
      item = next;
      continue;
    }
    // The starting item never stops the walk. Reaching the target writes the command, while
    // reaching an end that is not the target, as on an outer dialog's path, only stops.
    if (item != first && (item == s.target || item == end)) {
      if (item == s.target) WriteCommand();
      return;
    }
    WxMenuItem* following = WxTtyFirstItem(item);
    // WxTtyFirstItem returns the item itself for a dialog or button that asks for one choice, so
    // an unchanged item means there is nothing further to ask.
    if (following == nullptr || following == item) {
      WriteCommand();
      return;
    }
    // Another dialog closes this command with a semicolon, and its contents are not walked.
    if (IsDialog(following) && following != first) {
      WxJnlStore(kJnlSemicolon, ";", following);
      WriteCommand();
      return;
    }
    // WxTtyFirstItem climbs from a selection's last part back to the selection, which has already
    // been logged.
    if (following->type == kWxSelection && WxMenuItemIsBelow(item, following)) return;
    item = following;
  }
}

void WxTtyLogDialog(WxMenuItem* item, int write) {
  if (item == nullptr || item->graphics != 0 || item->noLog != 0) return;
  LogState& s = State();
  s.target = item;
  s.write = write;
  WxMenuItem* dialog = WxMenuItemDialog(item);
  if (dialog == nullptr) {
    WxTtyLogMenuPath(item);
  } else if (dialog->noLog == 0 && dialog->graphics == 0) {
    // An OK button is not selectable in a dialog, so end is null and the walk runs through the
    // items until it meets the button as target or runs out.
    WxTtyLogDialogPath(dialog, WxTtySelectable(item) ? item : nullptr);
  }
  s.target = nullptr;
  s.write = 1;
}

void ResetDialogLogState() { ModuleState<LogState, Lifetime::Program, ResetLayer::Interface>::Reset(); }

}  // namespace korvel
