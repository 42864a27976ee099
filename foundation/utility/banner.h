// The banner page that opens every run and every new print file: the family
// logo, the program name (spaced out, or in large letters of asterisks), its
// description in a box of asterisks, an identification block, the program's
// special notes and the installation's local addresses.
//
// The page is composed in a buffer of 70 lines of 131 characters and then
// written line by line, either as records on a file unit or, when the unit is
// the standard output unit, to the interface's banner sink.
#pragma once

#include <span>
#include <string_view>

namespace korvel {

// Where a banner written to the interface's output goes, one line at a time
// (kind 0), then an end mark (kind 1). The message module installs its banner
// line output when it is linked; without it the lines go to standard output.
using BannerLineHook = void (*)(int kind, std::string_view text);
void SetBannerLineHook(BannerLineHook hook);

// Prints the banner page on UNIT. HEADING chooses the layout: "NONE" (no
// page), "SHORT", "SHORT/SMALL", "NARROW", "NARROW/SMALL" (79 columns),
// "LONG" or "WIDE" (131 columns); anything else gives the long layout in
// batch mode and the short one otherwise. DESCRIPTION may hold up to 255
// characters, used in parts of 80.
void BANPAG(int UNIT, std::string_view NAME, std::string_view DESCRIPTION, std::string_view VERSION,
            std::string_view UPDATE, std::string_view NOTES, std::string_view DATE, std::string_view HEADING);

// Draws TEXT in large letters 7 rows high into LINES, which holds seven
// consecutive lines of LENGTH characters each (7 * LENGTH in all). Each mark
// becomes FILL; glyphs stand two columns apart; a character without a glyph
// is skipped and drawing stops before a glyph that would pass the line end.
// WIDTH receives the rightmost column drawn (0 for an empty text).
void BIGLET(std::string_view TEXT, char FILL, std::span<char> LINES, int LENGTH, int& WIDTH);

// Upper-case copy of one character (a to z only).
void CHARUP(char& OUT, char IN);

}  // namespace korvel
