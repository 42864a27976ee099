// Sequences of ordinary commands through the shipped program that once
// stopped the database library or were taken as success: a print followed
// by deletes, a delete followed by a print, a model cut at a page boundary.
// Each run is checked by its output, its exit code and the model opened
// afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <filesystem>
#include <string>
#include <vector>

#include "qb/src/records_internal.h"
#include "tests/session/model_fields.h"
#include "tests/support/korvel_run.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace korvel::sessiontest {
namespace {

#ifdef KORVEL_EXAMPLE_DIR

std::string ModelCommands() { return ExampleModelCommands(); }

const char* const kHotSpot =
    "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK 'First spot' CURRENT-SUPERELEMENT NODE 1001 5001 NODE 1002 "
    "5001 NODE 1003 5002 ENTER COORDINATES 0.1 0.12 0.005 INCLUDE HS1\n";

bool InOrder(const std::string& text, const std::vector<std::string>& parts) {
  std::size_t at = 0;
  for (const std::string& p : parts) {
    const std::size_t found = text.find(p, at);
    if (found == std::string::npos) return false;
    at = found + p.size();
  }
  return true;
}

class KorvelReliability : public KorvelRun {
 protected:
  // A model EXA in FOLDER with the element run R1, the hot spot HS1 and the
  // hot-spot run H1.
  void MakeModel(const std::string& folder) {
    const KorvelResult r = Run(folder, "EXA", "NEW",
                               ModelCommands() + kHotSpot +
                                   "RUN FATIGUE-CHECK 'R1' 'Plate' ELEMENT-FATIGUE-CHECK YES\n"
                                   "RUN FATIGUE-CHECK 'H1' 'Spot' HOTSPOT-FATIGUE-CHECK YES\n"
                                   "FILE EXIT\n");
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    ASSERT_TRUE(InOrder(r.out, {"Run R1 completed.", "Run H1 completed."})) << r.out;
  }
  std::string Copy(const std::string& from, const std::string& to) {
    const std::string folder = Folder(to);
    for (const auto& e : std::filesystem::directory_iterator(from)) {
      std::filesystem::copy_file(e.path(), std::filesystem::path(folder) / e.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    }
    return folder;
  }
};

// The prints switch the key order of the usage factors off; the deletes
// that follow, in the same session or the next, switch it on before records
// leave the index, and the model opens afterwards with what is left.
TEST_F(KorvelReliability, DeletesAfterAPrintOfResults) {
  const std::string base = Folder("base");
  MakeModel(base);
  const std::string print =
      "PRINT FATIGUE-CHECK-RESULTS 'R1' SUMMARY ELEMENT WORST-USAGE-FACTOR ALL\n"
      "PRINT FATIGUE-CHECK-RESULTS 'H1' SUMMARY HOTSPOT SELECTED-HOTSPOTS HOTSPOTS ALL\n";
  const std::string deletes = "DELETE RUN 'R1'\nDELETE HOTSPOT ( INCLUDE HS1 )\n";
  struct Case {
    const char* title;
    std::string first, second;  // the second session's commands ("" none)
  };
  const std::vector<Case> cases{
      {"same session", print + deletes, ""},
      {"next session", print, deletes},
      {"the hot spot first", print + "DELETE HOTSPOT ( INCLUDE HS1 )\nDELETE RUN 'H1'\nDELETE RUN 'R1'\n", ""},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const std::string folder = Copy(base, "case" + std::to_string(k++));
    std::string out;
    for (const std::string& commands : {c.first, c.second}) {
      if (commands.empty()) continue;
      const KorvelResult r = Run(folder, "EXA", "OLD", commands + "FILE EXIT\n");
      EXPECT_EQ(r.code, 0) << r.out << r.err;
      EXPECT_EQ(r.out.find("FATAL"), std::string::npos) << r.out;
      out += r.out;
    }
    EXPECT_TRUE(InOrder(out, {"Element fatigue results printed for run R1"})) << out;
    EXPECT_NE(out.find("Run R1 deleted"), std::string::npos) << out;
    EXPECT_NE(out.find("Hotspot HS1 deleted."), std::string::npos) << out;
    // The model opens with the runs that are left, and a new run with the
    // deleted name is made.
    const KorvelResult after =
        Run(folder, "EXA", "OLD", "PRINT RUN\nRUN FATIGUE-CHECK 'R1' 'Again' ELEMENT-FATIGUE-CHECK YES\nFILE EXIT\n");
    EXPECT_EQ(after.code, 0) << after.out << after.err;
    EXPECT_NE(after.out.find("Run R1 completed."), std::string::npos) << after.out;
    EXPECT_EQ(after.out.find("FATAL"), std::string::npos) << after.out;
  }
}

// Deleting the only run leaves no run current: a print of the long-term
// response that follows finds no run instead of reading the deleted record.
TEST_F(KorvelReliability, APrintAfterTheOnlyRunIsDeleted) {
  const std::string folder = Folder("ltr");
  const KorvelResult made = Run(folder, "EXA", "NEW",
                                ModelCommands() +
                                    "DEFINE LONG-TERM-PROBABILITY ON WEIBULL-FIT 10 ( ONLY 4 3 )\n"
                                    "RUN FATIGUE-CHECK 'R1' 'Plate' ELEMENT-FATIGUE-CHECK YES\nFILE EXIT\n");
  ASSERT_EQ(made.code, 0) << made.out << made.err;
  const KorvelResult r = Run(folder, "EXA", "OLD", "DELETE RUN 'R1'\nPRINT LONG-TERM-RESPONSE\nPRINT RUN\nFILE EXIT\n");
  EXPECT_EQ(r.out.find("FATAL"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("deleted RECORD"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Run R1 deleted"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Your KORVEL session is terminated"), std::string::npos) << r.out;
  const KorvelResult again = Run(folder, "EXA", "OLD", "PRINT LONG-TERM-RESPONSE\nFILE EXIT\n");
  EXPECT_EQ(again.out.find("FATAL"), std::string::npos) << again.out;
}

// A model cut at a page boundary (whole pages, nothing torn) is refused at
// the open with the damage message, the run fails and the file stays as it
// was; the whole model still opens.
TEST_F(KorvelReliability, AModelCutAtAPageBoundaryIsRefusedAtTheOpen) {
  const std::string base = Folder("cut");
  MakeModel(base);
  const std::string model = In(base, "EXA.MOD");
  const auto whole = static_cast<std::uintmax_t>(std::filesystem::file_size(model));
  constexpr std::uintmax_t kPage = 16384;
  for (const int percent : {60, 80}) {
    SCOPED_TRACE(percent);
    const std::string folder = Copy(base, "cut" + std::to_string(percent));
    const std::string cut = In(folder, "EXA.MOD");
    const std::uintmax_t bytes = whole / kPage * static_cast<std::uintmax_t>(percent) / 100 * kPage;
    std::filesystem::resize_file(cut, bytes);
    const std::string before = ReadFile(cut);
    const std::string journal = ReadFile(In(folder, "EXA.JNL"));
    const KorvelResult r = Run(folder, "EXA", "OLD", "PRINT RUN\nDELETE RUN 'R1'\nFILE EXIT\n");
    EXPECT_NE(r.code, 0) << r.out;
    EXPECT_TRUE(InOrder(r.out, {"The model file EXA.MOD cannot be opened:", "it is damaged"})) << r.out;
    EXPECT_EQ(r.out.find("FATAL"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("PRINT RUN"), std::string::npos) << "no command runs on a damaged model\n" << r.out;
    EXPECT_EQ(ReadFile(cut), before);
    EXPECT_EQ(ReadFile(In(folder, "EXA.JNL")), journal);
    EXPECT_FALSE(std::filesystem::exists(In(folder, "EXA.MOD.jnl")));
  }
  const KorvelResult whole_ = Run(base, "EXA", "OLD", "PRINT RUN\nFILE EXIT\n");
  EXPECT_EQ(whole_.code, 0) << whole_.out;
}

// A model whose hot-spot run lists its hot spots in a dynamic array whose
// descriptor points outside the file (at the last words of its last page,
// where no record can start, and past its pages): the delete of the hot
// spot, which reads the run's list, says the array is damaged instead of
// stopping the program, and the model opens afterwards.
TEST_F(KorvelReliability, ARunListPointingOutsideTheFileIsReportedAsDamaged) {
  const std::string base = Folder("dyn");
  MakeModel(base);
  const auto pages = static_cast<int64_t>(std::filesystem::file_size(In(base, "EXA.MOD")) / 16384);
  for (const int64_t word : {(pages - 1) * 4096 + 4094, (pages + 5) * 4096 + 8}) {
    SCOPED_TRACE(word);
    const std::string folder = Copy(base, "dyn" + std::to_string(word));
    InModel(In(folder, "EXA.MOD"), [&] {
      int run = 0, pos = 0, iarec = JNOADR;
      const int nam = FieldOf("RUN.NAM", run), list = FieldOf("RUN.HOT", run);
      QBKCH1(run, nam, "      H1", pos, iarec);
      ASSERT_GT(iarec, 0);
      std::vector<int32_t> d(6);
      ASSERT_TRUE(qb::ReadFieldWords(run, iarec, list, d));
      ASSERT_EQ(d[0], JIARD);
      d[1] = d[5] = static_cast<int32_t>(8 * word + 1);
      ASSERT_TRUE(qb::WriteFieldWords(run, iarec, list, d));
    });
    const KorvelResult r = Run(folder, "EXA", "OLD", "DELETE HOTSPOT ( INCLUDE HS1 )\nFILE EXIT\n");
    EXPECT_EQ(r.out.find("FATAL"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("the dynamic array descriptor is damaged"), std::string::npos) << r.out;
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    const KorvelResult after = Run(folder, "EXA", "OLD", "PRINT RUN\nFILE EXIT\n");
    EXPECT_EQ(after.code, 0) << after.out << after.err;
    EXPECT_NE(after.out.find("Run Name : H1"), std::string::npos) << after.out;
  }
}

// The rows of hot spots HS1 to HS3 in OUT between FROM and TO, "name
// point" each.
std::vector<std::string> HotRows(const std::string& out, const std::string& from, const std::string& to) {
  std::vector<std::string> rows;
  const std::size_t at = std::min(out.size(), out.find(from));
  std::istringstream in(out.substr(at, out.find(to, at) - at));
  for (std::string line; std::getline(in, line);) {
    std::replace(line.begin(), line.end(), '|', ' ');
    std::istringstream words(line);
    std::string name, point;
    words >> name >> point;
    if (name.size() == 3 && name.rfind("HS", 0) == 0) rows.push_back(name + " " + point);
  }
  return rows;
}

// Three hot spots at one place have equal usage factors: the run's table of
// the highest usage factors and the print list them by hot-spot number, and
// a print after the usage-factor keys were sorted again (a run deleted) is
// the same as the first.
TEST_F(KorvelReliability, EqualUsageFactorsOfHotSpotsAreListedByNumber) {
  const std::string folder = Folder("ties");
  std::string spots;
  for (const char* name : {"HS1", "HS2", "HS3"}) {
    spots += std::string(kHotSpot).replace(std::string(kHotSpot).find("HS1"), 3, name);
  }
  const std::string print = "PRINT FATIGUE-CHECK-RESULTS 'H1' SUMMARY HOTSPOT SELECTED-HOTSPOTS HOTSPOTS ALL\n";
  const KorvelResult r = Run(folder, "EXA", "NEW",
                             ModelCommands() + spots +
                                 "RUN FATIGUE-CHECK 'R1' 'Plate' ELEMENT-FATIGUE-CHECK YES\n"
                                 "RUN FATIGUE-CHECK 'H1' 'Spots' HOTSPOT-FATIGUE-CHECK YES\n" +
                                 print + "FILE EXIT\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  const std::vector<std::string> table = HotRows(r.out, "H I G H E S T  U S A G E", "Run H1 completed.");
  EXPECT_EQ(table, (std::vector<std::string>{"HS1 Intp3t/2", "HS2 Intp3t/2", "HS3 Intp3t/2", "HS1 Intp1t/2",
                                             "HS2 Intp1t/2", "HS3 Intp1t/2"}))
      << r.out;
  const std::vector<std::string> printed = HotRows(r.out, "HotName  FatPnt", "Number of hotspots printed");
  EXPECT_EQ(printed, (std::vector<std::string>{"HS1 HotS", "HS1 t1/2", "HS1 t3/2", "HS2 HotS", "HS2 t1/2", "HS2 t3/2",
                                               "HS3 HotS", "HS3 t1/2", "HS3 t3/2"}))
      << r.out;
  const KorvelResult again = Run(folder, "EXA", "OLD", "DELETE RUN 'R1'\n" + print + "FILE EXIT\n");
  EXPECT_EQ(again.code, 0) << again.out << again.err;
  EXPECT_EQ(HotRows(again.out, "HotName  FatPnt", "Number of hotspots printed"), printed) << again.out;
}

// A run on a model whose results file is no longer where it was
// transferred from fails at once with the file's name, makes no run and
// ends the command file in error; with the file back the run is made.
TEST_F(KorvelReliability, ARunWithoutItsResultsFileFails) {
  const std::string folder = Folder("moved");
  const std::string results = Folder("moved/ex");
  for (const char* f : {"PANEL.VKB", "PANEL.VKT", "PANEL.VKU"}) {
    std::filesystem::copy_file(std::filesystem::path(KORVEL_EXAMPLE_DIR) / f, std::filesystem::path(results) / f);
  }
  std::string commands = ModelCommands();
  commands.replace(commands.find(KORVEL_EXAMPLE_DIR), std::string(KORVEL_EXAMPLE_DIR).size(), "ex");
  const KorvelResult made = Run(folder, "EXA", "NEW", commands + "FILE EXIT\n");
  ASSERT_EQ(made.code, 0) << made.out << made.err;
  std::filesystem::rename(results, In(folder, "away"));
  const KorvelResult r =
      Run(folder, "EXA", "OLD", "RUN FATIGUE-CHECK 'R1' 'Gone' ELEMENT-FATIGUE-CHECK YES\nFILE EXIT\n");
  EXPECT_NE(r.code, 0) << r.out;
  EXPECT_TRUE(
      InOrder(r.out, {"The results file of the model", "cannot be found: ex/PANEL.VKB", "Run attempt R1 failed!!."}))
      << r.out;
  EXPECT_EQ(r.out.find("is not checked"), std::string::npos) << "nothing is tried element by element\n" << r.out;
  EXPECT_EQ(r.out.find("R1 completed"), std::string::npos) << r.out;
  EXPECT_EQ(JournalBody(ReadFile(In(folder, "EXA.JNL"))).find("RUN FATIGUE-CHECK"), std::string::npos);
  // The model afterwards: no run R1, and with the file back the run is made.
  std::filesystem::rename(In(folder, "away"), results);
  const KorvelResult back =
      Run(folder, "EXA", "OLD", "RUN FATIGUE-CHECK 'R1' 'Back' ELEMENT-FATIGUE-CHECK YES\nFILE EXIT\n");
  EXPECT_EQ(back.code, 0) << back.out;
  EXPECT_NE(back.out.find("Run R1 completed."), std::string::npos) << back.out;
}

// What the run said of its refused line: on standard error before the line
// that names the line as refused, and on standard output after the echo of
// the line, without the lines every end of a run has. Empty when it said
// nothing.
std::string Reason(const KorvelResult& r, const std::string& line) {
  const std::size_t named = r.err.find("Line 1 of the command file cmd.jnl was refused:");
  if (named == std::string::npos) return "";
  std::string said = r.err.substr(0, named);
  const std::size_t echo = r.out.find(line + "\n");
  if (echo != std::string::npos) {
    std::istringstream after(r.out.substr(echo + line.size() + 1));
    for (std::string l; std::getline(after, l);) {
      if (l.find("Program exit requested") != std::string::npos ||
          l.find("Your KORVEL session is terminated") != std::string::npos) {
        continue;
      }
      said += l;
    }
  }
  said.erase(std::remove_if(said.begin(), said.end(), [](char c) { return c == ' ' || c == '\n'; }), said.end());
  return said;
}

// Refusals that once said nothing: each names what was wrong, ends the
// command file in error, and nothing of it is journalled.
TEST_F(KorvelReliability, EveryRefusalSaysWhy) {
  const std::string base = Folder("said");
  MakeModel(base);
  struct Case {
    std::string line;
    std::string says;
  };
  const std::vector<Case> cases{
      {"DEFINE FATIGUE-RAINFLOW-COUNTING", "was refused:"},
      {"DELETE WAVE-STATISTICS ( )", "was refused:"},
      {"PRINT FATIGUE-CHECK-RESULTS ( R1 ) SUMMARY", "it takes one choice, not a bracketed list"},
      {"CHANGE SN-CURVE ( 1001 )", "it takes one choice, not a bracketed list"},
      {"ASSIGN WELD-NORMAL-LINE ON ( 'M' )", "it takes one choice, not a bracketed list"},
      {"DELETE RUN ( R1", "unclosed bracket \"(\""},
      {"CREATE SN-CURVE YTXC-I 'x'", "'x' does not match alternative list"},
      {"CREATE SN-CURVE YTXC-I USER 'u' 3 100 7 DEFAULT-TAIL", "SN curve YTXC-I exists. Names must be unique."},
      {"SET DRAWING ON ON HARDWARE SCRIPT ABSOLUTE 3 1", "was refused:"},
      {"SET PRINT FILE WIDEANDLONG 20 60 'a' ''", "was refused:"},
      // S-N curves with values no curve can have.
      {"CREATE SN-CURVE 'U1' USER 'u' -2147483649 100 7 DEFAULT-TAIL", "The slope m0 = -2.14748e+09 is out of range"},
      {"CREATE SN-CURVE 'U1' USER 'u' 0 100 7 DEFAULT-TAIL", "The slope m0 = 0.0 is out of range"},
      {"CREATE SN-CURVE 'U1' USER 'u' NaN 100 7 DEFAULT-TAIL", "NaN is not a numerical value"},
      {"CREATE SN-CURVE 'U1' USER 'u' 1e308 100 7 DEFAULT-TAIL", "1e308 is not a numerical value"},
      {"CREATE SN-CURVE 'U1' LOGA 'u' 3 1e308 7 DEFAULT-TAIL", "1e308 is not a numerical value"},
      {"CREATE SN-CURVE 'U1' USER 'u' 3 -5 7 DEFAULT-TAIL", "Non-consistent value of S0"},
      {"CREATE SN-CURVE 'U1' USER 'u' 3 100 -7 DEFAULT-TAIL", "Non-consistent value of logN0"},
  };
  const std::string journal = ReadFile(In(base, "EXA.JNL"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The last line of the file, so that the file ends where the line does.
    const KorvelResult r = Run(base, "EXA", "OLD", c.line + "\n");
    EXPECT_NE(r.code, 0) << r.out;
    EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << r.out << r.err;
    EXPECT_NE(Reason(r, c.line), "") << r.out << r.err;
    const std::string now = ReadFile(In(base, "EXA.JNL"));
    EXPECT_EQ(JournalBody(now.substr(std::min(journal.size(), now.size()))).find(c.line.substr(0, 12)),
              std::string::npos)
        << now;
  }
  // The run R1 is still there and no curve U1 was made: nothing refused
  // was done. A sound curve of that name is made.
  const KorvelResult after =
      Run(base, "EXA", "OLD", "PRINT RUN\nCREATE SN-CURVE 'U1' USER 'u' 3 100 7 DEFAULT-TAIL\nFILE EXIT\n");
  EXPECT_EQ(after.code, 0) << after.out;
  EXPECT_NE(after.out.find("Run Name : R1"), std::string::npos) << after.out;
  EXPECT_NE(after.out.find("SN-curve U1 created"), std::string::npos) << after.out;
  // CHANGE refuses the same values by name, and the model opens afterwards.
  const std::vector<Case> changes{
      {"CHANGE SN-CURVE U1 USER 'u' -2147483649 100 7 DEFAULT-TAIL", "The slope m0 = -2.14748e+09 is out of range"},
      {"CHANGE SN-CURVE U1 USER 'u' 3 -5 7 DEFAULT-TAIL", "Non-consistent value of S0"},
  };
  for (const Case& c : changes) {
    SCOPED_TRACE(c.line);
    const KorvelResult r = Run(base, "EXA", "OLD", c.line + "\n");
    EXPECT_NE(r.code, 0) << r.out;
    EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << r.out << r.err;
    EXPECT_NE(Reason(r, c.line), "") << r.out << r.err;
  }
  const KorvelResult last = Run(base, "EXA", "OLD", "PRINT RUN\nFILE EXIT\n");
  EXPECT_EQ(last.code, 0) << last.out;
}

// Every command of the command reference, given alone and with an empty
// bracketed list as its last line: when the program refuses it, it says
// why (one program run per case: a refusal ends its command file).
TEST_F(KorvelReliability, NoCommandOfTheReferenceIsRefusedSilently) {
  const std::string base = Folder("all");
  ASSERT_EQ(Run(base, "EXA", "NEW", "FILE EXIT\n").code, 0);
  std::vector<std::string> commands;
  {
    std::istringstream page(ReadFile(KORVEL_COMMANDS_DOC));
    for (std::string line; std::getline(page, line);) {
      if (line.rfind("### ", 0) == 0) commands.push_back(line.substr(4));
      if (line.rfind("## Commands not built yet", 0) == 0) break;
    }
  }
  ASSERT_GT(commands.size(), 50u);
  std::vector<std::string> silent;
  for (const std::string& command : commands) {
    // FILE EXIT and the like end the run by themselves.
    if (command.rfind("FILE EXIT", 0) == 0 || command.rfind("FILE QUIT", 0) == 0) continue;
    for (const std::string& line : {command, command + " ( )"}) {
      const KorvelResult r = Run(base, "EXA", "OLD", line + "\n");
      if (r.err.find("Line 1 of the command file cmd.jnl was refused:") == std::string::npos) continue;
      if (Reason(r, line).empty()) silent.push_back(line);
    }
  }
  EXPECT_TRUE(silent.empty()) << "refused without a word: " << ::testing::PrintToString(silent);
}

#ifndef _WIN32
// Under a file-size limit the save's writes fail as on a full disc: the
// program says why, ends in error, and the model file is as it was.
TEST_F(KorvelReliability, AFileSizeLimitFailsTheSaveWithItsReason) {
  const std::string folder = Folder("limit");
  MakeModel(folder);
  const std::string model = In(folder, "EXA.MOD");
  const std::string before = ReadFile(model);
  const auto kib = std::filesystem::file_size(model) / 1024 + 4;
  WriteFile(In(folder, "cmd.jnl"), "RUN FATIGUE-CHECK 'R2' 'Grows' ELEMENT-FATIGUE-CHECK YES\nFILE EXIT\n");
  const std::string line = "cd '" + folder + "' && ulimit -f " + std::to_string(kib) + " && '" + program_ +
                           "' /INTERFACE=LINE /PREFIX=\" \" /NAME=EXA /STATUS=OLD /COMMAND-FILE=cmd.jnl "
                           "/FORCED-EXIT=ON > out.txt 2> err.txt < /dev/null";
  const int raw = std::system(line.c_str());
  ASSERT_TRUE(WIFEXITED(raw)) << "ended by a signal: " << (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  const std::string out = ReadFile(In(folder, "out.txt"));
  // The limit is met by the directories the open makes or by the save.
  EXPECT_TRUE(
      InOrder(out, {"The model file EXA.MOD cannot be saved:", "the file would grow past the file-size limit."}) ||
      InOrder(out, {"The model file EXA.MOD cannot be opened:", "a directory of it cannot be made:",
                    "the file would grow past the file-size limit.", "The file is left as it was."}))
      << out;
  EXPECT_EQ(out.find("damaged"), std::string::npos) << out;
  EXPECT_TRUE(ReadFile(model) == before) << "the model file changed";
  const KorvelResult again = Run(folder, "EXA", "OLD", "PRINT RUN\nFILE EXIT\n");
  EXPECT_EQ(again.code, 0) << again.out;
  EXPECT_EQ(again.out.find("R2"), std::string::npos) << again.out;
}

// A model that may be read but not written is refused at the open with the
// reason, and nothing is left beside it. (As root every file may be
// written: the case cannot be made.)
TEST_F(KorvelReliability, AWriteProtectedModelIsRefusedAtTheOpen) {
  if (geteuid() == 0) GTEST_SKIP() << "run as root: a write-protected file may still be written";
  const std::string folder = Folder("protected");
  ASSERT_EQ(Run(folder, "EXA", "NEW", "FILE EXIT\n").code, 0);
  const std::string model = In(folder, "EXA.MOD");
  std::filesystem::permissions(model, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                          std::filesystem::perms::others_read);
  const std::string before = ReadFile(model);
  const KorvelResult r = Run(folder, "EXA", "OLD", "PRINT RUN\nFILE EXIT\n");
  EXPECT_NE(r.code, 0);
  EXPECT_TRUE(
      InOrder(r.out, {"The model file EXA.MOD cannot be opened:", "it cannot be written: it is write-protected"}))
      << r.out;
  EXPECT_EQ(r.out.find("common data cannot be read"), std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists(model + ".jnl"));
  EXPECT_TRUE(ReadFile(model) == before);
  std::filesystem::permissions(model, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
}
#endif

#endif

}  // namespace
}  // namespace korvel::sessiontest
