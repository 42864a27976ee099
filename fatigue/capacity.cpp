// The database capacity of a fatigue run: the space estimate before a run
// that saves its results, the check before each further element, and the
// utilisation reports after a run and after a deletion.
#include "fatigue/capacity.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "fatigue/engine.h"
#include "fatigue/resultdirs.h"
#include "fatigue/runareas.h"
#include "fatigue/runsettings.h"
#include "fatigue/waveenv.h"
#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "frame/selection.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/dynarray.h"
#include "qb/src/jcon.h"
#include "qb/src/qbint.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "resfile/records/element_type.h"
#include "resfile/records/timing.h"
#include "session/run_positions.h"
#include "session/select.h"

namespace korvel {
namespace {

// Positions and lengths in the simulation are counted in units with 4096 to a page. A record of at
// most one page never straddles a page border, and a longer one starts on a border and fills whole
// pages.
constexpr int kPage = 4096;
constexpr int kMaxFragments = 200;

// The simulated placement state of one result directory.
struct DirectorySimulation {
  // H is added to the length of each data record in KVRCPA. T decides in Append when the tail of a
  // page is given up.
  int H = 0, I = 0, T = 0;     // header length, index record length, smallest page rest
  std::vector<int> fragments;  // free fragment lengths, largest first
  int big = -1, bigCopy = -1;  // the largest fragment and its working copy
};

// Lives for the whole program, so the simulated fragments, index depths and item count carry over
// from one run's estimate to the next until ResetCapacityState clears them.
struct CapacityState {
  std::array<DirectorySimulation, kCapacityDirectories + 1> dirs;     // 3 to 5 used
  std::array<std::array<int, 2>, kCapacityDirectories + 1> levels{};  // fan-out, depth per table
  // Z and W are shared by the tables of all directories, so KVRCPA's result depends on the order
  // in which the tables are served.
  int Z = 0, W = 0;  // the shared last level and level counter of the index growth
  int Q = 0;         // items placed since the simulation began
  // Set by the first KVRSIZ call. Later calls keep the index depths and Q and do not pass FIRST =
  // 1, so they continue the simulation.
  bool sizedBefore = false;
  // Set by Pre once the space of directories 3 to 5 has been read. From then on Pre keeps the
  // simulated end positions instead of starting from the used space.
  bool preBefore = false;
  std::array<SpaceEstimate, kCapacityDirectories> estimates{};
};

CapacityState& State() { return ModuleState<CapacityState, Lifetime::Program, ResetLayer::Interface>::Get(); }

// ---- the simulation -----------------------------------------------------

void SortFragments(DirectorySimulation& d) { std::sort(d.fragments.begin(), d.fragments.end(), std::greater<>()); }

// Record length in space units as the database rounds it.
int Rounded(int L) {
  // Odd lengths go up to the next even one, then anything above a page goes up to whole pages: 101
  // becomes 102, and 5001 becomes 5002 and then 8192.
  if (L % 2 != 0) ++L;
  if (L > kPage) L = (L + kPage - 1) / kPage * kPage;
  return L;
}

// Places a record of the rounded length L at the end of the used space. With NEXT = 4000 and L =
// 200 the record would end at 4199, across the border at 4096, so it starts at 4096 and ends at
// 4295. The 96 units skipped become a fragment if minfree is at most 96.
void Append(DirectorySimulation& d, int minfree, int L, int& NEXT, int& END) {
  const int64_t start = NEXT;
  int64_t end = start + L - 1;
  if (start % kPage != 0 && (L > kPage || end / kPage != start / kPage)) {
    // The arithmetic is 64-bit because start + L can pass the int range when NEXT is near its
    // upper limit.
    const int64_t nextPage = (start / kPage + 1) * kPage;
    const int64_t r = nextPage - start;
    end = nextPage + L - 1;
    if (r >= minfree && r < L) {
      if (static_cast<int>(d.fragments.size()) >= kMaxFragments) {
        // The list is full: its smallest entry gives way to a larger rest.
        d.fragments.back() = std::max<int>(d.fragments.back(), static_cast<int>(r));
      } else {
        d.fragments.push_back(static_cast<int>(r));
      }
      // Place relies on the descending order: the front is the largest fragment, and its backward
      // scan meets the smallest fitting one first.
      SortFragments(d);
      d.big = d.fragments.front();
    }
  }
  // A page tail shorter than T, or too short for another record of this length, counts as used and
  // is not kept as a fragment. With T small, two records of 1500 from position 0 end at 2999; the
  // remaining 1096 are given up and NEXT becomes 4096.
  if (L <= kPage) {
    const int64_t lastOfPage = (end / kPage + 1) * kPage - 1;
    const int64_t rest = lastOfPage - end;
    if (rest < d.T || rest < L) end = lastOfPage;
  }
  // END and NEXT both become the first free position after the record. The value stops at
  // INT32_MAX instead of wrapping, so a full directory still compares as full.
  END = NEXT = static_cast<int>(std::min<int64_t>(end + 1, INT32_MAX));
}

// Places one record of L units (header included, not yet rounded).
void Place(DirectorySimulation& d, int minfree, int rawL, int& NEXT, int& END) {
  const int L = Rounded(rawL);
  // big is the largest fragment, so when it is below minfree none is usable, and the whole list is
  // dropped before the record is appended.
  if (d.big < minfree) {
    d.fragments.clear();
    d.big = -1;
    Append(d, minfree, L, NEXT, END);
    return;
  }
  // Right after the start big can be positive while the list is still empty, so the list is tested
  // as well.
  if (d.fragments.empty() || d.big < L) {
    Append(d, minfree, L, NEXT, END);
    return;
  }
  // Best fit: from the smallest fragment to the largest.
  for (std::size_t k = d.fragments.size(); k-- > 0;) {
    const int f = d.fragments[k];
    if (f < L) continue;
    if (f > kPage && L <= kPage) continue;
    // The record goes into a hole inside space already counted, so NEXT and END stay as they are.
    // A fragment of 600 taking 200 leaves 400, which is kept if minfree is at most 400 and
    // otherwise lost.
    const int rest = f - L;
    if (rest < minfree) {
      d.fragments.erase(d.fragments.begin() + static_cast<std::ptrdiff_t>(k));
    } else {
      d.fragments[k] = rest;
    }
    // A shortened fragment may no longer be in its place in the order, so the list is sorted again
    // before its front is read.
    SortFragments(d);
    if (d.fragments.empty() || d.fragments.front() < minfree) {
      d.fragments.clear();
      d.big = -1;
    } else {
      d.big = d.fragments.front();
    }
    return;
  }
  Append(d, minfree, L, NEXT, END);
}

// K^D < Q, without overflow.
bool PowerBelow(int K, int D, int Q) {
  // The loop stops as soon as p reaches Q, so p is below Q before each product and the product of
  // two ints fits 64 bits. For K = 10 and D = 2, Q = 101 gives true and Q = 100 gives false. D = 0
  // compares 1 with Q.
  int64_t p = 1;
  for (int i = 0; i < D; ++i) {
    p *= K;
    if (p >= Q) return false;
  }
  return p < Q;
}

}  // namespace

// Takes the rules for directory D; a D outside the range is ignored and the stored rules stay.
void KvSetPlacementRules(int D, int H, int I, int T) {
  if (D < 1 || D > kCapacityDirectories) return;
  DirectorySimulation& d = State().dirs[static_cast<std::size_t>(D)];
  d.H = H;
  d.I = I;
  d.T = T;
}

// Hands out the counter itself, so a caller can set it. KVRCPA only reads it, and KVRSIZ raises it
// before placing an item's records.
int& KvPlacedItems() { return State().Q; }

// Clears both first-call flags too, so the next estimate starts from the space then used.
void ResetCapacityState() { ModuleState<CapacityState, Lifetime::Program, ResetLayer::Interface>::Reset(); }

// Simulates saving one data record of LEN units plus header in directory D, then the index records
// its key calls for. LEVEL holds the fan-out and the current depth of the table's index. A bad D
// or a short MINFREE returns with STATUS 0 and NEXT and END unchanged.
void KVRCPA(int D, int FIRST, int LEN, std::span<const int> MINFREE, std::array<int, 2>& LEVEL, int& NEXT, int& END,
            int& STATUS) {
  STATUS = 0;
  if (D < 1 || D > kCapacityDirectories || static_cast<int>(MINFREE.size()) < D) return;
  CapacityState& s = State();
  DirectorySimulation& d = s.dirs[static_cast<std::size_t>(D)];
  const int minfree = MINFREE[static_cast<std::size_t>(D - 1)];
  // The first record of a simulation finds no fragments. big is only a starting value here: with
  // the list empty, Place appends the record whichever branch it takes.
  if (FIRST == 1) {
    d.fragments.clear();
    d.bigCopy = -1;
    d.big = kPage - END;
  }
  Place(d, minfree, LEN + d.H, NEXT, END);

  // Growth of the table's key index with the item count Q.
  const int K = LEVEL[0];
  int& depth = LEVEL[1];
  if (K < 2) return;  // a table without a usable key index grows none
  bool began = false;
  // The index needs another level once K to the power of depth is below Q. With K = 50, Q = 1
  // takes depth from 0 to 1, Q = 51 to 2 and Q = 2501 to 3.
  if (depth == 0 || PowerBelow(K, depth, s.Q)) {
    s.Z = depth;
    depth += 1;
    // W is the counter for the loop below. It starts so that the first level costs one index
    // record and each later new level two: going from depth 1 to 2, W runs 1, 2, 3 with a record
    // at each step.
    s.W = std::max(depth - 1, 1);
    began = true;
  }
  // Without a new level, an index record is due only when the item count starts another block of
  // K, as at Q = 101 for K = 50.
  if (!began && s.Q % K != 1) return;
  for (;;) {
    // Depth equals Z when no level has just been added and Z was last set at this depth; then one
    // index record suffices. After a new level Z holds the old depth, so the loop goes on until W
    // passes depth.
    if (depth == s.Z) {
      // Index records, K + 6 units long, go through the same placement as the data and compete for
      // the same fragments.
      Place(d, minfree, K + 6, NEXT, END);
      return;
    }
    if (s.W > depth) {
      s.Z = depth;
      return;
    }
    s.W += 1;
    Place(d, minfree, K + 6, NEXT, END);
  }
}

namespace {

// Database directory of capacity directory d (1 to 5): the common data 1,
// the superelement data 2, and the FS1, FS2 and PCS directories the run
// areas name (3, 4 and 5 after superelement directory 2 when they name
// none, as in run areas restored from a record that did not keep them).
int DatabaseDirectory(int d) {
  RunAreas& a = FatigueState().areas;
  // Only a number above 2 counts as a named directory. With FS1 at 7 and the others unnamed, the
  // result for d = 2 to 5 is 6, 7, 8 and 9; with none named it is 2, 3, 4 and 5.
  const int fs1 = a.I(runint::kDirFs1) > 2 ? a.I(runint::kDirFs1) : 3;
  switch (d) {
    case 1: return 1;
    case 2: return fs1 - 1;
    case 3: return fs1;
    case 4: return a.I(runint::kDirFs2) > 2 ? a.I(runint::kDirFs2) : fs1 + 1;
    default: return a.I(runint::kDirPcs) > 2 ? a.I(runint::kDirPcs) : fs1 + 2;
  }
}

// Reads the placement rules of the table NAME of capacity directory d from
// the database's definitions (the directory must be current).
void ReadRules(int d, std::string_view field) {
  const YxField f = YxResolve(field);
  // If the name does not resolve or the store is not initialised, the rules from an earlier call
  // stay in force.
  if (!f.ok || !qb::Initialised()) return;
  const int32_t A = qb::Tab(f.tab, qb::kTbILTAB);
  // One fourth of the absolute value, rounded up, plus one: 9 gives 8 / 4 + 2 = 4, and 8 gives 1 +
  // 2 = 3. The sign of A plays no part.
  const int H = (std::abs(A) - 1) / 4 + 2;
  const int32_t key = qb::Tab(f.tab, qb::kTbIFKEY);
  // A table without a positive key field gets K = 0, which makes KVRCPA skip the index growth.
  const int K = key > 0 ? qb::Fld(key, qb::kFdLBLCK) : 0;
  CapacityState& s = State();
  KvSetPlacementRules(d, H, K + 6, qb::Dir(qb::kDcSZMIN));
  // Only the fan-out is rewritten. The depth beside it is kept, so index growth continues from an
  // earlier estimate.
  s.levels[static_cast<std::size_t>(d)][0] = K;
}

// The run's elements: RUN.MEM of the run's RUN record when the run lists
// any, otherwise the current selection (directory 2 current).
std::vector<int32_t> RunElements() {
  RunAreas& a = FatigueState().areas;
  std::vector<int32_t> list;
  const int n = a.I(runint::kElementsInRun);
  const YxField mem = FatigueField(2, "RUN.MEM");
  if (n > 0 && mem.ok && QBRECX(a.I(runint::kRunRecord), mem.tab)) {
    list.assign(static_cast<std::size_t>(n), 0);
    // got goes in as the number wanted and is read back after the call; the clamp keeps the resize
    // within the n entries allocated.
    int got = n;
    DEDYIA(JGET, mem.tab, a.I(runint::kRunRecord), mem.fld, 1, got, list);
    list.resize(static_cast<std::size_t>(std::clamp(got, 0, n)));
    return list;
  }
  // The selection is released before it is built and again after it is read, so this function
  // leaves none of its own behind.
  YSMREL();
  int iel = 0;
  KVESEL("        ", iel);
  for (int iarec = 0;;) {
    // iarec is both the position passed in and the record returned; a negative value ends the
    // list.
    YSMKEY(iarec);
    if (iarec < 0) break;
    list.push_back(iarec);
  }
  YSMREL();
  return list;
}

}  // namespace

// Simulates saving all results of the run in directories 3 to 5, starting from the positions in
// REC. It moves each entry's next and end and sets fit to the last item that still fitted. STATUS
// is 1 when some record did not fit; fewer than five entries return at once with STATUS 0.
void KVRSIZ(int N, std::span<SpaceEstimate> REC, int& STATUS) {
  STATUS = 0;
  if (N < 5 || static_cast<int>(REC.size()) < 5) return;
  CapacityState& s = State();
  int FIRST = 0;
  if (!s.sizedBefore) {
    FIRST = 1;
    s.levels = {};
    s.Z = s.W = 0;
    s.Q = 0;
    s.sizedBefore = true;
  }
  int saved = 0, st = 0;
  // The rules are read in each directory in turn, and the element data need directory 2, so the
  // caller's directory is noted here and selected again at the end.
  RSCURD(saved);
  constexpr std::array<std::string_view, 3> kKeys{"FS1.IDT", "FS2.IDT", "PCS.IDT"};
  for (int d = 3; d <= 5; ++d) {
    RSSELD(DatabaseDirectory(d), st);
    if (st == 0) ReadRules(d, kKeys[static_cast<std::size_t>(d - 3)]);
  }
  RSSELD(2, st);

  FatigueEngineState& fs = FatigueState();
  RunAreas& a = fs.areas;
  const int NWADIR = fs.NWADIR, NSEAST = fs.NSEAST;
  const int64_t P64 = 2 * int64_t{fs.NFWDIR} * WaveEnv().NWFREQ;
  // P enters all FS1 and FS2 lengths: NFWDIR = 8 and NWFREQ = 30 give 480. It is formed in 64 bits
  // and capped before it is narrowed to int.
  const int P = static_cast<int>(std::min<int64_t>(P64, INT32_MAX / 8));
  std::array<int, kCapacityDirectories> minfree{};
  bool overflow = false;
  // Places one record in directory d for the given item. mf is the caller's figure for the
  // shortest useful data record, and len excludes the header, which KVRCPA adds.
  auto place = [&](int d, int64_t mf, int64_t len, int item) {
    SpaceEstimate& r = REC[static_cast<std::size_t>(d - 1)];
    // A record longer than the directory's whole space cannot fit; its
    // length is not simulated (it would pass the integer range).
    if (len + s.dirs[static_cast<std::size_t>(d)].H >= int64_t{r.total} - r.end) {
      // Setting end to at least total marks the directory full. Each later record then fails the
      // same test, so fit keeps the last item reached before the overflow.
      r.end = r.next = std::max(r.end, r.total);
      overflow = true;
      return;
    }
    // A fragment is worth keeping if it can hold the shorter of an index record and the smallest
    // data record, hence the minimum of the two.
    minfree[static_cast<std::size_t>(d - 1)] =
        static_cast<int>(std::min<int64_t>(s.dirs[static_cast<std::size_t>(d)].I, mf));
    int stat = 0;
    KVRCPA(d, FIRST, static_cast<int>(len), minfree, s.levels[static_cast<std::size_t>(d)], r.next, r.end, stat);
    // end is the first free position, so it must stay below total for the item to count as
    // fitting.
    if (r.end < r.total) {
      r.fit = item;
    } else {
      overflow = true;
    }
  };
  auto H = [&](int d) { return s.dirs[static_cast<std::size_t>(d)].H; };

  if (PaddedTrim(a.T(runtxt::kRunKind)) == "HOTSPOT") {
    int all = 0, active = 0;
    FatigueCountHotSpots(all, active);
    // Each active hot spot is saved as three points, and Q counts the points, while fit counts
    // whole hot spots.
    for (int h = 1; h <= active; ++h) {
      for (int point = 0; point < 3; ++point) {
        s.Q += 1;
        // With P = 480, NWADIR = 8 and NSEAST = 20, one point takes 489, 483 and 20 units in
        // directories 3, 4 and 5, before headers.
        place(3, int64_t{H(3)} + P, int64_t{NWADIR} + P + 1, h);
        place(4, int64_t{H(4)} + P + 2, int64_t{P} + 3, h);
        // FIRST stays 1 until all three directories have had their first record, since each must
        // clear its own fragment list.
        place(5, int64_t{H(5)} + NSEAST - 1, NSEAST, h);
        FIRST = 0;
      }
    }
  } else {
    const YxField nsp = FatigueField(2, "MEM.NSP"), typ = FatigueField(2, "MEM.TYP");
    const std::vector<int32_t> elements = RunElements();
    int item = 0;
    for (int32_t iarec : elements) {
      // An entry that is no element (a deleted one) holds no results.
      if (iarec <= 0 || (nsp.ok && !QBRECX(iarec, nsp.tab))) continue;
      ++item;
      int32_t count = 0, type = 0;
      if (nsp.ok) QBFI1(JGET, nsp.tab, iarec, nsp.fld, count);
      if (typ.ok) QBFI1(JGET, typ.tab, iarec, typ.fld, type);
      // For these four element types two of the stored points are left out, so a count of 10 gives
      // 8. A count below 2 would turn negative and is raised to 0 further down.
      const int sp =
          (type == kThinShellQuad4 || type == kThinShellTriangle3 || type == kSolidPrism15 || type == kSolidPrism6)
              ? count - 2
              : count;
      s.Q += 1;
      const int64_t n = std::max(sp, 0);
      // These are the hot-spot lengths times the n points of the element: with P = 480, NWADIR =
      // 8, NSEAST = 20 and n = 8 they are 3912, 3864 and 160 units. The smallest useful length in
      // directories 4 and 5 is one unit below that of a four-point record.
      place(3, int64_t{H(3)} + 4 * int64_t{P} + 3, (int64_t{NWADIR} + P) * n + n, item);
      place(4, int64_t{H(4)} + 4 * int64_t{P} + 11, (int64_t{P} + 3) * n, item);
      place(5, int64_t{H(5)} + 4 * int64_t{NSEAST} - 1, n * NSEAST, item);
      FIRST = 0;
    }
  }
  STATUS = overflow ? 1 : 0;
  if (saved > 0) RSSELD(saved, st);
}

// ---- KVRCAP ---------------------------------------------------------------

namespace {

// Indexed by capacity directory, so entry 0 is a filler. Directory 5 is labelled as a range.
constexpr std::array<std::string_view, 6> kLabels{"", "   1", "   2", "   3", "   4", "5-10"};

// Pads on the left but never cuts: a number wider than its column pushes the rest of the line to
// the right.
std::string Right(long long value, int width) {
  std::string t = std::to_string(value);
  if (static_cast<int>(t.size()) < width) t.insert(0, static_cast<std::size_t>(width) - t.size(), ' ');
  return t;
}
std::string Fixed2(float value, int width) {
  // The largest float prints with 39 digits before the point, so 64 characters hold every finite
  // value.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(value));
  std::string t = buf;
  if (static_cast<int>(t.size()) < width) t.insert(0, static_cast<std::size_t>(width) - t.size(), ' ');
  return t;
}
std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(std::max(n, 0)), c); }

