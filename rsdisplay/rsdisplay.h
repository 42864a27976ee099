// The response-statistics module's DISPLAY and PLOT: the callbacks of its
// display dialogs and of PLOT and Refresh, and the routines that turn its
// stored results into curves of the graph display "KELMARIN GRAPH".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// The callback of every DISPLAY dialog: "Upd" clears the dialog's lists,
// "Fil" fills one, "Acc" draws the display and keeps the accepted values
// for PLOT and Refresh. STATUS 0, or 1 when refused or nothing was drawn.
void KCDISF(std::string_view ACTION, int& STATUS);
// PLOT ("Plo+Acc", "Fil+Plo+Acc") and Refresh ("Dis+Ref+Acc"): the last
// display again, on the plot device for PLOT; the display destination is
// the user's again afterwards. After a display of the environment library
// the call goes to that library's plot callback "ZUCPLO".
void KCPLOT(std::string_view ACTION, int& STATUS);

// The keyed-store key that keeps the accepted value of the dialog item
// IDENT, empty for an item the display does not keep. The store cuts
// single-value keys to 16 characters, so the five single wave directions
// (WavDir, WavDi1 .. WavDi4) are kept under settings::kDispIdWavDir and its
// neighbours, "DISP ID" and the item, where each key is its own; the others
// under "DISPLAY ID" and the item (settings::kDisplayIdAbsc and the rest).
std::string RsDisplayKey(std::string_view ident);

// The display routines. BODIES empty: the current data set. FROUDE empty:
// Froude number 0 and no Froude part in the labels. STATUS 0 every object
// drawn, N objects left out, -1 nothing drawn or the drawing failed.
// Long-term responses (slamming stations when SLAMMING) against the
// probability level, for the directions DIRS (an all-directions response
// is shown always).
void DISLTP(bool slamming, const std::vector<std::string>& bodies, const std::vector<std::string>& names,
            const std::vector<float>& dirs, const std::vector<float>& froude, int& status);
// Long-term responses against wave direction at the probability level PROB.
void DISLTD(bool slamming, const std::vector<std::string>& bodies, const std::vector<std::string>& names, float prob,
            const std::vector<float>& froude, int& status);

// The long-term sectional force diagram: for each direction of DIRS (and
// Froude number), the long-term response of the sections LOWEST to HIGHEST
// of force COMPONENT (1 to 6) at the probability level PROB against the
// section number; sections without a response are left out.
void DISLTS(const std::vector<std::string>& bodies, int component, float prob, const std::vector<float>& dirs,
            int lowest, int highest, const std::vector<float>& froude, int& status);
// The sectional force diagram of transfer functions: for each frequency of
// FREQS (and Froude number), the amplitude of each section's transfer
// function of COMPONENT at the wave direction DIR; a section without a
// transfer function leaves that frequency out.
void DISSFD(const std::vector<std::string>& bodies, const std::vector<float>& freqs, int component, float dir,
            int lowest, int highest, const std::vector<float>& froude, int& status);

// Short-term responses by number, at most 7 curves; the rest are said and
// counted as left out.
void DISSTR(const std::vector<std::string>& bodies, const std::vector<int>& numbers, int& status);
// Response spectra (co-spectra when COSPECTRUM) by number, at most 7
// curves, on the abscissa the "ABSCISSA AXIS" setting chooses, with a box of
// the parameters the curves share.
void DISRSP(bool cospectrum, const std::vector<std::string>& bodies, const std::vector<int>& numbers, int& status);

// Speed-reduction curves by name, at most 7 curves.
void DISSPD(const std::vector<std::string>& bodies, const std::vector<std::string>& names, int& status);

// First-order transfer functions NAMES at the directions DIRS against the
// abscissa of "ABSCISSA AXIS", as "ORDINATE VALUES" chooses: amplitudes of
// every name, direction and Froude number; or, for the first of them with
// data, phase and amplitude (two graphs, "PHASE" above "KELMARIN GRAPH") or
// real and imaginary parts.
void DISRV1(const std::vector<std::string>& bodies, const std::vector<std::string>& names,
            const std::vector<float>& dirs, const std::vector<float>& froude, int& status);
// A second-order transfer function over its plane of frequencies for the
// directions DIR1 and DIR2 of BODY (blank: the current data set): TYPE
// "Surface" or "Contour" with the contour levels LOW, HIGH, STEP.
void DISR2S(std::string_view type, std::string_view body, std::string_view name, float dir1, float dir2, float low,
            float high, float step, int& status);
// Second-order transfer functions along a line of the frequency plane, for
// every pair of DIRS1 and DIRS2: IFIX 1 the first frequency, 2 the second,
// 3 their difference, 4 their sum held at FIXVAL; IABSC the abscissa (the
// same four codes).
void DISRV2(const std::vector<std::string>& bodies, const std::vector<std::string>& names,
            const std::vector<float>& dirs1, const std::vector<float>& dirs2, int ifix, float fixval, int iabsc,
            int& status);
// The grid of the second-order values with first frequencies F1 and second
// frequencies F2: the first frequency runs fastest, every block of one
// second frequency repeats the first frequencies, frequencies agree within
// TOLERANCE. True with the distinct frequencies in G1 and G2 when the grid
// is complete.
bool RsSecondOrderGrid(const std::vector<float>& f1, const std::vector<float>& f2, float tolerance,
                       std::vector<float>& g1, std::vector<float>& g2);

// Specific points of the current data set as single points in PLANE ("XY
// Plane", "XZ Plane", "YZ Plane"); one point alone is shown in the middle
// of axes 20 wide with its coordinates in a box.
void DISSPP(const std::vector<std::string>& names, std::string_view plane, int& status);

// ELEMENTS (row times 10 plus column) of the body matrices of KIND
// ("ADDMASS", "POTENTIA", "DAMPING") against frequency, for each body or
// body pair of BODIES (none: the current data set). STATUS 0, or -1 when
// nothing was drawn; elements that cannot be shown are said, not counted.
void DISMAT(const std::vector<std::string>& bodies, std::string_view kind, const std::vector<int>& elements,
            int& status);

// Registers "KCDISF" and "KCPLOT" with the interface.
void KvRegisterResponseDisplayCallbacks();

}  // namespace korvel
