// Banner page: large letters, layouts, and output to a file unit or the
// banner sink.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/messages/hooks.h"
#include "foundation/utility/banner.h"
#include "foundation/utility/run.h"
#include "foundation/utility/files.h"
#include "foundation/utility/install.h"
#include "foundation/utility/units.h"
#include "tests/support/test_files.h"

namespace korvel {
namespace {

// Opens PATH as a new print file on UNIT; returns the I/O status.
int OpenPrint(int unit, const std::filesystem::path& path) {
  int status = 0;
  OPNPRT(unit, "", path.string(), "", "NEW", status);
  return status;
}

struct BannerCall {
  int kind;
  std::string text;
};

std::vector<BannerCall>& Calls() {
  static std::vector<BannerCall> calls;
  return calls;
}

class BannerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRunState();
    ResetHooksState();
    Calls().clear();
    Hooks().bannerSink = [](int kind, std::string_view text) { Calls().push_back({kind, std::string(text)}); };
  }
  void TearDown() override {
    ResetRunState();
    ResetHooksState();
    ResetInstallState();
  }

  // The lines sent to the sink, without the closing call.
  static std::vector<std::string> SinkLines() {
    std::vector<std::string> lines;
    for (const BannerCall& c : Calls())
      if (c.kind == 0) lines.push_back(c.text);
    return lines;
  }

  static void Print(int unit, std::string_view heading, std::string_view notes = " ",
                    std::string_view description = "Stochastic fatigue analysis") {
    BANPAG(unit, "KORVEL", description, "1.0-01", "upd 3", notes, "15-DEC-2026", heading);
  }
};

TEST_F(BannerTest, LargeLettersWidths) {
  struct Case {
    const char* text;
    int length;
    int width;
  } cases[] = {
      {"K.1", 131, 20},                                  // 6 + 2 + 5 + 2 + 5
      {"k/1", 131, 13},                                  // the slash has no glyph and leaves no gap
      {"AAA", 16, 16},                                   // the third A would pass column 16
      {"AAA", 15, 7},   {"", 131, 0}, {"A B", 131, 25},  // the blank glyph is 7 columns
      {"  ", 131, 0},
  };
  for (const Case& c : cases) {
    std::vector<char> lines(static_cast<std::size_t>(7 * c.length), 'x');
    int width = -1;
    BIGLET(c.text, '*', lines, c.length, width);
    EXPECT_EQ(width, c.width) << c.text;
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (static_cast<int>(i % static_cast<std::size_t>(c.length)) >= c.width) {
        ASSERT_EQ(lines[i], ' ') << c.text << " at " << i;
      }
  }
}

TEST_F(BannerTest, LargeLettersDrawTheGlyphRowsWithTheFill) {
  constexpr int kLength = 20;
  std::array<char, 7 * kLength> lines{};
  int width = 0;
  BIGLET("a1", '@', lines, kLength, width);
  auto row = [&](int r) { return std::string(lines.data() + r * kLength, static_cast<std::size_t>(width)); };
  EXPECT_EQ(width, 14);
  EXPECT_EQ(row(0), " @@@@@     @  ");
  EXPECT_EQ(row(1), "@     @   @@  ");
  EXPECT_EQ(row(2), "@     @  @ @  ");
  EXPECT_EQ(row(3), "@@@@@@@    @  ");
  EXPECT_EQ(row(6), "@     @  @@@@@");
}

TEST_F(BannerTest, UpperCaseCopy) {
  struct Case {
    char in, out;
  } cases[] = {{'a', 'A'}, {'z', 'Z'}, {'A', 'A'}, {'1', '1'}, {'{', '{'}, {'`', '`'}};
  for (const Case& c : cases) {
    char out = '?';
    CHARUP(out, c.in);
    EXPECT_EQ(out, c.out) << c.in;
  }
}

TEST_F(BannerTest, NoneWritesNothing) {
  Print(6, "NONE");
  EXPECT_TRUE(Calls().empty());
}

TEST_F(BannerTest, ShortLayoutPlacesTheBlocks) {
  Print(6, "SHORT", "Read the manual first.");
  const std::vector<std::string> lines = SinkLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(Calls().back().kind, 1);
  EXPECT_EQ(Calls().back().text, " ");
  auto find = [&](const std::string& text) {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].find(text) != std::string::npos) return static_cast<int>(i) + 1;
    return 0;
  };
  const int name = find("K O R V E L");
  EXPECT_EQ(name, 18);
  EXPECT_EQ(lines[17].find("K O R V E L"), 34u);  // centred on column 40
  EXPECT_EQ(find("Stochastic fatigue analysis"), 20);
  EXPECT_EQ(lines[15].find_first_not_of(' '), lines[21].find_first_not_of(' '));  // box top and bottom
  const int marketing = find("Marketing and Support by YTX Software");
  EXPECT_EQ(marketing, 24);
  EXPECT_EQ(lines[static_cast<std::size_t>(marketing - 1)].find("Marketing"), 21u);  // column 22
  const int block = find("Program id   : 1.0-01");
  EXPECT_EQ(block, marketing + 2);
  EXPECT_EQ(lines[static_cast<std::size_t>(block - 1)].find("Program id"), 2u);
  EXPECT_EQ(lines[static_cast<std::size_t>(block - 1)].find("Computer         : "), 42u);
  EXPECT_EQ(find("Release date : 15-DEC-2026"), block + 1);
  EXPECT_EQ(find("Access time  : "), block + 2);
  EXPECT_EQ(find("Impl. update     : upd 3"), block + 1);
  EXPECT_EQ(find("Special notes for this program version :"), block + 6);
  EXPECT_EQ(find("   Read the manual first."), block + 7);
  for (const std::string& line : lines) {
    EXPECT_FALSE(line.empty());
    EXPECT_LE(line.size(), 79u);
    if (line != " ") {
      EXPECT_NE(line.back(), ' ');
    }
  }
  EXPECT_NE(lines.front(), "1");
}

