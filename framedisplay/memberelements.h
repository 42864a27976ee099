// The elements and joint markers of the member drawing, in the 3D display
// being drawn: an element drawn with a line width of its own, its back
// faces left out in the hidden-surface display, and a small "o" at a joint.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace korvel {

// Draws element ID of type TYPE: VALS holds NVAL node identifiers, XYZ the
// x, y, z of each node, shrunk in place by the display's shrink factor; a
// line element is drawn LWIDTH wide. The labels attached to ID are drawn
// with it. STATUS 0 drawn (also a type without tables, drawn as nothing),
// -1 a face was not stored, -2 no 3D display is being drawn.
void YXDELE(int32_t ID, int32_t NVAL, std::span<const int32_t> VALS, std::span<float> XYZ, int32_t TYPE, float LWIDTH,
            int32_t& STATUS);

// The joint marker, a small "o", at P.
void YXDMRK(std::span<const float, 3> P);

// Whether the face through the window points A, B, D of an element whose
// centre lies at window point Q turns its outer side towards the viewer at
// E: the plane of the face is oriented away from Q (normal and offset
// turned together), and E must lie on it or on its outer side. A face that
// spans no plane is drawn.
bool YxFaceTowardsViewer(const std::array<float, 3>& A, const std::array<float, 3>& B, const std::array<float, 3>& D,
                         const std::array<float, 3>& Q, const std::array<float, 3>& E);

}  // namespace korvel
