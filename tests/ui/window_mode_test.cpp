// Window mode on the Win32 layer (Windows build, under Wine with a virtual
// display): the driver program starts with its main window and menu bar,
// commands typed into the command-line panel run as in line mode, a dialog
// opens fitted to its controls and printed lines reach the print window.
// The runs are driven by the layer's test hook; the pictures of the main
// window, the dialog and the print window stay in the run's folder.
#ifdef KORVEL_UI_WINDOW_DRIVER

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/files.h"
#include "tests/ui/linemode_run.h"
#include "tests/ui/ui_test_env.h"

namespace korvel {
namespace {

using testing::Body;
using testing::ReadFile;
using testing::WriteFile;

std::string WindowsPath(const std::string& path) { return testing::ChildProgramPath(path); }

// The "name=value" lines of a facts file (the last of equal names wins).
std::map<std::string, std::string> Facts(const std::string& text) {
  std::map<std::string, std::string> facts;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t nl = text.find('\n', from);
    if (nl == std::string::npos) nl = text.size();
    std::string line = text.substr(from, nl - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos)
      facts[line.substr(0, eq)] += (facts.count(line.substr(0, eq)) ? "\n" : "") + line.substr(eq + 1);
    from = nl + 1;
  }
  return facts;
}

class WindowModeRun : public testing::LineModeRun {
 protected:
  WindowModeRun() : LineModeRun("window.mnu") {}

  // The screenshots of the run are kept in the build tree, a folder per
  // test under tests/window_mode/, after the run's own folder is removed.
  void TearDown() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path kept = std::filesystem::path(KORVEL_TEST_BUILD) / "window_mode" / info->name();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
      if (entry.path().extension() != ".png") continue;
      std::filesystem::create_directories(kept, ec);
      std::filesystem::copy_file(entry.path(), kept / entry.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing, ec);
    }
    LineModeRun::TearDown();
  }

  struct WindowResult {
    int code = -1;
    std::string journal, calls, log;
    std::map<std::string, std::string> facts;
  };

  // Runs the window driver on the script; start-up answers from the
  // command line as in line mode.
  WindowResult RunWindows(const std::string& name, const std::string& script, const std::string& menu = "",
                          bool startupAnswers = true) {
    const std::string menuFile = menu.empty() ? menu_ : menu;
    if (!menu.empty()) WriteFile(folder_ + "/" + menu, ReadFile(testing::DataPath(menu)));
    WriteFile(folder_ + "/script.txt", script);
    std::filesystem::remove(folder_ + "/calls.txt");
    const std::string previous = std::filesystem::current_path().string();
    EXPECT_TRUE(platform::ChangeDirectory(folder_));
    platform::SetEnvironment("KORVEL_WINTEST", WindowsPath(folder_ + "/script.txt"));
    const std::string answers = startupAnswers ? " /PREFIX=\" \" /NAME=" + name + " /STATUS=NEW" : "";
    WriteFile("nothing.txt", "");
    WindowResult r;
    r.code = testing::RunRedirected(WindowsPath(KORVEL_UI_WINDOW_DRIVER), "/MENUFILE=" + menuFile + answers,
                                    {"nothing.txt", "out.txt", "err.txt"});
    platform::SetEnvironment("KORVEL_WINTEST", std::nullopt);
    platform::ChangeDirectory(previous);
    r.journal = ReadFile(folder_ + "/" + name + ".jnl");
    r.calls = ReadFile(folder_ + "/calls.txt");
    r.log = ReadFile(folder_ + "/script.txt.log");
    r.facts = Facts(ReadFile(folder_ + "/facts.txt"));
    return r;
  }

  std::string Shot(const std::string& name) const { return folder_ + "/" + name + ".png"; }
  bool IsPng(const std::string& name) const {
    const std::string png = ReadFile(Shot(name));
    return png.size() > 1000 && png.compare(1, 3, "PNG") == 0;
  }
};

