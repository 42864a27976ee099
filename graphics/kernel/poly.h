// Polygons and their fills: the public polygon routines, the polygon
// clipper, and the hatch and pattern fills done by the device or by the
// kernel (hatch lines, pixel runs) with their scan-line generator.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "graphics/kernel/kernel.h"

namespace korvel {

inline constexpr int kPolygonVertices = 10000;
inline constexpr int kScanCrossings = 20;

// Per-call polygon state and the two vertex buffers (module state).
struct PolygonState {
  int32_t fillIndex = 0;  // the last fill argument of 3 or more
  int32_t fillKind = 0;   // 1, 2 device styles; 3 hatch; 4 pattern
  int32_t twoD = 0;       // 1 for a 2-D polygon
  std::array<int32_t, 3> steps{1, 1, 1};
  int32_t count = 0;                                                 // vertices in the clipped-vertex buffer
  std::array<std::array<float, kPolygonVertices + 1>, 3> clipped{};  // [axis][1..]
  std::array<std::array<float, kPolygonVertices + 1>, 3> fill{};     // [axis][1..]
};
PolygonState& Polygon();

// Closed polygon of N vertices (3 to 10000) filled by M (1 to 127): 1 and 2
// device fill styles, 3 and up a hatch or pattern index. POLY draws every
// vertex at the z of the current point.
void POLY3(std::span<const float> X, std::span<const float> Y, std::span<const float> Z, int32_t N, int32_t M);
void POLY(std::span<const float> X, std::span<const float> Y, int32_t N, int32_t M);

// Common body; Z is empty for a 2-D polygon.
void G1POLY(std::span<const float> X, std::span<const float> Y, std::span<const float> Z, int32_t N, int32_t M);
// Feeds the work point into the clipper: FLAG 0 first point, 1 next, -1
// close; METHOD 0 sends the boundary, 1 stores it in the clipped-vertex
// buffer.
void G2PCLP(int32_t flag, int32_t method);

// Hatched and patterned polygon of N vertices in user coordinates (1-based
// arrays, overwritten).
void G1HATP(float* x, float* y, float* z, int32_t n);
void G1PATP(float* x, float* y, float* z, int32_t n);
// Sends the kernel's definition of index P (3 to 10) of KIND (1 hatch, 2
// pattern) to the current device and marks it sent.
void G1FDEF(int32_t kind, int32_t p);
// Scan lines over a vertex list: MODE 1 hatch lines in window coordinates,
// 0 pattern runs in device pixels.
void G1SCAN(int32_t mode, float* x, float* y, float* z, int32_t n);
// Colours one horizontal pixel run from the pattern table.
void G1PRUN(float xa, float xb, float y);
// The matrix from window coordinates to device pixels.
void G2PIXM(GraphicsMatrix& f);

// Forgets which definitions device ENTRY (1 to 4) has received.
void G1FCLR(int32_t entry);
// The kernel's tables: hatch angle (radians) of index 3 to 10; pattern
// cells of index 3 to 10.
float HatchAngle(int32_t index);
struct PatternEntry {
  int32_t nx = 0, ny = 0;
  std::array<int32_t, 16> cells{};
};
const PatternEntry& PatternOf(int32_t index);
// Index 3 to 10 that the kernel's own fills use for index P.
int32_t MappedFillIndex(int32_t p);

}  // namespace korvel
