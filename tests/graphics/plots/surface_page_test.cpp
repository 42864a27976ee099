// The 3-D probe page: a 40 x 40 surface with hidden lines removed above a
// labelled contour map of the same matrix, written as PostScript and
// rendered by Ghostscript.
#include <cmath>
#include <filesystem>

#include "tests/graphics/plots/postscript_page.h"
#include "tests/graphics/plots/surface_fixture.h"
#include "tests/support/test_files.h"

namespace korvel::plotstest {
namespace {

#ifdef KORVEL_GHOSTSCRIPT
constexpr std::string_view kGhostscript = KORVEL_GHOSTSCRIPT;
#else
constexpr std::string_view kGhostscript;
#endif

// Two hills and a hollow over 0..10 x 0..10.
float Landscape(float x, float y) {
  auto bump = [x, y](float cx, float cy, float h, float r) {
    return h * std::exp(-((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (r * r));
  };
  return bump(3.0f, 3.5f, 6.0f, 2.0f) + bump(7.0f, 6.5f, 4.0f, 1.6f) - bump(6.5f, 2.5f, 3.0f, 1.3f);
}

TEST_F(SurfaceTest, ASurfaceWithHiddenLinesAndALabelledContourMapRender) {
  const int32_t n = 40;
  const std::vector<float> z = Matrix(n, n, [&](int32_t i, int32_t j) {
    return Landscape(10.0f * static_cast<float>(i - 1) / (n - 1), 10.0f * static_cast<float>(j - 1) / (n - 1));
  });
  std::vector<int32_t> w(8192, 0);
  // The surface in the upper half, seen from the front left and above.
  DEFPAG(0.1f, 0.9f, 1);
  DEFPAG(0.5f, 0.97f, 2);
  COTIND(4);
  VUAND(-40.0f, 35.0f, 0.0f);
  PLOMA3(z, n, n, 0.0f, 10.0f, 0.0f, 10.0f, w, 8192);
  COTIND(1);
  CSIZES(0.008f, 0.014f);
  for (int32_t axis : {1, 2, 3}) {
    AXIS3(axis);
    AXALAB();
  }
  const size_t surfaceLines = Drawn().lines.size();
  // The contour map in the lower half, labels in stroke characters.
  DEFPAG(0.25f, 0.75f, 1);
  DEFPAG(0.03f, 0.45f, 2);
  COTIND(1);
  PLOREC(0.25f, 0.75f, 0.03f, 0.45f, 1);
  COTIND(2);
  CSIZES(0.008f, 0.014f);
  PLOCON(z, n, n, -2.0f, 5.0f, 1.0f, 1, w, 8192);
  const Drawing d = Drawn();
  ASSERT_GT(surfaceLines, 40u);
  ASSERT_GT(d.lines.size(), surfaceLines + 20);

  const std::filesystem::path folder = RunFolder() / "surface";
  std::filesystem::create_directories(folder);
  const std::filesystem::path ps = folder / "surface.ps";
  WriteFile(ps, PostScriptOf(d));
  if (kGhostscript.empty()) GTEST_SKIP() << "Ghostscript (gs) was not found when the tests were configured";
  const std::string gs(kGhostscript);
  ASSERT_EQ(RunGhostscript(gs, "png16m", ps, folder / "surface.png", folder / "png.log"), 0)
      << ReadAll(folder / "png.log");
  ASSERT_EQ(RunGhostscript(gs, "ppmraw", ps, folder / "surface.ppm", folder / "ppm.log"), 0)
      << ReadAll(folder / "ppm.log");
  EXPECT_EQ(ReadAll(folder / "png.log"), "");
  const Image image = ReadPpm(folder / "surface.ppm");
  // Blue mesh at the top of the higher hill, red contour ink around it on
  // the map, and the map's frame.
  const Point hill = PageOf(3.0f, 3.5f, Landscape(3.0f, 3.5f));
  int blue = 0, red = 0;
  for (float dx = -0.06f; dx <= 0.06f; dx += 0.002f)
    for (float dy = -0.06f; dy <= 0.06f; dy += 0.002f) {
      const Rgb c = image.At(hill.x + dx / 3.0f, hill.y + dy / 3.0f);
      blue += c.b > 0.6f && c.r < 0.4f;
      const Rgb m = image.At(0.25f + 0.5f * 0.3f + dx, 0.03f + 0.42f * 0.35f + dy);
      red += m.r > 0.6f && m.g < 0.4f;
    }
  // Nothing of the mesh shows far behind the hills' crest, right above the
  // hidden back corner of the box.
  EXPECT_FALSE(image.InkNear(PageOf(0.0f, 10.0f, ThreeD().zhi).x, PageOf(0.0f, 10.0f, ThreeD().zhi).y + 0.05f, 1));
  EXPECT_GT(blue, 3);
  EXPECT_GT(red, 3);
  EXPECT_TRUE(image.InkNear(0.5f, 0.03f));
}

}  // namespace
}  // namespace korvel::plotstest