bool HotspotRun() { return PaddedTrim(FatigueState().areas.T(runtxt::kRunKind)) == "HOTSPOT"; }

// The run name left-adjusted and trimmed.
std::string RunName() {
  std::string n(PaddedTrim(FatigueState().areas.T(runtxt::kRunName)));
  const std::size_t first = n.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : n.substr(first);
}

// Items of the run: "ELEMENTS SO FAR" or the number of HOT records.
int RunItems() {
  // Hot-spot runs report all HOT records here, whereas KVRSIZ simulates only the active ones.
  if (HotspotRun()) {
    int all = 0, active = 0;
    FatigueCountHotSpots(all, active);
    return std::max(all, 0);
  }
  int32_t n = 0;
  KvRunSetting(settings::kElementsSoFar, n);
  return n;
}

void StopHeading(const std::string& name) {
  MSGPUT(" ");
  MsgLine({"STOP OF EXECUTION !!!!   Run:", name});
  // The fixed text is 29 characters long; the underline adds one and the length of the run name.
  MSGPUT(Repeat('=', 29 + static_cast<int>(name.size()) + 1));
}

void PreStopReport(const std::string& name, int n) {
  const FatigueEngineState& fs = FatigueState();
  const bool hot = HotspotRun();
  StopHeading(name);
  if (hot) {
    MsgLine({"Capacity of the data base is too small", "for saving results of all hotspots",
             "included in the run. Reduce problem", "size and split the fatigue check into", "smaller runs."});
  } else {
    MsgLine({"Capacity of the data base is too small", "for saving results of all elements",
             "included in the run. Reduce problem", "size and split the fatigue check into", "smaller runs."});
    MsgLine({"Dir. 3- 4 exceed 100% ==> Reduce the", "number of elements."});
    MsgLine({"Dir. 5-10 exceed 100% ==> Reduce the", "number of elements or sea states."});
    MsgLine({"The number of sea states is reduced by", "reducing the number of scatter diagram",
             "points or wave directions of the run."});
  }
  MSGUSE(0);
  MSGPUT(" ");
  MSGPUT("Available and required saving spaces:");
  MSGPUT("-------------------------------------");
  MSGPUT(std::string("                Space       Space") + "   " +
         (hot ? "Percent  Hotspots  Hotspots" : "Percent of  Elements  Elements"));
  MSGPUT(std::string("Directory   available    required") + "    " + "available  capacity     total");
  MSGPUT(Repeat('-', 36 + 30));
  MSGUSE(0);
  const CapacityState& s = State();
  for (int d = 3; d <= 5; ++d) {
    const SpaceEstimate& r = s.estimates[static_cast<std::size_t>(d - 1)];
    // total - free is the space in use, so this is what the run adds. With total 10000, free 4000
    // and a simulated end at 11000, the run needs 5000, or 125 percent. A directory closed because
    // a record was too long has end at total and shows 100 percent.
    const long long required = static_cast<long long>(r.end) - (r.total - r.free);
    float percent = 0.0f;
    if (r.free > 0) {
      percent = static_cast<float>(required) * 100.0f / static_cast<float>(r.free);
    } else if (required > 0) {
      percent = 100.0f;  // nothing is left: the directory is full
    }
    MSGPUT("    " + std::string(kLabels[static_cast<std::size_t>(d)]) + ":" + Right(r.free, 12) + Right(required, 12) +
           Fixed2(percent, 12) + "%" + Right(r.fit, 10) + Right(n, 10));
    MSGUSE(0);
  }
  MSGPUT(" ");
  MSGPUT("Number of wave directions in run:" + Right(fs.NWADIR, 6));
  MSGPUT("Number of wave frequencies      :" + Right(WaveEnv().NWFREQ, 6));
  MSGPUT("Number of sea states            :" + Right(fs.NSEAST, 6));
  MSGUSE(0);
}

