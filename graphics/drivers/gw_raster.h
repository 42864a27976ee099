// The raster stand-in of the graphics layer (every build but Windows): what
// its tests and probes reach beyond the layer's operations. Input comes from
// a scripted queue; the display's size and colour depth can be chosen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvel {

// One scripted input event. Positions are client pixels of WINDOW, rows
// counted downwards.
struct GwScriptEvent {
  // Callback: a handler of the host program run by the wait's message loop.
  enum class Type { Move, Down, Up, Char, FunctionKey, CursorKey, Close, Resize, Callback };
  Type type = Type::Move;
  int32_t window = 1;
  int32_t x = 0, y = 0;
  int32_t code = 0;   // button 1 or 2, character, function key 1-16, virtual key; Resize: new width
  int32_t code2 = 0;  // Resize: new height
  int32_t modifiers = 0;
  void (*callback)() = nullptr;
};

// A text drawn by the layer, as the tests read it back.
struct GwTextRecord {
  int32_t window = 0;
  std::string text;  // Latin-1 bytes
  int32_t x = 0, y = 0;
  int32_t colour = 0, height = 0, escapement = 0, width = 0;
};

void GwRasterPush(const GwScriptEvent& event);
// Events still waiting.
int32_t GwRasterQueued();
// The display the next GwInitDisplay finds (bits per pixel 1 gives a
// monochrome display); FAIL makes it fail.
void GwRasterSetDisplay(int32_t width, int32_t height, int32_t widthMm, int32_t bits, bool fail = false);
const std::vector<GwTextRecord>& GwRasterTexts();
// Colour (0xRRGGBB) of colour index INDEX now.
uint32_t GwRasterColour(int32_t index);
// The messages the layer sent to the host window (message 1024): the device
// windows' handles in order.
const std::vector<intptr_t>& GwRasterHostMessages();
// Whether window ID is shown.
bool GwRasterVisible(int32_t id);
int32_t GwRasterCursor(int32_t id);

}  // namespace korvel

namespace korvel {
// The host window and instance handles the layer was given last.
intptr_t GwRasterHost();
intptr_t GwRasterInstance();
}  // namespace korvel
