// The PostScript probe: a page drawn through the kernel's public routines
// on device 90 (A4 landscape, colour), checked with Ghostscript: it runs
// without error, its marks lie inside the trailer's bounding box, and a
// render shows the polyline where it was drawn. The rendered page is kept
// as graphics/PROBE.png in the tests' build folder for a person to look at.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/drivers/postscript.h"
#include "graphics/kernel/attributes.h"
#include "graphics/kernel/gs.h"
#include "graphics/kernel/picture.h"
#include "graphics/kernel/poly.h"
#include "graphics/kernel/text.h"
#include "graphics/kernel/vrax.h"
#include "tests/graphics/drivers/drivers_fixture.h"
#include "tests/support/test_files.h"

namespace korvel {
namespace {

using graphicstest::DriverTest;

class PostScriptProbeTest : public DriverTest {
 protected:
  // Draws the probe page into FOLDER/NAME; EPS selects the encapsulated
  // variant.
  // LEAF is a file of the run folder, the working directory.
  static void DrawProbe(const std::string& leaf, bool eps) {
    const int32_t d = NITTTY(90, leaf);
    ASSERT_GE(d, 3);
    const int32_t options[4] = {d, eps ? 1 : 0, 1, 0};
    NITOPT(options, 4);
    NITDEV(90);
    BGNPIC(1);
    // The polyline: 250 points across the page, a wave about y = 0.4.
    COTIND(4);
    LINE(0.05f, 0.4f, 0);
    for (int i = 1; i < 250; ++i) {
      const float x = 0.05f + 1.3f * static_cast<float>(i) / 249.0f;
      LINE(x, 0.4f + (i / 25 % 2 == 0 ? 0.0f : 0.05f), 1);
    }
    // Markers of every type.
    COTIND(2);
    for (int m = 0; m <= 8; ++m) {
      LINE(0.1f + 0.1f * static_cast<float>(m), 0.15f, 0);
      MARKER(m);
    }
    // Texts in fonts 4 and 7 with the national set 2.
    SOFCHA(0);
    COTIND(1);
    CSIZES(0.02f, 0.03f);
    CFONT(4);
    LINE(0.1f, 0.8f, 0);
    CHARC("Font 4 [A] {o}");
    CFONT(7);
    LINE(0.1f, 0.7f, 0);
    CHARC("Font 7 outline");
    // A square filled with colour fill 157, another with pattern 130, and
    // a solid one.
    const auto square = [](int32_t style, float x0) {
      G1CMDV(8, 11, style);
      const float xs[5] = {x0, x0 + 0.15f, x0 + 0.15f, x0, x0};
      const float ys[5] = {0.5f, 0.5f, 0.65f, 0.65f, 0.5f};
      LINE(xs[0], ys[0], 0);
      for (int i = 1; i < 5; ++i) LINE(xs[i], ys[i], 1);
      G1CMDV(8, 11, 0);
    };
    COTIND(1);
    square(157, 0.7f);
    square(130, 0.9f);
    COTIND(3);
    const float px[4] = {1.1f, 1.3f, 1.3f, 1.1f}, py[4] = {0.5f, 0.5f, 0.65f, 0.65f};
    POLY(px, py, 4, 1);
    // A pixel row of 40 pixels in four colours.
    std::vector<int32_t> row = {400, 100};
    for (int i = 0; i < 40; ++i) row.push_back(2 + i / 10);
    G1CMDA(11, 6, row.data(), static_cast<int32_t>(row.size()));
    // A full circle about (1.1, 0.25) and an image of 8 by 4 pixels, each
    // drawn 2 by 2 device pixels, through the command words.
    COTIND(2);
    const auto position = [](int32_t sub, float x, float y) {
      const int32_t w[3] = {PutReal(x), PutReal(y), PutReal(0.0f)};
      G1CMDA(5, sub, w, 3);
    };
    position(1, 1.2f, 0.25f);
    position(5, 1.2f, 0.25f);
    position(9, 1.1f, 0.25f);
    G1CMDV(8, 8, 0);
    const int32_t image[6] = {600, 200, 8, 4, 2, 2};
    G1CMDA(11, 4, image, 6);
    for (int r = 0; r < 4; ++r) {
      std::vector<int32_t> pixels = {600, 200 + r};
      for (int i = 0; i < 8; ++i) pixels.push_back((i + r) % 2 == 0 ? 4 : 7);
      G1CMDA(11, 6, pixels.data(), static_cast<int32_t>(pixels.size()));
    }
    G1CMD1(11, 5);
    ENDPIC();
    RLSDEV(90);
    GsCloseFile(d);
  }

