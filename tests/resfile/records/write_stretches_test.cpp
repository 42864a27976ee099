// PREM73: stretches written into records of the direct-access output, the
// record created or moved to a larger area, the two-key table widened; and
// the rest of a record cut by PRES73 on a sequential output.
#include <gtest/gtest.h>

#include "foundation/utility/units.h"
#include "write_fixture.h"
#include "resfile/records/grec.h"
#include "resfile/records/gres.h"
#include "resfile/builder/results_builder.h"

namespace korvel::records3test {
namespace {

using Prem = WriteRoad;

// Reads n single-precision words of MD-file 1, the float counterpart of the fixture's Ints.
std::vector<float> Words(std::int64_t address, std::int64_t n) {
  std::vector<float> w(static_cast<std::size_t>(n));
  std::int64_t ipt = address;
  MARS02(1, ipt, n, std::span<float>(w));
  return w;
}

TEST_F(Prem, RecordIsCreatedMovedLargerAndOverwrittenInPlace) {
  std::int32_t ierr = 0;
  // A table of 5 by 20 entries. Keys (k1, k2) lie at table + (k1 - 1) x 20 + k2, so (2,4) is at
  // table + 24 and (1,3) at table + 3.
  const std::array<std::int32_t, 2> ext{5, 20};
  PTAB73("W1PANEL", ext, 2, ierr);
  ASSERT_EQ(ierr, 0);
  const std::int64_t table = Word("W1PANEL", kIPTAB);
  // An empty entry: a new 12-word record.
  std::vector<float> twelve(12);
  for (std::size_t i = 0; i < 12; ++i) twelve[i] = static_cast<float>(100 + i);
  // The first three words must agree with the call: the length, then the two keys.
  twelve[0] = 12.0f;
  twelve[1] = 2.0f;
  twelve[2] = 4.0f;
  // nwr is the length of the whole record and nrec the number of words in the stretch; the
  // argument before the data is the word where the stretch starts.
  std::int32_t nwr = 12, nrec = 12;
  const std::array<std::int32_t, 2> at24{2, 4};
  PREM73("W1PANEL", nwr, at24, 2, 1, twelve, nrec, ierr);
  EXPECT_EQ(ierr, 0);
  const std::int64_t created = Ints(table + (2 - 1) * 20 + 4, 1)[0];
  EXPECT_EQ(Words(created, 12), twelve);

  // An 8-word record moved to 12 words: words 2 to 8 kept, word 1 the new length.
  ASSERT_EQ(Put("W1PANEL", {1.0f, 3.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f}), 0);
  const std::int64_t old = Ints(table + 3, 1)[0];
  std::vector<float> tail{90.0f, 91.0f, 92.0f, 93.0f};
  nwr = 12;
  nrec = 4;
  const std::array<std::int32_t, 2> at13{1, 3};
  // Words 9 to 12 do not fit the 8-word area, so the record gets a new one and the table entry is
  // turned to it. The caller passes no word 1, so PREM73 itself must bring the length up to 12.
  PREM73("W1PANEL", nwr, at13, 2, 9, tail, nrec, ierr);
  EXPECT_EQ(ierr, 0);
  const std::int64_t moved = Ints(table + 3, 1)[0];
  EXPECT_NE(moved, old);
  EXPECT_EQ(Words(moved, 12),
            (std::vector<float>{12.0f, 1.0f, 3.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 90.0f, 91.0f, 92.0f, 93.0f}));
  // Long enough: words 5 to 10 replaced in place, word 1 untouched.
  std::vector<float> mid{-5.0f, -6.0f, -7.0f, -8.0f, -9.0f, -10.0f};
  // A record length smaller than the present 12 does not shorten the record: the entry and word 1
  // both stay as they were.
  nwr = 10;
  nrec = 6;
  PREM73("W1PANEL", nwr, at13, 2, 5, mid, nrec, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(Ints(table + 3, 1)[0], moved);
  EXPECT_EQ(Words(moved, 12)[0], 12.0f);
  EXPECT_EQ(Words(moved, 12)[9], -10.0f);
  // Beyond the record, and a word before it.
  nwr = 12;
  // Word 13 lies past a record length of 12. Words count from 1, so a start at 0 gets the same
  // status.
  PREM73("W1PANEL", nwr, at13, 2, 13, mid, nrec, ierr);
  EXPECT_EQ(ierr, 7332);
  PREM73("W1PANEL", nwr, at13, 2, 0, mid, nrec, ierr);
  EXPECT_EQ(ierr, 7332);

  // A second key beyond the table widens it from 20 to 25.
  const std::array<std::int32_t, 2> at125{1, 25};
  nwr = 4;
  nrec = 4;
  std::vector<float> four{4.0f, 1.0f, 25.0f, 7.5f};
  PREM73("W1PANEL", nwr, at125, 2, 1, four, nrec, ierr);
  // Status 7305 reports the widening, but the record is written all the same, as the checks below
  // show.
  EXPECT_EQ(ierr, 7305);
  EXPECT_EQ(Word("W1PANEL", kNWALL2), 25);
  // The table's address is taken again, because widening lays the entries out anew.
  const std::int64_t wide = Word("W1PANEL", kIPTAB);
  EXPECT_EQ(Words(Ints(wide + 25, 1)[0], 4), four);
  EXPECT_EQ(Ints(wide + 3, 1)[0], moved);
  // The row length is now 25, so the entry for (2,4) has gone from table + 24 to wide + 29. The
  // record itself has not moved.
  EXPECT_EQ(Ints(wide + (2 - 1) * 25 + 4, 1)[0], created);
}

TEST_F(Prem, RefusalsOfChainsAndReferences) {
  ASSERT_EQ(Put("BNLOAD", {1.0f, 0.0f, 0.0f, 0.0f, 1.0f}), 0);
  std::int32_t ierr = 0;
  // The chained group's table is completed first, and a stretch into it is refused even so.
  PTCL73("BNLOAD", ierr);
  std::vector<float> r(12, 1.0f);
  std::int32_t nwr = 12, nrec = 12;
  const std::array<std::int32_t, 2> at11{1, 1};
  PREM73("BNLOAD", nwr, at11, 2, 1, r, nrec, ierr);
  EXPECT_EQ(ierr, -7353);
  const std::array<std::int32_t, 3> ext{2, 2, 2};
  PTAB73("AMDSTIFF", ext, 3, ierr);
  // With extents of 2, key 3 gives 7305, the status that the widening above also gives. Keys count
  // from 1, so 0 gets a negative status of its own.
  const std::array<std::int32_t, 3> beyond{1, 3, 1}, zero{1, 0, 1};
  PREM73("AMDSTIFF", nwr, beyond, 3, 1, r, nrec, ierr);
  EXPECT_EQ(ierr, 7305);
  PREM73("AMDSTIFF", nwr, zero, 3, 1, r, nrec, ierr);
  EXPECT_EQ(ierr, -7336);
  // A data group that was never defined is answered with 7309.
  PREM73("NOSUCH", nwr, at11, 2, 1, r, nrec, ierr);
  EXPECT_EQ(ierr, 7309);
}

TEST_F(Prem, FileOpenedForReadingRefusesWriting) {
  // A file written and closed, opened again for reading only.
  ASSERT_EQ(Put("GNODE", {0.0f, 1.0f, 6.0f, 0.0f}), 0);
  std::int32_t ierr = 0;
  CLOS73(0, ierr);
  ASSERT_EQ(ierr, 0);
  OpenMd(1, "out.vkb", "READ");
  std::int32_t in = 0, out = 1;
  FDEF73(in, "DEFAULT", out, "GRAMEK", 0, ierr);
  std::vector<float> rec{5.0f, 0.0f, 3.0f, 6.0f, 0.0f};
  std::int32_t lrec = 5;
  PRES73("GNODE", 5, rec, lrec, ierr);
  EXPECT_EQ(ierr, -7319);
  // The engine shows no error, so the record layer turned the write down itself and left no failed
  // engine call behind.
  EXPECT_EQ(EngineState().IERR(), 0);
  EXPECT_TRUE(PrintedPart("     Writing is not allowed on this file."));
  std::vector<float> r(8, 1.0f);
  std::int32_t nwr = 8, nrec = 8;
  // PREM73 has to refuse in the same way as PRES73, for it too can create records.
  const std::array<std::int32_t, 1> node{3};
  PREM73("GNODE", nwr, node, 1, 1, r, nrec, ierr);
  EXPECT_EQ(ierr, -7319);
  EXPECT_EQ(EngineState().IERR(), 0);
}

TEST_F(Prem, RecordCutByPRES73IsFinishedOnSequentialFiles) {
  for (const bool formatted : {true, false}) {
    constexpr std::int32_t kUnit = 33;
    const std::string path = Path(formatted ? "cut.vkt" : "cut.vku");
    UnitOpenSpec spec;
    spec.status = UnitStatus::Replace;
    spec.form = formatted ? UnitForm::Formatted : UnitForm::Unformatted;
    ASSERT_EQ(UnitOpen(kUnit, path, spec), 0);
    std::int32_t in = 0, out = kUnit, ierr = 0;
    FDEF73(in, "DEFAULT", out, formatted ? "FORMATTED" : "UNFORMATTED", 0, ierr);
    std::vector<float> rec(30);
    // Multiples of 1.25 up to 36.25 are exact in a float and short in decimal, so the formatted
    // file can give them back unchanged.
    for (std::size_t i = 0; i < 30; ++i) rec[i] = static_cast<float>(i) * 1.25f;
    rec[0] = 30.0f;
    // Only 12 of the 30 words are offered. Status 7304 says the record is cut, and lrec comes back
    // as the number of words taken: 12 on the formatted file but 4 on the unformatted one.
    std::int32_t lrec = 12;
    PRES73("MYCOUNT", 30, rec, lrec, ierr);
    EXPECT_EQ(ierr, 7304);
    const std::int32_t done = lrec;
    EXPECT_EQ(done, formatted ? 12 : 4);
    // The rest must start at the returned count, not at the 12 offered. That leaves 18 words
    // formatted and 26 unformatted; starting at 12 would lose eight words in the second case.
    std::vector<float> rest(rec.begin() + done, rec.end());
    std::int32_t nwr = 30 - done, nrec = nwr;
    // On a sequential file the stretch goes on from where the record was cut, so there are no keys
    // and the start is word 1 of the rest.
    PREM73("MYCOUNT", nwr, {}, 0, 1, rest, nrec, ierr);
    EXPECT_EQ(ierr, 0);
    std::vector<float> iend{0.0f, 0.0f, 0.0f, 0.0f};
    lrec = 4;
    PRES73("IEND", 4, iend, lrec, ierr);
    std::int32_t gone = -kUnit;
    in = 0;
    FDEF73(in, "DEFAULT", gone, formatted ? "FORMATTED" : "UNFORMATTED", 0, ierr);
    UnitClose(kUnit);
    spec.status = UnitStatus::Old;
    ASSERT_EQ(UnitOpen(kUnit, path, spec), 0);
    in = kUnit;
    out = 1;
    FDEF73(in, formatted ? "FORMATTED" : "UNFORMATTED", out, "GRAMEK", 0, ierr);
    Chars<8> name;
    std::vector<float> back(100);
    std::int32_t nwg = 0, room = 100;
    GREC73(name.span(), nwg, back, room, ierr);
    EXPECT_EQ(name.trimmed(), "MYCOUNT");
    // Cut to the length read, so that the comparison also catches a record that is too short or
    // too long.
    back.resize(static_cast<std::size_t>(nwg));
    EXPECT_EQ(back, rec) << formatted;
    in = -kUnit;
    // The input unit is taken out of the file set before it is closed, as the second pass uses the
    // same unit number.
    FDEF73(in, formatted ? "FORMATTED" : "UNFORMATTED", out, "GRAMEK", 0, ierr);
    UnitClose(kUnit);
  }
}

}  // namespace
}  // namespace korvel::records3test
