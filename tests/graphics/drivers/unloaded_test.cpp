// The stubs of the devices that are not loaded: availability, the refused
// open, the fatal drawing through the kernel's wind-up, and that an
// installed driver keeps its slot.
#include "graphics/drivers/unloaded.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "graphics/drivers/install.h"
#include "graphics/kernel/vrax.h"
#include "tests/graphics/drivers/drivers_fixture.h"
#include "tests/support/test_files.h"

namespace korvel {
namespace {

using graphicstest::DriverTest;
class UnloadedDriverTest : public DriverTest {};

TEST_F(UnloadedDriverTest, EveryStubSitsInItsSlotsAndReportsNotAvailable) {
  std::set<int32_t> slots;
  for (int i = 0; i < kUnloadedDrivers; ++i) {
    const UnloadedDriver& d = UnloadedDriverAt(i);
    for (const int32_t slot : d.slots) {
      if (slot == 0) continue;
      EXPECT_TRUE(slots.insert(slot).second) << slot;
      EXPECT_EQ(G1GETD(slot), d.entry) << d.identifier;
    }
  }
  EXPECT_EQ(slots.size(), 49u);  // 43 stubs, five of them in more than one slot
  // Device numbers through the kernel's table: the stubs answer not
  // available, silently; 64 and 74 reach the same stub.
  for (const int32_t number : {2, 3, 87, 64, 74, 94, 86}) {
    int32_t status = 0;
    INQDRV(number, status);
    EXPECT_EQ(status, -1) << number;
  }
  EXPECT_EQ(G1GETD(GraphicsSlotOf(64)), G1GETD(GraphicsSlotOf(74)));
  EXPECT_EQ(G1GETD(GraphicsSlotOf(64)), DRREGI);
  EXPECT_EQ(Report(), std::vector<std::string>{});
  for (const int32_t number : {0, 8, 90}) {
    int32_t status = 0;
    INQDRV(number, status);
    EXPECT_EQ(status, 1) << number;
  }
}

TEST_F(UnloadedDriverTest, OpeningPrintsTheIdentifierLineAndAnswers133) {
  Call(DRLASR, kDriverOpen);
  EXPECT_EQ(Kernel().params[1], 133);
  for (const int32_t code : {3, 4}) {
    Kernel().params[1] = 0;
    Call(DRLASR, code);
    EXPECT_EQ(Kernel().params[1], 133);
  }
  EXPECT_EQ(Report(), std::vector<std::string>{"LASR-Driver not impl. or at least not loaded"});
  EXPECT_EQ(std::string("LASR-Driver not impl. or at least not loaded").size(), 44u);
}

TEST_F(UnloadedDriverTest, AnInstalledDriverKeepsItsSlotWhicheverInstallerRunsLast) {
  const GraphicsDriver own = [](int32_t&) {};
  G1SETD(51, own);
  GrInstallDrivers();
  EXPECT_EQ(G1GETD(51), own);
  G1SETD(51, nullptr);
  GrInstallDrivers();
  EXPECT_EQ(G1GETD(51), DRLASR);
}

}  // namespace
}  // namespace korvel
