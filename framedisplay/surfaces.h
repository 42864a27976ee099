// Beam and pipe elements drawn as surfaces: the cross-section (the plate
// mid-lines of a beam's outline, or a circle that may taper) swept along
// the element station by station, following its displaced shape, with the
// stations dense near the ends and sparse in the middle of long elements.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace korvel {

// Draws the piece of a beam element from end 1 to end 2 (X, Y, Z two
// values each) as object ID: G orients the local z axis; R1 above 0 makes
// it a pipe of radius R1 at end 1 and R2 at end 2 (R2 not above 0: R1
// throughout); otherwise it is swept with the NL outline lines YL, ZL (TL
// is not used). MODE is the displacement mode of the shape functions, XIR
// the natural coordinates of the piece's ends on the element, ED the
// displacements (translation, rotation) at end 1, then at end 2, in global
// axes. RESOL scales the numbers of stations and circle lines. STATUS 0, or
// -1 when a polygon could not be stored (the rest is not drawn). A beam
// without outline lines is a programming error and stops the program.
void YXDBED(int ID, std::span<const float, 2> X, std::span<const float, 2> Y, std::span<const float, 2> Z,
            std::span<const float, 3> G, float R1, float R2, int NL, std::span<const float> YL,
            std::span<const float> ZL, std::span<const float> TL, std::string_view MODE, std::span<const float, 2> XIR,
            std::span<const float, 12> ED, float RESOL, int& STATUS);

// How YXDBED cuts a piece of length L: NPX station steps, NSPHI profile
// lines and the section size S the station spacing is set up with. The
// display's temporary window sizes the pipe's counts.
struct YxSweepLayout {
  int npx = 0;
  int nsphi = 0;
  float size = 0.0f;
};
YxSweepLayout YxSweepCounts(float R1, float R2, int NL, std::span<const float> YL, std::span<const float> ZL, float L,
                            float RESOL);

// The NPX + 1 station positions (0 to L) of a piece of length L and
// section size S.
std::vector<float> YxSweepStations(float L, float S, int NPX);

}  // namespace korvel
