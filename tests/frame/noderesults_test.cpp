// The combination of result vectors and the turn of node values into
// global axes.
#include <array>
#include <cmath>
#include <complex>
#include <vector>

#include "frame/noderesults.h"
#include "tests/frame/beam_fixture.h"

namespace korvel::frametest {
namespace {

using cplx = std::complex<float>;

// The N complex values of X in layout KIN.
std::vector<cplx> Values(int kin, const std::vector<float>& x, int n) {
  std::vector<cplx> v;
  for (int i = 0; i < n; ++i) {
    if (kin == 0) v.emplace_back(x[i], 0.0f);
    if (kin == 1) v.emplace_back(x[2 * i], x[2 * i + 1]);
    if (kin == 2) v.emplace_back(x[i], x[n + i]);
  }
  return v;
}

TEST(CombinationTest, EveryLayoutPairAgreesWithComplexMultiplication) {
  const int n = 3;
  const float fac = -1.5f, phase = 0.7f;
  const cplx rot = std::polar(1.0f, phase);
  const std::vector<float> x{1.0f, -2.0f, 3.5f, 0.25f, 4.0f, -1.0f};
  const std::vector<float> start{0.5f, 1.0f, -1.0f, 2.0f, 0.0f, 3.0f};
  for (int kin = 0; kin <= 2; ++kin) {
    for (int kout = 0; kout <= 2; ++kout) {
      std::vector<float> s = start;
      int ierr = -9;
      YXCMBR(n, kin, x, fac, phase, kout, s, ierr);
      ASSERT_EQ(ierr, 0);
      const std::vector<cplx> in = Values(kin, x, n);
      const std::vector<cplx> before = Values(kout, start, n);
      const std::vector<cplx> after = Values(kout, s, n);
      for (int i = 0; i < n; ++i) {
        cplx want = before[i] + fac * rot * in[i];
        // A real sum keeps the real part only.
        if (kout == 0) want = cplx(want.real(), 0.0f);
        EXPECT_NEAR(after[i].real(), want.real(), 1e-5f) << kin << " to " << kout << " i " << i;
        EXPECT_NEAR(after[i].imag(), want.imag(), 1e-5f) << kin << " to " << kout << " i " << i;
      }
      // Nothing beyond the sum's own values is touched.
      for (std::size_t k = (kout == 0 ? n : 2 * n); k < s.size(); ++k) EXPECT_EQ(s[k], start[k]);
    }
  }
}

TEST(CombinationTest, QuarterTurnMovesRealValuesIntoTheImaginaryHalf) {
  const std::vector<float> x{1, 2, 3, 4, 5, 6};
  std::vector<float> s(12, 0.0f);
  int ierr = -9;
  YXCMBR(6, 0, x, 2.0f, 3.1415927f / 2.0f, 2, s, ierr);
  ASSERT_EQ(ierr, 0);
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(s[i], 0.0f, 1e-5f);
    EXPECT_NEAR(s[6 + i], 2.0f * x[i], 1e-5f);
  }
}

TEST(CombinationTest, BadArgumentsLeaveTheSumAlone) {
  const std::vector<float> x{1, 2};
  struct Case {
    int n, kin, kout, ierr;
  };
  for (const Case& c : {Case{0, 0, 0, -1}, Case{-2, 0, 0, -1}, Case{1, 3, 0, -2}, Case{1, -1, 0, -2}, Case{1, 0, 3, -3},
                        Case{1, 2, -1, -3}}) {
    std::vector<float> s{7, 7};
    int ierr = 0;
    YXCMBR(c.n, c.kin, x, 1.0f, 0.0f, c.kout, s, ierr);
    EXPECT_EQ(ierr, c.ierr) << c.n << " " << c.kin << " " << c.kout;
    EXPECT_EQ(s, (std::vector<float>{7, 7}));
  }
}

// Node 1 has transformation 4: a quarter turn about z (x' = -y, y' = x);
// node 2 points at a transformation that is not on the file; node 3 has no
// BNDOF record.
ResultsFileSpec TransformedNodes() {
  ResultsFileSpec spec;
  spec.groups = {
      {"BNDOF", 21, {{1, 4}, {2, 9}}},
      {"BNTRCOS", 21, {{4, 0, -1, 0, 1, 0, 0, 0, 0, 1}}},
  };
  return spec;
}

TEST_F(BeamFileTest, NodeValuesTurnIntoGlobalAxes) {
  Open(TransformedNodes());
  // Real values, components in the order 2, 1, 6, 7 (7 is no component).
  const std::array<int, 4> codes{2, 1, 6, 7};
  std::array<float, 4> v{3.0f, 1.0f, 5.0f, 8.0f};
  int status = -9;
  TRNDIS(1, 0, codes, 4, v, status);
  EXPECT_EQ(status, 0);
  // u = (1, 3, 0) turns into (-3, 1, 0); r = (0, 0, 5) stays.
  EXPECT_NEAR(v[0], 1.0f, 1e-6f);
  EXPECT_NEAR(v[1], -3.0f, 1e-6f);
  EXPECT_NEAR(v[2], 5.0f, 1e-6f);
  EXPECT_EQ(v[3], 8.0f);

  // Complex pairs of the rotations 4 and 5: real (1, 2, 0), imaginary (0, 1, 0).
  const std::array<int, 2> rot{4, 5};
  std::array<float, 4> c{1.0f, 0.0f, 2.0f, 1.0f};
  TRNDIS(1, 1, rot, 2, c, status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(c[0], -2.0f, 1e-6f);
  EXPECT_NEAR(c[1], -1.0f, 1e-6f);
  EXPECT_NEAR(c[2], 1.0f, 1e-6f);
  EXPECT_NEAR(c[3], 0.0f, 1e-6f);
}

TEST_F(BeamFileTest, MissingTransformationIsReportedNotFatal) {
  Open(TransformedNodes());
  const std::array<int, 1> codes{1};
  for (int node : {2, 3}) {
    IssuedMessages().clear();
    std::array<float, 1> v{4.0f};
    int status = 0;
    TRNDIS(node, 0, codes, 1, v, status);
    EXPECT_EQ(status, -1) << node;
    EXPECT_EQ(v[0], 4.0f);
    ASSERT_FALSE(IssuedMessages().empty()) << node;
  }
}

}  // namespace
}  // namespace korvel::frametest
