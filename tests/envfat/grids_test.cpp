// Grid transfer against hand-made tables, trapezoidal moments against the
// closed forms of simple spectra, equally spaced lists and the list
// services.
#include "envfat/grids.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "envfat/lists.h"

namespace korvel {
namespace {

// Source table y = 10 + 2 x on x = 1, 2, 4 (so every interpolation is exact
// and easy to check), with S(r) = r on the grid for the weighted variants.
const std::array<float, 3> kX = {1.0f, 2.0f, 4.0f};
const std::array<float, 3> kY = {12.0f, 14.0f, 18.0f};
float Line(float x) { return 10.0f + 2.0f * x; }

TEST(GridTransfer, GridOnTheSourceRange) {
  const std::array<float, 7> g = {1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f};
  std::array<float, 7> s{};
  for (int r = 0; r < 7; ++r) s[r] = static_cast<float>(r + 1);
  std::array<float, 7> t{}, w{}, sq{}, m{};
  const std::array<double, 3> yd = {12.0, 14.0, 18.0};
  ZUGRDT(3, 7, kX, kY, g, t);
  ZUGRDW(3, kX, kY, 7, g, s, w);
  ZUGRDS(3, kX, kY, 7, g, s, sq);
  ZUGRDM(3, kX, yd, 7, g, m);
  for (int r = 0; r < 7; ++r) {
    const float y = Line(g[r]);
    EXPECT_FLOAT_EQ(t[r], y) << r;
    EXPECT_FLOAT_EQ(m[r], y) << r;
    EXPECT_FLOAT_EQ(w[r], y * s[r]) << r;
    EXPECT_FLOAT_EQ(sq[r], y * y * s[r]) << r;
  }
  EXPECT_EQ(t[0], 12.0f);  // Y(1) itself
  EXPECT_EQ(t[6], 18.0f);  // Y(NX) at the last grid point
}

TEST(GridTransfer, GridBeyondBothEnds) {
  // -0.25, 0.5 and 4.25 .. 6.5 lie outside; 1.25, the first grid point
  // after X(1), lies between source points and is interpolated there.
  const std::array<float, 10> g = {-0.25f, 0.5f, 1.25f, 2.0f, 2.75f, 3.5f, 4.25f, 5.0f, 5.75f, 6.5f};
  std::array<float, 10> t{}, sq{};
  std::array<float, 10> ones{};
  ones.fill(1.0f);
  ZUGRDT(3, 10, kX, kY, g, t);
  ZUGRDS(3, kX, kY, 10, g, ones, sq);
  const std::array<float, 10> expected = {0, 0, Line(1.25f), 14.0f, Line(2.75f), Line(3.5f), 0, 0, 0, 0};
  for (int r = 0; r < 10; ++r) {
    EXPECT_FLOAT_EQ(t[r], expected[r]) << r;
    EXPECT_FLOAT_EQ(sq[r], expected[r] * expected[r]) << r;
  }
}

TEST(GridTransfer, SquaredVariantInterpolatesAFirstPointInsideTheSource) {
  // The grid starts at 1.5, inside the source: both variants interpolate
  // there.
  const std::array<float, 4> g = {1.5f, 2.5f, 3.5f, 4.5f};
  std::array<float, 4> ones{}, t{}, sq{};
  ones.fill(1.0f);
  ZUGRDT(3, 4, kX, kY, g, t);
  ZUGRDS(3, kX, kY, 4, g, ones, sq);
  EXPECT_FLOAT_EQ(t[0], Line(1.5f));
  EXPECT_FLOAT_EQ(sq[0], Line(1.5f) * Line(1.5f));
  for (int r = 1; r < 3; ++r) {
    EXPECT_FLOAT_EQ(t[r], Line(g[r])) << r;
    EXPECT_FLOAT_EQ(sq[r], Line(g[r]) * Line(g[r])) << r;
  }
  EXPECT_EQ(t[3], 0.0f);
  EXPECT_EQ(sq[3], 0.0f);
}

TEST(GridTransfer, SquaredVariantWithAFirstPointJustBeforeTheSource) {
  // G(1) lies a rounding step before X(1), inside the tolerance: it counts
  // as the first grid point, and its value comes from the first interval
  // (there is no interval before X(1) to take it from).
  const std::array<float, 3> g = {0.99999994f, 2.5f, 4.0f};
  std::array<float, 3> ones{}, sq{};
  ones.fill(1.0f);
  ZUGRDS(3, kX, kY, 3, g, ones, sq);
  EXPECT_NEAR(sq[0], 144.0f, 1e-3f);
  EXPECT_FLOAT_EQ(sq[1], Line(2.5f) * Line(2.5f));
  EXPECT_FLOAT_EQ(sq[2], 18.0f * 18.0f);
}

TEST(GridTransfer, DescendingGridAndSource) {
  const std::array<float, 3> x = {4.0f, 2.0f, 1.0f};
  const std::array<float, 3> y = {18.0f, 14.0f, 12.0f};
  const std::array<float, 5> g = {4.0f, 3.0f, 2.0f, 1.0f, 0.0f};
  std::array<float, 5> t{};
  ZUGRDT(3, 5, x, y, g, t);
  const std::array<float, 5> expected = {18.0f, 16.0f, 14.0f, 12.0f, 0.0f};
  for (int r = 0; r < 5; ++r) EXPECT_FLOAT_EQ(t[r], expected[r]) << r;
}

TEST(GridTransfer, OnePointSourceAndEmptyGrid) {
  const std::array<float, 1> x = {2.0f}, y = {5.0f};
  const std::array<float, 3> g = {1.0f, 2.0f, 3.0f};
  std::array<float, 3> t = {9, 9, 9};
  ZUGRDT(1, 3, x, y, g, t);
  EXPECT_EQ(t, (std::array<float, 3>{0.0f, 5.0f, 0.0f}));
  // A grid wholly before the source gets nothing.
  const std::array<float, 3> low = {-3.0f, -2.0f, -1.0f};
  t = {9, 9, 9};
  ZUGRDT(3, 3, kX, kY, low, t);
  EXPECT_EQ(t, (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
}

TEST(GridTransfer, EveryVariantGivesNothingBeyondTheSourceAndInterpolatesPastItsStart) {
  // A grid wholly after the source, one that starts on its last point, and
  // one that starts before it with its first point inside: each variant
  // gives 0 outside the source and the interpolated ordinate inside.
  struct Case {
    const char* what;
    std::array<float, 3> g;
  };
  std::array<float, 3> ones{};
  ones.fill(1.0f);
  const std::array<double, 3> y2 = {12.0, 14.0, 18.0};
  for (const Case& c : {Case{"after the source", {4.5f, 5.0f, 5.5f}}, Case{"from its last point", {4.0f, 5.0f, 6.0f}},
                        Case{"from before it", {0.25f, 1.75f, 3.25f}}}) {
    SCOPED_TRACE(c.what);
    std::array<float, 3> t{}, m{}, w{}, s{};
    ZUGRDT(3, 3, kX, kY, c.g, t);
    ZUGRDM(3, kX, y2, 3, c.g, m);
    ZUGRDW(3, kX, kY, 3, c.g, ones, w);
    ZUGRDS(3, kX, kY, 3, c.g, ones, s);
    for (int r = 0; r < 3; ++r) {
      const float want = c.g[r] < 1.0f || c.g[r] > 4.0f ? 0.0f : Line(c.g[r]);
      EXPECT_FLOAT_EQ(t[r], want) << r;
      EXPECT_FLOAT_EQ(m[r], want) << r;
      EXPECT_FLOAT_EQ(w[r], want) << r;
      EXPECT_FLOAT_EQ(s[r], want * want) << r;
    }
  }
}

TEST(Zugrdi, MomentsOfClosedFormSpectra) {
  // A linear spectrum S = w on 0 .. 2: the trapezoidal rule is exact for
  // M0 = 2; M1 = integral w**2 = 8/3 up to the rule's error.
  std::vector<float> w(2001), s(2001);
  for (int i = 0; i <= 2000; ++i) w[i] = s[i] = 0.001f * static_cast<float>(i);
  float m0, m1, m2, m4, hs, tz, eps;
  ZUGRDI(2001, w, w, s, m0, m1, m2, m4, hs, tz, eps);
  EXPECT_NEAR(m0, 2.0f, 2e-3f);
  EXPECT_NEAR(m1, 8.0f / 3.0f, 3e-3f);
  EXPECT_NEAR(m2, 4.0f, 4e-3f);
  EXPECT_NEAR(m4, 64.0f / 6.0f, 2e-2f);
  EXPECT_NEAR(hs, 4.0f * std::sqrt(2.0f), 2e-3f);
  EXPECT_NEAR(tz, 6.2831855f * std::sqrt(0.5f), 2e-3f);
  EXPECT_NEAR(eps, std::sqrt(1.0f - (4.0f / 2.0f) * (4.0f / (64.0f / 6.0f))), 1e-3f);

  // A narrow spectrum (a triangle of half-width 0.001 about w = 1) has a
  // bandwidth close to 0, or exactly 0 when the root's argument rounds
  // negative.
  const std::array<float, 3> nw = {0.999f, 1.0f, 1.001f}, ns = {0.0f, 1.0f, 0.0f};
  ZUGRDI(3, nw, nw, ns, m0, m1, m2, m4, hs, tz, eps);
  EXPECT_LT(eps, 0.01f);
  EXPECT_GE(eps, 0.0f);
  EXPECT_NEAR(tz, 6.2831855f, 1e-3f);

  // Interval widths from one list, powers from another.
  const std::array<float, 2> x = {0.0f, 2.0f}, ww = {3.0f, 3.0f}, ss = {1.0f, 1.0f};
  ZUGRDI(2, x, ww, ss, m0, m1, m2, m4, hs, tz, eps);
  EXPECT_FLOAT_EQ(m0, 2.0f);
  EXPECT_FLOAT_EQ(m1, 6.0f);
  EXPECT_FLOAT_EQ(m2, 18.0f);
  EXPECT_FLOAT_EQ(m4, 162.0f);
}

TEST(Zugrdi, EmptyAndZeroSpectraGiveZeros) {
  const std::array<float, 4> w = {0.5f, 1.0f, 1.5f, 2.0f}, zero = {0, 0, 0, 0};
  for (int n : {1, 4}) {
    float m0 = 9, m1 = 9, m2 = 9, m4 = 9, hs = 9, tz = 9, eps = 9;
    ZUGRDI(n, w, w, zero, m0, m1, m2, m4, hs, tz, eps);
    EXPECT_EQ(m0, 0.0f);
    EXPECT_EQ(m1, 0.0f);
    EXPECT_EQ(m2, 0.0f);
    EXPECT_EQ(m4, 0.0f);
    EXPECT_EQ(hs, 0.0f);
    EXPECT_EQ(tz, 0.0f);
    EXPECT_EQ(eps, 0.0f);
  }
}

TEST(Zulins, EquallySpacedLists) {
  std::array<float, 5> x{};
  ZULINS(2.0f, 0.0f, x, 5);
  EXPECT_EQ(x, (std::array<float, 5>{0.0f, 0.5f, 1.0f, 1.5f, 2.0f}));
  ZULINS(0.0f, 2.0f, x, 5);  // descending
  EXPECT_EQ(x, (std::array<float, 5>{2.0f, 1.5f, 1.0f, 0.5f, 0.0f}));
  std::vector<float> many(201);
  ZULINS(3.0f, 0.1f, many, 201);
  EXPECT_EQ(many.front(), 0.1f);
  EXPECT_FLOAT_EQ(many.back(), 3.0f);
  x.fill(7.0f);
  ZULINS(9.0f, 4.0f, x, 1);  // one point: the start
  EXPECT_EQ(x[0], 4.0f);
  EXPECT_EQ(x[1], 7.0f);
}

TEST(ListServices, SearchWithTolerance) {
  const std::array<float, 5> list = {1.0f, 2.0f, 2.05f, 2.01f, 3.0f};
  EXPECT_EQ(ZUFTOL(2.02f, list, 5, 0.05f), 2);  // the first of three matches
  EXPECT_EQ(ZUFTOL(2.04f, list, 5, 0.01f), 3);
  EXPECT_EQ(ZUFTOL(5.0f, list, 5, 0.5f), -1);
  EXPECT_EQ(ZUFTOL(1.0f, list, 0, 1.0f), -1);
  EXPECT_EQ(ZUFTOL(1.0f, list, -3, 1.0f), -1);
}

TEST(ListServices, ExchangeSorts) {
  std::array<float, 3> v = {3.0f, 1.0f, 2.0f};
  std::array<int32_t, 3> idx{};
  ZUSORT(1, 3, v, idx);
  EXPECT_EQ(v, (std::array<float, 3>{1.0f, 2.0f, 3.0f}));
  EXPECT_EQ(idx, (std::array<int32_t, 3>{2, 3, 1}));
  v = {3.0f, 1.0f, 2.0f};
  ZUSORT(2, 3, v, idx);
  EXPECT_EQ(v, (std::array<float, 3>{3.0f, 2.0f, 1.0f}));
  EXPECT_EQ(idx, (std::array<int32_t, 3>{1, 3, 2}));

  // Descending exchanges equal values too: the two 5s trade places.
  std::array<float, 3> e = {5.0f, 5.0f, 1.0f};
  std::array<int32_t, 3> a1 = {10, 20, 30};
  std::array<float, 3> a2 = {0.1f, 0.2f, 0.3f};
  ZUISRT(0, 3, std::span<float>(e), std::span<int32_t>(a1), std::span<float>(a2), idx);
  EXPECT_EQ(e, (std::array<float, 3>{5.0f, 5.0f, 1.0f}));
  EXPECT_EQ(idx, (std::array<int32_t, 3>{2, 1, 3}));
  EXPECT_EQ(a1, (std::array<int32_t, 3>{20, 10, 30}));
  EXPECT_EQ(a2, (std::array<float, 3>{0.2f, 0.1f, 0.3f}));
  // Ascending never exchanges two equal values, but the exchange with the
  // 1 carries the first 5 past the second: the sort is not stable.
  e = {5.0f, 5.0f, 1.0f};
  a1 = {10, 20, 30};
  ZUISRT(1, 3, std::span<float>(e), std::span<int32_t>(a1), std::span<float>(a2), idx);
  EXPECT_EQ(e, (std::array<float, 3>{1.0f, 5.0f, 5.0f}));
  EXPECT_EQ(idx, (std::array<int32_t, 3>{3, 2, 1}));
  EXPECT_EQ(a1, (std::array<int32_t, 3>{30, 20, 10}));
}

TEST(ListServices, MergeSortsWithinGroupsOfNearEqualKeys) {
  std::array<float, 3> v = {1.0f, 1.0001f, 2.0f};
  std::array<float, 3> a1 = {5.0f, 4.0f, 9.0f};
  std::array<float, 3> a2 = {50.0f, 40.0f, 90.0f};
  std::array<int32_t, 3> idx{};
  ZUMRGF(1, 0.001f, 3, std::span<float>(v), std::span<float>(a1), std::span<float>(a2), idx);
  EXPECT_EQ(v, (std::array<float, 3>{1.0f, 1.0001f, 2.0f}));  // V not reordered in a group
  EXPECT_EQ(a1, (std::array<float, 3>{4.0f, 5.0f, 9.0f}));
  EXPECT_EQ(a2, (std::array<float, 3>{40.0f, 50.0f, 90.0f}));
  EXPECT_EQ(idx, (std::array<int32_t, 3>{2, 1, 3}));

  // Directions and frequencies: two groups, sorted descending within.
  std::array<float, 5> d = {90.0f, 0.0f, 90.0f, 0.0f, 45.0f};
  std::array<float, 5> f = {0.5f, 0.5f, 1.5f, 1.5f, 1.0f};
  std::array<int32_t, 5> tag = {1, 2, 3, 4, 5}, order{};
  ZUMRGF(2, 0.01f, 5, std::span<float>(d), std::span<float>(f), std::span<int32_t>(tag), order);
  EXPECT_EQ(d, (std::array<float, 5>{90.0f, 90.0f, 45.0f, 0.0f, 0.0f}));
  EXPECT_EQ(f, (std::array<float, 5>{1.5f, 0.5f, 1.0f, 1.5f, 0.5f}));
  EXPECT_EQ(tag, (std::array<int32_t, 5>{3, 1, 5, 4, 2}));

  // The last entry joins its group only when strictly within the tolerance.
  std::array<float, 2> last = {1.0f, 1.5f};
  std::array<float, 2> b1 = {2.0f, 1.0f}, b2 = {0, 0};
  std::array<int32_t, 2> i2{};
  ZUMRGF(1, 0.5f, 2, std::span<float>(last), std::span<float>(b1), std::span<float>(b2), i2);
  EXPECT_EQ(b1, (std::array<float, 2>{2.0f, 1.0f}));
  last = {1.0f, 1.25f};
  ZUMRGF(1, 0.5f, 2, std::span<float>(last), std::span<float>(b1), std::span<float>(b2), i2);
  EXPECT_EQ(b1, (std::array<float, 2>{1.0f, 2.0f}));
}

}  // namespace
}  // namespace korvel
