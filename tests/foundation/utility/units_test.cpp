/*
 * Exercises numbered I/O units through real files in a folder per test: text lines, length-framed
 * binary records and fixed-length direct records. A typical test opens a unit with a spec,
 * transfers records, closes the unit, and then compares the raw bytes on disk or reads them back
 * through a second open. Units are addressed by number in state shared by the whole process, so
 * the fixture resets that state around each of its tests. Status codes are compared exactly,
 * because callers tell failures apart by number. The last test needs no units and checks the
 * byte-order helpers on plain memory.
 */
#include "foundation/utility/units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "foundation/utility/endian.h"
#include "platform/rawfile.h"
#include "tests/support/test_files.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps Windows from turning CR LF into LF, so the comparisons see what is really on
// disk. A file that cannot be opened gives an empty vector, which then fails the comparison with
// the expected content.
std::vector<unsigned char> FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces earlier content. The stream is closed on return, so a unit opened next sees the
// complete file, and the explicit size lets NUL bytes through.
void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A view and not a copy: the characters must outlive the call that uses it, as the string literals
// passed here do.
std::span<const std::byte> Bytes(std::string_view s) { return std::as_bytes(std::span(s)); }

// A null value removes the variable. On Windows an empty value does this, since _putenv_s deletes
// the variable when given one.
void SetEnv(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value != nullptr ? value : "");
#else
  if (value != nullptr) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
#endif
}

// Gives each test a folder named after it and a clean unit table, so unit numbers and file names
// can be reused freely between tests.
class UnitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetUnitsState();
    dir_ =
        RunFolder() / ("korvel_units_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Leftovers of an interrupted run must go first, because an open with status New fails when
    // the file already exists.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // The reset comes before the removal: several tests end with units still open, and Windows
    // normally refuses to delete a file that is in use.
    ResetUnitsState();
    fs::remove_all(dir_);
  }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

// The defaults describe a formatted sequential file with record length 0, which sets no limit on a
// line. Direct access needs a length above 0, or the open fails with kIoKeywordValueError.
UnitOpenSpec Spec(UnitStatus status, UnitForm form = UnitForm::Formatted, UnitAccess access = UnitAccess::Sequential,
                  std::int64_t recl = 0) {
  UnitOpenSpec spec;
  spec.status = status;
  spec.form = form;
  spec.access = access;
  spec.recordLength = recl;
  return spec;
}

TEST_F(UnitsTest, FormattedLinesAreLfTerminatedAndCrLfIsAcceptedOnReading) {
  const std::string out = Path("lines.txt");
  ASSERT_EQ(UnitOpen(20, out, Spec(UnitStatus::New)), kIoOk);
  for (std::string_view line : {"FIRST", "", "  THIRD  "}) EXPECT_EQ(UnitWriteLine(20, line), kIoOk);
  EXPECT_EQ(UnitClose(20), kIoOk);
  const auto bytes = FileBytes(out);
  // Blanks at both ends survive, an empty line is a lone LF, and no CR appears on any platform.
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "FIRST\n\n  THIRD  \n");

  // Hand-made file: CR LF lines, a lone CR inside a line, no LF at the end,
  // and a line longer than the read buffer.
  const std::string longLine(70000, 'x');
  const std::string in = Path("crlf.txt");
  WriteBytes(in, "A\r\nB\rC\n\r\n" + longLine + "\nLAST");
  ASSERT_EQ(UnitOpen(21, in, Spec(UnitStatus::Old)), kIoOk);
  std::string line;
  // A CR is dropped only directly before an LF, so the one between B and C stays and the bare CR
  // LF reads as an empty line. LAST counts as a full line although no LF follows it.
  const std::vector<std::string> expected{"A", "B\rC", "", longLine, "LAST"};
  for (const auto& want : expected) {
    ASSERT_EQ(UnitReadLine(21, line), kIoOk);
    EXPECT_EQ(line, want);
  }
  // The end is reported by the read after the last line, not together with that line, and it
  // clears the text left from the previous read.
  EXPECT_EQ(UnitReadLine(21, line), kIoEndOfFile);
  EXPECT_EQ(line, "");

  // Backspace steps over the last line (no LF) and then a normal one.
  EXPECT_EQ(UnitBackspace(21), kIoOk);
  // The read that hit the end did not count as a record, so a single backspace is enough to get
  // LAST again.
  ASSERT_EQ(UnitReadLine(21, line), kIoOk);
  EXPECT_EQ(line, "LAST");
  EXPECT_EQ(UnitBackspace(21), kIoOk);
  // The position was after LAST: the first step goes back over LAST, this one over the
  // 70000-character line, which is therefore read next.
  EXPECT_EQ(UnitBackspace(21), kIoOk);
  ASSERT_EQ(UnitReadLine(21, line), kIoOk);
  EXPECT_EQ(line, longLine);
  EXPECT_EQ(UnitRewind(21), kIoOk);
  ASSERT_EQ(UnitReadLine(21, line), kIoOk);
  EXPECT_EQ(line, "A");
}

