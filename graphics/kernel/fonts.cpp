// The stroke fonts: font 0 with one-nibble coordinates in stroke bytes, and
// fonts 1 to 7 on a 21-unit grid in vertex words, both decoded with a stack
// of sub-sequence returns and drawn through the line output.
#include <array>
#include <cstdint>

#include "graphics/kernel/fontdata.h"
#include "graphics/kernel/kernel.h"
#include "graphics/kernel/text.h"

namespace korvel {
namespace {

// Sequences nest at most this deep (an accent on its base letter is one
// level); a longer walk than kMaxSteps ends the glyph, so that damaged data
// cannot loop.
constexpr int kMaxDepth = 8;
constexpr int kMaxSteps = 4096;

// The low nibble is a signed coordinate: 0 to 10 stand as they are, 11 to 15 mean -1 to -5 (13
// gives 10 - 13 = -3).
int32_t Nibble(int32_t v) { return v > 10 ? 10 - v : v; }

// A grid point of the character, sheared and rotated, relative to its
// origin.
std::array<float, 2> Place(float x, float y) {
  const KernelState& k = Kernel();
  // The shear comes before the rotation, so that the slant follows the character's own baseline at
  // any angle; points with y = 0 do not move.
  const float X = x + k.slant * y;
  return {k.charCos * X - k.charSin * y, k.charSin * X + k.charCos * y};
}

// Glyph of CODE in font F (1 to 7): its number (1-based) in the glyph table.
int32_t GlyphNumber(int32_t code, int32_t f) {
  const FineFontInfo& info = kFineFonts[f - 1];
  // A code outside the font's range keeps n = 1 and so takes the font's first glyph.
  int32_t n = 1;
  if (code >= 32 && code <= info.highestCode) {
    if (f == 6) {
      n = code < 176 ? code - 31 : code - 79;
    } else {
      // Codes from 160 follow directly on 127: 127 gives glyph 96 and 160 gives 97. Codes 128 to
      // 159 fall on the glyphs of 96 to 127 (128 gives 65).
      n = code < 128 ? code - 31 : code - 63;
    }
  }
  return n + info.firstGlyph - 1;
}

// Start and width of the glyph of CODE in font F, national positions
// resolved.
FineGlyph GlyphOf(int32_t code, int32_t f) {
  FineGlyph g = kFineGlyphs[GlyphNumber(code, f) - 1];
  const int32_t set = kFineFonts[f - 1].nationalSet;
  const int32_t language = Kernel().language;
  auto national = [&](int32_t position) -> FineGlyph {
    if (set < 1 || set > 4 || language < 0 || language > 10) return kFineGlyphs[kFineFonts[f - 1].firstGlyph - 1];
    // Positions -1 to -12 become indexes 0 to 11.
    return kFineNational[set - 1][language][-position - 1];
  };
  if (g.start < 0) {
    const FineGlyph n = national(g.start);
    g.start = n.start;
    if (g.width < 0) g.width = n.width;
  }
  // A glyph can have a start of its own and only a national width, so the width is resolved
  // separately from the start.
  if (g.width < 0) g.width = national(g.width).width;
  return g;
}

}  // namespace

// Byte k of the font 0 strokes, counted from 1: bytes 1 and 2 are the low and high half of value
// 0, byte 3 the low half of value 1.
int32_t G2SFBY(int32_t k) {
  if (k < 1 || (k + 1) / 2 > kFont0Values) return 0;  // outside the data: an end byte
  const uint16_t v = kFont0Strokes[(k + 1) / 2 - 1];
  return (k % 2 == 1) ? (v & 255) : (v >> 8);
}

int32_t G2SFIX(int32_t code, int32_t language) {
  const int32_t c = code < 32 || code > 255 ? 32 : code;
  const int32_t entry = kFont0Start[c - 32];
  if (entry >= 0) return entry;
  // A language outside 1 to 11 takes row 2; font 0 has no row for language 0, unlike the national
  // table of fonts 1 to 7.
  const int32_t row = language >= 1 && language <= 11 ? language : 2;
  return kFont0National[row - 1][-entry - 1];
}

// Draws one font 0 character by relative moves and returns the last point reached, relative to the
// character's origin; the pen is left there, not at the next character.
std::array<float, 2> G1SCHD(int32_t code) {
  const KernelState& k = Kernel();
  const float xunit = k.boxWidth * k.charWidth / 4.0f, yunit = k.boxHeight * k.charHeight / 6.0f;
  int32_t pos = G2SFIX(code, k.language);
  std::array<int32_t, kMaxDepth> stack{};
  int32_t depth = 0, x = 0, y = 0;
  std::array<float, 2> at{0.0f, 0.0f};
  for (int step = 0; step < kMaxSteps; ++step) {
    const int32_t b = G2SFBY(pos++);
    if (b < 32) {
      if (depth == 0) break;
      pos = stack[static_cast<std::size_t>(--depth)];
      continue;
    }
    if (b >= 128) {
      // A call takes two bytes and holds a 12-bit address: 131 followed by 16 gives 3 * 256 + 16 =
      // 784. The return position is pushed after both bytes are read, so the walk resumes behind
      // the address.
      const int32_t address = (b % 16) * 256 + G2SFBY(pos++);
      if (depth == kMaxDepth) break;
      stack[static_cast<std::size_t>(depth++)] = pos;
      pos = address;
      continue;
    }
    // Here b is 32 to 127, so op is 1 to 3: x alone, y alone, or y with x in the next byte. Byte
    // 83 gives op 2, v = 3 and pen down. A coordinate not given keeps its last value.
    const int32_t op = b / 32, v = Nibble(b % 16);
    const bool pen = (b & 16) != 0;
    if (op == 1) {
      x = v;
    } else if (op == 2) {
      y = v;
    } else {
      y = v;
      x = Nibble(G2SFBY(pos++) % 16);
    }
    const std::array<float, 2> next = Place(static_cast<float>(x) * xunit, static_cast<float>(y) * yunit);
    G1RLIN(next[0] - at[0], next[1] - at[1], pen);
    at = next;
  }
  return at;
}

// Decodes one glyph into points relative to its origin. With measure set only count (0) and
// advance are written, and the spans are not touched.
void G1FGLY(int32_t code, bool measure, std::span<float> x, std::span<float> y, std::span<bool> pen, int32_t& count,
            float& advance) {
  const KernelState& k = Kernel();
  count = 0;
  const int32_t f = k.strokeFont >= 1 && k.strokeFont <= 7 ? k.strokeFont : 1;
  const FineGlyph g = GlyphOf(code, f);
  const float width = static_cast<float>(g.width);
  float x0 = -10.0f;
  if (k.proportional == 1) {
    advance = k.charWidth * width / 21.0f;
  } else {
    advance = k.charWidth;
    // Fixed pitch centres the glyph in the 21-unit cell: width 11 gives (21 - 11) / 2 - 10 = -5 as
    // the left shift.
    x0 = static_cast<float>((21 - g.width) / 2 - 10);
  }
  if (measure) return;
  const float xunit = k.boxWidth * k.charWidth / 21.0f / 0.7f, yunit = k.charHeight * k.boxHeight / 21.0f;
  const int32_t offset = kFineFonts[f - 1].vertexOffset;
  std::array<int32_t, kMaxDepth> stack{};
  int32_t depth = 0, at = g.start;
  for (int step = 0; step < kMaxSteps; ++step) {
    const int32_t index = offset + at - 1;
    if (at < 1 || index >= kFineVertexCount) break;
    const int32_t word = kFineVertices[index];
    ++at;
    // The top four bits select the step: 0 returns, 1 calls the 12-bit address within this font, 2
    // draws and higher values move. Word 8843 is op 2, x = 10, y = 11 - 11 = 0.
    const int32_t op = word / 4096;
    if (op == 0) {
      if (depth == 0) break;
      at = stack[static_cast<std::size_t>(--depth)];
      continue;
    }
    if (op == 1) {
      if (depth == kMaxDepth) break;
      stack[static_cast<std::size_t>(depth++)] = at;
      at = word % 4096;
      continue;
    }
    // A glyph with more points than the arrays hold is cut off here, without a report.
    if (static_cast<std::size_t>(count) >= x.size()) break;
    const float gx = static_cast<float>((word / 64) % 64) + x0;
    const float gy = static_cast<float>(word % 64 - 11);
    const std::array<float, 2> p = Place(gx * xunit, gy * yunit);
    x[static_cast<std::size_t>(count)] = p[0];
    y[static_cast<std::size_t>(count)] = p[1];
    pen[static_cast<std::size_t>(count)] = op == 2;
    ++count;
  }
}

void G1FCHR(const int32_t* codes, int32_t count) {
  constexpr std::size_t kPoints = 512;
  std::array<float, kPoints> xs{}, ys{};
  std::array<bool, kPoints> pens{};
  for (int32_t i = 0; i < count; ++i) {
    int32_t n = 0;
    float advance = 0.0f;
    G1FGLY(codes[i], false, xs, ys, pens, n, advance);
    float ax = 0.0f, ay = 0.0f;
    for (int32_t j = 0; j < n; ++j) {
      const std::size_t p = static_cast<std::size_t>(j);
      G1RLIN(xs[p] - ax, ys[p] - ay, pens[p]);
      ax = xs[p];
      ay = ys[p];
    }
    const KernelState& k = Kernel();
    // The pen goes from the glyph's last point to the next origin, along the rotated baseline.
    // Without this move the next glyph, drawn relative to the pen, would start at the wrong place.
    G1RLIN(advance * k.charCos - ax, advance * k.charSin - ay, false);
  }
}

float G1TWID(const int32_t* codes, int32_t count) {
  const KernelState& k = Kernel();
  if (k.softwareChars == 1 && k.strokeFont >= 1 && k.strokeFont <= 7 && k.proportional == 1) {
    float sum = 0.0f;
    std::array<float, 1> none{};
    std::array<bool, 1> nopen{};
    for (int32_t i = 0; i < count; ++i) {
      int32_t n = 0;
      float advance = 0.0f;
      // One-element arrays are enough, since measuring returns before a point is stored.
      G1FGLY(codes[i], true, none, none, nopen, n, advance);
      sum += advance;
    }
    return sum;
  }
  return static_cast<float>(count) * k.charWidth;
}

}  // namespace korvel
