// Journal file and log store.
#include "ui/journal.h"
#include "foundation/state/module_state.h"

#include <cstdio>
#include <ctime>
#include <iterator>
#include <list>
#include <utility>
#include <vector>

#include "foundation/text/str.h"
#include "foundation/utility/units.h"
#include "platform/textfile.h"
#include "ui/channel.h"
#include "ui/menuitem.h"
#include "ui/startup_dialog.h"

namespace korvel {
namespace {

constexpr int kLineWidth = 79;
constexpr const char* kIndentUnit = "    ";
constexpr const char* kContinuation = "  ";

struct Entry {
  int kind = 0;
  std::optional<std::string> text;
  WxMenuItem* owner = nullptr;
  int written = 0;
};

struct JournalState {
  // File.
  platform::TextFile file;
  std::optional<std::string> path;
  bool writeFailed = false;  // reported once for each opening; kept after the close
  WxJnlFacts facts;
  // Store.
  std::list<Entry> store;
  // Formatting.
  std::vector<std::string> output;
  int level = 0;
  int column = 0;
  bool continuation = false;
};

JournalState& State() {
  return ModuleState<JournalState, Lifetime::Program, ResetLayer::Interface, ResetJournalState>::Get();
}

using EntryIt = std::list<Entry>::iterator;

bool IsOpenGroup(const Entry& e) { return e.kind == kJnlOpen && e.text.has_value(); }

void Put(const std::string& piece) { State().output.push_back(piece); }

void NewLine() {
  Put("\n");
  State().column = 0;
}

void AddText(const std::string& text, bool first) {
  JournalState& s = State();
  if (text.empty()) return;
  const int length = static_cast<int>(text.size());
  bool startsLine = s.column == 0;
  if (s.column + length + 1 <= kLineWidth) {
    if (s.column != 0) {
      Put(" ");
    }
  } else {
    NewLine();
    startsLine = true;
  }
  if (startsLine) {
    for (int i = 0; i < s.level; ++i) {
      Put(kIndentUnit);
      s.column += 4;
    }
    if (!first) {
      Put(kIndentUnit);
      s.column += 4;
    }
    if (s.continuation) {
      Put(kContinuation);
      s.column += 2;
    }
  }
  Put(text);
  s.column += length + 1;
}

void EndLineIfText() {
  if (State().column != 0) NewLine();
}

void ResetOutput() {
  JournalState& s = State();
  s.output.clear();
  s.level = 0;
  s.column = 0;
  s.continuation = false;
}

std::string JoinOutput() {
  std::string all;
  for (const std::string& p : State().output) all += p;
  return all;
}

// The inside of a quoted text is valid when every quote in it is doubled, so
// that the whole text reads back as one quoted token.
bool IsWholeQuoted(std::string_view text) {
  if (text.size() < 2 || text.front() != '\'' || text.back() != '\'') return false;
  std::size_t i = 1;
  while (i < text.size()) {
    if (text[i] != '\'') {
      ++i;
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '\'' && i + 1 != text.size() - 1) {
      i += 2;
      continue;
    }
    return i == text.size() - 1;
  }
  return false;
}

std::string Enclose(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    out += c;
    if (c == '\'') out += '\'';
  }
  out += '\'';
  return out;
}

bool HasSpecial(std::string_view text) {
  if (text.find("..") != std::string_view::npos) return true;
  return text.find_first_of("()?#$!;:%@\\") != std::string_view::npos;
}

bool ReadsAsCommandWord(const std::string& text) {
  if (text == "<<<") return true;
  const std::string upper = StrUpperDup(text).value_or(text);
  return upper == "LOOP" || upper == "END";
}

void RemoveTrailingBreak(std::string& text) {
  if (!text.empty() && text.back() == '\n') text.pop_back();
}

// Formats the current command into the output pieces (see WxJnlWrite).
void Format(int suppress) {
  JournalState& s = State();
  ResetOutput();
  if (s.store.empty()) return;
  EntryIt start = s.store.begin();
  int opened = 0, closed = 0, replace = 0;
  for (auto it = std::prev(s.store.end());; --it) {
    if (it->kind == kJnlHash) {
      start = it;
      break;
    }
    if (it->owner != nullptr && it->owner->noLog != 0) suppress = 1;
    if (IsOpenGroup(*it) && it->written != 0) ++opened;
    if (it->kind == kJnlClose && it->written != 0) ++closed;
    if (it->kind == kJnlReplace) ++replace;
    if (it == s.store.begin()) break;
  }
  EntryIt walk = start;
  if (start->kind == kJnlHash) {
    // A "#" command with an unfinished command before it is nested in it
    // and written one level in; a "#" typed at the top level is not written.
    if (start == s.store.begin()) {
      start->written = 1;
      ++walk;
    } else {
      s.level = 1;
    }
  }
  const bool lastIsEnd = s.store.back().kind == kJnlEnd;
  bool first = true;
  for (; walk != s.store.end(); ++walk) {
    Entry& e = *walk;
    const bool done = e.written != 0 && (opened > closed || lastIsEnd);
    const bool skip = done || suppress != 0;
    switch (e.kind) {
      case kJnlHash:
        if (!skip) AddText(e.text.value_or("#"), first);
        s.continuation = true;
        first = false;
        break;
      case kJnlComment:
      case kJnlExpression:
        if (done && (e.kind == kJnlComment || replace > 0)) break;
        EndLineIfText();
        Put(e.text.value_or(""));
        NewLine();
        e.written = 1;
        break;
      case kJnlLoop:
      case kJnlEnd: break;
      case kJnlOpen:
      case kJnlClose:
        if (!skip && replace <= 0 && e.text) AddText(*e.text, first);
        e.written = 1;
        break;
      case kJnlReplace: --replace; break;
      case kJnlNewline:
        if (!skip && replace <= 0) NewLine();
        break;
      default:
        if (!e.text) {
          e.written = 1;
          break;
        }
        if (replace > 0) {
          e.written = 1;
          break;
        }
        if (!skip) {
          AddText(*e.text, first);
          first = false;
        }
        e.written = 1;
        break;
    }
  }
  EndLineIfText();
}

// Removes the last group; returns the kind of the entry that ended it (the
// earliest entry removed), -1 when the store was empty.
int DropGroup() {
  JournalState& s = State();
  if (s.store.empty()) return -1;
  WxMenuItem* owner = s.store.back().owner;
  int kind = s.store.back().kind;
  s.store.pop_back();
  // A "#" starts a command of its own: it is a group by itself, so that
  // dropping a nested command never takes the words of the command it
  // interrupted, even when they were given at the same item.
  if (kind == kJnlHash) return kind;
  while (!s.store.empty()) {
    const Entry& e = s.store.back();
    if (e.owner != owner || e.kind == kJnlHash || e.kind == kJnlLoop || IsOpenGroup(e)) break;
    kind = e.kind;
    s.store.pop_back();
  }
  return kind;
}

// A write that fails (a full disc) is reported once; the session goes on
// without the lines that could not be written.
void WriteToFile(const std::string& text) {
  JournalState& s = State();
  int err = 0;
  if (!s.file.IsOpen() || s.file.Write(text, err) || s.writeFailed) return;
  s.writeFailed = true;
  WxMsgAdd("Cannot write to journal file: " + s.path.value_or("") + "\n");
  WxMsgShow(kWxMsgError, WxMsgParent());
}

void WriteHeaderLine(const std::string& line) { WriteToFile(line); }

std::string Two(int value) {
  if (value < 0 || value >= 100) return std::string();
  char text[4];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

}  // namespace

void WxJnlSetFacts(const WxJnlFacts& facts) { State().facts = facts; }

std::string WxJnlDate() {
  static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  const char* month = local.tm_mon >= 0 && local.tm_mon < 12 ? kMonths[local.tm_mon] : "???";
  return Two(local.tm_mday) + "-" + month + "-" + std::to_string(local.tm_year + 1900) + "  " + Two(local.tm_hour) +
         ":" + Two(local.tm_min) + ":" + Two(local.tm_sec);
}

void WxJnlHeader() {
  JournalState& s = State();
  if (!s.file.IsOpen()) return;
  const WxJnlFacts& f = s.facts;
  WriteHeaderLine("%% \n");
  std::string opened = "%% Opened   : " + WxJnlDate();
  if (f.user) opened += "  by user: " + *f.user;
  WriteHeaderLine(opened + "\n");
  if (f.program) {
    std::string line = "%% Program  : " + *f.program;
    if (f.version) line += "  " + *f.version;
    if (f.date) line += "  " + *f.date;
    WriteHeaderLine(line + "\n");
  }
  if (!f.installation && !f.computer) {
    WriteHeaderLine("%% \n");
    return;
  }
  std::string line = "%% Computer : ";
  if (f.installation) {
    line += *f.installation;
    if (f.computer) line += "  " + *f.computer;
  } else {
    line += *f.computer;
  }
  if (f.system) line += "  " + *f.system;
  WriteHeaderLine(line + "\n");
  WriteHeaderLine("%% \n");
}

int WxJnlOpenPath(const std::string& path, bool overwrite) {
  JournalState& s = State();
  int err = 0;
  platform::TextFile file;  // LF lines on every system
  if (!file.Open(NativePath(path), overwrite ? platform::TextFile::Mode::kReplace : platform::TextFile::Mode::kAppend,
                 err)) {
    return 0;
  }
  s.file = std::move(file);
  s.path = path;
  s.writeFailed = false;
  WxJnlHeader();
  return 1;
}

int WxJnlOpen(WxMenuItem* journalItem) {
  const std::string path = WxJnlDbsFilename(journalItem) + WxJnlExtension();
  const std::string status = WxJnlDbsStatus(journalItem);
  const bool isNew = StrNEqualNoCase(status, "new", 3);
  if (WxJnlOpenPath(path, isNew) != 0) return 1;
  WxMsgAdd("Cannot open journal file: " + path + " with status: " + status + "\n");
  WxMsgShow(kWxMsgError, WxMsgParent());
  return 0;
}

void WxJnlReopen(const std::string& path, int overwrite) {
  WxJnlClose();
  WxJnlOpenPath(path, overwrite != 0);
}

void WxJnlClose() {
  JournalState& s = State();
  if (!s.file.IsOpen()) return;
  WriteHeaderLine("%% \n");
  WriteHeaderLine("%% Closed   : " + WxJnlDate() + "\n");
  WriteHeaderLine("%% \n");
  int err = 0;
  if (!s.file.Close(err) && !s.writeFailed) {
    s.writeFailed = true;
    WxMsgAdd("Cannot write to journal file: " + s.path.value_or("") + "\n");
    WxMsgShow(kWxMsgError, WxMsgParent());
  }
  s.path.reset();
}

bool WxJnlIsOpen() { return State().file.IsOpen(); }
bool WxJnlWriteFailed() { return State().writeFailed; }
const std::optional<std::string>& WxJnlPath() { return State().path; }

void WxJnlStore(int kind, StrArg text, WxMenuItem* owner) {
  Entry e;
  e.kind = kind;
  if (!text.is_null()) e.text = std::string(text.view());
  if ((kind == 6 || kind == kJnlSemicolon) && e.text) {
    if (*e.text == "(") e.kind = kJnlOpen;
    if (*e.text == ")") e.kind = kJnlClose;
  }
  e.owner = owner;
  State().store.push_back(std::move(e));
}

void WxJnlStoreGroup(WxMenuItem* owner) { WxJnlStore(kJnlOpen, nullptr, owner); }

void WxJnlStoreValue(StrArg text, WxMenuItem* owner) {
  std::string value(text.view());
  RemoveTrailingBreak(value);
  WxJnlStore(kJnlValue, WxJnlQuote(value), owner);
}

void WxJnlComment(StrArg text) {
  std::string value(text.view());
  if (!value.empty() && value.back() == '\n') value.back() = ' ';
  WxJnlStore(kJnlComment, value, nullptr);
}

std::string WxJnlQuote(StrArg text) {
  std::string value(text.view());
  if (!value.empty() && value.back() == '\n') value.back() = ' ';
  if (value.empty()) return "' '";
  if (IsWholeQuoted(value)) return value;
  // A text that begins with a quote would read back as a quoted token.
  if (HasSpecial(value) || value.find(' ') != std::string::npos || value.front() == '\'') return Enclose(value);
  // A bare value that reads back as a word of the command language (a loop
  // mark or the step back) would replay as that word, not as the value.
  if (ReadsAsCommandWord(value)) return Enclose(value);
  return value;
}

int WxJnlPending() { return State().store.empty() ? 0 : 1; }

void WxJnlDropLast() { DropGroup(); }

void WxJnlAdjust() {
  JournalState& s = State();
  // Nothing to separate, or separated already.
  if (s.store.empty() || (s.store.back().kind == kJnlOpen && s.store.back().owner == nullptr)) return;
  WxJnlStoreGroup(nullptr);
}

void WxJnlDrop(int n) {
  JournalState& s = State();
  if (n < -2 || s.store.empty()) return;
  if (n == -2) {
    while (!s.store.empty() && DropGroup() != kJnlHash) {
    }
    return;
  }
  if (n > 0) {
    int count = 0;
    while (count < n && !s.store.empty()) {
      const int kind = DropGroup();
      if (kind != kJnlLoop && kind != kJnlOpen) ++count;
    }
    return;
  }
  int kind = DropGroup();
  while (kind != kJnlHash && !s.store.empty()) {
    const Entry& last = s.store.back();
    if (last.kind == kJnlLoop) break;
    if (n == -1 && last.kind == kJnlOpen) break;
    kind = DropGroup();
  }
}

std::string WxJnlFormatText(int suppress) {
  Format(suppress);
  std::string text = JoinOutput();
  ResetOutput();
  return text;
}

bool WxJnlBracketOpen() {
  const JournalState& s = State();
  int open = 0;
  for (auto it = s.store.rbegin(); it != s.store.rend() && it->kind != kJnlHash; ++it) {
    if (IsOpenGroup(*it)) ++open;
    if (it->kind == kJnlClose) --open;
  }
  return open > 0;
}

void WxJnlWrite(int suppress, int drop) {
  JournalState& s = State();
  Format(suppress);
  if (!s.output.empty() && s.file.IsOpen()) {
    // The pieces of the lines go to the file in one write, not one call
    // per word.
    std::string text;
    for (const std::string& p : s.output) text += p;
    WriteToFile(text);
  }
  ResetOutput();
  if (drop != 0 && !s.store.empty()) WxJnlDrop(0);
}

void WxJnlEcho() {
  JournalState& s = State();
  ResetOutput();
  bool first = true;
  for (const Entry& e : s.store) {
    switch (e.kind) {
      case kJnlHash:
        s.level = 0;
        EndLineIfText();
        AddText("#", true);
        s.continuation = true;
        first = true;
        break;
      case kJnlComment:
      case kJnlExpression: break;
      case kJnlLoop:
      case kJnlOpen:
      case kJnlEnd:
      case kJnlClose:
        if (e.text) AddText(*e.text, false);
        break;
      case kJnlNewline: NewLine(); break;
      default:
        if (e.text) {
          AddText(*e.text, first);
          first = false;
        }
        break;
    }
  }
  EndLineIfText();
  for (const std::string& p : s.output) WxMsgAdd(p);
  WxMsgShow(kWxMsgInfo, WxMsgParent());
  ResetOutput();
}

void WxJnlHook(int level, const std::string& text) {
  if (level < 0 || text.empty()) return;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t nl = text.find('\n', from);
    const std::string line = text.substr(from, nl == std::string::npos ? std::string::npos : nl - from);
    if (level > 0) {
      WxJnlStore(kJnlComment, std::string(static_cast<std::size_t>(level), '%') + " " + line, nullptr);
    } else {
      WxJnlComment(line);
    }
    if (nl == std::string::npos) break;
    from = nl + 1;
  }
}

std::string WxJnlStoreDump() {
  std::string out;
  for (const Entry& e : State().store) {
    out += std::to_string(e.kind) + ":" + e.text.value_or("-") + (e.written ? "*" : "") + " ";
  }
  return out;
}

void ResetJournalState() {
  JournalState& s = State();
  s.file.Close();
  s = JournalState{};
}

}  // namespace korvel
