// Shared helpers of the 3-D tests: matrices filled from a function, the
// page point of a data point in the current view, and error-report checks.
#pragma once

#include <functional>
#include <vector>

#include "graphics/plots/surfaces.h"
#include "tests/graphics/plots/plots_fixture.h"

namespace korvel::plotstest {

// Z(i, j) = f(i, j) for i = 1..nx, j = 1..ny, leading dimension nx.
inline std::vector<float> Matrix(int32_t nx, int32_t ny, const std::function<float(int32_t, int32_t)>& f) {
  std::vector<float> z(static_cast<std::size_t>(nx * ny));
  for (int32_t j = 1; j <= ny; ++j)
    for (int32_t i = 1; i <= nx; ++i) z[static_cast<std::size_t>((i - 1) + (j - 1) * nx)] = f(i, j);
  return z;
}

// The page point of data point (x, y, z) through the view matrix.
inline Point PageOf(float x, float y, float z) {
  std::array<float, 4> p{x, y, z, 1.0f};
  G2VMAT(p, ThreeD().view);
  return {p[0] / p[3], p[1] / p[3]};
}

class SurfaceTest : public PlotsTest {
 protected:
  // The message, severity, routine and argument of the last report.
  void ExpectReport(int message, int severity, int routine, int argument) {
    const std::vector<std::string> r = LastReport();
    EXPECT_EQ(r[0], graphicstest::ReportLines(message, severity, 0, 0, 0, 0)[0]);
    EXPECT_EQ(r[1], graphicstest::ReportLines(message, severity, 0, 0, 0, 0)[1]);
    EXPECT_EQ(r[3], graphicstest::ReportLines(0, 0, 0, routine, 0, 0)[3]);
    EXPECT_EQ(r[4], graphicstest::ReportLines(0, 0, 0, 0, argument, 0)[4]);
  }
  // A call whose error ends the run (severity 3 and above).
  void ExpectFatal(const std::function<void()>& call, int message, int severity, int routine, int argument) {
    EXPECT_EXIT(call(), ::testing::ExitedWithCode(1), "");
    ExpectReport(message, severity, routine, argument);
  }

  // A surface over 0..10 x 0..10 whose data box is 0..10 on every axis.
  void UnitBox() {
    const std::vector<float> z =
        Matrix(3, 3, [](int32_t i, int32_t j) { return static_cast<float>(i + j - 2) * 2.5f; });
    words_.assign(64, 0);
    PLOMA3(z, 3, 3, 0.0f, 10.0f, 0.0f, 10.0f, words_, 64);
  }
  std::vector<int32_t> words_;
};

}  // namespace korvel::plotstest
