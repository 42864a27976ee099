// Beam shape functions and displacements between the end nodes.
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "frame/shapes.h"

namespace korvel {
namespace {

TEST(ShapeFunctionTest, HermiteValuesAtTheEndsAndTheMiddle) {
  struct Case {
    float xi;
    std::array<float, 2> n;
    std::array<float, 4> d, h;
  };
  // Element length 2.
  const Case cases[] = {
      {-1.0f, {1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}},
      {0.0f, {0.5f, 0.5f}, {-0.75f, -0.25f, 0.75f, -0.25f}, {0.5f, 0.25f, 0.5f, -0.25f}},
      {1.0f, {0, 1}, {0, 0, 0, 1}, {0, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    std::array<float, 2> n{};
    std::array<float, 4> d{}, h{};
    YXSHPF(c.xi, 2.0f, "TOTAL   ", n, d, h);
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(n[i], c.n[i], 1e-6f) << c.xi;
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(d[i], c.d[i], 1e-6f) << "xi " << c.xi << " D" << i + 1;
      EXPECT_NEAR(h[i], c.h[i], 1e-6f) << "xi " << c.xi << " H" << i + 1;
    }
  }
}

TEST(ShapeFunctionTest, RigidAndRelativeModes) {
  std::array<float, 2> n{};
  std::array<float, 4> d{}, h{};
  YXSHPF(0.5f, 3.0f, "RIGID", n, d, h);
  EXPECT_EQ(d, (std::array<float, 4>{0, 0, 0, 0}));
  EXPECT_FLOAT_EQ(h[0], n[0]);
  EXPECT_FLOAT_EQ(h[2], n[1]);
  EXPECT_EQ(h[1], 0.0f);
  EXPECT_EQ(h[3], 0.0f);
  YXSHPF(0.5f, 3.0f, "REL", n, d, h);
  EXPECT_EQ(n, (std::array<float, 2>{0, 0}));
  EXPECT_EQ(d, (std::array<float, 4>{0, 0, 0, 0}));
  // s = 0.75: the Hermite functions less the linear ones.
  EXPECT_NEAR(h[0], (2 * 0.421875f - 3 * 0.5625f + 1) - 0.25f, 1e-6f);
  EXPECT_NEAR(h[2], (3 * 0.5625f - 2 * 0.421875f) - 0.75f, 1e-6f);
}

// End A moves (1, 2, 3) and turns (0.1, 0.2, 0.3); end B moves (5, 6, 7)
// and turns (0.4, 0.5, 0.6); the imaginary parts are twice the real ones.
struct Ends {
  std::array<float, 12> er{1, 2, 3, 0.1f, 0.2f, 0.3f, 5, 6, 7, 0.4f, 0.5f, 0.6f};
  std::array<float, 24> ec{};
  Ends() {
    for (int k = 0; k < 6; ++k) {
      ec[k] = er[k];
      ec[6 + k] = 2 * er[k];
      ec[12 + k] = er[6 + k];
      ec[18 + k] = 2 * er[6 + k];
    }
  }
};

const std::array<float, 9> kIdentity{1, 0, 0, 0, 1, 0, 0, 0, 1};

TEST(ElementDisplacementTest, RigidMiddleIsTheMeanOfTheEnds) {
  Ends e;
  std::array<float, 6> out{};
  std::array<float, 12> oc{};
  YXEDSP("LOCAL", "RIG", 0.0f, 4.0f, kIdentity, e.er, e.ec, 2, out, oc);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(out[i], 0.5f * (e.er[i] + e.er[6 + i]), 1e-6f) << i;
    EXPECT_NEAR(oc[i], out[i], 1e-6f) << i;
    EXPECT_NEAR(oc[6 + i], 2 * out[i], 1e-5f) << i;
  }
  // The twist is linear too; no bending rotations.
  EXPECT_NEAR(out[3], 0.25f, 1e-6f);
  EXPECT_EQ(out[4], 0.0f);
  EXPECT_EQ(out[5], 0.0f);
}

TEST(ElementDisplacementTest, RelativeModeIsZeroAtTheEndsAndBendingBetween) {
  Ends e;
  for (float xi : {-1.0f, 1.0f}) {
    std::array<float, 6> out{};
    std::array<float, 12> oc{};
    YXEDSP("LOCAL", "REL", xi, 4.0f, kIdentity, e.er, e.ec, 0, out, oc);
    for (float v : out) EXPECT_NEAR(v, 0.0f, 1e-6f) << xi;
  }
  std::array<float, 6> out{};
  std::array<float, 12> oc{};
  YXEDSP("LOCAL", "REL", 0.0f, 4.0f, kIdentity, e.er, e.ec, 0, out, oc);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_EQ(out[3], 0.0f);
  EXPECT_EQ(out[4], 0.0f);
  EXPECT_EQ(out[5], 0.0f);
  // Deflection along y at the middle: rotations about z of 0.3 and 0.6
  // over length 4 give (0.3 - 0.6) * 4 / 8.
  EXPECT_NEAR(out[1], (0.3f - 0.6f) * 0.5f, 1e-6f);
  EXPECT_NEAR(out[2], -(0.2f - 0.5f) * 0.5f, 1e-6f);
}

TEST(ElementDisplacementTest, AxesNamedByTheirFirstThreeCharacters) {
  Ends e;
  // Local x along global y, local y along -x, local z along z.
  const std::array<float, 9> tr{0, 1, 0, -1, 0, 0, 0, 0, 1};
  std::array<float, 6> local{};
  std::array<float, 12> oc{};
  YXEDSP("LOCAL", "RIG", -1.0f, 4.0f, tr, e.er, e.ec, 0, local, oc);
  // End A in local axes: x' = y, y' = -x.
  EXPECT_NEAR(local[0], 2.0f, 1e-6f);
  EXPECT_NEAR(local[1], -1.0f, 1e-6f);
  struct Case {
    std::string csys;
    bool global;
  };
  for (const Case& c : {Case{"GLOBAL", true}, Case{"GLO", true}, Case{"global", false}, Case{"GL", false}}) {
    std::array<float, 6> out{};
    YXEDSP(c.csys, "RIG", -1.0f, 4.0f, tr, e.er, e.ec, 0, out, oc);
    if (c.global) {
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], e.er[i], 1e-6f) << c.csys;
    } else {
      for (int i = 0; i < 6; ++i) EXPECT_NEAR(out[i], local[i], 1e-6f) << c.csys;
    }
  }
}

}  // namespace
}  // namespace korvel
