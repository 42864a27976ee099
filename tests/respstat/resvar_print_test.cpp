// The print of response variables reads the rows that the module's
// accessors stored.
#include <array>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "foundation/print/print.h"
#include "qb/src/store.h"
#include "reports/resvar.h"
#include "respstat/accessors.h"
#include "tests/respstat/respstat_fixture.h"

namespace korvel::rstest {
namespace {

// Stores one response variable through ACCTRC and PUTTRD, prints it to a file through KVPRVA and
// searches the lines read back. SetUp opens the print and moves the process into a folder of its
// own, which Print relies on because it gives the device the relative path "./". TearDown resets
// the print and restores the old working folder before deleting the new one.
class ResvarPrintTest : public RsTest {
 protected:
  void SetUp() override {
    RsTest::SetUp();
    NewModel();
    ResetResponseVariablePrint();
    KvInstallTransferSource();
    int st = 0;
    PTINIT(0, st);
    PTPROG("KORVEL", "KORVEL", "Spectral fatigue analysis", "2.0-01", " ", " ", "15-DEC-2026", 0, {}, st);
    int device = 0;
    PTDDEV("FILE", 47, 0, device, st);
    PTSDEV("FILE", device, st);
    // The print keeps a short file prefix: the test works in a folder of its
    // own and gives the print a prefix relative to it, whatever TMPDIR is.
    folder_ = RunFolder() / ("kvrs" + std::to_string(std::random_device{}() % 1000000));
    std::filesystem::create_directories(folder_);
    oldCwd_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
  }
  void TearDown() override {
    KvTransferSource() = {};
    ResetPrintState();
    // The error_code overloads report failure without throwing, so a failed step does not keep
    // RsTest::TearDown from running.
    std::error_code ec;
    std::filesystem::current_path(oldCwd_, ec);
    std::filesystem::remove_all(folder_, ec);
    RsTest::TearDown();
  }
  std::vector<std::string> Print(std::string_view name, float dir, float froude, int& istat) {
    // Counts across calls, so each print gets its own file (rv1, rv2) and the second read cannot
    // pick up rows of the first.
    static int count = 0;
    const std::string file = "rv" + std::to_string(++count);
    int st = 0, device = 0;
    PTDFIL("FILE", "./", file, st);
    PTSDEV("FILE", device, st);
    istat = 0;
    // The three calls share istat; only the middle one carries the name, direction and Froude
    // number.
    KVPRVA(1, "", 0, 0, istat);
    KVPRVA(2, name, dir, froude, istat);
    KVPRVA(3, "", 0, 0, istat);
    // The file is closed before it is read back, so that buffered rows are in it.
    PTCLOS(1, 0, st);

    std::ifstream in((folder_ / (file + ".LIS")).string());
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  std::filesystem::path folder_;
  std::filesystem::path oldCwd_;
};

TEST_F(ResvarPrintTest, RowsStoredByTheAccessorsArePrintedAndAMissingRowPrintsNone) {
  int ierr = 0;
  HBDFIC("ABSCISSA AXIS", 1, "KEEP", ierr);
  HBCHIC("ABSCISSA AXIS", 1);
  HBDFIC("PRINT ORIENT", 2, "KEEP", ierr);
  HBCHIC("PRINT ORIENT", 2);
  Chars<16> type("RIGID-MOTION");
  Chars<216> text("Heave of the hull");
  int32_t cpx = 1;
  float dep = 0.0f;
  int st = -9;
  ACCTRC("PUT", "HEAVE", type, text, 72, cpx, dep, st);
  // The first value, 3 + 4i, has amplitude sqrt(9 + 16) = 5 and phase atan2(4, 3) = 53.130
  // degrees, the two numbers searched for below.
  std::array<float, 2> frq{0.5f, 1.25f}, re{3.0f, 0.0f}, im{4.0f, 1.0f};
  int n = 2;
  PUTTRD("HEAVE", 30.0f, 0.1f, n, frq, re, im, st);
  ASSERT_EQ(st, 0);
  int istat = 0;
  const std::vector<std::string> lines = Print("HEAVE", 30.0f, 0.1f, istat);
  EXPECT_EQ(istat, 0);
  int rows = 0;
  bool amplitude = false, second = false;
  for (const std::string& l : lines) {
    if (l.find("HEAVE") != std::string::npos) ++rows;
    // Both numbers must stand on the same line, which ties the phase to its amplitude.
    if (l.find("5.000E+00") != std::string::npos && l.find("53.130") != std::string::npos) amplitude = true;
    if (l.find("1.250") != std::string::npos) second = true;
  }
  EXPECT_EQ(rows, 1) << "the name is printed on the first row only";
  EXPECT_TRUE(amplitude);
  EXPECT_TRUE(second);
  EXPECT_FALSE(Issued("not available"));
  // No row for that direction: the accessor's message, no rows.
  IssuedMessages().clear();
  const std::vector<std::string> none = Print("HEAVE", 60.0f, 0.1f, istat);
  EXPECT_TRUE(Issued("No transfer function data returned", 2));
  for (const std::string& l : none) EXPECT_EQ(l.find("5.000E+00"), std::string::npos) << l;
}

}  // namespace
}  // namespace korvel::rstest
