// The selection lists of the module's dialogs and three small naming
// services: generated object names with a number, the type of a named row,
// and the list of the deterministic wave directions.
//
// ZUCLST is the list callback the menu description names for the shared
// lists ("WaveSpr", "SNCurve", "SNCrvABS", ...): the interface calls it with
// the list's Ident followed by "+Fil", and it puts the list's values into
// the data buffer under the Ident. Lists hold at most 1000 entries.
#pragma once

#include <span>
#include <string_view>

namespace korvel {

// STATUS 0 when the list was put; 1 when the data buffer refused it or the
// code is illegal (message, severity 5). Works in the module's directory.
void ZUCLST(std::string_view ACTION, int& STATUS);

// The names (16 characters each) of the S-N curves of the library group
// IDENT ("SNCrvABS", ..., "SNCrvAll" for all curves); an Ident of no group
// gives N = 0.
void ZULSNG(std::string_view IDENT, int MAXN, int& N, std::span<char> NAMES);

// The angles in degrees of the deterministic wave directions (DWD), in key
// order, rounded to 0.01 (exactly 0 below 0.001 in magnitude). N the number
// returned (at most MAXN), EXCESS the number of rows beyond MAXN. A model
// without DWD gives an empty list.
void ZULDWD(int MAXN, int& N, std::span<float> ANGLES, int& EXCESS);

// A generated name: a four-character prefix (OPTION 0: the first characters
// of NAME up to four, blank-padded; 4 "INRC", 5 "INRS", 6 "ISTR") and
// NUMBER right-justified in characters 5 to 8. Another OPTION leaves NAME
// as it is. A NUMBER outside 1 to 9999 writes "****" and gives STATUS -1.
void RGENAM(int OPTION, int NUMBER, std::span<char> NAME, int& STATUS);

// The number written in NAME from its fifth character on; STATUS -1 when
// that part is no integer.
void RGENUM(std::string_view NAME, int& NUMBER, int& STATUS);

// The type (16 characters) of the row NAME of TABLE ("FUN", "SNC", "WST"
// or another table with NAM and TYP fields). STATUS 0 found, 1 no such row,
// -1 the table's fields are not in the schema.
void ZUNMTY(std::string_view TABLE, std::string_view NAME, std::span<char> TYPE, int& STATUS);

}  // namespace korvel
