// Screen input on the raster layer's scripted queue: locator requests with
// and without rubber bands, keys, window events, sampled picks and the
// window geometry the input routines answer. In the Windows build the same
// events are posted to the device windows as window messages.
#include <vector>

#include "tests/graphics/screen/screen_fixture.h"

namespace korvel::screentest {
namespace {

using Type = GwScriptEvent::Type;

void Push(Type type, int32_t x, int32_t y, int32_t code = 1, int32_t window = 1) {
  GwScriptEvent e;
  e.type = type;
  e.x = x;
  e.y = y;
  e.code = code;
  e.window = window;
  GwRasterPush(e);
}

class ScreenInputTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    OpenScreen();
    End();
  }
  static float S() { return ScreenState().windows[1].scale; }
  static int32_t H1() { return ScreenState().windows[1].height1; }
};

TEST_F(ScreenInputTest, ALocatorRequestReturnsTheReleasePointInWindowUnits) {
  Push(Type::Move, 30, 40);
  Push(Type::Down, 100, 200);
  Push(Type::Up, 100, 200);
  float x = 0, y = 0;
  REQLOC(201, x, y);
  EXPECT_FLOAT_EQ(x, 100.0f / S());
  EXPECT_FLOAT_EQ(y, static_cast<float>(H1() - 200) / S());
#ifndef _WIN32
  EXPECT_EQ(GwRasterQueued(), 0);
#endif
}

TEST_F(ScreenInputTest, ARubberLineReturnsBothPointsAndStaysInTheWindow) {
  SetData(201, {7});
  Push(Type::Down, 50, 60);
  Push(Type::Move, 5000, 70);  // beyond the client area
  Push(Type::Up, 5000, 70);
  EXPECT_EQ(Request(201), 1);
  std::vector<int32_t> ints(2);
  std::vector<float> reals(4);
  InputData(72, 201, ints, reals);
  const int32_t w1 = ScreenState().windows[1].width1;
  EXPECT_FLOAT_EQ(reals[0], static_cast<float>(w1) / S());
  EXPECT_FLOAT_EQ(reals[1], static_cast<float>(H1() - 70) / S());
  EXPECT_FLOAT_EQ(reals[2], 50.0f / S());
  EXPECT_FLOAT_EQ(reals[3], static_cast<float>(H1() - 60) / S());
  EXPECT_EQ(ints[1], 1);  // a button event
}

TEST_F(ScreenInputTest, KeysEndARequestAndLocatorOnePacksItsKeyAsText) {
  struct Case {
    int32_t tool;
    Type type;
    int32_t code;
    int32_t key, kind;
  };
  const Case cases[] = {
      {201, Type::Char, 'A', static_cast<int32_t>(0x41202020u), 2},
      {211, Type::Char, 'A', 'A', 2},
      {211, Type::FunctionKey, 5, 5, 3},
      {211, Type::CursorKey, 0x25, 0, 4},
  };
  for (const Case& c : cases) {
    Push(c.type, 0, 0, c.code);
    ASSERT_EQ(Request(c.tool), 1);
    std::vector<int32_t> ints(4);
    std::vector<float> reals(2);
    InputData(72, c.tool, ints, reals);
    EXPECT_EQ(ints[0], c.key) << c.tool << " " << c.code;
    EXPECT_EQ(ints[1], c.kind) << c.tool << " " << c.code;
    EXPECT_EQ(ints[4], 1);  // the window
    if (c.type == Type::CursorKey) {
      EXPECT_EQ(ints[3], 0x25);
    }
  }
}

TEST_F(ScreenInputTest, WithEchoZeroOnlyTheReleaseEndsARequestUnlessButtonDownIsReported) {
  Push(Type::Down, 10, 10);
  Push(Type::Up, 20, 20);
  ASSERT_EQ(Request(211), 1);
  std::vector<int32_t> ints(4);
  std::vector<float> reals(2);
  InputData(72, 211, ints, reals);
  EXPECT_EQ(ints[3], 0);
  EXPECT_FLOAT_EQ(reals[0], 20.0f / S());
  SetData(211, {11, 1});
  Push(Type::Down, 30, 30);
  ASSERT_EQ(Request(211), 1);
  InputData(72, 211, ints = std::vector<int32_t>(4), reals);
  EXPECT_EQ(ints[3], 1);  // the down flag
}

