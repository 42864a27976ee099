// Number-to-text conversions used by the message module's fields.
//
// Internal: writes a value with one edit descriptor (Iw, Fw.d, 1PEw.d,
// 1PGw.d) or in the "Pretty" form, filling the field with "*" on overflow.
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

// A real as left-justified text, converted with FORM: a format text
// beginning with "(" such as "(F7.3)" or "(1PE10.4)", or a word beginning
// with "P" (the "Pretty" form with NDIG significant digits, 0 for the
// default). LTEXT is the room for the text; a value that does not fit gives
// LTEXT "*" (a value too wide for its descriptor shows that descriptor's
// "*"). Any other FORM gives an empty text.
std::string RealText(double value, bool single, std::string_view form, int ndig, int ltext);

}  // namespace korvel::msg
