// The hit device: retained segments on a screen are packed into their
// records, drawn from the record when they end, erased by replay, and
// deleted with their device.
#include <algorithm>
#include <string>
#include <vector>

#include "graphics/kernel/attributes.h"
#include "graphics/kernel/picture.h"
#include "graphics/kernel/transform.h"
#include "tests/graphics/kernel/kernel_fixture.h"
#include "tests/graphics/kernel/screen_fake.h"

namespace korvel::graphicstest {
namespace {

class HitDeviceTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    buffer_.assign(2000, 0);
  }
  void Open(const FakeScreen& answers = {}) {
    OpenFakeScreen(answers);
    NITBUF(buffer_, 2000);
    RETAIN(1);
  }
  // Segment ID with one named line from A to B (window coordinates).
  void Store(int32_t id, float ax, float ay, float bx, float by, int32_t name = 7) {
    BGNPIC(id);
    BGNNAM(name);
    LINE(ax, ay, 0);
    LINE(bx, by, 1);
    ENDNAM();
    ENDPIC();
  }
  int32_t Record(int32_t id) const { return GraphicsFindSegment(1, id); }
  int32_t Word(int32_t index) const { return buffer_[static_cast<std::size_t>(index - 1)]; }
  // The items of the record at INDEX, without the padding of an odd count.
  std::vector<int32_t> Items(int32_t index) const {
    std::vector<int32_t> items;
    for (int32_t j = 6; j < Word(index); ++j) {
      const uint32_t w = static_cast<uint32_t>(Word(index + j));
      items.push_back(static_cast<int32_t>(w & 65535u));
      items.push_back(static_cast<int32_t>(w >> 16));
    }
    if (!items.empty() && items.back() == 0) items.pop_back();
    return items;
  }
  std::vector<int32_t> buffer_;
};

constexpr int32_t kMove = 5 + 16, kDraw = 5 + 48;

TEST_F(HitDeviceTest, ARetainedSegmentReachesTheScreenOnlyWhenItEnds) {
  Open();
  BGNPIC(5);
  BGNNAM(4095);
  LINE(0.2f, 0.2f, 0);
  LINE(0.6f, 0.6f, 1);
  ENDNAM();
  for (int32_t w : ScreenCommands()) EXPECT_NE(w & 15, 5) << "a point reached the screen before the end";
  ENDPIC();
  const int32_t r = Record(5);
  ASSERT_GT(r, 0);
  // The name passes whole through its 16-bit item; points are fixed point
  // (8,192 per unit of the viewport), the header words follow the header.
  const std::vector<int32_t> items = Items(r);
  EXPECT_EQ(items, (std::vector<int32_t>{65523, kMove, 1638, 1638, kDraw, 4915, 4915, 3}));
  EXPECT_EQ(Word(r), 6 + (8 + 1) / 2);
  EXPECT_EQ(Word(r + 2), 1);  // the device window
  EXPECT_EQ(Word(r + 3), 0);  // priority
  // At the end the record is replayed: the start word, then the points
  // mapped back to window coordinates.
  const std::vector<int32_t> commands = ScreenCommands();
  ASSERT_NE(std::find(commands.begin(), commands.end(), CommandWord(13, 1, 0)), commands.end());
  const auto draw = std::find_if(Screen().runs.begin(), Screen().runs.end(),
                                 [](const std::vector<int32_t>& run) { return run[0] == kDraw; });
  ASSERT_NE(draw, Screen().runs.end());
  ASSERT_EQ(draw->size(), 4u);
  EXPECT_NEAR(GetReal((*draw)[1]), 0.6f, 2e-4f);
  EXPECT_NEAR(GetReal((*draw)[2]), 0.6f, 2e-4f);
  EXPECT_EQ(GetReal((*draw)[3]), 0.0f);
}