TEST_F(ScreenInputTest, TheCloseBoxGivesKindThirteenWhileWindowEventsAreReported) {
  SetData(911, {1});
  EXPECT_EQ(Pending(), 0);
  Push(Type::Close, 0, 0, 0, 1);
  ASSERT_EQ(Request(211), 1);
  std::vector<int32_t> ints(4);
  std::vector<float> reals(2);
  InputData(72, 211, ints, reals);
  EXPECT_EQ(ints[1], 13);
  EXPECT_EQ(ints[0], 1);
  // The window stays.
  EXPECT_NE(GwGetHwnd(1), 0);
}

#ifndef _WIN32
TEST_F(ScreenInputTest, NothingQueuedBreaksTheWaitOffAndTheLastPositionStands) {
  Push(Type::Up, 100, 100);
  float x = 0, y = 0;
  REQLOC(201, x, y);
  const float firstX = x;
  EXPECT_EQ(Request(201), -1);
  REQLOC(201, x, y);
  EXPECT_FLOAT_EQ(x, firstX);
}
#endif

// Input taken only from window 2, which is then released: no window can
// end the wait, and the request is broken off at once instead of waiting
// for ever.
TEST_F(ScreenInputTest, ARequestWhoseListedWindowIsGoneIsBrokenOffAtOnce) {
  WindowCmd(0, 2, {1, 0});
  ASSERT_EQ(Pending(), 0);
  SetData(802, {0, 0});
  SetData(802, {2, 1});
  WindowCmd(1, 2, {1});
  ASSERT_EQ(Pending(), 0);
  EXPECT_EQ(Request(201), -1);
}

TEST_F(ScreenInputTest, ASampledPickOutsideTheListedWindowsGivesNothing) {
  // The mouse is in a window that is not listed.
  WindowCmd(0, 2, {1, 0});
  SetData(802, {0, 0});
  SetData(802, {1, 1});
  Push(Type::Move, 40, 40, 0, 2);
  SetData(3, {-2});
  std::vector<int32_t> ints(1);
  std::vector<float> reals(4);
  InputData(72, 3, ints, reals);
  EXPECT_EQ(ints[0], 0);
  EXPECT_EQ(reals[0], 0.0f);
  EXPECT_EQ(reals[1], 0.0f);
  // In a listed window the kernel is asked to search: result -1, with the
  // aperture of 3 mm.
  Push(Type::Move, 40, 40, 0, 1);
  SetData(3, {-2});
  InputData(72, 3, ints = std::vector<int32_t>(1), reals = std::vector<float>(4));
  EXPECT_EQ(ints[0], -1);
  EXPECT_FLOAT_EQ(reals[0], 40.0f / S());
  EXPECT_NEAR(reals[2], 3.0f / DrawUnitMm(ScreenState()), 1e-4);
}

