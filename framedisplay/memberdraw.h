// One member of the member table drawn into the 3D display being drawn:
// undisplaced as element edges, tubes or cross-section outlines, displaced
// for one load case as lines or swept surfaces, with its labels, joint
// markers, result values along it and a marker of its local axis. The
// caller has begun the drawing session and the display.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// Draws member IARMEM. IDRTYP 2 draws it by its cross-sections, any other
// value by element edges and lines. Logicals are tested on their lowest
// bit: LMLAB (3) member, section and material names; LJOPT (5) joint names
// (1) and joint markers (5); LLCLAB (3) the load-case names LCTEXT at the
// member, end 1 and end 2. COLNAM (5 used): undisplaced, displaced,
// undisplaced end segments, displaced end segments, conical tubes. IDSPLC
// the display mode (0 undisplaced; 1, 2 rigid displaced, 2 with the
// undisplaced; 3, 4 total displaced, 4 with the undisplaced) and the load
// case record; DISSCL the scale and the phase angle (radians); BEDFIN the
// fineness of swept surfaces. IRSMOD the result mode 0 to 6 (above 3: the
// smaller of merged values; reduced by 3 in place when the plain member is
// drawn); NRSVAL values RSVAL at the relative positions RSPOS, with the
// lower and upper label limits in RSVAL[300] and RSVAL[301]; LAXIS the
// local-axis marker, 0.075 AXSIZE long. ISTAT 0 drawn; -1 IARMEM is -1; -2
// a joint of the member is missing (both reported, nothing drawn); -3 a
// drawing routine failed (drawing stops); -4 the displacements could not
// be had (drawn as far as they were). The display's colours of element
// edges, polygon surfaces and lines are the same afterwards.
void DSPMEM(int IARMEM, int IDRTYP, std::span<const int32_t, 3> LMLAB, std::span<const int32_t, 5> LJOPT,
            std::span<const int32_t, 3> LLCLAB, std::span<const std::string_view, 3> LCTEXT,
            std::span<const std::string_view, 5> COLNAM, std::span<const int, 2> IDSPLC,
            std::span<const float, 2> DISSCL, float BEDFIN, int& IRSMOD, int NRSVAL, std::span<const float> RSPOS,
            std::span<const float> RSVAL, int32_t LAXIS, float AXSIZE, int& ISTAT);

// The label lines that load-case name TEXT gives a place that holds COUNT
// lines: with SETTING 2 ("LOADCASE NAME") and no line yet, a name that ends
// in ")" is split into the part before its first "(" and the bracketed
// part; otherwise the whole name is one line.
std::vector<std::string> YxLoadCaseLines(std::string_view text, int setting, int count);

// The drawing routines the member drawing (and its elements and swept
// surfaces) calls, replaceable so that a
// test can see what is drawn in which colour; the drawing module's own
// routines by default.
struct YxMemberDrawing {
  void (*tube)(int32_t, std::span<const float, 2>, std::span<const float, 2>, std::span<const float, 2>, float,
               int32_t&);
  void (*cone)(int32_t, std::span<const float, 2>, std::span<const float, 2>, std::span<const float, 2>, float, float,
               int32_t&);
  void (*section)(int32_t, std::span<const float, 2>, std::span<const float, 2>, std::span<const float, 2>,
                  std::span<const float, 3>, int32_t, std::span<const float>, std::span<const float>,
                  std::span<const float>, int32_t&);
  void (*element)(int32_t, int32_t, std::span<const int32_t>, std::span<float>, int32_t, int32_t&);
  void (*line)(int32_t, std::span<const float>, std::span<const float>, std::span<const float>, int32_t, int32_t&);
  void (*text)(int32_t, std::span<const float, 3>, std::span<const std::string_view>, int32_t, int32_t&);
  void (*polygon)(int32_t, int32_t, std::span<const int32_t>, std::span<const float>, std::span<const float>,
                  std::span<const float>, int32_t, int32_t, int32_t&);
  void (*face)(int32_t, int32_t, std::span<const int32_t>, std::span<const float>, std::span<const float>,
               std::span<const float>, int32_t, int32_t, int32_t&);
};
YxMemberDrawing YxDrawingRoutines();
void SetYxDrawingRoutines(const YxMemberDrawing& routines);

void ResetMemberDrawingState();

}  // namespace korvel
