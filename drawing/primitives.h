// The drawing module's primitives for the display being drawn: polygons,
// straight lines and texts at a point, the orientation of texts along
// members, the window test that skips what lies wholly outside, and the
// grey shading of polygons in the hidden-surface display. While an item
// store defers drawing (hidden-surface display or picking), polygons and
// lines go to the store; otherwise they are drawn at once.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// Draws a polygon of NEDGE edges (3 to 10; any number, 1 meaning the line
// from vertex 1 to vertex 2, with MODE 2001) with pick identifier ID and the
// NIDS vertex identifiers IDS. MODE 0 the display's default, 1 to 1000
// filled, 1001 to 2000 filled and edged, 2001 edges only. STATUS 0 drawn or
// stored, -1 the item store ran out of memory; refusals leave it as it was.
void SKDPOL(int32_t id, int32_t nids, std::span<const int32_t> ids, std::span<const float> x, std::span<const float> y,
            std::span<const float> z, int32_t nedge, int32_t mode, int32_t& status);

// Draws the line from point 1 to point 2. LINETYPE -1 takes the display's
// default line type. STATUS 0 drawn or stored, -1 refused or out of memory;
// a line wholly outside the window leaves it as it was.
void SKDLIN(int32_t id, std::span<const float> x, std::span<const float> y, std::span<const float> z, int32_t linetype,
            int32_t& status);

// Writes the NTEXT texts of TEXTS as one label at the 3-D POINT: one line
// each, or stacked across a member while texts are aligned along it.
// STATUS -1 when NTEXT is below 1, otherwise unchanged.
void SK3TXT(int32_t spare, std::span<const float, 3> point, std::span<const std::string_view> texts, int32_t ntext,
            int32_t& status);

// Writes TEXT at the current point of the display being drawn, neither
// rotated nor scaled by the view.
void SK2TXT(std::string_view text);

// Text angle, justification and along-member flag for texts at the member
// whose first two points are X[0..2] and X[3..5], while labels are aligned:
// MODE 0 takes the angle from the member (returned in ANGLE, between -90
// and 90 degrees), MODE 1 takes ANGLE as given.
void SKSTXA(std::span<const float, 6> x, int32_t mode, float& angle, float hjust, float vjust, int32_t flag);

// The label-alignment switch: 0 or 1, any other value ignored.
void SKSLAL(int32_t sw);

// True when all N points lie beyond one and the same side of the window
// (MODE 0: window coordinates, otherwise user coordinates). True for N < 1.
bool SKWOUT(int32_t mode, int32_t n, std::span<const float> x, std::span<const float> y, std::span<const float> z);

// MODE other than 1 sets the shading up from the colour table and the
// display's temporary window; MODE 1 gives in SHADE the grey index of the
// polygon of N vertices (SHADE unchanged when they span no plane).
void SKWSHD(int32_t mode, int32_t n, std::span<const float> x, std::span<const float> y, std::span<const float> z,
            int32_t& shade);

namespace drawing {

struct Display;

struct TextAndShading {
  int32_t labelAlign = 0;
  float textAngle = 0.0f;
  int32_t alongMember = 0;
  // Shading: colour count, lit and unlit shades, tolerances, light and eye.
  int32_t colours = 0, lit = 0, dark = 0;
  float tol1 = 0.0f, tol2 = 0.0f;
  std::array<float, 3> light{}, eye{};
};
TextAndShading& Primitives();
void ResetPrimitivesState();

// The colour index a primitive object (2 LINE, 3 POLYGON-SURFACE, 4
// POLYGON-EDGE, 8 TEXT) of the display being drawn takes: its bound
// element-level object's colour when bound, else its own.
int32_t ObjectColour(int32_t object);
// The same of display D, for a caller that holds it.
int32_t ObjectColourOf(const Display& d, int32_t object);

// SKDPOL of an outline (MODE 2001) of NEDGE edges, 3 to 16, without vertex
// identifiers, in a display being drawn: what SKDPOL would check holds, so
// the polygon goes straight to the window test and the drawing. X, Y, Z
// hold NEDGE vertices.
void DrawCheckedOutline(int32_t id, std::span<const float> x, std::span<const float> y, std::span<const float> z,
                        int32_t nedge, int32_t& status);

}  // namespace drawing
}  // namespace korvel