// Estimates the space before a run, stores the mark at which Run takes its baseline, and reports
// only when something does not fit. An error from KVDIRO is returned at once.
int Pre(int n) {
  CapacityState& s = State();
  RunAreas& a = FatigueState().areas;
  const bool first = !s.preBefore;
  for (int d = 3; d <= 5; ++d) {
    SpaceEstimate& r = s.estimates[static_cast<std::size_t>(d - 1)];
    if (first) r = SpaceEstimate{};
    int total = 0, used = 0, free = 0, st = 0;
    KVDIRO(DatabaseDirectory(d), total, used, free, st);
    if (st != 0) return st;
    // Only the first estimate starts at the space in use. Later ones go on from the simulated end,
    // while free and total below are refreshed every time.
    if (first) r.end = r.next = used;
    r.free = free;
    r.total = total;
  }
  s.preBefore = true;
  // The items that fit are counted afresh for every run.
  for (SpaceEstimate& r : s.estimates) r.fit = 0;
  int status = 0;
  KVRSIZ(kCapacityDirectories, s.estimates, status);
  int fit = n;
  // The tightest directory decides how many items fit, and the result never exceeds the n items of
  // the run.
  for (int d = 3; d <= 5; ++d) fit = std::min(fit, s.estimates[static_cast<std::size_t>(d - 1)].fit);
  a.I(runint::kCapacityMark) = KvCapacityMark(fit);
  if (status > 0) PreStopReport(RunName(), n);
  return status;
}

