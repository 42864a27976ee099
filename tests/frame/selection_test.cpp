// Member, joint and load-case streams over a five-member model.
#include <array>
#include <string>
#include <vector>

#include "frame/selection.h"
#include "tests/frame/frame_fixture.h"

namespace korvel::frametest {
namespace {

class SelectionTest : public FrameTest {
 protected:
  // Members in storage order; "      E3" has a negative session index.
  void Model() {
    TwoDirectories();
    const char* names[] = {"     123", "      45", "     abc", "     ABC", "      E3"};
    const int32_t index[] = {1, 1, 2, 1, -1};
    for (int k = 0; k < 5; ++k) m_[k] = AddMember(names[k], {1.0f}, index[k]);
    AddJoint("      J1");
    AddJoint("      J2", -1);
  }

  // The whole member stream of NAME; IERR the list routine's answer.
  std::vector<int> Members(std::string_view name, int& ierr) {
    std::vector<int> out;
    YSMLST(name, ierr);
    if (ierr < 0) return out;
    for (int guard = 0; guard < 20; ++guard) {
      int iadr = 0;
      YSMKEY(iadr);
      if (iadr == JNOADR) break;
      out.push_back(iadr);
    }
    YSMREL();
    return out;
  }
  std::vector<int> Members(std::string_view name) {
    int ierr = 0;
    return Members(name, ierr);
  }

