// Low-level print pages: line and page counting, page starts and headings,
// on a print unit or the screen's print window.
#include "foundation/print/pages.h"
#include "foundation/state/module_state.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

#include "foundation/messages/hooks.h"
#include "foundation/utility/dates.h"
#include "foundation/utility/options.h"
#include "foundation/utility/run.h"
#include "foundation/utility/units.h"
#include "foundation/utility/units.h"

namespace korvel {
namespace {

constexpr int kMainLines = 5;
constexpr int kSubLines = 5;
constexpr int kTableLines = 15;
constexpr int kHeadingColumns = 132;
constexpr int kTableColumns = 1310;
// One record: carriage-control blank, up to 1310 characters.
constexpr int kRecordColumns = kTableColumns + 1;

// The print-unit calls and the screen calls share this state: both advance the same line counter
// and use the same page length and table heading. line counts the lines already used on the page,
// so a page is full once line reaches nlpage. The start value 100000 is above the default length
// of 60 and equals the endless length, so the first line written starts a page in both cases.
struct PagesState {
  // Page format.
  int unit = 0;  // 0: not set up
  int nlpage = 60;
  int width = 132;
  int linefeeds = 1;
  int width_class = 1;
  bool clear = true;
  char formfeed = '\f';
  // Counters.
  int line = 100000;
  int page = 0;
  int subpage = 0;
  // Headings.
  int nmain = 0;
  int nsub = 0;
  int ntab = 0;
  // The heading buffers hold the texts with their labels in place; page starts write the date,
  // time and page numbers into the same buffers, over the values of the previous page.
  std::array<Chars<kHeadingColumns>, kMainLines> main{};
  std::array<Chars<kHeadingColumns>, kSubLines> sub{};
  std::array<Chars<kTableColumns>, kTableLines> tab{};
  // Scratch record, so that writing allocates nothing.
  std::array<char, kRecordColumns> record{};
};

using PagesStore = ModuleState<PagesState, Lifetime::Program, ResetLayer::Foundation>;
PagesState& State() { return PagesStore::Get(); }

int Total(const PagesState& s) { return s.nmain + s.nsub + s.ntab; }

// Unit 0 means that INIOPT has not run. ILLUSE does not return, so code after this check can rely
// on a unit being set.
void CheckUnit(std::string_view routine) {
  if (State().unit == 0) ILLUSE(routine, "IMPERMISSIBLE FORTRAN UNIT NO.", 0);
}

// Writes the record " " + TEXT on the unit.
void Put(std::string_view text) {
  PagesState& s = State();
  // The limit keeps the copy inside the record, whose first character is the carriage-control
  // blank. Nothing is counted here: the callers raise s.line themselves.
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(kTableColumns));
  s.record[0] = ' ';
  std::copy_n(text.data(), n, s.record.data() + 1);
  UnitWriteLine(s.unit, std::string_view(s.record.data(), n + 1));
}

void PutFormFeed() {
  // The page-start character stands alone in its record, without the leading blank of Put, so that
  // "1" lands in the carriage-control column. The record is not counted as a line.
  const char ff = State().formfeed;
  UnitWriteLine(State().unit, std::string_view(&ff, 1));
}

// Shows one screen line: trailing blanks cut, at least one character.
void Show(std::string_view text) {
  const std::size_t n = PaddedLength(text);
  AIPRTL(n == 0 ? std::string_view(" ") : text.substr(0, n));
}

// The first `limit` characters of `text` without trailing blanks.
std::string_view Cut(std::string_view text, int limit) {
  // A negative limit becomes 0 before the conversion to an unsigned size, where it would otherwise
  // turn into a huge length.
  return PaddedTrim(text.substr(0, std::min(text.size(), static_cast<std::size_t>(std::max(limit, 0)))));
}

// Writes VALUE right-aligned into columns first..last (from 1) of LINE;
// stars when it does not fit; nothing outside the line.
void PutNumber(std::span<char> line, int first, int last, int value) {
  if (first < 1 || last > static_cast<int>(line.size()) || first > last) return;
  char digits[16];
  const int n = std::snprintf(digits, sizeof digits, "%d", value);
  const int w = last - first + 1;
  // The field is blanked first because the buffer still holds the number of the previous page.
  for (int c = first; c <= last; ++c) line[static_cast<std::size_t>(c - 1)] = ' ';
  if (n > w) {
    for (int c = first; c <= last; ++c) line[static_cast<std::size_t>(c - 1)] = '*';
    return;
  }
  // Columns count from 1, so the last digit goes to index last - 1. For columns 126 to 131 the
  // one-digit page 7 goes to index 130, which is column 131.
  std::copy_n(digits, n, line.data() + (last - n));
}

// Writes TEXT from column FIRST (from 1) and drops what falls outside the line on either side. A
// column below 1 wraps to a huge unsigned index and is skipped, and the index comes back to 0
// where the text reaches column 1.
void PutText(std::span<char> line, int first, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t at = static_cast<std::size_t>(first - 1) + i;
    if (at < line.size()) line[at] = text[i];
  }
}

