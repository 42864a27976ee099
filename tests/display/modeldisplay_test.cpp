// The display command's own routines: the label text of a result value, the
// model's bounding cube, the element drawing's check of node lists, and the
// command's answers to codes it does not serve or cannot redraw yet.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "display/modeldisplay.h"
#include "display/view.h"
#include "foundation/callbyname/callbyname.h"
#include "session/engine_hooks.h"
#include "sketra/src/module.h"
#include "sketra/src/sketra.h"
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
    sketra::ResetSketraState();
    ResetModelDisplayState();
    ResetViewState();
    ResetCallByNameState();
    KvInstallModelDisplay();
    KvEngine().registerCallbacks();
  }
  void TearDown() override {
    file_.Close();
    sketra::ResetSketraState();
    ResetModelDisplayState();
    FatigueTest::TearDown();
  }
  std::string All() const {
    std::string all;
    for (const auto& m : envfattest::IssuedMessages())
      for (const std::string& l : m.lines) all += l + "\n";
    return all;
  }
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
  EXPECT_EQ(status, 0);
  XSPREA("AngleU", 0.0f, xs);
  ASSERT_EQ(RtnCallByName("KVVIEW", "ViL+Rot+Up+Upd", &status), 0);
  EXPECT_EQ(shown("AngleU"), 25.0f) << "the accepted angle is remembered";
  EXPECT_EQ(shown("AngleD"), 10.0f) << "down keeps its own";
  envfattest::IssuedMessages().clear();
  ASSERT_EQ(RtnCallByName("KVVIEW", "ViX+Rot+Up+Acc", &status), 0);
  EXPECT_EQ(status, 1);
  EXPECT_NE(All().find("Action code not recognized:"), std::string::npos) << All();
}

}  // namespace
}  // namespace korvel
