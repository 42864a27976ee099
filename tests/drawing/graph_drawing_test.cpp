// The drawing of graph displays: axis ranges from the curves' data, curves
// refused on a logarithmic axis, the placement of markers, bars, matrices
// and pies, the legend and text-block layout, the fit of the plot area, and
// whole graphs drawn on the command-file device.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/chars.h"
#include "graphics/drivers/cmdfile.h"
#include "graphics/kernel/kernel.h"
#include "graphics/kernel/vrax.h"
#include "drawing/graph.h"
#include "drawing/graphstate.h"
#include "drawing/state.h"
#include "drawing/drawing.h"
#include "tests/drawing/module_fixture.h"

namespace korvel::drawingtest {
namespace {

// Builds graphs in a selected display called Plot and checks what the drawing calls report, store
// and write. A test adds curves and options first, then brackets SKDGRA between Begin and End,
// which open and close a session on the command-file device. Refusals are read from the collected
// messages through Said, and from the graph's slots, whose indexes start at 0 while the messages
// number curves from 1. After End, a test that goes on to change the graph calls Select again.
class GraphDrawing : public DrawingModuleTest {
 protected:
  void SetUp() override {
    DrawingModuleTest::SetUp();
    Init();
    // Status starts at 9, a value no test expects, so a call that leaves it untouched cannot pass
    // for a success.
    int32_t status = 9;
    SKNDIS("GRAPH", "Plot", status);
    ASSERT_EQ(status, 0);
    Select();
  }
  static void Select() {
    int32_t status = 9;
    SKSDIS("GRAPH", "Plot", status);
    ASSERT_EQ(status, 0);
  }
  static drawing::GraphOptions& Graph() { return drawing::SelectedGraph(); }
  // A curve of the values given, added to the graph.
  static int32_t Add(const std::vector<float>& x, const std::vector<float>& y, std::string_view legend,
                     std::string_view type = "Points") {
    int32_t idx = 0, idy = 0, icur = 0, status = 9;
    // The count comes from x alone, so y must hold at least as many values. Vectors of unequal
    // length have to be built with SKPDAT and SKNCUR instead.
    SKNXYC(static_cast<int32_t>(x.size()), x, y, legend, type, idx, idy, icur, status);
    EXPECT_EQ(status, 0);
    return icur;
  }
  static void Log(std::string_view axis) {
    Chars<4> log;
    PadInto(log.span(), "LOG");
    SKOASP("PUT", axis, log.span());
  }
  // Opens a session on the command-file device and begins the graph.
  static void Begin(const std::string& leaf) {
    int32_t status = 9;
    SKSDEV(8, status);
    // The device number must match the one given to SKSDEV. An ASSERT here leaves only Begin, and
    // the test body would carry on without an open session.
    ASSERT_EQ(NITTTY(8, leaf), 99);
    SKBDRW(status);
    ASSERT_EQ(status, 0);
    SKBDIS("GRAPH", "Plot", status);
    ASSERT_EQ(status, 0);
  }
  static void End() {
    int32_t status = 9;
    // Closes in the reverse order of Begin, the display before the drawing. Runs is called only
    // after this, when the session that writes the file has ended.
    SKEDIS(status);
    EXPECT_EQ(status, 0);
    SKEDRW(status);
    EXPECT_EQ(status, 0);
    SKEXIT(status);
  }
  // The number of drawn polylines (runs from a move) in the file.
  static std::size_t Runs(const std::string& leaf) {
    std::string error;
    std::size_t runs = 0;
    for (const std::vector<int32_t>& c : SplitCommandWords(ReadCommandFile(leaf, error))) {
      // The lowest four bits of a command's first word are its class and the next four its
      // subclass; higher bits are ignored. A first word of 21 gives 21 & 15 = 5 and 21 >> 4 = 1,
      // and counts as a run.
      const int32_t cls = c[0] & 15, sub = (c[0] >> 4) & 15;
      if (cls == 5 && sub == 1) ++runs;
    }
    EXPECT_EQ(error, "");
    return runs;
  }
  // Whether the messages, their lines joined by one blank, hold TEXT.
  static bool Said(std::string_view text) {
    // Joining lets a sentence that was wrapped over several lines be found whole. Messages stay
    // until cleared, so tests clear them before the call whose output they look for.
    std::string all;
    for (const std::string& l : AllLines()) all += l + " ";
    return all.find(text) != std::string::npos;
  }
  WorkInRunFolder here_;
};

TEST_F(GraphDrawing, IdenticalValuesGiveAnAxisAroundThemWithOneNotice) {
  struct Case {
    float value, lo, hi;
  };
  // The limits need not lie evenly around the value: 5 gets 2.5 on both sides, -2 gets 1 below but
  // 0.5 above, and 0, which has no size to scale from, gets 1 each way.
  for (const Case c : {Case{5, 2.5f, 7.5f}, Case{-2, -3, -1.5f}, Case{0, -1, 1}}) {
    SCOPED_TRACE(c.value);
    int32_t status = 9;
    SKIDIS("GRAPH", "Plot", status);
    // Two flat curves with the same value make sure the notice comes once for the axis and not
    // once per curve. Their X values, 1 to 3 and 4 to 5, also give the merged range 1 to 5 checked
    // below.
    Add({1, 2, 3}, {c.value, c.value, c.value}, "flat");
    Add({4, 5}, {c.value, c.value}, "also flat");
    Messages().clear();
    std::array<float, 2> range{};
    float step = 0;
    SKWAXE("Y", range, step, status);
    EXPECT_EQ(status, 0);
    EXPECT_FLOAT_EQ(range[0], c.lo);
    EXPECT_FLOAT_EQ(range[1], c.hi);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].kind, 1);
    EXPECT_EQ(Messages()[0].lines[0], "The Y values are all identical.");
    EXPECT_EQ(Messages()[0].lines[1].rfind("Using axis limits:", 0), 0u);
    SKWAXE("X", range, step, status);
    EXPECT_FLOAT_EQ(range[0], 1);
    EXPECT_FLOAT_EQ(range[1], 5) << "the curves' ranges merge";
  }
}

