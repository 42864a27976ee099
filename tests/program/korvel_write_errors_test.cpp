// Files that a write fails on (a full disc) are reported and refused: the
// run ends in error, the user learns which file and why, and no cut file is
// left under the name the user gave. The full disc is the file layer's
// fault seam in the test copy of the program (korvel_faulttest), met by one
// kind of file only, so that the model itself is saved as usual.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/files.h"
#include "tests/support/korvel_run.h"

namespace korvel::sessiontest {
namespace {

namespace fs = std::filesystem;

// Sets the faults of the runs in its scope.
class FaultsSet {
 public:
  explicit FaultsSet(const std::string& faults) { platform::SetEnvironment("KORVEL_TEST_FAULTS", faults); }
  ~FaultsSet() { platform::SetEnvironment("KORVEL_TEST_FAULTS", std::nullopt); }
  FaultsSet(const FaultsSet&) = delete;
  FaultsSet& operator=(const FaultsSet&) = delete;
};

class KorvelWriteErrors : public KorvelRun {
 protected:
  void SetUp() override {
    KorvelRun::SetUp();
    program_ = korvel::testing::ChildProgramPath(KORVEL_FAULTTEST_PROGRAM);
  }
};

TEST_F(KorvelWriteErrors, PlotFileOnAFullDiscIsReportedAndRemoved) {
  struct Case {
    const char* device;
    const char* extension;
  };
  for (const Case c : {Case{"POSTSCRIPT", ".PS"}, Case{"HPGL-2", ".HPG2"}, Case{"HPGL-7550", ".HP70"},
                       Case{"CGM", ".CGM"}}) {
    SCOPED_TRACE(c.device);
    const std::string folder = Folder(std::string("plot") + c.extension);
    const std::string file = std::string("sn_CURVE") + c.extension;
    KorvelResult r;
    {
      const FaultsSet full(std::string("nospace-for=") + c.extension);
      r = Run(folder, "T1", "NEW",
              "CREATE SN-CURVE 'U1' USER 'One' 3 100 6.3 HORISONTAL-TAIL\n"
              "SET PLOT ON " +
                  std::string(c.device) +
                  " A4 'sn_' 'CURVE'\n"
                  "DISPLAY SN-CURVE ( U1 )\n"
                  "PLOT\n"
                  "EXIT\n");
    }
    EXPECT_NE(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("cannot write the plot file " + file + ":"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("no space left on the disc. The plot file is removed"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Closed plot file"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(In(folder, file)));
    // The same run with room on the disc writes the plot.
    const KorvelResult plain = Run(folder, "T1", "OLD", "DISPLAY SN-CURVE ( U1 )\nPLOT\nEXIT\n");
    EXPECT_EQ(plain.code, 0) << plain.out << plain.err;
    EXPECT_NE(plain.out.find("Closed plot file: " + file), std::string::npos) << plain.out;
    EXPECT_GT(fs::file_size(In(folder, file)), 0u);
  }
}

}  // namespace
}  // namespace korvel::sessiontest
