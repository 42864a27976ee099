// The page area: one array of 32-bit words holding the library's control
// table and frames of 4096 words into which pages of the open directories
// are brought. Frames are replaced least recently used first, group by
// group; changed groups are written back before reuse, together with the
// changed pages left alone as long that the frame search reaches next, in
// file order (those stay resident, unchanged). See qbint.h for the control
// table layout.
//
// Two-way with the dump (dump.h): the dump reads pages through the page
// area, and the page area writes a full dump when its frames run out.
#pragma once

#include <cstdint>

#include "qb/src/jcon.h"
#include "qb/src/qbint.h"

namespace korvel {

// --- initialisation --------------------------------------------------------------

// Initialises the library: MCDIR directory slots, the machine's byte sizes
// (must be 4, 4, 8), check level ICHCK (clamped to 1..5), units for error
// messages and dumps, and a page area of SIZIA words (262,144 when below 1).
// All its errors (-21 to -25, -1) are fatal.
void QBINIT(int MCDIR, int NBYIN, int NBYRE, int NBYDP, int ICHCK, int IEUNI, int IDUNI, int64_t SIZIA);

// --- frames ------------------------------------------------------------------------

// Finds N consecutive frames (free ones first, else the least recently used
// unfixed group), writes back their changed pages and assigns them to OWNER
// with STATE. LOC is the index of the first word (4096 f + 1), 0 on failure;
// IERR 0, -10 (no room; reported with a dump when bit 0 of MODE is set) or
// the I/O status of a failed write-back. PAGE is not used.
void QBIPAL(int MODE, int N, int OWNER, int STATE, int PAGE, int64_t& LOC, int& IERR);

// Frees COUNT frames from the frame of index LOC on, or with COUNT 0 every
// frame whose owner has the absolute value of OWNER's.
void QBIPFR(int COUNT, int OWNER, int64_t LOC);

// --- addresses ------------------------------------------------------------------------

// Index in the page area of the word at record address IAREC in the current
// directory, bringing its page (and as many as NWORDS needs) in; the
// undefined value -2147483647 on failure. A negative IAREC is replaced by
// its absolute value.
int64_t QBIPAD(int& IAREC, int NWORDS, int unused);

// Page operation on the frame holding the resident object at IAREC: JPF fix,
// JPRT release, JPRDT release and mark changed, JPDT mark changed, JPT touch.
// An object not in memory (-40) or another JOP (-27) is fatal.
// (Inline: the library asks several times for every record it makes or
// changes, and a resident page of the current directory takes a few
// instructions; anything else goes to the full routine.)
inline void QBPAGE(int JOP, int IAREC);

namespace qb {
// QBPAGE on a resident page of the current directory while the page cache
// is usable: the words are read and written in place. False (and nothing
// done) for anything else, which the full routine handles.
[[gnu::always_inline]] inline bool PageFast(int JOP, int IAREC) {
  const PageCache& c = CurrentPages();
  if (!c.usable) return false;
  const uint64_t p =
      (IAREC < 0 ? uint64_t{0} - static_cast<uint64_t>(int64_t{IAREC}) : static_cast<uint64_t>(IAREC)) / (8 * kPage);
  if (p >= c.pages) return false;
  // The frame's place: at least 1 and within the frames and the area.
  const uint64_t at = static_cast<uint64_t>(int64_t{c.map[p]} - 1);
  if (at >= c.limit) return false;
  const uint64_t f = at / kPage;
  switch (JOP) {
    case JPF: ++c.fx[f]; return true;
    case JPRT:
      if (c.fx[f] > 0) --c.fx[f];
      break;
    case JPRDT:
      if (c.fx[f] > 0) --c.fx[f];
      c.cd[f] = -1;
      NoteWrite(IAREC);
      break;
    case JPDT:
      c.cd[f] = -1;
      NoteWrite(IAREC);
      break;
    case JPT: break;
    default: return false;
  }
  int32_t& clock = Area().words[kTIMEC - 1];
  clock = clock >= kMaxInt ? 1 : clock + 1;
  c.tm[f] = clock;
  return true;
}
// The frame of the resident page of IAREC when QBPAGE would take it
// inline (see PageFast), else -1; for a caller that does several page
// operations on one record with the frame looked up once.
[[gnu::always_inline]] inline int64_t ResidentFrame(int IAREC) {
  const PageCache& c = CurrentPages();
  if (!c.usable || IAREC < 1) return -1;
  const uint64_t p = static_cast<uint64_t>(IAREC) / (8 * kPage);
  if (p >= c.pages) return -1;
  const uint64_t at = static_cast<uint64_t>(int64_t{c.map[p]} - 1);
  if (at >= c.limit) return -1;
  return static_cast<int64_t>(at / kPage);
}
// The next tick of the use clock given to frame F (a frame ResidentFrame
// gave under the same page cache), as QBPAGE gives it after its operation.
inline void TickFrame(int64_t f) {
  int32_t& clock = Area().words[kTIMEC - 1];
  clock = clock >= kMaxInt ? 1 : clock + 1;
  ThePageCache().tm[f] = clock;
}
// QBPAGE the full way: a page that is not resident, another directory's
// or an area whose arrays do not lie where they should.
[[gnu::noinline]] void PageSlow(int JOP, int IAREC);
}  // namespace qb

inline void QBPAGE(int JOP, int IAREC) {
  if (qb::PageFast(JOP, IAREC)) [[likely]]
    return;
  qb::PageSlow(JOP, IAREC);
}

// Makes slot d the current directory; d < 1 makes none current.
void QBISCD(int d);

namespace qb {
// Where the blocks of slot d's directory begin in the area, the words
// QBISCD sets when it makes d current (d must hold a directory).
struct SlotOffsets {
  int32_t dct = 0, tab = 0, fld = 0, rca = 0, dba = 0, cma = 0;
};
SlotOffsets OffsetsOfSlot(int d);
// The directory block and the record-state blocks of slot d alone (the
// offsets a reader of the access counts needs, without the page count).
struct SlotStates {
  int32_t dct = 0, rca = 0;
};
SlotStates StatesOfSlot(int d);
}  // namespace qb

// --- frame hints -------------------------------------------------------------------

namespace qb {
// Remembers that the frame holding page-area index LOC was given directory
// page PAGE of the current directory (a hint for finding a frame's page when
// it is taken over; checked against the frame map before use).
void NoteFramePage(int64_t loc, int64_t page);
// The directory page of the current directory whose frame-map entry points
// at frame M, as found without a search of the map: the page of the
// address in the frame's first word, or the page last noted for the frame,
// each when the map agrees; -1 when neither does (another page may still
// point at the frame). A frame is pointed at by one page at most.
int64_t KnownPageOfGroup(int64_t m);
}  // namespace qb

// --- state -------------------------------------------------------------------------------

// Drops the page area (tests; the library then needs QBINIT again).
void QbResetPageArea();

}  // namespace korvel
