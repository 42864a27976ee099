// Timing report, matrix utilities, integer stack, CD-array slot table and
// the toolkit's start.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "foundation/utility/install.h"
#include "captured_fixture.h"
#include "resfile/records/matrix.h"
#include "resfile/records/records.h"
#include "resfile/records/scratch.h"
#include "resfile/records/stack.h"
#include "resfile/records/timing.h"
#include "resfile/records/toolkit.h"
#include "resfile/records/writer_internal.h"

namespace korvel::records2test {
namespace {

// Tests the small services around the record layer: the timing report, matrix copying, the integer
// stack, the slot table, the toolkit's start, an extrapolation matrix and the rounding of record
// words. Much of their state outlives a single call, so the tests set it up first, with IPINIT,
// ScratchSlotsStart or a reset of the record layer. Printed output is checked either with Take,
// which hands over the lines since the last call, or with Said, which looks for a text among the
// messages. The clock values here stand in for the real clocks, so that the reports have fixed
// contents.
double g_clock = 0.0;
double g_cpu = 0.0;
// Plain functions over variables, so a test can move the time between two calls of TIMR00.
double FixedClock() { return g_clock; }
double FixedCpu() { return g_cpu; }

class Timing : public Records2Test {
 protected:
  void SetUp() override {
    Records2Test::SetUp();
    SetTimerSources(FixedClock, FixedCpu);
  }
};

TEST_F(Timing, StartReportPrintsDaysAndClockTime) {
  // 3725 seconds are 1 * 3600 + 2 * 60 + 5, printed as day 0 and 01:02:05.
  g_clock = 3725.0;
  g_cpu = 1.5;
  float clock = 0, cpu = 0, chan = 0;
  TIMR00(clock, cpu, chan, 2);
  EXPECT_FLOAT_EQ(clock, 3725.0f);
  const std::vector<std::string> lines = Take();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "     REAL-CLOCK TIME:             0 01:02:05");
  EXPECT_EQ(lines[2], "     TOTAL CAU TIME IN SECONDS    :        1.500");
  EXPECT_EQ(lines[3], "     TOTAL CHANNEL TIME IN SECONDS:        0.000");
}

TEST_F(Timing, ElapsedTimeAcrossTheDayBoundary) {
  // Ten seconds before the end of a day of 86400. With the 15 seconds after it, the elapsed time
  // must be 25 and not negative.
  g_clock = 86390.0;
  g_cpu = 2.0;
  float clock = 0, cpu = 0, chan = 0;
  // Code 0 takes the starting point. Its results stay in the variables that go into the second
  // call, where code 3 replaces them with the differences.
  TIMR00(clock, cpu, chan, 0);
  g_clock = 86400.0 + 15.0;  // the counter passes its day boundary
  g_cpu = 2.25;
  TIMR00(clock, cpu, chan, 3);
  EXPECT_FLOAT_EQ(clock, 25.0f);
  EXPECT_FLOAT_EQ(cpu, 0.25f);
  EXPECT_FLOAT_EQ(chan, 0.0f);
  const std::vector<std::string> lines = Take();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], "     TIME USED  (IN SECONDS)");
  EXPECT_EQ(lines[2], "             CAU TIME        :     0.250");
  EXPECT_EQ(lines[3], "             CHANNEL TIME    :     0.000");
  EXPECT_EQ(lines[4], "             REAL-CLOCK TIME :    25.000");
}

TEST_F(Timing, OneLineReportsOfTheValuesGiven) {
  float clock = 12.5f, cpu = 3.25f, chan = 0;
  // Negative codes print the values passed in. Code -2 indents the line by 46 blanks and code -7
  // by 5.
  TIMR00(clock, cpu, chan, -2);
  TIMR00(clock, cpu, chan, -7);
  const std::vector<std::string> lines = Take();
  ASSERT_EQ(lines.size(), 2u);
  const std::string body = "CPU Time:      3.25   Clock Time:     12.50   Channel Time:      0.00";
  EXPECT_EQ(lines[0], std::string(46, ' ') + body);
  EXPECT_EQ(lines[1], std::string(5, ' ') + body);
}

