// Record space: request rounding, next-fit splits, reuse tags, merges of
// freed neighbours and the directory's size limit.
#include <gtest/gtest.h>

#include "tests/qb/records_fixture.h"
#include "tests/support/qb_reset.h"

namespace korvel::qbtest {
namespace {

class SpaceTest : public RecordsTest {
 protected:
  // msdir is the directory's limit in words; the tests give it as a number of 4096-word pages.
  void Open(int msdir) {
    Chars<80> text("space");
    int mxtab = 4;
    int mxfld = 8;
    int ierr = 0;
    QBDIRO(0, 1, JNEWRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
    ASSERT_EQ(ierr, 0);
  }
  // A block with a minimal header, as a record would get.
  int32_t Take(int lw, int* given = nullptr) {
    int64_t loc = 0;
    int iarec = -1;
    int st = 0;
    // QBIDAL changes lw to the length it really gave, which the lines below rely on to find the
    // block's last word.
    QBIDAL(1, lw, loc, iarec, st);
    EXPECT_EQ(st, 0);
    // The address goes into the first and last words and the length into word 4, where the tests
    // later read a free block's length too.
    qb::W(loc) = iarec;
    qb::W(loc + 4) = lw;
    qb::W(loc + lw - 1) = iarec;
    if (given) *given = lw;
    return iarec;
  }
  void Free(int32_t iarec) { QBIDLB(qb::Locate(iarec), iarec); }
  int FreeBlocks() { return qb::Dir(qb::kDcNDDIR); }
};

TEST_F(SpaceTest, RequestsAreRoundedToEvenWordsAndWholePages) {
  Open(16 * 4096);
  struct Case {
    int asked, given;
    bool pageStart;
  };
  const Case cases[] = {{7, 8, false}, {8, 8, false}, {4097, 8192, true}};
  for (const Case& c : cases) {
    int given = 0;
    const int32_t a = Take(c.asked, &given);
    EXPECT_EQ(given, c.given) << c.asked;
    EXPECT_EQ(qb::TagOf(a), 1);
    if (c.pageStart) {
      EXPECT_EQ(qb::WordOf(a) % 4096, 0) << c.asked;
    }
  }
  // The 4097 request left the rest of the first page as one free block.
  EXPECT_EQ(FreeBlocks(), 1);
  // The two 8-word blocks took 16 words of page 0 before the large request moved on to page 1.
  EXPECT_EQ(qb::Dir(qb::kDcSDDIR), 4096 - 16);
}

TEST_F(SpaceTest, FreeBlockIsSplitFromItsEndOrTakenWhole) {
  struct Case {
    int request, given, freeLeft, recordWord;
  };
  // A free block of 20 words at word 0, a minimum remainder of 6.
  const Case cases[] = {{8, 8, 12, 12}, {12, 20, -1, 0}};
  // Of the 20 words, a request for 8 takes words 12 to 19 and leaves 12 free at word 0. A request
  // for 12 would leave 8 and is given all 20 instead.
  for (const Case& c : cases) {
    QbResetForTests();
    QbSetMessageSink(&Capture);
    QBINIT(33, 4, 4, 8, 5, 6, 6, 64 * 4096);
    Open(8 * 4096);
    const int32_t a = Take(20);
    Take(8);
    Free(a);
    ASSERT_EQ(FreeBlocks(), 1);
    int given = 0;
    const int32_t r = Take(c.request, &given);
    EXPECT_EQ(given, c.given);
    EXPECT_EQ(qb::WordOf(r), c.recordWord);
    EXPECT_EQ(qb::TagOf(r), 2);
    if (c.freeLeft < 0) {
      EXPECT_EQ(qb::Dir(qb::kDcIADEL), -1);
      EXPECT_EQ(FreeBlocks(), 0);
    } else {
      EXPECT_EQ(qb::W(qb::Locate(a) + 4), c.freeLeft);
      EXPECT_EQ(qb::Dir(qb::kDcSDDIR), c.freeLeft);
    }
  }
}

TEST_F(SpaceTest, ReuseTagAdvancesAndWrapsAfterSeven) {
  Open(8 * 4096);
  // Blocks in use on both sides keep x from merging when freed, so the next request for 8 words
  // gets its place again. The tag starts at 1 and goes from 7 back to 1, skipping 0.
  Take(8);
  int32_t x = Take(8);
  Take(8);
  std::vector<int> tags;
  for (int k = 0; k < 7; ++k) {
    Free(x);
    x = Take(8);
    tags.push_back(qb::TagOf(x));
  }
  EXPECT_EQ(tags, (std::vector<int>{2, 3, 4, 5, 6, 7, 1}));
}

TEST_F(SpaceTest, AdjacentFreedBlocksMergeInEitherOrderButNotAcrossPages) {
  for (bool forward : {true, false}) {
    // Both orders start from a new store, so the totals below count the blocks of one pass.
    QbResetForTests();
    QbSetMessageSink(&Capture);
    QBINIT(33, 4, 4, 8, 5, 6, 6, 64 * 4096);
    Open(8 * 4096);
    const int32_t a = Take(10);
    const int32_t b = Take(10);
    const int32_t c = Take(10);
    Take(10);
    Free(forward ? a : c);
    // b is freed second and joins one neighbour; the last one freed then completes the run of 3 *
    // 10 = 30 words, which starts where a stood.
    Free(b);
    Free(forward ? c : a);
    EXPECT_EQ(FreeBlocks(), 1) << forward;
    EXPECT_EQ(qb::Dir(qb::kDcSDDIR), 30);
    EXPECT_EQ(qb::W(qb::Locate(a) + 4), 30);
    EXPECT_EQ(qb::Dir(qb::kDcMXDEL), 30);
  }
  // The last block of page 0 and the first of page 1.
  QbResetForTests();
  QbSetMessageSink(&Capture);
  QBINIT(33, 4, 4, 8, 5, 6, 6, 64 * 4096);
  Open(8 * 4096);
  const int32_t first = Take(2040);
  int lastLength = 0;
  const int32_t last = Take(2040, &lastLength);
  // Two blocks of 2040 words would leave 16 of the page's 4096, and 2040 + 16 = 2056.
  EXPECT_EQ(lastLength, 2056);  // lengthened to the end of the page
  const int32_t next = Take(8);
  Take(8);
  ASSERT_EQ(qb::WordOf(next), 4096);
  Free(last);
  Free(next);
  EXPECT_EQ(FreeBlocks(), 2);
  // first and last join into 2040 + 2056 = 4096 words, while next stays a block of its own beyond
  // the page boundary.
  Free(first);
  EXPECT_EQ(FreeBlocks(), 2);  // first and last of page 0 merged
}

TEST_F(SpaceTest, PassingTheDirectorySizeGivesMinusNineAfterFreeingThePageRest) {
  Open(2 * 4096);
  Take(100);
  // 4097 words become two pages, which must start at word 4096 because page 0 is in use: 4096 +
  // 8192 = 12288 passes the limit of 8192.
  int lw = 4097;
  int64_t loc = 0;
  int iarec = 0;
  int st = 0;
  QBIDAL(1, lw, loc, iarec, st);
  EXPECT_EQ(st, -9);
  EXPECT_EQ(iarec, -1);
  // The size stays at the one page in use, whose other 4096 - 100 = 3996 words are now free
  // although the request failed.
  EXPECT_EQ(qb::Dir(qb::kDcSZDIR), 4096);
  EXPECT_EQ(FreeBlocks(), 1);
  ASSERT_GE(Lines().size(), 3u);
  EXPECT_EQ(Lines()[0], "%QB--------INFO:  Failed to ALLOCATE space");
  EXPECT_EQ(Lines()[1], "                  Requested RECORD size =         8192 would exceed");
  EXPECT_EQ(Lines()[2], "                  max. DIRECTORY size MSDIR =         8192 integer words");
}

}  // namespace
}  // namespace korvel::qbtest
