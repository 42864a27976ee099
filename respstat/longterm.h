// Long-term responses and long-term slamming: the integration of the
// short-term distributions of a response variable (or of the slamming
// pressure at a station) over the sea states of the long-term environment,
// per wave direction and forward speed, with a Weibull fit of the long-term
// distribution (CALLTR) or as a tabulated curve (CALLTN); and the CREATE and
// CHANGE command that runs them (CRELTR). The results are LTC/LTD rows of
// the current data set.
#pragma once

#include <span>
#include <string_view>

namespace korvel {

struct RsComputations;

// The response type code and the factor that makes the response of NAME
// (of transfer-function type TYPE) non-dimensional together with the
// division by L. A type word of no known kind is a general response (code 3,
// factor L), so its results come back in its own units.
void RSPTYP(std::string_view NAME, std::string_view TYPE, float RHO, float G, float L, int& ITYPE, float& FACTOR);
// The factor that turns the non-dimensional results of type code ITYPE back
// into the response's units.
float KvLongTermScale(int ITYPE, float RHO, float G, float L);

// The long-term response of NAME (ISLAM 0) or the slamming of station NAME
// (ISLAM 1, from the temporary variables SLAM__RM and SLAM__RV) over the
// NDIR directions DIRS of the long-term environment. ISPRED 1: each sea
// state at its reduced speed. IERR 0, or -1 when the computation failed
// after its message (what was stored before stays).
void CALLTR(std::string_view NAME, int NDIR, int ISLAM, int ISPRED, float RHO, float G, float L, float VTHR,
            std::span<const float> DIRS, std::span<const float> SLAMC, std::span<const float> ZREL, int& IERR);
void CALLTN(std::string_view NAME, int NDIR, int ISLAM, int ISPRED, float RHO, float G, float L, float VTHR,
            std::span<const float> DIRS, std::span<const float> SLAMC, std::span<const float> ZREL, int& IERR);

// The significant response RS and mean period TZ of NAME at the reduced
// speed of direction DIR and wave height HS in SPECTRUM: interpolated
// between the two forward speeds of SPEEDS that bracket it (FNDSPR). A sea
// state for which no curve gives a speed has RS = TZ = 0. The spreading
// arguments are those of SIGRSP. IERR 0, or -1 when a response failed.
void SPDINT(float DIR, float HS, std::span<const float> SPEEDS, int NFS, std::string_view NAME, int NTD,
            std::span<const float> TDIRS, std::string_view SPECTRUM, std::string_view SPREAD, std::string_view SPRTYPE,
            std::span<const float> W, std::span<const int> MATCH, std::span<const int> OPP, float& TZ, float& RS,
            int& IERR);

// CREATE ("Cre" first) or CHANGE of long-term responses from the dialog.
// STATUS 0, or 1 after a refusal or a failed computation.
void CRELTR(std::string_view ACTION, int& STATUS);

// The non-dimensional relative-motion threshold -z/L of the station of the
// last slamming computation (0 before any).
float KvLastSlammingThreshold();

void RsInstallLongTerm(RsComputations& c);

}  // namespace korvel
