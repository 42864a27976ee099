// Polygons with device fills, clipping against the window, and the hatch
// and pattern fills done by the device or by the kernel, read back from the
// recording driver.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "graphics/kernel/attributes.h"
#include "graphics/kernel/picture.h"
#include "graphics/kernel/poly.h"
#include "graphics/kernel/transform.h"
#include "tests/graphics/kernel/kernel_fixture.h"

namespace korvel::graphicstest {
namespace {

using Command = std::vector<int32_t>;

constexpr int32_t kNumber = 72;

int32_t Word(int32_t kind, int32_t sub, int32_t value) { return kind + 16 * sub + 256 * value; }

Command Point(int32_t sub, float x, float y, float z = 0) { return {5 + 16 * sub, PutReal(x), PutReal(y), PutReal(z)}; }

// Device 72 served by the recorder with CAPABILITY and the pixel width
// PIXEL (viewport units), a segment open and the recording cleared.
int32_t Device(int32_t capability, float pixel = 0.01f) {
  RecorderAnswers answers;
  answers.capability = capability;
  answers.reals = {1, 1, 1, 1, pixel, 1, pixel};
  const int32_t slot = GraphicsSlotOf(kNumber);
  RecorderInstall(slot, answers);
  NITDEV(kNumber);
  BGNPIC(1);
  RecorderClear(slot);
  return slot;
}

// The command runs the device received, one per run.
std::vector<Command> Commands(int32_t slot) {
  std::vector<Command> runs;
  for (const RecordedCall& c : RecorderCalls(slot)) {
    if (c.code == kDriverExecute) runs.push_back(c.words);
  }
  return runs;
}

bool IsPoint(const Command& c, int32_t sub) { return c.size() == 4 && c[0] == 5 + 16 * sub; }

void Square(float lo, float hi, int32_t m) {
  const std::array<float, 4> x{lo, hi, hi, lo}, y{lo, lo, hi, hi};
  POLY(x, y, 4, m);
}

TEST_F(KernelTest, DeviceFilledPolygonSendsItsClosedOutlineBetweenFillStylesAtTheCurrentZ) {
  const int32_t slot = Device(0);
  LINE3(0, 0, 5, 0);
  LINE3(1, 1, 5, 2);  // line type 2 was sent last
  RecorderClear(slot);
  const std::array<float, 3> x{1, 2, 2}, y{1, 1, 3};
  POLY(x, y, 3, 2);
  EXPECT_EQ(Commands(slot), (std::vector<Command>{{Word(8, 11, 2)},
                                                  Point(1, 1, 1, 5),
                                                  {Word(8, 1, 1)},
                                                  Point(3, 2, 1, 5),
                                                  Point(3, 2, 3, 5),
                                                  Point(3, 1, 1, 5),
                                                  {Word(8, 11, 0)}}));
  float ux = 0, uy = 0, uz = 0;
  DATUSR(ux, uy, uz);
  EXPECT_EQ((std::array<float, 3>{ux, uy, uz}), (std::array<float, 3>{1, 1, 5}));

  // A pattern index on a device that patterns but fills nothing itself
  // becomes the device's fill style 2.
  VRAX();
  const int32_t other = Device(32);
  POLY(x, y, 3, 5);
  const std::vector<Command> runs = Commands(other);
  ASSERT_GE(runs.size(), 3u);
  EXPECT_EQ(runs[0], Command{Word(12, 1, 2)});
  EXPECT_EQ(runs[1], Command{Word(8, 11, 2)});
  EXPECT_EQ(runs.back(), Command{Word(8, 11, 0)});
}

TEST_F(KernelTest, ThreeDimensionalPolygonKeepsTheZOfEachVertexAndIsClippedInDepth) {
  const int32_t slot = Device(0);
  const std::array<float, 3> x{0.1f, 0.5f, 0.5f}, y{0.1f, 0.1f, 0.5f}, z{0.2f, 0.4f, 0.6f};
  POLY3(x, y, z, 3, 1);
  EXPECT_EQ(Commands(slot), (std::vector<Command>{{Word(8, 11, 1)},
                                                  Point(1, 0.1f, 0.1f, 0.2f),
                                                  Point(3, 0.5f, 0.1f, 0.4f),
                                                  Point(3, 0.5f, 0.5f, 0.6f),
                                                  Point(3, 0.1f, 0.1f, 0.2f),
                                                  {Word(8, 11, 0)}}));
  // The window of three axes also clips in z: a polygon lying on its
  // front face is outside.
  RecorderClear(slot);
  CLICTL(1);
  const std::array<float, 3> flat{0, 0, 0};
  POLY3(x, y, flat, 3, 1);
  EXPECT_EQ(Commands(slot), (std::vector<Command>{{Word(8, 11, 1)}, {Word(8, 11, 0)}}));
}

TEST_F(KernelTest, ClippedPolygonRunsAlongTheWindowAndRepeatsItsFirstVertex) {
  WINDW(0, 10, 0, 10);
  const int32_t slot = Device(0);
  CLICTL(1);
  const std::array<float, 4> x{2, 12, 12, 2}, y{2, 2, 6, 6};
  POLY(x, y, 4, 1);
  EXPECT_EQ(Commands(slot), (std::vector<Command>{{Word(8, 11, 1)},
                                                  Point(1, 2, 2),
                                                  Point(3, 10, 2),
                                                  Point(3, 10, 6),
                                                  Point(3, 2, 6),
                                                  Point(3, 2, 2),
                                                  {Word(8, 11, 0)}}));

  // A vertex on the window edge counts as outside: the edge from it into
  // the window starts with an intersection at the vertex itself.
  RecorderClear(slot);
  const std::array<float, 3> ex{10, 5, 5}, ey{5, 3, 7};
  POLY(ex, ey, 3, 1);
  EXPECT_EQ(Commands(slot), (std::vector<Command>{{Word(8, 11, 1)},
                                                  Point(1, 10, 5),
                                                  Point(3, 5, 3),
                                                  Point(3, 5, 7),
                                                  Point(3, 10, 5),
                                                  Point(3, 10, 5),
                                                  {Word(8, 11, 0)}}));
  EXPECT_TRUE(Kernel().clipping);  // the switch is restored
}

TEST_F(KernelTest, PolygonWhollyOutsideTheWindowSendsNoBoundary) {
  WINDW(0, 10, 0, 10);
  const int32_t slot = Device(0);
  CLICTL(1);
  const std::array<float, 3> x{20, 30, 30}, y{20, 20, 30};
  POLY(x, y, 3, 2);
  EXPECT_EQ(Commands(slot), (std::vector<Command>{{Word(8, 11, 2)}, {Word(8, 11, 0)}}));
  RecorderClear(slot);
  POLY(x, y, 3, 5);  // hatched: fewer than 3 vertices are left, nothing drawn
  EXPECT_EQ(Commands(slot), (std::vector<Command>{{Word(12, 1, 1)}}));
}

void TwoVertexPolygon() {
  Device(0);
  SetGraphicsExitHook([] {});
  const std::array<float, 2> x{0, 1}, y{0, 1};
  POLY(x, y, 2, 1);
}

void ZeroFill() {
  Device(0);
  SetGraphicsExitHook([] {});
  const std::array<float, 3> x{0, 1, 1}, y{0, 0, 1};
  POLY(x, y, 3, 0);
}

TEST_F(KernelTest, PolygonWithTwoVerticesOrFillZeroEndsTheRun) {
  EXPECT_EXIT(TwoVertexPolygon(), ::testing::ExitedWithCode(1), "");
  std::vector<std::string> lines = Report();
  ASSERT_EQ(lines.size(), 7u);
  const std::vector<std::string> expected = ReportLines(11, 3, 0, 134, 3, 2);
  for (int i : {0, 1, 3, 4, 5}) EXPECT_EQ(lines[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)]);
}

TEST_F(KernelTest, PolygonWithFillZeroEndsTheRun) {
  EXPECT_EXIT(ZeroFill(), ::testing::ExitedWithCode(1), "");
  std::vector<std::string> lines = Report();
  ASSERT_EQ(lines.size(), 7u);
  const std::vector<std::string> expected = ReportLines(11, 3, 0, 134, 4, 0);
  for (int i : {0, 1, 3, 4, 5}) EXPECT_EQ(lines[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)]);
}

