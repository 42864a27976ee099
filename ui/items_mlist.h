// Multiple-selection list: data-buffer transfers, the matching of objects
// against the entries, and the line-mode selection language
// (INCLUDE / EXCLUDE / ONLY, wildcards, GROUP <from> <to> <step>, "( ... )").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/text/str.h"
#include "ui/items.h"
#include "ui/tokens.h"

namespace korvel {

void MListBoxItemToAi(WxMenuItem* item);
void MListBoxAiToItem(WxMenuItem* item);
void MListBoxVecAiToItem(WxMenuItem* item);
// Recomputes the chosen flags: an entry is chosen when it equals one of the
// chosen values exactly.
void MListBoxFind(WxMenuItem* item);
// The list part of a multiple-selection list (for the window side); null
// for any other item.
WxListPart* MListBoxGetEntries(WxMenuItem* item);

// One line-mode token; the outcome codes of the line-mode dialogue
// (3 rejected, 4 more input, 5 done). Messages are left pending.
int MListBoxInput(WxMenuItem* item, WxTtyToken& token);
std::string MListBoxPromptName(WxMenuItem* item);
std::optional<std::string> MListBoxDefaultText(WxMenuItem* item);
StrList MListBoxAltList(WxMenuItem* item);
// The "?" listing: the actions to choose from, the value asked for in a
// group, or the entries matching the pattern with the chosen ones in
// parentheses.
void MListBoxPrompt(WxMenuItem* item, StrArg pattern);
// The "??" help: without a pattern the text of the selection language;
// with one the help routine gets the entries that match it (nothing
// happens without a routine).
void MListBoxHelp(WxMenuItem* item, StrArg pattern = nullptr);
// Journal form of the choice: ( ONLY v1 v2 ... ).
void MListBoxJournal(WxMenuItem* item);

// Indices of the entries one object text names, by the list's field type
// (numbers by value, Integer texts ignoring case, other types by the
// abbreviation search). ambiguous is set when the abbreviation names more
// than one entry. The index answers each text without a pass over all entries.
class WxEntryIndex {
 public:
  WxEntryIndex(const StrVec& entries, int32_t fieldType);
  std::vector<int> Match(const std::string& text, bool& ambiguous) const;

 private:
  const StrVec& entries_;
  int32_t fieldType_;
  std::vector<std::pair<std::string, int>> sorted_;  // upper-case entry, index
  std::vector<std::pair<float, int>> floats_;        // Real entries by value
  std::vector<std::pair<double, int>> doubles_;      // Double entries by value
};

// The same answer by a pass over every entry; the reference for the index.
std::vector<int> WxEntryMatchPlain(const StrVec& entries, int32_t fieldType, const std::string& text, bool& ambiguous);

}  // namespace korvel
