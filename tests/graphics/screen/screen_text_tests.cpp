// Stroke texts on the screen at the small sizes of the display's legends:
// a stroke that stands apart from the rest of its glyph (the dot of an "i"
// or a "j", the lower dot of a colon) keeps a background row between them,
// whatever fraction of a pixel the baseline falls on, and the texts keep
// their place and height.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/kernel/attributes.h"
#include "graphics/kernel/picture.h"
#include "graphics/kernel/text.h"
#include "graphics/kernel/transform.h"
#include "tests/graphics/screen/screen_fixture.h"

namespace korvel::screentest {
namespace {

// The runs of lit rows (counted upwards) in columns X0 to X1 and rows Y0 to
// Y1 of window 1, as "3-7 9-10".
std::string LitRuns(int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
  std::string runs;
  int32_t from = -1;
  for (int32_t y = y0; y <= y1 + 1; ++y) {
    bool lit = false;
    for (int32_t x = x0; x <= x1 && y <= y1; ++x) lit = lit || PixelUp(1, x, y) != 0;
    if (lit && from < 0) from = y;
    if (!lit && from >= 0) {
      runs += (runs.empty() ? "" : " ") + std::to_string(from) + "-" + std::to_string(y - 1);
      from = -1;
    }
  }
  return runs;
}

TEST_F(ScreenTest, TheDotsOfSmallStrokeTextsStayApartFromTheirStems) {
  NITDEV(kScreen);
  BGNPIC(1);
  COTIND(7);
  SOFCHA(1);
  const float scale = ScreenState().scale;
  // Glyph heights of 7 to 11 pixels (the legend's is 8), each on baselines
  // a quarter of a pixel apart.
  struct Line {
    float height, shift;
  };
  std::vector<Line> lines;
  for (float height : {11.0f, 12.0f, 13.0f, 14.0f, 15.0f, 16.0f})
    for (float shift : {0.0f, 0.25f, 0.5f, 0.75f}) lines.push_back({height, shift});
  const std::string text = "i j : ! L";
  const std::string glyphText = "ij:!L";
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const float h = lines[n].height / scale;
    CSIZES(h * 0.7f, h);
    LINE(0.05f + 0.3f * static_cast<float>(n % 3), (20.0f + 25.0f * static_cast<float>(n / 3) + lines[n].shift) / scale,
         0);
    CHARC(text);
  }
  ENDPIC();
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const int32_t x = Px(0.05f + 0.3f * static_cast<float>(n % 3));
    const int32_t y = 20 + 25 * static_cast<int32_t>(n / 3);
    SCOPED_TRACE("height " + std::to_string(lines[n].height) + " shift " + std::to_string(lines[n].shift));
    // The glyphs: the groups of lit columns, left to right.
    std::vector<std::array<int32_t, 2>> glyphs;
    for (int32_t column = x - 2; column < x + 125; ++column) {
      if (LitRuns(column, column, y - 6, y + 16).empty()) continue;
      if (!glyphs.empty() && glyphs.back()[1] == column - 1) {
        glyphs.back()[1] = column;
      } else {
        glyphs.push_back({column, column});
      }
    }
    std::string columns;
    for (const auto& g : glyphs) columns += " " + std::to_string(g[0] - x) + "-" + std::to_string(g[1] - x);
    ASSERT_EQ(glyphs.size(), glyphText.size()) << "columns" << columns;
    for (std::size_t c = 0; c < glyphText.size(); ++c) {
      const std::string runs = LitRuns(glyphs[c][0], glyphs[c][1], y - 6, y + 16);
      SCOPED_TRACE(std::string("glyph ") + glyphText[c] + ": rows " + runs);
      if (glyphText[c] == 'L') {
        // One piece standing on the baseline.
        EXPECT_EQ(runs.find(' '), std::string::npos);
        EXPECT_NEAR(std::stoi(runs), y, 1);
      } else {
        // Two pieces: the stem (or the lower dot) and the dot above it.
        const std::size_t gap = runs.find(' ');
        EXPECT_NE(gap, std::string::npos);
        EXPECT_EQ(runs.find(' ', gap + 1), std::string::npos);
      }
    }
  }
}

// The colon of a legend line reads the same after a letter as after a
// blank ("Parameter:" beside "Limit    :" on one baseline): the same two
// dots with the same gap, wherever the baseline falls within a pixel.
TEST_F(ScreenTest, AColonAfterALetterIsDrawnLikeAColonAfterABlank) {
  NITDEV(kScreen);
  BGNPIC(1);
  COTIND(7);
  SOFCHA(1);
  const float scale = ScreenState().scale;
  const std::vector<std::string> texts = {"Parameter:", "Limit    :", "Model    :"};
  struct Line {
    float height, shift;
  };
  std::vector<Line> lines;
  for (float height : {11.0f, 12.0f, 13.0f, 14.0f})
    for (float shift : {0.0f, 0.25f, 0.5f, 0.75f}) lines.push_back({height, shift});
  for (std::size_t n = 0; n < lines.size(); ++n)
    for (std::size_t t = 0; t < texts.size(); ++t) {
      const float h = lines[n].height / scale;
      CSIZES(h * 0.7f, h);
      LINE(0.05f + 0.3f * static_cast<float>(t), (20.0f + 25.0f * static_cast<float>(n) + lines[n].shift) / scale, 0);
      CHARC(texts[t]);
    }
  ENDPIC();
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const int32_t y = 20 + 25 * static_cast<int32_t>(n);
    SCOPED_TRACE("height " + std::to_string(lines[n].height) + " shift " + std::to_string(lines[n].shift));
    std::vector<std::string> colons;
    for (std::size_t t = 0; t < texts.size(); ++t) {
      const int32_t x = Px(0.05f + 0.3f * static_cast<float>(t));
      // The colon: the last group of lit columns of the text.
      int32_t last = -1, first = -1;
      for (int32_t column = x + 120; column >= x; --column) {
        const bool lit = !LitRuns(column, column, y - 6, y + 16).empty();
        if (lit && last < 0) last = column;
        if (!lit && last >= 0) {
          first = column + 1;
          break;
        }
      }
      ASSERT_GE(first, 0) << texts[t];
      colons.push_back(LitRuns(first, last, y - 6, y + 16));
      EXPECT_NE(colons.back().find(' '), std::string::npos) << texts[t] << ": two dots, rows " << colons.back();
    }
    for (std::size_t t = 1; t < texts.size(); ++t) EXPECT_EQ(colons[0], colons[t]) << texts[0] << " and " << texts[t];
  }
}

}  // namespace
}  // namespace korvel::screentest
