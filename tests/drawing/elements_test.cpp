// Finite elements: shrinking, outlines and faces, the pieces of six- and
// eight-node faces in the hidden-surface display, the back-face test of
// solids, and the labels that wait for their element.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/kernel/kernel.h"
#include "resfile/records/element_type.h"
#include "drawing/allocation.h"
#include "drawing/elements.h"
#include "drawing/hidden.h"
#include "drawing/items.h"
#include "tests/drawing/drawing_fixture.h"

namespace korvel::drawingtest {
namespace {

using drawing::Items;

class Elements : public DrawingTest {
 protected:
  // Switches the hidden-surface display on with FINENESS.
  static void Hidden(float fineness = 1.0f) {
    int32_t status = 9;
    SKBHID("ON", fineness, status);
    ASSERT_EQ(status, 0);
    Messages().clear();
  }
};

// A four-node shell of side 10 centred at (CX, CY, CZ) in the x-y plane.
std::array<float, 12> Square(float cx, float cy, float cz, float half = 5.0f) {
  return {cx - half, cy - half, cz, cx + half, cy - half, cz, cx + half, cy + half, cz, cx - half, cy + half, cz};
}

TEST_F(Elements, TheShrinkFactorPullsTheNodesTowardsTheCentreAndLeavesThemShrunk) {
  SetWindow(-10, 10);
  WINDW3(-10, 10, -10, 10, -10, 10);
  float shrink = 0.8f;
  SKOSRK("P", shrink);
  Collect();
  std::array<float, 12> xyz = Square(0, 0, 0);
  int32_t status = 9;
  SKDELE(7, 0, {}, xyz, kThinShellQuad4, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(xyz, Square(0, 0, 0, 4.0f)) << "the caller's coordinates are left shrunk to side 8";
  const std::vector<drawing::Item> items = Stored();
  ASSERT_EQ(items.size(), 1u) << "outside the hidden display one outline";
  EXPECT_EQ(items[0].mode, 2001);
  EXPECT_EQ(items[0].np, 4);
  EXPECT_EQ(items[0].x, (std::vector<float>{-4, 4, 4, -4}));
  EXPECT_EQ(items[0].pickId, 7);
}

// Round each element the selected display's colour sources are set for it
// and given back: its edges take the element-edge colour, its surface blue
// from the default source, and the edge and text sources go back to their
// defaults. A table without blue leaves the surface colour as it was and
// says so for each element.
TEST_F(Elements, AnElementSetsItsColoursInTheSelectedDisplayAndGivesItsSourcesBack) {
  drawing::Display& d = Model();
  d.colourSource[2] = 5;  // surface, edge and text sources left bound by an earlier caller
  d.colourSource[3] = 6;
  d.colourSource[7] = 5;
  d.colours[6] = 4;  // the element-edge colour
  d.colours[2] = 7;
  Collect();
  std::array<float, 12> xyz = Square(5, 5, 5, 1);
  int32_t status = 9;
  SKDELE(3, 0, {}, xyz, kThinShellQuad4, status);
  EXPECT_EQ(status, 0);
  const int32_t blue = drawing::ColourOfName("BLUE");
  ASSERT_GE(blue, 0);
  EXPECT_EQ(d.colours[2], blue);
  EXPECT_EQ(d.colourSource[2], -1);
  EXPECT_EQ(d.colourSource[3], -1);
  EXPECT_EQ(d.colourSource[7], -1);
  std::vector<drawing::Item> items = Stored();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].colour, SKWGCO(3, blue));
  EXPECT_EQ(items[0].edgeColours, (std::vector<int32_t>{SKWGCO(7, 4)}));