// Checks, before the next item, whether each directory can take it, by assuming that it needs
// about what the last one did. Returns the number of directories that are too full, 0 to go on, or
// an error code from KVDIRO.
int Run(int n) {
  RunAreas& a = FatigueState().areas;
  const int completed = a.I(runint::kCompleted);
  const bool atMark = completed == a.I(runint::kCapacityMark);
  const int current = a.I(runint::kCheckPoints);
  int& previous = a.I(runint::kPreviousCheckPoints);
  // At the mark there is no earlier item to compare with, so the ratio of check points is made 1
  // and the growth below is 0. This call only sets the baseline for the next ones.
  if (atMark) previous = current;
  int runRecords = 0;
  const YxField nam = FatigueField(2, "RUN.NAM");
  if (nam.ok) {
    int saved = 0, st = 0;
    RSCURD(saved);
    RSSELD(2, st);
    if (st == 0) QBNREC(nam.tab, runRecords);
    if (saved > 0) RSSELD(saved, st);
  }
  int full = 0;
  for (int d = 1; d <= kCapacityDirectories; ++d) {
    int total = 0, used = 0, free = 0, st = 0;
    KVDIRO(DatabaseDirectory(d), total, used, free, st);
    if (st != 0) return st;
    const int rec = runint::kProgress + 4 * (d - 1);
    int64_t growth = 0;
    if (atMark) {
      for (int k = 0; k < 4; ++k) a.I(rec + k) = 0;
    } else {
      // Growth is the space taken since the previous check. It can be negative if space was
      // released in between.
      growth = int64_t{used} - a.I(runint::kPreviousUsed + d - 1);
    }
    a.I(runint::kPreviousUsed + d - 1) = used;
    int64_t required = growth;
    if (d == 2) {
      required = growth + runRecords + completed + 543;
    } else if (d >= 3) {
      // Whole-number ratio of the check points: an element with fewer
      // points than the previous one needs nothing more.
      const int64_t q = previous > 0 ? current / previous : 1;
      required = growth * q;
    }
    // A need equal to the free space already counts as full.
    if (required >= free) ++full;
    // Four values per directory are kept in the run areas, in the order used, required, free,
    // total. The report below reads them back from there in a different column order.
    a.I(rec) = used;
    a.I(rec + 1) = static_cast<int32_t>(std::clamp<int64_t>(required, INT32_MIN, INT32_MAX));
    a.I(rec + 2) = free;
    a.I(rec + 3) = total;
  }
  // Updated only after all directories have used the old count; an error return above leaves it
  // unchanged.
  previous = current;
  n = RunItems();
  if (full == 0) return 0;

  const bool hot = HotspotRun();
  StopHeading(RunName());
  if (hot) {
    MsgLine({"Capacity of the data base is too", "small for saving results of all", "hotspot to be analysed. Reduce",
             "problem size and split the", "fatigue check into smaller runs."});
  } else {
    MsgLine({"Capacity of the data base is too", "small for saving results of next", "element to be analysed. Reduce",
             "problem size and split the", "fatigue check into smaller runs."});
  }
  MSGPUT(" ");
  MsgLine({"Utilization of database. Required", "saving space for Next Element:"});
  MSGPUT(Repeat('-', 34 + 30));
  MSGPUT(std::string("                Space       Space") + "       " + "Space       Space");
  MSGPUT(std::string("Directory   available        used") + "       " + " free    required");
  MSGPUT(Repeat('-', 33 + 24));
  MSGUSE(0);
  // Once one directory is full, all of them are listed, not only the one that caused the stop.
  for (int d = 1; d <= kCapacityDirectories; ++d) {
    const int rec = runint::kProgress + 4 * (d - 1);
    MSGPUT("    " + std::string(kLabels[static_cast<std::size_t>(d)]) + ":" + Right(a.I(rec + 3), 12) +
           Right(a.I(rec), 12) + Right(a.I(rec + 2), 12) + Right(a.I(rec + 1), 12));
    MSGUSE(0);
  }
  MSGPUT(" ");
  MSGPUT((hot ? "Number of hotspots completed:" : "Number of elements completed:") + Right(completed, 7));
  MSGPUT((hot ? "Number of hotspots in run   :" : "Number of elements in run   :") + Right(n, 7));
  MSGUSE(0);
  return full;
}

