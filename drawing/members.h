// Members of the frame structure drawn as solid bodies in the 3D display
// being drawn: circular and tapered tubes, and members of any cross-section
// given by its outline, cut into quadrilaterals that the polygon routine
// draws (or, in the hidden-surface display, shades and sorts).
#pragma once

#include <cstdint>
#include <span>

namespace korvel {

// A tube of radius R from point 1 to point 2 of X, Y, Z (two values each).
// STATUS 0 drawn (or wholly outside the window), -2 zero length, -3 radius
// not above 0, or the negative status of the polygon routine that stopped
// the drawing.
void SKDTUB(int32_t id, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z, float r,
            int32_t& status);

// A tapered tube, radius R1 at point 1 and R2 at point 2; STATUS as SKDTUB
// (-3 when either radius is not above 0).
void SKDTUC(int32_t id, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z, float r1,
            float r2, int32_t& status);

// A member whose cross-section outline is NSEG straight segments: segment j
// from (YS[2j], ZS[2j]) to (YS[2j+1], ZS[2j+1]) with weight WT[j]; V orients
// the section's z axis. STATUS 0, -1 the item store ran out of memory, -4
// an outline without weight (no section centre) or an axis without length
// or along V.
void SKDSEC(int32_t id, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
            std::span<const float, 3> v, int32_t nseg, std::span<const float> ys, std::span<const float> zs,
            std::span<const float> wt, int32_t& status);

// MODE 0 sets the spacing up for a member of length A and size B; any other
// MODE returns in B the axial position of parameter A (0 to 1).
void SKWSCL(int32_t mode, float a, float& b);

namespace drawing {

// Facets round and segments along a tube of radius R and length L, at the
// present fineness factor and window.
struct TubeCounts {
  int32_t facets = 0, segments = 0;
};
TubeCounts TubeCountsFor(float r, float l);

}  // namespace drawing
}  // namespace korvel
