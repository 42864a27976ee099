// The element fatigue check of a run (KVFATC): the element loop that gathers
// each element's inputs, runs its stochastic computation, writes its USE
// record, and at the end sorts the run's worst results and completes the
// dump.
#pragma once

#include <array>
#include <string_view>

namespace korvel {

struct UseAccumulators;

// Checks every element of the current run (run areas: RUN record, element
// count, switches). Returns 0 when the check ran to its end (a capacity
// refusal ends the loop early but still completes the run), otherwise a
// non-zero status after a reported failure; kStepNotAvailable (engine.h)
// when the run asks for what the program does not have (a viewer file
// written by the run): the run is then refused with status 1.
int KVFATC();

// Sets the sizes the work arrays are made from to the current wave
// environment's counts and NPT check points.
void KvWorkSizesFromEnvironment(int NPT);

// The three K-factors of element record IAREC: MEM.KFC, or values 7, 13
// and 19 of "SHELL SCF" when none of them is positive.
std::array<float, 3> KvElementKFactors(int IAREC);

// The end of a check of KIND ("MEMBER" or "HOTSPOTS"): the sorted worst
// results and the dump of the run RUNNAME. Returns the status of the dump
// print of stored results (0 when none is printed), so that a failed dump
// fails the run.
int KvEndOfCheck(std::string_view KIND, UseAccumulators& ACC, std::string_view RUNNAME);

}  // namespace korvel
