// Drawing states: the checker's answers and reports, and the refusals of the
// session routines in the wrong state.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "drawing/drawing.h"
#include "tests/drawing/module_fixture.h"

namespace korvel::drawingtest {
namespace {

using States = DrawingModuleTest;

TEST_F(States, BeforeInitialisationOnlyTheInitialisedStateIsChecked) {
  EXPECT_EQ(SKWINF(0), -1);
  // The second argument is the value that refuses a call. The state is still false here, so asking
  // with false gives true.
  EXPECT_TRUE(SKWCHK("Initialized", false, false, "X"));
  EXPECT_TRUE(Messages().empty()) << "no report without REPORT";
  Init();
  EXPECT_EQ(SKWINF(0), 0);
  // Reporting is switched on this time, yet nothing is written, because a call that is not refused
  // gives no report.
  EXPECT_FALSE(SKWCHK("Initialized", false, true, "X"));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(States, RefusedCallsReportTheCallerAndTheReasonOfTheCurrentValue) {
  Init();
  struct Case {
    const char* state;
    bool bad;
    const char* caller;
    bool refused;
    std::vector<std::string> lines;
  };
  // The second field is the refusing value, and the text follows the value the state has now.
  // "Drawing" with true passes because no session is open, so it expects no lines. A blank caller
  // drops the colon and the name from the first line, and "drawing dis" shows that case does not
  // matter.
  const std::vector<Case> cases = {
      {"Drawing",
       false,
       "SKBDIS",
       true,
       {"Programming error using Sketra routine: SKBDIS", "SKBDRW has not been called"}},
      {"Drawing", true, "SKBDIS", false, {}},
      {"Initialized",
       true,
       "SKINIT",
       true,
       {"Programming error using Sketra routine: SKINIT", "Sketra has already been initialized"}},
      {"Selected DIS",
       false,
       "SKWPAN",
       true,
       {"Programming error using Sketra routine: SKWPAN", "No display is currently selected"}},
      {"Colour Init", true, " ", true, {"Programming error using Sketra", "The colour table has been initialized"}},
      {"Device Init",
       false,
       "SKXX",
       true,
       {"Programming error using Sketra routine: SKXX", "No display device has been initialized"}},
      {"Selected GRA", true, "SKXX", false, {}},
      {"drawing dis",
       false,
       "SKEDIS",
       true,
       {"Programming error using Sketra routine: SKEDIS", "A display is not being drawn"}},
  };
  for (const Case& c : cases) {
    // The list must be emptied for every row, since exactly one message is expected afterwards.
    Messages().clear();
    EXPECT_EQ(SKWCHK(c.state, c.bad, true, c.caller), c.refused) << c.state;
    if (c.lines.empty()) {
      EXPECT_TRUE(Messages().empty()) << c.state;
    } else {
      ASSERT_EQ(Messages().size(), 1u) << c.state;
      EXPECT_EQ(Messages()[0].lines, c.lines) << c.state;
      EXPECT_EQ(Messages()[0].kind, 2) << c.state;
    }
  }
}

TEST_F(States, AnUnknownOrAmbiguousStateWordIsReportedAndRefuses) {
  Init();
  // "Select" begins both "Selected DIS" and "Selected GRA" and so settles on neither; "Nothing"
  // fits no state.
  for (const char* word : {"Select", "Nothing"}) {
    Messages().clear();
    // Reporting is off in this call, but a wrong state word is reported all the same.
    EXPECT_TRUE(SKWCHK(word, false, false, "X"));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].lines,
              std::vector<std::string>{std::string("Illegal OPTION used in call to SKWCHK: ") + word});
  }
}

TEST_F(States, SessionRoutinesAreRefusedInTheWrongStateAndChangeNothing) {
  int32_t status = 0;
  SKBDRW(status);
  EXPECT_EQ(status, -2);
  EXPECT_EQ(AllLines(), (std::vector<std::string>{"Programming error using Sketra routine: SKBDRW",
                                                  "Sketra has not been initialized"}));
  Init();
  // The exact comparison below relies on Init having emptied the message list, which still held
  // the two lines of the refused SKBDRW.
  SKBDIS("GRAPH", "G", status);
  EXPECT_EQ(AllLines(),
            (std::vector<std::string>{"Programming error using Sketra routine: SKBDIS", "SKBDRW has not been called"}));
  Messages().clear();
  SKEDIS(status);
  EXPECT_EQ(AllLines()[1], "A display is not being drawn");
  Messages().clear();
  SKEDRW(status);
  EXPECT_EQ(AllLines()[1], "SKBDRW has not been called");
  // Asked with true, the check would refuse if a session were open, so false proves that none is.
  EXPECT_FALSE(SKWCHK("Drawing", true, true, "X")) << "no session was opened by the refused calls";
}

TEST_F(States, ASessionOnADeviceWithoutADriverIsRefusedAndNotOpened) {
  Init();  // the start-up device 21 has no driver
  int32_t status = 0;
  SKBDRW(status);
  EXPECT_EQ(status, -2);
  ASSERT_EQ(Messages().size(), 1u);
  // The device number stands in a field of five characters after the blank, hence the four blanks
  // before 21.
  EXPECT_EQ(Messages()[0].lines.at(0), "Sketra error: Cannot begin drawing, graphics device    21 is not available.");
  EXPECT_EQ(Messages()[0].kind, 2);
  // The refused start must not leave the state set, or later calls would take the session as open.
  EXPECT_FALSE(SKWCHK("Drawing", true, false, ""));
}

}  // namespace
}  // namespace korvel::drawingtest