TEST_F(GraphDrawing, AZeroOnALogarithmicAxisRefusesOnlyThatCurve) {
  Add({1, 2, 3}, {1, 10, 100}, "Positive");
  Add({1, 2, 3}, {0, 3, 5}, "Touches zero");
  Add({1, 2, 3}, {2, 20, 50}, "");
  Log("Y");
  std::array<float, 2> range{};
  float step = 0;
  int32_t status = 9;
  SKWAXE("Y", range, step, status);
  EXPECT_EQ(status, 0);
  // The limits are exponents: log10(1) = 0 and log10(100) = 2 from the first curve, with the
  // third, 2 to 50, inside them. The step of 1 is one decade.
  EXPECT_FLOAT_EQ(range[0], 0.0f);
  EXPECT_FLOAT_EQ(range[1], 2.0f) << "decimal logarithms of the other curves' ends";
  EXPECT_EQ(step, 1.0f);
  EXPECT_TRUE(Said("One or more values on the Y axis is 0 or negative."));
  EXPECT_TRUE(Said("Graph number 2 with legend: Touches zero will not be drawn."));
  // Asking for the axis range is enough to mark the curve as refused; no drawing has begun yet.
  EXPECT_FALSE(Graph().slots[1].drawable);
  EXPECT_TRUE(Graph().slots[0].drawable && Graph().slots[2].drawable);

  // Drawn whole, the graph still shows the other two curves.
  Begin("log.cmd");
  Messages().clear();
  SKDGRA(status);
  EXPECT_EQ(status, 0);
  // The refusal was already reported by SKWAXE, so drawing the graph must not report it a second
  // time.
  for (const std::string& l : AllLines()) EXPECT_EQ(l.find("will not be drawn"), std::string::npos) << l;
  End();
  // A loose lower bound: it shows that the file holds a good number of strokes, not which curve
  // they belong to.
  EXPECT_GT(Runs("log.cmd"), 10u);

  // Fixed limits from 0 on a logarithmic axis: nothing can be drawn.
  Select();
  bool fixed = true;
  float lo = 0, hi = 100, st = 10;
  SKOALM("PUT", "Y", fixed, lo, hi, st);
  Begin("fixed.cmd");
  Messages().clear();
  SKDGRA(status);
  // A bad curve costs only that curve and leaves status 0, but a fixed limit with no logarithm
  // spoils the axis for all curves, so the whole graph fails with 1.
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(Said("The fixed limits on the Y axis are not both positive. Please change the limits or select"));
  End();
}