// The hatch lines of a kernel-hatched square, as (move, draw) pairs.
struct HatchLine {
  float x1, y1, x2, y2;
};

std::vector<HatchLine> HatchLines(const std::vector<Command>& runs) {
  std::vector<HatchLine> lines;
  for (std::size_t i = 0; i + 1 < runs.size(); ++i) {
    if (!IsPoint(runs[i], 1)) continue;
    EXPECT_TRUE(IsPoint(runs[i + 1], 3));
    lines.push_back({GetReal(runs[i][1]), GetReal(runs[i][2]), GetReal(runs[i + 1][1]), GetReal(runs[i + 1][2])});
  }
  return lines;
}

TEST_F(KernelTest, KernelHatchDrawsOneFamilyOfLinesThroughTheOriginAlternatingInDirection) {
  constexpr double kPi = std::numbers::pi;
  struct Case {
    int32_t index;
    double angle;
  };
  const Case cases[] = {{3, 3 * kPi / 4}, {4, kPi / 2},     {5, kPi / 4},  {6, 0},        {7, 7 * kPi / 8},
                        {8, 5 * kPi / 8}, {9, 3 * kPi / 8}, {10, kPi / 8}, {12, kPi / 2}, {19, 3 * kPi / 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    VRAX();
    const int32_t slot = Device(0);
    Square(0.1f, 0.2f, c.index);
    const std::vector<Command> runs = Commands(slot);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs[0], Command{Word(12, 1, 1)});
    const std::vector<HatchLine> lines = HatchLines(runs);
    ASSERT_GE(lines.size(), 10u);
    const double dx = std::cos(c.angle), dy = std::sin(c.angle);
    double lastOffset = 1e9;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const HatchLine& l = lines[i];
      // Along the direction of the index: forward on the first line, then
      // back and forth.
      const double along = (l.x2 - l.x1) * dx + (l.y2 - l.y1) * dy;
      const double across = -(l.x2 - l.x1) * dy + (l.y2 - l.y1) * dx;
      EXPECT_NEAR(across, 0.0, 1e-5);
      EXPECT_EQ(along > 0.0, i % 2 == 0) << i;
      // Distance from the origin along the normal: a whole number of steps,
      // one step less on every line.
      const double offset = -l.x1 * dy + l.y1 * dx;
      EXPECT_NEAR(offset / 0.01, std::round(offset / 0.01), 1e-3);
      if (i > 0) {
        EXPECT_NEAR(lastOffset - offset, 0.01, 1e-5);
      }
      lastOffset = offset;
      // Every end lies on the square's outline.
      for (const auto& [px, py] : {std::pair{l.x1, l.y1}, std::pair{l.x2, l.y2}}) {
        const float edge =
            std::min({std::fabs(px - 0.1f), std::fabs(px - 0.2f), std::fabs(py - 0.1f), std::fabs(py - 0.2f)});
        EXPECT_LT(edge, 1e-5f);
      }
    }
  }
}

