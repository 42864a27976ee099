// What the paper devices share about their paper: the shade a colour is
// drawn in on white paper, and the sheet a page is printed on.
//
// The shade a colour is drawn in on white paper. The colour tables are
// chosen for a dark screen: yellow, cyan and white, bright there, vanish on
// a white page. Every paper device (PostScript, CGM, HP-GL/2 and the
// printer) draws its colours through this one mapping, so that a plot shows
// the same shades whichever device wrote it; the screen keeps the table's
// colours.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace korvel {

// The highest luminance (0.30 R + 0.59 G + 0.11 B, 0 to 255) a colour keeps
// on paper.
inline constexpr int32_t kPaperLuminanceLimit = 140;

// The colour index of the paper itself: it is not shaded (a fill in the
// background colour still blanks on white).
inline constexpr int32_t kPaperBackgroundIndex = 0;

// The paper shade of a red, green, blue triple (0 to 255 each, clamped):
// white and near-white become black; a colour brighter than the limit is
// darkened to it with its hue kept (yellow to a dark yellow, cyan to a
// dark cyan); darker colours stay as they are.
std::array<int32_t, 3> PaperShade(int32_t red, int32_t green, int32_t blue);

// The shade of the colour-table entry INDEX: the background index keeps its
// colour, every other index takes its paper shade.
std::array<int32_t, 3> PaperShadeOf(int32_t index, int32_t red, int32_t green, int32_t blue);

// The luminance of a triple, as above.
int32_t PaperLuminance(int32_t red, int32_t green, int32_t blue);

// The sheet a page of WIDTH by HEIGHT millimetres is printed on: the
// smallest ISO A sheet (A5 to A0) that holds it either way round; a page
// larger than A0 has the name "Custom" and sides of its own size. Sides in
// points (1/72 inch), the short side first; PCL is the sheet's paper-size
// code of the PCL language (A5 25, A4 26, A3 27), 0 for a sheet without one.
struct PaperSheet {
  std::string_view name;
  int32_t shortSide = 0, longSide = 0;
  int32_t pcl = 0;
};
PaperSheet PaperSheetOf(float widthMm, float heightMm);

}  // namespace korvel