  std::array<int, 5> m_{};
};

TEST_F(SelectionTest, CurrentWithoutSetAndAllWalkTheMembersWithASessionIndex) {
  Model();
  const std::vector<int> walk{m_[0], m_[1], m_[2], m_[3]};
  for (std::string_view name : {"        ", " CURRENT", " Current", "     ALL", "     All"}) {
    int ierr = -9;
    EXPECT_EQ(Members(name, ierr), walk) << name;
    EXPECT_EQ(ierr, 0) << name;
  }
  EXPECT_TRUE(IssuedMessages().empty());
}

TEST_F(SelectionTest, SetMembersComeInNameOrder) {
  Model();
  const int set = AddSet("   GROUP", "MEM.NAM", {m_[4], m_[3], m_[0], m_[2], m_[1]});
  const std::vector<int> got = Members("   GROUP");
  ASSERT_EQ(got.size(), 5u);
  // Right-aligned names by their character codes: "45" before "E3" before
  // "123" (more leading blanks first), so numbers in numeric order; "abc"
  // and "ABC" sort alike (their order among themselves is the set's).
  EXPECT_EQ(got[0], m_[1]);
  EXPECT_EQ(got[1], m_[4]);
  EXPECT_EQ(got[2], m_[0]);
  EXPECT_EQ((std::vector<int>{std::min(got[3], got[4]), std::max(got[3], got[4])}),
            (std::vector<int>{std::min(m_[2], m_[3]), std::max(m_[2], m_[3])}));
  // The set is now the current selection; ALL drops it, and CURRENT then
  // finds the " DEFAULT" set.
  EXPECT_EQ(YsMemberSlot().set, set);
  EXPECT_EQ(Members(" CURRENT").size(), 5u);
  Members("     ALL");
  EXPECT_EQ(YsMemberSlot().set, 0);
  AddSet(" DEFAULT", "MEM.NAM", {m_[1]});
  EXPECT_EQ(Members(" CURRENT"), (std::vector<int>{m_[1]}));
}

TEST_F(SelectionTest, OneMemberByNameIsReturnedOnceWhateverItsIndex) {
  Model();
  AddSet("      E3", "MEM.NAM", {m_[0], m_[1]});  // a member wins over a set of its name
  int ierr = 0;
  YSMLST("      E3", ierr);
  EXPECT_EQ(ierr, m_[4]);
  int iadr = 0;
  YSMKEY(iadr);
  EXPECT_EQ(iadr, m_[4]);
  for (int k = 0; k < 2; ++k) {
    YSMKEY(iadr);
    EXPECT_EQ(iadr, JNOADR);
  }
  YSMREL();
}

TEST_F(SelectionTest, UnknownNameLeavesTheMemberSelectionUndefined) {
  Model();
  AddSet("   OTHER", "MEM.NAM", {m_[0]});
  int ierr = 0;
  EXPECT_TRUE(Members("   NOONE", ierr).empty());
  EXPECT_EQ(ierr, -1);
  ASSERT_EQ(IssuedMessages().size(), 1u);
  EXPECT_EQ(IssuedMessages()[0].lines, (std::vector<std::string>{"Member    NOONE does not exist."}));
  EXPECT_EQ(IssuedMessages()[0].severity, 1);
  EXPECT_TRUE(Members(" CURRENT", ierr).empty());
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(AllLines().back(), "A Selection of Members is not defined.");
  // The key routine of an undefined list selection says so too.
  YsMemberSlot().mode = -1;
  int iadr = 0;
  YSMKEY(iadr);
  EXPECT_EQ(iadr, JNOADR);
  EXPECT_EQ(IssuedMessages().size(), 3u);
}

TEST_F(SelectionTest, JointStreams) {
  Model();
  int ierr = 0;
  // No current joint set and no " DEFAULT": never every joint.
  YSJLST(" CURRENT", ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(AllLines().back(), "A Selection of Joints is not defined.");
  YSJLST("     ALL", ierr);
  EXPECT_EQ(ierr, 0);
  std::vector<int> got;
  for (int iadr = 0; got.size() < 5;) {
    YSJKEY(iadr);
    if (iadr == JNOADR) break;
    got.push_back(iadr);
  }
  YSJREL();
  EXPECT_EQ(got.size(), 1u);  // J2 has a negative session index
  YSJLST("      J9", ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(AllLines().back(), "Joint       J9 does not exist.");
  YSJLST("      J2", ierr);
  EXPECT_GT(ierr, 0);
  int iadr = 0;
  YSJKEY(iadr);
  EXPECT_EQ(iadr, ierr);
  YSJREL();
}

TEST_F(SelectionTest, FreshJointSlotInSingleModeIsNotDefined) {
  Model();
  int iadr = 0;
  YSJKEY(iadr);
  EXPECT_EQ(iadr, JNOADR);
  EXPECT_EQ(AllLines().back(), "A Selection of Joints is not defined.");
}

TEST_F(SelectionTest, LoadCasesAreNamedOneByOneInTheCommonData) {
  Model();
  SelectDirectory(1);
  const int lc = AddLoadCase("     LC1");
  SelectDirectory(2);
  int ierr = 0;
  YSLLST("     LC1", ierr);
  EXPECT_EQ(ierr, lc);
  EXPECT_EQ(CurrentDirectory(), 2);
  int iadr = 0;
  YSLKEY(iadr);
  EXPECT_EQ(iadr, lc);
  YSLKEY(iadr);
  EXPECT_EQ(iadr, JNOADR);
  YSLREL();
  for (std::string_view name : {"        ", " CURRENT", " Current", "     All"}) {
    YSLLST(name, ierr);
    EXPECT_EQ(ierr, -1) << name;
    EXPECT_EQ(AllLines().back(), "A Selection of Load cases is not defined.") << name;
  }
  // "ALL" in capitals is taken as a load-case name.
  YSLLST("     ALL", ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(AllLines().back(), "Loadcase      ALL does not exist.");
  YsLoadCaseSlot().mode = -1;
  YSLKEY(iadr);
  EXPECT_EQ(iadr, JNOADR);
  EXPECT_EQ(AllLines().back(), "A Selection of Loadcases is not defined.");
  EXPECT_EQ(CurrentDirectory(), 2);
}

TEST_F(SelectionTest, SortKeysAreUpperCasedBigEndianWords) {
  Model();
  const Field nam = Id("MEM.NAM");
  auto key = [&](int rec) {
    std::array<int32_t, 2> k{-1, -1};
    YSKLCB(2, 0, nam.tab, rec, nam.fld, k);
    return k;
  };
  EXPECT_EQ(key(m_[0]), (std::array<int32_t, 2>{0x20202020, 0x20313233}));  // "     123"
  EXPECT_EQ(key(m_[2]), key(m_[3]));                                        // "abc" as "ABC"
  EXPECT_LT(key(m_[1]), key(m_[0]));                                        // 45 before 123
  // Read in another directory, the current one stays.
  SelectDirectory(1);
  EXPECT_EQ(key(m_[4])[1], 0x20204533);
  EXPECT_EQ(CurrentDirectory(), 1);
}

}  // namespace
}  // namespace korvel::frametest
