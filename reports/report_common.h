// Small helpers the PRINT dialog callbacks share: messages of several
// pieces, the check that the model holds results-file data, the look-up of
// runs and the start of a fresh print table.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "foundation/text/chars.h"

namespace korvel {

// One message: the first text starts the line, each further text follows
// after one blank, TAIL follows without a blank and NEWLINE starts a line of
// its own; issued with SEVERITY.
void ReportSay(std::initializer_list<std::string_view> texts, int severity, std::string_view tail = {},
               std::string_view newLine = {});

// TEXT without leading and trailing blanks.
std::string LeftTrimmed(std::string_view text);

// True when directory 2 of the model holds transferred results-file data and
// superelements exist (directory 2 is then current); otherwise the warning
// has been issued and STATUS is 1.
bool ReportModelReady(int& STATUS);

// The RUN record of the run NAME (right-adjusted in 8 characters) in
// directory 2; JNOADR when there is none.
int ReportFindRun(const Chars<8>& name);

// The last RUN record in directory 2; JNOADR when there is none.
int ReportLastRun();

// Begins a print and a new table NAME (mode 3), after deleting the tables
// of that name an earlier print left; returns the table's number, STATUS
// the print module's status of the last step.
int ReportFreshTable(std::string_view NAME, int& STATUS);

// After a print: where it went, by the print module's one rule
// (PrintSayWhere): "Written to file" and the file's full path, or the
// refusal of a file that could not be opened or written (STATUS 1).
void ReportSayPrintFile(int& STATUS);

}  // namespace korvel
