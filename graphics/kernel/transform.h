// Public routines of windows, viewports and transformations. Matrices are
// 16 reals row by row; points are row vectors (p' = p x M) with the
// translation in the fourth row.
#pragma once

#include <cstdint>
#include <span>

namespace korvel {

// 2-D and 3-D windows (window coordinates); a degenerate axis is code 152.
void WINDW(float XMIN, float XMAX, float YMIN, float YMAX);
void WINDW3(float XMIN, float XMAX, float YMIN, float YMAX, float ZMIN, float ZMAX);
// Viewport in normalised device coordinates (no segment may be open).
void VPORT(float XMIN, float XMAX, float YMIN, float YMAX);
// Clipping against the window box off (0) or on (1).
void CLICTL(int32_t K);
// Modelling mode: 0 a new transformation acts first, 1 last.
void MODTRN(int32_t MODE);
// Replaces the current matrix (and makes it active).
void TRAN(std::span<const float, 16> M);
// Enters M into the current matrix by the modelling mode.
void COMP(std::span<const float, 16> M);
// Identity; the matrix is no longer applied.
void IDEN();
void XLAT3(float DX, float DY, float DZ);
// Scaling by S on AXIS 1 to 3, or on all three for 0.
void SCAL(float S, int32_t AXIS);
// Rotation by DEGREES about AXIS 1 to 3.
void ROTAD(float DEGREES, int32_t AXIS);
void SAVTRN(std::span<float, 16> M);
// Push and pop of the matrix, its active flag and the modelling mode (10
// levels; overflow and underflow are code 162).
void BGNTRN();
void ENDTRN();
// Perspective and axonometric views from the eye direction (VX, VY, VZ).
void PERS(float VX, float VY, float VZ);
void AXON(float VX, float VY, float VZ);
// Conversions between normalised device, window and user coordinates.
void NDCWIN(float XN, float YN, float ZN, float& XW, float& YW, float& ZW);
void WINNDC(float XW, float YW, float ZW, float& XN, float& YN, float& ZN);
// Window to user coordinates: MODE 1 inverts the current matrix first (a
// singular one is fatal, code 503); MODE 0 uses the last inverse, the
// identity before any.
void WINUSR(int32_t MODE, float XW, float YW, float ZW, float& XU, float& YU, float& ZU);
void USRWIN(float XU, float YU, float ZU, float& XW, float& YW, float& ZW);
// USRWIN for each point of XU, YU, ZU in turn into XW, YW, ZW (as long as
// XU): the same coordinates, and one entry check counted for each point.
void UserPointsToWindow(std::span<const float> XU, std::span<const float> YU, std::span<const float> ZU,
                        std::span<float> XW, std::span<float> YW, std::span<float> ZW);
// xmin, xmax, ymin, ymax, zmin, zmax of the window.
void DATWIN(std::span<float, 6> W);
// The current position in user coordinates while a segment is open.
void DATUSR(float& X, float& Y, float& Z);

}  // namespace korvel
