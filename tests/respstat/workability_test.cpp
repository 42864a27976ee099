// Workability analyses: a response equal to its level is workable, the
// combination counts only the cells that pass every level and is stored
// for two or more variables only, and the dialog's refusals.
#include "respstat/workability.h"

#include <gtest/gtest.h>

#include <array>
#include <complex>
#include <string>
#include <vector>

#include "envfat/funtab.h"
#include "envfat/wavestat.h"
#include "modeldir/records.h"
#include "respstat/accessors.h"
#include "respstat/longterm_env.h"
#include "respstat/matrices.h"
#include "respstat/shortterm.h"
#include "tests/respstat/respstat_fixture.h"
#include "ui/xs.h"

namespace korvel {
namespace {

class Workability : public rstest::RsTest {
 protected:
  void SetUp() override {
    rstest::RsTest::SetUp();
    NewModel();
    ZuEnsureShape("PDPM1", "WAV-SHA-PM");
    int st = 0;
    // Two sea states of one period: Hs 2 and Hs 4.
    ZuStoreScatter("TWO", "two", 2, std::array<float, 2>{2, 4}, std::array<float, 2>{8, 8},
                   std::array<float, 2>{0.6f, 0.4f}, 1.0f, st);
    Chars<72> text("head");
    Chars<8> sta("TWO");
    float p = 0.0f;  // a zero probability is analysed like any other
    ACCFWD("PUT", 0.0f, text.span(), p, sta.span(), st);
    for (const auto& [n, c] : {std::pair{"A", 1.0f}, std::pair{"B", 3.0f}}) Make(n, c);
    for (const char* k : {"Name", "Descr", "Resp", "Allow", "WavDir"}) XSPUND(k, st);
  }
  static void Make(std::string_view name, float c) {
    Chars<16> t("GENERAL-RESPONSE");
    Chars<216> text("Test");
    int32_t cpx = 1;
    float dep = 0;
    int st = 0;
    ACCTRC("PUT", name, t, text, 72, cpx, dep, st);
    std::vector<float> frq{0.05f, 2.0f}, re{c, c}, im{0, 0};
    int n = 2;
    PUTTRD(name, 0.0f, 0.0f, n, frq, re, im, st);
    ASSERT_EQ(st, 0);
  }
  // The significant response of NAME per unit wave height in the generated
  // spectrum of the environment.
  static float Unit(std::string_view name) {
    std::vector<float> d{0.0f};
    std::array<char, 16> type{};
    std::vector<int> m(2), o(2);
    std::vector<float> w(2);
    float p = 0, tr = 0, r = 0;
    int st = 0;
    SIGRSP(name, 0.0f, 0.0f, 1, d, "L_1_1", "NONE", std::string_view(type.data(), type.size()), w, m, o, 0, p, tr, r,
           st);
    EXPECT_EQ(st, 0);
    return r;
  }
  static std::vector<float> Values(std::string_view analysis, std::string_view var) {
    std::array<float, 10> v{};
    float rms = 0;
    int n = 10, st = 0;
    GETWAD(analysis, var, rms, n, v, st);
    return st == 0 ? std::vector<float>(v.begin(), v.begin() + n) : std::vector<float>{};
  }
  static std::vector<std::string> Variables(std::string_view analysis) {
    std::vector<char> all(80, ' ');
    int n = 10, st = 0;
    GETWRV(analysis, n, all, st);
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) v.emplace_back(PaddedTrim(std::string_view(all.data() + 8 * i, 8)));
    return v;
  }
};

TEST_F(Workability, LevelsCombinationAndTheEqualCase) {
  std::vector<std::string> stats;
  std::vector<float> par3;
  const std::vector<float> dirs{0.0f};
  int st = 0;
  ESTENV(2, 1, dirs, 0.01f, 9.81f, 100.0f, stats, par3, st);
  ASSERT_EQ(st, 0);
  const float ra = Unit("A"), rb = Unit("B");
  ASSERT_GT(ra, 0.0f);
  // A: the Hs 4 cell is exactly at its level (workable), B: only the Hs 2
  // cell passes.
  WORKAN("W1", "one", {"A       "}, {4.0f * ra}, 1, dirs, stats, par3, st);
  ASSERT_EQ(st, 0);
  EXPECT_NEAR(Values("W1", "A")[0], 1.0f, 1e-6f);
  EXPECT_EQ(Variables("W1"), (std::vector<std::string>{"A"}));  // no WAA_COMB for one variable
  WORKAN("W2", "two", {"A       ", "B       "}, {3.0f * ra, 2.0f * rb}, 1, dirs, stats, par3, st);
  ASSERT_EQ(st, 0);
  EXPECT_NEAR(Values("W2", "A")[0], 0.6f, 1e-6f);
  EXPECT_NEAR(Values("W2", "B")[0], 0.6f, 1e-6f);
  EXPECT_NEAR(Values("W2", "WAA_COMB")[0], 0.6f, 1e-6f);
  WORKAN("W3", "two", {"A       ", "B       "}, {4.0f * ra, 2.0f * rb * 0.999f}, 1, dirs, stats, par3, st);
  EXPECT_NEAR(Values("W3", "A")[0], 1.0f, 1e-6f);
  EXPECT_NEAR(Values("W3", "B")[0], 0.0f, 1e-6f);
  EXPECT_NEAR(Values("W3", "WAA_COMB")[0], 0.0f, 1e-6f);
  // A first variable without a transfer function is a failure.
  WORKAN("W4", "none", {"NOSUCH  "}, {1.0f}, 1, dirs, stats, par3, st);
  EXPECT_EQ(st, -1);
  KvDeleteLongTermSpectra();
}

TEST_F(Workability, TheDialogAnalysesAsManyVariablesAsLevels) {
  int st = 0;
  XSPTXT("Name", "WORK", st);
  XSPTXT("Descr", "From the dialog", st);
  std::string resp =
      std::string(Chars<72>("a").view()) + std::string(Chars<72>("B").view()) + std::string(Chars<72>("A").view());
  int nput = 0;
  XSPTVC("Resp", resp, 3, nput, st, 72);
  const std::vector<float> allow{100.0f, 100.0f}, dirs{0.0f};
  XSPRVC("Allow", allow, 2, nput, st);
  XSPRVC("WavDir", dirs, 1, nput, st);
  CREWOR("Cre+Wor+Acc", st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(Variables("WORK"), (std::vector<std::string>{"A", "B", "WAA_COMB"}));
  EXPECT_NEAR(Values("WORK", "WAA_COMB")[0], 1.0f, 1e-6f);
  EXPECT_FALSE(ZUEXIS("FUN.NAM", "", "L_1_1"));
  // Refusals.
  XSPTVC("Resp", std::string(Chars<72>("NOSUCH").view()), 1, nput, st, 72);
  CREWOR("Cre+Wor+Acc", st);
  EXPECT_EQ(st, 1);
  EXPECT_TRUE(Issued("Response variable NOSUCH   does not exist", 2));
  XSPTVC("Resp", resp, 3, nput, st, 72);
  XSPUND("WavDir", st);
  CREWOR("Cre+Wor+Acc", st);
  EXPECT_EQ(st, 1);
  EXPECT_TRUE(Issued("No wave directions selected.", 2));
}

}  // namespace
}  // namespace korvel
