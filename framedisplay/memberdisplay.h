// The display of selected members: each member that a selection adds or
// removes is drawn into the frame-structure display "YCDISP" in the
// colours of the selection's mode, or in the background colour when it is
// removed. The display is reached only once it is established, which no
// command of the program does yet: YsEstablishMemberDisplay stands in for
// that command. The frame display also serves the member selections by
// window and by pick with the view of the drawing module.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace korvel {

// Draws member IAREC (-1: none) for selection mode MODE ("Include" and
// "Only" in the colours of a selection, "Exclude" in the background
// colour, any other text in the colours of the previous call). Nothing is
// drawn, and STATUS is 0, while the display is not established, while it
// is suppressed or while members are drawn by their cross-sections. STATUS
// 1 when the drawing session or the display could not be begun (reported).
void YSMDIS(std::string_view MODE, int IAREC, int& STATUS);

// How the member display draws, as the command that establishes it sets
// it: the drawing kind, the member label switches, the joint options
// (names, unused, unused), the display mode and load case of the
// displacements, and their scale and phase.
struct YsMemberDisplaySettings {
  bool established = true;
  bool suppressed = false;
  int32_t drawingKind = 1;
  std::array<int32_t, 3> memberLabels{};
  std::array<int32_t, 3> jointOptions{};
  std::array<int, 2> displayMode{0, -1};
  std::array<float, 2> scale{1.0f, 0.0f};
};

// Establishes the member display with SETTINGS (or, with established
// false, takes it down), making the 3D display "YCDISP" when there is none
// and giving it WINDOW (xmin, xmax, ymin, ymax, zmin, zmax) when one is
// given. STATUS 0, or the drawing module's status.
void YsEstablishMemberDisplay(const YsMemberDisplaySettings& settings,
                              const std::optional<std::array<float, 6>>& window, int& STATUS);

// True while the member display is established.
bool YsMemberDisplayEstablished();

// Installs the frame display: the member display for the selections and
// the drawing module's view for the selections by window and by pick.
void KvInstallFrameDisplay();

void ResetMemberDisplayState();

}  // namespace korvel
