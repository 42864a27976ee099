// The kernel's state, entry check, error reports and fatal end.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/graphics/kernel/kernel_fixture.h"

namespace korvel::graphicstest {
namespace {

// Drives the kernel through entry, error reporting and wind-up, checking its state and what the
// recording drivers received. The kernel initialises itself when a call finds it fresh, and
// numbers its calls. An error becomes seven lines in the report file, and a severe one such as
// code 113 ends the process. Tests of that end run in a death test's child, whose recordings come
// back through stderr and whose report comes back through the file the parent reads afterwards.
// Devices 72 and 90 sit in slots 57 and 58, and each recorder is installed before NITDEV opens its
// device.
TEST_F(KernelTest, InitialisesOnTheFirstCallOnlyAndAgainAfterVraxOrReset) {
  EXPECT_FALSE(Kernel().initialised);
  int32_t status = 0;
  INQDRV(0, status);  // even an inquiry initialises
  KernelState& k = Kernel();
  EXPECT_TRUE(k.initialised);
  EXPECT_EQ(k.callCount, 1);
  EXPECT_EQ(k.escape, 42);
  EXPECT_FLOAT_EQ(k.charWidth, 0.0125f);
  EXPECT_EQ(k.deviceTable[0], 62);
  EXPECT_EQ(k.deviceTable[57], 72);
  EXPECT_EQ(k.charCodes[65], 65);
  EXPECT_EQ(k.currentNumber, -1);

  // A second call does not initialise again.
  k.escape = 7;
  k.colourIndex = 5;
  INQDRV(0, status);
  // Initialising again would have put 42 back, so the 7 shows that the second call left the state
  // alone.
  EXPECT_EQ(Kernel().escape, 7);
  EXPECT_EQ(Kernel().callCount, 2);

  // VRAX forgets open devices and starts counting at itself.
  OpenRecorded(72);
  ASSERT_EQ(Kernel().currentNumber, 72);
  VRAX();
  EXPECT_EQ(Kernel().escape, 42);
  EXPECT_EQ(Kernel().colourIndex, 1);
  EXPECT_EQ(Kernel().callCount, 1);
  EXPECT_EQ(Kernel().currentIndex, 0);
  EXPECT_EQ(Kernel().openSlot[1], 0);
  // ... so the slot may be opened again.
  NITDEV(72);
  EXPECT_EQ(Kernel().currentNumber, 72);

  ResetAllState();
  EXPECT_FALSE(Kernel().initialised);
  EXPECT_EQ(Kernel().escape, 42);
}

TEST_F(KernelTest, MissingSegmentIsReportedOnceInTheExactSevenLines) {
  EXPECT_FALSE(G1ENTR(146, kNeedSegment));
  EXPECT_FALSE(G1ENTR(146, kNeedSegment));
  EXPECT_FALSE(G1ENTR(106, kNeedSegment));
  // Three failing checks leave one record, that of call 1 in routine 146. The later ones stay
  // silent, even the one made for routine 106.
  EXPECT_EQ(Report(), ReportLines(8, 2, 1, 146, 0, 0));
  EXPECT_EQ(Report()[0], " **VRAX ERROR             8");
}

TEST_F(KernelTest, OpenSegmentMetByARoutineThatForbidsOneIsEndedAfterTheUpdateInquiry) {
  const int32_t slot = OpenRecorded(72);
  // Drops what opening the device sent, so that the indices 0 to 2 below count from SELDEV.
  // Setting the segment directly is no kernel call, which makes SELDEV call 2 in the report.
  RecorderClear(slot);
  Kernel().segment = 7;
  Kernel().segmentReport = 0;
  SELDEV(72);
  EXPECT_EQ(Report(), ReportLines(7, 2, 2, 3, 0, 7));
  EXPECT_EQ(Kernel().segment, 0);
  EXPECT_EQ(Kernel().segmentReport, -1);
  const std::vector<RecordedCall>& calls = RecorderCalls(slot);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].inquiry, 71);  // what was drawn is shown before the report
  EXPECT_EQ(calls[1].words, std::vector<int32_t>{10});
  EXPECT_EQ(calls[2].inquiry, 6 * 256 + 66);
}

TEST_F(KernelTest, TablesHoldTheRoutinesAndTheMessageCatalogue) {
  int kernel = 0, presentation = 0, threeD = 0;
  for (int i = 0; i < kRoutineEntries; ++i) {
    const GraphicsRoutineEntry& e = GraphicsRoutine(i);
    if (i > 0) {
      // Strictly ascending numbers also rule out duplicate entries.
      EXPECT_LT(GraphicsRoutine(i - 1).number, e.number);
    }
    // Names are padded on the left to six characters, hence the leading blanks of " UPDAT" and "
    // VRAX" below.
    EXPECT_EQ(std::string(e.name).size(), 6u) << e.number;
    (e.number < 600 ? kernel : e.number < 700 ? presentation : threeD)++;
  }
  EXPECT_EQ(kernel, 231);
  EXPECT_EQ(presentation, 96);
  EXPECT_EQ(threeD, 53);
  EXPECT_EQ(GraphicsRoutineName(1), "NITDEV");
  EXPECT_EQ(GraphicsRoutineName(15), " UPDAT");
  EXPECT_EQ(GraphicsRoutineName(17), "  VRAX");
  EXPECT_EQ(GraphicsRoutineName(790), "P3TEXT");
  // A number without an entry gives an empty name; message 43 below behaves the same way.
  EXPECT_EQ(GraphicsRoutineName(48), "");

  for (int line = 1; line <= kCatalogueLines; ++line) EXPECT_LE(GraphicsCatalogueLine(line).size(), 63u);
  EXPECT_EQ(GraphicsCatalogueLine(1), "001 End of medium - buffer limit exceeded.");
  // The message text comes without the three-digit number of its catalogue line, and its lines are
  // joined by newlines with their indentation kept.
  EXPECT_EQ(GraphicsMessageText(4), "No device.\nGraphical output generated but no device is \"current\".");
  EXPECT_EQ(GraphicsMessageText(25),
            "Illegal command. Something is rotten in device independant\n"
            "                 picture code.");
  EXPECT_EQ(GraphicsMessageText(107), "Referenced Device Window does not exist.");
  EXPECT_EQ(GraphicsMessageText(43), "");
}

