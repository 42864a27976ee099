// The 3-D page through the PostScript driver: a 40 x 40 surface with hidden
// lines removed and its axes above a labelled contour map of the same
// matrix, drawn on device 90 (A4 portrait, colour) into a plot file and
// rendered by Ghostscript. The render is checked where the mesh, the hidden
// back of the box, the contour lines and the frame must or must not show;
// the picture is kept as SURFACE3D.png in the tests' build folder for a
// person to look at.
#include <cmath>
#include <filesystem>
#include <string>

#include "graphics/drivers/install.h"
#include "graphics/drivers/postscript.h"
#include "graphics/kernel/gs.h"
#include "graphics/kernel/vrax.h"
#include "tests/graphics/plots/postscript_page.h"
#include "tests/graphics/plots/surface_fixture.h"
#include "tests/support/test_files.h"

namespace korvel::plotstest {
namespace {

#ifdef KORVEL_GHOSTSCRIPT
constexpr std::string_view kGs = KORVEL_GHOSTSCRIPT;
#else
constexpr std::string_view kGs;
#endif

class SurfaceDriverPageTest : public graphicstest::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    GrInstallDrivers();
  }
};

// Two hills and a hollow over 0..10 x 0..10.
float Hills(float x, float y) {
  auto bump = [x, y](float cx, float cy, float h, float r) {
    return h * std::exp(-((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (r * r));
  };
  return bump(3.0f, 3.5f, 6.0f, 2.0f) + bump(7.0f, 6.5f, 4.0f, 1.6f) - bump(6.5f, 2.5f, 3.0f, 1.3f);
}

// A render of the portrait page at SCALE x 72 dpi: page units to pixels
// through the driver's page geometry (origin at the margins, one page unit
// the shorter usable side).
struct Render {
  Image image;
  PostScriptGeometry g;
  float scale = 1.0f;
  int Px(float x) const {
    return static_cast<int>(scale * (static_cast<float>(g.left) + x * static_cast<float>(g.unit) * 0.24f));
  }
  int Py(float y) const {
    return image.height - 1 -
           static_cast<int>(scale * (static_cast<float>(g.bottom) + y * static_cast<float>(g.unit) * 0.24f));
  }
  // Pixels within R pixels of page point P that pass TEST.
  template <typename Test>
  int Count(Point p, int r, Test test) const {
    int n = 0;
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        const int x = Px(p.x) + dx, y = Py(p.y) + dy;
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
        const std::size_t at =
            3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x));
        n += test(image.rgb[at], image.rgb[at + 1], image.rgb[at + 2]);
      }
    return n;
  }
};