class Matrix : public Records2Test {};

TEST_F(Matrix, ClearsOnlyWithPositiveDimensions) {
  std::vector<double> a(6, 7.0);
  // A zero dimension is no error: nothing is cleared and the sevens stay.
  ZERM11(a, 0, 3);
  EXPECT_EQ(a, std::vector<double>(6, 7.0));
  ZERM11(a, 2, 3);
  EXPECT_EQ(a, std::vector<double>(6, 0.0));
}

TEST_F(Matrix, CopiesSubmatricesAndRefusesOnesPastTheEdge) {
  // A(3, 3) by columns: A(i, j) = 10 i + j.
  std::vector<double> a(9);
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) a[static_cast<std::size_t>((j - 1) * 3 + i - 1)] = 10 * i + j;
  std::vector<double> b(4, 0.0);
  std::int64_t ierr = 9;
  // The sizes of A and B come first, then the row and column in A where the block starts. From (2,
  // 2) this takes 22 and 32 of column 2, then 23 and 33 of column 3.
  EXTM11(a, b, 3, 3, 2, 2, 2, 2, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(b, (std::vector<double>{22, 32, 23, 33}));
  std::vector<double> whole(9, 0.0);
  // The largest block allowed: 1 + 3 - 1 reaches the last row and column exactly.
  EXTM11(a, whole, 3, 3, 3, 3, 1, 1, ierr);
  EXPECT_EQ(whole, a);
  // Successful copies print nothing while the trace switch is off.
  EXPECT_TRUE(Take().empty());
  std::vector<double> untouched(4, -1.0);
  EXTM11(a, untouched, 3, 3, 2, 2, 3, 1, ierr);  // IA + MB - 1 = MA + 1
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(untouched, std::vector<double>(4, -1.0));
  const std::vector<std::string> lines = Take();
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[1], " *** ERROR RETURN FROM GRAMEK ROUTINE EXTM11 ***");
  EXPECT_EQ(lines[2], "     ERROR FLAG IERR =   -1");
  EXPECT_EQ(lines[5], " ENTERING GRAMEK ROUTINE EXTM11 WITH MA,NA,MB,NB,IA,JA=    3    3    2    2    3    1");
}

TEST_F(Matrix, TracesEntryAndExitUnderTheFirstTraceSwitch) {
  std::int64_t on = 1;
  // The last argument 1 stores the value under the name; the toolkit tests below use 2 to read
  // one.
  IDHS00("IPSW01", on, 1);
  Take();
  std::vector<double> a(4, 1.0), b(4, 0.0);
  std::int64_t ierr = 0;
  EXTM11(a, b, 2, 2, 2, 2, 1, 1, ierr);
  const std::vector<std::string> lines = Take();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_NE(lines[1].find("ENTERING GRAMEK ROUTINE EXTM11"), std::string::npos);
  EXPECT_EQ(lines[4], " LEAVING GRAMEK ROUTINE EXTM11");
}

class IntegerStack : public Records2Test {};

TEST_F(IntegerStack, LastInFirstOut) {
  // The stack is shared by the whole process, so it is emptied before use.
  IPINIT();
  EXPECT_TRUE(IPEMPT());
  // 200 entries are the full capacity; the next test shows that one more stops the program.
  for (int i = 1; i <= 200; ++i) IPUSH(i);
  EXPECT_FALSE(IPEMPT());
  int v = 0;
  IPOP(v);
  EXPECT_EQ(v, 200);
  IPOP(v);
  EXPECT_EQ(v, 199);
  // Empties the stack without popping the 198 entries still on it.
  IPINIT();
  EXPECT_TRUE(IPEMPT());
}

