// The CGM driver and its encodings: element bytes of the binary and
// character encodings and the records of clear text, what the driver writes
// for lines, fills, arcs, texts and pictures, and pages a viewer renders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/utility/units.h"
#include "graphics/drivers/cgm.h"
#include "graphics/drivers/cgm_encoding.h"
#include "graphics/kernel/attributes.h"
#include "graphics/kernel/picture.h"
#include "graphics/kernel/poly.h"
#include "graphics/kernel/text.h"
#include "graphics/kernel/transform.h"
#include "graphics/kernel/vrax.h"
#include "tests/graphics/cgm_hpgl/cgm_decoder.h"
#include "tests/graphics/cgm_hpgl/driver_fixture.h"

namespace korvel::plottest {
namespace {

constexpr int32_t kTextUnit = 47;

class CgmTest : public DriverTest {
 protected:
  // Bytes one writer call sequence gives in ENCODING 2 or 3.
  std::string Encode(int encoding, void (*calls)(cgm::Writer&)) {
    const int32_t d = CreateFile("enc-" + std::to_string(++files_) + ".bin");
    cgm::Writer w;
    w.Reset(encoding, d);
    calls(w);
    w.Flush();
    const std::string bytes = Bytes();
    GsCloseFile(d);
    descriptor_ = 0;
    return bytes;
  }
  std::vector<std::string> EncodeText(void (*calls)(cgm::Writer&)) {
    const std::string path = RunFolderText() + "enc-" + std::to_string(++files_) + ".txt";
    UnitOpenSpec spec;
    spec.status = UnitStatus::Replace;
    EXPECT_EQ(UnitOpen(kTextUnit, path, spec), 0);
    cgm::Writer w;
    w.Reset(cgm::kClearText, kTextUnit);
    calls(w);
    UnitClose(kTextUnit);
    return ReadLines(path);
  }

  // Opens device 35 with the ENCODING (2, 3 or 4) in a metric page of
  // 28 x 20 cm.
  void OpenCgm(int encoding, std::vector<int32_t> extra = {}) {
    int32_t channel = 0;
    if (encoding == cgm::kClearText) {
      textPath_ = RunFolderText() + "plot.CGMT";
      UnitOpenSpec spec;
      spec.status = UnitStatus::Replace;
      EXPECT_EQ(UnitOpen(kTextUnit, textPath_, spec), 0);
      channel = kTextUnit;
    } else {
      channel = CreateFile(encoding == cgm::kBinary ? "plot.CGM" : "plot.CGMC");
    }
    std::vector<int32_t> options{channel, 1, encoding, 0, 0, 28, 20, 1};
    for (std::size_t i = 0; i < extra.size(); ++i) options[i] = extra[i] != 0 ? extra[i] : options[i];
    Open(DRCGM, encoding * 100 + 35, options);
  }
  void BeginPicture() {
    Kernel().words[0] = 10 + 16;
    Kernel().wordCount = 1;
    int32_t fc = kDriverExecute;
    DRCGM(fc);
  }
  void Close() { Run(DRCGM, 8, 4, 255); }
  CgmFile Binary() {
    Inquire(DRCGM, 71);
    return ReadBinaryCgm(Bytes());
  }

