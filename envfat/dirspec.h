// Directional (two-dimensional) user-defined wave spectra: a control row in
// DWC (name, type, text, scales, parameters, the wave directions in radians
// and per direction the record of its DWF data row) and one DWF row of
// frequencies and densities per direction. All three services work in the
// directory that is current when they are called.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// Control data of spectrum NAME: OPER "PUT" (compared exactly) stores,
// creating the row with room for NPAR parameters; any other text reads.
// TXT holds three lines of 72 characters, SCL two integers; NPAR comes back
// as the smaller of NPAR and the row's parameter count. STATUS 0, or 1 when
// a spectrum to be read does not exist (no message).
void ZUADWC(std::string_view OPER, std::string_view NAME, std::span<char> TYP, std::span<char> TXT,
            std::span<int32_t> SCL, int& NPAR, std::span<float> PAR, int& STATUS);

// Stores NFRQ frequencies and densities of the direction DIRDEG (degrees)
// of spectrum NAME: in place of the values of the first stored direction
// within the setting "TOLER DIR DEG" of it, else as a new direction. STATUS
// 0, or -1 with a message (severity 2) when NAME does not exist.
void ZUPDWF(std::string_view NAME, int NFRQ, float DIRDEG, std::span<const float> FRQ, std::span<const float> DNS,
            int& STATUS);

// Fetches the values of the first stored direction within the tolerance of
// DIRDEG: NFRQ their number (at most the room of FRQ and DNS). STATUS 0;
// -1 with a message when NAME does not exist; -2 with a message when no
// stored direction lies within the tolerance (NFRQ 0).
void ZUGDWF(std::string_view NAME, float DIRDEG, int& NFRQ, std::span<float> FRQ, std::span<float> DNS, int& STATUS);

}  // namespace korvel