TEST_F(WindowModeRun, MainWindowWithMenuBarAndPanelEndsOnFileExitTypedIntoThePanel) {
  const WindowResult r = RunWindows("W1",
                                    "wait\n"
                                    "panel\n"
                                    "wait\n"
                                    "facts facts.txt\n"
                                    "shot main main.png\n"
                                    "type FILE EXIT\n");
  EXPECT_EQ(r.code, 0) << r.log;
  EXPECT_EQ(r.facts.at("visible"), "1");
  // The menu bar of the menu description, with the built-in Help.
  EXPECT_EQ(r.facts.at("menu").rfind("File|Delete|Define|Run", 0), 0u) << r.facts.at("menu");
  EXPECT_NE(r.facts.at("menu").find("Help"), std::string::npos);
  EXPECT_NE(r.facts.at("menu0").find("Exit"), std::string::npos);
  EXPECT_EQ(r.facts.at("panel"), "1");
  // The choices of the menu bar, EXIT-like ones behind the separator.
  EXPECT_NE(r.facts.at("choices").find("FILE|DELETE|DEFINE"), std::string::npos) << r.facts.at("choices");
  EXPECT_EQ(r.calls, "KVINIT(Initiate+Acc)\nKVEXIT(Fil+Acc)\n");
  EXPECT_EQ(r.journal.rfind("%% \n%% Opened   : ", 0), 0u);
  EXPECT_TRUE(IsPng("main"));
}

TEST_F(WindowModeRun, TypedCommandsWriteTheJournalOfTheSameCommandsInLineMode) {
  const std::string commands =
      "FILE OPEN\n"
      "DELETE HOT-SPOT hs1 3 'My title' OFF\n"
      "FILE PRINT\n"
      "DELETE HOT-SPOT hs2 5 T2 ON\n";
  std::string script = "panel\n";
  for (std::size_t from = 0; from < commands.size();) {
    const std::size_t nl = commands.find('\n', from);
    script += "type " + commands.substr(from, nl - from) + "\n";
    from = nl + 1;
  }
  script += "wait\nfacts facts.txt\nshot print print.png\ntype FILE EXIT\n";
  const WindowResult window = RunWindows("W2", script);
  EXPECT_EQ(window.code, 0) << window.log;
  const testing::RunResult line = Run("L2", "cmd.jnl", commands + "FILE EXIT\n", "");
  EXPECT_EQ(line.code, 0) << line.err;
  EXPECT_EQ(Body(window.journal), Body(line.journal));
  EXPECT_EQ(window.calls, line.calls);
  // The printed line is in the print window, titled by the program.
  EXPECT_NE(window.facts.at("print.text").find("Printed line one"), std::string::npos);
  EXPECT_NE(window.facts.at("print.title").find("    Print"), std::string::npos);
  EXPECT_EQ(window.facts.at("print.visible"), "1");
  EXPECT_TRUE(IsPng("print"));
}

TEST_F(WindowModeRun, ADialogOpensFittedToItsControlsAndHidesWhenClosed) {
  const WindowResult r = RunWindows("W3",
                                    "open LoadCase\n"
                                    "wait\n"
                                    "dialog LoadCase facts.txt\n"
                                    "shot LoadCase dialog.png\n"
                                    "close LoadCase\n"
                                    "wait\n"
                                    "dialog LoadCase facts.txt\n"
                                    "panel\n"
                                    "type FILE EXIT\n");
  EXPECT_EQ(r.code, 0) << r.log;
  EXPECT_EQ(r.facts.at("dialog.LoadCase.title"), "Load Case\nLoad Case");
  EXPECT_EQ(r.facts.at("dialog.LoadCase.visible"), "1\n0");
  const std::string& controls = r.facts.at("dialog.LoadCase.control");
  for (const char* shown : {"Static:Wave load case", "Static:Name", "Edit:LC1", "Static:Factor", "Edit:1.5"}) {
    EXPECT_NE(controls.find(shown), std::string::npos) << shown << " in " << controls;
  }
  // The window ends one character cell and the allowances beyond the
  // lowest and rightmost control.
  int left = 0, top = 0, right = 0, bottom = 0, er = 0, eb = 0;
  ASSERT_EQ(std::sscanf(r.facts.at("dialog.LoadCase.rect").c_str(), "%d,%d,%d,%d", &left, &top, &right, &bottom), 4);
  ASSERT_EQ(std::sscanf(r.facts.at("dialog.LoadCase.extent").c_str(), "%d,%d", &er, &eb), 2);
  EXPECT_GT(right, er);
  EXPECT_LT(right - er, 40);
  EXPECT_GT(bottom, eb);
  EXPECT_LT(bottom - eb, 40);
  EXPECT_TRUE(IsPng("dialog"));
}

