// The long-term environment: cells and spectrum pairs of scatter diagrams
// and of a Nordenstrom model, the generated names, the probability sums and
// the refusals.
#include "respstat/longterm_env.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "envfat/funtab.h"
#include "envfat/wavestat.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/records.h"
#include "respstat/matrices.h"
#include "tests/respstat/respstat_fixture.h"

namespace korvel {
namespace {

class LongTermEnv : public rstest::RsTest {
 protected:
  void SetUp() override {
    rstest::RsTest::SetUp();
    NewModel();
    ZuEnsureShape("PDPM1", "WAV-SHA-PM");
  }
  static void Direction(float angle, float p, std::string_view stats) {
    Chars<72> text("direction");
    Chars<8> sta(stats);
    float prb = p;
    int st = 0;
    ACCFWD("PUT", angle, text.span(), prb, sta.span(), st);
    ASSERT_EQ(st, 0);
  }
  static void Scatter(std::string_view name, const std::vector<float>& hs, const std::vector<float>& tz) {
    std::vector<float> p(hs.size(), 1.0f / static_cast<float>(hs.size()));
    int st = 0;
    ZuStoreScatter(name, "test", static_cast<int>(hs.size()), hs, tz, p, 1.0f, st);
    ASSERT_EQ(st, 0);
  }
  // A Nordenstrom statistics of NH Hs and NT Tz classes up to HMAX.
  static void Nordenstrom(std::string_view name, float nh, float nt, float hmax) {
    const WstFields f = ZuWstFields();
    std::vector<float> par(150, 0.0f);
    par[0] = 1;  // ISWSEA
    par[1] = 1;  // ISWSTD
    par[2] = 1;  // ISWLTD
    par[3] = 1;  // one component
    par[4] = nh;
    par[5] = nt;
    par[6] = 1;  // log-normal periods
    par[7] = 2;  // two standard deviations
    par[8] = hmax;
    par[9] = 1;   // D
    par[10] = 1;  // EXPO
    par[11] = 0.1f;
    par[12] = 1;
    par[13] = 1;
    par[14] = 0.2f;
    par[15] = 8;  // the component's first value
    par[16] = 1;  // W, A, B, K
    par[17] = 0;
    par[18] = 2;
    par[19] = 1;
    const std::array<int32_t, 1> sizes{150}, fields{f.par};
    int rec = JNOADR, st = 0;
    QBNEWV(f.tab, 1, sizes, fields, rec, st);
    ASSERT_EQ(st, 0);
    for (auto [fld, text, len] :
         {std::tuple{f.nam, std::string(name), 8}, std::tuple{f.typ, std::string("NORDENSTROM"), 72}}) {
      std::string padded(static_cast<std::size_t>(len), ' ');
      padded.replace(0, text.size(), text);
      int n = len;
      QBFC1(JPUT, f.tab, rec, fld, std::span<char>(padded), n);
    }
    int nval = 150;
    QBFRA1(JPUT, f.tab, rec, f.par, par, 150, nval);
    std::string spc = "PDPM1   ", spr = "NONE    ";
    int n = 1;
    DEDYAC(JPUT, f.tab, rec, f.spc, 1, n, std::span<char>(spc), 8);
    n = 1;
    DEDYAC(JPUT, f.tab, rec, f.spr, 1, n, std::span<char>(spr), 8);
  }
  int Call(int purpose, const std::vector<float>& dirs, float tolTz = 0.01f) {
    std::vector<std::string> stats;
    std::vector<float> par3;
    int st = 9;
    ESTENV(purpose, static_cast<int>(dirs.size()), dirs, tolTz, 9.81f, 100.0f, stats, par3, st);
    stats_ = stats;
    return st;
  }
  std::vector<std::string> stats_;
};

TEST_F(LongTermEnv, CellsPairsAndGeneratedNamesOfTwelveDirections) {
  // Twelve distinct periods; the first two pairs share shape and period.
  std::vector<float> hs, tz;
  for (int i = 0; i < 12; ++i) {
    hs.push_back(1.0f + static_cast<float>(i));
    tz.push_back(4.0f + static_cast<float>(i));
  }
  hs.push_back(0.5f);
  tz.push_back(4.005f);  // joins the pair of 4.0 (|d| < 0.01)
  Scatter("TWELVE", hs, tz);
  std::vector<float> dirs;
  for (int d = 0; d < 12; ++d) {
    dirs.push_back(30.0f * static_cast<float>(d));
    Direction(dirs.back(), 1.0f / 12.0f, "TWELVE");
  }
  ASSERT_EQ(Call(1, dirs), 0);
  const LongTermEnvironment& e = KvLongTermEnvironment();
  ASSERT_EQ(e.Dirs.size(), 12u);
  EXPECT_EQ(e.WholeSet, 1);
  const LtDirection& d5 = e.Dirs[4];
  EXPECT_EQ(d5.Kind, 2);
  ASSERT_EQ(d5.Cells.size(), 13u);
  ASSERT_EQ(d5.Pairs.size(), 12u);
  EXPECT_EQ(d5.Cells[12].Pair, 1);
  EXPECT_FLOAT_EQ(d5.HsMax, 12.0f);
  EXPECT_EQ(d5.Pairs[11], "L_5_12");
  EXPECT_EQ(e.Dirs[11].Pairs[4], "L_12_5");
  EXPECT_EQ(stats_[11].substr(0, 6), "TWELVE");
  // Stored in the common data set as unit-height spectra of the shape.
  EXPECT_TRUE(ZUEXIS("FUN.NAM", "WAV-SPC-PM", "L_12_5"));
  Chars<16> type;
  Chars<216> text;
  std::array<int32_t, 2> scl{};
  std::array<float, 9> par{};
  int npar = 9, st = 0;
  ZUAFUN("GET", "L_5_12", type.span(), text.span(), scl, npar, par, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(par[1], 1.0f);
  EXPECT_EQ(par[2], 15.0f);
  // A strict tolerance: 4.0 and 4.005 are two pairs; periods 7.00 and 7.01
  // apart by the tolerance are two pairs as well.
  ASSERT_EQ(Call(1, dirs, 0.005f), 0);
  EXPECT_EQ(KvLongTermEnvironment().Dirs[0].Pairs.size(), 13u);
  KvDeleteLongTermSpectra();
  EXPECT_FALSE(ZUEXIS("FUN.NAM", "", "L_1_1"));
}

TEST_F(LongTermEnv, ProbabilitySumsAndZeroProbabilityDirections) {
  Scatter("ONE", {2.0f}, {7.0f});
  Direction(0, 0.5f, "ONE");
  Direction(90, 0.4995f, "ONE");
  Direction(180, 0.498f, "ONE");
  Direction(270, 0.0f, "ONE");
  ASSERT_EQ(Call(1, {0, 90}), 0);
  EXPECT_EQ(KvLongTermEnvironment().WholeSet, 1);
  EXPECT_FALSE(Issued("Sum of wave direction probabilities"));
  ASSERT_EQ(Call(1, {0, 180}), 0);
  EXPECT_EQ(KvLongTermEnvironment().WholeSet, 0);
  EXPECT_TRUE(Issued("Sum of wave direction probabilities is", 1));
  // Purpose 1 skips the zero-probability direction with a warning.
  ASSERT_EQ(Call(1, {270}), 0);
  EXPECT_TRUE(Issued("Direction probability is set to zero. Long term", 1));
  EXPECT_TRUE(Issued("Sum of wave direction probabilities is zero. Cannot", 1));
  EXPECT_TRUE(KvLongTermEnvironment().Dirs[0].Cells.empty());
  // Purpose 2 analyses it.
  ASSERT_EQ(Call(2, {270}), 0);
  EXPECT_EQ(KvLongTermEnvironment().Dirs[0].Cells.size(), 1u);
}

TEST_F(LongTermEnv, NordenstromClassesAreCellsOfEachPeriodClass) {
  Nordenstrom("NORD", 10, 8, 15);
  Direction(0, 1.0f, "NORD");
  ASSERT_EQ(Call(1, {0}), 0);
  const LtDirection& d = KvLongTermEnvironment().Dirs[0];
  EXPECT_EQ(d.Kind, 1);
  ASSERT_EQ(d.Cells.size(), 80u);
  EXPECT_EQ(d.Pairs.size(), 8u);
  EXPECT_FLOAT_EQ(d.Cells[0].Hs, 0.75f);
  EXPECT_FLOAT_EQ(d.Cells[9].Hs, 14.25f);
  EXPECT_EQ(d.Cells[10].Pair, 2);
  EXPECT_FLOAT_EQ(d.Cells[10].Hs, 0.75f);
  // Refused for workability and fatigue.
  EXPECT_EQ(Call(2, {0}), -1);
  EXPECT_TRUE(Issued("model. It cannot be used in a workability analysis", 2));
}

TEST_F(LongTermEnv, RefusalsEndTheCallWithAMessage) {
  Scatter("ONE", {2.0f}, {7.0f});
  Direction(0, 1.0f, "$NONE");
  Direction(10, 1.0f, "MISSING");
  Direction(20, 1.0f, "ONE");
  Nordenstrom("BIG", 26, 10, 15);
  Nordenstrom("MANY", 25, 26, 15);
  Direction(30, 1.0f, "BIG");
  Direction(40, 1.0f, "MANY");
  struct Case {
    std::vector<float> dirs;
    const char* line;
  };
  const Case cases[] = {
      {{0}, "Wave statistics have not been assigned to wave direction"},
      {{10}, "Wave statistics with name MISSING  does not exist"},
      {{55}, "Wave direction"},             // no such FWD row
      {{30}, "each must be from 0 to 25"},  // 26 Hs classes
      {{40}, "each must be from 0 to 25"},  // 26 Tz classes
      {std::vector<float>(37, 20.0f), "At most 36 wave directions"},
  };
  for (const Case& c : cases) {
    rstest::IssuedMessages().clear();
    EXPECT_EQ(Call(1, c.dirs), -1) << c.line;
    EXPECT_TRUE(Issued(c.line, 2)) << c.line;
    EXPECT_TRUE(Issued("Cannot calculate long term response", 2)) << c.line;
  }
  // A user's spectrum under a generated name is not overwritten.
  {
    Chars<16> type("WAV-SPC-USER");
    Chars<216> text("Mine");
    std::array<int32_t, 2> scl{1, 1};
    std::array<float, 1> par{1};
    int npar = 1, st = 0;
    ZUAFUN("PUT", "L_1_1", type.span(), text.span(), scl, npar, par, st);
    ASSERT_EQ(st, 0);
  }
  rstest::IssuedMessages().clear();
  EXPECT_EQ(Call(2, {20}), -1);
  EXPECT_TRUE(Issued("exists and was not made by a long-term command", 2));
  EXPECT_TRUE(Issued("Cannot perform workability analysis", 2));
  EXPECT_TRUE(ZUEXIS("FUN.NAM", "WAV-SPC-USER", "L_1_1"));
  // The names: direction 10 and above leave three places for the pair.
  EXPECT_EQ(KvLongTermSpectrumName(9, 2500), "L_9_2500");
  EXPECT_EQ(KvLongTermSpectrumName(14, 999), "L_14_999");
  EXPECT_EQ(KvLongTermSpectrumName(14, 1000), "");
}

}  // namespace
}  // namespace korvel
