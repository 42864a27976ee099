// printf-style formatting into a std::string of whatever length the text
// needs: the one formatter for messages and listings that are built with
// C format strings.
#pragma once

#include <string>

namespace korvel {

[[gnu::format(printf, 1, 2)]] std::string StrPrintf(const char* format, ...);

}  // namespace korvel
