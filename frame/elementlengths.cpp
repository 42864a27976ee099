// Member parts and element lengths.
#include "frame/elementlengths.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "frame/fields.h"
#include "frame/resrecord.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "resfile/records/gres.h"
#include "resfile/records/status.h"

namespace korvel {

namespace {

// Pads on the left to exactly width characters. Longer text loses its leading characters, so at
// width 8 "_42" gains five spaces while "_12345678" becomes "12345678".
std::string RightJustified(const std::string& text, std::size_t width) {
  if (text.size() >= width) return text.substr(text.size() - width);
  return std::string(width - text.size(), ' ') + text;
}

}  // namespace

// Scans the GELMNT1 records in order for the one whose word 3 equals IEL and hands back its word 2
// in EXT. If the opening GNRC73 call fails, EXT is left untouched; if no record matches, EXT and
// STATUS are both -1.
void GTEEXT(int IEL, int& EXT, int& STATUS) {
  std::int32_t nel = 0, nref = 0, ierr = 0;
  std::array<std::int32_t, 3> used{};
  GNRC73("GELMNT1", nel, used, nref, ierr);
  STATUS = ierr;
  if (STATUS != 0) return;
  std::vector<float> rec(2000, 0.0f);
  for (int i = 1; i <= nel; ++i) {
    const std::array<std::int32_t, 1> iref{i};
    std::int32_t nw = 0, st = 0;
    GRES73("GELMNT1", nw, iref, 1, rec, static_cast<std::int32_t>(rec.size()), st);
    // An empty record is only a gap in the numbering, whereas any other undelivered record ends
    // the scan and falls through to the error below.
    if (st == kRecEmpty) continue;
    if (!YxRecordDelivered(st)) break;
    EXT = YxWordInt(rec, nw, 2);
    if (YxWordInt(rec, nw, 3) == IEL) {
      STATUS = 0;
      return;
    }
  }
  EXT = -1;
  MSGPUT("GTEEXT: Error from RADEZED:");
  MSGUSE(1);
  STATUS = -1;
}

// Lengths 2, 0, 3, 5 with connections 7, 7, 7, 9 give BY-SEG three parts, with IDX 1, 3, 4 and
// RPOS 0, 0.2, 0.5. BY-ELE gives two parts of length 5, with IDX 1, 4 and RPOS 0, 0.5. RPOS must
// have room for N + 1 entries.
void GTELEN(int IAREC, std::string_view MODE, int& N, std::span<int> IDS, std::span<float> LENS, std::span<float> RPOS,
            std::span<int> IDX) {
  const YxField con = YxResolve("MEM.CON"), len = YxResolve("MEM.LEN"), nam = YxResolve("MEM.NAM");
  std::array<int32_t, kYxMaxSegments> cons{};
  std::array<float, kYxMaxSegments> lens{};
  int ncon = 0, nlen = 0;
  // A member address that is no record has no parts.
  if (IAREC > 0 && con.ok) QBFIA1(JGET, con.tab, IAREC, con.fld, cons, kYxMaxSegments, ncon);
  if (IAREC > 0 && len.ok) QBFRA1(JGET, len.tab, IAREC, len.fld, lens, kYxMaxSegments, nlen);
  nlen = std::clamp(nlen, 0, kYxMaxSegments);
  struct Part {
    int id;
    float length;
    int index;
  };
  std::vector<Part> segments, elements;
  float total = 0.0f;
  int previous = 0;
  for (int i = 1; i <= nlen; ++i) {
    const float l = lens[static_cast<std::size_t>(i - 1)];
    // Written as a negation so that a NaN length is skipped along with zero and negative ones.
    if (!(l > 0.0f)) continue;
    const int c = i <= ncon ? cons[static_cast<std::size_t>(i - 1)] : 0;
    segments.push_back({c, l, i});
    total += l;
    // Only neighbouring segments merge; an id that returns after a different one starts a new
    // part. The empty test matters when the first id is 0, which equals the initial previous.
    if (elements.empty() || c != previous) {
      elements.push_back({c, l, i});
    } else {
      elements.back().length += l;
    }
    previous = c;
  }
  const std::vector<Part>* parts = nullptr;
  if (MODE == "BY-SEG") {
    parts = &segments;
  } else if (MODE == "BY-ELE" || MODE == "BY-ADR") {
    parts = &elements;
  } else {
    MSGSYS("GTELEN");
  }
  N = static_cast<int>(parts->size());
  float before = 0.0f;
  for (int j = 0; j < N; ++j) {
    const Part& p = (*parts)[static_cast<std::size_t>(j)];
    IDS[static_cast<std::size_t>(j)] = p.id;
    LENS[static_cast<std::size_t>(j)] = p.length;
    IDX[static_cast<std::size_t>(j)] = p.index;
    RPOS[static_cast<std::size_t>(j)] = total > 0.0f ? before / total : 0.0f;
    before += p.length;
    if (MODE != "BY-ADR") continue;
    int ext = -1, st = 0;
    // The sign of the id is dropped for the element lookup.
    GTEEXT(std::abs(p.id), ext, st);
    const std::string number = std::to_string(ext);
    int found = -1;
    // The underscore form is tried first, so it wins when both names exist.
    for (const std::string& name : {RightJustified("_" + number, 8), RightJustified(number, 8)}) {
      int pos = 0, iarec = JNOADR;
      if (nam.ok) QBKCH1(nam.tab, nam.fld, name, pos, iarec);
      if (iarec > 0) {
        found = iarec;
        break;
      }
    }
    // BY-ADR replaces the element id with the record address, or -1 when neither name is found.
    IDS[static_cast<std::size_t>(j)] = found;
  }
  // Closes the list with the member's end, so part j spans RPOS[j] to RPOS[j + 1]; with no parts
  // it is the sole entry.
  RPOS[static_cast<std::size_t>(N)] = 1.0f;
}

}  // namespace korvel
