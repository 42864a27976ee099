// The module's menu on its own, through the shipped program in line mode:
// the WAMIT barge read, its long-term environment assigned, one object of
// every kind made, each kind printed to the screen, a print file and a CSV
// file, every kind deleted, and a long-term response made again where one
// was deleted; and the refusals of prints and deletes that find nothing.
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "envfat/snlib.h"
#include "resfile/builder/hydro_builder.h"
#include "tests/support/korvel_run.h"
#include "tools/wamitgen/wamit_generator.h"

namespace korvel {
namespace {

using sessiontest::KorvelResult;

class KorvelMenuReach : public sessiontest::KorvelRun {
 protected:
  std::string folder_;
  void SetUp() override {
    KorvelRun::SetUp();
    const std::filesystem::path menu = std::filesystem::path(KORVEL_PROGRAM).parent_path() / "respstat.mnu";
    folder_ = Folder("reach");
    std::filesystem::copy_file(menu, In(folder_, "respstat.mnu"));
    ASSERT_TRUE(wamitgen::WriteBargeSet(wamitgen::BargeSet{}, In(folder_, "barge")));
  }
  KorvelResult RunRs(const std::string& status, const std::string& commands) {
    return Run(folder_, "M", status, commands + "FILE EXIT\n", "/FORCED-EXIT=ON /MENUFILE=respstat.mnu");
  }
  std::string File(const std::string& name) const {
    return sessiontest::WithoutCr(korvel::testing::ReadFile(In(folder_, name)));
  }
  static std::string SnCurve() { return std::string(ZuLibraryRowC(0).name.trimmed()); }
};

// One object of each of the ten kinds that DELETE offers, on the barge as
// FILE READ leaves it, with the long-term environment assigned first.
std::string MakeEveryKind(const std::string& sn) {
  return "FILE READ ' ' 'barge' WAMIT-OUTPUT\n"
         "ASSIGN WAVE-DIRECTION-PROBABILITY 0 1.0\n"
         "ASSIGN WAVE-STATISTICS 0 YTX-NA\n"
         "ASSIGN WAVE-SPECTRUM-SHAPE YTX-NA JONSWAP 3.3 0.07 0.09 ALL\n"
         "CREATE SPECIFIC-POINT BOW 'Bow' 40 0 -2\n"
         "CREATE RESPONSE-VARIABLE UNIT 'Unit' USER-SPECIFIED ZERO-SPEED 0 ( 0 0.01 1 0  0 10 1 0 )\n"
         "CREATE WAVE-SPECTRUM SEA1 'Hs 4 m, Tz 8 s' PIERSON-MOSKOWITZ SINGLE 4 8\n"
         "CREATE WAVE-SPECTRUM SEA2 'Hs 2 m, Tz 6 s' PIERSON-MOSKOWITZ SINGLE 2 6\n"
         "CREATE RESPONSE-SPECTRUM HEAVE 0 SEA1 NONE\n"
         "CREATE CROSS-SPECTRUM HEAVE PITCH 0 SEA1 NONE\n"
         "CREATE SHORT-TERM-RESPONSE HEAVE 0 SEA 1 2 NONE\n"
         "CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE HEAVE 0\n"
         "CREATE LONG-TERM-RESPONSE SLAMMING BOW 1 0.01 0\n"
         "CREATE WORKABILITY-ANALYSIS WORK 'Two levels' ( HEAVE 5  PITCH 2 ) 0\n"
         "CREATE LONG-TERM-FATIGUE HEAVE 0 '" +
         sn + "'\n";
}

// Every print of the module's objects; each names the table it starts.
const char* const kPrints =
    "PRINT RESPONSE-SPECTRUM SPECTRUM-STATISTICS 1\n"
    "PRINT RESPONSE-SPECTRUM SPECTRUM-TABLE 1\n"
    "PRINT CROSS-SPECTRUM SPECTRUM-STATISTICS 1\n"
    "PRINT CROSS-SPECTRUM SPECTRUM-TABLE 1\n"
    "PRINT RESPONSE-VARIABLE FIRST-ORDER HEAVE 0\n"
    "PRINT SPECIFIC-POINT BOW\n"
    "PRINT WORKABILITY-ANALYSIS WORK\n"
    "PRINT OVERVIEW LONG-TERM-RESPONSES\n"
    "PRINT OVERVIEW SHORT-TERM-RESPONSES\n"
    "PRINT OVERVIEW WORKABILITY-ANALYSES\n";

// What each print shows on the screen, in the order of the prints: a line
// of its column heads or of its rows.
const std::initializer_list<std::string> kShown{
    "Number  Response  RespTz",           "Print of auto response spectrum: 1",
    "Number CoVariance  CorCoeff",        "Print of cross response spectrum: 1",
    "Name     WaveDir Froude  Frequency", "BOW       4.000E+01  0.000E+00 -2.000E+00 Bow",
    "Workability Analysis WORK",          "BOW      Long term slamming in: BOW",
    "   1     HEAVE  Dir=0.0  SEA1-SEA2", "WORK     Two levels"};
// And the title each writes to a print or CSV file.
const std::initializer_list<std::string> kTitled{"Response Spectra",
                                                 "Print of auto response spectrum: 1",
                                                 "Response Cross Spectra",
                                                 "Print of cross response spectrum: 1",
                                                 "Response Variable",
                                                 "Specific Points",
                                                 "Workability Analysis WORK",
                                                 "Overview of Long Term Responses",
                                                 "Overview of Short Term Responses",
                                                 "Overview of Workability Analysis"};

TEST_F(KorvelMenuReach, EveryKindIsMadePrintedDeletedAndMadeAgainWithoutTheMainMenu) {
  const std::string commands = MakeEveryKind(SnCurve()) + kPrints + "SET PRINT FILE LANDSCAPE 60 24 './' 'RS'\n" +
                               kPrints + "SET PRINT CSV-FILE LANDSCAPE 60 24 './' 'RS'\n" + kPrints +
                               "DELETE RESPONSE-VARIABLE UNIT\n"
                               "DELETE SPECIFIC-POINT BOW\n"
                               "DELETE WAVE-SPECTRUM SEA2\n"
                               "DELETE RESPONSE-SPECTRUM 1\n"
                               "DELETE CROSS-SPECTRUM 1\n"
                               "DELETE SHORT-TERM-RESPONSE 1\n"
                               "DELETE LONG-TERM-RESPONSE RESPONSE-VARIABLE HEAVE\n"
                               "DELETE LONG-TERM-RESPONSE SLAMMING BOW\n"
                               "DELETE WORKABILITY-ANALYSIS WORK\n"
                               "DELETE LONG-TERM-FATIGUE HEAVE\n"
                               // A deleted long-term response can be made again.
                               "CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE HEAVE 0\n"
                               "SET PRINT SCREEN LANDSCAPE 60 24 './' 'RS'\n"
                               "PRINT OVERVIEW ALL\n"
                               // The plot settings of the module's menu take effect.
                               "SET PLOT ON POSTSCRIPT A4 './' 'LT'\n"
                               "DISPLAY LONG-TERM-RESPONSE RESPONSE-VARIABLE HEAVE 0 LOG-Q 0\n"
                               "PLOT\n";
  const KorvelResult r = RunRs("NEW", commands);
  const std::string all = r.out + r.err;
  ASSERT_EQ(r.code, 0) << all;
  EXPECT_EQ(all.find("was refused"), std::string::npos) << all;
  EXPECT_EQ(all.find("not available"), std::string::npos) << all;
  EXPECT_EQ(all.find("Direction probability is set to zero"), std::string::npos) << all;
  EXPECT_EQ(all.find("already exist"), std::string::npos) << all;
  EXPECT_TRUE(sessiontest::InOrder(
      all, {"Creating long term response for variable HEAVE", "Creating long term slamming in station BOW",
            "Creating long term fatigue for variable HEAVE"}));

  // The screen: every table between the first PRINT and SET PRINT.
  const std::string screen = all.substr(0, all.find("SET PRINT FILE"));
  EXPECT_TRUE(sessiontest::InOrder(screen, kShown));
  // The two files: every table, and the CSV's fields separated.
  const std::string lis = File("RS.LIS"), csv = File("RS.csv");
  EXPECT_TRUE(sessiontest::InOrder(lis, kTitled));
  EXPECT_TRUE(sessiontest::InOrder(csv, kTitled));
  EXPECT_NE(lis.find("BOW       4.000E+01  0.000E+00 -2.000E+00 Bow"), std::string::npos) << lis;
  EXPECT_NE(csv.find("BOW     ; 4.000E+01; 0.000E+00;-2.000E+00;Bow"), std::string::npos) << csv;
  EXPECT_TRUE(sessiontest::InOrder(
      all, {"SET PRINT FILE", "Written to file", "RS.LIS", "SET PRINT CSV-FILE", "Written to file", "RS.csv"}));

  // Every delete says what it deleted.
  EXPECT_TRUE(sessiontest::InOrder(
      all, {"Deleted Response Variable: UNIT", "Deleted Specific Point: BOW", "Deleted Wave Spectrum: SEA2",
            "Deleted Response Spectrum:        1", "Deleted Response Co Spectrum:        1",
            "Deleted Short Term Response:        1", "Deleted L-T-R Response Variable: HEAVE",
            "Deleted L-T-R Slamming: BOW", "Deleted Workability Analysis: WORK", "Deleted Long Term Fatigue: HEAVE",
            "Creating long term response for variable HEAVE"}));

  EXPECT_NE(all.find("Opened plot file: ./LT.PS"), std::string::npos) << all;
  EXPECT_NE(File("LT.PS").find("%!PS"), std::string::npos);
  // The overview counts what is left: the long-term response made again.
  const std::size_t from = all.rfind("PRINT OVERVIEW ALL");
  const std::string overview = all.substr(from, all.rfind("SET PLOT") - from);
  for (const char* count :
       {"First Order Response Variables Created  =      0", "Wave Spectra Created                    =      1",
        "Specific Points Created                 =      0", "Response Spectra Created                =      0",
        "Response Cross Spectra Created          =      0", "Short Term Responses Calculated         =      0",
        "Long Term Responses Calculated          =      1", "Workability Analysis Calculated         =      0"}) {
    EXPECT_NE(overview.find(count), std::string::npos) << count << "\n" << overview;
  }
}

// A print or delete that finds nothing of its kind says so and stops the
// command file.
TEST_F(KorvelMenuReach, APrintOrDeleteOfAKindWithoutObjectsIsRefused) {
  struct Case {
    std::string command, message;
  };
  const Case cases[] = {
      {"DELETE LONG-TERM-FATIGUE HEAVE", "No Long Term Fatigue exist, thus none can be deleted."},
      {"DELETE WORKABILITY-ANALYSIS WORK", "No Workability Analysis exist, thus none can be deleted."},
      {"DELETE CROSS-SPECTRUM 1", "No Response Co Spectrum exist, thus none can be deleted."},
      {"PRINT RESPONSE-SPECTRUM SPECTRUM-TABLE 3", "There is nothing to select."},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const KorvelResult r = RunRs(first ? "NEW" : "OLD",
                                 std::string(first ? "FILE READ ' ' 'barge' WAMIT-OUTPUT\n" : "") + c.command + "\n");
    first = false;
    const std::string all = r.out + r.err;
    EXPECT_NE(r.code, 0) << all;
    EXPECT_NE(all.find("was refused"), std::string::npos) << all;
    EXPECT_NE(all.find(c.message), std::string::npos) << all;
    EXPECT_EQ(all.find("Written to file"), std::string::npos) << all;
  }
}

// The second-order transfer function of one pair of directions, from the
// results-file barge with its difference-frequency motions (three by three
// frequency pairs a pair of headings): a block of nine rows, the third
// column the difference of the first two.
TEST_F(KorvelMenuReach, ASecondOrderTransferFunctionIsPrintedForItsPairOfDirections) {
  HydroSpec spec = BoxBarge();
  spec.secondOrder = {"W2MOTDIF"};
  ASSERT_TRUE(BuildHydroFile(spec, In(folder_, "BARGE.VKB")));
  const KorvelResult r = RunRs("NEW",
                               "FILE READ ' ' 'BARGE' VKB-BINARY\n"
                               "PRINT RESPONSE-VARIABLE SECOND-ORDER MOTDIF3 90 90\n"
                               "SET PRINT CSV-FILE LANDSCAPE 60 24 './' 'RV'\n"
                               "PRINT RESPONSE-VARIABLE SECOND-ORDER MOTDIF3 90 90\n");
  const std::string all = r.out + r.err;
  ASSERT_EQ(r.code, 0) << all;
  EXPECT_EQ(all.find("does not exist"), std::string::npos) << all;
  const std::string screen = all.substr(all.find("PRINT RESPONSE-VARIABLE"));
  ASSERT_TRUE(sessiontest::InOrder(
      screen, {"Response variable: MOTDIF3", "Directions       :   90.0  90.0", "Freq 1   Freq 2  Sum/Diff", "----"}));
  std::istringstream in(screen.substr(screen.find("----")));
  std::string line;
  std::getline(in, line);
  int rows = 0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    double f1 = 0, f2 = 0, diff = 0, re = 0, im = 0, amplitude = 0;
    if (!(fields >> f1 >> f2 >> diff >> re >> im >> amplitude)) break;
    ++rows;
    EXPECT_NEAR(diff, f1 - f2, 1.5e-3) << line;
    EXPECT_NEAR(amplitude, std::hypot(re, im), 1e-3 * amplitude + 1e-12) << line;
  }
  EXPECT_EQ(rows, 9) << screen;
  const std::string csv = File("RV.csv");
  EXPECT_TRUE(sessiontest::InOrder(csv, {"Response Variable", "Response variable: MOTDIF3", ";"})) << csv;
}

}  // namespace
}  // namespace korvel
