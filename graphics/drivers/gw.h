// The graphics layer under the screen and printer drivers: device windows
// with their surfaces, the colour table, fonts, pens and brushes, the input
// wait, and the printer page. It is the drivers' only contact with the
// window system. The Windows build draws with GDI (gw_win32.cpp); every other
// build draws on an RGB canvas per window of our own (gw_raster_posix.cpp), with a
// scripted input queue in place of the mouse and the keyboard.
//
// Coordinates handed in are integer pixels with y upwards, relative to the
// current window (or the printer page); the layer turns them into rows
// counted downwards. Window handles travel as intptr_t: on a 64-bit build a
// handle does not fit a 32-bit word.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvel {

inline constexpr int kGwWindows = 30;

// Window options of GwCreateWindow: edges in pixels of the parent's client
// area, top as a row counted downwards.
struct GwWindowOptions {
  int32_t hidden = 0;
  int32_t background = 0;  // colour index, clamped to -3..256
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t backBuffer = 0;  // negative none, 0 a back buffer, 1 or more also a recording
  int32_t border = 0;
};

// Answers of GwInitDisplay (and GwPrnOpen).
struct GwDisplayInfo {
  int32_t width = 0;     // pixels (printer: usable width)
  int32_t height = 0;    // pixels (printer: usable height)
  int32_t widthMm = 0;   // millimetres (printer: usable width)
  int32_t colours1 = 0;  // colour count - 1
  int32_t extra = 235;   // screen: 235; printer: colours - 1 again
};

// One input event as the request returns it.
struct GwEvent {
  int32_t key = 0;        // button, character, function key or window identifier
  int32_t kind = 0;       // 1 button, 2 character, 3 function key, 4 cursor key, 5 motion, 11-13 window events
  int32_t modifiers = 0;  // 1 Shift, 2 Caps Lock, 4 Ctrl, 8 Alt
  int32_t down = 0;       // down flag, or the virtual key of a cursor key
  int32_t window = 0;     // the event's device window
};

// Locator flags of a request.
struct GwRequestFlags {
  bool reportMotion = false;
  bool reportButtonDown = false;
  bool anchorGiven = false;
  float anchorX = 0.5f, anchorY = 0.5f;  // device-window units of the event's window
};

// ---- display and windows ----

void GwSetHandles(intptr_t host, intptr_t instance);
// STATUS 0 when the display is usable, 1 when it cannot be opened.
void GwInitDisplay(int32_t paletteChoice, int32_t backgroundChoice, GwDisplayInfo& info, int32_t& status);
// Creates window ID (1 to 30) of KIND 1 top-level, 2 child of device window
// PARENT, 3 child of host handle PARENT, 4 adopting handle PARENT.
void GwCreateWindow(int32_t id, int32_t kind, intptr_t parent, const GwWindowOptions& options, std::string_view title,
                    std::string_view second);
void GwSelectWindow(int32_t id);
// 1 release (a != 0: destroy the window), 4 show (a != 0) or hide (b 1:
// minimise), 6 raise, 7 move the outer corner to (a, b), 8 client size a by b.
void GwWindowOp(int32_t op, int32_t id, int32_t a, int32_t b);
// Client width - 1 and height - 1 of device window ID (mode 3: of the window
// handle ID); STORE records them for the window.
void GwClientSize(int32_t mode, intptr_t id, bool store, int32_t& width1, int32_t& height1);
intptr_t GwGetHwnd(int32_t id);
void GwSetupFonts();
void GwDeleteFont();
void GwClearWindow(int32_t id);
void GwSetEraseColour(int32_t mode, int32_t colour);

// ---- drawing on the current window ----

