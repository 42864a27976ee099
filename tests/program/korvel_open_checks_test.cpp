// The checks of a model at its open, through the shipped program: a model
// that records a directory of fatigue results the file does not hold (left
// by an interrupted FILE TRANSFER of an older version) gets it made at the
// open, said, and no later command meets a fatal stop of the database; a
// folder that cannot be written is named as the cause.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "qb/src/directory.h"
#include "tests/session/opened_model.h"
#include "tests/support/korvel_run.h"

namespace korvel::sessiontest {
namespace {

class KorvelOpenChecks : public KorvelRun {
 protected:
  static bool Has(const KorvelResult& r, const std::string& text) {
    return (r.out + r.err).find(text) != std::string::npos;
  }
};

#ifndef _WIN32
// A folder that no one may write in, root included: write permission taken
// away, and for a privileged user the immutable flag set. Undone when the
// object goes, so that the test's folder can be removed.
class UnwritableFolder {
 public:
  explicit UnwritableFolder(const std::string& folder) : folder_(folder) {
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (Writable()) immutable_ = std::system(("chattr +i '" + folder + "' 2>/dev/null").c_str()) == 0;
  }
  ~UnwritableFolder() {
    if (immutable_) std::system(("chattr -i '" + folder_ + "' 2>/dev/null").c_str());
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
  }
  UnwritableFolder(const UnwritableFolder&) = delete;
  UnwritableFolder& operator=(const UnwritableFolder&) = delete;
  bool Writable() const {
    const std::string probe = folder_ + "/probe";
    const bool made = std::ofstream(probe).is_open();
    std::error_code ec;
    std::filesystem::remove(probe, ec);
    return made;
  }

 private:
  std::string folder_;
  bool immutable_ = false;
};
#endif

#ifdef KORVEL_EXAMPLE_DIR
TEST_F(KorvelOpenChecks, AResultDirectoryThatWasNeverMadeIsMadeAtTheOpen) {
  const std::string folder = Folder("dirs");
  const KorvelResult made = Run(folder, "M", "NEW",
                                std::string("FILE OPEN '") + KORVEL_EXAMPLE_DIR +
                                    "/' 'PANEL' VKB\nFILE TRANSFER 1 'PANEL' 'LOADS' 'Example'\nFILE EXIT\n");
  ASSERT_EQ(made.code, 0) << made.out << made.err;
  {
    // Directory 3, the first of the fatigue results, taken off the file.
    OpenedModel m(In(folder, "M.MOD"));
    ASSERT_EQ(m.status(), 0);
    int unit = 11, dir = 3, ierr = 0;  // the unit OpenedModel opens the file on
    Chars<80> text;
    int mxtab = 0, mxfld = 0, msdir = 0;
    QBDIRO(unit, dir, JOLDRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
    ASSERT_EQ(ierr, 0);
    QBDIRS(unit, dir, 5, ierr);
    ASSERT_EQ(ierr, 0);
  }
  const KorvelResult r = Run(folder, "M", "OLD",
                             "SELECT ELEMENTS DEFAULT INCLUDE GROUP 5001 5004 1\n"
                             "ASSIGN WAVE-DIRECTION-PROBABILITY 0 1\nASSIGN WAVE-STATISTICS 0 YTX-WW\n"
                             "RUN FATIGUE-CHECK 'E1' 'Check' ELEMENT-FATIGUE-CHECK NO\nFILE EXIT\n");
  EXPECT_FALSE(Has(r, "FATAL")) << r.out << r.err;
  EXPECT_TRUE(InOrder(r.out, {"Directory     3 of the fatigue results (Stress results data I)",
                              "is not on the model file: a FILE TRANSFER was stopped before it was made."}));
  EXPECT_EQ(r.code, 0) << r.out << r.err;

  // The model opens again without the message.
  const KorvelResult again = Run(folder, "M", "OLD", "FILE EXIT\n");
  EXPECT_EQ(again.code, 0) << again.out << again.err;
  EXPECT_FALSE(Has(again, "is not on the model file")) << again.out;
}

#endif

#ifndef _WIN32
// A new model in a folder that cannot be written: the message says that
// the folder is the cause, not only that the log could not be opened.
TEST_F(KorvelOpenChecks, AFolderThatCannotBeWrittenIsNamed) {
  const std::string folder = Folder("readonly");
  const std::string out = In(root_.string(), "out.txt"), err = In(root_.string(), "err.txt");
  {
    const UnwritableFolder locked(folder);
    if (locked.Writable()) GTEST_SKIP() << "the folder cannot be made read-only here";
    const std::string previous = std::filesystem::current_path().string();
    ASSERT_TRUE(platform::ChangeDirectory(folder));
    const int code = korvel::testing::RunRedirected(
        program_, "/INTERFACE=LINE /PREFIX=\" \" /NAME=M /STATUS=NEW /FORCED-EXIT=ON", {"/dev/null", out, err});
    platform::ChangeDirectory(previous);
    EXPECT_NE(code, 0);
  }
  const std::string text = ReadFile(out) + ReadFile(err);
  EXPECT_NE(text.find("Error opening KORVEL.MLG"), std::string::npos) << text;
  EXPECT_NE(text.find(" cannot be written: the program writes its message log,"), std::string::npos) << text;
  EXPECT_NE(text.find("readonly"), std::string::npos) << text;
}
#endif

#ifndef _WIN32
// TMPDIR that cannot take the scratch files (missing, not a folder, not
// writable) is named with its path and what is wrong, before any file of
// the model is made; no hotline line and no report of the storage engine.
TEST_F(KorvelOpenChecks, AScratchFolderThatCannotBeUsedIsNamedWithTMPDIR) {
  const std::string file = In(root_.string(), "plain-file");
  WriteFile(file, "not a folder\n");
  const std::string locked = (root_ / "locked").string();
  std::filesystem::create_directories(locked);
  struct Case {
    std::string tmpdir, problem;
  };
  for (const Case& c :
       {Case{(root_ / "missing").string(), "and it does not exist."}, Case{file, "and it is not a folder."},
        Case{locked, "and it may not be written to (permission denied)."}}) {
    SCOPED_TRACE(c.tmpdir);
    const std::string folder = Folder("tmpdir-" + std::filesystem::path(c.tmpdir).filename().string());
    KorvelResult r;
    {
      const UnwritableFolder closed(locked);
      if (c.tmpdir == locked && closed.Writable()) continue;
      const std::optional<std::string> previous = platform::GetEnvironment("TMPDIR");
      platform::SetEnvironment("TMPDIR", c.tmpdir);
      r = Run(folder, "M", "NEW", "SET COMPANY-NAME 'Never'\nFILE EXIT\n");
      platform::SetEnvironment("TMPDIR", previous);
    }
    EXPECT_NE(r.code, 0) << r.out << r.err;
    EXPECT_TRUE(InOrder(r.out, {"The scratch folder cannot be used: TMPDIR names " + c.tmpdir + ",", c.problem,
                                "Set TMPDIR to a folder that may be written to (or unset it), and start again."}))
        << r.out << r.err;
    EXPECT_FALSE(Has(r, "contact your")) << r.out << r.err;
    EXPECT_FALSE(Has(r, "RADEZED")) << r.out;
    EXPECT_FALSE(std::filesystem::exists(In(folder, "M.MOD")));
    EXPECT_FALSE(std::filesystem::exists(In(folder, "M.JNL")));
  }
}
#endif

}  // namespace
}  // namespace korvel::sessiontest
