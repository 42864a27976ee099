// The stubs of the devices that are not loaded: availability, the refused
// open, the fatal drawing through the kernel's wind-up, and that an
// installed driver keeps its slot.
#include "graphics/drivers/unloaded.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "graphics/drivers/install.h"
#include "graphics/kernel/vrax.h"
#include "platform/process.h"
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

#ifdef KORVEL_UNLOADED_PROBE
int RunProbe(std::vector<std::string> args) {
  platform::ProcessSpec spec;
  spec.program = KORVEL_UNLOADED_PROBE;
#ifdef _WIN32
  if (spec.program.starts_with('/')) spec.program.insert(0, "Z:");
#endif
  args.insert(args.begin(), spec.program);
  spec.args = args;
  const auto process = platform::StartProcess(spec);
  if (!process) return -1;
  return platform::WaitProcess(*process);
}

// Opening device 87 fails with 133 and drawing on it is the fatal 134; both
// end the run through the wind-up, which saves the open model first.
TEST(UnloadedDeviceEnd, RefusalAndDrawingEndTheRunWithTheModelSaved) {
  struct Case {
    const char* mode;
    const char* error;  // message and severity lines of the report
  };
  for (const Case& c : {Case{"open", " **VRAX ERROR            13\n * SEVERITY               3\n"},
                        Case{"draw", " **VRAX ERROR            13\n * SEVERITY               4\n"}}) {
    const std::string folder = RunFolderText() + "unloaded-" + c.mode;
    const std::string report = RunFolderText() + "unloaded-" + c.mode + ".txt";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    ASSERT_EQ(RunProbe({c.mode, folder, report}), 1) << c.mode;
    const std::string text = ReadAll(report);
    const std::size_t reported = text.find(c.error);
    const std::size_t saved = text.find(" KORVEL FILES SAVED BY \"KORVEL:WINDUP\"");
    ASSERT_NE(reported, std::string::npos) << text;
    ASSERT_NE(saved, std::string::npos) << text;
    EXPECT_LT(reported, saved);
    if (std::string(c.mode) == "open") {
      EXPECT_NE(text.find("LASR-Driver not impl. or at least not loaded\n"), std::string::npos) << text;
    }
    EXPECT_EQ(RunProbe({"check", folder}), 0) << c.mode;
    std::filesystem::remove_all(folder);
  }
}
#endif

}  // namespace
}  // namespace korvel
