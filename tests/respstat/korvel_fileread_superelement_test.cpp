// FILE READ in the model of the bundled example after its FILE TRANSFER:
// the body's data set gets a directory that the superelement and its
// fatigue results do not use, and both modules' commands work in the model
// when it is opened again. The other order is refused with what is there
// and what to do.
#include <filesystem>
#include <string>

#include "tests/support/korvel_run.h"
#include "tools/wamitgen/wamit_generator.h"

namespace korvel {
namespace {

using sessiontest::InOrder;
using sessiontest::KorvelResult;

#ifdef KORVEL_EXAMPLE_DIR

class KorvelReadBesideSuperelement : public sessiontest::KorvelRun {
 protected:
  std::string folder_;
  void Start(const std::string& name) {
    const std::filesystem::path menu = std::filesystem::path(KORVEL_PROGRAM).parent_path() / "respstat.mnu";
    folder_ = Folder(name);
    std::filesystem::copy_file(menu, In(folder_, "respstat.mnu"));
    ASSERT_TRUE(wamitgen::WriteBargeSet(wamitgen::BargeSet{}, In(folder_, "barge")));
  }
  KorvelResult Main(const std::string& status, const std::string& commands) {
    return Run(folder_, "M", status, commands + "FILE EXIT\n");
  }
  KorvelResult Module(const std::string& status, const std::string& commands) {
    return Run(folder_, "M", status, commands + "FILE EXIT\n", "/FORCED-EXIT=ON /MENUFILE=respstat.mnu");
  }
};

TEST_F(KorvelReadBesideSuperelement, BothModulesWorkInOneModelAndAfterItIsOpenedAgain) {
  Start("after");
  KorvelResult r = Main("NEW", sessiontest::ExampleModelCommands());
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  r = Module("OLD",
             "FILE READ ' ' 'barge' WAMIT-OUTPUT\n"
             "CREATE WAVE-SPECTRUM PM4 'Hs 4 m, Tz 8 s' PIERSON-MOSKOWITZ SINGLE 4 8\n"
             "CREATE RESPONSE-SPECTRUM HEAVE 0 PM4 NONE\n"
             "PRINT SUPERELEMENTS\n");
  std::string out = r.out + r.err;
  ASSERT_EQ(r.code, 0) << out;
  EXPECT_TRUE(
      InOrder(out, {"Transfer of body data completed", "Current body is now: BODY2", "Number:    1  using: HEAVE",
                    "PANEL", "BODY2", "Current super element is : PANEL", "Current data set is : BODY2"}));
  EXPECT_EQ(out.find("already in use"), std::string::npos) << out;
  // The frequency range of the body's transfer functions is its own: the
  // spectrum's range is found consistent with it.
  EXPECT_EQ(out.find("is not consistent"), std::string::npos) << out;

  // The fatigue module in the model opened again, the body beside it.
  r = Main("OLD", "RUN FATIGUE-CHECK 'R1' 'Beside the barge' ELEMENT-FATIGUE-CHECK NO\n");
  out = r.out + r.err;
  ASSERT_EQ(r.code, 0) << out;
  EXPECT_TRUE(InOrder(out, {"Current Superelement is..... PANEL", "Current body is now: BODY2", "Run R1 completed."}));

  // And the module's commands on the body's data set.
  r = Module("OLD",
             "CREATE RESPONSE-SPECTRUM PITCH 0 PM4 NONE\n"
             "DISPLAY RESPONSE-SPECTRUM ( 1 2 )\n"
             "PRINT SUPERELEMENTS\n");
  out = r.out + r.err;
  ASSERT_EQ(r.code, 0) << out;
  EXPECT_TRUE(InOrder(out, {"Current body is now: BODY2", "Number:    2  using: PITCH",
                            "Current super element is : PANEL", "Current data set is : BODY2"}));
}

TEST_F(KorvelReadBesideSuperelement, ATransferAfterFileReadSaysWhatHoldsTheDirectories) {
  Start("before");
  KorvelResult r = Module("NEW", "FILE READ ' ' 'barge' WAMIT-OUTPUT\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  r = Main("OLD", std::string("FILE OPEN '") + KORVEL_EXAMPLE_DIR +
                      "/' 'PANEL' VKB\n"
                      "FILE TRANSFER 1 'PANEL' 'LOADS' 'Example'\n");
  const std::string out = r.out + r.err;
  EXPECT_NE(r.code, 0) << out;
  EXPECT_EQ(out.find("A Superelement is already present"), std::string::npos) << out;
  EXPECT_TRUE(InOrder(out, {"The database holds the hydrodynamic data set of body BODY1",
                            "Transfer the superelement before FILE READ"}));
}

#endif

}  // namespace
}  // namespace korvel
