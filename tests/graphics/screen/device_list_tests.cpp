// The device list: built once from what the graphics package reports, with
// its lists, defaults and name lookups, and the model start it serves.
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "qb/src/defaults.h"
#include "drawing/pltdev.h"
#include "tests/graphics/screen/screen_fixture.h"

namespace korvel::screentest {
namespace {

struct Answer {
  std::vector<std::string> names;
  std::vector<int32_t> numbers;
  int n = 0, istat = 0;
};

Answer Ask(std::string_view option, int maxn, int32_t number = 0, std::size_t length = 20) {
  std::string names(static_cast<std::size_t>(std::max(maxn, 1)) * length, ' ');
  std::vector<int32_t> numbers(static_cast<std::size_t>(std::max(maxn, 1)), 0);
  numbers[0] = number;
  Answer a;
  SkDeviceList(option, names, numbers, maxn, a.n, a.istat);
  for (int i = 0; i < std::max(a.n, option.ends_with("LIST") ? 0 : 1); ++i) {
    a.names.emplace_back(PaddedTrim(std::string_view(names).substr(static_cast<std::size_t>(i) * length, length)));
    a.numbers.push_back(numbers[static_cast<std::size_t>(i)]);
  }
  return a;
}

// A plot-file driver as the availability probe sees it: it leaves the
// command word 0.
void AvailableDriver(int32_t&) {}

class DeviceListTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    for (int32_t number : {90, 80, 93, 35}) G1SETD(GraphicsSlotOf(number), AvailableDriver);
  }
};

TEST_F(DeviceListTest, ListsHoldOnlyTheDevicesWhoseDriversAreAvailable) {
  const Answer screens = Ask("DISPLAY-LIST", 5);
  EXPECT_EQ(screens.names, (std::vector<std::string>{"WINDOWS", "DUMMY"}));
  EXPECT_EQ(screens.numbers, (std::vector<int32_t>{72, 1}));
  EXPECT_EQ(screens.istat, 1);
  const Answer hard = Ask("HARDCOPY-LIST", 10);
  // The encapsulated PostScript (190) and the CGM clear text (435) are
  // offered beside the page files and the binary CGM.
#ifdef _WIN32
  EXPECT_EQ(hard.numbers, (std::vector<int32_t>{90, 190, 80, 6, 93, 335, 435}));
#else
  // No printer off Windows: device 6 is not loaded and is left out.
  EXPECT_EQ(hard.numbers, (std::vector<int32_t>{90, 190, 80, 93, 335, 435}));
#endif
  ASSERT_FALSE(hard.names.empty());
  EXPECT_EQ(hard.names.back(), "CGM-CLEAR-TEXT");
  EXPECT_EQ(hard.names.at(1), "POSTSCRIPT-EPS");
}

TEST_F(DeviceListTest, NamesDefaultsAndCapacityGiveTheirStatus) {
  struct Case {
    std::string_view option;
    int maxn;
    int32_t number;
    std::string name;
    int istat;
  };
  const Case cases[] = {
      {"DEVICE-NAME", 1, 335, "CGM-BINARY", 2},
      {"DEVICE-NAME", 1, 35, "UNKNOWN", -3},
      {"DEVICE-NAME", 1, 72, "WINDOWS", 1},
      {"HARDCOPY-LIST", 3, 0, "POSTSCRIPT", -1},
      {"DISPLAY-LIST", 0, 0, "", -1},
      {"DISPLAY-DEFAULT", 1, 0, "WINDOWS", 0},
      {"HARDCOPY-DEFAULT", 1, 0, "POSTSCRIPT", 0},
      {"NONSENSE", 1, 0, "", -99},
  };
  for (const Case& c : cases) {
    const Answer a = Ask(c.option, c.maxn, c.number);
    EXPECT_EQ(a.istat, c.istat) << c.option << " " << c.number;
    if (!c.name.empty()) {
      EXPECT_EQ(a.names.at(0), c.name) << c.option << " " << c.number;
    }
  }
  EXPECT_EQ(Ask("HARDCOPY-LIST", 3).n, 3);
}

TEST_F(DeviceListTest, ANewDefaultMovesTheListPositionAndAnUnusableOneIsKept) {
  EXPECT_EQ(Ask("DISPLAY-DEFAULT", 1, 1).names.at(0), "DUMMY");
  EXPECT_EQ(Ask("DISPLAY-LIST", 5).istat, 2);
  const Answer bad = Ask("DISPLAY-DEFAULT", 1, 44);
  EXPECT_EQ(bad.names.at(0), "UNKNOWN");
  EXPECT_EQ(bad.istat, -2);
  EXPECT_EQ(Ask("DISPLAY-LIST", 5).istat, 1);
}

TEST_F(DeviceListTest, TheCallersNameLengthIsUsedAndTheListsAreBuiltOnce) {
  const Answer a = Ask("HARDCOPY-LIST", 7, 0, 15);
  ASSERT_GE(a.names.size(), 3u);
  EXPECT_EQ(a.names.back(), "CGM-CLEAR-TEXT");
#ifndef _WIN32
  EXPECT_EQ(a.names.at(0), "POSTSCRIPT");
#endif
  // A driver that goes away later changes nothing: the lists stay.
  G1SETD(GraphicsSlotOf(72), nullptr);
  EXPECT_EQ(Ask("DEVICE-NAME", 1, 72).istat, 1);
}

TEST_F(DeviceListTest, InstalledItServesTheKeyedStoreAndAModelOnScreen72Starts) {
  SkInstallDeviceList();
  std::array<char, 20> name{};
  std::array<int32_t, 1> code{72};
  int n = 0, istat = 0;
  // The model start's check of a stored "DISP DEVICE" of 72.
  PLTDEV("DISPLAY-DEFAULT", name, code, 1, n, istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(PaddedTrim(std::string_view(name.data(), name.size())), "WINDOWS");
  HbSetDeviceList(nullptr);
}

}  // namespace
}  // namespace korvel::screentest
