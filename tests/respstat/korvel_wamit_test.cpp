// FILE READ of a WAMIT run through the program with the module's menu
// description: the synthetic box barge of the WAMIT generator, its mass and
// restoring entered through CHANGE, and RUN EQUATION on it.
#include <filesystem>
#include <string>

#include "tests/support/barge_changes.h"
#include "tests/support/korvel_run.h"
#include "tools/wamitgen/wamit_generator.h"

namespace korvel {
namespace {

using sessiontest::KorvelResult;

class KorvelWamit : public sessiontest::KorvelRun {
 protected:
  std::string Prepared(const std::string& name, const wamitgen::BargeSet& set) {
    const std::filesystem::path menu = std::filesystem::path(KORVEL_PROGRAM).parent_path() / "respstat.mnu";
    const std::string folder = Folder(name);
    std::filesystem::copy_file(menu, In(folder, "respstat.mnu"));
    EXPECT_TRUE(wamitgen::WriteBargeSet(set, In(folder, "barge")));
    return folder;
  }
  KorvelResult Run(const std::string& folder, const std::string& commands) {
    return KorvelRun::Run(folder, "M", "NEW", commands, "/FORCED-EXIT=ON /MENUFILE=respstat.mnu");
  }
  static bool Has(const KorvelResult& r, const std::string& text) {
    return (r.out + r.err).find(text) != std::string::npos;
  }
};

TEST_F(KorvelWamit, TheBargeIsReadAndItsMotionsSolvedOnceItsMassAndRestoringAreEntered) {
  const wamitgen::BargeSet set;
  const wamitgen::Barge b = wamitgen::MakeBarge(set);
  const std::string changes = sessiontest::BargeMatrixChanges(b);

  // Without the mass the solver names what is missing and the line is refused.
  const std::string first = Prepared("without", set);
  const KorvelResult r1 = Run(first, "FILE READ ' ' 'barge' WAMIT-OUTPUT\nRUN EQUATION 0 ALL-FREQUENCIES\n");
  EXPECT_TRUE(Has(r1, "Gravity and characteristic length read from WAMIT files.")) << r1.out;
  EXPECT_TRUE(Has(r1, "Characteristic length:     80.0")) << r1.out;
  EXPECT_TRUE(Has(r1, "Current body is now: BODY1")) << r1.out;
  EXPECT_TRUE(Has(r1, "The matrix BODYMASS of body BODY1 does not exist.")) << r1.out;
  EXPECT_TRUE(Has(r1, "Line 2 of the command file cmd.jnl was refused")) << r1.out;
  EXPECT_NE(r1.code, 0);
  EXPECT_FALSE(std::filesystem::exists(In(first, "barge.WAMIT.VKB"))) << "the scratch file is removed";

  const std::string second = Prepared("with", set);
  const KorvelResult r2 = Run(second, "FILE READ ' ' 'barge' WAMIT-OUTPUT\n" + changes +
                                          "RUN EQUATION 0 ALL-FREQUENCIES\nRUN EQUATION 90 ALL-FREQUENCIES\n"
                                          "FILE EXIT\n");
  EXPECT_EQ(r2.code, 0) << r2.out << r2.err;
  EXPECT_FALSE(Has(r2, "was refused")) << r2.out;
  EXPECT_FALSE(Has(r2, "Singular")) << r2.out;
  // The journal holds the import as given, for a later replay.
  EXPECT_NE(sessiontest::ReadFile(In(second, "M.JNL")).find("FILE READ ' ' barge WAMIT-OUTPUT"), std::string::npos);
}

TEST_F(KorvelWamit, ARunWithoutForcesOrMotionsIsRefusedWithItsMessage) {
  wamitgen::BargeSet set;
  set.three = set.four = false;
  const std::string folder = Prepared("none", set);
  const KorvelResult r = Run(folder, "FILE READ ' ' 'barge' WAMIT-OUTPUT\n");
  EXPECT_TRUE(Has(r, "Error locating WAMIT results file:")) << r.out;
  EXPECT_TRUE(Has(r, "barge.4")) << r.out;
  EXPECT_TRUE(Has(r, "Transfer of data requires that FORCES or MOTIONS exist")) << r.out;
  EXPECT_TRUE(Has(r, "Line 1 of the command file cmd.jnl was refused")) << r.out;
  EXPECT_NE(r.code, 0);
}

#ifdef KORVEL_EXAMPLE_DIR
// A model holding a transferred superelement: its directories and those of
// its fatigue results take the numbers the bodies' data sets would get, so
// FILE READ is refused before anything is read, and the model stays sound.
TEST_F(KorvelWamit, AModelHoldingASuperelementTakesTheReadBesideItAndStaysSound) {
  const std::string folder = Prepared("superelement", wamitgen::BargeSet{});
  std::filesystem::copy_file(std::string(KORVEL_EXAMPLE_DIR) + "/PANEL.VKU", In(folder, "PANEL.VKU"));
  const KorvelResult r = Run(folder,
                             "FILE OPEN ' ' 'PANEL' VKU\nFILE TRANSFER 1 'PANEL' 'WAVES' 'Panel'\n"
                             "FILE READ ' ' 'barge' WAMIT-OUTPUT\nFILE EXIT\n");
  EXPECT_TRUE(Has(r, "Your current superelement is......... : PANEL")) << r.out;
  // The body's data set takes a directory the superelement and its fatigue
  // results leave free.
  EXPECT_TRUE(Has(r, "Transfer of body data completed")) << r.out;
  EXPECT_FALSE(Has(r, "already in use")) << r.out;
  EXPECT_FALSE(Has(r, "already OPEN")) << r.out << r.err;
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_FALSE(std::filesystem::exists(In(folder, "barge.WAMIT.VKB")));

  // Opened again, the model holds the superelement and the body.
  const KorvelResult old =
      KorvelRun::Run(folder, "M", "OLD", "PRINT SUPERELEMENTS\nFILE EXIT\n", "/FORCED-EXIT=ON /MENUFILE=respstat.mnu");
  EXPECT_EQ(old.code, 0) << old.out << old.err;
  EXPECT_TRUE(Has(old, "PANEL                   1        0")) << old.out;
  EXPECT_TRUE(Has(old, "BODY2                  -1       -1")) << old.out;
  EXPECT_TRUE(Has(old, "Current super element is : PANEL")) << old.out;
}
#endif

}  // namespace
}  // namespace korvel