TEST_F(GraphDrawing, HistogramAndBarRangesTakeTheBarsAndTheBaseline) {
  const int32_t hist = Add({1, 2, 4}, {3, 5, 4}, "hist", "Histogram");
  const int32_t bars = Add({1, 2, 3}, {3, 8, 6}, "bars", "Bar2D");
  float lo = 0, hi = 0;
  int32_t status = 9;
  SKWCRG("X", hist, lo, hi, status);
  EXPECT_EQ(status, 0);
  // Without widths, an outer bar reaches half the gap to its neighbour beyond its own X: 1 - 1/2 =
  // 0.5 and 4 + 2/2 = 5.
  EXPECT_FLOAT_EQ(lo, 0.5f);
  EXPECT_FLOAT_EQ(hi, 5.0f);
  SKWCRG("Y", bars, lo, hi, status);
  EXPECT_FLOAT_EQ(lo, 0.0f);
  EXPECT_FLOAT_EQ(hi, 8.0f);
  SKWCRG("Y", hist, lo, hi, status);
  EXPECT_FLOAT_EQ(lo, 0.0f) << "a histogram stands on zero too";
  SKWCRG("Q", hist, lo, hi, status);
  // An unknown axis and an unknown curve number give the same status.
  EXPECT_EQ(status, 2);
  SKWCRG("X", 99, lo, hi, status);
  EXPECT_EQ(status, 2);

  // Widths given: the outer bars' own halves.
  int32_t widths = -1;
  const std::array<float, 3> w{2, 1, 4};
  SKPDAT(widths, 3, w, status);
  int32_t current = hist;
  // SKOARR has no curve argument and acts on the current curve, so the histogram must be made
  // current before the widths are attached.
  SKWSCU(current, status);
  SKOARR("PUT", "A", widths);
  SKWCRG("X", hist, lo, hi, status);
  // The first width is 2 and the last 4, so the range runs from 1 - 1 = 0 to 4 + 2 = 6.
  EXPECT_FLOAT_EQ(lo, 0.0f);
  EXPECT_FLOAT_EQ(hi, 6.0f);

  // Fixed linear limits with no step get a tenth of their span.
  bool fixed = true;
  float a = 0, b = 50, step = 0;
  SKOALM("PUT", "X", fixed, a, b, step);
  std::array<float, 2> range{};
  SKWAXE("X", range, step, status);
  EXPECT_EQ(status, 0);
  EXPECT_FLOAT_EQ(step, 5.0f);
  EXPECT_TRUE(Said("The step between ticks on the X axis is not positive. A default value has been used."));
}

