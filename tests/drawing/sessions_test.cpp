// Drawing sessions on the command-file device: the polygon of a display,
// the frame, the label and date of the label band and the band line, read
// back from the file; the refusals of the session routines; the label band
// left out without label words and company name.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/utility/dates.h"
#include "graphics/drivers/cmdfile.h"
#include "graphics/kernel/kernel.h"
#include "graphics/kernel/poly.h"
#include "graphics/kernel/vrax.h"
#include "drawing/items.h"
#include "drawing/state.h"
#include "drawing/drawing.h"
#include "tests/drawing/module_fixture.h"

namespace korvel::drawingtest {
namespace {

platform::LocalDateTime FixedClock() { return {2026, 3, 5, 14, 7, 9}; }

struct Point {
  float x, y;
};

// A picture read back from the command file: its texts with the position
// they were written at, its lines as runs of points from a move, and its
// filled areas.
struct Picture {
  struct Text {
    std::string text;
    Point at;
  };
  std::vector<Text> texts;
  std::vector<std::vector<Point>> runs;
  std::vector<std::vector<Point>> fills;
};

Picture Decode(const std::vector<std::vector<int32_t>>& commands) {
  Picture p;
  Point pen{0, 0};
  bool filling = false;
  for (const std::vector<int32_t>& c : commands) {
    const int32_t cls = c[0] & 15, sub = (c[0] >> 4) & 15;
    if (cls == 5 && c.size() >= 3) {
      const Point q{GetReal(c[1]), GetReal(c[2])};
      if (filling) {
        p.fills.back().push_back(q);
      } else if (sub == 1) {
        p.runs.push_back({q});
      } else if (sub == 3 && !p.runs.empty()) {
        p.runs.back().push_back(q);
      }
      if (sub == 1 || sub == 3) pen = q;  // not the text's up and direction points
    } else if (cls == 7) {
      const int32_t n = static_cast<int32_t>(static_cast<uint32_t>(c[0]) >> 8);
      std::string text;
      for (int32_t i = 0; i < n; ++i) {
        const int32_t word = c[static_cast<std::size_t>(1 + i / 2)];
        text += static_cast<char>(i % 2 == 0 ? (word >> 8) & 255 : word & 255);
      }
      p.texts.push_back({text, pen});
    } else if (cls == 8 && sub == 11) {
      filling = (static_cast<uint32_t>(c[0]) >> 8) != 0;
      if (filling) p.fills.emplace_back();
    }
  }
  return p;
}

class Sessions : public DrawingModuleTest {
 protected:
  void SetUp() override {
    DrawingModuleTest::SetUp();
    SetLocalClock(&FixedClock);
  }
  void TearDown() override {
    SetLocalClock(nullptr);
    DrawingModuleTest::TearDown();
  }
  // A session on the command-file device with one 2D display holding a
  // filled triangle; the texts go to the device as text, not strokes.
  Picture DrawOnCommandFile(const std::string& leaf) {
    int32_t status = 0;
    drawing::State().charMode = 0;
    SKNDIS("2D", "Plane", status);
    SKSDEV(8, status);
    EXPECT_EQ(NITTTY(8, leaf), 99);
    SKBDRW(status);
    EXPECT_EQ(status, 0);
    SKBDIS("2D", "Plane", status);
    EXPECT_EQ(status, 0);
    const std::array<float, 3> x{-0.5f, 0.5f, 0.0f}, y{-0.5f, -0.5f, 0.5f}, z{0, 0, 0};
    POLY3(x, y, z, 3, 1);
    SKEDIS(status);
    EXPECT_EQ(status, 0);
    SKEDRW(status);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(SKWCHK("Drawing", true, false, "")) << "the session is over";
    SKEXIT(status);  // releases the device: the driver writes the last record
    std::string error;
    const std::vector<int32_t> words = ReadCommandFile(leaf, error);
    EXPECT_EQ(error, "");
    return Decode(SplitCommandWords(words));
  }
  WorkInRunFolder here_;
};

TEST_F(Sessions, ASessionOnTheCommandFileHoldsThePolygonTheFrameAndTheLabelBand) {
  Init();
  const Picture p = DrawOnCommandFile("session.cmd");
  ASSERT_EQ(p.fills.size(), 1u);
  ASSERT_EQ(p.fills[0].size(), 4u) << "the triangle, closed";
  EXPECT_FLOAT_EQ(p.fills[0][3].x, p.fills[0][0].x);
  EXPECT_FLOAT_EQ(p.fills[0][3].y, p.fills[0][0].y);
  // The frame: the closed rectangle of the reserved display's window, the
  // whole device area.
  const std::vector<Point>* frame = nullptr;
  for (const std::vector<Point>& r : p.runs)
    if (r.size() == 5) frame = &r;
  ASSERT_NE(frame, nullptr);
  const float x0 = (*frame)[0].x, y0 = (*frame)[0].y, x1 = (*frame)[2].x, y1 = (*frame)[2].y;
  EXPECT_LT(x0, x1);
  EXPECT_LT(y0, y1);
  EXPECT_FLOAT_EQ((*frame)[4].x, x0);
  EXPECT_FLOAT_EQ((*frame)[4].y, y0);
  // Window units of the reserved display (0 to 1) on the device; the
  // character is 0.01 wide and 0.02 high there.
  const auto at = [&](float u, float v) { return Point{x0 + u * (x1 - x0), y0 + v * (y1 - y0)}; };
  const float ch = 0.02f, cw = 0.01f;
  std::vector<std::string> texts;
  for (const Picture::Text& t : p.texts) texts.push_back(t.text);
  ASSERT_EQ(texts, (std::vector<std::string>{"X", "Y", "VANTO KORVEL 1.0", "05 MAR 2026"}))
      << "the axis triad of the 2D display, the label and the date with blanks for dashes";
  const Point label = at(cw, 1 - 1.1f * ch);
  EXPECT_NEAR(p.texts[2].at.x, label.x, 1e-4f);
  EXPECT_NEAR(p.texts[2].at.y, label.y, 1e-4f);
  const Point date = at(1 - 12 * cw, 1 - 1.1f * ch);  // right-aligned: 11 characters and one to spare
  EXPECT_NEAR(p.texts[3].at.x, date.x, 1e-4f);
  EXPECT_NEAR(p.texts[3].at.y, date.y, 1e-4f);
  // The band line lies 1.5 character heights below the top, across the band.
  const std::vector<Point>& band = p.runs.back();
  ASSERT_EQ(band.size(), 2u);
  EXPECT_NEAR(band[0].x, x0, 1e-4f);
  EXPECT_NEAR(band[1].x, x1, 1e-4f);
  EXPECT_NEAR(band[0].y, at(0, 1 - 1.5f * ch).y, 1e-4f);
  EXPECT_NEAR(band[1].y, band[0].y, 1e-6f);
  // Ordinary displays leave the band to the label.
  EXPECT_NEAR(drawing::State().vFactor, 1 - 1.5f * ch, 1e-6f);
}

TEST_F(Sessions, WithoutLabelWordsAndCompanyOnlyTheFrameIsDrawn) {
  int32_t status = 0;
  SKINIT("KORVEL", "1.0", "", 8, status);
  ASSERT_EQ(status, 0);
  const Picture p = DrawOnCommandFile("plain.cmd");
  EXPECT_EQ(drawing::State().vFactor, 1.0f) << "displays use the whole height";
  std::vector<std::string> texts;
  for (const Picture::Text& t : p.texts) texts.push_back(t.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"X", "Y"}));
  EXPECT_EQ(p.runs.back().size(), 5u) << "the frame is the last thing drawn";
}

