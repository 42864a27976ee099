/*
 * Follows the built-in wave statistics from their count tables to the records of a model and on to
 * the Hs-Tz grid, then checks the numeric helpers and the sea state model against closed-form
 * values. ZuWriteModelData or ZULIBW stores the built-in diagrams, ZuFindWst and the fixture's
 * Read look at the records, and ZUGWST spreads the cells of one record over a grid. Tests on
 * WstTest each start from a newly opened model, so a diagram has to be stored there before it can
 * be read. The plain tests work on arrays alone and need no model.
 */
#include "envfat/wavestat.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "envfat/scatter_data.h"
#include "qb/src/records.h"
#include "tests/envfat/wst_fixture.h"

namespace korvel::envtest {
namespace {

TEST(BuiltinScatterData, CellsAndCountsOfBothDiagrams) {
  struct Expect {
    std::string_view name;
    int cells;
    int64_t sum;
  };
  // The counts of the first table add up to 100009 while a probability is its count over 100000,
  // so that diagram's total lies slightly above 1.
  const std::array<Expect, 2> expect{{{"YTX-NA", 156, 100009}, {"YTX-WW", 142, 100000}}};
  ASSERT_EQ(BuiltinScatterDiagrams().size(), 2u);
  for (size_t k = 0; k < 2; ++k) {
    const BuiltinScatter& d = BuiltinScatterDiagrams()[k];
    EXPECT_EQ(d.name, expect[k].name);
    int cells = 0;
    int64_t sum = 0;
    for (int i = 0; i < d.hsRows * 14; ++i) {
      // A zero count is an empty place in the table and not a sea state, so it adds nothing to the
      // cells.
      cells += d.counts[i] != 0;
      sum += d.counts[i];
    }
    EXPECT_EQ(cells, expect[k].cells) << d.name;
    EXPECT_EQ(sum, expect[k].sum) << d.name;
  }
}

TEST_F(WstTest, NewModelHoldsTheBuiltinDiagramsAndTheirShape) {
  int status = 9;
  ZuWriteModelData(status);
  EXPECT_EQ(status, 0);
  const Stored na = Read("YTX-NA");
  ASSERT_NE(na.iarec, JNOADR);
  EXPECT_EQ(na.text, "YTX North Atlantic");
  EXPECT_EQ(na.type, "SCATTER");
  EXPECT_EQ(na.inp, "");
  ASSERT_EQ(na.hs.size(), 156u);
  ASSERT_EQ(na.par.size(), 3u);
  // The three parameters are the number of distinct Hs, the number of distinct Tz and the total
  // probability.
  EXPECT_EQ(na.par[0], 16.0f);
  EXPECT_EQ(na.par[1], 14.0f);
  EXPECT_FLOAT_EQ(na.par[2], 1.0000906f);
  EXPECT_EQ(na.hs.front(), 1.0f);
  EXPECT_EQ(na.tz.front(), 4.5f);
  EXPECT_EQ(na.prb.front(), 72.0f / 100000.0f);
  // The cells run through Hs within each Tz. The last one therefore has Hs 10, where the column of
  // Tz 17.5 ends, although the diagram itself goes up to Hs 16.
  EXPECT_EQ(na.hs.back(), 10.0f);
  EXPECT_EQ(na.tz.back(), 17.5f);
  EXPECT_EQ(na.prb.back(), 0.00001f);
  ASSERT_EQ(na.spc.size(), 156u);
  ASSERT_EQ(na.spr.size(), 156u);
  for (size_t i = 0; i < 156; ++i) {
    EXPECT_EQ(na.spc[i], "PDPM1");
    EXPECT_EQ(na.spr[i], "NONE");
  }
  const Stored ww = Read("YTX-WW");
  ASSERT_EQ(ww.hs.size(), 142u);
  EXPECT_EQ(ww.text, "YTX World Wide trade");
  EXPECT_EQ(ww.par[0], 14.0f);
  EXPECT_EQ(ww.par[1], 14.0f);
  EXPECT_FLOAT_EQ(ww.par[2], 1.0000005f);
  EXPECT_EQ(ww.hs.front(), 1.0f);
  EXPECT_EQ(ww.tz.front(), 3.5f);
  EXPECT_EQ(ww.prb.front(), 0.00311f);
  EXPECT_EQ(ww.hs.back(), 9.0f);
  EXPECT_EQ(ww.tz.back(), 16.5f);
  // Every diagram's probabilities sum to 1 within the counts' own excess.
  for (const Stored* s : {&na, &ww}) {
    double sum = 0;
    for (float p : s->prb) sum += p;
    EXPECT_NEAR(sum, 1.0, 1.0e-4);
  }
  EXPECT_EQ(FunType("PDPM1"), "WAV-SHA-PM");
  EXPECT_TRUE(Said("Total probability of the scatter diagram is:"));
}

TEST_F(WstTest, BuiltinDiagramsAreNotWrittenTwice) {
  int status = 0;
  ZULIBW(status);
  ASSERT_EQ(status, 0);
  // Without "YTX-WW", a second call stops at "YTX-NA" and writes nothing.
  const int ww = ZuFindWst("YTX-WW");
  QBDELR(ZuWstFields().tab, ww);
  // Cleared so that the messages found below can only come from the second call.
  qbtest::Messages().clear();
  ZULIBW(status);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(Said("Wave statistics YTX-NA"));
  EXPECT_TRUE(Said("already exists"));
  EXPECT_EQ(ZuFindWst("YTX-WW"), JNOADR);
}

TEST_F(WstTest, GridOfTheNorthAtlanticDiagram) {
  int status = 0;
  ZULIBW(status);
  std::array<float, 25> hs{}, tz{};
  // Filled with -1 to show which places ZUGWST writes. It leaves a place without a sea state
  // alone, so a caller has to preset the array.
  std::vector<float> prb(25 * 25, -1.0f);
  int nhs = 0, ntz = 0;
  ZUGWST("YTX-NA", 25, 0.01f, 0.01f, nhs, hs, ntz, tz, prb, status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(nhs, 16);
  ASSERT_EQ(ntz, 14);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(hs[i], static_cast<float>(i + 1));
  for (int j = 0; j < 14; ++j) EXPECT_EQ(tz[j], 4.5f + static_cast<float>(j));
  EXPECT_EQ(prb[0], 0.00072f);
  // Hs varies fastest and a column is 25 long, the declared size and not nhs: Hs index 9 at Tz
  // index 13 is element 13 * 25 + 9 = 334.
  EXPECT_EQ(prb[13 * 25 + 9], 0.00001f);  // Hs 10, Tz 17.5
  EXPECT_EQ(prb[13 * 25 + 10], -1.0f);    // Hs 11, Tz 17.5: no sea state
}

TEST_F(WstTest, GridMergesValuesWithinTheTolerance) {
  // The cells are given out of order and two Hs values differ by 0.005, less than the tolerance
  // 0.01. The axis comes out ascending as 1.0 and 2.0.
  const std::array<float, 3> hs{2.0f, 2.005f, 1.0f}, tz{5.0f, 6.0f, 5.0f}, p{0.2f, 0.3f, 0.5f};
  int status = 0;
  ZuStoreScatter("MERGE", "", 3, hs, tz, p, 1.0f, status);
  ASSERT_EQ(status, 0);
  std::array<float, 25> ghs{}, gtz{};
  std::vector<float> prb(25 * 25, 0.0f);
  int nhs = 0, ntz = 0;
  ZUGWST("MERGE", 25, 0.01f, 0.01f, nhs, ghs, ntz, gtz, prb, status);
  ASSERT_EQ(nhs, 2);
  EXPECT_EQ(ghs[0], 1.0f);
  EXPECT_EQ(ghs[1], 2.0f);
  ASSERT_EQ(ntz, 2);
  EXPECT_EQ(prb[0 * 25 + 1], 0.2f);
  EXPECT_EQ(prb[1 * 25 + 1], 0.3f);  // 2.005 lands in the cell of 2.0
  EXPECT_EQ(prb[0 * 25 + 0], 0.5f);

  // An unknown name gives status -1 and zero counts, and the 7 shows that the probabilities are
  // not touched.
  prb.assign(prb.size(), 7.0f);
  ZUGWST("NOSUCH", 25, 0.01f, 0.01f, nhs, ghs, ntz, gtz, prb, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(nhs, 0);
  EXPECT_EQ(ntz, 0);
  EXPECT_EQ(prb[0], 7.0f);
}

TEST(WaveStatistics, DistinctCountsAndInputKind) {
  const std::array<float, 3> v{1.0f, 1.0005f, 2.0f};
  // The tolerance lies between the two gaps tried: 1.0005 counts as another 1.0, while 1.002 is a
  // value of its own.
  EXPECT_EQ(ZuDistinctCount(v, 3, kDistinctTolerance), 2);
  const std::array<float, 2> w{1.0f, 1.002f};
  EXPECT_EQ(ZuDistinctCount(w, 2, kDistinctTolerance), 2);
  EXPECT_EQ(ZuDistinctCount(w, 0, kDistinctTolerance), 0);
  // A named kind decides whatever the total is. A blank one leaves the decision to the total, and
  // 10.5 is taken as counts.
  EXPECT_FALSE(ZuOccurrenceInput("Probability", 1000.0f));
  EXPECT_TRUE(ZuOccurrenceInput("Occurence", 1.0f));
  EXPECT_FALSE(ZuOccurrenceInput("", 10.0f));
  EXPECT_TRUE(ZuOccurrenceInput("  ", 10.5f));
}

TEST(SeaStateModel, TzGridOfBothDistributions) {
  // Tv 1 and AT 1, BT 0, G = L: A = B = 1, so the bounds are the factors.
  const std::array<float, 2> tv{5.0f, 5.0f};
  std::array<float, 4> tzs{}, hsl{};
  float d = 0.0f;
  ZUNORD(4, 2, 0, 3, 9.81f, 0.12f, 0.143f, 9.81f, 1.0f, 0.0f, tv, d, tzs, hsl);
  // The bounds are 1 - 3 * 0.12 = 0.64 and 1 + 3 * 0.12 = 1.36. The four periods are evenly spaced
  // in the logarithm, so d is ln(2.125) / 3, about 0.251.
  EXPECT_FLOAT_EQ(tzs[0], 0.64f);
  EXPECT_NEAR(tzs[3], 1.36f, 1e-6f);
  EXPECT_FLOAT_EQ(d, std::log(1.36f / 0.64f) / 3.0f);
  EXPECT_FLOAT_EQ(hsl[0], 0.64f * 0.64f / 6.2831855f * 0.143f);
  ZUNORD(4, 2, 1, 3, 9.81f, 0.12f, 0.143f, 9.81f, 1.0f, 0.0f, tv, d, tzs, hsl);
  // For the log-normal distribution sigma is sqrt(ln(1 + 0.12**2)) = 0.11957, and the bounds are
  // exp(-3 sigma) and exp(3 sigma), each the reciprocal of the other.
  EXPECT_FLOAT_EQ(tzs[0], 0.6985741f);
  EXPECT_NEAR(tzs[3], 1.4314874f, 2e-6f);
  EXPECT_LT(tzs[1], tzs[2]);
}

TEST(SeaStateModel, ClassProbabilityAtTheCentre) {
  // One class centred on mu: y = 1.
  const std::array<float, 1> tzs{2.0f}, tv{2.0f};
  const float d = 0.2f;
  // The class reaches from Tz exp(-d/2) to Tz exp(d/2), a relative width of 0.2003. Over sqrt(2
  // pi) this is 0.0799, and dividing by sigma gives the density at the centre times the width:
  // 0.666 for the normal and 0.668 for the log-normal distribution.
  const float c = (std::exp(0.1f) - std::exp(-0.1f)) / 2.5066283f;
  std::vector<float> p(25, 0.0f);
  ZUPMOD(tzs, d, 1, tv, 1, 1.0f, 1.0f, 0.12f, 4.0f, 0, 4.0f, 1.0e-5f, p);
  EXPECT_FLOAT_EQ(p[0], c / 0.12f);
  ZUPMOD(tzs, d, 1, tv, 1, 1.0f, 1.0f, 0.12f, 4.0f, 1, 4.0f, 1.0e-5f, p);
  EXPECT_FLOAT_EQ(p[0], c / std::sqrt(std::log(1.0f + 0.12f * 0.12f)));
}

}  // namespace
}  // namespace korvel::envtest
