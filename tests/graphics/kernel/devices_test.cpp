// Devices, options, device data and the memory array, read back through the
// recording driver.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "graphics/kernel/gs.h"
#include "tests/graphics/kernel/kernel_fixture.h"

namespace korvel::graphicstest {
namespace {

TEST_F(KernelTest, AvailabilityProbeTellsLoadedUnloadedAndUnknownNumbers) {
  RecorderInstall(57);
  const struct {
    int32_t number, status;
  } cases[] = {{0, 1}, {1, 1}, {72, 1}, {90, -1}, {91, -1}, {335, -2}, {7, -2}, {-1, -2}};
  for (const auto& c : cases) {
    int32_t status = 99;
    INQDRV(c.number, status);
    EXPECT_EQ(status, c.status) << c.number;
  }
  EXPECT_EQ(Report(), std::vector<std::string>{});  // never reports
  EXPECT_EQ(Kernel().currentSlot, 0);
}

TEST_F(KernelTest, OpeningHandsTheOptionsToTheDriverAndClearsThem) {
  const int32_t ints[] = {11, 12, 13};
  const float reals[] = {2.5f};
  const std::string_view texts[] = {"first.ps   ",
                                    std::string_view("a text that is longer than forty characters, cut")};
  DEVOPT(ints, -3, reals, 1, texts, 2);
  KernelState& k = Kernel();
  EXPECT_EQ(k.optionInt[1], 0);
  EXPECT_EQ(k.optionInt[3], 11);  // only option 3, from the first element
  EXPECT_EQ(k.optionInt[2], 0);
  EXPECT_FLOAT_EQ(k.optionReal[1], 2.5f);
  EXPECT_EQ(k.optionText[1], "first.ps");
  EXPECT_EQ(k.optionText[2], "a text that is longer than forty charact");
  EXPECT_EQ(k.optionText[2].size(), 40u);

  const int32_t more[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  NITOPT(more, 2);  // options 3 to 10 become 0
  EXPECT_EQ(k.optionInt[2], 2);
  EXPECT_EQ(k.optionInt[3], 0);
  DEVOPT(more, 4, {}, 0, {}, 0);

  RecorderAnswers answers;
  answers.storageType = 4;
  answers.features = 32;
  answers.capability = 1 + 3 * 128 + 15 * 2048;
  const int32_t slot = OpenRecorded(272, answers);
  const std::vector<RecordedCall>& calls = RecorderCalls(slot);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].code, kDriverOpen);
  EXPECT_EQ(calls[1].inquiry, 16 * 256 + 64);
  EXPECT_EQ(calls[1].params[1], 2);  // entry 1, variant 2
  EXPECT_EQ(calls[1].params[3], 72 * 256 + 2);
  EXPECT_EQ(std::vector<int32_t>(calls[1].params.begin() + 7, calls[1].params.begin() + 11),
            (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(calls[2].inquiry, 256 + 67);
  EXPECT_EQ(calls[2].params[1], 0);

  const KernelState& s = Kernel();
  EXPECT_EQ(s.currentNumber, 72);
  EXPECT_EQ(s.device[1].storageType, 4);
  EXPECT_EQ(s.device[1].features, 32);
  EXPECT_EQ(s.device[1].countA, 5);
  EXPECT_EQ(s.device[1].countB, 127);
  EXPECT_EQ(s.deviceWindow[1], 1);
  EXPECT_EQ((std::vector<int32_t>(s.intensity[1].begin() + 1, s.intensity[1].end())),
            (std::vector<int32_t>{100, 0, 60, 30, 20, 50, 10, 40}));
  EXPECT_EQ(s.optionInt[1], 0);
  EXPECT_EQ(s.optionText[1], "");
}

TEST_F(KernelTest, NullDeviceHasColourWhateverItsDriverSays) {
  NITDEV(1);
  EXPECT_EQ(Kernel().device[1].capability, 1);
  EXPECT_EQ(Kernel().currentNumber, 1);
}

TEST_F(KernelTest, LesserOpeningStatusIsAWarningAndTheDeviceOpens) {
  RecorderAnswers answers;
  answers.status = 52;
  OpenRecorded(90, answers);
  EXPECT_EQ(Report(), ReportLines(5, 2, 1, 1, 1, 90));
  EXPECT_EQ(Kernel().currentNumber, 90);
  EXPECT_EQ(Kernel().openSlot[1], 58);
}

// Opens the devices of NUMBERS with recorders, then calls NEXT.
void OpenThen(std::vector<int32_t> numbers, const std::function<void()>& next) {
  for (int32_t n : numbers) {
    RecorderInstall(GraphicsSlotOf(n));
    NITDEV(n);
  }
  next();
}

TEST_F(KernelTest, DeviceNumberErrorsAreFatal) {
  struct Case {
    const char* what;
    std::vector<int32_t> open;
    std::function<void()> call;
    std::vector<std::string> report;
  };
  const Case cases[] = {
      {"same slot", {72}, [] { NITDEV(172); }, ReportLines(13, 3, 2, 1, 1, 172)},
      {"fifth device", {0, 72, 90, 35}, [] { NITDEV(93); }, ReportLines(13, 3, 5, 1, 1, 93)},
      {"not in the table", {}, [] { NITDEV(7); }, ReportLines(13, 3, 1, 1, 1, 7)},
      {"not open", {72}, [] { SELDEV(90); }, ReportLines(13, 3, 2, 3, 1, 90)},
      {"out of range", {}, [] { NITDEV(10000); }, ReportLines(11, 3, 1, 1, 1, 10000)},
      {"no device", {}, [] { DATDEV({}, 0, {}, 0); }, ReportLines(4, 3, 1, 300, 0, 0)},
      {"driver status",
       {72},
       [] {
         RecorderAnswersOf(57).executeStatus = 7;
         CLRDEV(72, 1);
       },
       // and once more for the clear of the wind-up, which goes on
       [] {
         std::vector<std::string> twice = ReportLines(23, 3, 2, 4, 2, 7);
         for (const std::string& line : ReportLines(23, 3, 2, 4, 2, 7)) twice.push_back(line);
         return twice;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(OpenThen(c.open, c.call), ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(Report(), WithConsoleWindup(c.report));
    UnitClose(kReportUnit);
    UnitOpenSpec spec;
    spec.status = UnitStatus::Replace;
    UnitOpen(kReportUnit, report_, spec);
  }
}

TEST_F(KernelTest, UnloadedDriverSaysSoAndItsOpeningIsFatal) {
  EXPECT_EXIT(NITDEV(90), ::testing::ExitedWithCode(1), "");
  std::vector<std::string> expected{"POST-Driver not impl. or at least not loaded"};
  for (const std::string& line : ReportLines(13, 3, 1, 1, 1, 90)) expected.push_back(line);
  EXPECT_EQ(Report(), WithConsoleWindup(expected));
}

// A screen or printer that cannot be opened answers 233: the report is
// written, the device is given up, and the session goes on with the device
// that was current before, so that the user can choose another.
TEST_F(KernelTest, ADeviceThatCannotBeOpenedIsGivenUpAndTheSessionGoesOn) {
  RecorderInstall(58);
  NITDEV(90);
  RecorderAnswers fails;
  fails.status = 233;
  RecorderInstall(57, fails);
  NITDEV(72);
  EXPECT_EQ(Report(), ReportLines(23, 3, 2, 1, 1, 72));
  EXPECT_EQ(Kernel().currentNumber, 90);
  EXPECT_EQ(Kernel().openSlot[2], 0);
  RecorderAnswersOf(57).status = 0;
  NITDEV(72);  // the user's next choice opens
  EXPECT_EQ(Kernel().currentNumber, 72);
}

TEST_F(KernelTest, ClearAndReleaseWorkOnTheirDeviceAndRestoreTheCurrentOne) {
  RecorderInstall(57);
  RecorderInstall(58);
  NITDEV(72);
  NITDEV(90);
  RecorderClear(57);
  CLRDEV(72, 2);
  EXPECT_EQ(RecorderWords(57), std::vector<int32_t>{584});
  EXPECT_EQ(Kernel().currentNumber, 90);

  RLSDEV(72);  // another device: the current one stays
  EXPECT_EQ(RecorderWords(57), (std::vector<int32_t>{584, 65352}));
  EXPECT_EQ(RecorderCalls(57).back().code, kDriverTerminate);
  EXPECT_EQ(Kernel().currentNumber, 90);
  EXPECT_EQ(Kernel().openSlot[1], 0);

  RLSDEV(90);  // the current device: none is current afterwards
  EXPECT_EQ(Kernel().currentNumber, -1);
  EXPECT_EQ(Kernel().currentIndex, 0);
  NITDEV(72);  // its entry is free again
  EXPECT_EQ(Kernel().openSlot[1], 57);
}

TEST_F(KernelTest, DeviceDataGivesRealFiveInPlaceOfRealSeven) {
  RecorderAnswers answers;
  answers.ints = {640, 480};
  answers.reals = {1.0f, 2.0f, 3.0f, 4.0f, 0.25f, 6.0f, 1.0f};
  const int32_t slot = OpenRecorded(72, answers);
  std::array<int32_t, 3> ints{-1, -1, -1};
  std::array<float, 8> reals{};
  DATDEV(ints, 3, reals, 8);
  EXPECT_EQ(ints, (std::array<int32_t, 3>{640, 480, 0}));
  EXPECT_FLOAT_EQ(reals[4], 0.25f);
  EXPECT_FLOAT_EQ(reals[6], 0.25f);
  EXPECT_FLOAT_EQ(reals[7], 1.0f);  // not answered: 1.0
  const RecordedCall& inquiry = RecorderCalls(slot).back();
  EXPECT_EQ(inquiry.inquiry, 4 * 256 + 65);
  EXPECT_EQ((std::vector<int32_t>(inquiry.params.begin() + 1, inquiry.params.begin() + 5)),
            (std::vector<int32_t>{3, 1, 8, 81}));

  // A driver that answers real 7 keeps it; fewer than 7 reals are as given.
  RecorderAnswersOf(slot).reals = {1.0f, 2.0f, 3.0f, 4.0f, 0.25f, 6.0f, 0.5f};
  DATDEV(ints, 0, reals, 7);
  EXPECT_FLOAT_EQ(reals[6], 0.5f);
}

TEST_F(KernelTest, DeviceWindowSelectionEmitsItsWordAndKeepsTheWindowOnSuccess) {
  const int32_t slot = OpenRecorded(72);
  RecorderClear(slot);
  SELDWI(3);
  EXPECT_EQ(RecorderWords(slot), std::vector<int32_t>{2 + 3 * 16 + 3 * 256});
  EXPECT_EQ(RecorderInquiries(slot), std::vector<int32_t>{67});
  EXPECT_EQ(Kernel().deviceWindow[1], 3);
  RecorderAnswersOf(slot).status = 1002;  // message 100, a warning
  SELDWI(5);
  EXPECT_EQ(Kernel().deviceWindow[1], 3);
  EXPECT_EQ(Report(), ReportLines(100, 2, 3, 403, 0, 5));
}

TEST_F(KernelTest, FileDeviceNamesAreKeptOrTheFileIsCreated) {
  EXPECT_EQ(NITTTY(8, "commands.txt   "), 99);
  EXPECT_EQ(Kernel().optionText[1], "commands.txt");
  // A blank inside the name is part of it; trailing blanks are not.
  const std::string name = RunFolderText() + "my plots.hpg";
  const int32_t descriptor = NITTTY(80, "my plots.hpg      ");  // relative to the working directory
  ASSERT_GE(descriptor, 3);
  GsCloseFile(descriptor);
  EXPECT_TRUE(FileExists(name));
  EXPECT_FALSE(FileExists(RunFolderText() + "my"));
  EXPECT_LT(NITTTY(90, "no-such-folder/plot.ps"), 0);
}

TEST_F(KernelTest, MemoryArrayStoresRunsIntoItsRecordUntilItIsFull) {
  NITDEV(0);
  EXPECT_EQ(Kernel().device[1].storageType, 1);
  std::vector<int32_t> buffer(20, -7);
  const int32_t address = GsRegisterWords(buffer);
  KernelState& k = Kernel();
  k.params = {};
  k.params[2] = 8;  // allotted words
  k.params[4] = 2;  // storing mode
  k.params[5] = address;
  k.params[6] = 3;  // record index
  G1INQ(6, 66);
  G1CMDV(8, 4, 2);
  const int32_t point[] = {PutReal(1.0f), PutReal(2.0f), PutReal(0.0f)};
  G1CMDA(5, 3, point, 3);
  EXPECT_EQ(buffer[4], 584);  // the first word to write is the record index + 2
  EXPECT_EQ(buffer[5], 5 + 3 * 16);
  EXPECT_EQ(GetReal(buffer[7]), 2.0f);
  EXPECT_EQ(buffer[9], -7);
  Kernel().params[1] = 0;
  G1INQ(1, 69);
  EXPECT_EQ(Kernel().params[1], 7);

  // The next run does not fit: end of medium, reported once as a resource
  // condition while a picture buffer exists.
  Kernel().bufferHead = address;
  G1CMDA(5, 3, point, 3);
  G1CMDA(5, 3, point, 3);
  EXPECT_EQ(buffer[9], -7);
  EXPECT_EQ(Report(), ReportLines(1, 3, 1, 1, 1, 0));
}

}  // namespace
}  // namespace korvel::graphicstest
