// Files that a write fails on (a full disc) are reported and refused: the
// run ends in error, the user learns which file and why, and no cut file is
// left under the name the user gave. The full disc is the file layer's
// fault seam in the test copy of the program (korvel_faulttest), met by one
// kind of file only, so that the model itself is saved as usual.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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
  for (const Case c :
       {Case{"POSTSCRIPT", ".PS"}, Case{"HPGL-2", ".HPG2"}, Case{"HPGL-7550", ".HP70"}, Case{"CGM-BINARY", ".CGM"}}) {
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

#ifdef KORVEL_EXAMPLE_DIR

// The format checker's complaints about FILE (empty when it passes, or when
// there is no python3 to run it).
std::string CheckerFaults(const std::string& file, const std::string& folder) {
  static const bool python = std::system("python3 -c \"import sys\" > /dev/null 2>&1") == 0;
  if (!python) return {};
  const std::string out = (fs::path(folder) / "vtf_check.txt").string();
  const std::string cmd = "python3 \"" KORVEL_VTF_CHECKER "\" \"" + file + "\" > \"" + out + "\" 2>&1";
  const int rc = std::system(cmd.c_str());
  std::string text = ReadFile(out);
  if (rc != 0 && text.empty()) text = "checker failed to run";
  return text;
}

std::string PrintVtf(const std::string& choice, const std::string& file = "PANEL") {
  return "PRINT FATIGUE-RESULTS-VTF-FILE 'E1' ELEMENT-RESULTS MAX-USAGE-FACTOR '" + file + "' " + choice + "\n";
}

class KorvelVtfWriteErrors : public KorvelWriteErrors {
 protected:
  // A folder with the example's model and its executed run E1.
  std::string RunModel(const std::string& name) {
    const std::string folder = Folder(name);
    program_ = ProgramPath();
    const KorvelResult r =
        Run(folder, "EXA", "NEW",
            ExampleModelCommands() + "RUN FATIGUE-CHECK 'E1' 'Viewer file' ELEMENT-FATIGUE-CHECK NO\nFILE EXIT\n");
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    return folder;
  }
  KorvelResult Faulted(const std::string& folder, const std::string& commands) {
    const FaultsSet full("nospace-for=.vtf");
    program_ = korvel::testing::ChildProgramPath(KORVEL_FAULTTEST_PROGRAM);
    return Run(folder, "EXA", "OLD", commands + "FILE EXIT\n");
  }
  KorvelResult Plain(const std::string& folder, const std::string& commands) {
    program_ = ProgramPath();
    return Run(folder, "EXA", "OLD", commands + "FILE EXIT\n");
  }
  static void ExpectRefusedForTheDisc(const KorvelResult& r, const std::string& file = "PANEL.vtf") {
    EXPECT_NE(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find(file + " could not be"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("NO SPACE LEFT"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("to VTF file for run E1 completed"), std::string::npos) << r.out;
  }
};

// A print, new or appended, and a run with its viewer output: each is
// refused, and the file of the name is what it was before (none, or the
// whole file of an earlier print), with nothing beside it.
TEST_F(KorvelVtfWriteErrors, OutputOnAFullDiscLeavesTheFileNamedAsItWas) {
  const std::string folder = RunModel("full");
  const std::string file = In(folder, "PANEL.vtf");
  ExpectRefusedForTheDisc(Faulted(folder, PrintVtf("NEW")));
  EXPECT_FALSE(fs::exists(file));
  const KorvelResult good = Plain(folder, PrintVtf("NEW"));
  ASSERT_EQ(good.code, 0) << good.out << good.err;
  const std::string whole = ReadFile(file);
  for (const char* choice : {"NEW", "OLD"}) {
    SCOPED_TRACE(choice);
    ExpectRefusedForTheDisc(Faulted(folder, PrintVtf(choice)));
    EXPECT_EQ(ReadFile(file), whole);
    EXPECT_FALSE(fs::exists(file + ".bak"));
  }
  // The stress transfer functions' curves, new and appended.
  for (const char* choice : {"NEW", "OLD"}) {
    SCOPED_TRACE(choice);
    ExpectRefusedForTheDisc(Faulted(folder, "DISPLAY STRESS-TRANSFER-FUNCTION PELVOR 'PANEL' " + std::string(choice) +
                                                " FREQUENCY ELEMENT 5001 RESULT-POINT LOCAL ( 1 ) ( SXXRE ) ( 0 )\n"));
    EXPECT_EQ(ReadFile(file), whole);
  }
  ExpectRefusedForTheDisc(Faulted(folder,
                                  "DEFINE FATIGUE-RESULTS-VTF-FILE YES ELEMENT-RESULTS MAX-USAGE-FACTOR 'RUNOUT' NEW\n"
                                  "RUN FATIGUE-CHECK 'E2' 'Viewer file' ELEMENT-FATIGUE-CHECK NO\n"),
                          "RUNOUT.vtf");
  EXPECT_FALSE(fs::exists(In(folder, "RUNOUT.vtf")));
  for (const auto& entry : fs::directory_iterator(folder)) EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

// A run whose viewer file cannot be written has failed: it is deleted with
// what it stored, as every failed run is, and the same commands given again
// with room on the disc make the run and its viewer file.
TEST_F(KorvelVtfWriteErrors, ARunWhoseViewerFileFailsIsDeletedAndRunsAgainWithRoom) {
  const std::string folder = RunModel("run");
  const std::string commands =
      "DEFINE FATIGUE-RESULTS-VTF-FILE YES ELEMENT-RESULTS MAX-USAGE-FACTOR 'RUNOUT' NEW\n"
      "RUN FATIGUE-CHECK 'R2' 'Viewer file' ELEMENT-FATIGUE-CHECK NO\n";
  const KorvelResult failed = Faulted(folder, commands);
  ExpectRefusedForTheDisc(failed, "RUNOUT.vtf");
  EXPECT_TRUE(InOrder(failed.out, {"Run R2 failed: it is deleted, and the model is as it was before the run.",
                                   "Run attempt R2 failed!!."}))
      << failed.out;
  const KorvelResult runs = Plain(folder, "SET PRINT SCREEN PORTRAIT 60 200 './' 'RES'\nPRINT RUN-OVERVIEW RUNS\n");
  EXPECT_EQ(runs.code, 0) << runs.out << runs.err;
  EXPECT_NE(runs.out.find("E1"), std::string::npos) << runs.out;
  EXPECT_EQ(runs.out.find("R2"), std::string::npos) << runs.out;
  const KorvelResult again = Plain(folder, commands);
  EXPECT_EQ(again.code, 0) << again.out << again.err;
  EXPECT_EQ(again.out.find("already exists"), std::string::npos) << again.out;
  EXPECT_NE(again.out.find("Run R2 completed."), std::string::npos) << again.out;
  EXPECT_GT(fs::file_size(In(folder, "RUNOUT.vtf")), 0u);
  EXPECT_EQ(CheckerFaults(In(folder, "RUNOUT.vtf"), folder), "");
}

// A full disc met at the open of an intact model (its journal or the file
// itself cannot be written) is said as a full disc and leaves the model as
// it was; one under the scratch folder names TMPDIR and its path, and the
// results file that is where it was is not called missing.
TEST_F(KorvelVtfWriteErrors, AFullDiscAtTheOpenOrInTheScratchFolderIsSaidAsSuch) {
  const std::string folder = RunModel("open");
  const std::string model = ReadFile(In(folder, "EXA.MOD"));
  program_ = korvel::testing::ChildProgramPath(KORVEL_FAULTTEST_PROGRAM);
  for (const char* fault : {".mod.jnl", ".mod"}) {
    SCOPED_TRACE(fault);
    KorvelResult r;
    {
      const FaultsSet full(std::string("nospace-for=") + fault);
      r = Run(folder, "EXA", "OLD", "PRINT RUN-OVERVIEW RUNS\nFILE EXIT\n");
    }
    EXPECT_NE(r.code, 0) << r.out << r.err;
    EXPECT_TRUE(InOrder(
        r.out, {"The model file EXA.MOD cannot be opened:", "a write of the open failed: no space is left on the disc.",
                "The file is left as it was: free space on the disc, and open it again."}))
        << r.out;
    EXPECT_EQ(r.out.find("damaged"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("contact your"), std::string::npos) << r.out;
    EXPECT_EQ(ReadFile(In(folder, "EXA.MOD")), model);
  }

  const std::string scratch = Folder("scratch");
  KorvelResult r;
  {
    const std::optional<std::string> previous = platform::GetEnvironment("TMPDIR");
    platform::SetEnvironment("TMPDIR", scratch);
    const FaultsSet full("nospace-for=SCR00");
    r = Run(folder, "EXA", "OLD", "RUN FATIGUE-CHECK 'R5' 'Scratch' ELEMENT-FATIGUE-CHECK NO\nFILE EXIT\n");
    platform::SetEnvironment("TMPDIR", previous);
  }
  EXPECT_NE(r.code, 0) << r.out << r.err;
  // A long folder's name runs on over lines: the texts are looked for in
  // the output with its continued lines joined. The scratch file is named
  // as the results-file library names it (with or without its folder).
  EXPECT_TRUE(InOrder(Unwrapped(r.out),
                      {"The results file " KORVEL_EXAMPLE_DIR "/PANEL.VKB of load set",
                       "cannot be opened:", "its scratch file ", "cannot be written: no space is left on the disc.",
                       "The scratch folder is TMPDIR = " + scratch + ": free space there",
                       "is there but could not be opened when the model was"}))
      << r.out;
  EXPECT_EQ(r.out.find("I Cannot Find Results File"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Put the file back"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Run R5 completed."), std::string::npos) << r.out;
}

// An append to an empty file writes it as new; one to a file cut inside an
// output (at a line's end or inside one) is refused and leaves it as it is.
TEST_F(KorvelVtfWriteErrors, AppendToAFileThatIsNotWhole) {
  const std::string folder = RunModel("cut");
  const std::string file = In(folder, "PANEL.vtf");
  WriteFile(file, "");
  const KorvelResult empty = Plain(folder, PrintVtf("OLD"));
  EXPECT_EQ(empty.code, 0) << empty.out << empty.err;
  EXPECT_NE(empty.out.find("to VTF file for run E1 completed"), std::string::npos) << empty.out;
  const std::string whole = ReadFile(file);
  EXPECT_EQ(whole.rfind("*VTF-1.00\n", 0), 0u);
  EXPECT_EQ(CheckerFaults(file, folder), "");
  const std::size_t lineEnd = whole.find('\n', whole.size() / 2) + 1;
  for (const std::string& cut : {whole.substr(0, lineEnd), whole.substr(0, lineEnd + 3)}) {
    WriteFile(file, cut);
    const KorvelResult r = Plain(folder, PrintVtf("OLD"));
    EXPECT_NE(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("is not whole: it ends inside an output"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("to VTF file for run E1 completed"), std::string::npos) << r.out;
    EXPECT_EQ(ReadFile(file), cut);
  }
}

// A contour output, curves appended, then a contour output appended again:
// the curve output stays whole (its comment header too), the first output
// up to its geometry block, and the file passes the checker.
TEST_F(KorvelVtfWriteErrors, ContourAfterCurvesKeepsTheLinesOfTheFile) {
  const std::string folder = RunModel("mixed");
  const std::string file = In(folder, "PANEL.vtf");
  const KorvelResult first =
      Plain(folder, PrintVtf("NEW") +
                        "DISPLAY STRESS-TRANSFER-FUNCTION PELVOR 'PANEL' OLD FREQUENCY ELEMENT 5001 RESULT-POINT LOCAL "
                        "( 1 ) ( SXXRE ) ( 0 )\n");
  ASSERT_EQ(first.code, 0) << first.out << first.err;
  const std::string before = ReadFile(file);
  const std::size_t geometry = before.find("*GLVIEWGEOMETRY 1");
  const std::size_t curves = before.find("\n#", geometry);
  ASSERT_NE(curves, std::string::npos) << before;
  const KorvelResult again = Plain(folder, PrintVtf("OLD"));
  ASSERT_EQ(again.code, 0) << again.out << again.err;
  const std::string after = ReadFile(file);
  EXPECT_EQ(after.rfind(before.substr(0, geometry), 0), 0u) << after;
  EXPECT_NE(after.find(before.substr(curves + 1)), std::string::npos) << after;
  EXPECT_EQ(CheckerFaults(file, folder), "");
}

// A print to a file (.LIS or .csv) on a full disc.
TEST_F(KorvelVtfWriteErrors, PrintFileOnAFullDiscIsRefusedAndRemoved) {
  const std::string folder = RunModel("print");
  for (const auto& [destination, file] : {std::pair{"FILE", "RES.LIS"}, std::pair{"CSV-FILE", "RES.csv"}}) {
    SCOPED_TRACE(file);
    const std::string commands = "SET PRINT " + std::string(destination) +
                                 " WIDEANDLONG 60 24 './' 'RES'\n"
                                 "PRINT FATIGUE-CHECK-RESULTS 'E1' FULL ELEMENT WORST-USAGE-FACTOR ALL\n";
    KorvelResult r;
    {
      const FaultsSet full(std::string("nospace-for=") + file);
      program_ = korvel::testing::ChildProgramPath(KORVEL_FAULTTEST_PROGRAM);
      r = Run(folder, "EXA", "OLD", commands + "FILE EXIT\n");
    }
    EXPECT_NE(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Cannot write the print file"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("no space left on the disc. The print file is removed"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Written to file"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(In(folder, file)));
    const KorvelResult plain = Plain(folder, commands);
    EXPECT_EQ(plain.code, 0) << plain.out << plain.err;
    EXPECT_GT(fs::file_size(In(folder, file)), 0u);
  }
}

#endif

}  // namespace
}  // namespace korvel::sessiontest
