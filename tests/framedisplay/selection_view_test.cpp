// SELECT ELEMENTS "Window" and "Graphic Pick" on the member display opened
// through the drawing module on the screen, the locator scripted: the frame
// display gives the selections the display's window, transformation and
// picked points.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "frame/frameview.h"
#include "framedisplay/memberdisplay.h"
#include "graphics/drivers/winscreen_core.h"
#include "graphics/kernel/transform.h"
#include "session/selcrit.h"
#include "tests/framedisplay/framedisplay_fixture.h"
#include "ui/xs.h"
#ifndef _WIN32
#include "graphics/drivers/gw_raster.h"
#endif

namespace korvel::framedisplaytest {
namespace {

using Names = std::vector<std::string>;

class SelectionViewTest : public FrameDisplayTest {
 protected:
  void SetUp() override {
#ifdef _WIN32
    GTEST_SKIP() << "the locator is scripted on the raster layer, which the Windows build does not have";
#else
    ModelSetUp();
    if (HasFatalFailure()) return;
    XSRSET();
    GwRasterSetDisplay(1024, 768, 340, 24);
    int32_t available = 0;
    INQDRV(72, available);
    if (available != 1) GTEST_SKIP() << "no screen driver in this build";
    int32_t status = 0;
    SKINIT("KORVEL", "1.0", "VANTO PROG VERS DATE", 18, status);
    ASSERT_EQ(status, 0);
    SKSDEV(72, status);
    ASSERT_EQ(status, 0);
    KvInstallFrameDisplay();
    const int a = Joint("A", 2, 2, 5), b = Joint("B", 4, 2, 5), c = Joint("C", 6, 6, 5), d = Joint("D", 8, 8, 5),
              e = Joint("E", 20, 2, 5);
    members_[AddBeam(Beam("M1", {a, b}, {1}, {2}))] = "M1";
    members_[AddBeam(Beam("M2", {c, d}, {2}, {2.8f}))] = "M2";
    members_[AddBeam(Beam("M3", {a, e}, {3}, {18}))] = "M3";
    set_ = AddSet("EDIT", "MEM.NAM", {});
#endif
  }
  void TearDown() override {
    SetYsFrameView({});
    SetYsMemberShow(nullptr);
    int32_t status = 0;
    if (!SKWCHK("Drawing", false, false, "")) {
      SKEDRW(status);
      SKEXIT(status);
    }
    XSRSET();
    FrameDisplayTest::TearDown();
  }
  // The names of the members in the edited set, sorted.
  Names Selected() const {
    Names out;
    DMOPEN(set_);
    DMFRST(set_, Id("MEM.NAM").tab);
    for (;;) {
      int dir = 0, dir2 = 0, type = 0, obj = JNOADR;
      DMNEXT(set_, dir, dir2, type, obj);
      if (obj == JNOADR) break;
      out.push_back(members_.at(obj));
    }
    DMCLOS(set_);
    std::sort(out.begin(), out.end());
    return out;
  }
  // Establishes the member display, seen from above, and shows every member
  // on it as a selection would.
  void Show() {
    YsMemberDisplaySettings settings;
    int status = 0;
    YsEstablishMemberDisplay(settings, std::array<float, 6>{0, 10, 0, 10, 0, 10}, status);
    ASSERT_EQ(status, 0);
    SKSDIS("3D", "YCDISP", status);
    ASSERT_EQ(status, 0);
    SKSPOS(2, std::array<float, 3>{0, 0, 1});
    for (const auto& [member, name] : members_) {
      YsShowMember("Include", member, status);
      ASSERT_EQ(status, 0) << name;
    }
  }
#ifndef _WIN32
  static void Click(int32_t x, int32_t y) {
    for (GwScriptEvent::Type t : {GwScriptEvent::Type::Down, GwScriptEvent::Type::Up}) {
      GwScriptEvent e;
      e.type = t;
      e.x = x;
      e.y = y;
      e.code = 1;
      GwRasterPush(e);
    }
  }
#endif
  std::map<int, std::string> members_;
  int set_ = JNOADR;
};

TEST_F(SelectionViewTest, WindowTakesTheMembersInsideTheShownDisplay) {
  int status = 0;
  IssuedMessages().clear();
  // Before a display is shown there is nothing to select on.
  EXPECT_FALSE(YsDisplayReady("Window"));
  YSMCON("Include", set_, 2, 0, status);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(Selected().empty());
  Show();
  EXPECT_TRUE(YsDisplayReady("Window"));
  status = 0;
  YSMCON("Include", set_, 2, 0, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Selected(), (Names{"M1", "M2"})) << "M3 reaches beyond the window";
  YSMCON("Exclude", set_, 2, 0, status);
  EXPECT_TRUE(Selected().empty());
}

#ifndef _WIN32
TEST_F(SelectionViewTest, GraphicPickTakesTheMemberUnderTheScriptedLocator) {
  int status = 0;
  IssuedMessages().clear();
  YSMPCK("Include", set_, 2, 0, status);
  EXPECT_EQ(status, 1) << "the member display is not established yet";
  Show();
  // Normalised device coordinates of two pixels, to map the display's
  // points to the pixels of the scripted clicks.
  std::array<std::array<float, 2>, 2> ndc{};
  const std::array<std::array<int32_t, 2>, 2> pixels{{{100, 100}, {600, 500}}};
  for (std::size_t i = 0; i < 2; ++i) {
    Click(pixels[i][0], pixels[i][1]);
    std::array<float, 2> p{};
    int32_t st = 0;
    SKGPCK("None", p, st);
    ndc[i] = p;
  }
  ASSERT_NE(ndc[0][0], ndc[1][0]);
  ASSERT_NE(ndc[0][1], ndc[1][1]);
  // The middle of M2, (7, 7, 5), in window coordinates and then in
  // normalised device coordinates (the pick's y is corrected upwards).
  std::array<float, 16> t{};
  SAVTRN(t);
  const float wx = t[0] * 7 + t[4] * 7 + t[8] * 5 + t[12], wy = t[1] * 7 + t[5] * 7 + t[9] * 5 + t[13];
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0, z = 0;
  NDCWIN(0, 0, 0, x0, y0, z);
  NDCWIN(1, 1, 0, x1, y1, z);
  const float nx = (wx - x0) / (x1 - x0), ny = (wy - y0) / (y1 - y0) / 1.029270052909851f;
  auto pixel = [&](std::size_t axis, float n) {
    const float f = (n - ndc[0][axis]) / (ndc[1][axis] - ndc[0][axis]);
    return static_cast<int32_t>(std::lround(pixels[0][axis] + f * (pixels[1][axis] - pixels[0][axis])));
  };
  const int32_t px = pixel(0, nx), py = pixel(1, ny);
  int xs = 0;
  XSPREA("PckTol", 0.05f, xs);
  // On M2, in an empty corner, on M2 again further along... and the same
  // point twice, which ends the selection as a double click does.
  Click(px, py);
  Click(pixel(0, 0.05f), pixel(1, 0.9f));
  Click(px, py);
  IssuedMessages().clear();
  status = 0;
  YSMPCK("Include", set_, 2, 0, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Selected(), (Names{"M2"}));
  std::string all;
  for (const auto& m : IssuedMessages())
    for (const std::string& l : m.lines) all += l + "\n";
  EXPECT_NE(all.find("Member M2  selected."), std::string::npos) << all;
  EXPECT_NE(all.find("No Members located."), std::string::npos) << all;
  EXPECT_EQ(GwRasterQueued(), 0);
}
#endif

}  // namespace
}  // namespace korvel::framedisplaytest