  int files_ = 0;
  std::string textPath_;
};

TEST_F(CgmTest, BinaryElementsAndParametersHaveTheirBytes) {
  const struct {
    void (*calls)(cgm::Writer&);
    const char* hex;
  } cases[] = {
      {[](cgm::Writer& w) { w.Begin(5, 4), w.ColourIndex(1), w.End(); }, "00 00 50 82 00 01"},
      {[](cgm::Writer& w) {
         w.Begin(4, 1), w.Length(32);
         for (int i = 0; i < 4; ++i) w.Point(static_cast<float>(i), 0.0f);
         w.End();
       },
       "40 3F 00 20 00 00 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 02 00 00 00 00 00 00 00 03 00 00 00 00 00 00"},
      {[](cgm::Writer& w) { w.Real(1.5f), w.Real(-0.25f); }, "00 01 80 00 FF FF C0 00"},
      {[](cgm::Writer& w) { w.String("A"); }, "01 41"},
      {[](cgm::Writer& w) { w.Begin(1, 2), w.String("AB"), w.End(); }, "00 00 10 43 02 41 42 00"},
      {[](cgm::Writer& w) { w.MetricFactor(); }, "41 20 00 00"},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(Encode(cgm::kBinary, c.calls)), c.hex);
}

TEST_F(CgmTest, CharacterElementsAndParametersHaveTheirBytes) {
  const struct {
    void (*calls)(cgm::Writer&);
    const char* hex;
  } cases[] = {
      {[](cgm::Writer& w) { w.Int(0), w.Int(5), w.Int(-5), w.Int(20); }, "40 45 55 60 54"},
      {[](cgm::Writer& w) { w.Int(32767); }, "60 7F 7F 5F"},
      {[](cgm::Writer& w) { w.Rgb(255, 0, 0); }, "64 64 64 64"},
      {[](cgm::Writer& w) { w.Begin(4, 4), w.End(); }, "23 0A"},
      {[](cgm::Writer& w) { w.Begin(4, 12), w.End(); }, "34 20 0A"},
      {[](cgm::Writer& w) { w.Real(1.0f); }, "62 60 60 40"},
      {[](cgm::Writer& w) {
         w.String(
             std::string("A\x1b"
                         "B",
                         3));
       },
       "1B 58 41 3F 42 1B 5C"},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(Encode(cgm::kCharacter, c.calls)), c.hex);
}

TEST_F(CgmTest, ClearTextRecordsHaveTheirLayout) {
  EXPECT_EQ(EncodeText([](cgm::Writer& w) { w.Begin(5, 4), w.ColourIndex(1), w.End(); }),
            (std::vector<std::string>{" LineColr", "         1", " ;"}));
  EXPECT_EQ(EncodeText([](cgm::Writer& w) {
              w.Point(1.5f, -2.0f), w.Rgb(255, 0, 7), w.Real(0.125f);
              const int32_t list[3] = {1, 22, 333};
              w.Ints(list, 3);
            }),
            (std::vector<std::string>{"    ( 1.5000E+00,-2.0000E+00)", "    255,  0,  7", "     1.2500E-01",
                                      "         1      22     333"}));
  // a quote in a title is doubled and a control code replaced, so the
  // string still ends where it should
  EXPECT_EQ(EncodeText([](cgm::Writer& w) { w.String("say \"hi\"\x1b\n"); }),
            (std::vector<std::string>{"    \"say \"\"hi\"\"??\""}));
}

TEST_F(CgmTest, APolylineSplitsAt128PointsAndEachMoveStartsANewOne) {
  OpenCgm(cgm::kBinary);
  BeginPicture();
  Move(DRCGM, 0.0f, 0.0f);
  for (int i = 1; i <= 130; ++i) Draw(DRCGM, static_cast<float>(i) / 200.0f, 0.5f);
  Move(DRCGM, 0.1f, 0.1f);
  Draw(DRCGM, 0.2f, 0.1f);
  const CgmFile f = Binary();
  ASSERT_TRUE(f.error.empty()) << f.error;
  const auto lines = ElementsOf(f, 4, 1);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].bytes.size(), 128u * 8);
  EXPECT_EQ(lines[1].bytes.size(), 4u * 8);
  // the second starts at the last point of the first
  EXPECT_EQ(lines[1].bytes.substr(0, 8), lines[0].bytes.substr(127 * 8, 8));
  EXPECT_EQ(lines[2].bytes.size(), 2u * 8);
  EXPECT_NEAR(Fixed(lines[2].bytes, 0), 2.0, 0.001);  // S = 20 cm: 0.1 is 2 cm
}

