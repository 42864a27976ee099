// Windows and viewports of displays, the window store and the fitting of a
// window to its viewport's aspect.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <span>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/kernel/transform.h"
#include "drawing/state.h"
#include "drawing/drawing.h"
#include "tests/drawing/module_fixture.h"

namespace korvel::drawingtest {
namespace {

class Views : public DrawingModuleTest {
 protected:
  void SetUp() override {
    DrawingModuleTest::SetUp();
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
  const std::vector<Case> cases = {
      // 2 wide and 1 high in a square viewport becomes 2 high.
      {{0, 1, 0, 1}, {0, 2, 0, 1, 0, 1}, {0, 2, -0.5f, 1.5f, -0.5f, 1.5f}},
      // 1 wide and 2 high in a square viewport becomes 2 wide.
      {{0, 1, 0, 1}, {0, 1, 0, 2, 0, 1}, {-0.5f, 1.5f, 0, 2, -0.5f, 1.5f}},
      // Already of the viewport's aspect: unchanged.
      {{0, 0.5f, 0, 1}, {0, 1, 0, 2, 0, 1}, {0, 1, 0, 2, 0, 1}},
  };
  for (const Case& c : cases) {
    std::array<float, 6> w = c.window;
    EXPECT_TRUE(SKWSWI(c.vpt, w));
    for (std::size_t i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(w[i], c.fitted[i]) << i;
  }
  std::array<float, 6> flat{0, 1, 0.5f, 0.5f, 0, 1};
  EXPECT_FALSE(SKWSWI(std::array<float, 4>{0, 1, 0, 1}, flat));
  EXPECT_EQ(AllLines().at(0), "SKWSWI called with illegal window or viewport");
  EXPECT_EQ(flat[2], 0.5f) << "left as it was";
}

TEST_F(Views, WindowsAreOrderedAndWindowsWithoutExtentRefused) {
  int32_t status = 0;
  SKSWIN("2D", "Plane", std::array<float, 6>{4, 2, 1, 3, 1, -1}, status);
  EXPECT_EQ(status, 0);
  const drawing::Display& d = drawing::DisplayOf(2, 1);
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
  drawing::State().selectedType = 2;
  drawing::State().selectedId = 1;
  Messages().clear();
  SKSWIN("2D", "Plane", std::array<float, 6>{0, 1, 0, 1, 0, 1}, status);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(AllLines().at(0) + " " + AllLines().at(1),
            "Illegal attempt to change the window of 2D display with ID 1. The window cannot be changed while the");
}

TEST_F(Views, ViewportsNeedWidthAndHeight) {
  struct Case {
    std::array<float, 4> vpt;
    int32_t status;
  };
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
      EXPECT_EQ(drawing::DisplayOf(2, 1).viewport, c.vpt);
    }
  }
  EXPECT_EQ(drawing::DisplayOf(2, 1).viewport, (std::array<float, 4>{-1, 2, 0, 1}));
}

TEST_F(Views, TheWindowStoreOfTheSelectedDisplay) {
  std::array<float, 6> w{1, 0, 1, 0, 1, 0};
  SKWIND("PUTframe", w);
  EXPECT_EQ(AllLines().at(1), "No display is currently selected");
  drawing::State().selectedType = 2;
  drawing::State().selectedId = 1;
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
  Messages().clear();
  SKWIND("MOVE", back);
  EXPECT_EQ(AllLines(),
            (std::vector<std::string>{"Programming error detected in SKWIND.", "Action code unknown : MOVE"}));
}

class ViewControl : public Views {
 protected:
  void SetUp() override {
    Views::SetUp();
    int32_t status = 0;
    SKSWIN("2D", "Plane", std::array<float, 6>{0, 4, 0, 4, 0, 4}, status);
    SKSDIS("2D", "Plane", status);
    ASSERT_EQ(status, 0);
    Messages().clear();
  }
  static std::array<float, 16> Matrix() {
    std::array<float, 16> m{};
    SAVTRN(m);
    return m;
  }
  static std::array<float, 3> OnScreen(float x, float y, float z) {
    std::array<float, 3> w{};
    USRWIN(x, y, z, w[0], w[1], w[2]);
    return w;
  }
};

TEST_F(ViewControl, ScreenRotationsTurnAboutTheCentreAndUndoEachOther) {
  const std::array<float, 16> before = Matrix();
  const std::array<float, 3> centre = OnScreen(2, 2, 2);
  struct Turn {
    int32_t option, undo;
    float undoAngle;
  };
  for (const Turn& t : {Turn{5, 4, 30.0f}, Turn{7, 6, 30.0f}, Turn{8, 8, -30.0f}, Turn{1, 1, -30.0f}}) {
    SKROPT(t.option, 30.0f);
    EXPECT_NE(Matrix(), before) << t.option;
    // The display centre stays where it was on the screen.
    const std::array<float, 3> now = OnScreen(2, 2, 2);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(now[i], centre[i], 1e-4f) << t.option;
    SKROPT(t.undo, t.undoAngle);
    const std::array<float, 16> after = Matrix();
    for (std::size_t i = 0; i < 16; ++i) EXPECT_NEAR(after[i], before[i], 1e-4f) << t.option << " " << i;
  }
  SKROPT(9, 10.0f);
  EXPECT_EQ(AllLines().at(1), "Unrecognized rotation option :   9");
}

TEST_F(ViewControl, ZoomInShowsTheRectangleAndTooCloseAPairChangesNothing) {
  const std::array<float, 6> before = drawing::DisplayOf(2, 1).temp;
  const std::array<float, 16> matrix = Matrix();
  // Points closer than a thousandth of the viewport: a message box, no change.
  SKWZOM(1, std::array<float, 2>{0.2f, 0.2f}, std::array<float, 2>{0.7f, 0.2005f});
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].lines, (std::vector<std::string>{"Zoom points are too close to each other."}));
  EXPECT_EQ(drawing::DisplayOf(2, 1).temp, before);
  EXPECT_EQ(Matrix(), matrix);
  // The lower left quarter of the viewport fills it after zooming in: its
  // centre comes to the viewport's centre and the window is half as large.
  std::array<float, 3> corner{};
  NDCWIN(0.25f, 0.25f, 0.5f, corner[0], corner[1], corner[2]);
  std::array<float, 3> user{};
  WINUSR(1, corner[0], corner[1], corner[2], user[0], user[1], user[2]);
  SKWZOM(1, std::array<float, 2>{0.0f, 0.0f}, std::array<float, 2>{0.5f, 0.5f});
  const std::array<float, 6> after = drawing::DisplayOf(2, 1).temp;
  // The rectangle is made square in window units, half the old width, and
  // widened again to the viewport's aspect.
  const float w = before[1] - before[0];
  EXPECT_NEAR(after[3] - after[2], w / 2, 1e-4f);
  EXPECT_NEAR(after[1] - after[0], w / 2 / 0.97f, 1e-4f);
  std::array<float, 3> shown{};
  USRWIN(user[0], user[1], user[2], shown[0], shown[1], shown[2]);
  std::array<float, 3> middle{};
  WINNDC(shown[0], shown[1], shown[2], middle[0], middle[1], middle[2]);
  EXPECT_NEAR(middle[0], 0.5f, 1e-4f);
  EXPECT_NEAR(middle[1], 0.5f * 0.97f, 1e-4f);
  Messages().clear();
  SKWZOM(3, std::array<float, 2>{0, 0}, std::array<float, 2>{1, 1});
  EXPECT_EQ(AllLines().at(0), "Error detected in SKWZOM.");
}