bool Fits(const PagesState& s, int count) { return count > 0 && s.line + count * s.linefeeds < s.nlpage; }

// Outside the wide class a line holds at most 131 characters, so that with the carriage-control
// blank the record stays within 132.
int TableLineLimit(const PagesState& s) { return s.width_class == 3 ? s.width : std::min(s.width, 131); }

void WriteTableHeadingLines() {
  PagesState& s = State();
  for (int k = 0; k < s.ntab; ++k) {
    Put(Cut(s.tab[static_cast<std::size_t>(k)].view(), TableLineLimit(s)));
    ++s.line;
  }
}

void ShowTableHeadingLines(int limit) {
  PagesState& s = State();
  for (int k = 0; k < s.ntab; ++k) {
    Show(s.tab[static_cast<std::size_t>(k)].view().substr(0, static_cast<std::size_t>(std::min(limit, kTableColumns))));
    ++s.line;
  }
}

// Puts date and time into main-heading line 1 for a new page.
void StampDateTime(bool narrowLayout) {
  PagesState& s = State();
  Chars<11> date;
  Chars<8> time;
  DATTXT(date);
  TIMTXT(time);
  std::span<char> line = s.main[0].span();
  if (narrowLayout) {
    // In both layouts the stamp stays left of the heading text: columns 1 to 17 here with the text
    // from 19, and columns 7 to 32 below, after the labels of MAIHDG, with the text from 36.
    PutText(line, 1, date.view());
    PutText(line, 13, time.view().substr(0, 5));
  } else {
    PutText(line, 7, date.view());
    PutText(line, 25, time.view());
  }
}

// Page start of CHGPAG (used by WRLINE and CHGLIN).
void StartPlainPage() {
  PagesState& s = State();
  // The counter restarts before the headings are written, so it ends at exactly the number of
  // heading lines. CHGLIN relies on this when it moves to a line just below the headings. Unlike
  // NEWPAG, no blank line follows a block and the table heading is always written.
  s.line = 0;
  PutFormFeed();
  const int limit = std::min(s.width, 131);
  if (s.nmain > 0) {
    ++s.page;
    StampDateTime(false);
    PutNumber(s.main[0].span(), s.width - 6, s.width - 1, s.page);
    for (int k = 0; k < s.nmain; ++k) {
      Put(s.main[static_cast<std::size_t>(k)].view().substr(0, static_cast<std::size_t>(limit)));
      ++s.line;
    }
  }
  if (s.nsub > 0) {
    ++s.subpage;
    PutNumber(s.sub[static_cast<std::size_t>(s.nsub - 1)].span(), s.width - 6, s.width - 1, s.subpage);
    for (int k = 0; k < s.nsub; ++k) {
      Put(s.sub[static_cast<std::size_t>(k)].view().substr(0, static_cast<std::size_t>(limit)));
      ++s.line;
    }
  }
  for (int k = 0; k < s.ntab; ++k) {
    Put(s.tab[static_cast<std::size_t>(k)].view().substr(0, static_cast<std::size_t>(limit)));
    ++s.line;
  }
}

