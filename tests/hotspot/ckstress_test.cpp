/*
 * Runs the stress and position routines of the hot spot module against small made-up results files
 * whose answers can be worked out by hand. StressSpec is opened by the SetUp of CheckStress, while
 * the CheckPositions tests each open a PositionSpec file themselves, with or without a
 * superelement matrix. Stress records share one layout, five leading words and then point,
 * component and value, and At reads the outputs back by the same rule. Several tests call a
 * routine again with another element, kind or face, because a result must not depend on what an
 * earlier call left behind, so the order of their cases matters. Outputs and status words are
 * mostly preset to odd negative values, which shows whether a call wrote them.
 */
#include "hotspot/ckstress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "resfile/records/eltypes.h"
#include "tests/hotspot/ckstress_fixture.h"

namespace korvel {
namespace {

using hotspottest::Definition;
using hotspottest::Entry;
using hotspottest::FullGrid;
using hotspottest::GridCoordinates;

// The same constant places points in the definitions and in the RDIELCOR grids, so stretching from
// a point to the surface by 1 / kG gives 1 without an allowance for its five decimals.
constexpr float kG = 0.57735f;
using Point3 = std::array<float, 3>;
// Lower value first: the tests index these lists by the bits of a 0-based point number and take
// the first entry as the negative side.
const std::vector<float> kGauss = {-kG, kG}, kHalf = {-0.5f, 0.5f};

// Rows of the rotation about z by DEG degrees.
std::vector<float> RotationRows(double deg) {
  const double a = deg * 3.14159265358979323846 / 180.0;
  const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
  // Nine values row by row, as Definition appends them; 90 degrees gives 0, -1, 0, 1, 0, 0, 0, 0,
  // 1. The matrices that KVGLB and KVSPTR return are stored by columns instead.
  return {c, -s, 0, s, c, 0, 0, 0, 1};
}

// Elements: 1 and 2 thick quadrilateral shells on 2 x 2 x 2 grids (1 at the
// Gauss points with a second alternative at +-0.5, 2 at +-0.5); 3 a thin
// shell with a bottom and a top point turned half a turn about z; 4 a brick
// of 27 points each with its own rotation; 5 a definition longer than any
// a reader takes; 6 a tetrahedron of four points; 7 a line element.
ResultsFileSpec StressSpec() {
  std::vector<float> rotations;
  // Point s is turned by 10 s degrees, so no two points share a matrix and a result computed with
  // a neighbour's matrix is seen at once.
  for (int s = 1; s <= 27; ++s) {
    const std::vector<float> r = RotationRows(10.0 * s);
    rotations.insert(rotations.end(), r.begin(), r.end());
  }
  const std::vector<float> thirds = {-0.77f, 0.0f, 0.77f};
  // A well-formed two-point definition of 8 + 2 * 4 = 16 words, then padded with zeros to 1199, so
  // that its length is the only thing wrong with it.
  std::vector<float> tooLong = Definition(1, 5, 3, 24, 2, 1, 1, FullGrid(kHalf, {0}, {0}));
  tooLong.resize(1199, 0.0f);
  // The four points where the corner selection of a tetrahedron looks.
  const std::vector<Entry> tet = {{1, 0, 0, 0}, {2, 1, 0, 0}, {-1}, {3, 0, 1, 0}, {-1}, {-1}, {-1}, {4, 0, 0, 1}};
  ResultsFileSpec spec;
  // The third argument of each Definition is the reference that picks a RDIELCOR record below.
  // Alternatives 1 and 2 of element 1 have the same type and counts and differ in that reference,
  // 1 against 2, and in the matching point coordinates.
  spec.groups.push_back(
      {"RDPOINTS",
       2,
       {Definition(1, 1, 1, 28, 2, 2, 2, FullGrid(kGauss, kGauss, kGauss)),
        Definition(2, 1, 2, 28, 2, 2, 2, FullGrid(kHalf, kHalf, kHalf)),
        Definition(1, 2, 2, 28, 2, 2, 2, FullGrid(kHalf, kHalf, kHalf)),
        Definition(1, 3, 3, 24, 2, 1, 1, FullGrid(kHalf, {0}, {0}), 1, {-1, 0, 0, 0, -1, 0, 0, 0, 1}),
        Definition(1, 4, 4, 21, 3, 3, 3, FullGrid(thirds, thirds, thirds), 27, rotations), tooLong,
        Definition(1, 6, 1, 33, 2, 2, 2, tet), Definition(1, 7, 1, 23, 1, 1, 2, FullGrid({0}, {0}, kHalf)),
        Definition(1, 8, 5, 21, 2, 2, 2, FullGrid(kHalf, {-0.25f, 0.25f}, {-0.125f, 0.125f}))}});
  spec.groups.push_back({"RDIELCOR",
                         21,
                         {GridCoordinates(1, kGauss, kGauss, kGauss), GridCoordinates(2, kHalf, kHalf, kHalf),
                          GridCoordinates(3, kHalf, {0}, {0}), GridCoordinates(4, thirds, thirds, thirds),
                          GridCoordinates(5, kHalf, {-0.25f, 0.25f}, {-0.125f, 0.125f})}});
  return spec;
}

// A stress record of element EL (alternative ALT), NCOMP components,
// NVAL values, NPT points: VALUE(p, c, v).
std::vector<float> StressRecord(int el, int alt, int ncomp, int nval, int npt,
                                const std::function<float(int, int, int)>& value) {
  // Five leading words: the length, filled in at the end, then 11, the element, the alternative
  // and 9. The values start at index 5.
  std::vector<float> r = {0, 11, static_cast<float>(el), static_cast<float>(alt), 9};
  for (int p = 1; p <= npt; ++p)
    for (int c = 1; c <= ncomp; ++c)
      for (int v = 1; v <= nval; ++v) r.push_back(value(p, c, v));
  // The length counts the leading words too: 8 points of 6 components with 2 values give 5 + 96 =
  // 101.
  r[0] = static_cast<float>(r.size());
  return r;
}

// P, C and V count from 1, and a point has room for six components whatever the input record held.
// Point 2, component 1, value 2 of a complex record is at 5 + 12 + 0 + 1 = 18.
float At(const std::vector<float>& record, int p, int c, int v, int nval) {
  return record[static_cast<std::size_t>(5 + (p - 1) * 6 * nval + (c - 1) * nval + v - 1)];
}

// The third natural coordinate that the reader below hands out. SetUp does not reset it, so a test
// that depends on it has to set it before the call.
double gZeta = 0.0;
// Stands in for the source of hot spot coordinates and answers for whatever point is asked. Only
// the third coordinate can be varied by a test; the others are fixed.
bool ZetaReader(int, int, std::array<double, 4>& xi) {
  xi = {0.1, 0.2, gZeta, 0.7};
  return true;
}

// Opens the StressSpec file afresh for each test and holds the arguments that KVGLB updates, so
// that consecutive calls in one test see the type left by the one before.
class CheckStress : public hotspottest::ResultsFileTest {
 protected:
  void SetUp() override {
    // The base step comes first: it clears the captured lines and installs the message sink, so
    // anything said while the file is opened is captured too.
    ResultsFileTest::SetUp();
    Open(StressSpec(), "STRESS.VKB");
    // The base TearDown takes the reader out again by setting it to null.
    SetHotSpotPointReader(&ZetaReader);
  }
  // KVGLB on STRESS with the outputs sized for NPT points.
  void Glb(bool scf, int first, int ncomp, int icmplx, std::vector<std::int32_t> map, int npt, std::string_view kind,
           const std::vector<float>& stress, std::array<float, 3> k = {1, 1, 1}) {
    // Leading words included: ICMPLX 1 and 8 points give 5 + 6 * 2 * 8 = 101.
    nfield = 5 + 6 * (icmplx + 1) * npt;
    // Refilled before each call, so a word that still reads -7 was not written by this call. The
    // refusal tests rely on this.
    for (auto* v : {&sext, &sscf, &slt}) v->assign(static_cast<std::size_t>(nfield), -7.0f);
    // Room for one 3 x 3 matrix at each of up to 27 points, the largest definition in the file
    // that can be read.
    t.assign(9 * 27, 0.0f);
    KVGLB(scf, type, 1, first, ncomp, icmplx, map, 210, nfield, kind, 1, 1, k, stress, sext, sscf, slt, t);
  }
  // Starts at a value that is no element type, so a type seen after a first call must have come
  // from that call.
  int type = -5, nfield = 0;
  std::vector<float> sext, sscf, slt, t;
};

// Checks the weight put on the two transverse shears of a thick shell for each kind of position.
// At mid-plane the weight is 1.5, and at a hot spot it follows 1.5 (1 - zeta^2): zeta 0.5 gives
// 1.5 * 0.75 = 1.125, and zeta 1.2, beyond the surface, gives 0 and not a negative weight.
// STRS-PNT leaves the shears as they are.
TEST_F(CheckStress, ThickShellShearByKindAndPosition) {
  // Every value tells its place: the tens are the point, the units the component, and an added 0.5
  // marks the imaginary part.
  const auto value = [](int p, int c, int v) { return p * 10.0f + c + (v == 2 ? 0.5f : 0.0f); };
  const std::vector<float> stress = StressRecord(1, 1, 6, 2, 8, value);
  struct Case {
    std::string kind;
    double zeta;
    float shear, szz;
  };
  const std::vector<Case> cases = {{"STRS-PNT", 0, 1, 1},    {"SURF-PNT", 0, 0, 1},        {"CORN-PNT", 0, 0, 1},
                                   {"MID-PLAN", 0, 1.5f, 1}, {"HOTSPOTS", 0.5, 1.125f, 1}, {"HOTSPOTS", 1.2, 0, 1},
                                   {"MEMBRANE", 0, 0, 0}};
  // Only the first call passes 1; the later ones pass 2 on the same record with another kind, so
  // the weights must follow the kind of the current call.
  bool first = true;
  for (const Case& c : cases) {
    gZeta = c.zeta;
    Glb(false, first ? 1 : 2, 6, 1, {1, 2, 3, 4, 5, 6}, 8, c.kind, stress);
    first = false;
    EXPECT_EQ(type, 28);
    for (int p = 1; p <= 8; ++p)
      for (int v = 1; v <= 2; ++v) {
        EXPECT_FLOAT_EQ(At(sscf, p, 1, v, 2), value(p, 1, v));
        EXPECT_FLOAT_EQ(At(sscf, p, 3, v, 2), c.szz * value(p, 3, v)) << c.kind;
        EXPECT_FLOAT_EQ(At(sscf, p, 5, v, 2), c.shear * value(p, 5, v)) << c.kind << " " << c.zeta;
        EXPECT_FLOAT_EQ(At(sscf, p, 6, v, 2), c.shear * value(p, 6, v)) << c.kind << " " << c.zeta;
      }
    // The imaginary Sxx of point 2 is word 19.
    EXPECT_FLOAT_EQ(sscf[18], 21.5f);
    EXPECT_EQ(sscf[0], static_cast<float>(nfield));
    // No K-factors are applied and the definition carries no matrices, so the three outputs have
    // to be equal word for word, leading words included.
    EXPECT_EQ(sext, sscf);
    EXPECT_EQ(slt, sscf);
  }
}

TEST_F(CheckStress, KFactorsSplitMembraneAndBendingOfShells) {
  CheckStressRunSettings().kFactorsEqual = false;
  const std::array<float, 3> k = {2.0f, 1.0f, 1.5f};
  // Point 1 the bottom, point 2 the top; Sxx bending, Syy membrane.
  const std::vector<float> stress = StressRecord(3, 1, 6, 1, 2, [](int p, int c, int) {
    if (c == 1) return p == 1 ? -10.0f : 10.0f;
    if (c == 2) return 10.0f;
    return c == 4 ? 4.0f : 0.0f;
  });
  Glb(true, 1, 6, 0, {1, 2, 3, 4, 5, 6}, 2, "STRS-PNT", stress, k);
  EXPECT_FLOAT_EQ(At(sscf, 1, 1, 1, 1), -10.0f);
  EXPECT_FLOAT_EQ(At(sscf, 2, 1, 1, 1), 10.0f);
  EXPECT_FLOAT_EQ(At(sscf, 1, 2, 1, 1), 20.0f);
  EXPECT_FLOAT_EQ(At(sscf, 2, 2, 1, 1), 20.0f);
  EXPECT_FLOAT_EQ(At(sscf, 1, 4, 1, 1), 6.0f);
  EXPECT_FLOAT_EQ(At(slt, 1, 2, 1, 1), 10.0f);  // long-term stresses without factors

  // With equal factors no split is needed: the whole stress is doubled, -10 to -20 and 4 to 8. The
  // second setting makes the long-term output take the factors as well, so it now equals sscf.
  CheckStressRunSettings().kFactorsEqual = true;
  CheckStressRunSettings().longTermScf = true;
  Glb(true, 2, 6, 0, {1, 2, 3, 4, 5, 6}, 2, "STRS-PNT", stress, {2.0f, 2.0f, 2.0f});
  EXPECT_FLOAT_EQ(At(sscf, 1, 1, 1, 1), -20.0f);
  EXPECT_FLOAT_EQ(At(sscf, 1, 4, 1, 1), 8.0f);
  EXPECT_EQ(slt, sscf);
}

// Reads a full six-component solid first and a shell without Szz after it, so that a value kept
// from the solid would show up in the shell's results.
TEST_F(CheckStress, ComponentsNotInTheRecordReadZeroAfterASolid) {
  const std::vector<float> solid = StressRecord(4, 1, 6, 1, 27, [](int p, int c, int) { return p + c * 0.25f; });
  Glb(false, 1, 6, 0, {1, 2, 3, 4, 5, 6}, 27, "STRS-PNT", solid);
  EXPECT_EQ(type, 21);
  EXPECT_FLOAT_EQ(At(sscf, 27, 3, 1, 1), 27.75f);
  // Sxx, Syy, Sxy, Szx, Syz and a component that is not a tensor component.
  const std::vector<float> shell = [] {
    // Built by hand because the columns are not the tensor components in order: column 3 holds Sxy
    // and column 6 something the map gives as -1.
    std::vector<float> r = {0, 11, 3, 1, 9};
    for (int p = 1; p <= 2; ++p)
      for (int c = 1; c <= 6; ++c) r.push_back(100.0f * p + c);
    r[0] = static_cast<float>(r.size());
    return r;
  }();
  nfield = 5 + 12;
  // Called directly, not through Glb, so the outputs are not refilled and still hold the solid's
  // values. Component 3 of point 1 reads 1.75 before the call, and the zero expected below must
  // therefore be written.
  KVGLB(false, type, 1, 1, 6, 0, std::vector<std::int32_t>{1, 2, 4, 5, 6, -1}, 210, nfield, "STRS-PNT", 1, 1,
        std::array<float, 3>{1, 1, 1}, shell, sext, sscf, slt, t);
  EXPECT_EQ(type, 24);
  for (int p = 1; p <= 2; ++p) {
    EXPECT_EQ(At(sscf, p, 3, 1, 1), 0.0f);
    // Column 3 of the record lands in component 4 and column 5 in component 6, as the map says;
    // point 2 gives 203 and 205.
    EXPECT_FLOAT_EQ(At(sscf, p, 4, 1, 1), 100.0f * p + 3);
    EXPECT_FLOAT_EQ(At(sscf, p, 6, 1, 1), 100.0f * p + 5);
  }
}

// With T = diag(-1, -1, 1) a shear changes sign once for each of x and y in its indices. Sxy has
// both and keeps its sign, while Szx and Syz have one and turn negative.
TEST_F(CheckStress, AHalfTurnTransformationKeepsTheShearSigns) {
  const std::vector<float> stress = StressRecord(3, 1, 6, 1, 2, [](int p, int c, int) { return 1.0f * c + p; });
  // Brings the long-term output into the turned system too. The output with factors is left in the
  // element's own system, which the last check of this test confirms.
  CheckStressRunSettings().longTermGlobal = true;
  Glb(false, 1, 6, 0, {1, 2, 3, 4, 5, 6}, 2, "HOTSPOTS", stress);
  EXPECT_EQ(t[0], -1.0f);
  EXPECT_EQ(t[4], -1.0f);
  EXPECT_EQ(t[8], 1.0f);
  for (const auto* out : {&sext, &slt})
    for (int p = 1; p <= 2; ++p) {
      for (int c = 1; c <= 4; ++c) EXPECT_FLOAT_EQ(At(*out, p, c, 1, 1), 1.0f * c + p);
      EXPECT_FLOAT_EQ(At(*out, p, 5, 1, 1), -(5.0f + p));
      EXPECT_FLOAT_EQ(At(*out, p, 6, 1, 1), -(6.0f + p));
    }
  EXPECT_FLOAT_EQ(At(sscf, 1, 5, 1, 1), 6.0f);  // the element's own system
}

// 27 points, each with its own transformation: the definition is longer than
// the 210 words first offered, and the last point's matrix is used.
TEST_F(CheckStress, TwentySevenPointDefinitionIsReadWhole) {
  // The definition takes 8 + 27 * 4 + 27 * 9 = 359 words. A read cut at 210 would hold only ten
  // whole matrices, so points 14 and 27 fail unless the record is read again at full length.
  CheckStressRunSettings().longTermGlobal = true;
  const auto value = [](int p, int c, int) { return c == 1 ? 10.0f : (c == 4 ? 0.1f * p : 0.0f); };
  const std::vector<float> stress = StressRecord(4, 1, 6, 1, 27, value);
  Glb(false, 1, 6, 0, {1, 2, 3, 4, 5, 6}, 27, "STRS-PNT", stress);
  ASSERT_EQ(type, 21);
  for (int p : {1, 14, 27}) {
    const double a = 10.0 * p * 3.14159265358979323846 / 180.0, c = std::cos(a), s = std::sin(a);
    // T has rows (c, -s, 0), (s, c, 0), (0, 0, 1); S' = T^T S T.
    const double sxx = 10.0, sxy = 0.1 * p;
    // At point 27 the angle is 270 degrees, so c = 0 and s = -1: s11 is 0, s22 is 10 and s12 is
    // -2.7.
    const double s11 = c * c * sxx + 2 * c * s * sxy, s22 = s * s * sxx - 2 * c * s * sxy;
    const double s12 = -c * s * sxx + (c * c - s * s) * sxy;
    EXPECT_NEAR(At(slt, p, 1, 1, 1), s11, 1e-5) << p;
    EXPECT_NEAR(At(slt, p, 2, 1, 1), s22, 1e-5) << p;
    EXPECT_NEAR(At(slt, p, 4, 1, 1), s12, 1e-5) << p;
    // Under STRS-PNT this output stays in the element's system although the long-term one is
    // turned.
    EXPECT_FLOAT_EQ(At(sext, p, 1, 1, 1), 10.0f);
  }
}

TEST_F(CheckStress, DefinitionsThatCannotBeReadWriteNothing) {
  // No such element, a definition longer than any reader takes, an
  // alternative the element does not have.
  for (const auto& [el, alt] : std::vector<std::array<int, 2>>{{77, 1}, {5, 1}, {3, 2}}) {
    hotspottest::Captured().clear();
    const std::vector<float> stress = StressRecord(el, alt, 6, 1, 2, [](int, int, int) { return 1.0f; });
    Glb(false, 1, 6, 0, {1, 2, 3, 4, 5, 6}, 2, "STRS-PNT", stress);
    EXPECT_TRUE(Said("ERROR IN S/R KVGLB WHEN READING STRESS POINT DEF.")) << el;
    EXPECT_EQ(type, 0);
    EXPECT_TRUE(std::all_of(sscf.begin(), sscf.end(), [](float x) { return x == -7.0f; })) << el;
    // A following call passes 2 and so is not a first call; the earlier failure must still hold
    // and leave the outputs alone.
    Glb(false, 2, 6, 0, {1, 2, 3, 4, 5, 6}, 2, "STRS-PNT", stress);
    EXPECT_TRUE(std::all_of(sext.begin(), sext.end(), [](float x) { return x == -7.0f; })) << el;
  }
}

// Components are ordered Sxx, Syy, Szz, Sxy, Szx, Syz. With x' = y and y' = -x, Sxx and Syy change
// places, Sxy becomes -3, the new Szx is the old Syz, 6, and the new Syz is minus the old Szx, -4.
TEST(StressTransformation, TensorAndThresholds) {
  const std::array<float, 9> turn = {0, 1, 0, -1, 0, 0, 0, 0, 1};  // by columns: x' = y, y' = -x
  std::array<float, 6> out{};
  KVTTRF(std::array<float, 6>{5, 2, 1, 3, 4, 6}, turn, out);
  EXPECT_EQ(out, (std::array<float, 6>{2, 5, 1, -3, 6, -4}));
  // A tensor whose largest entry is as small as 1e-11 comes out as exact zeros.
  KVTTRF(std::array<float, 6>{1e-11f, 0, 0, 0, 0, 0}, turn, out);
  EXPECT_EQ(out, (std::array<float, 6>{}));
  // The limit also scales with the tensor: 1e-5 is dropped beside 1e6, a ratio of 1e-11, though it
  // is far above the value dropped in the case before.
  KVTTRF(std::array<float, 6>{1e6f, 1e-5f, 0, 0, 0, 0}, turn, out);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_EQ(out[1], 1e6f);
}

TEST(StressPointTransformation, IdentityOnlyForTheUnitMatrix) {
  struct Case {
    std::vector<float> rows;
    bool ident;
  };
  // The second case has an off-diagonal term small enough to be cleared, so it still counts as the
  // unit matrix. The others have only 0, 1 and -1 as entries, which catches a check that looks at
  // sizes without signs or places.
  const std::vector<Case> cases = {{{1, 0, 0, 0, 1, 0, 0, 0, 1}, true},
                                   {{1, 1e-11f, 0, 0, 1, 0, 0, 0, 1}, true},
                                   {{-1, 0, 0, 0, -1, 0, 0, 0, 1}, false},
                                   {{1, 0, 0, 0, -1, 0, 0, 0, -1}, false},
                                   {{0, 1, 0, 1, 0, 0, 0, 0, 1}, false}};
  for (const Case& c : cases) {
    std::vector<float> buf(12, 0.0f);
    // The matrix starts at word 4 counted from 1, the position passed to KVSPTR; the words before
    // it stay zero.
    std::copy(c.rows.begin(), c.rows.end(), buf.begin() + 3);
    std::array<float, 9> t{};
    // Preset to the wrong answer, so the flag has to be set in both outcomes.
    bool ident = !c.ident;
    KVSPTR(1, 4, buf, t, ident);
    EXPECT_EQ(ident, c.ident);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        const float x = c.rows[static_cast<std::size_t>(3 * i + j)];
        // Read by rows and returned by columns, hence the swapped indices; the 1e-11 term comes
        // back as exact zero.
        EXPECT_EQ(t[static_cast<std::size_t>(i + 3 * j)], std::fabs(x) < 1e-10f ? 0.0f : x);
      }
  }
}

// A field linear in the natural coordinates of each component, complex.
float Linear(float xi, float eta, float zeta, int c, int v) {
  // Linear interpolation reproduces such a field exactly, so the same function gives input and
  // expected output. The slope in zeta depends on the component, and the constant on component and
  // value, so mixed-up words do not cancel out. At (1, 1, 1) component 1, real, is 1 + 2 - 3 + 5 =
  // 5.
  return static_cast<float>(c) * (v == 1 ? 1.0f : -0.5f) + 2.0f * xi - 3.0f * eta + (4.0f + c) * zeta;
}

std::vector<float> SixComponentRecord(int el, int alt, const std::vector<float>& k, const std::vector<float>& j,
                                      const std::vector<float>& i) {
  std::vector<float> r = {0, 11, static_cast<float>(el), static_cast<float>(alt), 9};
  for (float z : k)
    for (float y : j)
      for (float x : i)
        for (int c = 1; c <= 6; ++c)
          for (int v = 1; v <= 2; ++v) r.push_back(Linear(x, y, z, c, v));
  r[0] = static_cast<float>(r.size());
  return r;
}

TEST_F(CheckStress, ShellCornersAndSurfacesOfALinearField) {
  struct Case {
    int el, alt;
    std::vector<float> grid;
  };
  // The second element and the second alternative share the type but not
  // the grid coordinates of the first.
  for (const Case& e : std::vector<Case>{{1, 1, kGauss}, {2, 1, kHalf}, {1, 2, kHalf}, {1, 1, kGauss}}) {
    const std::vector<float> in = SixComponentRecord(e.el, e.alt, e.grid, e.grid, e.grid);
    const int nfieldIn = static_cast<int>(in.size());
    // The output has no leading words: 101 - 5 = 96 values, twelve for each corner.
    std::vector<float> out(static_cast<std::size_t>(nfieldIn - 5));
    std::array<std::int32_t, 8> list{};
    int nlist = 0, status = -9;
    KVEXCO(12, 1, "CORN-PNT", 0, nfieldIn, 8, in, list, nlist, out, status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(nlist, 8);
    for (int n = 0; n < 8; ++n) {
      EXPECT_EQ(list[static_cast<std::size_t>(n)], n + 1);
      // The bits of n give the corner: bit 0 is xi, bit 1 eta and bit 2 zeta, so n = 5 is (1, -1,
      // 1).
      const float xi = n % 2 ? 1.0f : -1.0f, eta = (n / 2) % 2 ? 1.0f : -1.0f, zeta = n / 4 ? 1.0f : -1.0f;
      for (int c = 1; c <= 6; ++c)
        for (int v = 1; v <= 2; ++v)
          EXPECT_NEAR(out[static_cast<std::size_t>(n * 12 + (c - 1) * 2 + v - 1)], Linear(xi, eta, zeta, c, v), 5e-5f)
              << "element " << e.el << " alternative " << e.alt << " corner " << n + 1;
    }
    KVEXCO(12, 1, "SURF-PNT", 0, nfieldIn, 8, in, list, nlist, out, status);
    ASSERT_EQ(status, 0);
    for (int n = 0; n < 8; ++n) {
      // Surface points move through the thickness only; xi and eta stay at the element's own grid
      // values.
      const float xi = e.grid[n % 2], eta = e.grid[(n / 2) % 2], zeta = n / 4 ? 1.0f : -1.0f;
      EXPECT_NEAR(out[static_cast<std::size_t>(n * 12)], Linear(xi, eta, zeta, 1, 1), 5e-5f);
    }
  }
}

// One brick, faces in turn: each face carries the points along its own
// natural direction (the grid spans +-0.5 in K, +-0.25 in J, +-0.125 in I).
TEST_F(CheckStress, BrickSurfacesAlongTheDirectionOfEachFace) {
  const std::vector<float> k = kHalf, j = {-0.25f, 0.25f}, i = {-0.125f, 0.125f};
  const std::vector<float> in = SixComponentRecord(8, 1, k, j, i);
  std::vector<float> out(in.size() - 5);
  std::array<std::int32_t, 8> list{};
  int nlist = 0, status = -9;
  struct Case {
    int face;
    std::function<Point3(int)> at;  // natural coordinates of the face value at point n (0-based)
  };
  const auto kFace = [&](int n) { return Point3{i[n % 2], j[(n / 2) % 2], n / 4 ? 1.0f : -1.0f}; };
  const std::vector<Case> cases = {
      {1, kFace},
      {3,
       [&](int n) {
         return Point3{n % 2 ? 1.0f : -1.0f, j[(n / 2) % 2], k[n / 4]};
       }},
      {2,
       [&](int n) {
         return Point3{i[n % 2], (n / 2) % 2 ? 1.0f : -1.0f, k[n / 4]};
       }},
      {1, kFace},
  };
  for (const Case& c : cases) {
    KVEXCO(12, 1, "SURF-PNT", c.face, static_cast<int>(in.size()), 8, in, list, nlist, out, status);
    ASSERT_EQ(status, 0);
    for (int n = 0; n < 8; ++n) {
      const Point3 p = c.at(n);
      EXPECT_NEAR(out[static_cast<std::size_t>(n * 12 + 2)], Linear(p[0], p[1], p[2], 2, 1), 5e-5f)
          << "face " << c.face << " point " << n + 1;
    }
  }
}

TEST_F(CheckStress, TetrahedronSurfaceKeepsThePointsCornersAreExtrapolated) {
  // Points 1 to 3 as the grid places them; a linear field in barycentric
  // coordinates at the four-point rule's points.
  const float a = 0.58541020f, b = 0.13819660f;
  const std::array<float, 4> corner = {1.0f, 3.0f, -2.0f, 0.5f};
  std::vector<float> in = {0, 11, 6, 1, 9};
  for (int p = 0; p < 4; ++p) {
    float f = 0;
    // Interpolates the corner values to the point: the first is 0.5854 * 1 + 0.1382 * (3 - 2 +
    // 0.5), about 0.793. Extrapolation has to undo this.
    for (int c = 0; c < 4; ++c) f += (p == c ? a : b) * corner[static_cast<std::size_t>(c)];
    for (int c = 1; c <= 6; ++c) in.push_back(f * c);
  }
  in[0] = static_cast<float>(in.size());
  std::vector<float> out(24);
  std::array<std::int32_t, 8> list{};
  int nlist = 0, status = -9;
  KVEXCO(6, 0, "SURF-PNT", 2, 29, 4, in, list, nlist, out, status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(std::equal(out.begin(), out.end(), in.begin() + 5));
  KVEXCO(6, 0, "CORN-PNT", 2, 29, 4, in, list, nlist, out, status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(nlist, 4);
  // The returned list says which slot of the output holds corner n, so the values are looked up
  // through it. The added 1 selects component 2, which is twice the corner value.
  for (int n = 0; n < 4; ++n)
    EXPECT_NEAR(out[static_cast<std::size_t>((list[static_cast<std::size_t>(n)] - 1) * 6 + 1)],
                2.0f * corner[static_cast<std::size_t>(n)], 1e-5f);
}

// Three refusals with their own status and message: a line element, an element number of zero, and
// an element with no definition in the file.
TEST_F(CheckStress, ExtrapolationRefusals) {
  std::vector<float> in = SixComponentRecord(7, 1, {0}, {0}, kHalf);
  std::vector<float> out(in.size());
  std::array<std::int32_t, 8> list{};
  int nlist = 0, status = -9;
  KVEXCO(12, 1, "CORN-PNT", 0, static_cast<int>(in.size()), 2, in, list, nlist, out, status);
  EXPECT_EQ(status, -2);
  EXPECT_TRUE(Said("S/R KVEXCO: WRONG ELEMENT TYPE"));
  // Word 3 is the element number; the rest of the record is left valid.
  in[2] = 0;
  KVEXCO(12, 1, "CORN-PNT", 0, static_cast<int>(in.size()), 2, in, list, nlist, out, status);
  EXPECT_EQ(status, -1);
  EXPECT_TRUE(Said("S/R KVECO: ERRONEOUS ELEMENT NUMBER OR TYPE"));
  in = SixComponentRecord(77, 1, kHalf, kHalf, kHalf);
  out.resize(in.size());
  KVEXCO(12, 1, "CORN-PNT", 0, static_cast<int>(in.size()), 8, in, list, nlist, out, status);
  EXPECT_NE(status, 0);
  EXPECT_TRUE(Said("S/R KVEXCO: ERROR RETURN FROM S/R VKTDPT"));
  EXPECT_TRUE(Said("ERROR FLAG     :   7305"));
}

// ---- positions ----

// Nodes 1 to 20 (external 1000 + n) at (n, 2n, 3n / 100); elements of
// several types on the first nodes; a prism of each grid width; a thick
// shell whose points lie 0.01 off its mid-plane at +-0.57735.
ResultsFileSpec PositionSpec(bool withSuperelement) {
  ResultsFileSpec spec;
  ResultsDataGroup nodes{"GNODE", 31, {}}, coords{"GCOORD", 21, {}}, elements{"GELMNT1", 31, {}};
  for (int n = 1; n <= 20; ++n) {
    nodes.records.push_back({1000.0f + n, static_cast<float>(n), 6, 0});
    coords.records.push_back({static_cast<float>(n), static_cast<float>(n), 2.0f * n, 3.0f * n / 100.0f});
  }
  const std::vector<std::array<int, 2>> types = {{1, 20}, {2, 21}, {3, 31}, {4, 33}, {5, 32},
                                                 {6, 32}, {7, 32}, {8, 28}, {9, 24}};
  // Type 32 appears three times because its corner table depends on the J count of its definition,
  // which is 1, 2 or 3 below.
  for (const auto& [el, type] : types) {
    int nnod = 0, ierr = 0;
    // The node count comes from the element type. Nodes 1 to 20 are the only ones in the file, so
    // a type added here must not have more.
    ELNNOD(type, nnod, ierr);
    std::vector<float> w = {500.0f + el, static_cast<float>(el), static_cast<float>(type), 0};
    for (int n = 1; n <= nnod; ++n) w.push_back(static_cast<float>(n));
    elements.records.push_back(w);
  }
  spec.groups = {nodes, coords, elements};
  // Half the thickness. The thick shell's points sit at h * kG = 0.0057735, which reaches 0.01
  // when carried to the surface; the thin shell's points are already at +-h.
  const float h = 0.01f;
  spec.groups.push_back({"RDPOINTS",
                         2,
                         {Definition(1, 5, 1, 32, 2, 1, 1, FullGrid(kHalf, {0}, {0})),
                          Definition(1, 6, 1, 32, 2, 2, 1, FullGrid(kHalf, kHalf, {0})),
                          Definition(1, 7, 1, 32, 2, 3, 1, FullGrid(kHalf, {-0.5f, 0, 0.5f}, {0})),
                          Definition(1, 8, 1, 28, 2, 2, 2,
                                     {{1, 1, 2, -h * kG},
                                      {2, 3, 2, -h * kG},
                                      {3, 1, 4, -h * kG},
                                      {4, 3, 4, -h * kG},
                                      {5, 1, 2, h * kG},
                                      {6, 3, 2, h * kG},
                                      {7, 1, 4, h * kG},
                                      {8, 3, 4, h * kG}}),
                          Definition(1, 9, 2, 24, 2, 1, 1, {{1, 1.5f, 2.5f, -h}, {2, 1.5f, 2.5f, h}})}});
  spec.groups.push_back(
      {"RDIELCOR", 21, {GridCoordinates(1, kGauss, kGauss, kGauss), GridCoordinates(2, kHalf, {0}, {0})}});
  if (withSuperelement) {
    std::vector<float> t = {1};  // reference, then T by columns: a shift of 10 along x
    const std::array<float, 16> shift = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
    t.insert(t.end(), shift.begin(), shift.end());
    spec.groups.push_back({"RSUPTRAN", 21, {t}});
  }
  return spec;
}

// Leaves opening the file to each test, since they need different specs; the base TearDown closes
// it.
class CheckPositions : public hotspottest::ResultsFileTest {
 protected:
  void Positions(int el, std::string_view kind, std::string_view system = "CURRENT-SUPERELEMENT") {
    // Refilled for each call with values that no node or coordinate has; 81 is three coordinates
    // for 27 points.
    xyz.assign(81, -9.0f);
    nodes.assign(10, -9);
    KVCPOS(el, kind, 0, system, xyz, nodes, list, count, status);
  }
  std::vector<float> xyz;
  std::vector<std::int32_t> nodes;
  std::array<std::int32_t, 10> list{};
  int count = 0, status = -9;
};

TEST_F(CheckPositions, CornerTablesOfTheSolids) {
  Open(PositionSpec(false), "POS.VKB");
  struct Case {
    int el;
    std::vector<int> table;
  };
  // The prism's three grids give 2, 6 and 8 corners. In the last table nodes 1 and 4 come twice,
  // as six nodes fill eight corners.
  const std::vector<Case> cases = {{1, {1, 3, 7, 5, 13, 15, 19, 17}},
                                   {2, {3, 4, 2, 1, 7, 8, 6, 5}},
                                   {3, {1, 3, 5, 10}},
                                   {4, {1, 2, 3, 4}},
                                   {5, {1, 4}},
                                   {6, {1, 2, 3, 4, 5, 6}},
                                   {7, {1, 2, 1, 3, 4, 5, 4, 6}}};
  for (const Case& c : cases) {
    Positions(c.el, "CORN-PNT");
    ASSERT_EQ(status, 0) << c.el;
    ASSERT_EQ(count, static_cast<int>(c.table.size())) << c.el;
    for (int p = 0; p < count; ++p) {
      const int n = c.table[static_cast<std::size_t>(p)];
      EXPECT_EQ(list[static_cast<std::size_t>(p)], n);
      EXPECT_EQ(nodes[static_cast<std::size_t>(p)], 1000 + n);
      EXPECT_FLOAT_EQ(xyz[static_cast<std::size_t>(3 * p)], static_cast<float>(n));
      EXPECT_FLOAT_EQ(xyz[static_cast<std::size_t>(3 * p + 1)], 2.0f * n);
    }
  }
}

TEST_F(CheckPositions, ShellCornersSurfacesAndMidPlane) {
  Open(PositionSpec(false), "POSSH.VKB");
  // The thick shell's corner nodes moved to the surfaces by the thickness
  // that the outer points span.
  Positions(8, "CORN-PNT");
  ASSERT_EQ(status, 0);
  ASSERT_EQ(count, 8);
  const std::array<int, 8> table = {1, 3, 7, 5, 1, 3, 7, 5};
  for (int p = 0; p < 8; ++p) {
    EXPECT_EQ(list[static_cast<std::size_t>(p)], table[static_cast<std::size_t>(p)]);
    EXPECT_FLOAT_EQ(xyz[static_cast<std::size_t>(3 * p)], static_cast<float>(table[static_cast<std::size_t>(p)]));
    // The node's own z is shifted by half the thickness: node 1 at 0.03 gives 0.02 at the bottom
    // and 0.04 at the top.
    EXPECT_NEAR(xyz[static_cast<std::size_t>(3 * p + 2)],
                3.0f * table[static_cast<std::size_t>(p)] / 100.0f + (p < 4 ? -0.01f : 0.01f), 1e-6f);
  }
  // The thin shell: its ten corner positions for the nodes, its two points.
  Positions(9, "CORN-PNT");
  // The count covers the two coordinate triples only, while the node lists are filled to ten
  // places, so they must be sized for ten and not by the count.
  EXPECT_EQ(count, 2);
  EXPECT_EQ(std::vector<std::int32_t>(list.begin(), list.end()),
            (std::vector<std::int32_t>{1, 2, 1, 4, 3, 1, 2, 1, 4, 3}));
  EXPECT_EQ(nodes[3], 1004);
  EXPECT_FLOAT_EQ(xyz[2], -0.01f);
  Positions(9, "MID-PLAN");
  // Both points go to the mean of bottom and top, (-0.01 + 0.01) / 2 = 0, with x and y unchanged.
  EXPECT_FLOAT_EQ(xyz[2], 0.0f);
  EXPECT_FLOAT_EQ(xyz[5], 0.0f);
  EXPECT_FLOAT_EQ(xyz[0], 1.5f);
  // Surface points: a thin shell's points stand as they are; a thick
  // shell's are carried through the thickness to its two surfaces.
  Positions(9, "SURF-PNT");
  EXPECT_EQ(status, 0);
  EXPECT_FLOAT_EQ(xyz[2], -0.01f);
  Positions(8, "SURF-PNT");
  EXPECT_EQ(status, 0);
  ASSERT_EQ(count, 8);
  for (int p = 0; p < 8; ++p) {
    EXPECT_NEAR(xyz[static_cast<std::size_t>(3 * p + 2)], p < 4 ? -0.01f : 0.01f, 1e-7f);
    EXPECT_FLOAT_EQ(xyz[static_cast<std::size_t>(3 * p)], p % 2 ? 3.0f : 1.0f);
  }
}

TEST_F(CheckPositions, HighestSuperelementPositionsAndTheTransformation) {
  Open(PositionSpec(true), "POSSE.VKB");
  Positions(2, "CORN-PNT", "HIGHEST-SUPERELEMENT");
  ASSERT_EQ(status, 0);
  // The first corner of element 2 is node 3 at x = 3. Going to the highest superelement uses the
  // inverse of the stored shift, so x becomes -7 and y stays 6.
  EXPECT_FLOAT_EQ(xyz[0], 3.0f - 10.0f);
  EXPECT_FLOAT_EQ(xyz[1], 6.0f);
  std::array<float, 16> t{}, tinv{};
  int st = -9;
  KVCTRN(t, tinv, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(t[12], 10.0f);
  EXPECT_FLOAT_EQ(tinv[12], -10.0f);
  EXPECT_FLOAT_EQ(tinv[0], 1.0f);
}

TEST_F(CheckPositions, SuperelementTransformationAbsentOrSingular) {
  ResultsFileSpec spec = PositionSpec(false);
  Open(spec, "NOSE.VKB");
  std::array<float, 16> t{}, tinv{};
  int st = -9;
  KVCTRN(t, tinv, st);
  EXPECT_EQ(st, 0);
  for (int n = 0; n < 16; ++n) {
    // A file without a RSUPTRAN record is no error: both matrices are the unit matrix, whose
    // diagonal lies at 0, 5, 10 and 15.
    EXPECT_EQ(t[static_cast<std::size_t>(n)], n % 5 == 0 ? 1.0f : 0.0f);
    EXPECT_EQ(tinv[static_cast<std::size_t>(n)], n % 5 == 0 ? 1.0f : 0.0f);
  }
  // The first file is closed before the same fixture member opens the second.
  file_.Close();
  std::vector<float> flat = {1};
  flat.resize(17, 0.0f);
  flat[1] = 1.0f;  // a matrix with one non-zero entry
  spec.groups.push_back({"RSUPTRAN", 21, {flat}});
  Open(spec, "FLATSE.VKB");
  KVCTRN(t, tinv, st);
  // The status is what tells a caller of the failure: the entries checked below read 1, as they
  // would in a unit matrix.
  EXPECT_EQ(st, -2);
  EXPECT_TRUE(Said("ERROR IN S/R KVCTRN WHEN INVERTING TRANSFORMATION MATRIX"));
  EXPECT_EQ(t[0], 1.0f);
  EXPECT_EQ(tinv[5], 1.0f);
}

}  // namespace
}  // namespace korvel
