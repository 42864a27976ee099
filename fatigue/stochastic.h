// The stochastic fatigue of one element: from the complex stresses of every
// wave load case to the usage factor of each check position (KVSTOM).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// Computes the stochastic fatigue of every check position of the current
// element (run areas) of element type ITYP. SNNAME the element's S-N curve
// (16 characters), SNPAR 10 S-N parameters per position, THFAC the stress
// factor of the plate-thickness correction per check position, KFAC the
// axial, bending and shear K-factors, ISURF the shell surface code of
// KVFPNT. Out: IPOS the stress-point number of each position's check point,
// LTDATA the long-term data per position (while the viewer file is written
// during the run), DMGSEA/CYCSEA the usage and cycles of the worst sea
// state, ISEA its number and IPSEA the stress point where it occurs. The
// per-check-point totals land in the work arrays. STATUS 0 on success; 1
// when the rainflow computation failed or a part of the run that is not
// available was asked for (the viewer file during the run); 2 when the
// element's stresses could not be read (the message names the element; its
// totals are cleared and nothing of it is stored); otherwise the status of
// the dump print.
void KVSTOM(int ITYP, std::string_view SNNAME, std::span<const float> SNPAR, std::span<const float> THFAC,
            std::span<const float, 3> KFAC, int ISURF, std::span<int32_t> IPOS, std::span<float> LTDATA, float& DMGSEA,
            float& CYCSEA, int& ISEA, int& IPSEA, int& STATUS);

// The stochastic fatigue of one point of the current hot spot (run areas:
// its HOT record, name and point number K: 2 the read-out point at t/2, 3
// the one at 3t/2, 1 the hot spot), the point lying in element type ITYP
// (the MEM record given by KvHotSpotPointElement). The read-out points are
// computed from their element's stresses; the hot spot from the complex
// vectors the two calls before it left, extrapolated. Arguments as KVSTOM
// for its single position; ISURF is set from the element type. STATUS 0 on
// success (also when a failed stress read has been reported and nothing is
// stored), 1 when the rainflow computation failed, else the status of the
// dump print.
void KVSTOC(int ITYP, std::string_view SNNAME, std::span<const float> SNPAR, std::span<const float> THFAC,
            std::span<const float, 3> KFAC, int& ISURF, std::span<int32_t> IPOS, float& DMGSEA, float& CYCSEA,
            int& ISEA, int& IPSEA, int& STATUS);
// The MEM record of the element that holds the next hot-spot point.
void KvHotSpotPointElement(int IAREC);
// True when both read-out points of hot spot IHREC have been computed by
// the calls just before: only then can the hot spot be extrapolated.
bool KvHotSpotReadOutsReady(int IHREC);

// Forgets the kept check-point layout, stress definition and run constants
// (registered in the reset registry).
void ResetStochasticState();

}  // namespace korvel
