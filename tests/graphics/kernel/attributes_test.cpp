// Colours, intensities, line width and marker size, and the lines and
// markers with their lazy moves and clipping, read back from the recording
// driver and the memory device.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

#include "graphics/kernel/attributes.h"
#include "graphics/kernel/gs.h"
#include "graphics/kernel/picture.h"
#include "graphics/kernel/transform.h"
#include "tests/graphics/kernel/kernel_fixture.h"

namespace korvel::graphicstest {
namespace {

constexpr int32_t kColour = 1;  // capability bit of a colour device

// A device of slot 57 (number 72) with or without colour, a segment open and
// the recording cleared.
int32_t DeviceWithSegment(bool colour) {
  RecorderAnswers answers;
  answers.capability = colour ? kColour : 0;
  const int32_t slot = GraphicsSlotOf(72);
  RecorderInstall(slot, answers);
  NITDEV(72);
  BGNPIC(1);
  RecorderClear(slot);
  return slot;
}

int32_t Word(int32_t kind, int32_t sub, int32_t value) { return kind + 16 * sub + 256 * value; }

TEST_F(KernelTest, ColourSelectionGoesAsAColourOrAsAnIntensity) {
  int32_t slot = DeviceWithSegment(true);
  COTIND(5);
  EXPECT_EQ(RecorderWords(slot), (std::vector<int32_t>{0x10B, 5}));
  EXPECT_EQ(Kernel().colourIndex, 5);
  VRAX();
  slot = DeviceWithSegment(false);
  COTIND(5);
  COTIND(9);  // above 7: drawn as index 1
  EXPECT_EQ(RecorderWords(slot), (std::vector<int32_t>{Word(8, 3, 50), Word(8, 3, 0)}));
  EXPECT_EQ(Kernel().colourIndex, 1);
}

TEST_F(KernelTest, ColourDefinitionsGoInRunsOfThirtyNineOrBecomeIntensities) {
  const int32_t slot = DeviceWithSegment(true);
  std::vector<float> r(100), g(100), b(100);
  for (int i = 0; i < 100; ++i) {
    r[static_cast<std::size_t>(i)] = static_cast<float>(i) / 99.0f;
    g[static_cast<std::size_t>(i)] = 0.5f;
    b[static_cast<std::size_t>(i)] = 1.0f;
  }
  COTRGB(10, r, g, b, 100);
  const std::vector<RecordedCall>& calls = RecorderCalls(slot);
  ASSERT_EQ(calls.size(), 3u);
  const int colours[] = {39, 39, 22};
  for (int run = 0; run < 3; ++run) {
    const std::vector<int32_t>& w = calls[static_cast<std::size_t>(run)].words;
    ASSERT_EQ(w.size(), static_cast<std::size_t>(2 + 3 * colours[run]));
    EXPECT_EQ(w[0], Word(11, 1, 1 + 3 * colours[run]));
    EXPECT_EQ(w[1], 10 + 39 * run);
  }
  EXPECT_EQ(calls[0].words[2], 0);
  EXPECT_EQ(calls[0].words[3], 127);  // 0.5 x 255 truncated
  EXPECT_EQ(calls[2].words.end()[-3], 255);

  // Primaries by hue; a device without colour keeps them as intensities.
  RecorderClear(slot);
  const std::vector<float> hue{0, 120, 240}, light(3, 0.5f), full(3, 1.0f);
  COTHLS(2, hue, light, full, 3);
  EXPECT_EQ(RecorderWords(slot), (std::vector<int32_t>{Word(11, 1, 10), 2, 255, 0, 0, 0, 255, 0, 0, 0, 255}));
  VRAX();
  const int32_t grey = DeviceWithSegment(false);
  COTHLS(2, hue, light, full, 3);
  EXPECT_EQ((std::vector<int32_t>(Kernel().intensity[1].begin() + 3, Kernel().intensity[1].begin() + 6)),
            (std::vector<int32_t>{60, 30, 20}));
  EXPECT_TRUE(RecorderWords(grey).empty());
}

TEST_F(KernelTest, HlsConversionAndIntensityTable) {
  float h = 300, l = 0.25f, s = 1e-9f;  // no saturation: a grey whatever the hue
  G2HLS(h, l, s);
  EXPECT_EQ((std::array<float, 3>{h, l, s}), (std::array<float, 3>{0.25f, 0.25f, 0.25f}));
  h = 60;
  l = 0.5f;
  s = 1.0f;
  G2HLS(h, l, s);
  EXPECT_EQ((std::array<float, 3>{h, l, s}), (std::array<float, 3>{1, 1, 0}));  // yellow
  const struct {
    int32_t r, g, b, intensity;
  } cases[] = {{0, 0, 0, 100}, {255, 255, 255, 0}, {200, 100, 10, 50}, {130, 200, 250, 0}, {10, 250, 250, 70}};
  for (const auto& c : cases) EXPECT_EQ(G2RGBI(c.r, c.g, c.b), c.intensity) << c.r << " " << c.g << " " << c.b;
}

TEST_F(KernelTest, LineWidthAndMarkerSize) {
  const int32_t slot = DeviceWithSegment(true);
  LINWID(0.34f);
  EXPECT_EQ(RecorderWords(slot), std::vector<int32_t>{Word(12, 2, 3)});
  std::array<int32_t, 5> ia{};
  std::array<float, 2> ra{};
  DATATR(ia, 5, ra, 2);
  EXPECT_EQ(ia, (std::array<int32_t, 5>{0, 0, 0, 1, 1}));
  EXPECT_FLOAT_EQ(ra[0], 0.5f);
  EXPECT_FLOAT_EQ(ra[1], 0.3f);
  MSIZE(-2.0f);
  EXPECT_EQ(Report(), ReportLines(11, 2, 5, 198, 1, PutReal(-2.0f)));
  float size = -1;
  DATMAR(size);
  EXPECT_EQ(size, 0.0f);
  EXPECT_EXIT(LINWID(25.55f), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(LINWID(-0.2f), ::testing::ExitedWithCode(1), "");
}

TEST_F(KernelTest, ColourComponentOutOfRangeIsFatal) {
  DeviceWithSegment(true);
  const std::vector<float> bad{1.0001f}, ok{0.5f};
  EXPECT_EXIT(COTRGB(0, bad, ok, ok, 1), ::testing::ExitedWithCode(1), "");
  const std::vector<std::string> report = Report();
  ASSERT_GE(report.size(), 6u);
  EXPECT_EQ(report[4], " * ARGUMENT NO.           2");
  EXPECT_EQ(report[5], " * VALUE              -9999");
}

// Command words of a point run.
std::vector<int32_t> Point(int32_t sub, float x, float y, float z = 0) {
  return {5 + 16 * sub, PutReal(x), PutReal(y), PutReal(z)};
}

std::vector<int32_t> Join(std::initializer_list<std::vector<int32_t>> parts) {
  std::vector<int32_t> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST_F(KernelTest, PolylinesSendOneLazyMoveAndLineTypesOnlyOnChange) {
  const int32_t slot = DeviceWithSegment(true);
  LINE(1, 1, 0);
  LINE(2, 2, 0);  // consecutive moves collapse
  LINE(3, 1, 1);
  LINE(4, 4, 2);
  LINER(1, -1, 2);  // a displacement arrives as an absolute window point
  EXPECT_EQ(RecorderWords(slot),
            Join({Point(1, 2, 2), Point(3, 3, 1), {Word(8, 1, 2)}, Point(3, 4, 4), Point(3, 5, 3)}));
  float x = 0, y = 0, z = 0;
  DATUSR(x, y, z);
  EXPECT_EQ((std::array<float, 3>{x, y, z}), (std::array<float, 3>{5, 3, 0}));

  // Through a transformation, the window coordinates are sent.
  RecorderClear(slot);
  XLAT3(10, 0, 0);
  LINE3(0, 0, 0, 0);
  LINER(1, 0, 2);
  EXPECT_EQ(RecorderWords(slot), Join({Point(1, 10, 0), Point(3, 11, 0)}));
}

TEST_F(KernelTest, ClippedPolylinesMoveToTheirClippedStartsAndMarkersSeeTheUnclippedEnd) {
  WINDW(0, 10, 0, 10);
  const int32_t slot = DeviceWithSegment(true);
  CLICTL(1);
  LINE(5, 5, 0);
  LINE(5, 15, 1);   // end clipped at y = 10: a move is pending
  MARKER(3);        // at (5, 15): outside, nothing drawn
  LINE(-5, 15, 1);  // wholly outside: nothing
  LINE(5, 5, 1);    // start clipped: a move to the clipped start
  MARKER(4);        // inside: the pending move was used by the line
  EXPECT_EQ(RecorderWords(slot), Join({Point(1, 5, 5),
                                       Point(3, 5, 10),
                                       Point(1, 0, 10),
                                       Point(3, 5, 5),
                                       {4 + 6 * 16 + 256, PutReal(0.0f)},
                                       {Word(8, 0, 4)}}));

  // With clipping off a marker is drawn wherever the pen is.
  RecorderClear(slot);
  CLICTL(0);
  MSIZE(2.0f);
  LINE(20, 20, 0);
  MARKER(1);
  MARKER(2);  // the size went once
  EXPECT_EQ(RecorderWords(slot),
            Join({{4 + 6 * 16 + 256, PutReal(2.0f)}, Point(1, 20, 20), {Word(8, 0, 1)}, {Word(8, 0, 2)}}));
}

// What a device receives from drawing to COUNT vertices of an outline from
// vertex FIRST with LINE3 point by point, or with LineVertices3 in one
// call, after the same start: a window (clipped or not), the matrix M (none
// when null), the pen moved to vertex 1 and another line type sent last.
// With the number of entry checks made on the way, and the error record
// and the current point left at the end.
struct OutlineRun {
  std::vector<int32_t> words;
  int32_t calls = 0;
  std::array<int32_t, 5> error{};
  std::array<float, 3> userPoint{};
};

OutlineRun DrawOutline(bool oneCall, bool clip, const std::array<float, 16>* m,
                       const std::vector<std::array<float, 3>>& v, int32_t first, int32_t count, int32_t ltype) {
  VRAX();
  WINDW3(0, 10, 0, 10, 0, 10);
  const int32_t slot = DeviceWithSegment(true);
  CLICTL(clip ? 1 : 0);
  if (m != nullptr) {
    TRAN(*m);
  } else {
    IDEN();
  }
  LINE3(1, 1, 1, 0);
  LINE3(2, 2, 2, 7);
  LINE3(v[0][0], v[0][1], v[0][2], 0);
  RecorderClear(slot);
  const int32_t before = Kernel().callCount;
  std::vector<float> x, y, z;
  for (const auto& p : v) {
    x.push_back(p[0]);
    y.push_back(p[1]);
    z.push_back(p[2]);
  }
  const auto n = static_cast<int32_t>(v.size());
  if (oneCall) {
    LineVertices3(x, y, z, n, first, count, ltype);
  } else {
    for (int32_t j = 0; j < count; ++j) {
      const auto k = static_cast<std::size_t>((first - 1 + j) % n);
      LINE3(x[k], y[k], z[k], ltype);
    }
  }
  const GraphicsErrorRecord& e = Kernel().error;
  return {RecorderWords(slot),
          Kernel().callCount - before,
          {e.routine, e.call, e.argument, e.message, e.severity},
          Kernel().userPoint};
}

TEST_F(KernelTest, AnOutlineInOneCallIsDrawnAndCountedAsItsPointsOneByOne) {
  const std::vector<std::array<float, 3>> inside{{1, 1, 1}, {9, 1, 2}, {9, 9, 3}, {1, 9, 4}};
  const std::vector<std::array<float, 3>> across{{5, 5, 5}, {15, 5, 5}, {15, 15, 5}, {-3, 8, 12}, {5, 9, 5}};
  // Vertices with zero coordinates, whose rows the matrix product skips.
  const std::vector<std::array<float, 3>> zeros{{0, 0, 0}, {7.5f, 0, 0}, {0, 3.25f, -0.0f}, {1e-30f, 0, 2}};
  // A turn with a shift and a perspective row; and one whose infinite entry
  // meets zero coordinates (0 times infinity is a NaN the skipped row never
  // adds).
  const std::array<float, 16> turned{0.6f, 0.8f, 0, 0.01f, -0.8f, 0.6f, 0, 0, 0, 0, 1, 0.02f, 4.1f, 2.3f, 0.7f, 1};
  const std::array<float, 16> infinite{1, 0, 0, 0, 0, 1, 0, 0, 0, std::numeric_limits<float>::infinity(),
                                       1, 0, 1, 1, 1, 1};
  struct Case {
    const char* what;
    bool clip;
    const std::array<float, 16>* m;
    const std::vector<std::array<float, 3>>* vertices;
    int32_t first, count, ltype;
  };
  const Case cases[] = {
      {"closed, every edge", false, nullptr, &inside, 2, 4, 1},
      {"from the third vertex round to the first", true, nullptr, &inside, 3, 3, 3},
      {"edges that leave and re-enter the window", true, nullptr, &across, 2, 5, 2},
      {"the same unclipped", false, nullptr, &across, 2, 5, 2},
      {"pen moves only", true, nullptr, &across, 1, 6, 0},
      {"a single point, the line type sent before", true, nullptr, &across, 5, 1, 7},
      {"through a matrix, clipped", true, &turned, &across, 1, 6, 2},
      {"zero coordinates through a matrix", false, &turned, &zeros, 1, 5, 1},
      {"zero coordinates through an infinite entry", false, &infinite, &zeros, 1, 5, 1},
  };
  for (const Case& c : cases) {
    const OutlineRun single = DrawOutline(false, c.clip, c.m, *c.vertices, c.first, c.count, c.ltype);
    const OutlineRun joined = DrawOutline(true, c.clip, c.m, *c.vertices, c.first, c.count, c.ltype);
    EXPECT_EQ(joined.words, single.words) << c.what;
    EXPECT_EQ(joined.calls, single.calls) << c.what;
    EXPECT_EQ(joined.error, single.error) << c.what;
    EXPECT_EQ(joined.userPoint, single.userPoint) << c.what;
    EXPECT_EQ(joined.calls, c.count) << c.what;
    if (c.ltype != 0) {
      EXPECT_FALSE(single.words.empty()) << c.what;
    }
  }
}

TEST_F(KernelTest, PrimitivesWithoutASegmentAreSkippedAfterMovingThePen) {
  const int32_t slot = OpenRecorded(72);
  RecorderClear(slot);
  LINE(3, 4, 1);
  MARKER(1);
  EXPECT_TRUE(RecorderWords(slot).empty());
  EXPECT_EQ(Report(), ReportLines(8, 2, 2, 106, 0, 0));
  EXPECT_FLOAT_EQ(Kernel().userPoint[0], 3.0f);
  EXPECT_EXIT(
      {
        BGNPIC(1);
        LINE(1, 1, 256);
      },
      ::testing::ExitedWithCode(1), "");
}

TEST_F(KernelTest, MemoryDeviceReceivesThePolylineRuns) {
  NITDEV(0);
  std::vector<int32_t> buffer(64, 0);
  const int32_t address = GsRegisterWords(buffer);
  BGNPIC(2);
  KernelState& k = Kernel();
  k.params = {};
  k.params[2] = 60;
  k.params[4] = 2;
  k.params[5] = address;
  k.params[6] = 1;
  G1INQ(6, 66);
  LINE(1, 2, 0);
  LINE(3, 4, 1);
  const std::vector<int32_t> stored(buffer.begin() + 2, buffer.begin() + 10);
  EXPECT_EQ(stored, Join({Point(1, 1, 2), Point(3, 3, 4)}));
}

}  // namespace
}  // namespace korvel::graphicstest
