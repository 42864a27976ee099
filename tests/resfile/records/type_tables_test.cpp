// Element-type tables, result component names.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "captured_fixture.h"
#include "resfile/records/compnames.h"
#include "resfile/records/eltypes.h"

namespace korvel::records2test {
namespace {

// Checks the lookup routines for element types (node counts, lines, sides, categories) and CMPNAM,
// which turns result component numbers into names. The element routines answer through reference
// arguments, mostly with a status beside the value, so the tests often preset the outputs to odd
// values to tell a written result from an untouched one. Type numbers from 100 to 163 encode which
// optional nodes are present, and several tests follow one such number through different routines.
// The component name tests use a fixture because they also look at the messages printed.
TEST(ElementTypes, NodeCountsOfKnownGenericAndUnknownTypes) {
  struct Case {
    int type, nodes, ierr;
  };
  // From 100 on, the count is 21 plus the number of bits set in the type less 100: 103 has bits 1
  // and 2 and gives 23, 163 has all six and gives 27. Types 70 and 22 are known although their
  // counts are -1 and 0, so the status and not the count tells whether a type exists.
  for (const Case& c : std::vector<Case>{{100, 21, 0},
                                         {101, 22, 0},
                                         {102, 22, 0},
                                         {103, 23, 0},
                                         {163, 27, 0},
                                         {20, 20, 0},
                                         {70, -1, 0},
                                         {22, 0, 0},
                                         {99, 0, -1},
                                         {164, 0, -1},
                                         {0, 0, -1},
                                         {-5, 0, -1},
                                         {1, 0, -1},
                                         {48, 0, -1}}) {
    // No case expects 77, so both outputs must be written even for an unknown type. ELTIDX behaves
    // differently and leaves the index alone for type 200.
    int n = 77;
    int ierr = 77;
    ELNNOD(c.type, n, ierr);
    EXPECT_EQ(n, c.nodes) << c.type;
    EXPECT_EQ(ierr, c.ierr) << c.type;
  }
}

TEST(ElementTypes, IndexOfTypeOneIsSetThoughUnknown) {
  int idx = 0;
  int ierr = 0;
  ELTIDX(1, idx, ierr);
  EXPECT_EQ(idx, 1);
  EXPECT_EQ(ierr, -1);
  idx = 55;
  ELTIDX(200, idx, ierr);
  EXPECT_EQ(idx, 55);
  EXPECT_EQ(ierr, -1);
  // The index is a position in a table and not the type number: 150 is at 71.
  ELTIDX(150, idx, ierr);
  EXPECT_EQ(idx, 71);
  EXPECT_EQ(ierr, 0);
}

TEST(ElementTypes, EveryLineCountAndLineNodeMatchTheType) {
  // Every type's lines exist with 2 or 3 nodes within the type's nodes, and
  // the line counts are those of the per-type table.
  const std::vector<std::pair<int, int>> lines = {
      {3, 3},  {6, 3},  {8, 6},  {9, 4},   {10, 1},  {15, 1},  {16, 1}, {17, 1},  {20, 24}, {21, 12},
      {23, 1}, {24, 4}, {25, 3}, {26, 3},  {27, 3},  {28, 6},  {29, 6}, {30, 15}, {31, 6},  {32, 9},
      {33, 6}, {34, 3}, {35, 6}, {36, 24}, {37, 24}, {38, 24}, {59, 3}, {60, 4},  {61, 6},  {163, 24}};
  int total = 0;
  for (auto [type, count] : lines) {
    int nlin = 0;
    int ierr = 0;
    ELNDRV(type, nlin, ierr);
    EXPECT_EQ(nlin, count) << type;
    int nnod = 0;
    ELNNOD(type, nnod, ierr);
    for (int j = 1; j <= nlin; ++j) {
      // The zeros make a node that ELDRV2 left unwritten fail the lower bound of 1.
      std::array<int, 3> nodes{};
      int nn = 0;
      ELDRV2(type, j, nn, nodes, ierr);
      ASSERT_EQ(ierr, 0);
      // This must stop the test before the loop below, which would read past the three nodes if nn
      // were larger.
      ASSERT_TRUE(nn == 2 || nn == 3);
      for (int k = 0; k < nn; ++k) EXPECT_TRUE(nodes[k] >= 1 && nodes[k] <= nnod) << type << " line " << j;
    }
    total += count;
  }
  EXPECT_EQ(total, 236);
  int nlin = 9;
  int ierr = 0;
  // Type 2 is known but has no lines, which gives -2 and a count of 0; an unknown type gives -1.
  ELNDRV(2, nlin, ierr);
  EXPECT_EQ(nlin, 0);
  EXPECT_EQ(ierr, -2);
}

TEST(ElementTypes, GenericLinesThroughOptionalNodes) {
  std::array<int, 3> nodes{};
  int nn = 0;
  int ierr = 0;
  ELDRV2(20, 13, nn, nodes, ierr);
  EXPECT_EQ(nn, 2);
  EXPECT_EQ(nodes[0], 8);
  EXPECT_EQ(nodes[1], 4);
  ELDRV2(163, 13, nn, nodes, ierr);  // all optional nodes present: 25 keeps its number
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nn, 3);
  EXPECT_EQ((std::array<int, 3>{8, 25, 4}), nodes);
  ELDRV2(100, 13, nn, nodes, ierr);
  EXPECT_EQ(nn, 2);
  EXPECT_EQ(nodes[0], 8);
  EXPECT_EQ(nodes[1], 4);
  // ELDRV1 returns just the number of nodes and has to agree with ELDRV2 for the same line.
  ELDRV1(100, 13, nn, ierr);
  EXPECT_EQ(nn, 2);
  // Type 116 (bit 16: node 25 only) numbers node 25 as 21.
  ELDRV2(116, 13, nn, nodes, ierr);
  EXPECT_EQ(nn, 3);
  // Nodes 21 to 24 are absent in this type, so node 25 is the first one after 20 and moves up to
  // 21.
  EXPECT_EQ(nodes[1], 21);
  ELDRV1(116, 13, nn, ierr);
  EXPECT_EQ(nn, 3);
}

TEST(ElementTypes, LineNumbersOutsideTheTypeAreRefused) {
  // The statuses are -1 for an unknown type, -2 for a type without lines such as 2, and -3 for a
  // line number out of range. Types 41 and 44 answer -3 as well.
  struct Case {
    int type, j, ierr;
  };
  // J below 1 would read the lines of the type before; 41 to 44 have none.
  for (const Case& c : std::vector<Case>{
           {3, 4, -3}, {3, 0, -3}, {3, -1, -3}, {20, 0, -3}, {41, 1, -3}, {44, 1, -3}, {2, 1, -2}, {1, 1, -1}}) {
    int nn = 5;
    int ierr = 0;
    ELDRV1(c.type, c.j, nn, ierr);
    EXPECT_EQ(ierr, c.ierr) << c.type << " " << c.j;
    // An unknown type leaves the preset 5 in place; the other refusals set the count to 0.
    EXPECT_EQ(nn, c.ierr == -1 ? 5 : 0) << c.type << " " << c.j;
    std::array<int, 3> nodes{};
    nn = 5;
    ELDRV2(c.type, c.j, nn, nodes, ierr);
    EXPECT_EQ(ierr, c.ierr) << c.type << " " << c.j;
  }
}

TEST(ElementTypes, SidesOfSurfacesAndSolids) {
  // Returns the nodes of one side, or an empty list when the count is zero, negative or left at
  // the preset -9.
  auto side = [](int type, int s, int& ierr) {
    std::array<int, 8> nodes{};
    int n = -9;
    ELBNSD(type, s, n, nodes, ierr);
    return std::vector<int>(nodes.begin(), nodes.begin() + (n > 0 ? n : 0));
  };
  int ierr = 0;
  EXPECT_EQ(side(26, 1, ierr), (std::vector<int>{1, 4, 2, 5, 3, 6}));
  EXPECT_EQ(side(58, 2, ierr), (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 17}));
  EXPECT_EQ(side(61, 1, ierr), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(side(21, 6, ierr), (std::vector<int>{1, 4, 3, 2}));
  EXPECT_EQ(side(130, 5, ierr), (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 8}));
  EXPECT_EQ(side(33, 4, ierr), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(ierr, 0);
  // A type without sides is no error: the status stays 0 and no nodes are given.
  EXPECT_TRUE(side(70, 1, ierr).empty());
  EXPECT_EQ(ierr, 0);
  std::array<int, 8> nodes{};
  int n = 0;
  ELBNSD(15, 1, n, nodes, ierr);
  // Status 1 comes with a usable count of 2, whereas the unknown type 99 gives -1 and leaves the
  // 42 alone.
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(n, 2);
  n = 42;
  ELBNSD(99, 1, n, nodes, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(n, 42);
}

TEST(ElementTypesDeathTest, SideASolidDoesNotHaveStops) {
  std::array<int, 8> nodes{};
  int n = 0;
  int ierr = 0;
  // Type 33 has four sides, so 5 is the first one beyond; type 22 has none, so side 1 is already
  // too many. The calls end the process, hence they run in a child process and the test itself
  // survives.
  EXPECT_EXIT(ELBNSD(33, 5, n, nodes, ierr), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(ELBNSD(22, 1, n, nodes, ierr), ::testing::ExitedWithCode(1), "");
}

TEST(ElementTypes, NumberOfSidesOfEveryKind) {
  struct Case {
    int type, sides;
  };
  for (const Case& c : std::vector<Case>{{20, 6}, {21, 6}, {100, 6}, {163, 6}, {30, 5}, {32, 5}, {37, 5},
                                         {31, 4}, {33, 4}, {38, 4},  {36, 6},  {56, 2}, {57, 2}, {58, 2},
                                         {24, 1}, {41, 1}, {2, 0},   {11, 0},  {22, 0}, {70, 0}, {1, 0}}) {
    // ELDIMK has no status, and it returns 0 for the unknown type 1 just as for known types
    // without sides. The preset -1 shows that the 0 was really written.
    int nside = -1;
    ELDIMK(c.type, nside);
    EXPECT_EQ(nside, c.sides) << c.type;
  }
  int nside = 0;
  int ierr = 0;
  // ELNSID returns -2 for type 24, although ELDIMK counts one side for it.
  ELNSID(24, nside, ierr);
  EXPECT_EQ(ierr, -2);
}

TEST(ElementTypes, GenericNodeMapDropsAbsentOptionalNodes) {
  const std::array<int, 8> in = {1, 20, 21, 22, 23, 25, 26, 27};
  std::array<int, 8> out{};
  int m = 0;
  // Nodes 22, 25 and 26 are dropped and the later ones close up: 23 becomes 22 and 27 becomes 23.
  // Node 27 has no bit and stays, so the highest number equals the type's node count, 21 + 2.
  ELNMAP(105, in, 8, out, m);  // bits 1 and 4: nodes 21 and 23 present
  EXPECT_EQ(m, 5);
  EXPECT_EQ((std::vector<int>(out.begin(), out.begin() + m)), (std::vector<int>{1, 20, 21, 22, 23}));
  // For a type below 100 the numbers pass through unchanged, here the first three.
  ELNMAP(20, in, 3, out, m);
  EXPECT_EQ(m, 3);
  EXPECT_EQ(out[2], 21);
  ELNMAP(105, in, 0, out, m);
  EXPECT_EQ(m, 0);
}

TEST(ElementTypes, CategoriesAndDimensions) {
  int v = 0;
  int ierr = 0;
  ELCATG(70, v, ierr);
  EXPECT_EQ(v, 14);
  ELCATG(26, v, ierr);
  EXPECT_EQ(v, 2);
  ELDIMN(70, v, ierr);
  EXPECT_EQ(v, -1);
  ELDIMN(11, v, ierr);
  EXPECT_EQ(v, 0);
  ELCATG(4, v, ierr);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(ierr, -1);
  v = 3;
  // ELTBAS gives no status: an unknown type leaves the variable as it was, so a caller must preset
  // it. Type 140 is reduced to its base 100.
  ELTBAS(200, v);
  EXPECT_EQ(v, 3);
  ELTBAS(140, v);
  EXPECT_EQ(v, 100);
}

class ComponentNames : public Records2Test {};

TEST_F(ComponentNames, NamesByTypeAndNumber) {
  std::array<char, 16> names{};
  int ierr = 9;
  const std::array<int, 2> stress = {30, 33};
  // Component numbers count from 1. The names are written one after another, blank-filled to the
  // length in the last argument and without an end mark, so the strings are built with explicit
  // lengths.
  CMPNAM(4, 2, stress, names, ierr, 8);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(std::string(names.data(), 16), "SIGEQU  SIGP3   ");
  const std::array<int, 1> rx = {4};
  CMPNAM(2, 1, rx, names, ierr, 8);
  EXPECT_EQ(std::string(names.data(), 8), "RX      ");
  // A shorter element holds the first characters.
  std::array<char, 3> cut{};
  const std::array<int, 1> one = {1};
  CMPNAM(5, 1, one, cut, ierr, 3);
  EXPECT_EQ(std::string(cut.data(), 3), "EPS");
}

TEST_F(ComponentNames, ComponentOutOfRangeGetsADummyNameAndStops) {
  std::array<char, 24> names;
  // The filler shows how far CMPNAM got: component 7 receives the made-up name, and the third name
  // is never written.
  names.fill('#');
  const std::array<int, 3> comps = {1, 7, 2};
  int ierr = 0;
  CMPNAM(7, 3, comps, names, ierr, 8);
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(std::string(names.data(), 24), "FX      COMP7   ########");
  EXPECT_TRUE(Said("KOLDEF::CMPNAM WARNING: Comp. 7, result type 7 is out of range [1,6]."));
  EXPECT_TRUE(Said("Dummy component name generated: COMP7"));
}

TEST_F(ComponentNames, UnknownResultType) {
  // The two numbers next to the valid range of 1 to 7.
  for (int type : {0, 8}) {
    std::array<char, 8> names;
    names.fill('#');
    const std::array<int, 1> comps = {1};
    int ierr = 0;
    CMPNAM(type, 1, comps, names, ierr, 8);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(names[0], '#');
  }
  EXPECT_TRUE(Said("IS UNKNOWN,"));
  EXPECT_TRUE(Said("IT SHOULD BE IN THE REGION [1,7]."));
  EXPECT_TRUE(Said("REPORTED BY ROUTINE \"CMPNAM\"."));
}

}  // namespace
}  // namespace korvel::records2test
