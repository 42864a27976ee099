// Public routines of the presentation graphics: pages with axes, labels,
// titles and grids, curves, markers, bars, legends, arrows and pies, drawn
// through the kernel's public routines in page units (the kernel's user
// coordinates). Every routine brackets itself with the routine-number stack
// (G6ENTR / G6EXIT in state.h) and reports errors through the kernel's G1ERR
// with code = 10 x message + severity; severity 3 ends the run.
//
// Arrays are plain real arrays indexed from 1 in the descriptions (element 0
// of the span); texts are blank-padded, trailing blanks do not count.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// ---- page, axes and scaling ----

// Page range of direction IDIR (1 to 3); code 623 when PMIN >= PMAX.
void DEFPAG(float PMIN, float PMAX, int32_t IDIR);
// Axis IDIR (-1 means 2, 0 means 3) from A to B with tick step STEP; code
// 623 when A = B or STEP has the wrong sign.
void DEFAX(float A, float B, float STEP, int32_t IDIR);
// Axis IDIR with a nice range and step around the defined values of Y(1..|N|)
// (N < 0 reverses it); DEFAXX over whole numbers with step 1.
void DEFAXA(std::span<const float> Y, int32_t N, int32_t IDIR);
void DEFAXX(std::span<const float> Y, int32_t N, int32_t IDIR);
// Makes axis |IAX| (1 or 2) current on side 1 (IAX > 0) or 2 (IAX < 0).
void SELAX(int32_t IAX);
// Least and greatest defined value of Y(1), Y(1+INC), ... (N values).
void MIMATB(std::span<const float> Y, int32_t N, int32_t INC, float& YMIN, float& YMAX);
// Nice range LO..HI and STEP with about N intervals around A..B.
void NICLAB(float A, float B, int32_t N, float& LO, float& HI, float& STEP);
// Whole-number range around A..B.
void NIGLAB(float A, float B, float& LO, float& HI);
// The undefined value 1.0E30: data at or above it are missing.
void UNDEF(float& VALUE);
// Plot to page and back.
void PLOPAG(float XP, float YP, float& XG, float& YG);
void PAGPLO(float XG, float YG, float& XP, float& YP);
// Units of the system OPTION ("PLO", "PAG", "WIN", "NDC") in one millimetre
// on the device, along x and y; code 682 for an unknown option.
void MMLENG(std::string_view OPTION, float& XMM, float& YMM);

// ---- axis drawing, labels, titles, grids, number formats ----

// Selects axis |IAX| on its side, places it by IPOS (1 page edge, 2 next to
// previous, 0 or 3 through the pen) and draws it for IPOS >= 0.
void AXIS(int32_t IPOS, int32_t IAX);
// Which ticks of axis IAX get labels: "BOT", "LAS", "FIR", "NON", "CEN".
void AXANOT(std::string_view OPTION, int32_t IAX);
// Labels of the current axis in format KIND (1 integer, 2 fixed, 3
// exponent), WIDTH, NDEC; AXGLAB labels powers of ten.
void AXLAB(int32_t KIND, int32_t WIDTH, int32_t NDEC);
void AXALAB();
void AXGLAB(int32_t KIND, int32_t WIDTH, int32_t NDEC);
void AXXLAB();
// Title of the current axis.
void AXTIT(std::string_view TEXT);
// Grid of N lines per tick interval (AXGGRD: logarithmic subdivision) in
// line type LTYPE (-1 crosses, 2 dots, 0 nothing).
void AXGRD(int32_t N, int32_t LTYPE);
void AXGGRD(int32_t N, int32_t LTYPE);
// Number format for the values A to B in steps of STEP (NIGFMT: for 10^A
// to 10^B).
void NICFMT(float A, float B, float STEP, int32_t& KIND, int32_t& WIDTH, int32_t& NDEC);
void NIGFMT(float A, float B, int32_t& KIND, int32_t& WIDTH, int32_t& NDEC);

// ---- curves, markers, bars, rectangles, legends ----

// Curve through X(i), Y(i) in line type LTYPE, broken at missing points.
void PLOTAB(std::span<const float> X, std::span<const float> Y, int32_t N, int32_t LTYPE);
// Marker IMARK (-255 to 255) at each defined point.
void PLOMAR(std::span<const float> X, std::span<const float> Y, int32_t N, int32_t IMARK);
// Bars at X(i) from B(i) to V(i), W plot units wide; IDIR 1 vertical, 2
// horizontal. Outlined, hatched at ANGLE degrees (none when ANGLE < 0), or
// filled with the kernel's fill style STYLE.
void PLOBAR(std::span<const float> X, std::span<const float> B, std::span<const float> V, int32_t N, float W,
            int32_t IDIR);
void HACBAR(std::span<const float> X, std::span<const float> B, std::span<const float> V, int32_t N, float W,
            float ANGLE, int32_t IDIR);
void FILBAR(std::span<const float> X, std::span<const float> B, std::span<const float> V, int32_t N, float W,
            int32_t STYLE, int32_t IDIR);
// Rectangle outline on the page.
void PLOREC(float X1, float X2, float Y1, float Y2, int32_t LTYPE);
// Legend entries at the pen, stacked downward.
void TABLEG(int32_t LTYPE, int32_t IMARK, std::string_view TEXT);
void BARLEG(float SIZE, float ANGLE, std::string_view TEXT);
void FILLEG(float SIZE, int32_t STYLE, std::string_view TEXT);

// ---- arrows ----

// Arrow from (X1, Y1) to the tip (X2, Y2); HEAD in character heights, WIDTH
// of the head relative to its length; FILL hatches the head.
void PLARRW(float X1, float Y1, float X2, float Y2, float HEAD, float WIDTH, bool FILL);

// ---- pies ----

// Centre and radius of the pie, page units.
void DEFPIE(float X, float Y, float R);
// The segment values (1 to 30); their absolute values count.
void PIEDEF(std::span<const float> VALUES, int32_t N);
// Sets one pie option by name (IVAL(1..3), RVAL(1..2)); code 682 when the
// name is unknown.
void PIESET(std::string_view OPTION, std::span<const int32_t> IVAL, std::span<const float> RVAL);
// Draws segment |ISEG| hatched at ANGLE degrees (outline and label only when
// ANGLE < 0), or filled with STYLE; a negative ISEG draws the label only.
void HACSEG(int32_t ISEG, std::string_view TEXT, float ANGLE);
void FILSEG(int32_t ISEG, std::string_view TEXT, int32_t IFILL);
// Hatch repetition: N1 lines per stroke over the band F1 of the spacing,
// N2 lines per cross-hatch stroke over F2.
void HACREP(int32_t N1, float F1, int32_t N2, float F2);

}  // namespace korvel
