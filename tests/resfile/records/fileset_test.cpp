// The results file set, superelement selection and pointer-table headers on
// files made by the results-file builder.
#include <string>
#include <vector>

#include "foundation/utility/run.h"
#include "tests/resfile/records/records_fixture.h"

namespace korvel::storagetest {
namespace {

using RecordsFileSetTest = RecordsTest;

TEST_F(RecordsFileSetTest, IllegalNumberAndEleventhFile) {
  Boot(2);
  EXPECT_EQ(Open(3, "plate.vkb", "READ"), "ERROR");
  const std::vector<std::string> lines = Take();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], " Error from OPEN73: Could not open file.");
  EXPECT_EQ(lines[2], " Illegal MD-file number=    3");
  // Ten formatted inputs fill the slots; an eleventh file is refused.
  std::int32_t ierr = 0, out = 0;
  for (std::int32_t unit = 20; unit < 30; ++unit) {
    std::int32_t in = unit;
    FDEF73(in, "FORMATTED", out, "DEFAULT", 0, ierr);
    // With the tenth the output side finds no free slot either.
    ASSERT_EQ(ierr, unit < 29 ? 0 : 7399);
  }
  std::int32_t in = 40;
  FDEF73(in, "FORMATTED", out, "DEFAULT", 0, ierr);
  EXPECT_EQ(ierr, 7399);
  EXPECT_EQ(InputFile(), 29);
}

TEST_F(RecordsFileSetTest, FileWithoutResultsStillOpens) {
  ResultsFileSpec spec;
  spec.extraSections = {"SCRATCH", "ALLOCATE"};
  spec.results = false;
  ASSERT_TRUE(BuildResultsFile(spec, Path("empty.vkb")));
  Boot();
  EXPECT_EQ(Open(1, "empty.vkb", "READ"), "RESULTS");
  EXPECT_EQ(InputFile(), 1);
  EXPECT_EQ(InputKind(), "GRAMEK");
  // Defined again from a released slot, the walk reports no results database.
  std::int32_t in = -1, out = 0, ierr = 0;
  FDEF73(in, "GRAMEK", out, "DEFAULT", 1, ierr);
  EXPECT_EQ(InputFile(), 0);
  in = 1;
  FDEF73(in, "GRAMEK", out, "DEFAULT", 1, ierr);
  EXPECT_EQ(ierr, 7341);
  EXPECT_EQ(InputFile(), 1);
  EXPECT_TRUE(Printed("     MD-file:    1 is empty."));
}