// Lines written together make the same file as the lines written one by
// one, from the current position on: a line longer than the record length is
// refused and the ones after it still go; a unit that is not a formatted
// file gets each line's own status.
TEST_F(UnitsTest, LinesWrittenTogetherAreTheLinesWrittenOneByOne) {
  // With record length 10, only the fourth line, of 15 characters, is too long; the third has 9
  // with its blanks and still fits.
  const std::vector<std::string> lines{"FIRST", "", "  THIRD  ", "A LINE TOO LONG", "LAST"};
  // The status is that of the first failing line, and the file text is the complete expected
  // content, the same for both ways of writing.
  struct Case {
    const char* name;
    std::int64_t recl;
    int status;
    const char* file;
  } cases[] = {
      {"no record length", 0, kIoOk, "OLD\nFIRST\n\n  THIRD  \nA LINE TOO LONG\nLAST\n"},
      {"record length 10", 10, kIoOutputOverflowsRecord, "OLD\nFIRST\n\n  THIRD  \nLAST\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each way has its own file name, and status Replace lets the second case start over on the
    // files of the first.
    for (const bool together : {false, true}) {
      const std::string path = Path(together ? "together.txt" : "single.txt");
      ASSERT_EQ(UnitOpen(20, path, Spec(UnitStatus::Replace, UnitForm::Formatted, UnitAccess::Sequential, c.recl)),
                kIoOk);
      // A record after the position goes, as a sequential write makes the
      // new record the last one.
      for (std::string_view line : {"OLD", "GONE"}) ASSERT_EQ(UnitWriteLine(20, line), kIoOk);
      // The position is now between OLD and GONE, so the first line written drops GONE and the
      // result starts with OLD, FIRST.
      ASSERT_EQ(UnitBackspace(20), kIoOk);
      int status = kIoOk;
      if (together) {
        status = UnitWriteLines(20, lines);
      } else {
        // Keeps the first failure and goes on writing, so the success of LAST does not hide the
        // overflow before it. UnitWriteLines has to return the same value.
        for (const std::string& line : lines)
          if (const int s = UnitWriteLine(20, line); status == kIoOk) status = s;
      }
      EXPECT_EQ(status, c.status) << together;
      ASSERT_EQ(UnitClose(20), kIoOk);
      const auto bytes = FileBytes(path);
      EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.file) << together;
    }
  }
  // Compared with the single-line call instead of a constant, so the two functions cannot drift
  // apart for a closed unit.
  EXPECT_EQ(UnitWriteLines(21, lines), UnitWriteLine(21, "X"));  // not open
  ASSERT_EQ(UnitOpen(22, Path("rec.bin"), Spec(UnitStatus::New, UnitForm::Unformatted)), kIoOk);
  EXPECT_EQ(UnitWriteLines(22, lines), kIoInconsistentRecordType);
  ASSERT_EQ(UnitClose(22), kIoOk);
}

TEST_F(UnitsTest, WritingASequentialRecordMakesItTheLastAndAppendAddsAtTheEnd) {
  const std::string path = Path("seq.txt");
  ASSERT_EQ(UnitOpen(20, path, Spec(UnitStatus::New)), kIoOk);
  for (std::string_view line : {"ONE", "TWO", "THREE"}) ASSERT_EQ(UnitWriteLine(20, line), kIoOk);
  ASSERT_EQ(UnitRewind(20), kIoOk);
  std::string line;
  // Reading ONE leaves the position before TWO, so the write that follows cuts off both TWO and
  // THREE.
  ASSERT_EQ(UnitReadLine(20, line), kIoOk);
  ASSERT_EQ(UnitWriteLine(20, "2"), kIoOk);
  // Nothing can follow a record just written, so a read straight after the write finds the end of
  // the file.
  ASSERT_EQ(UnitReadLine(20, line), kIoEndOfFile);
  ASSERT_EQ(UnitClose(20), kIoOk);
  auto bytes = FileBytes(path);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "ONE\n2\n");

  // Append places the unit after the 6 bytes already there; a plain open of an old file would
  // start at ONE, and the write would cut the rest.
  ASSERT_EQ(UnitOpen(20, path, Spec(UnitStatus::Old, UnitForm::Formatted, UnitAccess::Append)), kIoOk);
  ASSERT_EQ(UnitWriteLine(20, "MORE"), kIoOk);
  ASSERT_EQ(UnitClose(20), kIoOk);
  bytes = FileBytes(path);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "ONE\n2\nMORE\n");
}

