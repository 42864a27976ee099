// The wave environment of a run from the FWD, WST and FUN tables: counts,
// sea-state numbering, combinations and pairs, the ENV record and its
// reading back, the limits and the checks of the wave statistics.
#include "fatigue/waveenv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/fatigue/waveenv_fixture.h"

namespace korvel::waveenvtest {
namespace {

const std::vector<float> kFreqs{0.2f, 0.5f, 0.8f};

// Takes the first n entries as text, so that a comparison stops at the run's count whatever the
// array holds beyond it. v must have at least n entries.
std::vector<std::string> Names(const std::vector<Chars<8>>& v, int n) {
  std::vector<std::string> out;
  for (int k = 0; k < n; ++k) out.push_back(v[static_cast<size_t>(k)].str());
  return out;
}

// Does for plain values what Names does for texts, with the same precondition on n.
template <typename T>
std::vector<T> First(const std::vector<T>& v, int n) {
  return std::vector<T>(v.begin(), v.begin() + n);
}

// The tests open a model before they call ThreeDirections, which only adds functions, statistics
// and directions to it.
class WaveEnvAssembly : public WaveEnvTest {
 protected:
  // Three directions, the last without probability and without
  // statistics; two scatter diagrams, the first of two shapes with a
  // cosine spreading, the second long-crested.
  void ThreeDirections() {
    Function("JS1", "WAV-SHA-JONSWAP", {0.0f, 3.3f, 0.07f, 0.09f});
    Function("COS2", "WAV-SPR-COS", {2.0f});
    Statistics("S1", {{2, 8.0f, 0.5f, "PM1", "COS2"}, {3, 8.004f, 0.3f, "PM1", "COS2"}, {4, 10, 0.2f, "JS1", "COS2"}});
    // These cells name no spectrum and no spreading function. The expected environment counts them
    // under PM1 and NONE.
    Statistics("S2", {{1, 8.0f, 0.6f}, {5, 12, 0.4f}});
    Direction(0, 0.6f, "S1", kFreqs);
    Direction(90, 0.4f, "S2", kFreqs);
    // A zero probability keeps this direction in NFWDIR but out of NWADIR, and its missing
    // statistics are then no error. With a probability above zero, NONE fails the assembly.
    Direction(180, 0.0f, "NONE", kFreqs);
  }
};

// The expected values follow from ThreeDirections by hand: three cells of S1 and two of S2 make
// five sea states, numbered direction by direction in the order of the cells.
TEST_F(WaveEnvAssembly, ThreeDirectionsGiveTheHandCountedEnvironment) {
  Model(true);
  ThreeDirections();
  ASSERT_EQ(Assemble("PUT", RunNamed("R1")), 0) << AllText();
  const WaveEnvironment& e = WaveEnv();
  EXPECT_EQ(e.NFWDIR, 3);
  EXPECT_EQ(e.NWADIR, 2);
  EXPECT_EQ(e.NWFREQ, 3);
  EXPECT_EQ(e.NSPGRD, 201);
  EXPECT_EQ(e.NSEAST, 5);
  EXPECT_EQ(e.NSSTAB, 5);
  EXPECT_EQ(e.NSPRPR, 2);  // COS2 at 0 degrees, NONE at 90
  EXPECT_EQ(e.NSPCMB, 3);  // PM1 at 8 (8.004 within 0.1 per cent), JS1 at 10, PM1 at 12
  EXPECT_EQ(e.MXSCAT, 3);
  EXPECT_FALSE(e.SAMSTA);
  // Numbers count from 1. The first cell of S2 has period 8 and gets combination 1 again, so
  // combinations are shared between diagrams, not only within one.
  EXPECT_EQ(First(e.KTZ, 5), (std::vector<int32_t>{1, 1, 2, 1, 3}));
  EXPECT_EQ(First(e.KDI, 5), (std::vector<int32_t>{1, 1, 1, 2, 2}));
  EXPECT_EQ(First(e.KMW, 5), (std::vector<int32_t>{1, 1, 1, 2, 2}));
  EXPECT_EQ(First(e.HSS, 5), (std::vector<float>{2, 3, 4, 1, 5}));
  // Each sea state has the direction's probability times the cell's: 0.30, 0.18, 0.12, 0.24 and
  // 0.16, together 1. The products are formed in float so that the exact comparison holds.
  const std::vector<float> prs{0.6f * 0.5f, 0.6f * 0.3f, 0.6f * 0.2f, 0.4f * 0.6f, 0.4f * 0.4f};
  EXPECT_EQ(First(e.PRS, 5), prs);
  EXPECT_EQ(e.PRD, (std::vector<float>{0.6f, 0.4f, 0.0f}));
  // DIRPOS leads from a direction to its place among those with probability, with 0 for none, and
  // PDIRIX leads back. The two must stay inverse to each other.
  EXPECT_EQ(e.DIRPOS, (std::vector<int32_t>{1, 2, 0}));
  EXPECT_EQ(e.PDIRIX, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(Names(e.WDS, 3), (std::vector<std::string>{"S1", "S2", "NONE"}));
  EXPECT_EQ(Names(e.SPC, 3), (std::vector<std::string>{"PM1", "JS1", "PM1"}));
  // A combination keeps the period and height of the cell that first made it: 8.0 and 2 for the
  // first one, although cells of 8.004 and of heights 3 and 1 join it later.
  EXPECT_EQ(First(e.TZC, 3), (std::vector<float>{8.0f, 10.0f, 12.0f}));
  EXPECT_EQ(First(e.HSC, 3), (std::vector<float>{2.0f, 4.0f, 5.0f}));
  EXPECT_EQ(Names(e.SPR, 2), (std::vector<std::string>{"COS2", "NONE"}));
  EXPECT_FLOAT_EQ(e.ANG[1], 90 * kRad);
  EXPECT_EQ(e.OMGRID.front(), 0.2f);
  EXPECT_EQ(e.OMGRID.back(), 0.8f);
  EXPECT_FLOAT_EQ(e.OMGRID[100], 0.5f);
  // A zero stands in front, so frequency i is found at index i. The others are the float values
  // widened to double, which is why the literals are floats too.
  EXPECT_EQ(e.OMEGAD, (std::vector<double>{0.0, 0.2f, 0.5f, 0.8f}));
  EXPECT_EQ(e.DIRRES, (std::vector<int32_t>{1, 2, 3, 1, 2, 3, 1, 2, 3}));
  EXPECT_TRUE(IssuedMessages().empty()) << AllText();

  // The ENV record as other readers of the model file see it.
  ASSERT_EQ(EnvRows(), 1);
  int nam = 0, nsz = 0, ktz = 0, wds = 0, prsField = 0;
  const int tab = Tab("ENV.NAM", nam);
  Tab("ENV.NSZ", nsz);
  Tab("ENV.KTZ", ktz);
  Tab("ENV.WDS", wds);
  Tab("ENV.PRS", prsField);
  // iarec starts as JNOADR and must have changed after the search, which tells a found record from
  // none. The run name is right-justified in its eight characters.
  int pos = 0, iarec = JNOADR;
  QBKCH1(tab, nam, Chars<8>("      R1"), pos, iarec);
  ASSERT_NE(iarec, JNOADR);
  std::array<int32_t, 9> counts{};
  int n = 0;
  QBFIA1(JGET, tab, iarec, nsz, counts, 9, n);
  // The order of the counts is part of the record: NFWDIR, NWADIR, NWFREQ, NSPGRD, NSEAST, NSSTAB,
  // NSPRPR, NSPCMB, MXSCAT.
  EXPECT_EQ(counts, (std::array<int32_t, 9>{3, 2, 3, 201, 5, 5, 2, 3, 3}));
  // The buffer has room for eight values but five are stored. n must come back as 5, and the last
  // three elements keep their zeros.
  std::array<int32_t, 8> k{};
  QBFIA1(JGET, tab, iarec, ktz, k, 8, n);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(k, (std::array<int32_t, 8>{1, 1, 2, 1, 3}));
  std::array<float, 8> p{};
  QBFRA1(JGET, tab, iarec, prsField, p, 8, n);
  EXPECT_EQ(std::vector<float>(p.begin(), p.begin() + 5), prs);
  // Three names of eight characters each fill the 24 characters without separators, padded with
  // blanks.
  std::string names(24, ' ');
  int nch = 8;
  QBFCA1(JGET, tab, iarec, wds, std::span<char>(names), 3, n, nch, 8);
  EXPECT_EQ(names, "S1      S2      NONE    ");
}

TEST_F(WaveEnvAssembly, GetAfterReopeningGivesTheArraysPutStored) {
  Model(true);
  ThreeDirections();
  Run("R1");
  ASSERT_EQ(Assemble("PUT", RunNamed("R1")), 0) << AllText();
  // This has to be a copy: WaveEnv gives a reference to the shared state, which the reset below
  // clears before GET fills it again.
  const WaveEnvironment put = WaveEnv();
  Close();
  ResetWaveEnvState();

  Model(false);
  // The caller's directory is current again afterwards.
  SelectDirectory(2);
  ASSERT_EQ(Assemble("GET", RunNamed("R1")), 0) << AllText();
  int unit = 0, current = 0;
  QBCURD(unit, current);
  EXPECT_EQ(current, 2);
  const WaveEnvironment& e = WaveEnv();
  EXPECT_EQ(e.NFWDIR, put.NFWDIR);
  EXPECT_EQ(e.NWADIR, put.NWADIR);
  EXPECT_EQ(e.NWFREQ, put.NWFREQ);
  EXPECT_EQ(e.NSPGRD, put.NSPGRD);
  EXPECT_EQ(e.NSEAST, put.NSEAST);
  EXPECT_EQ(e.NSSTAB, put.NSSTAB);
  EXPECT_EQ(e.NSPRPR, put.NSPRPR);
  EXPECT_EQ(e.NSPCMB, put.NSPCMB);
  EXPECT_EQ(e.MXSCAT, put.MXSCAT);
  EXPECT_EQ(e.SAMSTA, put.SAMSTA);
  EXPECT_EQ(e.PRD, put.PRD);
  EXPECT_EQ(e.DIRRAD, put.DIRRAD);
  EXPECT_EQ(e.DIRPOS, put.DIRPOS);
  EXPECT_EQ(e.PDIRIX, put.PDIRIX);
  EXPECT_EQ(e.PDIRPR, put.PDIRPR);
  EXPECT_EQ(e.PDIRAN, put.PDIRAN);
  EXPECT_EQ(e.DIRRES, put.DIRRES);
  EXPECT_EQ(Names(e.WDS, 3), Names(put.WDS, 3));
  // Texts and values by pair or combination are compared up to their counts, two pairs and three
  // combinations. The sea-state arrays further down are compared whole.
  EXPECT_EQ(First(e.ANG, 2), First(put.ANG, 2));
  EXPECT_EQ(Names(e.SPR, 2), Names(put.SPR, 2));
  EXPECT_EQ(Names(e.SPC, 3), Names(put.SPC, 3));
  EXPECT_EQ(First(e.TZC, 3), First(put.TZC, 3));
  EXPECT_EQ(First(e.HSC, 3), First(put.HSC, 3));
  EXPECT_EQ(e.KTZ, put.KTZ);
  EXPECT_EQ(e.KDI, put.KDI);
  EXPECT_EQ(e.KMW, put.KMW);
  EXPECT_EQ(e.HSS, put.HSS);
  EXPECT_EQ(e.PRS, put.PRS);
  EXPECT_EQ(e.OMGRID, put.OMGRID);
  EXPECT_EQ(e.OMEGAD, put.OMEGAD);
  EXPECT_EQ(e.SPORDN, put.SPORDN);
  EXPECT_EQ(e.SPLEXP, put.SPLEXP);
  EXPECT_EQ(e.SPACOF, put.SPACOF);
  EXPECT_EQ(e.GAMCOM, put.GAMCOM);
  EXPECT_EQ(e.GAMFRQ, put.GAMFRQ);
  EXPECT_EQ(e.SPRWGT, put.SPRWGT);
}

TEST_F(WaveEnvAssembly, PutForAReusedRunNameReplacesItsEnvRecord) {
  Model(true);
  ThreeDirections();
  Run("R1");
  ASSERT_EQ(Assemble("PUT", RunNamed("R1")), 0);
  ASSERT_EQ(Assemble("PUT", RunNamed("OTHER")), 0);
  // The fourth direction makes the second PUT for R1 differ from the first. Were the old record of
  // three directions still the one found, GET would refuse it as not fitting the model.
  Direction(270, 0.0f, "NONE", kFreqs);
  ASSERT_EQ(Assemble("PUT", RunNamed("R1")), 0);
  // One record each for R1 and OTHER: the second PUT neither adds a third nor touches the one of
  // the other run.
  EXPECT_EQ(EnvRows(), 2);
  ResetWaveEnvState();
  ASSERT_EQ(Assemble("GET", RunNamed("R1")), 0) << AllText();
  EXPECT_EQ(WaveEnv().NFWDIR, 4);
}

TEST_F(WaveEnvAssembly, AnEnvRecordThatCannotBeCreatedFailsThePut) {
  // Without the ENV table the assembly itself can succeed and only the storing fails, so the
  // status reports an error while the arrays are filled.
  Model(true, /*withEnv=*/false);
  ThreeDirections();
  int status = 0;
  KVGENV("PUT", false, RunNamed("R1"), status);
  EXPECT_NE(status, 0);
  EXPECT_TRUE(Said("KVGENV: QB database error in creating new record for environmental data. Directory 1", 2))
      << AllText();
  // The environment in memory is complete all the same.
  EXPECT_EQ(WaveEnv().NSEAST, 5);
}

TEST_F(WaveEnvAssembly, GetWithoutStoredEnvironmentBuildsFromTheTables) {
  Model(true);
  ThreeDirections();
  Run("R2");
  // NORUN has no run record at all, while R2 has one but no stored environment. Both must lead to
  // the tables.
  for (const char* run : {"NORUN", "R2"}) {
    // Without the reset, the environment left by the first run name could satisfy the checks for
    // the second.
    ResetWaveEnvState();
    EXPECT_EQ(Assemble("GET", RunNamed(run)), 0) << run << AllText();
    EXPECT_EQ(WaveEnv().NSEAST, 5) << run;
    EXPECT_EQ(WaveEnv().NSPCMB, 3) << run;
  }
  // Building from the tables under GET stores nothing. Only PUT writes an ENV record.
  EXPECT_EQ(EnvRows(), 0);
}

TEST_F(WaveEnvAssembly, AStoredEnvironmentThatNoLongerFitsTheModelIsRefused) {
  Model(true);
  ThreeDirections();
  Run("R1");
  ASSERT_EQ(Assemble("PUT", RunNamed("R1")), 0);
  // The record holds three directions and the model now has four. The zero probability leaves the
  // probability sum as it was, so the count alone makes the difference.
  Direction(270, 0.0f, "NONE", kFreqs);
  EXPECT_EQ(Assemble("GET", RunNamed("R1")), -1);
  EXPECT_TRUE(Said("The stored wave environment of run R1", 2)) << AllText();
}

TEST_F(WaveEnvAssembly, WaveStatisticsErrorsAreReportedOnlyWhenAsked) {
  struct Case {
    const char* sta;
    const char* type;
    const char* text;
  };
  const Case cases[] = {
      {"NONE", "SCATTER", "Wave statistics have not been assigned to wave direction 90"},
      {"MISSING", "SCATTER",
       "Wave statistics with name MISSING does not exist, but is referred from direction 90.. Cannot"},
      {"NORD", "NORDENSTROM", "but must be SCATTER for fatigue."},
  };
  for (const Case& c : cases) {
    for (bool report : {true, false}) {
      Model(true);
      Statistics("NORD", {{1, 8, 1}}, c.type);
      Statistics("S1", {{1, 8, 1}});
      Direction(0, 0.5f, "S1", kFreqs);
      // The direction needs a probability above zero, since the statistics of one without
      // probability are not demanded.
      Direction(90, 0.5f, c.sta, kFreqs);
      // Messages from setting up the model must go first, or the check for silence below would
      // count them.
      IssuedMessages().clear();
      // The status is -1 with and without reporting. The flag decides only whether the message is
      // issued.
      EXPECT_EQ(Assemble("NON", {}, report), -1) << c.sta;
      EXPECT_EQ(Said(c.text, 2), report) << c.sta << "\n" << AllText();
      if (!report) {
        EXPECT_TRUE(IssuedMessages().empty()) << AllText();
      }
      Close();
    }
  }
}

TEST_F(WaveEnvAssembly, ProbabilitySumIsCheckedOnlyByPut) {
  struct Case {
    const char* mode;
    float first;
    int status;
    const char* text;  // nullptr: no message
    int severity;
  };
  // The sums are 0.9995, accepted silently; 0.998, which warns but still gives status 0; and
  // 0.0005, which counts as zero and fails. NON accepts that last sum without a word.
  const Case cases[] = {
      {"PUT", 0.4995f, 0, nullptr, 0},
      {"PUT", 0.498f, 0, "Sum of wave direction probabilities is 0.998", 1},
      {"PUT", 0.0f, -1, "Sum of wave direction probabilities is zero. Cannot perform a fatigue analysis.", 2},
      {"NON", 0.0f, 0, nullptr, 0},
  };
  for (const Case& c : cases) {
    Model(true);
    Statistics("S1", {{1, 8, 1}});
    Direction(0, c.first, "S1", kFreqs);
    // With both probabilities at zero there would be no direction left to assemble. The 0.0005
    // keeps one active while the sum still counts as zero.
    Direction(90, c.first == 0.0f ? 0.0005f : 0.5f, "S1", kFreqs);
    IssuedMessages().clear();
    EXPECT_EQ(Assemble(c.mode, RunNamed("R")), c.status) << c.first;
    if (c.text == nullptr) {
      EXPECT_TRUE(IssuedMessages().empty()) << c.first << "\n" << AllText();
    } else {
      EXPECT_TRUE(Said(c.text, c.severity)) << c.first << "\n" << AllText();
    }
    Close();
  }
}

// Periods 10.000 and 10.005 share a combination, 10.0 and 10.02 do not;
// one spreading function on directions 0.005 degrees apart forms one pair,
// on directions 1 degree apart two.
TEST_F(WaveEnvAssembly, CombinationsAndPairsMatchWithinTheirTolerances) {
  struct Case {
    float t2, dir2;
    int combinations, pairs;
  };
  // 10.005 is 0.05 per cent from 10 and 10.02 is 0.2 per cent, on either side of the 0.1 per cent
  // limit. Periods affect only combinations and directions only pairs, so one case can test both.
  const Case cases[] = {{10.005f, 0.005f, 1, 1}, {10.02f, 1.0f, 2, 2}};
  for (const Case& c : cases) {
    Model(true);
    Statistics("S1", {{1, 10.0f, 1, "PM1", "SPR"}});
    Statistics("S2", {{1, c.t2, 1, "PM1", "SPR"}});
    Direction(0, 0.5f, "S1", kFreqs);
    Direction(c.dir2, 0.5f, "S2", kFreqs);
    EXPECT_EQ(Assemble("NON"), 0);
    EXPECT_EQ(WaveEnv().NSPCMB, c.combinations) << c.t2;
    EXPECT_EQ(WaveEnv().NSPRPR, c.pairs) << c.dir2;
    Close();
  }
}

TEST_F(WaveEnvAssembly, PairAndSeaStateLimitsAcceptTheLimitAndRefuseOneMore) {
  // Pairs: one direction whose cells name N different spreading functions.
  for (int n : {72, 73}) {
    Model(true);
    std::vector<Cell> cells;
    // The cells share one period and spectrum, so only the number of pairs grows. The spreading
    // functions are told apart by name and need not be defined for the count.
    for (int k = 1; k <= n; ++k) cells.push_back({1, 8, 1.0f / static_cast<float>(n), "PM1", "SP" + std::to_string(k)});
    Statistics("S1", cells);
    Direction(0, 1, "S1", kFreqs);
    IssuedMessages().clear();
    EXPECT_EQ(Assemble("NON"), n == 72 ? 0 : -1) << n;
    EXPECT_EQ(Said("of different pairs must be less than 72. Cannot perform a fatigue analysis.", 2), n == 73)
        << AllText();
    Close();
  }
  // Sea states: 12 directions of 625 cells, and a 13th of one more.
  for (int ndir : {12, 13}) {
    Model(true);
    // 625 cells of 0.0016 add up to 1, and 12 directions of them give exactly 7500 sea states. The
    // single cell of S1 makes it 7501.
    Statistics("S625", std::vector<Cell>(625, Cell{1, 8, 0.0016f}));
    Statistics("S1", {{1, 8, 1}});
    // With 12 directions the probabilities reach only 12/13. That does not matter here, as NON
    // does not check their sum.
    for (int d = 0; d < 12; ++d) Direction(30.0f * static_cast<float>(d), 1.0f / 13, "S625", kFreqs);
    if (ndir == 13) Direction(5, 1.0f / 13, "S1", kFreqs);
    IssuedMessages().clear();
    EXPECT_EQ(Assemble("NON"), ndir == 12 ? 0 : -1);
    if (ndir == 12) {
      EXPECT_EQ(WaveEnv().NSEAST, 7500);
    }
    // The 576 in the message agrees with 7500 sea states divided over 13 directions, 576.9, cut to
    // a whole number.
    EXPECT_EQ(Said("Number must be less than 7500, or about 576", 2), ndir == 13) << AllText();
    Close();
  }
}

TEST_F(WaveEnvAssembly, FrequencyListsMustAgreeAndEqualFrequenciesWarnOnce) {
  Model(true);
  Statistics("S1", {{1, 8, 1}});
  Direction(0, 1, "S1", kFreqs);
  // The direction has no probability, yet its four frequencies against three fail the assembly:
  // the lists must agree over all directions.
  Direction(90, 0, "S1", {0.2f, 0.5f, 0.8f, 1.1f});
  EXPECT_EQ(Assemble("NON"), -1);
  EXPECT_TRUE(Said("but is varying, 4 for direction", 2)) << AllText();
  Close();

  Model(true);
  Statistics("S1", {{1, 8, 1}});
  Direction(0, 1, "S1", {0.2f, 0.5f, 0.5f});
  IssuedMessages().clear();
  // EQLFRQ must be set by both calls, while the warning is issued by the first one only.
  for (int call = 0; call < 2; ++call) {
    EXPECT_EQ(Assemble("NON"), 0);
    EXPECT_TRUE(WaveEnv().EQLFRQ);
  }
  int warnings = 0;
  for (const envfattest::Issued& m : IssuedMessages())
    warnings += m.lines == std::vector<std::string>{"WARNING ***"};  // stars stripped
  EXPECT_EQ(warnings, 1) << AllText();
  EXPECT_TRUE(Said("Two or more wave frequencies are of are equal magnitude.")) << AllText();
  EXPECT_TRUE(Said("Number of frequencies = 3:")) << AllText();
  EXPECT_TRUE(Said("Equal frequencies:      0.500000")) << AllText();
}

TEST_F(WaveEnvAssembly, BuiltInScatterDiagramsAreScaledToTheModelLength) {
  Model(true);
  HBCHRC("UNIT LEN FACTOR", 1000.0f);
  Statistics("YTX-NA", {{2, 8, 1}});
  // Both diagrams have the same cell and differ only in name, so the name decides about the
  // scaling: 2 becomes 2000 for the built-in one and stays 2 for the other.
  Statistics("MINE", {{2, 8, 1}});
  Direction(0, 0.5f, "YTX-NA", kFreqs);
  Direction(90, 0.5f, "MINE", kFreqs);
  ASSERT_EQ(Assemble("NON"), 0);
  EXPECT_EQ(First(WaveEnv().HSS, 2), (std::vector<float>{2000, 2}));
}

// The session allows 120 wave frequencies; a model of 120 opens and its
// environment builds with gamma tables for every frequency.
TEST_F(WaveEnvAssembly, AModelOf120FrequenciesOpensAndItsEnvironmentBuilds) {
  Model(true);
  Statistics("S1", {{2, 8, 0.5f}, {3, 10, 0.5f}});
  std::vector<float> freqs;
  for (int k = 1; k <= 120; ++k) freqs.push_back(0.05f * static_cast<float>(k));
  Direction(0, 1, "S1", freqs);
  // Closing and opening again is part of the test, since the frequency limit must also admit the
  // model when an existing file is read.
  Close();

  Model(false);
  ASSERT_EQ(Assemble("NON"), 0) << AllText();
  WaveEnvironment& e = WaveEnv();
  ASSERT_EQ(e.NWFREQ, 120);
  ASSERT_EQ(e.NSPCMB, 2);
  // gamfrq counts from 1 in all its indices and GAMINC from 0, hence k - 1 there and the row m + 1
  // beside m.
  for (int k = 1; k <= 2; ++k) {
    for (int i = 1; i <= 120; ++i)
      for (int j = 1; j <= 7; ++j) ASSERT_TRUE(std::isfinite(e.gamfrq(j, i, k))) << j << " " << i;
    // The incomplete values at the highest frequency are the first rows of
    // the per-frequency table there: (L - 1 - m)/N = L/N - (m + 1)/N.
    for (int m = 0; m <= 4; ++m)
      EXPECT_DOUBLE_EQ(e.GAMINC[static_cast<size_t>(k - 1)][static_cast<size_t>(m)][0], e.gamfrq(m + 1, 120, k));
  }
}

TEST_F(WaveEnvAssembly, ARunOfMoreFrequenciesThanItCanHoldIsRefused) {
  Model(true);
  Statistics("S1", {{1, 8, 1}});
  std::vector<float> freqs;
  // One more than the 120 that still build. The direction can be stored in the model; the refusal
  // comes from the assembly.
  for (int k = 1; k <= 121; ++k) freqs.push_back(0.05f * static_cast<float>(k));
  Direction(0, 1, "S1", freqs);
  EXPECT_EQ(Assemble("NON"), -1);
  EXPECT_TRUE(Said("Number of wave frequencies 121", 2)) << AllText();
}

TEST_F(WaveEnvAssembly, NoWaveDirectionsIsNoWaveData) {
  Model(true);
  EXPECT_EQ(Assemble("NON"), -1);
  EXPECT_TRUE(Said("KVGENV: No wave data found.", 2)) << AllText();
}

TEST_F(WaveEnvAssembly, AFailedPrecheckEndsTheAssemblyWithItsStatus) {
  Model(true);
  ThreeDirections();
  WaveEnvRun run = RunNamed("R1");
  // The two values show which flag the precheck was given: the expected 2 means false. The status
  // must come back as it is, not turned into -1, and no record may be written.
  run.precheck = [](bool report, int& status) { status = report ? 7 : 2; };
  EXPECT_EQ(Assemble("PUT", run), 2);
  EXPECT_EQ(EnvRows(), 0);
}

}  // namespace
}  // namespace korvel::waveenvtest
