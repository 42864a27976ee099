// Locating a point in the finite-element model of the results file: the
// search of the element selection (or of one given element) for the
// elements that contain a point, with its natural coordinates, the point
// moved onto a surface and the corner weights; the global coordinates of a
// point given by natural coordinates; the iterator over the current element
// selection; the current superelement's transformation in double precision
// and the product of a square matrix and a vector.
//
// Coordinates are those of the current superelement as the results file
// stores them. Natural coordinates are four values: XI, ETA, ZETA and a
// fourth (1 - XI - ETA, not used) for quadrilaterals and bricks; L1, L2,
// ZETA, L3 for triangles and prisms; L1, L2, L3, L4 for tetrahedra.
// Surface numbers: -1 check mode (every element tried, no box pretest); -2
// plain location without the outside tests; 0 locate only; positive the
// surface (shells 1 bottom, 2 top) or the solid face to move the point onto.
//
// Nothing here is reentrant.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// Most nodes of an element the search handles.
inline constexpr int kSearchMaxNodes = 27;

// Y = A X for the N x N matrix A (by columns); N < 1 does nothing.
void KVMXVC(int N, const double* A, const double* X, double* Y);

// The current superelement's 4 x 4 transformation into the top level (by
// columns) and its inverse, in double precision; statuses as the single
// precision form.
void KVCTRN(std::span<double, 16> T, std::span<double, 16> TINV, int& STATUS);

// The next element of the current element selection: its MEM record address
// IADR (-1 at the end) and its internal element number IELNO (0 when the
// record holds none). STATUS 0, or 1 when no selection is defined.
void KVNXEL(int& IADR, int& IELNO, int& STATUS);

// Closest-element record: 1 external element number, 2 distance, 3-5 the
// element point, 6-9 its natural coordinates, 10-13 the natural
// coordinates of the searched point as iterated, 14 element type.
using ClosestElement = std::array<double, 14>;

// Searches for the elements that contain POINT (KIND the point identifier,
// TOL the inside tolerance): MODE 1 the internal element IELNO (turned to 0
// when its type is not handled, and the selection searched instead), 0 the
// current element selection. LIST(1) the count, then the external numbers
// of the containing elements in the order found (as many as LIST holds).
// XN the element point's natural coordinates, XIT those of POINT as
// iterated, EP the element point, W the corner weights (written only when
// MODE 1 finds the element with a surface number other than -1), CLOSE the
// closest element within 1e8. STATUS 0 or the directory selection's
// status; failures in the element data are reported and end the search.
void KVSMEL(std::string_view KIND, double TOL, std::span<const double, 3> POINT, int IELNO, int& MODE, int ISURF,
            std::span<std::int32_t> LIST, std::span<double, 4> XN, std::span<double, 4> XIT, std::span<double, 3> EP,
            std::span<double, 8> W, ClosestElement& CLOSE, bool& OUTSIDE, bool& NOTCONV, int& STATUS);

// The coordinates XYZ of the point of internal element IELNO at natural
// coordinates XI, given as XI, ETA, ZETA ("Quadri"), L1, L2, L3, ZETA
// ("Triang") or L1, L2, L3, L4 ("Tetra"). STATUS 0, or 1 after a missing
// record (XYZ then 0).
void KVHXYZ(int IELNO, std::span<const double, 4> XI, std::span<double, 3> XYZ, int& STATUS);

// Where the search takes its elements and the superelement index from:
// the current element selection (KVNXEL) and the SUP table of the model
// database unless set (tests and tools that have no database give their
// own). Cleared by the reset.
struct SearchHooks {
  void (*nextElement)(int& IADR, int& IELNO, int& STATUS) = nullptr;
  int (*superelementIndex)(int& STATUS) = nullptr;
};
void SetSearchHooks(const SearchHooks& hooks);

// Back to the state of a fresh program run.
void ResetSearchState();

}  // namespace korvel
