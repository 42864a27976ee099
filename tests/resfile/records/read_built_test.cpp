// The read road on results files made by the results-file builder, opened
// and selected through the file set the way the program reads them: records
// by reference values, counts, walks, chains, double-precision groups, text
// records (also of a big-endian file), stretches of records, tables still
// held in a control-data array, and the toolkit's readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "captured_fixture.h"
#include "read_helpers.h"
#include "resfile/records/grec.h"
#include "resfile/records/grem.h"
#include "resfile/records/gres.h"
#include "resfile/records/gtxt.h"
#include "foundation/utility/install.h"
#include "resfile/records/header.h"
#include "resfile/records/records.h"
#include "resfile/records/scratch.h"
#include "resfile/records/toolkit.h"
#include "resfile/records/toolkit_read.h"
#include "resfile/records/toolkit_walks.h"
#include "resfile/records/writer.h"
#include "resfile/builder/results_builder.h"

namespace korvel::records2test {
namespace {

class Built : public Records2Test {
 protected:
  void SetUp() override {
    Records2Test::SetUp();
    ResetRecordLayerState();
  }
  void TearDown() override {
    ResetRecordLayerState();
    Records2Test::TearDown();
  }
  // Starts the engine with three MD-files (and NCDA CD-arrays on two CD
  // units when asked for) and declares the MD-files to the record layer,
  // with units that give them allocation accounts when there are CD-arrays.
  void Boot(std::int64_t ncda = 0) {
    std::int64_t nsf = 0, nwr = 0;
    const std::vector<std::int64_t> mnws(3, 1), units(3, 0), cd{81, 82};
    OPEN00(ncda, 3, nsf, nwr, {}, mnws, cd, units, {});
    ASSERT_EQ(EngineState().IERR(), 0);
    RecordLayerState& s = RecordsState();
    s.mdFileCount = 3;
    for (std::int64_t i = 1; i <= 3; ++i) s.mdFileUnits[static_cast<std::size_t>(i)] = (ncda > 0 ? 1 : -1) * (10 + i);
  }
  // Builds SPEC as RES.VKB (or writes IMAGE when given), opens it with
  // STATUS and selects its superelement.
  void Select(const ResultsFileSpec& spec, const std::string& status = "READ", std::int64_t ncda = 0,
              const std::vector<unsigned char>* image = nullptr) {
    if (image != nullptr) {
      WriteBytes(Path("RES.VKB"), *image);
    } else {
      ASSERT_TRUE(BuildResultsFile(spec, Path("RES.VKB")));
    }
    Boot(ncda);
    Chars<20> st(status);
    OPEN73(1, "", Path("RES.VKB"), "", st.span());
    ASSERT_EQ(st.trimmed(), "RESULTS") << ::testing::PrintToString(Lines());
    std::int32_t isel = 0, ierr = 0;
    CSEL73(isel, ierr);
    ASSERT_EQ(ierr, 0) << ::testing::PrintToString(Lines());
    ASSERT_EQ(isel, spec.superelement);
    Take();
  }
  // The engine and the record layer back at a fresh run, lines still on the
  // test's print unit.
  void Restart() {
    ResetStorageEngineState();
    EngineState().P(kParIW) = kPrintUnit;
    ResetRecordLayerState();
    ResetRecordWritersState();
  }
  static std::int32_t Idgr(std::string_view type) {
    std::int32_t idgr = 0, nref = 0, irec = 0, ierr = 0;
    LKDG73(type, idgr, nref, irec, ierr);
    return idgr;
  }
};

// Element 1 has 12 words (11 after the length); element 2 is short.
ResultsDataGroup Elements() {
  std::vector<float> one = {101, 1, 25, 0, 7, 8, 9, 0, 0, 0, 0};
  return {"GELMNT1", 31, {one, {102, 2, 33, 0}}, HeaderForm::Automatic};
}

TEST_F(Built, RecordsByReferenceCutCountedAndChecked) {
  ResultsFileSpec spec;
  spec.superelement = 3;
  spec.groups = {Elements()};
  std::vector<unsigned char> image = ResultsFileImage(spec);
  // Damage element 2's reference word (word 3: 2.0 becomes 9.0), found by
  // its neighbours 102.0 and 33.0.
  const float around[3] = {102.0f, 2.0f, 33.0f};
  auto at = std::search(image.begin(), image.end(), reinterpret_cast<const unsigned char*>(around),
                        reinterpret_cast<const unsigned char*>(around) + sizeof around);
  ASSERT_NE(at, image.end());
  const float nine = 9.0f;
  std::memcpy(&*(at + 4), &nine, 4);
  Select(spec, "READ", 0, &image);

  std::vector<float> out(12, -1);
  std::int32_t nwg = 0, ierr = 0;
  const std::array<std::int32_t, 1> one = {1}, two = {2}, three = {3};
  GRES73("GELMNT1", nwg, one, 1, out, 10, ierr);
  EXPECT_EQ(ierr, 7304);
  EXPECT_EQ(nwg, 10);
  EXPECT_EQ(out[0], 12.0f);  // the whole record's length
  EXPECT_EQ(out[3], 25.0f);
  EXPECT_EQ(out[9], 0.0f);
  GRES73("GELMNT1", nwg, one, 1, out, 12, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nwg, 12);
  Take();
  GRES73("GELMNT1", nwg, two, 1, out, 10, ierr);
  EXPECT_EQ(ierr, -7356);
  const std::vector<std::string> lines = Take();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.front(), "     Record is empty or destroyed. IDGR:GELMNT1");
  EXPECT_EQ(lines.back(), " *** ERROR RETURN FROM GRES73, ERROR FLAG = -7356");
  GRES73("GELMNT1", nwg, three, 1, out, 10, ierr);
  EXPECT_EQ(ierr, 7305);
  GRES73("GELMNT1", nwg, one, 0, out, 10, ierr);
  EXPECT_EQ(ierr, -7338);
  GRES73("GELREF1", nwg, one, 1, out, 10, ierr);  // in the catalogue, not on the file
  EXPECT_EQ(ierr, 7309);

