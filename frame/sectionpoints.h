// The section points of beam cross-sections: a fixed list of named points
// around a section at which stresses are evaluated, with their y and z
// relative to the centroid (y to the right, z upwards). One generator per
// shape; each takes the dimensions in the layout of the shape's property
// calculator (the bar with its top width second and its bottom width third)
// and writes NPTS, the names " 1", " 2", ... right-adjusted in 2 characters
// (the rest of each PNAMELEN-character name blank) and PTS as y, z pairs.
// The caller gives room for the shape's points (kSectionPointsMax at most).
#pragma once

#include <span>

namespace korvel {

inline constexpr int kSectionPointsMax = 24;

// Box: 16 points on the wall mid-planes, or on the outer fibres when the
// setting "EXTREME FIBRE" is not 0.
void YXFBOX(std::span<const float> GEO, int& NPTS, std::span<char> PNAME, std::span<float> PTS, int PNAMELEN);
// Channel: 11 points, mirrored when GEO(8) rounds to 1.
void YXFCHN(std::span<const float> GEO, int& NPTS, std::span<char> PNAME, std::span<float> PTS, int PNAMELEN);
// I or H section: 13 points.
void YXFIOR(std::span<const float> GEO, int& NPTS, std::span<char> PNAME, std::span<float> PTS, int PNAMELEN);
// L section: 9 points about the centroid without the fillet, mirrored when
// the integer part of GEO(7) is 1.
void YXFLSC(std::span<const float> GEO, int& NPTS, std::span<char> PNAME, std::span<float> PTS, int PNAMELEN);
// Tube: 24 points on the outer circle, every 15 degrees from the y axis.
void YXFPIP(std::span<const float> GEO, int& NPTS, std::span<char> PNAME, std::span<float> PTS, int PNAMELEN);
// Unsymmetrical I section: 9 points.
void YXFUSY(std::span<const float> GEO, int& NPTS, std::span<char> PNAME, std::span<float> PTS, int PNAMELEN);
// Bar (trapezoid): 9 points.
void YXFBAR(std::span<const float> GEO, int& NPTS, std::span<char> PNAME, std::span<float> PTS, int PNAMELEN);

}  // namespace korvel
