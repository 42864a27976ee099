// Command-line options of the program: a fixed table of 34 named options,
// the parser of the "/NAME=value" syntax (abbreviations, "NO" negation,
// positional arguments, an argument file with sections) and the store of the
// values given, which any part of the program queries by name.
//
// Syntax of a command-line text, scanned once from the left:
//   /NAME            option without value (NAME may be any unique
//                    abbreviation; each hyphen-separated part may be cut)
//   /NAME=value      value up to white space or "/"; '...' or "..." quote
//                    a value with blanks or slashes (the quotes are dropped)
//   /NONAME          the negated form of a negatable option
//   -L, -LINE        the same as /INTERFACE=LINE
//   anything else    a positional argument; the first three of the run are
//                    stored as ARG1, ARG2, ARG3, later ones are dropped.
//                    A positional argument may be quoted like a value.
// Names not in the table are stored as text arguments under the name typed.
// Every message goes to standard output; each counts as one error.
//
// The argument file named by ARGFILE holds one or more options a line under
// section headers "[name]"; only the lines of the sections named after the
// program or "VANTO" are used (letter case ignored), lines before the first
// header are not used, a line without a leading "/" gets one. Options given
// on the command line keep their values.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// Option kinds.
inline constexpr int kOptionSwitch = 1;
inline constexpr int kOptionKeyword = 2;
inline constexpr int kOptionFile = 3;
inline constexpr int kOptionText = 4;
inline constexpr int kOptionInteger = 5;
inline constexpr int kOptionReal = 6;

inline constexpr int kOptionCount = 34;        // options in the table
inline constexpr int kArgumentCapacity = 100;  // entries of the argument store

// Set-up and parsing ---------------------------------------------------------

// Builds the lookup list of option names (the 34 names, then "NO"+name of the
// 15 negatable ones) once; 1 when built, 0 when memory ran out.
int ClInit();

// Keeps the command line (" argv[0] argv[1] ..."), stores argv[0] as
// EXECUTABLE, parses argv[1..argc-1] and, when program is not null, reads the
// argument file. Returns the number of errors, or -99 when memory ran out.
int ClParse(const char* program, int argc, const char* const* argv);

// Joins the arguments into one text and parses it; prints
// "<n> errors in parsing of command line arguments." when there were errors.
// Returns what ClParseText returned (-99 when memory ran out).
int ClParseArgs(int argc, const char* const* argv);

// Parses one command-line text; the number of errors, -1 for a null or blank
// text.
int ClParseText(const char* text);

// Resolves the option name and stores the value (none: no value given).
void ClSetArg(const char* name, const char* value);

// Index of the named option and whether its "NO" form was used: -1
// ambiguous, -2 no such option, -99 no memory.
int ClFindOption(const char* name, int& negated);

// Checks the value against the option's kind and stores it: 0 stored (or an
// ambiguous keyword ignored), -1 with a pending message on a bad value.
int SetKnownArg(int option, int negated, const char* value);

// Stores a value under the name (an existing name, matched ignoring case, is
// overwritten unless the argument file is being read). Returns the entry's
// index, or -2 with a pending message when the store is full.
int ClStoreValue(const char* name, int kind, std::int32_t ivalue, double rvalue, const char* text);

// Prints the pending message as "Cmd.Line: ..." (when ARGINFO is not NONE)
// and clears it.
void ClReportError();

// Reads the argument file named by ARGFILE for the program's sections. The
// number of errors; -1 when no ARGFILE was given or the file cannot be opened.
int ClReadArgFile(const char* program);

// Queries ---------------------------------------------------------------------
// A name matches a stored argument as an option name does: exactly, or as
// the only abbreviation.

// 1 when an argument matched by the name is stored, else 0.
int ClIsSet(const char* name);

// Integer value: an integer-kind entry's integer, otherwise its text read as
// a whole number. status 0 found; 1 not given, or given without text; 2 the
// name matches several stored arguments; -1 the text is no whole number
// (result 0); -99 no memory.
std::int32_t ClGetInt(const char* name, int& status);

// The stored text; status as for ClGetInt (without -1). None unless status 0.
std::optional<std::string> ClGetStr(const char* name, int& status);

// Stores an integer entry without text under any name (window handles).
int ClPutInt(const char* name, std::int32_t value);

// The command line as kept by ClParse.
std::string ClGetLine();

// The names of the stored arguments, in the order they were stored
// (positional arguments as ARG1, ARG2, ...).
std::vector<std::string> ClStoredNames();

// Computational-code entry points (blank-padded texts) ---------------------------

// The stored text into value (blank-filled); status as ClGetStr, or -4 when
// the text was longer than the field (which holds its first characters).
void CLOTXT(std::string_view name, std::span<char> value, int& status);

// The stored integer, as ClGetInt.
void CLOINT(std::string_view name, std::int32_t& value, int& status);

// The command line into the field (blank-filled, cut at its length).
void CLLINE(std::span<char> line);

// Program entry --------------------------------------------------------------

// The arguments to hand to ClParse: argv[0] and, when there are arguments,
// the raw command line as one text. On Windows that is the command line as
// the system gave it; on POSIX, where the arguments arrive already split,
// they are joined again by ClJoinArguments.
std::vector<std::string> ClProgramArguments(int argc, const char* const* argv);

// Joins split arguments into one command-line text the parser reads back to
// the same values: an option value, or a positional argument, that holds
// blanks, slashes or quotes is enclosed in double quotes (single quotes when
// it holds a double quote).
std::string ClJoinArguments(int argc, const char* const* argv);

// Empties the store and the kept command line and restores the initial report
// level (for tests and a new parse).
void ResetOptionsState();

}  // namespace korvel
