// FILE READ and RUN EQUATION through the program with the module's menu
// description, on a box barge written by the generator.
#include <filesystem>
#include <string>

#include "resfile/builder/hydro_builder.h"
#include "tests/support/korvel_run.h"

namespace korvel {
namespace {

using sessiontest::KorvelResult;

class KorvelHydro : public sessiontest::KorvelRun {
 protected:
  std::string Prepared(const std::string& name) {
    const std::filesystem::path menu = std::filesystem::path(KORVEL_PROGRAM).parent_path() / "respstat.mnu";
    const std::string folder = Folder(name);
    std::filesystem::copy_file(menu, In(folder, "respstat.mnu"));
    return folder;
  }
};

TEST_F(KorvelHydro, FileReadStoresTheBargeAndRunEquationSolvesItsMotions) {
  for (const std::string kind : {"VKB", "VKT", "VKU"}) {
    SCOPED_TRACE(kind);
    const std::string folder = Prepared("h" + kind);
    const std::string file = In(folder, "BARGE." + kind);
    if (kind == "VKB") {
      ASSERT_TRUE(BuildHydroFile(BoxBarge(), file));
    } else {
      ASSERT_TRUE(WriteSequentialResultsFile(HydroResultsSpec(BoxBarge()), file, kind == "VKT"));
    }
    const std::string format = kind == "VKB" ? "VKB-BINARY" : kind == "VKT" ? "VKT-TEXT" : "VKU-UNFORMATTED";
    const KorvelResult r = Run(folder, "M", "NEW",
                               "FILE READ ' ' 'BARGE' " + format +
                                   "\n"
                                   "RUN EQUATION 90 ALL-FREQUENCIES\n"
                                   "RUN EQUATION 0 SPECIFIED-FREQUENCY ( 2.5 )\n"
                                   "FILE EXIT\n",
                               "/FORCED-EXIT=ON /MENUFILE=respstat.mnu");
    const std::string all = r.out + r.err;
    EXPECT_NE(all.find("Transferring data for body"), std::string::npos) << all;
    EXPECT_NE(all.find("Transfer of body data completed"), std::string::npos) << all;
    EXPECT_NE(all.find("Current body is now:"), std::string::npos) << all;
    // The all-frequency run is accepted; the frequency above the range
    // stops the second with its message, and the line is refused.
    EXPECT_EQ(all.find("Line 2 of the command file cmd.jnl was refused"), std::string::npos) << all;
    EXPECT_NE(all.find("is outside the"), std::string::npos) << all;
    EXPECT_NE(all.find("Line 3 of the command file cmd.jnl was refused"), std::string::npos) << all;
    EXPECT_EQ(all.find("not available"), std::string::npos) << all;
  }
}

}  // namespace
}  // namespace korvel