int Utilisation(bool afterRun, int n) {
  const FatigueEngineState& fs = FatigueState();
  RunAreas& a = FatigueState().areas;
  const bool hot = HotspotRun();
  // Without saved results, only the common data and superelement directories are listed, and the
  // counts printed with the last directory are left out.
  const int last = a.L(runlog::kSaveResults) ? kCapacityDirectories : 2;
  const std::string name = RunName();
  for (int d = 1; d <= last; ++d) {
    int total = 0, used = 0, free = 0, st = 0;
    KVDIRO(DatabaseDirectory(d), total, used, free, st);
    if (st != 0) return st;
    // The heading waits until the first directory has been read, so a failure there prints
    // nothing.
    if (d == 1) {
      MSGPUT(" ");
      if (afterRun) {
        MsgLine({"Utilization of database directories:", "Run", name});
        MSGPUT(Repeat('-', 36 + static_cast<int>(name.size()) + 5));
      } else {
        MSGPUT("Utilization of database directories:");
        MSGPUT(Repeat('-', 36));
      }
      MSGPUT(std::string("            Total space       Space") + "       " + "Space   Percent");
      MSGPUT(std::string("Directory     available        used") + "       " + " free     usage");
      MSGPUT(Repeat('-', 33 + 24));
      MSGUSE(0);
    }
    // A directory with no space at all shows 0 percent instead of dividing by zero.
    const float usage = total > 0 ? static_cast<float>(used) * 100.0f / static_cast<float>(total) : 0.0f;
    MSGPUT("    " + std::string(kLabels[static_cast<std::size_t>(d)]) + ":" + Right(total, 14) + Right(used, 12) +
           Right(free, 12) + Fixed2(usage, 9) + "%");
    if (d == kCapacityDirectories) {
      const int completed = a.I(runint::kCompleted);
      a.I(runint::kCompletedCopy) = completed;
      MSGPUT(" ");
      if (hot) {
        // Three completed points make one hot spot, as in KVRSIZ, so 12 completed are printed as
        // 4.
        MSGPUT("Number of hotspots completed:" + Right(completed / 3, 6));
        MSGPUT("Number of hotspots in run   :" + Right(n, 6));
      } else {
        MSGPUT("Number of elements completed:" + Right(completed, 6));
        MSGPUT("Number of elements in run   :" + Right(n, 6));
      }
      MSGPUT("Number of wave directions   :" + Right(fs.NWADIR, 6));
      MSGPUT("Number of wave frequencies  :" + Right(WaveEnv().NWFREQ, 6));
      MSGPUT("Number of sea states        :" + Right(fs.NSEAST, 6));
    }
    MSGUSE(0);
  }
  return 0;
}

}  // namespace

