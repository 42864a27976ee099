// The program's own check of its command line, made before the session
// starts: a request for help prints the usage, and an option the program
// does not know is refused with the options it does know, so that a
// mistyped option is not silently ignored.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// The usage text: how the program is started and every option it takes.
std::string KvUsageText(std::string_view program);

// Whether the command-line text asks for help: a word /HELP, --help, -help,
// -h, /? or -? (in any letter case).
bool KvAsksForHelp(std::string_view commandLine);

// The option names of the table, the nearest to the typed name first (by
// edit distance, ties in table order).
std::vector<std::string> KvNearestOptions(std::string_view typed);

// Checks what the parse stored: -1 when every argument is an option of the
// table; else writes the refusal to err and returns the exit code 2.
// A help request writes the usage to out and returns 0.
int KvCheckCommandLine(std::string_view commandLine, std::FILE* out, std::FILE* err);

}  // namespace korvel
