// The member set of a run and the key upkeep of the usage-factor table.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "frame/runset.h"
#include "frame/selection.h"
#include "qb/src/fieldname.h"
#include "qb/src/keysort.h"
#include "tests/frame/frame_fixture.h"

namespace korvel::frametest {
namespace {

// Tests how YSMRUN copies a selection of members into a set named by the caller, and how YGUSEF
// turns the sorting of a key field off and on. Model builds four members, and SetMembers reads a
// set back through the DM calls, so results are checked in the stored data and not only by error
// code. YSMRUN also reads and can change YsMemberSlot().set, the shared current selection, so
// tests set it before a call that depends on it.
class RunSetTest : public FrameTest {
 protected:
  // Four members in storage order; "      E3" has a negative session index.
  void Model() {
    TwoDirectories();
    const char* names[] = {"      M1", "      M2", "      M3", "      E3"};
    const int32_t index[] = {1, 2, 1, -1};
    for (int k = 0; k < 4; ++k) m_[k] = AddMember(names[k], {1.0f}, index[k]);
  }

  // The members of the set named NAME, sorted, and the number of set
  // records that carry the name.
  std::vector<int> SetMembers(std::string_view name, int* records = nullptr) {
    const Field mem = Id("MEM.NAM"), nam = Id("SET.NAM");
    int set = JNOADR;
    bool found = false;
    DMFNAM(Chars<8>(name).view(), mem.tab, set, found);
    // The lookup by name gives one set at most, so a second record with the same name would go
    // unseen; walking the whole table counts it.
    if (records != nullptr) {
      *records = 0;
      for (int iarec = JNOADR;;) {
        QBADAD(nam.tab, JALLNX, iarec);
        if (iarec == JNOADR) break;
        Chars<8> text;
        int n = 8;
        QBFC1(JGET, nam.tab, iarec, nam.fld, text, n);
        if (text.view() == Chars<8>(name).view()) ++*records;
      }
    }
    std::vector<int> out;
    if (!found) return out;
    DMOPEN(set);
    DMFRST(set, mem.tab);
    // The bound ends the loop if DMNEXT never answers JNOADR; a set of more than 50 members would
    // be cut short here.
    for (int guard = 0; guard < 50; ++guard) {
      int dir = 0, dir2 = 0, type = 0, obj = JNOADR;
      DMNEXT(set, dir, dir2, type, obj);
      if (obj == JNOADR) break;
      EXPECT_EQ(dir, 2);
      EXPECT_EQ(dir2, 0);
      out.push_back(obj);
    }
    DMCLOS(set);
    std::sort(out.begin(), out.end());
    return out;
  }

