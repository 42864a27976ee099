// Displacements at points along a two-node beam element, interpolated from
// its end values with the beam shape functions: linear for the axial
// displacement and the twist, cubic (Hermite) for the bending deflections and
// their slopes.
#pragma once

#include <span>
#include <string_view>

namespace korvel {

// Shape functions at the natural coordinate XI (-1 end A, +1 end B) of an
// element of length L: N(2) linear, H(4) the Hermite deflection functions
// (end A translation, end A rotation, end B translation, end B rotation),
// D(4) their slopes. MODE by its first three characters: "RIG" rigid body
// (linear translations, no bending), "REL" the bending share only, anything
// else the total.
void YXSHPF(float XI, float L, std::string_view MODE, std::span<float> N, std::span<float> D, std::span<float> H);

// The six local displacement components at a point from the end matrix E
// (3 by 4 by columns: translations of end A, rotations of end A,
// translations of end B, rotations of end B) and the shape functions.
void YXLDSP(std::span<const float> E, std::span<const float> N, std::span<const float> D, std::span<const float> H,
            std::span<float> P);

// One point at XI of an element of length L with axes TR (3 by 3 by columns:
// the local axes in global coordinates) from the end vectors ER (6 by 2,
// real) and EC (12 by 2, real parts then imaginary parts). CPX 0 real only, 1
// complex only, other values both. CSYS starting with "GLO" gives OR and OC
// in global axes, anything else in local axes.
void YXEDSP(std::string_view CSYS, std::string_view MODE, float XI, float L, std::span<const float> TR,
            std::span<const float> ER, std::span<const float> EC, int CPX, std::span<float> OR, std::span<float> OC);

}  // namespace korvel