TEST_F(CgmTest, TheFirstPictureAndTheHeaderComeInTheirOrder) {
  OpenCgm(cgm::kBinary);
  Close();
  const CgmFile f = ReadBinaryCgm(Bytes());
  ASSERT_TRUE(f.error.empty()) << f.error;
  std::string order;
  for (const CgmElement& e : f.elements) order += std::to_string(e.cls) + "/" + std::to_string(e.id) + " ";
  EXPECT_EQ(order, "0/1 1/1 1/2 1/3 1/4 1/5 1/6 1/7 1/8 1/9 1/10 1/11 1/14 1/12 0/3 2/7 2/1 0/4 0/5 0/2 ");
  EXPECT_EQ(f.elements[0].bytes.substr(1, 4), "CGM ");
  EXPECT_EQ(f.elements[14].bytes, std::string("\x0bPICTURE 001", 12));
  EXPECT_EQ(Hex(f.elements[15].bytes), "FF FF FF");  // option 8: white background
  EXPECT_EQ(Hex(f.elements[16].bytes), "00 01 41 20 00 00");
  EXPECT_EQ(Hex(f.elements[9].bytes), "00 FF");  // MAXIMUM COLOUR INDEX: the largest index written
  // the defaults replacement holds its elements: VDC REAL PRECISION, MARKER
  // SIZE MODE, VDC EXTENT (28 x 20), TEXT PRECISION, CHARACTER SET INDEX
  // (the kernel's initial set 2), COLOUR TABLE
  const CgmFile nested = ReadBinaryCgm(f.elements[13].bytes);
  std::string inner;
  for (const CgmElement& e : nested.elements) inner += std::to_string(e.cls) + "/" + std::to_string(e.id) + " ";
  EXPECT_EQ(inner, "3/2 2/4 2/6 5/11 5/19 5/34 ");
  EXPECT_NEAR(Fixed(nested.elements[2].bytes, 8), 28.0, 1e-4);
  EXPECT_EQ(nested.elements[5].bytes.size(), 2u + 8 * 3);
  EXPECT_EQ(Int16(nested.elements[4].bytes, 0), 2);
}

TEST_F(CgmTest, ColoursArcsDotsAndTextsTakeTheirElements) {
  OpenCgm(cgm::kBinary);
  BeginPicture();
  // colour 300 draws in colour 1
  Run(DRCGM, 11, 0, 1, {300});
  Move(DRCGM, 0.1f, 0.1f);
  Draw(DRCGM, 0.2f, 0.1f);
  // a colour table from 250 with 10 colours keeps 250 to 255
  std::vector<int32_t> table{250};
  for (int i = 0; i < 10; ++i) table.insert(table.end(), {i, 2 * i, 3 * i});
  RunInts(DRCGM, 11, 1, table);
  // a closed arc is a hollow circle in the current colour
  Run(DRCGM, 11, 0, 1, {3});
  Move(DRCGM, 0.3f, 0.3f);
  Second(DRCGM, 0.3f, 0.3f);
  Reference(DRCGM, 0.4f, 0.3f);
  Run(DRCGM, 8, 8, 0);
  // line style 2 draws a dot at the end of each line
  Run(DRCGM, 8, 1, 2);
  Move(DRCGM, 0.5f, 0.5f);
  Draw(DRCGM, 0.6f, 0.5f);
  Draw(DRCGM, 0.7f, 0.5f);
  // a text of 300 characters keeps its first 254
  Run(DRCGM, 4, 7, 2, {PutReal(0.7f), PutReal(0.5f)});
  Move(DRCGM, 0.1f, 0.8f);
  Second(DRCGM, 0.9f, 0.8f);
  Reference(DRCGM, 0.1f, 0.85f);
  Text(DRCGM, std::string(300, 'x').replace(0, 3, "\"A\x1b"));
  const CgmFile f = Binary();
  ASSERT_TRUE(f.error.empty()) << f.error;
  const auto colours = ElementsOf(f, 5, 4);
  ASSERT_FALSE(colours.empty());
  EXPECT_EQ(Int16(colours.back().bytes, 0), 3);
  const auto tables = ElementsOf(f, 5, 34);
  ASSERT_EQ(tables.size(), 1u);  // the default table is inside the defaults replacement
  EXPECT_EQ(tables[0].bytes.size(), 2u + 6 * 3);
  EXPECT_EQ(Int16(tables[0].bytes, 0), 250);
  const auto circles = ElementsOf(f, 4, 12);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_NEAR(Fixed(circles[0].bytes, 8), 2.0, 0.001);
  EXPECT_TRUE(ElementsOf(f, 5, 22).empty());  // hollow is the picture's default style
  EXPECT_EQ(Int16(ElementsOf(f, 5, 23).back().bytes, 0), 3);
  // the dots: two-point polylines at the end points
  const auto lines = ElementsOf(f, 4, 1);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].bytes.substr(0, 8), lines[1].bytes.substr(8, 8));
  EXPECT_NEAR(Fixed(lines[2].bytes, 0), 14.0, 0.001);
  const auto texts = ElementsOf(f, 4, 4);
  ASSERT_EQ(texts.size(), 1u);
  const std::string& t = texts[0].bytes;
  EXPECT_EQ(static_cast<unsigned char>(t[10]), 254);
  EXPECT_EQ(t.substr(11, 3), "\"A?");
}

