// Record accessors of the response-statistics tables: transfer functions
// (TRC/TRD), second-order transfer functions (2TC/2TD), long-term responses
// (LTC/LTD) and long-term fatigue (FAC/FAD), each a control row keyed by an
// 8-character name with one data row per wave direction and forward speed;
// and the encounter frequencies of a body.
//
// Every accessor works in the directory current when it is called (a body's
// directory or directory 1 for the common data set). Directions are passed
// in degrees and stored in radians, forward speeds are Froude numbers,
// frequencies angular frequencies. Two values match when they differ by no
// more than the tolerance of the keyed settings ("TOLER DIR DEG", "TOLER
// FROUDE", "TOLERANCE FR"); the first stored row that matches wins. STATUS
// is 0 on success, -1 when the object or its row is missing (after a message
// of severity 2), -2 when only the frequency or probability level is missing
// (no message). A failed call leaves its outputs and the database as they
// were.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// The most data rows that one control row holds.
inline constexpr int kRsMaxRows = 360;
// The most frequencies that a transfer-function row gives back.
inline constexpr int kRsMaxFrequencies = 201;
// The most values that a second-order row gives back.
inline constexpr int kRsMax2ndValues = 2500;
// The most probability levels that a long-term row gives back.
inline constexpr int kRsMaxLevels = 10;

// Control rows. OPER "PUT" writes (creating a missing row), any other word
// reads. TYPE is read or written with its own length, TEXT as three lines
// of LEN characters each.
void ACCTRC(std::string_view OPER, std::string_view NAME, std::span<char> TYPE, std::span<char> TEXT, int LEN,
            int32_t& CPX, float& DEP, int& STATUS);
void ACC2TC(std::string_view OPER, std::string_view NAME, std::span<char> TYPE, std::span<char> TEXT, int LEN,
            int32_t& CPX, float& DEP, int& STATUS);
void ACCLTC(std::string_view OPER, std::string_view NAME, std::span<char> TYPE, std::span<char> TEXT, int LEN,
            int& STATUS);
// Long-term fatigue control row: "GET" only checks that it exists; "TDM"
// creates it when missing and writes TEXT (72) and SNC (16); "PUT" creates
// it when missing and writes the N total damages TDM from the first value
// on (N out: the number written).
void ACCFAC(std::string_view OPER, std::string_view NAME, std::string_view TEXT, std::string_view SNC, int& N,
            std::span<const float> TDM, int& STATUS);

// The distinct directions (degrees) and forward speeds of an object, in the
// order of their first appearance; NDIR and NFWS at most the room given.
void FNDTRC(std::string_view NAME, int& NDIR, std::span<float> DIRS, int& NFWS, std::span<float> FWSS, int& STATUS);
void FNDLTC(std::string_view NAME, int& NDIR, std::span<float> DIRS, int& NFWS, std::span<float> FWSS, int& STATUS);

// Data rows. The count (NFRQ, N, NQ) is 0 after a failure.
void GETTRD(std::string_view NAME, float DIR, float FROUDE, int& NFRQ, std::span<float> FRQ, std::span<float> RE,
            std::span<float> IM, int& STATUS);
// GETTRD for a row its caller reads once, to replace it: a row kept from
// an earlier read is given as kept, and one read now is not kept (the
// same reading, checks and counted accesses either way).
void GetTrdOnce(std::string_view NAME, float DIR, float FROUDE, int& NFRQ, std::span<float> FRQ, std::span<float> RE,
                std::span<float> IM, int& STATUS);
void GETTRS(std::string_view NAME, float DIR, float FROUDE, float FREQ, float& RE, float& IM, int& STATUS);
void GET2TD(std::string_view NAME, float DIR1, float DIR2, float FROUDE, int& N, std::span<float> FR1,
            std::span<float> FR2, std::span<float> RE, std::span<float> IM, int& STATUS);
// NPAR in: the room in PAR; out: the parameters read.
void GETLTD(std::string_view NAME, float DIR, float FROUDE, int& NQ, std::span<float> QJF, std::span<float> XDM,
            int& NPAR, std::span<float> PAR, int& STATUS);
void GETLTQ(std::string_view NAME, float DIR, float FROUDE, float Q, float& X, int& STATUS);

// Stores the row of one direction and forward speed: a matching row gets the
// new values in place of its old ones, otherwise a row is added (at most
// kRsMaxRows per object). The control row must exist; when it does not, the
// count is set to 0.
void PUTTRD(std::string_view NAME, float DIR, float FROUDE, int& N, std::span<const float> FRQ,
            std::span<const float> RE, std::span<const float> IM, int& STATUS);
// Sorts the caller's four arrays first: ascending by FR2, and within a run
// of FR2 values within "TOLERANCE FR" of the run's first, ascending by FR1.
void PUT2TD(std::string_view NAME, float DIR1, float DIR2, float FROUDE, int& N, std::span<float> FR1,
            std::span<float> FR2, std::span<float> RE, std::span<float> IM, int& STATUS);
void PUTLTD(std::string_view NAME, float DIR, float FROUDE, int& NQ, std::span<const float> QJF,
            std::span<const float> XDM, int NPAR, std::span<const float> PAR, int& STATUS);
// Also stores the scatter diagram SCA (8), the direction's probability PRO
// and damage SDM of the row; a row stored again gets the new ones.
void PUTFAD(std::string_view NAME, float DIR, float FROUDE, std::string_view SCA, float PRO, float SDM, int N,
            std::span<const float> HSV, std::span<const float> TZV, std::span<const float> OCC,
            std::span<const float> PDM, int& STATUS);

// Turns the N wave frequencies OMEGA into frequencies of encounter for the
// Froude number FROUDE and the heading BETA (radians) of the body of the
// current directory (its "CHAR LENGTH" entry): omega + U/g omega^2 cos(beta)
// with U = FROUDE sqrt(g L).
void GETGCL(int N, float FROUDE, float BETA, std::span<float> OMEGA);

}  // namespace korvel
