// The element fatigue check of a run (KVFATC): the element loop that gathers
// each element's inputs, runs its stochastic computation, writes its USE
// record, and at the end sorts the run's worst results and completes the
// dump.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "foundation/text/chars.h"
#include "modeldir/records.h"

namespace korvel {

struct UseAccumulators;

// Makes directory 2 current while a check runs; on every way out the member
// selection is released and the caller's directory is current again.
class KvCheckScope {
 public:
  KvCheckScope() = default;
  ~KvCheckScope();
  KvCheckScope(const KvCheckScope&) = delete;
  KvCheckScope& operator=(const KvCheckScope&) = delete;
  bool ok() const { return directory_.ok(); }

 private:
  ScopedDirectory directory_{2};
};

// The start values of a check: the run's result reals 14 to 37 and its
// count of completed elements or points are cleared, the static screening
// level is 0.5, and the exceedance levels come from "EXCEEDENCE LEVELS"
// when the run has none.
void KvStartOfCheck();

// True, after a message (severity 2), when the user pressed the interrupt
// key (Ctrl-C) since the command began: the check stops between two
// elements or points with kStepInterrupted.
bool KvCheckInterrupted();

// True when the run saves its results and the database capacity check,
// due after the run's capacity mark, says that the check must stop.
bool KvCapacityStops();

// The S-N data of an element or hot-spot point with NPOS positions: the
// curve of every position with its parameters and thickness triples, the
// first curve, and the three K-factors.
struct KvPointSn {
  std::vector<Chars<16>> curves;
  std::vector<float> params, triples;
  Chars<16> curve;
  std::array<float, 3> kfac{};
};

// Reads the material (KVTMRM, under the 12-character NAME12) and the S-N
// curves (KVSNCV) of element record IAREC with NPOS positions into SN, and
// its K-factors; a YTX2020_T curve with a K-factor above 10 takes the
// thickness exponent 0.30. A curve that was not found is reported under
// SHOWN (KvSnSlopeCheck) and gives SKIP, as its zero parameters would give
// a damage of 1 per cycle. Returns the status of a failing read.
int KvPointSnData(int IAREC, const Chars<12>& NAME12, std::string_view SHOWN, int NPOS, KvPointSn& SN, bool& SKIP);

// The thickness factors THFAC (one per check point, in order) of an element
// of CATEGORY whose check points have the internal element numbers ICON,
// from the thickness triples of SN: only shell elements have any, the
// others keep 1. READ is false when a plate thickness could not be read;
// the factors are then incomplete. Returns the negative status of a
// failing correction, otherwise 0.
int KvThicknessFactors(int CATEGORY, std::span<const int32_t> ICON, KvPointSn& SN, std::span<float> THFAC, bool& READ);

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
// fails the run; kStepCurveRefused, without the sorted results, when
// elements were left unchecked for their S-N curve (KvSnSlopeCheck).
int KvEndOfCheck(std::string_view KIND, UseAccumulators& ACC, std::string_view RUNNAME);

}  // namespace korvel
