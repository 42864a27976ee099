// The entry and exit bracket with its routine-number stack, the state's
// defaults and their reset, and the option-name matching.
#include "tests/graphics/plots/plots_fixture.h"

namespace korvel::plotstest {
namespace {

TEST_F(PlotsTest, OptionNamesMatchByTheirLettersFirstExactlyThenIgnoringCase) {
  struct Case {
    std::string_view text;
    int32_t entry;
  };
  const Case cases[] = {{"cen", 5},    {"CE", 0},   {"Last", 2}, {"BOT", 1},
                        {"bottom", 1}, {"NONE", 4}, {"", 0},     {"XYZ", 0}};
  for (const Case& c : cases) EXPECT_EQ(G6OPTN("BOTLASFIRNONCEN", 5, c.text, 3), c.entry) << c.text;
  // Entries shorter than their width end at their first blank; the first
  // match in table order wins.
  EXPECT_EQ(G6OPTN("DAT   DATA  ", 2, "DATA", 6), 1);
  EXPECT_EQ(G6OPTN("BOXDI BOXCO ", 2, "boxco", 6), 2);
  EXPECT_EQ(G6OPTN("BOT", 0, "BOT", 3), 0);
}

}  // namespace
}  // namespace korvel::plotstest

namespace korvel::plotstest {
namespace {

TEST_F(PlotsTest, TheSixthNestedEntryIsAStackErrorAndTheStackKeepsFive) {
  for (int32_t n = 600; n < 605; ++n) G6ENTR(n);
  EXPECT_EQ(Presentation().depth, 5);
  EXPECT_EQ(Presentation().stack, (std::array<int32_t, 5>{600, 601, 602, 603, 604}));
  const int32_t call = Kernel().callCount + 1;
  EXPECT_EXIT(G6ENTR(605), ::testing::ExitedWithCode(1), "");
  const std::vector<std::string> expected = graphicstest::ReportLines(16, 3, call, 604, 0, 5);
  EXPECT_EQ(LastReport(), expected);
  // An exit with nothing on the stack is the same error, with depth 0.
  for (int i = 0; i < 5; ++i) G6EXIT();
  EXPECT_EXIT(G6EXIT(), ::testing::ExitedWithCode(1), "");
  const std::vector<std::string> after = LastReport();
  EXPECT_EQ(after[0], expected[0]);
  EXPECT_EQ(after[5], graphicstest::ReportLines(16, 3, 0, 0, 0, 0)[5]);
}

TEST_F(PlotsTest, KernelCallsInsideARoutineDoNotCountAsCalls) {
  StandardAxes();
  AXIS(1, 1);
  const int32_t before = Kernel().callCount;
  AXALAB();  // runs NICFMT, AXLAB and many kernel routines
  EXPECT_EQ(Kernel().callCount, before + 1);
  EXPECT_EQ(Presentation().depth, 0);
  EXPECT_FALSE(Drawn().lines.empty());
}

TEST_F(PlotsTest, TheFirstCallSetsTheDefaultsAndTheResetBringsThemBack) {
  EXPECT_FALSE(Presentation().initialised);
  float value = 0.0f;
  UNDEF(value);
  EXPECT_EQ(value, 1.0e30f);
  const PresentationState& p = Presentation();
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(p.pmin[static_cast<std::size_t>(k)], 0.15f);
    EXPECT_EQ(p.pmax[static_cast<std::size_t>(k)], 0.85f);
  }
  EXPECT_EQ(p.hatchLines, 1);
  EXPECT_EQ(p.pie.flag, 0);
  EXPECT_EQ(p.axis, 0);
  EXPECT_TRUE(p.standardRotation);

  // Definitions persist from call to call for the whole run ...
  DEFPAG(0.2f, 0.7f, 1);
  AXANOT("CEN", 1);
  UNDEF(value);
  EXPECT_EQ(Presentation().pmin[1], 0.2f);
  EXPECT_EQ(Presentation().annotation[1], 4);
  // ... until the reset registry puts the state back, as a test or a new
  // run of the graphics needs.
  ResetAllState();
  EXPECT_FALSE(Presentation().initialised);
  UNDEF(value);
  EXPECT_EQ(Presentation().pmin[1], 0.15f);
  EXPECT_EQ(Presentation().annotation[1], 0);
}

}  // namespace
}  // namespace korvel::plotstest