TEST_F(ScreenInputTest, TheGeometryOfAWindowIsAnsweredAndBadWindowsAreRefused) {
  SetData(801, {1});
  std::vector<int32_t> ints(4);
  std::vector<float> reals(4);
  InputData(72, 812, ints, reals);
  const DrawState& s = ScreenState();
  const DrawWindow& w = s.windows[1];
  EXPECT_EQ(ints[0], 0);
  EXPECT_EQ(ints[1], w.width1);
  EXPECT_EQ(ints[2], s.screenH1 - w.height1);
  EXPECT_EQ(ints[3], s.screenH1);
  EXPECT_FLOAT_EQ(reals[0], static_cast<float>(w.width1) / w.scale);
  EXPECT_FLOAT_EQ(reals[1], static_cast<float>(w.height1) / w.scale);
  EXPECT_FLOAT_EQ(reals[2], 10000.0f);
  EXPECT_NEAR(reals[3], DrawUnitMm(s) / 1000.0f, 1e-7);
  EXPECT_EQ(Pending(), 0);
  struct Case {
    int32_t window, device, error;
  };
  for (const Case& c : {Case{31, 812, 1051}, Case{7, 812, 1001}, Case{1, 999, 411}}) {
    Kernel().params[1] = 0;
    SetData(801, {c.window});
    Pending();
    std::vector<int32_t> i(4);
    std::vector<float> r(4);
    KernelState& k = Kernel();
    k.params[1] = GraphicsToolCode(c.device);
    k.params[2] = 4;
    k.params[4] = 4;
    G1INQ(5, 72);
    EXPECT_EQ(Pending(), c.error) << c.window << " " << c.device;
  }
}

TEST_F(ScreenInputTest, TheInputWindowListCursorsAndRefreshFlagsAreSet) {
  WindowCmd(0, 2, {1, 0});
  SetData(802, {0, 0});
  SetData(802, {2, 1});
  SetData(802, {2, 1});  // once only
  const ScreenInput& in = ScreenInputState();
  EXPECT_FALSE(in.allWindows);
  ASSERT_EQ(in.listCount, 1);
  EXPECT_EQ(in.list[0], 2);
  // A released window leaves the list.
  WindowCmd(1, 2);
  EXPECT_EQ(in.listCount, 0);
  struct Case {
    int32_t window, error;
  };
  for (const Case& c : {Case{31, 1051}, Case{9, 1001}, Case{1, 0}}) {
    SetData(802, {c.window, 1});
    EXPECT_EQ(Pending(), c.error) << c.window;
  }
  SetData(802, {-1});
  EXPECT_TRUE(in.allWindows);
  SetData(902, {1, 1});
  EXPECT_FALSE(ScreenState().windows[1].refresh);
  SetData(902, {1, 0});
  EXPECT_TRUE(ScreenState().windows[1].refresh);
  SetData(901, {1, 8});
  EXPECT_EQ(Pending(), 0);
#ifndef _WIN32
  EXPECT_EQ(GwRasterCursor(1), 8);
#endif
  // A control code the layer does not know.
  SetData(977, {1});
  EXPECT_EQ(Pending(), 411);
}

int32_t innerAnswer = -100;

TEST_F(ScreenInputTest, AHandlerRunDuringAWaitCannotStartASecondWait) {
  // A menu callback that asks for a position while the pick waits.
  innerAnswer = -100;
  GwScriptEvent callback;
  callback.type = Type::Callback;
  callback.callback = [] { innerAnswer = Request(211); };
  GwRasterPush(callback);
  Push(Type::Up, 70, 80);
  EXPECT_EQ(Request(201), 1);
  EXPECT_EQ(innerAnswer, 0);
  std::vector<int32_t> ints(2);
  std::vector<float> reals(2);
  InputData(72, 201, ints, reals);
  EXPECT_FLOAT_EQ(reals[0], 70.0f / S());
}

TEST_F(ScreenInputTest, AResizedWindowIsReportedAsAWindowEvent) {
  SetData(911, {1});
  GwScriptEvent e;
  e.type = Type::Resize;
  e.window = 1;
  e.code = 300;
  e.code2 = 200;
  GwRasterPush(e);
  ASSERT_EQ(Request(211), 1);
  std::vector<int32_t> ints(2);
  std::vector<float> reals(2);
  InputData(72, 211, ints, reals);
  EXPECT_EQ(ints[1], 11);
  EXPECT_EQ(ints[0], 1);
  // The device-window state tells that the size changed.
  SetData(801, {1});
  InputData(72, 811, ints = std::vector<int32_t>(2), reals = std::vector<float>());
  EXPECT_EQ(ints[1], 1);
}

}  // namespace
}  // namespace korvel::screentest