// A unit keeps its file's size while only other files are written, and
// sees the growth made through any other handle on its own file.
TEST_F(UnitsTest, AFilesSizeFollowsTheWritesOfEveryHandleOnItAndNoOthers) {
  const std::string path = Path("shared.txt"), other = Path("other.txt");
  WriteBytes(path, "ONE\n");
  ASSERT_EQ(UnitOpen(20, path, Spec(UnitStatus::Old)), kIoOk);
  // A second unit on the same file, positioned at its end, is the other handle whose growth unit
  // 20 has to notice.
  ASSERT_EQ(UnitOpen(21, path, Spec(UnitStatus::Old, UnitForm::Formatted, UnitAccess::Append)), kIoOk);
  ASSERT_EQ(UnitOpen(22, other, Spec(UnitStatus::New)), kIoOk);
  EXPECT_EQ(UnitFileSize(20), 4);
  ASSERT_EQ(UnitWriteLine(22, "ELSEWHERE"), kIoOk);
  EXPECT_EQ(UnitFileSize(20), 4);
  ASSERT_EQ(UnitWriteLine(21, "TWO"), kIoOk);
  // The 4 bytes of ONE and its LF plus 4 for TWO. The growth shows while unit 21 is still open,
  // without reopening unit 20.
  EXPECT_EQ(UnitFileSize(20), 8);

  // The counts under it: per file, whichever handle wrote.
  int err = 0;
  // Handles a and b are opened separately on one file and c on the other, so a count kept per
  // handle would fail the checks below.
  const int a = platform::RawOpen(path, platform::kRawRead | platform::kRawWrite, err);
  const int b = platform::RawOpen(path, platform::kRawRead | platform::kRawWrite, err);
  const int c = platform::RawOpen(other, platform::kRawRead | platform::kRawWrite, err);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  ASSERT_GE(c, 0);
  const long long before = platform::RawFileWriteCount(a);
  // Must not be negative, as -1 is the answer for a closed handle. Only differences from this
  // value are tested, so the starting count does not matter.
  ASSERT_GE(before, 0);
  ASSERT_TRUE(platform::RawWriteAt(c, "X", 1, 0, err));
  EXPECT_EQ(platform::RawFileWriteCount(a), before);
  ASSERT_TRUE(platform::RawWriteAt(b, "Y", 1, 0, err));
  EXPECT_EQ(platform::RawFileWriteCount(a), before + 1);
  // A truncation changes the size just as a write does, so it has to raise the count too;
  // otherwise a size remembered against the count would go stale.
  ASSERT_TRUE(platform::RawTruncate(b, 2, err));
  EXPECT_EQ(platform::RawFileWriteCount(a), before + 2);
  for (const int h : {a, b, c}) EXPECT_TRUE(platform::RawClose(h, err));
  EXPECT_EQ(platform::RawFileWriteCount(a), -1);
}

// Pins the layout on disk: a 4-byte length, the data, then the same length again. The three
// records take 20, 8 and 13 bytes, 41 in all.
TEST_F(UnitsTest, UnformattedRecordsCarryTheirLengthBeforeAndAfterInLittleEndian) {
  const std::string path = Path("rec.bin");
  ASSERT_EQ(UnitOpen(30, path, Spec(UnitStatus::New, UnitForm::Unformatted)), kIoOk);
  std::vector<std::int32_t> words{1, -2, 0x01020304};
  ASSERT_EQ(UnitWriteRecord(30, std::as_bytes(std::span(words))), kIoOk);
  // An empty record is valid and still occupies 8 bytes, its two zero length words.
  ASSERT_EQ(UnitWriteRecord(30, {}), kIoOk);
  ASSERT_EQ(UnitWriteRecord(30, Bytes("HELLO")), kIoOk);
  ASSERT_EQ(UnitClose(30), kIoOk);

  const std::vector<unsigned char> expected{12, 0, 0, 0,  1,   0,   0,   0,   0xFE, 0xFF, 0xFF, 0xFF, 4,
                                            3,  2, 1, 12, 0,   0,   0,       // 3 words
                                            0,  0, 0, 0,  0,   0,   0,   0,  // empty
                                            5,  0, 0, 0,  'H', 'E', 'L', 'L', 'O',  5,    0,    0,    0};
  EXPECT_EQ(FileBytes(path), expected);

  ASSERT_EQ(UnitOpen(30, path, Spec(UnitStatus::Old, UnitForm::Unformatted)), kIoOk);
  std::vector<std::int32_t> back(3, 0);
  // Starts at a value that no record here has, so a read that fails to set the length is noticed.
  std::size_t length = 99;
  ASSERT_EQ(UnitReadRecord(30, std::as_writable_bytes(std::span(back)), &length), kIoOk);
  EXPECT_EQ(back, words);
  EXPECT_EQ(length, 12u);
  std::array<std::byte, 2> small{};
  ASSERT_EQ(UnitReadRecord(30, small, &length), kIoOk);
  EXPECT_EQ(length, 0u);
  ASSERT_EQ(UnitReadRecord(30, small, &length), kIoOk);  // longer record: the rest is passed over
  // The length reported is that of the stored record, 5, not the 2 bytes that fitted, so a caller
  // can tell that data was left out.
  EXPECT_EQ(length, 5u);
  EXPECT_EQ(static_cast<char>(small[0]), 'H');
  EXPECT_EQ(static_cast<char>(small[1]), 'E');
  EXPECT_EQ(UnitReadRecord(30, small, &length), kIoEndOfFile);

  // Backspace twice, then the last two records read again.
  ASSERT_EQ(UnitBackspace(30), kIoOk);
  // From the end at offset 41 the first step goes back 13 bytes to 28 and this one 8 more to 20,
  // where the empty record starts.
  ASSERT_EQ(UnitBackspace(30), kIoOk);
  ASSERT_EQ(UnitReadRecord(30, small, &length), kIoOk);
  EXPECT_EQ(length, 0u);
  ASSERT_EQ(UnitReadRecord(30, small, &length), kIoOk);
  EXPECT_EQ(length, 5u);
}

