// The module's start-up defaults, its data-set records and its name lists:
// the settings a new model gets, the SUP record of a data set, the names of
// a table's records in the order the dialogs show them, the body lists of
// the dialogs with their pair entries, and the check that a body matrix
// exists.
#pragma once

#include <span>
#include <string_view>

namespace korvel {

// The element length of the dialogs' name lists and their capacity.
inline constexpr int kRsNameLength = 72;
inline constexpr int kRsMaxNames = 10000;

// Writes the module's default settings (after the environment library's
// own): keys that exist already keep their values, array keys are written
// from their first value. ISCR is the value of "SCRATCH RIF". STATUS 0, the
// library's status when its defaults fail, or 1 when a key cannot be made.
void RSINIT(int ISCR, int& STATUS);

// Creates one record of SUP in the current directory with the given fields
// (texts stored without trailing blanks). STATUS 0, or the database's status
// when the record cannot be made.
void LSTSUP(std::string_view NAM, int TYP, int IDX, std::string_view TXT, int HIE, int DDS, std::string_view DAT,
            int RIF, int& STATUS);

// The names (LEN characters each, at most MAXN) of the records of FIELD's
// table whose type begins with TYPE (blank: all), in the current directory.
// "TRC.NAM" with a blank TYPE lists the transfer functions grouped by type
// (rigid motions, excitation forces, then the other types with their names
// in numeric order); with "BASIC" only rigid motions, excitation forces and
// sectional forces. Specific points come in numeric order too.
void LSTRVA(std::string_view FIELD, std::string_view TYPE, int MAXN, int& N, std::span<char> NAMES, int LEN);

// Drops "COMMON" from the list of N names (LEN characters each) and, in a
// model of several bodies ("MULTIPLE BODY" 1), appends every ordered pair of
// two different bodies as "A-B". NOVER: the pairs that did not fit in MAXN.
void FLTBOD(int MAXN, std::span<char> NAMES, int LEN, int& N, int& NOVER);

// Takes a body name or a pair entry "A-B" of a dialog apart: BODY1, BODY2 and
// PAIRKEY (a single body: its name; a pair: the 5-character key of the two
// bodies' numbers, " 1. 2"). The bodies are the data sets of type -1 that
// the hydrodynamic import stores, numbered in the order of their
// directories. Both sides of a pair must be whole
// body names. STATUS 0, or -1 (blank outputs) when TEXT names no body.
void LSTBOD(std::string_view TEXT, std::span<char> PAIRKEY, std::span<char> BODY1, std::span<char> BODY2, int& STATUS);

// The frequencies of the matrix of kind MKIND (8 characters) of a body (its
// directory current, NAME a body name or blank) or of a body pair (NAME a
// pair key, looked up in directory 1). NFRQ in: the room in FRQ; out: the
// frequencies read. STATUS -1 (after a message naming the kind) when the
// matrix does not exist; FRQ and NFRQ are then unchanged.
void CHKMAT(std::string_view NAME, std::string_view MKIND, int& NFRQ, std::span<float> FRQ, int& STATUS);

}  // namespace korvel