TEST_F(HitDeviceTest, PointsTakeTheShortOrTheLongForm) {
  Open();
  struct Case {
    float x;
    std::vector<int32_t> items;  // the move's items
  };
  // y = 0.5 is 4,096. Left of the viewport a point is stored at 0.
  const Case cases[] = {
      {4.0f, {kMove + 1024, 2, 0, 0, 4096}},
      {3.9999f, {kMove, 32767, 4096}},
      {-0.5f, {kMove, 0, 4096}},
  };
  int32_t id = 10;
  for (const Case& c : cases) {
    BGNPIC(id);
    LINE(c.x, 0.5f, 0);
    LINE(0.5f, 0.5f, 1);
    ENDPIC();
    std::vector<int32_t> items = Items(Record(id));
    items.resize(std::min(items.size(), c.items.size()));
    EXPECT_EQ(items, c.items) << "x = " << c.x;
    ++id;
  }
}

// A window set inside the segment changes the fixed-point mapping of the
// points after it; the window command itself is not stored.
TEST_F(HitDeviceTest, AWindowSetInsideASegmentMapsThePointsAfterIt) {
  Open();
  BGNPIC(20);
  LINE(0.5f, 0.5f, 0);
  LINE(0.75f, 0.5f, 1);
  WINDW(0.0f, 2.0f, 0.0f, 2.0f);
  LINE(1.0f, 0.5f, 1);
  ENDPIC();
  EXPECT_EQ(Items(Record(20)), (std::vector<int32_t>{kMove, 4096, 4096, kDraw, 6144, 4096, kDraw, 4096, 2048}));
}

// A point's items may begin in either half of a word (a name before it
// shifts them by one); the replay gives back each point where it was, in
// the short and in the long form.
TEST_F(HitDeviceTest, TheReplayGivesBackEveryPointWhicheverHalfOfAWordItBeginsIn) {
  Open();
  BGNPIC(30);
  LINE(0.25f, 0.5f, 0);
  BGNNAM(1);
  LINE(0.75f, 0.125f, 1);
  LINE(4.5f, 0.375f, 1);
  BGNNAM(2);
  LINE(0.5f, 4.25f, 1);
  LINE(0.625f, 0.875f, 1);
  ENDNAM();
  ENDNAM();
  Screen().runs.clear();
  ENDPIC();
  struct Point {
    int32_t word;
    float x, y;
    bool operator==(const Point&) const = default;
  };
  std::vector<Point> points;
  for (const auto& run : Screen().runs)
    if ((run[0] & 15) == 5 && run.size() == 4) points.push_back({run[0], GetReal(run[1]), GetReal(run[2])});
  // The positions are multiples of 1/8,192: exact both ways.
  const std::vector<Point> expected = {{kMove, 0.25f, 0.5f},
                                       {kDraw, 0.75f, 0.125f},
                                       {kDraw, 4.5f, 0.375f},
                                       {kDraw, 0.5f, 4.25f},
                                       {kDraw, 0.625f, 0.875f}};
  ASSERT_EQ(points.size(), expected.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(points[i].word, expected[i].word) << "point " << i;
    EXPECT_EQ(points[i].x, expected[i].x) << "point " << i;
    EXPECT_EQ(points[i].y, expected[i].y) << "point " << i;
  }
}

