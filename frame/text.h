// Text routines the frame-structure module shares with the main program for
// names and labels. They work on blank-padded texts in place and never report
// errors.
#pragma once

#include <span>
#include <string_view>

namespace korvel {

// VALUE = the text under KEY in the interface's data buffer, right-justified
// in VALUE's length (the form in which names are looked up). STATUS the
// buffer's status; VALUE is right-justified whatever it is.
void YGRTXT(std::string_view KEY, std::span<char> VALUE, int& STATUS);

// Left-justifies TEXT in place: the span from its first to its last
// character that is neither blank nor NUL, cut to 132 characters, then
// blanks. An all-blank TEXT is left as it is.
void YXLADJ(std::span<char> TEXT);

// Writes IVAL right-justified into the first WIDTH characters of TEXT.
void YXRADJ(int IVAL, std::span<char> TEXT, int WIDTH);

// LABEL = the blank-separated words of WORDS joined by "-"; when LABEL is
// declared longer than WORDS, "-" and VALUE as F6.4, left-justified, follow
// ("A B" and 1.25 give "A-B-1.2500").
void YXFNUM(std::string_view WORDS, float VALUE, std::span<char> LABEL);

}  // namespace korvel
