// The dense double-precision LU kit.
#include "foundation/numerics/dmlu.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace korvel {
namespace {

TEST(DenseLu, TiesKeepTheEarlierRowAndZeroPivotsFail) {
  // Column 1 has two equal largest candidates, rows 2 and 3.
  std::array<double, 9> a = {1, -4, 4, 2, 1, 0, 3, 0, 1};
  std::array<int32_t, 3> ipiv{};
  // The 9 matches no result expected here, so the zero checked below must have been stored by
  // DMLUDC itself.
  int ierr = 9;
  DMLUDC(a.data(), ipiv.data(), 3, ierr);
  EXPECT_EQ(ierr, 0);
  // Pivot rows count from 1. The -4 in row 2 and the 4 in row 3 tie in magnitude, and 2 shows that
  // an equal later candidate does not displace the earlier one.
  EXPECT_EQ(ipiv[0], 2);
  // The solve gives component i at X(IPIV(i)).
  const std::array<double, 9> original = {1, -4, 4, 2, 1, 0, 3, 0, 1};
  const double solution[3] = {1.0, -2.0, 0.5};
  double b[3];
  for (int i = 0; i < 3; ++i)
    b[i] = original[i] * solution[0] + original[3 + i] * solution[1] + original[6 + i] * solution[2];
  double x[3];
  DMLUSL(a.data(), ipiv.data(), 3, x, b, ierr);
  EXPECT_EQ(ierr, 0);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(x[ipiv[i] - 1], solution[i], 1e-14);

  // Stored by columns. With row 2 as the first pivot, the second becomes 2 - 0.5 * 4 = 0 exactly,
  // so the failure does not depend on rounding.
  std::array<double, 4> singular = {1, 2, 2, 4};
  std::array<int32_t, 2> p2{};
  DMLUDC(singular.data(), p2.data(), 2, ierr);
  EXPECT_EQ(ierr, -2);
  DMLUDC(singular.data(), p2.data(), 0, ierr);
  EXPECT_EQ(ierr, -1);
  DMLUSL(singular.data(), p2.data(), 0, x, b, ierr);
  EXPECT_EQ(ierr, -1);
  // These hand-made factors have a zero as second diagonal element and go straight to DMLUSL,
  // which must detect it without a prior failure from DMLUDC.
  const std::array<double, 4> zeroDiagonal = {1, 0, 0, 0};
  const std::array<int32_t, 2> identityOrder = {1, 2};
  DMLUSL(zeroDiagonal.data(), identityOrder.data(), 2, x, b, ierr);
  EXPECT_EQ(ierr, -2);
}

TEST(DenseLu, InverseLeavesItsMatrixAlone) {
  const std::array<double, 9> identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::array<double, 9> inv{};
  // Each DMINVS call in this test with a positive order n gets n * (n + 2) doubles of work space:
  // 15 for 3, 24 for 4 and 8 for 2.
  std::array<double, 15> work{};
  std::array<int32_t, 3> ipiv{};
  int ierr = 9;
  DMINVS(3, identity.data(), inv.data(), work.data(), ipiv.data(), ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(inv, identity);

  const std::array<double, 16> a = {2, 1, 0, 3, -1, 4, 2, 0, 0, 1, 5, 1, 3, 0, 1, 6};
  const std::array<double, 16> copy = a;
  std::array<double, 16> ainv{}, product{};
  std::array<double, 24> work4{};
  std::array<int32_t, 4> p4{};
  DMINVS(4, a.data(), ainv.data(), work4.data(), p4.data(), ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(a, copy);
  DMMULT(4, 4, 4, a.data(), ainv.data(), product.data());
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(product[static_cast<size_t>(i + 4 * j)], i == j ? 1.0 : 0.0, 1e-14);

  const std::array<double, 4> singular = {1, 2, 2, 4};
  std::array<double, 4> sinv{};
  std::array<double, 8> w2{};
  std::array<int32_t, 2> p2{};
  DMINVS(2, singular.data(), sinv.data(), w2.data(), p2.data(), ierr);
  EXPECT_EQ(ierr, -2);
  DMINVS(0, singular.data(), sinv.data(), w2.data(), p2.data(), ierr);
  EXPECT_EQ(ierr, -1);
}

TEST(DenseLu, ProductOfRectangularMatrices) {
  // A(2x3) by columns, B(3x1).
  const double a[6] = {1, 4, 2, 5, 3, 6};
  const double b[3] = {1, 0, -1};
  // The 99s must be overwritten, not added to. Row 1 gives 1*1 + 2*0 + 3*(-1) = -2; reading A by
  // rows would give -1 instead.
  double r[2] = {99, 99};
  DMMULT(2, 3, 1, a, b, r);
  EXPECT_EQ(r[0], -2.0);
  EXPECT_EQ(r[1], -2.0);
}

}  // namespace
}  // namespace korvel
