// Whole graph displays drawn to PostScript and rendered with Ghostscript: a
// graph of two curves with a legend, a text block and a title, and a surface
// graph of a height table. The pages are kept in the run folder as PNG
// files for looking at (KORVEL_KEEP_GRAPHS names a folder to copy them to).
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

#include "foundation/text/chars.h"
#include "graphics/kernel/vrax.h"
#include "drawing/graph.h"
#include "drawing/graphstate.h"
#include "drawing/state.h"
#include "drawing/drawing.h"
#include "tests/drawing/module_fixture.h"

namespace korvel::drawingtest {
namespace {

#ifdef KORVEL_GHOSTSCRIPT
constexpr std::string_view kGhostscript = KORVEL_GHOSTSCRIPT;
#else
constexpr std::string_view kGhostscript;
#endif

// A binary PPM page: its size and how many pixels are dark or coloured.
struct Ink {
  int width = 0, height = 0;
  long dark = 0, red = 0, blue = 0;
};

Ink Count(const std::string& name) {
  Ink ink;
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
  ink.width = std::atoi(field().c_str());
  ink.height = std::atoi(field().c_str());
  const int maximum = std::atoi(field().c_str());
  in.get();
  if (!in || magic != "P6" || maximum != 255 || ink.width <= 0 || ink.height <= 0 || ink.width > 5000 ||
      ink.height > 5000)
    return {};
  std::vector<unsigned char> rgb(3 * static_cast<std::size_t>(ink.width) * static_cast<std::size_t>(ink.height));
  in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    const int r = rgb[i], g = rgb[i + 1], b = rgb[i + 2];
    if (r + g + b < 200) ++ink.dark;
    if (r > 150 && g < 100 && b < 100) ++ink.red;
    if (b > 150 && r < 100 && g < 150) ++ink.blue;
  }
  return ink;
}

class GraphPostScript : public DrawingModuleTest {
 protected:
  void SetUp() override {
    DrawingModuleTest::SetUp();
    Init();
  }
  // Draws graph display NAME, after FILL has put its curves and options,
  // into LEAF.ps on the PostScript device. Returns SKDGRA's status.
  template <typename Fill>
  static int32_t Draw(const std::string& name, const std::string& leaf, Fill fill) {
    int32_t status = 9;
    SKNDIS("GRAPH", name, status);
    EXPECT_EQ(status, 0);
    SKSDIS("GRAPH", name, status);
    fill();
    // The session opens the device's plot file, named by the module's
    // file name, and the module's exit closes it.
    // A colour plot, as the plot settings would give it.
    SKSDEV(90, status);
    drawing::State().fileName = leaf;
    drawing::State().plotMode = true;
    drawing::State().plotColour = 1;
    SKBDRW(status);
    EXPECT_EQ(status, 0);
    SKBDIS("GRAPH", name, status);
    EXPECT_EQ(status, 0);
    int32_t drawn = 9;
    SKDGRA(drawn);
    SKEDIS(status);
    SKEDRW(status);
    SKEXIT(status);
    // The plot file's opening and closing are announced; nothing else may be.
    std::vector<Issued> kept;
    for (const Issued& m : Messages())
      if (m.lines.empty() || m.lines[0].rfind("Opened plot file", 0) != 0) kept.push_back(m);
    Messages() = kept;
    kept.clear();
    for (const Issued& m : Messages())
      if (m.lines.empty() || m.lines[0].rfind("Closed plot file", 0) != 0) kept.push_back(m);
    Messages() = kept;
    return drawn;
  }
  // Renders LEAF.ps to LEAF.png (to look at) and LEAF.ppm (to count).
  static Ink Render(const std::string& leaf) {
    for (const std::string device : {"png16m", "ppmraw"}) {
      const std::string out = leaf + (device == "png16m" ? ".png" : ".ppm");
      const std::string command = "\"" + std::string(kGhostscript) +
                                  "\" -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=" + device + " -r60 -sOutputFile=" + out +
                                  " " + leaf + ".PS > gs.log 2>&1";
      EXPECT_EQ(std::system(command.c_str()), 0) << ReadAll("gs.log");
    }
    if (const char* keep = std::getenv("KORVEL_KEEP_GRAPHS"); keep != nullptr && *keep != '\0') {
      std::error_code error;
      for (const std::string& kept : {leaf + ".png", leaf + ".PS"})
        std::filesystem::copy_file(kept, std::filesystem::path(keep) / kept,
                                   std::filesystem::copy_options::overwrite_existing, error);
    }
    return Count(leaf + ".ppm");
  }
  static void Title(int32_t n, std::string_view text) {
    Chars<60> line;
    PadInto(line.span(), text);
    SKOTIT("PUT", n, line.span());
  }
  static void AxisTitle(std::string_view axis, std::string_view text) {
    Chars<60> line;
    PadInto(line.span(), text);
    SKOATI("PUT", axis, line.span());
  }
  static void Colour(int32_t icur, std::string_view name) {
    Chars<20> colour;
    PadInto(colour.span(), name);
    SKOCOL("PUT", "CURVE", icur, colour.span());
  }
  WorkInRunFolder here_;
};

TEST_F(GraphPostScript, TwoCurvesWithALegendATextBlockAndATitleRender) {
  if (kGhostscript.empty()) GTEST_SKIP() << "Ghostscript (gs) was not found when the tests were configured";
  const int32_t drawn = Draw("Spectra", "TWOCURVES", [] {
    std::vector<float> f, s1, s2;
    for (int i = 0; i <= 40; ++i) {
      const float w = 0.1f + 0.05f * static_cast<float>(i);
      f.push_back(w);
      s1.push_back(3.0f * std::exp(-std::pow((w - 0.7f) / 0.25f, 2.0f)));
      s2.push_back(2.0f * std::exp(-std::pow((w - 1.2f) / 0.4f, 2.0f)));
    }
    int32_t idx = 0, idy = 0, a = 0, b = 0, status = 9;
    SKNXYC(41, f, s1, "Heave, Hs 4 m", "Points", idx, idy, a, status);
    EXPECT_EQ(status, 0);
    SKNXYC(41, f, s2, "Pitch, Hs 4 m", "Points", idx, idy, b, status);
    EXPECT_EQ(status, 0);
    Colour(a, "RED");
    Colour(b, "BLUE");
    Title(1, "Response spectra");
    AxisTitle("X", "Frequency [rad/s]");
    AxisTitle("Y", "S [m2 s]");
    Chars<60> legend;
    PadInto(legend.span(), "Motions");
    SKOLTI("PUT", legend.span());
    std::array<Chars<26>, 2> lines{};
    PadInto(lines[0].span(), "Tz 8.5 s");
    PadInto(lines[1].span(), "Head seas");
    std::array<std::span<char>, 2> areas = {lines[0].span(), lines[1].span()};
    int32_t n = 2;
    SKOPTX("PUT", n, areas);
  });
  EXPECT_EQ(drawn, 0);
  for (const std::string& l : AllLines()) ADD_FAILURE() << "unexpected message: " << l;
  const Ink ink = Render("TWOCURVES");
  EXPECT_GT(ink.width, 0);
  EXPECT_GT(ink.dark, 2000) << "axes, labels, titles, legend and text block";
  EXPECT_GT(ink.red, 100) << "the first curve";
  EXPECT_GT(ink.blue, 100) << "the second curve";
}

TEST_F(GraphPostScript, ASurfaceOfAHeightTableRenders) {
  if (kGhostscript.empty()) GTEST_SKIP() << "Ghostscript (gs) was not found when the tests were configured";
  const int32_t drawn = Draw("Surface", "SURFACE", [] {
    std::vector<float> x, y, z;
    for (int i = 0; i < 12; ++i) x.push_back(static_cast<float>(i));
    for (int j = 0; j < 10; ++j) y.push_back(static_cast<float>(j) * 1.5f);
    for (int j = 0; j < 10; ++j)
      for (int i = 0; i < 12; ++i) {
        const float dx = x[static_cast<std::size_t>(i)] - 5.5f, dy = y[static_cast<std::size_t>(j)] - 6.75f;
        z.push_back(4.0f * std::exp(-(dx * dx + dy * dy) / 12.0f));
      }
    int32_t ix = -1, iy = -1, iz = -1, icur = 0, status = 9;
    SKPDAT(ix, 12, x, status);
    SKPDAT(iy, 10, y, status);
    SKPDAT(iz, 120, z, status);
    SKNCUR(ix, iy, iz, -1, "Hill", icur, status);
    SKOCUR("ADD", icur, "Surface", status);
    EXPECT_EQ(status, 0);
    Colour(icur, "BLUE");
    Title(1, "Wave height");
    AxisTitle("X", "x");
    AxisTitle("Y", "y");
    AxisTitle("Z", "Hs [m]");
  });
  EXPECT_EQ(drawn, 0);
  for (const std::string& l : AllLines()) ADD_FAILURE() << "unexpected message: " << l;
  const Ink ink = Render("SURFACE");
  EXPECT_GT(ink.dark, 1000) << "axes and titles";
  EXPECT_GT(ink.blue, 500) << "the mesh";
}

TEST_F(GraphPostScript, AHistogramBesideAContourMapAndSevenPiesRender) {
  if (kGhostscript.empty()) GTEST_SKIP() << "Ghostscript (gs) was not found when the tests were configured";
  // A hatched histogram and a solid one, without widths.
  int32_t drawn = Draw("Bars", "HISTOGRAM", [] {
    int32_t idx = 0, idy = 0, a = 0, b = 0, status = 9;
    SKNXYC(5, std::array<float, 5>{0, 1, 3, 4, 6}, std::array<float, 5>{2, 5, 3, 6, 1}, "Hatched", "Histogram", idx,
           idy, a, status);
    SKNXYC(3, std::array<float, 3>{8, 9, 10}, std::array<float, 3>{4, 2, 3}, "Solid", "Histogram", idx, idy, b, status);
    drawing::SelectedGraph().slots[0].fill = 1;  // hatched
    Colour(a, "GREEN");
    Colour(b, "RED");
    Title(1, "Bars");
  });
  EXPECT_EQ(drawn, 0);
  for (const std::string& l : AllLines()) ADD_FAILURE() << "unexpected message: " << l;
  Ink ink = Render("HISTOGRAM");
  EXPECT_GT(ink.red, 500) << "the solid bars";

  // A contour map of scattered points, marked.
  Messages().clear();
  drawn = Draw("Contours", "CONTOUR", [] {
    std::vector<float> x, y, z;
    for (int k = 0; k < 36; ++k) {
      const float px = static_cast<float>(k % 6), py = static_cast<float>(k / 6);
      x.push_back(px);
      y.push_back(py);
      z.push_back((px - 2.5f) * (px - 2.5f) + (py - 2.5f) * (py - 2.5f));
    }
    int32_t ix = -1, iy = -1, iz = -1, icur = 0, status = 9;
    SKPDAT(ix, 36, x, status);
    SKPDAT(iy, 36, y, status);
    SKPDAT(iz, 36, z, status);
    SKNCUR(ix, iy, iz, -1, "Bowl", icur, status);
    SKOCUR("ADD", icur, "Contour", status);
    float lo = 1, hi = 11, step = 2;
    SKOCON("PUT", lo, hi, step);
    Colour(icur, "BLUE");
    Title(1, "Bowl");
  });
  EXPECT_EQ(drawn, 0);
  for (const std::string& l : AllLines()) ADD_FAILURE() << "unexpected message: " << l;
  ink = Render("CONTOUR");
  EXPECT_GT(ink.blue, 300) << "the contour lines";

  // Seven labelled pies, the second segment of each pulled out.
  Messages().clear();
  drawn = Draw("Pies", "PIES", [] {
    const std::array<std::string_view, 4> names = {"Bow", "Midship", "Stern", "Deck"};
    for (int p = 1; p <= 7; ++p) {
      int32_t values = -1, labels = -1, icur = 0, status = 9;
      const std::array<float, 4> v{1.0f * static_cast<float>(p), 3, 2, 1.5f};
      SKPDAT(values, 4, v, status);
      SKPLAB(labels, 4, names, status);
      SKNCUR(values, -1, -1, labels, "Pie " + std::to_string(p), icur, status);
      SKOCUR("ADD", icur, "Pie2D", status);
      EXPECT_EQ(status, 0);
    }
    drawing::SelectedGraph().exploded = "Mid";
    Title(1, "Damage by region");
  });
  EXPECT_EQ(drawn, 0);
  for (const std::string& l : AllLines()) ADD_FAILURE() << "unexpected message: " << l;
  ink = Render("PIES");
  EXPECT_GT(ink.dark, 1000);
}

}  // namespace
}  // namespace korvel::drawingtest