TEST_F(GraphDrawing, MarkersBarsMatricesAndPiesArePlacedByTheirRules) {
  // Above 20 points, a curve with a line gets five markers, each in the middle of a fifth of the
  // points: 21 / 5 gives a spacing of 4 and a start at 2, 100 / 5 a spacing of 20 and a start at
  // 10.
  EXPECT_EQ(drawing::MarkedPoints(21, 1), (std::vector<int32_t>{2, 6, 10, 14, 18}));
  EXPECT_EQ(drawing::MarkedPoints(20, 1).size(), 20u) << "20 points: a marker at each";
  EXPECT_EQ(drawing::MarkedPoints(21, 0).size(), 21u) << "no line: a marker at each";
  EXPECT_EQ(drawing::MarkedPoints(100, 4), (std::vector<int32_t>{10, 30, 50, 70, 90}));

  const std::array<float, 3> x{0, 1, 3};
  // Each pair is a centre and a width. The middle bar runs between the midpoints to its
  // neighbours, 0.5 and 2, so its centre is 1.25 and not its X of 1. The outer bars stay centred
  // and take the gap beside them as width.
  const std::vector<std::array<float, 2>> bars = drawing::BarsOf(x, {});
  ASSERT_EQ(bars.size(), 3u);
  EXPECT_EQ(bars[0], (std::array<float, 2>{0, 1}));
  EXPECT_EQ(bars[1], (std::array<float, 2>{1.25f, 1.5f}));
  EXPECT_EQ(bars[2], (std::array<float, 2>{3, 2}));
  EXPECT_EQ(drawing::BarsOf(std::array<float, 1>{7}, {})[0], (std::array<float, 2>{7, 1}));

  struct Shape {
    std::size_t nx, ny, nz;
    int32_t columns, rows;
    bool grid;
  };
  // The matrix has twice the points in each direction. With nz = nx * ny the data is a grid, 3 x 4
  // giving 6 x 8; with three equal counts it is scattered and made square, so 9 points give 6 x 6,
  // as do 7. Other counts, or an empty axis, give 0 x 0.
  for (const Shape s : {Shape{3, 4, 12, 6, 8, true}, Shape{9, 9, 9, 6, 6, false}, Shape{5, 5, 6, 0, 0, false},
                        Shape{3, 3, 9, 6, 6, true}, Shape{7, 7, 7, 6, 6, false}, Shape{0, 4, 0, 0, 0, false}}) {
    const drawing::MatrixShape m = drawing::MatrixOf(s.nx, s.ny, s.nz);
    EXPECT_EQ(m.columns, s.columns) << s.nx << " " << s.ny << " " << s.nz;
    EXPECT_EQ(m.rows, s.rows) << s.nx << " " << s.ny << " " << s.nz;
    EXPECT_EQ(m.grid, s.grid) << s.nx << " " << s.ny << " " << s.nz;
  }

  // Seven pies: a 3 x 3 grid, the seventh alone in the middle of the third
  // row, below the second.
  std::vector<drawing::PiePlace> pies;
  // The last four arguments bound the area as left, right, top and bottom, so each of the nine
  // cells is 3 x 3.
  for (int32_t q = 1; q <= 7; ++q) pies.push_back(drawing::PieOf(7, q, 0, 9, 9, 0));
  EXPECT_EQ(pies[0].columns, 3);
  EXPECT_EQ(pies[0].rows, 3);
  EXPECT_FLOAT_EQ(pies[6].x, pies[1].x);
  EXPECT_FLOAT_EQ(pies[6].x, 4.5f);
  EXPECT_FLOAT_EQ(pies[6].cellBottom, 0.0f);
  EXPECT_FLOAT_EQ(pies[3].cellBottom, 3.0f);
  EXPECT_FLOAT_EQ(pies[0].x, 1.5f);
  EXPECT_FLOAT_EQ(pies[6].radius, 0.5f * 3 * 0.55f);
  // Three pies: the third between the two columns; ten: the tenth a whole
  // cell in; seventeen are not centred.
  EXPECT_FLOAT_EQ(drawing::PieOf(3, 3, 0, 4, 4, 0).x, 2.0f);
  // The area is 3 wide with 3 columns, so cells are one unit wide and the first centre would be
  // 0.5; 1.5 is one cell further on, in the middle of the last row.
  const drawing::PiePlace tenth = drawing::PieOf(10, 10, 0, 3, 4, 0);
  EXPECT_EQ(tenth.columns, 3);
  EXPECT_EQ(tenth.rows, 4);
  EXPECT_FLOAT_EQ(tenth.x, 1.5f);
  // Pie 17 comes second in the fourth row of five one-unit cells, and 1.5 is simply that cell's
  // own centre.
  EXPECT_FLOAT_EQ(drawing::PieOf(17, 17, 0, 5, 4, 0).x, 1.5f);
}

TEST_F(GraphDrawing, TheLegendAndTextBlockGoBelowOrAtTheRightByTheirLines) {
  struct Case {
    int32_t textLines;
    int32_t curves;
    bool right;
  };
  // Text and legend have separate limits, 8 lines and 7 curves, and passing either one moves the
  // layout to the right. The third case has 15 lines together and still stays below, so the two
  // are not summed.
  for (const Case c : {Case{8, 0, false}, Case{9, 0, true}, Case{8, 7, false}, Case{2, 8, true}}) {
    SCOPED_TRACE(testing::Message() << c.textLines << " text lines, " << c.curves << " curves");
    int32_t status = 9;
    SKIDIS("GRAPH", "Plot", status);
    // A curve is added even for the case without a legend, since a graph with no usable data would
    // not be drawn at all.
    Add({1, 2, 3}, {1, 4, 9}, c.curves == 0 ? "" : "Curve");
    for (int32_t i = 1; i < c.curves; ++i) Add({1, 2}, {2, static_cast<float>(i)}, "Curve " + std::to_string(i));
    std::vector<Chars<26>> lines(static_cast<std::size_t>(c.textLines));
    std::vector<std::span<char>> areas;
    for (Chars<26>& l : lines) {
      PadInto(l.span(), "Hs 4.5 m");
      // The spans point into lines, which has its full size from the start; growing it here would
      // leave them dangling.
      areas.push_back(l.span());
    }
    int32_t n = c.textLines;
    SKOPTX("PUT", n, areas);
    Begin("layout.cmd");
    SKDGRA(status);
    EXPECT_EQ(status, 0);
    const drawing::Module& m = drawing::State();
    // Read before End, while the layout of this drawing is still in place.
    const std::array<float, 2> anchor = drawing::Graphs().legendAnchor;
    if (c.right) {
      EXPECT_GT(anchor[0], 0.5f);
    } else {
      EXPECT_FLOAT_EQ(anchor[0], m.window[0] + 3 * m.charWidth);
      EXPECT_LT(anchor[1], 0.5f);
    }
    End();
    Select();
  }
}