  static int Run(const std::string& command, std::string* output = nullptr) {
    const std::string log = RunFolderText() + "gs-output.txt";
    const int code = std::system((command + " >'" + log + "' 2>&1").c_str());
    if (output != nullptr) *output = ReadAll(log);
    return code;
  }
};

bool HaveGhostscript() { return std::system("gs --version >/dev/null 2>&1") == 0; }

// The four numbers after KEY in TEXT.
std::vector<int> BoxAfter(const std::string& text, const std::string& key) {
  std::vector<int> box;
  const std::size_t at = text.rfind(key);
  if (at == std::string::npos) return box;
  std::istringstream in(text.substr(at + key.size()));
  for (int i = 0, v = 0; i < 4 && (in >> v); ++i) box.push_back(v);
  return box;
}

// The colour of pixel (X, Y) of a binary PPM file (Y from the top).
std::vector<int> PixelAt(const std::string& ppm, int x, int y) {
  std::istringstream in(ppm);
  std::string magic;
  int w = 0, h = 0;
  in >> magic;
  const auto number = [&in]() {
    in >> std::ws;
    while (in.peek() == '#') {
      std::string comment;
      std::getline(in, comment);
      in >> std::ws;
    }
    int v = 0;
    in >> v;
    return v;
  };
  w = number();
  h = number();
  if (number() != 255) return {};
  in.get();
  const std::size_t start = static_cast<std::size_t>(in.tellg());
  const std::size_t at =
      start + 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x));
  if (magic != "P6" || x < 0 || y < 0 || x >= w || y >= h || at + 3 > ppm.size()) return {};
  return {static_cast<unsigned char>(ppm[at]), static_cast<unsigned char>(ppm[at + 1]),
          static_cast<unsigned char>(ppm[at + 2])};
}

