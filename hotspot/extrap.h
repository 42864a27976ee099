// Extrapolation of element results from the stress points outwards: the
// corner matrix, which turns the values at an element's extreme stress
// points into values at its corner nodes (bilinear over a quadrilateral,
// linear over a triangle, trilinear over a hexahedron, triangle by line over
// a prism, a fixed matrix for tetrahedra), and the 2 x 2 through-direction
// matrix, which carries the first and last point of a grid line to the faces
// at natural coordinate -1 and +1. The appliers use both on six-component
// stress blocks and on stress-point coordinates.
//
// Matrices are single precision and stored by columns (element (r, c),
// 1-based, at [(r - 1) + (c - 1) * N]). The stress-point grid IJK(3, 3, 3)
// holds at (k, j, i) the number of the stress point there or -1; k (the
// ZETA or thickness direction) varies fastest. Every STATUS is 0 on success.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace korvel {

inline constexpr int kGridSide = 3;
inline constexpr int kGridEntries = kGridSide * kGridSide * kGridSide;
inline constexpr int kMaxCorners = 8;
inline constexpr int kCornerMatrixWords = kMaxCorners * kMaxCorners;

using StressPointGrid = std::array<std::int32_t, kGridEntries>;

// Storage place of grid position (k, j, i), each 1 to 3.
constexpr std::size_t GridAt(int k, int j, int i) {
  return static_cast<std::size_t>((k - 1) + kGridSide * (j - 1) + kGridSide * kGridSide * (i - 1));
}

// Reads the stress point definition of element IELNO for stress point
// alternative ISPALT and its grid coordinates, and builds EXMAT (NCORN x
// NCORN) and THKMAT for face IFACE. NOK, NOJ, NOI are the grid counts of
// the same definition (1 to 3). STATUS: 0; 1 the file holds no stress point
// definition at all; -1 a number of transformations other than NSP, 0 or 1;
// -2 grid counts outside 1 to 3 or a coordinate record shorter than its
// counts; otherwise the record layer's status of the read that failed (a
// missing definition of that alternative included). Failures are reported.
void KVEXTM(int IELNO, int ISPALT, int IFACE, int NOK, int NOJ, int NOI, std::span<float, kCornerMatrixWords> EXMAT,
            std::span<float, 4> THKMAT, int& STATUS);

// Builds THKMAT from the range of the direction that type IELTYP and face
// IFACE choose, and EXMAT for the shape that NDIM and NNOD name, from the
// first and last grid coordinate of each direction. STATUS 0.
void KVEXPM(int IELTYP, int NDIM, int NNOD, int NOK, int NOJ, int NOI, std::span<const float, 2> IRANGE,
            std::span<const float, 2> JRANGE, std::span<const float, 2> KRANGE, int IFACE,
            std::span<float, kCornerMatrixWords> EXMAT, std::span<float, 4> THKMAT, int& STATUS);

// Corner matrices of the four shapes (EXMAT = P A^-1, cleaned).
void KVXQUA(std::span<const float, 2> IRANGE, std::span<const float, 2> JRANGE, std::span<float, 16> EXMAT);
void KVXTRI(std::span<const float, 3> X, std::span<const float, 3> Y, std::span<float, 9> EXMAT);
void KVXHEX(std::span<const float, 2> IRANGE, std::span<const float, 2> JRANGE, std::span<const float, 2> KRANGE,
            std::span<float, 64> EXMAT);
void KVXPRI(std::span<const float, 3> X, std::span<const float, 3> Y, std::span<const float, 2> Z,
            std::span<float, 36> EXMAT);

// The stress points that stand for the corners of type IELTYP, in the
// order of the corner matrix's columns (a shell's first K layer first).
// NLIST 2, 4, 6 or 8, or -1 for a type that is not handled.
void KVSPCN(int IELTYP, const StressPointGrid& IJK, int NOI, int NOJ, int NOK, std::span<std::int32_t, 8> LIST,
            int& NLIST);

// Applies EXMAT to the value block IN (NF values; point p, component c,
// value v at (p-1) NCOMP NVAL + (c-1) NVAL + v, NVAL = ICMPLX + 1): OUT is IN
// with the values of the selected points replaced by the corner values,
// layer by layer (NLAYER 2 for shells). A selected point below 1 or beyond
// the block leaves OUT unwritten. STATUS: the element-type status of an
// unknown type.
void KVCNST(int IELTYP, int NCOMP, int ICMPLX, int NLAYER, int NLIST, std::span<const std::int32_t> LIST,
            std::span<const float> EXMAT, int NF, std::span<const float> IN, std::span<float> OUT, int& STATUS);

// Applies THKMAT along the direction of type IELTYP and face IFACE to every
// grid line of the whole stress record IN (NFIELD words, a 5-word header,
// then the value block) into the value block OUT: the first and last point
// of each line get the values at -1 and +1; other slots are not written.
// STATUS 0.
void KVTHST(int IELTYP, int NCOMP, int ICMPLX, int IFACE, int NOK, int NOJ, int NOI, std::span<const float, 4> THKMAT,
            int NFIELD, std::span<const float> IN, const StressPointGrid& IJK, std::span<float> OUT, int& STATUS);

// The same two appliers for the coordinates XYZ(3, NSP) of the stress
// points, changed in place.
void KVCNCO(int IELTYP, int NLAYER, int NLIST, std::span<const std::int32_t> LIST, std::span<const float> EXMAT,
            std::span<float> XYZ, int& STATUS);
void KVTHCO(int IELTYP, int IFACE, const StressPointGrid& IJK, int NOK, int NOJ, int NOI,
            std::span<const float, 4> THKMAT, std::span<float> XYZ, int& STATUS);

// Number of corners whose values the corner matrix of IELTYP gives (2 for
// lines, 3 or 4 for shells, 4, 6 or 8 for solids); STATUS the element-type
// status of an unknown type.
int CornerCount(int IELTYP, int& STATUS);

}  // namespace korvel
