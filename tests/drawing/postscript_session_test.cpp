// A drawing session on the PostScript device with the plot file named by
// the plot settings: the file is complete once the plot file is closed, and
// Ghostscript renders the page with the display, the frame, the label band
// and the logo.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/messages/hooks.h"
#include "foundation/utility/dates.h"
#include "graphics/drivers/install.h"
#include "graphics/kernel/attributes.h"
#include "graphics/kernel/poly.h"
#include "graphics/kernel/vrax.h"
#include "qb/src/store.h"
#include "session/drawing_hooks.h"
#include "session/kvsession.h"
#include "drawing/install.h"
#include "drawing/state.h"
#include "drawing/drawing.h"
#include "tests/qb/store_fixture.h"
#include "tests/drawing/module_fixture.h"
#include "tests/support/test_files.h"

namespace korvel::drawingtest {
namespace {

#ifdef KORVEL_GHOSTSCRIPT
constexpr std::string_view kGhostscript = KORVEL_GHOSTSCRIPT;
#else
constexpr std::string_view kGhostscript;
#endif

platform::LocalDateTime FixedClock() { return {2026, 3, 5, 14, 7, 9}; }

// A binary PPM image as Ghostscript writes it.
struct Page {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  // Whether a pixel within two pixels of column X, row Y is dark.
  bool InkNear(double x, double y) const {
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        const int px = static_cast<int>(std::lround(x)) + dx, py = static_cast<int>(std::lround(y)) + dy;
        if (px < 0 || py < 0 || px >= width || py >= height) continue;
        const std::size_t at =
            3 * (static_cast<std::size_t>(py) * static_cast<std::size_t>(width) + static_cast<std::size_t>(px));
        if (rgb[at] + rgb[at + 1] + rgb[at + 2] < 300) return true;
      }
    }
    return false;
  }
};

Page ReadPpm(const std::string& name) {
  Page page;
  std::ifstream in(name, std::ios::binary);
  // The header's four fields, with comment lines between them.
  auto field = [&in]() {
    std::string token;
    while (in >> token) {
      if (token[0] != '#') return token;
      std::string rest;
      std::getline(in, rest);
    }
    return std::string();
  };
  const std::string magic = field();
  page.width = std::atoi(field().c_str());
  page.height = std::atoi(field().c_str());
  const int maximum = std::atoi(field().c_str());
  in.get();
  if (!in || magic != "P6" || maximum != 255 || page.width <= 0 || page.height <= 0 || page.width > 5000 ||
      page.height > 5000)
    return {};
  page.rgb.resize(3 * static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height));
  in.read(reinterpret_cast<char*>(page.rgb.data()), static_cast<std::streamsize>(page.rgb.size()));
  if (!in) return {};
  return page;
}

