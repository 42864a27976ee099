// The graph data store, its curves and the options of a graph display: the
// store's bounds, the order of its vectors after replacement and deletion,
// refused counts, pie label texts, curves and the per-graph options read
// back as they were set.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <numeric>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/chars.h"
#include "drawing/graph.h"
#include "drawing/graphstate.h"
#include "drawing/state.h"
#include "drawing/drawing.h"
#include "tests/drawing/module_fixture.h"

namespace korvel::drawingtest {
namespace {

std::vector<int32_t> TableIds() {
  std::vector<int32_t> ids;
  for (const drawing::DataVector& v : drawing::Graphs().table) ids.push_back(v.id);
  return ids;
}

int32_t NewVector(const std::vector<float>& values) {
  int32_t id = -1, status = 9;
  SKPDAT(id, static_cast<int32_t>(values.size()), values, status);
  EXPECT_EQ(status, 0);
  return id;
}

std::vector<float> Read(int32_t id) {
  std::vector<float> out(static_cast<std::size_t>(SKWLDV(id)));
  int32_t n = static_cast<int32_t>(out.size()), status = 9;
  SKWGDA(id, 1, n, out, status);
  EXPECT_EQ(status, 0);
  return out;
}

class GraphStore : public DrawingModuleTest {
 protected:
  void SetUp() override {
    DrawingModuleTest::SetUp();
    Init();
  }
  static void SelectGraph() {
    int32_t status = 9;
    SKNDIS("GRAPH", "Spectra", status);
    ASSERT_EQ(status, 0);
    SKSDIS("GRAPH", "Spectra", status);
    ASSERT_EQ(status, 0);
  }
  static int32_t NewCurve() {
    const int32_t x = NewVector({1, 2}), y = NewVector({3, 4});
    int32_t icur = 0, status = 9;
    SKNCUR(x, y, -1, -1, "curve", icur, status);
    EXPECT_EQ(status, 0);
    return icur;
  }
  static std::string Get(void (*routine)(std::string_view, int32_t, std::span<char>), int32_t icur) {
    Chars<20> text;
    routine("GET", icur, text.span());
    return std::string(text.trimmed());
  }
};

TEST_F(GraphStore, TheStoreHoldsAHundredVectorsAndTwentyThousandValuesAndRefusesOneMore) {
  // 99 vectors of 200 values and one of 200 fill the value area exactly.
  const std::vector<float> block(200, 1.5f);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(NewVector(block), i + 1);
  int32_t id = -1, status = 9;
  SKPDAT(id, 0, {}, status);
  EXPECT_EQ(status, 1) << "a 101st vector, even an empty one";
  EXPECT_EQ(id, -1);

  SKKDAT(-1);
  EXPECT_EQ(NewVector(std::vector<float>(19999, 0.0f)), 1) << "ids start again at 1";
  id = -1;
  const std::array<float, 2> two{7, 8};
  SKPDAT(id, 2, two, status);
  EXPECT_EQ(status, 1) << "20,001 values";
  EXPECT_EQ(id, -1);
  EXPECT_EQ(TableIds(), std::vector<int32_t>{1}) << "nothing changed";
  SKPDAT(id, 1, two, status);
  EXPECT_EQ(status, 0) << "exactly 20,000 values";
  // Replacing vector 1 by one a value longer would pass the limit.
  int32_t first = 1;
  const std::vector<float> longer(20000, 2.0f);
  SKPDAT(first, 20000, longer, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(SKWLDV(1), 19999);
}

TEST_F(GraphStore, AReplacementOfAnotherLengthMovesTheVectorBehindTheOthersAndKeepsItsId) {
  for (int i = 1; i <= 4; ++i) NewVector({static_cast<float>(10 * i), static_cast<float>(10 * i + 1)});
  int32_t id = 3, status = 9;
  const std::array<float, 2> same{-1, -2};
  SKPDAT(id, 2, same, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(TableIds(), (std::vector<int32_t>{1, 2, 3, 4})) << "equal length: replaced in place";
  const std::array<float, 3> longer{5, 6, 7};
  SKPDAT(id, 3, longer, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(id, 3);
  EXPECT_EQ(TableIds(), (std::vector<int32_t>{1, 2, 4, 3}));
  EXPECT_EQ(Read(3), (std::vector<float>{5, 6, 7}));
  EXPECT_EQ(Read(4), (std::vector<float>{40, 41})) << "the vector behind moved down intact";
  EXPECT_EQ(drawing::Graphs().values.size(), 9u) << "no gap left behind";

  // Deleting the first vector shifts the others down and keeps their ids.
  SKKDAT(1);
  EXPECT_EQ(TableIds(), (std::vector<int32_t>{2, 4, 3}));
  EXPECT_EQ(Read(2), (std::vector<float>{20, 21}));
  EXPECT_EQ(Read(3), (std::vector<float>{5, 6, 7}));
  SKKDAT(77);  // no such vector: nothing happens
  EXPECT_EQ(TableIds().size(), 3u);

  id = 99;
  SKPDAT(id, 2, same, status);
  EXPECT_EQ(status, 2) << "no vector 99 to replace";
}

TEST_F(GraphStore, ACountBelowZeroOrPastTheValuesGivenIsRefusedAndTheStoreIsUntouched) {
  const int32_t kept = NewVector({1, 2, 3});
  const std::array<float, 3> values{4, 5, 6};
  struct Case {
    int32_t id;
    int32_t n;
  };
  for (const Case c : {Case{-1, -1}, Case{-1, -20000}, Case{kept, -2}, Case{-1, 4}, Case{kept, 4}}) {
    SCOPED_TRACE(testing::Message() << "id " << c.id << " n " << c.n);
    Messages().clear();
    int32_t id = c.id, status = 9;
    SKPDAT(id, c.n, values, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(id, c.id);
    EXPECT_EQ(TableIds(), std::vector<int32_t>{kept});
    EXPECT_EQ(Read(kept), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(drawing::Graphs().values.size(), 3u);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].kind, 2);
    EXPECT_NE(Messages()[0].lines[0].find("SKPDAT called with an illegal number of values:"), std::string::npos);
  }
  // The next new vector still gets the next id.
  EXPECT_EQ(NewVector({1}), 2);
}

TEST_F(GraphStore, ReadsStartAtTheFirstValueAndStopAtTheEnd) {
  const int32_t id = NewVector({1, 2, 3, 4});
  std::array<float, 10> out{};
  struct Case {
    int32_t first, n, expectN;
    float firstValue;
  };
  for (const Case c : {Case{0, 10, 4, 1}, Case{3, 10, 2, 3}, Case{2, 1, 1, 2}, Case{5, 10, 0, 0}, Case{9, 3, 0, 0}}) {
    out.fill(0);
    int32_t n = c.n, status = 9;
    SKWGDA(id, c.first, n, out, status);
    EXPECT_EQ(status, 0) << "first " << c.first;
    EXPECT_EQ(n, c.expectN) << "first " << c.first;
    EXPECT_EQ(out[0], c.firstValue) << "first " << c.first;
  }
  int32_t n = 5, status = 9;
  SKWGDA(42, 1, n, out, status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(n, 0);
}

TEST_F(GraphStore, PieLabelTextsArePutReadCutAndDeletedBesideTheValues) {
  const int32_t values = NewVector({1, 2});
  int32_t labels = -1, status = 9;
  const std::array<std::string_view, 3> texts = {"Hull   ", "Deck house", "Mast"};
  SKPLAB(labels, 3, texts, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(labels, 2) << "text vectors take ids from the same counter";
  EXPECT_EQ(SKWLDV(labels), 3);

  std::array<Chars<12>, 3> wide{};
  std::array<std::span<char>, 3> areas = {wide[0].span(), wide[1].span(), wide[2].span()};
  int32_t n = 3;
  SKWGLA(labels, 1, n, areas, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(wide[0].trimmed(), "Hull");
  EXPECT_EQ(wide[1].trimmed(), "Deck house");
  EXPECT_EQ(wide[2].trimmed(), "Mast");

  std::array<Chars<4>, 2> narrow{};
  std::array<std::span<char>, 2> small = {narrow[0].span(), narrow[1].span()};
  n = 5;
  SKWGLA(labels, 2, n, small, status);
  EXPECT_EQ(status, 4) << "the stored texts are wider than the receiving ones";
  EXPECT_EQ(n, 2);
  EXPECT_EQ(narrow[0].trimmed(), "Deck");

  n = 3;
  SKWGLA(values, 1, n, areas, status);
  EXPECT_EQ(status, 2) << "a real vector is not read as texts";
  SKWGDA(labels, 1, n, std::span<float>(), status);
  EXPECT_EQ(status, 2) << "nor a text vector as values";

  // A second text vector, then the first deleted: the second reads intact.
  int32_t more = -1;
  const std::array<std::string_view, 1> one = {"Keel"};
  SKPLAB(more, 1, one, status);
  SKKDAT(labels);
  n = 1;
  SKWGLA(more, 1, n, areas, status);
  EXPECT_EQ(wide[0].trimmed(), "Keel");
  EXPECT_EQ(Read(values), (std::vector<float>{1, 2}));
  int32_t bad = -1;
  SKPLAB(bad, -1, one, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(TableIds(), (std::vector<int32_t>{values, more}));
}

TEST_F(GraphStore, CurvesNameTheirVectorsAndAreCountedFromOneAgainAfterEmptying) {
  const int32_t x = NewVector({1}), y = NewVector({2});
  int32_t icur = 0, status = 9;
  SKNCUR(x, y, 55, -1, "Heave", icur, status);
  EXPECT_EQ(icur, 1);
  int32_t id = 0;
  SKOARR("GET", "X", id);
  EXPECT_EQ(id, x);
  SKOARR("get", "y", id);
  EXPECT_EQ(id, y);
  SKOARR("GET", "Z", id);
  EXPECT_EQ(id, -1) << "there is no vector 55";
  int32_t width = x;
  SKOARR("PUT", "Assigned widths", width);
  SKOARR("GET", "A", id);
  EXPECT_EQ(id, x);
  Chars<60> legend;
  SKOLEG("GET", legend.span());
  EXPECT_EQ(legend.trimmed(), "Heave");

  for (int i = 2; i <= 100; ++i) SKNCUR(x, y, -1, -1, "", icur, status);
  EXPECT_EQ(icur, 100);
  SKNCUR(x, y, -1, -1, "", icur, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(icur, -1) << "the table of 100 curves is full";
  int32_t pick = 100;
  SKWSCU(pick, status);
  EXPECT_EQ(status, 0);
  pick = 101;
  SKWSCU(pick, status);
  EXPECT_EQ(status, 1);

  SKKCUR(-1);
  SKNCUR(x, y, -1, -1, "", icur, status);
  EXPECT_EQ(icur, 1);
  SKOLEG("GET", legend.span());
  EXPECT_EQ(legend.trimmed(), "") << "a new curve starts blank";
  Messages().clear();
  SKKCUR(3);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].lines,
            (std::vector<std::string>{"SKKCUR currently only supports an ID input value", "less than 0"}));

  int32_t idx = 0, idy = 0;
  SKNXYC(0, {}, {}, "none", "Points", idx, idy, icur, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ((std::array<int32_t, 3>{idx, idy, icur}), (std::array<int32_t, 3>{-1, -1, -1}));
}

TEST_F(GraphStore, AGraphTakesFiftyCurvesAndTheFiftyFirstStaysInTheStore) {
  const std::array<float, 2> x{1, 2}, y{3, 4};
  int32_t idx = 0, idy = 0, icur = 0, status = 9;
  SKNXYC(2, x, y, "first", "Points", idx, idy, icur, status);
  EXPECT_EQ(status, 3) << "no graph display selected";
  EXPECT_EQ(icur, 1) << "the curve was made before the refusal";
  SelectGraph();
  for (int i = 0; i < 50; ++i) {
    SKOCUR("ADD", icur, "Points", status);
    ASSERT_EQ(status, 0);
  }
  const int32_t last = NewCurve();
  SKOCUR("ADD", last, "Points", status);
  EXPECT_EQ(status, 1);
  EXPECT_NE(drawing::CurveOf(last), nullptr);
  EXPECT_EQ(drawing::SelectedGraph().curveCount, 50);
  SKOCUR("ADD", 77, "Points", status);
  EXPECT_EQ(status, 2) << "no curve 77";
}

TEST_F(GraphStore, CurveTypesAreTakenByAbbreviationAndGiveTheirFillDefault) {
  SelectGraph();
  drawing::State().histFill = 1;
  drawing::State().pieFill = 2;
  struct Case {
    std::string_view given, stored;
    int32_t fill;
  };
  for (const Case c : {Case{"hist", "Histogram", 1}, Case{"PIE", "Pie2D", 2}, Case{"surf", "Surface", -1},
                       Case{"Points", "Points", -1}}) {
    const int32_t icur = NewCurve();
    int32_t status = 9;
    SKOCUR("ADD", icur, c.given, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(Get(&SKOCTY, icur), c.stored);
    const drawing::GraphOptions& g = drawing::SelectedGraph();
    EXPECT_EQ(g.slots[static_cast<std::size_t>(drawing::SlotOf(g, icur))].fill, c.fill) << c.given;
  }
  const int32_t icur = NewCurve();
  int32_t status = 9;
  Messages().clear();
  SKOCUR("ADD", icur, "Spline", status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].lines[0], "SKOCTY called with illegal curve type: Spline");
  EXPECT_EQ(Get(&SKOCTY, icur), "Points") << "the slot keeps its first type";
}

TEST_F(GraphStore, AxisTitleLockSpacingLimitsTextLinesAndTitleLinesReadBackAsSet) {
  SelectGraph();
  Chars<60> title;
  PadInto(title.span(), "Frequency");
  SKOATI("PUT", "X", title.span());
  SKOATI("LOCK", "X", title.span());
  PadInto(title.span(), "Period");
  SKOATI("PUT", "X", title.span());
  SKOATI("GET", "X", title.span());
  EXPECT_EQ(title.trimmed(), "Frequency") << "a locked title stays";
  SKOATI("UNLOCK", "X", title.span());
  PadInto(title.span(), "Period");
  SKOATI("PUT", "X", title.span());
  SKOATI("GET", "X", title.span());
  EXPECT_EQ(title.trimmed(), "Period");
  SKOATI("GET", "Anything", title.span());
  EXPECT_EQ(title.trimmed(), "Z") << "any other axis word names Z";

  struct Spacing {
    std::string_view given, read;
  };
  for (const Spacing s : {Spacing{"LOG", "LOG"}, Spacing{"LINEAR", "LINEAR"}, Spacing{"lin", "LINEAR"},
                          Spacing{"LA", "LOG"}, Spacing{"X", "LOG"}}) {
    Chars<8> word;
    PadInto(word.span(), s.given);
    SKOASP("PUT", "Y", word.span());
    SKOASP("GET", "Y", word.span());
    EXPECT_EQ(word.trimmed(), s.read) << s.given;
  }

  bool fixed = true;
  float lo = 1, hi = 100, step = 10;
  SKOALM("PUT", "Y", fixed, lo, hi, step);
  fixed = false;
  lo = hi = step = -5;
  SKOALM("PUT", "Y", fixed, lo, hi, step);
  fixed = true;
  SKOALM("PUT", "Y", fixed, lo = 0, hi = 0, step = 0);  // fixed again: the new limits
  SKOALM("GET", "Y", fixed, lo, hi, step);
  EXPECT_TRUE(fixed);
  EXPECT_EQ(hi, 0.0f);
  fixed = false;
  SKOALM("PUT", "Y", fixed, lo, hi, step);
  lo = 7;
  SKOALM("GET", "Y", fixed, lo, hi, step);
  EXPECT_FALSE(fixed);
  EXPECT_EQ(lo, 7.0f) << "free limits leave the caller's values";

  std::vector<Chars<30>> lines(25);
  std::vector<std::span<char>> areas;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    PadInto(lines[i].span(), "Line " + std::to_string(i + 1) + " is longer than twenty-six");
    areas.push_back(lines[i].span());
  }
  int32_t n = 25;
  SKOPTX("PUT", n, areas);
  EXPECT_EQ(drawing::SelectedGraph().textLines.size(), 20u);
  std::vector<Chars<30>> back(5);
  std::vector<std::span<char>> backAreas;
  for (Chars<30>& b : back) backAreas.push_back(b.span());
  n = 5;
  SKOPTX("GET", n, backAreas);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(back[0].trimmed(), "Line 1 is longer than twen");
  EXPECT_EQ(back[4].trimmed(), "Line 5 is longer than twen");

  PadInto(title.span(), "Ninth");
  SKOTIT("PUT", 9, title.span());
  SKOTIT("GET", 9, title.span());
  EXPECT_EQ(title.trimmed(), "");
  PadInto(title.span(), "Response spectra");
  SKOTIT("PUT", 2, title.span());
  SKOTIT("GET", 2, title.span());
  EXPECT_EQ(title.trimmed(), "Response spectra");
}

TEST_F(GraphStore, ContourLevelsMustRunTheWayOfTheirStep) {
  SelectGraph();
  float lo = 0, hi = 1, step = 1;
  SKOCON("PUT", lo, hi, step);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].lines[0], "SKOCON called while no curve is active.");
  const int32_t icur = NewCurve();
  int32_t status = 9;
  SKOCUR("ADD", icur, "Contour", status);
  struct Case {
    float lo, hi, step;
    bool taken;
  };
  for (const Case c : {Case{0, 10, -1, false}, Case{10, 0, -1, true}, Case{0, 10, 0, false}, Case{2, 8, 0.5f, true}}) {
    Messages().clear();
    lo = c.lo;
    hi = c.hi;
    step = c.step;
    SKOCON("PUT", lo, hi, step);
    float a = 0, b = 0, s = 0;
    SKOCON("GET", a, b, s);
    if (c.taken) {
      EXPECT_TRUE(Messages().empty());
      EXPECT_EQ((std::array<float, 3>{a, b, s}), (std::array<float, 3>{c.lo, c.hi, c.step}));
    } else {
      ASSERT_EQ(Messages().size(), 1u);
      EXPECT_EQ(Messages()[0].lines.size(), 3u);
      EXPECT_EQ(Messages()[0].lines[0], "SKOCON called with unusable contour levels:");
      EXPECT_NE(Messages()[0].lines[1].find("Min:"), std::string::npos);
      EXPECT_NE(Messages()[0].lines[1].find("Step:"), std::string::npos);
      EXPECT_NE((std::array<float, 3>{a, b, s}), (std::array<float, 3>{c.lo, c.hi, c.step}));
    }
  }
}

TEST_F(GraphStore, ACurveColourIsKeptWithItsSlot) {
  SelectGraph();
  const int32_t icur = NewCurve();
  int32_t status = 9;
  SKOCUR("ADD", icur, "Points", status);
  Chars<20> colour;
  PadInto(colour.span(), "RED");
  SKOCOL("PUT", "CURVE", icur, colour.span());
  PadInto(colour.span(), "");
  SKOCOL("GET", "CURVE", icur, colour.span());
  EXPECT_EQ(colour.trimmed(), "RED");
  SKOCOL("GET", "CURVE", icur + 5, colour.span());
  EXPECT_EQ(colour.trimmed(), "") << "no such curve in the graph";
}

}  // namespace
}  // namespace korvel::drawingtest