// Runs of names begun and ended in one call are the single calls: the same
// words stored, the same calls counted, the same state left for the next
// report, the same reports (too many names open, none open to end, no
// segment open, the record full in the middle of a run).
TEST_F(HitDeviceTest, RunsOfNamesAreTheSingleCallsOneAfterAnother) {
  struct Run {
    std::vector<int32_t> begin;
    int32_t end;
  };
  struct Case {
    std::string what;
    bool inSegment;
    std::vector<Run> runs;
    bool reported;
    int32_t points = 0;  // drawn first, into a buffer of 500 words
  };
  const std::vector<int32_t> eleven = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  const std::vector<int32_t> ten(eleven.begin(), eleven.end() - 1);
  std::vector<Case> cases = {
      {"nested and ended", true, {{{4095, 2, 3}, 3}, {{9}, 1}}, false},
      {"more than ten open", true, {{eleven, 11}}, true},
      {"ended when none is open", true, {{{1}, 2}}, true},
      {"empty runs", true, {{{}, 0}, {{6}, 0}}, true},
      {"no segment open", false, {{{1, 2}, 2}}, true},
  };
  // Runs of ten names and their ends after more and more points (three
  // items each): the record fills up inside them, or after.
  OpenFakeScreen();
  NITBUF(buffer_, 500);
  RETAIN(1);
  BGNPIC(5);
  const int32_t items = 2 * (buffer_[static_cast<std::size_t>(Record(5) - 1)] - 6);
  ENDPIC();
  const int32_t first = (items - 46) / 3;
  for (int32_t points = first; points <= first + 16; ++points)
    cases.push_back({"after " + std::to_string(points) + " points", true, {{ten, 10}, {ten, 10}}, false, points});
  struct Outcome {
    std::vector<int32_t> state;  // the calls, the depth, the error record's words
    std::vector<int32_t> buffer;
    std::vector<std::string> report;
  };
  auto draw = [&](const Case& c, bool together) {
    // A fresh kernel, reporting to the report file begun again.
    TearDown();
    SetUp();
    const int32_t words = c.points > 0 ? 500 : 2000;
    OpenFakeScreen();
    NITBUF(buffer_, words);
    RETAIN(1);
    const std::size_t before = Report().size();
    Outcome o;
    // What the next report would say, after each run.
    auto keep = [&o] {
      const KernelState& k = Kernel();
      o.state.insert(o.state.end(), {k.callCount, k.nameDepth, k.routine, k.error.routine, k.error.call,
                                     k.error.argument, k.error.message, k.words[0], k.wordCount});
    };
    if (c.inSegment) BGNPIC(5);
    for (int32_t i = 0; i < c.points; ++i) LINE(0.1f + 0.001f * static_cast<float>(i), 0.5f, i == 0 ? 0 : 1);
    for (const Run& r : c.runs) {
      if (together) {
        BeginNames(r.begin);
      } else {
        for (int32_t name : r.begin) BGNNAM(name);
      }
      keep();
      LINE(0.5f, 0.5f, 0);
      if (together) {
        EndNames(r.end);
      } else {
        for (int32_t i = 0; i < r.end; ++i) ENDNAM();
      }
      keep();
    }
    if (c.inSegment) ENDPIC();
    o.buffer = buffer_;
    const std::vector<std::string> report = Report();
    o.report.assign(report.begin() + static_cast<std::ptrdiff_t>(before), report.end());
    return o;
  };
  int32_t full = 0;
  for (const Case& c : cases) {
    const Outcome single = draw(c, false), run = draw(c, true);
    EXPECT_EQ(run.state, single.state) << c.what;
    EXPECT_EQ(run.buffer, single.buffer) << c.what;
    EXPECT_EQ(run.report, single.report) << c.what;
    if (c.points == 0) {
      EXPECT_EQ(!single.report.empty(), c.reported) << c.what;
    } else if (!single.report.empty()) {
      ++full;
    }
  }
  EXPECT_GT(full, 0) << "no record filled up";
  EXPECT_LT(full, 17) << "every record filled up";
}

TEST_F(HitDeviceTest, DeletingOnAScreenThatErasesSelectivelyReplaysBetweenEraseWords) {
  Open();
  Store(5, 0.1f, 0.1f, 0.4f, 0.4f);
  Screen().runs.clear();
  G1STOR(3, 5, 0);
  const std::vector<int32_t> c = ScreenCommands();
  const auto on = std::find(c.begin(), c.end(), CommandWord(13, 3, 1));
  const auto off = std::find(c.begin(), c.end(), CommandWord(13, 3, 0));
  ASSERT_NE(on, c.end());
  ASSERT_NE(off, c.end());
  EXPECT_NE(std::find(on, off, kDraw), off) << "the line is replayed for erasing";
  EXPECT_EQ(Record(5), 0);
}

