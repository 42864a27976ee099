// Text output and the stroke fonts, read back from the recording driver as
// pen traces: escape sequences, case, justification, clipping, runs of 80
// characters, measurement, device stroke text and hardware characters, and
// a few glyphs of each font family checked by hand against their designs.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "graphics/kernel/attributes.h"
#include "graphics/kernel/fontdata.h"
#include "graphics/kernel/picture.h"
#include "graphics/kernel/text.h"
#include "graphics/kernel/transform.h"
#include "tests/graphics/kernel/kernel_fixture.h"

namespace korvel::graphicstest {
namespace {

constexpr int32_t kNumber = 72;

// A pen trace: every move (false) and draw (true) the device received, in
// window coordinates.
struct Stroke {
  bool draw;
  float x, y;
};
using Trace = std::vector<Stroke>;

int32_t Device(int32_t features = 0) {
  RecorderAnswers answers;
  answers.features = features;
  const int32_t slot = GraphicsSlotOf(kNumber);
  RecorderInstall(slot, answers);
  NITDEV(kNumber);
  WINDW(0, 100, 0, 100);
  BGNPIC(1);
  RecorderClear(slot);
  return slot;
}

std::vector<std::vector<int32_t>> Runs(int32_t slot) {
  std::vector<std::vector<int32_t>> runs;
  for (const RecordedCall& c : RecorderCalls(slot)) {
    if (c.code == kDriverExecute) runs.push_back(c.words);
  }
  return runs;
}

Trace TraceOf(int32_t slot) {
  Trace t;
  for (const auto& w : Runs(slot)) {
    if (w.size() == 4 && (w[0] == 5 + 16 * 1 || w[0] == 5 + 16 * 3)) {
      t.push_back({w[0] == 5 + 16 * 3, GetReal(w[1]), GetReal(w[2])});
    }
  }
  return t;
}

// The trace of TEXT drawn from (X, Y) on a fresh recording.
Trace Drawn(int32_t slot, const std::string& text, float x = 10, float y = 10) {
  LINE(x, y, 0);
  RecorderClear(slot);
  CHARC(text);
  return TraceOf(slot);
}

std::array<float, 2> Position() {
  float x = 0, y = 0, z = 0;
  DATUSR(x, y, z);
  return {x, y};
}

void ExpectTrace(const Trace& got, const Trace& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].draw, want[i].draw) << i;
    EXPECT_NEAR(got[i].x, want[i].x, 1e-4) << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-4) << i;
  }
}

// Font-0 grid units of 1 window unit in x and y.
void UnitGridFont0() { CSIZES(40.0f / 7.0f, 12.0f); }

TEST_F(KernelTest, NewLineEscapeStartsTheNextLineOneHeightDownAlongTheRotatedUpDirection) {
  Device();
  CSIZES(2, 3);
  LINE(10, 10, 0);
  CHARC("AB*NCD");
  std::array<float, 2> p = Position();
  EXPECT_NEAR(p[0], 10 + 2 * 2, 1e-4);
  EXPECT_NEAR(p[1], 10 - 3, 1e-4);

  CROTAD(90);
  LINE(10, 10, 0);
  CHARC("AB*NCD");
  p = Position();
  EXPECT_NEAR(p[0], 10 + 3, 1e-4);
  EXPECT_NEAR(p[1], 10 + 2 * 2, 1e-4);

  // A carriage return goes back to the start of the same line.
  CROTAD(0);
  LINE(10, 10, 0);
  CHARC("ABC*CD");
  p = Position();
  EXPECT_NEAR(p[0], 10 + 2, 1e-4);
  EXPECT_NEAR(p[1], 10, 1e-4);
}

TEST_F(KernelTest, CaseEscapesAndTheDoubledEscapeDrawWhatTheyStandFor) {
  const int32_t slot = Device();
  ExpectTrace(Drawn(slot, "*LHELLO*U WORLD"), Drawn(slot, "hello WORLD"));
  // Two escape characters draw one; another escape character draws the
  // star as a plain character.
  const Trace doubled = Drawn(slot, "A**B");
  CESCAP("#");
  ExpectTrace(doubled, Drawn(slot, "A*B"));
}