  std::int32_t nrec = 0, nref = 0;
  std::array<std::int32_t, 3> lengths{};
  GNRC73("GELMNT1", nrec, lengths, nref, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nrec, 2);
  EXPECT_EQ(nref, 1);
  EXPECT_EQ(lengths[0], 2);

  // Stretches: the element type alone, the tail, and a start past the end.
  std::int32_t nwr = 0, room = 1;
  GREM73("GELMNT1", nwr, one, 1, 4, out, room, ierr);
  EXPECT_EQ(ierr, 7304);
  EXPECT_EQ(nwr, 1);
  EXPECT_EQ(out[0], 25.0f);
  room = 100;
  GREM73("GELMNT1", nwr, one, 1, 9, out, room, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nwr, 4);
  EXPECT_EQ(out[0], 0.0f);
  GREM73("GELMNT1", nwr, one, 1, 13, out, room, ierr);
  EXPECT_EQ(ierr, 7332);
  EXPECT_EQ(nwr, 12);
}

// A table header restored from a damaged file may claim more entries than
// the whole file has words, with or without an allocated length: the record
// count refuses it as a damaged table instead of reading runs of entries
// for ever.
TEST_F(Built, RecordCountRefusesATableLargerThanTheFile) {
  ResultsFileSpec spec;
  spec.superelement = 3;
  spec.groups = {Elements()};
  Select(spec);
  const std::int32_t idgr = Idgr("GELMNT1");
  ASSERT_GT(idgr, 0);
  RecordLayerState& s = RecordsState();
  ASSERT_EQ(s.D(idgr, kIATAB), 0);
  struct Case {
    std::int64_t used, allocated;
  } const cases[] = {{std::int64_t{1} << 57, 0}, {std::int64_t{1} << 40, std::int64_t{1} << 40}, {-5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.used);
    s.D(idgr, kNWTAB) = c.used;
    s.D(idgr, kNWALL) = c.allocated;
    std::int32_t nrec = -1, nref = 0, ierr = 0;
    std::array<std::int32_t, 3> lengths{};
    GNRC73("GELMNT1", nrec, lengths, nref, ierr);
    EXPECT_EQ(ierr, -7337);
    EXPECT_EQ(nrec, 0);
    const std::vector<std::string> lines = Take();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], " *** ERROR GNRC73, FLAG= -7337");
    EXPECT_EQ(lines[1], "     Pointer table is empty or corrupted, IDGR:GELMNT1");
  }
}

