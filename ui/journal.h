// The journal: every command given in line mode or through dialogs is kept
// as line-mode words in a log store while it is being given, then formatted
// into lines of at most 79 columns and written to the journal file, which
// can be read back as a command input file. Withdrawn input is dropped from
// the store again. Entry kinds are those of the command tokens, plus 0 (an
// end-of-item mark), 24 (replace marker) and 25 (line break).
#pragma once

#include <optional>
#include <string>

#include "foundation/text/str.h"

namespace korvel {

struct WxMenuItem;

enum WxJnlKind : int {
  kJnlMark = 0,
  kJnlValue = 3,
  kJnlWord = 5,
  kJnlSemicolon = 7,
  kJnlHash = 10,
  kJnlComment = 11,
  kJnlExpression = 12,
  kJnlLoop = 18,
  kJnlEnd = 19,
  kJnlOpen = 21,
  kJnlClose = 22,
  kJnlReplace = 24,
  kJnlNewline = 25,
};

// Program facts of the header lines; absent texts are left out.
struct WxJnlFacts {
  std::optional<std::string> program, version, date, user, installation, computer, system;
};
void WxJnlSetFacts(const WxJnlFacts& facts);

// ---- File -------------------------------------------------------------------
// Opens prefix + name + extension of the start-up dialog ("w+" for a status
// beginning with "new", else "a+") and writes the header; 0 on failure (with
// the error message).
int WxJnlOpen(WxMenuItem* journalItem);
// Opens the named path (overwrite or append), closing an open journal first.
int WxJnlOpenPath(const std::string& path, bool overwrite);
void WxJnlReopen(const std::string& path, int overwrite);
void WxJnlClose();
void WxJnlHeader();
bool WxJnlIsOpen();
// True when a write to the journal opened last failed (also after its
// close): the journal misses commands of the session.
bool WxJnlWriteFailed();
const std::optional<std::string>& WxJnlPath();
// "15-DEC-2026  04:39:18".
std::string WxJnlDate();

// ---- Store ------------------------------------------------------------------
void WxJnlStore(int kind, StrArg text, WxMenuItem* owner);
void WxJnlStoreGroup(WxMenuItem* owner);
void WxJnlStoreValue(StrArg text, WxMenuItem* owner);
void WxJnlComment(StrArg text);
// Quoting of a value for the command language.
std::string WxJnlQuote(StrArg text);
int WxJnlPending();
// Whether the command being given (since its last "#") has a "(" that no
// ")" has closed yet.
bool WxJnlBracketOpen();
void WxJnlDropLast();
void WxJnlDrop(int n);
// Ends the group of the entries an item has stored so far by a drop-back
// mark without text and without owner: a later group drop takes only what
// follows the mark, and a drop back to the last "(" (WxJnlDrop -1) stops at
// it. Items that take several operations in one input (the selection
// languages) call it between two operations.
void WxJnlAdjust();
// Formats the current command, writes it, and (drop) drops it back.
void WxJnlWrite(int suppress, int drop);
// The whole store as an information message.
void WxJnlEcho();
// Copies an issued message into the store as comment lines.
void WxJnlHook(int level, const std::string& text);

// The formatted text of the current command (what WxJnlWrite would write),
// marking the entries written; for tests.
std::string WxJnlFormatText(int suppress);
// The store as kind:text pairs, for tests.
std::string WxJnlStoreDump();

void ResetJournalState();

}  // namespace korvel
