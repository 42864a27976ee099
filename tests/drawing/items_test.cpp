// The deferred item store: when it keeps items, how it grows, what its
// records hold, the depth keys, running out of memory, and the kernel
// sequences of drawing one polygon or line.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "graphics/kernel/attributes.h"
#include "graphics/kernel/kernel.h"
#include "graphics/kernel/picture.h"
#include "graphics/kernel/recorder.h"
#include "graphics/kernel/vrax.h"
#include "drawing/items.h"
#include "tests/drawing/module_fixture.h"

namespace korvel::drawingtest {
namespace {

using Command = std::vector<int32_t>;
using drawing::Items;

int32_t Word(int32_t kind, int32_t sub, int32_t value) { return kind + 16 * sub + 256 * value; }
Command Colour(int32_t index) { return {Word(11, 0, 1), index}; }
Command At(int32_t sub, float x, float y, float z) { return {5 + 16 * sub, PutReal(x), PutReal(y), PutReal(z)}; }

class ItemStoreTest : public DrawingModuleTest {
 protected:
  // Device 90 served by the recorder with colour, a segment open.
  int32_t Open() {
    RecorderAnswers answers;
    answers.capability = 1;
    slot_ = GraphicsSlotOf(90);
    RecorderInstall(slot_, answers);
    NITDEV(90);
    BGNPIC(1);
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
  static void Line(float z, int32_t& status, int32_t colour = 3, int32_t type = 1) {
    const std::array<float, 2> x{0, 1}, y{0, 1}, zz{z, z};
    SKWSLN(9, x, y, zz, colour, type, status);
  }
  int32_t slot_ = 0;
};

TEST_F(ItemStoreTest, NothingIsKeptWhileNeitherHiddenDisplayNorPickingIsOn) {
  int32_t status = 0;
  Line(0.5f, status);
  EXPECT_EQ(status, 1);
  const std::array<float, 3> x{0, 1, 1}, y{0, 0, 1}, z{0, 0, 0};
  status = 0;
  SKWSPL(1, x, y, z, 3, 1, 2, 0, {}, 0, {}, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(Items().count, 0);
  EXPECT_TRUE(Items().records.empty());
}

TEST_F(ItemStoreTest, ArraysGrowByTheirIncrementWhenFull) {
  struct Case {
    int32_t hidden, pick, initial, increment, grown;
  };
  for (const Case& c : {Case{1, 0, 50000, 25000, 75000}, Case{0, 1, 10000, 10000, 20000}}) {
    SKWFRE();
    Items().hiddenState = c.hidden;
    Items().pickState = c.pick;
    ASSERT_TRUE(drawing::StartItemStore(c.initial, c.increment, 0, 1));
    int32_t status = 0;
    for (int32_t i = 0; i < c.initial; ++i) Line(0.5f, status);
    EXPECT_EQ(Items().capacity, c.initial);
    Line(0.5f, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Items().capacity, c.grown);
    EXPECT_EQ(Items().count, c.initial + 1);
    EXPECT_EQ(Items().keys.size(), static_cast<std::size_t>(c.grown));
    EXPECT_EQ(Items().pointers[static_cast<std::size_t>(c.initial)], c.initial + 1);
  }
  SKWFRE();
  EXPECT_EQ(Items().capacity, 0);
  EXPECT_EQ(Items().count, 0);
}

TEST_F(ItemStoreTest, RecordsGiveBackEveryValueIncludingLargeColoursAndLineTypes) {
  Items().pickState = 1;
  ASSERT_TRUE(drawing::StartItemStore(10, 10, 0, 1));
  std::array<float, 10> x{}, y{}, z{};
  std::array<int32_t, 10> colours{}, types{};
  for (int i = 0; i < 10; ++i) {
    x[static_cast<std::size_t>(i)] = static_cast<float>(i);
    y[static_cast<std::size_t>(i)] = static_cast<float>(i) * 0.5f;
    z[static_cast<std::size_t>(i)] = 0.25f;
    colours[static_cast<std::size_t>(i)] = 240 + i;     // ten different colours
    types[static_cast<std::size_t>(i)] = 100 + 15 * i;  // line types of 100 and above
  }
  int32_t status = 9;
  SKWSPL(77, x, y, z, 10, 1500, 12345, 10, colours, 10, types, status);
  EXPECT_EQ(status, 0);
  // A line of line type 150 in colour 300: packed as colour x 10000 + line
  // type x 100 the line type would read back as 50 and the colour as 301.
  Line(0.5f, status, 300, 150);
  Items().pickState = -1;
  const std::array<float, 2> px{2, 4}, py{0, 2}, pz{0.2f, 0.4f};
  SKWSPL(5, px, py, pz, 1, 2001, 6, 0, {}, 0, {}, status);
  ASSERT_EQ(Items().count, 3);

  const drawing::Item polygon = drawing::DecodeItem(Items().pointers[0]);
  EXPECT_EQ(polygon.kind, 1);
  EXPECT_EQ(polygon.mode, 1500);
  EXPECT_EQ(polygon.np, 10);
  EXPECT_EQ(polygon.colour, 12345);
  EXPECT_EQ(polygon.edgeColours, std::vector<int32_t>(colours.begin(), colours.end()));
  EXPECT_EQ(polygon.edgeLineTypes, std::vector<int32_t>(types.begin(), types.end()));
  EXPECT_EQ(polygon.x, std::vector<float>(x.begin(), x.end()));
  EXPECT_EQ(polygon.y, std::vector<float>(y.begin(), y.end()));
  EXPECT_TRUE(polygon.hasPick);
  EXPECT_EQ(polygon.pickId, 77);

  const drawing::Item line = drawing::DecodeItem(Items().pointers[1]);
  EXPECT_EQ(line.kind, 2);
  EXPECT_EQ(line.colour, 300);
  EXPECT_EQ(line.lineType, 150);
  EXPECT_EQ(line.x, (std::vector<float>{0, 1}));
  EXPECT_EQ(line.pickId, 9);

  // A polygon of one edge keeps two vertices; while picking closes its
  // identifier word is 0 and its key 0.
  const drawing::Item edge = drawing::DecodeItem(Items().pointers[2]);
  EXPECT_EQ(edge.np, 1);
  EXPECT_EQ(edge.x, (std::vector<float>{2, 4}));
  EXPECT_EQ(edge.z, (std::vector<float>{0.2f, 0.4f}));
  EXPECT_TRUE(edge.hasPick);
  EXPECT_EQ(edge.pickId, 0);
  EXPECT_EQ(Items().keys[2], 0);
}

// The replays decode every item into one Item: what an item leaves there
// (more edge colours, more vertices, a pick identifier) never shows in the
// next one, and identifiers beyond what one record word holds come back.
// The records' room grows many times over while polygons and lines of
// different lengths come one after another: every record keeps its words.
TEST_F(ItemStoreTest, RecordsKeepTheirWordsAsTheirRoomGrows) {
  Items().pickState = 1;
  ASSERT_TRUE(drawing::StartItemStore(10, 10, 0, 1));
  constexpr int32_t kItems = 3000;
  int32_t status = 0;
  for (int32_t i = 0; i < kItems; ++i) {
    const auto f = static_cast<float>(i);
    if (i % 3 == 2) {
      Line(f, status, i % 50);
    } else {
      const int32_t np = 3 + i % 8;
      std::vector<float> x(static_cast<std::size_t>(np)), y(x.size()), z(x.size());
      for (std::size_t k = 0; k < x.size(); ++k) x[k] = f, y[k] = static_cast<float>(k), z[k] = -f;
      SKWSPL(i + 1, x, y, z, np, 2001, i % 50, 0, {}, 0, {}, status);
    }
    ASSERT_EQ(status, 0) << "item " << i;
  }
  ASSERT_EQ(Items().count, kItems);
  for (int32_t i = 0; i < kItems; ++i) {
    const drawing::Item it = drawing::DecodeItem(Items().pointers[static_cast<std::size_t>(i)]);
    const auto f = static_cast<float>(i);
    EXPECT_EQ(it.colour, i % 50) << "item " << i;
    if (i % 3 == 2) {
      EXPECT_EQ(it.z, (std::vector<float>{f, f})) << "line " << i;
    } else {
      ASSERT_EQ(it.np, 3 + i % 8) << "polygon " << i;
      EXPECT_EQ(it.x, std::vector<float>(static_cast<std::size_t>(it.np), f)) << "polygon " << i;
      EXPECT_EQ(it.z, std::vector<float>(static_cast<std::size_t>(it.np), -f)) << "polygon " << i;
      EXPECT_EQ(it.pickId, i + 1);
    }
  }
}

TEST_F(ItemStoreTest, ItemsDecodedIntoOneAreTheItemsDecodedAlone) {
  Items().pickState = 1;
  ASSERT_TRUE(drawing::StartItemStore(10, 10, 0, 1));
  const std::array<float, 5> x{0, 1, 2, 3, 4}, y{4, 3, 2, 1, 0}, z{0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
  const std::array<int32_t, 3> colours{7, 8, 9};
  const std::array<int32_t, 1> types{4};
  int32_t status = 9;
  SKWSPL(40000001, x, y, z, 5, 2001, 6, 3, colours, 1, types, status);  // three colours, one line type
  Line(0.5f, status, 11, 2);
  SKWSPL(3, x, y, z, 3, 12, 5, 0, {}, 2, types, status);  // clamped to the one line type given
  Items().pickState = -1;
  SKWSPL(8, x, y, z, 1, 2001, 6, 0, {}, 0, {}, status);  // picking closing: no identifier
  ASSERT_EQ(Items().count, 4);
  const auto same = [](const drawing::Item& a, const drawing::Item& b) {
    return a.kind == b.kind && a.mode == b.mode && a.np == b.np && a.colour == b.colour && a.nc == b.nc &&
           a.nl == b.nl && a.edgeColours == b.edgeColours && a.edgeLineTypes == b.edgeLineTypes &&
           a.lineType == b.lineType && a.x == b.x && a.y == b.y && a.z == b.z && a.hasPick == b.hasPick &&
           a.pickId == b.pickId;
  };
  drawing::Item reused;
  for (int round = 0; round < 2; ++round) {
    for (int32_t i = 0; i < Items().count; ++i) {
      const int32_t p = Items().pointers[static_cast<std::size_t>(i)];
      drawing::DecodeItem(p, reused);
      EXPECT_TRUE(same(reused, drawing::DecodeItem(p))) << "item " << i << " of round " << round;
    }
  }
  const drawing::Item first = drawing::DecodeItem(Items().pointers[0]);
  EXPECT_EQ(first.pickId, 40000001);
  EXPECT_EQ(first.edgeColours, (std::vector<int32_t>{7, 8, 9}));
  EXPECT_EQ(first.edgeLineTypes, (std::vector<int32_t>{4}));
  EXPECT_EQ(first.z, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f}));
  const drawing::Item third = drawing::DecodeItem(Items().pointers[2]);
  EXPECT_EQ(third.nl, 1);
  EXPECT_TRUE(third.edgeColours.empty());
  EXPECT_EQ(third.x, (std::vector<float>{0, 1, 2}));
  EXPECT_EQ(drawing::DecodeItem(Items().pointers[3]).x, (std::vector<float>{0, 1})) << "one edge keeps two vertices";
}

TEST_F(ItemStoreTest, DepthKeysAreScaledClampedAndSafeForAnyDepth) {
  Items().hiddenState = 1;
  ASSERT_TRUE(drawing::StartItemStore(100, 100, 2.0f, 4.0f));
  struct Case {
    float z;
    int32_t key;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<Case> cases = {
      {2.0f, 0},         {4.0f, 5000000}, {6.0f, 10000000}, {3.0f, 2500000}, {1.0f, 0},  // in front of the frame
      {7.0f, 10000000},   // beyond it: with the items drawn last, not past them
      {1e30f, 10000000},  // would overflow a 32-bit key
      {-1e30f, 0},       {nan, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(drawing::DepthKey(c.z), c.key) << c.z;
  // With a range of 1e7 a depth is its own key before rounding: halves go
  // up, the depths next below them down.
  ASSERT_TRUE(drawing::StartItemStore(100, 100, 0.0f, 1.0e7f));
  const std::vector<Case> halves = {{0.5f, 1},
                                    {2.5f, 3},
                                    {3.5f, 4},
                                    {std::nextafter(2.5f, 0.0f), 2},
                                    {std::nextafter(0.5f, 0.0f), 0},
                                    {8388607.5f, 8388608},
                                    {9999999.0f, 9999999},
                                    {1.25f, 1}};
  for (const Case& c : halves) EXPECT_EQ(drawing::DepthKey(c.z), c.key) << c.z;
  ASSERT_TRUE(drawing::StartItemStore(100, 100, 2.0f, 4.0f));
  // The key of a polygon is that of the mean of its vertices; one of a
  // single edge takes the mean of its two.
  int32_t status = 0;
  const std::array<float, 2> x{0, 0}, y{0, 0}, z{3.0f, 5.0f};
  SKWSPL(1, x, y, z, 1, 2001, 1, 0, {}, 0, {}, status);
  EXPECT_EQ(Items().keys[0], 5000000);
  // A frame without depth: every key is 0, so the items keep their order.
  ASSERT_TRUE(drawing::StartItemStore(100, 100, 2.0f, 0.0f));
  EXPECT_EQ(drawing::DepthKey(4.0f), 0);
  EXPECT_EQ(drawing::DepthKey(-4.0f), 0);
  // After the hidden display is switched off, new items come after all.
  Items().hiddenState = -1;
  Line(2.0f, status);
  EXPECT_EQ(Items().keys[0], drawing::kClosingKey);
}

TEST_F(ItemStoreTest, RunningOutOfMemoryEmptiesTheStoreWithAMessageAndTheNextItemStartsAgain) {
  Items().hiddenState = 1;
  ASSERT_TRUE(drawing::StartItemStore(4, 2, 0, 1));
  // Room for the arrays (8 words) and two line records of 9 words.
  Items().wordLimit = 8 + 18;
  int32_t status = 0;
  Line(0.5f, status);
  Line(0.5f, status);
  EXPECT_EQ(status, 0);
  Line(0.5f, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(Items().count, 0);
  EXPECT_EQ(Items().capacity, 0);
  EXPECT_EQ(AllLines(), std::vector<std::string>{"Not enough memory. Cannot complete hidden display"});
  EXPECT_EQ(Messages().back().kind, 2);
  EXPECT_EQ(Items().hiddenState, 1) << "the deferral state is left as it was";
  // The next item starts a new store of one increment.
  Items().wordLimit = -1;
  Line(0.5f, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Items().count, 1);
  EXPECT_EQ(Items().capacity, 2);

  // Arrays that cannot grow.
  Messages().clear();
  Items().hiddenState = 0;
  Items().pickState = 1;
  ASSERT_TRUE(drawing::StartItemStore(1, 1, 0, 1));
  // Room for the arrays of one entry and two line records with their pick
  // identifiers, not for more entries.
  Items().wordLimit = 2 + 11 + 11;  // a pick identifier takes two words
  Line(0.5f, status);
  EXPECT_EQ(status, 0);
  Line(0.5f, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(Items().count, 0);
  EXPECT_EQ(AllLines(), std::vector<std::string>{"Cannot allocate enough memory. Unable to complete display"});
  Line(0.5f, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Items().capacity, 1);
}

TEST_F(ItemStoreTest, FilledAndEdgedPolygonSendsFillThenEachEdgeInItsColourAndLineType) {
  Open();
  const std::array<float, 3> x{0.1f, 0.5f, 0.5f}, y{0.1f, 0.1f, 0.5f}, z{0, 0, 0};
  const std::array<int32_t, 3> colours{4, 5, 6};
  const std::array<int32_t, 2> types{2, 3};
  // Fill code 500 is beyond the kernel's 127 codes: it is filled solid (a
  // code the kernel refuses may end the run).
  SKWDPL(x, y, z, 3, 1500, 7, 3, colours, 2, types);
  const std::vector<Command> expected = {
      Colour(7),
      {Word(8, 11, 1)},  // the fill
      At(1, 0.1f, 0.1f, 0),
      At(3, 0.5f, 0.1f, 0),
      At(3, 0.5f, 0.5f, 0),
      At(3, 0.1f, 0.1f, 0),
      {Word(8, 11, 0)},
      Colour(4),  // edge 1 in its colour and line type
      At(1, 0.1f, 0.1f, 0),
      {Word(8, 1, 2)},
      At(3, 0.5f, 0.1f, 0),
      Colour(5),  // edge 2
      {Word(8, 1, 3)},
      At(3, 0.5f, 0.5f, 0),
      Colour(6),  // the closing edge keeps line type 3
      At(3, 0.1f, 0.1f, 0),
  };
  EXPECT_EQ(Commands(), expected);
  // A code the kernel has is passed on; edges without colours of their own
  // keep the polygon's colour and line type 1.
  RecorderClear(slot_);
  SKWDPL(x, y, z, 3, 1002, 7, 0, {}, 0, {});
  const std::vector<Command> runs = Commands();
  ASSERT_GE(runs.size(), 2u);
  EXPECT_EQ(runs[1], Command{Word(8, 11, 2)});
  for (std::size_t i = 2; i < runs.size(); ++i) EXPECT_NE(runs[i][0] & 15, 11) << "no colour after the first";
}

TEST_F(ItemStoreTest, OutlineEdgesTakeTheirColoursAndLineTypesAsEdgeByEdgeLines) {
  // An outline drawn as SKWDPL draws it against the same outline drawn here
  // one LINE3 at a time: edge I takes colour I and line type I while they
  // are given, and keeps the last ones after. The commands and the kernel's
  // count of calls must agree, whatever number of edges has its own.
  Open();
  const std::array<float, 5> x{0.1f, 0.5f, 0.6f, 0.3f, 0.05f}, y{0.1f, 0.1f, 0.4f, 0.6f, 0.3f}, z{0, 0, 0, 0, 0};
  const std::array<int32_t, 5> colours{4, 5, 6, 7, 8};
  struct Case {
    int32_t np, nc, nl;
    std::array<int32_t, 5> types;
  };
  const std::array<Case, 9> cases = {{
      {5, 1, 0, {1, 1, 1, 1, 1}},
      {5, 0, 1, {3, 1, 1, 1, 1}},
      {5, 2, 3, {2, 3, 4, 1, 1}},
      {5, 4, 0, {1, 1, 1, 1, 1}},
      {5, 5, 5, {2, 3, 4, 5, 6}},
      {5, 3, 1, {0, 1, 1, 1, 1}},  // edges of line type 0 move the pen
      {5, 1, 2, {2, 255, 1, 1, 1}},
      {2, 1, 2, {2, 3, 1, 1, 1}},
      {3, 3, 0, {1, 1, 1, 1, 1}},
  }};
  // Both drawings start from the same colour, line type and pen.
  auto settle = [&] {
    COTIND(1);
    LINE3(0.0f, 0.0f, 0.0f, 0);
    LINE3(0.01f, 0.01f, 0.0f, 1);
    RecorderClear(slot_);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "np " << c.np << " nc " << c.nc << " nl " << c.nl);
    settle();
    const int32_t before = Kernel().callCount;
    SKWDPL(x, y, z, c.np, 2001, 9, c.nc, colours, c.nl, c.types);
    const std::vector<Command> drawn = Commands();
    const int32_t calls = Kernel().callCount - before;
    settle();
    const int32_t start = Kernel().callCount;
    if (c.nc == 0) COTIND(9);
    LINE3(x[0], y[0], z[0], 0);
    int32_t type = 1;
    for (int32_t i = 1; i <= c.np; ++i) {
      const auto k = static_cast<std::size_t>(i - 1);
      if (i <= c.nc) COTIND(colours[k]);
      if (i <= c.nl) type = c.types[k];
      const auto to = static_cast<std::size_t>(i < c.np ? i : 0);
      LINE3(x[to], y[to], z[to], type);
    }
    EXPECT_EQ(drawn, Commands());
    EXPECT_EQ(calls, Kernel().callCount - start);
  }
}

TEST_F(ItemStoreTest, OutlineOfOneEdgeIsASingleLineAndShortOutlinesAreNotFilled) {
  Open();
  const std::array<float, 2> x{0.1f, 0.4f}, y{0.2f, 0.2f}, z{0, 0};
  SKWDPL(x, y, z, 1, 2001, 3, 0, {}, 0, {});
  std::vector<std::array<float, 2>> points;
  for (const Command& c : Commands()) {
    if (c.size() == 4 && (c[0] & 15) == 5) points.push_back({GetReal(c[1]), GetReal(c[2])});
  }
  EXPECT_EQ(points, (std::vector<std::array<float, 2>>{{0.1f, 0.2f}, {0.4f, 0.2f}}));
  // Two edges with a fill: the kernel would stop the program on a polygon
  // of two vertices, so only the edges go.
  RecorderClear(slot_);
  SKWDPL(x, y, z, 2, 1001, 3, 0, {}, 0, {});
  for (const Command& c : Commands()) EXPECT_FALSE(c.size() == 1 && (c[0] & 255) == 8 + 16 * 11) << "no fill";
  // A line: its colour, a move, its line type and the draw.
  RecorderClear(slot_);
  SKWDLN(x, y, z, 9, 4);
  EXPECT_EQ(Commands(), (std::vector<Command>{Colour(9), At(1, 0.1f, 0.2f, 0), {Word(8, 1, 4)}, At(3, 0.4f, 0.2f, 0)}));
}

}  // namespace
}  // namespace korvel::drawingtest
