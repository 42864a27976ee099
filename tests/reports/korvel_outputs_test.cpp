// What the program tells the user about its outputs, through the real
// program by command file: a run made after a deletion can be printed and
// deleted in the same program run, a print to a file names the file it
// wrote, a results file that is not there is named with its full path, a
// PRINT before any transfer gives the plain warning, and the lines of a
// command file are echoed once each.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/korvel_run.h"

namespace korvel::sessiontest {
namespace {

class KorvelOutputs : public KorvelRun {};

#ifdef KORVEL_EXAMPLE_DIR
int Occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}
#endif

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The text of the message lines that follow the line ending in LEAD (the
// n-th such line, from 0): the message indentation taken off and a long
// text's continuation ("&" at the end of a line and the start of the next)
// joined again. Empty when LEAD is not there.
std::string TextAfter(const std::string& out, const std::string& lead, int n = 0) {
  const std::vector<std::string> lines = Lines(out);
  auto body = [](const std::string& l) { return l.size() > 6 ? l.substr(6) : std::string(); };
  for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
    if (!lines[k].ends_with(lead) || n-- > 0) continue;
    std::string text = body(lines[k + 1]);
    for (std::size_t j = k + 2; text.ends_with(" &") && j < lines.size(); ++j) {
      text.resize(text.size() - 2);
      std::string next = body(lines[j]);
      if (next.starts_with("& ")) next.erase(0, 2);
      text += next;
    }
    return text;
  }
  return {};
}

std::string Full(const std::string& folder, const std::string& file) {
  return std::filesystem::absolute(std::filesystem::path(folder) / file).lexically_normal().string();
}

#ifdef KORVEL_EXAMPLE_DIR

std::string Example() { return ExampleModelCommands(); }

// The lists of runs the dialogs offer follow the runs the model holds: a run
// stored after a deletion is offered by PRINT and by DELETE in the same
// program run, and one deleted is offered no more.
TEST_F(KorvelOutputs, RunListsFollowRunsStoredAndDeleted) {
  const std::string folder = Folder("runs");
  const KorvelResult r = Run(folder, "M", "NEW",
                             Example() +
                                 "RUN FATIGUE-CHECK 'R1' 'First' ELEMENT-FATIGUE-CHECK NO\n"
                                 "DELETE RUN 'R1'\n"
                                 "RUN FATIGUE-CHECK 'R2' 'After the deletion' ELEMENT-FATIGUE-CHECK NO\n"
                                 "PRINT FATIGUE-CHECK-RESULTS 'R2' SUMMARY ELEMENT WORST-USAGE-FACTOR ALL\n"
                                 "RUN FATIGUE-CHECK 'R3' 'Third' ELEMENT-FATIGUE-CHECK NO\n"
                                 "DELETE RUN 'R2'\n"
                                 "PRINT FATIGUE-CHECK-RESULTS 'R3' SUMMARY ELEMENT WORST-USAGE-FACTOR ALL\n"
                                 "FILE EXIT\n");
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(r.err.find("There is nothing to select."), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("Element fatigue results printed for run R2"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Run R2 deleted"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Element fatigue results printed for run R3"), std::string::npos) << r.out;

  // A run deleted is no longer offered: its print is refused.
  const KorvelResult gone =
      Run(folder, "M", "OLD", "PRINT FATIGUE-CHECK-RESULTS 'R2' SUMMARY ELEMENT WORST-USAGE-FACTOR ALL\nFILE EXIT\n");
  EXPECT_NE(gone.code, 0) << gone.out << gone.err;
  EXPECT_EQ(gone.out.find("printed for run R2"), std::string::npos) << gone.out;
}

// Every print to a file names the file it wrote with its full path; a print
// to the screen names none.
TEST_F(KorvelOutputs, PrintToAFileNamesTheFile) {
  const std::string folder = Folder("print");
  const KorvelResult made =
      Run(folder, "M", "NEW", Example() + "RUN FATIGUE-CHECK 'R1' 'First' ELEMENT-FATIGUE-CHECK NO\nFILE EXIT\n");
  ASSERT_EQ(made.code, 0) << made.out << made.err;
  struct Case {
    std::string destination, file;
  };
  const std::vector<Case> destinations{{"FILE", "RES.LIS"}, {"CSV-FILE", "RES.csv"}};
  const std::vector<std::string> prints{"PRINT FATIGUE-CHECK-RESULTS 'R1' FULL ELEMENT WORST-USAGE-FACTOR ALL",
                                        "PRINT RUN-OVERVIEW RUNS", "PRINT RUN"};
  for (const Case& c : destinations) {
    for (const std::string& print : prints) {
      std::filesystem::remove(In(folder, c.file));
      const KorvelResult r =
          Run(folder, "M", "OLD",
              "SET PRINT " + c.destination + " WIDEANDLONG 60 24 './' 'RES'\n" + print + "\nFILE EXIT\n");
      EXPECT_EQ(r.code, 0) << print << r.out << r.err;
      EXPECT_EQ(TextAfter(r.out, "Written to file"), Full(folder, c.file)) << c.destination << " " << print << r.out;
      EXPECT_TRUE(std::filesystem::exists(In(folder, c.file))) << c.destination << " " << print;
    }
  }
  const KorvelResult screen =
      Run(folder, "M", "OLD", "SET PRINT SCREEN PORTRAIT 60 24 './' 'RES'\nPRINT RUN\nFILE EXIT\n");
  EXPECT_EQ(screen.code, 0) << screen.out << screen.err;
  EXPECT_EQ(screen.out.find("Written to file"), std::string::npos) << screen.out;
}

// Every print ends by one rule: "Written to file" and the full path when it
// reached its file, the environment library's prints too; a file that
// cannot be opened (its folder is missing) refuses the print with the path
// and the reason, writes nothing and ends the run in error.
TEST_F(KorvelOutputs, EveryPrintSaysWhereItWentOrWhyItWentNowhere) {
  const std::string folder = Folder("where");
  const std::string curves =
      "CREATE SN-CURVE 'U1' USER 'Test' 3 100 7 DEFAULT-TAIL\n"
      "CREATE WAVE-SPREADING-FUNCTION 'C2' 'Cos two' COSINE-POWER 2\n"
      "CREATE WAVE-STATISTICS 'O1' 'Counted' SCATTER-DIAGRAM OCCURENCE ( 1 5 3 2 6 1 )\n";
  const KorvelResult made = Run(folder, "M", "NEW",
                                Example() + curves +
                                    "RUN FATIGUE-CHECK 'PLATE' 'First' ELEMENT-FATIGUE-CHECK NO\n"
                                    "FILE EXIT\n");
  ASSERT_EQ(made.code, 0) << made.out << made.err;
  const std::vector<std::string> prints{"PRINT FATIGUE-CHECK-RESULTS 'PLATE' SUMMARY ELEMENT WORST-USAGE-FACTOR ALL",
                                        "PRINT RUN-OVERVIEW RUNS", "PRINT SN-CURVE U1",
                                        "PRINT WAVE-SPREADING-FUNCTION C2 30", "PRINT WAVE-STATISTICS ( O1 )"};
  for (const auto& [destination, file] : {std::pair{"FILE", "PLATE.LIS"}, std::pair{"CSV-FILE", "PLATE.csv"}}) {
    for (const std::string& print : prints) {
      SCOPED_TRACE(std::string(destination) + ": " + print);
      std::filesystem::remove(In(folder, file));
      const KorvelResult written =
          Run(folder, "M", "OLD",
              "SET PRINT " + std::string(destination) + " WIDEANDLONG 60 24 './' 'PLATE'\n" + print + "\nFILE EXIT\n");
      EXPECT_EQ(written.code, 0) << written.out << written.err;
      EXPECT_EQ(TextAfter(written.out, "Written to file"), Full(folder, file)) << written.out;
      EXPECT_TRUE(std::filesystem::exists(In(folder, file)));

      const KorvelResult nowhere = Run(folder, "M", "OLD",
                                       "SET PRINT " + std::string(destination) +
                                           " WIDEANDLONG 60 24 './nosuchdir/' 'PLATE'\n" + print + "\nFILE EXIT\n");
      EXPECT_NE(nowhere.code, 0) << nowhere.out << nowhere.err;
      EXPECT_EQ(nowhere.out.find("Written to file"), std::string::npos) << nowhere.out;
      EXPECT_EQ(TextAfter(nowhere.out, "Cannot open the print file"),
                Full(folder, std::string("nosuchdir/") + file) + ":")
          << nowhere.out;
      EXPECT_TRUE(InOrder(nowhere.out, {"does not exist. Nothing was printed to it."})) << nowhere.out;
      EXPECT_FALSE(std::filesystem::exists(In(folder, "nosuchdir")));
    }
  }
}

#endif  // KORVEL_EXAMPLE_DIR

// A results file that is not there is named with the full path the program
// looked for, under a prefix relative to the folder it runs in.
TEST_F(KorvelOutputs, AMissingResultsFileIsNamedWithItsFullPath) {
  const std::string folder = Folder("missing");
  const KorvelResult r = Run(folder, "M", "NEW", "FILE OPEN 'sub/' 'MISSING' VKU\nFILE EXIT\n");
  EXPECT_NE(r.code, 0) << r.out << r.err;
  EXPECT_EQ(TextAfter(r.out, "Results file cannot be found"), Full(folder, "sub/MISSING.VKU")) << r.out;
}

// Before a transfer, each PRINT gives the plain warning and the command
// fails; the database's report of a directory that is not open does not
// reach the user.
TEST_F(KorvelOutputs, PrintBeforeATransferGivesThePlainWarning) {
  const std::string folder = Folder("before");
  for (const std::string print : {"PRINT RUN", "PRINT RUN-OVERVIEW ALL",
                                  "PRINT FATIGUE-CHECK-RESULTS 'R1' SUMMARY ELEMENT WORST-USAGE-FACTOR ALL"}) {
    const KorvelResult r = Run(folder, "M", "NEW", print + "\nFILE EXIT\n");
    EXPECT_NE(r.code, 0) << print << r.out;
    EXPECT_NE(r.out.find("WARNING - The database containing the VKB file"), std::string::npos) << print << r.out;
    EXPECT_EQ(r.out.find("DIRECTORY"), std::string::npos) << print << r.out;
    std::filesystem::remove(In(folder, "M.MOD"));
    std::filesystem::remove(In(folder, "M.JNL"));
  }
}

#ifdef KORVEL_EXAMPLE_DIR
// The comment lines and commands of a command file are echoed once each,
// those before the transfer too (the sequential file the bundled demo
// opens, converted on opening).
TEST_F(KorvelOutputs, CommandFileLinesAreEchoedOnce) {
  const std::string folder = Folder("echo");
  const std::vector<std::string> lines{"% A note before the settings",
                                       "SET COMPANY-NAME 'Echo Test'",
                                       "% A note before the transfer",
                                       std::string("FILE OPEN '") + KORVEL_EXAMPLE_DIR + "/' 'PANEL' VKU",
                                       "FILE TRANSFER 1 'PANEL' 'WAVES' 'Example'",
                                       "% A note after the transfer",
                                       "FILE EXIT"};
  std::string commands;
  for (const std::string& l : lines) commands += l + "\n";
  const KorvelResult r = Run(folder, "M", "NEW", commands);
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  const std::vector<std::string> out = Lines(r.out);
  for (const std::string& l : lines) {
    int n = 0;
    for (const std::string& o : out) n += o == l ? 1 : 0;
    EXPECT_EQ(n, 1) << l << "\n" << r.out;
  }
  EXPECT_EQ(Occurrences(r.out, "Reading from file"), 1) << r.out;
}
#endif  // KORVEL_EXAMPLE_DIR

}  // namespace
}  // namespace korvel::sessiontest
