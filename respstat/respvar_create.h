// CREATE RESPONSE-VARIABLE: new transfer functions of the current data set
// made from others (time derivatives, a linear combination, the motion of a
// point of the body) or typed in by the user.
//
// Directions are in degrees at these interfaces; Froude numbers as stored.
// Every maker writes the control row first and then one data row per
// direction and Froude number; a maker that fails after writing keeps what
// it wrote.
#pragma once

#include <complex>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

struct RsComputations;

// The accept of the response-variable dialog: reads "Name", "Descr",
// "RType" and the items of the kind, checks them and calls the maker.
// STATUS 0, or 1 after a refusal or a failing maker.
void CRERVA(int& STATUS);

// First (i w_e H) and second (-w_e^2 H) time derivative of SOURCE under
// the new name NAME. STATUS 0, or 1 when the source cannot be read.
void RSDER1(std::string_view NAME, std::string_view DESCR, std::string_view SOURCE, int& STATUS);
void RSDER2(std::string_view NAME, std::string_view DESCR, std::string_view SOURCE, int& STATUS);

// Sum of FACTORS[k] times the variable NAMES[k], k < COUNT (COUNT is cut to
// the shorter of the two lists). Variables whose direction, Froude-number or
// frequency counts differ from the first one's are left out with a warning.
// STATUS 0, or 1 when a variable's lists cannot be read.
void RSGENC(std::string_view NAME, std::string_view DESCR, std::span<const std::string> NAMES,
            std::span<const float> FACTORS, int COUNT, int& STATUS);

// The user's table of the dialog (speed option "Zero-speed" or
// "Speed-included") sorted into rows of one Froude number and direction with
// ascending frequencies. STATUS 0, or 1 when nothing can be stored.
void RSUSRV(std::string_view NAME, std::string_view DESCR, float DEPTH, std::string_view SPEDOPT, int& STATUS);

// ORDER = 1..N, then KEY2 sorted (ascending for MODE 1, else descending)
// within every run of neighbours whose KEY1 differ by no more than TOL,
// ORDER moved along. KEY1 stays as it is.
void RSGSRT(int MODE, float TOL, int N, std::span<const float> KEY1, std::span<float> KEY2, std::span<int> ORDER);

// Motion at the specific point POINT from the rigid-body motions NAMES:
// MTYPE 1 acceleration, 2 displacement, 3 velocity; REF 1 absolute, 2
// relative to the incident wave (vertical); DIRN 1 X, 2 Y, 3 Z. With SHIFT
// the point (x, 0, 0) is used and its z comes back in Z. STATUS 0, or -1 at
// the first failing read or store.
void RSPNTM(std::string_view NAME, std::string_view DESCR, std::string_view POINT, std::span<const std::string> NAMES,
            int MTYPE, int REF, int DIRN, bool SHIFT, float& Z, int& STATUS);

// The kinematics of one direction (degrees) and Froude number: X holds six
// rows of N complex values (SURGE .. YAW), overwritten by the relative and
// time-derivative steps; R gets the motion at POINT in direction DIRN.
void RSPKIN(int N, std::span<const float> POINT, std::span<std::complex<float>> X, std::span<const float> FRQ, float G,
            float DEPTH, float DIR, float FROUDE, int MTYPE, int REF, int DIRN, std::span<std::complex<float>> R);

void RsInstallResponseVariables(RsComputations& c);

}  // namespace korvel
