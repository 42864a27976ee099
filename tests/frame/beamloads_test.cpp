// Beam element geometry and loads from the results file, and section forces
// between result points by equilibrium.
#include <array>
#include <cmath>
#include <vector>

#include "frame/beamloads.h"
#include "tests/frame/beam_fixture.h"

namespace korvel::frametest {
namespace {

const std::array<int, 6> kCodes{1, 2, 3, 4, 5, 6};

// An element-force record whose first result point carries F (real).
std::vector<float> ForceRecord(const std::array<float, 6>& f) {
  std::vector<float> rec{11, 1, 1, 1, 1};
  rec.insert(rec.end(), f.begin(), f.end());
  return rec;
}

// Forces at x (from end 1) of an element of length 4.
std::array<float, 6> At(float x, const std::vector<float>& rec, const std::vector<float>& pload,
                        const std::vector<float>& dload) {
  std::array<float, 6> out{};
  std::array<float, 12> outc{};
  int status = -9;
  YXLFRC(0, 6, kCodes, 2.0f * x / 4.0f - 1.0f, 4.0f, rec, pload, dload, out, outc, status);
  EXPECT_EQ(status, 0);
  return out;
}

TEST(SectionForceTest, CantileverUnderUniformLoad) {
  // Load w = 3 along y over the whole length 4, fixed at end 1: the end
  // forces Vy0 = -w L, Mz0 = w L^2 / 2 leave the free end unloaded.
  const float w = 3.0f, L = 4.0f;
  const auto rec = ForceRecord({0, -w * L, 0, 0, 0, w * L * L / 2});
  const std::vector<float> dload{1, 0, L, 0, w, 0, 0, w, 0};
  for (float x : {0.0f, 1.0f, 2.5f, 4.0f}) {
    const auto f = At(x, rec, {0}, dload);
    EXPECT_NEAR(f[1], -w * (L - x), 1e-4f) << x;
    EXPECT_NEAR(f[5], w * (L - x) * (L - x) / 2, 1e-4f) << x;
    EXPECT_NEAR(f[2], 0.0f, 1e-6f) << x;
    EXPECT_NEAR(f[4], 0.0f, 1e-6f) << x;
  }
}

TEST(SectionForceTest, LoadChangingSignIsSplitAtItsZero) {
  // q(t) = w (1 - 2 t / L): +w at end 1, -w at end 2, zero at the middle,
  // along z, with no end forces: V and M are the integrals of the load.
  const float w = 2.0f, L = 4.0f;
  const auto rec = ForceRecord({0, 0, 0, 0, 0, 0});
  const std::vector<float> dload{1, 0, L, 0, 0, w, 0, 0, -w};
  for (float x : {1.0f, 2.0f, 3.0f, 4.0f}) {
    // integral of q over [0, x] and of q (x - t).
    const float v = w * (x - x * x / L);
    const float m = w * (x * x / 2 - x * x * x / (3 * L));
    const auto f = At(x, rec, {0}, dload);
    EXPECT_NEAR(f[2], -v, 1e-4f) << x;
    EXPECT_NEAR(f[4], m, 1e-4f) << x;
  }
}

TEST(SectionForceTest, PointLoadsAndTheirPositions) {
  const auto rec = ForceRecord({0, 0, 0, 0, 0, 0});
  // Point loads at 0 (half, lever x - 4/200), at 1 and at 3.
  const std::vector<float> pload{3, 0, 1, 2, 0, 0, 0, 0, 0, 1, 0, 5, 0, 0, 0, 0, 0, 3, 0, 7, 0, 0, 0, 0, 0};
  const auto f = At(2.0f, rec, pload, {0});
  EXPECT_NEAR(f[0], -0.5f * 1 - 0.0f, 1e-6f);
  EXPECT_NEAR(f[1], 0.5f * 2 + 5, 1e-6f);
  EXPECT_NEAR(f[5], 0.5f * 2 * (2 - 0.02f) + 5 * 1, 1e-5f);
  // At end 1 the forces of the first result point come back unchanged.
  const auto rec2 = ForceRecord({1, 2, 3, 4, 5, 6});
  const auto f0 = At(0.0f, rec2, pload, {1, 0, 4, 0, 1, 0, 0, 1, 0});
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(f0[i], static_cast<float>(i + 1)) << i;
}

TEST(SectionForceTest, ComplexPartsActOnTheirOwnHalves) {
  // Real and imaginary end-1 forces; a line load with real w and imaginary 2w.
  std::vector<float> rec{17, 1, 1, 1, 1};
  for (int c = 1; c <= 6; ++c) {
    rec.push_back(c == 2 ? -4.0f : 0.0f);
    rec.push_back(c == 2 ? -8.0f : 0.0f);
  }
  const std::vector<float> dload{1, 0, 4, 0, 1, 0, 0, 1, 0, 0, 2, 0, 0, 2, 0};
  std::array<float, 6> out{};
  std::array<float, 12> outc{};
  int status = -9;
  YXLFRC(1, 6, kCodes, 0.0f, 4.0f, rec, {std::vector<float>{0}}, dload, out, outc, status);
  EXPECT_NEAR(outc[1], -4 + 2, 1e-5f);
  EXPECT_NEAR(outc[7], -8 + 4, 1e-5f);
  EXPECT_NEAR(outc[5], -4 * 2 + 2 * 1, 1e-5f);
  EXPECT_NEAR(outc[11], -8 * 2 + 4 * 1, 1e-5f);
}

TEST(SectionForceTest, LinearInterpolationOfAnIntensity) {
  struct Case {
    float a, b, want;
  };
  for (const Case& c : {Case{4, 2, 3.5f}, Case{2, 4, 2.5f}, Case{-2, 2, -1}, Case{-1, -3, -1.5f}, Case{5, 5, 5}}) {
    float b = c.b;
    YXLINT(c.a, b, 4.0f, 1.0f);
    EXPECT_FLOAT_EQ(b, c.want) << c.a << " " << c.b;
  }
  float b = 7.0f;
  YXLINT(1.0f, b, 0.0f, 0.0f);
  EXPECT_EQ(b, 7.0f);
}

// Elements along x from (0,0,0) to (4,0,0): 1 two-node beam, 2 three-node
// beam through node 3, 3 with end eccentricities 6 and 7, 4 without its
// unit vector, 5 a type that is no beam.
ResultsFileSpec BeamModel() {
  auto ref = [](float element, float transformation, float ecc = 0, std::vector<float> tail = {}) {
    std::vector<float> r{element, 0, 0, 0, 0, 0, 0, 0, 0, 0, ecc, transformation};
    r.insert(r.end(), tail.begin(), tail.end());
    return r;
  };
  ResultsFileSpec spec;
  spec.groups = {
      {"GELMNT1",
       31,
       {{101, 1, 15, 0, 1, 2},
        {102, 2, 23, 0, 1, 3, 2},
        {103, 3, 15, 0, 1, 2},
        {104, 4, 15, 0, 1, 2},
        {105, 5, 11, 0, 1}}},
      {"GCOORD", 21, {{1, 0, 0, 0}, {2, 4, 0, 0}, {3, 2, 0, 0}}},
      {"GELREF1", 21, {ref(1, 3), ref(2, 3), ref(3, 3, -1, {6, 7}), ref(4, 9)}},
      {"GUNIVEC", 21, {{3, 0, 0, 1}}},
      {"GECCEN", 21, {{6, 0.5f, 0, 0}, {7, 0.5f, 0, 0}}},
      // Load case, type, -, offsets, element, L1, L2, count, -, start, end.
      {"BELOAD1",
       52,
       {{1, 1, 0, 1, 1, 0, 0, 6, 0, 0, -2, 0, 0, -2, 0},
        {1, 1, 0, 1, 1, 0, 2, 6, 0, 1, 0, 0, 1, 0, 0},
        {2, 2, 0, 1, 1, 1, 1, 6, 0, 0, 0, 3, 0, 0, 3},
        {3, 1, 0, 1, 1, 0, 0, 5, 0, 0, -2, 0, 0, -2, 0}}},
      {"BELLO2", 52, {{1, 0, 0, 0, 2, 9, 0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0}}},
  };
  return spec;
}

TEST_F(BeamFileTest, GeometryWithEccentricitiesAndAxes) {
  Open(BeamModel());
  struct Case {
    int element, ierr, type;
    float clen, ecc1, ecc2, x1;
  };
  for (const Case& c : {Case{1, 0, 15, 4, 0, 0, 0}, Case{2, 0, 23, 4, 0, 0, 0}, Case{3, 0, 15, 4, 0.5f, -0.5f, 0.5f},
                        Case{4, -2, 15, 4, 0, 0, 0}, Case{5, -1, 0, 0, 0, 0, 0}, Case{6, -1, 0, 0, 0, 0, 0}}) {
    int ityp = 0, ierr = 9;
    std::array<float, 6> xyz{};
    std::array<float, 9> trans{};
    float elen = 0, clen = 0, ecc1 = 9, ecc2 = 9;
    YXBGEO(c.element, ityp, xyz, elen, clen, ecc1, ecc2, trans, ierr);
    EXPECT_EQ(ierr, c.ierr) << c.element;
    if (c.ierr == -1) continue;
    EXPECT_EQ(ityp, c.type);
    EXPECT_NEAR(elen, 4.0f, 1e-6f) << c.element;
    EXPECT_NEAR(clen, c.clen, 1e-5f) << c.element;
    EXPECT_NEAR(ecc1, c.ecc1, 1e-5f) << c.element;
    EXPECT_NEAR(ecc2, c.ecc2, 1e-5f) << c.element;
    EXPECT_NEAR(xyz[0], c.x1, 1e-6f) << c.element;
    if (c.ierr != 0) continue;
    // Along x with the unit vector z: the local axes are the global ones.
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(trans[i], (i % 4 == 0) ? 1.0f : 0.0f, 1e-6f) << c.element << " " << i;
  }
}

struct Loads {
  std::vector<float> pload = std::vector<float>(2000, 0.0f), dload = std::vector<float>(2000, 0.0f);
  std::array<float, 9> trans{};
  float elen = 0, clen = 0;
  int ipmax = 0, idmax = 0, ierr = 9;
  void Read(int element, const std::vector<float>& lcb, int nmaxd = 2000) {
    YXELOD(element, lcb, 0, 1, 2000, nmaxd, elen, clen, trans, pload, dload, ipmax, idmax, ierr);
  }
};

TEST_F(BeamFileTest, ElementLoadsOfACombination) {
  Open(BeamModel());
  Loads l;
  // Load case 1 with factor 1, load case 2 with factor 0.5.
  l.Read(1, {10, 0, 0, 2, 1, 1.0f, 0, 2, 0.5f, 0});
  ASSERT_EQ(l.ierr, 0);
  EXPECT_FLOAT_EQ(l.elen, 4.0f);
  ASSERT_EQ(l.dload[0], 2.0f);
  const std::vector<float> seg1{0, 4, 0, -2, 0, 0, -2, 0}, seg2{0, 2, 1, 0, 0, 1, 0, 0};
  EXPECT_EQ(std::vector<float>(l.dload.begin() + 1, l.dload.begin() + 9), seg1);
  EXPECT_EQ(std::vector<float>(l.dload.begin() + 9, l.dload.begin() + 17), seg2);
  EXPECT_EQ(l.idmax, 2);
  // The lumped load: length 2 at its middle 2, 0.5 x 3 x 2 along z.
  ASSERT_EQ(l.pload[0], 1.0f);
  EXPECT_EQ(std::vector<float>(l.pload.begin() + 1, l.pload.begin() + 5), (std::vector<float>{2, 0, 0, 3}));
  EXPECT_EQ(l.ipmax, 2);

  // The cantilever: with the end forces of a fixed end 1, the section forces
  // vanish at the free end.
  const auto rec = ForceRecord({2, 8, 3, 0, 6, -16});
  for (float x : {0.5f, 1.5f, 2.5f, 4.0f}) {
    const auto f = At(x, rec, l.pload, l.dload);
    const float axial = 2 - std::min(x, 2.0f), vy = 8 - 2 * x, vz = x > 2 ? 0.0f : 3.0f;
    EXPECT_NEAR(f[0], axial, 1e-4f) << x;
    EXPECT_NEAR(f[1], vy, 1e-4f) << x;
    EXPECT_NEAR(f[2], vz, 1e-4f) << x;
    EXPECT_NEAR(f[5], -(4 - x) * (4 - x), 1e-4f) << x;
    EXPECT_NEAR(f[4], x > 2 ? 0.0f : 3 * (2 - x), 1e-4f) << x;
  }
}

TEST_F(BeamFileTest, ThreeNodeBeamAndFailures) {
  Open(BeamModel());
  Loads l;
  l.Read(2, {10, 0, 0, 1, 1, 1.0f, 0});
  ASSERT_EQ(l.ierr, 0);
  ASSERT_EQ(l.dload[0], 2.0f);
  EXPECT_EQ(std::vector<float>(l.dload.begin() + 1, l.dload.begin() + 17),
            (std::vector<float>{0, 2, 1, 0, 0, 2, 0, 0, 2, 4, 2, 0, 0, 3, 0, 0}));
  EXPECT_EQ(l.idmax, 10);

  Loads none;
  none.Read(1, {10, 0, 0, 0});
  EXPECT_EQ(none.ierr, 0);
  EXPECT_EQ(none.elen, -1.0f);
  EXPECT_EQ(none.dload[0], 0.0f);

  Loads wrong;
  wrong.Read(1, {10, 0, 0, 1, 3, 1.0f, 0});
  EXPECT_EQ(wrong.ierr, -1);
  Loads full;
  full.Read(1, {10, 0, 0, 1, 1, 1.0f, 0}, 9);
  EXPECT_EQ(full.ierr, -2);
  EXPECT_EQ(full.dload[0], 1.0f);
  Loads noBeam;
  noBeam.Read(5, {10, 0, 0, 1, 1, 1.0f, 0});
  EXPECT_EQ(noBeam.ierr, -1);
}

}  // namespace
}  // namespace korvel::frametest
