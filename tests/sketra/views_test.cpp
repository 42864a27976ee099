// Windows and viewports of displays, the window store and the fitting of a
// window to its viewport's aspect.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sketra/src/module.h"
#include "sketra/src/sketra.h"
#include "tests/sketra/sketra_fixture.h"

namespace korvel::sketratest {
namespace {

// Drives the window and viewport routines on one 2D display, "Plane", which SetUp defines anew for
// each test and which the tests read back as DisplayOf(2, 1). A call is judged by its status or
// return value, by what the display then holds, and by the message lines it leaves. SetUp empties
// the messages last, so that index 0 is the first line a test itself causes. Tests that need a
// selected display write the selection straight into the shared State().
class Views : public SketraTest {
 protected:
  void SetUp() override {
    SketraTest::SetUp();
    Init();
    int32_t status = 0;
    SKNDIS("2D", "Plane", status);
    Messages().clear();
  }
};

TEST_F(Views, AWindowIsWidenedToTheAspectOfItsViewport) {
  struct Case {
    std::array<float, 4> vpt;
    std::array<float, 6> window, fitted;
  };
  // The depth range grows by the same factor as the widened side, about its own middle: doubling
  // the height takes depth 0..1 to -0.5..1.5, while the third case widens nothing and keeps 0..1.
  const std::vector<Case> cases = {
      // 2 wide and 1 high in a square viewport becomes 2 high.
      {{0, 1, 0, 1}, {0, 2, 0, 1, 0, 1}, {0, 2, -0.5f, 1.5f, -0.5f, 1.5f}},
      // 1 wide and 2 high in a square viewport becomes 2 wide.
      {{0, 1, 0, 1}, {0, 1, 0, 2, 0, 1}, {-0.5f, 1.5f, 0, 2, -0.5f, 1.5f}},
      // Already of the viewport's aspect: unchanged.
      {{0, 0.5f, 0, 1}, {0, 1, 0, 2, 0, 1}, {0, 1, 0, 2, 0, 1}},
  };
  for (const Case& c : cases) {
    // SKWSWI fits the window in place, so it works on a copy of the case's window.
    std::array<float, 6> w = c.window;
    EXPECT_TRUE(SKWSWI(c.vpt, w));
    for (std::size_t i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(w[i], c.fitted[i]) << i;
  }
  // Bottom and top are both 0.5, so there is no height to take an aspect from.
  std::array<float, 6> flat{0, 1, 0.5f, 0.5f, 0, 1};
  EXPECT_FALSE(SKWSWI(std::array<float, 4>{0, 1, 0, 1}, flat));
  EXPECT_EQ(AllLines().at(0), "SKWSWI called with illegal window or viewport");
  EXPECT_EQ(flat[2], 0.5f) << "left as it was";
}

TEST_F(Views, WindowsAreOrderedAndWindowsWithoutExtentRefused) {
  int32_t status = 0;
  // The x and z limits come in reversed; they are stored as 2..4 and -1..1, which gives the centre
  // (3, 2, 0).
  SKSWIN("2D", "Plane", std::array<float, 6>{4, 2, 1, 3, 1, -1}, status);
  EXPECT_EQ(status, 0);
  const sketra::Display& d = sketra::DisplayOf(2, 1);
  EXPECT_EQ(d.world, (std::array<float, 6>{2, 4, 1, 3, -1, 1}));
  EXPECT_EQ(d.temp, d.world);
  EXPECT_EQ(d.centre, (std::array<float, 3>{3, 2, 0}));
  SKSWIN("2D", "Plane", std::array<float, 6>{0, 1, 2, 2, 0, 1}, status);
  EXPECT_EQ(status, 5);
  EXPECT_EQ(d.world, (std::array<float, 6>{2, 4, 1, 3, -1, 1})) << "the refused window is not stored";
  status = 0;
  SKSWIN("2D", "None", std::array<float, 6>{0, 1, 0, 1, 0, 1}, status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(AllLines().back(), "Please call SKNDIS before SKSWIN.");
  // Type 2 with ID 1 is "Plane" itself: the same call that is accepted above is refused with
  // status 3 while its display is selected.
  sketra::State().selectedType = 2;
  sketra::State().selectedId = 1;
  Messages().clear();
  SKSWIN("2D", "Plane", std::array<float, 6>{0, 1, 0, 1, 0, 1}, status);
  EXPECT_EQ(status, 3);
  // The message is wrapped, so its first two lines are joined with a space and the comparison ends
  // where the second line does.
  EXPECT_EQ(AllLines().at(0) + " " + AllLines().at(1),
            "Illegal attempt to change the window of 2D display with ID 1. The window cannot be changed while the");
}

TEST_F(Views, ViewportsNeedWidthAndHeight) {
  struct Case {
    std::array<float, 4> vpt;
    int32_t status;
  };
  // Unlike a window, a viewport with reversed limits is refused, not put in order.
  const std::vector<Case> cases = {
      {{0.1f, 0.9f, 0.2f, 0.8f}, 0},
      {{0.5f, 0.5f, 0, 1}, 5},
      {{0, 1, 0.3f, 0.3f}, 5},
      {{1, 0, 0, 1}, 5},
      {{-1, 2, 0, 1}, 0},  // no range check against the device area
  };
  for (const Case& c : cases) {
    int32_t status = 0;
    SKSVPT("2D", "Plane", c.vpt, status);
    EXPECT_EQ(status, c.status);
    if (c.status == 0) {
      EXPECT_EQ(sketra::DisplayOf(2, 1).viewport, c.vpt);
    }
  }
  EXPECT_EQ(sketra::DisplayOf(2, 1).viewport, (std::array<float, 4>{-1, 2, 0, 1}));
}

TEST_F(Views, TheWindowStoreOfTheSelectedDisplay) {
  // Reversed in all three directions; the frame read back below is ordered to 0..1.
  std::array<float, 6> w{1, 0, 1, 0, 1, 0};
  SKWIND("PUTframe", w);
  EXPECT_EQ(AllLines().at(1), "No display is currently selected");
  sketra::State().selectedType = 2;
  sketra::State().selectedId = 1;
  // The action may be shortened: PUTf and GETt reach the same windows as PUTframe and PUTtemp.
  SKWIND("PUTf", w);
  std::array<float, 6> back{};
  SKWIND("GETframe", back);
  EXPECT_EQ(back, (std::array<float, 6>{0, 1, 0, 1, 0, 1}));
  std::array<float, 6> temp{0, 3, 0, 3, 0, 3};
  SKWIND("PUTtemp", temp);
  SKWIND("GETt", back);
  EXPECT_EQ(back, (std::array<float, 6>{0, 3, 0, 3, 0, 3}));
  SKWIND("GETframe", back);
  EXPECT_EQ(back, (std::array<float, 6>{0, 1, 0, 1, 0, 1})) << "a temporary window leaves the frame";
  // The whole log is compared next, so the earlier message about the missing selection has to go.
  Messages().clear();
  SKWIND("MOVE", back);
  EXPECT_EQ(AllLines(),
            (std::vector<std::string>{"Programming error detected in SKWIND.", "Action code unknown : MOVE"}));
}

}  // namespace
}  // namespace korvel::sketratest