TEST_F(CgmTest, BuiltInPatternsFillTheirTableEntryOnce) {
  OpenCgm(cgm::kBinary);
  BeginPicture();
  for (int round = 0; round < 2; ++round) {
    Run(DRCGM, 8, 11, 128);
    Move(DRCGM, 0.1f, 0.1f);
    Draw(DRCGM, 0.3f, 0.1f);
    Draw(DRCGM, 0.3f, 0.3f);
    Run(DRCGM, 8, 11, 0);
  }
  // a user pattern with a number below 3 has no table slot: ignored
  RunInts(DRCGM, 11, 2, {2, 2, 2, 1, 0, 0, 1});
  RunInts(DRCGM, 11, 2, {3, 2, 2, 1, 0});  // pattern 3 with too few cells
  const CgmFile f = Binary();
  ASSERT_TRUE(f.error.empty()) << f.error;
  const auto tables = ElementsOf(f, 5, 32);
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_EQ(Hex(tables[0].bytes.substr(0, 8)), "00 09 00 08 00 08 00 00");
  // bitmap 1 row 1 is 88: colour 1 where set, 0 where clear
  EXPECT_EQ(Hex(tables[0].bytes.substr(8, 16)), "00 01 00 00 00 00 00 00 00 01 00 00 00 00 00 00");
  EXPECT_EQ(Hex(tables[1].bytes), "00 01 00 02 00 02 00 00 00 01 00 00 00 00 00 00");
  EXPECT_EQ(Hex(ElementsOf(f, 5, 33)[0].bytes.substr(4, 4)), Hex(ElementsOf(f, 5, 33)[0].bytes.substr(8, 4)));
  EXPECT_EQ(Int16(ElementsOf(f, 5, 25)[0].bytes, 0), 9);
  EXPECT_EQ(ElementsOf(f, 4, 7).size(), 2u);
  EXPECT_EQ(ElementsOf(f, 4, 7)[0].bytes.size(), 2u * 8);  // the draws give the vertices, moves none
}

TEST_F(CgmTest, TheCloseCommandEndsTheMetafileWithoutAPicture) {
  OpenCgm(cgm::kBinary);
  Close();
  const std::string once = Bytes();
  Close();  // no picture open: the metafile ends again, nothing breaks
  const CgmFile f = ReadBinaryCgm(Bytes());
  ASSERT_TRUE(f.error.empty()) << f.error;
  EXPECT_EQ(f.elements.back().cls, 0);
  EXPECT_EQ(f.elements.back().id, 2);
  EXPECT_EQ(Hex(once.substr(once.size() - 2)), "00 40");
}

