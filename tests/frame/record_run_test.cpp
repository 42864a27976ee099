// The run read of every record of a type (ReadRecordRun, ReadRecordRuns)
// against GRES73 record by record, on builder-made results files: the same
// records with the same words, and the records GRES73 refuses or cuts
// passed over.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "frame/resrecord.h"
#include "resfile/builder/results_builder.h"
#include "resfile/records/gres.h"
#include "tests/frame/frame_fixture.h"
#include "tests/support/results_open.h"
#include "tests/support/test_files.h"

namespace korvel::frametest {
namespace {

class RecordRunTest : public FrameTest {
 protected:
  void Open(const ResultsFileSpec& spec) {
    file_.emplace();
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    file_->Open(spec, RunFolderText() + name + ".VKB", Path(name + ".prt"));
  }
  void TearDown() override {
    file_.reset();
    FrameTest::TearDown();
  }
  std::optional<OpenResultsFile> file_;
};

// Elements 1, 2, 4 and 6 (none at 3 and 5), element 4 longer than the
// room the run is given; nodes 1 .. 5.
ResultsFileSpec Plate() {
  ResultsFileSpec spec;
  spec.superelement = 1;
  std::vector<std::vector<float>> gnode, gcoord;
  for (int k = 1; k <= 5; ++k) {
    const float f = static_cast<float>(k);
    gnode.push_back({f, f, 6, 0});
    gcoord.push_back({f, f, 0.5f * f, -f, 0});
  }
  std::vector<std::vector<float>> gelmnt{{1, 1, 24, 0, 1, 2, 3, 4},
                                         {2, 2, 24, 0, 2, 3, 4, 5},
                                         {4, 4, 24, 0, 1, 2, 3, 4, 5, 5, 5, 5, 5, 5, 5, 5},
                                         {6, 6, 25, 0, 3, 4, 5}};
  spec.groups = {{"IDENT", 20, {{1, 1, 3}}}, {"GNODE", 31, gnode}, {"GCOORD", 21, gcoord}, {"GELMNT1", 31, gelmnt}};
  return spec;
}

// The records GRES73 delivers whole into ROOM words, by reference.
std::map<int, std::vector<float>> OneByOne(std::string_view type, int last, int room) {
  std::map<int, std::vector<float>> out;
  for (int ref = 1; ref <= last; ++ref) {
    std::vector<float> record(static_cast<std::size_t>(room));
    int nw = 0;
    if (YxReadRecord(type, ref, record, nw) != 0) continue;
    record.resize(static_cast<std::size_t>(nw));
    out[ref] = record;
  }
  return out;
}

TEST_F(RecordRunTest, VisitsTheRecordsGresDeliversWithTheirWordsAndCountsAsGnrcCounts) {
  Open(Plate());
  struct Case {
    const char* type;
    int room;
  };
  // Element 4 has 17 words: cut (and passed over) with a room of 12.
  for (const Case& c : {Case{"GELMNT1", 12}, Case{"GELMNT1", 40}, Case{"GCOORD", 40}}) {
    SCOPED_TRACE(std::string(c.type) + " room " + std::to_string(c.room));
    std::map<int, std::vector<float>> run;
    std::int32_t count = -1;
    ASSERT_TRUE(ReadRecordRun(c.type, c.room, count, [&](std::int32_t ref, std::span<const float> record) {
      EXPECT_EQ(run.count(ref), 0u);
      run[ref] = std::vector<float>(record.begin(), record.end());
    }));
    std::int32_t nrec = 0, nref = 0, ierr = 0;
    std::array<std::int32_t, 3> used{};
    GNRC73(c.type, nrec, used, nref, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(count, nrec);
    EXPECT_EQ(run, OneByOne(c.type, 10, c.room));
  }
  std::map<int, std::vector<float>> cut;
  std::int32_t count = 0;
  ASSERT_TRUE(ReadRecordRun("GELMNT1", 12, count, [&](std::int32_t ref, std::span<const float> record) {
    cut[ref] = std::vector<float>(record.begin(), record.end());
  }));
  EXPECT_EQ(count, 4);
  ASSERT_EQ(cut.size(), 3u);
  EXPECT_EQ(cut.count(4), 0u);
  EXPECT_EQ(cut[6].size(), 8u);  // the length word, then the seven words given
}

// Records of 8 to 16 words, more of them than the run reads in one piece
// of the file: records lie across the ends of the pieces, and those longer
// than the room are passed over on either side of an end; the pointer
// entries come in pieces on a file of 4-byte integers, whole on one of
// 8-byte integers.
TEST_F(RecordRunTest, RecordsAcrossTheEndsOfTheReadPiecesComeWhole) {
  ResultsFileSpec spec = Plate();
  std::vector<std::vector<float>> gelmnt;
  constexpr int kElements = 12000;  // about 145,000 words
  for (int e = 1; e <= kElements; ++e) {
    const float f = static_cast<float>(e);
    std::vector<float> record{f, f, 24, 0, 1, 2, 3, 4};
    for (int k = 0; k < e % 9; ++k) record.push_back(static_cast<float>(k));
    gelmnt.push_back(record);
  }
  spec.groups[3].records = gelmnt;
  for (const bool integers32 : {false, true}) {
    spec.integers32 = integers32;
    Open(spec);
    for (const int room : {14, 40}) {
      SCOPED_TRACE(std::string(integers32 ? "4-byte" : "8-byte") + " integers, room " + std::to_string(room));
      std::map<int, std::vector<float>> run;
      std::int32_t count = -1;
      ASSERT_TRUE(ReadRecordRun("GELMNT1", room, count, [&](std::int32_t ref, std::span<const float> record) {
        run[ref] = std::vector<float>(record.begin(), record.end());
      }));
      EXPECT_EQ(count, kElements);
      const std::map<int, std::vector<float>> each = OneByOne("GELMNT1", kElements, room);
      EXPECT_EQ(run.size(), each.size());
      EXPECT_TRUE(run == each);
      // In batches: the same records in reference order, each batch's
      // words still those of its records while it is looked at, across
      // the moves from one piece to the next.
      std::map<int, std::vector<float>> batched;
      int last = 0;
      std::size_t batches = 0;
      count = -1;
      ASSERT_TRUE(ReadRecordRuns("GELMNT1", room, count, [&](std::span<const RunRecord> records) {
        EXPECT_FALSE(records.empty());
        ++batches;
        for (const RunRecord& r : records) {
          EXPECT_GT(r.ref, last);
          last = r.ref;
          batched[r.ref] = std::vector<float>(r.words.begin(), r.words.end());
        }
      }));
      EXPECT_EQ(count, kElements);
      EXPECT_GT(batches, 1u);
      EXPECT_TRUE(batched == each);
    }
  }
}

TEST_F(RecordRunTest, ATypeWithoutRecordsIsLeftToTheOneByOneReads) {
  Open(Plate());
  std::int32_t count = -1;
  bool visited = false;
  EXPECT_FALSE(ReadRecordRun("GELREF1", 100, count, [&](std::int32_t, std::span<const float>) { visited = true; }));
  EXPECT_FALSE(visited);
  EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace korvel::frametest
