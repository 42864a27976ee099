// The hidden-surface display: switching on and off against picking, the
// message and the farthest-first order of the drawn faces, overlays drawn
// after the faces, and the out-of-memory paths with injected failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "drawing/allocation.h"
#include "drawing/hidden.h"
#include "drawing/items.h"
#include "drawing/pick.h"
#include "tests/drawing/drawing_fixture.h"

namespace korvel::drawingtest {
namespace {

using drawing::Allocation;
using drawing::Items;

class Hidden : public DrawingTest {
 protected:
  // A small triangle whose first vertex lies at (X, 1, Z), so that the
  // drawn order can be read from the x of each fill.
  static void Face(float x, float z, int32_t& status) {
    const std::array<float, 3> px{x, x + 0.01f, x}, py{1, 1, 1.01f}, pz{z, z, z};
    SKDPOL(1, 0, {}, px, py, pz, 3, 1, status);
  }
  // The x of the first point of each filled area drawn, in order.
  std::vector<float> FillOrder() const {
    std::vector<float> xs;
    bool expectFirst = false;
    for (const Command& c : Commands()) {
      if ((c[0] & 15) == 8 && ((c[0] >> 4) & 15) == 11 && (c[0] >> 8) != 0) expectFirst = true;
      else if (expectFirst && (c[0] & 15) == 5) {
        xs.push_back(GetReal(c[1]));
        expectFirst = false;
      }
    }
    return xs;
  }
  static void On(float fineness = 1.0f) {
    int32_t status = 9;
    SKBHID("ON", fineness, status);
    ASSERT_EQ(status, 0);
  }
};

TEST_F(Hidden, SixtyThousandFacesAreReportedAndDrawnFarthestFirst) {
  On();
  EXPECT_EQ(drawing::State().colours.count, 127) << "Mono-Grey: two fixed entries and 125 greys";
  int32_t status = 0;
  // Depths in a scrambled order; the x of each face is its depth.
  for (int32_t i = 0; i < 60000; ++i) {
    const float z = 0.1f + static_cast<float>((i * 7919) % 60000) / 6100.0f;
    Face(z, z, status);
    ASSERT_EQ(status, 0);
  }
  EXPECT_EQ(Items().capacity, 75000) << "grown once by 25000";
  RecorderClear(slot_);
  Messages().clear();
  SKEHID();
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages()[0].lines, (std::vector<std::string>{"Hidden display created using  60000 polygons"}));
  EXPECT_EQ(Messages()[0].kind, 0);
  const std::vector<float> order = FillOrder();
  ASSERT_EQ(order.size(), 60000u);
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << "farthest (smallest window z) first";
  EXPECT_EQ(Items().hiddenState, 0);
  EXPECT_EQ(Items().count, 0);
  EXPECT_TRUE(Items().keys.empty()) << "the store is freed";
}

TEST_F(Hidden, FacesOfEqualDepthKeepTheirOrderAndOverlaysComeAfterEveryFace) {
  On();
  int32_t status = 0;
  Face(3, 5, status);
  Face(1, 5, status);
  Face(2, 9, status);
  SKBHID("OFF", 1.0f, status);
  EXPECT_EQ(Items().hiddenState, -1);
  EXPECT_EQ(drawing::State().colours.count, 34) << "the Default table is loaded at once";
  Face(9, 0.5f, status);  // an overlay at the far side
  RecorderClear(slot_);
  SKEHID();
  EXPECT_EQ(FillOrder(), (std::vector<float>{3, 1, 2, 9}));
}

TEST_F(Hidden, ItCannotRunWithPickingAndCompletingItWhenOffDoesNothing) {
  SKEHID();
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(Commands().empty());
  Items().pickState = 1;
  const int32_t colours = drawing::State().colours.count;
  int32_t status = 9;
  SKBHID("ON", 1.0f, status);
  EXPECT_EQ(status, 1);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Joined(), "Hidden display cannot be used when interactive picking in the graphics display is enabled.");
  EXPECT_EQ(Messages()[0].kind, 2);
  EXPECT_EQ(Items().hiddenState, 0);
  EXPECT_EQ(drawing::State().colours.count, colours) << "the colour table is not changed";
}

TEST_F(Hidden, TheFinenessFactorIsTheRootOfAtLeastTiny) {
  for (const auto& [given, factor] : {std::pair{4.0f, 2.0f}, {0.0f, 1e-10f}, {-3.0f, 1e-10f}}) {
    drawing::ResetHiddenState();
    SKWFRE();
    Items().hiddenState = 0;
    On(given);
    EXPECT_FLOAT_EQ(drawing::FinenessFactor(), factor) << given;
  }
  // Switched on again before completion: the store and the factor are kept.
  int32_t status = 0;
  Face(1, 1, status);
  SKBHID("ON", 100.0f, status);
  EXPECT_FLOAT_EQ(drawing::FinenessFactor(), 1e-10f);
  EXPECT_EQ(Items().count, 1);
}

// The injected failures: refuse every allocation of one kind, or those
// above a size.
Allocation g_refused = Allocation::Store;
int64_t g_above = 0;
bool Refuse(Allocation where, int64_t words) { return where == g_refused && words > g_above; }

TEST_F(Hidden, NoMemoryForTheArraysLeavesItOffWithAMessage) {
  g_refused = Allocation::Store;
  g_above = 0;
  drawing::SetAllocationRefusal(&Refuse);
  const int32_t colours = drawing::State().colours.count;
  int32_t status = 9;
  SKBHID("ON", 1.0f, status);
  EXPECT_EQ(status, -1);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Joined(), "Cannot allocate enough memory. Hidden display disabled.");
  EXPECT_EQ(Messages()[0].kind, 1);
  EXPECT_EQ(Items().hiddenState, 0);
  EXPECT_TRUE(Items().keys.empty() && Items().pointers.empty()) << "nothing allocated";
  EXPECT_EQ(drawing::State().colours.count, colours);
  // Faces are then drawn at once.
  Face(1, 1, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(FillOrder().size(), 1u);
}

TEST_F(Hidden, NoMemoryToGrowTheStoreLosesTheItemsButNotTheState) {
  On();
  g_refused = Allocation::Store;
  g_above = 50000;
  drawing::SetAllocationRefusal(&Refuse);
  int32_t status = 0;
  for (int32_t i = 0; i < 50000; ++i) Face(1, 1, status);
  ASSERT_EQ(status, 0);
  Messages().clear();
  Face(1, 1, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(Joined(), "Cannot allocate enough memory. Unable to complete display");
  EXPECT_EQ(Items().count, 0) << "the store is emptied";
  EXPECT_EQ(Items().hiddenState, 1);
}

TEST_F(Hidden, NoMemoryForTheSortDrawsTheFacesInTheirStoredOrder) {
  On();
  int32_t status = 0;
  Face(3, 9, status);
  Face(1, 1, status);
  Face(2, 5, status);
  g_refused = Allocation::Sort;
  g_above = 0;
  drawing::SetAllocationRefusal(&Refuse);
  RecorderClear(slot_);
  Messages().clear();
  SKEHID();
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_EQ(Messages()[1].lines, (std::vector<std::string>{"Cannot allocate enough memory for sorting.",
                                                           "Hidden display feature not used."}));
  EXPECT_EQ(Messages()[1].kind, 1);
  EXPECT_EQ(FillOrder(), (std::vector<float>{3, 1, 2}));
  EXPECT_EQ(Items().hiddenState, 0);
}

}  // namespace
}  // namespace korvel::drawingtest
