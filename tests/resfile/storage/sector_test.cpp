// Sector transfers of direct-access units: rounding, end of data, the
// physical length, the counter and the reports of failed transfers.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "tests/resfile/storage/storage_fixture.h"

namespace korvel::storagetest {
namespace {

class SectorTest : public StorageTest {
 protected:
  void Open(const std::string& name, std::int64_t status) {
    std::int64_t maxLength = 0;
    ASSERT_EQ(ICAT00(1, 1024, maxLength, 9, name, status, 2), 0);
    Take();
  }
};

TEST_F(SectorTest, ShortWriteIsRoundedUpWithZeros) {
  Open("sector.bin", 1);
  // Exactly 1500 words: a read past them would be caught by the sanitizer.
  std::vector<std::int64_t> words(1500);
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = static_cast<std::int64_t>(i) + 1;
  EXPECT_EQ(IOUT00(1, 1500, words, 0, 0), 2048);
  EXPECT_EQ(E().E(1, kE1), 2048);
  EXPECT_EQ(fs::file_size(Path("sector.bin")), 2048u * 8);
  std::vector<std::int64_t> back(2048, -1);
  EXPECT_EQ(IINP00(1, 2048, back, 0, 0), 2048);
  EXPECT_EQ(std::vector<std::int64_t>(back.begin(), back.begin() + 1500), words);
  EXPECT_EQ(std::vector<std::int64_t>(back.begin() + 1500, back.end()), std::vector<std::int64_t>(548, 0));
  EXPECT_TRUE(Take().empty());
}

TEST_F(SectorTest, ReadsStopAtTheEndOfData) {
  std::vector<unsigned char> bytes(1500 * 8, 1);
  WriteBytes(Path("short.bin"), bytes);
  Open("short.bin", 2);
  EXPECT_EQ(E().E(1, kE1), 1500);
  std::vector<std::int64_t> buffer(1024, 0);
  EXPECT_EQ(IINP00(1, 1024, buffer, 1024, 0), 476);
  EXPECT_EQ(IINP00(1, 1024, buffer, 2048, 0), -3);
  EXPECT_TRUE(Take().empty());  // end of data is not reported
}

TEST_F(SectorTest, ArgumentErrors) {
  Open("args.bin", 1);
  std::vector<std::int64_t> buffer(1024, 0);
  EXPECT_EQ(IINP00(1, 1024, buffer, 100, 0), -1);
  EXPECT_EQ(Take(), (std::vector<std::string>{" ** ERROR ** : Error detected in IOUT00( module IINP00) ",
                                              "     Transfer address not at start of sector :        100"}));
  EXPECT_TRUE(Listed(" *** Transfer address not at start of sector :        100"));
  EXPECT_EQ(IOUT00(0, 1024, buffer, 0, 0), -1);
  EXPECT_EQ(Take(),
            (std::vector<std::string>{" ** ERROR ** : Error detected in IOUT00 ", "     INDU equal 0          0"}));
  EXPECT_EQ(IOUT00(5000000, 1024, buffer, 0, 0), -1);
  EXPECT_EQ(Take()[1], "     INDU beyond the work area    5000000");
  EXPECT_EQ(IOUT00(1, 0, buffer, 0, 0), 0);
  EXPECT_EQ(Take()[1], "     Warning: Called with zero words");
  EXPECT_EQ(IOUT00(1, 2000, buffer, 0, 0), -1);  // more words than the buffer holds
  EXPECT_EQ(fs::file_size(Path("args.bin")), 0u);
}

TEST_F(SectorTest, FullDiscSetsTheEngineFlag) {
  Open("full.bin", 1);
  const std::vector<std::int64_t> words(1024, 5);
  // Only the sector write meets the full disc, so the report can be read.
  platform::RawFailNthWrite(1, ENOSPC);
  EXPECT_EQ(IOUT00(1, 1024, words, 0, 0), -7);
  EXPECT_EQ(E().IERR(), -7);
  const std::vector<std::string> lines = Take();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], " *** ERROR ***  Error detected in IOUT00 ");
  EXPECT_EQ(lines[1].rfind("     Error status from direct access CIO write:   -1 File", 0), 0u) << lines[1];
  EXPECT_NE(lines[1].find(" Pointer              0 Length      1024 Errno:        28"), std::string::npos) << lines[1];
  EXPECT_TRUE(Listed(" *** Error status from direct access CIO write:"));

