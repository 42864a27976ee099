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

namespace korvel::frametest {
namespace {

// Node results of three result cases: 1 real, 2 complex, 3 real (an
// earthquake case, displacements only). Definition 1 lists the six
// components in order, definition 2 only 3, 1 and 2; the reaction
// definition 1 lists 2 and 1. Node 3 is given in its own axes
// (transformation 4, a quarter turn about z); node 4 claims its own axes
// but has none.
ResultsFileSpec NodeResults() {
  ResultsFileSpec spec;
  std::vector<float> complex{2, 1, 1, 0};
  for (int k = 1; k <= 6; ++k) {
    complex.push_back(static_cast<float>(k));
    complex.push_back(10.0f * static_cast<float>(k));
  }
  spec.groups = {
      {"RDRESREF", 21, {{1, 0, 0, 0, 0}, {2, 0, 0, 0, 1}, {3, 0, 0, 0, 0}}},
      {"RDNODRES", 21, {{1, 6, 1, 2, 3, 4, 5, 6}, {2, 3, 3, 1, 2}}},
      {"RDNODREA", 21, {{1, 2, 2, 1}}},
      {"RVNODDIS",
       22,
       {{1, 1, 1, 0, 1, 2, 3, 4, 5, 6},
        {1, 2, 2, 0, 30, 10, 20},
        {1, 3, 1, 1, 1, 0, 0, 0, 0, 1},
        {1, 4, 1, 1, 1, 0, 0, 0, 0, 0},
        complex,
        {3, 1, 1, 0, 100, 0, 0, 0, 0, 0}}},
      {"RVNODREA", 22, {{1, 1, 1, 0, 0, 7, 8}}},
      {"BNDOF", 21, {{3, 4}}},
      {"BNTRCOS", 21, {{4, 0, -1, 0, 1, 0, 0, 0, 0, 1}}},
  };
  return spec;
}

class NodeResultTest : public BeamFileTest {
 protected:
  void SetUp() override {
    BeamFileTest::SetUp();
    TwoDirectories();
    DefineAbsentTables();
    SelectDirectory(1);
    int st = 0;
    DEDYDT(st);
    DEDCID(st);
    lc1 = AddResultCase("     LC1", 1, 1, 1, 0);
    lc2 = AddResultCase("     LC2", 1, 2, 1, 1);
    eq = AddResultCase("      EQ", 1, 3, 10, 0);
    // Real: 2 LC1 + LC2 turned a quarter; complex: 2 EQ + 3 LC2.
    real = AddResultCase("    COMB", 1, 0, 1, 0, {lc1, lc2}, {2.0f, 1.0f}, {0.0f, 1.5707964f});
    cplx = AddResultCase("   CCOMB", 1, 0, 1, 1, {eq, lc2}, {2.0f, 3.0f}, {0.5f, 1.0f});
    db = AddResultCase("      DB", -2, 7, 1, 0);
    illegal = AddResultCase("     BAD", 1, 0, 1, 0, {lc1, AddResultCase("     ODD", 1, 1, 1, 2)}, {1, 1}, {0, 0});
    SelectDirectory(2);
    AddKeyed("DIS", 7, 5, {{"VEC", std::vector<float>(20, 4.0f)}});
    Open(NodeResults());
  }

  struct Result {
    int ierr = 9, cal = 0, cpx = 0;
    std::array<float, 6> vr{};
    std::array<float, 12> vc{};
    Chars<8> name;
  };
  static Result Get(int node, int lcrec, int mtyp) {
    Result r;
    YXNRES(node, lcrec, mtyp, r.cal, r.cpx, r.name.span(), r.vr, r.vc, r.ierr);
    return r;
  }

  int lc1 = 0, lc2 = 0, eq = 0, real = 0, cplx = 0, db = 0, illegal = 0;
};

TEST_F(NodeResultTest, BasicCasesByTheirComponentDefinitions) {
  Result r = Get(1, lc1, 1);
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.name.view(), "     LC1");
  EXPECT_EQ(r.vr, (std::array<float, 6>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(CurrentDirectory(), 2);
  // Definition 2 lists components 3, 1 and 2 only.
  r = Get(2, lc1, 1);
  EXPECT_EQ(r.vr, (std::array<float, 6>{10, 20, 30, 0, 0, 0}));
  // Node 3 in its own axes: x turns into y.
  r = Get(3, lc1, 1);
  EXPECT_EQ(r.ierr, 0);
  EXPECT_NEAR(r.vr[0], 0.0f, 1e-6f);
  EXPECT_NEAR(r.vr[1], 1.0f, 1e-6f);
  EXPECT_NEAR(r.vr[5], 1.0f, 1e-6f);
  // The complex case: real parts, then imaginary parts.
  r = Get(1, lc2, 1);
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.cpx, 1);
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(r.vc[k], k + 1.0f);
    EXPECT_EQ(r.vc[6 + k], 10.0f * (k + 1));
  }
  // Reactions use their own definition 1 (components 2 and 1), not the
  // displacements' definition of the same number.
  r = Get(1, lc1, 4);
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.vr, (std::array<float, 6>{8, 7, 0, 0, 0, 0}));
  r = Get(1, lc1, 1);
  EXPECT_EQ(r.vr, (std::array<float, 6>{1, 2, 3, 4, 5, 6}));
}