TEST_F(BannerTest, LongDescriptionsUseTheirSecondAndThirdParts) {
  const std::string description = std::string(80, 'a') + std::string(80, 'b') + std::string(20, 'c');
  Print(6, "SHORT", " ", description);
  const std::vector<std::string> lines = SinkLines();
  auto find = [&](const std::string& text) {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].find(text) != std::string::npos) return static_cast<int>(i) + 1;
    return 0;
  };
  const int second = find(std::string(79, 'b'));
  ASSERT_GT(second, 0);
  EXPECT_EQ(find("Marketing and Support"), second + 2);
  EXPECT_GT(find(std::string(20, 'c')), find("Installation"));
  EXPECT_EQ(find("Copyright"), 0);
}

TEST_F(BannerTest, LongLayoutToAFileUnitMatchesTheSinkLines) {
  const std::filesystem::path folder = RunFolder() / "korvel_messages_tests";
  std::filesystem::create_directories(folder);
  const std::filesystem::path path = folder / "banner_long.LIS";
  ASSERT_EQ(OpenPrint(31, path), 0);
  Print(31, "LONG");
  UnitClose(31);
  EXPECT_TRUE(Calls().empty());
  const std::vector<std::string> file = ReadLines(path);
  std::filesystem::remove(path);
  ASSERT_GT(file.size(), 40u);
  EXPECT_EQ(file[0], "1");  // new-page control
  for (const std::string& line : file) EXPECT_LE(line.size(), 131u);
  // Rows 24 to 30 hold the name in large letters, centred on column 65.
  // KORVEL is 51 columns wide: columns 40 to 90, from the top of the K to
  // the foot of the L.
  EXPECT_EQ(file[23].find("*    *"), 39u);
  EXPECT_EQ(file[29].rfind("*******"), 83u);
  EXPECT_NE(file[32].find("Stochastic fatigue analysis"), std::string::npos);
  EXPECT_EQ(file[39].find("Marketing and Support by YTX Software"), 46u);  // line 40, column 47
  EXPECT_EQ(file[43].find("Program id"), 15u);
  EXPECT_EQ(file[43].find("Computer"), 79u);

  Print(6, "WIDE");
  std::vector<std::string> sink = SinkLines();
  ASSERT_EQ(sink.size(), file.size());
  for (std::size_t i = 0; i < sink.size(); ++i)
    if (sink[i].find("Access time") == std::string::npos) {
      EXPECT_EQ(sink[i], file[i]) << i;
    }
}

TEST_F(BannerTest, InstallationSettingsAddAddressesAndUpperCase) {
  ResetInstallState();
  SetInstallationSettings({"LETTER-CASE UPPER", "LOCAL-ADDRESSES Harbour-Road-1 Phone-123"});
  Print(6, "SHORT");
  const std::vector<std::string> lines = SinkLines();
  ASSERT_GE(lines.size(), 4u);
  // The addresses follow the maker's notice, three columns in; the page is
  // upper-cased, and two blank lines end it.
  EXPECT_EQ(lines[lines.size() - 4], "     HARBOUR-ROAD-1");
  EXPECT_EQ(lines[lines.size() - 3], "     PHONE-123");
  EXPECT_EQ(lines[lines.size() - 2], " ");
  EXPECT_EQ(lines[lines.size() - 1], " ");
  for (const std::string& line : lines)
    for (char c : line) EXPECT_FALSE(c >= 'a' && c <= 'z') << line;
}

TEST_F(BannerTest, SpacingOptionsMoveTheBlocks) {
  struct Case {
    const char* heading;
    bool new_page;
    int name_line;
    const char* name;
  } cases[] = {
      {"SHORT", false, 18, "K O R V E L"},      {"NARROW", true, 22, "K O R V E L"},
      {"SHORT/SMALL", false, 7, "K O R V E L"}, {"NARROW/SMALL", true, 9, "K O R V E L"},
      {"anything", false, 18, "K O R V E L"},
  };
  for (const Case& c : cases) {
    Calls().clear();
    Print(6, c.heading);
    const std::vector<std::string> lines = SinkLines();
    ASSERT_GT(lines.size(), static_cast<std::size_t>(c.name_line)) << c.heading;
    EXPECT_EQ(lines[0] == "1", c.new_page) << c.heading;
    EXPECT_NE(lines[static_cast<std::size_t>(c.name_line - 1)].find(c.name), std::string::npos) << c.heading;
    const bool small = std::string(c.heading).find("SMALL") != std::string::npos;
    bool spaced_logo = false;
    for (const std::string& l : lines) spaced_logo = spaced_logo || l.find("V  A  N  T  O") == 32;
    EXPECT_EQ(spaced_logo, small) << c.heading;
  }
}

}  // namespace
}  // namespace korvel
