// The interpreter shared by the screen driver and the printer driver: the
// drawing state, polyline and outline collection, coordinates, markers,
// texts with the national character sets, fills, colours and pixel rows.
// Each driver keeps its own instance; the printer's differs where its page
// stands in for the device windows.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "graphics/drivers/gw.h"

namespace korvel {

inline constexpr int kDrawBuffer = 200;
inline constexpr int kNearPoints = 16;

struct DrawWindow {
  int32_t kind = 0;    // 0 none, 1 top-level, 2 child of a device window, 3 child of a host window, 4 adopted
  int32_t parent = 0;  // device window (kind 2)
  intptr_t host = 0;   // host window (kind 3)
  int32_t width1 = 0, height1 = 0;
  float scale = 1.0f;
  int32_t background = 0;
  bool refresh = false;
};

// Window and viewport, each x extent, x centre, y extent, y centre: one
// record that the screen and the printer both read.
struct DrawGeometry {
  std::array<float, 4> window{1.0f, 0.5f, 1.0f, 0.5f};
  std::array<float, 4> viewport{1.0f, 0.5f, 1.0f, 0.5f};
  int32_t version = 0;  // counts the changes; each driver keeps the one its coefficients follow
};
DrawGeometry& SharedGeometry();

struct DrawState {
  bool printer = false;
  // coordinates
  float sx = 1, sy = 1, ox = 0, oy = 0;
  float scale = 1.0f;         // S of the active window (printer: of the page)
  int32_t geometrySeen = -1;  // the geometry version of the coefficients
  float curX = 0, curY = 0, secX = 0, secY = 0, refX = 0, refY = 0;
  float textX = 0, textY = 0;  // where a continued text starts
  int32_t penState = 0;        // 0 drawing, 1 text continues, 2 pen up
  std::array<int32_t, kDrawBuffer> bx{}, by{};
  std::array<float, kDrawBuffer> fx{}, fy{};  // the same points before rounding to pixels
  // The last points drawn by short strokes (x, y before rounding, then the
  // pixel's x, y), which the next short stroke is kept apart from.
  std::array<std::array<float, 4>, kNearPoints> nearPoints{};
  int32_t nearCount = 0, nearNext = 0;
  int32_t count = 0;
  int32_t penColour = -100, penStyle = -100, penWidth = -100;  // polyline pen; -100 unset
  int32_t colour = 1, style = 1, width = 0;
  int32_t markerHalf = 0;
  float widthFactor = 1.0f, heightFactor = 1.0f;
  float justification = 0.0f;
  int32_t charset = 2, font = 0;
  int32_t fill = 0;
  int32_t bank = 0;
  int32_t erase = 0, eraseColour = 0;
  int32_t picture = 0;
  int32_t colours = 1;  // number of colours - 1
  bool colourTable = false;
  int32_t patterns = 0;
  int32_t pending = 0;
  int32_t screenW1 = 0, screenH1 = 0, screenMm = 0;
  // the saved attributes (screen control 2)
  struct Saved {
    float x = 0, y = 0, heightFactor = 1;
    int32_t style = 1, width = 0, colour = 1, markerHalf = 0, font = 0, charset = 2;
  } saved;
  // device windows (the printer has none)
  std::array<DrawWindow, kGwWindows + 1> windows{};
  int32_t current = 1, active = 0;
  int32_t keepWindow1 = 0;
  float reals[7] = {0, 1, 1, 10000, 0, 0, 0.1f};  // real device data, 1-based
  // printer
  bool pageEmpty = true;
  int32_t pageW1 = 0, pageH1 = 0, pageMm = 0;
};

// The interpreter. Every routine works on the state given.
void DrawCommand(DrawState& s);
void DrawFlush(DrawState& s);
void DrawScale(DrawState& s);
// Text with N characters (Latin-1 bytes): draws (DRAW) or measures; returns
// the width in pixels. In measuring mode D and V are given.
int32_t DrawText(DrawState& s, const std::string& chars, bool draw, float dx = 0, float dy = 0, float vx = 0,
                 float vy = 0);
// The national replacement of the text's characters for character set SET.
std::string DrawNational(const std::string& text, int32_t set);
// Direction of (DX, DY) in whole degrees 0-359 (0 for a vector shorter than
// a pixel).
int32_t DrawAngle(float dx, float dy);
// The reset of the drawing state at an open.
void DrawReset(DrawState& s);
// Unit size of one device-window unit in millimetres.
float DrawUnitMm(const DrawState& s);
// The 18 default colours from index 2.
extern const int32_t kDrawDefaultColours[18][3];

}  // namespace korvel