// Opening a damaged file succeeds; the damage shows at the first read, which must return an error
// instead of trusting the length word.
TEST_F(UnitsTest, DamagedUnformattedFramingIsReportedNotFollowed) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The explicit sizes keep the NUL bytes, at which a plain literal would end. The last two length
  // words are 2147483647 and, as a signed number, -1.
  const std::vector<Case> cases{
      {"trailer differs", std::string("\x02\0\0\0AB\x03\0\0\0", 10)},
      {"cut inside the data", std::string("\x08\0\0\0ABC", 7)},
      {"cut inside the length word", std::string("\x08\0", 2)},
      {"length far past the end", std::string("\xFF\xFF\xFF\x7F", 4)},
      {"continuation length", std::string("\xFF\xFF\xFF\xFF", 4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Path("bad.bin");
    WriteBytes(path, c.bytes);
    ASSERT_EQ(UnitOpen(31, path, Spec(UnitStatus::Old, UnitForm::Unformatted)), kIoOk);
    // Larger than the data in any of the cases, so the error can only come from the framing and
    // not from a short buffer.
    std::array<std::byte, 16> buffer{};
    EXPECT_EQ(UnitReadRecord(31, buffer), kIoIllegalUnformattedStructure);
    ASSERT_EQ(UnitClose(31), kIoOk);
  }
}

TEST_F(UnitsTest, FilesOfBigEndianMachinesAreRecognisedAndReadButNotWritten) {
  const std::string big = Path("big.bin");
  // Two records with the high byte of the length first: 4+3+4 bytes for XYZ and 4+1+4 for Q,
  // together 20.
  WriteBytes(big, std::string("\0\0\0\x03XYZ\0\0\0\x03\0\0\0\x01Q\0\0\0\x01", 20));
  const std::string little = Path("little.bin");
  WriteBytes(little, std::string("\x03\0\0\0XYZ\x03\0\0\0", 11));
  const std::string empty = Path("empty.bin");
  WriteBytes(empty, "");
  const std::string junk = Path("junk.bin");
  // Its first four characters give a length far beyond the 17 bytes of the file in either byte
  // order, so neither framing fits.
  WriteBytes(junk, "NOT A RECORD FILE");

  struct Case {
    std::string path;
    int status;
    UnitFraming framing;
  };
  const std::vector<Case> cases{
      {big, kIoOk, UnitFraming::BigEndian},
      {little, kIoOk, UnitFraming::LittleEndian},
      {empty, kIoEndOfFile, UnitFraming::LittleEndian},
      {junk, kIoIllegalUnformattedStructure, UnitFraming::LittleEndian},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(UnitOpen(32, c.path, Spec(UnitStatus::Old, UnitForm::Unformatted)), kIoOk);
    // Preset to little-endian, which is also the expected answer for the empty and the junk file:
    // a failed probe must not report big-endian.
    UnitFraming framing = UnitFraming::LittleEndian;
    EXPECT_EQ(UnitProbeFraming(32, framing), c.status) << c.path;
    EXPECT_EQ(framing, c.framing) << c.path;
    ASSERT_EQ(UnitClose(32), kIoOk);
  }

  ASSERT_EQ(UnitOpen(32, big, Spec(UnitStatus::Old, UnitForm::Unformatted)), kIoOk);
  std::array<std::byte, 8> buffer{};
  // The length bytes 0 0 0 3 taken as little-endian mean 50331648, far more than the 20 bytes of
  // the file.
  EXPECT_EQ(UnitReadRecord(32, buffer), kIoIllegalUnformattedStructure);  // read as little-endian
  ASSERT_EQ(UnitSetFraming(32, UnitFraming::BigEndian), kIoOk);
  std::size_t length = 0;
  // XYZ is the first record, so the failed read before the change of framing has not moved the
  // unit past it; no rewind is needed.
  ASSERT_EQ(UnitReadRecord(32, buffer, &length), kIoOk);
  EXPECT_EQ(length, 3u);
  EXPECT_EQ(static_cast<char>(buffer[2]), 'Z');
  ASSERT_EQ(UnitReadRecord(32, buffer, &length), kIoOk);
  EXPECT_EQ(length, 1u);
  EXPECT_EQ(UnitBackspace(32), kIoOk);
  ASSERT_EQ(UnitReadRecord(32, buffer, &length), kIoOk);
  EXPECT_EQ(static_cast<char>(buffer[0]), 'Q');
  // The unit was opened without the read-only flag; it is the big-endian framing that makes it
  // refuse writes.
  EXPECT_EQ(UnitWriteRecord(32, Bytes("NO")), kIoWriteToReadOnly);
}

TEST_F(UnitsTest, DirectAccessPagesOf16KiBRoundTripInAnyOrder) {
  constexpr std::int64_t kPage = 16384;
  const std::string path = Path("model.dat");
  ASSERT_EQ(UnitOpen(40, path, Spec(UnitStatus::New, UnitForm::Unformatted, UnitAccess::Direct, kPage)), kIoOk);
  std::vector<std::int32_t> page(kPage / 4);
  // Record 3 goes first, so the file must grow past two records that have not been written yet,
  // and these are filled in afterwards.
  for (const std::int64_t record : {3, 1, 2}) {
    // Each page holds 4096 consecutive numbers, record 1 from 100000 to 104095. The ranges do not
    // overlap, so a page read from the wrong place shows.
    std::iota(page.begin(), page.end(), static_cast<std::int32_t>(record * 100000));
    ASSERT_EQ(UnitWriteDirect(40, record, std::as_bytes(std::span(page))), kIoOk);
  }
  EXPECT_EQ(UnitRecordCount(40), 3);
  // A short record is padded with zeros to the full record length.
  ASSERT_EQ(UnitWriteDirect(40, 5, Bytes("ABCD")), kIoOk);
  // Record 4 was never written but counts, because the number follows from the extent of the file:
  // 5 records of 16384 bytes, 81920 in all.
  EXPECT_EQ(UnitRecordCount(40), 5);
  ASSERT_EQ(UnitClose(40), kIoOk);
  EXPECT_EQ(fs::file_size(path), static_cast<std::uintmax_t>(5 * kPage));

  ASSERT_EQ(UnitOpen(40, path, Spec(UnitStatus::Old, UnitForm::Unformatted, UnitAccess::Direct, kPage)), kIoOk);
  for (const std::int64_t record : {1, 2, 3}) {
    ASSERT_EQ(UnitReadDirect(40, record, std::as_writable_bytes(std::span(page))), kIoOk);
    EXPECT_EQ(page.front(), record * 100000);
    EXPECT_EQ(page.back(), record * 100000 + kPage / 4 - 1);
  }
  ASSERT_EQ(UnitReadDirect(40, 5, std::as_writable_bytes(std::span(page))), kIoOk);
  // Both sides go through the same little-endian read, so the comparison of the four letters does
  // not depend on the byte order of the machine.
  EXPECT_EQ(ReadInt32LE(page.data()), ReadInt32LE("ABCD"));
  EXPECT_EQ(page[1], 0);
  EXPECT_EQ(page.back(), 0);

  struct Case {
    std::int64_t record;
    std::size_t bytes;
    int status;
  };
  // A record past the end is an end of file, while numbers below 1 are invalid whatever the buffer
  // size. Asking for more than one record holds is an error of its own, even for a record that
  // exists.
  const std::vector<Case> cases{
      {6, kPage, kIoEndOfFile},           // one past the end
      {0, kPage, kIoRecordOutsideRange},  // records count from 1
      {-1, 4, kIoRecordOutsideRange},
      {1, kPage + 4, kIoInputNeedsTooMuchData},
  };
  for (const auto& c : cases) {
    std::vector<std::byte> buffer(c.bytes);
    EXPECT_EQ(UnitReadDirect(40, c.record, buffer), c.status) << "record " << c.record;
  }
  // One byte over the record length is refused, whereas a shorter record is accepted and padded.
  std::vector<std::byte> tooLong(kPage + 1);
  EXPECT_EQ(UnitWriteDirect(40, 1, tooLong), kIoOutputOverflowsRecord);
}

TEST_F(UnitsTest, OpenAndTransferErrorsGiveTheirStatusNumbers) {
  const std::string missing = Path("missing.txt");
  const std::string existing = Path("existing.txt");
  WriteBytes(existing, "X\n");
  struct Case {
    const char* what;
    std::int32_t unit;
    std::string path;
    UnitOpenSpec spec;
    int status;
  };
  // Read-only contradicts New, since a file that is being created has nothing to read.
  UnitOpenSpec readOnlyNew = Spec(UnitStatus::New);
  readOnlyNew.readOnly = true;
  const std::vector<Case> cases{
      {"old file missing", 20, missing, Spec(UnitStatus::Old), kIoFileNotFound},
      {"new file exists", 20, existing, Spec(UnitStatus::New), kIoFileAlreadyExists},
      {"negative unit", -1, existing, Spec(UnitStatus::Old), kIoInvalidUnit},
      {"direct without length", 20, existing, Spec(UnitStatus::Old, UnitForm::Unformatted, UnitAccess::Direct, 0),
       kIoKeywordValueError},
      {"blank name", 20, "   ", Spec(UnitStatus::Unknown), kIoFileNameError},
      {"directory as file", 20, dir_.string(), Spec(UnitStatus::Old), kIoFileNameError},
      {"read-only and new", 20, missing, readOnlyNew, kIoInconsistentOpenClose},
      {"folder missing", 20, Path("no/such/dir/f.txt"), Spec(UnitStatus::New), kIoFileNotFound},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UnitOpen(c.unit, c.path, c.spec), c.status) << c.what;
    // A failed open must leave the unit unconnected, so the next case starts from the same state
    // without a close.
    EXPECT_FALSE(UnitIsOpen(20)) << c.what;
  }
  // The read-only open with status New has to be rejected before it creates the file, or an empty
  // one would remain here.
  EXPECT_FALSE(FileExists(missing));

  // Operations that do not fit the unit.
  ASSERT_EQ(UnitOpen(20, existing, Spec(UnitStatus::Old)), kIoOk);
  ASSERT_EQ(UnitOpen(21, Path("d.bin"), Spec(UnitStatus::New, UnitForm::Unformatted, UnitAccess::Direct, 8)), kIoOk);
  UnitOpenSpec readOnly = Spec(UnitStatus::Old);
  readOnly.readOnly = true;
  // The same file is already open on unit 20; a second unit may share it, here for reading only.
  ASSERT_EQ(UnitOpen(22, existing, readOnly), kIoOk);
  std::string line;
  std::array<std::byte, 8> buffer{};
  EXPECT_EQ(UnitWriteLine(23, "X"), kIoOpenRequired);
  EXPECT_EQ(UnitReadLine(23, line), kIoOpenRequired);
  EXPECT_EQ(UnitWriteRecord(20, buffer), kIoInconsistentRecordType);
  // Unit 21 differs from a line read in two ways, being unformatted and direct; the access
  // mismatch is the one reported. Unit 20 gives the same status for the opposite mix below.
  EXPECT_EQ(UnitReadLine(21, line), kIoMixedAccessMode);
  EXPECT_EQ(UnitReadDirect(20, 1, buffer), kIoMixedAccessMode);
  EXPECT_EQ(UnitWriteLine(22, "X"), kIoWriteToReadOnly);
  // The standard units have a fixed direction: output cannot be read and input cannot be written,
  // each with its own status.
  EXPECT_EQ(UnitReadLine(kStandardOutputUnit, line), kIoNotOpenForReading);
  EXPECT_EQ(UnitWriteLine(kStandardInputUnit, "X"), kIoWriteToReadOnly);
}

