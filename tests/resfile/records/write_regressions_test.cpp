// Faults of the write road that are closed: growing tables completed at
// close, unformatted units closed, cut text lines, damaged chains and keys,
// double-precision keys, chained records kept within their areas, wave-load
// bodies and record sizes of zero on unformatted files.
#include <gtest/gtest.h>

#include <fstream>

#include "foundation/utility/units.h"
#include "write_fixture.h"
#include "resfile/records/grec.h"
#include "resfile/records/writer_internal.h"

namespace korvel::records3test {
namespace {

using Mends = WriteRoad;

constexpr std::int32_t kUnit = 34;

TEST_F(Mends, CloseCompletesGrowingTablesAndClosesUnformattedUnits) {
  ASSERT_EQ(Put("GNODE", {0.0f, 1.0f, 6.0f, 0.0f}), 0);
  ASSERT_EQ(Put("W1PANEL", {1.0f, 2.0f, 7.0f}), 0);
  // Read before the close, because the test later needs the number of the scratch slot that held
  // the growing table.
  const int slot = static_cast<int>(Word("GNODE", kIATAB));
  ASSERT_GT(slot, 0);
  UnitOpenSpec spec;
  spec.status = UnitStatus::Replace;
  spec.form = UnitForm::Unformatted;
  ASSERT_EQ(UnitOpen(kUnit, Path("side.vku"), spec), 0);
  std::int32_t in = kUnit, out = 1, ierr = 0;
  FDEF73(in, "UNFORMATTED", out, "GRAMEK", 0, ierr);
  // Set just before the close, whose printed messages are checked below.
  RecordsState().IPRSW = 2;
  CLOS73(0, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(PrintedPart("     Pointer table completed. IDGR: GNODE"));
  EXPECT_TRUE(PrintedPart("     Pointer table completed. IDGR: W1PANEL"));
  EXPECT_EQ(ScratchSlotOf(slot).state, 0);
  // The test never closes the unit itself, so CLOS73 must have done it.
  EXPECT_FALSE(UnitIsOpen(kUnit));
}

TEST_F(Mends, TextLinesLongerThanTheWorkLineAreCut) {
  {
    // The inner block ends the stream's life, so the whole file is written out before the unit
    // opens it.
    std::ofstream f(Path("long.vkt"));
    // The code 199 stands for one line of 99 characters, in the same way as 105 stands for one
    // line of 5.
    f << ValueLine("TDNODE", std::vector<double>{4.0, 0.0, 0.0, 199.0}, 16) << '\n'
      << "        " << std::string(99, 'q') << '\n'
      << FixedLine("IEND", std::vector<double>{0.0}) << '\n';
  }
  UnitOpenSpec spec;
  spec.status = UnitStatus::Old;
  ASSERT_EQ(UnitOpen(kUnit, Path("long.vkt"), spec), 0);
  std::int32_t in = kUnit, out = 1, ierr = 0;
  FDEF73(in, "FORMATTED", out, "GRAMEK", 0, ierr);
  Chars<8> name;
  std::vector<float> rec(100);
  std::int32_t nwg = 0, lrec = 100;
  GREC73(name.span(), nwg, rec, lrec, ierr);
  // The status is not 0, yet the record is still handed back, so its length and contents can be
  // checked.
  EXPECT_EQ(ierr, 7309);
  // Four words, then one text item of 64 characters (17 words).
  EXPECT_EQ(nwg, 4 + 17);
  // Word 1 follows the cut text: 4 words, one header word and 64 / 4 = 16 words of characters make
  // 21.
  EXPECT_EQ(rec[0], 21.0f);
  UnitClose(kUnit);
}

TEST_F(Mends, CompletionRefusesKeysOutsideTheTableAndBoundsCircularChains) {
  ASSERT_EQ(Put("W1PANEL", {1.0f, 2.0f, 7.0f}), 0);
  ASSERT_EQ(Put("W1PANEL", {2.0f, 1.0f, 8.0f}), 0);
  // The second record's first key damaged on the file after it was listed.
  std::vector<std::int64_t> list(2);
  // While a table grows, kIPTAB is a position in the scratch slot named by kIATAB, and the entries
  // there are record addresses in the order written. After completion kIPTAB is an address on the
  // MD-file, so it must be fetched again.
  std::int64_t ip = Word("W1PANEL", kIPTAB) + 1;
  NCDR01(Word("W1PANEL", kIATAB), ip, 2, list);
  // Word 1 of the record is its length, so the first key is one word further on.
  std::int64_t at = list[1] + 1;
  MAWS02(1, at, 1, std::array<float, 1>{99.0f});
  std::int32_t ierr = 0;
  PTCL73("W1PANEL", ierr);
  EXPECT_EQ(ierr, -7305);
  const std::int64_t table = Word("W1PANEL", kIPTAB);
  // Keys (1,2) lie at table + 0 x 2 + 2 and keys (2,1) at table + 1 x 2 + 1. The good record is
  // still entered, while the damaged one leaves its entry at 0.
  EXPECT_EQ(Ints(table + 2, 1)[0], list[0]);
  EXPECT_EQ(Ints(table + 3, 1)[0], 0);

  // A chain whose first record links to itself.
  for (int k = 0; k < 3; ++k) ASSERT_EQ(Put("BNLOAD", {1.0f, 0.0f, 0.0f, 0.0f, 1.0f}), 0);
  ip = Word("BNLOAD", kIPTAB) + 1;
  NCDR01(Word("BNLOAD", kIATAB), ip, 2, list);
  const std::int64_t perInteger = MDIP02(1);
  // The link is the integer just before the record's first word. With 2 singles to an integer and
  // a record at single 21, it is integer 10, which covers singles 19 and 20.
  std::int64_t link = (list[0] - 1) / perInteger;
  // The record now names itself as its successor, so following the chain would never reach an end;
  // completion has to stop with a status.
  MAWI02(1, link, 1, std::array<std::int64_t, 1>{list[0]});
  ierr = 0;
  PTCL73("BNLOAD", ierr);
  EXPECT_EQ(ierr, -7399);
  EXPECT_TRUE(PrintedPart("     Error in chaining of records. IDGR:BNLOAD"));
}

TEST_F(Mends, DoublePrecisionKeysAreReadInTheirPrecision) {
  std::int32_t ierr = 0;
  // Zero extents leave the table growing, so its size comes from the keys met, here 2 by 2.
  const std::array<std::int32_t, 2> grow{0, 0};
  PTAB73("DBLTWO", grow, 202, ierr);
  ASSERT_EQ(ierr, 0);
  ASSERT_EQ(Word("DBLTWO", kNRTAB), 202);
  ASSERT_EQ(Put("DBLTWO", {1.0f, 2.0f, 0.5f}), 0);
  ASSERT_EQ(Put("DBLTWO", {2.0f, 1.0f, 0.25f}), 0);
  PTCL73("DBLTWO", ierr);
  EXPECT_EQ(ierr, 0);
  const std::int64_t table = Word("DBLTWO", kIPTAB);
  ASSERT_EQ(Word("DBLTWO", kNWALL2), 2);
  // Both entries are filled only if the keys 1 and 2 were read back as doubles; they are not taken
  // from the caller's array at this point.
  const std::int64_t first = Ints(table + 2, 1)[0], second = Ints(table + 3, 1)[0];
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  std::array<double, 4> words{};
  std::int64_t ipt = second;
  // The table entry is used directly as an address in double-precision words. The record reads 4,
  // 2, 1, 0.25.
  MARD02(1, ipt, 4, words);
  EXPECT_EQ(words[3], 0.25);
}

TEST_F(Mends, ChainedRecordIsWrittenWithinItsArea) {
  // Word 1 says 7 words; the caller passes 10.
  std::vector<float> rec{7.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 5.0f, 99.0f, 99.0f, 99.0f};
  std::int32_t lrec = 10, ierr = 0;
  PRES73("BNLOAD", 10, rec, lrec, ierr);
  ASSERT_EQ(ierr, 0);
  std::vector<std::int64_t> list(1);
  std::int64_t ip = Word("BNLOAD", kIPTAB) + 1;
  NCDR01(Word("BNLOAD", kIATAB), ip, 1, list);
  std::array<float, 3> after{};
  // The first word past the 7-word area, where the caller's 99s would land if all 10 words were
  // written.
  std::int64_t ipt = list[0] + 7;
  MARS02(1, ipt, 3, after);
  // The words past the area need not exist on the file, so an engine error from this read is
  // cleared; only a 99 counts.
  EngineState().IERR() = 0;
  for (float f : after) EXPECT_NE(f, 99.0f);
}

TEST_F(Mends, UnformattedWaveLoadsAndRecordSizeZeroReadBack) {
  UnitOpenSpec spec;
  spec.status = UnitStatus::Replace;
  spec.form = UnitForm::Unformatted;
  ASSERT_EQ(UnitOpen(kUnit, Path("wave.vku"), spec), 0);
  std::int32_t in = 0, out = kUnit, ierr = 0;
  FDEF73(in, "DEFAULT", out, "UNFORMATTED", 0, ierr);
  // BNWALO: 5 + word 5 x (word 4 + 1) = 14 words.
  std::vector<float> wave{14.0f, 1.0f, 2.0f, 2.0f, 3.0f};
  // Halves are exact in a float, so the record can be compared for equality after the round trip.
  for (int k = 6; k <= 14; ++k) wave.push_back(static_cast<float>(k) * 0.5f);
  std::int32_t lrec = 14;
  PRES73("BNWALO", 14, wave, lrec, ierr);
  ASSERT_EQ(ierr, 0);
  // The size record says 0. On reading, MYCOUNT comes straight after BNWALO, so IRECSIZE is not
  // handed to the caller, and MYCOUNT's length still comes out as 10.
  std::vector<float> size{4.0f, 0.0f, 0.0f, 0.0f};
  lrec = 4;
  PRES73("IRECSIZE", 4, size, lrec, ierr);
  std::vector<float> counted{10.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f};
  lrec = 10;
  PRES73("MYCOUNT", 10, counted, lrec, ierr);
  ASSERT_EQ(ierr, 0);
  std::vector<float> iend{0.0f, 0.0f, 0.0f, 0.0f};
  lrec = 4;
  PRES73("IEND", 4, iend, lrec, ierr);
  // A negative unit number takes the unit out of the file set, which is done before it is closed
  // and opened again for reading.
  std::int32_t gone = -kUnit;
  FDEF73(in, "DEFAULT", gone, "UNFORMATTED", 0, ierr);
  UnitClose(kUnit);
  spec.status = UnitStatus::Old;
  ASSERT_EQ(UnitOpen(kUnit, Path("wave.vku"), spec), 0);
  in = kUnit;
  out = 1;
  FDEF73(in, "UNFORMATTED", out, "GRAMEK", 0, ierr);
  Chars<8> name;
  std::vector<float> back(100);
  std::int32_t nwg = 0, room = 100;
  GREC73(name.span(), nwg, back, room, ierr);
  EXPECT_EQ(name.trimmed(), "BNWALO");
  EXPECT_EQ(std::vector<float>(back.begin(), back.begin() + nwg), wave);
  GREC73(name.span(), nwg, back, room, ierr);
  EXPECT_EQ(name.trimmed(), "MYCOUNT");
  EXPECT_EQ(std::vector<float>(back.begin(), back.begin() + nwg), counted);
  GREC73(name.span(), nwg, back, room, ierr);
  // The IEND record written last is reported as status 7301.
  EXPECT_EQ(ierr, 7301);
  UnitClose(kUnit);
}

}  // namespace
}  // namespace korvel::records3test
