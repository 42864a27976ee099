// The dump: the whole state of the database library as text (constants,
// control table, open directories and frames, and per directory its slot,
// tables, fields, record access table, address-space blocks, free list and
// names). Written before every fatal error, when frames run out, and on
// request by section. Every line starts with a blank (carriage control).
//
// Two-way with the page area (pagearea.h) and the error reports
// (errors.h): the dump reads pages through the page area and names I/O
// statuses by the error reports' texts, and both write a full dump before a
// fatal end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// Writes section CODE (1 library, 2 directory, 3 tables, 4 fields, 5 record
// access, 6 address space, 7 free list, 8 names) of the current directory to
// the open UNIT (6: standard output); any other code writes nothing.
void QBDUMP(int UNIT, int CODE);

// The dump driver: a UNIT above 0 writes to a new dump file ("qbdump.dmp",
// an existing one kept as "qbdump.dmp.bak"); a UNIT of 0 or below writes to
// the open unit -UNIT. CODE above 0 writes that section, else the full dump
// (section 1, then sections 2, 3, 4, 5, 6 and 8 of every open directory).
void QBIDMP(int UNIT, int CODE);

// The full dump to the dump unit set by QBINIT (fatal reports, no frames).
void QbFullDump();
inline void QbFatalDump() { QbFullDump(); }

// The lines of a section (CODE 1..8) or of the full dump (CODE <= 0).
std::vector<std::string> QbDumpLines(int CODE);

// Where the dump file is written (default "qbdump.dmp" in the working
// directory).
void QbSetDumpFile(std::string_view path);

// Puts the dump file back at its default name (tests).
void QbResetDump();

}  // namespace korvel
