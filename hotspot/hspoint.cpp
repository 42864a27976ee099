// Element type of a hot-spot point.
#include "hotspot/hspoint.h"

#include <cmath>
#include <string>
#include <vector>

#include "foundation/messages/msg.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "resfile/records/element_type.h"
#include "resfile/records/gres.h"
#include "resfile/records/status.h"
#include "session/fileopen.h"
#include "ui/xs.h"

namespace korvel {

namespace {

// The index is the point number of KVHNCO and must stay in step with kRead, kWrite and the state
// pairs there.
constexpr std::array<std::string_view, 3> kPrefixes = {"Hot-", "1t2-", "3t2-"};
// Holds the names and kinds used in kTypes plus the marker for an unusable element. A new entry in
// kTypes needs its texts here too, or KVHLAB would not list the state for clearing.
constexpr std::array<std::string_view, 14> kSuffixes = {"NoKorvelEle", "Quadri", "Triang", "Tetra",  "FQUS24",
                                                        "FTRS25",      "SCTS26", "SCQS28", "IHEX20", "LHEX21",
                                                        "IPRI30",      "ITET31", "TPRI32", "TETR33"};

struct TypeKind {
  int type;
  std::string_view name, kind;
};
constexpr std::array<TypeKind, 10> kTypes = {{{kSolidBrick20, "IHEX20", "Quadri"},
                                              {kSolidBrick8, "LHEX21", "Quadri"},
                                              {kThinShellQuad4, "FQUS24", "Quadri"},
                                              {kThinShellTriangle3, "FTRS25", "Triang"},
                                              {kThickShellTriangle6, "SCTS26", "Triang"},
                                              {kThickShellQuad8, "SCQS28", "Quadri"},
                                              {kSolidPrism15, "IPRI30", "Triang"},
                                              {kSolidTetrahedron10, "ITET31", "Tetra"},
                                              {kSolidPrism6, "TPRI32", "Triang"},
                                              {kSolidTetrahedron4, "TETR33", "Tetra"}}};

std::string Join(std::string_view a, std::string_view b) {
  std::string s(a);
  s += b;
  return s;
}

}  // namespace

// Builds all 3*14=42 prefix and suffix pairs, then blanks those present in STATES, leaving the
// states to be cleared. LIST must have room for all the pairs.
void KVHLAB(std::span<const HotState> STATES, std::span<HotState, kHotStateCount> LIST) {
  std::size_t i = 0;
  for (std::string_view p : kPrefixes)
    for (std::string_view s : kSuffixes) LIST[i++] = Join(p, s);
  for (const HotState& state : STATES) {
    if (state.trimmed().empty()) continue;
    for (HotState& entry : LIST)
      if (entry == state.trimmed()) {
        // The entry is blanked in place, so the list keeps its fixed length for the caller.
        entry = "";
        break;
      }
  }
}

void KVHNCO(std::string_view ACTION, std::string_view MODE, int& ELEMENT, std::span<HotState, 6> STATES,
            std::span<Chars<8>, 3> KINDS, int& STATUS) {
  STATUS = 0;
  // Characters 8 to 11 must be "+Ele". The length test comes first because substr throws when its
  // start lies beyond the end. Other actions return with STATUS 0 and touch nothing else.
  if (ACTION.size() < 11 || ACTION.substr(7, 4) != "+Ele") return;
  std::array<std::int32_t, 200> enabled{};
  int n = 0, ierr = 0;
  settings::kKorvelElements.get(200, 1, n, enabled, ierr);
  // A failed read enables no type, so an element that is found ends as unusable.
  if (ierr < 0) enabled.fill(0);

  std::size_t point = 0;
  if (ACTION.find("Ele+Hot") != std::string_view::npos) point = 0;
  else if (ACTION.find("Ele+1t2") != std::string_view::npos) point = 1;
  else if (ACTION.find("Ele+3t2") != std::string_view::npos) point = 2;
  static constexpr std::array<std::string_view, 3> kRead = {"EleN-hot", "EleN-t/2", "EleN-3t/2"};
  static constexpr std::array<std::string_view, 3> kWrite = {"ElN-hot", "ElN-t/2", "ElN-3t/2"};
  const std::string_view prefix = kPrefixes[point];
  // Two adjacent states belong to a point, so point 2 uses indices 4 and 5; the pairs of the other
  // points are left alone.
  HotState& first = STATES[2 * point];
  HotState& second = STATES[2 * point + 1];
  Chars<8> text;

  // A normal outcome, not an error: STATUS stays 0 and KINDS keeps its previous value.
  auto unusable = [&] {
    first = Join(prefix, "NoKorvelEle");
    second = "";
  };
  // Run at once as a lambda so that its returns end just the lookup; the dialog update below
  // happens on success and failure alike.
  [&] {
    if (MODE.substr(0, std::min<std::size_t>(MODE.size(), 3)) == "Acc") {
      XSGINT(kRead[point], ELEMENT, STATUS);
      if (STATUS != 0) {
        text = std::to_string(ELEMENT);
        KVRERR("XSGINT", "KVHNCO", text.trimmed(), STATUS);
        return;
      }
    }
    text = std::to_string(ELEMENT);
    std::int32_t count = 0, nref = 0, st = 0;
    std::array<std::int32_t, 3> sizes{};
    GNRC73("GELMNT1", count, sizes, nref, st);
    // These two codes are treated as having no usable element; other nonzero codes are passed to
    // the caller in STATUS.
    if (st == kRecNoPointerTable || st == kRecUnknownGroupType) {
      unusable();
      return;
    }
    if (st != 0) {
      STATUS = st;
      return;
    }
    std::vector<float> rec(1100);
    for (std::int32_t iel = 1; iel <= sizes[0]; ++iel) {
      std::int32_t nwg = 0;
      const std::array<std::int32_t, 1> iref = {iel};
      GRES73("GELMNT1", nwg, iref, 1, rec, 1100, st);
      // A truncated record is accepted, since nothing beyond its fourth word is read here.
      if (st == kRecLongerThanBuffer) st = 0;
      if (st == kRecEmpty) {
        STATUS = st;
        return;
      }
      if (st != 0) {
        STATUS = st;
        return;
      }
      // The words are floats, so the element number is rounded before it is compared. Records with
      // fewer than four words are passed over.
      if (nwg < 4 || std::lround(rec[1]) != ELEMENT) continue;
      const int type = static_cast<int>(std::lround(rec[3]));
      const TypeKind* found = nullptr;
      for (const TypeKind& t : kTypes)
        if (t.type == type) found = &t;
      // Slot type-1 must contain the type itself to enable it. The null test comes first, so the
      // index is formed just for types listed in kTypes, which must lie within 1 to 200.
      if (found == nullptr || enabled[static_cast<std::size_t>(type - 1)] != type) {
        unusable();
        return;
      }
      KINDS[point] = found->kind;
      first = Join(prefix, found->kind);
      second = Join(prefix, found->name);
      return;
    }
    // Reached when no record carries the requested element number.
    unusable();
  }();

  // A separate status, so the dialog calls do not overwrite the lookup result reported at the end.
  int st = 0;
  XSPTXT("ElNum", text.trimmed(), st);
  XSPINT(kWrite[point], ELEMENT, st);
  std::array<HotState, kHotStateCount> clear{};
  // Must follow the lookup, so that the new states are the ones left out of the clearing list.
  KVHLAB(STATES, clear);
  std::string all, set;
  for (const HotState& s : clear) all += std::string(s.view());
  for (const HotState& s : STATES) set += std::string(s.view());
  std::int32_t nput = 0;
  XSPTVC("ClrAppState", all, kHotStateCount, nput, st, 18);
  XSPTVC("SetAppState", set, 6, nput, st, 18);
  if (STATUS != 0) {
    MSGPUT("Error return from KVHNCO.");
    MSGADI(1, STATUS);
    MSGUSE(2);
  }
}

}  // namespace korvel
