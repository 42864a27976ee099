// The dump print of a run's fatigue results (KVDMPR, KVPDMP) and the
// probability-of-exceedance helpers (KVEXLV, KVSRNG).
#pragma once

#include <string_view>

namespace korvel {

// Positions of the run areas the dump print uses: the element or hot spot
// being checked (integers) and the dump options (logicals).
// The dump of the current element or hot-spot point of check-point kind
// CHKPT and element type ITYP, written while the run goes. ISTAT non-zero
// when a dump file cannot be closed or opened.
void KVDMPR(std::string_view CHKPT, int ITYP, int& ISTAT);

// The dump print of the stored results of the run named in the run areas,
// after a run whose results were saved. ISTAT 0 on success.
void KVPDMP(int& ISTAT);

// Scale A and shape B of the Weibull distribution of stress ranges through
// the exceedance levels K and J (EXCLEV, EXCSUM of the work arrays, NTOT
// cycles in all). A = B = 0 when the two points give no distribution.
void KVEXLV(int K, int J, float NTOT, float& A, float& B);

// The stress range SRANGE at the probability of exceedance P among the N
// exceedance levels (probabilities in EXCSEA, counts in EXCSUM), with its
// number of exceedances NEXC; K and J the adjacent levels used.
void KVSRNG(int N, float P, float NTOT, int& K, int& J, float& SRANGE, float& NEXC);

// Moves the first exceedance level (EXCLEV(1), EXCSUM(1) of the work
// arrays, levels 0 to NLEV) up to the amplitude expected to be exceeded once
// in NTOT cycles when more than one exceedance of it is expected; true when
// it moved. Nothing moves where the construction has no meaning: NTOT not
// above e, EXCSUM(1) not below NTOT, or no Weibull shape through levels 1
// and 2.
bool KvRefitFirstLevel(int NLEV, float NTOT);

// Closes the run's dump files (the units the dump options opened) and
// forgets the run they were headed for, so that the next check of a run,
// of the same name or not, opens and heads them again. STATUS the first
// failing close, else 0.
void KvCloseDumpFiles(int& STATUS);

// Forgets the kept run name (reset).
void ResetDumpPrintState();

}  // namespace korvel