// The probe page through the kernel's public routines: a polyline, a filled
// polygon and a text.
void DrawProbePage(int32_t number, int32_t channel) {
  const int32_t options[8] = {channel, 1, number / 100, 0, 0, 28, 20, 1};
  NITOPT(options, 8);
  NITDEV(number);
  WINDW(0.0f, 1.4f, 0.0f, 1.0f);
  VPORT(0.0f, 1.4f, 0.0f, 1.0f);
  BGNPIC(1);
  COTIND(4);
  LINE(0.1f, 0.1f, 0);
  LINE(0.6f, 0.4f, 1);
  LINE(0.2f, 0.6f, 1);
  LINE(1.3f, 0.9f, 1);
  COTIND(2);
  const float x[4] = {0.8f, 1.2f, 1.2f, 0.8f}, y[4] = {0.1f, 0.1f, 0.5f, 0.5f};
  POLY(x, y, 4, 1);
  COTIND(1);
  SOFCHA(0);
  CSIZES(0.04f, 0.06f);
  LINE(0.1f, 0.8f, 0);
  CHARC("CGM PROBE");
  ENDPIC();
  RLSDEV(number);
}

// Renders binary CGM files with the office suite (one start for all of
// them) into PNG and PPM pictures; the PNG paths, or none with WHY set.
std::vector<std::string> RenderCgm(const std::vector<std::string>& files, std::string& why) {
  if (!HaveTool("soffice")) {
    why = "soffice is not installed";
    return {};
  }
  const std::string dir = RunFolderText() + "office";
  std::filesystem::create_directories(dir);
  std::string inputs;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string copy = dir + "/page" + std::to_string(i) + ".cgm";
    CopyOver(files[i], copy);
    inputs += " '" + copy + "'";
  }
  std::string url;
  for (char c : dir + "/profile") url += c == ' ' ? std::string("%20") : std::string(1, c);
  const std::string profile = "'-env:UserInstallation=file://" + url + "'";
  if (Shell("cd '" + dir + "' && timeout 180 soffice " + profile + " --headless --convert-to pdf --outdir '" + dir +
            "'" + inputs + " >/dev/null 2>&1") != 0) {
    why = "soffice could not convert the pages";
    return {};
  }
  std::vector<std::string> pngs;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string stem = dir + "/page" + std::to_string(i);
    if (Shell("pdftoppm -png -r 60 -singlefile '" + stem + ".pdf' '" + stem + "' >/dev/null 2>&1") != 0 ||
        Shell("pdftoppm -r 60 -singlefile '" + stem + ".pdf' '" + stem + "' >/dev/null 2>&1") != 0) {
      why = "pdftoppm could not read " + stem + ".pdf";
      return {};
    }
    pngs.push_back(stem + ".png");
  }
  return pngs;
}

