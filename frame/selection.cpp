// Selection lists of members, joints and load cases.
#include "frame/selection.h"

#include <array>

#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "frame/fields.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"
#include "qb/src/objset.h"
#include "qb/src/records.h"

namespace korvel {
namespace {

struct SelectionState {
  YsSlot member, joint, loadCase;
  // The handle of the name field handed to the sort as its key argument;
  // kept here so that it outlives the sort call.
  int sortField = 0;
  bool jointListed = false;  // the first joint list call reports the set table's lookup
};

SelectionState& State() { return ModuleState<SelectionState, Lifetime::Model, ResetLayer::Frame>::Get(); }

bool Is(std::string_view NAME, std::string_view word) { return PaddedTrim(NAME) == PaddedTrim(word); }
bool IsBlank(std::string_view NAME) { return PaddedLength(NAME) == 0; }

void Say(std::string_view line) {
  MSGPUT(line);
  MSGUSE(1);
}

void SayName(std::string_view line, std::string_view NAME) {
  MSGPUT(line);
  MSGCHR(NAME);
  MSGUSE(1);
}

// Gives the set its name order and opens it at its first object.
void SortAndOpen(int set, int dir, const YxField& name) {
  State().sortField = name.fld;
  DMSORT(set, dir, 0, name.tab, 2, true, false, YsSortKey, &State().sortField);
  DMOPEN(set);
  DMFRST(set, name.tab);
}

// The set NAME of table TAB into the slot's set address; true when found.
bool FindSet(YsSlot& slot, std::string_view NAME, int tab) {
  if (!YxResolve("SET.NAM").ok) return false;
  bool found = false;
  int set = slot.set;
  DMFNAM(Chars<8>(NAME).view(), tab, set, found);
  slot.set = set;
  return found && set != JNOADR;
}

int FindName(const YxField& name, std::string_view NAME) { return YxFindKey(name, NAME, 8); }

// The next record of a walk over every record of the table of field NAME
// whose session index field KEY is not negative; -1 after the last.
void Walk(YsSlot& slot, std::string_view name, std::string_view key, int& IADR) {
  const YxField table = YxResolve(name);
  const YxField index = YxResolve(key);
  if (!table.ok) {
    slot.cursor = JNOADR;
    IADR = JNOADR;
    return;
  }
  for (;;) {
    QBADAD(table.tab, JALLNX, slot.cursor);
    if (slot.cursor == JNOADR) break;
    if (!index.ok) break;
    int32_t k = 0;
    QBFI1(JGET, index.tab, slot.cursor, index.fld, k);
    if (k >= 0) break;
  }
  IADR = slot.cursor;
}

bool ListMode(const YsSlot& slot) { return (slot.mode & 1) != 0; }

// The named forms of a member or joint list: ALL (every record), one
// object by its name (IERR its record), or a named set; otherwise MISSING
// is said and IERR is -1.
void ListByName(YsSlot& slot, std::string_view NAME, int dir, const YxField& name, std::string_view missing,
                int& IERR) {
  if (Is(NAME, "     ALL") || Is(NAME, "     All")) {
    slot.mode = -1;
    slot.cursor = JNOADR;
    slot.set = 0;
    return;
  }
  slot.cursor = FindName(name, NAME);
  if (slot.cursor != JNOADR) {
    IERR = slot.cursor;
    slot.mode = 0;
    return;
  }
  if (name.ok && FindSet(slot, NAME, name.tab)) {
    SortAndOpen(slot.set, dir, name);
    slot.mode = -1;
    IERR = 0;
    return;
  }
  SayName(missing, NAME);
  IERR = -1;
}

// The next record of a member or joint list: from its set, or from the
// walk over the table of field NAME; UNDEFINED is said when the list has
// neither.
void NextInList(YsSlot& slot, std::string_view name, std::string_view key, std::string_view undefined, int& IADR) {
  if (slot.set > 0) {
    int dir = 0, dir2 = 0, type = 0;
    DMNEXT(slot.set, dir, dir2, type, IADR);
    return;
  }
  if (slot.set == 0) {
    Walk(slot, name, key, IADR);
    return;
  }
  Say(undefined);
  IADR = JNOADR;
}

}  // namespace

YsSlot& YsMemberSlot() { return State().member; }
YsSlot& YsJointSlot() { return State().joint; }
YsSlot& YsLoadCaseSlot() { return State().loadCase; }

void ResetYsSelectionState() { ModuleState<SelectionState, Lifetime::Model, ResetLayer::Frame>::Reset(); }

// ----------------------------------------------------------------- members

void YSMLST(std::string_view NAME, int& IERR) {
  YsSlot& slot = State().member;
  IERR = 0;
  int dir = 0;
  RSCURD(dir);
  const YxField name = YxResolve("MEM.NAM");
  if (IsBlank(NAME) || Is(NAME, " CURRENT") || Is(NAME, " Current")) {
    if (slot.set == 0 && name.ok) {
      if (!FindSet(slot, " DEFAULT", name.tab)) slot.set = 0;
    }
    if (slot.set > 0) {
      SortAndOpen(slot.set, dir, name);
      slot.mode = -1;
      IERR = 0;
    } else if (slot.set == 0) {
      slot.mode = -1;
      slot.cursor = JNOADR;
    } else {
      Say("A Selection of Members is not defined.");
      IERR = -1;
    }
    return;
  }
  ListByName(slot, NAME, dir, name, "Member $$$$$$$$ does not exist.", IERR);
}

void YSMKEY(int& IADR) {
  YsSlot& slot = State().member;
  if (!ListMode(slot)) {
    IADR = slot.cursor;
    if (slot.cursor != JNOADR) slot.cursor = JNOADR;
    return;
  }
  NextInList(slot, "MEM.NAM", "MEM.KEY", "A Selection of Members is not defined.", IADR);
}

void YSMREL() {
  YsSlot& slot = State().member;
  if (!ListMode(slot)) return;
  if (slot.set > 0) {
    DMCLOS(slot.set);
    slot.mode = 0;
  } else if (slot.set == 0) {
    slot.mode = 0;
    slot.cursor = JNOADR;
  }
}

// ------------------------------------------------------------------ joints

void YSJLST(std::string_view NAME, int& IERR) {
  YsSlot& slot = State().joint;
  IERR = 0;
  int dir = 0;
  RSCURD(dir);
  const YxField name = YxResolve("JNT.NAM");
  const bool sets = YxResolve("SET.NAM").ok;
  if (!State().jointListed) {
    State().jointListed = true;
    IERR = sets ? 0 : -1;
  }
  if (IsBlank(NAME) || Is(NAME, " CURRENT") || Is(NAME, " Current")) {
    if (slot.set > 0) {
      SortAndOpen(slot.set, dir, name);
      slot.mode = -1;
      IERR = 0;
      return;
    }
    if (sets && name.ok && FindSet(slot, " DEFAULT", name.tab)) {
      SortAndOpen(slot.set, dir, name);
      slot.mode = -1;
      IERR = 0;
      return;
    }
    if (!sets) slot.cursor = JNOADR;
    Say("A Selection of Joints is not defined.");
    IERR = -1;
    return;
  }
  ListByName(slot, NAME, dir, name, "Joint $$$$$$$$ does not exist.", IERR);
}

void YSJKEY(int& IADR) {
  YsSlot& slot = State().joint;
  if (!ListMode(slot)) {
    if (slot.cursor == 0) {
      Say("A Selection of Joints is not defined.");
      IADR = JNOADR;
      return;
    }
    IADR = slot.cursor;
    if (slot.cursor != JNOADR) slot.cursor = JNOADR;
    return;
  }
  NextInList(slot, "JNT.NAM", "JNT.KEY", "A Selection of Joints is not defined.", IADR);
}

void YSJREL() {
  YsSlot& slot = State().joint;
  if (!ListMode(slot)) return;
  if (slot.set != 0) DMCLOS(slot.set);
  slot.mode = 0;
}

// -------------------------------------------------------------- load cases

void YSLLST(std::string_view NAME, int& IERR) {
  YsSlot& slot = State().loadCase;
  int saved = 0;
  RSCURD(saved);
  // The load cases live in the common data.
  RSSELD(1, IERR);
  const YxField name = YxResolve("RES.NAM");
  IERR = name.ok ? 0 : -1;
  RSSELD(saved, IERR);
  if (IsBlank(NAME) || Is(NAME, " CURRENT") || Is(NAME, " Current") || Is(NAME, "     All")) {
    if (slot.set > 0) {
      SortAndOpen(slot.set, 1, name);
      slot.mode = -1;
      IERR = 0;
      return;
    }
    Say("A Selection of Load cases is not defined.");
    IERR = -1;
    return;
  }
  int ierr = 0;
  RSSELD(1, ierr);
  slot.cursor = FindName(name, NAME);
  RSSELD(saved, ierr);
  if (slot.cursor != JNOADR) {
    IERR = slot.cursor;
    slot.mode = 0;
    return;
  }
  SayName("Loadcase $$$$$$$$ does not exist.", NAME);
  IERR = -1;
}

void YSLKEY(int& IADR) {
  YsSlot& slot = State().loadCase;
  if (!ListMode(slot)) {
    IADR = slot.cursor;
    if (slot.cursor != JNOADR) slot.cursor = JNOADR;
    return;
  }
  if (slot.set > 0) {
    int dir = 0, dir2 = 0, type = 0;
    DMNEXT(slot.set, dir, dir2, type, IADR);
    return;
  }
  Say("A Selection of Loadcases is not defined.");
  IADR = JNOADR;
}

void YSLREL() {
  YsSlot& slot = State().loadCase;
  if (!ListMode(slot)) return;
  if (slot.set != 0) DMCLOS(slot.set);
  slot.mode = 0;
}

// ---------------------------------------------------------------- sort key

void YSKLCB(int IDIR, int IDIR2, int ITAB, int IREC, int IFLD, std::span<int32_t> KEY) {
  int saved = 0;
  RSCURD(saved);
  const bool moved = IDIR != saved;
  if (moved) {
    int ierr = 0;
    RSSELD(IDIR, ierr);
  }
  std::array<uint32_t, 2> key{0, 0};
  Chars<8> name;
  int len = 0;
  QBFC1(JGET, ITAB, IREC, IFLD, name, len);
  len = std::clamp(len, 0, 8);
  for (int i = 0; i < len; ++i) {
    uint32_t c = static_cast<unsigned char>(name[static_cast<std::size_t>(i)]);
    if (c >= 96) c -= 32;  // lower case sorts as upper case
    uint32_t& w = key[static_cast<std::size_t>(i / 4)];
    w = w * 256u + c;
  }
  for (std::size_t w = 0; w < 2 && w < KEY.size(); ++w) KEY[w] = static_cast<int32_t>(key[w]);
  if (moved) {
    int ierr = 0;
    RSSELD(saved, ierr);
  }
}

void YsSortKey(int DIR, int DIR2, int TYPE, int OBJ, void* DATA, std::span<int32_t> KEYS) {
  const int field = DATA != nullptr ? *static_cast<const int*>(DATA) : 0;
  YSKLCB(DIR, DIR2, TYPE, OBJ, field, KEYS);
}

}  // namespace korvel