TEST_F(UnitsTest, StandardOutputUnitWritesToStdoutWhenNoFileIsOpenOnIt) {
  const fs::path cwd = fs::current_path();
  // The log name is relative, and a file created by mistake under a default name would also land
  // in the current directory, where the listing below finds it.
  fs::current_path(dir_);
  EXPECT_TRUE(UnitIsOpen(kStandardOutputUnit));
  EXPECT_TRUE(UnitIsOpen(kStandardInputUnit));
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(UnitWriteLine(kStandardOutputUnit, "BEFORE"), kIoOk);
  // The file takes the place of stdout on this unit until it is closed; then the unit writes to
  // stdout again, as AFTER shows.
  ASSERT_EQ(UnitOpen(kStandardOutputUnit, "log.mlg", Spec(UnitStatus::New)), kIoOk);
  EXPECT_EQ(UnitWriteLine(kStandardOutputUnit, "IN THE LOG"), kIoOk);
  EXPECT_EQ(UnitClose(kStandardOutputUnit), kIoOk);
  EXPECT_EQ(UnitWriteLine(kStandardOutputUnit, "AFTER"), kIoOk);
  EXPECT_EQ(UnitClose(kStandardOutputUnit), kIoOk);  // closing the stream itself is harmless
  EXPECT_EQ(UnitWriteLine(kStandardOutputUnit, "STILL"), kIoOk);
  // The capture works below the stdio buffer, so text still held there is pushed out before it is
  // collected.
  std::fflush(stdout);
  const std::string captured = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(captured, "BEFORE\nAFTER\nSTILL\n");
  const auto log = FileBytes(dir_ / "log.mlg");
  EXPECT_EQ(std::string(log.begin(), log.end()), "IN THE LOG\n");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"log.mlg"});  // no fort.6
  // Goes back before TearDown deletes the folder, as Windows cannot remove the current directory
  // of a process.
  fs::current_path(cwd);
}