TEST_F(HitDeviceTest, ErasingOnAnotherScreenClearsTheWindowAndRedrawsTheRest) {
  FakeScreen plain;
  plain.features = 0;
  Open(plain);
  Store(5, 0.1f, 0.1f, 0.4f, 0.4f);
  Store(6, 0.7f, 0.7f, 0.9f, 0.9f);
  Screen().runs.clear();
  G1STOR(3, 5, 0);
  const std::vector<int32_t> c = ScreenCommands();
  ASSERT_FALSE(c.empty());
  const auto clear = std::find(c.begin(), c.end(), CommandWord(13, 0, 1));
  ASSERT_NE(clear, c.end());
  // Only segment 6 comes back: its far end, not segment 5's.
  std::vector<float> ends;
  for (const auto& run : Screen().runs)
    if (run[0] == kDraw) ends.push_back(GetReal(run[1]));
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_NEAR(ends[0], 0.9f, 2e-4f);
}

TEST_F(HitDeviceTest, ClearingAndReleasingADeviceDeleteOnlyItsSegments) {
  Open();
  Store(5, 0.1f, 0.1f, 0.4f, 0.4f);
  Store(6, 0.7f, 0.7f, 0.9f, 0.9f);
  // A memory array opened second (index 2) keeps its own segment 5.
  NITDEV(0);
  Store(5, 0.1f, 0.1f, 0.2f, 0.2f);
  const int32_t garbage = Word(5) + Word(Record(5)) + Word(Record(6));
  CLRDEV(kScreen, 0);
  EXPECT_EQ(Record(5), 0);
  EXPECT_EQ(Record(6), 0);
  EXPECT_GT(GraphicsFindSegment(2, 5), 0);
  EXPECT_EQ(Word(5), garbage);
  RLSDEV(0);
  EXPECT_EQ(GraphicsFindSegment(2, 5), 0);
}

TEST_F(HitDeviceTest, ARecordThatOverflowsIsNeitherDrawnNorKeptBeyondItsHeader) {
  OpenFakeScreen();
  std::vector<int32_t> small(500, 0);
  NITBUF(small, 500);
  RETAIN(1);
  BGNPIC(9);
  LINE(0.1f, 0.1f, 0);
  for (int i = 0; i < 400; ++i) LINE(0.1f + 0.001f * static_cast<float>(i % 300), 0.5f, 1);
  ENDPIC();
  for (int32_t w : ScreenCommands()) EXPECT_NE(w & 15, 5) << "an overflowing segment was drawn";
  const int32_t r = GraphicsFindSegment(1, 9);
  ASSERT_GT(r, 0);
  EXPECT_EQ(small[static_cast<std::size_t>(r - 1)], 2);
  const std::vector<std::string> report = Report();
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(report[0], ReportLines(1, 3, 0, 0, 0, 0)[0]);
}

// A segment that fills its record stops at the record's last word, however
// its items fall on the words: the words after the record (the buffer's
// directory) are not touched.
TEST_F(HitDeviceTest, ARecordFilledUpIsNotWrittenPastItsLastWord) {
  for (int32_t lead = 0; lead < 4; ++lead) {
    TearDown();
    SetUp();
    OpenFakeScreen();
    std::vector<int32_t> small(500, 0);
    NITBUF(small, 500);
    RETAIN(1);
    BGNPIC(9);
    const int32_t r = GraphicsFindSegment(1, 9);
    ASSERT_GT(r, 0);
    const int32_t last = r + small[static_cast<std::size_t>(r - 1)] - 1;
    const std::vector<int32_t> after(small.begin() + last, small.end());
    // LEAD one-item names first, so that the points meet the end in each
    // half of a word.
    for (int32_t i = 0; i < lead; ++i) BGNNAM(i + 1);
    for (int i = 0; i < 400; ++i) LINE(0.1f + 0.001f * static_cast<float>(i % 300), 0.5f, i == 0 ? 0 : 1);
    EXPECT_EQ(std::vector<int32_t>(small.begin() + last, small.end()), after) << "lead " << lead;
    ENDPIC();
    RLSBUF(small);
  }
}

}  // namespace
}  // namespace korvel::graphicstest
