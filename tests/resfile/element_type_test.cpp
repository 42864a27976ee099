// The named element types against the element-type tables: each name says
// how many nodes the type has and what shape it is, and the tables must
// agree, so a name bound to the wrong number fails here.
#include <gtest/gtest.h>

#include "resfile/records/element_type.h"
#include "resfile/records/eltypes.h"

namespace korvel {
namespace {

struct NamedType {
  ElementType type;
  int nodes;
  int dimension;
  int sides;  // 6 brick, 5 prism, 4 tetrahedron, 1 a surface
};

constexpr NamedType kNamed[] = {
    {kSolidBrick20, 20, 3, 6},      {kSolidBrick8, 8, 3, 6},           {kThinShellQuad4, 4, 2, 1},
    {kThinShellTriangle3, 3, 2, 1}, {kThickShellTriangle6, 6, 2, 1},   {kThickShellQuad8, 8, 2, 1},
    {kSolidPrism15, 15, 3, 5},      {kSolidTetrahedron10, 10, 3, 4},   {kSolidPrism6, 6, 3, 5},
    {kSolidTetrahedron4, 4, 3, 4},  {kLayeredShellTriangle6, 6, 2, 1}, {kLayeredShellQuad8, 8, 2, 1},
};

TEST(ElementType, EachNameMatchesTheNodesAndShapeOfItsTableEntry) {
  for (const NamedType& c : kNamed) {
    SCOPED_TRACE(static_cast<int>(c.type));
    int nodes = 0, dimension = 0, sides = -1, ierr = 9;
    ELNNOD(c.type, nodes, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(nodes, c.nodes);
    ELDIMN(c.type, dimension, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(dimension, c.dimension);
    ELDIMK(c.type, sides);
    EXPECT_EQ(sides, c.sides);
  }
}

}  // namespace
}  // namespace korvel