TEST_F(PostScriptProbeTest, TheProbePageRendersWithGhostscriptInsideItsBox) {
  const std::string ps = RunFolderText() + "PROBE.PS";
  const std::string eps = RunFolderText() + "PROBE.EPS";
  DrawProbe("PROBE.PS", false);
  DrawProbe("PROBE.EPS", true);
  const std::string text = ReadAll(ps);
  const std::vector<std::string> lines = ReadLines(ps);
  ASSERT_GT(lines.size(), 10u);
  EXPECT_EQ(lines[0], "%!PS-Adobe-2.0");
  EXPECT_EQ(lines[1], "%%Title: VRAX-F PostScript file");
  EXPECT_EQ(lines[2], "%%Creator: VANTO(VRAX-F)");
  EXPECT_EQ(lines[3].substr(0, 16), "%%CreationDate: ");
  EXPECT_EQ(lines[4], "%%For: ?");
  EXPECT_EQ(lines[5], "%%Pages: (atend)");
  EXPECT_EQ(lines[6], "%%BoundingBox: (atend)");
  EXPECT_EQ(lines[7], "%%Orientation: Portrait");
  EXPECT_EQ(lines[8], "%%DocumentMedia: A4 842 595 0 () ()");
  EXPECT_EQ(lines[9], "%%EndComments");
  for (const std::string& line : lines) EXPECT_FALSE(line.empty());
  EXPECT_NE(text.find("/Helvetica-Bold /GfE 4 Cfont"), std::string::npos);
  EXPECT_NE(text.find("/GfH 7 4 MfO"), std::string::npos);
  EXPECT_NE(text.find("\\306A\\305"), std::string::npos);
  EXPECT_NE(text.find("PxW"), std::string::npos);
  EXPECT_NE(text.find("GcA"), std::string::npos);
  EXPECT_NE(text.find("PhP"), std::string::npos);

  // The encapsulated file calls itself EPSF and has its bounding box in
  // the header, where importers read it; it asks nothing of a page device,
  // does not turn its picture and shows no page.
  const std::string epsText = ReadAll(eps);
  const std::vector<std::string> epsLines = ReadLines(eps);
  ASSERT_GT(epsLines.size(), 8u);
  EXPECT_EQ(epsLines[0], "%!PS-Adobe-2.0 EPSF-1.2");
  const std::vector<int> header = BoxAfter(epsLines[6], "%%BoundingBox:");
  ASSERT_EQ(header.size(), 4u) << epsLines[6];
  EXPECT_LT(header[0], header[2]);
  EXPECT_LT(header[1], header[3]);
  EXPECT_EQ(epsLines[7], "%%EndComments");
  EXPECT_EQ(epsText.find("setpagedevice"), std::string::npos);
  EXPECT_EQ(epsText.find("-90 rotate"), std::string::npos);
  EXPECT_EQ(epsText.find("showpage"), std::string::npos);
  EXPECT_EQ(epsText.find("%%BoundingBox:", epsText.find("%%Trailer")), std::string::npos) << "one box, in the header";

  // The file and its picture stay in the build folder for a person to see.
  std::filesystem::create_directories(std::string(KORVEL_TEST_BUILD) + "/graphics");
  std::filesystem::copy_file(ps, std::string(KORVEL_TEST_BUILD) + "/graphics/PROBE.PS",
                             std::filesystem::copy_options::overwrite_existing);
  if (!HaveGhostscript()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  std::string out;
  EXPECT_EQ(Run("gs -q -dBATCH -dNOPAUSE -dSAFER -sPAPERSIZE=a4 -sDEVICE=nullpage \"" + ps + "\"", &out), 0) << out;
  EXPECT_EQ(Run("gs -q -dBATCH -dNOPAUSE -dSAFER -dEPSCrop -sDEVICE=nullpage \"" + eps + "\"", &out), 0) << out;
  // What the picture marks lies inside the header's box.
  ASSERT_EQ(Run("gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=bbox \"" + eps + "\"", &out), 0) << out;
  const std::vector<int> marked = BoxAfter(out, "%%BoundingBox:");
  ASSERT_EQ(marked.size(), 4u) << out;
  EXPECT_GE(marked[0], header[0]);
  EXPECT_GE(marked[1], header[1]);
  EXPECT_LE(marked[2], header[2]);
  EXPECT_LE(marked[3], header[3]);
  ASSERT_EQ(Run("gs -q -dBATCH -dNOPAUSE -dSAFER -sPAPERSIZE=a4 -sDEVICE=bbox \"" + ps + "\"", &out), 0) << out;
  // The bounding-box device sees the landscape sheet as it is drawn (842
  // by 595 points, nothing turned), where the trailer's box is.
  const std::vector<int> drawn = BoxAfter(out, "%%BoundingBox:");
  ASSERT_EQ(drawn.size(), 4u) << out;
  const std::vector<int> trailer = BoxAfter(text, "%%BoundingBox:");
  ASSERT_EQ(trailer.size(), 4u);
  EXPECT_GE(drawn[0], trailer[0]);
  EXPECT_GE(drawn[1], trailer[1]);
  EXPECT_LE(drawn[2], trailer[2]);
  EXPECT_LE(drawn[3], trailer[3]);

  // The picture for a person, and a render at 72 dpi to sample.
  const std::string png = std::string(KORVEL_TEST_BUILD) + "/graphics/PROBE.png";
  EXPECT_EQ(Run("gs -q -dBATCH -dNOPAUSE -dSAFER -sPAPERSIZE=a4 -r72 -sDEVICE=png16m -sOutputFile=\"" + png + "\" \"" +
                    ps + "\"",
                &out),
            0)
      << out;
  const std::string ppmPath = RunFolderText() + "probe.ppm";
  ASSERT_EQ(Run("gs -q -dBATCH -dNOPAUSE -dSAFER -sPAPERSIZE=a4 -r72 -sDEVICE=ppmraw -sOutputFile=\"" + ppmPath +
                    "\" \"" + ps + "\"",
                &out),
            0)
      << out;
  const std::string ppm = ReadAll(ppmPath);
  // The polyline's first flat stretch: x = 0.1, y = 0.4 in normalised units.
  // Landscape: the picture is upright on the landscape sheet, its x across
  // from 25 points, its y up from 20 points of the sheet's 595; one unit is
  // S = 2312 page units = 554.88 points.
  const float unit = static_cast<float>(PostScriptPageGeometry().unit) * 0.24f;
  const int fromTop = static_cast<int>(595.0f - (20.0f + 0.4f * unit) + 0.5f);
  const int sheetX = static_cast<int>(25.0f + 0.1f * unit + 0.5f);
  // The line is thinner than a pixel at 72 dpi: one of the pixels across it
  // is blue.
  bool blue = false;
  for (int dy = -2; dy <= 2; ++dy) {
    const std::vector<int> on = PixelAt(ppm, sheetX, fromTop + dy);
    ASSERT_EQ(on.size(), 3u);
    if (on[2] > 100 && on[0] + on[1] < on[2]) blue = true;
  }
  EXPECT_TRUE(blue);
  for (int dy = 8; dy <= 12; ++dy) EXPECT_EQ(PixelAt(ppm, sheetX, fromTop + dy), (std::vector<int>{255, 255, 255}));
}

}  // namespace
}  // namespace korvel
