// The HP-GL pen-plotter driver: one body for five plotter families
// (devices 4, 9, 18, 80 and 83), online on a serial line or into a plot file.
#pragma once

#include <cstdint>
#include <string>

namespace korvel {

// Driver entries: 2 executes the pending command, 3 terminates the plot,
// 4 answers the pending inquiry.
void DRHP04(int32_t& code);
void DRHP09(int32_t& code);
void DRHP18(int32_t& code);
void DRHP80(int32_t& code);
void DRHP83(int32_t& code);

// Opens the serial line at PATH for an online plotter and returns the output
// descriptor to pass as integer device option 1; negative when the line
// cannot be opened (ERROR then says why).
int32_t GrOpenPlotterLine(const std::string& path, std::string& error);
void GrClosePlotterLine(int32_t descriptor);

// Bounds of the online waits: how long one reply may take, and how many
// status polls (one each 500 ms) a wait for the plotter or for the operator
// makes before it gives up. Zero or negative values keep the defaults
// (5000 ms, 240 polls, 1200 polls).
void GrSetPlotterWaits(int32_t replyMs, int32_t statusPolls, int32_t operatorPolls);

// The driver's error code (10 x message + severity) kept for inquiry 67:
// 2342 when the plotter stopped answering.
inline constexpr int32_t kPlotterSilent = 2342;

// Back to a closed driver and no lines (registered for reset).
void ResetHpglPlotterState();

}  // namespace korvel
