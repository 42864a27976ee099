// The toolkit's record routines (see toolkit_read.h).
#include "resfile/records/toolkit_read.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/padded.h"
#include "resfile/records/eltypes.h"
#include "resfile/records/grec.h"
#include "resfile/records/grem.h"
#include "resfile/records/gres.h"
#include "resfile/records/records.h"
#include "resfile/records/toolkit_walks.h"

namespace korvel {

namespace {

// Reads records by type name and reference, and turns their floating-point words into the
// integers, lists and coordinates callers want. The hierarchy routines hand a reader to the tree
// walks, and the stress-point routine hands its record to a decoder, so that both check counts
// against the words really delivered. VKTGF1 alone keeps state between calls: the last element
// record and its node count, which later calls with element 0 reuse. The two search routines work
// on result and key records without keeping anything.
constexpr std::int32_t kRecordBuffer = 1000;
constexpr std::int32_t kElementBuffer = 420;

// The walks judge a sub-element count by the record's size, so the buffer is cut to the words
// delivered. A 12-word record thus allows at most 4 references after its first 8 values; the clamp
// holds the size within 0 to 1000 whatever nwg says.
HierarchySource HierarchyReader() {
  return [](int ref, std::vector<float>& record) {
    record.assign(kRecordBuffer, 0.0f);
    std::int32_t nwg = 0, ierr = 0;
    const std::array<std::int32_t, 1> iref = {ref};
    GRES73("HIERARCH", nwg, iref, 1, record, kRecordBuffer, ierr);
    record.resize(static_cast<std::size_t>(std::clamp(nwg, 0, kRecordBuffer)));
    return static_cast<int>(ierr);
  };
}

// Integers are stored as floats; rounding to the nearest keeps 2.9999998 as 3, where a plain cast
// would give 2.
int Rounded(float v) { return static_cast<int>(std::lround(v)); }

// The element record kept between VKTGF1 calls.
struct ElementRecord {
  std::array<float, kElementBuffer> words{};
  std::int32_t nwg = 0;
  std::int32_t element = 0;  // 0: nothing read
  std::int32_t nodes = -1;   // -1: not known yet
};

// The reset at the end of the file must name the same lifetime and layer as this accessor to reach
// the same record.
ElementRecord& Kept() { return ModuleState<ElementRecord, Lifetime::Model, ResetLayer::Results>::Get(); }

}  // namespace

void GESLST(std::int32_t IHA, std::span<std::int32_t> LIST, std::int32_t MXLIST, std::int32_t& NLIST,
            std::int32_t& ISTAT) {
  ISTAT = 0;
  NLIST = 0;
  std::int32_t count = 0, nref = 0, status = 0;
  std::array<std::int32_t, 3> lengths{};
  GNRC73("HIERARCH", count, lengths, nref, status);
  // Any nonzero status of the count ends here with NLIST 0, ISTAT 0 and no message.
  if (status != 0) return;
  // The smaller of the span and MXLIST limits the walk, and a negative MXLIST gives no room at
  // all.
  const std::span<std::int32_t> room =
      LIST.first(std::min<std::size_t>(LIST.size(), static_cast<std::size_t>(std::max(0, MXLIST))));
  if (count <= 1) {
    NLIST = count;
    if (!room.empty()) room[0] = 1;
    return;
  }
  int n = 0;
  ISTAT = WalkSuperelements(HierarchyReader(), IHA, room, n);
  NLIST = n;
  if (ISTAT != 0 && ISTAT != kRecLongerThanBuffer) {
    NLIST = 0;
    MSGPUT("ERROR RETURN FROM GESLST, IHA = $$$$$$$ ");
    MSGINT(IHA);
    MSGUSE(2);
    return;
  }
  ISTAT = 0;
}

void VKTHRC(std::int32_t IHA, std::int32_t IHSTART, std::int32_t IOPT, std::span<std::int32_t> LIST,
            std::int32_t& NLIST, std::int32_t& ISTAT) {
  const std::int32_t start = IHSTART == 0 ? IHA : IHSTART;
  int n = 0;
  ISTAT = WalkHierarchyPath(HierarchyReader(), start, IOPT, LIST, n);
  if (ISTAT == kRecLongerThanBuffer) ISTAT = 0;
  NLIST = ISTAT == 0 ? n : 0;
}

void VKTGF1(std::string_view OPTION, std::int32_t IELNO, std::int32_t MXVAL, std::int32_t& NVAL,
            std::span<std::int32_t> IVALS, std::int32_t& ISTAT) {
  static constexpr std::array<std::string_view, 11> kOptions = {
      "MATNO", "ADDNO", "INTNO", "MINTNO", "STRANO", "STRENO", "STREPONO", "GEONO", "FIXNO", "ECCNO", "TRANSNO"};
  ISTAT = 0;
  NVAL = 0;
  ElementRecord& kept = Kept();
  if (IELNO != 0) {
    std::int32_t ierr = 0;
    const std::array<std::int32_t, 1> iref = {IELNO};
    GRES73("GELREF1", kept.nwg, iref, 1, kept.words, kElementBuffer, ierr);
    // Cleared before the status is tested: after a failed read the buffer no longer belongs to the
    // earlier element, and a following call with IELNO 0 must not reuse it. The node count goes
    // too, since it belongs to the old element.
    kept.element = 0;
    kept.nodes = -1;
    if (ierr != 0) {
      ISTAT = -1;
      return;
    }
    kept.element = IELNO;
  } else if (kept.element == 0) {
    MSGPUT("VKTGF1 called with IELNO = 0, but no data has");
    MSGPUT("been read. Call VKTGF1 with a positive element");
    MSGPUT("number first.");
    MSGUSE(5);
    ISTAT = -3;
    return;
  }
  const int k = KEYMAT(OPTION, std::span<const std::string_view>(kOptions), static_cast<int>(kOptions.size()));
  if (k < 1 || k > 11) {
    MSGPUT("VKTGF1 called with illegal OPTION:");
    MSGADD(1, OPTION);
    MSGUSE(5);
    ISTAT = -2;
    return;
  }
  // Words are numbered from 1, and one past the end of the record reads as 0.
  auto value = [&](int word) { return word <= kept.nwg ? Rounded(kept.words[static_cast<std::size_t>(word - 1)]) : 0; };
  auto badRoom = [&] {
    MSGPUT("VKTGF1 called with illegal value of MXVAL: $$$$$$$");
    MSGINT(MXVAL);
    MSGADD(0, ". The value must be positive.");
    MSGUSE(5);
    ISTAT = -6;
  };
  // Option k sits in word k + 2, from MATNO in word 3 to TRANSNO in word 13. The first seven
  // options are single numbers whatever their sign. For the last four, a positive word is one
  // number for the element, 0 means none and a negative word announces a list with one entry per
  // node.
  const int v = value(k + 2);
  if (k <= 7 || v > 0) {
    if (MXVAL <= 0 || IVALS.empty()) return badRoom();
    NVAL = 1;
    IVALS[0] = v;
    return;
  }
  // Tested before the room, so an absent value succeeds with NVAL 0 even when MXVAL is 0.
  if (v == 0) return;
  if (MXVAL <= 0 || IVALS.empty()) return badRoom();
  // The node count is looked up once per element read; further per-node options reuse it.
  if (kept.nodes < 0) {
    std::array<float, 1> type{};
    std::int32_t nwr = 0, nrec = 1, ierr = 0;
    const std::array<std::int32_t, 1> iref = {kept.element};
    GREM73("GELMNT1", nwr, iref, 1, 4, type, nrec, ierr);
    // Only one value is asked for, so a record longer than the buffer is no failure here.
    if (ierr != 0 && ierr != kRecLongerThanBuffer) {
      ISTAT = -4;
      return;
    }
    int nodes = 0, nerr = 0;
    ELNNOD(Rounded(type[0]), nodes, nerr);
    if (nerr != 0 || nodes < 0) {
      ISTAT = -5;
      return;
    }
    kept.nodes = nodes;
  }
  // The per-node lists follow value 13, one for each earlier negative option.
  int start = 14;
  // With 8 nodes and negative GEONO and FIXNO words, the ECCNO list starts at 14 + 8 + 8 = 30 and
  // ends at word 37.
  for (int earlier = 8; earlier < k; ++earlier) {
    if (value(earlier + 2) < 0) start += kept.nodes;
  }
  // Without this test the missing words would be delivered as zeros.
  if (start + kept.nodes - 1 > kept.nwg) {
    ISTAT = -7;  // the record does not hold the lists it announces
    return;
  }
  NVAL = std::min({MXVAL, kept.nodes, static_cast<std::int32_t>(IVALS.size())});
  for (int i = 0; i < NVAL; ++i) IVALS[static_cast<std::size_t>(i)] = value(start + i);
  if (NVAL < kept.nodes) ISTAT = 1;
}

void VKTDPT(std::int32_t IELNO, std::int32_t ISPALT, float& V4, float& V5, float& V6, float& V9, std::int32_t& N1,
            std::int32_t& N2, std::int32_t& N3, std::span<std::int32_t> IPT, std::span<float> COORD,
            std::int32_t& ISTAT) {
  std::vector<float> record(kRecordBuffer, 0.0f);
  std::int32_t nwg = 0;
  // The alternative comes first in the key, the element second.
  const std::array<std::int32_t, 2> iref = {ISPALT, IELNO};
  GRES73("RDPOINTS", nwg, iref, 2, record, kRecordBuffer, ISTAT);
  if (ISTAT < 0) {
    MSGPUT("ERROR IN S/R VKTDPT WHEN READING STRESS POINT DEF.");
    MSGPUT("INTERNAL ELEMENT NO     : $$$$$$ ");
    MSGINT(IELNO);
    MSGPUT("STRESS POINT ALTERNATIVE: $$$$$$ ");
    MSGINT(ISPALT);
    MSGPUT("ERROR STATUS            : $$$$$$ ");
    MSGINT(ISTAT);
    MSGUSE(2);
    return;
  }
  // Other positive statuses return without a message and leave the counts and arrays as given.
  if (ISTAT != 0 && ISTAT != kRecLongerThanBuffer) return;
  record.resize(static_cast<std::size_t>(std::clamp(nwg, 0, kRecordBuffer)));
  int n1 = N1, n2 = N2, n3 = 0;
  // N1 and N2 go in as the dimensions of IPT and come back as counts, even when decoding fails. A
  // packed value 40203 gives 4, 2 and 3, which needs 24 places in IPT when its first dimensions
  // are 4 and 2.
  const int status = DecodeStressPoints(record, V4, V5, V6, V9, n1, n2, n3, IPT, COORD);
  N1 = n1;
  N2 = n2;
  N3 = n3;
  if (status != 0) ISTAT = status;
}

void VKTGRS(std::string_view TYPNAM, std::int32_t NW, std::span<const std::int32_t> KEYS, std::int32_t NKEY,
            std::span<float> RECORD, std::int32_t LREC, std::int32_t& IFOUND, std::int32_t& ISTAT) {
  (void)NW;
  std::int32_t count = 0, nref = 0;
  std::array<std::int32_t, 3> lengths{};
  GNRC73(TYPNAM, count, lengths, nref, ISTAT);
  if (ISTAT != 0) return;
  // The search takes references to run from 1 to the record count.
  for (std::int32_t i = 1; i <= count; ++i) {
    std::int32_t nwg = 0;
    const std::array<std::int32_t, 1> iref = {i};
    GRES73(TYPNAM, nwg, iref, 1, RECORD, LREC, ISTAT);
    // A record longer than LREC also ends the search, so RECORD must have room for whole records.
    if (ISTAT != 0) return;
    bool match = true;
    for (std::int32_t k = 0; k < NKEY && match; ++k) {
      const auto w = static_cast<std::size_t>(k + 1);
      // Key k is compared with word k + 2, counted from 1: KEYS 3, 7 match a record beginning 12,
      // 3, 7. A missing word or key counts as a mismatch.
      match = w < static_cast<std::size_t>(nwg) && static_cast<std::size_t>(k) < KEYS.size() &&
              Rounded(RECORD[w]) == KEYS[static_cast<std::size_t>(k)];
    }
    if (match) {
      IFOUND = i;
      return;
    }
  }
  // IFOUND is left untouched here, and RECORD holds the last record read.
  ISTAT = kRecEmpty;
}

void VKTRRS(std::string_view TYPNAM, std::int32_t& IRES, std::int32_t MXVAL, std::span<std::int32_t> IVALS,
            std::int32_t& NVALS, std::int32_t& ISTAT) {
  static constexpr std::array<std::string_view, 4> kTypes = {"RDNODRES", "RDSTRESS", "RDSTRAIN", "RDFORCES"};
  ISTAT = 0;
  NVALS = 0;
  // Only the first eight characters count, the length of the longest names in the table.
  const std::string_view name = PaddedTrim(TYPNAM.substr(0, std::min<std::size_t>(8, TYPNAM.size())));
  if (std::find(kTypes.begin(), kTypes.end(), name) == kTypes.end()) {
    ISTAT = -1;
    return;
  }
  std::vector<float> record(kRecordBuffer, 0.0f);
  std::int32_t nwg = 0;
  if (IRES <= 0) {
    GTYP73(name, 0, ISTAT);
    if (ISTAT != 0) return;
    GREC73(name, nwg, record, kRecordBuffer, ISTAT);
    // Word 2 is the record's own reference; a shorter record leaves IRES as it was.
    if (ISTAT == 0 && nwg >= 2) IRES = Rounded(record[1]);
  } else {
    const std::array<std::int32_t, 1> iref = {IRES};
    GRES73(name, nwg, iref, 1, record, kRecordBuffer, ISTAT);
  }
  if (ISTAT != 0) return;
  // Only the values delivered are taken.
  const int count = nwg >= 3 ? Rounded(record[2]) : 0;
  // The values start at word 4, so at most nwg - 3 exist. With nwg 8, a stated count of 6 and
  // ample room, 5 are returned; the clamp turns a negative result into 0.
  NVALS = std::clamp(std::min({count, MXVAL, nwg - 3, static_cast<int>(IVALS.size())}), 0, kRecordBuffer);
  for (int k = 0; k < NVALS; ++k) IVALS[static_cast<std::size_t>(k)] = Rounded(record[static_cast<std::size_t>(k + 3)]);
}

void ResetToolkitReadState() { ModuleState<ElementRecord, Lifetime::Model, ResetLayer::Results>::Reset(); }

}  // namespace korvel