// Prints what each recording driver received, so that the parent sees it on
// the child's error stream; stands in for the program's wind-up.
void PrintRecordings() {
  for (int32_t slot : {57, 58}) {
    std::fprintf(stderr, "slot %d:", slot);
    for (const RecordedCall& c : RecorderCalls(slot)) {
      if (c.code == kDriverExecute) std::fprintf(stderr, " run %d", c.words.empty() ? -1 : c.words[0]);
      if (c.code == kDriverTerminate) std::fprintf(stderr, " code 3");
    }
    std::fprintf(stderr, "\n");
  }
}

void OutOfRangeWithTwoDevices() {
  RecorderInstall(57);
  RecorderInstall(58);
  NITDEV(72);
  NITDEV(90);
  RecorderClear(57);
  RecorderClear(58);
  SetGraphicsExitHook(PrintRecordings);
  // The two NITDEV calls make this call 3. The value 300 is refused as argument 2, counted from 1,
  // which gives the report the parent expects.
  CLRDEV(72, 300);
}

TEST_F(KernelTest, SevereErrorClosesEveryDeviceThenRunsTheWindupAndExitsWithOne) {
  EXPECT_EXIT(OutOfRangeWithTwoDevices(), ::testing::ExitedWithCode(1),
              "slot 57: run 65352 code 3\nslot 58: run 65352 code 3\n");
  // The report of code 113 names CLRDEV's second argument.
  EXPECT_EQ(Report(), ReportLines(11, 3, 3, 4, 2, 300));
}

// Both devices refuse every run from now on, then an argument is out of
// range.
void FailingDevicesThenOutOfRange() {
  RecorderInstall(57);
  RecorderInstall(58);
  NITDEV(72);
  NITDEV(90);
  // Set after NITDEV so that both devices open normally and the refusals start with the wind-up.
  RecorderAnswersOf(57).executeStatus = 7;
  RecorderAnswersOf(58).executeStatus = 7;
  RecorderClear(57);
  RecorderClear(58);
  SetGraphicsExitHook(PrintRecordings);
  SELDEV(10000);
}

TEST_F(KernelTest, ErrorsDuringTheWindupAreReportedAndTheWindupGoesOn) {
  EXPECT_EXIT(FailingDevicesThenOutOfRange(), ::testing::ExitedWithCode(1),
              "slot 57: run 65352 code 3\nslot 58: run 65352 code 3\n");
  const std::vector<std::string> report = Report();
  ASSERT_EQ(report.size(), 21u);
  EXPECT_EQ(report[0], " **VRAX ERROR            11");
  for (std::size_t at : {7u, 14u}) {
    EXPECT_EQ(report[at], " **VRAX ERROR            23");
    EXPECT_EQ(report[at + 5], " * VALUE                  7");
  }
}

TEST_F(KernelTest, WindupWithoutDevicesOrInitialisationDoesNothing) {
  G1WNDP();
  EXPECT_FALSE(Kernel().initialised);
  OpenRecorded(72);
  Kernel().segment = 3;
  G1WNDP();
  EXPECT_EQ(RecorderWords(57).back(), 65352);
  EXPECT_EQ(RecorderCalls(57).back().code, kDriverTerminate);
  // The second word from the end, just before the closing run's single word.
  EXPECT_EQ(RecorderWords(57).end()[-2], 10);  // the open segment ended, not stored
  EXPECT_FALSE(Kernel().initialised);
  EXPECT_EQ(Kernel().currentNumber, -1);
  EXPECT_EQ(Kernel().openSlot[1], 0);
}

TEST_F(KernelTest, ResourceConditionsAreReportedAndTheRunGoesOn) {
  // A code is the message number times ten plus the severity: 533 is message 53 with severity 3,
  // and 13 is message 1. Code 113 has severity 3 too and ends the run, so severity alone does not
  // decide that.
  for (int32_t code : {13, 53, 533}) {
    G1ERR(code, 5);
  }
  const std::vector<std::string> lines = Report();
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines[0], " **VRAX ERROR             1");
  EXPECT_EQ(lines[8], " * SEVERITY               3");
  EXPECT_EQ(lines[14], " **VRAX ERROR            53");
}

}  // namespace
}  // namespace korvel::graphicstest
