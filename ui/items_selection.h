// Object selection: a series of operations (Clear, Complement, Exclude,
// Include, Intersect, Only, List, Undo) on a selection held by the
// application, each offered as an action button; and its line-mode input.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/text/str.h"
#include "ui/items.h"
#include "ui/tokens.h"

namespace korvel {

// Code of an action name compared exactly, 0 when none; the reverse lookups.
int SelectionKeyword(StrArg name);
const char* SelectionKeywordName(int code);
bool SelectionKeywordObjects(int code);

// The Action attribute: one action button per new name; 0 (after an error
// message naming it) when a name is no action.
int SelectionSetActions(WxMenuItem* item, const StrList& names);
// Recomputes the offered actions from the leading action buttons.
void SelectionApply(WxMenuItem* item);
// The help lines of one action (upper case or as written; the extra line
// when it is the default action).
StrList SelectionTtyHelp(int code, bool upper, bool isDefault);
// True while no action with a dialog has run in the selection.
bool SelectionFirst(const WxMenuItem* item);
void SelectionReset(WxMenuItem* item);

// Runs the current action (its objects complete, or at once for actions
// without objects) through its action button's accept step.
void SelectionRun(WxMenuItem* item);

// An object choice whose button holds fields of its own (a RadioButton
// with items below it) gives that button in NEXT, so that its fields are
// asked for before the operation runs; otherwise NEXT is left.
int SelectionInput(WxMenuItem* item, WxTtyToken& token, WxMenuItem** next = nullptr);
std::string SelectionPromptName(WxMenuItem* item);
// The "?" listing: the offered actions, then the object item's listing.
void SelectionPrompt(WxMenuItem* item, StrArg pattern);
// The "??" help: of the actions matching the pattern and the object item,
// or without a pattern the text of the selection language.
void SelectionHelp(WxMenuItem* item, StrArg pattern);
StrList SelectionAltList(WxMenuItem* item);
// The first Default text, else the object item's default.
std::optional<std::string> SelectionDefaultText(WxMenuItem* item);
// True while an operation or a "(" is open.
bool SelectionOpen(const WxMenuItem* item);

// The interface variables of an item directly inside a selection, around
// a callback: before it "ShowThese" and "ShowSelect" are cleared and
// "FirstSelectn" tells whether no operation has run yet (false for other
// items); after it the names to show and their marks are held (both are
// dropped when their numbers differ).
void SelectionExport(WxMenuItem* item);
void SelectionImport(WxMenuItem* item);
const StrVec& SelectionShowThese();
const std::vector<int32_t>& SelectionShowSelect();
void ResetSelectionState();
// A window-mode activation of a button directly inside a selection: the
// selection's journal form names that button's action (none for a button
// that is no action) until it is written.
void SelectionNoteDialog(WxMenuItem* button);
// Journal form: the logged action in upper case (and its objects), or
// "( )" when none was logged.
void SelectionJournal(WxMenuItem* item);

}  // namespace korvel
