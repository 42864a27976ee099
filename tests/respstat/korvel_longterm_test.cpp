// CREATE and CHANGE LONG-TERM-RESPONSE through the module's menu file in the
// shipped program: one direction, one sea state (Hs 3, Tz 8) and a unit
// heave. The stored responses are checked against the Rayleigh amplitude of
// a Pierson-Moskowitz sea computed here in double precision, independently
// of the program's routines.
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "envfat/funtab.h"
#include "envfat/snlib.h"
#include "envfat/wavestat.h"
#include "qb/src/keylookup.h"
#include "respstat/accessors.h"
#include "respstat/matrices.h"
#include "tests/respstat/longterm_env_fixture.h"
#include "tests/session/opened_model.h"
#include "tests/support/korvel_run.h"

namespace korvel {
namespace {

using sessiontest::KorvelResult;

class KorvelLongTerm : public sessiontest::KorvelRun {
 protected:
  std::string folder_;
  KorvelResult RunRs(const std::string& status, const std::string& commands) {
    return Run(folder_, "M", status, commands + "FILE EXIT\n", "/FORCED-EXIT=ON /MENUFILE=respstat.mnu");
  }
  void Start() {
    const std::filesystem::path menu = std::filesystem::path(KORVEL_PROGRAM).parent_path() / "respstat.mnu";
    folder_ = Folder("lt");
    std::filesystem::copy_file(menu, In(folder_, "respstat.mnu"));
  }
};

struct Row {
  int status = -1;
  std::vector<float> qjf, xdm, par;
};

Row ReadRow(std::string_view name, float dir) {
  Row r;
  std::array<float, 10> q{}, x{}, p{};
  int nq = 0, np = 10;
  GETLTD(name, dir, 0.0f, nq, q, x, np, p, r.status);
  r.qjf.assign(q.begin(), q.begin() + nq);
  r.xdm.assign(x.begin(), x.begin() + nq);
  r.par.assign(p.begin(), p.begin() + np);
  return r;
}

// The significant response and zero-crossing period of a unit transfer
// function in the unit-height Pierson-Moskowitz sea of period TZ, by the
// trapezoidal rule on the 201 frequencies from 0.1 to 1.0 rad/s (the
// defaults of the frequency range).
void UnitHeaveStatistics(double tz, double& rs, double& tr) {
  // The Pierson-Moskowitz sea of peak frequency 4.4610615 / Tz, as the
  // program defines it: 5/16 Hs^2 wp^4 / w^5 exp(-5/4 (wp / w)^4).
  const double pi = 3.14159265358979, wp4 = std::pow(4.4610615 / tz, 4);
  double m0 = 0, m2 = 0, prev0 = 0, prev2 = 0, wprev = 0;
  for (int i = 0; i < 201; ++i) {
    const double w = 0.1 + 0.9 * i / 200.0;
    const double s = 0.3125 * wp4 / std::pow(w, 5) * std::exp(-1.25 * wp4 / std::pow(w, 4));
    if (i > 0) {
      m0 += 0.5 * (w - wprev) * (s + prev0);
      m2 += 0.5 * (w - wprev) * (w * w * s + prev2);
    }
    prev0 = s;
    prev2 = w * w * s;
    wprev = w;
  }
  rs = 4 * std::sqrt(m0);
  tr = 2 * pi * std::sqrt(m0 / m2);
}

TEST_F(KorvelLongTerm, WeibullAndTabulatedResponsesOfOneSeaStateAndTheAllDirectionsRow) {
  Start();
  const std::string tf = "USER-SPECIFIED ZERO-SPEED 0 ( 0 0.01 1 0  0 10 1 0 )\n";
  KorvelResult r = RunRs(
      "NEW", "CREATE RESPONSE-VARIABLE HEAVE 'Unit heave' " + tf + "CREATE RESPONSE-VARIABLE HV2 'Unit heave' " + tf);
  ASSERT_EQ(r.code, 0) << r.out + r.err;
  Environment(In(folder_, "M.MOD"), 1.0f, true);
  r = RunRs("OLD",
            "CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE HEAVE 0\n"
            "CREATE LONG-TERM-RESPONSE NO-WEIBULL-FIT HV2 0\n"
            "CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE HEAVE 0\n"
            "CREATE SPEED-REDUCTION-CURVE SPD 'Curve' ( 2 0.25  4 0.2  6 0.1 )\n"
            "CREATE WORKABILITY-ANALYSIS WORK 'Two levels' ( HEAVE 5  HV2 2 ) 0\n"
            "CREATE LONG-TERM-FATIGUE HEAVE 0 '" +
                std::string(ZuLibraryRowC(0).name.trimmed()) +
                "'\n"
                "PRINT OVERVIEW ALL\n");
  std::string all = r.out + r.err;
  ASSERT_EQ(r.code, 0) << all;
  EXPECT_NE(all.find("Establishing environmental data for  1 wave directions"), std::string::npos) << all;
  EXPECT_NE(all.find("Creating long term response for variable HEAVE"), std::string::npos) << all;
  // The second CREATE of HEAVE is refused and computes nothing.
  EXPECT_NE(all.find("Long term response already exist for HEAVE"), std::string::npos) << all;
  // The overview counts both results and no generated spectrum.
  EXPECT_NE(all.find("Long Term Responses Calculated          =      2"), std::string::npos) << all;
  EXPECT_NE(all.find("Wave Spectra Created                    =      0"), std::string::npos) << all;
  EXPECT_NE(all.find("Workability Analysis Calculated         =      1"), std::string::npos) << all;
  EXPECT_NE(all.find("Creating long term fatigue for variable HEAVE"), std::string::npos) << all;

  double rs = 0, tr = 0;
  UnitHeaveStatistics(8.0, rs, tr);
  const double a = 3.0 * rs / (2 * std::sqrt(2.0));  // Rayleigh scale of the amplitude
  {
    sessiontest::OpenedModel m(In(folder_, "M.MOD"));
    ASSERT_EQ(m.status(), 0);
    // Workability: HEAVE (3 Rs, about 2.8) stays below 5 in the sea state,
    // HV2 does not stay below 2, so neither does the combination.
    for (const auto& [var, want] : {std::pair{"HEAVE", 1.0f}, std::pair{"HV2", 0.0f}, std::pair{"WAA_COMB", 0.0f}}) {
      std::array<float, 10> v{};
      float level = 0;
      int n = 10, st = 0;
      GETWAD("WORK", var, level, n, v, st);
      ASSERT_EQ(st, 0) << var;
      ASSERT_EQ(n, 1) << var;
      EXPECT_EQ(v[0], want) << var << " level " << level;
    }
    // The speed-reduction curve of three points.
    {
      std::array<float, 10> hs{}, fro{};
      Chars<216> text;
      int n = 10, st = 0;
      ACCSPD("GET", "SPD", text.span(), 72, n, hs, fro, st);
      ASSERT_EQ(st, 0);
      EXPECT_EQ(std::vector<float>(fro.begin(), fro.begin() + n), (std::vector<float>{0.25f, 0.2f, 0.1f}));
      EXPECT_EQ(std::string(PaddedTrim(text.view().substr(72, 72))), "Significant wave height");
    }
    // Fatigue: a damage per second in the sea state, and its total.
    EXPECT_TRUE(ZUEXIS("FAC.NAM", "", "HEAVE"));
    // No generated spectrum is left among the user's.
    EXPECT_FALSE(ZUEXIS("FUN.NAM", "", "L_1_1"));
    const Row d = ReadRow("HEAVE", 0.0f), whole = ReadRow("HEAVE", 361.0f);
    ASSERT_EQ(d.status, 0);
    ASSERT_EQ(d.qjf, (std::vector<float>{2, 4, 6, 8}));
    for (int i = 0; i < 4; ++i) {
      const double want = a * std::sqrt(d.qjf[i] * std::log(10.0));
      EXPECT_NEAR(d.xdm[i], want, 1e-4 * want) << "level " << d.qjf[i];
    }
    ASSERT_EQ(d.par.size(), 9u);
    EXPECT_EQ(d.par[0], 1.0f);             // SCALE of a general response
    EXPECT_EQ(d.par[1], 1.0f);             // the direction probability
    EXPECT_NEAR(d.par[3], tr, 1e-4 * tr);  // mean period of the cycles
    EXPECT_NEAR(d.par[4], a, 1e-4 * a);    // Weibull scale
    EXPECT_NEAR(d.par[5], 2.0f, 1e-3f);    // and shape: Rayleigh
    EXPECT_EQ(d.par[8], 1.0f);
    // The probabilities sum to 1: the all-directions row, the same sea.
    ASSERT_EQ(whole.status, 0);
    ASSERT_EQ(whole.par.size(), 8u);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(whole.xdm[i], d.xdm[i], 1e-4 * d.xdm[i]);
    EXPECT_NEAR(whole.par[3], tr, 1e-4 * tr);
    // Without a fit: four levels and four of the five return periods in a
    // fixed layout, the curve read off at the same probabilities.
    const Row n = ReadRow("HV2", 0.0f), nall = ReadRow("HV2", 361.0f);
    ASSERT_EQ(n.status, 0);
    ASSERT_EQ(n.qjf, (std::vector<float>{2, 4, 6, 8, 0, 1, 5, 10, 50, 0}));
    for (int i = 0; i < 4; ++i) {
      const double want = a * std::sqrt(n.qjf[i] * std::log(10.0));
      EXPECT_NEAR(n.xdm[i], want, 2e-3 * want) << "level " << n.qjf[i];
      const double years = n.qjf[5 + i], lq = -std::log(tr / (years * 31536000.0));
      EXPECT_NEAR(n.xdm[5 + i], a * std::sqrt(lq), 2e-3 * a * std::sqrt(lq)) << years << " years";
    }
    EXPECT_EQ(n.xdm[4], 0.0f);
    EXPECT_EQ(n.xdm[9], 0.0f);
    EXPECT_EQ(n.par[4], 0.0f);  // no Weibull scale
    ASSERT_EQ(nall.status, 0);
    EXPECT_NEAR(nall.xdm[1], n.xdm[1], 1e-3 * n.xdm[1]);
  }
  // Half the probability: CHANGE computes again, warns, and writes no row
  // for all directions.
  Environment(In(folder_, "M.MOD"), 0.5f, false);
  r = RunRs("OLD", "CHANGE LONG-TERM-RESPONSE RESPONSE-VARIABLE HEAVE 0\n");
  all = r.out + r.err;
  ASSERT_EQ(r.code, 0) << all;
  EXPECT_NE(all.find("Sum of wave direction probabilities is"), std::string::npos) << all;
  sessiontest::OpenedModel m(In(folder_, "M.MOD"));
  const Row d = ReadRow("HEAVE", 0.0f);
  ASSERT_EQ(d.status, 0);
  EXPECT_EQ(d.par[1], 0.5f);
  std::array<float, 10> q{}, x{}, p{};
  int nq = 0, np = 10, st = 0;
  GETLTD("HEAVE", 361.0f, 0.0f, nq, q, x, np, p, st);
  EXPECT_NE(st, 0);
}

TEST_F(KorvelLongTerm, SlammingThroughTheMenuLeavesNoTemporaryVariables) {
  Start();
  std::string commands;
  for (const char* n : {"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH", "YAW"}) {
    const std::string a = std::string(n) == "HEAVE" ? "0.8" : "0";
    commands += std::string("CREATE RESPONSE-VARIABLE ") + n + " 'Motion' USER-SPECIFIED ZERO-SPEED 0 ( 0 0.01 " + a +
                " 0  0 10 " + a + " 0 )\n";
  }
  commands += "CREATE SPECIFIC-POINT BOW 'Bow' 40 0 -2\n";
  KorvelResult r = RunRs("NEW", commands);
  ASSERT_EQ(r.code, 0) << r.out + r.err;
  Environment(In(folder_, "M.MOD"), 1.0f, true);
  r = RunRs("OLD", "CREATE LONG-TERM-RESPONSE SLAMMING BOW 1 0.01 0\n");
  const std::string all = r.out + r.err;
  ASSERT_EQ(r.code, 0) << all;
  EXPECT_NE(all.find("Creating long term slamming in station BOW"), std::string::npos) << all;
  sessiontest::OpenedModel m(In(folder_, "M.MOD"));
  ASSERT_EQ(m.status(), 0);
  EXPECT_TRUE(ZUEXIS("LTC.NAM", "SLAMMING", "BOW"));
  EXPECT_FALSE(ZUEXIS("TRC.NAM", "", "SLAM__RM"));
  EXPECT_FALSE(ZUEXIS("TRC.NAM", "", "SLAM__RV"));
  EXPECT_FALSE(ZUEXIS("FUN.NAM", "", "L_1_1"));
  const Row d = ReadRow("BOW", 0.0f);
  ASSERT_EQ(d.status, 0);
  EXPECT_EQ(d.par[8], 2.0f);
}

}  // namespace
}  // namespace korvel
