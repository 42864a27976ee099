// Checking one point of a hot spot as the user gave it in the hotspot
// dialog: by node, by coordinates or by natural coordinates in an element,
// with the element meant to contain it. The point is checked against the
// model, its containing element is searched for, it is moved onto an
// element surface when asked, and the user is told in plain messages what
// was found and what must be corrected.
#pragma once

#include <span>
#include <string_view>

#include "foundation/text/chars.h"

namespace korvel {

// POINT "Id-hot", "Id-t/2", "Id-3t/2" or "Id-aux"; INPUT "Node",
// "Coordinates" or "Element Coordinates"; NODE (-1 on entry) the node read
// for "Node"; ISURF the surface number (-1 also echoes the input, positive
// moves the point onto that surface); KIND "Quadri", "Triang" or "Tetra"
// for element coordinates. Out: ELTEXT the element number right-adjusted in
// 8 characters ("Elmn-aux" for the auxiliary point), ELEMENT the element
// read or found, IELNO its internal number, XYZ the point in the current
// superelement (moved when asked), XN its natural coordinates. STATUS 0 the
// point is accepted, 1 the user must correct it, otherwise the status of a
// failed read (reported).
void KVHPNT(std::string_view POINT, std::string_view INPUT, int& NODE, int ISURF, std::string_view KIND,
            Chars<12>& ELTEXT, int& ELEMENT, int& IELNO, std::span<double, 3> XYZ, std::span<double, 4> XN,
            int& STATUS);

// Forgets the superelement transformation kept since the first call.
void ResetHotSpotPointState();

}  // namespace korvel
