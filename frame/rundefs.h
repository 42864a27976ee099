// Run definitions: the seven fields of a RUN record that the
// frame-structure module reads and stores, and the current session index
// that runs carry.
#pragma once

#include <span>
#include <string_view>

namespace korvel {

// OP "PUT" stores a new run (its RUN record, then its CTB column
// definitions); any other OP reads the run named NAM into NAM, TXT, COD,
// TYP, LSN and STR and sets the current session index from it. IAREC the
// run's record, -1 when a read finds no run of that name or RUN is not
// defined here (then nothing is read or stored).
void YXPRUN(std::string_view OP, std::span<char> NAM, std::span<char> TXT, std::span<char> COD, std::span<char> TYP,
            std::span<char> LSN, float& STR, int& IAREC);

// The current session index shared with the main program. The main
// program binds its own variable at start-up; until then the module keeps
// one of its own.
int& YxSessionIndex();
void YxBindSessionIndex(int& (*access)());

}  // namespace korvel
