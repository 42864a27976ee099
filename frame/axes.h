// Local axes of a two-node beam element: x from its first node towards its
// second, z the component of the element's reference unit vector normal to
// x, y = z cross x. The element transfer stores them as the member's
// direction cosines.
#pragma once

#include <span>

namespace korvel {

// The local axes T(1..12) of beam element IEL (internal number) of the
// current superelement, read from its "GELMNT1", "GCOORD", "GELREF1" and
// "GUNIVEC" records, as YxBeamAxes gives them. STATUS 0; 1 when the element
// has fewer than two nodes or its axes cannot be formed; -1 when a record
// cannot be read or the element has no usable transformation reference.
// T (at least 12 values) is partly written on failure.
void YXELEM(int IEL, std::span<float> T, int& STATUS);

// T(1..12) from the nodes P1, P2 and the unit vector U: T1..T3 x, T4..T6 y,
// T7..T9 z, T10..T12 zero. The axes are formed from P1, P2 and P3 = P1 +
// |P2 - P1| U with the tolerance 0.0001, or 0.0001 max(0.0001, L) for a
// length L below 1. STATUS 0, or 1 when the points coincide within the
// tolerance or lie on one line (T then partly written).
void YxBeamAxes(const float* P1, const float* P2, const float* U, float* T, int& STATUS);

// The tolerance used for an element of length L.
float YxAxesTolerance(float L);

}  // namespace korvel