  const std::vector<std::string_view> names = {"Sea", "Sky"};
  const std::vector<float> hls = {10, 20, 30, 40, 50, 60};
  SKWCDF("Specified", 2, names, hls);
  d.colours[2] = 3;
  Messages().clear();
  for (int32_t id : {4, 5}) {
    xyz = Square(5, 5, 5, 1);
    SKDELE(id, 0, {}, xyz, kThinShellQuad4, status);
    EXPECT_EQ(status, 0);
  }
  EXPECT_EQ(d.colours[2], 3) << "no blue in the table: the surface colour is kept";
  const std::string said = Joined();
  const std::size_t first = said.find("BLUE");
  ASSERT_NE(first, std::string::npos) << said;
  EXPECT_NE(said.find("BLUE", first + 4), std::string::npos) << "said for each element: " << said;
  items = Stored();
  ASSERT_EQ(items.size(), 3u) << "the elements are drawn all the same";
  EXPECT_EQ(items[2].pickId, 5);
}

TEST_F(Elements, ASixNodeTriangleIsFourTrianglesAndAnOutlineOnlyInTheHiddenDisplay) {
  // Round the face: corner, mid-side, corner, ... at depth 5. The element
  // lists its corners first and then the mid-side nodes.
  const std::array<std::array<float, 3>, 6> round = {
      {{2, 2, 5}, {4, 2, 5}, {6, 2, 5}, {5, 4, 5}, {4, 6, 5}, {3, 4, 5}}};
  std::array<float, 18> element{};
  for (std::size_t i = 0; i < 3; ++i) {
    for (std::size_t a = 0; a < 3; ++a) {
      element[3 * i + a] = round[2 * i][a];
      element[9 + 3 * i + a] = round[2 * i + 1][a];
    }
  }
  std::array<float, 18> xyz = element;
  Collect();
  int32_t status = 9;
  SKDELE(3, 0, {}, xyz, kThickShellTriangle6, status);
  std::vector<drawing::Item> items = Stored();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].mode, 2001);
  EXPECT_EQ(items[0].np, 6);

  SKWFRE();
  Items().pickState = 0;
  Hidden();
  xyz = element;
  SKDELE(3, 0, {}, xyz, kThickShellTriangle6, status);
  EXPECT_EQ(status, 0);
  items = Stored();
  ASSERT_EQ(items.size(), 5u);
  // The triangles (1, 2, 6), (2, 3, 4), (6, 4, 5), (2, 4, 6) of the face's
  // vertices, then the outline round all six.
  const std::array<std::array<int, 3>, 4> corners = {{{1, 2, 6}, {2, 3, 4}, {6, 4, 5}, {2, 4, 6}}};
  for (std::size_t t = 0; t < 4; ++t) {
    EXPECT_EQ(items[t].mode, 1) << t;
    ASSERT_EQ(items[t].np, 3) << t;
    for (std::size_t v = 0; v < 3; ++v) {
      const auto& p = round[static_cast<std::size_t>(corners[t][v] - 1)];
      EXPECT_EQ(items[t].x[v], p[0]) << t << " " << v;
      EXPECT_EQ(items[t].y[v], p[1]) << t << " " << v;
    }
  }
  EXPECT_EQ(items[4].mode, 2001);
  ASSERT_EQ(items[4].np, 6);
  for (std::size_t v = 0; v < 6; ++v) EXPECT_EQ(items[4].x[v], round[v][0]) << v;
}

TEST_F(Elements, EightNodeFacesAreOneQuadrilateralWhenFlatAndCappedPatchesWhenCurved) {
  Hidden(1.0f);
  // Side 2 of the window's diagonal 10 sqrt(3) in x and y... a face of corner
  // diagonal 0.2 of the window's x-y diagonal: n = 20, capped.
  const double w = std::hypot(10.0, 10.0);
  const float s = static_cast<float>(0.2 * w / std::sqrt(2.0));  // side whose diagonal is 0.2 W
  auto face = [&](float bulge) {
    const float a = 5 - s / 2, b = 5 + s / 2, m = 5;
    return std::array<float, 24>{a, a, 5, m, a, 5 + bulge, b, a, 5, b, m, 5 + bulge,
                                 b, b, 5, m, b, 5 + bulge, a, b, 5, a, m, 5 + bulge};
  };
  std::array<float, 24> xyz = face(0);
  int32_t status = 9;
  SKDELE(1, 0, {}, xyz, kThickShellQuad8, status);
  EXPECT_EQ(status, 0);
  std::vector<drawing::Item> items = Stored();
  ASSERT_EQ(items.size(), 2u) << "a flat face: one quadrilateral through the corners and the outline";
  EXPECT_EQ(items[0].np, 4);
  EXPECT_EQ(items[0].x[1], xyz[6]) << "the second corner is node 3";

  SKWFRE();
  xyz = face(0.5f);
  SKDELE(2, 0, {}, xyz, kThickShellQuad8, status);
  items = Stored();
  const int32_t n = drawing::kMaxPatches;
  ASSERT_EQ(items.size(), static_cast<std::size_t>(n * n + 1));
  EXPECT_EQ(items.back().np, 8) << "the outline comes last";
  // The first patch starts 5 % of the half side past corner 1.
  EXPECT_NEAR(items[0].x[0], 5 - s / 2 - 0.05 * s / 2, 1e-4);
  EXPECT_NEAR(items[0].y[0], 5 - s / 2 - 0.05 * s / 2, 1e-4);
}

