// The printer page's arithmetic, the same in every build.
#include <algorithm>

#include "graphics/drivers/gw.h"

namespace korvel {

// Maps a point onto a page of w by h: modes 1 and -1 swap the axes, any other mode only flips y.
void GwPageMap(int32_t mode, int32_t x, int32_t y, int32_t mx, int32_t my, int32_t w, int32_t h, int32_t& column,
               int32_t& row) {
  switch (mode) {
    case 1:
      column = h - y - mx;
      row = w - x - my;
      return;
    case -1:
      column = y + mx;
      row = x + my;
      return;
    default:
      column = x + mx;
      row = h - y - my;
      return;
  }
}

// Truncates, but never below 1: 24 pixels per mm give 3.6, so 3.
int32_t GwPenFactor(double pixelsPerMm) { return std::max(1, static_cast<int32_t>(pixelsPerMm / 10.0 * 1.5)); }

}  // namespace korvel