  // Another write error keeps its status and leaves the flag alone.
  E().IERR() = 0;
  platform::RawFailNthWrite(1, EIO);
  EXPECT_EQ(IOUT00(1, 1024, words, 0, 0), -1);
  EXPECT_EQ(E().IERR(), 0);
  EXPECT_EQ(fs::file_size(Path("full.bin")), 0u);
  EXPECT_EQ(IOUT00(1, 1024, words, 0, 0), 1024);  // the next write goes through
}

TEST_F(SectorTest, CounterProtocol) {
  Open("count.bin", 1);
  const std::vector<std::int64_t> words(1024, 5);
  EXPECT_EQ(ICHK00(1, 1), 0);  // not counting
  EXPECT_EQ(IBEG00(1), 0);
  EXPECT_EQ(IOUT00(1, 1024, words, 0, 1), 1024);
  EXPECT_EQ(IOUT00(1, 1024, words, 1024, 1), 1024);
  EXPECT_EQ(ICHK00(1, 1), 2048);
  EXPECT_EQ(ICHK00(1, 1), 0);
  EXPECT_EQ(IWAT00(1), 0);
  EXPECT_EQ(E().E(1, kE6), -1);
  EXPECT_EQ(ILNG00(1), 2048);
}

// Zero words at or past the end of a file lengthen it, with no write; zero
// words inside it are written over what it held. Either way they read back
// as zeros, the words before them stay, and the physical length follows.
TEST_F(SectorTest, ZeroWordsPastTheEndLengthenTheFileAndInsideItAreWritten) {
  struct Case {
    const char* name;
    std::int64_t held;   // words of ones the file holds first
    std::int64_t at;     // the first zero word
    std::int64_t zeros;  // the zero words asked for
    std::int64_t made;   // of those, made (whole sectors)
    long long writes;    // the writes it takes
  };
  const Case cases[] = {
      {"a new file", 0, 0, 3 * 1024, 3 * 1024, 0},
      {"past the data, a short sector", 2048, 2048, 1500, 2048, 0},
      {"beyond a gap", 1024, 3072, 1024, 1024, 0},
      {"over the data", 3072, 1024, 1024, 1024, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = std::string("zeros-") + std::to_string(&c - cases) + ".bin";
    if (c.held == 0) {
      Open(name, 1);
    } else {
      WriteBytes(Path(name), std::vector<unsigned char>(static_cast<std::size_t>(8 * c.held), 1));
      Open(name, 2);
    }
    const long long before = platform::RawWriteCount();
    EXPECT_EQ(SectorWriteZeros(1, c.zeros, c.at), c.made);
    EXPECT_EQ(platform::RawWriteCount() - before, c.writes);
    const std::int64_t length = std::max(c.held, c.at + c.made);
    EXPECT_EQ(E().E(1, kE1), length);
    EXPECT_EQ(fs::file_size(Path(name)), static_cast<std::uintmax_t>(8 * length));
    std::vector<std::int64_t> back(static_cast<std::size_t>(length), -1);
    EXPECT_EQ(IINP00(1, length, back, 0, 0), length);
    std::int64_t ones = 0;
    std::memset(&ones, 1, sizeof ones);
    for (std::int64_t w = 0; w < length; ++w) {
      const bool zero = (w >= c.at && w < c.at + c.made) || w >= c.held;
      ASSERT_EQ(back[static_cast<std::size_t>(w)], zero ? 0 : ones) << "word " << w;
    }
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(ICLO00(1), 0);
  }
}

TEST_F(SectorTest, NumberedDirectAccessRecords) {
  UnitOpenSpec spec;
  spec.status = UnitStatus::New;
  spec.access = UnitAccess::Direct;
  spec.form = UnitForm::Unformatted;
  spec.recordLength = 3 * 8;
  ASSERT_EQ(UnitOpen(44, Path("records.dat"), spec), 0);
  std::vector<std::int64_t> words{7, 8, 9};
  EXPECT_EQ(IDRW00(1, 44, 2, words, 3), 0);
  std::vector<std::int64_t> in(3, 0);
  EXPECT_EQ(IDRW00(2, 44, 2, in, 3), 0);
  EXPECT_EQ(in, words);
  EXPECT_EQ(IDRW00(2, 44, 5, in, 3), -3);
  EXPECT_EQ(IDRW00(3, 44, 1, in, 3), -999);
}

}  // namespace
}  // namespace korvel::storagetest