TEST_F(KernelTest, UnknownEscapeAndThreeNulsStopTheTextWithAWarningKeepingWhatWasDrawn) {
  const int32_t slot = Device();
  CSIZES(2, 3);
  const Trace fifty = Drawn(slot, "50");
  ExpectTrace(Drawn(slot, "50*%ABC"), fifty);
  EXPECT_NEAR(Position()[0], 14, 1e-4);
  const std::vector<std::string> report = Report();
  ASSERT_GE(report.size(), 7u);
  EXPECT_EQ(report[0], ReportLines(17, 2, 0, 0, 0, 0)[0]);

  const std::string nuls("AB\0\0\0CD", 7);
  ExpectTrace(Drawn(slot, nuls), Drawn(slot, std::string("AB\0\0", 4)));
}

TEST_F(KernelTest, JustifiedTextIsCentredOnTheCurrentPointWhichStaysWhereItWas) {
  const int32_t slot = Device();
  CSIZES(2, 4);
  float width = 0;
  int32_t lines = 0;
  DATCXC("HI", width, lines);
  const Trace plain = Drawn(slot, "HI", 50, 50);
  CJUST(0.5f, 0.5f);
  const Trace centred = Drawn(slot, "HI", 50, 50);
  ASSERT_EQ(centred.size(), plain.size());
  for (std::size_t i = 0; i < plain.size(); ++i) {
    EXPECT_NEAR(centred[i].x, plain[i].x - width / 2, 1e-4);
    EXPECT_NEAR(centred[i].y, plain[i].y - 2, 1e-4);
  }
  const std::array<float, 2> p = Position();
  EXPECT_NEAR(p[0], 50, 1e-5);
  EXPECT_NEAR(p[1], 50, 1e-5);
}

TEST_F(KernelTest, ClippedTextOutsideTheWindowDrawsNothingAndStillAdvances) {
  const int32_t slot = Device();
  CSIZES(2, 3);
  CLICTL(1);
  const Trace t = Drawn(slot, "ABC", 150, 150);
  for (const Stroke& s : t) EXPECT_FALSE(s.draw);
  EXPECT_NEAR(Position()[0], 156, 1e-4);
}

TEST_F(KernelTest, LongTextGoesToTheDeviceInRunsOfEightyCharacters) {
  // A device that draws stroke text gets each font-0 run as one string.
  const int32_t slot = Device(2);
  CSIZES(0.4f, 1);
  LINE(1, 50, 0);
  RecorderClear(slot);
  CHARC(std::string(200, 'X'));
  std::vector<int32_t> strings;
  for (const auto& w : Runs(slot)) {
    if ((w[0] & 255) == 7 + 16 * 2) strings.push_back(w[0] >> 8);
  }
  EXPECT_EQ(strings, (std::vector<int32_t>{80, 80, 40}));
  EXPECT_NEAR(Position()[0], 1 + 200 * 0.4f, 1e-3);
  EXPECT_NEAR(Position()[1], 50, 1e-4);
}

TEST_F(KernelTest, DeviceStrokeTextSendsTheBoxTheCharacterMatrixAndThePackedCodes) {
  const int32_t slot = Device(2);
  CSIZES(2, 4);
  LINE(10, 10, 0);
  RecorderClear(slot);
  CHARC("ABC");
  const auto runs = Runs(slot);
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0], (std::vector<int32_t>{4 + 16 * 7 + 256 * 2, PutReal(0.7f), PutReal(0.5f)}));
  EXPECT_EQ(runs[1][0], 5 + 16 * 1);  // the pen goes to the start first
  EXPECT_EQ(runs[2][0], 4 + 16 * 12 + 256 * 16);
  EXPECT_EQ(GetReal(runs[2][1]), 2.0f);   // row 1: width along the base line
  EXPECT_EQ(GetReal(runs[2][6]), 4.0f);   // row 2: the up vector
  EXPECT_EQ(GetReal(runs[2][16]), 1.0f);  // the rest of the identity
  EXPECT_EQ(runs[3], (std::vector<int32_t>{7 + 16 * 2 + 256 * 3, 'A' * 256 + 'B', 'C' * 256}));
  EXPECT_EQ(runs[4], (std::vector<int32_t>{4 + 16 * 14}));
  // Two characters are drawn by the kernel itself.
  RecorderClear(slot);
  CHARC("AB");
  for (const auto& w : Runs(slot)) EXPECT_NE(w[0] & 15, 7);
}

