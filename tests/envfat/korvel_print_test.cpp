// The PRINT commands of the environment library through the real program
// in line mode by command file: the S-N curve, spreading function and wave
// statistics tables on a print file and a CSV file (compared with golden
// files), the screen's extra lines, and the refusal of a direction spacing
// too small for a cos-power spreading function.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/golden.h"
#include "tests/session/opened_model.h"
#include "tests/support/korvel_run.h"

namespace korvel::sessiontest {
namespace {

// The curves and statistics the prints show: one-, two- and three-segment
// curves, and one wave statistics of each kind (counted, ISSC, all
// parameters, Nordenstrom).
const std::string kCreate =
    "CREATE SN-CURVE 'U1' USER 'Test' 3 100 7 DEFAULT-TAIL\n"
    "CREATE SN-CURVE 'U2' USER 'Two' 3 100 7 ARBITRARY-TAIL 5 ARBITRARY-TAIL 12 7\n"
    "CREATE SN-CURVE 'U3' USER 'Three' 3 100 7 ARBITRARY-TAIL 5 ALIGNED-WITH-SECOND\n"
    "CREATE WAVE-SPREADING-FUNCTION 'C2' 'Cos two' COSINE-POWER 2\n"
    "CREATE WAVE-STATISTICS 'O1' 'Counted' SCATTER-DIAGRAM OCCURENCE ( 1 5 3 2 6 1 )\n"
    "CREATE WAVE-STATISTICS 'I1' 'ISSC' ISSC-SCATTER-DIAGRAM PROBABILITY ( 1 5 0.25 1.0005 6 0.75 )\n"
    "CREATE WAVE-STATISTICS 'A1' 'Three' ALL-PARAM-SCATTER OCHI-HUBBLE PROBABILITY"
    " ( 1 8 2 0.5 4 1 0.2  2 9 2 1 5 1 0.3  3 10 2 1.5 6 1 0.5 )\n"
    "CREATE WAVE-STATISTICS 'N1' 'Nordenstrom' NORDENSTROM ( 5 0.2 1 2 3.3  6 0.5 1.5 2.5 3  7 0.3 2 3 1 ) ;\n";

// The pages of a print file without its banner page, the date and time of
// each page heading masked.
std::string Pages(const std::string& file) {
  std::string text = WithoutCr(file);
  const std::size_t first = text.find(" PROGRAM: ");
  if (first == std::string::npos) return text;
  text.erase(0, text.rfind('\n', first) + 1);
  for (std::size_t at = text.find(" PROGRAM: "); at != std::string::npos; at = text.find(" PROGRAM: ", at + 1)) {
    const std::size_t line = text.rfind('\n', at);
    const std::size_t start = line == std::string::npos ? 0 : line + 1;
    text.replace(start, at - start, " DD-MMM-YYYY hh:mm");
    at = start + 18;
  }
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

class EnvPrint : public KorvelRun {
 protected:
  void SetUp() override {
    KorvelRun::SetUp();
    program_ = ProgramPath();
  }
};

TEST_F(EnvPrint, FileAndCsvTablesMatchTheGoldenFiles) {
  const std::string folder = Folder("file");
  const KorvelResult r = Run(folder, "T1", "NEW",
                             kCreate +
                                 "SET PRINT FILE PORTRAIT 60 200 './' 'RES'\n"
                                 "PRINT SN-CURVE ( U1 U2 U3 )\n"
                                 "PRINT WAVE-SPREADING-FUNCTION C2 30\n"
                                 "PRINT WAVE-STATISTICS ( O1 I1 A1 N1 YTX-NA )\n"
                                 "SET PRINT CSV-FILE PORTRAIT 60 200 './' 'CSV'\n"
                                 "PRINT SN-CURVE ( U2 )\n"
                                 "EXIT\n",
                             "");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  const std::string lis = Pages(ReadFile(In(folder, "RES.LIS")));
  korvel::testing::ExpectGolden(lis, KORVEL_ENVFAT_GOLDEN "/print.LIS");
  // The second PRINT SN-CURVE names one curve: the CSV file holds it
  // alone, whatever the earlier print chose.
  korvel::testing::ExpectGolden(Pages(ReadFile(In(folder, "CSV.csv"))), KORVEL_ENVFAT_GOLDEN "/sncurve.csv");
  // The print file leaves out the name and description lines of the
  // screen.
  EXPECT_EQ(lis.find("Decription: "), std::string::npos);
  EXPECT_EQ(lis.find("Name:       "), std::string::npos);
}

TEST_F(EnvPrint, ScreenShowsNameAndDescriptionOfAStatistics) {
  const std::string folder = Folder("screen");
  const KorvelResult r =
      Run(folder, "T1", "NEW",
          kCreate + "SET PRINT SCREEN PORTRAIT 60 200 './' 'RES'\nPRINT WAVE-STATISTICS ( O1 )\nEXIT\n", "");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Name:       O1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Decription: Counted"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Total number of occurences: 4"), std::string::npos) << r.out;
}

// The sorted dialog prints the curves picked from the society's list (the
// maker's groups by their group word) and keeps the society and group for
// the next list fill.
TEST_F(EnvPrint, SortedCurvesPrintFromTheSocietysListAndKeepTheChoice) {
  const std::string folder = Folder("sorted");
  const KorvelResult r = Run(folder, "T1", "NEW",
                             "SET PRINT SCREEN PORTRAIT 60 200 './' 'RES'\n"
                             "PRINT SN-CURVE-SORTED NORSOK ( NO-C-S )\n"
                             "PRINT SN-CURVE-SORTED YTX OLDER ( YTXC-I )\n"
                             "FILE EXIT\n",
                             "");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  const std::size_t no = r.out.find("NO-C-S           NORSOK curve C sea cathodic");
  const std::size_t ytx = r.out.find("YTXC-I           YTXC I-curve");
  ASSERT_NE(no, std::string::npos) << r.out;
  ASSERT_NE(ytx, std::string::npos) << r.out;
  EXPECT_LT(no, ytx);
  // The NORSOK curve's thickness correction: reference, cut-off, exponent.
  EXPECT_NE(r.out.find("Thickness correction: Arbitrary      ThickRef   2.5E-02"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Exponent   0.15"), std::string::npos) << r.out;
  OpenedModel model(In(folder, "T1.MOD"));
  EXPECT_EQ(OpenedModel::Text("SN CURVE SOCIETY"), "YTX");
  EXPECT_EQ(OpenedModel::Text("SN CURVE GROUP"), "Older");
}

// Directions and weights of the spreading table, in the order printed.
std::vector<std::pair<float, float>> SpreadingRows(const std::string& lis) {
  std::vector<std::pair<float, float>> rows;
  bool in = false;
  for (const std::string& line : Lines(lis)) {
    if (line.find(" Name     Direction   Weight") == 0) in = true;
    if (!in || line.size() < 30 || line.find("---") != std::string::npos) continue;
    try {
      rows.emplace_back(std::stof(line.substr(9, 11)), std::stof(line.substr(20, 11)));
    } catch (const std::exception&) {
    }
  }
  return rows;
}

// Spacings at or below 180/358 degrees would let the last of at most 360
// directions jump to +90 and carry the weight of many sectors: they are
// refused with the limit named, and nothing is printed. Just above it the
// rows are evenly spaced up to +90 and the weights sum to 1.
TEST_F(EnvPrint, SpreadingSpacingBelowTheLimitIsRefused) {
  struct Case {
    const char* spacing;
    bool refused;
    std::size_t rows;
  };
  int run = 0;
  for (const Case c :
       {Case{"0.25", true, 0}, Case{"0.5027", true, 0}, Case{"0.51", false, 354}, Case{"90", false, 3}}) {
    SCOPED_TRACE(c.spacing);
    const std::string folder = Folder("spacing" + std::to_string(++run));
    const KorvelResult r = Run(folder, "T1", "NEW",
                               kCreate + "SET PRINT FILE PORTRAIT 60 200 './' 'RES'\n" +
                                   "PRINT WAVE-SPREADING-FUNCTION C2 " + c.spacing + "\nEXIT\n",
                               "");
    const std::string said = r.out + r.err;
    const std::vector<std::pair<float, float>> rows =
        SpreadingRows(Pages(korvel::testing::ReadFile(In(folder, "RES.LIS"))));
    if (c.refused) {
      EXPECT_NE(r.code, 0) << said;
      EXPECT_NE(said.find("Spacing too small. Max value is: 0.5027933"), std::string::npos) << said;
      EXPECT_NE(said.find("Cannot print wave spreading function: C2"), std::string::npos) << said;
      EXPECT_TRUE(rows.empty());
      continue;
    }
    EXPECT_EQ(r.code, 0) << said;
    ASSERT_EQ(rows.size(), c.rows);
    EXPECT_FLOAT_EQ(rows.front().first, -90.0f);
    EXPECT_FLOAT_EQ(rows.back().first, 90.0f);
    double sum = 0.0;
    float widest = 0.0f;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      sum += rows[i].second;
      if (i > 0) widest = std::max(widest, rows[i].first - rows[i - 1].first);
    }
    EXPECT_NEAR(sum, 1.0, 0.01);
    EXPECT_LT(widest, 2.0f * std::stof(c.spacing));
  }
}

}  // namespace
}  // namespace korvel::sessiontest
