// The screen driver of device slot 57 (device number 72): the kernel's
// command words drawn in up to 30 device windows, its inquiries answered,
// and screen input (request, get and set input data).
#pragma once

#include <cstdint>

#include "graphics/drivers/winscreen_core.h"

namespace korvel {

// The driver entry: 2 executes the pending command, 4 answers the pending
// inquiry; 1 and 3 do nothing.
void DRWSCR(int32_t& code);
void DRWCMD();
void DRWINQ();
// Input inquiries 70, 72 and 73.
void DRWREQ();
void DRWGET();
void DRWSET();

// The screen driver's drawing state (tests read it).
DrawState& ScreenState();
// The printer driver's drawing state.
DrawState& PrinterState();

// The printer's new page (a clear after drawing).
void DrawPrinterPage(DrawState& s);

// Screen internals the input routines share.
void DrawActivate(DrawState& s, int32_t id);
void DrawReadSize(DrawState& s, int32_t id);

// The input state, reset with the screen device.
struct ScreenInput {
  bool allWindows = true;
  std::array<int32_t, kGwWindows> list{};
  int32_t listCount = 0;
  int32_t pickEcho = -1;
  int32_t pickCursor = 0;
  bool apertureSet = false;
  float apertureX = 0, apertureY = 0;
  bool fixedPick = false;
  float fixedX = 0, fixedY = 0;
  int32_t fixedWindow = 0;
  float pickX = 0.5f, pickY = 0.5f;
  int32_t locatorEcho = 0;
  bool anchorGiven = false;
  bool reportMotion = false, reportDown = false;
  int32_t kernelFlag = 0, pickFlag = 0;
  float locX = 0.5f, locY = 0.5f, loc2X = 0.5f, loc2Y = 0.5f;
  GwEvent pickEvent, locatorEvent;
  int32_t eventWindow = 0;
  bool sample = false;
  bool fresh = false;
  int32_t described = 1;  // window of codes 811 and 812
  std::array<float, 200> figure{};
  int32_t figureCount = 0;
};
ScreenInput& ScreenInputState();

}  // namespace korvel
