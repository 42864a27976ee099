// The application states of a hot-spot point's element type.
#include "hotspot/hspoint.h"

#include <gtest/gtest.h>

#include <array>

namespace korvel {
namespace {

// The list holds three runs of 14 states with the element names in the same order, so Triang sits
// at 2, 16 and 30. A state in use is blanked in its own slot, and the later ones do not move up.
TEST(HotSpotStates, TheListHoldsEveryStateButThoseInUse) {
  std::array<HotState, 6> states{};
  states[2] = "1t2-Triang";
  states[3] = "1t2-IPRI30";
  std::array<HotState, kHotStateCount> list{};
  KVHLAB(states, list);
  EXPECT_EQ(list[0], "Hot-NoKorvelEle");
  EXPECT_EQ(list[14], "1t2-NoKorvelEle");
  EXPECT_EQ(list[28], "3t2-NoKorvelEle");
  EXPECT_EQ(list[41], "3t2-TETR33");
  EXPECT_EQ(list[16], "");  // 1t2-Triang in use
  EXPECT_EQ(list[24], "");  // 1t2-IPRI30 in use
  EXPECT_EQ(list[2], "Hot-Triang");
  EXPECT_EQ(list[30], "3t2-Triang");
}

TEST(HotSpotStates, AnActionWithoutTheElementWordChangesNothing) {
  std::array<HotState, 6> states{};
  states[0] = "Hot-Quadri";
  std::array<Chars<8>, 3> kinds{};
  kinds[0] = "Quadri";
  // Status starts at 9 so that the zero checked below must come from the call.
  int element = 5, status = 9;
  KVHNCO("Cre+Hot+Nod+Hot+Upd", "Upd", element, states, kinds, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(states[0], "Hot-Quadri");
  EXPECT_EQ(states[1], "");
  EXPECT_EQ(kinds[0], "Quadri");
}

}  // namespace
}  // namespace korvel
