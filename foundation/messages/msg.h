// The message module TIDMEL: messages of up to 24 lines composed in a buffer,
// with "$" placeholder fields filled after the line is written, issued with a
// severity to the interface's message sink (hooks.h) and copied to the
// message log; the status record; the usage-error report of the foundation
// layer and the fatal stop.
//
// Usual pattern: MSGPUT with a line holding fields, one fill call per field
// in order (MSGCHR, MSGINT, MSGREA, MSGDBL), then MSGUSE with a severity.
//
// Field syntax: a run of "$" is an integer field of that width. A ".", "F",
// "E" or "G" after the run, followed by a further run of "$", makes a real
// field whose width includes that character and whose decimals are the
// length of the second run ("." and "F" fixed point, "E" exponent form with
// one digit before the point, "G" general). A field may also begin with that
// character. A value too wide for its field fills the field with "*".
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

namespace korvel {

// ---- Set-up and settings -------------------------------------------------

// Sets the module up: log unit LUN (0 or less: no log), NSTARS star columns
// in front of issued lines, highest severity MSTARU (at most 10; NSTARS at
// least MSTARU). Out-of-range values are corrected, in the arguments too,
// after a non-fatal usage report. Empties the buffer, resets the level
// counters, the default severity (0) and the thresholds (IERR 4, IWAR 2).
void TIDMEL(int LUN, int& NSTARS, int& MSTARU);

// Sets the default severity used for ISEV -1 and 99; a value outside 0 to
// MSTARU is clipped into that range after a non-fatal usage report.
void MSGDSU(int LSTARU);

// Sets the lowest severities shown as an error (IERR) and as a warning
// (IWAR). A call with IWAR not below IERR is reported and ignored.
void MSGSEV(int IERR, int IWAR);

// The module's identification texts.
void VERSION_9(std::span<char> name, std::span<char> description, std::span<char> version, std::span<char> update,
               std::span<char> notes, std::span<char> date);

// ---- Composing ----------------------------------------------------------

// Starts a new line with TEXT. A text longer than 80 characters is split
// into continuation lines marked " &" and "& ". A 25th line first empties the
// buffer (non-fatal usage report). Lines beyond the 24th are dropped.
void MSGPUT(std::string_view TEXT);

// Fill the next field: a text (left-justified), an integer (right-justified,
// Iw), a single or double value (Fw.d, 1PEw.d or Gw.d from the field). With
// no field left the value is appended to the last line after one blank, after
// a non-fatal usage report.
void MSGCHR(std::string_view TEXT);
void MSGINT(int32_t IVAL);
void MSGREA(float RVAL);
void MSGDBL(double DVAL);

// Appends TEXT to the last line after NBLANK blanks, wrapping at a blank onto
// a new line when the line would pass column 78 - NSTARS.
void MSGADD(int NBLANK, std::string_view TEXT);
// Appends an integer as left-justified digits.
void MSGADI(int NBLANK, int32_t IVAL);
// Appends a real converted with the format FORM (a format text such as
// "(F7.3)" or the word "Pretty") and NDIG significant digits.
void MSGADR(int NBLANK, float RVAL, std::string_view FORM, int NDIG);
void MSGADP(int NBLANK, double DVAL, std::string_view FORM, int NDIG);

// Adds a line with the text of the I/O status IOS.
void MSGOPR(int IOS);

// Takes the first line out of the buffer into TEXT; LEN receives its
// significant length, or -1 (and a blank TEXT) when the buffer is empty.
void MSGGET(std::span<char> TEXT, int& LEN);

// Empties the buffer (the line texts are not blanked).
void MSGCLR();

// Finds the next field from the search position: its line and first column
// (1-based), width, decimals and letter ("I", "F", "E", "G"; blank when none
// is left, after a non-fatal usage report). The search covers the lines of
// the current message.
void FINDLC(int& LINE, int& COL, int& WIDTH, int& NDEC, char& LETTER);

// Interface entries (NUL-terminated texts; null or empty texts do nothing).
void MsgPut(const char* text);
void MsgAddText(int nblank, const char* text);
void MsgAddInt(int nblank, int value);

// ---- Issuing -----------------------------------------------------------

// Issues the current message and empties the buffer. ISEV: 0 to MSTARU
// (higher lowered to it); -1 the default severity; 100 + severity with a
// message box; 99 the default severity with a box; -100 a question. Each line
// goes to the message sink with its star prefix (KIND -1), then the closing
// kind: 0 information (below IWAR), 1 warning (below IERR), 2 error, 110
// question, plus 100 for a box. A message of a suppressed level is dropped.
void MSGUSE(int ISEV);

// One message of TEXTS: the first text starts it, each further text follows
// after one blank (wrapped as MSGADD wraps). MsgLine leaves it in the
// buffer; MsgSay issues it with SEVERITY.
void MsgLine(std::initializer_list<std::string_view> texts);
void MsgSay(std::initializer_list<std::string_view> texts, int severity);

// Level suppression: "OFF" raises the counters of severities 0 to LEVEL,
// "ON" lowers them again (an unbalanced "ON" is reported), "RESET" clears
// them. Any other option is a fatal usage error. Severities and levels
// beyond 9 count as 9.
void MSGLVL(std::string_view OPTION, int LEVEL);

// Writes a shown message (lines separated by line feeds) to the log unit, one
// record per line, each after one blank.
void MSGLOG(std::string_view TEXT);

// ---- Status record -----------------------------------------------------

// Records a status: the routine where it arose, the routine that set it, a
// code and a severity (0 OK, 1 WARNING, 2 ERROR). With the trace on, a trace
// line is put into the buffer first.
void MSGSTS(std::string_view IN, std::string_view SETBY, int CODE, int SEV);
// Resets the status: code 0, severity 0, both names blank.
void MSGSTR();
void MSGSTG(int& CODE, int& SEV);
void MSGSTN(std::span<char> IN, std::span<char> SETBY);
// True when the status severity is 2 (ERROR).
bool MSGSTE();
// Issues the buffered message with a severity derived from the status and
// MODE (the lowest status severity that still gets a box: 0 all, 1 warnings
// and errors, 2 errors, 3 none; -1 discards), then resets the status.
void MSGSTU(int MODE);
// With the trace on, adds a line "TRACE:" with TEXT, SETBY and IN.
void MSGTRC(std::string_view IN, std::string_view SETBY, std::string_view TEXT);
// Option "S" (either case) is the trace switch; other letters are ignored.
void MSGOPT(std::string_view LETTER, int VALUE);
void MSGOPQ(std::string_view LETTER, int& VALUE);

// Interface entries of the status record (a null text counts as one blank).
void MsgStatusSet(const char* in, const char* setBy, int code, int severity);
void MsgTrace(const char* in, const char* setBy, const char* text);
void MsgStatusUse(int mode);
int MsgStatusSeverity();
int MsgStatusCode();
int MsgStatusIsBad();
int MsgStatusIsError();

// ---- Usage errors and the fatal stop -----------------------------------

// Usage-error report of the foundation layer, written on the program's output
// unit with the buffer's contents. ROUTINE "NO ABORT" makes the next report
// non-fatal; a report that was not so announced winds the program up
// (WINDUP), writes the walkback and ends the process with code 1.
void MSGILL(std::string_view ROUTINE, std::string_view TEXT, int VALUE);

// Initialisation check: FLAG 0 marks the module initialised; any other FLAG
// makes a usage report when the module has not been set up.
void MSGICK(int FLAG);

// Fatal stop for an impossible state found in ROUTINE: shows the buffered
// message as an error (kind 102) under a "SYSTEM ERROR" line, winds the
// program up, writes the walkback and ends the process with code 1.
[[noreturn]] void MSGSYS(std::string_view ROUTINE);

// ---- Tests ---------------------------------------------------------------

// Puts the module back into its state at program start (not set up).
void ResetMessagesState();

}  // namespace korvel
