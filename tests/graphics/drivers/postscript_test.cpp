// The PostScript driver at the level of its command words: page geometry,
// number writers, path chunks, dots, the bounding box, colours, text, fills,
// user patterns and pixel rows.
#include "graphics/drivers/postscript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "graphics/drivers/plotfile.h"
#include "graphics/drivers/postscript_prolog.h"
#include "graphics/kernel/gs.h"
#include "tests/graphics/drivers/drivers_fixture.h"
#include "tests/support/test_files.h"

namespace korvel {
namespace {

using graphicstest::DriverTest;

constexpr int32_t kClose = 8 + 16 * 4 + 256 * 255;

class PostScriptTest : public DriverTest {
 protected:
  // Opens the driver on a new file with the integer options 2 to 10 (option
  // 1 is the file's descriptor).
  void Open(std::vector<int32_t> options = {}) {
    const std::string leaf = "t" + std::to_string(++files_) + ".PS";
    name_ = RunFolderText() + leaf;
    descriptor_ = PlotOpenFile(leaf);  // relative to the run folder, the working directory
    ASSERT_GE(descriptor_, 3);
    KernelState& k = Kernel();
    k.params.fill(0);
    k.params[3] = 58 * 256 + 2;
    k.params[7] = descriptor_;
    for (std::size_t i = 0; i < options.size() && i < 9; ++i) k.params[8 + i] = options[i];
    k.inquiry = 16 * 256 + 64;
    int32_t code = kDriverInquiry;
    DRPOST(code);
    Execute(DRPOST, {10 + 16});  // picture 1 begins
  }
  // Closes the document and returns the file's text.
  std::string Close() {
    Execute(DRPOST, {kClose});
    GsCloseFile(descriptor_);
    return ReadAll(name_);
  }
  // The body of a file: what follows the first page's start.
  static std::string Body(const std::string& text) {
    const std::size_t at = text.find("SmL\n");
    return at == std::string::npos ? text : text.substr(at + 4);
  }
  // A position in normalised coordinates of the default window: page
  // units are S times these.
  static void To(int32_t sub, float x, float y) { Execute(DRPOST, Move(sub, x, y, 0.0f)); }
  static float Unit() { return static_cast<float>(PostScriptPageGeometry().unit); }

