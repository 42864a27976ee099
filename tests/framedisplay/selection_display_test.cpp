// The selections by material and by joint draw the members they add on the
// member display, in the colours of a selection, and the members they
// remove in the background colour; while the member display is not
// established they select without drawing anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "framedisplay/memberdisplay.h"
#include "session/selcrit.h"
#include "tests/support/test_files.h"
#include "tests/framedisplay/framedisplay_fixture.h"
#include "ui/xs.h"

namespace korvel::framedisplaytest {
namespace {

class SelectionDisplayTest : public FrameDisplayTest {
 protected:
  // The model and the drawing module on the kernel's recorder, with no
  // display being drawn: the member display begins its own.
  void SetUp() override {
    ModelSetUp();
    if (HasFatalFailure()) return;
    XSRSET();
    int32_t status = 0;
    SKINIT("KORVEL", "1.0", "VANTO PROG VERS DATE", 8, status);
    ASSERT_EQ(status, 0);
    RecorderAnswers answers;
    answers.capability = 1 | 2;
    slot_ = GraphicsSlotOf(90);
    RecorderInstall(slot_, answers);
    // The recorder is a plot device: its file goes in the run's folder,
    // named relative to it, since a plot file's name holds at most 72
    // characters and the run's folder may be longer.
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(RunFolder());
    drawing::State().prefix.clear();
    SKSDEV(90, status);
    ASSERT_EQ(status, 0);
    AddNamed("MAT.NAM", "   STEEL", {"MAT.PRO"});
    AddNamed("MAT.NAM", "    ALUM", {"MAT.PRO"});
    const int a = Connected("A", 1, 1, 5), b = Connected("B", 5, 1, 5), c = Connected("C", 5, 6, 5);
    Member m1 = Beam("M1", {a, b}, {1}, {4});
    m1.materials = {"STEEL", "STEEL", "STEEL"};
    Member m2 = Beam("M2", {b, c}, {2}, {5});
    m2.materials = {"ALUM", "ALUM", "ALUM"};
    Member m3 = Beam("M3", {a, c}, {3}, {6.4f});
    m3.materials = {"STEEL", "STEEL", "STEEL"};
    m1_ = AddBeam(m1);
    m2_ = AddBeam(m2);
    m3_ = AddBeam(m3);
    Connect(a, {m1_, m3_});
    Connect(b, {m1_, m2_});
    Connect(c, {m2_, m3_});
    set_ = AddSet("EDIT", "MEM.NAM", {});
    Record();
    KvInstallFrameDisplay();
    DrawnCalls().clear();
    IssuedMessages().clear();
  }
  void TearDown() override {
    SetYsMemberShow(nullptr);
    int32_t status = 0;
    if (!SKWCHK("Drawing", false, false, "")) SKEDRW(status);
    SKEXIT(status);
    XSRSET();
    std::filesystem::current_path(previous_);
    FrameDisplayTest::TearDown();
  }
  // A joint with room for two connected members.
  static int Connected(std::string_view name, float x, float y, float z) {
    const Field nam = Id("JNT.NAM");
    const std::vector<int32_t> sizes{2, 0}, fields{Id("JNT.MEM").fld, Id("JNT.ME2").fld};
    int iarec = JNOADR, ierr = 0;
    QBNEWV(nam.tab, 2, sizes, fields, iarec, ierr);
    EXPECT_EQ(ierr, 0);
    Chars<8> text(std::string(8 - name.size(), ' ') + std::string(name));
    int nc = 8;
    QBFC1(JPUT, nam.tab, iarec, nam.fld, text, nc);
    const Field xyz = Id("JNT.XYZ");
    std::array<float, 3> v{x, y, z};
    int n = 3;
    QBFRA1(JPUT, xyz.tab, iarec, xyz.fld, v, 3, n);
    return iarec;
  }
  static void Connect(int joint, std::vector<int32_t> members) {
    const Field mem = Id("JNT.MEM");
    int n = static_cast<int>(members.size());
    QBFIA1(JPUT, mem.tab, joint, mem.fld, members, n, n);
  }
  static void Text(std::string_view key, std::string_view value) {
    int s = 0;
    XSPTXT(key, value, s);
  }
  // The members drawn since the last call, each once, and the colours
  // their tubes or lines took.
  static std::set<int> DrawnMembers(std::set<std::string>& colours) {
    std::set<int> ids;
    for (const Drawn& d : DrawnCalls()) {
      if (d.id <= 0) continue;
      ids.insert(d.id);
      if (d.kind == "tube" || d.kind == "line" || d.kind == "element") colours.insert(d.colour);
    }
    DrawnCalls().clear();
    return ids;
  }
  int m1_ = 0, m2_ = 0, m3_ = 0, set_ = JNOADR;
  std::filesystem::path previous_;
};

TEST_F(SelectionDisplayTest, MembersSelectedByMaterialOrJointAreDrawnWhenTheDisplayIsOn) {
  // Off: the selection is made and nothing is drawn.
  Text("Mat", "STEEL");
  int status = 9;
  KVMTYP("Mat", "Include", set_, 2, 0, status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(DrawnCalls().empty());
  EXPECT_TRUE(IssuedMessages().empty());

  YsMemberDisplaySettings settings;
  YsEstablishMemberDisplay(settings, std::array<float, 6>{0, 10, 0, 10, 0, 10}, status);
  ASSERT_EQ(status, 0);
  std::set<std::string> colours;
  KVMTYP("Mat", "Include", set_, 2, 0, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(DrawnMembers(colours), (std::set<int>{m1_, m3_}));
  EXPECT_EQ(colours, (std::set<std::string>{"GREEN"}));

  // The members at joint C, taken out again: drawn in the background.
  colours.clear();
  Text("JntCon", "C");
  YSMJNT("Exclude", set_, 2, 0, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(DrawnMembers(colours), (std::set<int>{m2_, m3_}));
  EXPECT_EQ(colours, (std::set<std::string>{"BACKGROUND"}));
  // The display's own colours of the element objects are back.
  EXPECT_NE(ColourOf("ELEMENT-NODE"), "BACKGROUND");
  for (const auto& m : IssuedMessages())
    for (const std::string& l : m.lines) EXPECT_EQ(l.rfind("Opened plot file:", 0), 0u) << l;

  // Switched off again: nothing is drawn.
  settings.established = false;
  YsEstablishMemberDisplay(settings, std::nullopt, status);
  KVMTYP("Mat", "Include", set_, 2, 0, status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(DrawnCalls().empty());
}

}  // namespace
}  // namespace korvel::framedisplaytest
