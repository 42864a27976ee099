// User, host and installation facts of the utility module.
//
// The user name, the host facts and the account text are fetched once per
// process and kept. The installation settings are an ordered list of text
// lines of 70 characters: a line begins with a setting name and blank-
// separated words; a line that begins with a blank continues the line before
// it; a line may also have the form NAME:word. Names in use: INSTALLATION,
// LETTER-CASE, MSIZE and MSIZE-name, LOCAL-ADDRESSES.
//
// The settings are read once, on the first query, from the text file named
// by the environment variable KORVEL_INSTALLATION (one setting line per
// line); without it there are no settings and every query gives blanks or 0.
// A program or a test may set the lines itself instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// ---- user and host ----

// The login name of the user (20 characters), blank when the system gives none.
void USRNAM(std::span<char> name);

// The computer name (up to 80 characters), blank when unavailable.
void GETHST(std::span<char> text);

// The processor type number reported by the system, as decimal digits.
void GETCPU(std::span<char> text);

// The operating-system version ("Win NT 10.0 [19045]" on Windows).
void GETOSV(std::span<char> text);

// A number of up to 31 bits identifying the host: made from the hardware
// address of the last network adapter, or the current date YYYYMMDD as an
// integer when no adapter gives one.
void HOSTNO(std::int32_t& number);

// True when the first word of the setting LETTER-CASE is "UPPER".
bool LETCAS();

// Installation text (the first word of INSTALLATION, a blank and the computer
// name, within 50 characters), GETCPU, GETOSV, HOSTNO and LETCAS; computed on
// the first call and returned unchanged afterwards.
void GETINS(std::span<char> installation, std::span<char> processor, std::span<char> system, std::int32_t& host,
            bool& upper);

// The account text of the run (80 characters, fetched once from the account
// hook; blank by default).
void ACCTXT(std::span<char> text);

// USRNAM and ACCTXT into 20-character texts; returns true in batch mode.
bool USRACC(std::span<char> user, std::span<char> account);

// ---- installation settings ----

// Queries the settings. `values` is an array of blank-padded texts of
// `valueLength` characters each (values.size() / valueLength of them); all
// are blanked and `count` set to 0 first. Operations:
//   "GET"      the words after NAME of the first line "NAME word ...", then
//              the words of the continuation lines after it; count is the
//              position of the last non-blank value;
//   "GET-TAIL" of the first line "NAME:word", the word after the ":" (the
//              rest of the line when a blank follows the ":"); count 1;
//   "IDENTS"   the first word of every line that begins with NAME; count is
//              the number found.
// At most `maxCount` values are filled.
void INSGET(std::string_view operation, std::string_view name, std::span<char> values, std::size_t valueLength,
            std::int32_t maxCount, std::int32_t& count);

// The memory size for a module of the results-file storage engine from the
// settings MSIZE-program-module, MSIZE-program and MSIZE (0 when none is set).
void GETMSZ(std::string_view moduleName, std::int32_t& size);

// The rule of GETMSZ for a given program name and computer name: in each of
// the three settings the first word is the general size and a word
// "computer=n" the size for that host; the first non-zero of host and
// general size of the first setting, then of the second, then the host size
// of the third, else the general size of the third.
std::int32_t MemorySizeFor(std::string_view programName, std::string_view computerName, std::string_view moduleName);

// Replaces the installation settings (each line cut to 70 characters).
void SetInstallationSettings(std::vector<std::string> lines);

// Reads the settings from a text file, one line per setting line; false when
// the file cannot be read (the settings are then empty).
bool LoadInstallationSettings(std::string_view path);

// ---- hooks and test seams ----

// Supplies the account text (the interface's account callback); the default
// leaves the text blank.
using AccountTextHook = void (*)(std::span<char> text);
void SetAccountTextHook(AccountTextHook hook);

// Forgets every fetched fact and the settings, and restores the default hook.
void ResetInstallState();

}  // namespace korvel
