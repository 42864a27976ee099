// The settings every new model file receives, and the graphics device list
// they take their device numbers from.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// The usable graphics devices (the drawing module installs its own list):
// MODE "DISPLAY-LIST" / "HARDCOPY-LIST", "DISPLAY-DEFAULT" /
// "HARDCOPY-DEFAULT", "DEVICE-NAME"; NAMES holds texts of 20 characters one
// after another; CODES in and out; MAX; COUNT out; STATUS out (-99 for an
// unknown MODE).
using PltdevRoutine = void (*)(std::string_view MODE, std::span<char> NAMES, std::span<int32_t> CODES, int MAX,
                               int& COUNT, int& STATUS);
// Installs the device list; nullptr restores the built-in one (screen
// 72 "WINDOWS"; hardcopy 90 "POSTSCRIPT" by default, 6 "WINDOWS-PRINTER",
// 35 "CGM", 80 "HPGL-7550", 93 "HPGL-2").
void HbSetDeviceList(PltdevRoutine routine);
// Calls the installed device list.
void PLTDEV(std::string_view MODE, std::span<char> NAMES, std::span<int32_t> CODES, int MAX, int& COUNT, int& STATUS);

// Defines the default keys of a new model in the store (which must be
// installed): PRFX the file prefix, NAME the model name, PROG, VERSID and
// VERSDATE the program's name, version and version date, DBUNIT the unit of
// the model file. IERR 0, or the status of the first definition that
// failed (the keys after it stay undefined).
void HBINCD(std::string_view PRFX, std::string_view NAME, std::string_view PROG, std::string_view VERSID,
            std::string_view VERSDATE, int unused, int DBUNIT, int& IERR);

}  // namespace korvel
