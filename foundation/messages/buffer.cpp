// Message buffer and "$" fields: composing lines, finding and filling the
// placeholder fields, appending to the last line, taking lines out.
#include "foundation/messages/msg.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "foundation/messages/msg_numbers.h"
#include "foundation/messages/msg_state.h"
#include "foundation/text/padded.h"
#include "foundation/utility/files.h"

namespace korvel {
namespace msg {
namespace {

// Continuation marks of a split line: 78 characters and " &" on the first,
// "& " with 76 characters and " &" in the middle, "& " and at most 78 last.
constexpr int kFirstPiece = kLineLength - 2;
constexpr int kMiddlePiece = kLineLength - 4;

// The letter "I" is not in this set: FINDLC reports it for a plain run of "$", which carries no
// letter of its own.
bool IsFieldLetter(char c) { return c == '.' || c == 'F' || c == 'E' || c == 'G'; }

// Character at buffer position P (1-based, row by row).
char At(int p) {
  const int line = (p - 1) / kLineLength + 1;
  const int column = (p - 1) % kLineLength;
  return Line(line)[static_cast<std::size_t>(column)];
}

// Length of the run of "$" starting at position P, not passing the end of
// P's line.
int DollarRun(int p) {
  const int line_end = ((p - 1) / kLineLength + 1) * kLineLength;
  int n = 0;
  while (p + n <= line_end && At(p + n) == '$') ++n;
  return n;
}

// Writes TEXT into line LINE from column COLUMN (1-based), cut at column 80.
void WriteAt(int line, int column, std::string_view text) {
  Chars<kLineLength>& l = Line(line);
  for (std::size_t i = 0; i < text.size() && column - 1 + static_cast<int>(i) < kLineLength; ++i)
    l[static_cast<std::size_t>(column - 1) + i] = text[i];
}

void FillField(int line, int column, int width, char c) {
  WriteAt(line, column, std::string(static_cast<std::size_t>(width), c));
}

// Buffer full: a non-fatal report naming ROUTINE, then the buffer is emptied.
void ClearWhenFull(std::string_view routine) {
  // The report has to come before the emptying, because it passes the line count and MSGILL writes
  // out the buffer's contents.
  if (State().lineCount < kMaxLines) return;
  ReportNoAbort(routine, "CLEARING BUFFER: TOO MANY LINES IN BUFFER:", State().lineCount);
  EmptyBuffer();
}

struct Field {
  int line = 0;
  int column = 0;
  int width = 0;
  int decimals = 0;
  char letter = ' ';
};

// Each call uses up a field, since FINDLC moves the search position past it. A letter of ' ' tells
// the fill routines that no field was left.
Field NextField() {
  Field f;
  FINDLC(f.line, f.column, f.width, f.decimals, f.letter);
  return f;
}

// Last used column of the last line: its last character that is neither
// blank nor NUL.
int LastUsedColumn() { return static_cast<int>(PaddedLength(Line(State().lineCount).view())); }

}  // namespace

// Does not check for room: callers make sure that fewer than kMaxLines lines are in use. The count
// goes up first because Line is numbered from 1.
void AddLine(std::string_view text) {
  MessageState& s = State();
  ++s.lineCount;
  Line(s.lineCount) = text;
}

}  // namespace msg

using namespace msg;

void MSGPUT(std::string_view TEXT) {
  MSGICK(1);
  ClearWhenFull("MSGPUT");
  // Trailing padding goes before the length test, so a short text in a long blank-filled field is
  // not split.
  std::string_view text = TEXT.substr(0, PaddedLength(TEXT));
  if (static_cast<int>(text.size()) <= kLineLength) {
    AddLine(text);
    return;
  }
  AddLine(std::string(text.substr(0, kFirstPiece)) + " &");
  text.remove_prefix(kFirstPiece);
  // The limit is 78, not 76, because the last piece needs no closing " &". A text of 200
  // characters gives pieces of 78, 76 and 46.
  while (static_cast<int>(text.size()) > kFirstPiece) {
    // When the buffer fills up in mid-text the rest is dropped, and the last line kept still ends
    // in " &".
    if (State().lineCount >= kMaxLines) return;
    AddLine("& " + std::string(text.substr(0, kMiddlePiece)) + " &");
    text.remove_prefix(kMiddlePiece);
  }
  if (State().lineCount >= kMaxLines) return;
  AddLine("& " + std::string(text));
}

void MSGCLR() { EmptyBuffer(); }

void FINDLC(int& LINE, int& COL, int& WIDTH, int& NDEC, char& LETTER) {
  MessageState& s = State();
  LINE = COL = WIDTH = NDEC = 0;
  LETTER = ' ';
  if (s.searchPosition <= 0) s.searchPosition = 1;
  // Only the lines of the current message are searched: the text of earlier
  // messages that stays behind them is no place for this message's values.
  const int limit = s.lineCount * kLineLength;
  int p = s.searchPosition;
  for (; p <= limit; ++p) {
    const char c = At(p);
    if (c == '$') break;
    if (IsFieldLetter(c)) {
      if (p == limit) {
        p = limit + 1;
        break;
      }
      // A letter opens a field only when "$" follows on the same line, so ordinary words with E, F
      // or G are passed over, and so is a letter in column 80.
      if ((p % kLineLength) != 0 && At(p + 1) == '$') break;
    }
  }
  if (p > limit) {
    // The position stays just behind the searched lines, so a line added later is searched from
    // its first column.
    s.searchPosition = p;
    ReportNoAbort("FINDLC", "$$ FIELD NOT FOUND, J=", p);
    return;
  }

  const int line_end = ((p - 1) / kLineLength + 1) * kLineLength;
  int w1 = 0;
  int q = p;
  if (At(p) == '$') {
    w1 = DollarRun(p);
    q = p + w1;
  }
  int width = w1;
  int decimals = 0;
  char letter = 'I';
  // "$$$.$$" gives w1 = 3 and w2 = 2, so width 6, 2 decimals and letter F; ".$$" gives width 3. A
  // full stop straight after a run belongs to the field: "$$$." is a real field of width 4 with no
  // decimals.
  if (q <= line_end && IsFieldLetter(At(q))) {
    const int w2 = q + 1 <= line_end ? DollarRun(q + 1) : 0;
    width = w1 + 1 + w2;
    decimals = w2;
    letter = At(q) == '.' ? 'F' : At(q);
  }
  LINE = (p - 1) / kLineLength + 1;
  COL = (p - 1) % kLineLength + 1;
  WIDTH = width;
  NDEC = decimals;
  LETTER = letter;
  s.searchPosition = p + width;
  const int after = p + width;
  // "$$.$$." ends up here: the second point comes after a complete real field. No "NO ABORT" call
  // goes before this report, so it is a fatal one.
  if (after <= line_end && IsFieldLetter(At(after))) MSGILL("FINDLC", "$$ FIELD MAY NOT END WITH . E F G", after);
}

void MSGCHR(std::string_view TEXT) {
  const Field f = NextField();
  if (f.letter == ' ') {
    MSGADD(1, TEXT);
    return;
  }
  const std::string_view text = PaddedTrim(TEXT);
  if (static_cast<int>(text.size()) > f.width) {
    FillField(f.line, f.column, f.width, '*');
    return;
  }
  std::string padded(text);
  // Filling up to the full width overwrites the "$" signs that the text does not reach. The
  // field's letter and decimals play no part for a text.
  padded.resize(static_cast<std::size_t>(f.width), ' ');
  WriteAt(f.line, f.column, padded);
}

void MSGINT(int32_t IVAL) {
  const Field f = NextField();
  if (f.letter == ' ') {
    MSGADI(1, IVAL);
    return;
  }
  std::string written;
  if (!WriteInteger(IVAL, f.width, written)) {
    FillField(f.line, f.column, f.width, '*');
    return;
  }
  WriteAt(f.line, f.column, written);
}

namespace {

void FillReal(double value, bool single) {
  const Field f = NextField();
  if (f.letter == ' ') {
    // Narrowing back to float loses nothing, as the value came from a float in MSGREA.
    if (single) MSGADR(1, static_cast<float>(value), "Pretty", 0);
    else MSGADP(1, value, "Pretty", 0);
    return;
  }
  std::string written;
  // An integer field cannot take a real: the write fails and shows "*".
  if (f.letter == 'I' || !WriteReal(value, single, f.letter, f.width, f.decimals, written)) {
    FillField(f.line, f.column, f.width, '*');
    return;
  }
  WriteAt(f.line, f.column, written);
}

}  // namespace

void MSGREA(float RVAL) { FillReal(RVAL, true); }
void MSGDBL(double DVAL) { FillReal(DVAL, false); }

void MSGADD(int NBLANK, std::string_view TEXT) {
  MSGICK(1);
  MessageState& s = State();
  int last = 0;
  // With an empty buffer the text gets a fresh line and last stays 0, so NBLANK 1 puts it in
  // column 2. This line is added even when TEXT turns out blank.
  if (s.lineCount == 0) AddLine("");
  else last = LastUsedColumn();
  const std::string_view text = PaddedTrim(TEXT);
  const int n = static_cast<int>(text.size());
  if (n == 0) return;

  const int start = std::max(NBLANK, 0) + last + 1;
  const int end = start + n - 1;
  // With 3 star columns the limit is column 75, which leaves room for the prefix MSGUSE puts in
  // front. The outer minimum keeps a negative nstars from pushing it past column 80.
  const int limit = std::min(kLineLength - 2 - s.nstars, kLineLength);
  auto write_here = [&](std::string_view part) {
    Chars<kLineLength>& l = Line(s.lineCount);
    for (int c = start; c <= kLineLength; ++c) l[static_cast<std::size_t>(c - 1)] = ' ';
    WriteAt(s.lineCount, start, part);
  };
  if (end <= limit) {
    write_here(text);
    return;
  }
  if (start > limit) {
    MSGPUT(text);
    return;
  }
  const int k = limit - start + 1;  // characters that fit, 1 or more
  int cut = 0;                      // characters written on this line
  // This index is in range because end > limit means the text is longer than k. With limit 75 and
  // start 71, k is 5: "ABC DEFG" has "D" there, so the search goes back to the blank and cut
  // becomes 4.
  if (text[static_cast<std::size_t>(k - 1)] == ' ') {
    cut = k;
  } else {
    for (int b = k - 1; b >= 1; --b) {
      if (text[static_cast<std::size_t>(b - 1)] == ' ') {
        cut = b;
        break;
      }
    }
  }
  // Without a blank to break at, the whole text moves to a new line, so that no word is cut here.
  if (cut == 0) {
    MSGPUT(text);
    return;
  }
  // This must come before MSGPUT, which changes the line count that write_here uses. If the buffer
  // is already full, MSGPUT empties it, and only the remainder is left in it.
  write_here(text.substr(0, static_cast<std::size_t>(cut)));
  MSGPUT(text.substr(static_cast<std::size_t>(cut)));
}

void MsgLine(std::initializer_list<std::string_view> texts) {
  bool first = true;
  for (std::string_view t : texts) {
    // The first text goes through MSGPUT even when blank, so a new message never runs on from a
    // line already in the buffer.
    if (first) {
      MSGPUT(t);
    } else {
      MSGADD(1, t);
    }
    first = false;
  }
}

void MsgSay(std::initializer_list<std::string_view> texts, int severity) {
  MsgLine(texts);
  MSGUSE(severity);
}

void MSGADI(int NBLANK, int32_t IVAL) {
  MSGICK(1);
  char text[32];
  std::snprintf(text, sizeof text, "%20d", IVAL);
  const std::string_view t(text);
  MSGADD(NBLANK, t.substr(t.find_first_not_of(' ')));
}

void MSGADR(int NBLANK, float RVAL, std::string_view FORM, int NDIG) {
  MSGICK(1);
  Chars<30> text;
  int used = 0;
  RTOCHR(RVAL, "Left", FORM, NDIG, text, 30, used);
  // The clamp keeps the length inside the 30 characters of text, whatever the conversion reports.
  MSGADD(NBLANK, text.view().substr(0, static_cast<std::size_t>(std::clamp(used, 0, 30))));
}

void MSGADP(int NBLANK, double DVAL, std::string_view FORM, int NDIG) {
  MSGICK(1);
  Chars<30> text;
  int used = 0;
  DTOCHR(DVAL, "Left", FORM, NDIG, text, 30, used);
  MSGADD(NBLANK, text.view().substr(0, static_cast<std::size_t>(std::clamp(used, 0, 30))));
}

void MSGOPR(int IOS) {
  ClearWhenFull("MSGOPR");
  Chars<kLineLength> text;
  IOSTXT(IOS, text);
  AddLine(text.view());
}

void MSGGET(std::span<char> TEXT, int& LEN) {
  MessageState& s = State();
  if (s.lineCount == 0) {
    PadInto(TEXT, "");
    LEN = -1;
    return;
  }
  const std::string_view first = Line(1).view();
  PadInto(TEXT, first);
  LEN = static_cast<int>(PaddedLength(first));
  for (int k = 1; k < s.lineCount; ++k) Line(k) = Line(k + 1).view();
  --s.lineCount;
  s.searchPosition = std::max(s.searchPosition - kLineLength, 1);
}

void MsgPut(const char* text) {
  // The null test must come first, since a string_view cannot be built from a null pointer.
  if (text == nullptr || *text == '\0') return;
  MSGPUT(text);
}

void MsgAddText(int nblank, const char* text) {
  // Returning here also keeps MSGADD from adding an empty line to an empty buffer.
  if (text == nullptr || *text == '\0') return;
  MSGADD(nblank, text);
}

void MsgAddInt(int nblank, int value) { MSGADI(nblank, value); }

}  // namespace korvel
