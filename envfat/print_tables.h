// The printed tables of the environment library: S-N curves, wave spectra,
// a wave spreading function, constant earthquake damping, the values of a
// tabulated function and the wave statistics, each written through the
// print module on its selected device (screen, print file or CSV file).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// S-N curves, table "SNCURV": MODE 1 defines and activates the table, 2
// prints curve NAME, 3 deletes the table; another MODE gives STATUS -1.
// STATUS 0; -1 user abort at a page prompt; 1 a print module error.
void ZUPRSN(int MODE, std::string_view NAME, int& STATUS);

// Wave spectra, table "WSPFUN": MODE 1 opens the table for NAME's type, 2
// prints NAME's row, 3 removes the table. STATUS 0, or -1 on a user abort or
// an unknown MODE. A spectrum that does not exist is skipped (STATUS 0).
void ZUPRWS(int MODE, std::string_view NAME, int& STATUS);

// The smallest direction spacing (degrees) a cos-power spreading function
// is printed or drawn with: below it the last sector would swallow the
// weight of many.
inline constexpr float kSpreadingSpacingLimit = 180.0f / 358.0f;

// Wave spreading function NAME, table "WSFUNC", directions and weights;
// ORIENT 1 (landscape) widens the description column. Returns 0, or 1 when
// the spacing of a cos-power function is too small (message, nothing
// printed).
int ZUPRSF(std::string_view NAME, int ORIENT, float SPACING);

// Constant earthquake damping NAME, table "EQUDAM"; TEXT the function's
// three text lines of 72 characters, PAR[0] the damping. STATUS 0.
void ZUPRDM(int DEST, std::string_view NAME, std::string_view TEXT, std::span<const float> PAR, int& STATUS);

// Tabulated values of function NAME, table "DMPSPC", three pairs a line on
// the screen (DEST 1), one elsewhere. STATUS 0, -1 when a numbered MODE
// (4 or more) gets a NAME without a number.
void ZUPRSP(int MODE, int DEST, std::string_view NAME, int& STATUS);

// Wave statistics: the scatter diagram ("PRISCA"), the ISSC scatter
// diagram ("PRISSC"), the all-parameter diagram ("PRIAPS") and the
// Nordenstrom model ("NORMOD"). STATUS 0, or -1 when the print-out was
// aborted (or, for ZUPROH, the first sea state has no Ochi-Hubble shape).
void ZUPRSC(std::string_view NAME, int DEST, float TOLERANCE, int& STATUS);
void ZUPRIS(std::string_view NAME, int DEST, float TOLERANCE, int& STATUS);
void ZUPROH(std::string_view NAME, int DEST, float TOLERANCE, int& STATUS);
void ZUPRNO(std::string_view NAME, float GRAVITY, int& STATUS);

// The PRINT command of the environment library (application callback).
void ZUCPRI(std::string_view ACTION, int& STATUS);

}  // namespace korvel
