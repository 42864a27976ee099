// FILE READ and RUN EQUATION through the program with the module's menu
// description, on a box barge written by the generator.
#include <complex>
#include <cstdio>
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

// Second-order data at the capacity the warnings state (360 direction
// pairs, one entry each) of all four types: FILE READ stores them and the
// body's first-order data and matrices beside them, or refuses the file
// with the limit before it writes anything; it never says completed with
// data lost.
TEST_F(KorvelHydro, SecondOrderDataAtTheStatedCapacityIsStoredWhole) {
  for (const int pairs : {360, 361}) {
    SCOPED_TRACE(pairs);
    const std::string folder = Prepared("so" + std::to_string(pairs));
    HydroSpec spec = BoxBarge();
    spec.secondOrder = {"W2EXFDIF", "W2EXFSUM", "W2MOTDIF", "W2MOTSUM"};
    spec.secondOrderHeadingPairs = pairs;
    spec.secondOrderFrequencyPairs = 1;
    ASSERT_TRUE(BuildHydroFile(spec, In(folder, "BARGE.VKB")));
    const KorvelResult r = Run(folder, "M", "NEW",
                               "FILE READ ' ' 'BARGE' VKB-BINARY\n"
                               "PRINT OVERVIEW MATRICES\n"
                               "PRINT RESPONSE-VARIABLE SECOND-ORDER MOTSUM6 90 90\n"
                               "RUN EQUATION 0 ALL-FREQUENCIES\n"
                               "FILE EXIT\n",
                               "/FORCED-EXIT=ON /MENUFILE=respstat.mnu");
    const std::string all = r.out + r.err;
    EXPECT_EQ(all.find("Failed to ALLOCATE"), std::string::npos) << all;
    EXPECT_EQ(all.find("does not exist"), std::string::npos) << all;
    EXPECT_EQ(all.find("ERROR"), std::string::npos) << all;
    EXPECT_NE(all.find("Transfer of body data completed"), std::string::npos) << all;
    EXPECT_NE(all.find("BODYMASS"), std::string::npos) << all;
    EXPECT_EQ(r.code, 0) << all;
    // Pairs beyond the capacity are dropped with the warning, and only then.
    EXPECT_EQ(all.find("Some directions have been skipped.") != std::string::npos, pairs > 360) << all;
    // The motion at the sum frequency of the first pair as the file holds it.
    const std::complex<double> v = HydroExtraValue(9, 0, 1, 1, 5);
    char row[80];
    std::snprintf(row, sizeof row, "0.200    0.200    0.400  %.3E %.3E", v.real(), v.imag());
    EXPECT_NE(all.find(row), std::string::npos) << row << "\n" << all;
  }
}

// Second-order data beyond the room of a body's data set are refused before
// anything is written, with what they need and the room there is; data
// just within it are stored whole.
TEST_F(KorvelHydro, SecondOrderDataBeyondTheRoomOfADataSetAreRefusedBeforeAnythingIsWritten) {
  struct Case {
    int pairs, values;
    bool refused;
  };
  for (const Case c : {Case{360, 150, false}, Case{360, 200, true}}) {
    SCOPED_TRACE(std::to_string(c.pairs) + " x " + std::to_string(c.values));
    const std::string folder = Prepared("room" + std::to_string(c.values));
    HydroSpec spec = BoxBarge();
    spec.secondOrder = {"W2EXFDIF", "W2EXFSUM", "W2MOTDIF", "W2MOTSUM"};
    spec.secondOrderHeadingPairs = c.pairs;
    spec.secondOrderFrequencyPairs = c.values;
    ASSERT_TRUE(BuildHydroFile(spec, In(folder, "BARGE.VKB")));
    const KorvelResult r = Run(folder, "M", "NEW",
                               "FILE READ ' ' 'BARGE' VKB-BINARY\n"
                               "PRINT SUPERELEMENTS\n"
                               "FILE EXIT\n",
                               "/FORCED-EXIT=ON /MENUFILE=respstat.mnu");
    const std::string all = r.out + r.err;
    EXPECT_EQ(all.find("Failed to ALLOCATE"), std::string::npos) << all;
    EXPECT_EQ(all.find("Transfer of body data completed") != std::string::npos, !c.refused) << all;
    EXPECT_EQ(all.find("words of the model database, more than the     12582912 a") != std::string::npos, c.refused)
        << all;
    if (c.refused) {
      EXPECT_NE(r.code, 0) << all;
      // Nothing was written: no data set, no body.
      EXPECT_EQ(all.find("Transferring data for body"), std::string::npos) << all;
      EXPECT_EQ(all.find("Current body is now"), std::string::npos) << all;
    } else {
      EXPECT_EQ(r.code, 0) << all;
    }
  }
}

}  // namespace
}  // namespace korvel