  std::array<int, 4> m_{};
};

TEST_F(RunSetTest, EachSelectionNameFillsTheRunSet) {
  Model();
  const int group = AddSet("   GROUP", "MEM.NAM", {m_[2], m_[3]});
  struct Case {
    const char* name;
    std::vector<int> members;
  };
  // The slot holds GROUP as the current selection for the first three.
  const std::vector<Case> cases{
      {"        ", {m_[2], m_[3]}},
      {" CURRENT", {m_[2], m_[3]}},
      {" Current", {m_[2], m_[3]}},
      {"     ALL", {m_[0], m_[1], m_[2]}},
      {"     All", {m_[0], m_[1], m_[2]}},
      {"      M2", {m_[1]}},
      {"      E3", {m_[3]}},  // by name, whatever its index
      {"   GROUP", {m_[2], m_[3]}},
  };
  for (const Case& c : cases) {
    // Naming a set rewrites the slot, so each case starts again from GROUP and does not depend on
    // the case before it.
    YsMemberSlot().set = group;
    int ierr = -9;
    YSMRUN(c.name, "    RUN1", ierr);
    // Even a single member such as M2 answers 0, where YSMLST answers with the member's record.
    EXPECT_EQ(ierr, 0) << c.name;
    std::vector<int> want = c.members;
    std::sort(want.begin(), want.end());
    int records = 0;
    EXPECT_EQ(SetMembers("    RUN1", &records), want) << c.name;
    // Every case writes to RUN1, so the count would climb to 8 by the last case if each call made
    // a new record.
    EXPECT_EQ(records, 1) << c.name << ": the set record is reused";
  }
  EXPECT_TRUE(IssuedMessages().empty());
}

TEST_F(RunSetTest, ASecondRunOfTheSameNameEmptiesAndRefillsTheSet) {
  Model();
  int ierr = 0;
  YSMRUN("     ALL", "    RUN1", ierr);
  ASSERT_EQ(SetMembers("    RUN1").size(), 3u);
  YSMRUN("      M1", "    RUN1", ierr);
  int records = 0;
  // M1 was already one of the three, so a call that only added members would leave three here
  // instead of one.
  EXPECT_EQ(SetMembers("    RUN1", &records), std::vector<int>{m_[0]});
  EXPECT_EQ(records, 1);
  // A failed refill leaves the set empty, not with the old members.
  YSMRUN("   NOONE", "    RUN1", ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_TRUE(SetMembers("    RUN1").empty());
}

TEST_F(RunSetTest, TheCurrentSelectionItselfIsLeftAlone) {
  Model();
  // The target set is itself the current selection: emptying it before the fill would destroy its
  // own source.
  const int group = AddSet("    RUN1", "MEM.NAM", {m_[0], m_[1]});
  YsMemberSlot().set = group;
  int ierr = -9;
  YSMRUN("   NOONE", "    RUN1", ierr);  // the name is not even looked at
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(SetMembers("    RUN1"), (std::vector<int>{m_[0], m_[1]}));
  EXPECT_TRUE(IssuedMessages().empty());
}

TEST_F(RunSetTest, RefusalsSayWhatIsMissing) {
  Model();
  struct Case {
    const char* name;
    int slot;
    std::string line;
    int slotAfter;
  };
  const std::vector<Case> cases{
      {"        ", 0, "A Selection of Members is not defined.", 0},
      {" CURRENT", -1, "A Selection of Members is not defined.", -1},
      // A failed lookup leaves in the slot what the set lookup returned.
      {"   NOONE", 0, "Member    NOONE does not exist.", JNOADR},
  };
  for (const Case& c : cases) {
    // Messages accumulate between calls; clearing them makes the count of one below belong to this
    // case alone.
    IssuedMessages().clear();
    YsMemberSlot().set = c.slot;
    int ierr = 0;
    YSMRUN(c.name, "    RUN2", ierr);
    EXPECT_EQ(ierr, -1) << c.name;
    ASSERT_EQ(IssuedMessages().size(), 1u) << c.name;
    EXPECT_EQ(IssuedMessages()[0].lines, std::vector<std::string>{c.line});
    EXPECT_EQ(IssuedMessages()[0].severity, 1);
    EXPECT_TRUE(SetMembers("    RUN2").empty()) << "the run set exists and stays empty";
    EXPECT_EQ(YsMemberSlot().set, c.slotAfter) << c.name;
  }
  // Naming a set makes it the current selection.
  const int group = AddSet("   GROUP", "MEM.NAM", {m_[1]});
  YsMemberSlot().set = 0;
  int ierr = 0;
  YSMRUN("   GROUP", "    RUN2", ierr);
  EXPECT_EQ(YsMemberSlot().set, group);
}

TEST_F(RunSetTest, UsageKeyUpkeepIsSwitchedOffAndOn) {
  Model();
  int idtab = 0, idfld = 0, iktab = 0;
  QBTAB(idtab, "USE", JINIT, "Usage factors");
  QBFLD(idfld, "USE.INT", JIKEY, iktab, 1000, JNONE, JNONE, "usage factor key");
  int ierr = 0;
  DEDCID(ierr);
  const Field key = Id("USE.INT");
  auto add = [&](int32_t v) {
    int iarec = JNOADR, st = 0;
    QBNEWR(key.tab, iarec, st);
    QBFI1(JPUT, key.tab, iarec, key.fld, v);
    return iarec;
  };
  auto order = [&] {
    std::vector<int32_t> keys;
    for (int k = 1; k <= 4; ++k) {
      int iarec = JNOADR;
      // Reads by position in the key index, not by storage order; a position without a record
      // leaves -1 in the result.
      QBADIX(key.tab, key.fld, JNONE, k, iarec);
      int32_t v = -1;
      if (iarec != JNOADR) QBFI1(JGET, key.tab, iarec, key.fld, v);
      keys.push_back(v);
    }
    return keys;
  };
  add(50);
  YGUSEF("MEMBER", "OFF");
  add(30);
  add(90);
  add(10);
  EXPECT_NE(order(), (std::vector<int32_t>{10, 30, 50, 90})) << "the index is not kept sorted while off";
  YGUSEF("MEMBER", "ON ");
  // Switching on sorts what was added meanwhile: 30, 90 and 10 take their places around 50 without
  // being written again.
  EXPECT_EQ(order(), (std::vector<int32_t>{10, 30, 50, 90}));
  // Another object type does nothing.
  YGUSEF("JOINT ", "OFF");
  add(20);
  // The fifth key goes straight to position 2, so upkeep is still on; 90 moves to position 5,
  // beyond the four that order() reads.
  EXPECT_EQ(order(), (std::vector<int32_t>{10, 20, 30, 50}));
}

}  // namespace
}  // namespace korvel::frametest
