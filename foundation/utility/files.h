// Files on numbered units: the utility module's routines over the unit layer
// (units.h) with which the computational code opens, closes, renames and
// backs up its files, moves direct-access records, and names I/O statuses.
//
// A full file name is directory, name and extension, each without trailing
// blanks, joined into at most 255 characters. Keywords are compared whole
// after trailing blanks are removed, in either letter case. Every failure
// comes back as a status; nothing here stops the program.
//
// I/O status: 0 success, -1 end of file, positive numbers named by IOSTXT;
// RWDAF gives -3 for a record that does not exist and -999 for a bad operation.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// ---- open and close ----

// Opens the file directory + name + extension on `unit` as a sequential file.
// Status keywords: "OLD" (must exist), "READ" (must exist, read-only),
// "APPEND" (must exist, positioned at the end), "NEW" and "PRINT" (an
// existing file is first renamed to the name with ".bak" appended, replacing
// an older backup; then a new file), "SCRATCH" (an unnamed file removed at
// close; directory, name and extension are ignored), "UNKNOWN" (opened or
// created). Form keywords: "FORMATTED", "UNFORMATTED", "IEEE-UNFORMATTED"
// (taken as "UNFORMATTED"), each optionally followed by "=" and a record
// length of up to four digits ("UNFORMATTED=512"). `status` receives the
// open's I/O status; 45 for a status or form keyword outside these.
void OPNFIL(std::int32_t unit, std::string_view directory, std::string_view name, std::string_view extension,
            std::string_view statusKeyword, std::string_view formKeyword, int& status);

// OPNFIL with form "FORMATTED" and "PRINT" in place of the status "NEW".
void OPNPRT(std::int32_t unit, std::string_view directory, std::string_view name, std::string_view extension,
            std::string_view statusKeyword, int& status);

// OPNFIL with "READ" in place of the status "OLD".
void OPNOLD(std::int32_t unit, std::string_view directory, std::string_view name, std::string_view extension,
            std::string_view statusKeyword, std::string_view formKeyword, int& status);

// Close the unit, keeping the file; `status` is the close's I/O status.
void CLSUNI(std::int32_t unit, int& status);
void CLSFIL(std::int32_t unit, int& status);

// ---- direct-access files ----

// Opens directory + name + extension for direct access with records of
// `wordsPerRecord` 4-byte words (form "UNFORMATTED"; with "FORMATTED" the
// record length is `wordsPerRecord` characters). Status keywords: "SCRATCH"
// (an unnamed file), "NEW" (backup as in OPNFIL, then a new file), "OLD",
// "UNKNOWN", "REPLACE". The file is not rewound. `status` is the open's I/O
// status (45 for a bad keyword or a record length below 1).
void OPNDAF(std::int32_t unit, std::string_view directory, std::string_view name, std::string_view extension,
            std::int32_t wordsPerRecord, std::string_view statusKeyword, std::string_view formKeyword, int& status);

// Moves one direct-access record. "W" writes buffer[0 .. numberOfWords) as
// record `recordNumber` (from 1; a count below 1 writes nothing); "R" reads
// the record's first numberOfWords words into the buffer. Words are stored
// little-endian. Status: the transfer's I/O status; -3 when the record read
// does not exist; -999 for any other operation (nothing done); 48 when the
// buffer holds fewer than numberOfWords words.
void RWDAF(std::string_view operation, std::int32_t unit, std::int32_t recordNumber, std::span<std::int32_t> buffer,
           std::int32_t numberOfWords, int& status);

// Closes a direct-access unit like CLSUNI.
void CLSDAF(std::int32_t unit, int& status);

// ---- names ----

// Renames a file, replacing a file of the new name. Status: 0 done (or both
// names are the same file, which is left alone); -2 a name of 256 or more
// characters; 1 the old file does not exist; -1 the rename failed.
void RENFIL(std::string_view oldName, std::string_view newName, int& status);

// The process's scratch base name (80 characters, made on the first call):
// the directory of TMPDIR with a backslash appended (when TMPDIR is set), the
// user name ("TMP" when blank) and the whole process id. Callers add their
// own extensions. A TMPDIR too long for the name to fit whole is left out
// (the current folder), with a warning on the error stream.
void SCRNAM(std::span<char> name);

// ---- texts ----

// The text of an I/O status: for a number of the table, the number right-
// aligned in 6 characters, ":" and the message ("    29:FILE NOT FOUND");
// otherwise "OPERATING SYSTEM MESSAGE NO.:" and, when the text holds 36
// characters, the number right-aligned in positions 31 to 36.
void IOSTXT(int ioStatus, std::span<char> text);

// The operating system's message for a system error number (errno); the rest
// of the field is filled with NUL characters.
void ERRTXT(int errorNumber, std::span<char> text);

// Writes `value` right-justified into positions first to last (from 1) of
// the text; a value that does not fit fills them with "*". Positions outside
// the text leave it unchanged.
void INTFLD(std::span<char> text, std::int32_t first, std::int32_t last, std::int32_t value);

// Forgets the scratch base name (tests).
void ResetFilesState();

}  // namespace korvel
