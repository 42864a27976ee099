// The transfer-function displays read off the graph store they fill: the
// first order as amplitudes, as phase and amplitude in two graphs one above
// the other, or as real and imaginary parts; the second order as a surface
// or a contour and as curves along a line of its frequency plane; and the
// sectional force diagrams and speed-reduction curves.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "qb/src/store.h"
#include "respstat/accessors.h"
#include "respstat/matrices.h"
#include "rsdisplay/rsdisplay.h"
#include "drawing/graph.h"
#include "drawing/state.h"
#include "drawing/drawing.h"
#include "tests/rsdisplay/graph_fixture.h"

namespace korvel {
namespace {

using rsdisplaytest::Curve;

// Each test writes transfer functions with known values into the model store, sets the display
// choices it needs, runs one display routine through Draw, and compares the returned curves with
// numbers worked out by hand. The helpers fall into two groups: Transfer and Second fill the store
// before a drawing, while Viewport, Title and AxisTitle read the graph state left behind by it.
// Stored functions and HBCHIC choices must therefore be in place before Draw, and titles and axes
// be checked before the next Draw replaces them. The status tells the outcome: 0 for a display
// drawn, 1 when curves beyond the limit were dropped, -1 when nothing was drawn.
class TransferDisplay : public rsdisplaytest::GraphDisplayTest {
 protected:
  // A first-order transfer function NAME at direction DIR with the values
  // RE + i IM at the frequencies W (CPX 0: amplitudes only).
  static void Transfer(std::string_view name, std::string_view type, float dir, const std::vector<float>& w,
                       const std::vector<float>& re, const std::vector<float>& im, int32_t cpx = 1) {
    // The text is three fields of 46 characters in one buffer: the description at 0, the abscissa
    // title at 46 and a third field at 92, left blank here. The field width 46 goes along to
    // ACCTRC, so buffer size, offsets and width must change together.
    Chars<16> t(type);
    Chars<138> text("Transfer function " + std::string(name));
    PadInto(text.span().subspan(46, 46), "Angular frequency (rad/s)");
    float depth = 0.0f;
    int st = 0;
    // The header goes in before the data of a direction. An ASSERT that fails here leaves only
    // this helper, not the test that called it, so later failures in the test may stem from the
    // first one reported.
    ACCTRC("PUT", name, t.span(), text.span(), 46, cpx, depth, st);
    ASSERT_EQ(st, 0);
    int n = static_cast<int>(w.size());
    PUTTRD(name, dir, 0.0f, n, w, re, im, st);
    ASSERT_EQ(st, 0);
  }
  // A second-order transfer function NAME at the directions 0 and 90 over
  // the grid F1 x F2 (the first frequency fastest) with the real values
  // F1 + 10 F2, less the entries after the first COUNT.
  static void Second(std::string_view name, const std::vector<float>& f1, const std::vector<float>& f2,
                     std::size_t count = 0, float scale = 1.0f, int32_t cpx = 1) {
    Chars<16> t("MOTION-DIF");
    Chars<216> text("Difference-frequency heave");
    PadInto(text.span().subspan(72, 72), "Angular frequency (rad/s)");
    float depth = 0.0f;
    int st = 0;
    ACC2TC("PUT", name, t.span(), text.span(), 72, cpx, depth, st);
    ASSERT_EQ(st, 0);
    std::vector<float> a, b, re, im;
    // The second frequency is the outer loop, so the entries run through all of F1 before F2 moves
    // on. With kF1 and kF2 the last entry, index 11, is the pair (0.6, 0.9) with the value 0.6 + 9
    // = 9.6 times SCALE.
    for (const float y : f2)
      for (const float x : f1) {
        a.push_back(x);
        b.push_back(y);
        re.push_back(scale * (x + 10.0f * y));
        im.push_back(0.0f);
      }
    // A COUNT of 0 keeps the whole grid. The four arrays are cut alike because entry i of each
    // belongs to the same frequency pair; a COUNT above the grid size would append zeros instead.
    if (count > 0) {
      for (auto* v : {&a, &b, &re, &im}) v->resize(count);
    }
    int n = static_cast<int>(a.size());
    PUT2TD(name, 0.0f, 90.0f, 0.0f, n, a, b, re, im, st);
    ASSERT_EQ(st, 0);
  }
  // Finds the graph by name and reads its viewport straight from the drawing state. Elements 2 and
  // 3 are the lower and upper edge on the page, so {0, 1, 0, 1} is the full page.
  static std::array<float, 4> Viewport(std::string_view name) {
    int32_t code = 0, id = 0, st = 0;
    SKWFND("GRAPH", name, code, id, st);
    EXPECT_EQ(st, 0);
    return drawing::DisplayOf(code, id).viewport;
  }
  static std::string Title(int line) {
    Chars<60> t;
    SKOTIT("GET", line, t.span());
    return t.str();
  }
  static std::string AxisTitle(std::string_view axis) {
    Chars<60> t;
    SKOATI("GET", axis, t.span());
    return t.str();
  }
};

// Rising and unevenly spaced, so that a reversal for periods or a mix-up of points shows in the
// expected values.
const std::vector<float> kW{0.2f, 0.5f, 1.0f};

TEST_F(TransferDisplay, RotationsAreShownInDegreesAndOtherMotionsAsStored) {
  // The parts at 0.5 make 3-4-5 triangles: ROLL has the amplitude 0.05, shown as about 2.865
  // degrees, and HEAVE has 1.0, which must stay as it is although it is the same type of motion.
  Transfer("ROLL", "RIGID-MOTION", 90.0f, kW, {0.0f, 0.03f, 0.01f}, {0.0f, 0.04f, 0.0f});
  Transfer("HEAVE", "RIGID-MOTION", 90.0f, kW, {1.0f, 0.6f, 0.1f}, {0.0f, 0.8f, 0.0f});
  HBCHIC("ORDINATE UNITS", 2);
  int status = 9;
  const std::vector<Curve> curves = Draw(
      [](int& st) {
        DISRV1({}, {"ROLL", "HEAVE", "GONE"}, {90.0f, 45.0f}, {}, st);
      },
      status);
  // Neither the unknown GONE nor the direction 45, for which nothing is stored, spoils the status
  // or adds a curve.
  EXPECT_EQ(status, 0);
  ASSERT_EQ(curves.size(), 2u);
  EXPECT_EQ(curves[0].legend, "ROLL  Dir=90.0");
  EXPECT_EQ(curves[0].x, kW);
  EXPECT_NEAR(curves[0].y[1], 0.05f * 57.295776f, 1e-4f);
  EXPECT_NEAR(curves[1].y[1], 1.0f, 1e-6f);
  EXPECT_EQ(Title(5), "Amplitude of Response Variable");
  EXPECT_EQ(AxisTitle("X"), "Angular frequency (rad/s)");
  EXPECT_EQ(AxisTitle("Y"), "Amplitude");
}

TEST_F(TransferDisplay, PhaseAndAmplitudeShareThePageBelowTheTitleLines) {
  // The phase of a zero is 0, not the angle of its parts.
  Transfer("ROLL", "RIGID-MOTION", 90.0f, kW, {0.0f, 0.0f, -0.01f}, {0.0f, 0.02f, 0.0f});
  Transfer("HEAVE", "RIGID-MOTION", 90.0f, kW, {1.0f, 0.6f, 0.1f}, {0.0f, 0.8f, 0.0f});
  Transfer("AMPONLY", "RIGID-MOTION", 90.0f, kW, {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, 0);
  HBCHIC("ORDINATE VALUES", 2);
  // The split is the lower edge of the phase graph. In these cases each user title lowers it by
  // 0.05 from 0.6: one title gives 0.55 and four give 0.4, which leaves the phase graph room for
  // its titles.
  struct Case {
    int titles;
    float split;
  };
  for (const Case c : {Case{0, 0.6f}, Case{4, 0.4f}, Case{1, 0.55f}}) {
    SCOPED_TRACE(c.titles);
    for (int i = 1; i <= 4; ++i) {
      Chars<60> t(i <= c.titles ? "User title " + std::to_string(i) : std::string());
      SKOTIT("PUT", i, t.span());
    }
    int status = 9;
    // The variable without phases is passed over; only the first with data
    // is drawn.
    const std::vector<Curve> curves = Draw(
        [](int& st) {
          DISRV1({}, {"AMPONLY", "ROLL", "HEAVE"}, {90.0f}, {}, st);
        },
        status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(curves.size(), 2u);
    // The amplitude curve comes first and the phase curve second. The parts (0, 0), (0, 0.02) and
    // (-0.01, 0) give the phases 0, 90 and 180 degrees.
    EXPECT_NEAR(curves[0].y[1], 0.02f, 1e-7f);
    EXPECT_EQ(curves[1].y, (std::vector<float>{0.0f, 90.0f, 180.0f}));
    const std::array<float, 4> phase = Viewport("PHASE"), graph = Viewport("KELMARIN GRAPH");
    EXPECT_NEAR(phase[2], c.split, 1e-6f);
    EXPECT_EQ(phase[3], 1.0f);
    EXPECT_EQ(graph, (std::array<float, 4>{0, 1, 0, 1})) << "the amplitude graph's page is whole again";
    // The phase graph carries every title line and a fixed axis.
    EXPECT_EQ(Title(1), c.titles >= 1 ? "User title 1" : "");
    EXPECT_EQ(Title(4), c.titles >= 4 ? "User title 4" : "");
    EXPECT_EQ(Title(5), "Phase and Amplitude of Response Variable: ROLL");
    EXPECT_EQ(Title(6), "for Direction: 90.0");
    EXPECT_EQ(AxisTitle("Y"), "Phase");
    bool fixed = false;
    float lo = 0, hi = 0, step = 0;
    // The axis is fixed at the full circle rather than fitted to the curve, whose phases only span
    // 0 to 180.
    SKOALM("GET", "Y", fixed, lo, hi, step);
    EXPECT_TRUE(fixed);
    EXPECT_EQ(lo, -180.0f);
    EXPECT_EQ(hi, 180.0f);
    EXPECT_EQ(step, 90.0f);
  }
}

TEST_F(TransferDisplay, RealAndImaginaryPartsFollowThePeriodsUpwards) {
  Transfer("HEAVE", "RIGID-MOTION", 0.0f, kW, {1.0f, 0.6f, 0.1f}, {0.0f, 0.8f, 0.2f});
  HBCHIC("ORDINATE VALUES", 3);
  HBCHIC("ABSCISSA AXIS", 2);
  int status = 9;
  const std::vector<Curve> curves = Draw([](int& st) { DISRV1({}, {"HEAVE"}, {0.0f}, {}, st); }, status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(curves.size(), 2u);
  EXPECT_EQ(curves[0].legend, "Real part");
  EXPECT_EQ(curves[1].legend, "Imaginary part");
  // Periods are 2 pi over the frequency, so 0.2, 0.5, 1.0 become about 31.4, 12.6, 6.28. The
  // points are turned round to rise again, and the ordinates must be turned with them: the value
  // stored at frequency 1.0 comes first.
  EXPECT_TRUE(std::is_sorted(curves[0].x.begin(), curves[0].x.end()));
  EXPECT_NEAR(curves[0].x[0], 6.2831855f, 1e-5f);
  EXPECT_EQ(curves[0].y, (std::vector<float>{0.1f, 0.6f, 1.0f}));
  EXPECT_EQ(curves[1].y, (std::vector<float>{0.2f, 0.8f, 0.0f}));
  EXPECT_EQ(AxisTitle("X"), "Wave period (seconds)");
  EXPECT_EQ(Title(5), "Real and Imaginary part of Response Variable: HEAVE");
}

TEST_F(TransferDisplay, AZeroTransferFunctionGetsTheUnitAxisAndNoDirectionDrawsNothing) {
  Transfer("NIL", "RIGID-MOTION", 0.0f, kW, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
  HBCHIC("ABSCISSA AXIS", 5);
  int status = 9;
  std::vector<Curve> curves = Draw([](int& st) { DISRV1({}, {"NIL"}, {0.0f}, {}, st); }, status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(curves.size(), 1u);
  EXPECT_NEAR(curves[0].x[2], 1.0f / 6.2831855f, 1e-6f);
  EXPECT_EQ(AxisTitle("X"), "Frequency (Hz)");
  bool fixed = false;
  float lo = 0, hi = 0, step = 0;
  // A curve of zeros has no extent to scale an axis by, so the axis ends at 1 in steps of 0.25.
  SKOALM("GET", "Y", fixed, lo, hi, step);
  EXPECT_EQ(hi, 1.0f);
  EXPECT_EQ(step, 0.25f);
  // An empty direction list does not mean all directions: nothing is drawn and the call fails with
  // its message.
  curves = Draw([](int& st) { DISRV1({}, {"NIL"}, {}, {}, st); }, status);
  EXPECT_EQ(status, -1);
  EXPECT_TRUE(Issued("No Response variable is displayed", 2));
}

// The lengths differ, 3 and 4, so that exchanged axes show up in the number of points.
const std::vector<float> kF1{0.2f, 0.4f, 0.6f}, kF2{0.3f, 0.5f, 0.7f, 0.9f};

TEST_F(TransferDisplay, ASecondOrderGraphNeedsEveryFrequencyPair) {
  // SHORT holds 11 of the 12 pairs and lacks only (0.6, 0.9); REAL has the full grid but is stored
  // with CPX 0. Both are passed over with a message, and FULL alone is enough for status 0.
  Second("FULL", kF1, kF2);
  Second("SHORT", kF1, kF2, 11);
  Second("REAL", kF1, kF2, 0, 1.0f, 0);
  int status = 9;
  std::vector<Curve> curves = Draw(
      [](int& st) {
        DISRV2({}, {"SHORT", "REAL", "FULL"}, {0.0f}, {90.0f}, 1, 0.4f, 2, st);
      },
      status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(Issued("SHORT does not contain all frequency combinations", 1));
  EXPECT_TRUE(Issued("at Dir1 = 0.0", 1));
  EXPECT_TRUE(Issued("Dir2 = 90.0. Graph display ignored.", 1));
  EXPECT_TRUE(Issued("REAL does not contain complex data. Graph display ignored.", 1));
  ASSERT_EQ(curves.size(), 1u);
  EXPECT_EQ(curves[0].legend, "FULL  Dir1=0.0  Dir2=90.0");
  std::vector<float> g1, g2;
  // With the tolerance 0.001 the 0.4001 counts as the 0.4 already seen, and the first value is the
  // one kept. In the second call 0.5 stands where 0.4 is due, so the pairs form no full grid.
  EXPECT_TRUE(RsSecondOrderGrid({0.2f, 0.4f, 0.2f, 0.4001f}, {0.3f, 0.3f, 0.5f, 0.5f}, 0.001f, g1, g2));
  EXPECT_EQ(g1, (std::vector<float>{0.2f, 0.4f}));
  EXPECT_EQ(g2, (std::vector<float>{0.3f, 0.5f}));
  EXPECT_FALSE(RsSecondOrderGrid({0.2f, 0.4f, 0.2f, 0.5f}, {0.3f, 0.3f, 0.5f, 0.5f}, 0.001f, g1, g2));
  curves = Draw([](int& st) { DISRV2({}, {"SHORT"}, {0.0f}, {90.0f}, 1, 0.4f, 2, st); }, status);
  EXPECT_EQ(status, -1);
  EXPECT_TRUE(Issued("No Second order response variable is displayed", 2));
}

// The amplitude is F1 + 10 F2, so the value along every line is known; the
// end values hold outside the grid.
TEST_F(TransferDisplay, TheFixedLineOfTheSecondOrderGraphFollowsItsTable) {
  Second("QTF", kF1, kF2);
  // These mirror the holding of end values: a partner frequency outside the table is moved to its
  // nearest end, 0.2 to 0.6 for the first and 0.3 to 0.9 for the second.
  const auto c1 = [](float f) { return std::clamp(f, 0.2f, 0.6f); };
  const auto c2 = [](float f) { return std::clamp(f, 0.3f, 0.9f); };
  struct Case {
    // IFIX names what is held at FIXVAL: 1 the first frequency, 2 the second, 3 the difference
    // first minus second, 4 the sum. IABSC names the abscissa: 1 the first, 2 the second, 3 the
    // difference, 4 the sum.
    int ifix, iabsc;
    float fixval;
    bool alongSecond;
    std::function<float(float)> abscissa, value;  // of the running frequency
    std::string suffix;
  };
  // Take 3/1 with the difference 0.1: at the first frequency 0.2 the second would be 0.1, is held
  // at 0.3, and the value is 0.2 + 3 = 3.2; at 0.6 it is 0.5, giving 5.6. Against the sum the
  // abscissa is f + (f - 0.1) = 2f - 0.1. Where the partner falls between table values, linear
  // interpolation is exact, because the amplitude is linear in both frequencies.
  const Case cases[] = {
      {1, 2, 0.3f, true, [](float f) { return f; }, [](float f) { return 0.3f + 10 * f; }, " for second direction"},
      {2, 1, 0.1f, false, [](float f) { return f; }, [](float f) { return f + 3.0f; }, " for first direction"},
      {3, 1, 0.1f, false, [](float f) { return f; }, [&](float f) { return f + 10 * c2(f - 0.1f); },
       " for first direction"},
      {3, 2, 0.1f, true, [](float f) { return f; }, [&](float f) { return c1(0.1f + f) + 10 * f; },
       " for second direction"},
      {3, 4, 0.1f, false, [](float f) { return 2 * f - 0.1f; }, [&](float f) { return f + 10 * c2(f - 0.1f); },
       " for sum"},
      {4, 1, 1.0f, false, [](float f) { return f; }, [&](float f) { return f + 10 * c2(1.0f - f); },
       " for first direction"},
      {4, 2, 1.0f, true, [](float f) { return f; }, [&](float f) { return c1(1.0f - f) + 10 * f; },
       " for second direction"},
      {4, 3, 1.0f, false, [](float f) { return 2 * f - 1.0f; }, [&](float f) { return f + 10 * c2(1.0f - f); },
       " for difference"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ifix) + "/" + std::to_string(c.iabsc));
    int status = 9;
    const std::vector<Curve> curves =
        Draw([&](int& st) { DISRV2({}, {"QTF"}, {0.0f}, {90.0f}, c.ifix, c.fixval, c.iabsc, st); }, status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(curves.size(), 1u);
    // The curve has one point per tabulated value of the running frequency, 4 along the second and
    // 3 along the first; no points are added where the line crosses the other table.
    const std::vector<float>& running = c.alongSecond ? kF2 : kF1;
    ASSERT_EQ(curves[0].x.size(), running.size());
    for (std::size_t i = 0; i < running.size(); ++i) {
      EXPECT_NEAR(curves[0].x[i], c.abscissa(running[i]), 1e-5f) << i;
      EXPECT_NEAR(curves[0].y[i], c.value(running[i]), 1e-4f) << i;
    }
    EXPECT_EQ(AxisTitle("X"), "Angular frequency (rad/s)" + c.suffix);
  }
  // The difference held fixed against the difference is no line.
  int status = 9;
  const std::vector<Curve> curves = Draw([](int& st) { DISRV2({}, {"QTF"}, {0.0f}, {90.0f}, 3, 0.1f, 3, st); }, status);
  EXPECT_EQ(status, -1);
  EXPECT_TRUE(curves.empty());
  EXPECT_TRUE(Issued("DISRV2 called with illegal value of IFIX: 3 and/or IABSC: 3", 2));
}

TEST_F(TransferDisplay, ASurfaceOfLargeAmplitudesIsShownInThousandsAndAContourAsStored) {
  Second("BIG", kF1, kF2, 0, 1e6f);
  int status = 9;
  std::vector<Curve> curves = Draw([](int& st) { DISR2S("Surface", "", "BIG", 0.0f, 90.0f, 0, 0, 0, st); }, status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(curves.size(), 1u);
  ASSERT_EQ(curves[0].z.size(), 12u);
  // The largest amplitude is 9.6 million, shown as 9600 on the surface with the divisor named in
  // the axis title. The contour below keeps 9.6 million, as its levels are given in stored units.
  EXPECT_NEAR(curves[0].z[11], 1000.0f * (0.6f + 9.0f), 0.1f);
  EXPECT_EQ(AxisTitle("Z"), "Amplitude / 1000");
  EXPECT_EQ(Title(6), "BIG  Dir1=0.0  Dir2=90.0");
  // The three numbers are first level, last level and step. Falling levels are accepted when the
  // step is negative too, here from 10 million down to 0.
  curves = Draw([](int& st) { DISR2S("Contour", "", "BIG", 0.0f, 90.0f, 10e6f, 0, -1e6f, st); }, status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(curves.size(), 1u);
  EXPECT_NEAR(curves[0].z[11], 1e6f * (0.6f + 9.0f), 10.0f);
  EXPECT_EQ(AxisTitle("Z"), "Amplitude");
  // Levels that rise with a falling step are none.
  curves = Draw([](int& st) { DISR2S("Contour", "", "BIG", 0.0f, 90.0f, 0, 10, -1, st); }, status);
  EXPECT_EQ(status, -1);
  EXPECT_TRUE(Issued("Contour levels are unusable:", 2));
  curves = Draw([](int& st) { DISR2S("Surface", "NOBODY", "BIG", 0.0f, 90.0f, 0, 0, 0, st); }, status);
  EXPECT_EQ(status, -1);
  EXPECT_TRUE(Issued("Cannot find a body named: NOBODY", 1));
}

// Sections 1 to 4 of component 3: section 2 has no long-term response and
// no transfer function.
TEST_F(TransferDisplay, SectionalForceDiagramsLeaveOutOrStopAtAMissingSection) {
  // The names are SECL, the section and the component, such as SECL13. Each value grows with the
  // section s: the response at level 4 is 2s, and the transfer function at frequency 0.2 has the
  // parts 3s and 4s, hence the amplitude 5s.
  for (const int s : {1, 3, 4}) {
    const std::string name = "SECL" + std::to_string(s) + "3";
    Chars<16> type("RESPONSE");
    Chars<216> text;
    int st = 0;
    ACCLTC("PUT", name, type.span(), text.span(), 72, st);
    ASSERT_EQ(st, 0);
    std::vector<float> q{2, 4}, x{static_cast<float>(s), 2.0f * static_cast<float>(s)};
    const std::vector<float> par{1, 1, 0, 5, 1, 2, 0, 0, 1};
    int nq = 2;
    PUTLTD(name, 0.0f, 0.0f, nq, q, x, 9, par, st);
    ASSERT_EQ(st, 0);
    Transfer(name, "SECTIONAL-FORCE", 0.0f, kW, {3.0f * static_cast<float>(s), 0, 0},
             {4.0f * static_cast<float>(s), 0, 0});
  }
  int status = 9;
  // The long-term diagram skips section 2 and joins 1, 3 and 4 in one curve, whereas the diagram
  // of the transfer functions gives up its curve when a section in the range is missing.
  std::vector<Curve> curves = Draw([](int& st) { DISLTS({}, 3, 4.0f, {0.0f}, 1, 4, {}, st); }, status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(curves.size(), 1u);
  EXPECT_EQ(curves[0].legend, "Dir=0.0");
  EXPECT_EQ(curves[0].x, (std::vector<float>{1, 3, 4}));
  EXPECT_EQ(curves[0].y, (std::vector<float>{2, 6, 8}));
  EXPECT_EQ(AxisTitle("Y"), "Shear force in Z direction");
  EXPECT_EQ(Title(6), "Shear force in Z direction for probability level 4.0000");
  // Sections 3 and 4 alone make a diagram; across the gap there is none.
  curves = Draw([](int& st) { DISSFD({}, {0.2f}, 3, 0.0f, 3, 4, {}, st); }, status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(curves.size(), 1u);
  EXPECT_EQ(curves[0].legend, "Freq=0.200");
  EXPECT_EQ(curves[0].y, (std::vector<float>{15, 20}));
  curves = Draw([](int& st) { DISSFD({}, {0.2f}, 3, 0.0f, 1, 4, {}, st); }, status);
  EXPECT_EQ(status, -1);
  EXPECT_TRUE(Issued("No Sectional force diagram is displayed", 2));
  // Nothing is stored for a component 7, so the display fails.
  curves = Draw([](int& st) { DISLTS({}, 7, 4.0f, {0.0f}, 1, 4, {}, st); }, status);
  EXPECT_EQ(status, -1);
}

TEST_F(TransferDisplay, EightSpeedReductionCurvesGiveSeven) {
  for (int k = 1; k <= 8; ++k) {
    Chars<138> text("Curve " + std::to_string(k));
    PadInto(text.span().subspan(46, 46), "Significant wave height (m)");
    PadInto(text.span().subspan(92, 46), "Froude number");
    // Only the last Froude number depends on k, from 0.0125 to 0.1, so the three values keep
    // falling in each curve.
    std::vector<float> hs{2, 4, 6}, fro{0.3f, 0.2f, 0.1f * static_cast<float>(k) / 8};
    int n = 3, st = 0;
    ACCSPD("PUT", "SPEEDCV" + std::to_string(k), text.span(), 46, n, hs, fro, st);
    ASSERT_EQ(st, 0);
  }
  std::vector<std::string> names;
  for (int k = 1; k <= 8; ++k) names.push_back("SPEEDCV" + std::to_string(k));
  int status = 9;
  const std::vector<Curve> curves = Draw([&](int& st) { DISSPD({}, names, st); }, status);
  // Status 1 sets a display that lost curves to the limit of seven apart from a full one and from
  // a failure; the first seven are still drawn, in the order of the names.
  EXPECT_EQ(status, 1);
  ASSERT_EQ(curves.size(), 7u);
  EXPECT_EQ(curves[0].legend, " SPEEDCV1: Curve 1");
  EXPECT_TRUE(Issued("Too many curves. Display of Speed-reduction curve SPEEDCV8 ignored", 1));
  EXPECT_EQ(AxisTitle("X"), "Significant wave height (m)");
  EXPECT_EQ(Title(5), "Speed-reduction curve");
}

}  // namespace
}  // namespace korvel
