// Directories: defaults and sizes, save and close modes, selection and
// queries, fatal misuse, and a save that fails part-way.
#include "qb_fixture.h"
#include "qb/src/accessors.h"
#include "qb/src/records_internal.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "platform/rawfile.h"
#include "tests/support/qb_reset.h"

namespace korvel::qbtest {
namespace {

class Directories : public QbTest {
 protected:
  // A new run of the program: the engine started afresh.
  static void StartRun() {
    QbResetForTests();
    QBINIT(33, 4, 4, 8, 5, 6, 6, 0);
    QbSetMessageSink(&Capture);
  }
  // Whether directory IDDIR of the open file holds the table "NEW" that
  // RunAddingATableToEachDirectory adds.
  bool HoldsTheRunsTable(int iddir) {
    OpenDirectory(11, JOLDRW, iddir);
    bool found = false;
    for (int t = 1; t <= 8; ++t) {
      found = found || (qb::Tab(t, qb::kTbICODE) != 0 &&
                        qb::UnpackString(qb::Words(qb::TableIndex(t, qb::kTbNMTAB), 4), 3) == "NEW");
    }
    return found;
  }
  // Makes FILE with a second directory, then opens it for a run that adds
  // the table "NEW" to directories 1 and 2, up to its end-of-run save.
  // SLOT[d] is the slot of directory d.
  void RunAddingATableToEachDirectory(const std::string& file, int& mxdir, std::array<int, 3>& slot) {
    StartRun();
    MakeModel(file);
    int ierr = 0;
    QBDBFO(11, JOLD, file, mxdir, ierr);
    ASSERT_EQ(ierr, 0);
    OpenDirectory(11, JNEWRW, 2);
    QBDBFS(11, 1, ierr);
    ASSERT_EQ(ierr, 0);
    QBDBFO(11, JOLD, file, mxdir, ierr);
    ASSERT_EQ(ierr, 0);
    for (int iddir : {1, 2}) {
      OpenDirectory(11, JOLDRW, iddir);
      slot[iddir] = qb::CurrentSlot();
      int idtab = 0;
      QBTAB(idtab, "NEW", JINIT, "a table added in this run");
    }
  }
};

struct Created {
  int mxtab, mxfld, msdir, ierr;
};

Created Create(int unit, int iddir, int mxtab, int mxfld, int msdir) {
  Chars<80> text("A directory");
  Created c{mxtab, mxfld, msdir, 0};
  QBDIRO(unit, iddir, JNEWRW, 0, JCOMON, text.span(), c.mxtab, c.mxfld, c.msdir, c.ierr);
  return c;
}

int32_t HeaderWord(int unit, int word) {
  std::array<int32_t, 28> h{};
  int ierr = 0;
  QBIGTW(unit, 4096, 1, 1, 1, 28, h, ierr);
  return h[word - 1];
}

TEST_F(Directories, DefaultsAndTheirRoomInMemoryAndOnFile) {
  int mxdir = 3;
  int ierr = 0;
  QBDBFO(11, JNEW, Path("d.MOD"), mxdir, ierr);
  const int nopag = qb::W(qb::kNOPAG);
  const Created c = Create(11, 1, 0, 0, 0);
  ASSERT_EQ(c.ierr, 0);
  EXPECT_EQ(c.mxtab, 48);
  EXPECT_EQ(c.mxfld, 144);
  EXPECT_EQ(c.msdir, 16777216);
  EXPECT_EQ(qb::SlotWord(qb::Slot::kSZDDT, 1), 6366);
  EXPECT_EQ(qb::W(qb::kNOPAG) - nopag, 4);          // 6366 + 2 x 4096 map words
  EXPECT_EQ(qb::SlotWord(qb::Slot::kDBDIR, 1), 2);  // after the one header page
  // Two pages appended: the control data; the map of a directory without
  // data pages takes no words on the file.
  EXPECT_EQ(qb::SlotWord(qb::Slot::kLSTRC, 1), 3);
  EXPECT_EQ(HeaderWord(11, 28), 3);
  // Rounded address-space sizes.
  struct Case {
    int msdir, used;
  } const sizes[] = {{5000, 8192}, {4096, 4096}, {268435456, 268435456}};
  int iddir = 2;
  for (const Case& s : sizes) {
    SCOPED_TRACE(s.msdir);
    int unit = 0;  // in memory only, so that the big one needs no file
    const Created m = Create(unit, iddir++, 4, 4, s.msdir);
    EXPECT_EQ(m.ierr, 0);
    EXPECT_EQ(m.msdir, s.used);
  }
}

// A directory of the largest size (a map of 65,536 words in memory) keeps
// on the file its control data and the used part of its map: here 4,092
// words of control data leave room for the map of four data pages beside
// them. The save after the fifth page moves the control data to new pages
// at the end of the file; the records read back the same after the file
// is opened again.
class PageMaps : public Directories {
 protected:
  static constexpr int kValues = 3000;  // one record a page
  void SetUp() override {
    Directories::SetUp();
    int mxdir = 2, ierr = 0;
    QBDBFO(11, JNEW, Path("map.MOD"), mxdir, ierr);
    ASSERT_EQ(ierr, 0);
    Chars<80> text("The largest directory");
    int mxtab = 4, mxfld = 126, msdir = 268435456;
    QBDIRO(11, 1, JNEWRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
    ASSERT_EQ(ierr, 0);
    ASSERT_EQ(qb::SlotWord(qb::Slot::kSZDDT, 1), 4092);
    int none = JNONE;
    QBTAB(tab_, "BIG", JINIT, "");
    QBFLD(fld_, "BIG.VAL", JIARV, none, JNONE, JNONE, JNONE, "");
  }
  // A record whose values are K, K + 1, ...
  int Add(int k) {
    const std::array<int32_t, 1> sizes{kValues}, fields{fld_};
    int iarec = JNOADR, st = 0;
    QBRECV(tab_, 1, sizes, fields, iarec, st);
    EXPECT_EQ(st, 0);
    std::vector<int32_t> v(kValues);
    for (int i = 0; i < kValues; ++i) v[static_cast<size_t>(i)] = k + i;
    int n = kValues;
    QBFIA1(JPUT, tab_, iarec, fld_, v, kValues, n);
    return iarec;
  }
  bool Holds(int iarec, int k) {
    std::vector<int32_t> v(kValues, 0);
    int n = kValues;
    QBFIA1(JGET, tab_, iarec, fld_, v, kValues, n);
    for (int i = 0; i < kValues; ++i) {
      if (v[static_cast<size_t>(i)] != k + i) return false;
    }
    return n == kValues;
  }
  int32_t EntryPage() {
    Chars<80> text;
    int w1 = 0, w2 = 0, w3 = 0, ierr = 0;
    QBIDTE(1, 11, 1, text.span(), w1, w2, w3, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(w3, 268435456);
    return w1;
  }
  int64_t Pages() { return static_cast<int64_t>(std::filesystem::file_size(Path("map.MOD"))) / 16384; }
  void Save() {
    int unit = 11, iddir = 1, ierr = 0;
    QBDIRS(unit, iddir, 2, ierr);
    ASSERT_EQ(ierr, 0);
  }
  int tab_ = 0, fld_ = 0;
};

TEST_F(PageMaps, TheFileHoldsTheUsedMapAndAGrownMapMovesTheControlData) {
  std::vector<int> records;
  for (int k = 0; k < 4; ++k) records.push_back(Add(1000 * k));
  Save();
  // The header page, one page of control data and map, four data pages.
  EXPECT_EQ(EntryPage(), 2);
  EXPECT_EQ(Pages(), 6);
  for (int k = 4; k < 6; ++k) records.push_back(Add(1000 * k));
  Save();
  // 4,092 + 6 words: two pages, and room for growth (three in all) after
  // the two new data pages; the first control page is left behind.
  EXPECT_EQ(EntryPage(), 9);
  EXPECT_EQ(Pages(), 11);
  int ierr = 0;
  QBDBFS(11, 1, ierr);
  ASSERT_EQ(ierr, 0);

  int mxdir = 0;
  QBDBFO(11, JOLD, Path("map.MOD"), mxdir, ierr);
  ASSERT_EQ(ierr, 0);
  Chars<80> text;
  int mxtab = 0, mxfld = 0, msdir = 0;
  QBDIRO(11, 1, JOLDRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(msdir, 268435456);
  for (int k = 0; k < 6; ++k) EXPECT_TRUE(Holds(records[static_cast<size_t>(k)], 1000 * k)) << k;
  // One more page still fits the pages the control data moved to.
  records.push_back(Add(6000));
  Save();
  EXPECT_EQ(EntryPage(), 9);
  EXPECT_TRUE(Holds(records.back(), 6000));
  QBDBFS(11, 1, ierr);
  EXPECT_EQ(ierr, 0);
}

// A file written while the whole map was kept after the control data (all
// of it past the used part undefined) opens and reads the same.
TEST_F(PageMaps, AFileKeepingTheWholeMapOpensTheSame) {
  std::vector<int> records;
  for (int k = 0; k < 3; ++k) records.push_back(Add(7 * k));
  Save();
  int ierr = 0;
  QBDBFS(11, 1, ierr);
  ASSERT_EQ(ierr, 0);
  // The control data and map moved to the end of the file with the whole
  // map, as such a file holds them.
  const std::string file = Path("map.MOD");
  const std::vector<int32_t> words = FileWords(file);
  const int64_t first = Pages() + 1, szddt = 4092, mapWords = 65536;
  AppendZeroPages(file, static_cast<int>((szddt + mapWords - 1) / 4096 + 1));
  for (int64_t k = 0; k < szddt + mapWords; ++k) {
    const int32_t w = k < szddt + 3 ? words[static_cast<size_t>(4096 + 1 + k)] : qb::kUndefined;
    PutFileWord(file, (first - 1) * 4096 + 1 + k, w);
  }
  PutFileWord(file, 28 + 1, static_cast<int32_t>(first));  // DBDIR of directory 1
  PutFileWord(file, 28, static_cast<int32_t>(Pages()));    // the last page
  int mxdir = 0;
  QBDBFO(11, JOLD, file, mxdir, ierr);
  ASSERT_EQ(ierr, 0);
  Chars<80> text;
  int mxtab = 0, mxfld = 0, msdir = 0;
  QBDIRO(11, 1, JOLDRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
  ASSERT_EQ(ierr, 0);
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(Holds(records[static_cast<size_t>(k)], 7 * k)) << k;
  records.push_back(Add(70));
  Save();
  QBDBFS(11, 1, ierr);
  ASSERT_EQ(ierr, 0);
  QBDBFO(11, JOLD, file, mxdir, ierr);
  ASSERT_EQ(ierr, 0);
  QBDIRO(11, 1, JOLDRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
  ASSERT_EQ(ierr, 0);
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(Holds(records[static_cast<size_t>(k)], 7 * k)) << k;
  EXPECT_TRUE(Holds(records.back(), 70));
  QBDBFS(11, 1, ierr);
  EXPECT_EQ(ierr, 0);
}

TEST_F(Directories, SaveModesKeepWhatWasSaved) {
  const std::string file = Path("modes.MOD");
  MakeModel(file);
  int mxdir = 0;
  int ierr = 0;
  QBDBFO(11, JOLD, file, mxdir, ierr);
  OpenDirectory(11, JOLDRW);
  int saved = 0;
  QBTAB(saved, "SAV", JINIT, "defined before the save");
  int unit = 11;
  int iddir = 1;
  QBDIRS(unit, iddir, 2, ierr);  // save, stay open and current
  ASSERT_EQ(ierr, 0);
  int cu = 0;
  int cd = 0;
  QBCURD(cu, cd);
  EXPECT_EQ(cu, 11);
  EXPECT_EQ(cd, 1);
  int lost = 0;
  QBTAB(lost, "LOS", JINIT, "defined after the save");
  QBDIRS(unit, iddir, 3, ierr);  // close without saving
  ASSERT_EQ(ierr, 0);
  QBCURD(cu, cd);
  EXPECT_EQ(cu, 0);
  EXPECT_EQ(cd, 0);
  OpenDirectory(11, JOLDR);
  EXPECT_EQ(qb::Tab(saved, qb::kTbICODE), JAPPL);
  EXPECT_EQ(qb::Tab(lost, qb::kTbICODE), 0);
  // Mode 5 removes the directory from the file; it can then be created again.
  QBDIRS(unit, iddir, 5, ierr);
  ASSERT_EQ(ierr, 0);
  Chars<80> text;
  int w1 = -1;
  int w2 = -1;
  int w3 = -1;
  QBIDTE(1, 11, 1, text.span(), w1, w2, w3, ierr);
  EXPECT_EQ(w1, 0);
  EXPECT_EQ(w2, 0);
  EXPECT_EQ(w3, 0);
  EXPECT_EQ(text.trimmed(), "");
  EXPECT_EQ(Create(11, 1, 4, 4, 4096).ierr, 0);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(Directories, SelectionAndQueries) {
  int mxdir = 3;
  int ierr = 0;
  QBDBFO(11, JNEW, Path("q.MOD"), mxdir, ierr);
  ASSERT_EQ(Create(11, 1, 4, 5, 4096).ierr, 0);
  ASSERT_EQ(Create(11, 2, 6, 7, 8192).ierr, 0);
  int unit = 0;
  int iddir = 0;
  QBCURD(unit, iddir);
  EXPECT_EQ(iddir, 2);
  QBDIRC(0, 0, ierr);  // changes nothing
  QBCURD(unit, iddir);
  EXPECT_EQ(iddir, 2);
  QBDIRC(11, 1, ierr);
  EXPECT_EQ(ierr, 0);
  Chars<80> text;
  Chars<20> it, ct, wt, rt;
  int mxtab = 0, mxfld = 0, msdir = 0, szdir = -1, sddir = -1, nddir = -1;
  QBDIRQ(text.span(), it.span(), ct.span(), wt.span(), rt.span(), mxtab, mxfld, msdir, szdir, sddir, nddir);
  EXPECT_EQ(text.trimmed(), "A directory");
  EXPECT_EQ(mxtab, 4);
  EXPECT_EQ(mxfld, 5);
  EXPECT_EQ(msdir, 4096);
  EXPECT_EQ(szdir, 0);
  EXPECT_EQ(it.trimmed().size(), 18u);  // "DD-MON-YY HH:MM:SS"
  EXPECT_EQ(it[2], '-');
  EXPECT_EQ(it[9], ' ');
  struct Case {
    int slot, unit, iddir;
    const char* text;
  } const slots[] = {
      {0, 0, 0, ""}, {1, 11, 1, "A directory"}, {2, 11, 2, "A directory"}, {3, 0, 0, ""}, {34, 0, 0, ""}};
  for (const Case& s : slots) {
    SCOPED_TRACE(s.slot);
    Chars<30> t("junk");
    QBTABQ(s.slot, unit, iddir, t.span());
    EXPECT_EQ(unit, s.unit);
    EXPECT_EQ(iddir, s.iddir);
    EXPECT_EQ(t.trimmed(), s.text);
  }
}

TEST_F(Directories, DescriptionErrorsCloseTheDirectoryUnsaved) {
  const std::string file = Path("desc.MOD");
  MakeModel(file);
  int mxdir = 0;
  int ierr = 0;
  QBDBFO(11, JOLD, file, mxdir, ierr);
  OpenDirectory(11, JOLDRW);
  int idtab = 0;
  QBTAB(idtab, "ABC", JNONE, "the stored table has JINIT");  // -34
  Lines().clear();
  QBDIRU(11, 1, 0, 0, ierr);
  EXPECT_EQ(ierr, -60);
  ASSERT_EQ(Lines().size(), 2u);
  EXPECT_EQ(Lines()[0], "%QB--------INFO:       1 TABLE and FIELD description errors detected");
  int unit = 0;
  int iddir = 0;
  QBCURD(unit, iddir);
  EXPECT_EQ(iddir, 0);
}

TEST_F(Directories, MisuseIsFatal) {
  struct Case {
    const char* name;
    std::function<void()> call;
    const char* report;
  } const cases[] = {
      {"open twice",
       [] {
         Create(0, 1, 4, 4, 4096);
         Create(0, 1, 4, 4, 4096);
       },
       "PROGRAMMING ERROR detected in QBIDRL\nDIRECTORY DBUNI =        0 and IDDIR =        1\nDIRECTORY is "
       "already OPEN"},
      {"close not open",
       [] {
         int u = 0, d = 7, e = 0;
         QBDIRS(u, d, 3, e);
       },
       "DIRECTORY is NOT OPEN"},
      {"number beyond the table",
       [this] {
         int mxdir = 2, e = 0;
         QBDBFO(11, JNEW, Path("small.MOD"), mxdir, e);
         Create(11, 3, 4, 4, 4096);
       },
       "IDDIR =        3 is out of range 1 to        2"},
      {"address space too big", [] { Create(0, 1, 4, 4, 268435457); },
       "Illegal value of MSDIR =    268435457\nis greater than 2\\*\\*\\(8\\*JNBYIN-JNGBTS-1\\)\n"
       ".*JNBYIN =    4    JNGBTS =    3"},
      {"memory directory opened old",
       [] {
         Chars<80> t;
         int a = 0, b = 0, c = 0, e = 0;
         QBDIRO(0, 1, JOLDRW, 0, JCOMON, t.span(), a, b, c, e);
       },
       "Illegal value of xxSTAT =   56"},
      {"definition mode",
       [] {
         Chars<80> t;
         int a = 0, b = 0, c = 0, e = 0;
         QBDIRO(0, 1, JNEWRW, 0, 50, t.span(), a, b, c, e);
       },
       "Illegal value of PARAM =   50"},
      {"no current directory",
       [] {
         Chars<80> t;
         Chars<20> s;
         int a, b, c, d, e, f;
         QBDIRQ(t.span(), s.span(), s.span(), s.span(), s.span(), a, b, c, d, e, f);
       },
       "No current DIRECTORY\nUse \"CALL QBDIRO\" or \"CALL QBDIRC\" first"},
      {"file of zero entries",
       [this] {
         int mxdir = 0, e = 0;
         QBDBFO(11, JNEW, Path("zero.MOD"), mxdir, e);
       },
       "PROGRAMMING ERROR detected in QBDBFO\nMXDIR =        0 has to be positive"},
      {"unit in use",
       [this] {
         int mxdir = 1, e = 0;
         QBDBFO(11, JNEW, Path("a.MOD"), mxdir, e);
         QBDBFO(11, JNEW, Path("b.MOD"), mxdir, e);
       },
       "DBUNI =       11 is already in use"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          QbSetMessageSink(&ToStderr);
          c.call();
        },
        ::testing::ExitedWithCode(1), Rx(c.report));
  }
}

// A save that fails at any of its writes is reported and leaves the file
// opening at the state of the last complete save. The writes are failed
// once in the database's own file layer and once in the raw file calls
// under it, where the rollback journal's writes fail as well.
TEST_F(Directories, FailedSaveLeavesTheLastGoodState) {
  struct Fault {
    const char* name;
    std::function<void(int)> failNth;  // 0 switches the fault off
  };
  const Fault faults[] = {
      {"database file layer", [](int n) { PageFileFailWrite(n); }},
      {"raw file calls", [](int n) { platform::RawFailNthWrite(n, EIO); }},
  };
  const std::string file = Path("fault.MOD");
  const int64_t journalRecordBytes = 4 * (4096 + 2);
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.name);
    int failures = 0;
    int journalFailures = 0;  // failures that left the journal without its newest page
    for (int n = 1;; ++n) {
      SCOPED_TRACE(n);
      ASSERT_LT(n, 200);
      QbResetForTests();
      QBINIT(33, 4, 4, 8, 5, 6, 6, 0);
      QbSetMessageSink(&Capture);
      MakeModel(file);
      int mxdir = 0;
      int ierr = 0;
      QBDBFO(11, JOLD, file, mxdir, ierr);
      ASSERT_EQ(ierr, 0);
      OpenDirectory(11, JOLDRW);
      int idtab = 0;
      QBTAB(idtab, "NEW", JINIT, "a table added in this run");
      ASSERT_EQ(idtab, 2);
      fault.failNth(n);
      int unit = 11;
      int iddir = 1;
      QBDIRS(unit, iddir, 1, ierr);
      fault.failNth(0);
      if (ierr == 0) break;  // every write of the save has now been failed once
      ++failures;
      EXPECT_EQ(ierr, kIosWriteFailed) << "the save reports the failed write";
      std::error_code ec;
      const auto jsize = std::filesystem::file_size(file + ".jnl", ec);
      if (!ec && (static_cast<int64_t>(jsize) - 16) % journalRecordBytes != 0) ++journalFailures;
      // The run ends here without closing anything.
      QbResetForTests();
      QBINIT(33, 4, 4, 8, 5, 6, 6, 0);
      QbSetMessageSink(&Capture);
      Lines().clear();
      QBDBFO(11, JOLD, file, mxdir, ierr);
      ASSERT_EQ(ierr, 0);
      OpenDirectory(11, JOLDRW);
      EXPECT_EQ(qb::Tab(1, qb::kTbICODE), JAPPL);
      EXPECT_EQ(qb::UnpackString(qb::Words(qb::TableIndex(1, qb::kTbNMTAB), 4), 3), "ABC");
      EXPECT_EQ(qb::Tab(2, qb::kTbICODE), 0) << "the unsaved table must not appear";
      const std::vector<int32_t> w = FileWords(file);
      EXPECT_EQ(w[5], 3);  // the interrupted run's open was committed, and this one counts
      EXPECT_EQ(w[6], 1);
      EXPECT_FALSE(std::filesystem::exists(file + ".jnl"));
    }
    EXPECT_GE(failures, 3);
    EXPECT_GE(journalFailures, 1) << "no write of the rollback journal was failed";
  }
}

// The end-of-run save of a file one of whose directories fails to save
// saves none of the file's later directories either: their save would
// commit the pages the failed save had written. Each write of the save is
// failed once; the file then opens with the directories saved before the
// failed one changed and every other one as it was.
TEST_F(Directories, EndOfRunSaveStopsAtTheFirstFailedDirectoryOfAFile) {
  const std::string file = Path("two.MOD");
  int failures = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    ASSERT_LT(n, 200);
    int mxdir = 0;
    int ierr = 0;
    std::array<int, 3> slot{};
    ASSERT_NO_FATAL_FAILURE(RunAddingATableToEachDirectory(file, mxdir, slot));
    PageFileFailWrite(n);
    QBDBFS(0, 0, ierr);
    PageFileFailWrite(0);
    if (ierr == 0) break;
    ++failures;
    const int first = slot[1] < slot[2] ? 1 : 2;  // saved first
    StartRun();
    QBDBFO(11, JOLD, file, mxdir, ierr);
    ASSERT_EQ(ierr, 0);
    const bool firstChanged = HoldsTheRunsTable(first);
    const bool secondChanged = HoldsTheRunsTable(3 - first);
    // (A failure after both saves, at the closing count, leaves both saved.)
    EXPECT_TRUE(!secondChanged || firstChanged) << "a directory saved after a failed save of its file";
  }
  EXPECT_GE(failures, 2);
}

// The end-of-run save of a file is one commit over all its directories: a
// run that stops at any write of the save (the write fails and nothing is
// closed) opens with every directory as it was before the run; a save that
// completes opens with every directory changed. A superelement directory
// can never be saved without the common directory that names it, nor the
// other way round.
TEST_F(Directories, EndOfRunSaveOfAllDirectoriesIsOneCommit) {
  const std::string file = Path("atomic.MOD");
  int stopped = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    ASSERT_LT(n, 200);
    int mxdir = 0;
    int ierr = 0;
    std::array<int, 3> slot{};
    ASSERT_NO_FATAL_FAILURE(RunAddingATableToEachDirectory(file, mxdir, slot));
    PageFileFailWrite(n);
    QBDBFS(0, 0, ierr);
    PageFileFailWrite(0);
    const bool completed = ierr == 0;
    // The run ends here: nothing more is written or closed.
    PageFileAbandonAll();
    StartRun();
    QBDBFO(11, JOLD, file, mxdir, ierr);
    ASSERT_EQ(ierr, 0);
    const bool one = HoldsTheRunsTable(1);
    const bool two = HoldsTheRunsTable(2);
    EXPECT_EQ(one, two) << "one directory saved without the other";
    EXPECT_EQ(one, completed);
    int dbuni = 0;
    QBDBFS(dbuni, 0, ierr);
    if (completed) break;
    ++stopped;
  }
  EXPECT_GE(stopped, 4);
}

// What a power cut leaves of a traced run: the file pages written since the
// file's last flush are lost (zeros in their place; with CUT the file also
// ends where it ended at that flush), but for page 1 when the system wrote
// its last write out early (KEEPFIRST), and so are the journal records
// written since the journal's last flush. PAGES is the file's length at the
// start of the trace, when everything was flushed.
void PowerCut(const std::string& file, const std::vector<PageFileEvent>& trace, int64_t pages, bool cut,
              bool keepFirst) {
  std::set<int64_t> lost;
  int64_t flushedPages = pages;
  int64_t highest = pages;
  int64_t records = 0;         // journal records since the commit point
  int64_t flushedRecords = 0;  // of those, the ones flushed
  for (const PageFileEvent& e : trace) {
    switch (e.kind) {
      case PageFileEvent::kJournalPage: ++records; break;
      case PageFileEvent::kJournalFlush: flushedRecords = records; break;
      case PageFileEvent::kFilePage:
        if (e.page != 1 || !keepFirst) lost.insert(e.page);
        highest = std::max(highest, e.page);
        break;
      case PageFileEvent::kFileFlush:
        lost.clear();
        flushedPages = highest;
        break;
      case PageFileEvent::kCommit:
        records = 0;
        flushedRecords = 0;
        break;
    }
  }
  const int64_t pageBytes = 4 * 4096;
  std::error_code ec;
  const auto size = static_cast<int64_t>(std::filesystem::file_size(file, ec));
  if (!ec) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    const std::vector<char> zeros(static_cast<size_t>(pageBytes), 0);
    for (const int64_t page : lost) {
      if (page * pageBytes > size) continue;
      f.seekp((page - 1) * pageBytes);
      f.write(zeros.data(), pageBytes);
    }
    f.close();
    if (cut && size > flushedPages * pageBytes) std::filesystem::resize_file(file, flushedPages * pageBytes);
  }
  const std::string journal = file + ".jnl";
  if (std::filesystem::exists(journal)) {
    const int64_t kept = flushedRecords == 0 ? 0 : 16 + flushedRecords * 4 * (4096 + 2);
    if (static_cast<int64_t>(std::filesystem::file_size(journal)) > kept) std::filesystem::resize_file(journal, kept);
  }
}

// How a run ends at its failed write or flush: the program stops (the
// system keeps every write made), or the power goes (PowerCut: lost pages
// as zeros, with the header page's last write kept, or with the file also
// cut where it ended at its last flush).
enum class Fate { kStopped, kLostAsZeros, kFirstPageKept, kCut };

// A run cut off at any write or flush keeps only what was flushed, and the
// file still opens at its last commit point. An old model, cut in the
// end-of-run save, opens with all of the save or as it was before the run.
// A new model is cut anywhere from its creation on: it opens with all of
// the run's save, or as the database without directories that its creation
// made, or not at all (no file, an empty one or one refused as no database
// file). The header of a new file is not flushed when it is made, its later
// writes wait for the end-of-run save, and the commit points of a run are
// held: the closing flushes alone carry a new model's run, the journal and
// the closing flush an old one's.
TEST_F(Directories, APowerCutAtAnyWriteLeavesTheLastCommitPoint) {
  const std::pair<Fate, const char*> fates[] = {
      {Fate::kStopped, "the run stopped"},
      {Fate::kLostAsZeros, "a power cut: lost pages as zeros"},
      {Fate::kFirstPageKept, "a power cut: lost pages as zeros, but the header page written out early"},
      {Fate::kCut, "a power cut: the file cut where it ended at its last flush"},
  };
  for (const bool newModel : {true, false}) {
    SCOPED_TRACE(newModel ? "new model" : "old model");
    int refused = 0;
    int empty = 0;
    int before = 0;
    for (const bool atFlush : {false, true}) {
      SCOPED_TRACE(atFlush ? "cut at a flush" : "cut at a write");
      const auto failNth = [atFlush](int64_t n) { atFlush ? PageFileFailFlush(n) : PageFileFailWrite(n); };
      for (const auto& [fate, fateName] : fates) {
        SCOPED_TRACE(fateName);
        const std::string file = Path("power.MOD");
        for (int n = newModel ? 1 : 0;; ++n) {
          SCOPED_TRACE(n);
          ASSERT_LT(n, 200);
          StartRun();
          std::filesystem::remove(file);
          std::filesystem::remove(file + ".bak");
          int mxdir = 4;
          int ierr = 0;
          if (!newModel) MakeModel(file);
          const int64_t pages = newModel ? 0 : static_cast<int64_t>(std::filesystem::file_size(file)) / (4 * 4096);
          std::vector<PageFileEvent> trace;
          PageFileTrace(&trace);
          int64_t stop = PageFileWriteCount() + n;
          if (newModel) failNth(n);
          QBDBFO(11, newModel ? JNEW : JOLD, file, mxdir, ierr);
          if (!newModel) {
            ASSERT_EQ(ierr, 0);
          }
          bool completed = false;
          // (An old model's cut 0 comes just after the open, before the
          // run's first directory; the others in the end-of-run save.)
          if (ierr == 0 && (newModel || n > 0)) {
            QbHoldCommits(11, true);
            Chars<80> text("Directory 1 for Common Data");
            int mxtab = 8, mxfld = 16, msdir = 8 * 4096;
            QBDIRO(11, 1, newModel ? JNEWRW : JOLDRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
            if (!newModel) {
              ASSERT_EQ(ierr, 0);
            }
            if (ierr == 0) {
              int idtab = 0;
              QBTAB(idtab, newModel ? "ABC" : "NEW", JINIT, "a table of this run");
              if (!newModel) {
                stop = PageFileWriteCount() + n;
                failNth(n);
              }
              QBDBFS(0, 0, ierr);
              completed = ierr == 0;
            }
          }
          failNth(0);
          if (!completed && n > 0 && !atFlush) {
            EXPECT_EQ(PageFileWriteCount(), stop) << "the run went on writing after the failed write";
          }
          PageFileTrace(nullptr);
          if (newModel && completed) {
            for (const PageFileEvent& e : trace) {
              ASSERT_NE(e.kind, PageFileEvent::kJournalPage) << "a new model's run needs no journal";
            }
          }
          // The run ends here, and with it perhaps the power.
          PageFileAbandonAll();
          if (fate != Fate::kStopped) PowerCut(file, trace, pages, fate == Fate::kCut, fate == Fate::kFirstPageKept);
          StartRun();
          if (newModel && !std::filesystem::exists(file)) {
            ++refused;
            continue;
          }
          QBDBFO(11, JOLD, file, mxdir, ierr);
          if (newModel && ierr != 0) {
            ++refused;
            EXPECT_FALSE(PageFileIsOpen(11));
            if (std::filesystem::file_size(file) > 0) {
              EXPECT_NE(std::find(Lines().begin(), Lines().end(),
                                  "                  File is not a DATABASE file created by QB"),
                        Lines().end());
            }
            continue;
          }
          ASSERT_EQ(ierr, 0);
          const std::vector<int32_t> w = FileWords(file);
          // A new model's save that reached the disc before the power went
          // (its last flush failed) opens whole, as a completed one.
          const bool saved = newModel && w[29] != 0;
          if (completed || saved) {
            OpenDirectory(11, JOLDRW);
            EXPECT_EQ(qb::UnpackString(qb::Words(qb::TableIndex(newModel ? 1 : 2, qb::kTbNMTAB), 4), 3),
                      newModel ? "ABC" : "NEW");
            QBDBFS(0, 0, ierr);
            if (completed) break;
            continue;
          }
          if (newModel) {
            ++empty;
            EXPECT_EQ(w[28], 1) << "the header names no page but its own";
            for (int i = 29; i < 29 + 23 * mxdir; ++i) {
              ASSERT_EQ(w[i], 0) << "a directory in the header, word " << i;
            }
          } else {
            ++before;
            OpenDirectory(11, JOLDRW);
            EXPECT_EQ(qb::UnpackString(qb::Words(qb::TableIndex(1, qb::kTbNMTAB), 4), 3), "ABC");
            EXPECT_EQ(qb::Tab(2, qb::kTbICODE), 0) << "the table of the cut run must not appear";
          }
          QBDBFS(0, 0, ierr);
        }
      }
    }
    if (newModel) {
      EXPECT_GE(refused, 3) << "no cut before the header was written";
      EXPECT_GE(empty, 3) << "no cut after the header was written";
    } else {
      EXPECT_GE(before, 12);
    }
  }
}

TEST_F(Directories, DamagedEntryIsRefused) {
  const std::string file = Path("damaged.MOD");
  MakeModel(file);
  PutFileWord(file, 29 + 1, 999999);  // SZDDT of directory 1
  int mxdir = 0;
  int ierr = 0;
  QBDBFO(11, JOLD, file, mxdir, ierr);
  ASSERT_EQ(ierr, 0);
  Lines().clear();
  const int nopag = qb::W(qb::kNOPAG);
  Chars<80> text;
  int mxtab = 0, mxfld = 0, msdir = 0;
  QBDIRO(11, 1, JOLDRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
  EXPECT_EQ(ierr, kIosBadData);
  EXPECT_EQ(qb::W(qb::kNOPAG), nopag);  // no frames left behind
  ASSERT_EQ(Lines().size(), 3u);
  EXPECT_EQ(Lines()[2], "                  File contents are inconsistent");
  int unit = 0;
  int iddir = 0;
  QBCURD(unit, iddir);
  EXPECT_EQ(iddir, 0);
}

// A file cut at a page boundary reads as whole pages: its length is
// compared with the last page its header names, and a short file is
// refused at the open and left as it was; extra pages (a longer file) are
// no damage.
TEST_F(Directories, AFileCutAtAPageBoundaryIsRefusedAtTheOpen) {
  const std::string file = Path("cut.MOD");
  MakeModel(file);
  const auto whole = static_cast<int64_t>(std::filesystem::file_size(file));
  ASSERT_GE(whole, 2 * 16384);
  ASSERT_EQ(whole % 16384, 0);
  struct Case {
    int64_t bytes;
    int ierr;
  };
  for (const Case c :
       {Case{whole - 16384, kIosFileShort}, Case{16384, kIosFileShort}, Case{whole, 0}, Case{whole + 2 * 16384, 0}}) {
    SCOPED_TRACE(c.bytes);
    const std::string copy = Path("copy.MOD");
    // Removed first: the Windows build's copy_file does not replace an
    // existing file.
    std::error_code ec;
    std::filesystem::remove(copy, ec);
    std::filesystem::copy_file(file, copy);
    std::filesystem::resize_file(copy, static_cast<std::uintmax_t>(c.bytes));
    int mxdir = 0, ierr = 0;
    QBDBFO(11, JOLD, copy, mxdir, ierr);
    EXPECT_EQ(ierr, c.ierr);
    if (ierr == 0) {
      OpenDirectory(11, JOLDRW);
      QBDBFS(11, 1, ierr);
      EXPECT_EQ(ierr, 0);
    } else {
      EXPECT_EQ(static_cast<int64_t>(std::filesystem::file_size(copy)), c.bytes);
      EXPECT_FALSE(UnitConnectedToFile(11));
    }
  }
}

// A key index whose stored level count is damaged is refused when the
// directory opens, before a lookup loops over the counted levels; the true
// count still opens and finds its key.
using DamagedCounts = QbTest;

TEST_F(DamagedCounts, IndexLevelAndRecordCountsAreCheckedOnOpen) {
  const std::string file = Path("keys.MOD");
  int mxdir = 4;
  int ierr = 0;
  QBDBFO(11, JNEW, file, mxdir, ierr);
  ASSERT_EQ(ierr, 0);
  OpenDirectory(11, JNEWRW);
  int tab = 0, num = 0, numKeys = 0;
  QBTAB(tab, "KEY", JINIT, "");
  QBFLD(num, "KEY.NUM", JIKEY, numKeys, 3, JNONE, JNONE, "");
  for (int v = 1; v <= 30; ++v) {
    int r = JNOADR;
    QBRECN(tab, r, ierr);
    ASSERT_EQ(ierr, 0);
    ASSERT_TRUE(qb::WriteFieldWords(tab, r, num, std::array<int32_t, 1>{v}));
  }
  const int32_t levels = qb::Rca(numKeys, qb::kStNLEVL);
  ASSERT_GE(levels, 3);
  const int64_t c = qb::W(qb::kOFDCT);
  const int64_t dbdir = qb::SlotWord(qb::Slot::kDBDIR, qb::CurrentSlot());
  // Words of the control area on file, 1-based from the directory's page.
  const auto onFile = [&](int64_t index) { return (dbdir - 1) * 4096 + 1 + (index - c); };
  const int64_t levelWord = onFile(qb::StateIndex(numKeys, qb::kStNLEVL));
  const int64_t recordWord = onFile(qb::StateIndex(tab, qb::kStNOREC));
  QBDBFS(11, 1, ierr);
  ASSERT_EQ(ierr, 0);
  ASSERT_EQ(FileWords(file)[static_cast<size_t>(levelWord)], levels);
  ASSERT_EQ(FileWords(file)[static_cast<size_t>(recordWord)], 30);

  struct Case {
    int64_t word;
    int32_t value;
    int ierr;
  };
  const Case cases[] = {
      {levelWord, 1212366417, kIosBadData},  // found by fuzzing: a lookup looped ~10^9 times
      {levelWord, 64, kIosBadData},          // deeper than any table of 32-bit counts
      {levelWord, -3, kIosBadData},
      {recordWord, -1, kIosBadData},
      {recordWord, 2000000000, kIosBadData},  // more records than the directory has words
      {levelWord, levels, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.word << " = " << k.value);
    PutFileWord(file, k.word, k.value);
    QBDBFO(11, JOLD, file, mxdir, ierr);
    ASSERT_EQ(ierr, 0);
    Lines().clear();
    Chars<80> text;
    int mxtab = 0, mxfld = 0, msdir = 0;
    QBDIRO(11, 1, JOLDRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
    EXPECT_EQ(ierr, k.ierr);
    if (k.ierr != 0) {
      ASSERT_EQ(Lines().size(), 3u);
      EXPECT_EQ(Lines()[2], "                  File contents are inconsistent");
    } else {
      int ipos = 0, iarec = JNOADR;
      QBKIN1(tab, num, 17, ipos, iarec);
      EXPECT_EQ(ipos, 17);
      EXPECT_NE(iarec, JNOADR);
    }
    QBDBFS(0, 0, ierr);  // saves what is open and closes the file
    PutFileWord(file, levelWord, levels);
    PutFileWord(file, recordWord, 30);
  }
}

}  // namespace
}  // namespace korvel::qbtest
