// Run start and end: message log with backup, banner to the banner sink,
// units, guard.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/messages/hooks.h"
#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/utility/install.h"
#include "foundation/utility/kvstore.h"
#include "foundation/utility/options.h"
#include "foundation/utility/run.h"
#include "foundation/utility/units.h"
#include "tests/support/test_files.h"

namespace korvel {
namespace {

// One call of the banner sink. The text is an owned copy, because the sink receives only a view
// that need not outlive the call.
struct BannerCall {
  int kind;
  std::string text;
};

// The static list lives as long as the process and is reached by the sink without a capture. Calls
// therefore pile up across tests unless SetUp clears them.
std::vector<BannerCall>& BannerCalls() {
  static std::vector<BannerCall> calls;
  return calls;
}

// Runs each test in a fresh temporary folder as the working directory.
class RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRunState();
    ResetMessagesState();
    ResetHooksState();
    ResetUtilityStoreState();
    ResetOptionsState();
    ResetInstallState();
    BannerCalls().clear();
    // Set after ResetHooksState, since a reset that followed would drop the sink again.
    Hooks().bannerSink = [](int kind, std::string_view text) { BannerCalls().push_back({kind, std::string(text)}); };
    // Swallows the messages, so a test sees only the files and banner calls it checks.
    Hooks().messageSink = [](int, int, std::string_view) {};
    previous_ = std::filesystem::current_path();
    folder_ = RunFolder() / "korvel_messages_tests" /
              ("run_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    // The tests and the run itself use bare names such as KORVEL.MLG, so the folder must be
    // current before Begin is called.
    std::filesystem::current_path(folder_);
  }

