// The glyph data of the stroke fonts (made by tools/strokefont.py).
//
// Font 0: per code 32 to 255 the 1-based index of the first stroke byte, or
// -1 to -12 for the twelve national positions; per language 1 to 11 the
// start of each national position; the stroke bytes, two in each value
// (the odd byte in bits 0 to 7).
//
// Fonts 1 to 7: per font its national set (0 none), highest code, offset of
// its vertex data and index of its first glyph; per glyph the 1-based start
// in the font's vertex data and the width in grid units (-1 to -12 in
// either: a national position); per national set 1 to 4 and language 0 to
// 10 the glyph of each national position; the vertex words.
#pragma once

#include <cstdint>

namespace korvel {

struct FineFontInfo {
  int16_t nationalSet;
  int16_t highestCode;
  int16_t vertexOffset;
  int16_t firstGlyph;
};
struct FineGlyph {
  int16_t start;
  int16_t width;
};

extern const int16_t kFont0Start[224];
extern const int16_t kFont0National[11][12];
extern const int kFont0Values;
extern const uint16_t kFont0Strokes[];
extern const FineFontInfo kFineFonts[7];
extern const FineGlyph kFineGlyphs[1122];
extern const FineGlyph kFineNational[4][11][12];
extern const int kFineVertexCount;
extern const uint16_t kFineVertices[];

}  // namespace korvel
