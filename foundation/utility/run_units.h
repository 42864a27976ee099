// The few unit operations of the run frame and the message module.
//
// Internal: formatted records on the unit table (units.h), a new print file
// whose predecessor is kept as ".bak", and the text of an I/O status. A write
// to a closed unit 6 goes to standard output; a write to any other closed
// unit is dropped.
#pragma once

#include <string>
#include <string_view>

namespace korvel::runio {

// Writes one formatted record (the text and a line feed) on UNIT.
void WriteRecord(int unit, std::string_view text);

// Opens PATH as a new formatted file on UNIT; an existing file is first
// renamed with ".bak" appended (an older backup is replaced). Returns the I/O
// status: 0 done, otherwise a positive number.
int OpenNewPrintFile(int unit, const std::string& path);

// Opens PATH for formatted reading on UNIT. Returns the I/O status.
int OpenReadFile(int unit, const std::string& path);

// Closes UNIT, keeping its file. A preconnected unit returns to its stream.
// Returns the I/O status (0; closing a closed unit is no error).
int CloseUnit(int unit);

// True when UNIT is connected (the preconnected units 5 and 6 count).
bool UnitIsOpen(int unit);

// True when UNIT writes to the console (unit 6 or a closed unit 6).
bool UnitIsConsole(int unit);

// True when a unit is connected to the file PATH.
bool FileIsOpen(const std::string& path);

// Text of an I/O status number.
std::string IosText(int ios);

// Flushes and closes every unit (end of program).
void CloseAllUnits();

}  // namespace korvel::runio