void GwPolyline(const int32_t* x, const int32_t* y, int32_t n, int32_t colour, int32_t style, int32_t width);
void GwPolygon(const int32_t* x, const int32_t* y, int32_t n, int32_t colour, int32_t fillMode);
void GwPixelRow(int32_t x, int32_t y, const int32_t* colours, int32_t n);
// COUNT (r, g, b) triples from index FIRST on.
void GwSetColours(int32_t first, const int32_t* rgb, int32_t count);
// Draws (DRAW) or measures TEXT (Latin-1 bytes) with its baseline start at
// (X, Y); returns the width in pixels.
int32_t GwText(std::string_view text, int32_t x, int32_t y, int32_t colour, int32_t font, int32_t height, int32_t slant,
               int32_t justification1000, int32_t escapement, bool draw);

// ---- input ----

void GwSetCursor(int32_t id, int32_t code);
// Waits for an event in one of the COUNT windows of LIST. X, Y the position
// in client pixels (rows downwards), X2, Y2 the rubber band's start; POSITION
// the event window's place in the list (the identifier for window events).
void GwRequestInput(int32_t echo, const GwRequestFlags& flags, const int32_t* list, int32_t count, int32_t& x,
                    int32_t& y, int32_t& x2, int32_t& y2, GwEvent& event, int32_t& position);
// The last mouse position and window (0: none), and the state of BUTTON (1
// or 2; 0 asks for none).
void GwPollInput(int32_t& x, int32_t& y, int32_t& window, int32_t button, int32_t& state);
// 911 report window events (I1), 912 scroll window I1 by I2 rows; 411 for a
// code it does not know, else 0.
int32_t GwControl(int32_t code, int32_t i1, int32_t i2);
void GwBeep();
// True while a request's wait is running (a caller must not start another).
bool GwInputBusy();

// ---- pictures of the windows ----

// Writes the client area of window ID as a PNG file; false when it cannot.
bool GwCapture(int32_t id, const std::string& path);
// The colour (0xRRGGBB) of the window's pixel at column X, row Y (rows
// downwards); -1 outside it.
int32_t GwPixel(int32_t id, int32_t x, int32_t y);
// The title of window ID as the window system shows it.
std::string GwTitle(int32_t id);

// ---- the printer page ----

void GwPrnSetHandles(intptr_t host, intptr_t instance);
// Opens the default printer with a first document and page. STATUS 0, or 1
// when there is none or it cannot be opened.
void GwPrnOpen(int32_t colourChoice, int32_t orientationChoice, GwDisplayInfo& info, int32_t& status);
void GwPrnSetupFonts();
void GwPrnClose();
void GwPrnNewPage();
void GwPrnPolyline(const int32_t* x, const int32_t* y, int32_t n, int32_t colour, int32_t style, int32_t width);
void GwPrnPolygon(const int32_t* x, const int32_t* y, int32_t n, int32_t colour, int32_t fillMode);
void GwPrnPixelRow(int32_t x, int32_t y, const int32_t* colours, int32_t n);
void GwPrnSetColours(int32_t first, const int32_t* rgb, int32_t count);
int32_t GwPrnText(std::string_view text, int32_t x, int32_t y, int32_t colour, int32_t font, int32_t height,
                  int32_t slant, int32_t justification1000, int32_t escapement, bool draw);
// Layer facts of the printer for its tests: the pen width factor, the
// orientation mode and the number of documents started.
struct GwPrinterFacts {
  int32_t penFactor = 1;
  int32_t orientation = 0;
  int32_t documents = 0;
  int32_t dpi = 0;
};
GwPrinterFacts GwPrnFacts();
// The printer page's pixel of point (X, Y) (y upwards) in orientation MODE
// (0 as set up, 1 and -1 a quarter turn either way), with the margins MX,
// MY and the physical page W x H after the exchange for rotation.
void GwPageMap(int32_t mode, int32_t x, int32_t y, int32_t mx, int32_t my, int32_t w, int32_t h, int32_t& column,
               int32_t& row);
// The printer's pen width factor at PIXELS_PER_MM.
int32_t GwPenFactor(double pixelsPerMm);
// Sends the printer's documents to the file PATH in place of the printer
// (empty: to the printer).
void GwPrnSetOutput(const std::string& path);

}  // namespace korvel
