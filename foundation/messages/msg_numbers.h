// Number-to-text conversions used by the message module's fields.
//
// Internal: writes a value into a field with one edit descriptor (Iw, Fw.d,
// 1PEw.d, 1PGw.d) through the edit-descriptor engine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvel::msg {

// Writes VALUE with the descriptor LETTER ('F', 'E' with scale 1P, 'G' with
// scale 1P) of width W and D decimals. Returns false when it does not fit
// (the caller fills the field with "*").
bool WriteReal(double value, bool single, char letter, int w, int d, std::string& out);

// Writes VALUE right-justified in W columns; false when it does not fit.
bool WriteInteger(int64_t value, int w, std::string& out);

}  // namespace korvel::msg
