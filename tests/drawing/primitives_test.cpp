// Polygons, lines and texts of the display being drawn: refusals, outlines,
// the window test, edge colours, vertex identifiers, line types, text lines
// and angles, and the grey shades of the hidden-surface display.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/kernel/kernel.h"
#include "graphics/kernel/picture.h"
#include "graphics/kernel/recorder.h"
#include "graphics/kernel/text.h"
#include "graphics/kernel/transform.h"
#include "graphics/kernel/vrax.h"
#include "drawing/items.h"
#include "drawing/state.h"
#include "drawing/primitives.h"
#include "drawing/drawing.h"
#include "tests/drawing/module_fixture.h"

namespace korvel::drawingtest {
namespace {

using Command = std::vector<int32_t>;
using drawing::Items;

int32_t Word(int32_t kind, int32_t sub, int32_t value) { return kind + 16 * sub + 256 * value; }

class Primitives : public DrawingModuleTest {
 protected:
  void SetUp() override {
    DrawingModuleTest::SetUp();
    Init();
    int32_t status = 0;
    SKNDIS("3D", "Model", status);
    drawing::Module& m = drawing::State();
    m.selectedType = drawing::k3D;
    m.selectedId = 1;
    m.drawingType = drawing::k3D;
    m.window = {0, 10, 0, 10, 0, 10};
    RecorderAnswers answers;
    answers.capability = 1 | 2;  // a colour table and stroke text of its own
    slot_ = GraphicsSlotOf(90);
    RecorderInstall(slot_, answers);
    NITDEV(90);
    WINDW3(0, 10, 0, 10, 0, 10);
    BGNPIC(1);
    int32_t n = 0;
    std::array<float, 1> none{};
    SKWCTR("RESET", n, none, none, none);
    RecorderClear(slot_);
    Messages().clear();
  }
  static drawing::Display& Model() { return drawing::DisplayOf(drawing::k3D, 1); }
  std::vector<Command> Commands() const {
    std::vector<Command> runs;
    for (const RecordedCall& c : RecorderCalls(slot_)) {
      if (c.code == kDriverExecute) runs.push_back(c.words);
    }
    return runs;
  }
  // The positions sent (x, y), moves and draws alike.
  std::vector<std::array<float, 2>> Points() const {
    std::vector<std::array<float, 2>> points;
    for (const Command& c : Commands()) {
      if (c.size() == 4 && (c[0] & 15) == 5) points.push_back({GetReal(c[1]), GetReal(c[2])});
    }
    return points;
  }
  static void Pick() {
    Items().pickState = 1;
    ASSERT_TRUE(drawing::StartItemStore(10000, 10000, 0, 10));
  }
  int32_t slot_ = 0;
};

TEST_F(Primitives, RefusedPolygonsSayWhyDrawNothingAndLeaveTheStatus) {
  struct Case {
    int32_t nedge, mode;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {2, 1, {"SKDPOL: No. of Polygon edges =  2, should be [3,10]"}},
      {11, 1001, {"SKDPOL: No. of Polygon edges = 11, should be [3,10]"}},
      {0, 2001, {"SKDPOL: No. of Polygon edges =  0, should be 1 or more"}},
      {3, 2002, {"SKDPOL called with illegal MODE: 2002"}},
      {3, -1, {"SKDPOL called with illegal MODE: -1"}},
  };
  std::array<float, 11> x{1, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1}, y{1, 1, 2, 2, 1, 1, 1, 1, 1, 1, 1}, z{};
  for (const Case& c : cases) {
    Messages().clear();
    int32_t status = 42;
    SKDPOL(1, 0, {}, x, y, z, c.nedge, c.mode, status);
    EXPECT_EQ(AllLines(), c.lines) << c.nedge << " " << c.mode;
    EXPECT_EQ(status, 42);
  }
  Messages().clear();
  drawing::State().drawingType = 0;
  int32_t status = 42;
  SKDPOL(1, 0, {}, x, y, z, 3, 1, status);
  EXPECT_EQ(AllLines(), (std::vector<std::string>{"Programming error using Sketra routine SKDPOL",
                                                  "A display is not being drawn"}));
  EXPECT_EQ(Messages().back().kind, 2);
  EXPECT_TRUE(Commands().empty());
}

TEST_F(Primitives, EdgesOnlyOutlinesOfOneAndTwoEdges) {
  const std::array<float, 2> x{1, 4}, y{2, 3}, z{0, 0};
  int32_t status = 9;
  SKDPOL(1, 0, {}, x, y, z, 2, 2001, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Points(), (std::vector<std::array<float, 2>>{{1, 2}, {4, 3}, {1, 2}}));
  RecorderClear(slot_);
  SKDPOL(1, 0, {}, x, y, z, 1, 2001, status);
  EXPECT_EQ(Points(), (std::vector<std::array<float, 2>>{{1, 2}, {4, 3}}));
}

TEST_F(Primitives, PolygonOutsideTheWindowIsNotDrawnButWidensTheExtents) {
  const std::array<float, 3> x{-5, -2, -3}, y{1, 1, 4}, z{0, 0, 0};
  int32_t status = 42;
  SKDPOL(1, 0, {}, x, y, z, 3, 1, status);
  EXPECT_EQ(status, 42);
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(drawing::State().tracker.all[0], -5.0f);
  EXPECT_EQ(drawing::State().tracker.added, 3);
  // Straddling the window's left side it is drawn.
  const std::array<float, 3> across{-5, 2, -3};
  SKDPOL(1, 0, {}, across, y, z, 3, 1, status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(Commands().empty());
}

// The extents and the window test of a polygon come from one pass over its
// window points: every point widens the box of all points, only the points
// inside the window the box of the seen ones, and the polygon is left out
// only when all its points lie beyond one side, tracked or not.
TEST_F(Primitives, APolygonWidensTheBoxOfAllItsPointsAndTheSeenBoxOfThoseInside) {
  const drawing::ExtentTracker& t = drawing::State().tracker;
  int32_t status = 42;
  // Left of the window, above it, inside.
  const std::array<float, 3> x{-5, 2, 3}, y{1, 12, 4}, z{0, 1, 2};
  SKDPOL(1, 0, {}, x, y, z, 3, 1, status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(Commands().empty());
  EXPECT_EQ(t.added, 3);
  EXPECT_EQ(t.visible, 1);
  EXPECT_EQ(t.all, (std::array<float, 6>{-5, 3, 1, 12, 0, 2}));
  EXPECT_EQ(t.seen, (std::array<float, 6>{3, 3, 4, 4, 2, 2})) << "the first seen point starts the seen box";
  // A second polygon widens both boxes from where the first left them.
  const std::array<float, 4> x2{1, 9, 9, 1}, y2{2, 2, 3, 3}, z2{5, 5, 5, 5};
  SKDPOL(2, 0, {}, x2, y2, z2, 4, 1, status);
  EXPECT_EQ(t.added, 7);
  EXPECT_EQ(t.visible, 5);
  EXPECT_EQ(t.all, (std::array<float, 6>{-5, 9, 1, 12, 0, 5}));
  EXPECT_EQ(t.seen, (std::array<float, 6>{1, 9, 2, 4, 2, 5}));
  // Not tracked: the boxes stay, and the window test still leaves out a
  // polygon wholly below the window and draws one inside it.
  int32_t n = 0;
  SKWCTR("DISABLE", n, {}, {}, {});
  RecorderClear(slot_);
  const std::array<float, 3> below{-1, -2, -3};
  SKDPOL(3, 0, {}, x2, below, z2, 3, 1, status);
  EXPECT_TRUE(Commands().empty());
  SKDPOL(4, 0, {}, x2, y2, z2, 3, 1, status);
  EXPECT_FALSE(Commands().empty());
  EXPECT_EQ(t.added, 7);
  EXPECT_EQ(t.all, (std::array<float, 6>{-5, 9, 1, 12, 0, 5}));
}

TEST_F(Primitives, WindowTestNeedsOneSideSharedByEveryPoint) {
  struct Case {
    std::vector<float> x, y;
    bool out;
  };
  const std::vector<Case> cases = {
      {{-1, -2}, {5, 5}, true},    // left
      {{11, 12}, {-5, 20}, true},  // right, whatever y
      {{1, 2}, {-1, -3}, true},    // below
      {{1, 2}, {11, 13}, true},    // above
      {{-1, 5}, {5, 5}, false},    // the second is inside
      {{-1, 5}, {5, 11}, false},   // left, then above: no common side
      {{0, 10}, {5, 5}, false},    // on the limits counts as inside
  };
  for (const Case& c : cases) {
    const std::vector<float> z(c.x.size(), 0.0f);
    EXPECT_EQ(SKWOUT(0, static_cast<int32_t>(c.x.size()), c.x, c.y, z), c.out) << c.x[0] << " " << c.y[0];
  }
  EXPECT_TRUE(SKWOUT(0, 0, {}, {}, {}));
}

TEST_F(Primitives, EqualEdgeColoursAreKeptOnceAndDifferentOnesEach) {
  Pick();
  std::array<float, 10> x{}, y{}, z{};
  for (int i = 0; i < 10; ++i) {
    const double a = 2 * 3.14159265 * i / 10;
    x[static_cast<std::size_t>(i)] = 5 + 2 * static_cast<float>(std::cos(a));
    y[static_cast<std::size_t>(i)] = 5 + 2 * static_cast<float>(std::sin(a));
  }
  Model().edgeColours.fill(2);  // RED
  int32_t status = 0;
  SKDPOL(1, 0, {}, x, y, z, 10, 1500, status);
  Model().edgeColours[2] = 4;  // BLUE
  SKDPOL(2, 0, {}, x, y, z, 10, 1500, status);
  Model().lineTypes[4] = 3;
  SKDPOL(3, 0, {}, x, y, z, 10, 1500, status);
  // Without edges no colours or line types are kept.
  SKDPOL(4, 0, {}, x, y, z, 10, 1, status);
  ASSERT_EQ(Items().count, 4);
  const drawing::Item same = drawing::DecodeItem(Items().pointers[0]);
  EXPECT_EQ(same.nc, 1);
  EXPECT_EQ(same.edgeColours, std::vector<int32_t>{2});
  EXPECT_EQ(same.nl, 1);
  const drawing::Item blue = drawing::DecodeItem(Items().pointers[1]);
  EXPECT_EQ(blue.nc, 10);
  EXPECT_EQ(blue.edgeColours[2], 4);
  EXPECT_EQ(blue.edgeColours[3], 2);
  const drawing::Item types = drawing::DecodeItem(Items().pointers[2]);
  EXPECT_EQ(types.nl, 10);
  EXPECT_EQ(types.edgeLineTypes, (std::vector<int32_t>{1, 1, 1, 1, 3, 1, 1, 1, 1, 1})) << "each edge its own type";
  const drawing::Item fill = drawing::DecodeItem(Items().pointers[3]);
  EXPECT_EQ(fill.nc, 0);
  EXPECT_EQ(fill.nl, 0);
  EXPECT_EQ(fill.pickId, 4);
}

TEST_F(Primitives, VertexIdentifiersTakeFifteenPercentOfEachAdjoiningEdge) {
  Pick();
  const std::array<float, 3> x{0, 10, 0}, y{0, 0, 10}, z{0, 0, 0};
  const std::array<int32_t, 3> ids{0, 7, 0};
  int32_t status = 9;
  SKDPOL(5, 3, ids, x, y, z, 3, 1, status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(Items().count, 6);  // the polygon, then 2 + 2 + 1 lines
  const drawing::Item polygon = drawing::DecodeItem(Items().pointers[0]);
  EXPECT_EQ(polygon.kind, 1);
  EXPECT_EQ(polygon.nc, 0);
  struct Piece {
    int32_t id;
    float x1, y1, x2, y2;
  };
  const std::vector<Piece> pieces = {
      {5, 0, 0, 8.5f, 0},                        // edge 1 up to 85 %
      {7, 8.5f, 0, 10, 0},                       // the last 15 % to the vertex of identifier 7
      {7, 10, 0, 8.5f, 1.5f},                    // edge 2 starts with 15 % carrying 7
      {5, 8.5f, 1.5f, 0, 10}, {5, 0, 10, 0, 0},  // edge 3: no identifiers at either end
  };
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const drawing::Item line = drawing::DecodeItem(Items().pointers[i + 1]);
    EXPECT_EQ(line.kind, 2) << i;
    EXPECT_EQ(line.pickId, pieces[i].id) << i;
    EXPECT_NEAR(line.x[0], pieces[i].x1, 1e-5f) << i;
    EXPECT_NEAR(line.y[0], pieces[i].y1, 1e-5f) << i;
    EXPECT_NEAR(line.x[1], pieces[i].x2, 1e-5f) << i;
    EXPECT_NEAR(line.y[1], pieces[i].y2, 1e-5f) << i;
  }
  // Nothing deferred: the polygon is drawn once, at once.
  SKWFRE();
  Items().pickState = 0;
  SKDPOL(5, 3, ids, x, y, z, 3, 1, status);
  EXPECT_EQ(Items().count, 0);
  int fills = 0;
  for (const Command& c : Commands()) fills += c.size() == 1 && c[0] == Word(8, 11, 1);
  EXPECT_EQ(fills, 1);
}

TEST_F(Primitives, LineTakesTheDisplaysDefaultLineTypeAndTheLineColour) {
  Model().lineType = 3;
  Model().colours[1] = 5;
  const std::array<float, 2> x{1, 4}, y{1, 1}, z{0, 0};
  int32_t status = 9;
  SKDLIN(1, x, y, z, -1, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Commands(), (std::vector<Command>{{Word(11, 0, 1), 5},
                                              {5 + 16, PutReal(1), PutReal(1), PutReal(0)},
                                              {Word(8, 1, 3)},
                                              {5 + 48, PutReal(4), PutReal(1), PutReal(0)}}));
  // A line type of its own, and a line outside the window.
  RecorderClear(slot_);
  SKDLIN(1, x, y, z, 200, status);
  EXPECT_EQ(Commands()[2], Command{Word(8, 1, 200)});
  RecorderClear(slot_);
  const std::array<float, 2> high{11, 12};
  status = 42;
  SKDLIN(1, x, high, z, -1, status);
  EXPECT_EQ(status, 42);
  EXPECT_TRUE(Commands().empty());
  drawing::State().drawingType = 0;
  SKDLIN(1, x, y, z, -1, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(AllLines(), (std::vector<std::string>{"Programming error using Sketra routine SKDLIN",
                                                  "A display is not being drawn"}));
}

// The lowest y of the strokes of each text written, in order: each text
// begins by selecting its colour; a text that draws nothing is left out.
std::vector<float> TextBottoms(const std::vector<Command>& runs) {
  std::vector<float> bottoms;
  bool open = false;
  for (const Command& c : runs) {
    if (c.size() == 2 && c[0] == Word(11, 0, 1)) {
      open = false;
    } else if (c.size() == 4 && (c[0] & 15) == 5) {
      const float y = GetReal(c[2]);
      if (!open) bottoms.push_back(y);
      open = true;
      bottoms.back() = std::min(bottoms.back(), y);
    }
  }
  return bottoms;
}

TEST_F(Primitives, TextsOfALabelGoOnLinesOfTheirOwnAndABlankTextIsAnEmptyLine) {
  char escape = '@';
  SKOESC("PUT", escape);
  const std::array<float, 3> point{2, 3, 0};
  const std::array<std::string_view, 2> two{"A", "C"};
  int32_t status = 9;
  RecorderClear(slot_);
  SK3TXT(0, point, two, 2, status);
  const std::vector<float> plain = TextBottoms(Commands());
  ASSERT_EQ(plain.size(), 2u);
  EXPECT_NEAR(plain[0], 3.0f, 1e-5f) << "the first line stands on the point";
  const float line = plain[0] - plain[1];
  EXPECT_GT(line, 0.0f) << "the second text is a line lower";
  // A blank text in between is an empty line: C goes two lines down.
  RecorderClear(slot_);
  const std::array<std::string_view, 3> three{"A   ", "    ", "C   "};
  SK3TXT(0, point, three, 3, status);
  EXPECT_EQ(status, 9);
  const std::vector<float> gap = TextBottoms(Commands());
  ASSERT_EQ(gap.size(), 2u);
  EXPECT_NEAR(gap[0] - gap[1], 2 * line, 1e-4f);
  // A blank last text writes nothing; no text at all is refused.
  RecorderClear(slot_);
  const std::array<std::string_view, 2> blankLast{"A", "   "};
  SK3TXT(0, point, blankLast, 2, status);
  EXPECT_EQ(TextBottoms(Commands()).size(), 1u);
  SK3TXT(0, point, blankLast, 0, status);
  EXPECT_EQ(status, -1);
  // Outside a display nothing is written.
  RecorderClear(slot_);
  drawing::State().drawingType = 0;
  Messages().clear();
  SK2TXT("A");
  EXPECT_TRUE(TextBottoms(Commands()).empty());
  ASSERT_FALSE(AllLines().empty());
  EXPECT_EQ(AllLines()[0], "Programming error using Sketra routine: SK2TXT");
}

TEST_F(Primitives, LabelAlongAMemberIsRotatedAndStackedByJustificationInsteadOfLineBreaks) {
  char escape = '@';
  SKOESC("PUT", escape);
  SKSLAL(1);
  const std::array<float, 6> member{0, 0, 0, 1, 1, 0};
  float angle = 0;
  SKSTXA(member, 0, angle, 0.5f, 0.0f, 1);
  const std::array<float, 3> point{5, 5, 0};
  const std::array<std::string_view, 3> texts{"A", "B", "C"};
  int32_t status = 0;
  RecorderClear(slot_);
  SK3TXT(0, point, texts, 3, status);
  std::array<int32_t, 1> ints{};
  std::array<float, 10> reals{};
  DATCHR(ints, 0, reals, 10);
  EXPECT_NEAR(reals[4], std::sin(std::numbers::pi / 4), 1e-5) << "written at the member's angle";
  EXPECT_NEAR(reals[8], 0.5f, 1e-6f);
  EXPECT_NEAR(reals[9], 1.8f, 1e-6f) << "the third text is justified two steps of 0.9 across";
  EXPECT_EQ(TextBottoms(Commands()).size(), 3u);
}

TEST_F(Primitives, MemberAnglesReadUprightAndAMemberSeenEndOnIsLevel) {
  struct Case {
    std::array<float, 6> member;
    float angle;
  };
  const std::vector<Case> cases = {
      {{0, 0, 0, 1, 1, 0}, 45},   {{1, 1, 0, 0, 0, 0}, 45}, {{0, 0, 0, 0, 1, 0}, 90}, {{0, 1, 0, 0, 0, 0}, -90},
      {{0, 0, 0, -1, 1, 0}, -45}, {{0, 0, 0, -1, 0, 0}, 0}, {{2, 2, 0, 2, 2, 5}, 0},  // along the line of sight: no
                                                                                      // extent on the screen
  };
  SKSLAL(1);
  for (const Case& c : cases) {
    float angle = 99;
    SKSTXA(c.member, 0, angle, 0.5f, 0.5f, 1);
    EXPECT_FALSE(std::isnan(angle));
    EXPECT_NEAR(angle, c.angle, 1e-4f) << c.member[3] << " " << c.member[4];
    EXPECT_EQ(drawing::Primitives().textAngle, angle);
  }
  float given = 30;
  SKSTXA(cases[0].member, 1, given, 0, 0, 0);
  EXPECT_EQ(drawing::Primitives().textAngle, 30.0f);
  EXPECT_EQ(drawing::Primitives().alongMember, 0);
  // Switched off (and a value other than 0 or 1 ignored), nothing changes.
  SKSLAL(0);
  SKSLAL(5);
  EXPECT_EQ(drawing::Primitives().labelAlign, 0);
  float angle = 99;
  SKSTXA(cases[0].member, 0, angle, 0.5f, 0.5f, 1);
  EXPECT_EQ(angle, 99.0f);
  EXPECT_EQ(drawing::Primitives().textAngle, 30.0f);
  EXPECT_EQ(drawing::Primitives().alongMember, 0);
}

TEST_F(Primitives, GreyShadesFollowTheLightAngleAndTheUnlitSideStaysInTheTable) {
  // "Mono-Grey" with 125 greys: 127 colours, 95 lit and 30 unlit shades;
  // window box 0 to 10: light at (30, 20, 20), eye at (5, 5, 50).
  drawing::State().colours.count = 127;
  Model().temp = {0, 10, 0, 10, 0, 10};
  int32_t shade = -7;
  SKWSHD(0, 0, {}, {}, {}, shade);
  EXPECT_EQ(drawing::Primitives().lit, 95);
  EXPECT_EQ(drawing::Primitives().dark, 30);
  struct Case {
    float cx, cy, cz;
    int32_t shade;
  };
  // By hand: a = the angle between the light ray from the centre and the
  // normal (here z); lit side 95 a / 90 + 2, unlit side 127 - 30 a / 90.
  const std::vector<Case> cases = {
      {5, 5, 5, 68},      // a = 62.77 degrees, lit
      {5, 5, 15, 87},     // a = 80.27, lit
      {5, 5, 30, 103},    // a = 71.07, light below and eye above: unlit
      {30, 20, 25, 126},  // light straight on the back: 127 is past the table
  };
  for (const Case& c : cases) {
    const std::array<float, 4> x{c.cx - 1, c.cx + 1, c.cx + 1, c.cx - 1};
    const std::array<float, 4> y{c.cy - 1, c.cy - 1, c.cy + 1, c.cy + 1};
    const std::array<float, 4> z{c.cz, c.cz, c.cz, c.cz};
    shade = -7;
    SKWSHD(1, 4, x, y, z, shade);
    EXPECT_EQ(shade, c.shade) << c.cx << " " << c.cy << " " << c.cz;
  }
  // Points on one line give no plane and no shade.
  const std::array<float, 3> x{1, 2, 3}, y{1, 2, 3}, z{0, 0, 0};
  shade = -7;
  SKWSHD(1, 3, x, y, z, shade);
  EXPECT_EQ(shade, -7);
  // In the hidden-surface display a polygon takes its shade as colour.
  Items().hiddenState = 1;
  ASSERT_TRUE(drawing::StartItemStore(100, 100, 0, 10));
  const std::array<float, 4> sx{4, 6, 6, 4}, sy{4, 4, 6, 6}, sz{5, 5, 5, 5};
  int32_t status = 0;
  SKDPOL(1, 0, {}, sx, sy, sz, 4, 1, status);
  EXPECT_EQ(drawing::DecodeItem(Items().pointers[0]).colour, 68);
}

}  // namespace
}  // namespace korvel::drawingtest
