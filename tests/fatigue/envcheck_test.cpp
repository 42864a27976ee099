// The wave-environment pre-check of a run: the directions, their
// frequencies and their wave statistics, one small environment per case.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "fatigue/engine.h"
#include "fatigue/runcmd.h"
#include "tests/fatigue/fatigue_fixture.h"

namespace korvel::fatiguetest {
namespace {

// One row of the FWD table. The statistics text is the only link to a Statistics row, matched by
// name, so a case can point a direction at a name that was never stored, as GONE does.
struct Direction {
  float degrees;
  float probability;
  const char* statistics;
  int frequencies;
};
struct Statistics {
  const char* name;
  const char* type;
  int cells;
};

class EnvCheckTest : public FatigueTest {
 protected:
  // Stores one direction under the key number in directory 1 and leaves that directory selected. A
  // failing ASSERT here returns from this helper only; the calling test carries on.
  static void AddDirection(int number, const Direction& d) {
    SelectDirectory(1);
    const frametest::Field dir = Id("FWD.DIR"), ang = Id("FWD.ANG"), prb = Id("FWD.PRB"), sta = Id("FWD.STA"),
                           omg = Id("FWD.OMG"), res = Id("FWD.RES");
    // A load set with forward speed keeps two values per frequency.
    const int values = 2 * d.frequencies;
    // Both variable-length fields get the doubled count: 4 frequencies give 8 values each, 5 give
    // 10.
    const std::array<int32_t, 2> lengths{values, values}, fields{omg.fld, res.fld};
    int iarec = JNOADR, st = 0;
    QBNEWV(dir.tab, 2, lengths, fields, iarec, st);
    ASSERT_EQ(st, 0);
    int32_t key = number;
    QBFI1(JPUT, dir.tab, iarec, dir.fld, key);
    // Angles are stored in radians, so 90 degrees goes in as about 1.5708, while the expected
    // messages quote degrees.
    float angle = d.degrees / 57.295776f, probability = d.probability;
    QBFR1(JPUT, ang.tab, iarec, ang.fld, angle);
    QBFR1(JPUT, prb.tab, iarec, prb.fld, probability);
    Chars<8> name(d.statistics);
    int n = 8;
    QBFC1(JPUT, sta.tab, iarec, sta.fld, name.span(), n);
    // Every frequency value is the same 0.5, since the cases vary only how many there are.
    std::vector<float> omega(static_cast<std::size_t>(values), 0.5f);
    n = values;
    QBFRA1(JPUT, omg.tab, iarec, omg.fld, omega, values, n);
  }
  // Stores one set of wave statistics in directory 1, which stays selected afterwards.
  static void AddStatistics(const Statistics& w) {
    SelectDirectory(1);
    const frametest::Field nam = Id("WST.NAM"), typ = Id("WST.TYP"), par = Id("WST.PAR"), tzi = Id("WST.TZI");
    const std::array<int32_t, 1> lengths{1}, fields{par.fld};
    int iarec = JNOADR, st = 0;
    QBNEWV(nam.tab, 1, lengths, fields, iarec, st);
    ASSERT_EQ(st, 0);
    Chars<8> name(w.name);
    int n = 8;
    QBFC1(JPUT, nam.tab, iarec, nam.fld, name.span(), n);
    Chars<72> type(w.type);
    n = 72;
    QBFC1(JPUT, typ.tab, iarec, typ.fld, type.span(), n);
    // With zero cells nothing is appended to the TZI field, which gives the EMPTY case a record
    // that exists but holds no sea states.
    if (w.cells > 0) {
      std::vector<float> tz(static_cast<std::size_t>(w.cells), 7.5f);
      n = w.cells;
      DEDYAR(JAPP, tzi.tab, iarec, tzi.fld, 0, n, tz);
    }
  }
};

struct Case {
  const char* title;
  std::vector<Direction> directions;
  std::vector<Statistics> statistics;
  int status;
  std::vector<std::string> says;  // in this order
  // Left at zero in a refused case, these are not compared at all.
  int nwadir = 0, nseast = 0;
};

TEST_F(EnvCheckTest, RefusalsAndAcceptedEnvironments) {
  const Statistics scatter{"SCAT1", "SCATTER-DIAGRAM", 3};
  // In the last case three of the four directions have a probability, and their statistics hold 3
  // + 2 + 1 = 6 cells, hence 3 and 6. The probabilities add up to 1.25 and are still accepted.
  const std::vector<Case> cases{
      {"no wave directions",
       {},
       {scatter},
       -1,
       {"No frequency wave directions found", "Cannot perform a fatigue analysis"}},
      {"no probabilities",
       {{0, 0, "SCAT1", 4}, {90, 0, "SCAT1", 4}},
       {scatter},
       -1,
       {"Zero probability. Fatigue check not performed for wave direction 0.00",
        "Zero probability. Fatigue check not performed for wave direction 90.00",
        "No wave directions with assigned probability.", "No wave statistics assigned."}},
      {"statistics not assigned",
       {{0, 0.5f, "SCAT1", 4}, {45, 0.5f, "$NONE", 4}},
       {scatter},
       -1,
       {"Wave statistics have not been assigned to wave direction 45.00 Cannot perform a fatigue analysis"}},
      {"statistics that do not exist",
       {{30, 1, "GONE", 4}},
       {scatter},
       -1,
       {"Wave statistics with name GONE does not exist, but is referred from direction 30.00. Cannot perform a "
        "fatigue analysis."}},
      {"statistics of another type",
       {{0, 1, "NORD", 4}},
       {{"NORD", "NORDENSTROM", 3}},
       -1,
       {"Wave statistics with name NORD is referred from direction 0.0 and is type NORDENSTROM but must be SCATTER for "
        "fatigue.",
        "Cannot perform a fatigue analysis."}},
      {"frequencies varying, also on a direction without probability",
       {{0, 1, "SCAT1", 4}, {90, 0, "SCAT1", 5}},
       {scatter},
       -1,
       {"Number of wave frequencies must be the same for all wave directions, but is varying, 5 for direction "
        "90.00 degrees and 4 for previous"}},
      {"statistics without sea states",
       {{0, 1, "EMPTY", 4}},
       {{"EMPTY", "SCATTER-DIAGRAM", 0}},
       -1,
       {"No wave statistics assigned."},
       1,
       0},
      {"a direction without probability is not looked up",
       {{0, 0.5f, "SCAT1", 4}, {90, 0, "GONE", 4}, {180, 0.5f, "ISS", 4}, {270, 0.25f, "ALL", 4}},
       {scatter, {"ISS", "ISSC-SCATTER-DIAGRAM", 2}, {"ALL", "ALL-PARAM-SCATTER", 1}},
       0,
       {},
       3,
       6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // The framework has already run SetUp once, so tearing down first keeps the calls paired and
    // stops records of one case from reaching the next.
    TearDown();
    SetUp();
    int number = 0;
    for (const Direction& d : c.directions) AddDirection(++number, d);
    for (const Statistics& w : c.statistics) AddStatistics(w);
    // The helpers leave directory 1 selected; starting from 2 lets the later check show that
    // KVENVP ends in the caller's directory.
    SelectDirectory(2);
    envfattest::IssuedMessages().clear();
    // No case expects -9, so a status that is never set fails the comparison.
    int status = -9;
    KVENVP(true, status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(frametest::CurrentDirectory(), 2);
    const std::string said = Flat(Issued());
    // Each search starts after the previous match, which enforces the order but allows other text
    // between. A missing text leaves the position alone, so the remaining ones are still looked
    // for.
    std::size_t at = 0;
    for (const std::string& text : c.says) {
      const std::size_t found = said.find(text, at);
      EXPECT_NE(found, std::string::npos) << text << "\nin:\n" << said;
      if (found != std::string::npos) at = found + text.size();
    }
    if (c.says.empty()) {
      EXPECT_EQ(said.find("Cannot"), std::string::npos) << said;
    }
    const FatigueEngineState& s = FatigueState();
    // The EMPTY case is refused too, but its nwadir of 1 brings it in here.
    if (c.status == 0 || c.nwadir > 0) {
      EXPECT_EQ(s.NWADIR, c.nwadir);
      EXPECT_EQ(s.NSEAST, c.nseast);
    }
    // Directions without probability count here as well: the last case has 4 against an NWADIR of
    // 3.
    EXPECT_EQ(s.NFWDIR, static_cast<int>(c.directions.size()) > 0 ? static_cast<int>(c.directions.size()) : 0);
  }
}

// Without the report, a direction's refusal is silent and the closing
// checks are skipped; the arrays hold the directions with probability.
TEST_F(EnvCheckTest, WithoutReportSingleDirectionsFailSilently) {
  AddDirection(1, {0, 0.25f, "SCAT1", 4});
  // No statistics named GONE are added, so this direction causes the -1, yet it still counts in
  // NWADIR and keeps its probability.
  AddDirection(2, {90, 0.75f, "GONE", 4});
  AddStatistics({"SCAT1", "SCATTER", 3});
  envfattest::IssuedMessages().clear();
  int status = 0;
  KVENVP(false, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(Issued(), "");
  const FatigueEngineState& s = FatigueState();
  EXPECT_EQ(s.NWADIR, 2);
  // An ASSERT, so that a short array ends the test before the elements are read.
  ASSERT_GE(s.PDIRPR.size(), 3u);
  EXPECT_EQ(s.PDIRPR[0], 0.25f);
  EXPECT_EQ(s.PDIRPR[1], 0.75f);
  EXPECT_FLOAT_EQ(s.PDIRAN[1], 90.0f / 57.295776f);
}

}  // namespace
}  // namespace korvel::fatiguetest