// Checks a new heading total against the page length.
void CheckTotal(std::string_view routine, int total) {
  // Equality is refused too, so at least one line of the page remains below the headings.
  if (total >= State().nlpage) ILLUSE(routine, "PAGE SIZE LESS THAN HEADING SIZE", total);
}

void WriteWithPageControl(std::string_view text) {
  PagesState& s = State();
  const int length = static_cast<int>(text.size());
  if (length > s.width) {
    // Room is made for all five warning lines first, so that they stay together on one page. The
    // text line itself is checked again below and may still go to the next page.
    CHGPAG(5);
    char warning[64];
    std::snprintf(warning, sizeof warning, " NEXT LINE HAS %4d CHARACTERS - TRUNCATED TO%4d", length, s.width);
    Put("");
    Put("");
    Put("");
    Put("  ***WARNING*** FROM PRINT MODULE. ");
    Put(warning);
    s.line += 5;
  }
  if (s.line >= s.nlpage) CHGPAG(0);
  ++s.line;
  const int limit = s.width_class == 3 ? s.width : std::min(s.width, 131);
  Put(text.substr(0, static_cast<std::size_t>(std::min(length, limit))));
  for (int k = 1; k < s.linefeeds; ++k) {
    Put("");
    ++s.line;
  }
}

void ShowWithPageControl(std::string_view text) {
  PagesState& s = State();
  const int length = static_cast<int>(text.size());
  if (length > s.width) {
    CHGSCR(5);
    s.line += 5;
    Show("** Print WARNING: Next line truncated");
  }
  if (s.line >= s.nlpage) CHGSCR(0);
  ++s.line;
  Show(text.substr(0, static_cast<std::size_t>(std::min(length, s.width))));
  for (int k = 1; k < s.linefeeds; ++k) {
    Show(" ");
    ++s.line;
  }
}

void Blank(std::span<char> text) { std::fill(text.begin(), text.end(), ' '); }

}  // namespace

void INIOPT() {
  // A state made by this call is the initial one already: its headings are
  // not made a second time to be copied over it.
  const bool made = !PagesStore::Built();
  PagesState& s = State();
  if (!made) s = PagesState{};
  // Setting the unit is what marks the module as set up; until then CheckUnit refuses the calls
  // that use it.
  s.unit = kStandardOutputUnit;
  int status = 0;
  std::int32_t pageSize = 0;
  CLOINT("PRINT-PAGESIZE", pageSize, status);
  // This length is not checked against the headings, which are empty at this point.
  if (status == 0) s.nlpage = pageSize < 1 ? 100000 : pageSize;
  Chars<20> formfeed;
  CLOTXT("PRINT-FORMFEED", formfeed, status);
  if (status == 0 || status == -4) {
    std::string value(formfeed.trimmed());
    // The option is compared in upper case, so "fortran" works as well. Any other value leaves the
    // form feed as the page start.
    for (char& c : value) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (value == "FORTRAN") s.formfeed = '1';
    if (value == "ASCII") s.formfeed = '\f';
  }
}

void INIUNI(int UNIT) {
  CheckUnit("INIUNI");
  if (UNIT < 1 || UNIT > 99) ILLUSE("INIUNI", "IMPERMISSIBLE FORTRAN UNIT NO.", UNIT);
  State().unit = UNIT;
}