TEST_F(KernelTest, KernelHatchOfIndexFiveOnASquareStartsAtTheUpperLeft) {
  const int32_t slot = Device(0);
  LINE(0, 0, 0);
  LINE(0.5f, 0.5f, 3);
  RecorderClear(slot);
  Square(0.1f, 0.2f, 5);
  const std::vector<Command> runs = Commands(slot);
  ASSERT_GE(runs.size(), 2u);
  EXPECT_EQ(runs[1], Command{Word(8, 1, 1)});  // hatch lines are solid
  const std::vector<HatchLine> lines = HatchLines(runs);
  // y - x runs from -0.1 to 0.1: lines at 7 down to -7 steps of 0.01 along
  // the normal.
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_NEAR(lines[0].x1, 0.1f, 1e-5);
  EXPECT_NEAR(lines[0].y1, 0.1f + 0.07f * std::sqrt(2.0f), 1e-5);
  EXPECT_GT(lines[0].x2, lines[0].x1);

  // A triangle between two neighbouring lines gets none.
  RecorderClear(slot);
  const std::array<float, 3> x{0.5f, 0.502f, 0.5f}, y{0.5021f, 0.5041f, 0.5041f};
  POLY(x, y, 3, 5);
  EXPECT_TRUE(HatchLines(Commands(slot)).empty());
}

