// The drawing module sits above the session, so the session reaches it only
// through these hooks: the program installs them (program/install.cpp); with
// none installed a session runs without drawing and has no plot file.
#pragma once

#include <string_view>

namespace korvel {

struct KvDrawingHooks {
  // At model start-up, once the graphics device is chosen: initialises the
  // drawing module for PROGRAM and VERSION with plot-file unit PLOTUNIT and
  // returns its status (0 started).
  int (*start)(std::string_view program, std::string_view version, int plotUnit) = nullptr;
  // At File > Exit and in the fatal wind-up: closes the open plot file and
  // releases the devices, so that every plot file is complete. Non-zero
  // when a plot file could not be written (it is then removed and the user
  // told why).
  int (*exit)() = nullptr;
};

// The one set of drawing hooks of the program.
KvDrawingHooks& KvDrawing();

}  // namespace korvel