TEST_F(UnitsTest, InquiryByUnitAndByFileNameAcceptsEitherSeparator) {
  fs::create_directories(dir_ / "sub");
  // The two spellings differ only in the last separator and must lead to the same file and the
  // same unit.
  const std::string slashed = (dir_ / "sub").string() + "/Data.LIS";
  const std::string backslashed = (dir_ / "sub").string() + "\\Data.LIS";
  ASSERT_EQ(UnitOpen(44, backslashed, Spec(UnitStatus::New)), kIoOk);
  EXPECT_TRUE(UnitIsOpen(44));
  EXPECT_FALSE(UnitIsOpen(45));
  EXPECT_EQ(UnitName(44), NativePath(backslashed));
  EXPECT_EQ(UnitOfFile(slashed), 44);
  EXPECT_EQ(UnitOfFile(Path("other.LIS")), -1);
  // A backslash is an ordinary file name character on POSIX systems, so this proves that the file
  // is inside the subfolder and not beside it under a name with a backslash.
  EXPECT_TRUE(fs::exists(dir_ / "sub" / "Data.LIS"));

  // Reopening the unit on another file disconnects the first one.
  ASSERT_EQ(UnitOpen(44, Path("second.LIS"), Spec(UnitStatus::New)), kIoOk);
  // No close came before the second open, so the open itself has to release the first file and its
  // entry in the lookup by name.
  EXPECT_EQ(UnitOfFile(slashed), -1);
  EXPECT_EQ(UnitOfFile(Path("second.LIS")), 44);
  UnitCloseAll();
  EXPECT_FALSE(UnitIsOpen(44));
  EXPECT_EQ(UnitName(44), "");
}

