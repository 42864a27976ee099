// Named displays: creation limits, lookup by type and name, resets and the
// refused selection.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "drawing/state.h"
#include "graphics/kernel/transform.h"
#include "drawing/drawing.h"
#include "tests/drawing/module_fixture.h"

namespace korvel::drawingtest {
namespace {

using Displays = DrawingModuleTest;

// Displays are created with SKNDIS, found with SKWFND, put back to their initial settings with
// SKIDIS and made current with SKSDIS, and the tests check the returned status, the messages and
// the stored display. A display is known by its type and an id numbered from 1 within that type.
// Across these calls status 0 is success, 1 no room, 2 no such display, 4 an illegal type word and
// 6 a name already taken. Each test calls Init itself before creating any display.
TEST_F(Displays, EachTypeHoldsItsCapacityAndTheReservedDisplayCountsForGraphs) {
  Init();
  int32_t status = 0;
  // The reserved display already holds one of the six graph places, so five more fit and the
  // seventh name is refused.
  for (int i = 2; i <= 6; ++i) {
    SKNDIS("GRAPH", "G" + std::to_string(i), status);
    EXPECT_EQ(status, 0) << i;
  }
  SKNDIS("GRAPH", "G7", status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(AllLines().back(), "No more GRAPH displays available. Cannot initialize new display.");
  for (const char* type : {"2D", "3D"}) {
    for (int i = 1; i <= 4; ++i) {
      // Success writes status 0 over the 1 left by the refusal before it.
      SKNDIS(type, "D" + std::to_string(i), status);
      EXPECT_EQ(status, 0) << type << i;
    }
    SKNDIS(type, "D5", status);
    EXPECT_EQ(status, 1) << type;
  }
  int32_t code = 0, id = 0;
  status = 0;
  // A 2D display is also called D3, so code 3 shows that the search keeps to the requested type.
  SKWFND("3D", "D3", code, id, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(code, 3);
  EXPECT_EQ(id, 3);
  status = 0;
  SKWFND("3D", "D5", code, id, status);
  EXPECT_EQ(status, 2) << "the refused display was not made";
}

TEST_F(Displays, TypeWordsAreExactAndNamesUniqueWithinTheirType) {
  Init();
  int32_t status = 0;
  SKNDIS("graph", "X", status);
  EXPECT_EQ(status, 4);
  EXPECT_EQ(AllLines().back(), "ERROR: SKNDIS called with illegal display type: graph");
  status = 0;
  SKNDIS("2D", "Model", status);
  EXPECT_EQ(status, 0);
  // Trailing blanks do not count in a name: the "Model" below collides with this one.
  SKNDIS("3D", "Model  ", status);
  EXPECT_EQ(status, 0) << "the same name in another type";
  Messages().clear();
  SKNDIS("3D", "Model", status);
  EXPECT_EQ(status, 6);
  EXPECT_EQ(AllLines(), (std::vector<std::string>{"Cannot initialize new 3D display with name: Model",
                                                  "There is another display with the same name."}));
  // Init has already given this name to the reserved graph display, so it counts as a duplicate.
  SKNDIS("GRAPH", "SKETRA RESERVED", status);
  EXPECT_EQ(status, 6);
}

TEST_F(Displays, AResetPutsTheInitialSettingsBackAndKeepsTheSelection) {
  Init();
  int32_t status = 0;
  SKNDIS("2D", "Plane", status);
  // The reference stays on the same stored display through the reset, so the checks below see the
  // restored values.
  drawing::Display& d = drawing::DisplayOf(2, 1);
  EXPECT_EQ(d.world, (std::array<float, 6>{-1, 1, -1, 1, -1, 1}));
  EXPECT_EQ(drawing::DisplayOf(1, 1).world, (std::array<float, 6>{0, 1, 0, 1, 0, 1}));
  d.world = {5, 6, 5, 6, 5, 6};
  d.shrink = 0.2f;
  d.lineTypes[3] = 7;
  SKIDIS("2D", "Plane", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(d.world, (std::array<float, 6>{-1, 1, -1, 1, -1, 1}));
  EXPECT_EQ(d.centre, (std::array<float, 3>{0, 0, 0}));
  EXPECT_EQ(d.shrink, 1.0f);
  EXPECT_EQ(d.lineTypes[3], 1);
  // SKWCHK returns true when its condition is not met, here because nothing was ever selected.
  EXPECT_TRUE(SKWCHK("Selected DIS", false, false, "")) << "still nothing selected";
  SKIDIS("2D", "Other", status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(AllLines().back(), "Please call SKNDIS before SKIDIS.");
}

TEST_F(Displays, FactorsAreClampedIntoTheUnitRange) {
  Init();
  int32_t status = 0;
  SKNDIS("3D", "Model", status);
  drawing::State().selectedType = 3;
  drawing::State().selectedId = 1;
  // Each pair is the value put and the value expected back: 1.5 is cut to 1, -0.2 is raised to 0
  // and 0.4 passes unchanged.
  for (const auto& [put, kept] : {std::pair{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.4f, 0.4f}}) {
    float v = put;
    SKOSRK("P", v);
    // -1 lies outside the unit range, so it cannot be mistaken for a value that was read back.
    float back = -1;
    SKOSRK("g", back);
    EXPECT_EQ(back, kept);
    v = put;
    SKOSLP("p", v);
    SKOSLP("G", back);
    EXPECT_EQ(back, kept);
  }
  float v = 0;
  SKOSLP("Q", v);
  EXPECT_EQ(AllLines().back(), "SKOSLP called with unimplemented option: Q");
}

TEST_F(Displays, SelectingSetsTheFittedWindowInTheKernelAndResettingKeepsTheSelection) {
  Init();
  int32_t status = 0;
  SKNDIS("2D", "Plane", status);
  SKNDIS("2D", "Other", status);
  SKSWIN("2D", "Plane", std::array<float, 6>{0, 2, 0, 1, 0, 1}, status);
  // The height is divided by 0.97 so that the display factor brings it back to 0.5, making the
  // viewport 0.5 by 0.5. Two window units across 0.5 give 0.25 device units per window unit.
  SKSVPT("2D", "Plane", std::array<float, 4>{0, 0.5f, 0, 0.5f / 0.97f}, status);
  ASSERT_EQ(status, 0);
  SKSDIS("2D", "Plane", status);
  ASSERT_EQ(status, 0);
  EXPECT_FALSE(SKWCHK("Selected 2D", false, false, ""));
  // The square viewport (after the vertical display factor) makes the 2 by 1
  // window 2 high, widened equally up and down; the kernel has it too.
  std::array<float, 6> kernel{};
  DATWIN(kernel);
  // Depth is widened by the window units per device unit (1 / 0.25).
  const std::array<float, 6> fitted{0, 2, -0.5f, 1.5f, -1.5f, 2.5f};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_NEAR(drawing::State().window[i], fitted[i], 1e-5f) << i;
    EXPECT_NEAR(kernel[i], fitted[i], 1e-5f) << i;
  }
  // Resetting another display leaves this one selected, in the kernel too.
  SKIDIS("2D", "Other", status);
  // Plane was created first and has id 1; "Other" has id 2.
  EXPECT_EQ(drawing::State().selectedId, 1);
  DATWIN(kernel);
  EXPECT_NEAR(kernel[2], -0.5f, 1e-5f);
  // Resetting the selected display brings back the window of a new one.
  SKIDIS("2D", "Plane", status);
  EXPECT_EQ(drawing::State().selectedId, 1);
  EXPECT_EQ(drawing::DisplayOf(2, 1).temp, (std::array<float, 6>{-1, 1, -1, 1, -1, 1}));
  SKSDIS("2D", "None", status);
  EXPECT_EQ(status, 2);
  // The type word is judged before the name: "Graph" is not an exact type, so the answer is 4 and
  // not 2.
  SKSDIS("Graph", "None", status);
  EXPECT_EQ(status, 4);
}

}  // namespace
}  // namespace korvel::drawingtest
