// The module's PRINT and DEFINE commands through the shipped program in line
// mode: the superelement table on the screen, in a print file and in a CSV
// file, and settings that a later DEFINE shows again.
#include <filesystem>
#include <sstream>
#include <string>

#include "qb/src/store.h"
#include "tests/session/opened_model.h"
#include "tests/support/golden.h"
#include "tests/support/korvel_run.h"

namespace korvel {
namespace {

using sessiontest::KorvelResult;

// The tests run the program on command files and check what reaches the screen, the print files,
// the journal and the stored model. Where a message could also appear elsewhere in the output,
// Between first cuts out the section that counts, and whole tables are then compared with golden
// files. The settings test needs its two runs in order, because the second opens the model the
// first one saved and takes defaults from it.
class KorvelRespstatPrint : public sessiontest::KorvelRun {
 protected:
  // The lines from the first one holding FROM up to (not including) the
  // first after it that holds UNTIL (the end when UNTIL is empty), each
  // without trailing blanks.
  static std::string Between(const std::string& text, const std::string& from, const std::string& until) {
    std::istringstream in(text);
    std::string out, line;
    bool on = false;
    while (std::getline(in, line)) {
      while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
      // The line holding FROM is kept and is not tested for UNTIL, so a line with both does not
      // end the section at once. UNTIL is also ignored before FROM has been seen.
      if (!on && line.find(from) != std::string::npos) on = true;
      else if (on && !until.empty() && line.find(until) != std::string::npos) break;
      // A kept last line gains a newline even if the text had none. When FROM is not found the
      // result is empty.
      if (on) out += line + "\n";
    }
    return out;
  }
  static std::string Golden(const std::string& name) { return std::string(KORVEL_TEST_DATA) + "/" + name; }
};

TEST_F(KorvelRespstatPrint, SuperelementsArePrintedToTheScreenAPrintFileAndACsvFile) {
  const std::string folder = Folder("p");
  // The same table is printed three times, and each SET PRINT redirects the prints after it. Both
  // files are named SUP and differ only in extension, SUP.LIS and SUP.csv.
  const KorvelResult r = Run(folder, "M", "NEW",
                             "PRINT SUPERELEMENTS\n"
                             "SET PRINT FILE LANDSCAPE 60 24 './' 'SUP'\nPRINT SUPERELEMENTS\n"
                             "SET PRINT CSV-FILE LANDSCAPE 60 24 './' 'SUP'\nPRINT SUPERELEMENTS\nFILE EXIT\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("Not installed"), std::string::npos) << r.out;
  // The screen: what follows the command's echo up to the next command.
  const std::string screen = Between(Between(r.out, "Reading from file", ""), "PRINT SUPERELEMENTS", "SET PRINT");
  // Cutting at "Reading from file" first keeps any earlier text from opening the section, and
  // stopping at "SET PRINT" leaves only the first of the three prints.
  korvel::testing::ExpectGolden(screen, Golden("superelements_screen.txt"));
  // The files: from the table's heading on (the page heading above it holds
  // the date and time).
  const std::string lis =
      Between(sessiontest::WithoutCr(korvel::testing::ReadFile(In(folder, "SUP.LIS"))), "Super elements", "");
  // The empty UNTIL takes the table through to the end of the file, and carriage returns are
  // removed so that one golden file serves both kinds of line ending.
  korvel::testing::ExpectGolden(lis, Golden("superelements.LIS"));
  const std::string csv =
      Between(sessiontest::WithoutCr(korvel::testing::ReadFile(In(folder, "SUP.csv"))), "Super elements", "");
  korvel::testing::ExpectGolden(csv, Golden("superelements.csv"));
  EXPECT_NE(lis.find("Directory 1 for Common Data"), std::string::npos) << lis;
  EXPECT_NE(csv.find(";"), std::string::npos) << csv;
}

TEST_F(KorvelRespstatPrint, DefinedSettingsAreShownAgainByTheNextDefine) {
  const std::filesystem::path menu = std::filesystem::path(KORVEL_PROGRAM).parent_path() / "respstat.mnu";
  const std::string folder = Folder("d");
  std::filesystem::copy_file(menu, In(folder, "respstat.mnu"));
  const std::string options = "/FORCED-EXIT=ON /MENUFILE=respstat.mnu";
  const KorvelResult first = Run(folder, "M", "NEW",
                                 "DEFINE CONSTANTS 9.5 1000 0.02 0.03 0.004\n"
                                 "DEFINE PRESENTATION-OPTION ALL PERIOD REAL-IMAGINARY DEGREES SUM SUM SUM -2 2 0.25\n"
                                 "DEFINE FREQUENCY-RANGE 0.3 2.5\nFILE EXIT\n",
                                 options);
  ASSERT_EQ(first.code, 0) << first.out << first.err;
  {
    // The model is open only within this block, so it is released before the second run opens the
    // same M.MOD.
    sessiontest::OpenedModel m(In(folder, "M.MOD"));
    ASSERT_EQ(m.status(), 0);
    EXPECT_FLOAT_EQ(sessiontest::OpenedModel::Real("GRAVITY"), 9.5f);
    EXPECT_FLOAT_EQ(sessiontest::OpenedModel::Real("WATER DENSITY"), 1000.0f);
    EXPECT_FLOAT_EQ(sessiontest::OpenedModel::Real("RVAR CONTOUR STEP"), 0.25f);
    // These settings are stored as integers, not as the words typed. Starting from 0 makes a read
    // that leaves them untouched fail the comparison with 2.
    int32_t units = 0, axis = 0;
    HBGEIC("ORDINATE UNITS", units);
    HBGEIC("ABSCISSA AXIS", axis);
    EXPECT_EQ(units, 2);
    EXPECT_EQ(axis, 2);
  }
  // ":" takes what the dialog shows: the values the first run stored.
  const KorvelResult second = Run(folder, "M", "OLD",
                                  "DEFINE CONSTANTS 9.7 : : : :\n"
                                  "DEFINE PRESENTATION-OPTION : : : : : : : : : 0.75\n"
                                  "DEFINE FREQUENCY-RANGE : 3\nFILE EXIT\n",
                                  options);
  ASSERT_EQ(second.code, 0) << second.out << second.err;
  const std::string journal = sessiontest::JournalBody(korvel::testing::ReadFile(In(folder, "M.JNL")));
  // The journal holds the resolved values instead of the colons: only 9.7 was typed in the second
  // run, and the other four come from the first.
  EXPECT_NE(journal.find("DEFINE CONSTANTS 9.7 1000.0 0.02 0.03 0.004"), std::string::npos) << journal;
  EXPECT_NE(journal.find("DEFINE PRESENTATION-OPTION ALL PERIOD REAL-IMAGINARY DEGREES SUM SUM SUM -2.0"),
            std::string::npos)
      << journal;
  // The lower limit 0.3 was taken with ":". The text ends at 3, so 3 and 3.0 both match.
  EXPECT_NE(journal.find("DEFINE FREQUENCY-RANGE 0.3 3"), std::string::npos) << journal;
  sessiontest::OpenedModel m(In(folder, "M.MOD"));
  ASSERT_EQ(m.status(), 0);
  EXPECT_FLOAT_EQ(sessiontest::OpenedModel::Real("GRAVITY"), 9.7f);
  EXPECT_FLOAT_EQ(sessiontest::OpenedModel::Real("WATER DENSITY"), 1000.0f);
  // The second run passed nine colons before 0.75, so the high limit, ninth in the list, keeps the
  // 2 of the first run while the step after it changes.
  EXPECT_FLOAT_EQ(sessiontest::OpenedModel::Real("RVAR CONTOUR HIGH"), 2.0f);
}

TEST_F(KorvelRespstatPrint, ADeletedPointLeavesTheOverview) {
  const std::filesystem::path menu = std::filesystem::path(KORVEL_PROGRAM).parent_path() / "respstat.mnu";
  const std::string folder = Folder("x");
  std::filesystem::copy_file(menu, In(folder, "respstat.mnu"));
  // Two points are made and one deleted, so the overview still has a row to show.
  const KorvelResult r = Run(folder, "M", "NEW",
                             "CREATE SPECIFIC-POINT BRIDGE 'Bridge wing' 10 -4 25\n"
                             "CREATE SPECIFIC-POINT BOW 'Bow' 1 2 3\n"
                             "DELETE SPECIFIC-POINT BRIDGE\nPRINT OVERVIEW SPECIFIC-POINTS\nFILE EXIT\n",
                             "/FORCED-EXIT=ON /MENUFILE=respstat.mnu");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Deleted Specific Point: BRIDGE"), std::string::npos) << r.out;
  // The output before this command names BRIDGE in the deletion message, so searching all of it
  // would make the last check fail.
  const std::string overview = Between(r.out, "PRINT OVERVIEW SPECIFIC-POINTS", "FILE EXIT");
  // The run of blanks matches the table row and not the CREATE command, where a quote follows the
  // name. Finding it also shows that the section is not empty, which the absence check below
  // relies on.
  EXPECT_NE(overview.find("BOW      Bow"), std::string::npos) << overview;
  EXPECT_EQ(overview.find("BRIDGE"), std::string::npos) << overview;
}

}  // namespace
}  // namespace korvel