TEST_F(Built, ChainedRecordsComeWholeChainByChain) {
  // Two keys, chained: reference words 2 and 6; (1, 1) holds three records.
  ResultsFileSpec spec;
  spec.groups = {{"BNDISPL",
                  52,
                  {{1, 0, 0, 0, 1, 11}, {1, 0, 0, 0, 1, 12}, {2, 0, 0, 0, 1, 21}, {1, 0, 0, 0, 1, 13}},
                  HeaderForm::Automatic}};
  for (const int variant : {0, 1, 2, 3}) {
    const bool integers32 = variant % 2 == 1;
    spec.groups[0].classCode = variant < 2 ? 52 : 252;  // then double precision
    SCOPED_TRACE(::testing::Message() << (integers32 ? "32-bit integers" : "64-bit integers") << ", class "
                                      << spec.groups[0].classCode);
    spec.integers32 = integers32;
    Select(spec);
    std::vector<float> out(8, 0);
    std::int32_t nwg = 0, ierr = 0;
    const std::array<std::int32_t, 2> first = {1, 1};
    GRES73("BNDISPL", nwg, first, 2, out, 8, ierr);
    EXPECT_EQ(ierr, 7351);
    EXPECT_EQ(out[6], 11.0f);
    // The walk goes on along the chain, then to the next entry.
    std::vector<std::pair<std::int32_t, float>> seen;
    for (int i = 0; i < 4; ++i) {
      GREC73("BNDISPL", nwg, out, 8, ierr);
      seen.emplace_back(ierr, ierr > 0 && ierr != 7303 ? out[6] : 0.0f);
    }
    EXPECT_EQ(seen,
              (std::vector<std::pair<std::int32_t, float>>{{7351, 12.0f}, {7352, 13.0f}, {7352, 21.0f}, {7303, 0.0f}}));
    const std::array<std::int32_t, 2> second = {2, 1};
    GRES73("BNDISPL", nwg, second, 2, out, 8, ierr);
    EXPECT_EQ(ierr, 7352);
    std::int32_t nrec = 0, nref = 0;
    std::array<std::int32_t, 3> lengths{};
    GNRC73("BNDISPL", nrec, lengths, nref, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(nrec, 4);
    EXPECT_EQ(lengths[0], 2);
    EXPECT_EQ(lengths[1], 1);
    Restart();
  }
}

TEST_F(Built, WalkOrdersOneAndTwo) {
  // A 2 x 3 two-key group without (1, 2), and a one-key group without 3.
  ResultsFileSpec spec;
  spec.groups = {{"BSELL", 22, {{1, 1}, {1, 3}, {2, 1}, {2, 2}, {2, 3}}, HeaderForm::Automatic},
                 {"GCOORD", 21, {{1, 0}, {2, 0}, {4, 0}}, HeaderForm::Automatic}};
  Select(spec);
  auto walk = [&](std::string_view type) {
    std::vector<std::pair<int, int>> seen;
    std::vector<float> out(4, 0);
    std::int32_t nwg = 0, ierr = 0;
    for (int guard = 0; guard < 20; ++guard) {
      GREC73(type, nwg, out, 4, ierr);
      if (ierr != 0) break;
      seen.emplace_back(static_cast<int>(out[1]), static_cast<int>(out[2]));
    }
    EXPECT_EQ(ierr, 7303);
    return seen;
  };
  std::int32_t ierr = 0;
  GTYP73("BSELL", 1, ierr);
  EXPECT_EQ(walk("BSELL"), (std::vector<std::pair<int, int>>{{1, 1}, {1, 3}, {2, 1}, {2, 2}, {2, 3}}));
  EXPECT_EQ(walk("BSELL").size(), 5u);  // after the end it starts again
  GTYP73("BSELL", 2, ierr);
  EXPECT_EQ(walk("BSELL"), (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {2, 2}, {1, 3}, {2, 3}}));
  // A read by reference positions the one-key walk: after 2 comes 4.
  std::vector<float> out(4, 0);
  std::int32_t nwg = 0;
  const std::array<std::int32_t, 1> two = {2};
  GRES73("GCOORD", nwg, two, 1, out, 4, ierr);
  ASSERT_EQ(ierr, 0);
  GREC73("GCOORD", nwg, out, 4, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(out[1], 4.0f);
  GREC73("GCOORD", nwg, out, 4, ierr);
  EXPECT_EQ(ierr, 7303);
}

TEST_F(Built, DoublePrecisionGroupsArriveRoundedToSingle) {
  // A record of 2000 words is longer than one conversion buffer.
  std::vector<float> longRecord(1999);
  for (std::size_t i = 0; i < longRecord.size(); ++i) longRecord[i] = static_cast<float>(i) * 0.25f;
  longRecord[0] = 2;
  ResultsFileSpec spec;
  spec.groups = {{"GCOORD", 221, {{1, 0.1f, -2.5f, 1e-3f}, longRecord}, HeaderForm::Automatic}};
  Select(spec);
  std::vector<float> out(2100, 0);
  std::int32_t nwg = 0, ierr = 0;
  const std::array<std::int32_t, 1> one = {1}, two = {2};
  GRES73("GCOORD", nwg, one, 1, out, 2100, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nwg, 5);
  EXPECT_EQ((std::vector<float>(out.begin(), out.begin() + 5)), (std::vector<float>{5, 1, 0.1f, -2.5f, 1e-3f}));
  GRES73("GCOORD", nwg, two, 1, out, 2100, ierr);
  EXPECT_EQ(ierr, 0);
  ASSERT_EQ(nwg, 2000);
  EXPECT_EQ(out[0], 2000.0f);
  EXPECT_EQ(out[1], 2.0f);
  EXPECT_EQ(out[1999], 1998 * 0.25f);
  EXPECT_EQ(out[1500], 1499 * 0.25f);
  std::int32_t nwr = 0, room = 600;
  GREM73("GCOORD", nwr, two, 1, 1401, out, room, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nwr, 600);
  EXPECT_EQ(out[0], 1399 * 0.25f);
  EXPECT_EQ(out[599], 1998 * 0.25f);
  GTYP73("GCOORD", 0, ierr);
  GREC73("GCOORD", nwg, out, 8, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(out[2], 0.1f);
}

// Text descriptions (name code 112 / text code 105) and a "TEXT" record of
// three lines, in both byte orders.
ResultsFileSpec TextFile(bool bigEndian) {
  std::vector<float> r1 = {1, 0, 105};
  AppendText(r1, "ABCDE", bigEndian);
  std::vector<float> r2 = {2, 112, 0};
  AppendText(r2, "NODE NAME 12", bigEndian);
  std::vector<float> r3 = {3, 112, 201};
  AppendText(r3, "JOINT", bigEndian);
  AppendText(r3, "FIRST LINE", bigEndian);
  AppendText(r3, "SECOND LINE", bigEndian);
  std::vector<float> t = {0, 0, 3, 10};
  AppendText(t, "FIRST", bigEndian);
  AppendText(t, "SECOND", bigEndian);
  AppendText(t, "THIRD", bigEndian);
  ResultsFileSpec spec;
  spec.bigEndian = bigEndian;
  spec.groups = {{"TDNODE", 41, {r1, r2, r3}, HeaderForm::Automatic},
                 {"TEXT", 40, {t}, HeaderForm::Automatic},
                 {"GNODE", 31, {{1, 1, 0}}, HeaderForm::Automatic}};
  return spec;
}

class BuiltTexts : public Built, public ::testing::WithParamInterface<bool> {};

TEST_P(BuiltTexts, NameAndTextLinesComeBackInOrder) {
  Select(TextFile(GetParam()));
  EXPECT_EQ(FileIsSwapped(1), GetParam());
  std::array<char, 12> tname{};
  std::array<char, 30> text{};
  ExpectNameAndTextDescriptions(tname, text);
  std::int32_t nname = 0, nline = 0, ierr = 0;
  const std::array<std::int32_t, 1> one = {1}, three = {3};
  GTXT73("TDNODE", three, 1, tname, nname, 3, text, 10, nline, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(std::string(tname.data(), 12), "JOINT       ");
  EXPECT_EQ(nline, 2);
  EXPECT_EQ(TextLine(text, 0), "FIRST LINE");
  EXPECT_EQ(TextLine(text, 1), "SECOND LIN");  // cut to the element
  GTXT73("TEXT", one, 0, tname, nname, 3, text, 10, nline, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nline, 3);
  EXPECT_EQ(TextLine(text, 0), "FIRST     ");
  EXPECT_EQ(TextLine(text, 1), "SECOND    ");
  EXPECT_EQ(TextLine(text, 2), "THIRD     ");
  GTXT73("GNODE", one, 1, tname, nname, 3, text, 10, nline, ierr);
  EXPECT_EQ(ierr, -7339);
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, BuiltTexts, ::testing::Values(false, true));

// A file open for reading only: the byte-swapped file (opened "OLD", it is
// opened again for reading) and a native file opened "READ". Made the output
// of the set, every write the record layer tries is refused with -7319 and
// leaves no engine flag behind, and the tables it would have widened stay as
// they were, so the file reads on.
TEST_F(Built, ReadOnlyFilesRefuseWriting) {
  struct Case {
    const char* what;
    bool bigEndian;
    const char* status;
  };
  for (const Case& c : {Case{"big-endian", true, "OLD"}, Case{"native READ", false, "READ"}}) {
    SCOPED_TRACE(c.what);
    ResultsFileSpec spec = TextFile(c.bigEndian);
    spec.groups.push_back({"BSELL", 22, {{1, 1, 5}}, HeaderForm::Automatic});
    Select(spec, c.status, 30);
    ScratchSlotsStart(static_cast<int>(EngineState().cdArrays));
    std::int32_t in = 1, out = 1, ierr = 0;
    FDEF73(in, "GRAMEK", out, "GRAMEK", 0, ierr);
    ASSERT_EQ(ierr, 0);
    auto refused = [&](const char* type, std::vector<float> rec) {
      SCOPED_TRACE(type);
      Take();
      std::int32_t lrec = static_cast<std::int32_t>(rec.size()), st = 0;
      PRES73(type, lrec, rec, lrec, st);
      EXPECT_EQ(st, -7319);
      EXPECT_EQ(EngineErrorFlag(), 0);
      const std::vector<std::string> fresh = Take();
      EXPECT_NE(std::find(fresh.begin(), fresh.end(), "     Writing is not allowed on this file."), fresh.end())
          << ::testing::PrintToString(fresh);
      ClearEngineErrorFlag();
    };
    refused("GNODE", {4, 0, 2, 0});     // beyond the table: a wider table
    refused("GCOORD", {4, 1, 0, 0});    // a data group not on the file
    refused("TDNODE", {4, 9, 0, 105});  // a text description beyond the table
    refused("BSELL", {4, 1, 2, 6});     // two keys: a wider table
    refused("BNWALO", {4, 1, 1, 0});    // two keys, a new group: its record's chunk
    // Words of a record that is there, written in place.
    Take();
    std::array<float, 1> word = {7.0f};
    std::int32_t nrec = 1;
    const std::array<std::int32_t, 1> first = {1};
    PREM73("GNODE", 4, first, 1, 4, word, nrec, ierr);
    EXPECT_EQ(ierr, -7319);
    EXPECT_EQ(EngineErrorFlag(), 0);
    ClearEngineErrorFlag();
    std::vector<float> rec(4, 0);
    std::int32_t nwg = 0;
    const std::array<std::int32_t, 1> one = {1};
    GRES73("GNODE", nwg, one, 1, rec, 4, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(rec[2], 1.0f);
    EXPECT_EQ(rec[3], 0.0f);
    const std::array<std::int32_t, 2> oneOne = {1, 1};
    GRES73("BSELL", nwg, oneOne, 2, rec, 4, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(rec[3], 5.0f);
    Restart();
  }
}

// Tables still being built live in a control-data array: the same reads
// find the same records through it.
TEST_F(Built, TablesHeldInAControlDataArray) {
  ResultsFileSpec spec;
  spec.groups = {{"GCOORD", 21, {{1, 0}, {2, 0}, {4, 0}}, HeaderForm::Automatic},
                 {"BSELL", 22, {{1, 1}, {1, 3}, {2, 2}}, HeaderForm::Automatic}};
  Select(spec, "READ", 30);
  RecordLayerState& s = RecordsState();
  // Moves group TYPE's table (entries 0 .. n) into CD-array ICDA.
  auto move = [&](std::string_view type, std::int64_t icda) {
    const std::int32_t idgr = Idgr(type);
    const std::int64_t n = std::max<std::int64_t>(1, s.D(idgr, kNWALL)) * std::max<std::int64_t>(1, s.D(idgr, kNWALL2));
    std::vector<std::int64_t> entries(static_cast<std::size_t>(n + 1));
    std::int64_t at = s.D(idgr, kIPTAB);
    ASSERT_TRUE(ReadIntegers(1, at, n + 1, entries));
    const std::int64_t first = IACD03(icda, n + 1);
    std::int64_t ip = first;
    NCDW01(icda, ip, n + 1, entries);
    ASSERT_EQ(EngineState().IERR(), 0);
    s.D(idgr, kIATAB) = icda;
    s.D(idgr, kIPTAB) = first;
  };
  move("GCOORD", 5);
  move("BSELL", 6);
  s.D(Idgr("GCOORD"), kNWALL) = -1;  // one key, still growing
  std::vector<float> out(4, 0);
  std::int32_t nwg = 0, ierr = 0;
  const std::array<std::int32_t, 1> four = {4}, three = {3};
  GRES73("GCOORD", nwg, four, 1, out, 4, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(out[1], 4.0f);
  GRES73("GCOORD", nwg, three, 1, out, 4, ierr);
  EXPECT_EQ(ierr, 7306);
  std::int32_t nrec = 0, nref = 0;
  std::array<std::int32_t, 3> lengths{};
  GNRC73("GCOORD", nrec, lengths, nref, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nrec, 3);
  GNRC73("BSELL", nrec, lengths, nref, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nrec, 3);
  const std::array<std::int32_t, 2> at = {1, 3};
  GRES73("BSELL", nwg, at, 2, out, 4, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(out[2], 3.0f);
  GREC73("BSELL", nwg, out, 4, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(out[1], 2.0f);
  std::int32_t nwr = 0, room = 4;
  GREM73("BSELL", nwr, at, 2, 3, out, room, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(out[0], 3.0f);
  // A two-key table still growing is not addressed.
  s.D(Idgr("BSELL"), kNWALL) = -1;
  GRES73("BSELL", nwg, at, 2, out, 4, ierr);
  EXPECT_EQ(ierr, 7305);
  GREC73("BSELL", nwg, out, 4, ierr);
  EXPECT_EQ(ierr, 7321);
  // An entry beyond the control-data array's words fails as a table read.
  s.D(Idgr("GCOORD"), kNWTAB) = 50000;
  const std::array<std::int32_t, 1> far = {40000};
  GRES73("GCOORD", nwg, far, 1, out, 4, ierr);
  EXPECT_EQ(ierr, -7324);
  EXPECT_EQ(EngineState().IERR(), 0);
}

// "HIERARCH" records: word 5 listed, 7 parent, 8 the count, 9.. sub-elements.
ResultsDataGroup Hierarchy(const std::vector<std::vector<float>>& nodes) {
  ResultsDataGroup g{"HIERARCH", 1, {}, HeaderForm::Automatic};
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    std::vector<float> r = {static_cast<float>(i + 1), 0, 0};
    r.insert(r.end(), nodes[i].begin(), nodes[i].end());
    g.records.push_back(r);
  }
  return g;
}

TEST_F(Built, ToolkitReadersOnABuiltModel) {
  ResultsFileSpec spec;
  // "GELREF1" values 3.. MATNO .. STREPONO, GEONO FIXNO ECCNO TRANSNO, then
  // the per-node lists of GEONO and TRANSNO; element 1 is of type 25.
  spec.groups = {
      Hierarchy({{1, 0, 0, 2, 2, 3}, {0, 0, 1, 1, 4}, {1, 0, 1, 0}, {1, 0, 2, 0}}),
      {"GELREF1", 21, {{1, 7, 0, 0, 0, 0, 0, 0, -1, 5, 0, -1, 11, 12, 13, 21, 22, 23}}, HeaderForm::Automatic},
      {"GELMNT1", 31, {{101, 1, 25, 0, 1, 2, 3}}, HeaderForm::Automatic},
      {"RDSTRESS", 1, {{4, 3, 10.4f, 20.6f, 30}}, HeaderForm::Automatic}};
  Select(spec);
  std::array<std::int32_t, 10> list{};
  std::int32_t n = 0, istat = 0;
  GESLST(1, list, 10, n, istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ((std::vector<std::int32_t>(list.begin(), list.begin() + n)), (std::vector<std::int32_t>{1, 4, 3}));
  std::array<std::int32_t, 5> path{};
  VKTHRC(4, 0, 1, path, n, istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ((std::vector<std::int32_t>(path.begin(), path.begin() + n)), (std::vector<std::int32_t>{2, 4}));

  ExpectElementReferenceOptions();
  std::array<std::int32_t, 3> v{};
  std::int32_t nval = 0;
  VKTGF1("MATNO", 2, 1, nval, v, istat);
  EXPECT_EQ(istat, -1);

  std::array<std::int32_t, 5> ivals{};
  std::int32_t ires = 0, nvals = 0;
  VKTRRS("RDSTRESS", ires, 5, ivals, nvals, istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(ires, 4);
  EXPECT_EQ(nvals, 3);
  EXPECT_EQ((std::array<std::int32_t, 3>{10, 21, 30}), (std::array<std::int32_t, 3>{ivals[0], ivals[1], ivals[2]}));
}

}  // namespace
}  // namespace korvel::records2test

namespace korvel::records2test {
namespace {

// The start as the program makes it: 30 CD-arrays (10 asked for), the
// master file on unit 10 and the CD-file on 11, one MD-file on unit 12;
// then a built file is read through the file set.
TEST_F(Built, TheProgramsStartThenARead) {
  ASSERT_TRUE(BuildResultsFile(TextFile(false), Path("RES.VKB")));
  Chars<50> a, b, c;
  std::int32_t host = 0;
  bool upper = false;
  GETINS(a, b, c, host, upper);
  const std::array<int, 2> cdUnits = {10, 11};
  const std::array<int, 1> mdUnits = {12};
  int istat = host;
  VKTTOL(6, -1, 10, cdUnits, 1, mdUnits, istat);
  ASSERT_EQ(istat, 0) << ::testing::PrintToString(Lines());
  EngineState().P(kParIW) = kPrintUnit;
  EXPECT_EQ(RecordsState().mdFileUnits[1], 12);
  Chars<20> st("READ");
  OPEN73(1, "", Path("RES.VKB"), "", st.span());
  ASSERT_EQ(st.trimmed(), "RESULTS") << ::testing::PrintToString(Lines());
  std::int32_t isel = 0, ierr = 0;
  CSEL73(isel, ierr);
  ASSERT_EQ(ierr, 0);
  std::vector<float> rec(4, 0);
  std::int32_t nwg = 0;
  const std::array<std::int32_t, 1> one = {1};
  GRES73("GNODE", nwg, one, 1, rec, 4, ierr);
  EXPECT_EQ(ierr, 0);
  CLOS73(0, ierr);
  EXPECT_EQ(ierr, 0);
}

}  // namespace
}  // namespace korvel::records2test
