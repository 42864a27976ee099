// A whole report through the table print module: devices, a table of two
// record lines wrapped at width 79, a print file and a CSV file compared
// with golden files, and the screen pager's answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/messages/hooks.h"
#include "foundation/print/pages.h"
#include "foundation/print/print.h"
#include "foundation/utility/dates.h"
#include "foundation/utility/options.h"
#include "foundation/utility/run.h"
#include "tests/support/test_files.h"

namespace korvel {
namespace {

constexpr int kPrintUnit = 42;

platform::LocalDateTime FixedClock() { return {2026, 12, 15, 4, 5, 6}; }

// The print files' folder, relative to the run folder the tests work in:
// the prefix of a print file holds 72 characters, and the run folder's full
// path may be longer.
std::string Dir() { return "./"; }

std::string Golden(const char* name) { return std::string(KORVEL_TEST_DATA) + "/print/" + name; }

std::vector<std::string>& Shown() {
  static std::vector<std::string> shown;
  return shown;
}

// The pager's scripted answers, taken in turn; 1 once they run out.
std::vector<int>& Answers() {
  static std::vector<int> answers;
  return answers;
}
int& Asked() {
  static int asked = 0;
  return asked;
}

int ScriptedPager() {
  const int k = Asked()++;
  return k < static_cast<int>(Answers().size()) ? Answers()[static_cast<std::size_t>(k)] : 1;
}

// The program's set-up: FILE, SCREEN and CSVFILE, as the session makes them.
void SetUpDevices() {
  int status = -1;
  PTINIT(0, status);
  ASSERT_EQ(status, 0);
  PTPROG("KORVEL", "KORVEL", "Spectral fatigue analysis", "2.0-01", " ", " ", "15-DEC-2026", 0, {}, status);
  ASSERT_EQ(status, 0);
  int device = 0;
  PTDDEV("FILE", kPrintUnit, 0, device, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(device, 1);
  PTDDEV("SCREEN", 6, 1, device, status);
  ASSERT_EQ(status, 0);
  PTDDEV("CSVFILE", kPrintUnit, 2, device, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(device, 3);
  PTSDEV("SCREEN", device, status);
  ASSERT_EQ(status, 0);
}

// Defines the table "FATRES" (mode 3): line 1 Element, Point, Damage,
// Usage factor, Stress range, Cycles, Remark; line 2 Period, Sig. height.
int DefineTable() {
  int table = 0;
  bool exists = false;
  int status = -1;
  PTBTAB("FATRES", 3, table, exists, status);
  EXPECT_EQ(status, 0);
  if (exists) {
    PTDTAB("FATRES", status);
    PTBTAB("FATRES", 3, table, exists, status);
  }
  PTTHDR(table, "Fatigue results of the test run", status);
  EXPECT_EQ(status, 0);
  PTBREC(table, status);
  PTRLIN(table, 2, status);
  EXPECT_EQ(status, 0);
  struct F {
    int line, seq;
    const char* name;
    const char* text;
    const char* format;
    int width, decimals;
  } fields[] = {
      {1, 1, "Element", "Element number", "I", 8, 0},
      {1, 2, "Point", "Check point.BR.of the element", "A", 6, 0},
      {1, 3, "Damage", "Accumulated damage", "E", 11, 4},
      {1, 4, "Usage factor", "", "F", 8, 3},
      {1, 5, "Stress range", "Largest stress range in MPa", "E", 10, 3},
      {1, 6, "Cycles", "", "I", 9, 0},
      {1, 7, "Remark", "", "A", 16, 0},
      {2, 1, "Period", "Peak period in s", "F", 7, 2},
      {2, 2, "Sig. height", "Significant wave height in m", "F", 8, 2},
  };
  for (const F& f : fields) {
    PTDFLD(table, f.line, f.seq, f.name, f.text, f.format, status);
    EXPECT_EQ(status, 0) << f.name;
    PTFWID(table, f.line, f.seq, f.width, f.decimals, status);
    EXPECT_EQ(status, 0) << f.name;
  }
  PTEREC(table, status);
  EXPECT_EQ(status, 0);
  PTETAB(table, status);
  EXPECT_EQ(status, 0);
  return table;
}

void PrintRecords(int table, int count) {
  int status = 0;
  for (int k = 1; k <= count; ++k) {
    PTPIVA(table, 1, 1, 1000 + k, status);
    PTPCVA(table, 1, 2, k % 2 == 0 ? "TOP" : "BOTTOM", status);
    PTPRVA(table, 1, 3, 1.25e-3f * static_cast<float>(k), status);
    PTPRVA(table, 1, 4, 0.0625f * static_cast<float>(k), status);
    PTPRVA(table, 1, 5, 12.5f * static_cast<float>(k * k), status);
    PTPIVA(table, 1, 6, k * 123457, status);
    if (k % 10 == 0) PTPCVA(table, 1, 7, "tenth record", status);
    PTPRVA(table, 2, 1, 4.0f + 0.25f * static_cast<float>(k), status);
    if (k == 7) {
      int mode = 1;
      PTPFTX(table, 2, 2, " None", mode, status);
    } else {
      PTPRVA(table, 2, 2, 0.5f * static_cast<float>(k), status);
    }
    PTPEND(table, status);
    ASSERT_EQ(status, 0) << k;
    if (PTABRT()) return;
  }
}

void Report(const char* device, int records) {
  int status = 0;
  int number = 0;
  PTSDEV(device, number, status);
  ASSERT_EQ(status, 0);
  PTBEGN();
  const int table = DefineTable();
  int active = 0;
  PTATAB("FATRES", active, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(active, table);
  PTNOME(table, status);
  ASSERT_EQ(status, 0);
  PTWLIN(table, " ", status);
  int mode = 2;
  PTNPAG(table, mode, status);
  ASSERT_EQ(status, 0);
  PrintRecords(table, records);
}

class PrintReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRunState();
    ResetOptionsState();
    ResetHooksState();
    ResetPrintState();
    SetLocalClock(FixedClock);
    Shown().clear();
    Answers().clear();
    Asked() = 0;
    Hooks().printSink = [](std::string_view text) { Shown().emplace_back(text); };
    Hooks().pageEnd = ScriptedPager;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(RunFolder());
    SetUpDevices();
  }
  void TearDown() override {
    int status = 0;
    PTCLOS(1, 0, status);
    ResetPrintState();
    SetLocalClock(nullptr);
    ResetHooksState();
    ResetRunState();
    std::filesystem::current_path(previous_);
  }
  std::filesystem::path previous_;
};

// Everything after the banner page: the file from its first page start.
std::vector<std::string> AfterBanner(const std::vector<std::string>& lines, std::size_t& bannerLines) {
  std::size_t k = 0;
  while (k < lines.size() && lines[k] != "\f") ++k;
  bannerLines = k;
  return {lines.begin() + static_cast<std::ptrdiff_t>(k), lines.end()};
}

void ExpectGolden(const std::vector<std::string>& actual, const char* name) {
  const std::vector<std::string> golden = ReadLines(Golden(name));
  if (std::getenv("KORVEL_PRINT_WRITE") != nullptr) {
    std::ofstream out(std::string(KORVEL_TEST_BUILD) + "/" + name, std::ios::binary);
    for (const std::string& l : actual) out << l << '\n';
  }
  ASSERT_EQ(actual.size(), golden.size()) << name;
  for (std::size_t k = 0; k < golden.size(); ++k) EXPECT_EQ(actual[k], golden[k]) << name << " line " << k + 1;
}

TEST_F(PrintReportTest, PrintFileHoldsBannerHeadingsAndWrappedRecords) {
  int status = 0;
  int device = 0;
  PTDSIZ(1, 0, 79, status);
  ASSERT_EQ(status, 0);
  std::filesystem::remove(Dir() + "fatres.LIS");
  PTDFIL("FILE", "  " + Dir() + " ", " fatres ", status);
  ASSERT_EQ(status, 0);
  Report("FILE", 100);
  PTGDEV("FILE", device, status);
  EXPECT_EQ(device, kPrintUnit);
  PTCLOS(0, 1, status);
  ASSERT_EQ(status, 0);
  std::size_t bannerLines = 0;
  const std::vector<std::string> pages = AfterBanner(ReadLines(Dir() + "fatres.LIS"), bannerLines);
  EXPECT_GT(bannerLines, 10u);
  ExpectGolden(pages, "fatres.LIS");
}

TEST_F(PrintReportTest, CsvFileMarksEverySlotButTheLast) {
  int status = 0;
  PTDSIZ(3, 0, 79, status);
  std::filesystem::remove(Dir() + "fatres.csv");
  PTDFIL("CSVFILE", Dir(), "fatres", status);
  ASSERT_EQ(status, 0);
  Report("CSVFILE", 12);
  PTCLOS(1, 0, status);
  ASSERT_EQ(status, 0);
  std::size_t bannerLines = 0;
  const std::vector<std::string> pages = AfterBanner(ReadLines(Dir() + "fatres.csv"), bannerLines);
  EXPECT_GT(bannerLines, 10u);
  ExpectGolden(pages, "fatres.csv");
}

// A small screen table of two record lines: "Id" over "Value".
int DefineScreenTable() {
  int table = 0;
  bool exists = false;
  int status = 0;
  PTBTAB("SCRTAB", 4, table, exists, status);
  PTBREC(table, status);
  PTRLIN(table, 2, status);
  PTDFLD(table, 1, 1, "Id", "", "I", status);
  PTFWID(table, 1, 1, 6, 0, status);
  PTDFLD(table, 2, 1, "Value", "", "F", status);
  PTFWID(table, 2, 1, 8, 2, status);
  PTEREC(table, status);
  PTETAB(table, status);
  EXPECT_EQ(status, 0);
  return table;
}

int Record(int table, int id) {
  int status = 0;
  PTPIVA(table, 1, 1, id, status);
  PTPRVA(table, 2, 1, static_cast<float>(id) / 4.0f, status);
  PTPEND(table, status);
  return status;
}

int CountShown(const std::string& text) {
  int n = 0;
  for (const std::string& line : Shown()) n += line == text ? 1 : 0;
  return n;
}

TEST_F(PrintReportTest, ScreenPagerAnswersDecideWhatIsShown) {
  int status = 0;
  int device = 0;
  PTSDEV("SCREEN", device, status);
  PTBEGN();
  const int table = DefineScreenTable();
  int active = 0;
  PTATAB("SCRTAB", active, status);
  ASSERT_EQ(status, 0);
  int mode = 2;
  PTNPAG(table, mode, status);  // column headings in place: lines 1 to 3
  ASSERT_EQ(Shown().size(), 3u);
  EXPECT_EQ(Shown()[0], "      Id");  // line 1 is aligned on the right end of line 2
  EXPECT_EQ(Shown()[1], " Value");
  EXPECT_EQ(Shown()[2], "--------");

  Answers() = {1, 0, 2};
  // Ten records fill the page (3 + 10 x 2 = 23 lines of 24); the eleventh
  // asks before it is written, and after "continue" comes on a new page
  // under the column headings.
  for (int id = 1; id <= 10; ++id) ASSERT_EQ(Record(table, id), 0);
  EXPECT_EQ(Asked(), 0);
  ASSERT_EQ(Record(table, 11), 0);
  EXPECT_EQ(Asked(), 1);
  EXPECT_EQ(Shown()[23], "      Id");
  EXPECT_EQ(Shown()[26], "      11");
  EXPECT_EQ(Shown()[27], "    2.75");
  EXPECT_FALSE(PTABRT());
  for (int id = 12; id <= 20; ++id) ASSERT_EQ(Record(table, id), 0);
  EXPECT_EQ(Asked(), 1);

  // "Stop": the record that asked is not written; free lines are refused
  // until the report has looked at the abort flag.
  const std::size_t before = Shown().size();
  EXPECT_EQ(Record(table, 21), 0);
  EXPECT_EQ(Asked(), 2);
  EXPECT_EQ(Shown().size(), before);
  PTWLIN(table, "free line", status);
  EXPECT_EQ(status, -8);
  PTNPAG(table, mode, status);
  EXPECT_EQ(status, -8);
  EXPECT_FALSE(PTABRT());

  // The next record asks again; "end" leaves it unwritten and ends the loop.
  EXPECT_EQ(Record(table, 21), 0);
  EXPECT_EQ(Asked(), 3);
  EXPECT_EQ(Shown().size(), before);
  EXPECT_TRUE(PTABRT());
  EXPECT_EQ(CountShown("      21"), 0);
  EXPECT_EQ(CountShown("      20"), 1);
  EXPECT_EQ(CountShown("      Id"), 2);

  // A new activation clears the flags; an answer outside 0 to 2 is refused.
  PTATAB("SCRTAB", active, status);
  ASSERT_EQ(status, 0);
  EXPECT_FALSE(PTABRT());
  Answers() = {7};
  Asked() = 0;
  const std::size_t shown = Shown().size();
  EXPECT_EQ(Record(table, 22), 100);
  EXPECT_EQ(Asked(), 1);
  EXPECT_EQ(Shown().size(), shown);
  EXPECT_FALSE(PTABRT());
}

TEST_F(PrintReportTest, StartModesDecideWhetherTablesShareAPage) {
  int status = 0;
  int device = 0;
  PTDSIZ(1, 0, 79, status);
  std::filesystem::remove(Dir() + "modes.LIS");
  PTDFIL("FILE", Dir(), "modes", status);
  PTSDEV("FILE", device, status);
  PTBEGN();
  const int table = DefineScreenTable();
  PTSHMO(2);  // the first table starts a page, the next ones continue
  for (int k = 0; k < 3; ++k) {
    int active = 0;
    PTATAB("SCRTAB", active, status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(Record(table, k + 1), 0);
  }
  PTCLOS(0, 1, status);
  std::size_t bannerLines = 0;
  const std::vector<std::string> pages = AfterBanner(ReadLines(Dir() + "modes.LIS"), bannerLines);
  int pageStarts = 0;
  for (const std::string& line : pages) pageStarts += line == "\f" ? 1 : 0;
  EXPECT_EQ(pageStarts, 1);
  const std::vector<std::string> tail(pages.end() - 7, pages.end());
  // The continuing tables add their records under the first one's headings.
  const std::vector<std::string> expected = {" --------", "        1", "     0.25", "        2",
                                             "     0.50", "        3", "     0.75"};
  EXPECT_EQ(tail, expected);
  EXPECT_EQ(std::count(pages.begin(), pages.end(), std::string("       Id")), 1);
}

}  // namespace
}  // namespace korvel