TEST_F(KernelTest, HardwareCharactersSendFontPositionsBoxJustificationAndString) {
  const int32_t slot = Device();
  SOFCHA(0);
  CFONT(9);
  CSIZES(2, 4);
  LINE(10, 10, 0);
  RecorderClear(slot);
  CHARC("HEY");
  const auto runs = Runs(slot);
  std::vector<int32_t> heads;
  for (const auto& w : runs) heads.push_back(w[0]);
  EXPECT_EQ(heads,
            (std::vector<int32_t>{8 + 16 * 12 + 256 * 2, 8 + 16 * 13 + 256 * 9, 5 + 16 * 1, 5 + 16 * 9, 5 + 16 * 5,
                                  4 + 16 * 7 + 256 * 2, 4 + 16 * 4 + 256 * 2, 7 + 16 * 1 + 256 * 3}));
  EXPECT_EQ(GetReal(runs[3][2]), 14.0f);  // the top of the first character
  EXPECT_EQ(GetReal(runs[4][1]), 16.0f);  // the end of the run
  EXPECT_EQ(runs.back()[1], 'H' * 256 + 'E');
  EXPECT_EQ(runs.back()[2], 'Y' * 256);
  // The changed attributes go once; the next text sends the pen's move, the
  // positions and the string.
  RecorderClear(slot);
  CHARC("A");
  EXPECT_EQ(Runs(slot).size(), 4u);
}

TEST_F(KernelTest, TextExtentIsTheWidestLineLessTheEmptyPartOfItsLastCharacter) {
  Device();
  CSIZES(1, 1);
  struct Case {
    const char* text;
    float width;
    int32_t lines;
  };
  for (const Case& c : {Case{"ABC", 2.7f, 1}, Case{"AB*NABCD", 3.7f, 2}, Case{"A*NB*N", 0.7f, 3}}) {
    float width = 0;
    int32_t lines = 0;
    DATCXC(c.text, width, lines);
    EXPECT_NEAR(width, c.width, 1e-5) << c.text;
    EXPECT_EQ(lines, c.lines) << c.text;
  }
}

