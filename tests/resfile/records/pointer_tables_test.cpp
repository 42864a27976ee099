// Pointer tables of the write road: declaration, rebuild, limits, the
// writers' lookup, record chunks and the completion of growing tables.
#include <gtest/gtest.h>

#include "write_fixture.h"
#include "resfile/records/gres.h"

namespace korvel::records3test {
namespace {

using Tables = WriteRoad;

TEST_F(Tables, FileTableOfOneKeyIsCreatedKeptAndRebuiltLarger) {
  std::int32_t ierr = 0;
  const std::array<std::int32_t, 1> t500{500};
  PTAB73("GNODE", t500, 1, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(Word("GNODE", kNRTAB), 131);
  EXPECT_EQ(Word("GNODE", kNWALL), 500);
  EXPECT_GT(Word("GNODE", kIHDTAB), 0);
  const std::int64_t table = Word("GNODE", kIPTAB);
  const std::vector<std::int64_t> zeros = Ints(table, 501);
  EXPECT_EQ(std::count(zeros.begin(), zeros.end(), 0), 501);

  PTAB73("GNODE", t500, 1, ierr);
  EXPECT_EQ(ierr, 7310);
  EXPECT_EQ(Word("GNODE", kIPTAB), table);

  // Records 1..300 (GNODE: the reference value is word 3).
  for (int k = 1; k <= 300; ++k) ASSERT_EQ(Put("GNODE", {0.0f, static_cast<float>(k), 1.0f}), 0) << k;
  EXPECT_EQ(Word("GNODE", kNWTAB), 300);
  const std::vector<std::int64_t> before = Ints(table, 301);

  const std::array<std::int32_t, 1> t200{200};
  PTAB73("GNODE", t200, 1, ierr);
  EXPECT_EQ(ierr, 7333);
  EXPECT_EQ(Word("GNODE", kIPTAB), table);

  const std::array<std::int32_t, 1> t1000{1000};
  PTAB73("GNODE", t1000, 1, ierr);
  EXPECT_EQ(ierr, 7310);
  EXPECT_EQ(Word("GNODE", kNWALL), 1000);
  EXPECT_EQ(Word("GNODE", kNWTAB), 300);
  EXPECT_NE(Word("GNODE", kIPTAB), table);
  EXPECT_EQ(Ints(Word("GNODE", kIPTAB), 301), before);
}

TEST_F(Tables, LimitsOfTheTableAndOfTheGroupCount) {
  std::int32_t ierr = 0;
  const std::array<std::int32_t, 3> huge{2000, 2000, 1000};
  PTAB73("BIGTHREE", huge, 3, ierr);
  EXPECT_EQ(ierr, -7335);
  EXPECT_TRUE(PrintedPart("     Maximum reference value exceeded. IDGR: BIGTHREE"));

  std::int32_t bad = 0;
  const std::array<std::int32_t, 1> one{1};
  PTAB73("FOURKEYS", one, 4, bad);
  EXPECT_EQ(bad, -7312);

  RecordLayerState& s = RecordsState();
  for (std::int64_t i = s.NGROUP + 1; i <= 200; ++i) {
    std::int32_t st = 0;
    PTAB73("G" + std::to_string(i), one, 1, st);
    ASSERT_EQ(st, 0) << i;
  }
  EXPECT_EQ(s.NGROUP, 200);
  PTAB73("G201", one, 1, ierr);
  EXPECT_EQ(ierr, -7334);
  EXPECT_EQ(s.NGROUP, 200);
  // A record of a 201st type is refused before any placement.
  EXPECT_EQ(Put("G202", {1.0f}), -7334);
}

TEST_F(Tables, LookupPrefersTheOutputFileAndTheCatalogueClass) {
  RecordLayerState& s = RecordsState();
  // A group of an unknown type on another file.
  s.NGROUP = 1;
  s.Name(1) = "ELSEWHRE";
  s.S(1, kIFTAB) = 2;
  s.S(1, kNRTAB) = 231;
  std::int32_t idgr = 0, nref = 0, irec = 0, st = 0;
  PDGR73("ELSEWHRE", idgr, nref, irec, st);
  EXPECT_EQ(st, 7309);
  EXPECT_EQ(idgr, 0);
  EXPECT_EQ(nref, 1);
  EXPECT_EQ(irec, 3);
  PDGR73("        ", idgr, nref, irec, st);
  EXPECT_EQ(st, 7331);
  EXPECT_TRUE(PrintedPart("     Data group name is blank, IDGR:"));
  PDGR73("NOSUCH", idgr, nref, irec, st);
  EXPECT_EQ(st, 7331);
}

TEST_F(Tables, ChunksRoundRecordsAndShareSlotsInBands) {
  std::int64_t nspi = 0;
  IDHS00("NSPI", nspi, 2);
  ASSERT_EQ(nspi, 2);
  std::int32_t ierr = 0;
  std::int64_t a = 0, b = 0;
  const std::array<std::int32_t, 1> r1{1};
  CHNK73("W1PANEL", r1, 2, 1, a, 3, ierr);
  ASSERT_EQ(ierr, 0);
  CHNK73("W1PANEL", r1, 2, 1, b, 3, ierr);
  EXPECT_EQ(b - a, 4);
  // With first references up to 100 met, 51 and 52 are in one band.
  const std::array<std::int32_t, 1> r100{100}, r51{51}, r52{52}, r53{53};
  std::int64_t none = -1;
  CHNK73("W1PANEL", r100, 2, 1, none, 0, ierr);
  EXPECT_EQ(none, -1);
  std::int64_t x51 = 0, x52 = 0, x53 = 0;
  CHNK73("W1PANEL", r51, 2, 1, x51, 2, ierr);
  CHNK73("W1PANEL", r52, 2, 1, x52, 2, ierr);
  CHNK73("W1PANEL", r53, 2, 1, x53, 2, ierr);
  EXPECT_EQ(x52 - x51, 2);
  EXPECT_NE(x53 - x52, 2);
  // Another MD-file allocates directly; the release only resets.
  OpenMd(2, "other.vkb", "NEW");
  std::int64_t direct = 0;
  CHNK73("W1PANEL", r1, 2, 2, direct, 3, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_GT(direct, 0);
  std::int64_t unused = 0;
  CHNK73(" ", {}, 0, 0, unused, 0, ierr);
  EXPECT_EQ(ierr, 0);
  CHNK73(" ", {}, 0, 0, unused, 0, ierr);
  EXPECT_EQ(ierr, 0);
}

// Reads the record of `name` with reference values `ref` from the output
// file made the input.
std::vector<float> Get(const char* name, std::vector<std::int32_t> ref, std::int32_t& ierr) {
  std::vector<float> rec(64);
  std::int32_t nwg = 0;
  GRES73(name, nwg, ref, static_cast<std::int32_t>(ref.size()), rec, 64, ierr);
  rec.resize(static_cast<std::size_t>(std::max(nwg, 0)));
  return rec;
}

TEST_F(Tables, CompletionEntersSequenceListsAndChainsEqualKeys) {
  // Chained two-key type: keys are words 2 and 6.
  for (float v : {10.0f, 20.0f, 30.0f}) ASSERT_EQ(Put("BNLOAD", {2.0f, 0.0f, 0.0f, 0.0f, 3.0f, v}), 0);
  ASSERT_EQ(Put("BNLOAD", {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 5.0f}), 0);
  // Plain two-key type: the second record of equal keys is left out.
  ASSERT_EQ(Put("W1PANEL", {1.0f, 2.0f, 7.0f}), 0);
  ASSERT_EQ(Put("W1PANEL", {1.0f, 2.0f, 8.0f}), 0);
  EXPECT_EQ(Word("BNLOAD", kNWALL), -1);
  EXPECT_EQ(Word("BNLOAD", kIDSEQ), 4);

  std::int32_t ierr = 0;
  RecordsState().IPRSW = 1;
  PTCL73("W1PANEL", ierr);
  EXPECT_EQ(ierr, 7307);
  EXPECT_TRUE(PrintedPart("     Record is already established. IDGR:W1PANEL"));
  RecordsState().IPRSW = 0;
  ierr = 0;
  PTCL73("BNLOAD", ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(Word("BNLOAD", kNWALL), 2);
  EXPECT_EQ(Word("BNLOAD", kNWALL2), 3);
  EXPECT_EQ(Word("BNLOAD", kIATAB), 0);
  // A second call does nothing.
  const std::int64_t table = Word("BNLOAD", kIPTAB);
  PTCL73("BNLOAD", ierr);
  EXPECT_EQ(Word("BNLOAD", kIPTAB), table);

  // Entry (2, 3) holds the first record; each link names the next.
  const std::int64_t perInteger = MDIP02(1);
  std::int64_t record = Ints(table + (2 - 1) * 3 + 3, 1)[0];
  std::vector<float> last;
  for (float v : {10.0f, 20.0f, 30.0f}) {
    ASSERT_GT(record, 0);
    std::vector<float> w(7);
    std::int64_t ipt = record;
    MARS02(1, ipt, 7, std::span<float>(w));
    EXPECT_EQ(w[6], v);
    record = Ints((record - 1) / perInteger, 1)[0];
  }
  EXPECT_EQ(record, 0);

  std::int32_t in = 1, out = 1;
  FDEF73(in, "GRAMEK", out, "GRAMEK", 0, ierr);
  std::vector<float> words = Get("BNLOAD", {2, 3}, ierr);
  EXPECT_EQ(ierr, 7351);
  ASSERT_EQ(words.size(), 7u);
  EXPECT_EQ(words[6], 10.0f);
  words = Get("W1PANEL", {1, 2}, ierr);
  EXPECT_EQ(ierr, 0);
  ASSERT_EQ(words.size(), 4u);
  EXPECT_EQ(words[3], 7.0f);
}

}  // namespace
}  // namespace korvel::records3test
