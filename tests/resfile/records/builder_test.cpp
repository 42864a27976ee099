// Double-precision, chained and text data groups of files made by the
// results-file builder, read back through selection and the readers.
#include <array>
#include <string>
#include <vector>

#include "resfile/records/gres.h"
#include "resfile/records/gtxt.h"
#include "tests/resfile/records/records_fixture.h"

namespace korvel::storagetest {
namespace {

class RecordsBuilderTest : public RecordsTest {
 protected:
  void Select(const ResultsFileSpec& spec, const std::string& name) {
    ASSERT_TRUE(BuildResultsFile(spec, Path(name)));
    Boot();
    ASSERT_EQ(Open(1, name, "READ"), "RESULTS");
    std::int32_t isel = 0, ierr = -1;
    CSEL73(isel, ierr);
    ASSERT_EQ(ierr, 0) << ::testing::PrintToString(Lines());
  }
};

// A double-precision group keeps its precision digit through the header
// and is delivered rounded to single precision.
TEST_F(RecordsBuilderTest, DoublePrecisionGroupsAreRestoredAndRead) {
  for (bool integers32 : {false, true}) {
    ResultsFileSpec spec;
    spec.integers32 = integers32;
    ResultsDataGroup g{"GCOORD", 21, {}, HeaderForm::Automatic};
    g.doublePrecision = true;
    g.doubles = {{1, 0.125, 2.5, -1e-3}, {2, 1.0 / 3.0, 4.0, 5.0}};
    spec.groups = {g};
    Select(spec, integers32 ? "D32.VKB" : "D64.VKB");
    std::int32_t idgr = 0, nref = 0, irec = 0, ierr = 0;
    LKDG73("GCOORD", idgr, nref, irec, ierr);
    ASSERT_GT(idgr, 0);
    EXPECT_EQ(RecordsState().D(idgr, kNRTAB), 221);
    EXPECT_EQ(irec, 2);
    std::array<float, 8> record{};
    std::int32_t nwg = 0;
    const std::array<std::int32_t, 1> ref{2};
    GRES73("GCOORD", nwg, ref, 1, record, 8, ierr);
    EXPECT_EQ(ierr, 0) << ::testing::PrintToString(Lines());
    EXPECT_EQ(nwg, 5);
    EXPECT_EQ(record[0], 5.0f);
    EXPECT_EQ(record[2], static_cast<float>(1.0 / 3.0));
    EXPECT_EQ(record[4], 5.0f);
    std::int32_t closed = 0;
    CLOS73(0, closed);
    ResetStorageEngineState();
    ResetRecordLayerState();
    E().P(kParIW) = kPrintUnit;
  }
}

// Records of a chained type with the same keys follow one another through
// their links: the first says more follow, the last that it is the last,
// and the count takes every record of every chain.
TEST_F(RecordsBuilderTest, ChainedRecordsAreLinkedInOrder) {
  struct Case {
    bool integers32, bigEndian;
  };
  for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    ResultsFileSpec spec;
    spec.integers32 = c.integers32;
    spec.bigEndian = c.bigEndian;
    // Class 52: keys in words 2 and 6.
    spec.groups = {{"BNLOAD",
                    52,
                    {{1, 10, 0, 0, 1, 7}, {2, 20, 0, 0, 1, 8}, {1, 11, 0, 0, 1, 9}, {1, 12, 0, 0, 2, 1}},
                    HeaderForm::Automatic}};
    Select(spec, "CHAIN.VKB");
    std::int32_t nrec = 0, nref = 0, ierr = 0;
    std::array<std::int32_t, 3> used{};
    GNRC73("BNLOAD", nrec, used, nref, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(nrec, 4);
    EXPECT_EQ(used[0], 2);
    EXPECT_EQ(used[1], 2);
    std::array<float, 8> record{};
    std::int32_t nwg = 0;
    const std::array<std::int32_t, 2> ref{1, 1};
    GRES73("BNLOAD", nwg, ref, 2, record, 8, ierr);
    EXPECT_EQ(ierr, 7351) << ::testing::PrintToString(Lines());
    EXPECT_EQ(record[2], 10.0f);
    // The link leads to the second record of the chain, which is the last.
    std::int32_t idgr = 0, n = 0, irec = 0, st = 0;
    LKDG73("BNLOAD", idgr, n, irec, st);
    const std::int64_t link = RecordsState().D(idgr, kIPSEQ);
    ASSERT_GT(link, 0);
    std::array<float, 7> second{};
    std::int64_t at = link;
    MARS02(1, at, 7, std::span<float>(second));
    EXPECT_EQ(second[2], 11.0f);
    const std::array<std::int32_t, 2> alone{2, 1};
    GRES73("BNLOAD", nwg, alone, 2, record, 8, ierr);
    EXPECT_EQ(ierr, 7352);
    EXPECT_EQ(record[2], 20.0f);
    std::int32_t closed = 0;
    CLOS73(0, closed);
    ResetStorageEngineState();
    ResetRecordLayerState();
    E().P(kParIW) = kPrintUnit;
  }
}

// Text records read the same from a native and from a big-endian file: the
// text words of the swapped file are put back in character order.
TEST_F(RecordsBuilderTest, TextRecordsReadTheSameFromEitherByteOrder) {
  for (bool bigEndian : {false, true}) {
    ResultsFileSpec spec;
    spec.bigEndian = bigEndian;
    ResultsDataGroup g{"TDNODE", 41, {{7, 108, 111}}, HeaderForm::Automatic};
    g.texts = {{"JOINT A7", "Top of leg"}};
    spec.groups = {g};
    Select(spec, bigEndian ? "TB.VKB" : "TN.VKB");
    Take();
    Chars<12> name;
    std::array<char, 2 * 16> lines{};
    std::int32_t nname = 0, nline = 0, ierr = -1;
    const std::array<std::int32_t, 1> ref{7};
    GTXT73("TDNODE", ref, 1, name.span(), nname, 2, lines, 16, nline, ierr);
    EXPECT_EQ(ierr, 0) << bigEndian << ::testing::PrintToString(Take());
    EXPECT_EQ(nname, 1);
    EXPECT_EQ(name.trimmed(), "JOINT A7");
    EXPECT_EQ(nline, 1);
    EXPECT_EQ(std::string(lines.data(), 16), "Top of leg      ");
    std::int32_t closed = 0;
    CLOS73(0, closed);
    ResetStorageEngineState();
    ResetRecordLayerState();
    E().P(kParIW) = kPrintUnit;
  }
}

}  // namespace
}  // namespace korvel::storagetest
