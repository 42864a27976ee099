// Database file: header on disc, open and close counts, refused headers,
// the recount after an unclean end.
#include "qb_fixture.h"
#include "tests/support/qb_reset.h"

namespace korvel::qbtest {
namespace {

using DatabaseFile = QbTest;

TEST_F(DatabaseFile, NewFileHeaderAndTablePages) {
  struct Case {
    int mxdir;
    int64_t pages;
  } const cases[] = {{1, 1}, {176, 1}, {177, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mxdir);
    const std::string file = Path("new" + std::to_string(c.mxdir) + ".MOD");
    int mxdir = c.mxdir;
    int ierr = 0;
    QBDBFO(12, JNEW, file, mxdir, ierr);
    ASSERT_EQ(ierr, 0);
    const std::vector<int32_t> w = FileWords(file);
    ASSERT_EQ(static_cast<int64_t>(w.size() - 1), c.pages * 4096);
    const std::vector<int32_t> header(w.begin() + 1, w.begin() + 29);
    const std::vector<int32_t> expected{
        -13579, 941101, 28, 23, 1,  0,  4096, 0,  0,  0,  4, 4, 8,       2,
        3,      4096,   30, 16, 72, 29, 16,   72, 31, 10, 5, 1, c.mxdir, static_cast<int32_t>(c.pages)};
    EXPECT_EQ(header, expected);
    for (size_t i = 29; i < w.size(); ++i) ASSERT_EQ(w[i], 0) << "word " << i;
    PageFileClose(12, false);
  }
  EXPECT_TRUE(Lines().empty());
}

TEST_F(DatabaseFile, ReopenCountsOpensAndCloses) {
  const std::string file = Path("count.MOD");
  MakeModel(file);
  std::vector<int32_t> w = FileWords(file);
  EXPECT_EQ(w[5], 1);
  EXPECT_EQ(w[6], 1);
  for (int round = 2; round <= 3; ++round) {
    int mxdir = 0;
    int ierr = 0;
    QBDBFO(11, JOLD, file, mxdir, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(mxdir, 4);
    // The open is counted with the first write: an open alone writes nothing.
    EXPECT_EQ(FileWords(file)[5], round - 1);
    OpenDirectory(11, JOLDRW);
    QBDBFS(11, 1, ierr);
    ASSERT_EQ(ierr, 0);
    w = FileWords(file);
    EXPECT_EQ(w[5], round);
    EXPECT_EQ(w[6], round);
  }
  EXPECT_TRUE(Lines().empty()) << Lines().front();
}

TEST_F(DatabaseFile, UncleanEndIsReportedAndPagesRecounted) {
  const std::string file = Path("crash.MOD");
  MakeModel(file);
  const int32_t lastPage = FileWords(file)[28];
  // A run that opens the file and ends without closing it, after pages
  // were added at the end that the header does not count yet.
  int mxdir = 0;
  int ierr = 0;
  QBDBFO(11, JOLD, file, mxdir, ierr);
  ASSERT_EQ(ierr, 0);
  OpenDirectory(11, JOLDRW);
  QBDBFS(11, 2, ierr);  // a save: the open is counted and committed
  ASSERT_EQ(ierr, 0);
  QbResetForTests();
  AppendZeroPages(file, 2);
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    QBINIT(33, 4, 4, 8, 5, 6, 6, 0);
    QbSetMessageSink(&Capture);
    Lines().clear();
    QBDBFO(11, JOLD, file, mxdir, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(mxdir, 4);
    ASSERT_EQ(Lines().size(), 5u);
    EXPECT_EQ(Lines()[0], "%QB--------INFO:  DATABASE file");
    // Cut at the line end, and a line ends without its trailing blanks
    // (where the cut falls after a blank of the path).
    std::string cut = ("                  " + file).substr(0, 79);
    cut.erase(cut.find_last_not_of(' ') + 1);
    EXPECT_EQ(Lines()[1], cut);
    EXPECT_EQ(Lines()[2], "                  has previously NOT BEEN CLOSED properly");
    EXPECT_EQ(Lines()[4], "                  No. times opened = " + std::string(run == 1 ? "     2" : "     3") +
                              " and closed =      1");
    // The recount and the open reach the file with its first write.
    OpenDirectory(11, JOLDRW);
    QBDBFS(11, 2, ierr);
    const std::vector<int32_t> w = FileWords(file);
    EXPECT_EQ(w[28], lastPage + 2);
    EXPECT_EQ(w[5], run + 2);
    QbResetForTests();  // the counts are never reconciled: the next open reports again
  }
}

TEST_F(DatabaseFile, RefusedHeadersLeaveTheUnitClosed) {
  struct Case {
    const char* what;
    int64_t word;
    int32_t value;
    int ierr;
    const char* line;  // a line of the report that names the fault
  } const cases[] = {
      {"code word", 1, 12345, -16, "                  File is not a DATABASE file created by QB"},
      {"version", 2, 870122, -17, "                  DATABASE file version = 870122  QB version = 941101"},
      {"allocation unit", 14, 3, -18, "                  DATABASE:       4      4      8      3      3   4096"},
      {"page length", 16, 1024, -18, "                  Required:       4      4      8      2      3   4096"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = Path(std::string("bad") + std::to_string(c.word) + ".MOD");
    MakeModel(file);
    PutFileWord(file, c.word, c.value);
    Lines().clear();
    int mxdir = 0;
    int ierr = 0;
    QBDBFO(11, JOLD, file, mxdir, ierr);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_FALSE(PageFileIsOpen(11));
    ASSERT_FALSE(Lines().empty());
    EXPECT_EQ(Lines()[0], "%QB--------INFO:  Failed to OPEN DATABASE file");
    EXPECT_NE(std::find(Lines().begin(), Lines().end(), c.line), Lines().end());
  }
}

TEST_F(DatabaseFile, OldestVersionStillOpens) {
  const std::string file = Path("old.MOD");
  MakeModel(file);
  PutFileWord(file, 2, 870123);
  int mxdir = 0;
  int ierr = 0;
  QBDBFO(11, JOLD, file, mxdir, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(DatabaseFile, ImplausibleHeaderCountsAreRefused) {
  const std::string file = Path("sizes.MOD");
  MakeModel(file);
  PutFileWord(file, 27, -5);  // a negative number of directory entries
  int mxdir = 0;
  int ierr = 0;
  QBDBFO(11, JOLD, file, mxdir, ierr);
  EXPECT_EQ(ierr, -16);
  EXPECT_FALSE(PageFileIsOpen(11));
}

TEST_F(DatabaseFile, MissingFileIsReported) {
  int mxdir = 0;
  int ierr = 0;
  QBDBFO(11, JOLD, Path("absent.MOD"), mxdir, ierr);
  EXPECT_EQ(ierr, kIosExists);
  ASSERT_EQ(Lines().size(), 3u);
  EXPECT_EQ(Lines()[0], "%QB--------INFO:  Failed to OPEN DATABASE file");
  EXPECT_EQ(Lines()[2], "                      29:FILE NOT FOUND");  // the unit layer's text
}

TEST_F(DatabaseFile, NewFileKeepsThePreviousOneAsBackup) {
  const std::string file = Path("twice.MOD");
  MakeModel(file);
  MakeModel(file);
  EXPECT_TRUE(std::filesystem::exists(file + ".bak"));
  EXPECT_EQ(FileWords(file + ".bak")[1], -13579);
}

TEST_F(DatabaseFile, ScratchFileWithoutEntries) {
  int mxdir = 0;
  int ierr = 0;
  QBDBFO(13, JSCR, "", mxdir, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(PageFileIsOpen(13));
  std::array<int32_t, 28> h{};
  QBIGTW(13, 4096, 1, 1, 1, 28, h, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(h[26], 0);
  EXPECT_EQ(h[27], 1);
}

TEST_F(DatabaseFile, WordRangesAcrossPages) {
  int mxdir = 200;  // two table pages
  int ierr = 0;
  QBDBFO(12, JNEW, Path("words.MOD"), mxdir, ierr);
  ASSERT_EQ(ierr, 0);
  std::vector<int32_t> out(5000);
  for (int i = 0; i < 5000; ++i) out[i] = 7000 + i;
  // Elements 4090..4100 of a vector whose element 1 is word 1 of page 1:
  // the end of page 1 and the start of page 2, each read, changed, written.
  QBIPTW(12, 4096, 1, 1, 4090, 4100, out, ierr);
  ASSERT_EQ(ierr, 0);
  std::vector<int32_t> back(5000, 0);
  QBIGTW(12, 4096, 1, 1, 4089, 4101, back, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(back[4088], 0);  // element 4089: untouched
  for (int e = 4090; e <= 4100; ++e) EXPECT_EQ(back[e - 1], 7000 + e - 1);
  EXPECT_EQ(back[4100], 0);
  // One element inside a page.
  std::vector<int32_t> one(30, 0);
  QBIGTW(12, 4096, 1, 1, 27, 27, one, ierr);
  EXPECT_EQ(one[26], 200);
}

}  // namespace
}  // namespace korvel::qbtest

namespace korvel::qbtest {
namespace {

TEST_F(DatabaseFile, ClosingStatuses) {
  struct Case {
    int status;
    bool fileKept, unitOpen, tableKept;
    int closes;  // header word 6 afterwards
  } const cases[] = {
      {1, true, false, true, 2},
      {3, true, false, false, 2},
      {2, true, true, true, 1},
      {5, false, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    const std::string file = Path("close" + std::to_string(c.status) + ".MOD");
    MakeModel(file);
    int mxdir = 0;
    int ierr = 0;
    QBDBFO(11, JOLD, file, mxdir, ierr);
    OpenDirectory(11, JOLDRW);
    int idtab = 0;
    QBTAB(idtab, "ADD", JINIT, "added in this run");
    QBDBFS(11, c.status, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(std::filesystem::exists(file), c.fileKept);
    EXPECT_EQ(PageFileIsOpen(11), c.unitOpen);
    if (c.unitOpen) {
      int unit = 11, iddir = 1;
      QBDIRS(unit, iddir, 3, ierr);
      PageFileClose(11, false);
    }
    if (!c.fileKept) continue;
    EXPECT_EQ(FileWords(file)[6], c.closes);
    QBDBFO(11, JOLD, file, mxdir, ierr);
    OpenDirectory(11, JOLDR);
    EXPECT_EQ(qb::Tab(2, qb::kTbICODE) != 0, c.tableKept);
    int unit = 11, iddir = 1;
    QBDIRS(unit, iddir, 3, ierr);
    PageFileClose(11, false);
  }
  // A file without an open directory cannot be closed this way.
  int mxdir = 1;
  int ierr = 0;
  QBDBFO(12, JNEW, Path("bare.MOD"), mxdir, ierr);
  EXPECT_EXIT(
      {
        QbSetMessageSink(&ToStderr);
        QBDBFS(12, 1, ierr);
      },
      ::testing::ExitedWithCode(1), Rx("No DIRECTORY to be processed\non DATABASE file DBUNI =       12"));
}

}  // namespace
}  // namespace korvel::qbtest