TEST_F(ViewControl, EyeDirectionsGiveTheirViews) {
  struct Case {
    std::array<float, 3> eye;
    // Where the model's x, y and z axes point on the screen.
    std::array<std::array<float, 3>, 3> axes;
  };
  const std::vector<Case> cases = {
      // Looking down: the plan view, x to the right and y up.
      {{0, 0, 1}, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
      // From the front: x to the right, z up, y into the screen.
      {{0, -1, 0}, {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}}},
      // From the side (+x): y to the right, z up, x towards the viewer.
      {{1, 0, 0}, {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}}},
      // No direction: the quarter turns about the screen's x and y axes.
      {{0, 0, 0}, {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}}},
  };
  for (const Case& c : cases) {
    SKSPOS(2, c.eye);
    const std::array<float, 3> o = OnScreen(2, 2, 2);
    for (std::size_t a = 0; a < 3; ++a) {
      std::array<float, 3> p{2, 2, 2};
      p[a] += 1;
      const std::array<float, 3> q = OnScreen(p[0], p[1], p[2]);
      for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(q[i] - o[i], c.axes[a][i], 1e-5f) << c.eye[0] << c.eye[1] << c.eye[2] << " axis " << a;
    }
  }
}

TEST_F(ViewControl, PanMovesTheWindowAndFrameShowsTheFrameWindowCentred) {
  const std::array<float, 6> before = drawing::DisplayOf(2, 1).temp;
  std::array<float, 3> a{}, b{};
  NDCWIN(0.2f, 0.3f, 0.5f, a[0], a[1], a[2]);
  NDCWIN(0.6f, 0.1f, 0.5f, b[0], b[1], b[2]);
  SKWPAN(std::array<float, 2>{0.2f, 0.3f}, std::array<float, 2>{0.6f, 0.1f});
  const std::array<float, 6> panned = drawing::DisplayOf(2, 1).temp;
  // What was under the first point comes under the second: the window moves
  // the other way.
  EXPECT_NEAR(panned[0], before[0] - (b[0] - a[0]), 1e-5f);
  EXPECT_NEAR(panned[1], before[1] - (b[0] - a[0]), 1e-5f);
  EXPECT_NEAR(panned[2], before[2] - (b[1] - a[1]), 1e-5f);
  EXPECT_NEAR(panned[3], before[3] - (b[1] - a[1]), 1e-5f);
  EXPECT_EQ(panned[4], before[4]);
  std::array<float, 6> frame{10, 12, 20, 22, 0, 2};
  SKWIND("PUTframe", frame);
  SKWFRA();
  EXPECT_EQ(drawing::DisplayOf(2, 1).temp, frame);
  const std::array<float, 3> w = OnScreen(11, 21, 1);
  std::array<float, 3> n{};
  WINNDC(w[0], w[1], w[2], n[0], n[1], n[2]);
  EXPECT_NEAR(n[0], 0.5f, 1e-4f);
  EXPECT_NEAR(n[1], 0.5f * 0.97f, 1e-4f) << "the centre of the viewport below the label band";
}