int KvCapacityMark(int fit) {
  // The product in single precision, truncated toward zero.
  const int mark = fit - static_cast<int>(0.0002f * static_cast<float>(fit)) - 1;
  return std::max(mark, 1);
}

// Runs the report or check chosen by the first three letters of PHASE, in lower case. Any other
// text returns with STATUS 0 and prints nothing.
void KVRCAP(std::string_view PHASE, int& STATUS) {
  STATUS = 0;
  const std::string_view phase = PHASE.substr(0, std::min<std::size_t>(3, PHASE.size()));
  if (phase != "pre" && phase != "run" && phase != "pos" && phase != "del") return;
  int saved = 0, st = 0;
  RSCURD(saved);
  const int n = RunItems();
  if (phase == "pre") {
    STATUS = Pre(n);
  } else if (phase == "run") {
    STATUS = Run(n);
  } else {
    STATUS = Utilisation(phase == "pos", n);
  }
  // Reached after errors as well, so the caller's directory is selected again in every phase. The
  // result goes to st, so it cannot overwrite STATUS.
  if (saved > 0) RSSELD(saved, st);
}

// ---- KVPTIM ---------------------------------------------------------------

namespace {

// R is the number of progress lines planned, S the items per line, k the number of the next line,
// nextLine the item count that triggers it, and w the digits of the total.
struct ProgressState {
  int R = 1;
  float S = 1.0f;
  int k = 1;
  int nextLine = 0;
  std::array<float, 4> lastIncrements{};
  int w = 1;
};

ProgressState& Progress() { return ModuleState<ProgressState, Lifetime::Program, ResetLayer::Interface>::Get(); }

// Halves round away from zero, so 2.5 gives 3.
int Nint(float x) { return static_cast<int>(std::lround(x)); }

// Returns the number of progress lines for a loop of that many items, from the first row whose
// limit lies above it. In the analysis table 19 items give 1 line, 20 give 2, and 10000 or more
// give 100.
int LinesFor(bool analysis, int all) {
  if (analysis) {
    constexpr std::array<std::pair<int, int>, 8> kTable{
        {{20, 1}, {50, 2}, {100, 4}, {200, 5}, {500, 10}, {1000, 20}, {5000, 25}, {10000, 50}}};
    for (const auto& [below, r] : kTable) {
      if (all < below) return r;
    }
    return 100;
  }
  constexpr std::array<std::pair<int, int>, 6> kTable{
      {{200, 2}, {500, 4}, {1000, 5}, {2500, 10}, {7500, 25}, {12500, 50}}};
  for (const auto& [below, r] : kTable) {
    if (all < below) return r;
  }
  return 100;
}

// A time in hours, minutes, seconds and tenths; HOURS the width of the
// hours (3 with at least two digits, else 2).
std::string Clock(float t, bool wideHours) {
  // Whole tenths of a second first, so that the tenths never show as 10.
  const long long tenths = std::max(0LL, std::llround(static_cast<double>(t) * 10.0));
  // 3725.96 seconds round to 37260 tenths, thus 3726 whole seconds: 1 hour, 2 minutes, 6 seconds
  // and 0 tenths. It prints as " 1:02:06.0", or " 01:02:06.0" with wide hours. Negative times have
  // already become 0.
  const long long whole = tenths / 10;
  const long long h = whole / 3600, m = (whole - 3600 * h) / 60, sec = whole - 3600 * h - 60 * m;
  auto digits = [](long long v, std::size_t at_least) {
    std::string d = std::to_string(v);
    if (d.size() < at_least) d.insert(0, at_least - d.size(), '0');
    return d;
  };
  std::string hours = digits(h, wideHours ? 2 : 1);
  const std::size_t width = wideHours ? 3 : 2;
  if (hours.size() < width) hours.insert(0, width - hours.size(), ' ');
  return hours + ":" + digits(m, 2) + ":" + digits(sec, 2) + "." + std::to_string(tenths % 10);
}

}  // namespace