TEST_F(IntegerStack, OverflowAndUnderflowStop) {
  // Both blocks run in child processes, so the pushes of the first do not reach the second, which
  // pops from the stack as the test process has it.
  EXPECT_EXIT(
      {
        for (int i = 1; i <= 201; ++i) IPUSH(i);
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(
      {
        int v = 0;
        IPOP(v);
      },
      ::testing::ExitedWithCode(1), "");
}

class ScratchSlots : public Records2Test {};

TEST_F(ScratchSlots, TenCdArraysBecomeThirtyWithTheToolkitsOwnInternal) {
  const std::array<int, 2> icdu = {0, 0};
  int istat = 0;
  // Ten arrays are asked for and the table grows to 30. Slots 7 to 10 are kept for the toolkit,
  // which leaves 1 to 6 and 11 to 30 free.
  VKTTOL(6, -1, 10, icdu, 0, {}, istat);
  ASSERT_EQ(istat, 0);
  for (int slot = 1; slot <= 99; ++slot) {
    const ScratchSlot s = ScratchSlotOf(slot);
    if (slot >= 7 && slot <= 10) {
      EXPECT_EQ(s.state, 2) << slot;
      EXPECT_EQ(s.owner, "VKTTOL");
      EXPECT_EQ(s.description, "INTERNAL RADEZED ARRAY");
    } else if (slot <= 30) {
      EXPECT_EQ(s.state, 0) << slot;
      EXPECT_EQ(s.description, "FREE");
    } else {
      EXPECT_EQ(s.state, -2) << slot;
      EXPECT_EQ(s.description, "NOT OPENED");
    }
  }
}

TEST_F(ScratchSlots, ReserveFindAndRelease) {
  ScratchSlotsStart(12);
  int a = 0, b = 0, istat = 9;
  // Reservation hands out the lowest free slot, so the two calls give 1 and 2.
  SCRRES("PTAB73", "TABLE OF GROUP 1", a, istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(a, 1);
  SCRRES("PTAB73", "TABLE OF GROUP 2", b, istat);
  EXPECT_EQ(b, 2);
  // The text goes in as the beginning to look for and comes back as the full description found, so
  // it must be filled again before the next search.
  std::array<char, 50> descr{};
  PadInto(descr, "TABLE OF");
  int slot = 0;
  SCRFND("PTAB73", descr, slot, istat);  // from the slot after the last found (none yet)
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(slot, 1);
  EXPECT_EQ(std::string(PaddedTrim(std::string_view(descr.data(), descr.size()))), "TABLE OF GROUP 1");
  PadInto(descr, "TABLE OF");
  // Slot 0 asks to go on from the last one found; a positive slot names the place to start from.
  slot = 0;
  SCRFND("PTAB73", descr, slot, istat);  // goes on after slot 1
  EXPECT_EQ(slot, 2);
  PadInto(descr, "TABLE OF GROUP 1");
  slot = 2;
  SCRFND("PTAB73", descr, slot, istat);  // from 2 to 99, then from 1
  EXPECT_EQ(slot, 1);
  PadInto(descr, "TABLE");
  // The owner has to match as well: the description would fit, but OTHER holds no slot.
  SCRFND("OTHER", descr, slot, istat);
  EXPECT_EQ(istat, 1);

  struct Case {
    int slot, istat, stateAfter;
  };
  // The order matters: slot 1 is released first and is already free the second time, which gives
  // 1. Slot 10 belongs to the toolkit and is refused with -2, 0 and 100 are outside the table, and
  // 13 lies beyond the 12 arrays and keeps its state.
  for (const Case& c : std::vector<Case>{{1, 0, 0}, {1, 1, 0}, {10, -2, 2}, {0, -1, 0}, {100, -1, 0}, {13, 1, -2}}) {
    SCRREL(c.slot, istat);
    EXPECT_EQ(istat, c.istat) << c.slot;
    if (c.slot >= 1 && c.slot <= 99) {
      EXPECT_EQ(ScratchSlotOf(c.slot).state, c.stateAfter) << c.slot;
    }
  }
  // A slot beyond the CD-arrays is never handed out after a release attempt.
  for (int i = 0; i < 11; ++i) SCRRES("X", "Y", a, istat);
  EXPECT_EQ(istat, -1);
  // -1 releases the slots reserved by callers in one go; the toolkit's own, such as 10, stay
  // taken.
  SCRREL(-1, istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(ScratchSlotOf(2).state, 0);
  EXPECT_EQ(ScratchSlotOf(10).state, 2);
}

class ToolkitStart : public Records2Test {
 protected:
  void SetUp() override {
    Records2Test::SetUp();
    ResetRecordLayerState();
  }
  void TearDown() override {
    ResetRecordLayerState();
    Records2Test::TearDown();
  }
  // VKTTOL receives this number in the same argument in which it returns its status, so the
  // variable must be set again before another start.
  int HostNumber() {
    Chars<50> a, b, c;
    std::int32_t host = 0;
    bool upper = false;
    GETINS(a, b, c, host, upper);
    return host;
  }
};

// 99 MD-files start the engine with every one of them declared; 100 are
// refused before the engine is touched.
TEST_F(ToolkitStart, NinetyNineMdFilesStartAHundredAreRefused) {
  const std::array<int, 2> icdu = {0, 0};
  std::vector<int> units(100, 0);
  // Index 98 belongs to MD-file 99, because the layer's own table counts from 1; the sign is
  // dropped there and 12 is stored.
  units[98] = -12;
  int istat = HostNumber();
  VKTTOL(6, -1, 30, icdu, 100, units, istat);
  EXPECT_EQ(istat, -1);
  EXPECT_TRUE(Said("*****    RADEZED ACCESS IS REFUSED      *****"));
  EXPECT_TRUE(Said("*****   TOO MANY MD-FILES SPECIFIED     *****"));
  EXPECT_TRUE(Said("*****      NMD=     100, MAX=    99     *****"));
  EXPECT_TRUE(Said("ERROR RETURN FROM VKTTOL, ERROR FLAG =     -1"));
  EXPECT_EQ(ScratchSlotOf(1).state, -2);  // nothing laid out
  EXPECT_EQ(GINI00(), 1);
  std::int64_t nmdf = -1;
  IDHS00("NMDF", nmdf, 2);
  EXPECT_EQ(nmdf, 0);  // the engine not started
  EXPECT_EQ(RecordsState().mdFileCount, 0);

  // Without this the refusal printed by the first call would still be found by the check below.
  CapturedMessages().clear();
  SREI00(1);  // a restart lets the toolkit start again
  istat = HostNumber();
  VKTTOL(6, -1, 30, icdu, 99, units, istat);
  EXPECT_EQ(istat, 0);
  EXPECT_FALSE(Said("RADEZED ACCESS IS REFUSED"));
  IDHS00("NMDF", nmdf, 2);
  EXPECT_EQ(nmdf, 99);
  EXPECT_EQ(RecordsState().mdFileCount, 99);
  EXPECT_EQ(RecordsState().mdFileUnits[99], 12);
  EXPECT_EQ(RecordsState().mdFileUnits[1], 0);
}

TEST_F(ToolkitStart, StartsTheEngineOnceWithTheVersionMessage) {
  const std::array<int, 2> icdu = {0, 0};
  const std::array<int, 2> units = {0, -3};
  int istat = HostNumber();
  VKTTOL(6, -1, 30, icdu, 2, units, istat);
  EXPECT_EQ(istat, 0);
  EXPECT_TRUE(Said("Radezed    version 8.3-07   13-APR-2011"));
  EXPECT_EQ(RecordsState().mdFileCount, 2);
  EXPECT_EQ(RecordsState().mdFileUnits[1], 0);
  EXPECT_EQ(RecordsState().mdFileUnits[2], 3);
  EXPECT_GT(GINI00(), 0);
  CapturedMessages().clear();
  istat = 0;
  VKTTOL(6, -1, 30, icdu, 2, units, istat);  // already started: nothing more
  EXPECT_TRUE(CapturedMessages().empty());
}

// The toolkit start declares the MD-files to the file set with the absolute
// unit values; a positive one gives the file an allocation account.
TEST_F(ToolkitStart, DeclaresTheMdFilesToTheFileSet) {
  const std::array<int, 2> icdu = {81, 82};
  const std::array<int, 2> units = {0, -12};
  int istat = HostNumber();
  VKTTOL(kPrintUnit, kPrintUnit, 30, icdu, 2, units, istat);
  ASSERT_EQ(istat, 0);
  EXPECT_EQ(RecordsState().mdFileCount, 2);
  EXPECT_EQ(RecordsState().mdFileUnits[2], 12);
  Chars<20> status("NEW");
  OPEN73(2, "", Path("new.vkb"), "", status.span());
  EXPECT_EQ(status.trimmed(), "EMPTY");
  EXPECT_EQ(OutputFile(), 2);
  // The first call overwrote the request with its answer, so it must be set again.
  PadInto(status.span(), "NEW");
  // Number 3 is beyond the two MD-files declared at the start.
  OPEN73(3, "", Path("new.vkb"), "", status.span());
  EXPECT_EQ(status.trimmed(), "ERROR");
  std::int32_t ierr = 0;
  CLOS73(0, ierr);
  EXPECT_EQ(ierr, 0);
  ResetRecordLayerState();
}

TEST(TetrahedronExtrapolation, UndoesTheGaussPointInterpolation) {
  std::array<float, 16> a{};
  VKTFIL(a);
  // Linear shape functions at the four Gauss points of the tetrahedron rule:
  // alpha = (5 + 3 sqrt 5) / 20 at its own corner, beta = (5 - sqrt 5) / 20.
  const double alpha = (5.0 + 3.0 * std::sqrt(5.0)) / 20.0;
  const double beta = (5.0 - std::sqrt(5.0)) / 20.0;
  for (int i = 0; i < 4; ++i) {
    double rowSum = 0;
    for (int j = 0; j < 4; ++j) {
      double p = 0;
      // One entry of the matrix times the interpolation weights. The result must be the identity,
      // which means that corner values interpolated to the Gauss points and extrapolated again
      // come back unchanged.
      for (int k = 0; k < 4; ++k) p += a[static_cast<std::size_t>(4 * k + i)] * (k == j ? alpha : beta);
      EXPECT_NEAR(p, i == j ? 1.0 : 0.0, 1e-6);
      rowSum += a[static_cast<std::size_t>(4 * j + i)];
    }
    // Weights that add up to 1 leave a constant field constant: 1.927 - 3 * 0.309 is 1.
    EXPECT_NEAR(rowSum, 1.0, 1e-6);
  }
  EXPECT_FLOAT_EQ(a[0], static_cast<float>((1.0 + 3.0 * std::sqrt(5.0)) / 4.0));
  EXPECT_FLOAT_EQ(a[1], static_cast<float>((1.0 - std::sqrt(5.0)) / 4.0));
}

TEST(RecordWord, RoundsHalvesAwayFromZeroAndClampsTheRest) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    std::int64_t word;
  };
  // Adding 0.5 and taking the floor would fail for 0.49999999999999994, as that sum rounds to 1.0.
  // The literals 9007199254740993.0 and 16777217.0f have already lost their last unit before the
  // call. Finite values beyond the 64-bit range go to its nearest end, while infinities and NaN
  // give 0.
  const Case cases[] = {
      {0.5, 1},
      {-0.5, -1},
      {2.5, 3},
      {-2.5, -3},
      {0.49999999999999994, 0},
      {-0.49999999999999994, 0},
      {std::nextafter(1.5, 0.0), 1},
      {-0.0, 0},
      {4503599627370495.5, 4503599627370496},
      {-4503599627370495.5, -4503599627370496},
      {9007199254740993.0, 9007199254740992},
      {static_cast<double>(16777217.0f), 16777216},
      {-2147483648.5, -2147483649},
      {9.0e18, 9000000000000000000},
      {9.5e18, std::numeric_limits<std::int64_t>::max()},
      {-9.5e18, std::numeric_limits<std::int64_t>::min()},
      {inf, 0},
      {-inf, 0},
      {std::nan(""), 0},
  };
  // The words are the exact results of rounding half away from zero. They
  // are not compared with the C library's llround: the Windows run-time
  // library gives -1 for -0.49999999999999994, and the word must not depend
  // on the platform.
  for (const Case& c : cases) EXPECT_EQ(RoundWord(c.value), c.word) << c.value;
}

}  // namespace
}  // namespace korvel::records2test
