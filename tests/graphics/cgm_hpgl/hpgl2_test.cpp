// The HP-GL/2 driver: the PCL frame, the polyline-encoded moves, arcs,
// fills, labels and the end of the job, byte for byte, and the picture a
// viewer draws from the decoded file.
#include <gtest/gtest.h>

#include <string>

#include "graphics/drivers/hpgl2.h"
#include "graphics/drivers/hpgl_output.h"
#include "tests/graphics/cgm_hpgl/driver_fixture.h"
#include "tests/graphics/cgm_hpgl/hpgl_decoder.h"

namespace korvel::plottest {
namespace {

std::string Encoded(int32_t v) {
  std::string out;
  // Through a sink that keeps the characters.
  static std::string* target = nullptr;
  target = &out;
  hpgl::CharOut o;
  o.Reset(1, [](int32_t, const int32_t* chars, int32_t n) {
    for (int32_t i = 0; i < n; ++i) *target += static_cast<char>(chars[i]);
  });
  hpgl::EncodeValue(o, v);
  o.Flush();
  return out;
}

std::string RealText(float v) {
  static std::string* target = nullptr;
  std::string out;
  target = &out;
  hpgl::CharOut o;
  o.Reset(1, [](int32_t, const int32_t* chars, int32_t n) {
    for (int32_t i = 0; i < n; ++i) *target += static_cast<char>(chars[i]);
  });
  o.Real(v);
  o.Flush();
  return out;
}

TEST(HpglNumbers, PolylineEncodingAndRealsFollowTheirForms) {
  const struct {
    int32_t value;
    const char* text;
  } pe[] = {{0, "_"}, {-1, "b"}, {16, "?`"}, {1, "a"}, {15, "}"}, {-16, "@`"}, {1000, "O]`"}};
  for (const auto& c : pe) EXPECT_EQ(Encoded(c.value), c.text) << c.value;
  const struct {
    float value;
    const char* text;
  } reals[] = {{0.5f, ".5"}, {2.0f, "2.0"},     {1.25f, "1.25"}, {-0.25f, "-.25"},
               {0.0f, ".0"}, {360.0f, "360.0"}, {0.125f, ".125"}};
  for (const auto& c : reals) EXPECT_EQ(RealText(c.value), c.text) << c.value;
}

class Hpgl2Test : public DriverTest {
 protected:
  // Opens device 93 into a new file with OPTIONS (option 1 is the file).
  void OpenFile(std::vector<int32_t> options = {}) {
    options.resize(10, 0);
    options[0] = CreateFile("plot.HPG2");
    Open(DRHPG2, 93, options);
  }
  std::string Written() {
    Inquire(DRHPG2, 71);
    return Bytes();
  }
};

TEST_F(Hpgl2Test, ThePclPreambleAndTheSetUpAreExact) {
  OpenFile({0, 0, 0, 0, 1});  // colour mode, default plot size, landscape, main tray
  const std::string expected = std::string(
                                   "\x1b"
                                   "E\x1b&l26a1o1h0E\x1b*p0x0Y\x1b*c8121x5710y0T\x1b%0B") +
                               "INNP256TR0AC;DT\x07" +
                               // Green, cyan and yellow in their paper shades.
                               "PC0,255,255,255PC1,0,0,0PC2,255,0,0PC3,0,237,0PC4,0,0,255PC5,0,200,200PC6,255,0,255"
                               "PC7,157,157,0";
  EXPECT_EQ(Kernel().params[6], 1033);
  EXPECT_EQ(Written(), expected);
  Inquire(DRHPG2, 65, {24, 1, 6, 81});
  EXPECT_FLOAT_EQ(Kernel().reals[1], 11200.0f / 7800.0f);
  EXPECT_FLOAT_EQ(Kernel().reals[4], 7800.0f / 40000.0f);
  EXPECT_EQ(Kernel().words[18], 255);  // the highest pen of mode 1
}

TEST_F(Hpgl2Test, WithoutPclInPortraitTheFileStartsWithTheRotation) {
  OpenFile({0, 1, 1, 0, 0, 0, 0, 1});  // manual feed, no PCL, mode 0, portrait
  EXPECT_EQ(Written(), "INRO90;IP;TR0AC;DT\x07");
}

TEST_F(Hpgl2Test, MovesAndDrawsBecomePolylineEncodedPairs) {
  OpenFile({0, 0, 0, 0, 1});
  Run(DRHPG2, 10, 0, 0, {});  // begin picture 1 (operand in bits 4 and up)
  Kernel().words[0] = 10 + 16;
  int32_t fc = kDriverExecute;
  DRHPG2(fc);
  const std::size_t start = Written().size();
  // The unit square maps onto S = 7800 plotter units.
  Move(DRHPG2, 0.0f, 0.0f);
  Draw(DRHPG2, 0.5f, 0.0f);  // 3900, 0 relative to 0, 0
  Draw(DRHPG2, 0.5f, 0.0f);  // to the same point: no move
  Move(DRHPG2, 0.1f, 0.1f);  // 780, 780
  Draw(DRHPG2, 0.1f, 0.2f);
  const std::string tail = Written().substr(start);
  // attributes first, then an absolute start; the move to 780,780 is "<" pair "__"
  EXPECT_EQ(tail, "SP1LTPW.2PA0,0PE7" + Encoded(3900) + Encoded(0) + "<" + Encoded(-3120) + Encoded(780) + "__" +
                      Encoded(0) + Encoded(780));
}

TEST_F(Hpgl2Test, DottedLinesDrawRoundDotsWideEnoughToSee) {
  OpenFile({0, 0, 0, 0, 1});
  Kernel().words[0] = 10 + 16;
  int32_t fc = kDriverExecute;
  DRHPG2(fc);
  Run(DRHPG2, 8, 1, 2);
  Move(DRHPG2, 0.0f, 0.0f);
  const std::size_t start = Written().size();
  Draw(DRHPG2, 0.1f, 0.0f);
  Draw(DRHPG2, 0.2f, 0.0f);
  Run(DRHPG2, 8, 1, 1);
  Draw(DRHPG2, 0.3f, 0.0f);
  // every point a pen-up move and a pen-down zero move, at 0.36 mm with
  // round ends; solid lines get their ends and true width back
  EXPECT_EQ(Written().substr(start),
            "SP1LA1,4LTPW.36PA780,0PE7__<" + Encoded(780) + Encoded(0) + "__;LALTPW.2PE7" + Encoded(780) + Encoded(0));
}

TEST_F(Hpgl2Test, AFullCircleSweeps360EitherWayAndAHalfCircle180) {
  OpenFile({0, 0, 0, 0, 1});
  const struct {
    float endX, endY;
    int32_t clockwise;
    const char* sweep;
  } cases[] = {{0.1f, 0.1f, 0, "360.0"}, {0.1f, 0.1f, 1, "360.0"}, {0.3f, 0.1f, 0, "180.0"}, {0.3f, 0.1f, 1, "-180.0"}};
  for (const auto& c : cases) {
    Move(DRHPG2, 0.1f, 0.1f);
    Draw(DRHPG2, 0.1f, 0.1f);
    Second(DRHPG2, c.endX, c.endY);
    Reference(DRHPG2, 0.2f, 0.1f);
    const std::size_t start = Written().size();
    Run(DRHPG2, 8, 8, c.clockwise);
    const HpglDecoded d = DecodeHpgl(Written().substr(start));
    ASSERT_EQ(ParamsOf(d, "AA").size(), 1u) << d.error;
    // centre 1560, 780; radius 780 units: the chord angle stays 5
    EXPECT_EQ(ParamsOf(d, "AA")[0], std::string("1560,780,") + c.sweep + ",5.0") << c.endX << " " << c.clockwise;
    // the end of the arc is where the next draw starts from
    Move(DRHPG2, c.endX, c.endY);
  }
}

TEST_F(Hpgl2Test, ShadedFillsTakeTheirLevelAndPen) {
  const struct {
    int32_t mode, style;
    const char* expected;  // the fill instructions written, "" for none
  } cases[] = {{1, 130, "SP1FT10,15"}, {1, 134, "SP1FT10,90"}, {1, 135, "SP2FT10,2"},
               {0, 134, "SP1FT10,90"}, {0, 135, ""},           {2, 1, ""},
               {1, 1, "SP1FT1"},       {1, 5, "SP1FT11,3"}};
  for (const auto& c : cases) {
    ResetHpgl2State();
    OpenFile({0, 0, 0, 0, c.mode});
    Kernel().words[0] = 10 + 16;
    int32_t fc = kDriverExecute;
    DRHPG2(fc);
    const std::size_t start = Written().size();
    Run(DRHPG2, 8, 11, c.style);
    const HpglDecoded d = DecodeHpgl(Written().substr(start));
    std::string fills;
    for (const HpglInstruction& in : d.instructions) {
      if (in.mnemonic == "SP" || in.mnemonic == "FT") fills += in.mnemonic + in.params;
    }
    EXPECT_EQ(fills, c.expected) << "mode " << c.mode << " style " << c.style;
    GsCloseFile(descriptor_);
    descriptor_ = 0;
  }
}

TEST_F(Hpgl2Test, APolygonIsDrawnInPolygonModeAndFilled) {
  OpenFile({0, 0, 0, 0, 1});
  Run(DRHPG2, 8, 11, 1);
  Move(DRHPG2, 0.1f, 0.1f);
  Draw(DRHPG2, 0.4f, 0.1f);
  Draw(DRHPG2, 0.4f, 0.4f);
  Draw(DRHPG2, 0.1f, 0.1f);
  Run(DRHPG2, 8, 11, 0);
  const HpglDecoded d = DecodeHpgl(Written());
  ASSERT_TRUE(d.error.empty()) << d.error;
  std::string order;
  for (const HpglInstruction& in : d.instructions) {
    if (in.mnemonic == "FT" || in.mnemonic == "PA" || in.mnemonic == "PM" || in.mnemonic == "PE" || in.mnemonic == "FP")
      order += in.mnemonic + in.params.substr(0, in.mnemonic == "PE" ? 0 : std::string::npos) + " ";
  }
  EXPECT_EQ(order, "FT1 PA780,780 PM PE PM2 FP ");
  ASSERT_EQ(d.segments.size(), 3u);
  EXPECT_EQ(d.segments[1].x1, 3120);
  EXPECT_EQ(d.segments[1].y1, 3120);
}

TEST_F(Hpgl2Test, LabelsKeepControlCodesOutOfTheFile) {
  OpenFile({0, 0, 0, 0, 1});
  Move(DRHPG2, 0.1f, 0.1f);
  Second(DRHPG2, 0.5f, 0.1f);
  Reference(DRHPG2, 0.1f, 0.15f);
  Text(DRHPG2, std::string("A\x07"
                           "B\x1b"
                           "E\x03",
                           6));
  const std::string file = Written();
  const HpglDecoded d = DecodeHpgl(file);
  ASSERT_TRUE(d.error.empty()) << d.error;
  ASSERT_EQ(ParamsOf(d, "LB").size(), 1u);
  EXPECT_EQ(ParamsOf(d, "LB")[0], "A?B?E?");
  // the only ESC bytes are those of the PCL frame written at open
  EXPECT_EQ(file.find("\x1b"
                      "E",
                      20),
            std::string::npos);
  EXPECT_EQ(ParamsOf(d, "SD")[0], "1,4,2,1,5,0,6,0,7,48");
}

TEST_F(Hpgl2Test, ThePageEndsAndTheJobEndsWithTheirPclEscapes) {
  OpenFile({0, 0, 0, 0, 1});
  Move(DRHPG2, 0.1f, 0.1f);
  Draw(DRHPG2, 0.2f, 0.1f);
  Run(DRHPG2, 8, 4, 0);
  std::string file = Written();
  const std::string pageEnd = ";\x1b%0A\f\x1b%0B\r\n";
  EXPECT_EQ(file.substr(file.size() - pageEnd.size()), pageEnd);
  Move(DRHPG2, 0.1f, 0.1f);
  Draw(DRHPG2, 0.2f, 0.1f);
  Run(DRHPG2, 8, 4, 255);
  file = Written();
  const std::string jobEnd =
      ";\x1b%0A\x1b"
      "E\r\n";
  EXPECT_EQ(file.substr(file.size() - jobEnd.size()), jobEnd);
  // a new page writes its pen and line type again
  EXPECT_EQ(ParamsOf(DecodeHpgl(file), "SP").size(), 2u);
}

TEST_F(Hpgl2Test, RasterPatternsWithoutASlotOrCellsAreIgnored) {
  OpenFile({0, 0, 0, 0, 1});
  const std::size_t start = Written().size();
  RunInts(DRHPG2, 11, 2, {2, 2, 2, 1, 0, 0, 1});    // pattern 2: no raster slot
  RunInts(DRHPG2, 11, 2, {4, 0, 2, 1, 0});          // no columns
  RunInts(DRHPG2, 11, 2, {3, 2, 2, 1, 0, 0, 300});  // pattern 3 is RF 1; pen 300 becomes 1
  EXPECT_EQ(Written().substr(start), "RF1,2,2,1,0,0,1;");
}

TEST_F(Hpgl2Test, OptionOneNamesTheFileWhateverTheHundreds) {
  std::vector<int32_t> options(10, 0);
  options[0] = CreateFile("plot.HPG2");
  options[4] = 1;
  Open(DRHPG2, 793, options);  // hundreds 7: not a descriptor of ours
  EXPECT_EQ(Written().substr(0, 2),
            "\x1b"
            "E");
}

TEST_F(Hpgl2Test, TheProbePageDecodesAndRenders) {
  OpenFile({0, 0, 0, 0, 1});
  Kernel().words[0] = 10 + 16;
  int32_t fc = kDriverExecute;
  DRHPG2(fc);
  // a frame, a filled triangle in pen 2, a dashed line, an arc and a label
  Move(DRHPG2, 0.05f, 0.05f);
  for (auto [x, y] : {std::pair{1.35f, 0.05f}, {1.35f, 0.95f}, {0.05f, 0.95f}, {0.05f, 0.05f}}) Draw(DRHPG2, x, y);
  Run(DRHPG2, 11, 0, 1, {2});
  Run(DRHPG2, 8, 11, 1);
  Move(DRHPG2, 0.2f, 0.2f);
  Draw(DRHPG2, 0.6f, 0.2f);
  Draw(DRHPG2, 0.4f, 0.6f);
  Draw(DRHPG2, 0.2f, 0.2f);
  Run(DRHPG2, 8, 11, 0);
  Run(DRHPG2, 11, 0, 1, {4});
  Run(DRHPG2, 8, 1, 4);
  Move(DRHPG2, 0.7f, 0.2f);
  Draw(DRHPG2, 1.3f, 0.6f);
  Run(DRHPG2, 8, 1, 1);
  Move(DRHPG2, 1.0f, 0.3f);
  Draw(DRHPG2, 1.0f, 0.3f);
  Second(DRHPG2, 1.0f, 0.3f);
  Reference(DRHPG2, 1.1f, 0.3f);
  Run(DRHPG2, 8, 8, 0);
  Run(DRHPG2, 11, 0, 1, {1});
  Move(DRHPG2, 0.2f, 0.75f);
  Second(DRHPG2, 0.9f, 0.75f);
  Reference(DRHPG2, 0.2f, 0.85f);
  Text(DRHPG2, "HPGL-2 PROBE");
  Kernel().words[0] = 10;
  DRHPG2(fc);
  Run(DRHPG2, 8, 4, 255);
  const HpglDecoded d = DecodeHpgl(Bytes());
  ASSERT_TRUE(d.error.empty()) << d.error;
  EXPECT_GE(d.segments.size(), 9u);
  WriteFile(RunFolderText() + "probe-hpg2.hpgl", d.plain);
  if (!HaveTool("hp2xx")) GTEST_SKIP() << "hp2xx is not installed: the picture is not rendered";
  const std::string png = RunFolderText() + "probe-hpg2.png";
  // hp2xx is given names relative to the run folder, the working directory:
  // it gives up on long paths.
  ASSERT_EQ(Shell("hp2xx -q -m png -f probe-hpg2.png probe-hpg2.hpgl >/dev/null 2>&1"), 0);
  const std::string pbm = RunFolderText() + "probe-hpg2.pbm";
  ASSERT_EQ(Shell("hp2xx -q -m pbm -f probe-hpg2.pbm probe-hpg2.hpgl >/dev/null 2>&1"), 0);
  long total = 0;
  const long dark = DarkPixels(pbm, &total);
  EXPECT_GT(dark, 200) << "the rendered page is blank";
  EXPECT_LT(dark, total / 2);
  KeepPicture(png, "probe-hpg2.png");
}

}  // namespace
}  // namespace korvel::plottest