TEST_F(RecordsFileSetTest, UnknownKindTouchesNoOtherSlot) {
  Boot();
  ResultsFileSpec spec = Plate();
  ASSERT_TRUE(BuildResultsFile(spec, Path("plate.vkb")));
  Boot();
  std::int32_t in = 7, out = 0, ierr = 0;
  // No input yet: an unknown kind changes nothing (slot 0 is not a slot).
  FDEF73(in, "TAPE", out, "DEFAULT", 0, ierr);
  EXPECT_EQ(RecordsState().IINP, 0);
  EXPECT_TRUE(RecordsState().Slot(1).IsFree());
  ASSERT_EQ(Open(1, "plate.vkb", "READ"), "RESULTS");
  const std::int64_t slot = RecordsState().IINP;
  FDEF73(in, "TAPE", out, "DEFAULT", 0, ierr);
  // The direct-access file stays registered (still open) for CLOS73.
  EXPECT_EQ(RecordsState().IINP, 0);
  EXPECT_EQ(RecordsState().Slot(slot).IFILE, 1);
  EXPECT_EQ(RecordsState().Slot(slot).FTYPE.trimmed(), "GRAMEK");
  in = 1;
  FDEF73(in, "GRAMEK", out, "DEFAULT", 0, ierr);
  EXPECT_EQ(RecordsState().IINP, slot);
  CLOS73(0, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(RecordsState().Slot(slot).IsFree());
}

// CLOS73 with a negative stop ends the run after closing: the run's output
// unit is closed; with 0 it stays open.
TEST_F(RecordsFileSetTest, NegativeStopEndsTheRun) {
  ASSERT_TRUE(BuildResultsFile(Plate(), Path("plate.vkb")));
  Boot();
  constexpr std::int32_t kOutput = 43;
  UnitOpenSpec spec;
  spec.status = UnitStatus::Replace;
  ASSERT_EQ(UnitOpen(kOutput, Path("run.out"), spec), 0);
  int input = 5, output = kOutput;
  IOUNIT(1, input, output);
  ASSERT_EQ(Open(1, "plate.vkb", "READ"), "RESULTS");
  std::int32_t ierr = -1;
  CLOS73(0, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(UnitIsOpen(kOutput));
  ASSERT_EQ(Open(1, "plate.vkb", "READ"), "RESULTS");
  CLOS73(-1, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(RecordsState().Slot(1).IsFree());
  EXPECT_FALSE(UnitIsOpen(kOutput));
  ResetRunState();
}

struct Variant {
  bool integers32;
  bool bigEndian;
};

class RecordsSelectTest : public RecordsTest, public ::testing::WithParamInterface<Variant> {};

TEST_P(RecordsSelectTest, SelectsTheFirstSuperelementAndRestoresItsGroups) {
  ResultsFileSpec spec = Plate();
  spec.integers32 = GetParam().integers32;
  spec.bigEndian = GetParam().bigEndian;
  ASSERT_TRUE(BuildResultsFile(spec, Path("PLATE.VKB")));
  Boot();
  ASSERT_EQ(Open(1, "PLATE.VKB", "READ"), "RESULTS");
  EXPECT_EQ(FileIsSwapped(1), GetParam().bigEndian);
  std::int32_t isel = 0, ierr = -1;
  RecordsState().IPRSW = 3;
  CSEL73(isel, ierr);
  EXPECT_EQ(ierr, 0) << ::testing::PrintToString(Lines());
  RecordsState().IPRSW = 0;
  EXPECT_EQ(isel, 5);
  std::int32_t idgr = 0, nref = 0, irec = 0;
  LKDG73("GNODE", idgr, nref, irec, ierr);
  ASSERT_EQ(ierr, 0);
  ASSERT_GT(idgr, 0);
  RecordLayerState& s = RecordsState();
  EXPECT_EQ(nref, 1);
  EXPECT_EQ(irec, 3);
  EXPECT_EQ(s.D(idgr, kNWTAB), 3);
  EXPECT_EQ(s.D(idgr, kIFTAB), 1);
  EXPECT_EQ(s.D(idgr, kISLTAB), 5);
  // The table's entry 2 addresses the record whose word 3 is node 2.
  std::array<std::int64_t, 1> entry{};
  std::int64_t at = s.D(idgr, kIPTAB) + 2;
  ASSERT_TRUE(ReadIntegers(1, at, 1, entry));
  std::array<float, 5> record{};
  std::int64_t r = entry[0];
  MARS02(1, r, 5, std::span<float>(record));
  ASSERT_EQ(E().IERR(), 0);
  EXPECT_EQ(record[0], 5.0f);
  EXPECT_EQ(record[2], 2.0f);
  // Two keys packed 3 x 100000 + 7.
  LKDG73("BSELL", idgr, nref, irec, ierr);
  ASSERT_GT(idgr, 0);
  EXPECT_EQ(s.D(idgr, kNWTAB), 3);
  EXPECT_EQ(s.D(idgr, kNWTAB2), 7);
  EXPECT_EQ(s.D(idgr, kNWALL2), 7);
  // Selected again: nothing is read; 1 falls back to the first; 2 is absent.
  CSEL73(isel, ierr);
  EXPECT_EQ(ierr, 0);
  isel = 1;
  s.IPRSW = 3;
  CSEL73(isel, ierr);
  s.IPRSW = 0;
  EXPECT_EQ(ierr, 0) << ::testing::PrintToString(Lines());
  EXPECT_EQ(isel, 5);
  isel = 2;
  CSEL73(isel, ierr);
  EXPECT_EQ(ierr, 7345);
  EXPECT_EQ(s.Slot(s.IINP).ISELSE, -1);
  LKDG73("GNODE", idgr, nref, irec, ierr);
  EXPECT_EQ(ierr, 7309);
}

// Every variant, big-endian too, is read through its control sections:
// the engine learns its length from the GRAMEK section, so a file longer
// than the first block and an image shorter than one both read to the end.
TEST_P(RecordsSelectTest, FilesOfAnyLengthAreReadToTheEnd) {
  for (int records : {2, 600}) {
    ResultsFileSpec spec;
    spec.integers32 = GetParam().integers32;
    spec.bigEndian = GetParam().bigEndian;
    spec.groups = {{"GNODE", 31, {}, HeaderForm::Automatic}};
    for (int k = 1; k <= records; ++k) spec.groups[0].records.push_back({float(k), float(k), 6, float(-k)});
    const std::string name = "N" + std::to_string(records) + ".VKB";
    if (records == 2) {
      const std::vector<unsigned char> image = ResultsFileImage(spec);
      ASSERT_LT(image.size(), 8192u);
      WriteBytes(Path(name), image);
    } else {
      ASSERT_TRUE(BuildResultsFile(spec, Path(name)));
      ASSERT_GT(ReadBytes(Path(name)).size(), 8192u);
    }
    Boot();
    ASSERT_EQ(Open(1, name, "READ"), "RESULTS");
    std::int32_t isel = 0, ierr = -1;
    CSEL73(isel, ierr);
    ASSERT_EQ(ierr, 0) << records << ::testing::PrintToString(Lines());
    std::int32_t idgr = 0, nref = 0, irec = 0;
    LKDG73("GNODE", idgr, nref, irec, ierr);
    ASSERT_GT(idgr, 0);
    RecordLayerState& s = RecordsState();
    EXPECT_EQ(s.D(idgr, kNWTAB), records);
    std::array<std::int64_t, 1> entry{};
    std::int64_t at = s.D(idgr, kIPTAB) + records;
    ASSERT_TRUE(ReadIntegers(1, at, 1, entry));
    std::array<float, 5> record{};
    std::int64_t r = entry[0];
    MARS02(1, r, 5, std::span<float>(record));
    ASSERT_EQ(E().IERR(), 0) << records;
    EXPECT_EQ(record[2], float(records));
    EXPECT_EQ(record[4], float(-records));
    CLOS73(0, ierr);
    ResetStorageEngineState();
    ResetRecordLayerState();
    E().P(kParIW) = kPrintUnit;
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, RecordsSelectTest,
                         ::testing::Values(Variant{false, false}, Variant{true, false}, Variant{true, true},
                                           Variant{false, true}));

TEST_F(RecordsFileSetTest, ExpandedHeadersAreRead) {
  ResultsFileSpec spec = Plate();
  spec.groups[2].form = HeaderForm::Expanded;
  spec.groups.push_back({"AMDSTIFF", 3, {{2, 3, 4, 9.0f}}, HeaderForm::Expanded});
  ASSERT_TRUE(BuildResultsFile(spec, Path("plate.vkb")));
  Boot();
  ASSERT_EQ(Open(1, "plate.vkb", "READ"), "RESULTS");
  RecordsState().IPRSW = 3;
  std::int32_t isel = 5, ierr = -1;
  CSEL73(isel, ierr);
  ASSERT_EQ(ierr, 0);
  std::int32_t idgr = 0, nref = 0, irec = 0;
  LKDG73("AMDSTIFF", idgr, nref, irec, ierr);
  RecordLayerState& s = RecordsState();
  EXPECT_EQ(s.D(idgr, kNWTAB), 2);
  EXPECT_EQ(s.D(idgr, kNWTAB2), 3);
  EXPECT_EQ(s.D(idgr, kNWTAB3), 4);
  EXPECT_TRUE(Printed("     Expanded pointer table header AMDSTIFF read from file."));
}

TEST_F(RecordsFileSetTest, ReopeningANumberForgetsTheOldFilesTables) {
  ASSERT_TRUE(BuildResultsFile(Plate(), Path("plate.vkb")));
  Boot();
  ASSERT_EQ(Open(1, "plate.vkb", "READ"), "RESULTS");
  std::int32_t isel = 0, ierr = 0;
  CSEL73(isel, ierr);
  ASSERT_GT(RecordsState().NGROUP, 0);
  // Whatever the open gives, nothing of the old file's tables is left.
  Open(1, "other.vkb", "NEW");
  E().IERR() = 0;
  EXPECT_EQ(RecordsState().NGROUP, 0);
  std::int32_t idgr = 0, nref = 0, irec = 0;
  LKDG73("GNODE", idgr, nref, irec, ierr);
  EXPECT_EQ(idgr, 0);
}

// With the engine's close, a second file opened on the number is read
// through its own tables: the first file's groups are gone, its own found.
TEST_F(RecordsFileSetTest, ASecondFileOnTheNumberIsReadThroughItsOwnTables) {
  ASSERT_TRUE(BuildResultsFile(Plate(), Path("plate.vkb")));
  ResultsFileSpec other;
  other.superelement = 5;
  other.groups = {{"BSELL", 22, {{4, 9, 3.5f}}, HeaderForm::Automatic}};
  ASSERT_TRUE(BuildResultsFile(other, Path("other.vkb")));
  Boot();
  ASSERT_EQ(Open(1, "plate.vkb", "READ"), "RESULTS");
  std::int32_t isel = 0, ierr = 0;
  CSEL73(isel, ierr);
  ASSERT_EQ(ierr, 0);
  ASSERT_EQ(isel, 5);
  ASSERT_EQ(Open(1, "other.vkb", "READ"), "RESULTS");
  isel = 0;
  CSEL73(isel, ierr);
  EXPECT_EQ(ierr, 0) << ::testing::PrintToString(Lines());
  EXPECT_EQ(isel, 5);
  std::int32_t idgr = 0, nref = 0, irec = 0;
  LKDG73("GNODE", idgr, nref, irec, ierr);
  EXPECT_EQ(idgr, 0) << "the first file's node group is still known";
  LKDG73("BSELL", idgr, nref, irec, ierr);
  EXPECT_GT(idgr, 0);
}

// A data group whose table lives in a CD-array gives the table's area back
// when another superelement is selected; a growing table has none to give.
TEST_F(RecordsFileSetTest, ReselectionGivesCdArrayTablesBack) {
  ASSERT_TRUE(BuildResultsFile(Plate(), Path("plate.vkb")));
  Boot();
  ASSERT_EQ(Open(1, "plate.vkb", "READ"), "RESULTS");
  std::int32_t isel = 0, ierr = 0;
  CSEL73(isel, ierr);
  ASSERT_EQ(ierr, 0);
  RecordLayerState& s = RecordsState();
  const std::int64_t ia = s.IPTCDA;
  const std::int64_t before = IACD03(ia, 0);
  const std::int64_t table = IACD03(ia, 2 * 3 + 1);
  ASSERT_EQ(E().IERR(), 0);
  const std::int64_t kept = s.NGROUP + 1, growing = s.NGROUP + 2;
  s.NGROUP = growing;
  auto fill = [&](std::int64_t slot, const char* name, std::int64_t nwall, std::int64_t nwall2) {
    s.Name(slot) = name;
    s.S(slot, kIATAB) = ia;
    s.S(slot, kIPTAB) = table;
    s.S(slot, kNWTAB) = 1;
    s.S(slot, kNWALL) = nwall;
    s.S(slot, kNWALL2) = nwall2;
    s.S(slot, kIFTAB) = 1;
    s.S(slot, kNRTAB) = 122;
  };
  fill(kept, "BNWALO", 2, 3);
  fill(growing, "BEWALO1", -1, -1);
  isel = 1;
  CSEL73(isel, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(E().IERR(), 0);
  EXPECT_EQ(IACD03(ia, 0), before) << "the table's 7 words are back";
  EXPECT_TRUE(s.Name(kept).trimmed().empty());
  EXPECT_TRUE(s.Name(growing).trimmed().empty());
}

TEST_F(RecordsFileSetTest, WalkOrderOutsideOneToThreeCountsAsOne) {
  ASSERT_TRUE(BuildResultsFile(Plate(), Path("plate.vkb")));
  Boot();
  ASSERT_EQ(Open(1, "plate.vkb", "READ"), "RESULTS");
  std::int32_t isel = 0, ierr = 0;
  CSEL73(isel, ierr);
  GTYP73("BSELL", 7, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(RecordsState().IORDEF, 1);
  std::int32_t idgr = 0, nref = 0, irec = 0;
  LKDG73("BSELL", idgr, nref, irec, ierr);
  EXPECT_EQ(RecordsState().D(idgr, kIORTAB), 1);
  GTYP73("BSELL", 3, ierr);
  EXPECT_EQ(RecordsState().D(idgr, kIORTAB), 3);
  GTYP73("GELMNT1", 0, ierr);
  EXPECT_EQ(ierr, 7309);
}

// PHED73 on a new output file: the compatible and expanded limits.
class RecordsHeaderTest : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    Boot();
    ASSERT_NE(Open(2, "out.vkb", "NEW"), "ERROR");
    ASSERT_EQ(OutputFile(), 2);
  }
  std::int32_t Make(std::int64_t nref, std::int64_t a1, std::int64_t a2, std::int64_t a3) {
    RecordLayerState& s = RecordsState();
    s.NGROUP = 1;
    s.Name(1) = "BSELL";
    s.ClearSlot(1);
    s.Name(1) = "BSELL";
    s.S(1, kNWTAB) = 1;
    s.S(1, kNWALL) = a1;
    s.S(1, kNWALL2) = a2;
    s.S(1, kNWALL3) = a3;
    s.S(1, kIFTAB) = 2;
    s.S(1, kNRTAB) = 120 + nref;
    std::int32_t ierr = 0;
    PHED73("BSELL", 1, static_cast<std::int32_t>(nref), ierr);
    return ierr;
  }
  std::vector<std::int64_t> HeaderWords(std::int64_t n) {
    std::vector<std::int64_t> w(static_cast<std::size_t>(n));
    std::int64_t at = RecordsState().S(1, kIHDTAB) + 3;
    MARI02(2, at, n, w);
    return w;
  }
};

// Each limit is tried on a fresh file: a second header would follow the
// first table's two thousand million words, and on Windows extending a file
// that far writes every zero of it to the disk.
TEST_F(RecordsHeaderTest, CompatibleUpToItsLimits) {
  RecordsState().IPRSW = 1;
  ASSERT_EQ(Make(2, 21473, 99999, 0), 0);
  std::vector<std::int64_t> w = HeaderWords(5);
  EXPECT_EQ(w[0], 5);
  EXPECT_EQ(w[1], 22);
  EXPECT_EQ(w[4], 21473LL * 100000 + 99999);
  EXPECT_TRUE(Printed("     Pointer table for BSELL    in compatible form on file."));
}

TEST_F(RecordsHeaderTest, ExpandedPastTheCompatibleLimits) {
  RecordsState().IPRSW = 1;
  ASSERT_EQ(Make(2, 21474, 99999, 0), 0);
  std::vector<std::int64_t> w = HeaderWords(7);
  EXPECT_EQ(w[0], 7);
  EXPECT_EQ(w[4], 21474);
  EXPECT_EQ(w[6], 99999);
  EXPECT_TRUE(Printed("     Pointer table for BSELL    in expanded format on file."));
  // An update writes the used lengths into the expanded words.
  RecordsState().S(1, kNWTAB) = 12;
  RecordsState().S(1, kNWTAB2) = 34;
  std::int32_t ierr = 0;
  PHED73("BSELL", 1, 2, ierr);
  EXPECT_EQ(ierr, 0);
  w = HeaderWords(7);
  EXPECT_EQ(w[3], 12);
  EXPECT_EQ(w[5], 34);
}

// Header and table come from the file's allocation account as one area:
// a second group's area follows the first one's table, never the control
// sections at the file's start.
TEST_F(RecordsHeaderTest, AreasComeFromTheFilesAccount) {
  ASSERT_EQ(Make(1, 10, 0, 0), 0);
  RecordLayerState& s = RecordsState();
  const std::int64_t first = s.S(1, kIHDTAB);
  EXPECT_GT(first, 1);
  EXPECT_EQ(s.S(1, kIPTAB), first + 3 + 5);
  s.NGROUP = 2;
  s.Name(2) = "GNODE";
  s.S(2, kNWTAB) = 1;
  s.S(2, kNWALL) = 4;
  s.S(2, kIFTAB) = 2;
  s.S(2, kNRTAB) = 131;
  std::int32_t ierr = 0;
  PHED73("GNODE", static_cast<std::int32_t>(DescriptorIndex(2)), 1, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_GE(s.S(2, kIHDTAB), first + 3 + 5 + 1 + 10);
  // The first header is still whole after the second was written.
  std::int32_t again = 0;
  s.S(1, kNWTAB) = 7;
  PHED73("BSELL", 1, 1, again);
  EXPECT_EQ(again, 0);
  EXPECT_EQ(HeaderWords(5)[3], 7);
}

TEST_F(RecordsHeaderTest, ThreeKeysAndTheIntegerRange) {
  EXPECT_TRUE(CompatibleHeaderFits(3, 2147, 999, 999, 2));
  EXPECT_FALSE(CompatibleHeaderFits(3, 2148, 999, 999, 2));
  EXPECT_FALSE(CompatibleHeaderFits(3, 2147, 1000, 999, 2));
  // 2147 999 999 packs past 2^31 - 1: a 32-bit-integer file takes the expanded form.
  EXPECT_FALSE(CompatibleHeaderFits(3, 2147, 999, 999, 1));
  EXPECT_TRUE(CompatibleHeaderFits(3, 2147, 483, 647, 1));
  EXPECT_FALSE(CompatibleHeaderFits(2, 21474, 1, 0, 1));
  RecordsState().IPRSW = -1;
  ASSERT_EQ(Make(3, 2148, 1, 1), 0);
  EXPECT_EQ(HeaderWords(1)[0], 9);
  EXPECT_TRUE(Printed("     Pointer table for BSELL    in expanded format on file."));
}

TEST_F(RecordsHeaderTest, WrongNameIsRefusedWithTheDump) {
  ASSERT_EQ(Make(1, 10, 0, 0), 0);
  Take();
  std::int32_t ierr = 0;
  PHED73("GNODE", 1, 1, ierr);
  EXPECT_EQ(ierr, -7337);
  const std::vector<std::string> lines = Take();
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "     Pointer table is empty or corrupted, IDGR:GNODE   ");
  EXPECT_EQ(lines[1].substr(0, 14), "         IATAB");
  EXPECT_EQ(lines[8].substr(0, 14), "         IPSEQ");
  EXPECT_EQ(lines[9], " *** ERROR RETURN FROM PHED73, ERROR FLAG = -7337");
  // A negative header address: nothing read or written.
  RecordsState().S(1, kIHDTAB) = -1;
  PHED73("BSELL", 1, 1, ierr);
  EXPECT_EQ(ierr, 0);
}

}  // namespace
}  // namespace korvel::storagetest
