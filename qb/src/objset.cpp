// Object sets: the set table, the three working slots, membership in both
// forms, union, difference, sorting and the three walks.
#include "qb/src/objset.h"

#include "foundation/state/module_state.h"

#include <algorithm>
#include <array>
#include <string>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "qb/src/accessors.h"
#include "qb/src/btree.h"
#include "qb/src/fieldname.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"
#include "qb/src/records.h"
#include "qb/src/schema.h"

namespace korvel {
namespace {

// Keeps each set as one record of the DM table with at most one entry: a type, its two directories
// and a B-tree of object numbers. A complement entry holds every object of the type except those
// in the tree. Operations go through a slot: TakeSlot finds or loads one, FindEntry or NextType
// reads the entry into it, and Free writes the number of types back when the slot is given up. A
// caller's walk runs DMOPEN, DMFRST, DMNEXT until OBJ is -1, then DMCLOS. DMINIT has to run before
// all of them, since every access uses the table and field numbers it sets.
constexpr int kSlots = 3;
constexpr int kMaxKeys = 10;

// The enumerators index kFieldName, kFieldText and SetState::fld alike, so a field added here
// needs its name and text at the same position in both arrays.
enum Field : int { kNTYP, kTYPS, kIDIR, kIDR2, kNARR, kCMPL, kTYID, kBTRE, kSBTR, kSTYP, kNKEY, kUBTR, kUTYP, kFields };
// DMINIT defines the fields under these names in INIT mode and finds them by the same names in
// RESTART mode.
constexpr std::array<const char*, kFields> kFieldName{"DMNTYP", "DMTYPS", "DMIDIR", "DMIDR2", "DMNARR",
                                                      "DMCMPL", "DMTYID", "DMBTRE", "DMSBTR", "DMSTYP",
                                                      "DMNKEY", "DMUBTR", "DMUTYP"};
constexpr std::array<const char*, kFields> kFieldText{"Number of types in the set",
                                                      "Object type",
                                                      "Object directory",
                                                      "Object directory sub-identificator",
                                                      "Number of objects",
                                                      "Complement",
                                                      "Internal ident of typ/dir/dir2",
                                                      "B-Tree for objects",
                                                      "Sort B-tree",
                                                      "Sort type variable",
                                                      "Number of values in sort key",
                                                      "Update B-tree",
                                                      "Update type"};

// The working copy of one set's record. A set of -1 marks the slot free, and entry is 0 until an
// entry has been read, so the members from type on mean nothing before that. cur, last, step, wkey
// and wcnt are the position of the walk.
struct Slot {
  int set = -1;
  int ntyp = 0;
  bool countLoaded = false;
  int entry = 0;
  int type = 0, dir = 0, dir2 = 0;
  // True when the tree lists the objects that are not members. The record stores this as 0 and an
  // ordinary entry as -1.
  bool cmpl = false;
  int tyid = 0;
  // The object tree (-1 when none) and the number of objects in it; for a complement entry that is
  // the number left out, not the number of members.
  int tree = -1, count = 0;
  int stree = -1, stype = 0, nkey = 0;
  int utree = -1, utype = 0;
  bool sorted = false;
  // cur is the object last returned, last the key last read from the object tree, and step the
  // number of the tree key to read next, counted from 1 and compared with count.
  int cur = -1, last = -1, step = 1;
  std::array<int32_t, kMaxKeys> wkey{};
  int wcnt = 0;
};

struct SetState {
  int idtab = 0;
  std::array<int, kFields> fld{};
  int nameTable = 0, nameField = 0;
  std::array<Slot, kSlots> slots{};
  std::array<int32_t, 12> keys{};
};
SetState& S() { return ModuleState<SetState, Lifetime::Program, ResetLayer::Database>::Get(); }

void Say(const char* text) {
  MSGPUT(text);
  MSGUSE(-1);
}

int32_t Get(int set, Field f) {
  int32_t v = 0;
  QBFI1(JGET, S().idtab, set, S().fld[f], v);
  return v;
}
void Put(int set, Field f, int32_t v) { QBFI1(JPUT, S().idtab, set, S().fld[f], v); }

// A set number of -1 is never held, because free slots carry that same value.
int Holding(int set) {
  for (int k = 0; k < kSlots; ++k) {
    if (S().slots[static_cast<size_t>(k)].set == set && set != -1) return k;
  }
  return -1;
}

// Reads only the number of types. The entry stays unread until FindEntry, NextType or DMFRST loads
// it.
void Load(int set, Slot& s) {
  s = Slot{};
  s.set = set;
  s.ntyp = Get(set, kNTYP);
  s.countLoaded = true;
  s.entry = 0;
  s.type = 0;
  s.tyid = 0;
  s.stree = -1;
  s.stype = 0;
}

void LoadHeader(Slot& s) {
  s.ntyp = Get(s.set, kNTYP);
  s.countLoaded = true;
}

void Free(Slot& s) {
  // DMADDT raises the number of types in the slot alone, so this write is what brings it into the
  // record. The other fields are written by the routines that change them.
  if (s.countLoaded && s.set != -1) Put(s.set, kNTYP, s.ntyp);
  s = Slot{};
}

void ResetWalk(Slot& s) {
  s.cur = -1;
  s.last = -1;
  s.step = 1;
  s.wcnt = 0;
  // A sorted walk asks for the key after wkey, so it starts from the lowest value in every word.
  if (s.sorted) std::fill(s.wkey.begin(), s.wkey.end(), kBtreeLowest);
}

// Also puts the walk back to its start, so loading an entry again begins its members anew. N only
// marks the slot as loaded: the fields are read from the set's one record whatever its value.
void LoadEntry(Slot& s, int n) {
  s.entry = n;
  s.type = Get(s.set, kTYPS);
  s.dir = Get(s.set, kIDIR);
  s.dir2 = Get(s.set, kIDR2);
  s.count = Get(s.set, kNARR);
  s.cmpl = Get(s.set, kCMPL) == 0;
  s.tyid = Get(s.set, kTYID);
  s.tree = Get(s.set, kBTRE);
  s.stree = Get(s.set, kSBTR);
  s.stype = Get(s.set, kSTYP);
  // Kept within the size of wkey, which the sorted walk fills with this many words.
  s.nkey = std::clamp<int>(Get(s.set, kNKEY), 0, kMaxKeys);
  s.utree = Get(s.set, kUBTR);
  s.utype = Get(s.set, kUTYP);
  // Bit 0 of the sort type tells that a sort tree exists: DMSORT stores 3 or 5, both with the bit
  // set, and DropSort stores 0.
  s.sorted = (s.stype & 1) != 0;
  ResetWalk(s);
}

// The slot holding SET, or a free one loaded with it (temp); -1 when none.
int TakeSlot(int set, bool& temp) {
  // temp tells the caller who owns the slot. It must be handed to Release, which frees a slot
  // loaded here and leaves one the user opened with DMOPEN as it is.
  temp = false;
  const int held = Holding(set);
  if (held >= 0) return held;
  for (int k = 0; k < kSlots; ++k) {
    Slot& s = S().slots[static_cast<size_t>(k)];
    if (s.set == -1) {
      Load(set, s);
      temp = true;
      return k;
    }
  }
  Say("TOO MANY OPEN SETS");
  return -1;
}

void Release(int k, bool temp) {
  if (temp && k >= 0) Free(S().slots[static_cast<size_t>(k)]);
}

// Finds the entry (TYPE, DIR, DIR2) in the slot, loading it; DIR -1 matches
// any directories where allowed.
bool FindEntry(Slot& s, int type, int dir, int dir2, bool wildcard) {
  // An entry already loaded with the same three numbers is taken without reading the record, and
  // its walk keeps its place. A DIR of -1 does not match here unless the entry's own is -1; it
  // goes on to the wildcard test below.
  if (s.entry != 0 && s.type == type && s.dir == dir && s.dir2 == dir2) return true;
  if (!s.countLoaded) LoadHeader(s);
  if (s.ntyp < 1) return false;
  if (Get(s.set, kTYPS) != type) return false;
  const bool dirs = (wildcard && dir == -1) || (Get(s.set, kIDIR) == dir && Get(s.set, kIDR2) == dir2);
  if (!dirs) return false;
  LoadEntry(s, 1);
  return true;
}

bool HasType(const Slot& s, int type) {
  // The slot's number goes before the record's, which may be behind until Free. DMFNAM passes a
  // bare slot with nothing loaded and so gets the record's.
  const int ntyp = s.countLoaded ? s.ntyp : Get(s.set, kNTYP);
  return ntyp >= 1 && Get(s.set, kTYPS) == type;
}

void DropObjects(Slot& s) {
  // With a count of 0 a tree emptied by removals may still be there; NewObjectTree frees it when
  // the next object is put in.
  if (s.count == 0) return;
  if (s.tree != -1) D1BFRE(s.tree);
  s.count = 0;
  s.tree = -1;
  Put(s.set, kNARR, 0);
  Put(s.set, kBTRE, -1);
}

// A sort tree lists the members as they were when DMSORT ran, so each change of membership has to
// come through here. The test on the sort type makes repeated calls cheap, and it needs the entry
// loaded to see a stored sort.
void DropSort(Slot& s) {
  if (s.stype == 0) return;
  s.sorted = false;
  if (s.stree != -1) D1BFRE(s.stree);
  if (s.utree != -1) D1BFRE(s.utree);
  s.stree = -1;
  s.stype = 0;
  s.utree = -1;
  s.utype = 0;
  Put(s.set, kSBTR, -1);
  Put(s.set, kSTYP, 0);
  Put(s.set, kUBTR, -1);
  Put(s.set, kUTYP, 0);
}

void NewObjectTree(Slot& s) {
  if (s.tree != -1) D1BFRE(s.tree);
  s.tree = -1;
  D1BNEW(0, 1, s.tree);
  Put(s.set, kBTRE, s.tree);
}

// Puts OBJ into the object tree of the slot's loaded entry, or takes it out:
// in when INCLUDE differs from the entry's complement flag. The change in
// the number of objects (+1, -1 or 0), which the caller adds to the count.
int ChangeTree(Slot& s, int32_t OBJ, bool include) {
  int status = 0;
  const int32_t key[1] = {OBJ};
  // For an ordinary entry including puts and excluding deletes; for a complement entry it is the
  // other way round. With all objects but 5 in the set, the tree holds 5: excluding 7 puts 7 in,
  // and including 5 deletes it.
  if (include != s.cmpl) {
    // The tree is made only for the first object, so an empty entry costs none. The caller must
    // keep s.count up to date between calls, or a tree in use would be replaced here.
    if (s.count == 0) NewObjectTree(s);
    D1BPUT(s.tree, key, 0, status);
  } else if (s.count >= 1) {
    D1BDEL(s.tree, key, 0, status);
  }
  return status;
}

// The next member of the slot's loaded entry; -1 at the end.
int Next(Slot& s) {
  std::array<int32_t, kMaxKeys> out{};
  int addr = 0;
  int found = 0;
  if (s.sorted) {
    int cnt = s.wcnt;
    D1BNXT(s.stree, std::span<const int32_t>(s.wkey.data(), static_cast<size_t>(std::max(s.nkey, 1))), cnt,
           std::span<int32_t>(out.data(), static_cast<size_t>(std::max(s.nkey, 1))), addr, found);
    if (!found) {
      s.cur = -1;
      return -1;
    }
    // The key found becomes the starting point of the next step, and the object is the address
    // stored with the key.
    std::copy_n(out.begin(), std::max(s.nkey, 1), s.wkey.begin());
    s.wcnt = cnt;
    s.cur = s.last = addr;
    return addr;
  }
  if (s.cmpl) {
    for (;;) {
      QBADAD(s.type, JALLNX, s.cur);
      if (s.cur == -1) return -1;
      // Merges two rising sequences: last is moved up the tree of left-out objects until it
      // reaches cur or the tree is used up. With 3 and 5 left out and records 2, 3 and 4, cur 2
      // reads 3 and is returned, cur 3 equals last and is passed over, and cur 4 reads 5 and is
      // returned.
      while (s.step <= s.count && s.last < s.cur) {
        const int32_t from[1] = {s.last};
        int cnt = 0;
        D1BNXT(s.tree, from, cnt, std::span<int32_t>(out.data(), 1), addr, found);
        s.last = found ? out[0] : -1;
        s.step += 1;
      }
      if (s.cur != s.last) return s.cur;
    }
  }
  // Ends the walk by the count, so an entry without objects, whose tree may be -1, never reaches
  // D1BNXT.
  if (s.step > s.count) {
    s.cur = -1;
    return -1;
  }
  const int32_t from[1] = {s.last};
  int cnt = 0;
  D1BNXT(s.tree, from, cnt, std::span<int32_t>(out.data(), 1), addr, found);
  s.step += 1;
  if (!found) {
    s.cur = -1;
    return -1;
  }
  s.cur = s.last = out[0];
  return s.cur;
}

// The first entry of SET in its slot (loaded when none is), or the next
// one; -1 in all three when there is none.
void NextType(Slot& s, int& dir, int& dir2, int& type) {
  if (!s.countLoaded) LoadHeader(s);
  // A set has a single entry, so the first call loads it and the next gives -1. The loops of
  // DMUNIO and DMDIFF thus turn at most once.
  if (s.entry == 0 && s.ntyp >= 1) {
    LoadEntry(s, 1);
    dir = s.dir;
    dir2 = s.dir2;
    type = s.type;
    return;
  }
  dir = dir2 = type = -1;
}

// True for a complement entry with nothing left out, which DMUNIO and DMDIFF can then handle
// without walking its members.
bool IsAll(Slot& s, int dir, int dir2, int type) {
  return FindEntry(s, type, dir, dir2, false) && s.cmpl && s.count == 0;
}

void Fill(int SET, int DIR, int DIR2, int TYPE, bool all) {
  bool temp = false;
  const int k = TakeSlot(SET, temp);
  if (k < 0) return;
  Slot& s = S().slots[static_cast<size_t>(k)];
  if (FindEntry(s, TYPE, DIR, DIR2, true)) {
    DropObjects(s);
    DropSort(s);
    // The flag is changed after the tree is dropped: objects kept under the other flag would turn
    // from members into exceptions, or the reverse.
    Put(SET, kCMPL, all ? 0 : -1);
    s.cmpl = all;
  }
  Release(k, temp);
}

void Change(int SET, int DIR, int DIR2, int TYPE, int OBJ, bool include) {
  bool temp = false;
  const int k = TakeSlot(SET, temp);
  if (k < 0) return;
  Slot& s = S().slots[static_cast<size_t>(k)];
  if (!FindEntry(s, TYPE, DIR, DIR2, true)) {
    const bool typeKnown = HasType(s, TYPE);
    // Given up before DMADDT, which takes a slot for the set itself.
    Release(k, temp);
    if (include && typeKnown) DMADDT(SET, DIR, DIR2, TYPE);
    return;
  }
  const int status = ChangeTree(s, OBJ, include);
  // A status of 0 means the tree did not change, as when an object is already in it; the count and
  // the sort then stay valid.
  if (status != 0) {
    s.count += status;
    Put(SET, kNARR, s.count);
    DropSort(s);
  }
  Release(k, temp);
}

// Change for every object of OBJS in turn: the slot is taken and the entry
// found once, the object tree's nodes stay in memory until the last object
// (BtreeBatch) and the object count is written once. Where one call of
// Change would do more than change the tree (no slot, no entry), each
// object goes through Change.
void ChangeMany(int SET, int DIR, int DIR2, int TYPE, std::span<const int32_t> OBJS, bool include) {
  if (OBJS.empty()) return;
  const auto& slots = S().slots;
  // Tested beforehand because TakeSlot would put out its message once here, and each Change below
  // puts out its own.
  const bool room =
      Holding(SET) >= 0 || std::any_of(slots.begin(), slots.end(), [](const Slot& s) { return s.set == -1; });
  bool temp = false;
  const int k = room ? TakeSlot(SET, temp) : -1;
  if (k < 0) {
    for (const int32_t obj : OBJS) Change(SET, DIR, DIR2, TYPE, obj, include);
    return;
  }
  Slot& s = S().slots[static_cast<size_t>(k)];
  if (!FindEntry(s, TYPE, DIR, DIR2, true)) {
    Release(k, temp);
    for (const int32_t obj : OBJS) Change(SET, DIR, DIR2, TYPE, obj, include);
    return;
  }
  bool changed = false;
  {
    // The inner block ends the batch before the count is written and the slot released.
    const BtreeBatch batch;
    std::size_t i = 0;
    for (; i < OBJS.size(); ++i) {
      // After the first change the tree exists and the sort is dropped: the
      // insertions that remain go to the tree in one call.
      if (changed && include != s.cmpl) {
        // Putting 4, 9 and 12 into an empty ordinary set sends 4 through ChangeTree, which makes
        // the tree, and then 9 and 12 through this one call, so the count goes from 1 to 3.
        // Deletions stay in the loop one by one.
        int added = 0;
        BtreePutMany(s.tree, OBJS.subspan(i), 0, added);
        s.count += added;
        break;
      }
      const int status = ChangeTree(s, OBJS[i], include);
      if (status != 0) {
        // Updated inside the loop because ChangeTree reads it to decide whether to make a new tree
        // and whether there is anything to delete.
        s.count += status;
        changed = true;
        DropSort(s);
      }
    }
  }
  if (changed) Put(SET, kNARR, s.count);
  Release(k, temp);
}

}  // namespace

void DMINIT(std::string_view MODE) {
  SetState& st = S();
  const std::string_view mode = PaddedTrim(MODE);
  if (mode == "INIT") {
    st.idtab = 0;
    QBTAB(st.idtab, "DM", JINIT, "QB implementation of set");
    for (int f = 0; f < kFields; ++f) {
      int none = JNONE;
      st.fld[static_cast<size_t>(f)] = 0;
      QBFLD(st.fld[static_cast<size_t>(f)], kFieldName[static_cast<size_t>(f)], JIVAR, none, JNONE, JNONE, JNONE,
            kFieldText[static_cast<size_t>(f)]);
    }
    // Neither number is kept: DMFNAM looks SET.NAM up in the registry by its name.
    int iktab = 0;
    int id = 0;
    QBFLD(id, "SET.NAM", JCKEY, iktab, 100, JNONE, 8, "Name of Set.");
  } else if (mode == "RESTART") {
    int kind = 0, ierr = 0, t = 0;
    for (int f = 0; f < kFields; ++f) {
      QBGTID(kFieldName[static_cast<size_t>(f)], t, st.fld[static_cast<size_t>(f)], kind, ierr);
      if (ierr == 0) st.idtab = t;
    }
  }
  // Makes DMFNAM resolve the name field again, as its numbers may differ in the database now in
  // use.
  st.nameTable = 0;
  // The slots are emptied without Free, so nothing of sets open before is written.
  for (Slot& s : st.slots) s = Slot{};
}

void DMFNAM(std::string_view NAME, int TYPE, int& SET, bool& FOUND) {
  SetState& st = S();
  // Resolved at the first call only. A failed look-up leaves the table number at 0, so the next
  // call tries again.
  if (st.nameTable == 0) {
    int kind = 0, ierr = 0;
    QBGTID("SET.NAM", st.nameTable, st.nameField, kind, ierr);
  }
  FOUND = false;
  int nrec = 0;
  QBNREC(st.nameTable, nrec);
  if (nrec == 0) return;
  Chars<8> name(NAME.substr(0, std::min<size_t>(NAME.size(), 8)));
  int ipos = 0;
  int rec = JNOADR;
  QBKCH1(st.nameTable, st.nameField, std::string_view(name.span().data(), 8), ipos, rec);
  SET = rec;
  if (rec == JNOADR) return;
  // Several sets may share a name. From the first match the loop steps through the index by
  // position until a set has an entry of TYPE, the name changes or the records run out. With FOUND
  // false, SET still holds the record of the first match.
  for (;;) {
    Chars<8> got;
    int n = 0;
    QBFC1(JGET, st.nameTable, rec, st.nameField, got, n);
    if (std::string_view(got.span().data(), 8) != std::string_view(name.span().data(), 8)) return;
    // A slot of its own outside the working three: it takes none of them and is never passed to
    // Free, so nothing is written.
    Slot probe;
    probe.set = rec;
    if (HasType(probe, TYPE)) {
      FOUND = true;
      SET = rec;
      return;
    }
    if (++ipos > nrec) return;
    QBADIX(st.nameTable, st.nameField, JNONE, ipos, rec);
  }
}

void DMNEWS(int& SET) {
  int status = 0;
  QBRECN(S().idtab, SET, status);
  if (status != 0) {
    SET = -1;
    return;
  }
  // With no types the entry's fields are not read, so only the tree numbers are set besides;
  // DMADDT fills in the rest.
  Put(SET, kNTYP, 0);
  Put(SET, kBTRE, -1);
  Put(SET, kSBTR, -1);
  Put(SET, kUBTR, -1);
}

void DMADDT(int SET, int DIR, int DIR2, int TYPE) {
  bool temp = false;
  const int k = TakeSlot(SET, temp);
  if (k < 0) return;
  Slot& s = S().slots[static_cast<size_t>(k)];
  if (!s.countLoaded) LoadHeader(s);
  if (s.ntyp >= 1) {
    MSGPUT("QB SET MODULE HANDLES ONLY ONE DATATYPE IN THE SET");
    MSGUSE(-1);
    MSGSYS("DMADDT");
  }
  // Kept in the slot until Free. For a set opened with DMOPEN the record therefore shows the new
  // entry's count only after DMCLOS.
  s.ntyp = 1;
  const std::array<std::pair<Field, int32_t>, 12> values{{{kTYPS, TYPE},
                                                          {kIDIR, DIR},
                                                          {kIDR2, DIR2},
                                                          {kNARR, 0},
                                                          {kCMPL, -1},
                                                          {kTYID, 1},
                                                          {kNKEY, 0},
                                                          {kBTRE, -1},
                                                          {kSBTR, -1},
                                                          {kSTYP, 0},
                                                          {kUBTR, -1},
                                                          {kUTYP, 0}}};
  for (const auto& [f, v] : values) Put(SET, f, v);
  Release(k, temp);
}

// Matches the directories exactly, without the -1 wildcard. When CMPL comes back true, COUNT is
// the number of objects left out; an entry not found gives false and 0.
void DMGTYP(int SET, int DIR, int DIR2, int TYPE, bool& CMPL, int& COUNT) {
  CMPL = false;
  COUNT = 0;
  bool temp = false;
  const int k = TakeSlot(SET, temp);
  if (k < 0) return;
  Slot& s = S().slots[static_cast<size_t>(k)];
  if (FindEntry(s, TYPE, DIR, DIR2, false)) {
    CMPL = s.cmpl;
    COUNT = s.count;
  }
  Release(k, temp);
}

void DMCLRT(int SET, int DIR, int DIR2, int TYPE) { Fill(SET, DIR, DIR2, TYPE, false); }
void DMSALL(int SET, int DIR, int DIR2, int TYPE) { Fill(SET, DIR, DIR2, TYPE, true); }
void DMADDO(int SET, int DIR, int DIR2, int TYPE, int OBJ) { Change(SET, DIR, DIR2, TYPE, OBJ, true); }
void DMREMO(int SET, int DIR, int DIR2, int TYPE, int OBJ) { Change(SET, DIR, DIR2, TYPE, OBJ, false); }

void DmIncludeMany(int SET, int DIR, int DIR2, int TYPE, std::span<const int32_t> OBJS) {
  ChangeMany(SET, DIR, DIR2, TYPE, OBJS, true);
}
void DmExcludeMany(int SET, int DIR, int DIR2, int TYPE, std::span<const int32_t> OBJS) {
  ChangeMany(SET, DIR, DIR2, TYPE, OBJS, false);
}

void DMUNIO(int SET1, int SET2) {
  bool temp = false;
  // Held until the end, so that DMADDT, DMSALL and DMADDO below find SET1 in this slot and do not
  // load and free one for each object. SET2 needs a second slot.
  const int k1 = TakeSlot(SET1, temp);
  if (k1 < 0) return;
  if (S().slots[static_cast<size_t>(k1)].entry != 0) DropSort(S().slots[static_cast<size_t>(k1)]);
  DMOPEN(SET2);
  const int k2 = Holding(SET2);
  if (k2 >= 0) {
    Slot& s2 = S().slots[static_cast<size_t>(k2)];
    int t = 0, d = 0, d2 = 0;
    NextType(s2, d, d2, t);
    while (t != -1) {
      if (IsAll(s2, d, d2, t)) {
        DMSALL(SET1, d, d2, t);
      } else {
        bool has = FindEntry(S().slots[static_cast<size_t>(k1)], t, d, d2, false);
        if (!has) DMADDT(SET1, d, d2, t);
        ResetWalk(s2);
        // Next gives members, not tree keys, so a complement SET2 adds every object of the type it
        // does not leave out, one call each.
        for (int obj = Next(s2); obj != -1; obj = Next(s2)) DMADDO(SET1, s2.dir, s2.dir2, s2.type, obj);
      }
      NextType(s2, d, d2, t);
    }
  }
  DMCLOS(SET2);
  Release(k1, temp);
}

void DMDIFF(int SET1, int SET2) {
  bool temp = false;
  const int k1 = TakeSlot(SET1, temp);
  if (k1 < 0) return;
  DMOPEN(SET2);
  const int k2 = Holding(SET2);
  Slot& s1 = S().slots[static_cast<size_t>(k1)];
  int t = 0, d = 0, d2 = 0;
  NextType(s1, d, d2, t);
  while (t != -1 && k2 >= 0) {
    Slot& s2 = S().slots[static_cast<size_t>(k2)];
    DropSort(s1);
    if (IsAll(s2, d, d2, t)) {
      DMCLRT(SET1, d, d2, t);
    } else {
      // Needed when IsAll did not load SET2's entry. If SET2 has no entry of this type, entry
      // becomes 0 and nothing is removed.
      DMFRST(SET2, t);
      for (int obj = Next(s2); obj != -1 && s2.entry != 0; obj = Next(s2)) {
        // Passes SET2's own directories, so where they differ from SET1's and are not -1, DMREMO
        // finds no entry and SET1 keeps its objects.
        DMREMO(SET1, s2.dir, s2.dir2, s2.type, obj);
      }
    }
    NextType(s1, d, d2, t);
  }
  DMCLOS(SET2);
  if (temp) DMCLOS(SET1);
}

// Builds a second tree keyed by the values KEYFN gives for each member, with the object stored as
// the address. An entry already sorted is left as it is, whatever NKEY and ASCENDING ask for.
void DMSORT(int SET, int DIR, int DIR2, int TYPE, int NKEY, bool ASCENDING, bool reserved, DmKeyRoutine KEYFN,
            void* DATA) {
  static_cast<void>(reserved);
  bool temp = false;
  const int k = TakeSlot(SET, temp);
  if (k < 0) return;
  Slot& s = S().slots[static_cast<size_t>(k)];
  LoadHeader(s);
  const int nkey = std::clamp(NKEY, 1, kMaxKeys);
  if (!FindEntry(s, TYPE, DIR, DIR2, true) || s.sorted) {
    Release(k, temp);
    return;
  }
  if (s.stree != -1) D1BFRE(s.stree);
  s.stree = -1;
  D1BNEW(1, nkey, s.stree);
  Put(SET, kSBTR, s.stree);
  ResetWalk(s);
  auto& keys = S().keys;
  // s.sorted is still false here, so Next walks the objects themselves and not the tree being
  // filled.
  for (int obj = Next(s); obj != -1; obj = Next(s)) {
    // A value KEYFN does not set is then 0 and not left over from the object before.
    std::fill(keys.begin(), keys.end(), 0);
    KEYFN(s.dir, s.dir2, s.type, obj, DATA, std::span<int32_t>(keys.data(), static_cast<size_t>(nkey)));
    if (!ASCENDING) {
      // The tree is read in rising order only, so descending order comes from the sign: keys 3 and
      // 8 are stored as -3 and -8, and 8 comes first.
      for (int i = 0; i < nkey; ++i) keys[static_cast<size_t>(i)] = -keys[static_cast<size_t>(i)];
    }
    int status = 0;
    D1BPUT(s.stree, std::span<const int32_t>(keys.data(), static_cast<size_t>(nkey)), obj, status);
  }
  // The slot's sorted flag is not set here but by the next LoadEntry, so a set that is open is
  // walked in sorted order after its next DMFRST.
  s.stype = ASCENDING ? 3 : 5;
  s.nkey = nkey;
  Put(SET, kSBTR, s.stree);
  Put(SET, kSTYP, s.stype);
  Put(SET, kNKEY, s.nkey);
  Release(k, temp);
}

void DMOPEN(int SET) {
  // Refused because -1 is the mark of a free slot.
  if (SET == -1) return Say("CANNOT OPEN NONE-SET");
  if (Holding(SET) >= 0) return Say("SET ALREADY OPENED");
  for (Slot& s : S().slots) {
    if (s.set == -1) {
      Load(SET, s);
      return;
    }
  }
  Say("TOO MANY OPENED SETS");
}

// Must come between DMOPEN and DMNEXT, as opening loads no entry. Calling it again starts the walk
// over.
void DMFRST(int SET, int TYPE) {
  const int k = Holding(SET);
  if (k < 0) return Say("SET NOT OPEN");
  Slot& s = S().slots[static_cast<size_t>(k)];
  if (!s.countLoaded) LoadHeader(s);
  if (s.ntyp >= 1 && Get(SET, kTYPS) == TYPE) {
    LoadEntry(s, 1);
    return;
  }
  s.type = s.dir = s.dir2 = -1;
  s.entry = 0;
  // With a count of 0 and no complement, an unsorted walk of the slot ends at once without
  // touching a tree.
  s.count = 0;
  s.tyid = 0;
  s.cmpl = false;
}

void DMNEXT(int SET, int& DIR, int& DIR2, int& TYPE, int& OBJ) {
  const int k = Holding(SET);
  if (k < 0) {
    Say("SET NOT OPEN");
    DIR = DIR2 = TYPE = OBJ = -1;
    return;
  }
  Slot& s = S().slots[static_cast<size_t>(k)];
  // Without a loaded entry DIR2 is left as the caller had it, and TYPE is 0 instead of the -1
  // given for a set that is not open.
  if (s.entry == 0) {
    OBJ = -1;
    DIR = -1;
    TYPE = 0;
    return;
  }
  // At the end OBJ is -1 while the directories and the type still name the entry, so callers
  // should test OBJ.
  OBJ = Next(s);
  DIR = s.dir;
  DIR2 = s.dir2;
  TYPE = s.type;
}

void DMCLOS(int SET) {
  const int k = Holding(SET);
  if (k < 0) return Say("SET NOT OPEN");
  Free(S().slots[static_cast<size_t>(k)]);
}

void VERSION_15(std::span<char> name, std::span<char> description, std::span<char> version, std::span<char> spare1,
                std::span<char> spare2, std::span<char> date) {
  PadInto(name, "QBSET");
  PadInto(description, "");
  PadInto(version, "1.2-03");
  PadInto(spare1, "");
  PadInto(spare2, "");
  PadInto(date, "13-APR-2011");
}

void QbResetObjectSets() { ModuleState<SetState, Lifetime::Program, ResetLayer::Database>::Reset(); }

}  // namespace korvel