TEST_F(KernelTest, ClippedHatchUnderATransformationStaysInsideTheWindow) {
  WINDW(0, 1, 0, 1);
  const int32_t slot = Device(0);
  CLICTL(1);
  XLAT3(-0.5f, 0, 0);
  Square(0.5f, 1.5f, 6);  // in the window: x from 0 to 1 (cut at 1), y from 0.5 to 1 (cut)
  const std::vector<HatchLine> lines = HatchLines(Commands(slot));
  ASSERT_GE(lines.size(), 40u);
  for (const HatchLine& l : lines) {
    for (float v : {l.x1, l.x2, l.y1, l.y2}) {
      EXPECT_GE(v, -1e-5f);
      EXPECT_LE(v, 1.0f + 1e-5f);
    }
    EXPECT_GE(l.y1, 0.5f - 1e-5f);
    EXPECT_NEAR(std::fabs(l.x2 - l.x1), 1.0f, 1e-5f);  // from x = 0 to the window edge
  }
}

TEST_F(KernelTest, DeviceHatchGetsEachDefinitionOncePerOpening) {
  const int32_t slot = Device(16);
  const int32_t angles[] = {235, 157, 78, 0, 274, 196, 117, 39};
  for (int32_t p = 3; p <= 10; ++p) {
    SCOPED_TRACE(p);
    RecorderClear(slot);
    Square(0.1f, 0.2f, p);
    const std::vector<Command> runs = Commands(slot);
    ASSERT_EQ(runs.size(), 9u);
    EXPECT_EQ(runs[0], Command{Word(12, 1, 1)});
    EXPECT_EQ(runs[1], (Command{Word(11, 3, 2), p, angles[p - 3]}));
    EXPECT_EQ(runs[2], Command{Word(8, 11, p)});
    EXPECT_TRUE(IsPoint(runs[3], 1));
    ASSERT_EQ(runs[7].size(), 4u);  // closed on its first vertex
    EXPECT_EQ(runs[7][0], 5 + 16 * 3);
    EXPECT_EQ(Command(runs[7].begin() + 1, runs[7].end()), Command(runs[3].begin() + 1, runs[3].end()));
    EXPECT_EQ(runs[8], Command{Word(8, 11, 0)});
  }
  RecorderClear(slot);
  Square(0.1f, 0.2f, 3);
  EXPECT_EQ(Commands(slot).size(), 8u);  // no second definition
  RecorderClear(slot);
  Square(0.1f, 0.2f, 40);  // beyond the table: used without a definition
  EXPECT_EQ(Commands(slot)[1], Command{Word(8, 11, 40)});

  // Reopened, the device gets the definition again.
  ENDPIC();
  RLSDEV(kNumber);
  NITDEV(kNumber);
  BGNPIC(2);
  RecorderClear(slot);
  Square(0.1f, 0.2f, 3);
  EXPECT_EQ(Commands(slot)[1], (Command{Word(11, 3, 2), 3, 235}));
}