TEST_F(GraphDrawing, AViewportTooSmallForItsTextsEndsAfterTenShrinks) {
  Add({1, 2, 3}, {1, 4, 9}, "Curve");
  int32_t status = 0;
  SKSVPT("GRAPH", "Plot", std::array<float, 4>{0.0f, 0.004f, 0.0f, 0.004f}, status);
  ASSERT_EQ(status, 0);
  Begin("small.cmd");
  Messages().clear();
  SKDGRA(status);
  EXPECT_EQ(status, 1);
  // Two messages are needed so that the first and the last differ: the opening notice has kind 1
  // and the final failure kind 2.
  ASSERT_GE(Messages().size(), 2u);
  EXPECT_EQ(Messages()[0].lines, (std::vector<std::string>{"Viewport is too small -", "adjusting character size."}));
  EXPECT_EQ(Messages()[0].kind, 1);
  EXPECT_EQ(Messages().back().lines.back(), "adjustment of character size failed.");
  EXPECT_EQ(Messages().back().kind, 2);
  EXPECT_FLOAT_EQ(drawing::DisplayOf(drawing::kGraph, 2).charFactor, 1.25f);
  End();
}

TEST_F(GraphDrawing, AGraphWithoutUsableDataIsNotDrawnAndSaysWhy) {
  int32_t idx = -1, idy = -1, status = 9;
  const std::array<float, 3> three{1, 2, 3};
  SKPDAT(idx, 3, three, status);
  // Only the first two values are stored, which makes Y shorter than X. The curve must then be put
  // on the graph by SKOCUR, as SKNCUR only creates it.
  SKPDAT(idy, 2, three, status);
  int32_t icur = 0;
  SKNCUR(idx, idy, -1, -1, "Short Y", icur, status);
  SKOCUR("ADD", icur, "Points", status);
  Begin("empty.cmd");
  Messages().clear();
  SKDGRA(status);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(Said("The length of the X and Y vector is not"));
  EXPECT_TRUE(Said("Graph number 1 with legend: Short Y will not be drawn."));
  EXPECT_TRUE(Said("There is no graph with legal data."));
  End();
  Messages().clear();
  SKDGRA(status);
  // Status 3 tells a call outside Begin and End apart from 1, where a display is open but holds
  // nothing to draw.
  EXPECT_EQ(status, 3) << "no graph display is being drawn";
}

TEST_F(GraphDrawing, CurveStylesAreSetWhileTheGraphIsDrawnAndOverrideTheirDefaults) {
  // The default is set before the curve is added, and the slot shows it until a style is set on
  // the curve itself.
  drawing::State().histFill = 1;
  const int32_t hist = Add({1, 2, 3}, {2, 3, 1}, "Bars", "hist");
  Chars<12> type;
  PadInto(type.span(), "SOLID");
  Messages().clear();
  SKOTYP("PUT", "CURVE-FILL", hist, type.span());
  EXPECT_FALSE(Messages().empty()) << "refused outside a drawing";
  EXPECT_EQ(Graph().slots[0].fill, 1) << "the histogram fill default";
  Begin("styles.cmd");
  SKOTYP("PUT", "CURVE-FILL", hist, type.span());
  EXPECT_EQ(Graph().slots[0].fill, 2);
  PadInto(type.span(), "dashed");
  SKOTYP("PUT", "CURVE-LINE", hist, type.span());
  SKOTYP("GET", "CURVE-LINE", hist, type.span());
  // The same field carries the value in and out. Lower case is accepted, and GET returns the full
  // name in capitals, so COMPLEX-I below comes back as COMPLEX-ITAL, filling all twelve
  // characters.
  EXPECT_EQ(type.trimmed(), "DASHED");
  PadInto(type.span(), "circle");
  SKOTYP("PUT", "CURVE-MARKER", hist, type.span());
  EXPECT_EQ(Graph().markerTypes[0], 7);
  PadInto(type.span(), "COMPLEX-I");
  SKOTYP("PUT", "TEXT", 0, type.span());
  SKOTYP("GET", "TEXT", 0, type.span());
  EXPECT_EQ(type.trimmed(), "COMPLEX-ITAL");
  Messages().clear();
  PadInto(type.span(), "WAVY");
  SKOTYP("PUT", "CURVE-LINE", hist, type.span());
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].lines[0], "SKOTYP called with illegal TYPE: WAVY when setting CURVE-LINE");
  int32_t status = 9;
  SKDGRA(status);
  EXPECT_EQ(status, 0);
  End();
}

