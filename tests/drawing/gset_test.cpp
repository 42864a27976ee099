// The user's graphics settings read from the keyed settings store of a
// model file.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/messages/hooks.h"
#include "foundation/messages/msg.h"
#include "qb/src/store.h"
#include "drawing/destination.h"
#include "drawing/state.h"
#include "drawing/drawing.h"
#include "tests/qb/store_fixture.h"
#include "tests/drawing/module_fixture.h"

namespace korvel::drawingtest {
namespace {

class GraphicsSettings : public qbtest::StoreTest {
 protected:
  void SetUp() override {
    qbtest::StoreTest::SetUp();
    Bring(true);
    drawing::ResetDrawingState();
    int32_t status = 0;
    SKINIT("KORVEL", "1.0", "VANTO", 18, status);
    ASSERT_EQ(status, 0);
    Messages().clear();
    Hooks().messageSink = &Record;
  }
  void TearDown() override {
    ResetHooksState();
    drawing::ResetDrawingState();
    qbtest::StoreTest::TearDown();
  }
  static std::vector<std::string> Lines() {
    std::vector<std::string> all;
    for (const Issued& m : Messages()) all.insert(all.end(), m.lines.begin(), m.lines.end());
    return all;
  }
};

TEST_F(GraphicsSettings, TheDefaultsOfANewModelApplyWithoutWarnings) {
  int32_t status = 0;
  SKGSET(status);
  EXPECT_EQ(status, 0);
  const drawing::Module& m = drawing::State();
  EXPECT_EQ(m.wsWindow, (std::array<int32_t, 4>{60, 120, 40, 100}));
  EXPECT_EQ(m.plotScale, 4);
  EXPECT_EQ(m.histFill, 2) << "zero is stored as 2";
  EXPECT_EQ(m.barFill, 0) << "negative is stored as 0";
  EXPECT_EQ(m.charSizeMm, 2.0f);
}

TEST_F(GraphicsSettings, ChangedSettingsReachTheModuleAndBadOnesWarn) {
  HBCHIC("DISP DESTINA", 2);
  HBCHIC("PLOT DEVICE ", 90);
  HBCHIC("DISP WI LEFT", 130);
  HBCHIC("PLOT PAGE-SI", 2);
  HBCHIC("GRA PIE FILL", 5);
  HBCHTC("FIL PLO NAME", "HULL");
  HBCHTC("TITLE USER 2", "Second title");
  HBCHRC("DRAW EYE X", 0.0f);
  HBCHRC("DRAW EYE Y", 0.0f);
  HBCHRC("DRAW EYE Z", 0.001f);
  int32_t status = 0;
  SKGSET(status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(Lines(), std::vector<std::string>{"WARNING: Workstation-Window setting is in error"});
  const drawing::Module& m = drawing::State();
  EXPECT_EQ(SKWGDV(), 90);
  EXPECT_TRUE(m.plotMode);
  EXPECT_EQ(m.wsWindow, (std::array<int32_t, 4>{50, 120, 30, 100})) << "the refused window left the old one";
  EXPECT_EQ(m.plotScale, 2);
  EXPECT_EQ(m.pieFill, 1);
  EXPECT_EQ(m.fileName, "HULL");
  EXPECT_EQ(m.titles[1], "Second title");
  EXPECT_EQ(m.eye, (std::array<float, 3>{0.6f, -1.0f, 0.5f})) << "a too short eye direction is not taken";
}

TEST_F(GraphicsSettings, GraphSettingsReachEveryGraphDisplayUnderTheirWholeKeys) {
  int32_t status = 0;
  SKNDIS("GRAPH", "Spectrum", status);
  ASSERT_EQ(status, 0);
  // Keys that differ only past their twelfth character keep apart.
  HBCHIC("GRA PIE LAB VIS", 1);
  HBCHIC("GRA PIE LAB VAL", 2);
  HBCHIC("GRA PIE LAB ORI", 2);
  HBCHIC("GRA PIE LAB POS", 3);
  HBCHIC("GRA Y FIX/FR", 1);
  HBCHRC("GRA Y MIN", 2.0f);
  HBCHRC("GRA Y MAX", 7.0f);
  HBCHIC("GRA X LOGLIN", 2);
  HBCHIC("GRA Z TITLE", 0);
  HBCHTC("GRA Z TITLE", "Response");
  HBCHIC("GRA PIE EXPL", 2);
  HBCHTC("GRA PIE SEGM", "1 3");
  int ierr = 0;
  HBPUIA("GRA LIN L-TY", 3, std::array<int32_t, 3>{4, 5, 6}, 1, ierr);
  SKGSET(status);
  EXPECT_EQ(status, 0);
  for (const std::size_t id : {0u, 1u}) {
    const drawing::GraphOptions& g = drawing::State().displays[drawing::kGraph][id].graph;
    EXPECT_FALSE(g.pieLabelsVisible);
    EXPECT_TRUE(g.pieLabelValues);
    EXPECT_EQ(g.pieLabelOrientation, 1);
    EXPECT_EQ(g.pieLabelPosition, 2);
    EXPECT_EQ(g.grid, 3) << "grid setting 1 is stored as 3";
    EXPECT_EQ(g.axes[0].scale, 2);
    EXPECT_FALSE(g.axes[0].fixed);
    EXPECT_TRUE(g.axes[1].fixed);
    EXPECT_FLOAT_EQ(g.axes[1].min, 2.0f);
    EXPECT_FLOAT_EQ(g.axes[1].step, 0.5f);
    EXPECT_EQ(g.axes[2].title, "Response");
    EXPECT_EQ(g.axes[1].title, "Y");
    EXPECT_EQ(g.exploded, "1 3");
    EXPECT_EQ((std::array<int32_t, 4>{g.lineTypes[0], g.lineTypes[1], g.lineTypes[2], g.lineTypes[3]}),
              (std::array<int32_t, 4>{4, 5, 6, -1}));
  }
  // A reset puts a graph's own options back.
  SKIDIS("GRAPH", "Spectrum", status);
  const drawing::GraphOptions& g = drawing::State().displays[drawing::kGraph][1].graph;
  EXPECT_TRUE(g.pieLabelsVisible);
  EXPECT_FALSE(g.axes[1].fixed);
  EXPECT_EQ(g.lineTypes[0], -1);
}

// The destination a PLOT callback keeps: read at the start, sent to the
// plot device when asked, and put back once, early or on leaving.
TEST_F(GraphicsSettings, TheKeptDestinationIsPutBackOnceOnEveryWayOut) {
  auto destination = [] {
    int32_t d = -1;
    HBGEIC("DISP DESTINA", d);
    return d;
  };
  HBCHIC("DISP DESTINA", 3);
  {
    const drawing::KeptDestination kept;
    EXPECT_EQ(kept.saved(), 3);
    kept.ToPlotDevice();
    EXPECT_EQ(destination(), 2);
  }
  EXPECT_EQ(destination(), 3) << "put back on leaving";
  {
    drawing::KeptDestination kept;
    kept.ToPlotDevice();
    kept.Restore();
    EXPECT_EQ(destination(), 3) << "put back at once";
    HBCHIC("DISP DESTINA", 1);
  }
  EXPECT_EQ(destination(), 1) << "not put back a second time";
  {
    const drawing::KeptDestination idle(false);
    idle.ToPlotDevice();
    EXPECT_EQ(idle.saved(), 1);
    HBCHIC("DISP DESTINA", 2);
  }
  EXPECT_EQ(destination(), 2) << "an inactive guard reads and writes nothing";
  EXPECT_TRUE(Lines().empty());
}

}  // namespace
}  // namespace korvel::drawingtest