TEST_F(CgmTest, TheProbePageRendersInAllThreeEncodings) {
  // binary straight; character and clear text decoded, checked and written
  // as binary again (the office suite reads only binary)
  std::vector<std::string> binaries;
  for (int encoding : {cgm::kBinary, cgm::kCharacter, cgm::kClearText}) {
    ResetAllState();
    GsSetSleeper(NoSleep);
    GrInstallCgmHpglDrivers();
    const std::string name = encoding == cgm::kBinary      ? "probe.CGM"
                             : encoding == cgm::kCharacter ? "probe.CGMC"
                                                           : "probe.CGMT";
    const std::string path = RunFolderText() + name;
    int32_t channel = kTextUnit;
    if (encoding == cgm::kClearText) {
      UnitOpenSpec spec;
      spec.status = UnitStatus::Replace;
      ASSERT_EQ(UnitOpen(kTextUnit, path, spec), 0);
    } else {
      std::vector<int32_t> chars(name.begin(), name.end());
      channel = GsOpenFile(chars.data(), static_cast<int32_t>(chars.size()));
    }
    DrawProbePage(encoding * 100 + 35, channel);
    if (encoding == cgm::kClearText) {
      UnitClose(kTextUnit);
    } else {
      GsCloseFile(channel);
    }
    if (encoding == cgm::kBinary) {
      const CgmFile f = ReadBinaryCgm(ReadAll(path));
      ASSERT_TRUE(f.error.empty()) << f.error;
      EXPECT_FALSE(ElementsOf(f, 4, 1).empty());
      EXPECT_EQ(ElementsOf(f, 4, 7).size(), 1u);
      EXPECT_EQ(ElementsOf(f, 4, 4).size(), 1u);
      binaries.push_back(path);
      continue;
    }
    const CgmFile f = encoding == cgm::kCharacter ? ReadCharacterCgm(ReadAll(path)) : ReadClearTextCgm(ReadLines(path));
    if (!f.error.empty() && std::getenv("KORVEL_KEEP_PICTURES"))
      CopyOver(path, std::string(std::getenv("KORVEL_KEEP_PICTURES")) + "/" + name);
    ASSERT_TRUE(f.error.empty()) << name << ": " << f.error;
    EXPECT_FALSE(ElementsOf(f, 4, 1).empty()) << name;
    EXPECT_EQ(ElementsOf(f, 4, 7).size(), 1u) << name;
    ASSERT_EQ(ElementsOf(f, 4, 4).size(), 1u) << name;
    EXPECT_EQ(ElementsOf(f, 4, 4)[0].params.back().text, "CGM PROBE") << name;
    // the text names its colour (index 1, black on this white page)
    ASSERT_EQ(ElementsOf(f, 5, 14).size(), 1u) << name;
    EXPECT_EQ(ElementsOf(f, 5, 14)[0].params.at(0).a, 1.0) << name;
    const std::string again = RunFolderText() + name + ".CGM";
    const std::string againName = name + ".CGM";
    std::vector<int32_t> chars(againName.begin(), againName.end());
    const int32_t d = GsOpenFile(chars.data(), static_cast<int32_t>(chars.size()));
    cgm::Writer w;
    w.Reset(cgm::kBinary, d);
    WriteAsBinary(f, w, encoding == cgm::kCharacter);
    GsCloseFile(d);
    const CgmFile back = ReadBinaryCgm(ReadAll(again));
    ASSERT_TRUE(back.error.empty()) << name << ": " << back.error;
    const CgmFile original = ReadBinaryCgm(ReadAll(binaries[0]));
    // the same elements as the binary file, but for the name's date
    ASSERT_EQ(back.elements.size(), original.elements.size()) << name;
    for (std::size_t i = 1; i < back.elements.size(); ++i) {
      EXPECT_EQ(back.elements[i].cls, original.elements[i].cls) << name << " element " << i;
      EXPECT_EQ(back.elements[i].id, original.elements[i].id) << name << " element " << i;
      if (back.elements[i].cls != 4 && back.elements[i].cls != 5) continue;
      const std::string& a = back.elements[i].bytes;
      const std::string& b = original.elements[i].bytes;
      if (encoding == cgm::kCharacter) {
        EXPECT_EQ(Hex(a), Hex(b)) << name << " element " << i;
        continue;
      }
      // clear text keeps five significant digits of a real
      ASSERT_EQ(a.size(), b.size()) << name << " element " << i;
      for (std::size_t k = 0; k + 1 < a.size(); k += 2) {
        const int diff = std::abs(Int16(a, k) - Int16(b, k));
        EXPECT_TRUE(diff <= 16 || 65536 - diff <= 16) << name << " element " << i << " word " << k / 2;
      }
    }
    binaries.push_back(again);
  }
  std::string why;
  const std::vector<std::string> pngs = RenderCgm(binaries, why);
  if (pngs.empty()) GTEST_SKIP() << why;
  const char* names[3] = {"probe-cgm.png", "probe-cgmc.png", "probe-cgmt.png"};
  for (std::size_t i = 0; i < pngs.size(); ++i) {
    long total = 0;
    const long dark = DarkPixels(pngs[i].substr(0, pngs[i].size() - 4) + ".ppm", &total);
    EXPECT_GT(dark, 300) << names[i] << ": the rendered page is blank";
    EXPECT_LT(dark, total / 2) << names[i];
    KeepPicture(pngs[i], names[i]);
  }
}

}  // namespace
}  // namespace korvel::plottest
