// Initialisation, devices, device options, option routines and plot files.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "platform/rawfile.h"
#include "drawing/state.h"
#include "drawing/primitives.h"
#include "drawing/drawing.h"
#include "tests/drawing/module_fixture.h"
#include "tests/support/test_files.h"

namespace korvel::drawingtest {
namespace {

using Settings = DrawingModuleTest;

// The text angle of 30 is set before SKINIT, so the 0 read afterwards can only come from the
// initialisation. The start values of status (99) and esc (a blank) serve the same end: a routine
// that wrote nothing would fail the comparison.
TEST_F(Settings, InitialisationMakesTheReservedGraphDisplayAndSelectsNothing) {
  int32_t status = 99;
  SKSLAL(1);
  drawing::Primitives().textAngle = 30.0f;
  SKINIT("KORVEL", "1.0", "VANTO", 8, status);
  EXPECT_EQ(drawing::Primitives().labelAlign, 0) << "text switches of an earlier model are reset";
  EXPECT_EQ(drawing::Primitives().textAngle, 0.0f);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(SKWINF(0), 0);
  int32_t code = 0, id = 0, st = 0;
  SKWFND("GRAPH", "SKETRA RESERVED", code, id, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(id, 1);
  // SKWCHK answers true when the state has the value given as its second argument. True for false
  // therefore means that no display is selected, although the reserved graph display already
  // exists.
  EXPECT_TRUE(SKWCHK("Selected DIS", false, false, ""));
  EXPECT_EQ(SKWGDV(), 21);
  EXPECT_EQ(drawing::State().fileName, "KORVEL");
  char esc = ' ';
  SKOESC("g", esc);
  EXPECT_EQ(esc, '@');
}

TEST_F(Settings, AnIllegalPlotUnitLeavesTheModuleUninitialised) {
  // 0 and 100 are the nearest values outside the range on either side, and -3 adds a negative
  // number.
  for (const int32_t unit : {0, 100, -3}) {
    Messages().clear();
    int32_t status = 0;
    SKINIT("KORVEL", "1.0", "", unit, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(SKWINF(0), -1);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].lines[0], "Error in SKINIT:");
    EXPECT_EQ(Messages()[0].lines[1].substr(0, 35), "Illegal plot file unit specified : ");
    // The fixed text is 35 characters long, blank after the colon included. std::stoi skips
    // leading blanks, so the width in which the number is written is left open.
    EXPECT_EQ(std::stoi(Messages()[0].lines[1].substr(35)), unit);
    EXPECT_EQ(Messages()[0].lines[2], "Unit should be in range [1,99].");
  }
}

TEST_F(Settings, AProgramNameWithABlankGivesTheDefaultPlotFileName) {
  Init("MY PROG");
  EXPECT_EQ(drawing::State().fileName, "SKETRA");
}

TEST_F(Settings, DeviceOptionsFollowTheDeviceAndThePlotScale) {
  Init();
  // The handle 7 has to come back as the first option of the plot devices in the table; the lists
  // of 72 and 21 do not carry it.
  drawing::State().plotHandle = 7;
  drawing::State().plotColour = 1;
  struct Case {
    int32_t device;
    int32_t scale;
    int32_t maxn;
    std::vector<int32_t> options;
  };
  // Each row gives the options expected for one device, plot scale and maximum count. The two rows
  // of 72 differ only in the count: with 4 the list stops after 0, 0, 50, 120, halfway through the
  // window 50, 120, 30, 100.
  const std::vector<Case> cases = {
      {90, 4, 10, {7, 0, 1, 0, 0, 282, 195}},
      {90, 5, 10, {7, 0, 1, 0, 0, 282, 195}},  // A5 is drawn on an A4 page
      {90, 1, 10, {7, 0, 1, 0, 0, 780, 564}},
      {93, 4, 10, {7, 0, 0, 0, 1, 282, 195, 0}},
      {335, 3, 10, {7, 1, 3, 0, 0, 39, 28, 1}},
      {35, 4, 10, {7, 1, 2, 0, 0, 28, 19, 1}},
      {80, 5, 10, {7, 0, 1, 5}},
      {9, 4, 10, {7, 0, 1}},
      {13, 4, 10, {7}},
      {72, 4, 10, {0, 0, 50, 120, 30, 100, 0, 1, 0, 15}},
      {72, 4, 4, {0, 0, 50, 120}},
      {21, 4, 10, {}},
  };
  for (const Case& c : cases) {
    int32_t scale = c.scale;
    SKOPSC("P", scale);
    std::array<int32_t, 10> list;
    // The filler -9 shows up entries the routine leaves alone. All ten must be written: with a
    // maximum of 4, entries 4 to 9 still have to be 0.
    list.fill(-9);
    int32_t n = -1;
    SKWDVO(c.device, c.maxn, list, n);
    EXPECT_EQ(std::vector<int32_t>(list.begin(), list.begin() + n), c.options) << c.device << " scale " << c.scale;
    for (std::size_t i = static_cast<std::size_t>(n); i < list.size(); ++i) EXPECT_EQ(list[i], 0) << "cleared";
  }
}

TEST_F(Settings, TheWorkstationWindowIsStoredOnlyWhenEveryCheckPasses) {
  Init();
  struct Case {
    std::array<int32_t, 4> window;
    int32_t status;
  };
  // Status -1 to -4 names the entry that is out of range, -5 a first pair that is equal or
  // reversed, -6 the same for the second pair. When both pairs are wrong, as in 130, 100, 50, 50,
  // the answer is -6. A first entry of 130 does not give -2, which belongs to the second entry.
  const std::vector<Case> cases = {
      {{130, 100, 50, 50}, -6}, {{-1, 100, 10, 50}, -1}, {{130, 100, 10, 50}, -5},
      {{10, 130, 10, 50}, -2},  {{10, 100, -1, 50}, -3}, {{10, 100, 10, 101}, -4},
      {{60, 60, 10, 50}, -5},   {{130, 20, 0, 100}, -5}, {{10, 20, 60, 50}, -6},
  };
  for (const Case& c : cases) {
    std::array<int32_t, 4> w = c.window;
    int32_t status = 0;
    SKOWWS("P", w, status);
    EXPECT_EQ(status, c.status);
    std::array<int32_t, 4> back{};
    SKOWWS("G", back, status);
    EXPECT_EQ(back, (std::array<int32_t, 4>{50, 120, 30, 100})) << "nothing stored";
  }
  // This window touches the limits: 0 is accepted where -1 was refused, and 100 as the last entry
  // where 101 was refused.
  std::array<int32_t, 4> w{0, 120, 0, 100};
  int32_t status = 9;
  SKOWWS("put", w, status);
  EXPECT_EQ(status, 0);
  std::array<int32_t, 4> back{};
  SKOWWS("get", back, status);
  EXPECT_EQ(back, w);
  SKOWWS("X", w, status);
  EXPECT_EQ(AllLines().back(), "SKOWWS called with unimplemented option: X");
}

TEST_F(Settings, ThePlotScaleTakesOneToFiveAndZeroMeansFour) {
  Init();
  int32_t v = 2;
  SKOPSC("P", v);
  v = 7;
  SKOPSC("P", v);
  EXPECT_EQ(AllLines().back(), "SKOPSC called with illegal plot scale: 7");
  // The variable still held a refused value, so reading 2 shows that the 7 did not replace the
  // stored scale.
  SKOPSC("G", v);
  EXPECT_EQ(v, 2);
  // Zero is accepted without a report but not kept as zero: the next read gives 4.
  v = 0;
  SKOPSC("p", v);
  SKOPSC("g", v);
  EXPECT_EQ(v, 4);
}

TEST_F(Settings, TheDeviceStoreKeepsTenDevicesAndThePlotMode) {
  int32_t status = 0;
  SKSDEV(90, status);
  EXPECT_EQ(status, -2) << "refused before initialisation";
  Init();
  // With the start-up device 21 these eight make nine entries, so the 72 selected after the loop
  // is the tenth. Another device here would upset the counts below.
  for (const int32_t d : {90, 335, 13, 6, 87, 93, 80, 9}) {
    SKSDEV(d, status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(drawing::State().plotMode) << d;
  }
  SKSDEV(72, status);
  EXPECT_FALSE(drawing::State().plotMode);
  // 21, then eight plot devices and 72 fill the ten entries; 44 takes the tenth.
  bool flag = true;
  // The flag is set while 72 is the selected device, so it belongs to the entry that 44 is about
  // to overwrite.
  SKWDEV("PUTini", flag);
  SKSDEV(44, status);
  EXPECT_EQ(drawing::State().devices.size(), 10u);
  EXPECT_EQ(drawing::State().devices.back().number, 44);
  SKSDEV(72, status);
  // The variable is still true from the PUT, so the false must have been written by this read.
  // Selecting 72 again gave it a new entry without the old flag.
  SKWDEV("GETini", flag);
  EXPECT_FALSE(flag) << "72 left the store with the flag";
  SKWDEV("PUTx", flag);
  EXPECT_EQ(AllLines().back(), "Unknown option : PUTx");
}

TEST_F(Settings, TheVersionRoutineGivesTheModuleTexts) {
  Chars<20> name, description, version, s1, s2, date;
  VERSION_2(name, description, version, s1, s2, date);
  EXPECT_EQ(name.str(), "SKETRA");
  EXPECT_EQ(description.str(), "");
  EXPECT_EQ(version.str(), "2.3-10");
  EXPECT_EQ(s1.str(), "");
  EXPECT_EQ(s2.str(), "");
  EXPECT_EQ(date.str(), "13-APR-2011");
}

// Plot files are named relative to a short folder of the run folder (one a
// test process), the working folder of these tests, so that names stay
// within 72 characters.
class PlotFiles : public DrawingModuleTest {
 protected:
  void SetUp() override {
    DrawingModuleTest::SetUp();
    Init();
    // The working folder belongs to the whole process, so it is saved before the change and put
    // back in TearDown; later tests would otherwise run in the wrong folder.
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(RunFolder());
    folder_ = "pf";
    // Files left by an earlier test would be taken for existing plot files and turned into
    // backups, so each test starts with an empty folder.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    // The prefix is joined to the file name as it stands, so it needs its own slash: "pf/" with
    // "ONE" and the ending of device 90 gives pf/ONE.PS.
    drawing::State().prefix = folder_ + "/";
  }
  void TearDown() override {
    std::filesystem::current_path(saved_);
    DrawingModuleTest::TearDown();
  }
  std::string Path(const std::string& name) const { return folder_ + "/" + name; }
  std::filesystem::path saved_;
  std::string folder_;
};

TEST_F(PlotFiles, OpeningTheSameNameTwiceKeepsTheFileAndANewNameClosesTheOldFirst) {
  int32_t status = 9;
  SKSDEV(90, status);
  drawing::State().fileName = "ONE";
  SKOFIL("O", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(AllLines(), std::vector<std::string>{"Opened plot file: " + Path("ONE.PS")});
  EXPECT_TRUE(std::filesystem::exists(Path("ONE.PS")));
  Messages().clear();
  SKOFIL("open", status);
  EXPECT_EQ(status, 0);
  // Silence is the sign that the file stayed open: closing and opening it again would give two
  // lines.
  EXPECT_TRUE(Messages().empty());
  drawing::State().fileName = "TWO";
  SKOFIL("o", status);
  EXPECT_EQ(AllLines(),
            (std::vector<std::string>{"Closed plot file: " + Path("ONE.PS"), "Opened plot file: " + Path("TWO.PS")}));
  Messages().clear();
  SKOFIL("C", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(AllLines(), std::vector<std::string>{"Closed plot file: " + Path("TWO.PS")});
  Messages().clear();
  SKOFIL("C", status);
  EXPECT_TRUE(Messages().empty()) << "nothing open, nothing closed";
  // Closing the file leaves the device selected.
  EXPECT_EQ(SKWGDV(), 90);
}

TEST_F(PlotFiles, AnExistingPlotFileIsKeptAsItsBackup) {
  WriteFile(Path("KORVEL.PS"), "first session\n");
  int32_t status = 0;
  SKSDEV(90, status);
  SKOFIL("O", status);
  SKOFIL("C", status);
  EXPECT_EQ(ReadAll(Path("KORVEL.PS.bak")), "first session\n");
  EXPECT_TRUE(std::filesystem::exists(Path("KORVEL.PS")));
  // The unit-file kinds follow the same rule through the file module.
  WriteFile(Path("KORVEL.CGMT"), "old metafile\n");
  // Device 435 writes under the ending CGMT, so the earlier KORVEL.PS and its backup play no part
  // here.
  SKSDEV(435, status);
  SKOFIL("O", status);
  EXPECT_EQ(status, 0);
  SKOFIL("C", status);
  EXPECT_EQ(ReadAll(Path("KORVEL.CGMT.bak")), "old metafile\n");
}

// The backup goes through the file layer: when the layer refuses the
// rename, the old backup is gone already and the plot file is written anew.
TEST_F(PlotFiles, ABackupRenameTheFileLayerRefusesLeavesNoBackup) {
  WriteFile(Path("KORVEL.PS"), "second session\n");
  WriteFile(Path("KORVEL.PS.bak"), "first session\n");
  platform::RawFailRenames(EACCES);
  int32_t status = 0;
  SKSDEV(90, status);
  SKOFIL("O", status);
  // The refusal is lifted once the file is open, so that closing it and the checks below run on
  // normal file handling.
  platform::RawFaultsReset();
  // A backup that could not be made does not fail the opening.
  EXPECT_EQ(status, 0);
  SKOFIL("C", status);
  EXPECT_FALSE(std::filesystem::exists(Path("KORVEL.PS.bak"))) << "the old backup is removed first";
  EXPECT_NE(ReadAll(Path("KORVEL.PS")), "second session\n");
}

TEST_F(PlotFiles, DevicesWithoutFilesAndBadOptionsAreRefused) {
  int32_t status = 0;
  SKSDEV(72, status);
  SKOFIL("O", status);
  EXPECT_EQ(status, 1);
  // The device is looked at before the option: Z gives 1 for device 72, but -1 and a report for
  // device 90.
  SKOFIL("Z", status);
  EXPECT_EQ(status, 1) << "no plot file whatever the option";
  EXPECT_TRUE(Messages().empty());
  SKSDEV(90, status);
  SKOFIL("Z", status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(AllLines(), std::vector<std::string>{"SKOFIL called with illegal OPTION: Z"});
}

TEST_F(PlotFiles, AFileThatCannotBeMadeIsReportedAndNotRecordedAsOpen) {
  int32_t status = 0;
  SKSDEV(90, status);
  // SetUp emptied the folder and nobody creates this subfolder, so the opening must fail.
  drawing::State().prefix = Path("missing-folder") + "/";
  SKOFIL("O", status);
  EXPECT_EQ(status, -3);
  ASSERT_FALSE(AllLines().empty());
  EXPECT_EQ(AllLines()[0].rfind("Sketra error: Cannot open plot file (byte-stream file):", 0), 0u);
  // An empty name stands for no open plot file, so a failed opening must not leave one behind.
  EXPECT_TRUE(drawing::State().plotFile.name.empty());
}

TEST_F(PlotFiles, ANameLongerThanTheKeptLengthIsRefused) {
  int32_t status = 0;
  SKSDEV(90, status);
  // The full name would have 86 characters: 3 for "pf/", 80 for the name and 3 for ".PS".
  drawing::State().fileName = std::string(80, 'N');
  SKOFIL("O", status);
  EXPECT_EQ(status, -3);
  EXPECT_EQ(AllLines()[0], "Sketra error: Cannot open plot file, its name is longer than 72 characters:");
  EXPECT_TRUE(drawing::State().plotFile.name.empty());
  // No file may appear under a shortened name either. Cut to 72 characters, the path would be
  // "pf/" followed by 69 letters.
  EXPECT_FALSE(std::filesystem::exists(Path(std::string(80, 'N').substr(0, 72 - Path("").size()))));
}

TEST_F(PlotFiles, ExitClosesTheOpenPlotFile) {
  int32_t status = 0;
  SKSDEV(90, status);
  SKOFIL("O", status);
  // The line about the opening is dropped, so the single line expected below has to come from
  // SKEXIT.
  Messages().clear();
  SKEXIT(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(AllLines(), std::vector<std::string>{"Closed plot file: " + Path("KORVEL.PS")});
  EXPECT_TRUE(drawing::State().plotFile.name.empty());
}

}  // namespace
}  // namespace korvel::drawingtest
