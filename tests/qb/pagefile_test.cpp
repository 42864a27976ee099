// Page transfers of the database files: pages read again (which come from a
// view of the file where the system offers one) give what was last written,
// across rewrites, growth of the file and injected read failures; the write
// order of a new file up to its first flushed commit point.
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <utility>

#include "platform/rawfile.h"
#include "qb_fixture.h"

namespace korvel::qbtest {
namespace {

constexpr int kUnit = 21;

// The words of page `page` in write number `version`.
void Fill(std::vector<int32_t>& words, int64_t page, int version) {
  for (int i = 0; i < kPageWords; ++i) words[i] = static_cast<int32_t>(page * 100003 + version * 7919 + i);
}

class PageFileTest : public QbTest {
 protected:
  void TearDown() override {
    platform::RawFaultsReset();
    if (PageFileIsOpen(kUnit)) PageFileClose(kUnit, true);
    QbTest::TearDown();
  }
  void Write(int64_t page, int version) {
    Fill(buf_, page, version);
    ASSERT_EQ(PageFileWrite(kUnit, page, Span()), kIosOk) << page;
  }
  // Reads the page twice (the second read from the view where there is
  // one) and checks both against write number `version`.
  void Expect(int64_t page, int version) {
    std::vector<int32_t> want(kPageWords);
    Fill(want, page, version);
    for (int round = 0; round < 2; ++round) {
      std::fill(buf_.begin(), buf_.end(), 0);
      ASSERT_EQ(PageFileRead(kUnit, page, Span()), kIosOk) << page;
      ASSERT_EQ(buf_, want) << "page " << page << " round " << round;
    }
  }
  std::span<int32_t, kPageWords> Span() { return std::span<int32_t, kPageWords>(buf_.data(), kPageWords); }

