// Public routines of the graphics kernel, called by the drawing module and
// the presentation graphics. Every routine first passes the entry check with
// its routine number; a routine the check stops changes nothing. Arguments
// out of range end the run with code 113 (see kernel.h for the report and
// the wind-up).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// ---- kernel ----

// Initialises the kernel afresh: every default, no device open or current
// (open devices are forgotten, not closed).
void VRAX();

// ---- devices ----

// Opens device N (0 to 9999: N mod 100 selects the driver slot, N / 100 is
// the driver's variant) and makes it current. Fatal (code 133) when N is not
// in the device table, its slot is already open, all four entries are in use
// or the driver's opening fails with severity 3 or more; a lesser status is a
// warning and the device opens.
void NITDEV(int32_t N);
// Clears (mode 255) and closes open device N; the previously current device
// stays current unless it was N.
void RLSDEV(int32_t N);
// Makes open device N current (code 133 when it is not open).
void SELDEV(int32_t N);
// Clears open device N with the driver-defined MODE (0 to 255).
void CLRDEV(int32_t N, int32_t MODE);
// STATUS 1 when the driver of device number N (0 to 99) is available, -1
// when it is not loaded, -2 when N is not in the table. Never reports.
void INQDRV(int32_t N, int32_t& STATUS);
// Integer options 1 to N (0 to 10) from IOPT; options N+1 to 10 become 0.
void NITOPT(std::span<const int32_t> IOPT, int32_t N);
// Device options for the next opening. For each list, N > 0 copies elements
// 1 to N into options 1 to N, N < 0 copies the first element into option -N
// only, 0 changes nothing (NI, NR in -20 to 20, NT in -10 to 10). Texts are
// kept without trailing blanks, cut to 40 characters.
void DEVOPT(std::span<const int32_t> IOPT, int32_t NI, std::span<const float> ROPT, int32_t NR,
            std::span<const std::string_view> TOPT, int32_t NT);
// NI integers (0 to 80) and NR reals (0 to 40) of device data of the current
// device. Real 7 (pixel height) is given as real 5 (pixel width) when the
// driver leaves it at 1.0.
void DATDEV(std::span<int32_t> IOUT, int32_t NI, std::span<float> ROUT, int32_t NR);
// Selects device window WINDOW of the current device.
void SELDWI(int32_t WINDOW);
// Names the output file of a file-based device by NAME without its trailing
// blanks (blanks inside the name are kept, at most 120 characters): kinds 8
// and 3 keep the name as text option 1 and return 99 (the driver opens it);
// any other kind creates the file and returns its descriptor (negative when
// it cannot be created).
int32_t NITTTY(int32_t KIND, std::string_view NAME);

// ---- graphic input (always from the current device) ----

// Waits for a position from locator tool TOOL (201 to 299). When the
// driver's wait runs out, the position of the previous locator request
// (0, 0 before the first) is returned.
void REQLOC(int32_t TOOL, float& X, float& Y);
// Asks hit tool TOOL (3) for what lies under the pick position: at most N
// (1 to 10) words into NAMES, the segment identifier first and then its
// names from the outermost inwards; COUNT the words given, 0 for no hit
// (NAMES then untouched).
void SMPHIT(int32_t TOOL, int32_t N, std::span<int32_t> NAMES, int32_t& COUNT);

}  // namespace korvel
