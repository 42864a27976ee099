// The PostScript/EPS driver (device slot 58, device number 90): turns the
// kernel's command words into a PostScript plot file (document-structuring
// conventions 2.0, or the encapsulated variant without "showpage") with a
// compact procedure set written at open, fonts defined on their first use
// on a page, pattern and solid fills, pixel rows and images. Graphic state
// is written only when it changes.
//
// Integer device options read at open: 1 the output descriptor (preferred
// over the device number's hundreds), 2 = 1 encapsulated, 3 = 1 colour,
// 4 paper form (0 A4 landscape, 1 A4 portrait, 2 A3 landscape, 3 A3
// portrait), 5 pixel density in dots per inch, 6 and 7 the paper width and
// height in millimetres, 8 and 9 the left and bottom margins in millimetres.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace korvel {

// Driver entry: 2 executes the pending command, 4 answers the inquiry;
// every other code returns at once.
void DRPOST(int32_t& code);

// The page geometry the last open worked out (for the tests).
struct PostScriptGeometry {
  int32_t left = 0, bottom = 0;   // margins in points
  int32_t width = 0, height = 0;  // usable W and H in points
  int32_t unit = 0;               // S, the shorter usable side in 1/300 inch
  bool landscape = false;
  float pixelSize = 0.0f;  // page units per pixel
  float reals[6] = {};     // the real device data
  int32_t descriptor = 0;  // where the file goes
};
PostScriptGeometry PostScriptPageGeometry();

// The number writers of the driver, as text (for the tests): an integer
// followed by one blank, and a real with DECIMALS (0 to 3) decimals whose
// trailing zero decimals are left out, also followed by one blank.
std::string PostScriptInteger(int32_t value);
std::string PostScriptReal(float value, int32_t decimals);
// The same characters written at OUT, which holds kPostScriptNumberChars;
// the count written. The driver writes its numbers through these.
inline constexpr std::size_t kPostScriptNumberChars = 24;
std::size_t PostScriptIntegerChars(int32_t value, char* out);
std::size_t PostScriptRealChars(float value, int32_t decimals, char* out);

// Back to the closed driver (registered for reset).
void ResetPostScriptState();

}  // namespace korvel
