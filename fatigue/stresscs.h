// The weld normal direction of an element or hot spot in the stress system
// of each of its check points.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace korvel {

// The stress system of a check: "1.LevelSuperElementSystem" for the kind
// "HOTSPOTS", "LocalElementSystem" otherwise.
std::string_view KvStressSystem(std::string_view KIND);

// A weld normal line as stored: status ("ACTIVE", "INACTIVE"), direction,
// sector angle (degrees) and reference system ("CurEle", "1.LevSup",
// "HiLevSup").
struct KvWeldNormalLine {
  std::string_view status;
  std::array<float, 3> cos{};
  float angle = 0.0f;
  std::string_view reference;
};

// Applies the line LINE to the N check points of a check of kind KIND
// (12 characters): FLAG 1 when it applies, ANGLE its sector angle, DIRS
// three values per point (30 values, all cleared first). An inactive line,
// or one whose direction has no component of 1e-6 or more, gives FLAG 0.
// The direction is normalised; "HiLevSup" turns it by the rotation part of
// the superelement transformation SETRN (4 x 4, rows; the translation is
// not added to a direction). Element checks turn "1.LevSup" and "HiLevSup"
// directions into each point's system by M_p d; hot-spot checks turn
// "CurEle" directions back by M_p**t d. POINTMAT holds 9 values per point
// (rows).
void KvWeldNormalDirections(int N, std::string_view KIND, const KvWeldNormalLine& LINE,
                            std::span<const float, 16> SETRN, std::span<const float> POINTMAT, int& FLAG, float& ANGLE,
                            std::span<float> DIRS);

// The weld normal line assigned to element ELNAME (MEM.NAM, 8 characters)
// or, for the kind "HOTSPOTS", to hot spot HSNAME (HOT.NME, 12 characters),
// read from the tables of the current directory and applied to its N check
// points by KvWeldNormalDirections (POINTMAT the point matrices of the
// stress path, nine values a point). No owner record, no line (an address
// of 0 or less) or a line that cannot be read gives FLAG 0 and zero
// directions. The superelement transformation for "HiLevSup" comes from
// the results file (KVCTRN). LENK, LENE and LENH are the text lengths.
void KVSCSY(int N, std::string_view KIND, std::string_view ELNAME, std::string_view HSNAME,
            std::span<const float> POINTMAT, int& FLAG, float& ANGLE, std::span<float> DIRS, int LENK, int LENE,
            int LENH);

}  // namespace korvel
