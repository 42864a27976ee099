// Numbered error reports of the database library.
//
// Every routine of the library reports a failure by setting its status to a
// negative error number and calling QBERRT with its routine name and integer
// parameters. Information and description errors are issued and the caller
// goes on; the fatal kinds write a full dump, save and close every database
// file and end the program with code 1.
//
// Two-way with the dump (dump.h): a fatal report writes a full dump, whose
// lines name I/O statuses with QBIIOS. The database files (dbfile.h),
// which a fatal report closes, do not call back.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// --- reporting ---------------------------------------------------------------

// Issues the report of error IERR (-1 to -110; any number without a text is
// reported as "Illegal error number = $$$$", a fatal internal error) in the
// name of the 6-character routine name. PARAMS fill the "$" fields in order;
// TEXT is the file name or unit text of the file errors and the name of the
// errors -35 and -54. NDIM is the declared size of the caller's parameter
// array and is not used. Returns only for the non-fatal kinds.
void QBERRT(int IERR, std::string_view routine, int NDIM, std::span<const int32_t> PARAMS, std::string_view TEXT);

// Issues NLINE lines, each as its own message of severity 0. With the fatal
// flag: saves and closes every database file, prints the walkback, shows
// "FATAL SYSTEM ERROR FROM QBERRO" and ends the program with code 1; a fatal
// report met during that work ends the program at once after
// "%QB--------FATAL: Recursive CALL QBERRO".
void QBERRO(bool fatal, int NLINE, std::span<const std::string> lines);

// Fills the NPAR "$" fields of the first NLINE lines with the parameters,
// right-justified ("*" fill when a value does not fit).
void QBIFLP(std::span<std::string> lines, int NLINE, int NPAR, std::span<const int32_t> PARAMS);

// Writes the text of I/O status IOS into DEST (blank-padded).
void QBIIOS(int IOS, std::span<char> DEST);

// Prints the walkback heading.
void QBIWLK();

// --- composing (for tests and the dump) ---------------------------------------

enum class QbErrorKind { kInformation, kTableDescription, kFieldDescription, kFatalProgramming, kFatalInternal };

struct QbErrorReport {
  QbErrorKind kind;
  std::vector<std::string> lines;  // 79 characters each
};

// The lines QBERRT would issue, without issuing them.
QbErrorReport QbComposeError(int IERR, std::string_view routine, std::span<const int32_t> PARAMS,
                             std::string_view TEXT);
bool QbIsFatal(QbErrorKind kind);

// --- hooks ---------------------------------------------------------------------

// Where the report lines go: one call per line (79 characters, trailing
// blanks included) with its message severity. The default issues each line
// as its own message through the message module (MSGPUT, MSGUSE).
using QbMessageSink = void (*)(std::string_view line, int severity);
void QbSetMessageSink(QbMessageSink sink);  // nullptr restores the default

// The error box of the fatal stop: the default shows the system's message
// box (kind 102); tests install their own.
using QbMessageBox = void (*)(std::string_view text);
void QbSetMessageBox(QbMessageBox box);  // nullptr restores the default

// Reset of the recursion guard of the fatal stop (tests only).
void QbResetErrors();

}  // namespace korvel