// All checks come before the first assignment. The width class must be set beforehand, as a WIDTH
// of 133 or more is accepted only in class 3.
void INIPAG(int NLPAGE, int WIDTH, int LINFED, bool CLEAR) {
  CheckUnit("INIPAG");
  PagesState& s = State();
  if (s.width_class < 1 || s.width_class > 3) s.width_class = 2;
  if (NLPAGE <= Total(s)) ILLUSE("INIPAG", "PAGE SIZE LESS THAN HEADING SIZE", NLPAGE);
  if (WIDTH >= 133 && s.width_class != 3) ILLUSE("INIPAG", "TOO MANY CHARACTERS PER LINE", WIDTH);
  if (WIDTH < 1 || WIDTH > kTableColumns) ILLUSE("INIPAG", "TOO MANY CHARACTERS PER LINE", WIDTH);
  // At least one line stays free beside a text line's feeds. With 8 heading lines and a page of
  // 60, LINFED may be 1 to 51; a page of 9 passes the first check but leaves no permissible
  // LINFED, so 10 is the real minimum.
  if (LINFED < 1 || LINFED > NLPAGE - Total(s) - 1) ILLUSE("INIPAG", "IMPERMISSIBLE NO. OF LINFEEDS", LINFED);
  s.nlpage = NLPAGE;
  s.width = WIDTH;
  s.linefeeds = LINFED;
  s.clear = CLEAR;
}

void SetPrintWidthClass(int widthClass) { State().width_class = widthClass; }

int PrintHeadingWidth() {
  const PagesState& s = State();
  // The heading buffers are 132 columns wide, so in the wide class the page number is placed for a
  // width of 131, not for the line width.
  return s.width_class == 3 ? 131 : s.width;
}

void MAIHDG(std::span<const std::string_view> LINES, int COUNT, bool RESET) {
  CheckUnit("MAIHDG");
  PagesState& s = State();
  // All lines are emptied, not just the COUNT in use, so that no old text, label or number stays
  // behind.
  for (auto& line : s.main) line = "";
  if (COUNT > kMainLines) ILLUSE("MAIHDG", "TOO MANY LINES IN MAIN HEADING", COUNT);
  const int count = std::max(COUNT, 0);
  // The new count is checked together with the other two blocks as they stand, before it is
  // stored.
  CheckTotal("MAIHDG", count + s.nsub + s.ntab);
  s.nmain = count;
  if (RESET) s.page = 0;
  // A COUNT of 0 removes the heading, after RESET has taken effect.
  if (count == 0) return;
  const int w = PrintHeadingWidth();
  for (int k = 0; k < count; ++k) {
    const std::string_view text =
        static_cast<std::size_t>(k) < LINES.size() ? PaddedTrim(LINES[static_cast<std::size_t>(k)]) : "";
    std::span<char> line = s.main[static_cast<std::size_t>(k)].span();
    // The narrow layout depends on the width 79, not on the width class. Its 48 characters fill
    // columns 19 to 66 and "PAGE: " starts at column 68. At width 132 the 82 characters from
    // column 36 end at 117, before "PAGE: " at 121.
    if (w == 79) {
      if (text.size() > 48) ILLUSE("MAIHDG", "MAIN HEADING LINE TOO LONG", static_cast<int>(text.size()));
      PutText(line, 19, text);
    } else {
      if (static_cast<int>(text.size()) > w - 50) {
        ILLUSE("MAIHDG", "MAIN HEADING LINE TOO LONG", static_cast<int>(text.size()));
      }
      PutText(line, 36, text);
    }
  }
  if (w != 79) {
    PutText(s.main[0].span(), 1, "DATE: ");
    PutText(s.main[0].span(), 19, "TIME: ");
  }
  PutText(s.main[0].span(), w - 11, "PAGE: ");
}

