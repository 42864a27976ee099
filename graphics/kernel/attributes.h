// Public routines of the output attributes and colours, and of lines and
// markers.
#pragma once

#include <cstdint>
#include <span>

namespace korvel {

// Selects colour INDEX (0 to 32767); a device without colour draws indices
// 0 to 7 with their intensity, higher ones as index 1.
void COTIND(int32_t INDEX);
// Defines N colours from FIRST on, by red, green, blue (0 to 1) or by hue
// (0 to 360), lightness and saturation (0 to 1).
void COTRGB(int32_t FIRST, std::span<const float> R, std::span<const float> G, std::span<const float> B, int32_t N);
void COTHLS(int32_t FIRST, std::span<const float> H, std::span<const float> L, std::span<const float> S, int32_t N);
// Line width in multiples of the device's basic width (code = tenths, 0 to
// 255).
void LINWID(float WIDTH);
// Marker size (0 or more; a negative size is a warning and is ignored).
void MSIZE(float SIZE);
// Up to 5 integers (segment attributes, colour index) and 2 reals (real
// segment attribute, line width) of the current attributes.
void DATATR(std::span<int32_t> IA, int32_t NI, std::span<float> RA, int32_t NR);
void DATMAR(float& SIZE);
void DATCIR(int32_t& I1, int32_t& I2);

// HLS to RGB in place; one component of it; the intensity of a colour
// (0 to 255 components) on a device without colour.
void G2HLS(float& h, float& l, float& s);
float G2HLSV(float m1, float m2, float h);
int32_t G2RGBI(int32_t r, int32_t g, int32_t b);

// Draws from the pen position to (X, Y, Z) with line type LTYPE (1 to
// 255), or moves the pen there (0). LINE keeps the current z; LINER goes
// by a displacement.
void LINE3(float X, float Y, float Z, int32_t LTYPE);
// Draws to COUNT vertices of the polygon of N vertices X, Y, Z in turn, from
// vertex FIRST (1 to N) on and round to vertex 1 after vertex N, each as
// LINE3 with line type LTYPE: the same entry checks, counts and commands,
// in one call for the points of an outline.
void LineVertices3(std::span<const float> X, std::span<const float> Y, std::span<const float> Z, int32_t N,
                   int32_t FIRST, int32_t COUNT, int32_t LTYPE);
void LINE(float X, float Y, int32_t LTYPE);
void LINER(float DX, float DY, int32_t LTYPE);
// Draws marker N (0 to 255) at the pen position.
void MARKER(int32_t N);

}  // namespace korvel
