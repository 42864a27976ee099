// Line-mode dialogue of one menu item: which items are valid alternatives,
// which item is asked next, the prompt and default, matching an input
// against the alternatives (abbreviation per hyphenated part, wildcards,
// exact match first), help listings and the value items' input routines.
//
// Two-way with the callbacks (callbacks.h): the dialogue asks them for an
// item's help and action text (the concluding button of a dialog is the one
// with the shortest action), and their journal step asks the dialogue
// whether a button leads to an item that takes input.
#pragma once

#include <optional>
#include <string>

#include "foundation/text/str.h"
#include "ui/menuitem.h"
#include "ui/tokens.h"

namespace korvel {

// Outcomes of an item's input.
enum WxTtyOutcome : int {
  kOutLoopEnd = 1,
  kOutChosen = 2,
  kOutRejected = 3,
  kOutNothing = 4,
  kOutAccepted = 5,
  kOutFirstAlternative = 6,
};

bool WxTtySelectable(WxMenuItem* item);
WxMenuItem* WxTtyFirstValid(WxMenuItem* item);
WxMenuItem* WxTtyFirstItem(WxMenuItem* item);
StrList WxTtyAlternatives(WxMenuItem* item, StrArg pattern);
StrList WxTtyAltList(WxMenuItem* item);
void WxTtyListAlternatives(const StrList& list, StrArg pattern);
std::optional<std::string> WxTtyDefaultText(WxMenuItem* item);
std::optional<std::string> WxTtyPromptOf(WxMenuItem* item);
std::string WxTtyShowDefault();
// The choices of the current input item for the command-line panel: its
// alternatives (texts holding a blank quoted with "'"), the default put
// first when it is not among them, and "END" or "LOOP" last where line mode
// takes them. defaultIndex is the default's place, -1 without a default.
StrVec WxTtyChoiceList(int& count, int& defaultIndex);
WxMenuItem* WxTtyMatchAlt(WxTtyToken& token, int& outcome, WxMenuItem* item);
WxMenuItem* WxTtyMenuItemInput(WxMenuItem* item, WxTtyToken& token, int& outcome);
void WxTtyHelpList(WxMenuItem* item, StrArg pattern);
void WxTtyHelpItem(WxMenuItem* item, StrArg pattern);

// Line-mode help of an input field: the text of its field type (with the
// centred header when asked), the values it cannot take, and when asked
// the closing line.
void FieldTtyHelp(bool header, bool closing, WxMenuItem* item);

// Line mode of a text edit: a text of several lines is entered between "("
// and ")", one line per input; a single input without them replaces the
// line at the current line index. Outcomes as for every input routine
// (3 rejected, 4 more input, 5 done); messages are left pending.
int TextEditInput(WxMenuItem* item, WxTtyToken& token);
// "<TEXT> not longer than n characters." (the length part only for a
// length above 0).
std::string TextEditPromptLine(const WxMenuItem* item);
// The "?" listing: the prompt line as a help line.
void TextEditPrompt(WxMenuItem* item);
// The "??" help of text input, with its header and closing line when
// asked; marks the help as shown.
void TextEditHelp(WxMenuItem* item, bool headers);
// "(" when closed, ")" past the last line, else the line at the index
// quoted for the journal.
std::optional<std::string> TextEditDefaultText(WxMenuItem* item);
StrList TextEditAltList(WxMenuItem* item);
// Journal form of the lines: "(", each line quoted on a line of its own, ")".
void TextEditJournal(WxMenuItem* item);

bool WxTtyIsChoiceItem(const WxMenuItem* item);
bool WxTtyIsValueItem(const WxMenuItem* item);

// Clears the help and input nesting; for tests.
void ResetDialogueState();

}  // namespace korvel
