// The database capacity of a run (KVRCAP) with the estimate of the space
// its results need (KVRSIZ, KVRCPA), and the progress report (KVPTIM).
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace korvel {

// PHASE "pre" (estimate before a run), "run" (before the next item), "pos"
// (after a run) or "del" (after a deletion). STATUS 0, or as each phase says:
// "pre" 1 when the results will not fit, "run" the number of directories
// that cannot take the next item, the status of a directory that cannot be
// selected.
void KVRCAP(std::string_view PHASE, int& STATUS);
// A progress line: CASE the heading number, DONE the items done, ALL the
// items of the loop.
void KVPTIM(int CASE, int DONE, int ALL);

// The capacity-check mark of a run of which FIT items fit: the completed
// count from which the progress check runs (FIT - 1 up to 4999 items, a
// little earlier for larger runs; at least 1).
int KvCapacityMark(int fit);

// The estimate record of a result directory: simulated end of the used
// space and next free position, free and total space, and the number of
// items of the run whose results fit.
struct SpaceEstimate {
  int end = 0, next = 0, free = 0, total = 0, fit = 0;
};
// The capacity directories: 1 common data, 2 superelement data, 3 FS1,
// 4 FS2, 5 PCS (reported for the directories 5 to 10).
inline constexpr int kCapacityDirectories = 5;

// Simulates the placement of the run's FS1, FS2 and PCS records in
// directories 3 to 5; REC holds N estimate records, REC[d - 1] that of
// directory d. STATUS 1 when some table does not fit, else 0.
void KVRSIZ(int N, std::span<SpaceEstimate> REC, int& STATUS);
// The placement of one record of data length LEN in directory D (3 to 5):
// FIRST 1 starts the directory's simulation afresh; MINFREE[D - 1] the
// smallest fragment worth keeping; LEVEL the fan-out and depth of the
// table's key index (the depth is updated); NEXT and END move. STATUS 0.
void KVRCPA(int D, int FIRST, int LEN, std::span<const int> MINFREE, std::array<int, 2>& LEVEL, int& NEXT, int& END,
            int& STATUS);

// The placement rules of directory D (3 to 5) the simulation uses: the
// record header length H, the index record length I and the smallest page
// rest T still worth filling. KVRSIZ sets them from the database's
// definitions; tests set them directly.
void KvSetPlacementRules(int D, int H, int I, int T);
// The simulation's item count Q (items placed since it began).
int& KvPlacedItems();
// A time of the progress report: hours (two columns, or three with at
// least two digits when WIDEHOURS), minutes, seconds and tenths.
std::string KvProgressClock(float seconds, bool wideHours);
// Forgets the simulation, the estimate records and the progress state.
void ResetCapacityState();

}  // namespace korvel
