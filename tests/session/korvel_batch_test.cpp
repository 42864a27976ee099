// Batch runs of the real program: a command file that stops at a refused
// command did not do its work, and the exit code says so; a console that
// takes over decides the end itself.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/korvel_run.h"

namespace korvel::sessiontest {
namespace {

// FILE OPEN of a results file that is not there: the routine refuses it.
constexpr const char* kRefused = "FILE OPEN ' ' 'MISSING' VKU\n";
constexpr const char* kAfter = "SET COMPANY-NAME 'Acme'\nFILE EXIT\n";

TEST_F(KorvelRun, BatchRunStoppedAtARefusedCommandEndsWithAnErrorCode) {
  const std::string folder = Folder("batch");
  const std::string commands = std::string(kRefused) + kAfter;

  // FORCED-EXIT: the lines after the refused command are not read; the run
  // ends as it always did, now with the error code of refused input.
  KorvelResult r = Run(folder, "T1", "NEW", commands);
  EXPECT_EQ(r.code, 2) << r.out << r.err;
  EXPECT_TRUE(InOrder(r.out, {"FILE OPEN ' ' 'MISSING' VKU", "Results file cannot be found",
                              "Program exit requested from command line", "Your KORVEL session is terminated"}))
      << r.out;
  EXPECT_EQ(r.out.find("SET COMPANY-NAME"), std::string::npos) << r.out;
  EXPECT_EQ(r.err.find("INPUT FILE ERROR"), std::string::npos) << r.err;

  // No FORCED-EXIT and nothing on the console: the end of input.
  r = Run(folder, "T2", "NEW", commands, "");
  EXPECT_EQ(r.code, 2) << r.out << r.err;
  EXPECT_NE(r.err.find("END OF INPUT  --  FORCED EXIT OF PROGRAM"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("Your KORVEL session is terminated"), std::string::npos) << r.out;

  // The console gives the rest: the run is what the console made it.
  r = Run(folder, "T3", "NEW", kRefused, "", kAfter);
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_TRUE(InOrder(r.out, {"Results file cannot be found", "Your KORVEL session is terminated"})) << r.out;

  // A command file that cannot be opened, with an empty console, did no work either.
  r = Run(folder, "T4", "NEW", "", "/COMMAND-FILE=nosuch.jnl");
  EXPECT_EQ(r.code, 2) << r.out << r.err;
  EXPECT_NE(r.out.find("Cannot open file: nosuch.jnl"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace korvel::sessiontest
