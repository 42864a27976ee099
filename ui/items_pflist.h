// Prompted-field list: rows of application names with values the user
// enters through an input-field child; data-buffer transfers and line mode.
#pragma once

#include <optional>
#include <string>

#include "foundation/text/str.h"
#include "ui/items.h"
#include "ui/tokens.h"

namespace korvel {

// Builds the input-field child once.
void PFListBoxBuild(WxMenuItem* item);
// The input-field child, or null before it is built.
WxMenuItem* PFListBoxField(WxMenuItem* item);
void PFListBoxItemToAi(WxMenuItem* item);
void PFListBoxAiToItem(WxMenuItem* item);
void PFListBoxVecAiToItem(WxMenuItem* item);

// Line mode: the preparation runs inside each of these.
int PFListBoxInput(WxMenuItem* item, WxTtyToken& token);
std::string PFListBoxPromptName(WxMenuItem* item);
std::optional<std::string> PFListBoxDefaultText(WxMenuItem* item);
// The "?" listing: the row names matching the pattern while a row is to be
// named, else the input field's prompt line.
void PFListBoxPrompt(WxMenuItem* item, StrArg pattern);
// The "??" text: the input field's help while a row is being edited; while
// a row is to be named, the selection help, or with a pattern the help
// routine with the row names that match it (nothing without a routine).
void PFListBoxHelp(WxMenuItem* item, StrArg pattern = nullptr);
// The row names while a row is to be named, else none.
StrList PFListBoxAltList(WxMenuItem* item);
// Journal form, row by row: for row below 1 every value as a value token;
// for a row 1..n its name as a word and its value; the next row, 0 after the last.
int PFListBoxJournal(WxMenuItem* item, int row);

}  // namespace korvel