TEST_F(GraphDrawing, PiesAreRefusedWithoutMatchingLabelsAndCutAtThirtySegments) {
  std::vector<float> sizes(31, 1.0f);
  Add(sizes, sizes, "Many", "Pie2D");
  const int32_t labelled = Add({1, 2, 3}, {0, 0, 0}, "Labelled", "Pie2D");
  int32_t labels = -1, status = 9;
  const std::array<std::string_view, 2> two = {"Hull", "Deck"};
  SKPLAB(labels, 2, two, status);
  int32_t current = labelled;
  SKWSCU(current, status);
  SKOARR("PUT", "Label", labels);
  Begin("pies.cmd");
  Messages().clear();
  SKDGRA(status);
  // Too many segments only shorten a pie, which stays drawable, while a label count that differs
  // from the segment count, here 2 against 3, refuses it. Neither makes SKDGRA fail.
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(Said("The number of segments in a pie cannot be larger than 30"));
  EXPECT_TRUE(Said("Only the first 30 segments will be drawn for pie: Many"));
  EXPECT_TRUE(Said("Number of pie segment labels does not match"));
  EXPECT_TRUE(Said("Pie number 2 with legend: Labelled will not be drawn."));
  EXPECT_TRUE(Graph().slots[0].drawable);
  EXPECT_FALSE(Graph().slots[1].drawable);
  End();
}

TEST_F(GraphDrawing, CurvesWithUnusableDataAreRefusedAndNamedWhileTheGraphIsDrawn) {
  struct Case {
    std::string_view type;
    std::vector<float> x, y, z, widths;
    bool logZ;
    std::string_view said;
  };
  // Each case breaks one rule: a full 3 x 3 contour with a single zero under a logarithmic Z axis,
  // a surface whose 6 Z values are neither 5 x 5 nor 5, and a histogram with 2 widths for 3 bars.
  const std::vector<Case> cases = {
      {"Contour",
       {0, 1, 2},
       {0, 1, 2},
       {1, 2, 3, 4, 0, 6, 7, 8, 9},
       {},
       true,
       "One or more values on the Z axis is 0 or negative."},
      {"Surface",
       {0, 1, 2, 3, 4},
       {0, 1, 2, 3, 4},
       {1, 2, 3, 4, 5, 6},
       {},
       false,
       "The number of points specified on the X Y and Z axis do not match each other."},
      {"Histogram",
       {1, 2, 3},
       {4, 5, 6},
       {},
       {1, 1},
       false,
       "The length of the X and bar width vector is not the same"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    int32_t status = 9;
    SKIDIS("GRAPH", "Plot", status);
    std::array<int32_t, 4> ids{-1, -1, -1, -1};
    const std::array<const std::vector<float>*, 4> data = {&c.x, &c.y, &c.z, &c.widths};
    for (std::size_t i = 0; i < 4; ++i)
      if (!data[i]->empty()) SKPDAT(ids[i], static_cast<int32_t>(data[i]->size()), *data[i], status);
    int32_t icur = 0;
    SKNCUR(ids[0], ids[1], ids[2], -1, "Unusable", icur, status);
    // Attached without SKWSCU, so this relies on the curve just created being the current one and
    // must follow SKNCUR directly.
    SKOARR("PUT", "A", ids[3]);
    SKOCUR("ADD", icur, c.type, status);
    ASSERT_EQ(status, 0);
    if (c.logZ) Log("Z");
    Begin("refused.cmd");
    Messages().clear();
    SKDGRA(status);
    // Status stays 0 although the only curve is refused, unlike the point curve with a short Y,
    // which ends with 1.
    EXPECT_EQ(status, 0) << "the graph itself is drawn";
    EXPECT_TRUE(Said(c.said));
    EXPECT_TRUE(Said("Curve number 1 with legend: Unusable will not be drawn."));
    EXPECT_FALSE(Graph().slots[0].drawable);
    End();
    Select();
  }
}

}  // namespace
}  // namespace korvel::drawingtest
