// Page area: layout at initialisation, frame choice and replacement,
// write-back of changed groups, page fixing, the use clock, J-constants.
#include "qb_fixture.h"
#include "tests/support/qb_reset.h"

namespace korvel::qbtest {
namespace {

using qb::AlPag;
using qb::CdPag;
using qb::FxPag;
using qb::TmPag;
using qb::W;

constexpr int kDirPages = 12;

int Address(int page) { return 8 * 4096 * page + 1; }

// A page area of 10 frames: frame 0 holds the library's control table,
// frame 1 the control area of one directory of 12 pages on a file, frames 2
// to 9 are free for pages.
class PageArea : public QbTest {
 protected:
  int64_t AreaWords() const override { return 10 * 4096; }

  void SetUp() override {
    QbTest::SetUp();
    file_ = Path("pages.MOD");
    int mxdir = 2;
    int ierr = 0;
    QBDBFO(11, JNEW, file_, mxdir, ierr);
    ASSERT_EQ(ierr, 0);
    Chars<80> text("paged");
    int mxtab = 8, mxfld = 16, msdir = kDirPages * 4096;
    QBDIRO(11, 1, JNEWRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
    ASSERT_EQ(ierr, 0);
    ASSERT_EQ(AlPag(1), -1);
    int first = 0;
    QBIFAP(11, kDirPages, 1, first, ierr);
    ASSERT_EQ(ierr, 0);
    first_ = first;
    for (int p = 0; p < kDirPages; ++p) W(W(qb::kOFDBA) + p) = first + p;
    // The pages lie below the high-water mark, as pages of records do.
    qb::Dir(qb::kDcSZDIR) = kDirPages * 4096;
  }

  // Brings in the object at the start of directory page p, giving it the
  // header of an object of `length` words when it is still blank.
  int64_t Load(int page, int length = 4096, int nwords = 1) {
    int iarec = Address(page);
    const int64_t pos = QBIPAD(iarec, nwords, 0);
    EXPECT_GE(pos, 1);
    if (W(pos) == 0) {
      W(pos) = Address(page);
      W(pos + 4) = length;
    }
    return pos;
  }

  int64_t FrameOfPage(int page) const { return (W(W(qb::kOFCMA) + page) - 1) / 4096; }
  bool Resident(int page) const { return W(W(qb::kOFCMA) + page) >= 1; }
  // Word k (1-based) of file page p as it is on disc.
  int32_t OnDisc(int page, int k) const { return FileWords(file_)[(first_ + page - 1) * 4096 + k]; }

  std::string file_;
  int first_ = 0;
};

TEST_F(QbTest, InitialisationLayout) {
  struct Case {
    int64_t sizia;
    int64_t words, frames, controlFrames;
  } const cases[] = {{0, 262144, 64, 1}, {2048 * 4096, 2048 * 4096, 2048, 3}, {16 * 4096, 65536, 16, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sizia);
    QbResetForTests();
    QBINIT(33, 4, 4, 8, 7, 6, 6, c.sizia);
    EXPECT_EQ(W(qb::kSIZIA), c.words);
    EXPECT_EQ(W(qb::kMXPAG), c.frames);
    EXPECT_EQ(W(qb::kICHCK), 5);  // clamped
    EXPECT_EQ(W(qb::kNOPAG), c.controlFrames);
    EXPECT_EQ(W(qb::kUnitTableStart) + 99, 4 * c.frames + 31 * 33 + 153);
    for (int64_t m = 0; m < c.controlFrames; ++m) EXPECT_EQ(AlPag(m), -34);
    EXPECT_EQ(AlPag(c.controlFrames), 0);
    EXPECT_EQ(W(qb::kCCDIR), 0);
    for (int k = qb::kOFDCT; k <= qb::kOFCMA; ++k) EXPECT_EQ(W(k), qb::kUndefined);
    int v, by, re, dp, ky, pag, len;
    QBPARS(v, by, re, dp, ky, pag, len);
    EXPECT_EQ(pag, std::max<int64_t>(c.frames, 64));
    EXPECT_EQ(v, 941101);
    EXPECT_EQ(len, 4096);
  }
  EXPECT_EQ(4 * 2048 + 31 * 33 + 153, 9368);
}

TEST_F(QbTest, InitialisationErrorsAreFatal) {
  EXPECT_EXIT(
      {
        QbSetMessageSink(&ToStderr);
        QBINIT(33, 2, 4, 8, 5, 6, 6, 0);
      },
      ::testing::ExitedWithCode(1),
      Rx("Number of bytes per INTEGER do not correspond\nInitialization value =    2 "
         "and compiled value =    4"));
  EXPECT_EXIT(
      {
        QbSetMessageSink(&ToStderr);
        QBINIT(500, 4, 4, 8, 5, 6, 6, 4096);
      },
      ::testing::ExitedWithCode(1), "MCDIR =      500 is too large");
}

// An index outside the page area is a fault of the library: it stops at an
// assertion in a checked build and is reported as damaged space otherwise,
// never read or written silently.
TEST_F(QbTest, WordOutsideTheAreaIsReported) {
  QBINIT(33, 4, 4, 8, 5, 6, 6, 0);
  const int64_t size = qb::AreaSize();
  for (const int64_t index : {int64_t{0}, size + 1, int64_t{-5}}) {
    SCOPED_TRACE(index);
#ifdef NDEBUG
    EXPECT_EXIT(
        {
          QbSetMessageSink(&ToStderr);
          qb::W(index) = 7;
        },
        ::testing::ExitedWithCode(1), "Addressing error");
#else
    EXPECT_DEATH(qb::W(index) = 7, "outside the area");
#endif
  }
}

TEST_F(PageArea, PagesSurviveCloseAndReopen) {
  const int64_t pos = Load(3);
  W(pos + 10) = 4242;
  QBPAGE(JPF, Address(3));
  EXPECT_EQ(FxPag(FrameOfPage(3)), 1);
  QBPAGE(JPRDT, Address(3));
  EXPECT_EQ(FxPag(FrameOfPage(3)), 0);
  EXPECT_EQ(CdPag(FrameOfPage(3)), -1);
  int ierr = 0;
  QBDBFS(11, 1, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(OnDisc(3, 11), 4242);
  int mxdir = 0;
  QBDBFO(11, JOLD, file_, mxdir, ierr);
  ASSERT_EQ(ierr, 0);
  OpenDirectory(11, JOLDRW);
  EXPECT_FALSE(Resident(3));
  const int64_t again = Load(3);
  EXPECT_EQ(W(again + 10), 4242);
  EXPECT_EQ(CdPag(FrameOfPage(3)), 1);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(PageArea, LeastRecentlyUsedChangedPageIsWrittenBack) {
  for (int p = 0; p < 8; ++p) {
    const int64_t pos = Load(p);
    W(pos + 6) = 100 + p;
    QBPAGE(JPDT, Address(p));
  }
  QBPAGE(JPT, Address(0));  // page 1 is now the least recently used
  QBPAGE(JPF, Address(1));  // ... but fixed, so page 2 goes
  const int64_t frame2 = FrameOfPage(2);
  const int64_t pos = Load(8);
  EXPECT_EQ(FrameOfPage(8), frame2);
  EXPECT_FALSE(Resident(2));
  EXPECT_TRUE(Resident(1));
  EXPECT_EQ(OnDisc(2, 7), 102);
  EXPECT_EQ(OnDisc(3, 7), 0);  // unchanged on disc until written back
  EXPECT_EQ(W(pos), Address(8));
  // Brought in again, the page has what it held.
  QBPAGE(JPRT, Address(1));
  const int64_t back = Load(2);
  EXPECT_EQ(W(back + 6), 102);
}

// A changed page written back takes along the changed pages the frame
// search reaches next that were left alone about as long: they stay
// resident and unchanged, so taking their frames over later writes nothing.
// A page in use meanwhile is not written.
TEST_F(PageArea, ChangedPagesLeftAloneGoOutTogether) {
  for (int p = 0; p < 8; ++p) {
    const int64_t pos = Load(p);
    W(pos + 6) = 100 + p;
    QBPAGE(JPDT, Address(p));
  }
  for (int k = 0; k < 3000; ++k) QBPAGE(JPT, Address(7));  // page 7 in use, the others left alone
  Load(8);
  EXPECT_FALSE(Resident(0));
  EXPECT_EQ(OnDisc(0, 7), 100);
  for (int p = 1; p < 7; ++p) {
    EXPECT_TRUE(Resident(p)) << p;
    EXPECT_EQ(OnDisc(p, 7), 100 + p) << p;
  }
  EXPECT_EQ(OnDisc(7, 7), 0);
  const int64_t writes = PageFileWriteCount();
  Load(9);
  Load(10);
  EXPECT_EQ(PageFileWriteCount(), writes);
  EXPECT_FALSE(Resident(1));
  EXPECT_FALSE(Resident(2));
  EXPECT_TRUE(Resident(7));
  // Brought in again, a page taken along has what it held.
  EXPECT_EQ(W(Load(1) + 6), 101);
}

TEST_F(PageArea, ChangedGroupIsWrittenBackWhole) {
  // An object of three pages, its length word already on the file: asked
  // for with a one-word estimate, it is read again as a group of three.
  Load(0, 3 * 4096);
  QBPAGE(JPDT, Address(0));
  int unit = 11, iddir = 1, ierr = 0;
  QBDIRS(unit, iddir, 2, ierr);
  ASSERT_EQ(ierr, 0);
  QBIPFR(1, 1, FrameOfPage(0) * 4096 + 1);
  W(W(qb::kOFCMA) + 0) = qb::kUndefined;
  const int64_t pos = Load(0);
  ASSERT_EQ(W(qb::kNOPAG), 2 + 3);
  for (int k = 0; k < 3; ++k) W(pos + 4096 * k + 100) = 7000 + k;
  QBPAGE(JPDT, Address(0));
  for (int p = 3; p < 8; ++p) {  // the other frames fixed
    Load(p);
    QBPAGE(JPF, Address(p));
  }
  const int64_t group = FrameOfPage(0);
  EXPECT_LT(TmPag(group + 1), 0);  // the tail of a group
  Load(9);                         // one frame: the group's first frame is taken
  EXPECT_EQ(FrameOfPage(9), group);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(OnDisc(k, 101), 7000 + k) << "page " << k;
  EXPECT_EQ(AlPag(group + 1), 0);
  EXPECT_EQ(AlPag(group + 2), 0);
  EXPECT_EQ(W(qb::kNOPAG), 2 + 5 + 1);
}

TEST_F(PageArea, EstimateBeyondTheObjectIsGivenBack) {
  int iarec = Address(4);
  // The object's length word says 3000, the caller estimates 5000 words.
  W(W(qb::kOFDBA) + 4) = first_ + 4;
  int64_t pos = Load(4, 3000);
  QBPAGE(JPDT, Address(4));
  int unit = 11, iddir = 1, ierr = 0;
  QBDIRS(unit, iddir, 2, ierr);
  QBIPFR(0, 1, 0);
  W(W(qb::kOFCMA) + 4) = qb::kUndefined;
  const int before = W(qb::kNOPAG);
  pos = QBIPAD(iarec, 5000, 0);
  ASSERT_GE(pos, 1);
  EXPECT_EQ(W(pos + 4), 3000);
  EXPECT_EQ(W(qb::kNOPAG), before + 1);
  EXPECT_EQ(W(qb::kFLPAG), 2);
}

// A damaged record address in the last words of a page, whose page is not
// resident, holds no record: nothing is read for it, not even when the only
// frame left is the last of the page area (where the block length of such
// an address would lie past the area's end). The last place a block can
// start is still brought in.
TEST_F(PageArea, AddressInTheLastWordsOfAPageHoldsNoRecord) {
  for (int p = 0; p < 7; ++p) {
    Load(p);
    QBPAGE(JPF, Address(p));
  }
  const int before = W(qb::kFLPAG);
  for (const int offset : {4095, 4094, 4091}) {
    SCOPED_TRACE(offset);
    int iarec = Address(7) + 8 * offset;
    EXPECT_EQ(QBIPAD(iarec, 1, 0), qb::kUndefined);
    EXPECT_FALSE(Resident(7));
  }
  EXPECT_EQ(W(qb::kFLPAG), before);
  int iarec = Address(7) + 8 * 4090;
  const int64_t pos = QBIPAD(iarec, 1, 0);
  EXPECT_EQ(pos, 9 * 4096 + 1 + 4090);
  EXPECT_TRUE(Resident(7));
  EXPECT_TRUE(Lines().empty());
}

TEST_F(PageArea, FrameChoice) {
  // Frames 2..9: pages 0..7, clean, with chosen stamps.
  for (int p = 0; p < 8; ++p) Load(p);
  auto stamp = [&](int page, int32_t value) { TmPag(FrameOfPage(page)) = value; };
  struct Case {
    const char* what;
    std::function<void()> arrange;
    int expectedFrame;  // -1: no room
  } const cases[] = {
      {"oldest wins",
       [&] {
         W(qb::kTIMEC) = 100;
         for (int p = 0; p < 8; ++p) stamp(p, 50 + p);
         stamp(5, 10);
       },
       7},
      {"first of equal ages",
       [&] {
         W(qb::kTIMEC) = 100;
         for (int p = 0; p < 8; ++p) stamp(p, 40);
       },
       2},
      {"ages across the clock's restart",
       [&] {
         W(qb::kTIMEC) = 2;
         for (int p = 0; p < 8; ++p) stamp(p, 1);
         stamp(6, qb::kMaxInt - 1);  // used just before the clock restarted: the oldest
       },
       8},
      {"fixed frames are never taken",
       [&] {
         W(qb::kTIMEC) = 100;
         for (int p = 0; p < 8; ++p) FxPag(FrameOfPage(p)) = 1;
       },
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int p = 0; p < 8; ++p) FxPag(FrameOfPage(p)) = 0;
    W(qb::kRBPAG) = 0;
    c.arrange();
    // Look at the choice without disturbing the frames: a one-frame request
    // in a copy of the page area.
    const std::vector<int32_t> saved(qb::Words(1, qb::AreaSize()).begin(), qb::Words(1, qb::AreaSize()).end());
    int64_t loc = 0;
    int ierr = 0;
    Lines().clear();
    QBIPAL(0, 1, 1, 1, 0, loc, ierr);
    if (c.expectedFrame < 0) {
      EXPECT_EQ(ierr, -10);
      EXPECT_EQ(loc, 0);
      EXPECT_TRUE(Lines().empty());  // not reported without bit 0 of the mode
    } else {
      EXPECT_EQ(ierr, 0);
      EXPECT_EQ((loc - 1) / 4096, c.expectedFrame);
    }
    std::copy(saved.begin(), saved.end(), qb::Words(1, qb::AreaSize()).begin());
  }
}

TEST_F(PageArea, FreeRunWinsAndRunsNeverWrap) {
  for (int p = 0; p < 8; ++p) Load(p);  // frames 2..9
  // Free frames 9 and 2 (the last and the first usable): a two-frame run
  // would have to wrap, so the oldest unfixed pair is taken instead.
  QBIPFR(1, 1, FrameOfPage(7) * 4096 + 1);
  W(W(qb::kOFCMA) + 7) = qb::kUndefined;
  for (int p = 1; p < 7; ++p) QBPAGE(JPF, Address(p));
  int64_t loc = 0;
  int ierr = 0;
  W(qb::kRBPAG) = 0;
  QBIPAL(0, 2, 1, 1, 0, loc, ierr);
  EXPECT_EQ(ierr, -10);
  // A free run is taken as soon as it is complete.
  QBPAGE(JPRT, Address(6));
  QBIPFR(1, 1, FrameOfPage(6) * 4096 + 1);
  W(W(qb::kOFCMA) + 6) = qb::kUndefined;
  QBIPAL(0, 2, 1, 1, 0, loc, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ((loc - 1) / 4096, 8);
  // No room, reported: information with the size asked for, and a dump.
  QBIPAL(1, 3, 1, 1, 0, loc, ierr);
  EXPECT_EQ(ierr, -10);
  ASSERT_EQ(Lines().size(), 3u);
  EXPECT_EQ(Lines()[0], "%QB--------INFO:  Failed to ALLOCATE space");
  EXPECT_EQ(Lines()[1], "                  Insufficient contiguous FREE PAGES in QB COMMON block");
  EXPECT_EQ(Lines()[2], "                  Size of requested area =        12288 integer words");
  EXPECT_TRUE(std::filesystem::exists(Path("qbdump.dmp")));
}

TEST_F(PageArea, PageOperationsAndTheClock) {
  Load(0);
  const int64_t f = FrameOfPage(0);
  const int32_t before = TmPag(f);
  QBPAGE(JPF, Address(0));
  EXPECT_EQ(TmPag(f), before);  // fixing does not count as a use
  QBPAGE(JPT, Address(0));
  EXPECT_EQ(TmPag(f), W(qb::kTIMEC));
  EXPECT_GT(TmPag(f), before);
  W(qb::kTIMEC) = qb::kMaxInt;
  QBPAGE(JPRT, Address(0));
  EXPECT_EQ(W(qb::kTIMEC), 1);
  EXPECT_EQ(TmPag(f), 1);
  EXPECT_EQ(FxPag(f), 0);
  EXPECT_EXIT(
      {
        QbSetMessageSink(&ToStderr);
        QBPAGE(JPT, Address(5));
      },
      ::testing::ExitedWithCode(1), "Record     163841 Page  -524287 is not available");
  EXPECT_EXIT(
      {
        QbSetMessageSink(&ToStderr);
        QBPAGE(46, Address(0));
      },
      ::testing::ExitedWithCode(1), "Illegal value of xxSTAT =   46");
}

// A page area of 50 frames, all in use: a one-frame request looks at the 32
// unfixed frames from RBPAG on and takes the oldest of them, so an older
// frame further on stays; a free frame is taken first.
class WidePageArea : public QbTest {
 protected:
  int64_t AreaWords() const override { return 50 * 4096; }
};

TEST_F(WidePageArea, AFullAreaTakesTheOldestOfTheFramesAheadOfTheSearchStart) {
  const std::string file = Path("wide.MOD");
  int mxdir = 2;
  int ierr = 0;
  QBDBFO(11, JNEW, file, mxdir, ierr);
  ASSERT_EQ(ierr, 0);
  Chars<80> text("paged");
  int mxtab = 8, mxfld = 16, msdir = 60 * 4096;
  QBDIRO(11, 1, JNEWRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
  ASSERT_EQ(ierr, 0);
  int first = 0;
  QBIFAP(11, 60, 1, first, ierr);
  ASSERT_EQ(ierr, 0);
  for (int p = 0; p < 60; ++p) W(W(qb::kOFDBA) + p) = first + p;
  // Frames 2..49 take pages 0..47.
  for (int p = 0; p < 48; ++p) {
    int iarec = Address(p);
    const int64_t pos = QBIPAD(iarec, 1, 0);
    ASSERT_EQ((pos - 1) / 4096, p + 2);
    W(pos) = Address(p);
    W(pos + 4) = 4096;
  }
  ASSERT_EQ(W(qb::kNOPAG), 50);
  W(qb::kTIMEC) = 1000;
  for (int f = 2; f < 50; ++f) TmPag(f) = 500;
  TmPag(45) = 10;  // the oldest, but 34 frames past the search start
  TmPag(20) = 100;
  TmPag(12) = 200;
  W(qb::kRBPAG) = 10;
  struct Case {
    const char* what;
    std::function<void()> arrange;
    int expectedFrame;
  } const cases[] = {
      {"the oldest in the window", [] {}, 20},
      {"a fixed frame is passed over and the window reaches one further",
       [] {
         FxPag(20) = 1;
         FxPag(45) = 0;
       },
       12},
      {"the window wraps", [] { W(qb::kRBPAG) = 40; }, 45},
      {"a free frame is taken at once",
       [] {
         qb::AlPag(30) = 0;
         --W(qb::kNOPAG);
       },
       30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<int32_t> saved(qb::Words(1, qb::AreaSize()).begin(), qb::Words(1, qb::AreaSize()).end());
    c.arrange();
    int64_t loc = 0;
    QBIPAL(0, 1, 1, 1, 0, loc, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ((loc - 1) / 4096, c.expectedFrame);
    std::copy(saved.begin(), saved.end(), qb::Words(1, qb::AreaSize()).begin());
  }
  QBDBFS(11, 1, ierr);
}

TEST_F(QbTest, JConstants) {
  struct Case {
    const char* name;
    int value;
  } const cases[] = {
      {"JGET", 2},      {"JGET  ", 2},  {"JGET          ", 2}, {"jget", 0},    {"JGETX", 0},           {"JCOMON", 51},
      {"JCOMON  ", 51}, {"JCOMONX", 0}, {"JNONE", -2},         {"JNOADR", -1}, {"JMXINT", 2147483647}, {"JCARD", 128},
      {"JIVAR", 101},   {"JSCR", 58},   {" JGET", 0},          {"", 0},
  };
  for (const Case& c : cases) {
    int value = -99;
    QBJCON(c.name, value);
    EXPECT_EQ(value, c.value) << '"' << c.name << '"';
  }
  EXPECT_EQ(kJConstants.size(), 70u);
  for (int i = 41; i <= 68; ++i) EXPECT_EQ(kJConstants[i].value, 101 + (i - 41)) << kJConstants[i].name;
  for (const JConstant& j : kJConstants) EXPECT_NE(j.value, 0) << j.name;  // 0 always means not found
}

}  // namespace
}  // namespace korvel::qbtest
