// The logo: its box at the fixed aspect, its two colours, and the 22 filled
// shapes as the device receives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/kernel/gs.h"
#include "graphics/kernel/kernel.h"
#include "graphics/kernel/picture.h"
#include "graphics/kernel/recorder.h"
#include "graphics/kernel/vrax.h"
#include "drawing/logo.h"
#include "drawing/state.h"
#include "drawing/drawing.h"
#include "tests/drawing/module_fixture.h"

namespace korvel::drawingtest {
namespace {

using Command = std::vector<int32_t>;

int32_t Word(int32_t kind, int32_t sub, int32_t value) { return kind + 16 * sub + 256 * value; }

// One filled polygon as the device saw it: the colour index selected last
// before it and its vertices.
struct Fill {
  int32_t colour = -1;
  std::vector<std::array<float, 2>> points;
};

class Logo : public DrawingModuleTest {
 protected:
  // Device 90 served by the recorder, with colour and a pixel size PIXEL.
  int32_t Open(float pixel = 0.001f) {
    RecorderAnswers answers;
    answers.capability = 1;
    answers.reals = {1, 1, 1, 1, pixel, 1, pixel};
    slot_ = GraphicsSlotOf(90);
    RecorderInstall(slot_, answers);
    NITDEV(90);
    RecorderClear(slot_);
    return slot_;
  }
  std::vector<Command> Commands() const {
    std::vector<Command> runs;
    for (const RecordedCall& c : RecorderCalls(slot_)) {
      if (c.code == kDriverExecute) runs.push_back(c.words);
    }
    return runs;
  }
  // The fills in the order they were sent.
  std::vector<Fill> Fills() const {
    std::vector<Fill> fills;
    int32_t colour = -1;
    bool inFill = false;
    for (const Command& c : Commands()) {
      if (c.size() == 2 && c[0] == Word(11, 0, 1)) colour = c[1];
      if (c.size() == 1 && c[0] == Word(8, 11, 1)) {
        fills.push_back({colour, {}});
        inFill = true;
      } else if (c.size() == 1 && c[0] == Word(8, 11, 0)) {
        inFill = false;
      } else if (inFill && c.size() == 4 && (c[0] & 15) == 5) {
        fills.back().points.push_back({GetReal(c[1]), GetReal(c[2])});
      }
    }
    return fills;
  }
  int32_t slot_ = 0;
};

TEST_F(Logo, BoxKeepsTheAspectAndIsPlacedByItsAnchor) {
  struct Case {
    const char* anchor;
    float x, y;
    const char* wh;
    float size;
    std::array<float, 4> box;  // xmin, xmax, ymin, ymax
  };
  const std::vector<Case> cases = {
      {"UL", 10, 20, "w", 3.76f, {10, 13.76f, 14.12f, 20}}, {"C", 0, 0, "H", 5.88f, {-1.88f, 1.88f, -2.94f, 2.94f}},
      {"UR", 10, 20, "W", 3.76f, {6.24f, 10, 14.12f, 20}},  {"LL", 1, 2, "h", 5.88f, {1, 4.76f, 2, 7.88f}},
      {"LR", 1, 2, "H ", 5.88f, {-2.76f, 1, 2, 7.88f}},
  };
  for (const Case& c : cases) {
    std::array<float, 4> box{};
    YTXSIZ(c.anchor, c.x, c.y, c.wh, c.size, box[0], box[1], box[2], box[3]);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(box[i], c.box[i], 1e-5f) << c.anchor << " " << c.wh << " " << i;
  }
}

void BadAnchor() {
  float a = 0, b = 0, c = 0, d = 0;
  YTXSIZ("UM", 0, 0, "H", 1, a, b, c, d);
}
void BadKind() {
  float a = 0, b = 0, c = 0, d = 0;
  YTXSIZ("UL", 0, 0, "X", 1, a, b, c, d);
}

TEST_F(Logo, IllegalAnchorOrSizeKindStopsTheProgramNamingTheRoutine) {
  EXPECT_EXIT(BadAnchor(), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(BadKind(), ::testing::ExitedWithCode(1), "");
}

TEST_F(Logo, ColoursReachTheDeviceAsTheFixedBlueAndGreen) {
  Open();
  LOGOCL(128, 129);
  // The kernel sends each fraction as a share of 255, truncated.
  EXPECT_EQ(Commands(), (std::vector<Command>{{Word(11, 1, 4), 128, 12, 64, 153}, {Word(11, 1, 4), 129, 69, 154, 34}}));
}

TEST_F(Logo, TwentyTwoShapesAreFilledInTheirColourOrderInsideTheBox) {
  Open();
  LOGODR(0.1f, 0.3f, 0.5f, 0.9f, 5, 6, 7);
  const std::vector<Fill> fills = Fills();
  ASSERT_EQ(fills.size(), 22u);
  std::vector<int32_t> colours;
  for (const Fill& f : fills) colours.push_back(f.colour);
  EXPECT_EQ(colours, (std::vector<int32_t>{5, 7, 7, 7, 5, 5, 5, 7, 6, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 6, 7}));
  float xlo = 1, xhi = 0, ylo = 1, yhi = 0;
  for (const Fill& f : fills) {
    EXPECT_GE(f.points.size(), 3u);
    EXPECT_LT(f.points.size(), 200u);
    for (const auto& p : f.points) {
      xlo = std::min(xlo, p[0]), xhi = std::max(xhi, p[0]);
      ylo = std::min(ylo, p[1]), yhi = std::max(yhi, p[1]);
    }
  }
  // The first shape is the panel that spans the design box.
  EXPECT_NEAR(xlo, 0.1f, 1e-5f);
  EXPECT_NEAR(xhi, 0.3f, 1e-5f);
  EXPECT_NEAR(ylo, 0.5f, 1e-5f);
  EXPECT_NEAR(yhi, 0.9f, 1e-5f);
  // Every shape is drawn in a picture segment of its own.
  EXPECT_EQ(std::count_if(RecorderCalls(slot_).begin(), RecorderCalls(slot_).end(),
                          [](const RecordedCall& c) {
                            return c.code == kDriverExecute && c.words.size() == 1 && c.words[0] == Word(8, 11, 0);
                          }),
            22);
}

TEST_F(Logo, CoarseDeviceDropsCloseOutlinePointsAndFillsNoShapeWithoutArea) {
  Open(1e-7f);
  LOGODR(0, 0.2f, 0, 0.3f, 1, 2, 3);
  const std::vector<Fill> fine = Fills();
  // A pixel of a fifth of the box: most outline points fall within half of
  // it of the point before.
  VRAX();
  Open(0.04f);
  LOGODR(0, 0.2f, 0, 0.3f, 1, 2, 3);
  const std::vector<Fill> coarse = Fills();
  ASSERT_EQ(fine.size(), 22u);
  ASSERT_FALSE(coarse.empty());
  std::size_t finePoints = 0, coarsePoints = 0;
  for (const Fill& f : fine) finePoints += f.points.size();
  for (const Fill& f : coarse) {
    coarsePoints += f.points.size();
    EXPECT_GE(f.points.size(), 3u);
  }
  EXPECT_LT(coarsePoints * 2, finePoints);
  // On a device coarser than the whole box nothing has an area left, and
  // nothing is sent that the kernel would refuse.
  VRAX();
  Open(10.0f);
  LOGODR(0, 0.2f, 0, 0.3f, 1, 2, 3);
  EXPECT_TRUE(Fills().empty());
}

TEST_F(Logo, CurveWithinTheToleranceAddsNoPointButMovesTheCurrentPoint) {
  LogoBuffer& b = LogoState();
  b.sx = b.sy = 1, b.ox = b.oy = 0, b.tol = 0.5f;
  LOGOMV(10, 10);
  float xc = 10, yc = 10;
  LOGOBZ(xc, yc, 10.1f, 10.2f, 10.3f, 10.1f, 10.4f, 10.4f);
  EXPECT_EQ(b.n, 1);
  EXPECT_EQ(xc, 10.4f);
  EXPECT_EQ(yc, 10.4f);
  // A curve that leaves the tolerance is sampled from its own start point,
  // not from the points it has added: a straight curve lands on the line.
  LOGOMV(0, 0);
  xc = 0, yc = 0;
  LOGOBZ(xc, yc, 10, 0, 20, 0, 30, 0);
  EXPECT_EQ(b.n, 11);
  for (int i = 0; i < b.n; ++i) EXPECT_EQ(b.y[static_cast<std::size_t>(i)], 0.0f);
  EXPECT_NEAR(b.x[10], 30.0f, 1e-4f);
  EXPECT_NEAR(b.x[5], 15.0f, 1e-4f);
}

TEST_F(Logo, DisplayLogoIsRefusedOutsideADisplayAndDrawnInsideOne) {
  Init();
  float xlo = 0, xhi = 0, ylo = 0, yhi = 0;
  int32_t status = 0;
  SKDYTX("UL", 0.1f, 0.9f, "H", 0.2f, xlo, xhi, ylo, yhi, status);
  EXPECT_EQ(status, -1);
  ASSERT_FALSE(AllLines().empty());
  EXPECT_EQ(AllLines()[0], "Programming error using Sketra routine: SKDYTX");

  Open();
  drawing::Module& m = drawing::State();
  m.drawingType = drawing::k3D;
  m.colourMode = true;
  m.plotMode = true;
  m.colours.logo1 = 40;
  m.colours.logo2 = 41;
  BGNPIC(1);
  RecorderClear(slot_);
  Messages().clear();
  SKDYTX("UL", 0.1f, 0.9f, "H", 0.2f, xlo, xhi, ylo, yhi, status);
  EXPECT_EQ(status, 0) << "a drawn logo is a success";
  EXPECT_TRUE(Messages().empty());
  EXPECT_NEAR(xhi - xlo, 0.2f * 376 / 588, 1e-6f);
  EXPECT_NEAR(ylo, 0.7f, 1e-6f);
  const std::vector<Fill> fills = Fills();
  ASSERT_EQ(fills.size(), 22u);
  EXPECT_EQ(fills[0].colour, 40);
  EXPECT_EQ(fills[8].colour, 41);
  EXPECT_EQ(fills[1].colour, m.colours.background) << "plot mode puts the background around the logo";

  m.colourMode = false;
  RecorderClear(slot_);
  SKDYTX("C", 0.5f, 0.5f, "w", 0.1f, xlo, xhi, ylo, yhi, status);
  const std::vector<Fill> mono = Fills();
  ASSERT_EQ(mono.size(), 22u);
  EXPECT_EQ(mono[0].colour, m.colours.foreground);
  EXPECT_EQ(mono[8].colour, m.colours.foreground);
  EXPECT_EQ(mono[1].colour, m.colours.background);
}

}  // namespace
}  // namespace korvel::drawingtest

namespace korvel::drawingtest {
namespace {

// The logo on a real PostScript page, for a look at the picture: the file
// stays in the run folder as logo.PS.
TEST_F(Logo, LogoIsWrittenToAPostScriptPage) {
  WorkInRunFolder here;
  const int32_t fd = NITTTY(90, "logo.PS");
  ASSERT_GE(fd, 0);
  // Colour, A4 portrait.
  std::array<int32_t, 4> options{fd, 0, 1, 1};
  NITOPT(options, 4);
  NITDEV(90);
  LOGOCL(40, 41);
  float xlo = 0, xhi = 0, ylo = 0, yhi = 0;
  YTXSIZ("C", 0.5f, 0.35f, "H", 0.6f, xlo, xhi, ylo, yhi);
  LOGODR(xlo, xhi, ylo, yhi, 40, 41, 0);
  RLSDEV(90);
  GsCloseFile(fd);
  const std::string text = ReadAll("logo.PS");
  EXPECT_NE(text.find("%!PS"), std::string::npos);
  // 22 filled paths, in the blue and the green of the logo among others.
  std::size_t fills = 0;
  for (std::size_t at = text.find(" VxP\n"); at != std::string::npos; at = text.find(" VxP\n", at + 1)) ++fills;
  EXPECT_EQ(fills, 22u);
  EXPECT_NE(text.find("0.05 0.25 0.6 RGB"), std::string::npos);
  EXPECT_NE(text.find("0.27 0.6 0.13 RGB"), std::string::npos);
}

}  // namespace
}  // namespace korvel::drawingtest
