// Object selection: a series of operations (Clear, Complement, Exclude,
// Include, Intersect, Only, List, Undo) on a selection held by the
// application, each offered as an action button; and its line-mode input.
#pragma once

#include <string>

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

int SelectionInput(WxMenuItem* item, WxTtyToken& token);
std::string SelectionPromptName(WxMenuItem* item);

}  // namespace korvel
