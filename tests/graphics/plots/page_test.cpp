// Page and axis definitions, nice ranges, the scaling with its first tick
// and tick count, the conversions and the millimetre lengths.
#include "tests/graphics/plots/plots_fixture.h"

namespace korvel::plotstest {
namespace {

TEST_F(PlotsTest, NiceRangesTakeStepsOfOneTwoOrFiveTimesAPowerOfTen) {
  struct Case {
    float a, b;
    int32_t n;
    float lo, hi, step;
  };
  const Case cases[] = {
      {0.0f, 10.0f, 5, 0.0f, 10.0f, 2.0f},
      {0.0f, 1.0f, 5, 0.0f, 1.0f, 0.2f},
      {0.0012f, 0.0093f, 5, 0.0f, 0.01f, 0.002f},
      {-7.3f, -0.4f, 5, -8.0f, 1.0f, 1.0f},   // B / STEP between -1 and 0 reaches 1, not 0
      {-7.0f, -2.0f, 5, -7.0f, -2.0f, 1.0f},  // whole multiples stay where they are
      {0.0f, 7.2f, 5, 0.0f, 8.0f, 2.0f},      // 1.44: above the square root of 2
      {0.0f, 7.0f, 5, 0.0f, 7.0f, 1.0f},      // 1.4: below it
      {0.0f, 15.8f, 5, 0.0f, 16.0f, 2.0f},    // 3.16: below the square root of 10
      {0.0f, 15.9f, 5, 0.0f, 20.0f, 5.0f},    // 3.18: above it
      {0.0f, 36.0f, 5, 0.0f, 40.0f, 10.0f},   // 7.2: above the square root of 50
      {3.0f, 1003.0f, 2, 0.0f, 1500.0f, 500.0f},
  };
  for (const Case& c : cases) {
    float lo = 0.0f, hi = 0.0f, step = 0.0f;
    NICLAB(c.a, c.b, c.n, lo, hi, step);
    EXPECT_NEAR(step, c.step, 1e-6f * c.step) << c.a << " " << c.b;
    EXPECT_NEAR(lo, c.lo, 1e-5f * std::max(1.0f, std::fabs(c.lo))) << c.a << " " << c.b;
    EXPECT_NEAR(hi, c.hi, 1e-5f * std::max(1.0f, std::fabs(c.hi))) << c.a << " " << c.b;
  }
  float lo = 0.0f, hi = 0.0f;
  NIGLAB(-2.5f, 3.2f, lo, hi);
  EXPECT_EQ(lo, -3.0f);
  EXPECT_EQ(hi, 4.0f);
  NIGLAB(-2.000001f, 3.000001f, lo, hi);
  EXPECT_EQ(lo, -2.0f);
  EXPECT_EQ(hi, 3.0f);
}

TEST_F(PlotsTest, AnEmptyOrFlatRangeIsRefused) {
  float lo = 0.0f, hi = 0.0f, step = 0.0f;
  EXPECT_EXIT(NICLAB(1.0f, 1.0f, 5, lo, hi, step), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(LastReport()[0], graphicstest::ReportLines(11, 3, 0, 0, 0, 0)[0]);
  EXPECT_EQ(LastReport()[3], graphicstest::ReportLines(0, 0, 0, 642, 0, 0)[3]);
  // Data whose values are all missing have no range either.
  const std::vector<float> missing(4, 1.0e30f);
  float ymin = 0.0f, ymax = 0.0f;
  MIMATB(missing, 4, 1, ymin, ymax);
  EXPECT_EQ(ymin, 1.0e30f);
  EXPECT_EQ(ymax, -1.0e30f);
  EXPECT_EXIT(DEFAXA(missing, 4, 1), ::testing::ExitedWithCode(1), "");
  // Page and axis definitions with no length, or a step against the axis.
  struct Refusal {
    void (*call)();
    int32_t message, argument;
  };
  const Refusal refusals[] = {
      {[] { DEFPAG(0.5f, 0.5f, 1); }, 62, 2},
      {[] { DEFAX(1.0f, 1.0f, 1.0f, 1); }, 62, 2},
      {[] { DEFAX(0.0f, 1.0f, -0.1f, 1); }, 62, 3},
      {[] { DEFAX(0.0f, 1.0f, 0.1f, 4); }, 11, 4},
  };
  for (const Refusal& r : refusals) {
    EXPECT_EXIT(r.call(), ::testing::ExitedWithCode(1), "");
    const std::vector<std::string> report = LastReport();
    EXPECT_EQ(report[0], graphicstest::ReportLines(r.message, 3, 0, 0, 0, 0)[0]);
    EXPECT_EQ(report[4], graphicstest::ReportLines(0, 0, 0, 0, r.argument, 0)[4]);
  }
}

TEST_F(PlotsTest, ScalingBeforeBothAxesAreDefinedIsRefused) {
  DEFAX(0.0f, 1.0f, 0.1f, 1);
  float x = 0.0f, y = 0.0f;
  EXPECT_EXIT(PLOPAG(0.5f, 0.5f, x, y), ::testing::ExitedWithCode(1), "");
  const std::vector<std::string> report = LastReport();
  EXPECT_EQ(report[0], graphicstest::ReportLines(61, 3, 0, 0, 0, 0)[0]);
  EXPECT_EQ(report[3], graphicstest::ReportLines(0, 0, 0, 650, 0, 0)[3]);
  EXPECT_EQ(report[5], graphicstest::ReportLines(0, 0, 0, 0, 0, 2)[5]);  // the axis never defined
}

TEST_F(PlotsTest, TheFirstTickIsTheFirstMultipleOfTheStepWithinATolerance) {
  struct Case {
    float dmin, dmax, step;
    float t0;
    int32_t ticks;
  };
  const Case cases[] = {
      {0.00005f, 10.0f, 1.0f, 0.0f, 11},  // within 1e-4 steps: the tick at 0 stays
      {0.5f, 10.0f, 1.0f, 1.0f, 10},     {40000.0f, 40010.0f, 1.0f, 40000.0f, 11},  // beyond 32000 steps: no rounding
      {0.0f, 10.0f, 2.0f, 0.0f, 6},      {0.0f, 9.9999f, 2.0f, 0.0f, 6},
      {-3.5f, 3.5f, 1.0f, -3.0f, 7},     {10.0f, 0.0f, -2.0f, 10.0f, 6},  // a reversed axis
  };
  for (const Case& c : cases) {
    DEFAX(c.dmin, c.dmax, c.step, 1);
    DEFAX(0.0f, 1.0f, 0.5f, 2);
    float x = 0.0f, y = 0.0f;
    PLOPAG(0.0f, 0.0f, x, y);
    EXPECT_EQ(Presentation().t0[1], c.t0) << c.dmin;
    EXPECT_EQ(Presentation().ticks[1], c.ticks) << c.dmin;
  }
}

TEST_F(PlotsTest, PlotAndPageCoordinatesConvertBothWays) {
  DEFPAG(0.1f, 0.9f, 1);
  DEFPAG(0.2f, 0.6f, 2);
  StandardAxes();
  float x = 0.0f, y = 0.0f;
  PLOPAG(5.0f, 25.0f, x, y);
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_FLOAT_EQ(y, 0.3f);
  float px = 0.0f, py = 0.0f;
  PAGPLO(x, y, px, py);
  EXPECT_NEAR(px, 5.0f, 1e-5f);
  EXPECT_NEAR(py, 25.0f, 1e-4f);

  // A reversed axis from the data maps its upper end to the page minimum.
  const std::vector<float> data{2.0f, 9.3f, 4.0f};
  DEFAXA(data, -3, 1);
  EXPECT_EQ(Presentation().dmin[1], 10.0f);
  EXPECT_EQ(Presentation().dmax[1], 2.0f);
  EXPECT_EQ(Presentation().step[1], -2.0f);
  PLOPAG(10.0f, 0.0f, x, y);
  EXPECT_NEAR(x, 0.1f, 1e-6f);
  DEFAXX(data, 3, 2);
  EXPECT_EQ(Presentation().dmin[2], 2.0f);
  EXPECT_EQ(Presentation().dmax[2], 10.0f);
  EXPECT_EQ(Presentation().step[2], 1.0f);
}

TEST_F(PlotsTest, MillimetresConvertThroughTheDeviceSize) {
  WINDW(0.0f, 2.0f, 0.0f, 1.0f);
  StandardAxes();
  struct Case {
    std::string_view option;
    float x, y;
  };
  const float ndc = 0.001f / kMetresPerUnit;
  const Case cases[] = {
      {"NDC", ndc, ndc},
      {"window", 2.0f * ndc, ndc},
      {"PAGE", 2.0f * ndc, ndc},
      {"PLOT", 2.0f * ndc / 0.07f, ndc / 0.007f},  // 0.07 and 0.007 page units per plot unit
  };
  for (const Case& c : cases) {
    float xmm = 0.0f, ymm = 0.0f;
    MMLENG(c.option, xmm, ymm);
    EXPECT_NEAR(xmm, c.x, 1e-4f * c.x) << c.option;
    EXPECT_NEAR(ymm, c.y, 1e-4f * c.y) << c.option;
  }
  // An unknown system is reported and the lengths are left as they were.
  float xmm = 7.0f, ymm = 8.0f;
  MMLENG("MM", xmm, ymm);
  EXPECT_EQ(xmm, 7.0f);
  EXPECT_EQ(ymm, 8.0f);
  const std::vector<std::string> report = Report();
  ASSERT_EQ(report.size(), 7u);
  EXPECT_EQ(report[0], graphicstest::ReportLines(68, 2, 0, 0, 0, 0)[0]);
  EXPECT_EQ(report[3], graphicstest::ReportLines(0, 0, 0, 699, 0, 0)[3]);
  EXPECT_EQ(report[4], graphicstest::ReportLines(0, 0, 0, 0, 1, 0)[4]);
  EXPECT_EQ(report[5], graphicstest::ReportLines(0, 0, 0, 0, 0, -1)[5]);
}

}  // namespace
}  // namespace korvel::plotstest