TEST_F(KernelTest, TextAttributesReadBack) {
  CSIZES(2, 3);
  CROTAD(90);
  CJUST(0.5f, 1);
  CFONT(3);
  CESCAP("#");
  std::array<int32_t, 4> ints{};
  std::array<float, 10> reals{};
  DATCHR(ints, 4, reals, 10);
  EXPECT_EQ(ints, (std::array<int32_t, 4>{1, '#' | 0x20202000, 2, 3}));
  EXPECT_EQ(reals[0], 2.0f);
  EXPECT_EQ(reals[1], 3.0f);
  EXPECT_NEAR(reals[4], 1.0f, 1e-6);
  EXPECT_NEAR(reals[7], 1.5707964f, 1e-6);
  EXPECT_EQ(reals[8], 0.5f);
  EXPECT_EQ(reals[9], 1.0f);
  EXPECT_EXIT(CFONT(128), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(CESCAP("\t"), ::testing::ExitedWithCode(1), "");
}

// ---- the fonts ----

TEST_F(KernelTest, FontZeroGlyphsDrawTheirDesignsAndAccentsCallTheirBaseLetter) {
  const int32_t slot = Device();
  UnitGridFont0();
  // Moves reach the device only before the next draw, so a trace ends with
  // the last stroke; the pen then stands one width further.
  ExpectTrace(Drawn(slot, "L"), Trace{{false, 10, 16}, {true, 10, 10}, {true, 14, 10}});
  EXPECT_NEAR(Position()[0], 10 + 40.0f / 7.0f, 1e-4);
  // E with an acute accent: the strokes of E, then the accent above it.
  Trace accented = Drawn(slot, "E");
  accented.push_back({false, 12, 17});
  accented.push_back({true, 13, 18});
  ExpectTrace(Drawn(slot, "*SI"), accented);  // "S" then "I" is code 201
  // A control character is a blank.
  ExpectTrace(Drawn(slot, "\x07"), Drawn(slot, " "));
}

TEST_F(KernelTest, FineFontGlyphsDrawOnTheirGridWithProportionalOrFixedAdvance) {
  const int32_t slot = Device();
  CFONT(1);
  CSIZES(21, 42);  // one grid unit in x and in y
  ExpectTrace(Drawn(slot, "L", 0, 20), Trace{{false, 2, 41}, {true, 2, 20}, {true, 14, 20}});
  EXPECT_NEAR(Position()[0], 16, 1e-4);
  float width = 0;
  int32_t lines = 0;
  DATCXC("LI", width, lines);
  EXPECT_NEAR(width, 16 + 10, 1e-4);  // I is 6 units of stroke and 2 margins
  ExpectTrace(Drawn(slot, "\x01", 0, 20), Drawn(slot, " ", 0, 20));

  // Without proportional spacing every glyph advances by the width and is
  // centred in it.
  Kernel().proportional = 0;
  const Trace fixed = Drawn(slot, "L", 0, 20);
  ASSERT_EQ(fixed.size(), 3u);
  EXPECT_NEAR(fixed[0].x, 2 + (21 - 16) / 2, 1e-4);
  EXPECT_NEAR(Position()[0], 21, 1e-4);
  Kernel().proportional = 1;

  // The bold font draws each stroke twice, one unit apart.
  CFONT(2);
  const Trace bold = Drawn(slot, "L", 0, 20);
  ASSERT_EQ(bold.size(), 6u);
  EXPECT_NEAR(bold[3].x, 3, 1e-4);
  EXPECT_NEAR(bold[3].y, 41, 1e-4);
}

// Walks a font-0 sequence as the data say, without the drawing code's step
// limit: true when it ends with an end byte and an empty return stack.
bool Font0Ends(int32_t start) {
  std::vector<int32_t> stack;
  int32_t pos = start;
  for (int steps = 0; steps < 1000; ++steps) {
    const int32_t b = G2SFBY(pos++);
    if (b < 32) {
      if (stack.empty()) return true;
      pos = stack.back();
      stack.pop_back();
    } else if (b >= 128) {
      const int32_t address = (b % 16) * 256 + G2SFBY(pos++);
      if (address < 1 || stack.size() > 4) return false;
      stack.push_back(pos);
      pos = address;
    } else if (b / 32 == 3) {
      ++pos;
    }
  }
  return false;
}

bool FineEnds(int32_t font, int32_t start) {
  const int32_t offset = kFineFonts[font - 1].vertexOffset;
  std::vector<int32_t> stack;
  int32_t at = start;
  for (int steps = 0; steps < 1000; ++steps) {
    if (at < 1 || offset + at - 1 >= kFineVertexCount) return false;
    const int32_t word = kFineVertices[offset + at - 1];
    ++at;
    if (word / 4096 == 0) {
      if (stack.empty()) return true;
      at = stack.back();
      stack.pop_back();
    } else if (word / 4096 == 1) {
      if (stack.size() > 4) return false;
      stack.push_back(at);
      at = word % 4096;
    }
  }
  return false;
}

TEST_F(KernelTest, EveryGlyphSequenceOfEveryFontTerminates) {
  for (int32_t language = 1; language <= 11; ++language) {
    for (int32_t code = 0; code <= 255; ++code) {
      EXPECT_TRUE(Font0Ends(G2SFIX(code, language))) << "font 0 code " << code << " language " << language;
    }
  }
  for (int32_t g = 0; g < 1122; ++g) {
    int32_t font = 7;
    while (kFineFonts[font - 1].firstGlyph > g + 1) --font;
    const FineGlyph glyph = kFineGlyphs[g];
    if (glyph.start > 0) {
      EXPECT_TRUE(FineEnds(font, glyph.start)) << "glyph " << g + 1;
    }
    if (glyph.start < 0) {
      const int32_t set = kFineFonts[font - 1].nationalSet;
      ASSERT_GE(set, 1) << "glyph " << g + 1;
      for (int32_t language = 0; language <= 10; ++language) {
        EXPECT_TRUE(FineEnds(font, kFineNational[set - 1][language][-glyph.start - 1].start));
      }
    }
  }
  // Drawing every code of every font ends too, with the pen back on the
  // base line one advance further.
  Device();
  CSIZES(1, 2);
  for (int32_t font = 0; font <= 7; ++font) {
    CFONT(font);
    for (int32_t code = 32; code < 256; ++code) {
      LINE(10, 10, 0);
      const std::string one =
          code >= 128 ? std::string("*S") + static_cast<char>(code - 128) : std::string(1, static_cast<char>(code));
      if (code == '*') continue;
      CHARC(one);
      EXPECT_NEAR(Position()[1], 10, 1e-5) << font << " " << code;
    }
  }
}

}  // namespace
}  // namespace korvel::graphicstest