TEST_F(Elements, ThePatchCountFollowsTheFaceOnTheScreenUpToItsCap) {
  Hidden(1.0f);
  struct Case {
    double l;
    int32_t n;
  };
  for (const Case& c : {Case{0.001, 1}, Case{0.05, 5}, Case{0.074, 7}, Case{0.2, drawing::kMaxPatches},
                        Case{5.0, drawing::kMaxPatches}})
    EXPECT_EQ(drawing::PatchCount(c.l, 1.0), c.n) << c.l;
}

TEST_F(Elements, OnlyTheFacesOfASolidThatTurnTheirOuterSideToTheEyeAreDrawn) {
  Hidden();
  // A cube from 4 to 6: seen from far above (+z) only its top face is outward
  // towards the eye.
  std::array<float, 24> brick = {4, 4, 4, 6, 4, 4, 6, 6, 4, 4, 6, 4, 4, 4, 6, 6, 4, 6, 6, 6, 6, 4, 6, 6};
  int32_t status = 9;
  SKDELE(9, 0, {}, brick, kSolidBrick8, status);
  EXPECT_EQ(status, 0);
  const std::vector<drawing::Item> items = Stored();
  ASSERT_EQ(items.size(), 2u) << "one face and its outline";
  for (const drawing::Item& it : items) EXPECT_EQ(it.z, (std::vector<float>{6, 6, 6, 6}));
}

TEST_F(Elements, RefusalsAndElementsThatDrawNothing) {
  std::array<float, 12> xyz = Square(5, 5, 5, 1);
  int32_t status = 9;
  drawing::State().drawingType = drawing::k2D;
  SKDELE(1, 0, {}, xyz, kThinShellQuad4, status);
  EXPECT_EQ(status, -2);
  EXPECT_EQ(AllLines().at(0), "Programming error using Sketra routine: SKDELE");
  drawing::State().drawingType = drawing::k3D;
  Collect();
  status = 9;
  SKDELE(1, 0, {}, xyz, 69, status);
  EXPECT_EQ(status, 0) << "an unknown type draws nothing";
  EXPECT_EQ(Items().count, 0);
  Messages().clear();
  std::array<float, 9> three{};
  SKDELE(1, 0, {}, three, kThinShellQuad4, status);
  EXPECT_EQ(status, -1) << "three nodes' coordinates for a four-node shell";
  EXPECT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Items().count, 0);
  SKWFRE();
  Items().pickState = 0;
  Hidden();
  const std::array<float, 5> x{}, y{}, z{};
  SKDEPL(1, 0, {}, x, y, z, 5, 1, status);
  EXPECT_EQ(status, -1) << "a five-node face cannot be split";
}

bool g_storeFull = false;
bool StoreFull(drawing::Allocation where, int64_t) { return g_storeFull && where == drawing::Allocation::Store; }