TEST_F(UnitsTest, ScratchFilesHaveNoNameAndDisappearOnClose) {
  // Scratch files go to TMPDIR; point it at this test's own folder.
  const char* saved = std::getenv("TMPDIR");
  // Copied because the text getenv points to may be changed or released once the variable is set
  // again.
  const std::string savedValue = saved != nullptr ? saved : "";
  SetEnv("TMPDIR", dir_.string().c_str());
  ASSERT_EQ(UnitOpen(50, "ignored", Spec(UnitStatus::Scratch, UnitForm::Unformatted)), kIoOk);
  ASSERT_EQ(UnitOpen(51, "ignored", Spec(UnitStatus::Scratch, UnitForm::Unformatted)), kIoOk);
  EXPECT_EQ(UnitName(50), "");
  ASSERT_EQ(UnitWriteRecord(50, Bytes("FIFTY")), kIoOk);
  ASSERT_EQ(UnitWriteRecord(51, Bytes("FIFTY-ONE")), kIoOk);
  // The unit stands after the record it has just written; without the rewind the read would meet
  // the end of the file.
  ASSERT_EQ(UnitRewind(50), kIoOk);
  std::array<std::byte, 16> buffer{};
  std::size_t length = 0;
  ASSERT_EQ(UnitReadRecord(50, buffer, &length), kIoOk);
  EXPECT_EQ(length, 5u);  // the two scratch files are separate files
  EXPECT_FALSE(fs::exists("ignored"));
#ifdef _WIN32
  constexpr long kWhileOpen = 2;  // removed by the system when closed
#else
  constexpr long kWhileOpen = 0;  // unlinked as soon as it is created
#endif
  // A default-constructed directory_iterator is the end, so the distance is the number of entries
  // in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), kWhileOpen);
  UnitCloseAll();
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 0);
  // The saved pointer is tested only for null, and the text comes from the copy. A variable that
  // was not set before is removed, not left empty.
  SetEnv("TMPDIR", saved != nullptr ? savedValue.c_str() : nullptr);
}