  void TearDown() override {
    ResetRunState();
    ResetHooksState();
    ResetUtilityStoreState();
    ResetOptionsState();
    ResetInstallState();
    // The old working directory comes back before the folder is removed, because some platforms
    // refuse to delete the current directory.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }

  // Starts a run with fixed program data, so tests can look for "1.0-01" in the banner. Only the
  // heading varies: "NONE" gives no banner, "SHORT" the narrow one. The flag starts false, so true
  // proves that PRGBEG set it.
  static void Begin(std::string_view heading) {
    bool done = false;
    PRGBEG("KORVEL", "Stochastic fatigue analysis", "1.0-01", " ", " ", "15-DEC-2026", heading, done);
    EXPECT_TRUE(done);
  }

  std::filesystem::path previous_;
  std::filesystem::path folder_;
};

TEST_F(RunTest, StartOpensTheMessageLogAndKeepsTheOldOneAsBackup) {
  { std::ofstream("KORVEL.MLG", std::ios::binary) << " old log\n"; }
  { std::ofstream("KORVEL.MLG.bak", std::ios::binary) << " older backup\n"; }
  Begin("SHORT");
  Chars<kProgramNameLength> name;
  PRGNAM("GET", name);
  EXPECT_EQ(name.str(), "KORVEL");
  ASSERT_TRUE(std::filesystem::exists("KORVEL.MLG"));
  // The former log has taken the place of " older backup", so only one generation is kept.
  EXPECT_EQ(ReadLines("KORVEL.MLG.bak"), std::vector<std::string>{" old log"});

  // The log is the output unit: the message module writes its log there.
  int nstars = 5;
  int mstaru = 2;
  TIDMEL(6, nstars, mstaru);
  MSGLOG("   ** Transfer done");
  WALK();
  PRGEND("KORVEL");
  // Read only after PRGEND has ended the run. The message went in with three leading blanks and
  // comes out with four, as the log puts one blank in front.
  EXPECT_EQ(ReadLines("KORVEL.MLG"),
            (std::vector<std::string>{"    ** Transfer done", "        ", " %PROGRAM WALKBACK BY ORNLIB:WALK:",
                                      " _________________________________", "        ", " %NOT IMPLEMENTED"}));
}

TEST_F(RunTest, StartWithoutAnOldLogMakesNoBackup) {
  Begin("NONE");
  EXPECT_TRUE(std::filesystem::exists("KORVEL.MLG"));
  EXPECT_FALSE(std::filesystem::exists("KORVEL.MLG.bak"));
  EXPECT_TRUE(BannerCalls().empty());
}

TEST_F(RunTest, StartSendsTheBannerToTheBannerSink) {
  Begin("SHORT");
  // Must stop the test on failure, as back() on an empty list is undefined.
  ASSERT_GE(BannerCalls().size(), 30u);
  const BannerCall last = BannerCalls().back();
  EXPECT_EQ(last.kind, 1);
  EXPECT_EQ(last.text, " ");
  bool name = false;
  bool program_id = false;
  // The final call is left out: it alone has kind 1 and a single blank as text, while the lines
  // before it have kind 0.
  for (std::size_t i = 0; i + 1 < BannerCalls().size(); ++i) {
    const BannerCall& c = BannerCalls()[i];
    EXPECT_EQ(c.kind, 0);
    EXPECT_FALSE(c.text.empty());
    EXPECT_LE(c.text.size(), 79u);
    name = name || c.text.find("K O R V E L") != std::string::npos;
    // Accepts the text alone or followed by a blank, so a longer version such as "1.0-011" would
    // not match.
    program_id = program_id || c.text == "  Program id   : 1.0-01" || c.text.rfind("  Program id   : 1.0-01 ", 0) == 0;
  }
  EXPECT_TRUE(name);
  EXPECT_TRUE(program_id);
  // Nothing of the banner goes into the log file.
  PRGEND("KORVEL");
  EXPECT_TRUE(ReadLines("KORVEL.MLG").empty());
}

TEST_F(RunTest, ConfiguredLogAndInputFiles) {
  { std::ofstream("input.txt", std::ios::binary) << "first line\n"; }
  struct Case {
    const char* out_name;
    const char* inp_name;
    const char* log;  // the file that must exist afterwards, or ""
  } cases[] = {
      {"NOOPEN", " ", ""},
      {"run.log", " ", "run.log"},
      {"run2.log", "input.txt", "run2.log"},
  };
  for (const Case& c : cases) {
    // The rows share one folder, so each uses its own log name. The names are stored after the
    // reset and before Begin, which acts on them.
    ResetRunState();
    // ENVVAL takes a modifiable text, because "GET" writes into the same argument, so the literal
    // is copied first.
    std::string out_name = c.out_name;
    std::string inp_name = c.inp_name;
    ENVVAL("PUT", "OUTNAME", out_name);
    ENVVAL("PUT", "INPNAME", inp_name);
    Begin("NONE");
    EXPECT_FALSE(std::filesystem::exists("KORVEL.MLG")) << c.out_name;
    if (*c.log) {
      EXPECT_TRUE(std::filesystem::exists(c.log)) << c.out_name;
    }
    // A blank input name means no input file, and unit 5 then has no name.
    EXPECT_EQ(UnitName(5).empty(), std::string(c.inp_name) == " ") << c.out_name;
  }
}

TEST_F(RunTest, StartKeepsTheInstallationWords) {
  struct Case {
    // Continuation lines are joined to the first. In the third row 40 + 1 + 38 characters make 79,
    // and with one more blank the 80 are used up, so "c" is dropped. In the fourth 78 and a blank
    // leave one place, which "c" takes, and "d" is dropped.
    std::vector<std::string> settings;
    std::string installation;
  } cases[] = {
      {{}, ""},
      {{"INSTALLATION NORTH YARD", " EAST"}, "NORTH YARD EAST"},
      // Words are added while the text so far and one blank leave room in 80.
      {{"INSTALLATION " + std::string(40, 'a'), " " + std::string(38, 'b') + " c"},
       std::string(40, 'a') + " " + std::string(38, 'b')},
      {{"INSTALLATION " + std::string(40, 'a'), " " + std::string(37, 'b') + " c d"},
       std::string(40, 'a') + " " + std::string(37, 'b') + " c"},
  };
  for (const Case& c : cases) {
    // All three states are cleared for each row, or the words of the row before could show up in
    // this one.
    ResetRunState();
    ResetUtilityStoreState();
    ResetInstallState();
    SetInstallationSettings(c.settings);
    Begin("NONE");
    std::string value(kEnvValLength, ' ');
    ENVVAL("GET", "INSTALLATION", value);
    // Cuts the blank padding. If the value is all blank, npos + 1 wraps to 0 and the result is
    // empty, as the first row expects.
    EXPECT_EQ(value.substr(0, value.find_last_not_of(' ') + 1), c.installation);
  }
}

TEST_F(RunTest, UnitsAndGuard) {
  struct Case {
    // The rows build on each other and must keep their order. Mode 3 leaves 5 and 6 in place, mode
    // 1 stores 15 and 16, and the last row still finds these.
    int mode, in, out;
    int expect_in, expect_out;
  } cases[] = {{2, 0, 0, 5, 6}, {3, 11, 12, 5, 6}, {1, 15, 16, 15, 16}, {2, 0, 0, 15, 16}};
  for (const Case& c : cases) {
    int in = c.in;
    int out = c.out;
    IOUNIT(c.mode, in, out);
    int got_in = 0;
    int got_out = 0;
    IOUNIT(2, got_in, got_out);
    EXPECT_EQ(got_in, c.expect_in) << c.mode;
    EXPECT_EQ(got_out, c.expect_out) << c.mode;
  }
  // Starts as the opposite of the expected value, so WUPGET must really write it.
  bool guard = true;
  WUPGET(guard);
  EXPECT_FALSE(guard);
  WUPSET();
  WUPSET();
  WUPGET(guard);
  EXPECT_TRUE(guard);
  // One clear undoes two sets, so the guard is a flag and not a counter.
  WUPCLR();
  WUPGET(guard);
  EXPECT_FALSE(guard);
  int value = 7;
  ZERARG(value);
  EXPECT_EQ(value, 0);
  EXPECT_FALSE(RUNMOD());
}

TEST_F(RunTest, VersionTexts) {
  Chars<8> name;
  Chars<20> description;
  Chars<8> version;
  Chars<2> update;
  Chars<2> notes;
  Chars<12> date;
  VERSION_14(name, description, version, update, notes, date);
  EXPECT_EQ(name.str(), "ORNLIB");
  EXPECT_EQ(description.str(), "Utility module");
  EXPECT_EQ(version.str(), "8.2-02");
  // Compares the view, not the trimmed text, so both characters must be blanks.
  EXPECT_EQ(update.view(), "  ");
  EXPECT_EQ(date.str(), "13-APR-2011");
}

// GoogleTest runs suites whose names end in DeathTest before the others.
class RunDeathTest : public RunTest {};

// A directory under the log's name cannot be opened as a file, and the file inside the backup
// directory keeps that from being replaced. Each run ends in a child process, so the batch setting
// made there does not reach this one. The pattern "^$" demands an empty error output.
TEST_F(RunDeathTest, UnopenableLogEndsTheRun) {
  std::filesystem::create_directory("KORVEL.MLG");
  std::filesystem::create_directory("KORVEL.MLG.bak");
  { std::ofstream("KORVEL.MLG.bak/keep") << "x"; }
#ifndef _WIN32
  // Interactively the two error boxes come first (on Windows they are real
  // message boxes, which a test must not wait for).
  EXPECT_EXIT(Begin("SHORT"), ::testing::ExitedWithCode(1), "Error opening KORVEL.MLG");
#endif
  // In batch mode no box is shown.
  EXPECT_EXIT(
      {
        ClSetArg("RUN-MODE", "batch");
        Begin("SHORT");
      },
      ::testing::ExitedWithCode(1), "^$");
}

TEST_F(RunTest, BatchModeComesFromTheCommandLine) {
  // Mixed case here and upper case further down: the value is compared without regard to case.
  ClSetArg("RUN-MODE", "Batch");
  EXPECT_TRUE(RUNMOD());
  ResetOptionsState();
  EXPECT_TRUE(RUNMOD());  // decided once
  // Forgets the decision. The option was cleared above, so the next call decides for interactive
  // mode.
  ResetRunState();
  EXPECT_FALSE(RUNMOD());
  // An unknown heading gives the long layout with a new page in batch mode.
  ResetRunState();
  ClSetArg("RUN-MODE", "BATCH");
  Begin("DEFAULT");
  ASSERT_FALSE(BannerCalls().empty());
  EXPECT_EQ(BannerCalls().front().text, "1");
  bool wide = false;
  // The short layout stays within 79 characters, so one longer line proves that the long layout
  // was used.
  for (const BannerCall& c : BannerCalls()) wide = wide || c.text.size() > 79;
  EXPECT_TRUE(wide);
}

}  // namespace
}  // namespace korvel
