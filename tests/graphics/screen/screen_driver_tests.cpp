// The screen driver drawing into its device windows: the open and its
// answers, lines, widths and styles, fills, colours, texts with the national
// character sets, window commands and their errors.
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/graphics/screen/screen_fixture.h"

namespace korvel::screentest {
namespace {

// Sends command words to the screen driver through the fixture's helpers and compares the outcome
// with window pixels, fields of ScreenState and answers to inquiries. OpenScreen opens device 72
// and begins the first picture. A test that draws again after End has to call Begin first.
// Positions are given in unit coordinates, which Px turns into pixels by the window's scale, and
// PixelUp counts rows from the bottom. PngPixel reads a written image instead, where rows run
// downwards, so its callers flip the row themselves. Checks that need the raster layer's chosen
// display, text list or host messages are compiled only outside Windows.
constexpr int32_t kRed = 0xFF0000, kBlack = 0x000000, kWhite = 0xFFFFFF;

TEST_F(ScreenTest, OpenAnswersTitlesWindowOneAndLoadsTheDefaultColours) {
  OpenScreen();
  EXPECT_EQ(Pending(), 0);
  EXPECT_EQ(GwTitle(1), "VRAX-F 01");
  std::array<int32_t, 27> items{};
  std::array<float, 6> reals{};
  DATDEV(items, 27, reals, 6);
  // Items 16 and 17 are the monochrome flag and the number of colours beyond the background: 0 and
  // 255 here, against 1 and 1 on the one-bit display of the next test.
  const std::array<int32_t, 27> expected{0, 1, 10, 0,   1, 0, 12, 4, 1, 1,    0, 1,  33, 16,
                                         1, 2, 0,  255, 2, 2, 0,  0, 1, 4095, 0, 30, 235};
  EXPECT_EQ(items, expected);
  const DrawWindow& w = ScreenState().windows[1];
  EXPECT_FLOAT_EQ(reals[0], static_cast<float>(w.width1) / w.scale);
  EXPECT_FLOAT_EQ(reals[1], static_cast<float>(w.height1) / w.scale);
  EXPECT_FLOAT_EQ(reals[2], 10000.0f);
  const DrawState& s = ScreenState();
  // Metres per unit: pixels per unit times millimetres per pixel, over 1000. On the fixture's
  // display of 1024 pixels and 340 mm, a scale of 459 gives about 0.152.
  EXPECT_NEAR(reals[3], w.scale * static_cast<float>(s.screenMm) / static_cast<float>(s.screenW1 + 1) / 1000.0f, 1e-6);
#ifndef _WIN32
  // Default window: 40 % to 120 % across and up to 60 % of the shorter side.
  EXPECT_EQ(w.width1, 921 - 307 - 1);
  EXPECT_EQ(w.height1, 460 - 1);
  // Indices 2 to 19 hold the default colours; 0 and 1 black and white.
  EXPECT_EQ(GwRasterColour(0), 0x000000u);
  EXPECT_EQ(GwRasterColour(1), 0xFFFFFFu);
  for (int i = 0; i < 18; ++i) {
    const uint32_t rgb = (static_cast<uint32_t>(kDrawDefaultColours[i][0]) << 16) |
                         (static_cast<uint32_t>(kDrawDefaultColours[i][1]) << 8) |
                         static_cast<uint32_t>(kDrawDefaultColours[i][2]);
    EXPECT_EQ(GwRasterColour(2 + i), rgb) << "index " << 2 + i;
  }
#endif
}

#ifndef _WIN32
TEST_F(ScreenTest, AMonochromeDisplayGetsNoDefaultColours) {
  // Replaces the display chosen in SetUp. It has to come before the open, whose answers and colour
  // table depend on the depth, here 1 bit instead of 24.
  GwRasterSetDisplay(640, 480, 200, 1);
  OpenScreen();
  std::array<int32_t, 19> items{};
  std::array<float, 1> reals{};
  DATDEV(items, 19, reals, 0);
  EXPECT_EQ(items[16], 1);  // monochrome
  EXPECT_EQ(items[17], 1);  // one colour beyond the background
  EXPECT_EQ(items[18], 0);
  // On a colour display index 2 is red, the first default colour, so black here shows that the
  // table was not loaded.
  EXPECT_EQ(GwRasterColour(2), 0x000000u);
}

TEST_F(ScreenTest, AFailedDisplayIsGivenUpWithSeverityThreeNotAFatalError) {
  // The last argument makes the display fail. The driver is then called directly instead of
  // through NITDEV, so that the test sees the driver's own answer and not the kernel's handling of
  // it.
  GwRasterSetDisplay(640, 480, 200, 24, true);
  // The open inquiry as the kernel sends it, straight to the driver.
  KernelState& k = Kernel();
  k.params.fill(0);
  k.params[3] = 72 * 256 + 2;
  k.inquiry = 16 * 256 + 64;
  int32_t code = kDriverInquiry;
  DRWSCR(code);
  k.inquiry = 256 + 67;
  DRWSCR(code);
  EXPECT_EQ(k.params[1], 233);
  // The last decimal digit of an error number is its severity: 233 gives 3.
  EXPECT_EQ(k.params[1] % 10, 3);
}
#endif

TEST_F(ScreenTest, TheSquaresEdgesHaveThePenColourAndItsInsideStaysBackground) {
  OpenScreen();
  Colour(2);
  Move(0.2f, 0.2f);
  Draw(0.6f, 0.2f);
  Draw(0.6f, 0.6f);
  Draw(0.2f, 0.6f);
  Draw(0.2f, 0.2f);
  End();
  // With a scale of 459 the corners fall on pixels 92 and 275, and mid is 183, well away from both
  // corners.
  const int32_t lo = Px(0.2f), hi = Px(0.6f), mid = (lo + hi) / 2;
  EXPECT_EQ(PixelUp(1, lo, mid), kRed);
  EXPECT_EQ(PixelUp(1, hi, mid), kRed);
  EXPECT_EQ(PixelUp(1, mid, lo), kRed);
  EXPECT_EQ(PixelUp(1, mid, hi), kRed);
  EXPECT_EQ(PixelUp(1, mid, mid), kBlack);
  EXPECT_EQ(PixelUp(1, lo - 2, mid), kBlack);
  // Nothing runs into the square from where the pen was before.
  for (int32_t d : {5, 20, 40}) {
    // These points lie on the diagonal through the lower left corner. A stray stroke from the
    // origin to the first corner would light the ones at lo - d.
    EXPECT_EQ(PixelUp(1, lo + d, lo + d), kBlack) << d;
    EXPECT_EQ(PixelUp(1, lo - d, lo - d), kBlack) << d;
  }
}

TEST_F(ScreenTest, TheDefaultColoursDrawFromIndexTwoOn) {
  OpenScreen();
  for (int32_t i = 0; i < 18; ++i) {
    // The rows are 0.045 apart, about 20 pixels at a scale of 459, so neighbouring lines cannot
    // touch. The last one, at 0.815, still lies inside the unit square.
    const float y = 0.05f + 0.045f * static_cast<float>(i);
    Colour(2 + i);
    Move(0.1f, y);
    Draw(0.5f, y);
  }
  End();
  for (int32_t i = 0; i < 18; ++i) {
    const int32_t rgb =
        (kDrawDefaultColours[i][0] << 16) | (kDrawDefaultColours[i][1] << 8) | kDrawDefaultColours[i][2];
    EXPECT_EQ(PixelUp(1, Px(0.3f), Px(0.05f + 0.045f * static_cast<float>(i))), rgb) << "index " << 2 + i;
  }
}

TEST_F(ScreenTest, AColourAboveTheTableDrawsInColourOne) {
  OpenScreen();
  Colour(300);
  Move(0.1f, 0.5f);
  Draw(0.9f, 0.5f);
  End();
  EXPECT_EQ(PixelUp(1, Px(0.5f), Px(0.5f)), kWhite);
  // The replacement is made in the driver's state and not just in the pixel: 300 is not kept as
  // the current colour.
  EXPECT_EQ(ScreenState().colour, 1);
}

// Thickness in rows of a horizontal line drawn with the width command.
int32_t Thickness(int32_t kind, int32_t value) {
  // The width has to be set before the line is drawn. The caller must have a picture open, and End
  // closes it, so a second measurement needs a new one.
  Value(kind, 2, value);
  Colour(3);
  Move(0.1f, 0.5f);
  Draw(0.9f, 0.5f);
  End();
  // Same rounding as Px, which is a protected member of the fixture and out of reach for this free
  // function.
  const int32_t x = static_cast<int32_t>(0.5f * ScreenState().scale + 0.5f);
  const int32_t y = static_cast<int32_t>(0.5f * ScreenState().scale + 0.5f);
  int32_t rows = 0;
  // Looks at 21 rows around the line and counts the green ones, so a width is measured correctly
  // only while the line stays within 10 rows on either side.
  for (int32_t dy = -10; dy <= 10; ++dy) rows += PixelUp(1, x, y + dy) == 0x00FF00 ? 1 : 0;
  return rows;
}

TEST_F(ScreenTest, WidthCodesGiveTheirPenWidths) {
  struct Case {
    int32_t kind, value, width, pixels;
  };
  // Class 12 in tenths capped at 6; class 8 by pen-weight code.
  const Case cases[] = {{12, 65, 6, 6}, {12, 15, 0, 1}, {12, 30, 3, 3}, {8, 243, 6, 6}, {8, 140, 0, 1}};
  for (const Case& c : cases) {
    // The reset also undoes what SetUp did, so the drivers and the display must be put back before
    // the next open. Without it the state of one case would reach the next.
    ResetAllState();
    GrInstallScreenDrivers();
#ifndef _WIN32
    GwRasterSetDisplay(1024, 768, 340, 24);
#endif
    OpenScreen();
    EXPECT_EQ(Thickness(c.kind, c.value), c.pixels) << c.kind << "/" << c.value;
    EXPECT_EQ(ScreenState().width, c.width) << c.kind << "/" << c.value;
    RLSDEV(kScreen);
  }
}

TEST_F(ScreenTest, LineStyleTwoDotsEveryVertexAndStyleElevenIsSolid) {
  OpenScreen();
  Colour(2);
  Value(8, 1, 2);
  Move(0.1f, 0.1f);
  Draw(0.3f, 0.1f);
  Draw(0.5f, 0.1f);
  End();
  // Every vertex has its dot, nothing between them.
  for (float v : {0.1f, 0.3f, 0.5f}) EXPECT_EQ(PixelUp(1, Px(v), Px(0.1f)), kRed) << v;
  // 0.2 is halfway between the vertices at 0.1 and 0.3, where a solid line would be lit.
  EXPECT_EQ(PixelUp(1, Px(0.2f), Px(0.1f)), kBlack);
  Begin();
  Value(8, 1, 11);
  // Style 11 is stored as 1, the solid style, rather than as the number sent.
  EXPECT_EQ(ScreenState().style, 1);
  // The colour must be chosen again, because a new picture starts in colour 1.
  Colour(2);
  Move(0.1f, 0.3f);
  Draw(0.5f, 0.3f);
  End();
  EXPECT_EQ(PixelUp(1, Px(0.2f), Px(0.3f)), kRed);
}

TEST_F(ScreenTest, AFilledPolygonIsFilledAndAMoveStartsANewPolyline) {
  OpenScreen();
  Colour(4);
  Value(8, 11, 1);
  Move(0.5f, 0.5f);
  Draw(0.9f, 0.5f);
  Draw(0.9f, 0.9f);
  Draw(0.5f, 0.9f);
  // Ends the polygon begun by the same command with value 1. Only three sides were drawn, and the
  // fill supplies the fourth from the last point back to the first.
  Value(8, 11, 0);
  End();
  EXPECT_EQ(PixelUp(1, Px(0.7f), Px(0.7f)), 0x0000FF);
  EXPECT_EQ(PixelUp(1, Px(0.4f), Px(0.7f)), kBlack);
  // Two strokes with a move between them are two polylines: nothing joins
  // the end of the first to the start of the second.
  Begin();
  Colour(2);
  Move(0.1f, 0.1f);
  Draw(0.1f, 0.3f);
  Move(0.3f, 0.1f);
  Draw(0.3f, 0.3f);
  End();
  // (0.2, 0.2) is the midpoint between (0.1, 0.3), where the first stroke ends, and (0.3, 0.1),
  // where the second starts, so a joining line would pass through it.
  EXPECT_EQ(PixelUp(1, Px(0.2f), Px(0.2f)), kBlack);
  EXPECT_EQ(PixelUp(1, Px(0.3f), Px(0.2f)), kRed);
}

TEST_F(ScreenTest, PixelRowsTakeTheirColoursAndEraseModeDrawsInTheBackground) {
  OpenScreen();
  // The arguments are a column and a row in window pixels, not unit coordinates, then one colour
  // index per pixel. The 6 in the command word counts all of them: two for the position and four
  // colours.
  Send(CommandWord(11, 6, 6), {50, 60, 2, 3, 4, 300});
  EXPECT_EQ(PixelUp(1, 50, 60), kRed);
  EXPECT_EQ(PixelUp(1, 51, 60), 0x00FF00);
  EXPECT_EQ(PixelUp(1, 52, 60), 0x0000FF);
  EXPECT_EQ(PixelUp(1, 53, 60), kWhite);  // above the table: colour 1
  // In erase mode the row becomes background, and so do lines.
  Value(13, 3, 1);
  // Four arguments leave two colours, so only columns 50 and 51 are erased and column 52 keeps its
  // blue.
  Send(CommandWord(11, 6, 4), {50, 60, 2, 3});
  EXPECT_EQ(PixelUp(1, 50, 60), kBlack);
  EXPECT_EQ(PixelUp(1, 51, 60), kBlack);
  EXPECT_EQ(PixelUp(1, 52, 60), 0x0000FF);
  Value(13, 3, 0);
}

TEST_F(ScreenTest, MarkersAreDrawnAtTheCurrentPointInTheirSize) {
  OpenScreen();
  Colour(2);
  // 4 mm markers: the square (type 5) has its corners 2 half-sizes out.
  const float unitMm = DrawUnitMm(ScreenState());
  Send(CommandWord(4, 6, 1), {R(4.0f / unitMm)});
  const int32_t h = ScreenState().markerHalf;
  // The size is cut to whole pixels before it is halved. At 340 mm over 1024 pixels, 4 mm is 12.05
  // pixels, so 12 and a half-size of 6, which puts the square's sides 12 pixels from its centre.
  EXPECT_EQ(h, static_cast<int32_t>(4.0f / unitMm * ScreenState().scale) / 2);
  Move(0.5f, 0.5f);
  // Draws the marker at once at the current point, so the colour, size and position must already
  // be set.
  Value(8, 0, 5);
  End();
  const int32_t c = Px(0.5f);
  EXPECT_EQ(PixelUp(1, c - 2 * h, c), kRed);
  EXPECT_EQ(PixelUp(1, c + 2 * h, c), kRed);
  EXPECT_EQ(PixelUp(1, c, c + 2 * h), kRed);
  EXPECT_EQ(PixelUp(1, c, c), kBlack);
  // Types above 8 draw the asterisk: its centre is lit.
  Begin();
  Move(0.2f, 0.2f);
  Value(8, 0, 40);
  End();
  // White although colour 2 was chosen earlier: the new picture went back to colour 1.
  EXPECT_EQ(PixelUp(1, Px(0.2f), Px(0.2f)), kWhite);
}

TEST_F(ScreenTest, AViewportTakesEffectAtTheNextPictureAndAWindowAtOnce) {
  OpenScreen();
  // Closes the picture begun by OpenScreen, so that the viewport is sent between two pictures and
  // the following Begin puts it into effect.
  End();
  // Viewport: the lower left quarter of the unit square.
  Send(CommandWord(4, 8, 6), {R(0.5f), R(0.25f), R(0.5f), R(0.25f), R(1), R(0.5f)});
  Begin();
  Colour(2);
  Move(0.0f, 0.5f);
  Draw(1.0f, 0.5f);
  End();
  const float S = ScreenState().scale;
  const auto at = [&](float v) { return static_cast<int32_t>(v * S + 0.5f); };
  // The viewport halves both directions: y 0.5 lands at 0.25, and x from 0 to 1 covers 0 to 0.5.
  // The line therefore reaches 0.25 but not 0.75.
  EXPECT_EQ(PixelUp(1, at(0.25f), at(0.25f)), kRed);
  EXPECT_EQ(PixelUp(1, at(0.75f), at(0.25f)), kBlack);
  // Window: x from 0 to 2 across the same viewport, at once.
  Send(CommandWord(4, 10, 6), {R(2.0f), R(1.0f), R(1.0f), R(0.5f), R(1), R(0.5f)});
  Begin();
  Colour(3);
  Move(0.0f, 0.2f);
  Draw(1.0f, 0.2f);
  End();
  // Two units of x now share the viewport's width of 0.5, so the line from 0 to 1 ends at 0.25,
  // between the two columns checked. In y the factor stays one half, and 0.2 lands at 0.1.
  EXPECT_EQ(PixelUp(1, at(0.2f), at(0.1f)), 0x00FF00);
  EXPECT_EQ(PixelUp(1, at(0.3f), at(0.1f)), kBlack);
}

TEST_F(ScreenTest, AnArcDrawsNothingAndMovesToItsEnd) {
  OpenScreen();
  Move(0.2f, 0.2f);
  Send(CommandWord(5, 5, 0), {R(0.6f), R(0.2f), R(0)});
  Send(CommandWord(5, 9, 0), {R(0.4f), R(0.2f), R(0)});
  Value(8, 8, 0);
  EXPECT_EQ(ScreenState().curX, ScreenState().secX);
  EXPECT_EQ(ScreenState().penState, 2);
  End();
  // (0.4, 0.2) lies on the straight way from the start to (0.6, 0.2), so not even a chord was
  // drawn in place of the arc.
  EXPECT_EQ(PixelUp(1, Px(0.4f), Px(0.2f)), kBlack);
}

#ifndef _WIN32
TEST_F(ScreenTest, NationalSetsReplaceTheTwelveCharacters) {
  struct Case {
    int32_t set;
    std::string in, out;
  };
  // The expected texts are single-byte codes. The first one is split into two literals because a
  // hex escape takes in every hex digit that follows, and the A after C4 would be read as part of
  // the number.
  const Case cases[] = {
      {4, "[A]",
       "\xC4"
       "A\xDC"},
      {0, "[A]", "[A]"},
      {1, "{~}", "{~}"},
      {11, "@^`~", "\xC9\xDC\xE9\xFC"},
      {2, "#{|}", "#\xE6\xF8\xE5"},
  };
  OpenScreen();
  for (const Case& c : cases) {
    Value(8, 12, c.set);
    // Gives each text its own start. Without the move it would continue behind the text of the
    // previous case.
    Move(0.1f, 0.5f);
    Text(c.in, 0.5f, 0.5f, 0.1f, 0.6f);
    ASSERT_FALSE(GwRasterTexts().empty());
    EXPECT_EQ(GwRasterTexts().back().text, c.out) << "set " << c.set;
  }
}

TEST_F(ScreenTest, ATextWithoutAMoveContinuesWhereThePreviousEnded) {
  OpenScreen();
  Move(0.1f, 0.5f);
  Text("AB", 0.3f, 0.5f, 0.1f, 0.6f);
  Text("CD", 0.5f, 0.5f, 0.3f, 0.6f);
  const auto& texts = GwRasterTexts();
  ASSERT_EQ(texts.size(), 2u);
  // The start comes from the measured pixel width of the first text, not from the end point 0.3
  // that was sent with it.
  EXPECT_EQ(texts[1].x, texts[0].x + texts[0].width);
  EXPECT_EQ(texts[1].y, texts[0].y);
  // Centred text does not continue: the next one starts from the current point.
  Send(CommandWord(4, 4, 2), {R(0.5f), R(0)});
  Move(0.1f, 0.3f);
  Text("EF", 0.3f, 0.3f, 0.1f, 0.4f);
  Text("GH", 0.3f, 0.3f, 0.1f, 0.4f);
  EXPECT_EQ(ScreenState().penState, 2);
  EXPECT_EQ(texts.back().escapement, 0);
}

TEST_F(ScreenTest, TextsAreDrawnAsGlyphsAndTheirExtentIsMeasured) {
  OpenScreen();
  Colour(7);
  Move(0.1f, 0.5f);
  Text("HI", 0.5f, 0.5f, 0.1f, 0.6f);
  End();
  int32_t lit = 0;
  const int32_t x0 = Px(0.1f), y0 = Px(0.5f);
  // The box starts at the text's lower left point. The up point lies 0.1 above it, about 46 rows
  // at a scale of 459, so 50 rows take in the capitals. More than 20 lit pixels rule out a mere
  // dot or stray mark without fixing the font's shape.
  for (int32_t x = x0; x < x0 + 60; ++x)
    for (int32_t y = y0; y < y0 + 50; ++y) lit += PixelUp(1, x, y) == 0xFFFF00 ? 1 : 0;
  EXPECT_GT(lit, 20);
  // Inquiry 74 answers the width in device-window units.
  KernelState& k = Kernel();
  // The inquiry takes one character per word, whereas Text packs two into each word.
  k.words[1] = 'H';
  k.words[2] = 'I';
  k.params[1] = -2;
  // Direction and up are passed as differences, not points. The text above ran from (0.1, 0.5) to
  // (0.5, 0.5) with its up point at (0.1, 0.6), which gives (0.4, 0) and (0, 0.1). The answer
  // overwrites this first value.
  k.params[2] = R(0.4f);
  k.params[3] = R(0);
  k.params[4] = R(0);
  k.params[5] = R(0.1f);
  G1INQ(5, 74);
  EXPECT_NEAR(GetReal(k.params[2]), static_cast<float>(GwRasterTexts().back().width) / ScreenState().scale, 1e-5);
}
#endif

TEST_F(ScreenTest, WindowCommandsRefuseWhatTheyCannotDo) {
  OpenScreen();
  struct Case {
    int32_t sub, id;
    std::vector<int32_t> args;
    int32_t error;
  };
  const Case cases[] = {
      {1, 1, {}, 1021},      // window 1 cannot be released
      {0, 3, {2, 5}, 1071},  // child of a missing window
      {0, 1, {1, 0}, 1011},  // exists already
      {3, 31, {}, 1051},     // no such identifier
      {2, 9, {}, 1001},      // does not exist
      {9, 1, {2, 0}, 1041},  // a top-level window is not reparented
  };
  for (const Case& c : cases) {
    // Does by hand what WindowCmd does, because the arguments sit in a vector and WindowCmd takes
    // an initializer list. The word count includes the command word itself.
    KernelState& k = Kernel();
    k.words[0] = CommandWord(2, c.sub, c.id);
    for (std::size_t i = 0; i < c.args.size(); ++i) k.words[i + 1] = c.args[i];
    k.wordCount = static_cast<int32_t>(c.args.size()) + 1;
    G1EXEC();
    EXPECT_EQ(Pending(), c.error) << c.sub << " on " << c.id;
  }
  // Moving an adopted window (kind 4) is refused.
  WindowCmd(0, 4, {4, 77});
  // The adoption itself succeeds, and the refusal of the last case above does not linger as a
  // pending error.
  EXPECT_EQ(Pending(), 0);
  WindowCmd(7, 4, {R(10), R(10), R(1), R(1)});
  EXPECT_EQ(Pending(), 1061);
}

TEST_F(ScreenTest, ReleasingAWindowReleasesItsChildren) {
  OpenScreen();
  // Builds a chain: window 2 is top-level, 3 is a child of 2, and 7 is a child of 3. Releasing 2
  // must therefore reach the grandchild as well as the direct child.
  WindowCmd(0, 2, {1, 0});
  WindowCmd(0, 3, {2, 2});
  WindowCmd(0, 7, {2, 3});
  EXPECT_EQ(Pending(), 0);
  EXPECT_EQ(ScreenState().windows[7].kind, 2);
  EXPECT_EQ(GwTitle(7), "VRAX-F 07");
  EXPECT_EQ(GwTitle(3), "VRAX-F 03");
  WindowCmd(1, 2);
  EXPECT_EQ(Pending(), 0);
  for (int id : {2, 3, 7}) {
    EXPECT_EQ(ScreenState().windows[static_cast<std::size_t>(id)].kind, 0) << id;
    EXPECT_EQ(GwGetHwnd(id), 0) << id;
  }
  // The current window falls back to window 1, which is outside the chain and stays open.
  EXPECT_EQ(ScreenState().current, 1);
  EXPECT_NE(GwGetHwnd(1), 0);
}

#ifndef _WIN32
TEST_F(ScreenTest, HostHandlesKeepTheirFullWidth) {
  const intptr_t window = static_cast<intptr_t>(0x00012345);
  // Needs 33 bits (0x140001000), so the 32-bit option below can carry only 0x40001000. The full
  // value can come back only from GrSetScreenHandles.
  const intptr_t instance = static_cast<intptr_t>((int64_t{0x1} << 32) + 0x40001000);
  GrSetScreenHandles(window, instance);
  const int32_t options[2] = {static_cast<int32_t>(window), static_cast<int32_t>(instance & 0xFFFFFFFF)};
  // Options 14 and 15 carry the host window and the instance. They are set before the open, which
  // is when the driver takes them up.
  DEVOPT(std::span<const int32_t>(options, 1), -14, {}, 0, {}, 0);
  DEVOPT(std::span<const int32_t>(options + 1, 1), -15, {}, 0, {}, 0);
  OpenScreen();
  EXPECT_EQ(GwRasterHost(), window);
  EXPECT_EQ(GwRasterInstance(), instance);
  // Each device window's handle went to the host window (message 1024).
  EXPECT_EQ(GwRasterHostMessages().size(), 1u);
}

TEST_F(ScreenTest, TheScreenIsAvailableAndThePrinterIsNotLoaded) {
  int32_t status = 0;
  INQDRV(72, status);
  EXPECT_EQ(status, 1);
  // Device 6 is the printer. The fixture installs only the screen drivers, so the answer is -1,
  // not loaded, against 1 for the screen.
  INQDRV(6, status);
  EXPECT_EQ(status, -1);
}

TEST_F(ScreenTest, AClearFillsWithTheBackgroundOnceUntilTheNextPicture) {
  OpenScreen();
  Colour(2);
  Move(0.1f, 0.1f);
  Draw(0.5f, 0.1f);
  End();
  Value(8, 4, 0);
  EXPECT_EQ(PixelUp(1, Px(0.3f), Px(0.1f)), kBlack);
  // The clear leaves this flag set to say that the window is already blank, and Begin takes it
  // back.
  EXPECT_TRUE(ScreenState().windows[1].refresh);
  Begin();
  EXPECT_FALSE(ScreenState().windows[1].refresh);
}

#endif

// Kept between calls so that the blocks are unpacked once per image. Each row still has its
// leading filter byte, and PngPixel empties the string when the path changes.
std::string decoded;  // the pixel rows of the PNG read last

// Reads back a PNG of our own writer (stored deflate blocks): the pixel at
// column X, row Y (rows downwards) as 0xRRGGBB, -1 when it cannot.
int32_t PngPixel(const std::string& path, int32_t x, int32_t y, int32_t& width, int32_t& height) {
  // The file is read again only when the path changes or the last read gave nothing. An image must
  // therefore be complete before its first pixel is asked for, and rewriting it under the same
  // path would go unnoticed.
  static std::string cachedPath, png;
  if (cachedPath != path || png.empty()) {
    std::ifstream in(path, std::ios::binary);
    png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    cachedPath = path;
    decoded.clear();
  }
  // PNG numbers have their high byte first. The cast to unsigned char keeps bytes from 0x80 up
  // from being sign-extended over the others.
  auto u32 = [&](std::size_t at) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(png[at])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(png[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(png[at + 2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(png[at + 3]));
  };
  // 45 bytes are the signature (8), the header chunk (25) and the end chunk (12), so the size
  // fields read next are surely there. On this return width and height stay as they were.
  if (png.size() < 45 || png.compare(1, 3, "PNG") != 0) return -1;
  width = static_cast<int32_t>(u32(16));
  height = static_cast<int32_t>(u32(20));
  const std::size_t idat = png.find("IDAT");
  if (idat == std::string::npos) return -1;
  const std::size_t length = u32(idat - 4);
  std::string& raw = decoded;
  if (raw.empty()) {
    // Skips the chunk type (4 bytes) and the zlib header (2). The end leaves out the 4-byte
    // checksum behind the compressed data.
    std::size_t at = idat + 4 + 2;
    const std::size_t stop = idat + 4 + length - 4;
    while (at + 5 <= stop) {
      // A stored block has one header byte, its length with the low byte first, the length's
      // complement, then the plain data. Bytes 0x34 0x12 give 0x1234, and the data begins at
      // offset 5.
      const std::size_t n = static_cast<unsigned char>(png[at + 1]) |
                            (static_cast<std::size_t>(static_cast<unsigned char>(png[at + 2])) << 8);
      raw.append(png, at + 5, n);
      at += 5 + n;
    }
  }
  // A row is one filter byte and three bytes per pixel. For width 614 that is 1843 bytes, so
  // column 92 of row 309 starts at 309 * 1843 + 1 + 276 = 569764. The filter byte is skipped and
  // not applied, so the rows must be stored unfiltered.
  const std::size_t row = 3 * static_cast<std::size_t>(width) + 1;
  const std::size_t p = static_cast<std::size_t>(y) * row + 1 + 3 * static_cast<std::size_t>(x);
  if (p + 2 >= raw.size()) return -1;
  return (static_cast<unsigned char>(raw[p]) << 16) | (static_cast<unsigned char>(raw[p + 1]) << 8) |
         static_cast<unsigned char>(raw[p + 2]);
}

TEST_F(ScreenTest, AScreenshotOfTheWindowShowsTheSquareThePolygonAndTheTexts) {
  OpenScreen();
  Colour(2);
  Move(0.2f, 0.2f);
  Draw(0.6f, 0.2f);
  Draw(0.6f, 0.6f);
  Draw(0.2f, 0.6f);
  Draw(0.2f, 0.2f);
  Colour(4);
  Value(8, 11, 1);
  Move(0.7f, 0.2f);
  Draw(0.95f, 0.3f);
  Draw(0.9f, 0.6f);
  Draw(0.75f, 0.7f);
  Value(8, 11, 0);
  Colour(7);
  Value(8, 12, 4);
  Move(0.05f, 0.8f);
  Text("Set 4: [x] ", 0.45f, 0.8f, 0.05f, 0.85f);
  // Sent without a Move, so it must follow directly on the first text, whose brackets set 4
  // replaces.
  Text("continued", 0.75f, 0.8f, 0.45f, 0.85f);
  End();
  const std::filesystem::path folder = std::filesystem::path(KORVEL_TEST_BUILD) / "screen";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "screen.png").string();
  // Stops the test if the capture fails, since a picture left in the folder by an earlier run
  // could otherwise be read in its place.
  ASSERT_TRUE(GwCapture(1, path));
  const DrawWindow& w = ScreenState().windows[1];
  int32_t width = 0, height = 0;
  const int32_t lo = Px(0.2f), hi = Px(0.6f), mid = (lo + hi) / 2;
  // The file counts rows from the top, so a height y above the bottom is row height1 - y.
  EXPECT_EQ(PngPixel(path, lo, w.height1 - mid, width, height), kRed);
  EXPECT_EQ(PngPixel(path, mid, w.height1 - hi, width, height), kRed);
  EXPECT_EQ(PngPixel(path, mid, w.height1 - mid, width, height), kBlack);
  EXPECT_EQ(PngPixel(path, lo + 20, w.height1 - (lo + 20), width, height), kBlack);
  EXPECT_EQ(PngPixel(path, Px(0.8f), w.height1 - Px(0.45f), width, height), 0x0000FF);
  EXPECT_EQ(width, w.width1 + 1);
  EXPECT_EQ(height, w.height1 + 1);
  // The square's outline is all the red there is: no stray line joins it.
  int32_t red = 0;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) red += PngPixel(path, x, y, width, height) == kRed ? 1 : 0;
  // Four sides of hi - lo pixels make the outline, 732 for corners at 92 and 275. The bounds 728
  // and 736 leave one pixel per side for how the corners are counted.
  EXPECT_LE(red, 4 * (hi - lo + 1));
  EXPECT_GE(red, 4 * (hi - lo - 1));
}

#ifndef _WIN32
TEST(ScreenProbe, ThePublicRoutinesDrawAPictureThatIsWrittenAsAPng) {
  const std::filesystem::path folder = std::filesystem::path(KORVEL_TEST_BUILD) / "screen";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "probe.png").string();
  // Both paths are quoted so that a folder name with spaces stays one argument.
  const std::string command = std::string("\"") + KORVEL_SCREEN_PROBE + "\" \"" + path + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0);
  int32_t width = 0, height = 0;
  // The square's left edge in the default window (S = 459).
  EXPECT_EQ(PngPixel(path, 92, 459 - 150, width, height), kRed);
  EXPECT_EQ(width, 614);
  EXPECT_EQ(height, 460);
}
#endif

}  // namespace
}  // namespace korvel::screentest