// Fails the first, second and third write in turn and checks that the failure touches no other
// record.
TEST_F(UnitsTest, TheNthWriteCanBeMadeToFailAndEarlierRecordsStay) {
  for (int failing = 1; failing <= 3; ++failing) {
    SCOPED_TRACE(failing);
    const std::string path = Path("fault.bin");
    ASSERT_EQ(UnitOpen(60, path, Spec(UnitStatus::Replace, UnitForm::Unformatted)), kIoOk);
    // Counts from 1 and is set after the open, so that the count applies to the three record
    // writes below.
    UnitsFailNthWrite(failing);
    std::vector<int> statuses;
    for (std::string_view r : {"R1", "R2", "R3"}) statuses.push_back(UnitWriteRecord(60, Bytes(r)));
    std::vector<int> expected(3, kIoOk);
    // Only the chosen write fails; the fault is used up by it and the later writes succeed again.
    expected[failing - 1] = kIoNoSpaceLeft;
    EXPECT_EQ(statuses, expected);
    ASSERT_EQ(UnitClose(60), kIoOk);
    // Every record that was reported written reads back; the failed one is absent.
    ASSERT_EQ(UnitOpen(60, path, Spec(UnitStatus::Old, UnitForm::Unformatted)), kIoOk);
    std::array<std::byte, 2> buffer{};
    int records = 0;
    while (UnitReadRecord(60, buffer) == kIoOk) ++records;
    // With the second write failing, R1 and R3 are read one after the other. A partly written R2
    // left between them would break the framing and end the loop after one record.
    EXPECT_EQ(records, 2);
    ASSERT_EQ(UnitClose(60), kIoOk);
  }
}

// Compares exact bytes as well as round trips, since a writer and a reader with the same wrong
// order would still agree with each other.
TEST(Endian, WordsHaveTheirExactLittleEndianBytesAtAnyAlignment) {
  struct Case {
    std::int32_t value;
    std::array<unsigned char, 4> bytes;
  };
  // For example, -13579 is 0xFFFFCAF5 in two's complement, so its bytes from the lowest up are F5
  // CA FF FF. INT32_MIN has only the top bit set, which lands in the last byte.
  const std::vector<Case> ints{
      {0, {0, 0, 0, 0}},
      {1, {1, 0, 0, 0}},
      {-1, {0xFF, 0xFF, 0xFF, 0xFF}},
      {-13579, {0xF5, 0xCA, 0xFF, 0xFF}},
      {0x01020304, {4, 3, 2, 1}},
      {INT32_MIN, {0, 0, 0, 0x80}},
  };
  unsigned char buffer[16] = {};
  for (const auto& c : ints) {
    WriteInt32LE(buffer + 1, c.value);  // deliberately unaligned
    EXPECT_TRUE(std::equal(c.bytes.begin(), c.bytes.end(), buffer + 1)) << c.value;
    EXPECT_EQ(ReadInt32LE(buffer + 1), c.value);
    // The same number with its bytes turned round, so the big-endian reader must give back the
    // value the little-endian one gave.
    const std::array<unsigned char, 4> reversed{c.bytes[3], c.bytes[2], c.bytes[1], c.bytes[0]};
    EXPECT_EQ(ReadInt32BE(reversed.data()), c.value);
  }

  // In IEEE 754 1.0f is 0x3F800000, so the two zero bytes come first. The double -2.5 below is
  // 0xC004000000000000 and ends in 04 C0.
  WriteFloatLE(buffer, 1.0f);
  EXPECT_EQ(std::vector<unsigned char>(buffer, buffer + 4), (std::vector<unsigned char>{0, 0, 0x80, 0x3F}));
  EXPECT_EQ(ReadFloatLE(buffer), 1.0f);
  WriteDoubleLE(buffer + 3, -2.5);
  EXPECT_EQ(std::vector<unsigned char>(buffer + 3, buffer + 11),
            (std::vector<unsigned char>{0, 0, 0, 0, 0, 0, 0x04, 0xC0}));
  EXPECT_EQ(ReadDoubleLE(buffer + 3), -2.5);
  WriteInt64LE(buffer, 0x0102030405060708LL);
  EXPECT_EQ(buffer[0], 8);
  EXPECT_EQ(buffer[7], 1);
  EXPECT_EQ(ReadInt64LE(buffer), 0x0102030405060708LL);
  // Reads the bytes just written in little-endian order, so the big-endian result is the number
  // with its eight bytes reversed.
  EXPECT_EQ(ReadInt64BE(buffer), 0x0807060504030201LL);
  const unsigned char bigFloat[4] = {0x3F, 0x80, 0, 0};
  EXPECT_EQ(ReadFloatBE(bigFloat), 1.0f);

  std::vector<std::int32_t> words{0x01020304, -2};
  // Swaps in place, word by word: the order of the words stays, and -2, which is 0xFFFFFFFE,
  // becomes 0xFEFFFFFF.
  SwapWords32(words);
  EXPECT_EQ(words, (std::vector<std::int32_t>{0x04030201, static_cast<std::int32_t>(0xFEFFFFFF)}));
}

}  // namespace
}  // namespace korvel
