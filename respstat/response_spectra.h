// CREATE RESPONSE-SPECTRUM and CREATE CROSS-SPECTRUM: the spectrum of one
// response variable, or the co-spectrum of two, in listed wave spectra and
// main directions, for every Froude number of the transfer function, with
// its moments and short-term statistics. Each is a function row of the
// current data set named "INRS" (auto) or "INRC" (co) and the counter of the
// data set.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace korvel {

struct RsComputations;

// The accept of the response-spectrum ("Cre+RSp") and cross-spectrum
// ("Cre+RCS") dialogs. STATUS 0 when the last computation succeeded, else 1.
void CRERCS(std::string_view ACTION, int& STATUS);

// OPTION 1: spectra of R1 (R2 blank); 2: co-spectra of R1 and R2. DIRS are
// the main directions in degrees, SPECTRA the wave spectra of the common
// data set, SPREAD a spreading function or "NONE". STATUS 0, -1 for a
// refused call, or the status of a failed store.
void RSCRSP(int OPTION, std::string_view R1, std::string_view R2, std::span<const float> DIRS,
            std::span<const std::string> SPECTRA, std::string_view SPREAD, int& STATUS);

void RsInstallResponseSpectra(RsComputations& c);

}  // namespace korvel
