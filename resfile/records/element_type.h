// The finite-element type numbers of the results file that the fatigue and
// hot-spot code handles by name: the ten types of the element families, each
// with its six-character name in the comment, and the two layered shells.
// The numbers are the ones the element records carry (see eltypes.h for the
// tables of every type); the enumeration is unscoped so that a type read as
// an int compares with it and a switch over it takes it as a label.
#pragma once

namespace korvel {

enum ElementType : int {
  kSolidBrick20 = 20,           // IHEX20, 20-node solid brick
  kSolidBrick8 = 21,            // LHEX21, 8-node solid brick
  kThinShellQuad4 = 24,         // FQUS24, 4-node quadrilateral thin shell
  kThinShellTriangle3 = 25,     // FTRS25, 3-node triangular thin shell
  kThickShellTriangle6 = 26,    // SCTS26, 6-node triangular thick shell
  kThickShellQuad8 = 28,        // SCQS28, 8-node quadrilateral thick shell
  kSolidPrism15 = 30,           // IPRI30, 15-node solid triangular prism
  kSolidTetrahedron10 = 31,     // ITET31, 10-node solid tetrahedron
  kSolidPrism6 = 32,            // TPRI32, 6-node solid triangular prism
  kSolidTetrahedron4 = 33,      // TETR33, 4-node solid tetrahedron
  kLayeredShellTriangle6 = 34,  // layered shell, 6-node triangle
  kLayeredShellQuad8 = 35,      // layered shell, 8-node quadrilateral
};

}  // namespace korvel
