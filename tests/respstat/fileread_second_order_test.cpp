// FILE READ of second-order transfer functions beyond the tables' capacity:
// the direction pairs beyond 360 and the entries of a pair beyond 2500 are
// skipped with a warning, and what fits is stored.
#include <string>
#include <vector>

#include "respstat/accessors.h"
#include "tests/respstat/hydro_fixture.h"

namespace korvel::rstest {
namespace {

struct Case {
  int headingPairs, frequencyPairs;
  std::vector<std::string> warning;  // pieces of the warning; none expected when empty
  float second;                      // second direction (less the first) of a pair stored
  int count;                         // its entries
};

class SecondOrderCapacityTest : public HydroTest, public ::testing::WithParamInterface<Case> {};

int Entries(const std::string& name, float d1, float d2) {
  std::vector<float> f1(2500), f2(2500), re(2500), im(2500);
  int cnt = 2500, st = 0;
  GET2TD(name, d1, d2, 0.0f, cnt, f1, f2, re, im, st);
  return st == 0 ? cnt : -1;
}

TEST_P(SecondOrderCapacityTest, PairsAndEntriesBeyondTheTablesAreSkippedWithAWarning) {
  const Case& c = GetParam();
  HydroSpec spec = BoxBarge();
  spec.secondOrder = {"W2EXFDIF"};
  spec.secondOrderHeadingPairs = c.headingPairs;
  spec.secondOrderFrequencyPairs = c.frequencyPairs;
  Write(spec, "BARGE");
  ASSERT_EQ(Read("BARGE"), 0);
  EXPECT_EQ(Issued("Internal buffer to small to contain all", 1), !c.warning.empty());
  for (const std::string& piece : c.warning) EXPECT_TRUE(Issued(piece, 1)) << piece;
  const float d1 = spec.headingsDeg.front();
  EXPECT_EQ(Entries("FRCDIF1", d1, d1 + c.second), c.count);
}

INSTANTIATE_TEST_SUITE_P(
    Capacity, SecondOrderCapacityTest,
    ::testing::Values(Case{360, 1, {}, 0.0f, 1},
                      Case{361,
                           1,
                           {"direction combinations for second order", "FRCDIF", "Some directions have been skipped."},
                           0.0f,
                           1},
                      Case{1, 2500, {}, 0.0f, 2500},
                      Case{1,
                           2501,
                           {"data for second order response variable", "FRCDIF", "Some data has been skipped."},
                           0.0f,
                           2500}));

}  // namespace
}  // namespace korvel::rstest
