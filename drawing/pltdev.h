// The usable graphics devices: the screen and hardcopy devices whose
// drivers the graphics package reports available, built once from the rows
// of the graphics device table that name a device.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// OPTION "DISPLAY-LIST", "HARDCOPY-LIST", "DISPLAY-DEFAULT",
// "HARDCOPY-DEFAULT" or "DEVICE-NAME"; NAMES holds MAXN names one after
// another, each NAMES.size() / MAXN characters (20 when that does not
// divide); NUMBERS in and out; N the entries returned; ISTAT as each option
// gives it (-99 for an unknown option).
void SkDeviceList(std::string_view OPTION, std::span<char> NAMES, std::span<int32_t> NUMBERS, int MAXN, int& N,
                  int& ISTAT);

// Installs SkDeviceList as the program's device list (the keyed store's
// PLTDEV), in place of the store's built-in stand-in.
void SkInstallDeviceList();

}  // namespace korvel
