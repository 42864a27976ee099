// Layered shell elements of the global model (types 34, the 6-node
// triangle, and 35, the 8-node quadrilateral): the thickness of the whole
// layer stack, the offset of its mid-surface and the eccentricity vector at
// every node, from the layer records of the results file; and the two
// report routines of the global-model element routines.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// Most layers of one layered shell element.
inline constexpr int kMaxLayers = 100;

// Layer stack of element IEXT (internal IINT, type ITYP) from its "GSLAYER "
// record IGEO; ISUP the superelement index for the reports; NNOD nodes (at
// most 8) with coordinates XYZ (X of 27 nodes, then Y of 27, then Z of 27).
// NECC: NNOD when any layer has an eccentricity, else 0; THK, OFF the stack
// thickness and mid-surface offset per node; ECC the eccentricity vector
// per node (3 values a node). STATUS 0, or -1 after a failure (reported);
// the outputs then hold what was computed so far.
void THILAY(int IEXT, int IINT, int ITYP, int IGEO, int ISUP, int NNOD, std::span<const double> XYZ, int& NECC,
            std::span<double> THK, std::span<double> OFF, std::span<double> ECC, int& STATUS);

// Framed report of a failed (STATUS < 0: error) or doubtful (> 0: warning)
// step: the two explanation lines, up to six labels with their values, and
// the routine lines naming CALLED (blank: the report concerns CALLER
// itself) and CALLER. Nothing when STATUS is 0.
void STAREP(std::string_view CALLED, std::string_view CALLER, std::string_view EXPL1, std::string_view EXPL2,
            std::span<const std::string_view> LABELS, std::span<const std::int32_t> VALUES, int NLAB, int STATUS);

// 0 when STATUS is 0; otherwise -1 and two lines naming the ACTIVITY, the
// CALLER, the CALLED routine and the status.
int CALERR(int STATUS, std::string_view CALLED, std::string_view CALLER, std::string_view ACTIVITY);

}  // namespace korvel
