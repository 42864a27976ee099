// The low-level print module ZEPHAS: lines written to a print unit or to the
// screen's print window with line and page counting, page starts with a form
// feed and up to three heading blocks (main heading with date, time and page
// number; sub heading with a sub-page number; table heading).
//
// Every record on a print unit is a formatted line whose first character is
// a blank (the carriage-control column), followed by the text; a page start is
// a record holding only the form-feed character ("1" with the print option
// PRINT-FORMFEED=FORTRAN). Screen lines go through the print sink (AIPRTL).
//
// There is one state for the whole process; switching the unit keeps the
// counters. There are no status results: every misuse is a usage report that
// winds the program up and ends it with exit code 1.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "foundation/text/chars.h"

namespace korvel {

// ---- set-up -----------------------------------------------------------------

// Initial values (unit 6, 60 lines a page, 132 columns, one line feed a line,
// current line 100000 so that the first line starts a page, page numbers 0, no
// headings, clearing on) and the print options: /PRINT-PAGESIZE=n sets the page
// length (below 1: endless pages, 100000); PRINT-FORMFEED "FORTRAN" writes "1"
// as the page start, "ASCII" the form feed.
void INIOPT();

// Selects the unit (1 to 99) written to from now on.
void INIUNI(int UNIT);

// Page format: lines a page (headings included), characters a line (133 or
// more only in the wide width class), line feeds a written line, and whether a
// text passed to WRLINE/WRSCR is blanked after it was written.
void INIPAG(int NLPAGE, int WIDTH, int LINFED, bool CLEAR);

// Width class of headings and lines: 1 normal, 2 narrow, 3 wide (other values
// count as 2 when the page format is next set). Set by the table print module.
void SetPrintWidthClass(int widthClass);

// ---- headings ---------------------------------------------------------------

// Main heading of COUNT lines (at most 5). With heading width 79 each text may
// hold 48 characters (columns 19-66); otherwise W - 50 characters from column
// 36, and line 1 gets "DATE: " and "TIME: ". Line 1 gets "PAGE: ". RESET
// restarts the page numbers.
void MAIHDG(std::span<const std::string_view> LINES, int COUNT, bool RESET);
// Sub heading of COUNT lines (at most 5): 44 characters from column 19 at
// width 79, else W - 54 from column 36; the last line gets "SUB PAGE: ".
void SUBHDG(std::span<const std::string_view> LINES, int COUNT, bool RESET);
// Table heading of COUNT lines (at most 15), each no longer than the line width.
void TABHDG(std::span<const std::string_view> LINES, int COUNT);

// ---- print unit -------------------------------------------------------------

// Writes one line with its own page control; a text longer than the line
// width is truncated after five warning lines. With clearing on, TEXT is
// blanked afterwards (a constant text is never blanked).
void WRLINE(std::span<char> TEXT);
void WRLINE(std::string_view TEXT);
void WRLINE(std::string& TEXT);
template <std::size_t N>
void WRLINE(Chars<N>& TEXT) {
  WRLINE(TEXT.span());
}

// COUNT above 0: writes COUNT blank lines (new pages as needed). Below 0:
// moves to line |COUNT| of the page (a new page when already at or past it).
void CHGLIN(int COUNT);
// Starts a new page when COUNT lines no longer fit (always for COUNT 0).
void CHGPAG(int COUNT);
// Page control of the table print module: a new page with main, sub and (for
// MODE at least 1) table heading unless COUNT lines still fit; when they fit
// and MODE is 2, the table heading is written in place.
void NEWPAG(int COUNT, int MODE);

// ---- screen -----------------------------------------------------------------

void WRSCR(std::span<char> TEXT);
void WRSCR(std::string_view TEXT);
// Screen page control: as NEWPAG without main and sub heading.
void NEWSCR(int COUNT, int MODE);
// A new screen page (with the table heading) when COUNT lines do not fit.
void CHGSCR(int COUNT);

// ---- queries ----------------------------------------------------------------

int GETNLP();
// Sets the current line (0: a fresh page) without writing anything.
void SetPrintLine(int line);
int GETLIN();
// Width used for headings and page starts: 131 in the wide class, else the
// line width.
int PrintHeadingWidth();

// The module's identification texts.
void VERSION_8(std::span<char> name, std::span<char> description, std::span<char> version, std::span<char> update,
               std::span<char> notes, std::span<char> date);

// Usage report: writes the report on standard output, winds the program up,
// writes the walkback and ends the process with exit code 1.
[[noreturn]] void ILLUSE(std::string_view ROUTINE, std::string_view REASON, int VALUE);

// ---- tests ------------------------------------------------------------------

// Back to the state at program start (not set up: unit 0).
void ResetPrintPagesState();
// True once INIOPT has run.
bool PrintPagesReady();

}  // namespace korvel