TEST_F(ViewControl, TheExtentTrackerCentresOnWhatIsVisibleAndFramesAllPoints) {
  const drawing::Module& m = drawing::State();
  int32_t n = 0;
  std::array<float, 2> x{}, y{}, z{};
  SKWCTR("RESET", n, {}, {}, {});
  // Two points: too few to frame, the current window comes back.
  std::array<float, 3> px{1, 3, 9}, py{1, 3, 1}, pz{0, 2, 0};
  n = 2;
  SKWCTR("ADD", n, px, py, pz);
  SKWCTR("FRAME", n, x, y, z);
  EXPECT_EQ(n, 2);
  EXPECT_EQ((std::array<float, 6>{x[0], x[1], y[0], y[1], z[0], z[1]}), m.window);
  // A third point outside the window (x 9 > 4.06) counts for the frame only.
  n = 1;
  SKWCTR("ADD", n, std::span<float>(px).subspan(2), std::span<float>(py).subspan(2), std::span<float>(pz).subspan(2));
  SKWCTR("CENTER", n, x, y, z);
  EXPECT_EQ(n, 1);
  EXPECT_FLOAT_EQ(x[0], 2.0f);
  EXPECT_FLOAT_EQ(y[0], 2.0f);
  EXPECT_FLOAT_EQ(z[0], 1.0f);
  SKWCTR("FRAME", n, x, y, z);
  // A cube of the box's diagonal (8, 2, 2: 8.485) about its centre (5, 2, 1),
  // fitted to the display's own (square) viewport.
  const float d = std::sqrt(64.0f + 4.0f + 4.0f);
  EXPECT_NEAR(y[1] - y[0], d, 1e-4f);
  EXPECT_NEAR((x[0] + x[1]) / 2, 5.0f, 1e-4f);
  EXPECT_NEAR((y[0] + y[1]) / 2, 2.0f, 1e-4f);
  EXPECT_NEAR(x[1] - x[0], d, 1e-4f);
  EXPECT_NEAR(z[1] - z[0], d, 1e-4f);
  // Disabled, points are not added.
  SKWCTR("DISABLE", n, {}, {}, {});
  n = 1;
  std::array<float, 1> far{100};
  SKWCTR("ADD", n, far, far, far);
  SKWCTR("ENABLE", n, {}, {}, {});
  EXPECT_EQ(m.tracker.added, 3);
}

}  // namespace
}  // namespace korvel::drawingtest