TEST_F(SurfaceDriverPageTest, ASurfaceWithHiddenLinesAndALabelledContourMapRenderThroughThePostScriptDriver) {
  WorkInRunFolder here;
  const int32_t n = 40;
  const std::vector<float> z = Matrix(n, n, [&](int32_t i, int32_t j) {
    return Hills(10.0f * static_cast<float>(i - 1) / (n - 1), 10.0f * static_cast<float>(j - 1) / (n - 1));
  });
  std::vector<int32_t> w(8192, 0);
  const int32_t d = NITTTY(90, "SURF3D.PS");
  ASSERT_GE(d, 3);
  const int32_t options[4] = {d, 0, 1, 1};
  NITOPT(options, 4);
  NITDEV(90);
  BGNPIC(1);
  // The surface in the upper part of the page, seen from the front left
  // and above, with its three axes.
  DEFPAG(0.1f, 0.9f, 1);
  DEFPAG(0.75f, 1.35f, 2);
  COTIND(4);
  VUAND(-40.0f, 35.0f, 0.0f);
  PLOMA3(z, n, n, 0.0f, 10.0f, 0.0f, 10.0f, w, 8192);
  const Point hill = PageOf(3.0f, 3.5f, Hills(3.0f, 3.5f));
  const Point behind = PageOf(0.0f, 10.0f, ThreeD().zhi);
  const Point frontCorner = PageOf(0.0f, 0.0f, Hills(0.0f, 0.0f));
  // The middles of the mesh cells on the higher hill's slope toward the
  // viewer: the back slope and the surface behind the hill lie under them
  // on the page, so their insides stay blank only when those lines are
  // removed.
  std::vector<Point> facing;
  const float toViewerX = ThreeD().eye[1], toViewerY = ThreeD().eye[2];
  const float across = std::hypot(toViewerX, toViewerY);
  for (int32_t j = 1; j < n; ++j)
    for (int32_t i = 1; i < n; ++i) {
      const float step = 10.0f / (n - 1);
      const float xc = (static_cast<float>(i) - 0.5f) * step, yc = (static_cast<float>(j) - 0.5f) * step;
      const float toward = ((xc - 3.0f) * toViewerX + (yc - 3.5f) * toViewerY) / across;
      if (toward < 0.4f || std::hypot(xc - 3.0f, yc - 3.5f) > 2.2f) continue;
      bool seen = true;
      for (int32_t b = 0; b < 2; ++b)
        for (int32_t a = 0; a < 2; ++a) seen = seen && G7GETC(w, i + a, j + b) == 1;
      const float zc =
          0.25f * (z[static_cast<std::size_t>((i - 1) + (j - 1) * n)] + z[static_cast<std::size_t>(i + (j - 1) * n)] +
                   z[static_cast<std::size_t>((i - 1) + j * n)] + z[static_cast<std::size_t>(i + j * n)]);
      if (seen) facing.push_back(PageOf(xc, yc, zc));
    }
  COTIND(1);
  CSIZES(0.012f, 0.018f);
  for (int32_t axis : {1, 2, 3}) {
    AXIS3(axis);
    AXALAB();
  }
  // The contour map below it, framed, in red, levels -2 to 5 by 1.
  DEFPAG(0.2f, 0.8f, 1);
  DEFPAG(0.05f, 0.65f, 2);
  COTIND(1);
  PLOREC(0.2f, 0.8f, 0.05f, 0.65f, 1);
  COTIND(2);
  CSIZES(0.012f, 0.018f);
  PLOCON(z, n, n, -2.0f, 5.0f, 1.0f, 1, w, 8192);
  ENDPIC();
  RLSDEV(90);
  GsCloseFile(d);
  const PostScriptGeometry geometry = PostScriptPageGeometry();
  ASSERT_FALSE(geometry.landscape);

  const std::string ps = ReadAll("SURF3D.PS");
  ASSERT_NE(ps.find("%%Trailer"), std::string::npos) << "the plot file has no trailer";
  if (kGs.empty()) GTEST_SKIP() << "Ghostscript (gs) was not found when the tests were configured";
  const std::string gs(kGs);
  auto run = [&](const std::string& device, const std::string& out, int dpi = 72) {
    const std::string command = "\"" + gs + "\" -q -dSAFER -dBATCH -dNOPAUSE -sPAPERSIZE=a4 -r" + std::to_string(dpi) +
                                " -sDEVICE=" + device + " -sOutputFile=" + out + " SURF3D.PS > gs.log 2>&1";
    return std::system(command.c_str());
  };
  ASSERT_EQ(run("png16m", "SURF3D.png"), 0) << ReadAll("gs.log");
  EXPECT_EQ(ReadAll("gs.log"), "");
  ASSERT_EQ(run("ppmraw", "SURF3D.ppm"), 0) << ReadAll("gs.log");
  ASSERT_EQ(run("ppmraw", "SURF3D-144.ppm", 144), 0) << ReadAll("gs.log");
  std::filesystem::create_directories(std::string(KORVEL_TEST_BUILD));
  std::filesystem::copy_file("SURF3D.png", std::string(KORVEL_TEST_BUILD) + "/SURFACE3D.png",
                             std::filesystem::copy_options::overwrite_existing);
  const Render r{ReadPpm("SURF3D.ppm"), geometry, 1.0f};
  const Render fine{ReadPpm("SURF3D-144.ppm"), geometry, 2.0f};
  ASSERT_GT(r.image.width, 500);
  auto blue = [](int rr, int gg, int bb) { return bb > 150 && rr < 120 && gg < 120; };
  auto red = [](int rr, int gg, int bb) { return rr > 150 && gg < 120 && bb < 120; };
  auto ink = [](int rr, int gg, int bb) { return rr + gg + bb < 600; };
  // The mesh shows on the higher hill and at its corner nearest the viewer.
  EXPECT_GT(r.Count(hill, 4, blue), 3);
  EXPECT_GT(r.Count(frontCorner, 4, blue), 0);
  // Hidden lines removed: nearly every cell facing the viewer on the hill
  // is blank inside.
  ASSERT_GT(facing.size(), 20u);
  std::size_t blank = 0;
  for (const Point& p : facing) blank += fine.Count(p, 1, blue) == 0;
  EXPECT_GT(static_cast<float>(blank), 0.9f * static_cast<float>(facing.size())) << blank << " of " << facing.size();
  // Above the box's hidden back corner, beyond the crest: blank paper.
  EXPECT_EQ(r.Count({behind.x, behind.y + 0.05f}, 2, ink), 0);
  // The contour map: rings of red lines around the higher hill's place on
  // the map (its top, above the highest level, blank), none outside the
  // map's frame, and the black frame itself.
  const Point onMap{0.2f + 0.6f * 0.3f, 0.05f + 0.6f * 0.35f};
  EXPECT_EQ(r.Count(onMap, 6, red), 0);
  EXPECT_GT(r.Count(onMap, 40, red), 40);
  EXPECT_EQ(r.Count({0.1f, 0.35f}, 6, red), 0);
  EXPECT_GT(r.Count({0.5f, 0.05f}, 1, [](int rr, int gg, int bb) { return rr + gg + bb < 200; }), 0);
}

}  // namespace
}  // namespace korvel::plotstest