void SUBHDG(std::span<const std::string_view> LINES, int COUNT, bool RESET) {
  CheckUnit("SUBHDG");
  PagesState& s = State();
  for (auto& line : s.sub) line = "";
  if (COUNT > kSubLines) ILLUSE("SUBHDG", "TOO MANY LINES IN SUB HEADING", COUNT);
  const int count = std::max(COUNT, 0);
  CheckTotal("SUBHDG", s.nmain + count + s.ntab);
  s.nsub = count;
  if (RESET) s.subpage = 0;
  if (count == 0) return;
  const int w = PrintHeadingWidth();
  // The limits keep the text clear of the "SUB PAGE: " label: at width 79 it ends at column 62
  // with the label at 64, at width 132 it ends at 113 with the label at 117.
  const int limit = w == 79 ? 44 : w - 54;
  const int first = w == 79 ? 19 : 36;
  for (int k = 0; k < count; ++k) {
    const std::string_view text =
        static_cast<std::size_t>(k) < LINES.size() ? PaddedTrim(LINES[static_cast<std::size_t>(k)]) : "";
    if (static_cast<int>(text.size()) > limit) {
      ILLUSE("SUBHDG", "SUB HEADING LINE IS TOO LONG", static_cast<int>(text.size()));
    }
    PutText(s.sub[static_cast<std::size_t>(k)].span(), first, text);
  }
  PutText(s.sub[static_cast<std::size_t>(count - 1)].span(), w - 15, "SUB PAGE: ");
}

void TABHDG(std::span<const std::string_view> LINES, int COUNT) {
  CheckUnit("TABHDG");
  PagesState& s = State();
  for (auto& line : s.tab) line = "";
  if (COUNT > kTableLines) ILLUSE("TABHDG", "TOO MANY LINES IN TABLE HEADING", COUNT);
  const int count = std::max(COUNT, 0);
  CheckTotal("TABHDG", s.nmain + s.nsub + count);
  for (int k = 0; k < count; ++k) {
    const std::string_view text =
        static_cast<std::size_t>(k) < LINES.size() ? PaddedTrim(LINES[static_cast<std::size_t>(k)]) : "";
    if (static_cast<int>(text.size()) > s.width) {
      ILLUSE("TABHDG", "TABLE HEADING LINE TOO LONG", static_cast<int>(text.size()));
    }
    s.tab[static_cast<std::size_t>(k)] = text;
  }
  s.ntab = count;
}

void NEWPAG(int COUNT, int MODE) {
  CheckUnit("NEWPAG");
  PagesState& s = State();
  // COUNT is used as given. The lines of a table heading written in place are not added to it, so
  // a caller that needs them on the page must include them.
  if (Fits(s, COUNT)) {
    if (MODE == 2) WriteTableHeadingLines();
    return;
  }
  s.line = 0;
  PutFormFeed();
  const int w = PrintHeadingWidth();
  const int limit = std::min(w, 131);
  if (s.nmain > 0) {
    ++s.page;
    StampDateTime(w == 79);
    PutNumber(s.main[0].span(), w - 6, w - 1, s.page);
    for (int k = 0; k < s.nmain; ++k) {
      Put(Cut(s.main[static_cast<std::size_t>(k)].view(), limit));
      ++s.line;
    }
    Put("");
    ++s.line;
  }
  if (s.nsub > 0) {
    ++s.subpage;
    PutNumber(s.sub[static_cast<std::size_t>(s.nsub - 1)].span(), w - 6, w - 1, s.subpage);
    for (int k = 0; k < s.nsub; ++k) {
      Put(Cut(s.sub[static_cast<std::size_t>(k)].view(), limit));
      ++s.line;
    }
    Put("");
    ++s.line;
  }
  // MODE 0 leaves the table heading out of the new page.
  if (MODE >= 1) WriteTableHeadingLines();
}

void CHGPAG(int COUNT) {
  CheckUnit("CHGPAG");
  if (Fits(State(), COUNT)) return;
  StartPlainPage();
}

void WRLINE(std::string_view TEXT) {
  CheckUnit("WRLINE");
  WriteWithPageControl(TEXT);
}

void WRLINE(std::span<char> TEXT) {
  WRLINE(std::string_view(TEXT.data(), TEXT.size()));
  // Blanking comes after the write, since the view passed on points into the same characters.
  if (State().clear) Blank(TEXT);
}

