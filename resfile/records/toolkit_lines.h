// Output lines of the record layer's utilities on the storage engine's print
// unit IW, in the fixed columns of a formatted write: the engine's own line
// builder (texts, blanks, Iw, Fw.d and Ew.d).
#pragma once

#include <cstdint>
#include <string_view>

#include "resfile/storage/lines.h"

namespace korvel {

using IWLine = EngineLine;

// The engine's print unit IW.
std::int32_t EngineUnitIW();
// Writes one line on IW (an empty line for an empty text).
void WriteIW(std::string_view line);
inline void WriteIW(const IWLine& line) { WriteIW(line.str()); }
void WriteIWBlank(int count = 1);

}  // namespace korvel
