// Matrices from other data: bilinear resampling of an irregular grid and
// inverse-distance weights of scattered points.
#include <cmath>
#include <limits>

#include "tests/graphics/plots/surface_fixture.h"

namespace korvel::plotstest {
namespace {

constexpr float kUndefined = 1.0e30f;

std::size_t At(int32_t k, int32_t l, int32_t nx) { return static_cast<std::size_t>((k - 1) + (l - 1) * nx); }

// A bilinear function: bilinear interpolation and extrapolation from any
// cell reproduce it exactly, so every output node can be checked.
float Bilinear(float x, float y) { return 1.0f + 2.0f * x - y + 0.5f * x * y; }

TEST_F(SurfaceTest, AnIrregularGridIsResampledBilinearlyAndExtrapolatedBeyondItsEnds) {
  const std::vector<float> x{1.0f, 1.5f, 4.0f, 10.0f}, y{0.0f, 3.0f, 3.5f, 8.0f};
  std::vector<float> zin(16);
  for (int32_t j = 1; j <= 4; ++j)
    for (int32_t i = 1; i <= 4; ++i)
      zin[At(i, j, 4)] = Bilinear(x[static_cast<std::size_t>(i - 1)], y[static_cast<std::size_t>(j - 1)]);
  // The output rectangle reaches past both ends of x and past the upper end
  // of y; nodes fall inside every input cell, also exactly on input values.
  const int32_t nx = 13, ny = 6;
  std::vector<float> zout(static_cast<std::size_t>(nx * ny), -7.0f);
  std::vector<int32_t> iwork(static_cast<std::size_t>(nx + ny), 0);
  IRRMAT(x, 4, y, 4, zin, zout, nx, ny, iwork, 0.0f, 12.0f, 0.0f, 10.0f);
  for (int32_t l = 1; l <= ny; ++l)
    for (int32_t k = 1; k <= nx; ++k) {
      const float xk = static_cast<float>(k - 1), yl = 2.0f * static_cast<float>(l - 1);
      EXPECT_NEAR(zout[At(k, l, nx)], Bilinear(xk, yl), 1e-4f * (1.0f + std::fabs(Bilinear(xk, yl))))
          << "node " << k << "," << l;
    }
  // The cells found by the forward walk: x = 0 and 1 in the first cell,
  // 1.5 .. 3 in the second, 4 .. 9 in the third, 10 .. 12 in the last.
  const std::vector<int32_t> cells(iwork.begin(), iwork.begin() + nx);
  EXPECT_EQ(cells, (std::vector<int32_t>{1, 1, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3}));
}

TEST_F(SurfaceTest, ScatteredPointsGiveTheirNodesTheirHeightsAndLeaveFarNodesUndefined) {
  // An 11 x 11 grid over 0..10 with cells of 1; a point on node (3, 3), a
  // point between nodes, a point whose height is undefined and points far
  // outside or not numbers at all.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<float> x{2.0f, 2.5f, 8.0f, 1e30f, -1e30f, nan, 3.0f};
  const std::vector<float> y{2.0f, 2.0f, 8.0f, 5.0f, 5.0f, 5.0f, nan};
  const std::vector<float> z{5.0f, 9.0f, kUndefined, 1.0f, 1.0f, 1.0f, 1.0f};
  std::vector<float> zmat(121, -1.0f), work(121, -1.0f);
  PTSMAT(x, y, z, 7, zmat, 11, 11, work, 0.0f, 10.0f, 0.0f, 10.0f);
  // On its node the point's weight (1e6) outweighs its neighbour's (at half
  // a cell: 4).
  EXPECT_NEAR(zmat[At(3, 3, 11)], 5.0f, 4.0f * 4.0f / 1e6f + 1e-5f);
  // Between the two points both count, by the inverse square of their
  // distances: node (4, 3) is 1 cell from the first and 0.5 from the second.
  EXPECT_NEAR(zmat[At(4, 3, 11)], (5.0f * 1.0f + 9.0f * 4.0f) / (1.0f + 4.0f), 1e-5f);
  // The windows: 2 x 2 nodes either side of the point's cell (nodes 2 to 5
  // for both points, in x and in y). Node (2, 2) is inside, (1, 3), (3, 1)
  // and (6, 3) are just outside, and the undefined height at (8, 8) reaches
  // nothing.
  EXPECT_LT(zmat[At(2, 2, 11)], 10.0f);
  EXPECT_LT(zmat[At(5, 5, 11)], 10.0f);
  EXPECT_EQ(zmat[At(1, 3, 11)], kUndefined);
  EXPECT_EQ(zmat[At(3, 1, 11)], kUndefined);
  EXPECT_EQ(zmat[At(6, 3, 11)], kUndefined);
  EXPECT_EQ(zmat[At(9, 9, 11)], kUndefined);
  EXPECT_EQ(zmat[At(11, 6, 11)], kUndefined);
  EXPECT_EQ(zmat[At(1, 6, 11)], kUndefined);
  // A point on the grid's far corner reaches the corner node.
  const std::vector<float> cx{10.0f}, cy{10.0f}, cz{3.0f};
  PTSMAT(cx, cy, cz, 1, zmat, 11, 11, work, 0.0f, 10.0f, 0.0f, 10.0f);
  EXPECT_NEAR(zmat[At(11, 11, 11)], 3.0f, 1e-6f);
  EXPECT_EQ(zmat[At(3, 3, 11)], kUndefined);
}

TEST_F(SurfaceTest, MatricesFromBadArgumentsAreRefusedAndTheOutputIsLeftAlone) {
  const std::vector<float> x{0.0f, 1.0f, 2.0f}, y{0.0f, 1.0f, 2.0f}, z{1.0f, 2.0f, 3.0f};
  const std::vector<float> falling{0.0f, 2.0f, 1.0f};
  const std::vector<float> zin(9, 1.0f);
  struct Case {
    const char* what;
    std::function<void(std::span<float>, std::span<float>)> call;
    int message, routine, argument;
  } cases[] = {
      {"PTSMAT NX 1", [&](auto out, auto work) { PTSMAT(x, y, z, 3, out, 1, 4, work, 0, 1, 0, 1); }, 73, 730, 6},
      {"PTSMAT more points than given", [&](auto out, auto work) { PTSMAT(x, y, z, 4, out, 4, 4, work, 0, 1, 0, 1); },
       11, 730, 4},
      {"PTSMAT short matrix", [&](auto out, auto work) { PTSMAT(x, y, z, 3, out.first(15), 4, 4, work, 0, 1, 0, 1); },
       71, 730, 5},
      {"PTSMAT short work", [&](auto out, auto work) { PTSMAT(x, y, z, 3, out, 4, 4, work.first(3), 0, 1, 0, 1); }, 71,
       730, 8},
      {"PTSMAT empty x range", [&](auto out, auto work) { PTSMAT(x, y, z, 3, out, 4, 4, work, 1, 1, 0, 1); }, 11, 730,
       10},
      {"PTSMAT y range not a number",
       [&](auto out, auto work) {
         PTSMAT(x, y, z, 3, out, 4, 4, work, 0, 1, 0, std::numeric_limits<float>::quiet_NaN());
       },
       11, 730, 12},
      {"IRRMAT one input column",
       [&](auto out, auto work) {
         std::vector<int32_t> iw(8);
         (void)work;
         IRRMAT(x, 1, y, 3, zin, out, 4, 4, iw, 0, 1, 0, 1);
       },
       73, 731, 2},
      {"IRRMAT falling x",
       [&](auto out, auto) {
         std::vector<int32_t> iw(8);
         IRRMAT(falling, 3, y, 3, zin, out, 4, 4, iw, 0, 1, 0, 1);
       },
       15, 731, 1},
      {"IRRMAT short input matrix",
       [&](auto out, auto) {
         std::vector<int32_t> iw(8);
         IRRMAT(x, 3, y, 3, std::span<const float>(zin).first(8), out, 4, 4, iw, 0, 1, 0, 1);
       },
       71, 731, 5},
      {"IRRMAT short integer work",
       [&](auto out, auto) {
         std::vector<int32_t> iw(7);
         IRRMAT(x, 3, y, 3, zin, out, 4, 4, iw, 0, 1, 0, 1);
       },
       71, 731, 9},
      {"IRRMAT empty y range",
       [&](auto out, auto) {
         std::vector<int32_t> iw(8);
         IRRMAT(x, 3, y, 3, zin, out, 4, 4, iw, 0, 1, 2, 2);
       },
       11, 731, 13},
  };
  for (const Case& c : cases) {
    std::vector<float> out(16, -3.0f), work(16, -3.0f);
    c.call(out, work);
    ExpectReport(c.message, 2, c.routine, c.argument);
    EXPECT_EQ(out, std::vector<float>(16, -3.0f)) << c.what;
    EXPECT_EQ(Presentation().depth, 0) << c.what;
  }
}

}  // namespace
}  // namespace korvel::plotstest
