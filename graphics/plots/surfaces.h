// The 3-D group of the presentation graphics: views of a data box mapped
// into the plot area of the page, 3-D axes on the box edges the viewer sees,
// matrix surfaces drawn as wire meshes with hidden lines removed, and flat
// contour maps of a height matrix with labelled levels.
//
// Matrices are real arrays with leading dimension NX: Z(i, j) is element
// (i - 1) + (j - 1) * NX. Heights at or above the undefined value are
// missing.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "graphics/plots/state.h"

namespace korvel {

// ---- views and axes ----

// View from azimuth A and elevation B (radians; VUAND degrees); R the
// reciprocal of the viewing distance, 0 for a parallel view.
void VUANG(float A, float B, float R);
void VUAND(float A, float B, float R);
// Relative scale S of data axis IAXIS (1 x, 2 y, 3 z).
void VUSCA(float S, int32_t IAXIS);
// Composes the current kernel transformation with the surface's view, so
// that 3-D primitives in data coordinates appear in that view.
void M3TRN();
void G7TRNA();
// Draws axis |IAX| of the data box on the edge the viewer sees and makes it
// the current axis; a negative IAX takes the opposite edge.
void AXIS3(int32_t IAX);

// ---- surfaces ----

// Wire mesh of Z over XMIN..XMAX x YMIN..YMAX with hidden lines removed; W
// holds the node codes (at least (NX * NY + 15) / 16 words).
void PLOMA3(std::span<const float> Z, int32_t NX, int32_t NY, float XMIN, float XMAX, float YMIN, float YMAX,
            std::span<int32_t> W, int32_t NW);

// ---- contours ----

// Contour map of Z over the plot area, levels ZLO, ZLO + ZSTEP, ... ZHI,
// drawn in line type ILINE (none for ILINE <= 0) and labelled.
void PLOCON(std::span<const float> Z, int32_t NX, int32_t NY, float ZLO, float ZHI, float ZSTEP, int32_t ILINE,
            std::span<int32_t> W, int32_t NW);

// ---- matrices from other data ----

// Resamples ZIN, given over the rising values X(1..NXI) and Y(1..NYI),
// bilinearly onto the NX x NY nodes of XMIN..XMAX x YMIN..YMAX; nodes outside
// the input range are extrapolated from the first or last input cell. IWORK
// holds NX + NY integers.
void IRRMAT(std::span<const float> X, int32_t NXI, std::span<const float> Y, int32_t NYI, std::span<const float> ZIN,
            std::span<float> ZOUT, int32_t NX, int32_t NY, std::span<int32_t> IWORK, float XMIN, float XMAX, float YMIN,
            float YMAX);
// Spreads the heights Z of NPTS scattered points (X, Y) onto the NX x NY
// nodes of XMIN..XMAX x YMIN..YMAX by inverse-distance weights within a few
// cells of each point; nodes no point reaches get the undefined value. WORK
// holds NX x NY reals.
void PTSMAT(std::span<const float> X, std::span<const float> Y, std::span<const float> Z, int32_t NPTS,
            std::span<float> ZMAT, int32_t NX, int32_t NY, std::span<float> WORK, float XMIN, float XMAX, float YMIN,
            float YMAX);

// ---- 3-D lines and wall grids on the last surface ----

// Moves (IPEN 0) or draws to (X, Y, Z) in data coordinates, hidden where the
// last surface hides it: IPEN 1 follows the line across the grid cells, IPEN
// 2 judges the segment by its two ends only. ZMAT, NX and W are the last
// surface's matrix, leading dimension and node codes. The caller's kernel
// transformation must include the view (M3TRN).
void M3LIN(float X, float Y, float Z, int32_t IPEN, std::span<const float> ZMAT, int32_t NX,
           std::span<const int32_t> W);
// Grid lines on the walls of the last surface's data box: IWALL bits 1, 2, 4,
// 8 select the walls x = xlo, x = xhi, y = ylo, y = yhi (none: all), bit 32
// keeps only back walls, bit 64 only front walls; NDX, NDY, NDZ lines per
// axis step (negative: logarithmic within the step); IHID the side mode of
// the lines; IEDGE the wall flags used on back walls.
void M3GRID(int32_t IWALL, int32_t NDX, int32_t NDY, int32_t NDZ, int32_t IHID, int32_t IEDGE,
            std::span<const float> ZMAT, int32_t NX, std::span<const int32_t> W);

// ---- shared internals ----

struct SurfaceGrid {
  float x0 = 0.0f, x1 = 1.0f, y0 = 0.0f, y1 = 1.0f;
  int32_t i0 = 1, i1 = 2, j0 = 1, j1 = 2, ni = 2, nj = 2;
  float dx = 1.0f, dy = 1.0f;
};

struct ThreeDState {
  bool initialised = false;
  int32_t viewKind = 0;
  std::array<float, 3> viewVector{};
  std::array<float, 4> scaleFactor{0.0f, 1.0f, 1.0f, 1.0f};  // [1..3]
  std::array<bool, 4> scaleGiven{};
  bool viewValid = false;
  bool perspective = false;
  PresentationMatrix view{};
  std::array<float, 4> eye{};  // W, X, Y, Z
  float fit = 1.0f;
  bool hidden = true;
  int32_t sideMode = 0;
  bool xWall = false, yWall = false;
  int32_t surfacePen = 1;
  // Scattered points: search half-width in cells and weight power.
  int32_t radiusX = 2, radiusY = 2;
  float power = 2.0f;
  SurfaceGrid grid;
  // The data box.
  float xlo = 0.0f, xhi = 1.0f, ylo = 0.0f, yhi = 1.0f, zlo = 0.0f, zhi = 1.0f;
  float base = 0.0f, tol = 1e-4f;
  // Previous point of the line drawing.
  float px = 0.0f, py = 0.0f, pz = 0.0f;
  int32_t pcode = 0;
};

ThreeDState& ThreeD();
void ResetThreeDState();

void G7ENTR(int32_t number);
void G7INIT();
void G7VIEW();
int32_t G7GETC(std::span<const int32_t> w, int32_t i, int32_t j);
void G7SETC(std::span<int32_t> w, int32_t i, int32_t j, int32_t code);
// Visibility code of a data point: 0 hidden, 1 seen from above, 2 from
// below.
int32_t G7VISI(std::span<const float> z, int32_t nx, float x, float y, float zp);
void G7DRAW(std::span<const float> z, int32_t nx, std::span<const int32_t> w, float x, float y, float zp, int32_t i,
            int32_t j, int32_t pen);
// For the walls x = xlo, x = xhi, y = ylo, y = yhi of BOX (xlo, xhi, ylo,
// yhi): 1 when the viewer sees the wall's inner face (a back wall); all 0
// when FLAG is false.
std::array<int32_t, 4> G7WALL(const std::array<float, 4>& box, bool flag);

}  // namespace korvel
