// The graphic display as the member selections by window and by pick see
// it: the frame display installs the drawing module's view when the program
// starts; without it there is no display to select on.
#pragma once

#include <span>

namespace korvel {

struct YsFrameView {
  // Window coordinates (XW, YW) of the normalised device point (XN, YN, 0).
  void (*window)(float XN, float YN, float& XW, float& YW) = nullptr;
  // The current 4 x 4 transformation, value i + 4(j - 1) for row i, column j.
  void (*matrix)(std::span<float, 16> M) = nullptr;
  // True while a member display is established.
  bool (*established)() = nullptr;
  // A point picked on the display in normalised device coordinates; false
  // when no point could be picked.
  bool (*pick)(float& X, float& Y) = nullptr;
  // True while a display is shown whose view the window and the matrix
  // give; when not given, the two slots alone say that there is one.
  bool (*shown)() = nullptr;
};

void SetYsFrameView(const YsFrameView& view);
const YsFrameView& YsFrameViewNow();

}  // namespace korvel
