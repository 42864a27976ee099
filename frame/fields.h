// Field handles of the model database as the frame-structure module uses
// them: a TABLE.FIELD name resolved in the current directory, and the
// record of a character key.
#pragma once

#include <string_view>

namespace korvel {

// A resolved field; `ok` false when the name does not resolve here (an
// absent table), and then no handle may be passed to the database.
struct YxField {
  int tab = 0, fld = 0;
  bool ok = false;
};

// Resolves NAME in the current directory.
YxField YxResolve(std::string_view name);

// The record whose character key field F holds KEY, blank-padded to the
// field's length LEN (16 or 8); JNOADR when absent or F unresolved.
int YxFindKey(const YxField& f, std::string_view key, int len);

// The integer field F of record IAREC: stored (nothing when F is
// unresolved) or read (FALLBACK when F is unresolved).
void YxPutInt(const YxField& f, int iarec, int value);
int YxGetInt(const YxField& f, int iarec, int fallback = 0);

}  // namespace korvel
