// The graphics devices of the system, one row each: the device number, what
// the drawing module makes of the device (the screen, a plot device or
// neither), the name the device list offers it by, and the driver behind
// its kernel slot. The device list, the drawing module's choice between the
// screen and plot mode, and the driver installers all read these rows.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "graphics/kernel/kernel.h"

namespace korvel {

// What a device is to the drawing module.
enum class GraphicsDeviceUse {
  kScreen,  // the screen: device windows in the program's main window
  kPlot,    // plot mode: a plot file, or the printer
  kOther,   // neither (the dummy device, the memory array, the command
            // file, the pen plotters the drawing module does not address)
};

// The installer that puts a row's driver into its slot.
enum class GraphicsDriverSet {
  kNone,     // the slot keeps its stub or the kernel's own entry
  kBase,     // the memory array, the command file, PostScript
  kCgmHpgl,  // CGM, HP-GL/2 and the HP-GL pen plotters
  kScreen,   // the screen and the printer
};

struct GraphicsDevice {
  int32_t number;  // the device number; its value mod 100 selects the slot
  GraphicsDeviceUse use;
  std::string_view name;  // offered by the device list under this name; empty: never
  GraphicsDriver driver;  // nullptr: none of this build (its slot keeps its default)
  GraphicsDriverSet set;
};

// Every row; the device list offers the named ones in this order.
std::span<const GraphicsDevice> GraphicsDevices();

// The number of the screen row.
int32_t GrScreenDevice();
// Whether NUMBER is the screen's own number (a variant of it is not).
bool GrIsScreenDevice(int32_t number);
// Whether the device of NUMBER mod 100 is a plot device.
bool GrIsPlotDevice(int32_t number);

// Puts the driver of every row of SET into the slot of the row's number.
void GrInstallDriverSet(GraphicsDriverSet set);

}  // namespace korvel