TEST_F(Sessions, SessionRoutinesRefuseOutOfOrderCallsWithTheirStatus) {
  Init();
  int32_t status = 0;
  SKNDIS("2D", "Plane", status);
  SKSDEV(8, status);
  NITTTY(8, "order.cmd");
  ASSERT_TRUE(drawing::StartItemStore(10, 10, 0.0f, 1.0f));
  SKBDRW(status);
  ASSERT_EQ(status, 0);
  EXPECT_TRUE(drawing::Items().keys.empty()) << "items of an earlier session are dropped";
  SKBDRW(status);
  EXPECT_EQ(status, -2) << "a session is open";
  SKEDIS(status);
  EXPECT_EQ(status, 1) << "no display is being drawn";
  SKBDIS("2D", "None", status);
  EXPECT_EQ(status, 2);
  SKBDIS("Plane", "Plane", status);
  EXPECT_EQ(status, 4);
  SKBDIS("2D", "Plane", status);
  ASSERT_EQ(status, 0);
  Messages().clear();
  SKEDRW(status);
  EXPECT_EQ(status, -2) << "a display is still being drawn";
  SKSDEV(72, status);
  EXPECT_EQ(status, -2) << "the device cannot change during a session";
  SKEDIS(status);
  SKEDRW(status);
  EXPECT_EQ(status, 0);
  SKEDRW(status);
  EXPECT_EQ(status, -1) << "no session is open";
  SKEXIT(status);
  EXPECT_EQ(status, 0);
}

