// Stress transfer functions as curves of a viewer (VTF) file: one call
// writes one curve, as a "*2DPLOTSERIES" block of abscissa and ordinate
// pairs. The writer starts a new block by itself when the kind of curve
// (stress or phase angle) changes or the caller's block count moved on, and
// writes the explanation of the series names once per file.
//
// Numbers that do not fit their fixed field (periods of 100 s or more, the
// period 10000.0 of a zero frequency) are written in a general form with
// seven significant digits instead of asterisks, and series names are never
// cut, so a long name keeps its closing quote.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "display/vtf.h"

namespace korvel {

// The stress component NAME in any letter case as any of its names (canonical,
// upper-case or long alias); its row 1 to 24, 0 when it is none. CANONICAL
// receives the canonical name ("Sp1" for "sigp1").
int KvStfComponent(std::string_view NAME, std::string& CANONICAL);

// One curve into W's open file. FILSTA "NEW" for the first curve of a new
// file (with NBLK 0), otherwise what the last call left; it comes back
// "OLD" when a block was started. NBLK the number of the last block of the
// file, raised for a new block. KIND 0 results-file stresses, 1 element, 2
// hot spot; IELEM the element; HSNAM the hot spot; IGLOB 1 global axes;
// PNTKND the check-point kind; IPNT the point (for hot spots 1 the hot spot,
// 2 its t/2 point, 3 its 3t/2 point); COMP the component, returned as its
// canonical name; WDIR the wave direction in degrees; XNAME "Angular
// Frequency", "Frequency" or "Period"; N values of X and Y. STATUS 0.
void KVVTFS(VtfWriter& W, std::string& FILSTA, int& NBLK, int KIND, int IELEM, std::string_view HSNAM, int IGLOB,
            std::string_view PNTKND, int IPNT, std::string& COMP, float WDIR, std::string_view XNAME, int N,
            std::span<const float> X, std::span<const float> Y, int& STATUS);

// The series counter of the writer, for an append that continues the
// numbers of a file written in an earlier program run (the larger of the two
// is kept).
void KvVtfsContinueSeries(int highest);

// The abscissa field of a data line: 10 columns with 7 decimals, or the
// general form when the value does not fit there.
std::string KvVtfsAbscissa(float x);

// The direction text of a series name: "90.0", "22.5", "0.0".
std::string KvVtfsDirection(float degrees);

// Back to the state at program start (tests).
void ResetVtfSeriesState();

}  // namespace korvel
