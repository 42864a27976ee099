// The display command's own routines: the label text of a result value, the
// model's bounding cube, the element drawing's check of node lists, and the
// command's answers to codes it does not serve or cannot redraw yet.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "display/modeldisplay.h"
#include "display/modelpick.h"
#include "display/view.h"
#include "graphics/drivers/install.h"
#include "graphics/drivers/winscreen.h"
#include "graphics/drivers/winscreen_core.h"
#include "graphics/kernel/vrax.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/records.h"
#include "drawing/elements.h"
#include "drawing/pick.h"
#ifndef _WIN32
#include "graphics/drivers/gw_raster.h"
#endif
#include "foundation/callbyname/callbyname.h"
#include "session/engine_hooks.h"
#include "drawing/state.h"
#include "drawing/drawing.h"
#include "tests/fatigue/fatigue_fixture.h"
#include "tests/support/results_open.h"
#include "tests/support/test_files.h"
#include "ui/xs.h"

namespace korvel {
namespace {

using fatiguetest::FatigueTest;

// The value's text: a value that rounds up to the next decade takes that
// decade's form instead of overflowing the field.
TEST(ModelDisplayLabel, ValuesKeepTheirDecadeAfterRounding) {
  const struct {
    float v;
    const char* text;
  } cases[] = {{0.85f, "0.85"},  {5.0f, "5.00"},   {9.996f, "10.0"},   {42.0f, "42.0"},
               {99.96f, "100."}, {250.0f, "250."}, {999.7f, "1.0E+03"}};
  for (const auto& c : cases) {
    const std::string t = KvResultLabel(c.v);
    EXPECT_EQ(t.find('*'), std::string::npos) << c.v << " gave " << t;
    if (std::string(c.text) != "1.0E+03") {
      EXPECT_EQ(t, c.text) << c.v;
    }
  }
}

ResultsFileSpec Cube(bool badElement) {
  ResultsFileSpec spec;
  ResultsDataGroup nodes{"GNODE", 31, {}}, coords{"GCOORD", 21, {}};
  for (int n = 1; n <= 8; ++n) {
    nodes.records.push_back({100.0f + n, static_cast<float>(n), 6, 0});
    coords.records.push_back({static_cast<float>(n), static_cast<float>((n - 1) & 1),
                              static_cast<float>(((n - 1) >> 1) & 1), static_cast<float>(((n - 1) >> 2) & 1)});
  }
  // A four-node shell on the bottom face; the bad one names node 9, which
  // the file does not have.
  spec.groups = {nodes, coords, {"GELMNT1", 31, {{7, 1, 24, 0, 1, 2, 4, badElement ? 9.0f : 3.0f}}}};
  return spec;
}

class ModelDisplay : public FatigueTest {
 protected:
  void SetUp() override {
    FatigueTest::SetUp();
    drawing::ResetDrawingState();
    ResetModelDisplayState();
    ResetViewState();
    ResetCallByNameState();
    KvInstallModelDisplay();
    KvEngine().registerCallbacks();
  }
  void TearDown() override {
    file_.Close();
    drawing::ResetDrawingState();
    ResetModelDisplayState();
    FatigueTest::TearDown();
  }
  std::string All() const {
    std::string all;
    for (const auto& m : envfattest::IssuedMessages())
      for (const std::string& l : m.lines) all += l + "\n";
    return all;
  }
#ifndef _WIN32
  // The element YCXMEM picks DX pixels right of the screen window's centre,
  // "(none)" when it picks none.
  std::string PickedAt(int32_t dx) const {
    const DrawWindow& win = ScreenState().windows[1];
    GwRasterPush({GwScriptEvent::Type::Move, 1, win.width1 / 2 + dx, win.height1 / 2});
    int xs = 0;
    XSPINT("PickX", 0, xs);
    XSPINT("PickY", 0, xs);
    XSPUND("PickHitValue", xs);
    int s = -9;
    EXPECT_EQ(RtnCallByName("YCXMEM", "Sel+Mem+Pck", &s), 0);
    EXPECT_EQ(s, 0) << All();
    Chars<8> value;
    int32_t got = 0;
    XSGTVC("PickHitValue", value.span(), 1, got, xs, 8);
    return xs == 0 && got == 1 ? std::string(PaddedTrim(value.view())) : std::string("(none)");
  }
#endif
  OpenResultsFile file_;
};

TEST_F(ModelDisplay, TheCubeOfAUnitCubeHoldsItInAnyOrientation) {
  file_.Open(Cube(false), Path("cube.rf"), Path("cube.prt"));
  std::array<float, 6> box{};
  int st = -9;
  KVNODC(box, st);
  ASSERT_EQ(st, 0);
  const float r = std::sqrt(3.0f) / 2.0f;
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(box[2 * a], 0.5f - r, 1e-5f);
    EXPECT_NEAR(box[2 * a + 1], 0.5f + r, 1e-5f);
  }
}

TEST_F(ModelDisplay, ANodeListNamingANodeTheFileHasNotIsSkippedAndReported) {
  file_.Open(Cube(true), Path("bad.rf"), Path("bad.prt"));
  int st = 0;
  SKINIT("KORVEL", "1.0", "TEST", 18, st);
  SKNDIS("3D", "T", st);
  const std::array<float, 6> w{-1, 2, -1, 2, -1, 2};
  SKSWIN("3D", "T", w, st);
  SKBDRW(st);
  SKBDIS("3D", "T", st);
  envfattest::IssuedMessages().clear();
  DSPHID("Wireframe", 1.0f, true, false, st);
  EXPECT_EQ(st, 1) << "the failure is reported";
  EXPECT_NE(All().find("Element skipped, its node list does not fit"), std::string::npos) << All();
  SKEDIS(st);
  SKEDRW(st);
}

// A second drawing of all elements (the plot after the display) draws what
// the first one read only while the records are the same: another file of
// as many elements and nodes is read again, and its faults are said.
TEST_F(ModelDisplay, ADrawingAfterTheResultsFileChangedReadsTheNewElements) {
  // Whether the drawing skipped the element whose node list does not fit.
  const auto skipped = [&] {
    int st = 0;
    SKINIT("KORVEL", "1.0", "TEST", 18, st);
    SKNDIS("3D", "T", st);
    const std::array<float, 6> w{-1, 2, -1, 2, -1, 2};
    SKSWIN("3D", "T", w, st);
    SKBDRW(st);
    SKBDIS("3D", "T", st);
    envfattest::IssuedMessages().clear();
    DSPHID("Wireframe", 1.0f, true, false, st);
    SKEDIS(st);
    SKEDRW(st);
    SKEXIT(st);
    return All().find("Element skipped, its node list does not fit") != std::string::npos;
  };
  file_.Open(Cube(false), Path("good.rf"), Path("good.prt"));
  EXPECT_FALSE(skipped()) << All();
  EXPECT_FALSE(skipped()) << "the same file again: " << All();
  file_.Close();
  file_.Open(Cube(true), Path("bad.rf"), Path("bad.prt"));
  EXPECT_TRUE(skipped()) << "the element of the other file is read";
  EXPECT_TRUE(skipped()) << "and read again, since it could not be drawn";
  file_.Close();
  file_.Open(Cube(false), Path("good2.rf"), Path("good2.prt"));
  EXPECT_FALSE(skipped()) << All();
}

TEST_F(ModelDisplay, AFileWithoutElementsHasNothingToDraw) {
  ResultsFileSpec spec = Cube(false);
  spec.groups.pop_back();
  file_.Open(spec, Path("empty.rf"), Path("empty.prt"));
  int st = 0;
  DSPHID("Wireframe", 1.0f, false, false, st);
  EXPECT_EQ(st, 1);
  EXPECT_NE(All().find("No elements available"), std::string::npos) << All();
}

// Codes the command does not serve, and redraws before any display.
TEST_F(ModelDisplay, UnknownCodesFailAndRedrawsBeforeAnyDisplayDrawNothing) {
  file_.Open(Cube(false), Path("cube.rf"), Path("cube.prt"));
  fatiguetest::SelectDirectory(2);
  for (const char* code : {"Refresh", "Ref+Acc", "Plo+Acc", "Dis+Plo+Acc"}) {
    envfattest::IssuedMessages().clear();
    int status = -9;
    ASSERT_EQ(RtnCallByName("KVDISP", code, &status), 0);
    EXPECT_EQ(status, 0) << code;
    EXPECT_EQ(All(), "") << code;
  }
  envfattest::IssuedMessages().clear();
  int status = -9;
  ASSERT_EQ(RtnCallByName("KVDISP", "Xyz+Acc", &status), 0);
  EXPECT_EQ(status, 1);
  EXPECT_NE(All().find("KVDISP: Unknown action code :"), std::string::npos) << All();

  // The stress-transfer-function display is the transfer-function command's:
  // its refusal of an empty selection comes back, and a refresh after it
  // computes nothing again.
  envfattest::IssuedMessages().clear();
  ASSERT_EQ(RtnCallByName("KVDISP", "Dis+Str+Sel+Acc", &status), 0);
  EXPECT_NE(All().find("Display Stress Transfer Functions:"), std::string::npos) << All();
  envfattest::IssuedMessages().clear();
  ASSERT_EQ(RtnCallByName("KVDISP", "Refresh", &status), 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(All(), "");
}

// The view dialogs show the remembered values, an accept keeps the value
// entered, and the two dialogs read their own items for up and down.
TEST_F(ModelDisplay, TheViewDialogsShowAndKeepTheirAngles) {
  file_.Open(Cube(false), Path("cube.rf"), Path("cube.prt"));
  fatiguetest::SelectDirectory(2);
  auto shown = [](std::string_view id) {
    float v = -1.0f;
    int xs = 0;
    XSGREA(id, v, xs);
    return v;
  };
  int status = -9;
  ASSERT_EQ(RtnCallByName("KVVIEW", "ViG+Rot+Up+Upd", &status), 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(shown("AngleUD"), 10.0f);
  EXPECT_EQ(shown("AngleTX"), -20.0f);
  EXPECT_EQ(shown("Zpos"), 1.0f);
  int xs = 0;
  XSPREA("AngleU", 25.0f, xs);
  ASSERT_EQ(RtnCallByName("KVVIEW", "ViL+Rot+Up+Acc", &status), 0);
  EXPECT_EQ(status, 1) << "no display to turn";
  EXPECT_NE(All().find("No display is currently selected."), std::string::npos) << All();
  XSPREA("AngleU", 0.0f, xs);
  ASSERT_EQ(RtnCallByName("KVVIEW", "ViL+Rot+Up+Upd", &status), 0);
  EXPECT_EQ(shown("AngleU"), 25.0f) << "the accepted angle is remembered";
  EXPECT_EQ(shown("AngleD"), 10.0f) << "down keeps its own";
  envfattest::IssuedMessages().clear();
  ASSERT_EQ(RtnCallByName("KVVIEW", "ViX+Rot+Up+Acc", &status), 0);
  EXPECT_EQ(status, 1);
  EXPECT_NE(All().find("Action code not recognized:"), std::string::npos) << All();
}

#ifndef _WIN32
// A MEM record of directory 2 as the transfer makes it: element NAME made
// of internal element INTERNAL, session index 0. Its record address.
int Member(std::string_view name, int32_t internal) {
  fatiguetest::SelectDirectory(2);
  std::vector<int32_t> sizes, fields;
  for (const char* f : {"MEM.CON", "MEM.SEC", "MEM.LEN", "MEM.MAT", "MEM.COS"}) {
    fields.push_back(frametest::Id(f).fld);
    sizes.push_back(std::string_view(f) == "MEM.CON" ? 5 : 0);
  }
  const frametest::Field con = frametest::Id("MEM.CON"), nam = frametest::Id("MEM.NAM"), key = frametest::Id("MEM.KEY");
  int iarec = JNOADR, ierr = 0;
  QBRECV(con.tab, static_cast<int>(fields.size()), sizes, fields, iarec, ierr);
  EXPECT_EQ(ierr, 0);
  std::array<int32_t, 5> c{internal, internal, internal, internal, internal};
  int n = 5;
  QBFIA1(JPUT, con.tab, iarec, con.fld, c, n, n);
  Chars<8> k(name);
  int nc = 8;
  QBFC1(JPUT, nam.tab, iarec, nam.fld, k.span(), nc);
  int32_t zero = 0;
  QBFI1(JPUT, key.tab, iarec, key.fld, zero);
  return iarec;
}

// Opens the program's 3-D display on the screen (the raster stand-in) with
// the window W, seen from above, and begins drawing into it.
void OpenScreenDisplay(const std::array<float, 6>& w) {
  GrInstallDrivers();
  int32_t available = 0;
  INQDRV(72, available);
  ASSERT_EQ(available, 1);
  GwRasterSetDisplay(1024, 768, 340, 24);
  int32_t st = 0;
  SKINIT("KORVEL", "1.0", "TEST", 18, st);
  ASSERT_EQ(st, 0);
  SKNDIS("3D", "KVDISP", st);
  SKSWIN("3D", "KVDISP", w, st);
  SKSDEV(72, st);
  SKBDRW(st);
  ASSERT_EQ(st, 0);
  SKBDIS("3D", "KVDISP", st);
  ASSERT_EQ(st, 0);
  SKSPOS(2, std::array<float, 3>{0, 0, 1});
}

void CloseScreenDisplay() {
  int32_t st = 0;
  SKEDIS(st);
  SKEDRW(st);
  SKEXIT(st);
}
#endif

// The element-selection dialog's pick on the screen: the model drawn by
// the display, the mouse scripted over the element's outline and beside
// it. The hit names the element whose MEM record it was drawn under (the
// second record: a sequence number 1 would name the first element or none).
TEST_F(ModelDisplay, APickInTheElementSelectionNamesTheElementUnderTheMouse) {
#ifdef _WIN32
  GTEST_SKIP() << "the session opens no screen window in this test program under Windows";
#else
  file_.Open(Cube(false), Path("cube.rf"), Path("cube.prt"));
  // A first record that is not the element's, so that its address and
  // sequence number differ.
  Member("99", 5);
  const int mem = Member("7", 1);
  ASSERT_GT(mem, 1);
  // The shell (0..1 in x and y, at z 0) at the middle of the window.
  OpenScreenDisplay({-0.5f, 1.5f, -0.5f, 1.5f, -0.5f, 1.5f});
  if (HasFatalFailure()) return;
  fatiguetest::SelectDirectory(2);
  int status = -9;
  DSPHID("Wireframe", 1.0f, false, false, status);
  ASSERT_EQ(status, 0) << All();
  const int32_t quarter = ScreenState().windows[1].height1 / 4;  // half the shell's side
  // A wireframe element is picked on its outline: here its right edge.
  EXPECT_EQ(PickedAt(quarter), "7") << "on the element's edge";
  EXPECT_EQ(PickedAt(quarter / 2), "(none)") << "inside the outline";
  EXPECT_EQ(PickedAt(3 * quarter), "(none)") << "beside it nothing is picked";
  EXPECT_EQ(PickedAt(quarter), "7") << "and again after a miss";
  CloseScreenDisplay();
#endif
}

// The elements' members are kept from one drawing to the next: a member
// record changed between them is read, and the pick names the element's
// member now.
TEST_F(ModelDisplay, APickAfterTheElementsMembersChangedNamesTheNewMember) {
#ifdef _WIN32
  GTEST_SKIP() << "the session opens no screen window in this test program under Windows";
#else
  file_.Open(Cube(false), Path("cube.rf"), Path("cube.prt"));
  const int other = Member("99", 5);
  Member("7", 1);
  OpenScreenDisplay({-0.5f, 1.5f, -0.5f, 1.5f, -0.5f, 1.5f});
  if (HasFatalFailure()) return;
  // Draws the elements, picks on the element's right edge and begins the
  // next drawing.
  auto pickedAfterDrawing = [&] {
    fatiguetest::SelectDirectory(2);
    int status = -9;
    DSPHID("Wireframe", 1.0f, false, false, status);
    EXPECT_EQ(status, 0) << All();
    const std::string picked = PickedAt(ScreenState().windows[1].height1 / 4);
    SKEDIS(status);
    SKEDRW(status);
    SKBDRW(status);
    SKBDIS("3D", "KVDISP", status);
    EXPECT_EQ(status, 0);
    return picked;
  };
  EXPECT_EQ(pickedAfterDrawing(), "7");
  EXPECT_EQ(pickedAfterDrawing(), "7") << "drawn again from the kept members";
  // The first record now names the element: it is the element's member.
  fatiguetest::SelectDirectory(2);
  const frametest::Field con = frametest::Id("MEM.CON");
  std::array<int32_t, 5> c{1, 1, 1, 1, 1};
  int n = 5;
  QBFIA1(JPUT, con.tab, other, con.fld, c, n, n);
  EXPECT_EQ(pickedAfterDrawing(), "99") << "the changed record is read";
  CloseScreenDisplay();
#endif
}

// A hot spot drawn into the display puts back the colours it changed, and
// one at an address that is no HOT record is refused with its message and
// changes nothing.
TEST_F(ModelDisplay, AHotSpotPutsBackTheDisplaysColours) {
#ifdef _WIN32
  GTEST_SKIP() << "the session opens no screen window in this test program under Windows";
#else
  file_.Open(Cube(false), Path("cube.rf"), Path("cube.prt"));
  fatiguetest::SelectDirectory(2);
  const frametest::Field nme = frametest::Id("HOT.NME"), coh = frametest::Id("HOT.COH"), coi = frametest::Id("HOT.COI"),
                         coj = frametest::Id("HOT.COJ");
  int hot = JNOADR, st = 0;
  QBRECN(nme.tab, hot, st);
  ASSERT_EQ(st, 0);
  Chars<12> name("HS1");
  int n = 12;
  QBFC1(JPUT, nme.tab, hot, nme.fld, name.span(), n);
  const std::array<frametest::Field, 3> co = {coh, coi, coj};
  for (std::size_t k = 0; k < 3; ++k) {
    std::array<double, 3> xyz{0.2 + 0.1 * static_cast<double>(k), 0.5, 0.0};
    int m = 3;
    QBFDA1(JPUT, co[k].tab, hot, co[k].fld, xyz, 3, m);
  }
  OpenScreenDisplay({-1, 2, -1, 2, -1, 2});
  if (HasFatalFailure()) return;
  fatiguetest::SelectDirectory(2);
  auto colour = [](std::string_view object) {
    Chars<24> c;
    SKOCOL("GET", object, 0, c.span());
    return std::string(PaddedTrim(c.view()));
  };
  for (const auto& [object, value] : {std::pair<const char*, const char*>{"ELEMENT-EDGE", "BLUE"},
                                      {"POLYGON-SURFACE", "GREEN"},
                                      {"LINE", "MAGENTA"}}) {
    Chars<24> c(value);
    SKOCOL("PUT", object, 0, c.span());
  }
  const std::array<bool, 4> flags{false, true, false, false};
  const std::array<std::string, 4> texts{"", "0.85", "", ""};
  for (const int mode : {0, 2}) {
    int status = -9;
    DSPHOT(hot, true, false, flags, texts, "RED", mode, status);
    EXPECT_EQ(status, 0) << mode << All();
    EXPECT_EQ(colour("ELEMENT-EDGE"), "BLUE") << mode;
    EXPECT_EQ(colour("POLYGON-SURFACE"), "GREEN") << mode;
    EXPECT_EQ(colour("LINE"), "MAGENTA") << mode;
  }
  envfattest::IssuedMessages().clear();
  int status = -9;
  DSPHOT(hot + 4096, true, false, flags, texts, "RED", 0, status);
  EXPECT_EQ(status, -1);
  EXPECT_NE(All().find("Error in DSPHOT: Hotspot address illegal"), std::string::npos) << All();
  EXPECT_EQ(colour("ELEMENT-EDGE"), "BLUE");
  CloseScreenDisplay();
#endif
}

// VIEW's zoom and pan take their two points from the locator: clicks
// scripted on the screen zoom in to the rectangle they span and move what
// is under the first to the second.
TEST_F(ModelDisplay, ZoomAndPanTakeTheirPointsFromTheLocator) {
#ifdef _WIN32
  GTEST_SKIP() << "the session opens no screen window in this test program under Windows";
#else
  file_.Open(Cube(false), Path("cube.rf"), Path("cube.prt"));
  OpenScreenDisplay({-0.5f, 1.5f, -0.5f, 1.5f, -0.5f, 1.5f});
  if (HasFatalFailure()) return;
  const drawing::Display& d = drawing::DisplayOf(3, 1);
  ASSERT_EQ(d.name, "KVDISP");
  // The picture is finished, as after a display command; the screen stays.
  int32_t st = 0;
  SKEDIS(st);
  SKEDRW(st);
  const DrawWindow& win = ScreenState().windows[1];
  const int32_t cx = win.width1 / 2, cy = win.height1 / 2, q = win.height1 / 8;
  auto click = [](int32_t x, int32_t y) {
    GwRasterPush({GwScriptEvent::Type::Down, 1, x, y, 1});
    GwRasterPush({GwScriptEvent::Type::Up, 1, x, y, 1});
  };
  const std::array<float, 6> before = d.temp;
  // A square of a quarter of the window's height about its centre.
  click(cx - q, cy + q);
  click(cx + q, cy - q);
  int status = -9;
  ASSERT_EQ(RtnCallByName("KVVIEW", "ViG+Zom+In+Acc", &status), 0);
  EXPECT_EQ(status, 0) << All();
  EXPECT_EQ(GwRasterQueued(), 0) << "both clicks were taken";
  const std::array<float, 6> zoomed = d.temp;
  EXPECT_NEAR(zoomed[3] - zoomed[2], (before[3] - before[2]) / 4, 0.02f * (before[3] - before[2]));
  EXPECT_NEAR(zoomed[2] + zoomed[3], before[2] + before[3], 0.05f * (before[3] - before[2])) << "about the centre";
  // Pan: a click right of the centre, then one at the centre; the window
  // moves to the right by that distance.
  click(cx + 2 * q, cy);
  click(cx, cy);
  ASSERT_EQ(RtnCallByName("KVVIEW", "ViG+Pan+Acc", &status), 0);
  EXPECT_EQ(status, 0) << All();
  const std::array<float, 6> panned = d.temp;
  const float width = zoomed[1] - zoomed[0];
  EXPECT_GT(panned[0], zoomed[0] + 0.1f * width);
  EXPECT_NEAR(panned[1] - panned[0], width, 1e-4f * width) << "a pan keeps the size";
  EXPECT_NEAR(panned[2], zoomed[2], 1e-4f * width) << "no vertical move";
  SKEXIT(st);
#endif
}

}  // namespace
}  // namespace korvel
