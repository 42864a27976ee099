// The element-geometry library: constants, the inside test, the matrix
// prints, shape functions and their derivatives, Jacobians, local axes and
// the direct inverses of the linear elements.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "hotspot/geom.h"
#include "tests/hotspot/geom_fixture.h"

namespace korvel {
namespace {

using geomtest::GeometryTest;
using geomtest::Nodes;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Entry numbers count from 1, so entry i is compared with expected[i - 1]. The comparison is
// exact: a fraction such as 1/15 has to be the nearest double, not a shortened decimal.
TEST_F(GeometryTest, ConstantsTableHoldsItsFortyFourEntries) {
  const double expected[kCons30Size] = {3.141592653589793,
                                        0,
                                        1,
                                        2,
                                        3,
                                        4,
                                        5,
                                        6,
                                        7,
                                        8,
                                        9,
                                        0.5,
                                        1.0 / 3,
                                        0.25,
                                        0.2,
                                        1.0 / 6,
                                        0.125,
                                        1.0 / 15,
                                        0.05,
                                        0.6,
                                        1.5,
                                        5.0 / 9,
                                        8.0 / 9,
                                        0.075,
                                        0.225,
                                        1.0 / 24,
                                        0.4,
                                        0.1,
                                        0.01,
                                        1e-3,
                                        1e-4,
                                        1e-5,
                                        1e-6,
                                        1e-7,
                                        1e-8,
                                        1e-10,
                                        1e-12,
                                        1e-15,
                                        1e-17,
                                        1e-20,
                                        10,
                                        100,
                                        1000,
                                        1e5};
  for (int i = 1; i <= kCons30Size; ++i) EXPECT_EQ(CONS30(i), expected[i - 1]) << "entry " << i;
  // Numbers just outside 1 to 44 give zero and do not read beyond the table.
  EXPECT_EQ(CONS30(0), 0.0);
  EXPECT_EQ(CONS30(45), 0.0);
}

TEST_F(GeometryTest, InsideTestByRegion) {
  struct Case {
    int type;
    double xi, et, ze, eps;
    bool inside;
  };
  // The pairs bracket each limit. With a tolerance of 0.01 a [-1,1] coordinate may reach 1.02 and
  // a [0,1] coordinate 1.01, so 1.015 passes only the first. For a tetrahedron the sum counts as
  // well: 3 * 0.4 = 1.2 passes with 0.21 and not with 0.19. A point on the limit is inside, as
  // type 60 shows at -1.1 = -(1 + 2 * 0.05).
  const Case cases[] = {
      {20, 1.0, 0.0, 0.0, 0.0, true},      // on a brick face
      {32, 0.5, 0.5, 0.0, 0.0, true},      // L1 + L2 = 1 on a prism
      {21, 1.015, 0.0, 0.0, 0.01, true},   // [-1,1] coordinates get twice the tolerance
      {33, 1.015, 0.0, 0.0, 0.01, false},  // [0,1] coordinates get it once
      {30, 0.2, 0.2, -1.015, 0.01, true},  // prism axis
      {15, 0.0, 0.015, 0.0, 0.01, true},   // beam: 1.5 EPSPND across the axis
      {15, 0.0, 0.025, 0.0, 0.01, false},  // 2.5 EPSPND
      {24, 1.0 + 1e-12, 0.0, 0.0, 0.0, false}, {31, 0.4, 0.4, 0.4, 0.19, false},  // each within [0,1], sum 1.2
      {31, 0.4, 0.4, 0.4, 0.21, true},         {26, -0.005, 0.5, 0.0, 0.01, true},   {59, 0.6, 0.6, 0.0, 0.1, false},
      {60, -1.1, 0.0, 0.0, 0.05, true},        {23, -1.0, 0.0, -0.0001, 0.0, false},
  };
  for (const Case& c : cases) {
    // The flag starts as the opposite of the expected answer and the error flag at 99, so a call
    // that sets neither cannot pass.
    bool match = !c.inside;
    int ierr = 99;
    CHCK30(match, c.xi, c.et, c.ze, c.eps, c.type, 1, iw_.unit(), 0, ierr);
    EXPECT_EQ(match, c.inside) << "type " << c.type << " at " << c.xi << " " << c.et << " " << c.ze;
    EXPECT_EQ(ierr, 0);
  }
  // A point found outside is an ordinary answer, not an error, and leaves no record when the trace
  // level is 0.
  EXPECT_TRUE(iw_.Lines().empty());
}

TEST_F(GeometryTest, InsideTestRefusesUnknownTypes) {
  // These two numbers lie in the range of the element types but belong to none. The match flag
  // goes in as true to show that a refusal clears it.
  for (int type : {27, 29}) {
    bool match = true;
    int ierr = 0;
    CHCK30(match, 0.0, 0.0, 0.0, 0.01, type, 12, iw_.unit(), 0, ierr);
    EXPECT_FALSE(match);
    EXPECT_EQ(ierr, -1);
  }
  // One refusal writes ten records, with a blank one before each text. The logical result is
  // printed as a number, 0 for false; the trace test below shows -1 for true.
  const std::vector<std::string> one = {"", "",
                                        "", " *** ERROR RETURN FROM CHCK30 ***",
                                        "", "     ERROR FLAG =  -1",
                                        "", " LEAVING CHCK30 FOR (SOLID) ELEMENT NO:    12 OF TYPE:    27",
                                        "", "      LMATCH=     0"};
  // The unit gathers the records of both calls, so the expected text is the block twice. In the
  // copy the last two characters of the type line, 27, give way to 29.
  std::vector<std::string> both = one;
  for (std::string line : one) {
    if (line.find("TYPE:") != std::string::npos) line.replace(line.size() - 2, 2, "29");
    both.push_back(line);
  }
  EXPECT_EQ(iw_.Lines(), both);
}

TEST_F(GeometryTest, InsideTestTrace) {
  bool match = false;
  int ierr = 0;
  // Level 2 turns on the records at entry and exit even though nothing is wrong. The point lies on
  // the face ZE = 1, which counts as inside.
  CHCK30(match, 0.5, -0.25, 1.0, 0.001, 20, 3, iw_.unit(), 2, ierr);
  EXPECT_THAT(iw_.Lines(),
              ElementsAre("", "", "", " ENTERING CHCK30 FOR ELEMENT NO:     3", "",
                          "     NORMALIZED COORDINATES: XI=  5.0000E-01   ET= -2.5000E-01   ZE=  1.0000E+00", "",
                          "      EPSPND=  1.0000E-03   IELTYP=    20   IEL=     3    IW=  46    IPSW=   2", "",
                          " LEAVING CHCK30 FOR (SOLID) ELEMENT NO:     3 OF TYPE:    20", "", "      LMATCH=    -1"));
}

TEST_F(GeometryTest, MatrixPrintsInBlocks) {
  std::vector<double> a(2 * 7);
  // The matrix is stored by columns, two words to each: row 1 holds 1 to 7 and row 2 holds -1/8 to
  // -7/8. All of them are exact in binary, so the printed digits are certain.
  for (int j = 0; j < 7; ++j) a[2 * j] = j + 1, a[2 * j + 1] = -(j + 1) / 8.0;
  PRMA30(a.data(), 2, 7, iw_.unit());
  const std::vector<std::string> lines = iw_.Lines();
  // Six columns fit in a block, so seven need two blocks. Each has a blank record, a heading and
  // two rows: 2 * 4 = 8 records.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1].size(), 6u * 21u);
  EXPECT_EQ(lines[1].substr(0, 21), std::string(20, ' ') + "1");
  EXPECT_EQ(lines[2].substr(0, 26), "    1  1.0000000000000E+00");
  EXPECT_EQ(lines[3].substr(0, 26), "    2 -1.2500000000000E-01");
  EXPECT_EQ(lines[5], std::string(20, ' ') + "7");
  EXPECT_EQ(lines[7], "    2 -8.7500000000000E-01");
  // A matrix without columns prints nothing at all, not even a heading, so the count stays at
  // eight.
  PRMA30(a.data(), 2, 0, iw_.unit());
  EXPECT_EQ(iw_.Lines().size(), 8u);

  // PRMN30 takes no unit argument; it writes on the unit set here. The records read before stay on
  // the unit, so its own begin at index 8.
  SetMatrixTraceUnit(iw_.unit());
  const double b[2] = {1.5, -2.0};
  PRMN30(b, 1, 2, 4);
  const std::vector<std::string> more = iw_.Lines();
  EXPECT_THAT(std::vector<std::string>(more.begin() + 8, more.end()),
              ElementsAre("    MATRIX NUMBER       4", "0", "                 1            2",
                          "     1     1.50000E+00 -2.00000E+00"));
}

// ---- shape functions --------------------------------------------------------

// The mappings of the nine families as (natural coordinates) -> point, with
// the node order's natural coordinates and the derivative routine's result
// at a point, so that the same checks run over all of them.
struct Mapping {
  // Only used to label failures, since one loop runs through all the families.
  const char* name;
  int nodes;
  std::vector<std::array<double, 3>> natural;                     // each node's (s1, s2, s3)
  std::function<void(const Nodes&, const double*, double*)> map;  // s -> x
  // dN_k/ds_i of the family (empty for those without a derivative routine).
  std::function<void(const double*, double* d1, double* d2, double* d3)> derivatives;
  int tangents = 3;                                // coordinates the derivatives cover
  std::function<void(double*)> perturb = nullptr;  // how a step in s_i moves a dependent coordinate
};

// Nodes at arbitrary, distinct positions.
Nodes Scattered(int count) {
  // The positions need not form a sensible element: a solid mapping is linear in its node
  // coordinates, so any distinct points test the shape functions. Sines and cosines give the same
  // points in every run.
  Nodes n;
  for (int k = 0; k < count; ++k) {
    n.x.push_back(std::sin(1.3 * k + 0.2) * 2.0);
    n.y.push_back(std::cos(0.7 * k + 0.5) * 1.5 + 0.1 * k);
    n.z.push_back(std::sin(2.1 * k) + 0.05 * k * k);
    n.thk.push_back(0.0);
  }
  return n;
}

std::vector<Mapping> Mappings() {
  std::vector<Mapping> m;
  m.push_back({"XYZ04", 4, geomtest::Tet4Natural(),
               [](const Nodes& n, const double* s, double* p) {
                 // The last three arguments here and in the calls below are the element number,
                 // the unit for records and the trace level; 0 keeps the mappings silent.
                 XYZ04(p[0], p[1], p[2], n.x.data(), n.y.data(), n.z.data(), s[0], s[1], s[2], 1, 6, 0);
               },
               nullptr});
  m.push_back({"XYZ06", 6, geomtest::Prism6Natural(),
               [](const Nodes& n, const double* s, double* p) {
                 // XYZ06 sets L3 itself and returns it, so the 0 is only a place to put it. The
                 // other wedge and the ten-node tetrahedron expect the caller to pass the
                 // dependent coordinate.
                 double l3 = 0;
                 XYZ06(p[0], p[1], p[2], n.x.data(), n.y.data(), n.z.data(), s[0], s[1], l3, s[2], 1, 6, 0);
               },
               [](const double* s, double* d1, double* d2, double* d3) {
                 double dn[18];
                 // TPDE30 returns its derivatives in one array of 18 words, six nodes for each of
                 // the three coordinates; the loop deals them out to the separate arrays that the
                 // checks use.
                 TPDE30(dn, s[0], s[1], s[2], 1, 6, 0);
                 for (int k = 0; k < 6; ++k) d1[k] = dn[k], d2[k] = dn[6 + k], d3[k] = dn[12 + k];
               }});
  m.push_back({"XYZ10", 10, geomtest::Tet10Natural(),
               [](const Nodes& n, const double* s, double* p) {
                 XYZ10(p[0], p[1], p[2], n.x.data(), n.y.data(), n.z.data(), s[0], s[1], s[2], 1.0 - s[0] - s[1] - s[2],
                       1, 6, 0);
               },
               [](const double* s, double* d1, double* d2, double* d3) {
                 // L4 is passed in but is not free: the derivatives hold for L4 = 1 - L1 - L2 -
                 // L3, so a step in L1 also lowers L4. The comparison with the differences of the
                 // mapping relies on this.
                 TEDE30(d1, d2, d3, s[0], s[1], s[2], 1.0 - s[0] - s[1] - s[2]);
               }});
  m.push_back({"XYZ15", 15, geomtest::Prism15Natural(),
               [](const Nodes& n, const double* s, double* p) {
                 XYZ15(p[0], p[1], p[2], n.x.data(), n.y.data(), n.z.data(), s[0], s[1], 1.0 - s[0] - s[1], s[2], 1, 6,
                       0);
               },
               [](const double* s, double* d1, double* d2, double* d3) {
                 PRDE30(d1, d2, d3, s[0], s[1], 1.0 - s[0] - s[1], s[2]);
               }});
  m.push_back({"XYZ08", 8, geomtest::Hex8Natural(),
               [](const Nodes& n, const double* s, double* p) {
                 XYZ08(p[0], p[1], p[2], n.x.data(), n.y.data(), n.z.data(), s[0], s[1], s[2], 1, 6, 0);
               },
               nullptr});
  m.push_back({"XYZ20", 20, geomtest::Hex20Natural(),
               [](const Nodes& n, const double* s, double* p) {
                 XYZ20(p[0], p[1], p[2], n.x.data(), n.y.data(), n.z.data(), s[0], s[1], s[2], 1, 6, 0);
               },
               [](const double* s, double* d1, double* d2, double* d3) { HXDE30(d1, d2, d3, s[0], s[1], s[2]); }});
  // The shells on their mid-surface (ZE = 0), where the mapping is the sum of
  // the shape functions times the nodes.
  auto surface = [](std::vector<std::array<double, 2>> two) {
    // Gives the two surface coordinates a third of zero, so that shells and solids share one point
    // format.
    std::vector<std::array<double, 3>> three;
    for (const auto& t : two) three.push_back({t[0], t[1], 0.0});
    return three;
  };
  // The corners are written out here because Quad4Natural of the fixture is a skewed shape, with
  // nodes such as (1.2, 1), and not the corners of the natural square.
  m.push_back({"XYZ204", 4, surface({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}),
               [](const Nodes& n, const double* s, double* p) {
                 int ierr = 0;
                 // A shell mapping also needs the thickness and can fail when the surface has no
                 // normal, hence the error flag, which is checked inside the function on every
                 // use.
                 XYZ204(p[0], p[1], p[2], n.x.data(), n.y.data(), n.z.data(), s[0], s[1], 0.0, n.thk.data(), 1, 6, 0,
                        ierr);
                 EXPECT_EQ(ierr, 0);
               },
               nullptr, 2});
  m.push_back({"XYZ206", 6, surface(geomtest::Tri6Natural()),
               [](const Nodes& n, const double* s, double* p) {
                 int ierr = 0;
                 XYZ206(p[0], p[1], p[2], n.x.data(), n.y.data(), n.z.data(), s[0], s[1], 0.0, n.thk.data(), 1, 6, 0,
                        ierr);
                 EXPECT_EQ(ierr, 0);
               },
               [](const double* s, double* d1, double* d2, double*) {
                 // TRDE30 returns the shape function values along with the derivatives; they have
                 // no use here but need room.
                 double n[6];
                 TRDE30(d1, d2, n, s[0], s[1]);
               },
               2});
  m.push_back({"XYZ208", 8, surface(geomtest::Quad8Natural()),
               [](const Nodes& n, const double* s, double* p) {
                 int ierr = 0;
                 XYZ208(p[0], p[1], p[2], n.x.data(), n.y.data(), n.z.data(), s[0], s[1], 0.0, n.thk.data(), 1, 6, 0,
                        ierr);
                 EXPECT_EQ(ierr, 0);
               },
               [](const double* s, double* d1, double* d2, double*) {
                 double n[8];
                 // The caller supplies the natural coordinates of the eight nodes, in the same
                 // order as the node list above, so that derivative k belongs to node k.
                 QUDE30(d1, d2, n, s[0], s[1], kQuad8Xi, kQuad8Et);
               },
               2});
  return m;
}

TEST_F(GeometryTest, MappingsReproduceTheirNodesAndSumToOne) {
  for (const Mapping& m : Mappings()) {
    // Shells need a real surface for their normals: a curved one.
    Nodes nodes = Scattered(m.nodes);
    // Two tangents mark a shell. Its nodes then come from a smooth surface and get a thickness;
    // the four-node shell is laid flat in z = 0.
    if (m.tangents == 2) {
      std::vector<std::array<double, 2>> two;
      for (const auto& s : m.natural) two.push_back({s[0], s[1]});
      nodes = geomtest::ShellNodes(two, m.nodes == 4);
    }
    // At node k its own shape function is 1 and the others are 0, so the mapping has to return the
    // node itself. A wrong node order in a routine shows up here, since the nodes are all
    // distinct.
    for (int k = 0; k < m.nodes; ++k) {
      double p[3];
      m.map(nodes, m.natural[static_cast<size_t>(k)].data(), p);
      EXPECT_NEAR(p[0], nodes.x[static_cast<size_t>(k)], 1e-13) << m.name << " node " << k + 1;
      EXPECT_NEAR(p[1], nodes.y[static_cast<size_t>(k)], 1e-13) << m.name << " node " << k + 1;
      EXPECT_NEAR(p[2], nodes.z[static_cast<size_t>(k)], 1e-13) << m.name << " node " << k + 1;
    }
    // Partition of unity: a body moved as a whole moves every point alike.
    Nodes shifted = nodes;
    for (auto& v : shifted.x) v += 3.0;
    for (auto& v : shifted.y) v -= 2.0;
    // The point suits every family: as volume coordinates it leaves L4 = 1 - 0.65 = 0.35, and for
    // shells ZE is 0, on the mid-surface.
    const double s[3] = {0.3, 0.2, m.tangents == 2 ? 0.0 : 0.15};
    double a[3], b[3];
    m.map(nodes, s, a);
    m.map(shifted, s, b);
    // If the shape functions add to 1, the shift of 3 comes through as 3; a sum of 0.9 would give
    // 2.7. The z coordinates were not moved, so their difference has to stay zero.
    EXPECT_NEAR(b[0] - a[0], 3.0, 1e-13) << m.name;
    EXPECT_NEAR(b[1] - a[1], -2.0, 1e-13) << m.name;
    EXPECT_NEAR(b[2] - a[2], 0.0, 1e-13) << m.name;
  }
}

TEST_F(GeometryTest, DerivativesSumToZeroAndMatchTheMappings) {
  for (const Mapping& m : Mappings()) {
    // Families without a derivative routine have an empty function here, and calling that would
    // throw.
    if (!m.derivatives) continue;
    Nodes nodes = Scattered(m.nodes);
    // The second point lies outside the tetrahedron, with L3 = -0.7. The shape functions are
    // polynomials, so the identities hold there too.
    for (const std::array<double, 3>& s :
         {std::array<double, 3>{0.2, 0.3, 0.1}, std::array<double, 3>{0.6, 0.1, -0.7}}) {
      // Room for the largest family, 20 nodes; smaller ones fill only the front.
      std::vector<double> d[3] = {std::vector<double>(20), std::vector<double>(20), std::vector<double>(20)};
      m.derivatives(s.data(), d[0].data(), d[1].data(), d[2].data());
      // For shells the third array is never filled, so the loop covers only the coordinates the
      // routine differentiates.
      for (int i = 0; i < m.tangents; ++i) {
        double sum = 0.0;
        // The shape functions add to 1 everywhere, so their derivatives along any coordinate have
        // to cancel.
        for (int k = 0; k < m.nodes; ++k) sum += d[i][static_cast<size_t>(k)];
        EXPECT_NEAR(sum, 0.0, 1e-13) << m.name << " coordinate " << i + 1;
        // Central differences of the mapping: the dependent coordinate (L3
        // or L4) follows the independent ones inside the mappings.
        const double h = 1e-6;
        // Only coordinate i is moved, by h to either side. The error of the central difference
        // falls with the square of h, but dividing by 2h magnifies rounding, which is why the
        // check further down allows 1e-7 while the sum above is held to 1e-13.
        double sp[3] = {s[0], s[1], s[2]}, sm[3] = {s[0], s[1], s[2]};
        sp[i] += h, sm[i] -= h;
        double pp[3], pm[3];
        m.map(nodes, sp, pp);
        m.map(nodes, sm, pm);
        const std::vector<double>* c[3] = {&nodes.x, &nodes.y, &nodes.z};
        for (int j = 0; j < 3; ++j) {
          double exact = 0.0;
          for (int k = 0; k < m.nodes; ++k) exact += d[i][static_cast<size_t>(k)] * (*c[j])[static_cast<size_t>(k)];
          EXPECT_NEAR(exact, (pp[j] - pm[j]) / (2 * h), 1e-7) << m.name << " d x" << j + 1 << "/ds" << i + 1;
        }
      }
    }
  }
}

TEST_F(GeometryTest, ShapeFunctionValuesAtKnownPoints) {
  double d1[8], d2[8], n[8];
  QUDE30(d1, d2, n, 0.0, 0.0, kQuad8Xi, kQuad8Et);
  // In the middle of the element the corners weigh -1/4 and the midside nodes 1/2, taken in turn
  // around the edge; the sum is -1 + 2 = 1.
  EXPECT_THAT(std::vector<double>(n, n + 8), ElementsAre(-0.25, 0.5, -0.25, 0.5, -0.25, 0.5, -0.25, 0.5));
  QUDE30(d1, d2, n, 1.0, 0.0, kQuad8Xi, kQuad8Et);  // node 4
  EXPECT_THAT(std::vector<double>(n, n + 8), ElementsAre(0, 0, 0, 1, 0, 0, 0, 0));
  double t1[6], t2[6], tn[6];
  TRDE30(t1, t2, tn, 1.0 / 3.0, 1.0 / 3.0);
  // At the centroid a corner gives L(2L - 1) = 1/3 * (-1/3) = -1/9 and a midside node 4/3 * 1/3 =
  // 4/9, so the sum is -3/9 + 12/9 = 1. The corners come first in this family's order, unlike the
  // quadrilateral.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(tn[k], -1.0 / 9.0, 1e-15);
  for (int k = 3; k < 6; ++k) EXPECT_NEAR(tn[k], 4.0 / 9.0, 1e-15);

  // Named points of the mappings.
  const Nodes tet = Scattered(10);
  double p[3];
  // L1 = L2 = 1/2 is the middle of the first edge, which is node 2 and so index 1. The halves are
  // exact in binary, so equality can be asked for.
  XYZ10(p[0], p[1], p[2], tet.x.data(), tet.y.data(), tet.z.data(), 0.5, 0.5, 0.0, 0.0, 1, 6, 0);
  EXPECT_EQ(p[0], tet.x[1]);
  const Nodes prism = Scattered(6);
  double l3 = 0.0;
  // With L1 = L2 = 0 the point sits on the third corner line and L3 comes back as 1; ZE = 1 picks
  // the upper layer, so node 6.
  XYZ06(p[0], p[1], p[2], prism.x.data(), prism.y.data(), prism.z.data(), 0.0, 0.0, l3, 1.0, 1, 6, 0);
  EXPECT_EQ(l3, 1.0);
  EXPECT_EQ(p[2], prism.z[5]);
  const Nodes p15 = Scattered(15);
  // Nodes 1 to 6 form the lower ring and 7 to 9 stand halfway up, so L1 = 1 at ZE = 0 is node 7,
  // index 6.
  XYZ15(p[0], p[1], p[2], p15.x.data(), p15.y.data(), p15.z.data(), 1.0, 0.0, 0.0, 0.0, 1, 6, 0);
  EXPECT_EQ(p[1], p15.y[6]);
}

TEST_F(GeometryTest, FlatShellMovesAlongItsNormal) {
  const double x[4] = {0, 1, 1, 0}, y[4] = {0, 0, 1, 1}, z[4] = {0, 0, 0, 0}, thk[4] = {2, 2, 2, 2};
  double p[3];
  int ierr = 9;
  // ZE = 1 is the upper surface, half the thickness from the middle: 2 / 2 = 1 along the normal.
  // The nodes run counter-clockwise seen from above, so the normal points to +z.
  XYZ204(p[0], p[1], p[2], x, y, z, 0.0, 0.0, 1.0, thk, 1, iw_.unit(), 0, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_DOUBLE_EQ(p[0], 0.5);
  EXPECT_DOUBLE_EQ(p[2], 1.0);
}

TEST_F(GeometryTest, ShellWithNodesOnALineFails) {
  double x[8], y[8], z[8], thk[8];
  // All nodes lie on y = 2x, so the two surface tangents are parallel and their cross product, the
  // normal, vanishes.
  for (int k = 0; k < 8; ++k) x[k] = k, y[k] = 2.0 * k, z[k] = 0.0, thk[k] = 1.0;
  double p[3] = {0, 0, 0};
  int ierr = 0;
  XYZ208(p[0], p[1], p[2], x, y, z, 0.0, 0.0, 0.0, thk, 5, iw_.unit(), 0, ierr);
  // The failure arises in RCOS30, which sets up the axes, and XYZ208 passes it on. Both leave
  // their report on the unit, so the text shows the cause as well as the mapping that gave up.
  EXPECT_EQ(ierr, -1);
  const std::string text = iw_.Text();
  EXPECT_THAT(text, HasSubstr(" *** ERROR RETURN FROM RCOS30 ***\n\n     ERROR FLAG = -1\n"));
  EXPECT_THAT(text, HasSubstr("     XG1  =  0.00000E+00\n     YG1  =  0.00000E+00\n"));
  EXPECT_THAT(text, HasSubstr("\n     ELEMENT     5   IN ERROR\n\n LEAVING RCOS30 FOR ELEMENT     5\n"));
  EXPECT_THAT(text,
              HasSubstr("\n *** ERROR RETURN FROM XYZ208\n     ERROR FLAG =   -1\n\n     THE GLOBAL COORDINATES"));
  EXPECT_THAT(text, HasSubstr(" LEAVING XYZ208 FOR ELEMENT NO:   5\n"));
}

// ---- Jacobians --------------------------------------------------------------

TEST_F(GeometryTest, EightNodeBrickJacobianOfACube) {
  std::vector<double> x, y, z;
  // Each node stands at its own natural coordinates, so the mapping is the identity: the Jacobian
  // is the unit matrix and the determinant 1 at any point. The 7s in the inverse show that all
  // nine words are written.
  for (const auto& s : geomtest::Hex8Natural()) x.push_back(s[0]), y.push_back(s[1]), z.push_back(s[2]);
  double jinv[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7};
  double det = 0;
  HXJA30(jinv, x.data(), y.data(), z.data(), 0.3, -0.2, 0.5, det, 1);
  EXPECT_EQ(det, 1.0);
  EXPECT_THAT(std::vector<double>(jinv, jinv + 9), ElementsAre(1, 0, 0, 0, 1, 0, 0, 0, 1));
  // Mirroring x turns the element inside out, which makes the determinant -1. It is still
  // returned, but the inverse is set to zeros and not to the inverse of a mirrored element.
  for (double& v : x) v = -v;
  HXJA30(jinv, x.data(), y.data(), z.data(), 0.3, -0.2, 0.5, det, 1);
  EXPECT_EQ(det, -1.0);
  EXPECT_THAT(std::vector<double>(jinv, jinv + 9), ElementsAre(0, 0, 0, 0, 0, 0, 0, 0, 0));
  // The last argument 0 asks for the determinant alone. The 5 planted here survives, so a caller
  // may keep an earlier inverse through such a call.
  jinv[0] = 5.0;
  HXJA30(jinv, x.data(), y.data(), z.data(), 0.0, 0.0, 0.0, det, 0);
  EXPECT_EQ(jinv[0], 5.0);  // only the determinant
}

TEST_F(GeometryTest, JacobiansAgreeWithTheMappingsOnADistortedElement) {
  // JAC(i,j) = dx_j/ds_i: JINV times JAC is the unit matrix, and a row of JAC
  // is the mapping's derivative along s_i.
  const Nodes hex = geomtest::SolidNodes(geomtest::Hex20Natural(), geomtest::BrickMap);
  double d1[20], d2[20], d3[20], jac[9], jinv[9], det = 0;
  int ierr = 0;
  HXDE30(d1, d2, d3, 0.3, -0.4, 0.2);
  // JACI31 works from derivatives the caller has already formed at the point; HXDE30 has to run
  // first, at the same coordinates that the mapping calls below use.
  JACI31(jac, jinv, det, d1, d2, d3, hex.x.data(), hex.y.data(), hex.z.data(), 1, 20, iw_.unit(), 0, ierr);
  EXPECT_EQ(ierr, 0);
  double pp[3], pm[3];
  XYZ20(pp[0], pp[1], pp[2], hex.x.data(), hex.y.data(), hex.z.data(), 0.3, -0.4 + 1e-6, 0.2, 1, 6, 0);
  XYZ20(pm[0], pm[1], pm[2], hex.x.data(), hex.y.data(), hex.z.data(), 0.3, -0.4 - 1e-6, 0.2, 1, 6, 0);
  // Storage by columns puts row 2, the derivatives along ET, at words 1, 4 and 7. Only ET differs
  // between the two mapped points, by 2e-6 in all, which is the divisor.
  for (int j = 0; j < 3; ++j) EXPECT_NEAR(jac[1 + 3 * j], (pp[j] - pm[j]) / 2e-6, 1e-7);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double s = 0;
      for (int k = 0; k < 3; ++k) s += jinv[i + 3 * k] * jac[k + 3 * j];
      EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-13);
    }
  // The 8-node brick's own Jacobian against the general one.
  const Nodes h8 = geomtest::SolidNodes(geomtest::Hex8Natural(), geomtest::BrickMap);
  // HXJA30 returns no Jacobian, only the inverse and the determinant, so its result is tested
  // against differences of the XYZ08 mapping.
  double jinv8[9], det8 = 0;
  HXJA30(jinv8, h8.x.data(), h8.y.data(), h8.z.data(), 0.1, 0.2, -0.3, det8, 1);
  EXPECT_GT(det8, 0.0);
  double q[3], r[3];
  XYZ08(q[0], q[1], q[2], h8.x.data(), h8.y.data(), h8.z.data(), 0.1 + 1e-6, 0.2, -0.3, 1, 6, 0);
  XYZ08(r[0], r[1], r[2], h8.x.data(), h8.y.data(), h8.z.data(), 0.1 - 1e-6, 0.2, -0.3, 1, 6, 0);
  // Row 1 of JAC times column 1 of JINV is 1.
  double row1[3];
  // The points differ only in XI, so the differences make up row 1 of the Jacobian; words 0 to 2
  // of the inverse are its first column.
  for (int j = 0; j < 3; ++j) row1[j] = (q[j] - r[j]) / 2e-6;
  EXPECT_NEAR(jinv8[0] * row1[0] + jinv8[1] * row1[1] + jinv8[2] * row1[2], 1.0, 1e-7);
}

TEST_F(GeometryTest, FlatBrickHasNoJacobian) {
  std::vector<double> x, y, z(20, 0.0);
  for (const auto& s : geomtest::Hex20Natural()) x.push_back(s[0]), y.push_back(s[1]);
  // The determinant starts at 5 so that a call returning early without setting it would be
  // noticed.
  double d1[20], d2[20], d3[20], jac[9], jinv[9], det = 5;
  int ierr = 0;
  HXDE30(d1, d2, d3, 0.0, 0.0, 0.0);
  JACI31(jac, jinv, det, d1, d2, d3, x.data(), y.data(), z.data(), 17, 20, iw_.unit(), 0, ierr);
  EXPECT_EQ(ierr, -1);
  // With every z at zero a whole column of the Jacobian vanishes. The limit of a hundred rounding
  // units leaves room for an outcome that is not exactly zero.
  EXPECT_LE(std::fabs(det), 100 * 2.220446049250314e-16);
  const std::vector<std::string> lines = iw_.Lines();
  // The entry records first (they were not traced), then the failure.
  ASSERT_GT(lines.size(), 10u);
  EXPECT_EQ(lines[3], "  *ENTERING*JACI31  FOR ELEMENT    17 :");
  const std::string text = iw_.Text();
  EXPECT_THAT(text, HasSubstr("\n\n\n *** ERROR RETURN FROM JACI31 *** - THE DETERMINANT IS NUMERICALLY ZERO\n\n"
                              "     ERROR FLAG= -1\n\n     ELEMENT    17   IN ERROR\n\n"
                              "     THE DETERMINANT HAS THE VALUE (DETJ):   0.000E+00\n\n\n"
                              "  *LEAVING*JACI31* FOR ELEMENT:   17\n"));
}

TEST_F(GeometryTest, PrismNumberedAgainstTheRightHandRuleFails) {
  const Nodes good = geomtest::SolidNodes(geomtest::Prism6Natural(), geomtest::PrismMap);
  double dn[18], jinv[9], det = 0;
  int ierr = 5;
  // The derivatives depend on the natural point alone, so the same array serves the good and the
  // bad prism.
  TPDE30(dn, 0.3, 0.3, 0.0, 1, iw_.unit(), 0);
  TPJA30(good.x.data(), good.y.data(), good.z.data(), dn, 1, det, jinv, 1, iw_.unit(), 0, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_GT(det, 0.0);
  Nodes bad = good;
  // Nodes 1 and 2 change places in the lower layer, and 4 and 5 in the upper one. The shape stays
  // the same but the numbering runs the other way round, so the determinant changes its sign.
  std::swap(bad.x[0], bad.x[1]), std::swap(bad.y[0], bad.y[1]), std::swap(bad.z[0], bad.z[1]);
  std::swap(bad.x[3], bad.x[4]), std::swap(bad.y[3], bad.y[4]), std::swap(bad.z[3], bad.z[4]);
  TPJA30(bad.x.data(), bad.y.data(), bad.z.data(), dn, 1, det, jinv, 8, iw_.unit(), 0, ierr);
  EXPECT_EQ(ierr, -1);
  // A clear distance from zero shows that the refusal is for the sign and not for a collapsed
  // element.
  EXPECT_LT(det, -0.1);
  const std::vector<std::string> lines = iw_.Lines();
  EXPECT_THAT(std::vector<std::string>(lines.begin(), lines.begin() + 4),
              ElementsAre("", " *** ERROR RETURN FROM TPJA30", "     ERROR FLAG =  -1", "     WITH INPUT PARAMETERS:"));
  EXPECT_THAT(lines[4], ::testing::StartsWith("     X-COORD   : "));
  // The report echoes the whole input, and the trace level is the last of it; 0 confirms that the
  // report does not depend on tracing.
  EXPECT_EQ(lines.back(), "     IPSW      :     0");
}

TEST_F(GeometryTest, ShellOfNoThicknessHasNoJacobian) {
  const Nodes shell = geomtest::ShellNodes(geomtest::Quad8Natural(), false);
  std::vector<double> dircos(72, 0.0), thk(8, 0.0);
  // Words 16 to 23 are the x component of axis 3 at the eight nodes. With no thickness the
  // direction does not matter, because it is multiplied by zero.
  for (int k = 0; k < 8; ++k) dircos[static_cast<size_t>(k + 16)] = 1.0;  // axis 3 x component... any axes
  double d1[8], d2[8], n[8], jac[9], jinv[9], det = 1;
  QUDE30(d1, d2, n, 0.1, 0.2, kQuad8Xi, kQuad8Et);
  int ierr = 0;
  JACO30(jac, jinv, det, d1, d2, n, shell.x.data(), shell.y.data(), shell.z.data(), thk.data(), dircos.data(), 0.0, 9,
         8, iw_.unit(), 0, ierr);
  // Words 2, 5 and 8 form the Jacobian's row for ZE, which is built from the thickness times axis
  // 3. All thicknesses are zero, so the row and with it the determinant vanish. The flag is -3
  // here, while JACI31 gives -1 for a vanishing determinant.
  EXPECT_EQ(ierr, -3);
  EXPECT_EQ(jac[2], 0.0);
  EXPECT_EQ(jac[5], 0.0);
  EXPECT_EQ(jac[8], 0.0);
  EXPECT_THAT(iw_.Lines(), ElementsAre("", "", "", " *** ERROR RETURN FROM JACO30 ***", "", "     ERROR FLAG = -3", "",
                                       "     ELEMENT     9   IN ERROR", "", " LEAVING JACO30 FOR ELEMENT     9"));
}

// ---- local axes ---------------------------------------------------------------

TEST_F(GeometryTest, NodalAxesOfAFlatCurvedShell) {
  std::vector<double> x, y, z(8, 0.0);
  for (int k = 0; k < 8; ++k) x.push_back(kQuad8Xi[k]), y.push_back(kQuad8Et[k]);
  double d1[8], d2[8], n[8];
  // The derivatives are taken at node 1 itself, because RCOS30 is then asked for the axes of that
  // node.
  QUDE30(d1, d2, n, kQuad8Xi[0], kQuad8Et[0], kQuad8Xi, kQuad8Et);
  std::vector<double> dircos(72, 0.0);
  int ierr = 5;
  RCOS30(x.data(), y.data(), z.data(), d1, d2, n, dircos.data(), 1, 1, 8, 0, iw_.unit(), 0, ierr);
  EXPECT_EQ(ierr, 0);
  // The index runs over the node first, then the axis, then the component: node 1, axis 3,
  // component z is word 0 + 2 * 8 + 2 * 24 = 64.
  auto dc = [&](int k, int i, int j) { return dircos[static_cast<size_t>((k - 1) + (i - 1) * 8 + (j - 1) * 24)]; };
  EXPECT_EQ(dc(1, 3, 1), 0.0);
  EXPECT_EQ(dc(1, 3, 3), 1.0);
  EXPECT_EQ(dc(1, 1, 1), 1.0);  // along node 1 to node 3
  EXPECT_EQ(dc(1, 2, 2), 1.0);
  EXPECT_TRUE(iw_.Lines().empty());
}

TEST_F(GeometryTest, AxesFromANormalChangeATooCloseOption) {
  // LNCS30 has no unit argument and reports on unit 6, so that unit is opened on a file for the
  // length of this test.
  geomtest::UnitLines out(6);
  struct Case {
    double n[3];
    int icos;
    int ierr;
    double x[3], y[3];
  };
  // The x axis is the chosen global axis laid into the plane, and y is the normal crossed with x:
  // the normal (0,1,0) with x = (1,0,0) gives (0,0,-1). A choice along the normal leaves nothing
  // in the plane, so the next axis is taken, with flag 3. The option -1 gives the same axes as the
  // invalid 0, but without the flag.
  const Case cases[] = {
      {{1, 0, 0}, 1, 3, {0, 1, 0}, {0, 0, 1}},                                             // X is the normal: Y is used
      {{0, 0, 1}, 1, 0, {1, 0, 0}, {0, 1, 0}},   {{0, 0, 1}, 3, 3, {1, 0, 0}, {0, 1, 0}},  // Z, then X
      {{0, 1, 0}, 0, 3, {1, 0, 0}, {0, 0, -1}},                                            // an invalid option takes X
      {{0, 1, 0}, -1, 0, {1, 0, 0}, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    // The normal goes in as the last three words; the routine fills the x axis ahead of it and
    // then y.
    double t[9] = {0, 0, 0, 0, 0, 0, c.n[0], c.n[1], c.n[2]};
    int ierr = 0;
    LNCS30(t, c.icos, ierr);
    EXPECT_EQ(ierr, c.ierr) << c.icos;
    for (int i = 0; i < 3; ++i) {
      EXPECT_DOUBLE_EQ(t[i], c.x[i]) << c.icos;
      EXPECT_DOUBLE_EQ(t[3 + i], c.y[i]) << c.icos;
    }
  }
  const std::vector<std::string> lines = out.Lines();
  // Three of the five cases set the flag and each writes six records, so the two plain cases must
  // have written none.
  ASSERT_EQ(lines.size(), 3u * 6u);
  EXPECT_THAT(std::vector<std::string>(lines.begin(), lines.begin() + 6),
              ElementsAre("", "", "", " *** ERROR RETURN FROM LNCS30 ***", "", "     ERROR FLAG=  3"));
}

TEST_F(GeometryTest, FlatElementAxesRefuseBadShapes) {
  const double x[3] = {0, 0, 1}, y[3] = {0, 0, 1}, z[3] = {0, 0, 0};
  double t[9];
  int ierr = 0;
  // Nodes 1 and 2 coincide, so there is no edge to lay the local x axis along.
  DIRC30(t, x, y, z, iw_.unit(), ierr);
  EXPECT_EQ(ierr, -3);
  const double lx[3] = {0, 1, 2}, ly[3] = {0, 1, 2};
  // Now the first edge is fine, but the three nodes lie on one line, so it is the normal that
  // cannot be found. The flag is the same as before, and only the text on the print file tells the
  // two apart.
  DIRC30(t, lx, ly, z, iw_.unit(), ierr);
  EXPECT_EQ(ierr, -3);
  EXPECT_THAT(iw_.Lines(), ElementsAre("", " *** ERROR RETURN FROM DIRC30 ", "     ERROR FLAG =   -3", "",
                                       " *** ERROR RETURN FROM DIRC30 ", "     ERROR FLAG =   -3"));
  // The explanation goes to the print file set up by the fixture, while the unit passed in gets
  // just the short record with the flag.
  const std::string print = print_.Text();
  EXPECT_THAT(print, HasSubstr("  *** ERROR *** Bad element shape \n                Local X-axis cannot be defined \n"
                               "                Coinciding nodes \n"));
  EXPECT_THAT(print, HasSubstr("                Local Z-axis cannot be defined \n"
                               "                Coinciding nodes or three nodes on a straight line\n"));
}

// ---- direct inverses ----------------------------------------------------------

TEST_F(GeometryTest, FlatTriangleCoordinates) {
  const double x[3] = {0, 1, 0}, y[3] = {0, 0, 1}, z[3] = {0, 0, 0};
  double l1, l2, l3, ze;
  int ierr = 9;
  // Node 1 is the origin, so L2 = x = 0.25, L3 = y = 0.25 and L1 = 1 - 0.5 = 0.5. The height 0.5
  // over half the thickness, 2 / 2 = 1, gives ZE = 0.5.
  XHZ03(l1, l2, l3, ze, x, y, z, 2.0, 0.25, 0.25, 0.5, 1, iw_.unit(), 0, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_DOUBLE_EQ(l1, 0.5);
  EXPECT_DOUBLE_EQ(l2, 0.25);
  EXPECT_DOUBLE_EQ(l3, 0.25);
  EXPECT_DOUBLE_EQ(ze, 0.5);
  EXPECT_TRUE(iw_.Lines().empty());

  // Nodes 1 and 2 coincide, which stops the axes in DIRC30. Its record comes first on the unit and
  // is followed by that of XHZ03, which keeps the flag -3 and adds the input values.
  const double cx[3] = {0, 0, 0}, cy[3] = {0, 0, 1};
  XHZ03(l1, l2, l3, ze, cx, cy, z, 2.0, 0.25, 0.25, 0.5, 4, iw_.unit(), 0, ierr);
  EXPECT_EQ(ierr, -3);
  EXPECT_THAT(iw_.Lines(),
              ElementsAre("", " *** ERROR RETURN FROM DIRC30 ", "     ERROR FLAG =   -3", "",
                          " *** ERROR RETURN FROM XHZ03", "     ERROR FLAG =  -3",
                          "     WITH INPUT PARAMETERS:", " XGP, YGP, ZGP: 0.2500E+00    0.2500E+00    0.5000E+00",
                          "     X-COORD  : 0.0000E+00    0.0000E+00    0.0000E+00",
                          "     Y-COORD  : 0.0000E+00    0.0000E+00    0.1000E+01",
                          "     Z-COORD  : 0.0000E+00    0.0000E+00    0.0000E+00", "     IEL      :     4",
                          "     IW       :    46", "     IPSW     :     0", "", " LEAVING SUBROUTINE XHZ03"));
  EXPECT_THAT(print_.Text(), HasSubstr("Local X-axis cannot be defined"));
}

TEST_F(GeometryTest, TetrahedronCoordinatesAndTheRightHandedWarningOnce) {
  // Nodes 2 and 3 lie on the y and the x axis, in this order, which is the numbering taken as
  // left-handed and accepted without a remark. The point is the centroid, so every coordinate is
  // 1/4.
  const double x[4] = {0, 0, 1, 0}, y[4] = {0, 1, 0, 0}, z[4] = {0, 0, 0, 1};
  double r[4];
  int ierr = 9;
  XHZ04(r[0], r[1], r[2], r[3], x, y, z, 0.25, 0.25, 0.25, 1, iw_.unit(), 0, ierr);
  EXPECT_EQ(ierr, 0);
  for (double v : r) EXPECT_NEAR(v, 0.25, 1e-15);
  EXPECT_TRUE(iw_.Lines().empty());
  EXPECT_EQ(RightHandedTetrahedra(), 0);

  // Nodes 2 and 3 exchanged: right-handed; the same point has the swapped
  // coordinates, and the warning comes once only.
  const double sx[4] = {0, 1, 0, 0}, sy[4] = {0, 0, 1, 0};
  XHZ04(r[0], r[1], r[2], r[3], sx, sy, z, 0.5, 0.25, 0.125, 2, iw_.unit(), 0, ierr);
  EXPECT_EQ(ierr, 0);
  // The first coordinate is what remains for the node at the origin: 1 - 0.5 - 0.25 - 0.125 =
  // 0.125. The coordinates are right in spite of the warning, and the flag stays 0.
  EXPECT_NEAR(r[0], 0.125, 1e-15);
  EXPECT_NEAR(r[1], 0.5, 1e-15);   // node 2 is (1,0,0)
  EXPECT_NEAR(r[2], 0.25, 1e-15);  // node 3 is (0,1,0)
  EXPECT_NEAR(r[3], 0.125, 1e-15);
  XHZ04(r[0], r[1], r[2], r[3], sx, sy, z, 0.1, 0.1, 0.1, 3, iw_.unit(), 0, ierr);
  // Two right-handed elements have passed by now and the counter stands at 3, so it is not a plain
  // number of such elements.
  EXPECT_EQ(RightHandedTetrahedra(), 3);  // counted on after the warning
  const std::vector<std::string> lines = iw_.Lines();
  // All sixteen records stem from the first right-handed call: the echoed input up to index 9 and
  // the six of the warning itself.
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[1], " LEAVING SUBROUTINE XHZ04");
  EXPECT_EQ(lines[4], "     X-COORD  : 0.0000E+00    0.1000E+01    0.0000E+00    0.0000E+00");
  EXPECT_EQ(lines[7], "     IEL      :     2");
  EXPECT_THAT(std::vector<std::string>(lines.begin() + 10, lines.end()),
              ElementsAre("", " *** WARNING FROM XHZ04 - ABOVE 'GLOBAL' BASIS 4-NODED TETRAHEDRON ELEMENT IS",
                          "                          DEFINED RIGHT-HANDED. THE CORRECT IS LEFT-HANDED. THIS",
                          "                          MAY BE A PROBLEM. IT MAY BE MORE ELEMENTS AS WELL.", "", ""));
  // A new run (the reset registry) warns again.
  ResetGeometryState();
  XHZ04(r[0], r[1], r[2], r[3], sx, sy, z, 0.1, 0.1, 0.1, 3, iw_.unit(), 0, ierr);
  EXPECT_EQ(iw_.Lines().size(), 32u);
}

TEST_F(GeometryTest, FlatTetrahedronFails) {
  // All four nodes lie in z = 0, so the element has no volume and the equations for its
  // coordinates have no single solution.
  const double x[4] = {0, 1, 0, 1}, y[4] = {0, 0, 1, 1}, z[4] = {0, 0, 0, 0};
  double r[4];
  int ierr = 0;
  XHZ04(r[0], r[1], r[2], r[3], x, y, z, 0.2, 0.2, 0.0, 6, iw_.unit(), 0, ierr);
  EXPECT_EQ(ierr, -2);
  const std::vector<std::string> lines = iw_.Lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[1], " *** ERROR RETURN FROM XHZ04");
  EXPECT_EQ(lines[2], "     ERROR FLAG =  -2");
  EXPECT_EQ(lines.back(), " LEAVING SUBROUTINE XHZ04");

  // CHLR30 reports the flat element, with a scalar product of zero, and still answers left-handed.
  // The flag starts as false, so that answer has to come from the call.
  bool left = false;
  CHLR30(x, y, z, 6, iw_.unit(), 0, left);
  EXPECT_TRUE(left);
  EXPECT_THAT(iw_.Text(),
              HasSubstr(" *** ERROR RETURN FROM CHLR30\n     ERROR FLAG =  -2  SCALAR PRODUCT: 0.0000E+00\n"));
}

TEST_F(GeometryTest, BeamCoordinates) {
  // The third point only fixes the orientation: it lies above node 1, which makes the section's ZE
  // axis point along z.
  const double x[3] = {0, 2, 0}, y[3] = {0, 0, 0}, z[3] = {0, 0, 1};
  double xi = 9, et = 9, ze = 9;
  int ierr = 9;
  // The point x = 1 is halfway along a beam of length 2, so XI = 0. Its offset 0.25 over half the
  // section size, 1 / 2, gives ZE = 0.5.
  XHZ02(xi, et, ze, x, y, z, 1.0, 1.0, 1.0, 0.0, 0.25, 1, iw_.unit(), 0, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_DOUBLE_EQ(xi, 0.0);
  EXPECT_DOUBLE_EQ(et, 0.0);
  EXPECT_DOUBLE_EQ(ze, 0.5);
  // A degenerate beam (orientation point on the axis) is refused.
  const double ax[3] = {0, 2, 1}, az[3] = {0, 0, 0};
  XHZ02(xi, et, ze, ax, y, az, 1.0, 1.0, 1.0, 0.0, 0.0, 2, iw_.unit(), 0, ierr);
  EXPECT_EQ(ierr, -2);
  EXPECT_THAT(iw_.Text(), HasSubstr(" *** ERROR RETURN FROM XHZ02\n     ERROR FLAG =  -2\n"));
}

}  // namespace
}  // namespace korvel
