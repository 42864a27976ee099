// Record lookup by group and name, and member segments at positions.
#include <array>

#include "frame/lookup.h"
#include "tests/frame/frame_fixture.h"

namespace korvel::frametest {
namespace {

class LookupTest : public FrameTest {
 protected:
  // Materials M1 in both directories (hidden in directory 1), M2 only in
  // directory 1 and visible, M3 only in directory 1 and hidden; an S-N
  // curve table in directory 1 and a member E1 in directory 2.
  void Model() {
    TwoDirectories();
    member_ = AddMember("E1", {2.0f, -2.0f, 4.0f});
    AddNamed("MAT.NAM", "M1", {"MAT.PRO"});
    AddJoint("J1");
    SelectDirectory(1);
    int status = 0, ierr = 0;
    YXDMAT(status);
    int idtab = 0, idfld = 0, iktab = 0;
    QBTAB(idtab, "SNC", JINIT, "curves");
    QBFLD(idfld, "SNC.NAM", JCKEY, iktab, 1000, JNONE, 8, "name");
    DEDCID(ierr);
    AddNamed("MAT.NAM", "M1", {"MAT.PRO"}, "MAT.VIS", 1);
    AddNamed("MAT.NAM", "M2", {"MAT.PRO"}, "MAT.VIS", 0);
    AddNamed("MAT.NAM", "M3", {"MAT.PRO"}, "MAT.VIS", 1);
    AddNamed("SNC.NAM", "YTXC-I");
    SelectDirectory(2);
    // The S-N curve is never looked for here.
    int t = 0;
    QBTAB(t, "SNC", JINIT, "curves");
    idfld = 0;
    iktab = 0;
    QBFLD(idfld, "SNC.NAM", JCKEY, iktab, 1000, JNONE, 8, "name");
    DEDCID(ierr);
    AddNamed("SNC.NAM", "LOCAL");
  }
  int member_ = JNOADR;
};

TEST_F(LookupTest, FindsByGroupInTheSuperelementThenTheCommonData) {
  Model();
  struct Case {
    const char* group;
    const char* name;
    int flag, dir;
  };
  const Case cases[] = {
      {"MEM", "E1", 0, 2},     {"MEM", "NONE", -2, 2},   {"JNT", "J1", 0, 2},
      {"JNT", "E1", -2, 2},    {"MAT", "M1", 0, 2},       // the superelement's own, visible
      {"MAT", "M2", 1, 1},                                // only among the common data
      {"MAT", "M3", -1, 1},                               // there, but hidden
      {"MAT", "M9", -2, 2},    {"SEC", "HEB300", -2, 2},  // no section table anywhere
      {"SNC", "YTXC-I", 1, 1}, {"SNC", "LOCAL", -2, 2},   // not looked for in the superelement
  };
  for (const Case& c : cases) {
    int dir = -9, iarec = -9, flag = -9;
    YGCADR(c.group, c.name, dir, iarec, flag);
    EXPECT_EQ(flag, c.flag) << c.group << " " << c.name;
    EXPECT_EQ(dir, c.dir) << c.group << " " << c.name;
    EXPECT_EQ(iarec == JNOADR, c.flag == -2) << c.group << " " << c.name;
    EXPECT_EQ(CurrentDirectory(), 2) << c.group << " " << c.name;
  }
  int dir = 0, iarec = 0, flag = 0;
  YGCADR("MEM", "E1", dir, iarec, flag);
  EXPECT_EQ(iarec, member_);
}

void WrongGroup() {
  Hooks().messageSink = [](int kind, int, std::string_view text) {
    if (kind == -1) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  };
  int dir = 0, iarec = 0, flag = 0;
  YGCADR("TYP", "E1", dir, iarec, flag);
}

TEST_F(LookupTest, UnknownGroupStopsTheProgram) {
  Model();
  EXPECT_EXIT(WrongGroup(), ::testing::ExitedWithCode(1), "Routine YGCADR with a TYP argument\\.");
  EXPECT_EXIT(WrongGroup(), ::testing::ExitedWithCode(1), "Program deliberately crashed for traceback");
}

TEST_F(LookupTest, SegmentsAtPositionsAlongTheMember) {
  Model();
  // Lengths 2, -2, 4: L = 8.
  const std::array<float, 7> frac{0.5f, 0.00005f, 0.99995f, 0.25f, 0.2501f, 0.75f, 1.5f};
  std::array<int32_t, 7> seg{-7, -7, -7, -7, -7, -7, -7};
  GTMLEN(member_, 7, frac, seg);
  EXPECT_EQ(seg, (std::array<int32_t, 7>{2, 1, 3, 1, 2, 3, -7}));
}

}  // namespace
}  // namespace korvel::frametest
