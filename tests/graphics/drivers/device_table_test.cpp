// The graphics device table: every row reaches a kernel slot of its own, the
// installers put each row's driver there, and one row is the screen.
#include "graphics/drivers/device_table.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/graphics/drivers/drivers_fixture.h"

namespace korvel {
namespace {

using graphicstest::DriverTest;
class DeviceTableTest : public DriverTest {};

TEST_F(DeviceTableTest, EachRowHasItsOwnSlotHoldingItsDriverAndOneRowIsTheScreen) {
  // Rows that share a slot are variants of one driver (the hundreds of the
  // device number): 90 and 190, 335 and 435.
  std::map<int32_t, GraphicsDriver> slots;
  int screens = 0;
  for (const GraphicsDevice& d : GraphicsDevices()) {
    const int32_t slot = GraphicsSlotOf(d.number);
    EXPECT_NE(slot, 0) << d.number;
    const auto [at, fresh] = slots.emplace(slot, d.driver);
    EXPECT_TRUE(fresh || (at->second == d.driver && d.driver != nullptr)) << d.number << " shares slot " << slot;
    if (d.driver != nullptr) {
      EXPECT_EQ(G1GETD(slot), d.driver) << d.number;
    }
    if (d.use == GraphicsDeviceUse::kScreen) ++screens;
  }
  EXPECT_EQ(screens, 1);
}

}  // namespace
}  // namespace korvel