// The string is blanked in place and keeps its length.
void WRLINE(std::string& TEXT) { WRLINE(std::span<char>(TEXT.data(), TEXT.size())); }

void CHGLIN(int COUNT) {
  CheckUnit("CHGLIN");
  PagesState& s = State();
  if (COUNT > 0) {
    for (int k = 0; k < COUNT; ++k) {
      // The check is made for each blank line, so a long run continues below the headings of the
      // next page. The line feed setting does not apply here.
      if (s.line >= s.nlpage) CHGPAG(0);
      Put("");
      ++s.line;
    }
    return;
  }
  if (COUNT == 0) return;
  const int target = -COUNT;
  if (target > s.nlpage) ILLUSE("CHGLIN", "LINE NUMBER EXCEEDS NLPAGE", target);
  // Lines up to the heading total are taken on every page, so a new page could not reach such a
  // target.
  if (target <= Total(s)) ILLUSE("CHGLIN", "LINE NUMBER WITHIN HEADING", target);
  if (s.line >= target) CHGPAG(0);
  while (s.line < target - 1) {
    Put("");
    ++s.line;
  }
}

void WRSCR(std::string_view TEXT) {
  CheckUnit("WRSCR");
  ShowWithPageControl(TEXT);
}

void WRSCR(std::span<char> TEXT) {
  WRSCR(std::string_view(TEXT.data(), TEXT.size()));
  if (State().clear) Blank(TEXT);
}

void NEWSCR(int COUNT, int MODE) {
  CheckUnit("NEWSCR");
  PagesState& s = State();
  if (Fits(s, COUNT)) {
    if (MODE == 2) ShowTableHeadingLines(s.width);
    return;
  }
  // A screen page start only restarts the line count: no form feed is sent, and the main and sub
  // headings and their page numbers are left alone.
  s.line = 0;
  if (MODE >= 1) ShowTableHeadingLines(s.width);
}

void CHGSCR(int COUNT) {
  CheckUnit("CHGSCR");
  PagesState& s = State();
  if (Fits(s, COUNT)) return;
  s.line = 0;
  ShowTableHeadingLines(kHeadingColumns);
}

int GETNLP() { return State().nlpage; }
// The value is not checked. One at or above the page length makes the next written line start a
// new page.
void SetPrintLine(int line) { State().line = line; }
int GETLIN() { return State().line; }

void VERSION_8(std::span<char> name, std::span<char> description, std::span<char> version, std::span<char> update,
               std::span<char> notes, std::span<char> date) {
  PadInto(name, "ZEPHAS");
  PadInto(description, "VANTO low-level print module");
  PadInto(version, "5.3-04");
  PadInto(update, " ");
  PadInto(notes, " ");
  PadInto(date, "13-APR-2011");
}

void ILLUSE(std::string_view ROUTINE, std::string_view REASON, int VALUE) {
  // Free-format lines on standard output, each after the blank of
  // list-directed output.
  const int out = kStandardOutputUnit;
  // The report goes straight to standard output and not through WRLINE, whose unit check would
  // call ILLUSE again when the module is not set up.
  UnitWriteLine(out, " ***** ILLEGAL USE OF \"ZEPHAS\" MODULE *****");
  UnitWriteLine(out, "       SUBROUTINE: " + std::string(PaddedTrim(ROUTINE)));
  char value[16];
  std::snprintf(value, sizeof value, "%d", VALUE);
  UnitWriteLine(out, "      " + std::string(PaddedTrim(REASON)) + " " + value);
  WINDUP();
  WALK();
  // This call must not return: ILLUSE is declared noreturn, and the checks in this module go on as
  // if the bad value could not get past them.
  PRGEXI(1);
}

void ResetPrintPagesState() { ModuleState<PagesState, Lifetime::Program, ResetLayer::Foundation>::Reset(); }

bool PrintPagesReady() { return State().unit != 0; }

}  // namespace korvel
