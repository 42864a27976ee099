// Matrix: a table of typed columns entered through one input field per
// column; data-buffer transfers and the line-mode row language
// (EXCLUDE, INCLUDE, INSERT-BEFORE, OVERWRITE, ONLY, LIST, GROUP).
#pragma once

#include <optional>
#include <string>

#include "foundation/text/str.h"
#include "ui/items.h"
#include "ui/tokens.h"

namespace korvel {

// Builds the column fields once (reports Ident, Label and Prompt mismatches).
void MatrixBuild(WxMenuItem* item);
// The field of column k, or null.
WxMenuItem* MatrixField(WxMenuItem* item, int k);
void MatrixItemToAi(WxMenuItem* item);
void MatrixAiToItem(WxMenuItem* item);

int MatrixInput(WxMenuItem* item, WxTtyToken& token);
std::string MatrixPromptName(WxMenuItem* item);
std::optional<std::string> MatrixDefaultText(WxMenuItem* item);
// The "?" listing: the actions, the value asked for, the effective action
// and the current column's prompt line.
void MatrixPrompt(WxMenuItem* item, StrArg pattern);
// The "??" text of the row language and the current state.
void MatrixHelp(WxMenuItem* item);
// The alternatives at the current point of the row language.
StrList MatrixAltList(WxMenuItem* item);
// The listing of LIST: "No values have been entered." or the table.
std::string MatrixListing(WxMenuItem* item);
// Journal form: ( ONLY row row ... ), each row one text of its quoted cells.
void MatrixJournal(WxMenuItem* item);

}  // namespace korvel
