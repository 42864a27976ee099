// The real program in window mode (Windows build, under Wine with a virtual
// display): it starts with its main window and the menu bar of the built-in
// menu, and "FILE EXIT" typed into the command-line panel ends it with exit
// code 0 and the journal written. The window layer's test interpreter
// drives the run, in the build of the program that links it in (the shipped
// program does not); the picture of the main window stays in the build
// folder.
#ifdef _WIN32

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "tests/support/korvel_run.h"

namespace korvel::sessiontest {
namespace {

std::string WindowsPath(const std::string& path) { return korvel::testing::ChildProgramPath(path); }

// The program with the window test interpreter linked in.
std::string WindowProgramPath() { return WindowsPath(KORVEL_WINDOW_PROGRAM); }

// The test interpreter is test code: the shipped program holds none of it
// (not the environment variable that starts it, nor its script words),
// while the test build does, which shows that the words looked for are the
// interpreter's own.
TEST(ShippedProgram, HoldsNoWindowTestInterpreter) {
  const std::string shipped = ReadFile(ProgramPath());
  const std::string tested = ReadFile(WindowProgramPath());
  ASSERT_GT(shipped.size(), 100000u) << ProgramPath();
  ASSERT_GT(tested.size(), 100000u) << WindowProgramPath();
  for (const char* word : {"KORVEL_WINTEST", "script ran out without an exit"}) {
    EXPECT_EQ(shipped.find(word), std::string::npos) << word;
    EXPECT_NE(tested.find(word), std::string::npos) << word;
  }
}

std::string Fact(const std::string& facts, const std::string& name) {
  const std::size_t at = facts.find("\n" + name + "=");
  if (at == std::string::npos) return "<missing>";
  const std::size_t from = at + name.size() + 2;
  std::string value = facts.substr(from, facts.find('\n', from) - from);
  if (!value.empty() && value.back() == '\r') value.pop_back();
  return value;
}

TEST_F(KorvelRun, WindowModeShowsTheMenuBarAndEndsOnFileExitTypedIntoThePanel) {
  const std::string folder = Folder("window");
  const std::string shots = std::string(KORVEL_TEST_BUILD) + "/korvel_window";
  std::filesystem::create_directories(shots);
  std::filesystem::remove(shots + "/main.png");
  WriteFile(In(folder, "script.txt"),
            "wait\n"
            "panel\n"
            "wait\n"
            "facts facts.txt\n"
            "shot main " +
                WindowsPath(shots + "/main.png") +
                "\n"
                "type FILE EXIT\n");
  WriteFile(In(folder, "input.txt"), "");
  const std::string previous = std::filesystem::current_path().string();
  ASSERT_TRUE(platform::ChangeDirectory(folder));
  platform::SetEnvironment("KORVEL_WINTEST", WindowsPath(In(folder, "script.txt")));
  const int code = korvel::testing::RunRedirected(WindowProgramPath(), "/PREFIX=\" \" /NAME=W1 /STATUS=NEW",
                                                  {"input.txt", "out.txt", "err.txt"});
  platform::SetEnvironment("KORVEL_WINTEST", std::nullopt);
  platform::ChangeDirectory(previous);
  const std::string log = ReadFile(In(folder, "script.txt.log"));
  EXPECT_EQ(code, 0) << log << ReadFile(In(folder, "err.txt"));
  const std::string facts = "\n" + ReadFile(In(folder, "facts.txt"));
  EXPECT_EQ(Fact(facts, "visible"), "1");
  EXPECT_EQ(Fact(facts, "menu").rfind("File|Assign|Change|Create|Define|Delete|Display|Print|Run|Select|Set|View", 0),
            0u)
      << facts;
  EXPECT_NE(Fact(facts, "menu0").find("Exit"), std::string::npos) << facts;
  EXPECT_EQ(Fact(facts, "panel"), "1");
  EXPECT_NE(Fact(facts, "title").find("KORVEL"), std::string::npos) << facts;
  // The journal of the session, with the command typed into the panel.
  std::string journal;
  for (const char* name : {"W1.JNL", "W1.jnl"}) {
    if (journal.empty()) journal = ReadFile(In(folder, name));
  }
  EXPECT_EQ(journal.rfind("%% ", 0), 0u) << journal;
  EXPECT_TRUE(std::filesystem::exists(In(folder, "W1.MOD")));
  const std::string png = ReadFile(shots + "/main.png");
  EXPECT_GT(png.size(), 1000u);
}

// The SET dialogs open with the values of the model's keyed store; one value
// changed in each and accepted is in the store afterwards (the dialog shows
// it when opened again), and the journal of that session, replayed in line
// mode on a new model, leaves the same values in its store.
TEST_F(KorvelRun, WindowModeSetDialogsStoreTheirValuesAndTheJournalReplaysThem) {
  const char* dialogs[] = {"Print", "Display", "Drawing", "Title"};
  const char* changes[] = {"Page Height=50", "Left Border=50", "Size in mm=4.5", "Line 1=Window title"};
  auto run = [&](const std::string& folder, const std::string& name, const std::string& status,
                 const std::string& script) {
    WriteFile(In(folder, "script.txt"), script);
    WriteFile(In(folder, "input.txt"), "");
    const std::string previous = std::filesystem::current_path().string();
    EXPECT_TRUE(platform::ChangeDirectory(folder));
    platform::SetEnvironment("KORVEL_WINTEST", WindowsPath(In(folder, "script.txt")));
    const int code = korvel::testing::RunRedirected(
        WindowProgramPath(), "/PREFIX=\" \" /NAME=" + name + " /STATUS=" + status, {"input.txt", "out.txt", "err.txt"});
    platform::SetEnvironment("KORVEL_WINTEST", std::nullopt);
    platform::ChangeDirectory(previous);
    return code;
  };
  // The dialogs' controls as they open, one file per dialog.
  std::string look;
  for (const char* d : dialogs) {
    look += std::string("menu Set/") + d + "...\nwait\ndialog current " + d + ".txt\npress Cancel\nwait\n";
  }
  const std::string folder = Folder("window");
  std::string script;
  for (int i = 0; i < 4; ++i) {
    script += std::string("menu Set/") + dialogs[i] + "...\nwait\nset " + changes[i] + "\npress OK\nwait\n";
  }
  script += look + "panel\ntype FILE EXIT\n";
  const int code = run(folder, "W2", "NEW", script);
  EXPECT_EQ(code, 0) << ReadFile(In(folder, "script.txt.log")) << ReadFile(In(folder, "err.txt"));
  const char* shownAfter[] = {"Edit:50", "Edit:50", "Edit:4.5", "Edit:Window title"};
  for (int i = 0; i < 4; ++i) {
    const std::string facts = ReadFile(In(folder, std::string(dialogs[i]) + ".txt"));
    EXPECT_NE(facts.find(shownAfter[i]), std::string::npos) << dialogs[i] << ":\n" << facts;
  }
  std::string journal;
  for (const char* name : {"W2.JNL", "W2.jnl"}) {
    if (journal.empty()) journal = ReadFile(In(folder, name));
  }
  const std::string body = JournalBody(journal);
  for (const char* command : {"SET PRINT", "SET DISPLAY", "SET DRAWING", "SET TITLE"}) {
    EXPECT_NE(body.find(command), std::string::npos) << command << " in\n" << body;
  }
  // The journal replayed in line mode on a new model, whose store the same
  // dialogs then show.
  const std::string replay = Folder("replay");
  const KorvelResult line = Run(replay, "L2", "NEW", body + "FILE EXIT\n");
  EXPECT_EQ(line.code, 0) << line.err;
  EXPECT_EQ(run(replay, "L2", "OLD", look + "panel\ntype FILE EXIT\n"), 0) << ReadFile(In(replay, "err.txt"));
  for (const char* d : dialogs) {
    EXPECT_EQ(ReadFile(In(replay, std::string(d) + ".txt")), ReadFile(In(folder, std::string(d) + ".txt"))) << d;
  }
}

}  // namespace
}  // namespace korvel::sessiontest

#endif  // _WIN32