TEST_F(NodeResultTest, MissingResultsByKindAndCaseType) {
  struct Case {
    int node, lc, mtyp, ierr;
    const char* message;
  };
  const Case cases[] = {
      {9, 0, 1, 1, nullptr},                                         // no displacements: no error
      {9, 0, 4, 1, nullptr},                                         // no reactions
      {1, 0, 2, -4, "Node without Velocities"},                      // velocities of a basic case
      {1, 2, 2, -3, "No velocities found for earthquake loadcase"},  // earthquake case
      {4, 0, 1, -4, "Transformation of node"},                       // own axes without them
      {9, 3, 1, 1, nullptr},                                         // combination: no displacements
  };
  const int lcs[] = {lc1, lc2, eq, real};
  for (const Case& c : cases) {
    IssuedMessages().clear();
    const Result r = Get(c.node, lcs[c.lc], c.mtyp);
    EXPECT_EQ(r.ierr, c.ierr) << c.node << " " << c.mtyp;
    for (float v : r.vr) EXPECT_EQ(v, 0.0f);
    if (c.message == nullptr) continue;
    bool found = false;
    for (const auto& m : IssuedMessages())
      for (const auto& line : m.lines) found = found || line.find(c.message) != std::string::npos;
    EXPECT_TRUE(found) << c.message;
  }
  EXPECT_EQ(Get(1, -1, 1).ierr, -1);
  EXPECT_EQ(Get(1, -99, 1).ierr, -1);
  EXPECT_EQ(CurrentDirectory(), 2);
}

TEST_F(NodeResultTest, CombinationsFollowTheRuleTable) {
  // Real combination: 2 LC1 plus the complex LC2 turned a quarter, whose
  // real share is minus its imaginary part.
  Result r = Get(1, real, 1);
  EXPECT_EQ(r.ierr, 0);
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(r.vr[k], 2.0f * (k + 1) - 10.0f * (k + 1), 1e-4f) << k;
  for (float v : r.vc) EXPECT_EQ(v, 0.0f);
  // Complex combination: the real earthquake case enters the real parts
  // unturned, the complex case enters unturned.
  r = Get(1, cplx, 1);
  EXPECT_EQ(r.ierr, 0);
  EXPECT_NEAR(r.vc[0], 2.0f * 100 + 3.0f * 1, 1e-4f);
  for (int k = 1; k < 6; ++k) EXPECT_NEAR(r.vc[k], 3.0f * (k + 1), 1e-4f) << k;
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(r.vc[6 + k], 30.0f * (k + 1), 1e-4f) << k;
  for (float v : r.vr) EXPECT_EQ(v, 0.0f);
  // An earthquake case without velocities inside a combination.
  IssuedMessages().clear();
  r = Get(1, cplx, 2);
  EXPECT_EQ(r.ierr, -3);
  // A basic case whose complex flag is neither 0 nor 1; the sum so far stays.
  r = Get(1, illegal, 1);
  EXPECT_EQ(r.ierr, -2);
  EXPECT_EQ(r.vr, (std::array<float, 6>{1, 2, 3, 4, 5, 6}));
}

TEST_F(NodeResultTest, DatabaseHeldCaseReadsOneVectorOnly) {
  Result r = Get(5, db, 1);
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.vr, (std::array<float, 6>{4, 4, 4, 4, 4, 4}));
  for (float v : r.vc) EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(CurrentDirectory(), 2);
  EXPECT_EQ(Get(6, db, 1).ierr, 1);
  // No velocity record; reactions are not held in the database.
  EXPECT_EQ(Get(5, db, 2).ierr, -4);
  EXPECT_EQ(Get(5, db, 4).ierr, 1);
  // The results file is selected again afterwards.
  EXPECT_EQ(Get(1, lc1, 1).vr, (std::array<float, 6>{1, 2, 3, 4, 5, 6}));
}

}  // namespace
}  // namespace korvel::frametest
