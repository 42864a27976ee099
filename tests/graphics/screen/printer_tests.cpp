// The printer driver: the page mapping and pen widths, the open and its
// failure, pages and documents, and (Windows) PostScript from the default
// printer written to a file.
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "graphics/drivers/printer.h"
#include "tests/graphics/screen/screen_fixture.h"

namespace korvel::screentest {
namespace {

TEST(PrinterPage, MappingModesPlaceThePointAsThePageIsTurned) {
  struct Case {
    int32_t mode, x, y, column, row;
  };
  // Margins 10 and 12 on a page 1000 x 2000 after the exchange.
  const Case cases[] = {
      {0, 0, 0, 10, 1988},     {0, 100, 50, 110, 1938}, {1, 0, 0, 1990, 988},
      {1, 100, 50, 1940, 888}, {-1, 0, 0, 10, 12},      {-1, 100, 50, 60, 112},
  };
  for (const Case& c : cases) {
    int32_t column = 0, row = 0;
    GwPageMap(c.mode, c.x, c.y, 10, 12, 1000, 2000, column, row);
    EXPECT_EQ(column, c.column) << c.mode << " " << c.x << "," << c.y;
    EXPECT_EQ(row, c.row) << c.mode << " " << c.x << "," << c.y;
  }
}

TEST(PrinterPage, ThePenWidthFactorFollowsTheResolution) {
  // Line width 3 gives 9 pixels at 600 dpi, 3 at 300 dpi.
  EXPECT_EQ(3 * GwPenFactor(600.0 / 25.4), 9);
  EXPECT_EQ(3 * GwPenFactor(300.0 / 25.4), 3);
  EXPECT_EQ(GwPenFactor(2.0), 1);
}

#ifndef _WIN32
// Sends inquiry CODE with its words to the printer driver directly.
void PrinterInquiry(int32_t code) {
  KernelState& k = Kernel();
  k.inquiry = 16 * 256 + code;
  int32_t fc = kDriverInquiry;
  DRWPRN(fc);
}

TEST_F(ScreenTest, WithoutAPrinterTheOpenIsGivenUpWithSeverityThree) {
  KernelState& k = Kernel();
  k.params.fill(0);
  k.params[3] = 6 * 256 + 2;
  PrinterInquiry(64);
  k.params[1] = 0;
  PrinterInquiry(67);
  EXPECT_EQ(k.params[1], 233);
}
#else

class PrinterTest : public ScreenTest {
 protected:
  // Keeps the page FROM as NAME in the build folder, where the Windows stage
  // renders it. An older copy is removed first: under Wine the library
  // can refuse to copy over an existing file ("File exists") even when told
  // to overwrite it, as the printer tests met on a second run.
  static void Keep(const std::string& from, const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(KORVEL_TEST_BUILD) / "screen";
    std::filesystem::create_directories(folder);
    std::filesystem::remove(folder / name);
    std::filesystem::copy_file(from, folder / name);
  }
  void SetUp() override {
    ScreenTest::SetUp();
    output_ = RunFolderText() + "printer.ps";
    GwPrnSetOutput(output_);
  }
  void TearDown() override {
    GwPrnSetOutput("");
    ScreenTest::TearDown();
  }
  std::string output_;
};

TEST_F(PrinterTest, TheDefaultPrinterPrintsOneDocumentAPageAndTwoClearsGiveOnePage) {
  NITDEV(6);
  ASSERT_EQ(Pending(), 0);
  EXPECT_EQ(GwPrnFacts().documents, 1);
  // A clear right after the open spools no blank document.
  Value(8, 4, 0);
  EXPECT_EQ(GwPrnFacts().documents, 1);
  Begin();
  Colour(2);
  Value(12, 2, 30);
  Move(0.1f, 0.1f);
  Draw(0.9f, 0.1f);
  Draw(0.9f, 0.9f);
  Draw(0.1f, 0.9f);
  Draw(0.1f, 0.1f);
  Move(0.2f, 0.5f);
  Text("VRAX [page 1]", 0.8f, 0.5f, 0.2f, 0.55f);
  End();
  Value(8, 4, 0);
  Value(8, 4, 0);
  EXPECT_EQ(GwPrnFacts().documents, 2);
  // Resolution of the printer and the pen factor it gives.
  const GwPrinterFacts facts = GwPrnFacts();
  EXPECT_EQ(facts.penFactor, GwPenFactor(facts.dpi / 25.4));
  RLSDEV(6);
  std::ifstream in(RunFolderText() + "printer-1.ps", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string ps = text.str();
  EXPECT_EQ(ps.rfind("%!PS", 0), 0u) << ps.substr(0, 40);
  // Kept beside the screenshots for the look at the page.
  Keep(RunFolderText() + "printer-1.ps", "printer-1.ps");
}

// Without an orientation chosen a portrait sheet takes the plot a quarter
// turn round (landscape), so that the drawing fills the sheet rather than
// sitting at its foot.
TEST_F(PrinterTest, WithoutAnOrientationChoiceThePlotIsPrintedLandscape) {
  NITDEV(6);
  ASSERT_EQ(Pending(), 0);
  std::array<int32_t, 1> items{};
  std::array<float, 2> reals{};
  DATDEV(items, 0, reals, 2);
  EXPECT_GT(reals[0], reals[1]) << "the page is wider than high";
  EXPECT_NE(GwPrnFacts().orientation, 1);
  RLSDEV(6);
}

TEST_F(PrinterTest, OrientationChoiceTwoTurnsAPortraitPageAQuarterTurn) {
  // Device option 9 is the orientation choice (inquiry word 15 of the open).
  const int32_t options[9] = {0, 0, 0, 0, 0, 0, 0, 0, 2};
  NITOPT(options, 9);
  NITDEV(6);
  ASSERT_EQ(Pending(), 0);
  EXPECT_EQ(GwPrnFacts().orientation, -1);
  // The page is now wider than high.
  std::array<int32_t, 1> items{};
  std::array<float, 2> reals{};
  DATDEV(items, 0, reals, 2);
  EXPECT_GT(reals[0], reals[1]);
  Begin();
  Colour(1);
  Move(0.1f, 0.1f);
  Text("TURNED", 0.6f, 0.1f, 0.1f, 0.15f);
  End();
  RLSDEV(6);
  Keep(RunFolderText() + "printer-1.ps", "printer-turned-1.ps");
}

#endif

}  // namespace
}  // namespace korvel::screentest