  std::vector<int32_t> buf_ = std::vector<int32_t>(kPageWords);
};

TEST_F(PageFileTest, PagesReadAgainGiveWhatWasLastWritten) {
  const std::string file = Path("pages.MOD");
  ASSERT_EQ(PageFileOpen(kUnit, file, PageFileStatus::kNew), kIosOk);
  for (int64_t p = 1; p <= 100; ++p) Write(p, 1);
  for (int64_t p = 1; p <= 100; ++p) Expect(p, 1);
  // Rewritten pages: a view read gives the new words.
  for (int64_t p : {1, 50, 100}) Write(p, 2);
  for (int64_t p : {1, 50, 100}) Expect(p, 2);
  Expect(2, 1);
  // Growth: pages past the view first, then past a quarter more.
  Write(110, 1);
  Expect(110, 1);
  for (int64_t p = 111; p <= 160; ++p) Write(p, 3);
  for (int round = 0; round < 2; ++round) {  // the gap before page 110 is zero pages
    ASSERT_EQ(PageFileRead(kUnit, 105, Span()), kIosOk);
    EXPECT_EQ(std::count(buf_.begin(), buf_.end(), 0), kPageWords);
  }
  for (int64_t p : {111, 135, 160}) Expect(p, 3);
  Expect(50, 2);
  // Reopened, the committed pages read the same.
  ASSERT_EQ(PageFileClose(kUnit, false), kIosOk);
  ASSERT_EQ(PageFileOpen(kUnit, file, PageFileStatus::kOld), kIosOk);
  const std::pair<int64_t, int> last[] = {{1, 2}, {2, 1}, {50, 2}, {100, 2}, {110, 1}, {160, 3}};
  for (const auto& [page, version] : last) Expect(page, version);
}

TEST_F(PageFileTest, InjectedReadFailureOfAPageReadAgainIsReported) {
  ASSERT_EQ(PageFileOpen(kUnit, Path("faults.MOD"), PageFileStatus::kNew), kIosOk);
  for (int64_t p = 1; p <= 80; ++p) Write(p, 1);
  Expect(40, 1);
  platform::RawFailNthRead(1, EIO);
  EXPECT_EQ(PageFileRead(kUnit, 40, Span()), kIosReadFailed);
  Expect(40, 1);
  EXPECT_EQ(PageFileRead(kUnit, 81, Span()), kIosEnd);
}

// The words of page PAGE of FILE as the disc holds them (little-endian).
std::vector<int32_t> DiscPage(const std::string& file, int64_t page) {
  std::ifstream in(file, std::ios::binary);
  in.seekg((page - 1) * 4 * kPageWords);
  std::vector<unsigned char> bytes(4 * kPageWords);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::vector<int32_t> words(kPageWords);
  for (int i = 0; i < kPageWords; ++i) {
    words[i] = static_cast<int32_t>(uint32_t{bytes[4 * i]} | (uint32_t{bytes[4 * i + 1]} << 8) |
                                    (uint32_t{bytes[4 * i + 2]} << 16) | (uint32_t{bytes[4 * i + 3]} << 24));
  }
  return words;
}

// A file made new has no journal up to its first flushed commit: the pages
// of its first (unflushed) commit point stay on the disc as they were, their
// later writes wait in memory for that commit, which flushes every other
// page before it writes them. A change in the file's first 512 bytes alone
// is written as it is, with a second flush; any other change of those pages
// is saved in the journal first, as at every later commit point.
TEST_F(PageFileTest, ANewFileWritesItsFirstPagesLastAtItsFirstFlushedCommit) {
  using E = PageFileEvent;
  struct Case {
    const char* name;
    int64_t page;  // the page of the first commit point changed (0: none)
    int word;      // the word of it changed (0-based)
    std::vector<E> commit;
  };
  const Case cases[] = {
      {"nothing changed", 0, 0, {{E::kFileFlush, kUnit, 0}, {E::kCommit, kUnit, 0}}},
      {"page 1 in its first sector",
       1,
       127,
       {{E::kFileFlush, kUnit, 0}, {E::kFilePage, kUnit, 1}, {E::kFileFlush, kUnit, 0}, {E::kCommit, kUnit, 0}}},
      {"page 1 past its first sector",
       1,
       128,
       {{E::kJournalPage, kUnit, 1},
        {E::kJournalFlush, kUnit, 0},
        {E::kFilePage, kUnit, 1},
        {E::kFileFlush, kUnit, 0},
        {E::kCommit, kUnit, 0}}},
      {"page 2",
       2,
       0,
       {{E::kJournalPage, kUnit, 2},
        {E::kJournalFlush, kUnit, 0},
        {E::kFilePage, kUnit, 2},
        {E::kFileFlush, kUnit, 0},
        {E::kCommit, kUnit, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = Path("first.MOD");
    ASSERT_EQ(PageFileOpen(kUnit, file, PageFileStatus::kNew), kIosOk);
    Write(1, 1);
    Write(2, 1);
    ASSERT_EQ(PageFileCommitUnflushed(kUnit), kIosOk);
    std::vector<E> trace;
    PageFileTrace(&trace);
    std::vector<int32_t> last(kPageWords);  // what page c.page holds last
    for (int version = 2; version <= 4; ++version) {
      if (c.page == 0) break;
      Fill(last, c.page, 1);
      last[c.word] += version;
      buf_ = last;
      ASSERT_EQ(PageFileWrite(kUnit, c.page, Span()), kIosOk);
    }
    Write(3, 1);
    if (c.page != 0) {
      std::fill(buf_.begin(), buf_.end(), 0);
      ASSERT_EQ(PageFileRead(kUnit, c.page, Span()), kIosOk);
      EXPECT_EQ(buf_, last) << "a read sees the page's last write";
    }
    std::vector<int32_t> made(kPageWords);
    for (int64_t page : {1, 2}) {
      Fill(made, page, 1);
      EXPECT_EQ(DiscPage(file, page), made) << "page " << page << " as the first commit point left it";
    }
    EXPECT_FALSE(std::filesystem::exists(file + ".jnl"));
    const std::vector<E> run = {{E::kFilePage, kUnit, 3}};
    EXPECT_EQ(trace, run);
    trace.clear();
    ASSERT_EQ(PageFileCommit(kUnit), kIosOk);
    PageFileTrace(nullptr);
    EXPECT_EQ(trace, c.commit);
    if (c.page != 0) {
      EXPECT_EQ(DiscPage(file, c.page), last);
    }
    // From here on every commit point keeps its journal order.
    trace.clear();
    PageFileTrace(&trace);
    Write(1, 5);
    ASSERT_EQ(PageFileClose(kUnit, false), kIosOk);
    PageFileTrace(nullptr);
    const std::vector<E> later = {{E::kJournalPage, kUnit, 1},
                                  {E::kJournalFlush, kUnit, 0},
                                  {E::kFilePage, kUnit, 1},
                                  {E::kFileFlush, kUnit, 0},
                                  {E::kCommit, kUnit, 0}};
    EXPECT_EQ(trace, later);
    std::filesystem::remove(file);
  }
}

// A new file given up before its first flushed commit goes back to its
// first commit point: a page given back (PageFileRestore) reads as it was
// then, and a rollback puts the kept pages back on the disc and cuts off
// the pages written after that point, as a journal would.
TEST_F(PageFileTest, ANewFileRolledBackBeforeItsFirstFlushedCommitIsAsItsFirstCommitPointLeftIt) {
  const std::string file = Path("given-up.MOD");
  for (const bool recover : {false, true}) {
    SCOPED_TRACE(recover ? "recovered" : "all rolled back");
    ASSERT_EQ(PageFileOpen(kUnit, file, PageFileStatus::kNew), kIosOk);
    Write(1, 1);
    ASSERT_EQ(PageFileCommitUnflushed(kUnit), kIosOk);
    Write(1, 2);
    const int64_t one = 1;
    ASSERT_EQ(PageFileRestore(kUnit, {&one, 1}), kIosOk);
    Expect(1, 1);
    Write(1, 3);
    Write(2, 1);
    Write(3, 1);
    // A failed commit may have written a kept page out already.
    PageFileFailFlush(2);
    EXPECT_EQ(PageFileCommit(kUnit), kIosWriteFailed);
    PageFileFailFlush(0);
    std::vector<int32_t> want(kPageWords);
    Fill(want, 1, 3);
    ASSERT_EQ(DiscPage(file, 1), want);
    if (recover) {
      EXPECT_TRUE(PageFileRecover(kUnit, file));
    } else {
      PageFileRollBackAll();
    }
    EXPECT_FALSE(PageFileIsOpen(kUnit));
    EXPECT_EQ(std::filesystem::file_size(file), 4u * kPageWords);
    Fill(want, 1, 1);
    EXPECT_EQ(DiscPage(file, 1), want);
    EXPECT_FALSE(std::filesystem::exists(file + ".jnl"));
    std::filesystem::remove(file);
  }
}

}  // namespace
}  // namespace korvel::qbtest
