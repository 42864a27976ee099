// Page transfers of the database files: pages read again (which come from a
// view of the file where the system offers one) give what was last written,
// across rewrites, growth of the file and injected read failures.
#include <algorithm>
#include <cerrno>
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

}  // namespace
}  // namespace korvel::qbtest
