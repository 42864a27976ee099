// Prompted-field list: rows of application names with values the user
// enters through an input-field child; data-buffer transfers and line mode.
#pragma once

#include <optional>
#include <string>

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
// Journal form, row by row: for row below 1 every value as a value token;
// for a row 1..n its name as a word and its value; the next row, 0 after the last.
int PFListBoxJournal(WxMenuItem* item, int row);

}  // namespace korvel