// The start-up dialog asks for the model when the command line gives no
// answers: the name typed and status New, OK creates the model (the
// application's start-up routine runs) and opens its journal.
TEST_F(WindowModeRun, StartupDialogCreatesANewModel) {
  const WindowResult r = RunWindows("S1",
                                    "wait\n"
                                    "dialog startup facts.txt\n"
                                    "shot startup startup.png\n"
                                    "set Name S1\n"
                                    "set New x\n"
                                    "press OK\n"
                                    "wait\n"
                                    "panel\n"
                                    "type FILE EXIT\n",
                                    "window_items.mnu", false);
  EXPECT_EQ(r.code, 0) << r.log;
  EXPECT_EQ(r.facts.at("dialog.startup.visible"), "1");
  const std::string& controls = r.facts.at("dialog.startup.control");
  for (const char* shown :
       {"Static:Prefix", "Static:Name", "Button:New", "Button:Old", "Button:  OK  ", "Button: Cancel "}) {
    EXPECT_NE(controls.find(shown), std::string::npos) << shown << " in " << controls;
  }
  EXPECT_EQ(r.calls, "KVINIT(Initiate+Acc)\nKVEXIT(Fil+Acc)\n");
  EXPECT_EQ(r.journal.rfind("%% \n%% Opened   : ", 0), 0u) << r.journal;
  EXPECT_TRUE(IsPng("startup"));
}

// Every item type has its control: values written through the XS routines
// show in the controls and come back through the XS routines from them.
TEST_F(WindowModeRun, EveryItemTypeTakesAndGivesItsValueThroughTheXsRoutines) {
  const WindowResult r = RunWindows("W4",
                                    "wait\n"
                                    "menu Define/All Items\n"
                                    "wait\n"
                                    "xsput RUNNAME txt HS1\n"
                                    "xsput COUNT int 42\n"
                                    "xsput FACTOR rea 2.5\n"
                                    "xsput LIMIT dbl 1200\n"
                                    "xsput FILE txt a.lis\n"
                                    "xsput DIR txt C:\\tmp\\\n"
                                    "xsput TITLE txt My title\n"
                                    "xsput VERB log OFF\n"
                                    "xsput METHOD alt Exact\n"
                                    "xsput OUT alt File\n"
                                    "xsput NOTES tvc one,two\n"
                                    "xsput RUN txt RUN2\n"
                                    "xsput SETS tvc RUN1,RUN10\n"
                                    "xsput VALS rvc 1.5,2.5,3.5\n"
                                    "xsput PROBS rvc 0.25,0.5,0.25\n"
                                    "xsput DIRS rvc 0,90,180\n"
                                    "wait\n"
                                    "dialog current facts.txt\n"
                                    "shot current items.png\n"
                                    "xsget facts.txt\n"
                                    "msgbox box.png A warning shown in a message box\n"
                                    "wait\n"
                                    "panel\n"
                                    "type FILE EXIT\n",
                                    "window_items.mnu");
  EXPECT_EQ(r.code, 0) << r.log;
  const std::string& controls = r.facts.at("dialog.current.control");
  for (const char* shown : {"Static:Settings",
                            "Edit:HS1",
                            "Edit:42",
                            "Edit:2.5",
                            "Edit:1200",
                            "Edit:a.lis",
                            "Edit:C:\\tmp\\",
                            "Edit:My title",
                            "Button:Verbose=off",
                            "Button:Fast=off",
                            "Button:Exact=on",
                            "ComboBox:Screen|*File",
                            "Edit:one|two|",
                            "ListBox:RUN1|*RUN2|RUN10",
                            "ListBox:*RUN1|RUN2|*RUN10",
                            "ListBox:LC1   1.5|LC2   2.5|LC3   3.5",
                            "ListBox:0.0     0.25|90.0    0.5 |180.0   0.25",
                            "Static:Values",
                            "Static:Table",
                            "Button:Insert before",
                            "Static:Elements",
                            "Button:More"}) {
    EXPECT_NE(controls.find(shown), std::string::npos) << shown << " in " << controls;
  }
  const struct {
    const char* ident;
    const char* value;
  } back[] = {{"RUNNAME", "HS1"},      {"COUNT", "42"},      {"FACTOR", "2.5"},         {"LIMIT", "1200"},
              {"FILE", "a.lis"},       {"DIR", "C:\\tmp\\"}, {"TITLE", "My title"},     {"VERB", "0"},
              {"METHOD", "Exact"},     {"OUT", "File"},      {"RUN", "RUN2"},           {"SETS", "RUN1,RUN10"},
              {"VALS", "1.5,2.5,3.5"}, {"DIRS", "0,90,180"}, {"PROBS", "0.25,0.5,0.25"}};
  for (const auto& b : back) {
    const std::string key = std::string("xs.") + b.ident;
    ASSERT_TRUE(r.facts.count(key)) << key;
    EXPECT_EQ(r.facts.at(key), b.value) << key;
  }
  // The text edit's two lines (the last, empty line stays absent).
  EXPECT_EQ(r.facts.at("xs.NOTES").rfind("one,two", 0), 0u) << r.facts.at("xs.NOTES");
  // The message box was shown for real, pictured and closed.
  EXPECT_NE(r.log.find("box 101 A warning shown in a message box"), std::string::npos) << r.log;
  EXPECT_TRUE(IsPng("items"));
  EXPECT_TRUE(IsPng("box"));
}

