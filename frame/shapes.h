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

// Displacement vectors at NPOS positions along beam elements for load case
// LCREC: position i on element |ELEM(i)| (negative: the element runs against
// the member, so its second node is end A) of length LEN(i) at the natural
// coordinate XI(i). Within 0.001 of an end the node result is taken as it
// is (zero in mode "REL"); between the ends it is interpolated by YXEDSP
// with the axes TR. MTYP the result kind of YXNRES, whose CAL, CPX and NAME
// are passed back. DR(6, NPOS), DC(12, NPOS). STATUS 0; -1 no load case;
// another negative value: a node result failed or an element record could
// not be read (reported); the positions not done stay zero.
void YXMDSP(int NPOS, std::span<const int> ELEM, std::span<const float> LEN, std::span<const float> XI, int LCREC,
            int MTYP, std::string_view CSYS, std::string_view MODE, std::span<const float> TR, int& CAL, int& CPX,
            std::span<char> NAME, std::span<float> DR, std::span<float> DC, int& STATUS);

// Forgets the element record kept between calls of YXMDSP.
void ResetMemberDisplacementState();

}  // namespace korvel
