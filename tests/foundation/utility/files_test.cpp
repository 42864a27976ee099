#include "foundation/utility/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "foundation/utility/endian.h"
#include "foundation/utility/install.h"
#include "foundation/utility/units.h"
#include "platform/sysinfo.h"
#include "tests/support/test_files.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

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

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetUnitsState();
    ResetFilesState();
    dir_ =
        RunFolder() / ("korvel_files_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    prefix_ = dir_.string() + "/";
  }
  void TearDown() override {
    ResetUnitsState();
    ResetFilesState();
    // Under a long temporary folder Windows may refuse a path below dir_;
    // what is left goes with the run's folder.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
  std::string prefix_;
};

TEST_F(FilesTest, NewAndPrintBackUpAnExistingFileAndReplaceTheOldBackup) {
  for (const char* keyword : {"NEW", "PRINT"}) {
    SCOPED_TRACE(keyword);
    WriteFile(dir_ / "RESULT.LIS", "CURRENT\n");
    WriteFile(dir_ / "RESULT.LIS.bak", "OLDER\n");
    int status = 77;
    OPNFIL(10, prefix_, "RESULT", ".LIS", keyword, "FORMATTED", status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(ReadAll(dir_ / "RESULT.LIS.bak"), "CURRENT\n");
    EXPECT_EQ(fs::file_size(dir_ / "RESULT.LIS"), 0u);
    EXPECT_EQ(UnitWriteLine(10, "FRESH"), kIoOk);
    CLSFIL(10, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadAll(dir_ / "RESULT.LIS"), "FRESH\n");
  }
  // OPNPRT turns NEW into PRINT: the backup is made the same way.
  int status = 77;
  OPNPRT(11, prefix_, "RESULT", ".LIS", "NEW", status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(ReadAll(dir_ / "RESULT.LIS.bak"), "FRESH\n");
}

// A unit opened NEW again on the file it still has open (a second run start
// in one process opens its log again) keeps what it wrote as the backup and
// starts an empty file. Windows refuses to rename an open file, so the unit
// must let go of it before the backup is made.
TEST_F(FilesTest, NewOnTheFileTheUnitHasOpenKeepsItAsTheBackup) {
  int status = 77;
  OPNPRT(10, prefix_, "RUN", ".MLG", "NEW", status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(UnitWriteLine(10, "FIRST"), kIoOk);
  OPNPRT(10, prefix_, "RUN", ".MLG", "NEW", status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(UnitWriteLine(10, "SECOND"), kIoOk);
  CLSFIL(10, status);
  EXPECT_EQ(ReadAll(dir_ / "RUN.MLG.bak"), "FIRST\n");
  EXPECT_EQ(ReadAll(dir_ / "RUN.MLG"), "SECOND\n");

  // The same for a direct-access file.
  std::vector<std::int32_t> record{1, 2, 3, 4};
  OPNDAF(20, prefix_, "PAGES", ".MOD", 4, "NEW", "UNFORMATTED", status);
  ASSERT_EQ(status, 0);
  RWDAF("W", 20, 1, record, 4, status);
  ASSERT_EQ(status, 0);
  OPNDAF(20, prefix_, "PAGES", ".MOD", 4, "NEW", "UNFORMATTED", status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(UnitRecordCount(20), 0);
  CLSDAF(20, status);
  EXPECT_EQ(ReadAll(dir_ / "PAGES.MOD.bak").size(), 16u);

  // A unit with another file open leaves that one alone.
  OPNPRT(11, prefix_, "OTHER", ".LIS", "NEW", status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(UnitWriteLine(11, "KEPT"), kIoOk);
  OPNPRT(12, prefix_, "RUN", ".MLG", "NEW", status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(UnitWriteLine(11, "STILL OPEN"), kIoOk);
  UnitCloseAll();
  EXPECT_EQ(ReadAll(dir_ / "OTHER.LIS"), "KEPT\nSTILL OPEN\n");
  EXPECT_EQ(ReadAll(dir_ / "RUN.MLG.bak"), "SECOND\n");
}

TEST_F(FilesTest, StatusAndFormKeywordsDecideTheOpen) {
  WriteFile(dir_ / "IN.TXT", "LINE 1\n");
  struct Case {
    const char* status;
    const char* form;
    const char* name;
    int expected;
    std::int64_t recordLength;
  };
  const std::vector<Case> cases{
      {"OLD", "FORMATTED", "IN", 0, 0},
      {"OLD", "FORMATTED", "MISSING", kIoFileNotFound, 0},
      {"READ", "FORMATTED", "IN", 0, 0},
      {"UNKNOWN", "UNFORMATTED=512", "NEWFILE", 0, 512},
      {"UNKNOWN", "IEEE-UNFORMATTED", "NEWFILE", 0, 0},
      {"old", "formatted", "IN", 0, 0},
      {"BOGUS", "FORMATTED", "IN", kIoKeywordValueError, 0},
      {"OLD", "BINARY", "IN", kIoKeywordValueError, 0},
      {"OLD", "UNFORMATTED=AB", "IN", kIoKeywordValueError, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.status) + " " + c.form + " " + c.name);
    int status = 12345;
    OPNFIL(12, prefix_, c.name, ".TXT", c.status, c.form, status);
    EXPECT_EQ(status, c.expected);
    EXPECT_EQ(UnitIsOpen(12), c.expected == 0);
    if (c.expected == 0) {
      EXPECT_EQ(UnitRecordLength(12), c.recordLength);
    }
    CLSUNI(12, status);
  }
  EXPECT_FALSE(fs::exists(dir_ / "MISSING.TXT"));

  int status = 0;
  OPNFIL(12, prefix_, "IN", ".TXT", "READ", "FORMATTED", status);
  EXPECT_EQ(UnitWriteLine(12, "NO"), kIoWriteToReadOnly);
  OPNOLD(13, prefix_, "IN", ".TXT", "OLD", "FORMATTED", status);  // OLD becomes READ
  ASSERT_EQ(status, 0);
  EXPECT_EQ(UnitWriteLine(13, "NO"), kIoWriteToReadOnly);
  OPNFIL(14, prefix_, "IN", ".TXT", "APPEND", "FORMATTED", status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(UnitWriteLine(14, "LINE 2"), kIoOk);
  UnitCloseAll();
  EXPECT_EQ(ReadAll(dir_ / "IN.TXT"), "LINE 1\nLINE 2\n");

  // SCRATCH ignores directory, name and extension.
  OPNFIL(15, prefix_, "SCR", ".TXT", "SCRATCH", "UNFORMATTED", status);
  ASSERT_EQ(status, 0);
  EXPECT_FALSE(fs::exists(dir_ / "SCR.TXT"));
  EXPECT_EQ(UnitName(15), "");
}

TEST_F(FilesTest, DirectAccessPagesThroughOpndafAndRwdaf) {
  constexpr std::int32_t kWords = 4096;  // a 16,384-byte page
  int status = -5;
  OPNDAF(20, prefix_, "MODEL", ".MOD", kWords, "NEW", "UNFORMATTED", status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(UnitRecordLength(20), kWords * 4);
  std::vector<std::int32_t> page(kWords);
  for (std::int32_t record = 1; record <= 3; ++record) {
    std::iota(page.begin(), page.end(), record * -13579);
    RWDAF("W", 20, record, page, kWords, status);
    ASSERT_EQ(status, 0);
  }
  CLSDAF(20, status);
  ASSERT_EQ(status, 0);
  const std::string bytes = ReadAll(dir_ / "MODEL.MOD");
  ASSERT_EQ(bytes.size(), 3u * kWords * 4);
  EXPECT_EQ(ReadInt32LE(bytes.data()), -13579);  // words are little-endian on disk
  EXPECT_EQ(ReadInt32LE(bytes.data() + kWords * 4 + 4), -2 * 13579 + 1);

  OPNDAF(20, prefix_, "MODEL", ".MOD", kWords, "OLD", "UNFORMATTED", status);
  ASSERT_EQ(status, 0);
  std::vector<std::int32_t> back(kWords, 0);
  RWDAF("R", 20, 2, back, kWords, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(back.front(), -2 * 13579);
  EXPECT_EQ(back.back(), -2 * 13579 + kWords - 1);

  struct Case {
    const char* operation;
    std::int32_t record;
    std::int32_t words;
    std::size_t bufferWords;
    int expected;
  };
  const std::vector<Case> cases{
      {"R", 4, kWords, kWords, -3},  // one record past the end
      {"R", 4, 0, kWords, -3},       // no data, but the record is still missing
      {"R", 3, 0, kWords, 0},
      {"X", 1, kWords, kWords, -999},
      {"W", 1, 0, 0, 0},  // a count below 1 writes nothing
      {"R", 1, kWords, 10, kIoInvalidArgument},
      {"R", 1, kWords + 1, kWords + 1, kIoInputNeedsTooMuchData},
      {"R", 0, kWords, kWords, kIoRecordOutsideRange},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + " record " + std::to_string(c.record));
    std::vector<std::int32_t> buffer(c.bufferWords);
    status = 12345;
    RWDAF(c.operation, 20, c.record, buffer, c.words, status);
    EXPECT_EQ(status, c.expected);
  }
  EXPECT_EQ(UnitRecordCount(20), 3);

  // A FORMATTED direct file counts its record length in characters.
  OPNDAF(21, prefix_, "CHARS", ".DAT", 80, "NEW", "FORMATTED", status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(UnitRecordLength(21), 80);
  OPNDAF(22, prefix_, "BAD", ".DAT", 0, "NEW", "UNFORMATTED", status);
  EXPECT_EQ(status, kIoKeywordValueError);
  OPNDAF(22, prefix_, "BAD", ".DAT", 10, "ANCIENT", "UNFORMATTED", status);
  EXPECT_EQ(status, kIoKeywordValueError);
}

TEST_F(FilesTest, IoStatusTextsAreTheStoredOnes) {
  struct Case {
    int number;
    std::string_view text;
  };
  const std::vector<Case> cases{
      {21, "    21:DUPLICATE FILE SPECIFICATIONS"},
      {27, "    27:TOO MANY RECORDS IN I/O STATEMEMT"},
      {29, "    29:FILE NOT FOUND"},
      {45, "    45:KEYWORD VALUE ERROR IN OPEN STATEMENT"},
      {48, "    48:INVALID ARGUMENT TO FORTRAN RUN-TIME LIBRARY"},
      {607, "   607:FILE READ-ONLY OR LOCKED AGAINST WRITING"},
      {616, "   616:INVALID NUMBER IN INPUT"},
      {9999, "OPERATING SYSTEM MESSAGE NO.:   9999"},
      {58, "OPERATING SYSTEM MESSAGE NO.:     58"},
      {-1, "OPERATING SYSTEM MESSAGE NO.:     -1"},
      {0, "OPERATING SYSTEM MESSAGE NO.:      0"},
      {1234567, "OPERATING SYSTEM MESSAGE NO.: ******"},
  };
  for (const auto& c : cases) {
    Chars<72> text;
    IOSTXT(c.number, text);
    EXPECT_EQ(text.trimmed(), c.text) << c.number;
  }
  // A text too short for the number gets the words only, cut to its length.
  Chars<35> shortText;
  IOSTXT(9999, shortText);
  EXPECT_EQ(shortText.trimmed(), "OPERATING SYSTEM MESSAGE NO.:");
  Chars<10> tiny;
  IOSTXT(29, tiny);
  EXPECT_EQ(tiny.view(), "    29:FIL");

  // The table: 56 entries, increasing numbers, each fitting in 72 characters.
  EXPECT_EQ(kIoStatusTexts.size(), 56u);
  for (std::size_t i = 1; i < kIoStatusTexts.size(); ++i) {
    EXPECT_LT(kIoStatusTexts[i - 1].number, kIoStatusTexts[i].number);
    EXPECT_LE(kIoStatusTexts[i].message.size() + 7, 72u);
  }
}

TEST_F(FilesTest, RenameReplacesTheTargetAndNeverLosesTheFile) {
  WriteFile(dir_ / "A.TXT", "A\n");
  WriteFile(dir_ / "B.TXT", "B\n");
  int status = 99;
  RENFIL(prefix_ + "A.TXT", prefix_ + "B.TXT   ", status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(fs::exists(dir_ / "A.TXT"));
  EXPECT_EQ(ReadAll(dir_ / "B.TXT"), "A\n");

  struct Case {
    std::string from, to;
    int expected;
  };
  const std::vector<Case> cases{
      {prefix_ + "A.TXT", prefix_ + "C.TXT", 1},       // old file missing
      {std::string(256, 'x'), prefix_ + "C.TXT", -2},  // name too long
      {prefix_ + "B.TXT", std::string(300, 'y'), -2},
      {prefix_ + "B.TXT", prefix_ + "B.TXT", 0},          // same file: left alone
      {prefix_ + "B.TXT", dir_.string() + "\\B.TXT", 0},  // same file, other separator
  };
  for (const auto& c : cases) {
    status = 99;
    RENFIL(c.from, c.to, status);
    EXPECT_EQ(status, c.expected) << c.from.substr(0, 40) << " -> " << c.to.substr(0, 40);
  }
  EXPECT_EQ(ReadAll(dir_ / "B.TXT"), "A\n");
  EXPECT_FALSE(fs::exists(dir_ / "C.TXT"));
}

TEST_F(FilesTest, ScratchNameUsesTheWholeProcessId) {
  const char* saved = std::getenv("TMPDIR");
  const std::string savedValue = saved != nullptr ? saved : "";
  Chars<20> user;
  USRNAM(user);
  const std::string who = user.trimmed().empty() ? "TMP" : user.str();
  const std::string pid = std::to_string(platform::ProcessId());

  SetEnv("TMPDIR", nullptr);
  ResetFilesState();
  Chars<80> name;
  SCRNAM(name);
  EXPECT_EQ(name.trimmed(), who + pid);

  // A folder too long for the whole name is left out, not cut to a folder
  // nobody named; one that fits stands in front.
  const std::string folder = ".";
  const std::filesystem::path longFolder = dir_ / std::string(80, 'f');
  // Under a long temporary folder the path can pass what Windows makes:
  // the folder is left out for its length alone, made or not.
  std::error_code made;
  std::filesystem::create_directories(longFolder, made);
  const struct {
    std::string tmpdir, expected;
  } cases[] = {{longFolder.string(), who + pid}, {folder, folder + "\\" + who + pid}};
  for (const auto& c : cases) {
    SetEnv("TMPDIR", c.tmpdir.c_str());
    ResetFilesState();
    ::testing::internal::CaptureStderr();
    SCRNAM(name);
    const std::string warned = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(name.trimmed(), c.expected);
    EXPECT_EQ(warned.find("is too long for the 80 characters") != std::string::npos, c.expected == who + pid) << warned;
  }
#ifdef _WIN32
  // On Windows a TMPDIR that names no folder (a Unix path, say) gives the
  // system's temporary folder.
  SetEnv("TMPDIR", "/no/such/folder");
  ResetFilesState();
  Chars<80> fallback;
  SCRNAM(fallback);
  EXPECT_EQ(fallback.trimmed().find("/no/such/folder"), std::string_view::npos) << fallback.trimmed();
  EXPECT_NE(fallback.trimmed().find(who + pid), std::string_view::npos);
  SetEnv("TMPDIR", folder.c_str());
  ResetFilesState();
  SCRNAM(name);
#endif
  // Made once: a later change of TMPDIR does not change it.
  SetEnv("TMPDIR", "/elsewhere");
  Chars<80> again;
  SCRNAM(again);
  EXPECT_EQ(again.view(), name.view());

  SetEnv("TMPDIR", saved != nullptr ? savedValue.c_str() : nullptr);
  ResetFilesState();
}

TEST_F(FilesTest, IntegerFieldsAndSystemErrorTexts) {
  struct Case {
    std::int32_t first, last, value;
    std::string_view expected;
  };
  const std::vector<Case> cases{
      {1, 3, 123456, "***......."}, {2, 6, 42, ".   42...."}, {1, 10, -7, "        -7"}, {8, 10, -99, ".......-99"},
      {8, 10, -100, ".......***"},  {0, 3, 1, ".........."},  // positions outside the text: unchanged
      {5, 11, 1, ".........."},     {6, 5, 1, ".........."},
  };
  for (const auto& c : cases) {
    std::string text(10, '.');
    INTFLD(text, c.first, c.last, c.value);
    EXPECT_EQ(text, c.expected) << c.first << ".." << c.last << " " << c.value;
  }

  Chars<200> message;
  ERRTXT(ENOENT, message);
  const std::string_view m = message.view();
  const std::size_t nul = m.find('\0');
  ASSERT_NE(nul, std::string_view::npos);
  EXPECT_GT(nul, 0u);
  EXPECT_EQ(m.find_first_not_of('\0', nul), std::string_view::npos);
  EXPECT_EQ(PaddedLength(m), nul);
}

}  // namespace
}  // namespace korvel
