// The database capacity of a run (KVRCAP) and its progress report (KVPTIM).
#pragma once

#include <string_view>

namespace korvel {

// PHASE "pre" (estimate before a run), "run" (before the next item), "pos"
// (after a run) or "del" (after a deletion). STATUS 0, or as each phase says.
void KVRCAP(std::string_view PHASE, int& STATUS);
// A progress line: CASE the heading number, DONE the items done, ALL the
// items of the loop.
void KVPTIM(int CASE, int DONE, int ALL);

}  // namespace korvel
