// The dialog lists the library's PRINT and DISPLAY commands share: the
// names picked in a multiple-name item, the fills of the name lists, the
// list key of the sorted S-N curve dialog, and the refusal of an empty
// selection.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvel::envprint {

inline constexpr int kMaxNames = 1000;

// A message of one line and a blank line (severity 2), the dialog kept for
// another try; STATUS 1.
void EmptySelection(std::string_view text, int& STATUS);
// The non-blank names of the multiple-name item KEY, LEN characters each
// (at most 1000).
std::vector<std::string> Selected(std::string_view key, int len);
// The names of the records of FIELD's table whose type begins with PREFIX,
// LEN characters each, into the list KEY.
void FillNames(std::string_view key, std::string_view field, std::string_view prefix, int len, int& STATUS);
// Every S-N curve, left-justified in 16 characters, into the list KEY; more
// than 1000 stored are reported and the list stops at 1000.
void FillSnCurves(std::string_view key, int& STATUS);
// The list key of the sorted S-N curve dialog: "Name" followed by the
// society, or by the maker's group; society and group are kept in the
// settings "SN CURVE SOCIETY" and "SN CURVE GROUP". False when the dialog's
// choices cannot be read.
bool SortedListKey(std::string& key, int& STATUS);

}  // namespace korvel::envprint