TEST_F(Sessions, TheScreenIsOpenedOnceClearedForTheNextSessionAndReleasedAtExit) {
#ifdef _WIN32
  GTEST_SKIP() << "the screen device opens a real window here; the screen driver's own tests cover it";
#endif
  Init();
  int32_t status = 0;
  int32_t available = 0;
  INQDRV(72, available);
  if (available != 1) GTEST_SKIP() << "no screen driver in this build";
  SKNDIS("3D", "Model", status);
  SKSDEV(72, status);
  for (int session = 0; session < 2; ++session) {
    SKBDRW(status);
    ASSERT_EQ(status, 0) << session;
    bool opened = false;
    SKWDEV("GETini", opened);
    EXPECT_TRUE(opened);
    SKBDIS("3D", "Model", status);
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(SKWCHK("Drawing 3D", true, false, "")) << "a 3D display is being drawn";
    const std::array<float, 3> x{-0.5f, 0.5f, 0.0f}, y{0, 0, 0}, z{-0.5f, -0.5f, 0.5f};
    POLY3(x, y, z, 3, 1);
    SKEDIS(status);
    SKEDRW(status);
    EXPECT_EQ(status, 0);
  }
  EXPECT_TRUE(drawing::State().colourMode) << "the screen draws in colour by default";
  SKEXIT(status);
  EXPECT_EQ(status, 0);
  bool opened = true;
  SKWDEV("GETini", opened);
  EXPECT_FALSE(opened) << "released at exit";
}

TEST_F(Sessions, CharacterSizesFollowTheWindowAndRelativeSizesMultiply) {
  Init();
  int32_t status = 0;
  SKNDIS("GRAPH", "Wide", status);
  SKSWIN("GRAPH", "Wide", std::array<float, 6>{0, 10, 0, 10, 0, 1}, status);
  SKSDEV(8, status);
  NITTTY(8, "sizes.cmd");
  SKBDRW(status);
  SKBDIS("GRAPH", "Wide", status);
  ASSERT_EQ(status, 0);
  const drawing::Module& m = drawing::State();
  // A relative size: 1/100 of the device area's width and 1/50 of its
  // height, in window units; the display leaves the band's height (the
  // vertical display factor) to the label.
  const float w = m.window[1] - m.window[0], h = (m.window[3] - m.window[2]) / m.vFactor;
  EXPECT_NEAR(m.charWidth, 0.01f * w, 1e-5f * w);
  EXPECT_NEAR(m.charHeight, 0.02f * h, 1e-5f * h);
  const float w0 = m.charWidth, h0 = m.charHeight;
  SKSCHS("Relative", 2.0f);
  SKSCHS("r", 2.0f);
  EXPECT_FLOAT_EQ(m.charWidth, 4 * w0);
  EXPECT_FLOAT_EQ(m.charHeight, 4 * h0);
  SKSCHS("ABSOLUTE", 0.5f);
  EXPECT_FLOAT_EQ(m.charWidth, w0 / 2) << "absolute starts again from the settings";
  EXPECT_FLOAT_EQ(drawing::DisplayOf(1, 2).charFactor, 0.5f);
  Messages().clear();
  SKSCHS("Bigger", 3.0f);
  EXPECT_FLOAT_EQ(m.charWidth, w0 / 2) << "nothing changes";
  ASSERT_EQ(AllLines().size(), 1u);
  EXPECT_EQ(AllLines()[0].rfind("SKSCHS called with illegal OPTION: Bigger and factor:", 0), 0u) << AllLines()[0];
  SKEDIS(status);
  SKEDRW(status);
  SKEXIT(status);
}

TEST_F(Sessions, ATextBlockAtTheRightEdgeIsMovedInsideTheWindow) {
  Init();
  int32_t status = 0;
  drawing::State().charMode = 0;
  SKNDIS("GRAPH", "Notes", status);
  SKSDEV(8, status);
  NITTTY(8, "block.cmd");
  SKBDRW(status);
  const std::array<std::string_view, 2> texts = {"Hs = 4.5 m", "Tz = 8 s  "};
  SKDMON(0.5f, 0.5f, 2, texts, status);
  EXPECT_EQ(status, -1) << "no display is being drawn";
  SKBDIS("GRAPH", "Notes", status);
  ASSERT_EQ(status, 0);
  const drawing::Module& m = drawing::State();
  const float cw = m.charWidth;
  // Placed at the right edge, the block ends half a character inside it
  // (the file holds window coordinates).
  const float right = m.window[1] - 0.5f * cw, text = m.window[1] - 11.5f * cw;
  const std::array<float, 6> tracked = m.tracker.all;
  SKDMON(0.99f, 0.5f, 2, texts, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(tracked, m.tracker.all) << "the block is not part of the drawn extent";
  SKEDIS(status);
  SKEDRW(status);
  SKEXIT(status);
  std::string error;
  const Picture p = Decode(SplitCommandWords(ReadCommandFile("block.cmd", error)));
  ASSERT_EQ(p.fills.size(), 1u);
  ASSERT_EQ(p.fills[0].size(), 5u) << "the box, closed";
  float xmax = -1e9f;
  for (const Point& q : p.fills[0]) xmax = std::max(xmax, q.x);
  EXPECT_NEAR(xmax, right, 1e-4f);
  ASSERT_GE(p.texts.size(), 2u);
  EXPECT_EQ(p.texts[0].text, "Hs = 4.5 m");
  EXPECT_EQ(p.texts[1].text, "Tz = 8 s");
  EXPECT_NEAR(p.texts[0].at.x, text, 1e-4f);
}

}  // namespace
}  // namespace korvel::drawingtest
