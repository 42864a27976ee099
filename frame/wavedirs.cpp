// Deterministic wave directions of a fatigue run.
#include "frame/wavedirs.h"

#include <algorithm>

#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/state/module_state.h"
#include "frame/fields.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/names.h"
#include "qb/src/records.h"

namespace korvel {

// Loads the deterministic wave directions from DWD in directory 1 into a single set of run arrays
// held as module state. YXCDWD counts the records, then walks them and puts the k-th record into
// slot k of each array, which keeps the arrays parallel. It overwrites only the slots it reaches;
// ResetRunDirectionsState resets the whole set.
YxRunDirections& YxRunDirectionArrays() {
  return ModuleState<YxRunDirections, Lifetime::Model, ResetLayer::Frame>::Get();
}

void YXCDWD(int& NDIR, int& STATUS) {
  STATUS = 0;
  NDIR = 0;
  int saved = 0, ierr = 0;
  RSCURD(saved);
  RSSELD(1, ierr);
  const YxField dir = YxResolve("DWD.DIR"), ang = YxResolve("DWD.ANG"), res = YxResolve("DWD.RES"),
                occ = YxResolve("DWD.OCC"), nst = YxResolve("DWD.NST"), daf = YxResolve("DWD.DAF");
  if (dir.ok) QBNREC(dir.tab, NDIR);
  // NDIR is also still 0 when DWD.DIR does not resolve, so a missing table ends the same way as an
  // empty one.
  if (NDIR == 0) {
    MSGPUT("No deterministic wave directions found");
    MSGPUT("Cannot perform a fatigue analysis");
    MSGUSE(2);
    STATUS = -1;
    RSSELD(saved, ierr);
    return;
  }
  YxRunDirections& run = YxRunDirectionArrays();
  float sum = 0.0f;
  int iarec = JNOADR;
  for (int k = 0; k < kYxMaxDirections; ++k) {
    // iarec carries the position: JNOADR starts the walk, and getting it back ends it.
    QBADAD(dir.tab, JALLNX, iarec);
    if (iarec == JNOADR) break;
    int32_t number = 0;
    float angle = 0.0f;
    QBFI1(JGET, dir.tab, iarec, dir.fld, number);
    if (ang.ok) QBFR1(JGET, ang.tab, iarec, ang.fld, angle);
    std::array<int32_t, kYxMaxCases> cases{};
    std::array<float, kYxMaxWaves> occurrences{}, factors{};
    std::array<int32_t, kYxMaxWaves> steps{};
    int ncase = 0, nocc = 0, nstep = 0, n = 0;
    if (res.ok) QBFIA1(JGET, res.tab, iarec, res.fld, cases, kYxMaxCases, ncase);
    if (occ.ok) QBFRA1(JGET, occ.tab, iarec, occ.fld, occurrences, kYxMaxWaves, nocc);
    if (nst.ok) QBFIA1(JGET, nst.tab, iarec, nst.fld, steps, kYxMaxWaves, nstep);
    if (daf.ok) QBFRA1(JGET, daf.tab, iarec, daf.fld, factors, kYxMaxWaves, n);
    run.angle[k] = angle;
    run.cases[k] = cases;
    // The arrays start at zero, so a missing DWD.OCC is reported here too. The direction keeps its
    // slot.
    if (occurrences[0] < 0.1f) {
      MSGPUT("Number of individual waves have not been defined");
      MSGPUT("Fatigue analysis not performed for wave direction $$$$$F$$");
      // Angles are stored in radians and shown in degrees: 1.5708 prints as about 90.
      MSGREA(angle * 180.0f / kSinglePi);
      MSGUSE(1);
      occurrences[0] = 0.0f;
    }
    run.occurrence[k] = occurrences[0];
    sum += occurrences[0];
    // n comes from the length of DWD.DAF, so that field sets how many waves are copied.
    run.waves[k] = n;
    for (int j = 0; j < n; ++j) {
      run.waveOccurrence[k][j] = occurrences[j];
      run.waveSteps[k][j] = steps[j];
      run.waveDaf[k][j] = factors[j];
    }
  }
  if (sum < 0.001f) {
    MSGPUT("Sum of wave occurrences over all wave directions is zero");
    MSGPUT("Cannot perform a fatigue analysis");
    MSGUSE(2);
    STATUS = -1;
  }
  RSSELD(saved, ierr);
}

void ResetRunDirectionsState() { ModuleState<YxRunDirections, Lifetime::Model, ResetLayer::Frame>::Reset(); }

}  // namespace korvel