class PostScriptSession : public qbtest::StoreTest {
 protected:
  void SetUp() override {
    qbtest::StoreTest::SetUp();
    Bring(true);
    drawing::ResetDrawingState();
    GrInstallDrivers();
    SetLocalClock(&FixedClock);
    Messages().clear();
    Hooks().messageSink = &Record;
    int32_t status = 0;
    SKINIT("KORVEL", "1.0", "YTX VANTO PROG VERS DATE", 18, status);
    ASSERT_EQ(status, 0);
    // The plot settings: plots go to the PostScript device, in colour, into
    // a file named by the plot-file prefix and name.
    std::filesystem::create_directories("plots");
    HBCHIC("DISP DESTINA", 2);
    HBCHIC("PLOT DEVICE ", 90);
    HBCHIC("PLOT COLOUR ", 1);
    HBCHTC("FIL PLO PRFX", "plots/");
    HBCHTC("FIL PLO NAME", "HULL");
    HBCHTC("COMPANY NAME", "NORTH YARD");
    SKGSET(status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(SKWGDV(), 90);
    SKNDIS("2D", "Section", status);
    ASSERT_EQ(status, 0);
  }
  void TearDown() override {
    KvDrawing() = {};
    SetLocalClock(nullptr);
    ResetHooksState();
    drawing::ResetDrawingState();
    qbtest::StoreTest::TearDown();
  }
  // One session: a red triangle and a blue square in the 2D display.
  static void DrawSession() {
    int32_t status = 0;
    SKBDRW(status);
    ASSERT_EQ(status, 0);
    SKBDIS("2D", "Section", status);
    ASSERT_EQ(status, 0);
    COTIND(2);
    POLY3(std::array<float, 3>{-0.6f, 0.2f, -0.2f}, std::array<float, 3>{-0.5f, -0.5f, 0.3f},
          std::array<float, 3>{0, 0, 0}, 3, 1);
    COTIND(4);
    POLY3(std::array<float, 4>{0.2f, 0.6f, 0.6f, 0.2f}, std::array<float, 4>{0.1f, 0.1f, 0.5f, 0.5f},
          std::array<float, 4>{0, 0, 0, 0}, 4, 1);
    SKEDIS(status);
    SKEDRW(status);
    ASSERT_EQ(status, 0);
  }
  static bool Complete(const std::string& text) {
    return text.rfind("%!PS", 0) == 0 && text.find("%%Trailer") != std::string::npos;
  }
  WorkInRunFolder here_;
};

TEST_F(PostScriptSession, ThePlotFileIsCompleteAtCloseAndRendersWithFrameLabelBandAndLogo) {
  DrawSession();
  const std::string name = "plots/HULL.PS";
  ASSERT_TRUE(std::filesystem::exists(name));
  EXPECT_FALSE(Complete(ReadAll(name))) << "the file is open until it is closed";
  int32_t status = 0;
  SKOFIL("C", status);
  EXPECT_EQ(status, 0);
  const std::string text = ReadAll(name);
  ASSERT_TRUE(Complete(text));
  EXPECT_NE(text.find("showpage"), std::string::npos);
  // The texts are drawn as strokes (the default character mode), so only
  // the picture shows them; the command-file session reads them back.
  if (kGhostscript.empty()) GTEST_SKIP() << "Ghostscript (gs) was not found when the tests were configured";
  const std::string command = "\"" + std::string(kGhostscript) +
                              "\" -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r60 -sOutputFile=hull.png " + name +
                              " > gs.log 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadAll("gs.log");
  EXPECT_GT(std::filesystem::file_size("hull.png"), 1000u);
  // The frame on the page, at 72 dots per inch (one pixel a point). The
  // driver is handed the printable A4 landscape area, 282 by 195 mm (799 by
  // 552 points), takes 25 points off each end of the long side and 20 off
  // each end of the short side, and centres that area on the A4 landscape
  // sheet it asks for (842 by 595 points, drawn upright, never turned):
  // the picture's origin is 25 + 21 points from the sheet's left and
  // 20 + 21 from its foot.
  // Its height, 512 points, is the device's unit. The frame is the device
  // area: a square of 0.91 of the short side, centred on the 749 points of
  // the long side, from 0.03 to 0.94 of the short side in height; 0.94 of
  // 195 mm is more than the 512 points, so the square shrinks to end at the
  // top of the device.
  const std::string ppm = "\"" + std::string(kGhostscript) +
                          "\" -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r72 -sOutputFile=hull.ppm " + name +
                          " > gs.log 2>&1";
  ASSERT_EQ(std::system(ppm.c_str()), 0) << ReadAll("gs.log");
  const Page page = ReadPpm("hull.ppm");
  ASSERT_EQ(page.width, 842) << "an A4 landscape page, upright";
  ASSERT_EQ(page.height, 595);
  const double unit = 512.0, k = 1.0 / 0.94, half = 0.455 * k * unit, across = 749.0 / 2.0;
  const double bottom = 0.03 * k * unit, top = 0.94 * k * unit;  // landscape y
  const double left = across - half, right = across + half;      // landscape x
  // Landscape x and y in points to pixel column and row.
  auto column = [](double x) { return 46.0 + x; };
  auto row = [](double y) { return 595.0 - (41.0 + y); };
  EXPECT_NEAR(right - left, top - bottom, 0.5) << "a square";
  EXPECT_NEAR((left + right) / 2.0, across, 0.5) << "centred on the long side";
  // Each edge is inked all along, apart from the corners where the logo
  // and the label band meet it.
  for (int i = 1; i < 20; ++i) {
    const double t = i / 20.0;
    const double x = left + t * (right - left), y = bottom + t * (top - bottom);
    EXPECT_TRUE(page.InkNear(column(x), row(bottom))) << "bottom edge at landscape x " << x;
    EXPECT_TRUE(page.InkNear(column(x), row(top))) << "top edge at landscape x " << x;
    EXPECT_TRUE(page.InkNear(column(left), row(y))) << "left edge at landscape y " << y;
    EXPECT_TRUE(page.InkNear(column(right), row(y))) << "right edge at landscape y " << y;
  }
  // Nothing is drawn outside the frame: the strips beyond its edges are
  // blank over the whole page.
  int ink = 0;
  for (int py = 0; py < page.height; ++py) {
    for (int px = 0; px < page.width; ++px) {
      const bool outside = px < column(left) - 4 || px > column(right) + 4 || py < row(top) - 4 || py > row(bottom) + 4;
      const std::size_t at =
          3 * (static_cast<std::size_t>(py) * static_cast<std::size_t>(page.width) + static_cast<std::size_t>(px));
      if (outside && page.rgb[at] + page.rgb[at + 1] + page.rgb[at + 2] < 600) ++ink;
    }
  }
  EXPECT_EQ(ink, 0) << "pixels inked outside the frame";
  if (const char* keep = std::getenv("KORVEL_KEEP_PICTURES"); keep != nullptr && *keep != '\0') {
    std::filesystem::copy_file(name, std::filesystem::path(keep) / "HULL.PS",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file("hull.png", std::filesystem::path(keep) / "hull.png",
                               std::filesystem::copy_options::overwrite_existing);
  }
}

// The device area of every plot device: a square on the page (equal sides
// in metres), centred across the device's width and inside its extent.
// A size in millimetres is that size on the page: the width is the device
// area's width in window units times the size over the page's short side,
// both in metres (a character of 3.5 mm on a page of 195 mm is 1.8 % of
// the area, not a thousandth of that).
TEST_F(PostScriptSession, ACharacterSizeInMillimetresIsThatSizeOnThePage) {
  for (const float mm : {3.5f, 7.0f}) {
    SCOPED_TRACE(mm);
    HBCHIC("PLOT PAGE-SI", 4);
    HBCHIC("DRAW FONT SZ", 1);
    HBCHRC("DRAW FONT MM", mm);
    int32_t status = 0;
    SKGSET(status);
    SKBDRW(status);
    ASSERT_EQ(status, 0);
    SKBDIS("2D", "Section", status);
    ASSERT_EQ(status, 0);
    const drawing::Module& m = drawing::State();
    const float w = m.window[1] - m.window[0];
    EXPECT_NEAR(m.charWidth / w, mm * 0.001f / 0.195f, 1e-5f);
    EXPECT_FLOAT_EQ(m.charHeight, 2.0f * m.charWidth);
    SKEDIS(status);
    SKEDRW(status);
    SKOFIL("C", status);
  }
}

TEST_F(PostScriptSession, ThePlotDeviceAreaIsACentredSquareInsideTheDevice) {
  // The short page side of the plot scale and the printable fraction of
  // it, lo to hi, of the device.
  struct Case {
    int32_t device;
    int32_t scale;
    float shortSide, lo, hi;
  };
  for (const Case c :
       {Case{90, 4, 0.195f, 0.03f, 0.94f}, Case{90, 5, 0.141f, 0.03f, 0.94f}, Case{90, 2, 0.390f, 0.03f, 0.94f},
        Case{93, 4, 0.195f, 0.0f, 0.86f}, Case{35, 4, 0.195f, 0.03f, 0.94f}, Case{9, 4, 0.195f, 0.03f, 0.94f}}) {
    SCOPED_TRACE("device " + std::to_string(c.device) + ", plot scale " + std::to_string(c.scale));
    int32_t status = 0;
    HBCHIC("PLOT DEVICE ", c.device);
    HBCHIC("PLOT PAGE-SI", c.scale);
    SKGSET(status);
    ASSERT_EQ(SKWGDV(), c.device);
    SKBDRW(status);
    ASSERT_EQ(status, 0);
    std::array<int32_t, 1> none{};
    std::array<float, 4> data{};
    DATDEV(none, 0, data, 4);
    const std::array<float, 4> a = drawing::State().deviceArea;
    SKEDRW(status);
    SKOFIL("C", status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(a[1] - a[0], a[3] - a[2], 1e-4f) << "a square";
    EXPECT_NEAR((a[0] + a[1]) / 2.0f, data[0] / 2.0f, 1e-4f) << "centred across the device";
    EXPECT_GE(a[0], 0.0f);
    EXPECT_LE(a[1], data[0] + 1e-5f);
    EXPECT_GE(a[2], 0.0f);
    EXPECT_LE(a[3], data[1] + 1e-5f) << "inside the device's height";
    // The side, in metres, is the printable fraction of the short side,
    // unless that would not fit the device's height.
    const float side = std::min((c.hi - c.lo) * c.shortSide, (c.hi - c.lo) / c.hi * data[1] * data[3]);
    EXPECT_NEAR((a[3] - a[2]) * data[3], side, 1e-4f);
    EXPECT_NEAR(a[2] * data[3], c.lo / (c.hi - c.lo) * side, 1e-4f) << "the bottom margin";
  }
}

TEST_F(PostScriptSession, ExitAndTheFatalWindupCompleteThePlotFile) {
  SkInstallSessionHooks();
  // Exit after a finished session; the wind-up in the middle of a display.
  DrawSession();
  KvDrawing().exit();
  EXPECT_TRUE(Complete(ReadAll("plots/HULL.PS")));
  std::filesystem::remove("plots/HULL.PS.bak");
  int32_t status = 0;
  SKBDRW(status);
  ASSERT_EQ(status, 0);
  SKBDIS("2D", "Section", status);
  COTIND(2);
  POLY3(std::array<float, 3>{-0.6f, 0.2f, -0.2f}, std::array<float, 3>{-0.5f, -0.5f, 0.3f},
        std::array<float, 3>{0, 0, 0}, 3, 1);
  KvWindup();
  EXPECT_TRUE(Complete(ReadAll("plots/HULL.PS")));
  EXPECT_TRUE(Complete(ReadAll("plots/HULL.PS.bak"))) << "the first session's file is kept";
  EXPECT_TRUE(drawing::State().plotFile.name.empty());
}

}  // namespace
}  // namespace korvel::drawingtest
