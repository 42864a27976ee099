// The long-term response displays read off the graph store they fill: one
// curve per response and direction (the all-directions response always),
// the points of a response without a Weibull fit cut to the probability
// levels, the curve against direction without the all-directions row, and
// the message level balanced after the quiet lookups.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "graphics/drivers/install.h"
#include "platform/files.h"
#include "envfat/funtab.h"
#include "envfat/names.h"
#include "qb/src/store.h"
#include "respstat/accessors.h"
#include "respstat/matrices.h"
#include "respstat/shortterm.h"
#include "rsdisplay/rsdisplay.h"
#include "drawing/graph.h"
#include "drawing/state.h"
#include "drawing/drawing.h"
#include "tests/respstat/respstat_fixture.h"
#include "tests/rsdisplay/graph_fixture.h"

namespace korvel {
namespace {

using rsdisplaytest::Curve;

class LongTermDisplay : public rsdisplaytest::GraphDisplayTest {
 protected:
  void SetUp() override {
    GraphDisplayTest::SetUp();
    // HEAVE at 0 and 90 degrees and for all directions, NOFIT without a
    // Weibull fit (its levels after the fifth are return periods).
    Response("HEAVE", 0.0f, 1.0f, 1.0f);
    Response("HEAVE", 90.0f, 2.0f, 1.0f);
    Response("HEAVE", 361.0f, 3.0f, 1.0f);
    Response("NOFIT", 0.0f, 1.0f, 0.0f);
  }
  // Levels 2, 4, 6, 8, 0, 1, 5, 10 with responses SCALE times 1 .. 8;
  // WEIBULL the fifth parameter.
  static void Response(std::string_view name, float dir, float scale, float weibull) {
    Chars<16> type("RESPONSE");
    Chars<216> text;
    int st = 0;
    ACCLTC("PUT", name, type.span(), text.span(), 72, st);
    ASSERT_EQ(st, 0);
    std::vector<float> q{2, 4, 6, 8, 0, 1, 5, 10}, x;
    for (int i = 1; i <= 8; ++i) x.push_back(scale * static_cast<float>(i));
    const std::vector<float> par{1, 1, 0, 5, weibull, 2, 0, 0, 1};
    int nq = 8;
    PUTLTD(name, dir, 0.0f, nq, q, x, 9, par, st);
    ASSERT_EQ(st, 0);
  }
};

TEST_F(LongTermDisplay, AgainstProbabilityOneCurvePerDirectionAndTheAllDirectionsResponse) {
  int status = 9;
  const std::vector<Curve> curves = Draw(
      [](int& st) {
        DISLTP(false, {}, {"HEAVE", "MISSING", "NOFIT"}, {0.0f, 90.0f}, {}, st);
      },
      status);
  // A missing response is left out without a word and does not count.
  EXPECT_EQ(status, 0);
  // NOFIT has no row at 90 degrees and none for all directions.
  ASSERT_EQ(curves.size(), 4u);
  EXPECT_EQ(curves[0].legend, "HEAVE  Dir=0.0");
  EXPECT_EQ(curves[1].legend, "HEAVE  Dir=90.0");
  EXPECT_EQ(curves[2].legend, "HEAVE  All Inc.");
  EXPECT_EQ(curves[3].legend, "NOFIT  Dir=0.0");
  EXPECT_EQ(curves[1].x, (std::vector<float>{2, 4, 6, 8, 0, 1, 5, 10}));
  EXPECT_EQ(curves[1].y, (std::vector<float>{2, 4, 6, 8, 10, 12, 14, 16}));
  EXPECT_EQ(curves[2].y[0], 3.0f);
  // Without a Weibull fit no return period reaches the probability axis,
  // nor the empty slot after the four levels.
  EXPECT_EQ(curves[3].x, (std::vector<float>{2, 4, 6, 8}));
  EXPECT_EQ(curves[3].y, (std::vector<float>{1, 2, 3, 4}));
  Chars<60> x, y, line5;
  SKOATI("GET", "X", x.span());
  SKOATI("GET", "Y", y.span());
  SKOTIT("GET", 5, line5.span());
  EXPECT_EQ(x.trimmed(), "-Log10(Prob)");
  EXPECT_EQ(y.trimmed(), "Response");
  EXPECT_EQ(line5.trimmed(), "Long Term Response");
}

TEST_F(LongTermDisplay, AgainstDirectionTheStoredDirectionsAtOneLevel) {
  int status = 9;
  std::vector<Curve> curves = Draw([](int& st) { DISLTD(false, {}, {"HEAVE"}, 4.0f, {}, st); }, status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(curves.size(), 1u);
  EXPECT_EQ(curves[0].legend, "HEAVE");
  // The all-directions row is no point of the curve.
  ASSERT_EQ(curves[0].x.size(), 2u);
  EXPECT_NEAR(curves[0].x[0], 0.0f, 1e-4f);
  EXPECT_NEAR(curves[0].x[1], 90.0f, 1e-4f);
  EXPECT_EQ(curves[0].y, (std::vector<float>{2, 4}));
  Chars<60> line6;
  SKOTIT("GET", 6, line6.span());
  EXPECT_EQ(line6.trimmed(), "Probability level: 4.0000");
}

TEST_F(LongTermDisplay, NothingFoundIsSaidOnceTheQuietLookupsAreOver) {
  // No row at Froude number 0.25 and no stored level 3: every lookup fails
  // with its own message silenced, and the display's message is heard.
  struct Case {
    float prob;
    std::vector<float> froude;
  };
  for (const Case& c : {Case{4.0f, {0.25f}}, Case{3.0f, {}}}) {
    int status = 9;
    const std::vector<Curve> curves =
        Draw([&c](int& st) { DISLTD(false, {}, {"HEAVE"}, c.prob, c.froude, st); }, status);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(curves.empty());
    EXPECT_TRUE(Issued("No long term response is displayed", 2));
    ASSERT_EQ(rstest::IssuedMessages().size(), 1u)
        << "a lookup's own message got through: " << rstest::IssuedMessages()[0].lines[0];
  }
  // An unknown body is said and skipped.
  int status = 9;
  Draw([](int& st) { DISLTP(false, {"NOBODY"}, {"HEAVE"}, {0.0f}, {}, st); }, status);
  EXPECT_EQ(status, -1);
  EXPECT_TRUE(Issued("Cannot find a body named:", 1));
}

// A tabulated function of the environment library: number NUMBER of the
// prefix OPTION, TYPE, parameters PAR, the ordinates SCALE times 1, 2, 3.
void Function(int option, int number, std::string_view type, const std::vector<float>& par, float scale) {
  Chars<8> name;
  int st = 0;
  RGENAM(option, number, name.span(), st);
  ASSERT_EQ(st, 0);
  Chars<16> t(type);
  Chars<216> text("Sea state " + std::to_string(number));
  PadInto(text.span().subspan(72, 72), "Angular frequency");
  PadInto(text.span().subspan(144, 72), "Spectral density");
  std::array<int32_t, 2> scl{};
  std::vector<float> p = par;
  int npar = static_cast<int>(p.size());
  ZUAFUN("PUT", name.view(), t.span(), text.span(), scl, npar, p, st);
  ASSERT_EQ(st, 0);
  const std::vector<float> x{0.2f, 0.5f, 1.0f}, y{scale, 2 * scale, 3 * scale};
  ZUPFUA(name.view(), 3, x, y, st);
  ASSERT_EQ(st, 0);
}

TEST_F(LongTermDisplay, EightShortTermResponsesGiveSevenCurves) {
  for (int k = 1; k <= 8; ++k) Function(6, k, "SHO-TRM-RESP", {1.0f}, static_cast<float>(k));
  int status = 9;
  const std::vector<Curve> curves = Draw([](int& st) { DISSTR({}, {1, 2, 3, 4, 5, 6, 7, 8}, st); }, status);
  EXPECT_EQ(status, 1);
  ASSERT_EQ(curves.size(), 7u);
  EXPECT_EQ(curves[6].y, (std::vector<float>{7, 14, 21}));
  EXPECT_TRUE(Issued("Too many curves. Display of short term response", 1));
  // A number that does not exist is left out with its message.
  Draw([](int& st) { DISSTR({}, {1, 99}, st); }, status);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(Issued("Short term response     99 does not exist", 1));
}

TEST_F(LongTermDisplay, ResponseSpectraShowTheParametersTheyShare) {
  // m0 and Hs differ, the others agree (m2 within the relative 1e-6, m4 near
  // zero within the absolute 1e-6); the depth (parameter 9) is the last row.
  const std::vector<float> a{1, 2.0f, 0.5f, 0.25f, 0.0f, 3.0f, 8.0f, 0, 100.0f};
  const std::vector<float> b{1, 4.0f, 0.5f, 0.2500001f, 0.0000005f, 5.0f, 8.0f, 0, 100.0f};
  Function(5, 1, "RES-SPC-AUTO", a, 1.0f);
  Function(5, 2, "RES-SPC-AUTO", b, 2.0f);
  int status = 9;
  const std::vector<Curve> curves = Draw([](int& st) { DISRSP(false, {}, {1, 2}, st); }, status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(curves.size(), 2u);
  EXPECT_EQ(curves[0].legend, "1:  Sea state 1");
  std::array<Chars<26>, 20> rows;
  std::vector<std::span<char>> spans;
  for (auto& r : rows) spans.push_back(r.span());
  int32_t n = 20;
  SKOPTX("GET", n, spans);
  std::vector<std::string> got;
  for (int i = 0; i < n; ++i) got.push_back(rows[static_cast<std::size_t>(i)].str());
  ASSERT_GE(got.size(), 1u);
  EXPECT_EQ(got[0], "Identical parameters");
  std::vector<std::string> names;
  for (std::size_t i = 1; i < got.size(); ++i) names.push_back(got[i].substr(0, got[i].find(' ')));
  EXPECT_EQ(names, (std::vector<std::string>{"m1", "m2", "m4", "Tz", "Depth"}));
  EXPECT_NE(got.back().find("100"), std::string::npos) << got.back();
}

// Response spectra have no abscissa of encounter frequency: the display is
// refused with its message and fails, drawing nothing.
TEST_F(LongTermDisplay, ResponseSpectraAgainstEncounterFrequencyAreRefused) {
  const std::vector<float> a{1, 2.0f, 0.5f, 0.25f, 0.0f, 3.0f, 8.0f, 0, 100.0f};
  Function(5, 1, "RES-SPC-AUTO", a, 1.0f);
  HBCHIC("ABSCISSA AXIS", 4);
  int status = 9;
  const std::vector<Curve> curves = Draw([](int& st) { DISRSP(false, {}, {1}, st); }, status);
  EXPECT_LT(status, 0);
  EXPECT_TRUE(curves.empty());
}

TEST_F(LongTermDisplay, OneSpecificPointSitsInTheMiddleOfItsAxesWithItsCoordinates) {
  int st = 0;
  CRESPP(1, "P1", "Deck corner", std::array<float, 3>{3.0f, -2.0f, 7.0f}, st);
  ASSERT_EQ(st, 0);
  int status = 9;
  const std::vector<Curve> curves = Draw([](int& s) { DISSPP({"P1", "GONE"}, "XZ Plane", s); }, status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(curves.size(), 1u);
  EXPECT_EQ(curves[0].x, (std::vector<float>{3.0f}));
  EXPECT_EQ(curves[0].y, (std::vector<float>{7.0f}));
  for (const auto& [axis, lo, hi] : {std::tuple{"X", -7.0f, 13.0f}, std::tuple{"Y", -3.0f, 17.0f}}) {
    bool fixed = false;
    float min = 0, max = 0, step = 0;
    SKOALM("GET", axis, fixed, min, max, step);
    EXPECT_TRUE(fixed) << axis;
    EXPECT_EQ(min, lo) << axis;
    EXPECT_EQ(max, hi) << axis;
    EXPECT_EQ(step, 2.0f) << axis;
  }
  std::array<Chars<26>, 20> rows;
  std::vector<std::span<char>> spans;
  for (auto& r : rows) spans.push_back(r.span());
  int32_t n = 20;
  SKOPTX("GET", n, spans);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(rows[1].view().substr(0, 1), "Y");
  EXPECT_NE(rows[1].trimmed().find("-2"), std::string_view::npos) << rows[1].str();
  Chars<60> line6, xt, yt;
  SKOTIT("GET", 6, line6.span());
  SKOATI("GET", "X", xt.span());
  SKOATI("GET", "Y", yt.span());
  EXPECT_EQ(line6.trimmed(), "Deck corner");
  EXPECT_EQ(xt.trimmed(), "X");
  EXPECT_EQ(yt.trimmed(), "Z");
}

TEST_F(LongTermDisplay, AConstantMatrixElementGetsAnAxisFromZeroToTwiceItsValue) {
  Chars<144> text("added mass of the hull");
  PadInto(text.span().subspan(72, 72), "Mass (kg)");
  std::array<float, 8> par{50.0f};
  int npar = 8, st = 0;
  ACCMAC("PUT", "", "ADDMASS", text.span(), 72, npar, par, st);
  ASSERT_EQ(st, 0);
  std::vector<float> m(36, 5.0f);
  for (const float f : {0.2f, 0.5f, 1.0f}) {
    PUTMAD("", "ADDMASS", f, 6, 6, m, st);
    ASSERT_EQ(st, 0);
  }
  int status = 9;
  const std::vector<Curve> curves = Draw([](int& s) { DISMAT({}, "ADDMASS", {11, 17, 62}, s); }, status);
  // The element of column 7 is said and not counted.
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(Issued("(1,7)", 1));
  ASSERT_EQ(curves.size(), 2u);
  EXPECT_EQ(curves[0].legend, "(1,1)");
  EXPECT_EQ(curves[1].legend, "(6,2)");
  EXPECT_EQ(curves[1].y, (std::vector<float>{5, 5, 5}));
  bool fixed = false;
  float lo = 0, hi = 0, step = 0;
  SKOALM("GET", "Y", fixed, lo, hi, step);
  EXPECT_EQ(lo, 0.0f);
  EXPECT_EQ(hi, 10.0f);
  EXPECT_EQ(step, 1.0f);
  Chars<60> line5;
  SKOTIT("GET", 5, line5.span());
  EXPECT_EQ(line5.trimmed(), "Added Mass Of The Hull");
  // The ordinary frequency is in Hz, as on every frequency display.
  HBCHIC("ABSCISSA AXIS", 5);
  const std::vector<Curve> hz = Draw([](int& s) { DISMAT({}, "ADDMASS", {11}, s); }, status);
  ASSERT_EQ(hz.size(), 1u);
  EXPECT_NEAR(hz[0].x[2], 1.0f / 6.2831855f, 1e-6f);
  Chars<60> x;
  SKOATI("GET", "X", x.span());
  EXPECT_EQ(x.trimmed(), "Frequency (Hz)");
}

// The store keeps single values under their first 16 characters; each of
// the five single wave directions PLOT puts back keeps its own value.
TEST(DisplayKeys, TheSingleDirectionsKeepTheirOwnValues) {
  const std::array<std::string_view, 5> idents{"WavDir", "WavDi1", "WavDi2", "WavDi3", "WavDi4"};
  for (std::size_t i = 0; i < idents.size(); ++i) {
    for (std::size_t k = i + 1; k < idents.size(); ++k)
      EXPECT_NE(RsDisplayKey(idents[i]).substr(0, 16), RsDisplayKey(idents[k]).substr(0, 16));
  }
  EXPECT_EQ(RsDisplayKey("RVaS"), "DISPLAY ID RVaS");
}

// Every item PLOT puts back is kept under the key model files have always
// held for it: "DISP ID " and the item for a single wave direction,
// "DISPLAY ID " and the item for the rest; an item the display does not
// keep has no key.
TEST(DisplayKeys, EachKeptItemHasTheKeyOfItsName) {
  const std::array<std::string_view, 31> idents{
      "Spec",   "RVar",   "Absc",   "Prob",    "DoF",     "LSeq",   "USeq",  "RCSp",    "RSpec", "STR",  "Froude",
      "WavDir", "Plane",  "MBody",  "MWavDir", "Body",    "Freq",   "Elem",  "RVaS",    "RVaC",  "RVaG", "WavDi1",
      "WavDi2", "WavDi3", "WavDi4", "MWavDi5", "MWavDi6", "Fixval", "Order", "2ndType", "SPC"};
  for (const std::string_view ident : idents) {
    const bool direction = ident.substr(0, 5) == "WavDi";
    EXPECT_EQ(RsDisplayKey(ident), std::string(direction ? "DISP ID " : "DISPLAY ID ") + std::string(ident));
  }
  EXPECT_EQ(RsDisplayKey("Nothing"), "");
}

TEST_F(LongTermDisplay, TheDefinedDirectionKeysStoreFiveValues) {
  const std::array<std::string_view, 5> idents{"WavDir", "WavDi1", "WavDi2", "WavDi3", "WavDi4"};
  for (std::size_t i = 0; i < idents.size(); ++i) HBCHRC(RsDisplayKey(idents[i]), 10.0f * static_cast<float>(i + 1));
  for (std::size_t i = 0; i < idents.size(); ++i) {
    float v = 0.0f;
    HBGERC(RsDisplayKey(idents[i]), v);
    EXPECT_EQ(v, 10.0f * static_cast<float>(i + 1)) << idents[i];
  }
  EXPECT_TRUE(rstest::IssuedMessages().empty());
}

}  // namespace
}  // namespace korvel
