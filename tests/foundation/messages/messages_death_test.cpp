// Fatal paths of the message module: unannounced usage errors, the fatal
// stop, and a usage error met inside the wind-up.
//
// The child process writes its reports to a file on the output unit; the
// parent reads the file after the child has ended. Fixed file names keep this
// working when death tests re-execute the test program (as under Wine).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/messages/hooks.h"
#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/utility/run.h"
#include "foundation/utility/files.h"
#include "foundation/utility/units.h"
#include "tests/support/test_files.h"

namespace korvel {
namespace {

// Opens PATH as a new print file on UNIT; returns the I/O status.
int OpenPrint(int unit, const std::filesystem::path& path) {
  int status = 0;
  OPNPRT(unit, "", path.string(), "", "NEW", status);
  return status;
}

constexpr int kReportUnit = 78;

// Files of these tests live in a folder of their own, so that tests running
// in parallel elsewhere do not see them come and go.
std::filesystem::path ReportPath(const char* name) {
  const std::filesystem::path folder = RunFolder() / "korvel_messages_tests";
  std::filesystem::create_directories(folder);
  return folder / (std::string("death_") + name + ".txt");
}

// Sets the module up with reports going to the file NAME; the sink writes
// every call to standard error, where the death test's pattern finds it.
void StartChild(const char* name) {
  ResetRunState();
  ResetMessagesState();
  ResetHooksState();
  OpenPrint(kReportUnit, ReportPath(name).string());
  int in = 5;
  int out = kReportUnit;
  IOUNIT(1, in, out);
  Hooks().messageSink = [](int kind, int, std::string_view text) {
    // One line for the whole message, since the patterns of death tests
    // cannot span the line ends of every platform.
    if (kind == -1) std::fprintf(stderr, "LINE:%.*s>", static_cast<int>(PaddedLength(text)), text.data());
    else std::fprintf(stderr, "CLOSE:%d>\n", kind);
  };
  Hooks().windup = [] {
    std::fprintf(stderr, "WINDUP-HOOK-RAN\n");
    int in2 = 0;
    int out2 = 0;
    IOUNIT(2, in2, out2);
    UnitWriteLine(out2, "windup record");
  };
  int nstars = 5;
  int mstaru = 2;
  TIDMEL(0, nstars, mstaru);
}

class MessagesDeathTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ResetRunState();
    ResetMessagesState();
    ResetHooksState();
  }
};