std::string KvProgressClock(float seconds, bool wideHours) { return Clock(seconds, wideHours); }

// Prints a progress line with CPU times at evenly spaced item counts. The loop must call it with
// DONE = 1 first, which sets up the plan, and then with each count in turn, because a line appears
// only when DONE equals nextLine exactly.
void KVPTIM(int CASE, int DONE, int ALL) {
  ProgressState& p = Progress();
  RunAreas& a = FatigueState().areas;
  const std::string phase(PaddedTrim(a.T(runtxt::kRunPhase)));
  if (ALL < 1) return;
  if (DONE == 1) {
    p.R = LinesFor(phase == "ANA", ALL);
    // For 120 items of the analysis, R is 5 and S is 24, so the lines come at 24, 48, 72, 96 and
    // 120.
    p.S = static_cast<float>(ALL) / static_cast<float>(p.R);
    p.k = 1;
    p.nextLine = Nint(p.S);
    p.lastIncrements = {};
    p.w = static_cast<int>(std::to_string(ALL).size());
    a.R(runreal::kLineCpuSum) = 0.0f;
    // The loop's first increment counts from its first item.
    TIMR00(a.R(runreal::kLineTimes), a.R(runreal::kLineTimes + 1), a.R(runreal::kLineTimes + 2), 0);
  }
  if (DONE != p.nextLine) return;
  // The last line is tied to ALL, so that rounding of a fractional S cannot make it miss the end
  // of the loop.
  p.nextLine = p.k + 1 == p.R ? ALL : Nint(static_cast<float>(p.k + 1) * p.S);
  const int percent = Nint(static_cast<float>(DONE) * 100.0f / static_cast<float>(ALL));
  // Copies go into the timing call because it overwrites its arguments; the stored times are still
  // those of the previous line.
  float clock = a.R(runreal::kLineTimes), cpu = a.R(runreal::kLineTimes + 1), chan = a.R(runreal::kLineTimes + 2);
  TIMR00(clock, cpu, chan, 1);
  const float increment = cpu;
  float nowClock = 0.0f, nowCpu = 0.0f, nowChan = 0.0f;
  TIMR00(nowClock, nowCpu, nowChan, 0);
  a.R(runreal::kNowTimes) = nowClock;
  a.R(runreal::kNowTimes + 1) = nowCpu;
  a.R(runreal::kNowTimes + 2) = nowChan;
  const float used = nowCpu - a.R(runreal::kCpuReference);
  // Drops the oldest increment and makes room for the newest at the end, so the array holds the
  // last four.
  std::rotate(p.lastIncrements.begin(), p.lastIncrements.begin() + 1, p.lastIncrements.end());
  p.lastIncrements.back() = increment;
  a.R(runreal::kLineCpuSum) += increment;
  float perItem = 0.0f, estimate = 0.0f;
  // Until four increments exist, the mean covers all items so far. From the fourth line on only
  // the last four lines count, so the estimate follows changes in speed.
  if (p.k <= 3) {
    perItem = a.R(runreal::kLineCpuSum) / static_cast<float>(DONE);
    estimate = static_cast<float>(ALL) * perItem;
  } else {
    float last4 = 0.0f;
    for (float v : p.lastIncrements) last4 += v;
    perItem = last4 / (4.0f * p.S);
    // The remaining lines at the recent rate, plus the CPU already used. With R = 10, k = 4, S =
    // 24 and 0.5 seconds per item, 6 * 0.5 * 24 = 72 seconds are added.
    estimate = static_cast<float>(p.R - p.k) * perItem * p.S + used;
  }
  a.R(runreal::kCpuPerItem) = perItem;
  a.R(runreal::kCpuEstimate) = estimate;

  if (p.k == 1) {
    // The columns are laid out for counts of up to four digits; m widens the heading by each digit
    // beyond that.
    const int m = std::max(p.w - 4, 0);
    MSGPUT(" ");
    if (phase == "ANA") {
      MSGPUT("Fatigue analysis process:");
      MSGPUT("-------------------------");
    } else {
      MsgLine({"Printing case", std::to_string(CASE), "to the VTF file:"});
      MSGPUT("--------------------------------");
    }
    MSGPUT(Repeat(' ', 2 * m + 19) + "CPU time measurements (hours:min:sec)");
    MSGPUT(Repeat(' ', m) + "Elements:" + Repeat(' ', m + 10) + "Increment/  Estimate  /  Accumlated");
    MSGPUT(Repeat(' ', m) + "Done/ All" + Repeat(' ', m + 10) + "Done     /  All       /  Run");
    MSGPUT(Repeat('-', 37 + 14 + std::max(2 * p.w - 3, 1)));
    MSGUSE(0);
  }
  MSGPUT(Right(DONE, std::max(p.w, 4)) + "/ " + std::to_string(ALL) + " (" + Right(percent, 3) + "%)  " +
         Clock(increment, false) + "/ " + Clock(estimate, true) + "/ " + Clock(used, true));
  MSGUSE(0);
  // These times were taken before the line was printed, so the cost of printing falls into the
  // next increment.
  a.R(runreal::kLineTimes) = nowClock;
  a.R(runreal::kLineTimes + 1) = nowCpu;
  a.R(runreal::kLineTimes + 2) = nowChan;
  p.k += 1;
}

}  // namespace korvel