TEST_F(KernelTest, DevicePatternGetsTheCellsOfItsIndex) {
  const int32_t slot = Device(32 | 8);
  Square(0.1f, 0.2f, 6);
  const std::vector<Command> runs = Commands(slot);
  ASSERT_GE(runs.size(), 3u);
  EXPECT_EQ(runs[0], Command{Word(12, 1, 2)});
  EXPECT_EQ(runs[1], (Command{Word(11, 2, 19), 6, 4, 4, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(runs[2], Command{Word(8, 11, 6)});
}

// The kernel runs (class 11 sub-code 6) of the recorded commands.
std::vector<Command> KernelRuns(const std::vector<Command>& runs) {
  std::vector<Command> out;
  for (const Command& c : runs) {
    if ((c[0] & 255) == Word(11, 6, 0)) out.push_back(c);
  }
  return out;
}

TEST_F(KernelTest, KernelPatternFourColoursVerticalStripesAnchoredAtPixelZero) {
  const int32_t slot = Device(32 | 2);  // patterns, but neither runs nor outlines
  Square(0.1f, 0.2f, 4);                // pixels 10 to 20
  const std::vector<Command> runs = Commands(slot);
  ASSERT_GE(runs.size(), 3u);
  EXPECT_EQ(runs[0], Command{Word(12, 1, 2)});
  EXPECT_EQ(runs[1], Command{Word(12, 0, 1)});
  EXPECT_EQ(runs.back(), Command{Word(12, 0, 0)});
  const std::vector<Command> pixels = KernelRuns(runs);
  ASSERT_EQ(pixels.size(), 10u);  // rows 19 down to 10
  int32_t row = 19;
  for (const Command& c : pixels) {
    ASSERT_GE(c.size(), 3u);
    EXPECT_EQ(c[0] >> 8, static_cast<int32_t>(c.size()) - 1);
    EXPECT_EQ(c[1], 10);
    EXPECT_EQ(c[2], row--);
    EXPECT_EQ(c.size(), 13u);  // 10 pixels
    for (std::size_t i = 3; i < c.size(); ++i) EXPECT_EQ(c[i], static_cast<int32_t>((10 + i - 3) % 2));
  }

  // A device that takes runs gets the definition once and runs by pixel
  // columns, without the kernel's begin and end.
  VRAX();
  const int32_t runner = Device(32 | 4);
  Square(0.1f, 0.2f, 4);
  const std::vector<Command> device = Commands(runner);
  ASSERT_GE(device.size(), 3u);
  EXPECT_EQ(device[1], (Command{Word(11, 2, 7), 4, 2, 2, 0, 1, 0, 1}));
  EXPECT_EQ(device[2], (Command{Word(11, 8, 3), 10, 20, 19}));
}

TEST_F(KernelTest, LongKernelRunGoesInChunksOf117Pixels) {
  // 1024 pixels per unit and vertices on exact pixel positions: one row
  // (100) of pixels 100 to 399.
  constexpr float kPixel = 1.0f / 1024.0f;
  const int32_t slot = Device(32 | 2, kPixel);
  const std::array<float, 4> x{100 * kPixel, 400 * kPixel, 400 * kPixel, 100 * kPixel};
  const std::array<float, 4> y{100.5f * kPixel, 100.5f * kPixel, 101.5f * kPixel, 101.5f * kPixel};
  POLY(x, y, 4, 3);
  const std::vector<Command> pixels = KernelRuns(Commands(slot));
  ASSERT_EQ(pixels.size(), 3u);  // one row of 300 pixels
  EXPECT_EQ(pixels[0][1], 100);
  EXPECT_EQ(pixels[1][1], 217);
  EXPECT_EQ(pixels[2][1], 334);
  EXPECT_EQ(pixels[0].size() - 3, 117u);
  EXPECT_EQ(pixels[1].size() - 3, 117u);
  EXPECT_EQ(pixels[2].size() - 3, 66u);
  // The chequer of index 3 goes on across the chunks.
  EXPECT_NE(pixels[0].back(), pixels[1][3]);
}

TEST_F(KernelTest, RunWithinOnePixelStillColoursOne) {
  const int32_t slot = Device(32 | 2);
  Polygon().fillIndex = 4;
  G1PRUN(10.2f, 10.4f, 5.0f);
  EXPECT_EQ(Commands(slot), (std::vector<Command>{{Word(11, 6, 3), 10, 5, 0}}));
}

TEST_F(KernelTest, ScanLineWithTooManyCrossingsIsReportedAndTheRestIsFilled) {
  const int32_t slot = Device(32 | 2);
  // A comb of 11 teeth on a base: 22 crossings through the teeth, 2
  // through the base (pixels: base rows 10 to 20, teeth up to row 40).
  std::vector<float> x, y;
  x.push_back(0.1f);
  y.push_back(0.1f);
  x.push_back(0.54f);
  y.push_back(0.1f);
  for (int t = 10; t >= 0; --t) {
    const float left = 0.1f + 0.04f * static_cast<float>(t);
    x.insert(x.end(), {left + 0.04f, left + 0.02f, left + 0.02f, left});
    y.insert(y.end(), {0.4f, 0.4f, 0.2f, 0.2f});
  }
  POLY(x, y, static_cast<int32_t>(x.size()), 4);
  const std::vector<Command> runs = Commands(slot);
  ASSERT_FALSE(runs.empty());
  EXPECT_EQ(runs.back(), Command{Word(12, 0, 0)});
  const std::vector<Command> pixels = KernelRuns(runs);
  ASSERT_FALSE(pixels.empty());
  for (const Command& c : pixels) EXPECT_LE(c[2], 20);  // the base rows only
  const std::vector<std::string> report = Report();
  ASSERT_EQ(report.size(), 7u);  // reported once
  EXPECT_EQ(report[0], ReportLines(53, 3, 0, 0, 0, 0)[0]);

  // The run goes on.
  RecorderClear(slot);
  Square(0.1f, 0.2f, 4);
  EXPECT_EQ(KernelRuns(Commands(slot)).size(), 10u);
}

}  // namespace
}  // namespace korvel::graphicstest