  std::string name_;
  int32_t descriptor_ = 0;
  int files_ = 0;
};

TEST_F(PostScriptTest, PaperFormsAndMarginsGiveThePageGeometry) {
  struct Case {
    std::vector<int32_t> options;  // 2 to 10
    int32_t left, bottom, width, height, unit;
    bool landscape;
  };
  const Case cases[] = {
      {{}, 20, 25, 791, 555, 2312, true},                             // A4 landscape
      {{0, 0, 1}, 20, 25, 555, 791, 2312, false},                     // A4 portrait
      {{0, 0, 2}, 20, 25, 1140, 801, 3337, true},                     // A3 landscape
      {{0, 0, 9}, 20, 25, 791, 555, 2312, true},                      // forms above 3 are A4 landscape
      {{0, 0, 1, 0, 100, 100, 10, 5}, 28, 14, 227, 255, 945, false},  // own paper, margins in mm
  };
  for (const Case& c : cases) {
    Open(c.options);
    const PostScriptGeometry g = PostScriptPageGeometry();
    EXPECT_EQ(g.left, c.left);
    EXPECT_EQ(g.bottom, c.bottom);
    EXPECT_EQ(g.width, c.width);
    EXPECT_EQ(g.height, c.height);
    EXPECT_EQ(g.unit, c.unit);
    EXPECT_EQ(g.landscape, c.landscape);
    EXPECT_EQ(Kernel().params[6], 683);
    Close();
  }
  Open();
  const PostScriptGeometry g = PostScriptPageGeometry();
  EXPECT_FLOAT_EQ(g.reals[0], 791.0f / 555.0f);
  EXPECT_FLOAT_EQ(g.reals[1], 1.0f);
  EXPECT_NEAR(g.reals[3], 0.19575f, 0.000005f);
  EXPECT_FLOAT_EQ(g.reals[4], 2.0f / 2312.1f);
  EXPECT_EQ(g.pixelSize, 2.0f);
  KernelState& k = Kernel();
  k.params.fill(0);
  k.params[1] = 17;
  k.params[3] = 6;
  k.inquiry = 4 * 256 + 65;
  int32_t code = kDriverInquiry;
  DRPOST(code);
  EXPECT_EQ(k.words[13], 33);
  EXPECT_EQ(k.words[17], 1);
  EXPECT_EQ(k.reals[6], 5.0f);
  Close();
}

TEST_F(PostScriptTest, TheDescriptorPrefersOptionOneOverTheHundreds) {
  struct Case {
    int32_t hundreds, option1, descriptor;
  };
  for (const Case c : {Case{3, 0, 3}, Case{3, 2, 2}, Case{4, 9, 9}, Case{0, 6, 6}}) {
    KernelState& k = Kernel();
    k.params.fill(0);
    k.params[1] = 4096 + c.hundreds;  // the second open device
    k.params[3] = 58 * 256 + 2;
    k.params[7] = c.option1;
    k.inquiry = 16 * 256 + 64;
    int32_t code = kDriverInquiry;
    DRPOST(code);
    EXPECT_EQ(PostScriptPageGeometry().descriptor, c.descriptor) << c.hundreds << " " << c.option1;
  }
}

TEST(PostScriptNumbersTest, RealsDropTrailingZeroDecimals) {
  struct Case {
    float value;
    int32_t decimals;
    const char* text;
  };
  const Case cases[] = {
      {1.5f, 2, "1.5 "},      {2.0f, 2, "2 "},
      {-0.26f, 1, "-0.3 "},   {0.0004f, 3, "0 "},
      {0.0016f, 3, "0.002 "}, {12.349f, 2, "12.35 "},
      {-3.0f, 0, "-3 "},      {0.999f, 2, "1 "},
      {0.1f, 1, "0.1 "},      {791.0f / 555.0f, 3, "1.425 "},
  };
  for (const Case& c : cases) EXPECT_EQ(PostScriptReal(c.value, c.decimals), c.text) << c.value;
  EXPECT_EQ(PostScriptReal(1.0e30f, 1), "1000000000 ");
  EXPECT_EQ(PostScriptReal(std::numeric_limits<float>::quiet_NaN(), 1), "0 ");
  EXPECT_EQ(PostScriptInteger(-12), "-12 ");
  EXPECT_EQ(PostScriptInteger(0), "0 ");
}

// The driver's number text as it was first written, through the standard
// library's integer text: the direct writer must give the same characters.
std::string ReferenceReal(float value, int32_t decimals) {
  static constexpr float kHalf[4] = {0.0f, 0.05f, 0.005f, 0.0005f};
  static constexpr int32_t kScale[4] = {1, 10, 100, 1000};
  const int32_t d = std::clamp(decimals, 0, 3);
  if (!std::isfinite(value)) value = 0.0f;
  value = std::clamp(value, -1.0e9f, 1.0e9f);
  const float magnitude = std::fabs(value) + kHalf[d];
  const float whole = std::trunc(magnitude);
  std::string t = value < 0.0f ? "-" : "";
  t += std::to_string(static_cast<int64_t>(whole));
  std::string digits;
  if (d > 0) {
    const int32_t fraction =
        std::clamp(static_cast<int32_t>((magnitude - whole) * static_cast<float>(kScale[d])), 0, kScale[d] - 1);
    digits = std::to_string(fraction);
    digits.insert(0, static_cast<std::size_t>(d) - digits.size(), '0');
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
  }
  if (!digits.empty()) t += "." + digits;
  return t + " ";
}

TEST(PostScriptNumbersTest, DirectWriterGivesTheTextOfTheStandardConversion) {
  std::vector<float> values = {0.0f,
                               -0.0f,
                               0.05f,
                               -0.05f,
                               0.04999f,
                               0.25f,
                               -0.25f,
                               0.35f,
                               2.45f,
                               -2.45f,
                               0.0005f,
                               0.0015f,
                               -0.0095f,
                               0.995f,
                               9.95f,
                               -9.96f,
                               99.95f,
                               100.0f,
                               1000.05f,
                               123456.7f,
                               -987654.3f,
                               16777216.0f,
                               1.0e9f,
                               -1.0e9f,
                               2.0e9f,
                               -3.0e12f,
                               1.0e-30f,
                               -1.0e-30f,
                               std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::denorm_min()};
  // Page coordinates and steps as the paths write them: tenths, halves and
  // values just beside them, both signs.
  for (int i = -30000; i <= 30000; i += 7) {
    const float v = static_cast<float>(i) / 20.0f;
    values.insert(values.end(), {v, std::nextafter(v, 1.0e9f), std::nextafter(v, -1.0e9f)});
  }
  char t[kPostScriptNumberChars];
  for (const float v : values) {
    for (int32_t d = -1; d <= 4; ++d) {
      ASSERT_EQ(std::string(t, PostScriptRealChars(v, d, t)), ReferenceReal(v, d)) << v << " " << d;
      ASSERT_EQ(PostScriptReal(v, d), ReferenceReal(v, d)) << v << " " << d;
    }
  }
  for (const int32_t i :
       {0, 1, -1, 9, 10, -10, 99, 100, -100, 999, 1000, 9999, 10000, -10000, 99999, 2147483647, -2147483647 - 1}) {
    EXPECT_EQ(std::string(t, PostScriptIntegerChars(i, t)), std::to_string(i) + " ");
    EXPECT_EQ(PostScriptInteger(i), std::to_string(i) + " ");
  }
}

TEST(PostScriptPrologTest, HeaderLinesVariantsAndNoEmptyLine) {
  PostScriptPrologOptions o;
  o.landscape = true;
  o.left = 25;
  o.bottom = 20;
  const std::vector<std::string> ps = PostScriptProlog(o);
  ASSERT_GE(ps.size(), 10u);
  // A page file does not call itself EPSF; it names its sheet as it is
  // drawn (landscape: wider than high) and says its pages are upright on
  // it, so that nothing turns them.
  EXPECT_EQ(ps[0], "%!PS-Adobe-2.0");
  EXPECT_EQ(ps[1], "%%Title: VRAX-F PostScript file");
  EXPECT_EQ(ps[2], "%%Creator: VANTO(VRAX-F)");
  EXPECT_EQ(ps[3].substr(0, 16), "%%CreationDate: ");
  EXPECT_EQ(ps[3].size(), 16u + 24u);
  EXPECT_EQ(ps[4], "%%For: ?");
  EXPECT_EQ(ps[5], "%%Pages: (atend)");
  EXPECT_EQ(ps[6], "%%BoundingBox: (atend)");
  EXPECT_EQ(ps[7], "%%Orientation: Portrait");
  EXPECT_EQ(ps[8], "%%DocumentMedia: A4 842 595 0 () ()");
  EXPECT_EQ(ps[9], "%%EndComments");
  EXPECT_EQ(ps.back(), "%%EndSetup");
  for (const std::string& line : ps) EXPECT_FALSE(line.empty());
  const auto has = [](const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has(ps, "/PgSta { /vxag save def 25 20 translate 0.24 0.24 scale } def"));
  EXPECT_FALSE(has(ps, "rotate 0.24"));
  EXPECT_TRUE(has(ps, "/setpagedevice where { pop << /PageSize [ 842 595 ] >> setpagedevice } if"));
  EXPECT_TRUE(has(ps, "/PxR 300 150 div def"));
  EXPECT_TRUE(has(ps, "/Urp [ 5 { 1024 string } repeat ]"));
  EXPECT_TRUE(has(ps, "/Gv "));
  o.landscape = false;
  o.left = 20;
  o.bottom = 25;
  o.colour = true;
  const std::vector<std::string> colour = PostScriptProlog(o);
  EXPECT_TRUE(has(colour, "20 25 translate 0.24"));
  EXPECT_TRUE(has(colour, "/Urp [ 15 { 1024 string } repeat ]"));
  EXPECT_TRUE(has(colour, "/RGB "));
  // The encapsulated variant calls itself EPSF, has its bounding box in the
  // header, no sheet and no page device, and no "showpage".
  o.encapsulated = true;
  o.boundingBox = "%%BoundingBox: 1 2 3 4";
  const std::vector<std::string> eps = PostScriptProlog(o);
  EXPECT_EQ(eps[0], "%!PS-Adobe-2.0 EPSF-1.2");
  EXPECT_EQ(eps[6], "%%BoundingBox: 1 2 3 4");
  EXPECT_EQ(eps[7], "%%EndComments");
  EXPECT_EQ(eps.back(), "%%EndProlog");
  EXPECT_FALSE(has(eps, "setpagedevice"));
  EXPECT_FALSE(has(eps, "%%Orientation"));
  EXPECT_TRUE(has(eps, "/PgEnd { vxag restore } def"));
  EXPECT_TRUE(has(colour, "/PgEnd { vxag restore showpage } def"));
  // A landscape page on an A3 sheet asks for the sheet as it is drawn.
  o.encapsulated = false;
  o.landscape = true;
  o.sheetShort = 842;
  o.sheetLong = 1191;
  o.sheetName = "A3";
  const std::vector<std::string> a3 = PostScriptProlog(o);
  EXPECT_EQ(a3[7], "%%Orientation: Portrait");
  EXPECT_EQ(a3[8], "%%DocumentMedia: A3 1191 842 0 () ()");
  EXPECT_TRUE(has(a3, "/setpagedevice where { pop << /PageSize [ 1191 842 ] >> setpagedevice } if"));
  EXPECT_EQ(PostScriptLatin1Names()[39], "quoteright");
  EXPECT_EQ(PostScriptLatin1Names()[96], "quoteleft");
  EXPECT_EQ(PostScriptLatin1Names()[173], "hyphen");
  EXPECT_EQ(PostScriptLatin1Names()[183], "bullet");
  EXPECT_EQ(PostScriptLatin1Names()[255], "ydieresis");
}

TEST_F(PostScriptTest, LongPolylinesGoOutInChunksOfAHundredPoints) {
  Open({0, 0, 1});
  To(1, 0.0f, 0.0f);
  for (int i = 1; i <= 150; ++i) To(3, 0.001f * static_cast<float>(i), i % 2 == 0 ? 0.0f : 0.01f);
  const std::string body = Body(Close());
  // The first chunk: a new path at the start point, stroke flag 0, 99
  // segments; the second continues from its last point without VxS.
  const std::size_t first = body.find("0 0 VxS\n0 ");
  ASSERT_NE(first, std::string::npos) << body;
  const std::size_t v1 = body.find(" 99 VxV\n", first);
  ASSERT_NE(v1, std::string::npos) << body;
  const std::size_t v2 = body.find("VxV\n", v1 + 8);
  ASSERT_NE(v2, std::string::npos);
  EXPECT_EQ(body.substr(v1 + 8, 2), "1 ");  // the last chunk is stroked
  EXPECT_EQ(body.find("VxS", v1), std::string::npos);
  EXPECT_NE(body.find(" 51 VxV\n"), std::string::npos);
}

TEST_F(PostScriptTest, DottedLinesAreDotsWithRoundCapsAndNeverShareAPath) {
  Open();
  Execute(DRPOST, {8 + 16 + 256 * 2});
  To(1, 0.1f, 0.1f);
  To(3, 0.2f, 0.1f);
  To(3, 0.3f, 0.1f);
  To(1, 0.1f, 0.2f);
  To(3, 0.2f, 0.2f);
  Execute(DRPOST, {8 + 16 + 256 * 1});
  const std::string body = Body(Close());
  EXPECT_NE(body.find("1 SlC\n231.2 231.2 VxS\n231.2 0 231.2 0 2 Vx2\n231.2 462.4 VxS\n231.2 0 1 Vx2\n0 SlC\n"),
            std::string::npos)
      << body;
}

TEST_F(PostScriptTest, AZeroLengthSolidSegmentBecomesOneLineWidthLong) {
  Open({0, 0, 1});
  To(1, 0.5f, 0.5f);
  To(3, 0.5f, 0.5f);
  const std::string body = Body(Close());
  // S = 2312: the point is (1156, 1156); width 1.5 moves it left 0.7 and
  // gives a segment of 1.5.
  EXPECT_NE(body.find("1155.3 1156 VxS\n1 1.5 0 1 VxV\n"), std::string::npos) << body;
}

TEST_F(PostScriptTest, TheTrailerBoxFollowsTheUprightPageAndAnEmptyDrawingGetsAValidBox) {
  Open();
  const std::string empty = Close();
  EXPECT_NE(empty.find("%%Trailer\nVx$End Vx$Ps restore\n%%BoundingBox: 0 0 0 0\n%%Pages: 1\n"), std::string::npos)
      << empty.substr(empty.size() - 120);
  Open();  // A4 landscape, S 2312
  To(1, 0.1f, 0.2f);
  To(3, 0.5f, 0.3f);
  const std::string text = Close();
  // x from 231.2 to 1156, y from 462.4 to 693.6 page units, the page
  // upright on its landscape sheet, its origin at (25, 20) points:
  // llx = trunc(231.2 * .24) + 25, urx = trunc(1156 * .24) + 1 + 25,
  // lly = trunc(462.4 * .24) + 20, ury = trunc(693.6 * .24) + 1 + 20.
  EXPECT_NE(text.find("%%BoundingBox: 80 130 303 187\n%%Pages: 1\n"), std::string::npos)
      << text.substr(text.size() - 120);
  Open({0, 0, 1});  // portrait
  To(1, 0.1f, 0.2f);
  To(3, 0.5f, 0.3f);
  const std::string portrait = Close();
  EXPECT_NE(portrait.find("%%BoundingBox: 75 135 298 192\n"), std::string::npos)
      << portrait.substr(portrait.size() - 120);
}

TEST_F(PostScriptTest, ColoursAreWrittenWhenTheyChangeAndAtOnceWhenTheirEntryChanges) {
  Open({0, 1});  // colour
  Execute(DRPOST, {11 + 256, 2});
  Execute(DRPOST, {11 + 256, 2});
  Execute(DRPOST, {11 + 16 + 256 * 4, 2, 0, 128, 255});
  Execute(DRPOST, {11 + 256, 300});  // beyond the table: colour 1
  const std::string body = Body(Close());
  EXPECT_NE(body.find("1 0 0 RGB\n0 0.5 1 RGB\n0 0 0 RGB\n"), std::string::npos) << body;
  Open();  // grey
  Execute(DRPOST, {11 + 256, 2});
  EXPECT_NE(Body(Close()).find("0.3 Gv\n"), std::string::npos);
}

TEST_F(PostScriptTest, LineStylesWidthsAndDashes) {
  Open();
  Execute(DRPOST, {8 + 16 + 256 * 3});
  Execute(DRPOST, {8 + 16 + 256 * 6});
  Execute(DRPOST, {12 + 16 * 3 + 256 * 20});
  Execute(DRPOST, {8 + 16 + 256 * 2});
  Execute(DRPOST, {8 + 16 + 256 * 1});
  Execute(DRPOST, {8 + 16 * 2 + 256 * 64});
  Execute(DRPOST, {12 + 16 * 2 + 256 * 5});
  const std::string body = Body(Close());
  EXPECT_NE(body.find("3 30 Ldef\n4 15 Ldef\n4 30 Ldef\n1 SlC\nLt1\n0 SlC\n0.75 SlW\n0.01 SlW\n"), std::string::npos)
      << body;
}

TEST_F(PostScriptTest, FontsAreDefinedOncePerPageAndNationalCharactersBecomeOctal) {
  Open({0, 1});
  Execute(DRPOST, {4 + 16 * 7 + 512, PutReal(0.7f), PutReal(1.0f)});
  const auto text = [](const char* chars) {
    std::vector<int32_t> w{7 + 16 + 256 * static_cast<int32_t>(std::string(chars).size())};
    const std::string s(chars);
    for (std::size_t i = 0; i < s.size(); i += 2)
      w.push_back((static_cast<unsigned char>(s[i]) << 8) |
                  (i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0));
    To(1, 0.1f, 0.1f);
    To(5, 0.2f, 0.1f);
    To(9, 0.1f, 0.15f);
    Execute(DRPOST, w);
  };
  Execute(DRPOST, {8 + 16 * 13 + 256 * 7});
  text("AB");
  Execute(DRPOST, {8 + 16 * 13 + 256 * 1});
  text("[A]");
  Execute(DRPOST, {8 + 16 * 13 + 256 * 18});
  text("[A]");
  Execute(DRPOST, {8 + 16 * 13 + 256 * 4});
  text("(x)");
  const std::string body = Body(Close());
  EXPECT_NE(body.find("/Helvetica-Bold /GfE 4 Cfont /GfH 7 4 MfO\n"), std::string::npos) << body;
  EXPECT_NE(body.find("(\\306A\\305) "), std::string::npos) << body;
  EXPECT_NE(body.find("/Symbol findfont ["), std::string::npos) << body;
  EXPECT_NE(body.find("makefont setfont\n([A]) "), std::string::npos) << body;
  EXPECT_NE(body.find("(\\(x\\)) "), std::string::npos) << body;
  // Font 4 was defined with font 7: no second definition on the page.
  EXPECT_EQ(body.find("/Helvetica-Bold", body.find("MfO") + 1), std::string::npos);
}

TEST_F(PostScriptTest, MirroredOrTinyTextsWriteNothingButMoveTheCurrentPoint) {
  Open();
  struct Case {
    float ex, ey, ux, uy;  // second and reference points (the start is 0.1, 0.1)
  };
  for (const Case& c : {Case{0.2f, 0.1f, 0.1f, 0.05f},     // up-point below the base line: mirrored
                        Case{0.1003f, 0.1f, 0.1f, 0.15f},  // narrower than a page unit
                        Case{0.1f, 0.1f, 0.1f, 0.15f}}) {  // no base line at all
    To(1, 0.1f, 0.1f);
    To(5, c.ex, c.ey);
    To(9, c.ux, c.uy);
    Execute(DRPOST, {7 + 16 + 512, ('A' << 8) | 'B'});
  }
  To(3, 0.3f, 0.3f);  // draws from the last second point
  const std::string body = Body(Close());
  EXPECT_EQ(body.find("(AB)"), std::string::npos) << body;
  EXPECT_NE(body.find("231.2 231.2 VxS\n1 462.4 462.4 1 VxV\n"), std::string::npos) << body;
}

TEST_F(PostScriptTest, ATextThatContinuesTheLastOneUsesGtx2) {
  Open();
  const auto text = [](bool move) {
    if (move) To(1, 0.1f, 0.1f);
    To(5, move ? 0.2f : 0.3f, 0.1f);
    To(9, move ? 0.1f : 0.2f, 0.15f);
    Execute(DRPOST, {7 + 16 + 512, ('A' << 8) | 'B'});
  };
  text(true);
  text(false);
  text(true);
  const std::string body = Body(Close());
  const std::size_t a = body.find("GtX\n");
  const std::size_t b = body.find("Gtx2\n", a);
  const std::size_t c = body.find("GtX\n", b);
  EXPECT_NE(a, std::string::npos) << body;
  EXPECT_NE(b, std::string::npos) << body;
  EXPECT_NE(c, std::string::npos) << body;
}

// A filled square of the given style through the area-fill command words.
void Square(int32_t style) {
  using T = DriverTest;
  T::Execute(DRPOST, {8 + 16 * 11 + 256 * style});
  T::Execute(DRPOST, {5 + 16, PutReal(0.1f), PutReal(0.1f), 0});
  for (const auto& [x, y] : {std::pair{0.3f, 0.1f}, {0.3f, 0.3f}, {0.1f, 0.3f}, {0.1f, 0.1f}})
    T::Execute(DRPOST, {5 + 48, PutReal(x), PutReal(y), 0});
  T::Execute(DRPOST, {8 + 16 * 11});
}

TEST_F(PostScriptTest, PatternFillsCombineForegroundAndBackgroundPerChannel) {
  struct Case {
    bool colour;
    int32_t style;
    const char* call;  // ClP n x0 y0, the pattern operands, the rows
  };
  // The square covers 231.2 to 693.6 page units: cells of 16 from 224.
  const Case cases[] = {
      {true, 130, "ClP 30 224 224 2 2 2 236 Fpdf\n"},   // black on white
      {true, 157, "ClP 30 224 224 25 5 5 236 Fpdf\n"},  // red on white
      {false, 130, "ClP 30 224 224 2 236 Fpdf\n"},
  };
  for (const Case& c : cases) {
    Open({0, c.colour ? 1 : 0});
    Square(c.style);
    const std::string body = Body(Close());
    EXPECT_NE(body.find(std::string("3 VxP\n") + c.call), std::string::npos) << body;
  }
  Open();  // grey: 152 is beyond the highest pattern, the square is drawn
  Square(152);
  const std::string none = Body(Close());
  EXPECT_EQ(none.find("VxP"), std::string::npos);
  EXPECT_NE(none.find("VxV"), std::string::npos) << none;
  Open();  // solid
  Square(1);
  EXPECT_NE(Body(Close()).find("693.6 231.2 VxS\n1 0 -462.4 -462.4 0 0 462.4 3 VxP\n"), std::string::npos);
  Open();  // an outline of two points is dropped
  Execute(DRPOST, {8 + 16 * 11 + 256});
  To(1, 0.1f, 0.1f);
  To(3, 0.2f, 0.1f);
  To(3, 0.3f, 0.1f);
  Execute(DRPOST, {8 + 16 * 11});
  const std::string dropped = Body(Close());
  EXPECT_EQ(dropped.find("VxP"), std::string::npos) << dropped;
  EXPECT_EQ(dropped.find("VxV"), std::string::npos) << dropped;
}

TEST_F(PostScriptTest, UserPatternsAreSentOncePerPageAndBadDefinitionsIgnored) {
  Open();
  Execute(DRPOST, {11 + 32 + 256 * 7, 4, 2, 2, 1, 1, 1, 1});  // slot of pattern 4
  Execute(DRPOST, {11 + 32 + 256 * 7, 2, 2, 2, 1, 1, 1, 1});  // pattern 2: no slot
  Execute(DRPOST, {11 + 32 + 256 * 7, 5, 0, 2, 1, 1, 1, 1});  // no columns
  Square(4);
  Square(4);
  Execute(DRPOST, {8 + 16 * 4});  // next page
  Square(4);
  Square(5);  // never defined: no fill, drawn
  const std::string text = Close();
  std::size_t count = 0;
  for (std::size_t at = text.find("UdP\n"); at != std::string::npos; at = text.find("UdP\n", at + 1)) ++count;
  EXPECT_EQ(count, 2u);
  EXPECT_NE(text.find("1 <0083> 4 UdP\n"), std::string::npos) << Body(text);
  EXPECT_NE(text.find("Fudf\n"), std::string::npos);
  EXPECT_NE(text.find("%%Pages: 2\n"), std::string::npos);
  EXPECT_EQ(Report(),
            (std::vector<std::string>{"PostScript: fill pattern definition ignored: pattern number 2 is not 3 to 7",
                                      "PostScript: fill pattern definition ignored: columns 0 is less than 1"}));
}

TEST_F(PostScriptTest, PixelRowsAreRunLengthCoded) {
  Open();
  Execute(DRPOST, {11 + 16 * 6 + 256 * 5, 10, 20, 1, 1, 1});
  Execute(DRPOST, {11 + 16 * 6 + 256 * 6, 10, 21, 0, 1, 1, 2});
  const std::string body = Body(Close());
  // Grey: black is level 0, white 127 (0x7f), red 0.3 * 127 = 38 (0x26).
  EXPECT_NE(body.find("PsS\n20 40 <0082> 3 PxW\n20 42 <7f008126> 4 PxW\nPxE\n"), std::string::npos) << body;
  // Long groups save and restore the interpreter's state every 10000 bytes.
  Open();
  std::vector<int32_t> row = {11 + 16 * 6 + 256 * 122, 0, 0};
  for (int i = 0; i < 120; ++i) row.push_back(i % 2);
  for (int r = 0; r < 90; ++r) {
    row[2] = r;
    Execute(DRPOST, row);
  }
  const std::string group = Body(Close());
  const std::size_t restart = group.find("PxE PsS\n");
  ASSERT_NE(restart, std::string::npos);
  EXPECT_EQ(group.find("PxE PsS\n", restart + 1), std::string::npos);  // 10800 bytes in all
  Open({0, 1});
  Execute(DRPOST, {11 + 16 * 6 + 256 * 5, 0, 0, 2, 2, 2});  // red, three times
  const std::string colour = Body(Close());
  EXPECT_NE(colour.find("<7f0000828282> 3 PxW\n"), std::string::npos) << colour;
}

TEST_F(PostScriptTest, ArcsFullCirclesAndTheLinesThatContinueThem) {
  Open();
  To(1, 0.3f, 0.3f);
  To(5, 0.3f, 0.3f);  // the end point is the start: a full circle
  To(9, 0.2f, 0.3f);
  Execute(DRPOST, {8 + 16 * 8});
  To(1, 0.3f, 0.2f);
  To(5, 0.2f, 0.3f);
  To(9, 0.2f, 0.2f);
  Execute(DRPOST, {8 + 16 * 9 + 256});  // clockwise quarter
  To(3, 0.1f, 0.3f);                    // continues the arc's path
  To(1, 0.5f, 0.5f);
  To(5, 0.5f, 0.5f);
  To(9, 0.5f, 0.5f);  // radius below one unit: nothing
  Execute(DRPOST, {8 + 16 * 8});
  const std::string body = Body(Close());
  EXPECT_NE(body.find("462.4 693.6 231.2 0 360 0 1 GcA\n"), std::string::npos) << body;
  EXPECT_NE(body.find("VxE\n462.4 462.4 231.2 0 90 1 1 GcA\n1 -231.2 0 1 VxV\n"), std::string::npos) << body;
  EXPECT_EQ(body.find("1156 1156 "), std::string::npos) << body;
  // The circle reaches left to x = 231.2: the box's left on the upright
  // landscape page is trunc((231.2 - 1.75) * .24) + 25.
  EXPECT_NE(body.find("%%BoundingBox: 80 "), std::string::npos) << body;
}

TEST_F(PostScriptTest, ImagesMarkersAndTheCapAndJoinEscape) {
  Open();
  Execute(DRPOST, {11 + 16 * 4 + 256 * 6, 10, 20, 3, 2, 1, 1});
  Execute(DRPOST, {11 + 16 * 6 + 256 * 4, 10, 21, 1, 1});
  Execute(DRPOST, {11 + 16 * 6 + 256 * 3, 12, 21, 1});  // the row goes on
  Execute(DRPOST, {11 + 16 * 6 + 256 * 5, 10, 20, 0, 0, 0});
  Execute(DRPOST, {11 + 16 * 5});
  Execute(DRPOST, {4 + 16 * 6 + 256, PutReal(0.01f)});
  To(1, 0.5f, 0.5f);
  Execute(DRPOST, {8 + 256 * 12});  // type above 8: type 0
  KernelState& k = Kernel();
  k.words[1] = 1;
  Inquire(DRPOST, 73, {2335, 1});
  k.words[1] = 7;
  k.reals[1] = 4.5f;
  Inquire(DRPOST, 73, {2336, 1, 0, 1});
  Execute(DRPOST, {8 + 16 * 4});
  const std::string body = Body(Close());
  // A row may come in pieces; runs do not cross a piece.
  EXPECT_NE(body.find("6 2 20 42 3 PhS\n<008181> PhP\n<7f82> PhP\nPxE\n"), std::string::npos) << body;
  EXPECT_NE(body.find("0 11.6 1156 1156 Mark\n"), std::string::npos) << body;
  EXPECT_NE(body.find("1 SlC\n2 SlJ\n4.5 SmL\n"), std::string::npos) << body;
  EXPECT_NE(body.find("PgSta\n1 SlC 2 SlJ 4.5 SmL\n"), std::string::npos) << body;
}

}  // namespace
}  // namespace korvel