TEST_F(MessagesDeathTest, UnannouncedUsageErrorWindsUpWalksBackAndExits) {
  struct Case {
    const char* name;
    void (*call)();
    const char* routine;
    const char* text;
  } cases[] = {
      {"option", [] { MSGLVL("BOGUS", 0); }, "      SUBROUTINE: MSGLVL", "ILLEGAL VALUE OF OPTION = BOGUS"},
      {"ending",
       [] {
         MSGPUT("$$$.$$F");
         MSGREA(1.0f);
       },
       "      SUBROUTINE: FINDLC", "$$ FIELD MAY NOT END WITH . E F G"},
      {"setup",
       [] {
         ResetMessagesState();
         MSGPUT("x");
       },
       "      SUBROUTINE: MSGICK", "TIDMEL HAS NOT BEEN INITIALISED"},
      {"second",
       [] {
         MSGILL("NO ABORT", "", 0);
         MSGILL("ONE", "FIRST:", 1);
         MSGILL("TWO", "SECOND:", 2);
       },
       "      SUBROUTINE: TWO", "SECOND:        2"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(ReportPath(c.name));
    EXPECT_EXIT(
        {
          StartChild(c.name);
          c.call();
          std::fprintf(stderr, "RETURNED\n");
          std::exit(0);
        },
        ::testing::ExitedWithCode(1), "WINDUP-HOOK-RAN")
        << c.name;
    const std::string report = ReadAll(ReportPath(c.name));
    EXPECT_NE(report.find("***** ILLEGAL USE OF \"TIDMEL\" MODULE *****\n"), std::string::npos) << c.name;
    EXPECT_NE(report.find(std::string(c.routine) + "\n"), std::string::npos) << c.name;
    EXPECT_NE(report.find(c.text), std::string::npos) << c.name;
    // The wind-up runs before the walkback, which ends the report. (No
    // ASSERT here: a re-executed child must go on to the later cases.)
    const std::size_t windup = report.find("windup record\n");
    const std::size_t walk = report.find(" %PROGRAM WALKBACK BY ORNLIB:WALK:\n");
    EXPECT_NE(windup, std::string::npos) << c.name;
    EXPECT_NE(walk, std::string::npos) << c.name;
    EXPECT_TRUE(windup < walk) << c.name;
    EXPECT_NE(report.find(" _________________________________\n        \n %NOT IMPLEMENTED\n"), std::string::npos);
    std::filesystem::remove(ReportPath(c.name));
  }
}

TEST_F(MessagesDeathTest, FatalStopShowsTheBufferAsAnErrorAndExits) {
  EXPECT_EXIT(
      {
        StartChild("sys");
        MSGPUT("impossible record type");
        MSGLVL("OFF", 9);  // levels do not hold back the fatal stop
        MSGSYS("KVTEST");
      },
      ::testing::ExitedWithCode(1),
      "LINE:\\*\\*\\*\\*\\* SYSTEM ERROR IN ROUTINE: KVTEST \\*\\*\\*\\*\\*>LINE:      impossible record type>"
      "LINE:>CLOSE:102>");
  EXPECT_EXIT(
      {
        StartChild("sys_empty");
        MSGSYS("EMPTY");
      },
      ::testing::ExitedWithCode(1), "EMPTY \\*\\*\\*\\*\\*>LINE:>CLOSE:102>");
  std::filesystem::remove(ReportPath("sys"));
  std::filesystem::remove(ReportPath("sys_empty"));
}

// A wind-up that itself makes a usage error (as a failing save would). The
// guard stays set for the inner report, so the second wind-up ends the
// process instead of starting the work again.
void FailingWindup() {
  static int entries = 0;
  if (++entries > 3) {
    std::fprintf(stderr, "WINDUP-LOOPS\n");
    std::_Exit(3);
  }
  bool guard = false;
  WUPGET(guard);
  if (guard) {
    std::fprintf(stderr, "SECOND-WINDUP-STOPS\n");
    WALK();
    PRGEXI(1);
  }
  WUPSET();
  MSGLVL("BROKEN", 0);
}

TEST_F(MessagesDeathTest, UsageErrorInsideTheWindupDoesNotRestartIt) {
  EXPECT_EXIT(
      {
        StartChild("reentry");
        Hooks().windup = FailingWindup;
        MSGLVL("BOGUS", 0);
      },
      ::testing::ExitedWithCode(1), "SECOND-WINDUP-STOPS");
  std::filesystem::remove(ReportPath("reentry"));
}

TEST_F(MessagesDeathTest, ConsoleWindupRunsOnceAndEndsTheRunFiles) {
  std::filesystem::remove(ReportPath("console"));
  EXPECT_EXIT(
      {
        StartChild("console");
        Hooks().windup = nullptr;
        WUPSET();  // a stale guard from earlier work is cleared by the report
        MSGLVL("BOGUS", 0);
      },
      ::testing::ExitedWithCode(1), "");
  const std::string report = ReadAll(ReportPath("console"));
  EXPECT_NE(report.find(" ***** WINDUP ROUTINE FOR KORVEL CALLED\n KORVEL FILES SAVED BY \"KORVEL:WINDUP\"\n"),
            std::string::npos);
  EXPECT_EQ(report.find("ERROR WHEN SAVING MODEL FILE"), std::string::npos);
  std::filesystem::remove(ReportPath("console"));
}

}  // namespace
}  // namespace korvel