// The matrix's row buttons and Return in its last column field edit the
// rows the XS routines then give; F1 on a row button shows the matrix help,
// on a list the list's.
TEST_F(WindowModeRun, MatrixRowsAreIncludedInsertedOverwrittenAndExcluded) {
  const WindowResult r = RunWindows("W5",
                                    "wait\n"
                                    "menu Define/All Items\n"
                                    "wait\n"
                                    // An incomplete row adds nothing.
                                    "set Direction=45\n"
                                    "press Include\n"
                                    "set Probability=0.1\n"
                                    "press Include\n"
                                    "set Direction=30\n"
                                    "set Probability=0.2\n"
                                    "rows Table 0\n"
                                    "press Insert before\n"
                                    "dialog current rows1.txt\n"
                                    "rows Table 1\n"
                                    "set Direction=60\n"
                                    "set Probability=0.3\n"
                                    "press Overwrite\n"
                                    "rows Table 0,1\n"
                                    "set Direction=1\n"
                                    "set Probability=1\n"
                                    "press Overwrite\n"
                                    // A longer value widens its column for every row.
                                    "set Direction=12345.5\n"
                                    "set Probability=0.4\n"
                                    "press Include\n"
                                    "dialog current rows2.txt\n"
                                    "shot current matrix.png\n"
                                    "rows Table 0,2\n"
                                    "press Exclude\n"
                                    "set Direction=7\n"
                                    "set Probability=0.7\n"
                                    "key Probability return\n"
                                    "dialog current rows3.txt\n"
                                    "xsget facts.txt\n"
                                    "key Include f1\n"
                                    "key Run f1\n"
                                    "press Clear\n"
                                    "dialog current rows4.txt\n"
                                    "wait\n"
                                    "panel\n"
                                    "type FILE EXIT\n",
                                    "window_items.mnu");
  EXPECT_EQ(r.code, 0) << r.log;
  // The rows as the matrix list shows them, selected ones marked.
  // The matrix's list is the fourth list box of the dialog.
  const auto rows = [&](const char* file) {
    const std::string controls = Facts(ReadFile(folder_ + "/" + file))["dialog.current.control"];
    std::size_t at = std::string::npos;
    for (int i = 0; i < 4; ++i) at = controls.find("ListBox:", at == std::string::npos ? 0 : at + 1);
    return at == std::string::npos ? std::string("<none>") : controls.substr(at, controls.find('\n', at) - at);
  };
  EXPECT_EQ(rows("rows1.txt"), "ListBox:30   0.2|*45   0.1");
  EXPECT_EQ(rows("rows2.txt"), "ListBox:30        0.2|60        0.3|*12345.5   0.4");
  EXPECT_EQ(rows("rows3.txt"), "ListBox:60        0.3|*7         0.7");
  EXPECT_EQ(rows("rows4.txt"), "ListBox:");
  EXPECT_EQ(r.facts.at("xs.DIRS"), "60,7");
  EXPECT_EQ(r.facts.at("xs.PROBS"), "0.3,0.7");
  EXPECT_NE(r.log.find("box 101 Cannot Overwrite: More than one item is selected"), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find("No item is selected"), std::string::npos) << r.log;
  EXPECT_NE(r.log.find("box 110 "), std::string::npos) << r.log;
  EXPECT_NE(r.log.find("- Matrix with 2 columns -"), std::string::npos) << r.log;
  EXPECT_NE(r.log.find("   Insert before  Insert the value in the input field(s) before the"), std::string::npos);
  EXPECT_NE(r.log.find("- Single selection in list of items - Point and Click -"), std::string::npos) << r.log;
  // The help routines ran with the help action codes first.
  EXPECT_NE(r.calls.find("KVNOTE(Def+Itm+Hlp)"), std::string::npos) << r.calls;
  EXPECT_TRUE(IsPng("matrix"));
}

