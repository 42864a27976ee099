// Properties of beam cross-sections: a section's record-type name and its
// dimensions turned into the 17-value property vector (area, torsion
// constant, moments and product of inertia, section moduli, shear areas,
// shear centre, first moments and centroid position). Axes: y to the
// right, z upwards, from the centroid; Iy about the horizontal axis. All
// arithmetic in single precision; dimensions are used as given.
#pragma once

#include <span>
#include <string_view>

namespace korvel {

// Entries of the property vector, 1-based as the callers count them.
inline constexpr int kSectionProperties = 17;

// STYP the record-type name (blank-padded, exact case); GEO its dimensions;
// IOPT odd asks for the section points as well; PRO (17 values) out; NPTS,
// PNAME (names of PNAMELEN characters each) and PTS (y, z per point) the
// section points (frame/sectionpoints.h; none for the general sections).
// IERR 0 accepted, -1 an illegal type (PRO untouched), 1 when PNAME or PTS
// cannot hold the shape's points (the properties are computed, no points).
void SCTPRO(std::string_view STYP, std::span<float> GEO, int IOPT, std::span<float> PRO, int& NPTS,
            std::span<char> PNAME, std::span<float> PTS, int& IERR, int PNAMELEN);

// The calculators of the seven shapes. P is the property vector from its
// second entry on: P[0] is the area (entry 2), P[15] the centroid height
// (entry 17). GEO holds the dimensions in the layout of each shape.
void SECBOX(std::span<const float> GEO, std::span<float> P);
void SECCHN(std::span<const float> GEO, std::span<float> P);
void SECIOR(std::span<const float> GEO, std::span<float> P);
void SECLSC(std::span<const float> GEO, std::span<float> P);
void SECPIP(std::span<const float> GEO, std::span<float> P);
void SECUSY(std::span<const float> GEO, std::span<float> P);
// The bar: GEO(2) the bottom width, GEO(3) the top width (SCTPRO exchanges
// the caller's two widths around the call).
void SECBAR(std::span<const float> GEO, std::span<float> P);

}  // namespace korvel
