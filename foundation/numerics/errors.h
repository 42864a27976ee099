// Error package of the numerical module.
//
// The special functions report every error through SETERR. Recovery is off
// for the whole program, so each report prints its records on the error unit
// (I1MACH(4), unit 6) and ends the run: the program's fatal wind-up runs
// first (the model file is saved), then the walkback, and the process ends
// with exit code 1.
//
// Records of a report: " ERROR " + number (4 columns) + " IN ", then "+" +
// 14 blanks + the 72-character message; "+" is the overprint code of
// line-printer carriage control.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// --- reporting ---------------------------------------------------------

// Reports error number NERR (non-zero) with the message MESSG (its first 72
// characters are kept). IOPT 1 asks for a recoverable error, 2 for a fatal
// one. NMESSG below 1, NERR 0, a second error while one is pending and a bad
// IOPT are reported as errors 1 to 4 of SETERR itself. Returns only for a
// recoverable error while recovery is on (never in this program); otherwise
// prints and ends the run through ERSTOP.
void SETERR(std::string_view MESSG, int NMESSG, int NERR, int IOPT);

// Ends the run after a numerical error: fatal wind-up, walkback, exit code 1.
[[noreturn]] void ERSTOP();

// --- error state -------------------------------------------------------

// Returns the pending error number (ISW 1) or the recovery switch (ISW 2,
// 1 recover, 2 do not); when SET is true, then stores IVALUE into that item.
// Any other ISW returns 0 and stores nothing.
int32_t I8SAVE(int ISW, int32_t IVALUE, bool SET);

// SAVE true: keeps NERR and the message (cut or blank-padded to 72
// characters). SAVE false: prints the kept message when an error is pending.
// NW is accepted and not used.
void E9RINT(std::string_view MESSG, int NW, int NERR, bool SAVE);

// Prints the kept message when an error is pending.
void EPRINT();

// Clears the pending error.
void ERROFF();

// Restores the state of a fresh process: no error pending, recovery off,
// blank message. For tests.
void ResetErrorPackageState();

}  // namespace korvel