// Return in the input field of a prompted list stores its value in the
// selected row, widening the value column, and the highlight moves on to
// the next row, wrapping after the last.
TEST_F(WindowModeRun, PromptedListReturnStoresTheFieldInTheSelectedRow) {
  const WindowResult r = RunWindows("W7",
                                    "wait\n"
                                    "menu Define/All Items\n"
                                    "wait\n"
                                    "xsput VALS rvc 1.5,2.5,3.5\n"
                                    "rows Values 2\n"
                                    "set Values/field=1234.5\n"
                                    "key Values/field return\n"
                                    "dialog current facts.txt\n"
                                    "xsget facts.txt\n"
                                    "panel\n"
                                    "type FILE EXIT\n",
                                    "window_items.mnu");
  EXPECT_EQ(r.code, 0) << r.log;
  const std::string& controls = r.facts.at("dialog.current.control");
  EXPECT_NE(controls.find("ListBox:*LC1   1.5   |LC2   2.5   |LC3   1234.5\n"), std::string::npos) << controls;
  EXPECT_EQ(r.facts.at("xs.VALS"), "1.5,2.5,1234.5");
}

// Cut and Paste of the toolbar act on the field that had the focus last;
// the message text window shows the text appended to it.
TEST_F(WindowModeRun, ClipboardButtonsActOnTheFocusedFieldAndTheMessageWindowShowsItsText) {
  const WindowResult r = RunWindows("W6",
                                    "wait\n"
                                    "menu Define/All Items\n"
                                    "wait\n"
                                    "set Run name=HS1\n"
                                    "set Title=\n"
                                    "focus Run name\n"
                                    "clip cut\n"
                                    "focus Title\n"
                                    "clip paste\n"
                                    "dialog current facts.txt\n"
                                    "msgwin First message line\n"
                                    "msgwin Second line\n"
                                    "wait\n"
                                    "facts facts.txt\n"
                                    "shot msgwin msgwin.png\n"
                                    "panel\n"
                                    "type FILE EXIT\n",
                                    "window_items.mnu");
  EXPECT_EQ(r.code, 0) << r.log;
  const std::string& controls = r.facts.at("dialog.current.control");
  // The name field lost its text to the title field.
  EXPECT_EQ(controls.find("Edit:HS1"), controls.rfind("Edit:HS1")) << controls;
  EXPECT_NE(controls.find("Edit:HS1"), std::string::npos) << controls;
  const std::size_t name = controls.find("Static:Run name");
  const std::size_t title = controls.find("Static:Title");
  ASSERT_NE(name, std::string::npos);
  ASSERT_NE(title, std::string::npos);
  EXPECT_GT(controls.find("Edit:HS1"), title) << controls;
  EXPECT_NE(r.facts.at("msgwin.title").find("    Message"), std::string::npos) << r.facts.at("msgwin.title");
  EXPECT_EQ(r.facts.at("msgwin.text"), "First message line|Second line|");
  EXPECT_TRUE(IsPng("msgwin"));
}

}  // namespace
}  // namespace korvel

#endif  // KORVEL_UI_WINDOW_DRIVER