TEST_F(Elements, AnOutlineTheStoreCannotTakeEndsTheElementWithMinusOne) {
  Hidden();
  drawing::SetAllocationRefusal(&StoreFull);
  g_storeFull = false;
  int32_t status = 0;
  // Fill the arrays to their capacity, then let nothing more be allocated:
  // the face's fill is lost with a message (and not passed on), its outline
  // ends the element.
  const std::array<float, 3> x{1, 2, 1}, y{1, 1, 2}, z{5, 5, 5};
  while (Items().count < Items().capacity) SKDPOL(1, 0, {}, x, y, z, 3, 1, status);
  g_storeFull = true;
  Messages().clear();
  std::array<float, 12> xyz = Square(5, 5, 5, 1);
  SKDELE(2, 0, {}, xyz, kThinShellQuad4, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(Messages().size(), 2u) << "the store reports each failure";
  EXPECT_EQ(Items().hiddenState, 1);
}

// Outside the hidden display a face's outline that the store cannot take is
// said and lost, but the element ends well: the status of its faces is not
// passed on. A face wholly outside the window is not drawn and still
// widens the extents.
TEST_F(Elements, OutsideTheHiddenDisplayAFaceTheStoreCannotTakeIsSaidAndTheElementEndsWell) {
  Collect();
  drawing::SetAllocationRefusal(&StoreFull);
  g_storeFull = false;
  const std::array<float, 3> x{1, 2, 1}, y{1, 1, 2}, z{5, 5, 5};
  int32_t status = 0;
  while (Items().count < Items().capacity) SKDPOL(1, 0, {}, x, y, z, 3, 2001, status);
  g_storeFull = true;
  Messages().clear();
  std::array<float, 12> xyz = Square(5, 5, 5, 1);
  status = 9;
  SKDELE(2, 0, {}, xyz, kThinShellQuad4, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Messages().size(), 1u) << "the store's failure is said once";
  EXPECT_EQ(Items().count, 0) << "and the store emptied";
  g_storeFull = false;
  drawing::SetAllocationRefusal(nullptr);

  Collect();
  int32_t n = 0;
  std::array<float, 1> none{};
  SKWCTR("RESET", n, none, none, none);
  xyz = Square(-20, 5, 5, 1);
  SKDELE(3, 0, {}, xyz, kThinShellQuad4, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Items().count, 0) << "left of the window: not drawn";
  EXPECT_EQ(drawing::State().tracker.added, 4);
  EXPECT_EQ(drawing::State().tracker.all[0], -21.0f);
  EXPECT_EQ(drawing::State().tracker.visible, 0);
}

TEST_F(Elements, LabelsWaitForTheirElementAndAreCutToThirtyCharacters) {
  const std::string longer = "ELEMENT 5 WITH A LABEL LONGER THAN THIRTY";
  const std::array<std::string_view, 3> texts = {longer, "B", "C"};
  SKSLAB(5, 0, 3, texts);
  SKSLAB(5, 31, 1, texts);  // ignored
  SkElementDrawing state = SkElementState();
  EXPECT_EQ(state.pendingLabel, 5);
  EXPECT_EQ(state.labelCounts[0], 2) << "at most two texts";
  // The commands of drawing element ID once its labels (if any) are stored.
  auto draw = [&](int32_t id) {
    std::array<float, 12> xyz = Square(5, 5, 5, 1);
    // Each drawing is a display of its own: a label at the place of one
    // written before would be left out.
    SkForgetPlacedLabels();
    RecorderClear(slot_);
    int32_t status = 9;
    SKDELE(id, 0, {}, xyz, kThinShellQuad4, status);
    EXPECT_EQ(status, 0);
    return Commands();
  };
  const std::vector<Command> bare = draw(6);
  EXPECT_EQ(SkElementState().pendingLabel, -1);
  EXPECT_EQ(draw(5), bare) << "drawing element 6 first discarded the labels of 5";

  auto labelled = [&](std::string_view text) {
    const std::array<std::string_view, 1> one = {text};
    SKSLAB(5, 0, 1, one);
    return draw(5);
  };
  const std::vector<Command> cut = labelled(longer);
  EXPECT_GT(cut.size(), bare.size()) << "the label is written";
  EXPECT_EQ(cut, labelled(std::string_view(longer).substr(0, 30))) << "cut to 30 characters";
  EXPECT_NE(cut, labelled(std::string_view(longer).substr(0, 28))) << "the thirtieth character is a blank";
  state = SkElementState();
  EXPECT_EQ(state.pendingLabel, -1);
  EXPECT_EQ(state.labelCounts[0], 0) << "written labels are consumed";
}

// A label that would overprint one written before it in the display is
// left out; one clear of it, or in the next display, is written.
TEST_F(Elements, ALabelThatWouldOverprintAnEarlierOneIsLeftOut) {
  SetWindow(-10, 10);
  WINDW3(-10, 10, -10, 10, -10, 10);
  drawing::State().charWidth = 0.5f;
  drawing::State().charHeight = 1.0f;
  SkForgetPlacedLabels();
  // The commands of element ID of side 2 at (CX, 0) with the label TEXT.
  auto draw = [&](int32_t id, float cx, std::string_view text) {
    std::array<float, 12> xyz = Square(cx, 0, 0, 1);
    const std::array<std::string_view, 1> one = {text};
    SKSLAB(id, 0, 1, one);
    RecorderClear(slot_);
    int32_t status = 9;
    SKDELE(id, 0, {}, xyz, kThinShellQuad4, status);
    EXPECT_EQ(status, 0);
    return Commands().size();
  };
  auto bare = [&](float cx) {
    std::array<float, 12> xyz = Square(cx, 0, 0, 1);
    RecorderClear(slot_);
    int32_t status = 9;
    SKDELE(99, 0, {}, xyz, kThinShellQuad4, status);
    return Commands().size();
  };
  const std::size_t plain = bare(0);
  SkForgetPlacedLabels();
  EXPECT_GT(draw(1, 0, "1.25"), plain) << "the first label is written";
  // Four characters of 0.5: the label reaches 2 units to the right.
  EXPECT_EQ(draw(2, 1, "1.31"), plain) << "half its width further on: left out";
  EXPECT_EQ(draw(3, 2.1f, "1.40"), plain) << "a fifth of a character after it: reads as one number, left out";
  EXPECT_GT(draw(3, 2.3f, "1.40"), plain) << "clear of the first by more than half a character: written";
  EXPECT_EQ(draw(4, 0.1f, "9.99"), plain) << "over the first again";
  SkForgetPlacedLabels();
  EXPECT_GT(draw(5, 1, "1.31"), plain) << "a new display starts afresh";
}

TEST_F(Elements, AMembersNodeLabelsAreLevelForOneElementAfterTheBeamSwitchIsOff) {
  SKSLAL(1);
  std::array<float, 6> beam = {2, 2, 5, 8, 8, 5};  // 45 degrees on the screen
  auto draw = [&] {
    SkForgetPlacedLabels();  // each drawing a display of its own
    const std::array<std::string_view, 1> text = {"N"};
    SKSLAB(4, 1, 1, text);
    std::array<float, 6> xyz = beam;
    int32_t status = 9;
    SKDELE(4, 0, {}, xyz, 15, status);
    EXPECT_EQ(status, 0);
  };
  // The base-line angle of the last text written: the node label's.
  auto angle = [] { return Kernel().charAngle; };
  SKSBLA(0);
  EXPECT_EQ(SkElementState().beamLabels, 0);
  draw();
  EXPECT_NEAR(angle(), 0.0f, 1e-4) << "level for the one element";
  EXPECT_EQ(SkElementState().beamLabels, 1) << "the switch goes back on";
  draw();
  EXPECT_NEAR(angle(), std::atan(1.0f), 1e-3) << "along the member again";
  beam = {8, 8, 5, 2, 2, 5};
  draw();
  EXPECT_NEAR(angle(), std::atan(1.0f), 1e-3) << "drawn from its other end: not upside down";
}

// The kernel counts every call made to it (its error reports give the count):
// an element makes as many calls however its drawing is arranged. The
// counts are those of the drawing that took the element's centre to the
// window for every element, whether a face was then turned towards the eye
// or not.
TEST_F(Elements, AnElementMakesTheSameKernelCallsWhateverItsDisplay) {
  struct Case {
    const char* what;
    int32_t type;
    std::vector<float> xyz;
    bool hidden, collected;
    int32_t calls;
  };
  const std::vector<Case> cases = {
      {"a shell outline kept for picking", kThinShellQuad4, {4, 4, 5, 6, 4, 5, 6, 6, 5, 4, 6, 5}, false, true, 6},
      {"a shell outline drawn at once", kThinShellQuad4, {4, 4, 5, 6, 4, 5, 6, 6, 5, 4, 6, 5}, false, false, 11},
      {"a shell in the hidden display", kThinShellQuad4, {4, 4, 5, 6, 4, 5, 6, 6, 5, 4, 6, 5}, true, false, 19},
      {"a solid in the hidden display",
       kSolidBrick8,
       {4, 4, 4, 6, 4, 4, 6, 6, 4, 4, 6, 4, 4, 4, 6, 6, 4, 6, 6, 6, 6, 4, 6, 6},
       true,
       false,
       37},
      {"a member drawn at once", 15, {4, 4, 5, 6, 6, 5}, false, false, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    drawing::Items() = {};
    if (c.hidden) Hidden();
    if (c.collected) Collect();
    std::vector<float> xyz = c.xyz;
    const int32_t before = Kernel().callCount;
    int32_t status = 9;
    SKDELE(1, 0, {}, xyz, c.type, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Kernel().callCount - before, c.calls);
  }
}

}  // namespace
}  // namespace korvel::drawingtest
