// The wave-direction summary a "PUT" assembly computes (even spacing,
// coverage of -90 to +90 degrees about each main direction, the spreading
// weights of each main direction) and its report.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "fatigue/waveenv.h"
#include "tests/fatigue/waveenv_fixture.h"

namespace korvel::waveenvtest {
namespace {

class WaveEnvSummary : public WaveEnvTest {
 protected:
  // Directions at DEGREES, the first with probability 1; STA(k) the
  // statistics of direction k ("NONE" for those beyond the list).
  const WaveEnvironment& Put(const std::vector<float>& degrees, const std::vector<std::string>& sta) {
    for (size_t k = 0; k < degrees.size(); ++k)
      Direction(degrees[k], k == 0 ? 1.0f : 0.0f, k < sta.size() ? sta[k] : "NONE", {0.2f, 0.5f});
    EXPECT_EQ(Assemble("PUT", RunNamed("R1")), 0) << AllText();
    return WaveEnv();
  }
  static std::vector<int32_t> Coverage(const WaveEnvironment& e, int i) {
    return std::vector<int32_t>(e.COVREC.begin() + 5 * (i - 1), e.COVREC.begin() + 5 * i);
  }
};

TEST_F(WaveEnvSummary, EvenSpacingIncludesTheWrapAroundGap) {
  std::vector<float> twelve, eleven;
  for (int k = 0; k < 12; ++k) twelve.push_back(30.0f * static_cast<float>(k));
  eleven.assign(twelve.begin(), twelve.end() - 1);
  const struct {
    std::vector<float> degrees;
    bool even;
  } cases[] = {{twelve, true}, {eleven, false}, {{0, 180}, true}, {{0, 90}, false}, {{0}, true}};
  for (const auto& c : cases) {
    Model(true);
    Statistics("S1", {{1, 8, 1}});
    EXPECT_EQ(Put(c.degrees, {"S1"}).EVNSPC, c.even) << c.degrees.size() << " directions";
    Close();
  }
}

TEST_F(WaveEnvSummary, AMainDirectionMissingPlus90IsFlaggedAndReported) {
  Model(true);
  Function("COS2", "WAV-SPR-COS", {2});
  Statistics("SC", {{1, 8, 1, "PM1", "COS2"}});
  // Main direction 0 with directions at -90, -45 and +45; +90 missing.
  const WaveEnvironment& e = Put({0, 45, 270, 315}, {"SC"});
  EXPECT_EQ(Coverage(e, 1), (std::vector<int32_t>{1, 1, 0, 2, 1}));
  EXPECT_TRUE(e.COSUSE);
  EXPECT_FALSE(e.SPRUSE);
  EXPECT_EQ(e.NSTADR, 1);
  EXPECT_EQ(e.NCOSDR, 1);
  EXPECT_EQ(e.NFLGDR, 1);
  EXPECT_EQ(e.FLGANG, (std::vector<float>{0, 0, 0, 0}));
  // Directions without statistics: -1 in their whole column.
  for (int j = 1; j <= 4; ++j) EXPECT_EQ(WaveEnv().sumwgt(j, 2), -1.0f);
  const float* col = &e.SUMWGT[0];
  EXPECT_NEAR(col[0] + col[1] + col[2] + col[3], 1.0f, 1e-6f);

  IssuedMessages().clear();
  int status = -1;
  KVWDSU(e.NFWDIR, e.NWADIR, e.NSTADR, e.NCOSDR, e.NFLGDR, e.EVNSPC, status);
  EXPECT_EQ(status, 0);
  const std::string text = AllText();
  for (const char* line : {
           "WARNING Regarding Use of Cosine Wave Spreading Function for Current Run!",
           "Total number of wave directions .............................: 4",
           "Wave directions with assigned probabilities..................: 1",
           "Wave directions with assigned statistics data................: 1",
           "Wave directions with assigned cosine wave spreading functions: 1",
           "- Spacing of the wave directions (0 - 360 deg) is not constant",
           "Apply results with care!",
           "The warning concerns the following 1 directions: 0",
           "Available wave directions do not cover relative direction +90 deg.",  // "* " stripped
           "2 at left(-90) side, 1 at right(+90) side",
           "Wave Energy Spreading Weights:",
           "Main Wave Direction ***",
           "WaveDir 0.0     45.0    270.0   315.0",
       })
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  EXPECT_EQ(text.find("cover relative direction -90 deg."), std::string::npos) << text;
  EXPECT_NE(text.find("\n" + std::string(8 * 4 + 7, '-') + "\n"), std::string::npos) << text;
  // Information only (the recorder counts the stars of a first line
  // "*** Main Wave Direction ***" into its severity).
  for (const envfattest::Issued& m : IssuedMessages())
    if (m.lines.front() != "Main Wave Direction ***") {
      EXPECT_EQ(m.severity, 0) << m.lines.front();
    }
  // The row of direction 45: its weight about main direction 0, then "-"
  // in the columns of the directions without statistics.
  bool row45 = false;
  for (const envfattest::Issued& m : IssuedMessages())
    for (const std::string& l : m.lines)
      if (l.rfind("45", 0) == 0 && l.find("-       -       -") != std::string::npos) row45 = true;
  EXPECT_TRUE(row45) << text;
}

TEST_F(WaveEnvSummary, AMainDirectionCoveredOnBothSidesIsNotFlagged) {
  Model(true);
  Function("COS2", "WAV-SPR-COS", {2});
  Statistics("SC", {{1, 8, 1, "PM1", "COS2"}});
  const WaveEnvironment& e = Put({0, 45, 90, 270, 315}, {"SC"});
  EXPECT_EQ(Coverage(e, 1), (std::vector<int32_t>{0, 1, 1, 2, 2}));
  EXPECT_EQ(e.NFLGDR, 0);
  EXPECT_EQ(e.NCOSDR, 1);
}

TEST_F(WaveEnvSummary, ALaterCosineCellReplacesTheLongCrestedColumn) {
  Model(true);
  Function("COS2", "WAV-SPR-COS", {2});
  Function("USR", "WAV-SPR-USER", {1}, {0}, {1});
  Statistics("SC", {{1, 8, 0.5f, "PM1", "NONE"}, {1, 8, 0.25f, "PM1", "USR"}, {1, 8, 0.25f, "PM1", "COS2"}});
  const WaveEnvironment& e = Put({0, 90, 180, 270}, {"SC"});
  EXPECT_TRUE(e.SPRUSE);
  EXPECT_TRUE(e.COSUSE);
  const std::vector<float> col(e.SUMWGT.begin(), e.SUMWGT.begin() + 4);
  EXPECT_LT(col[0], 1.0f);
  EXPECT_GT(col[1], 0.0f);
  EXPECT_EQ(col[2], 0.0f);
  EXPECT_NEAR(std::accumulate(col.begin(), col.end(), 0.0f), 1.0f, 1e-6f);
  // Coverage on both sides with equal counts: not flagged.
  EXPECT_EQ(e.NFLGDR, 0);
}

}  // namespace
}  // namespace korvel::waveenvtest
