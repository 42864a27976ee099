// The maker's logo: its box at the fixed aspect of 376 to 588, its two
// colours, and the logo itself as 22 filled shapes drawn through the graphics
// kernel. The shapes are outlined in design coordinates inside the box from
// (8, 12) to (384, 600) by straight segments and cubic Bezier curves.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace korvel {

// The logo box for an anchor point. ANCHOR "UL", "UR", "LL", "LR" or "C"
// places (X, Y) at that corner or at the centre; WH "W"/"w" takes SIZE as the
// width, "H"/"h" as the height. Any other ANCHOR or WH is a programming
// error of the caller and stops the program naming YTXSIZ.
void YTXSIZ(std::string_view anchor, float x, float y, std::string_view wh, float size, float& xmin, float& xmax,
            float& ymin, float& ymax);

// Defines colour-table entries INDEX1 (the dark blue) and INDEX2 (the green)
// of the logo on the current device, one entry each.
void LOGOCL(int32_t index1, int32_t index2);

// Draws the logo into the box, filled, in the colour-table indices COLOUR1
// (the first logo colour's parts), COLOUR2 (the second's) and COLOUR3 (the
// rest). A device must be open.
void LOGODR(float xmin, float xmax, float ymin, float ymax, int32_t colour1, int32_t colour2, int32_t colour3);

// The drawing module's name for LOGODR.
void SKWLGO(float xlo, float xhi, float ylo, float yhi, int32_t c1, int32_t c2, int32_t c3);

// Draws the logo in the display being drawn: the box from YTXSIZ with
// ANCHOR, (X, Y), MODE and SIZE is returned in XLO to YHI. The logo is drawn
// outside picture segment 1, in the logo colours in colour mode (the third
// colour the foreground on a screen, the background in plot mode) and in
// the foreground and background otherwise. STATUS 0 drawn, -1 refused when
// no display is being drawn.
void SKDYTX(std::string_view anchor, float x, float y, std::string_view mode, float size, float& xlo, float& xhi,
            float& ylo, float& yhi, int32_t& status);

// The segment routines of the logo, in design coordinates. The point buffer
// and the map from design to device coordinates are set by LOGODR.
inline constexpr int32_t kLogoPoints = 1000;
void LOGOMV(float x, float y);
void LOGOLN(float& xc, float& yc, float x, float y);
void LOGOBZ(float& xc, float& yc, float x1, float y1, float x2, float y2, float x3, float y3);
void LOGOFL(int32_t colour);
void LOGOPT(float x, float y);

// The point buffer and the map, for tests: SX, SY, OX, OY, TOL and the
// points of the last shape.
struct LogoBuffer {
  float sx = 1, sy = 1, ox = 0, oy = 0, tol = 0;
  int32_t n = 0;
  std::array<float, kLogoPoints> x{}, y{}, z{};
};
LogoBuffer& LogoState();
void ResetLogoState();

}  // namespace korvel
