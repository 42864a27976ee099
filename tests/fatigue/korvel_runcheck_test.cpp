// RUN FATIGUE-CHECK through the real program in line mode on the bundled
// example: every refused attempt gives its warning and the failure line,
// leaves no RUN record and ends the batch run with a non-zero exit code;
// a model made by replaying the journal refuses alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "qb/src/directory.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"
#include "qb/src/objset.h"
#include "tests/fatigue/flat_text.h"
#include "tests/support/korvel_run.h"
#include "tests/session/model_fields.h"
#include "tests/session/opened_model.h"

namespace korvel::sessiontest {
namespace {

#ifdef KORVEL_EXAMPLE_DIR

// Tests the fatigue check by alternating program sessions with direct access to the model file
// those sessions leave behind. A first session builds the model from the example; after it has
// ended, the tests plant records or settings in EXA.MOD, or read back what was stored. Refused
// attempts each run on a fresh copy of a prepared folder, so no attempt sees the traces of
// another. The remaining tests follow an accepted run's keys, the run areas carried from one
// session to the next, and the result directories.
std::string SetupCommands() { return ExampleModelCommands(); }

// A stored fatigue run R9 and one inactive hot spot, as earlier sessions
// would have left them.
void AddRunAndHotSpot(const std::string& model) {
  InModel(model, [] {
    int tab = 0;
    const int irs = FieldOf("RUN.IRS", tab);
    // RUN.IRS gets its length of 451 when the record is made; the restore test below later puts
    // 450 words into it.
    const std::array<int32_t, 1> lengths{451}, fields{irs};
    int iarec = JNOADR, st = 0;
    QBNEWV(tab, 1, lengths, fields, iarec, st);
    // A failed ASSERT here leaves only the lambda, so the calling test still goes on; it checks
    // the run names itself where it depends on them.
    ASSERT_EQ(st, 0);
    // Run names are right-adjusted in 8 characters, and the key lookups and name comparisons below
    // use the same six leading blanks.
    PutText("RUN.NAM", iarec, "      R9", 8);
    PutText("RUN.TYP", iarec, "FATIGUE", 16);
    PutText("RUN.CHK", iarec, "ELEMENT", 8);
    int hot = 0;
    // Called for the table number it puts in hot; the field number is not needed to make a record.
    FieldOf("HOT.NME", hot);
    int spot = JNOADR;
    QBRECN(hot, spot, st);
    ASSERT_EQ(st, 0);
    PutText("HOT.NME", spot, "HS1", 12);
    // With a hot spot present but INACTIVE, the hot spot attempt is refused because none is
    // active, not because none exists.
    PutText("HOT.STA", spot, "INACTIVE", 12);
  });
}

// Steps through the RUN table from JNOADR until QBADAD gives JNOADR back, so a model without runs
// yields an empty list. Names keep their padding, which lets the comparisons check the alignment
// as well.
std::vector<std::string> RunNames(const std::string& model) {
  std::vector<std::string> names;
  InModel(model, [&] {
    int tab = 0;
    const int fld = FieldOf("RUN.NAM", tab);
    for (int iarec = JNOADR;;) {
      QBADAD(tab, JALLNX, iarec);
      if (iarec == JNOADR) break;
      Chars<8> name;
      int n = 8;
      QBFC1(JGET, tab, iarec, fld, name.span(), n);
      names.push_back(std::string(name.view()));
    }
  });
  return names;
}

class KorvelRunCheck : public KorvelRun {
 protected:
  // A copy of folder FROM named TO.
  std::string Copy(const std::string& from, const std::string& to) {
    const std::string folder = Folder(to);
    // The journal has to come along with the model, since the test reads EXA.JNL from the copy.
    for (const auto& e : std::filesystem::directory_iterator(from)) {
      CopyOver(e.path(), std::filesystem::path(folder) / e.path().filename());
    }
    return folder;
  }
};

// The expected texts are searched in flattened output, so they must be written with single blanks
// and no line breaks. For the empty name this gives "Run attempt failed!!.", with one blank where
// the name would stand.
struct Attempt {
  const char* title;
  const char* variant;  // "base", "nosel" (no elements selected) or "det" (deterministic load set)
  const char* command;
  std::vector<std::string> says;  // in this order
};

TEST_F(KorvelRunCheck, RefusedAttemptsFailLeaveNoRunAndAReplayedModelRefusesAlike) {
  const std::string first = Folder("first");
  const KorvelResult made = Run(first, "EXA", "NEW", SetupCommands() + "FILE EXIT\n");
  ASSERT_EQ(made.code, 0) << made.out << made.err;
  const std::string journal = ReadFile(In(first, "EXA.JNL"));
  const std::string second = Folder("second");
  const KorvelResult replayed = Run(second, "EXA", "NEW", JournalBody(journal) + "FILE EXIT\n");
  ASSERT_EQ(replayed.code, 0) << replayed.out << replayed.err;

  // The run and the hot spot are planted after the replay, in both models alike, because no
  // command in the journal makes them. Checking that R9 is the sole run here lets the same
  // comparison after each attempt show that no record was added.
  for (const std::string& folder : {first, second}) {
    const std::string model = In(folder, "EXA.MOD");
    AddRunAndHotSpot(model);
    ASSERT_EQ(RunNames(model), (std::vector<std::string>{"      R9"}));
  }

  // R9 is tried with both alignments because either must be recognised as the stored name. The
  // nine-character name is reported as too long, yet the attempt goes on with its first eight,
  // ABCDEFGH, before it fails.
  const std::vector<Attempt> attempts{
      {"an existing name typed left-adjusted",
       "base",
       "RUN FATIGUE-CHECK 'R9' 'Again' ELEMENT-FATIGUE-CHECK YES",
       {"The run name R9 already exists and cannot be used! To see names of executed runs, use command:",
        "PRINT RUN or PRINT RUN-OVERVIEW RUNS", "Run attempt R9 failed!!."}},
      {"an existing name typed right-adjusted",
       "base",
       "RUN FATIGUE-CHECK '      R9' 'Again' ELEMENT-FATIGUE-CHECK YES",
       {"The run name R9 already exists and cannot be used!", "Run attempt R9 failed!!."}},
      {"an empty name",
       "base",
       "RUN FATIGUE-CHECK '' 'None' ELEMENT-FATIGUE-CHECK YES",
       {"Run Name must be specified", "Run attempt failed!!."}},
      {"a name of nine characters",
       "base",
       "RUN FATIGUE-CHECK 'ABCDEFGHI' 'Long' ELEMENT-FATIGUE-CHECK YES",
       {"Specified text is too long.", "Run Name..............: ABCDEFGH", "Description...........:",
        "Element specification.:", "Loadcase specification:", "KVRUNC Wendix STATUS..: -4", "Run attempt"}},
      {"no elements selected",
       "nosel",
       "RUN FATIGUE-CHECK 'R2' 'None' ELEMENT-FATIGUE-CHECK YES",
       {"Cannot Execute Element Fatigue Check. No Elements have been selected !!!", "Run attempt R2 failed!!."}},
      {"only inactive hot spots",
       "base",
       "RUN FATIGUE-CHECK 'R3' 'Hot' HOTSPOT-FATIGUE-CHECK YES",
       {"Cannot Execute Hotspot Fatigue Check. No Hotpots are active!!!", "Run attempt R3 failed!!."}},
      {"a deterministic load set",
       "det",
       "RUN FATIGUE-CHECK 'R4' 'Det' ELEMENT-FATIGUE-CHECK YES",
       {"Cannot perform fatigue analysis by Korvel since fatigue check type has been set to DETERMINISTIC",
        "Run attempt R4 failed!!."}},
  };
  int k = 0;
  for (const Attempt& a : attempts) {
    SCOPED_TRACE(a.title);
    std::string outputs[2];
    for (int which = 0; which < 2; ++which) {
      // The counter advances for each copy, not each attempt: the third attempt uses case4 and
      // case5, and the seven attempts end at case13.
      const std::string folder = Copy(which == 0 ? first : second, "case" + std::to_string(k++));
      const std::string model = In(folder, "EXA.MOD");
      const std::string variant = a.variant;
      if (variant != "base") {
        // The setting is changed in the copy, so the prepared folders stay as they are for the
        // attempts that follow.
        InModel(model, [&] {
          if (variant == "nosel") HBCHIC("ELEMENTS SO FAR", 0);
          if (variant == "det") HBCHTC("FATIGUE CHECK", "DETERMINISTIC");
        });
      }
      const KorvelResult r = Run(folder, "EXA", "OLD", std::string(a.command) + "\nFILE EXIT\n");
      EXPECT_NE(r.code, 0) << r.out;
      std::size_t at = 0;
      const std::string flat = fatiguetest::Flat(r.out);
      for (const std::string& t : a.says) {
        const std::size_t found = flat.find(t, at);
        EXPECT_NE(found, std::string::npos) << t << "\nin:\n" << r.out;
        // The search resumes behind the match, so one stretch of output cannot satisfy two texts.
        // After a missing text the position stays put, and the later texts are still judged.
        if (found != std::string::npos) at = found + t.size();
      }
      EXPECT_EQ(r.out.find("completed."), std::string::npos) << r.out;
      EXPECT_EQ(RunNames(model), (std::vector<std::string>{"      R9"}));
      // The refused command is not journaled as done.
      EXPECT_EQ(JournalBody(ReadFile(In(folder, "EXA.JNL"))).find("RUN FATIGUE-CHECK"), std::string::npos);
      const std::size_t from = r.out.find("RUN FATIGUE-CHECK");
      // Start-up and closing lines are cut off, leaving what the command itself printed for the
      // comparison of the two models. Without "Program exit" the length becomes huge and substr
      // stops at the end of the output.
      outputs[which] = from == std::string::npos ? r.out : r.out.substr(from, r.out.find("Program exit") - from);
    }
    EXPECT_EQ(outputs[0], outputs[1]);
  }
}

// The keys an accepted attempt writes before its driver runs name that
// attempt, also when the driver refuses.
TEST_F(KorvelRunCheck, AnAcceptedAttemptWritesTheRunKeys) {
  const std::string folder = Folder("keys");
  // No FILE EXIT follows the run: the session ends with its input and must still return 0 and
  // leave the keys in the model.
  const KorvelResult r =
      Run(folder, "EXA", "NEW", SetupCommands() + "RUN FATIGUE-CHECK 'k1' 'Keys kept' ELEMENT-FATIGUE-CHECK NO\n");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(InOrder(r.out, {"Run K1 completed."}));
  OpenedModel m(In(folder, "EXA.MOD"));
  ASSERT_EQ(m.status(), 0);
  // The name was typed as k1; it is stored in upper case and right-adjusted.
  EXPECT_EQ(OpenedModel::Text("RUN NAME"), "      K1");
  EXPECT_EQ(OpenedModel::Text("RUN TEXT"), "Keys kept");
  EXPECT_EQ(OpenedModel::Text("CHECK TYPE"), "FATIGUE");
  EXPECT_EQ(OpenedModel::Text("FATIGUE CHECK POINTS"), "STRS-PNT");
  // The run's largest usage factor.
  EXPECT_GT(OpenedModel::Real("MAX FACTOR"), 0.0f);
}

// Opening the model restores the run areas of the last run and File > Exit
// saves them into it again: a stored setting survives the session, and the
// record's size words are written.
TEST_F(KorvelRunCheck, StartUpRestoresTheLastRunAndExitSavesIt) {
  const std::string folder = Folder("areas");
  ASSERT_EQ(Run(folder, "EXA", "NEW", SetupCommands() + "FILE EXIT\n").code, 0);
  const std::string model = In(folder, "EXA.MOD");
  AddRunAndHotSpot(model);
  // Reads back the four size words and the one setting the test follows. If R9 is not found, the
  // ASSERT leaves the lambda and both outputs keep the caller's zeros.
  auto stored = [&](std::array<int32_t, 4>& sizes, int32_t& units) {
    InModel(model, [&] {
      int tab = 0;
      const int irz = FieldOf("RUN.IRZ", tab), irs = FieldOf("RUN.IRS", tab), nam = FieldOf("RUN.NAM", tab);
      int pos = 0, iarec = JNOADR, n = 0;
      QBKCH1(tab, nam, "      R9", pos, iarec);
      ASSERT_GT(iarec, 0);
      QBFIA1(JGET, tab, iarec, irz, sizes, 4, n);
      std::array<int32_t, 450> words{};
      QBFIA1(JGET, tab, iarec, irs, words, 450, n);
      units = words[436];  // position 437: exceedance levels of the dump prints
    });
  };
  // The run as an earlier session saved it, with 77 exceedance levels.
  InModel(model, [&] {
    int tab = 0;
    const int irz = FieldOf("RUN.IRZ", tab), irs = FieldOf("RUN.IRS", tab), nam = FieldOf("RUN.NAM", tab);
    int pos = 0, iarec = JNOADR;
    QBKCH1(tab, nam, "      R9", pos, iarec);
    std::array<int32_t, 450> words{};
    words[436] = 77;
    int n = 450;
    QBFIA1(JPUT, tab, iarec, irs, words, 450, n);
    // The last three sizes start at zero so that a write at exit can be told from the values
    // planted here.
    std::array<int32_t, 4> sizes{439, 0, 0, 0};
    n = 4;
    QBFIA1(JPUT, tab, iarec, irz, sizes, 4, n);
  });
  // The session does nothing but open and exit, so a changed record can come from those two steps
  // alone.
  const KorvelResult r = Run(folder, "EXA", "OLD", "FILE EXIT\n");
  ASSERT_EQ(r.code, 0) << r.out;
  std::array<int32_t, 4> sizes{};
  int32_t levels = 0;
  stored(sizes, levels);
  EXPECT_EQ(sizes, (std::array<int32_t, 4>{439, 44, 97, 90}));
  // The new sizes show that the record was written at exit; 77 still standing then shows that
  // start-up had loaded it before.
  EXPECT_EQ(levels, 77);
}

// FILE TRANSFER makes the 29 result directories after the superelement's
// (directory 2): FS1 to MM4 in 3 to 10, STA in 11, then M0 and M2 of each
// component, Szx kept under YZ; reopening the model opens them again.
TEST_F(KorvelRunCheck, TransferMakesTheResultDirectoriesAndReopeningFindsThem) {
  const std::string folder = Folder("dirs");
  const KorvelResult made = Run(folder, "EXA", "NEW", SetupCommands() + "FILE EXIT\n");
  ASSERT_EQ(made.code, 0) << made.out << made.err;
  const KorvelResult reopened = Run(folder, "EXA", "OLD", "FILE EXIT\n");
  ASSERT_EQ(reopened.code, 0) << reopened.out;
  EXPECT_EQ(reopened.out.find("An error occured"), std::string::npos) << reopened.out;
  struct Expected {
    int dir;
    const char* text;
    const char* field;
  };
  // From 12 on, each component takes two directories, M0 in the even one and M2 in the next: Sp1
  // has 12 and 13, and Sp3, the tenth, has 30 and 31. Nine directories (3 to 11) and ten pairs
  // make the 29.
  const std::vector<Expected> expected{
      {3, "Stress results data I", "FS1.SMX"},
      {4, "Stress results data II", "FS2.WBP"},
      {5, "Part Cycles of Sea states", "PCS.PCS"},
      {6, "Part Damages of Sea states", "PDS.PDS"},
      {7, "Spectral moments M0", "MM0.MM0"},
      {8, "Spectral moments M1", "MM1.MM1"},
      {9, "Spectral moments M2", "MM2.MM2"},
      {10, "Spectral moments M4", "MM4.MM4"},
      {11, "Components of static stress", "STA.STR"},
      {12, "Spectral moments M0 of component stress Sp1", "P10.P10"},
      {13, "Spectral moments M2 of component stress Sp1", "P12.IDT"},
      {24, "Spectral moments M0 of component stress Szx", "YZ0.YZ0"},
      {26, "Spectral moments M0 of component stress Syz", "ZX0.FCC"},
      {31, "Spectral moments M2 of component stress Sp3", "P32.NSZ"},
  };
  OpenedModel m(In(folder, "EXA.MOD"));
  ASSERT_EQ(m.status(), 0);
  for (const Expected& e : expected) {
    Chars<80> text;
    int mxtab = 0, mxfld = 0, msdir = 0, ierr = 0;
    QBDIRO(11, e.dir, JOLDRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
    ASSERT_EQ(ierr, 0) << e.dir;
    EXPECT_EQ(text.str(), e.text) << e.dir;
    int tab = 0, fld = 0, kind = 0;
    // Only the status counts: zero means that the directory just opened knows the field by this
    // name.
    QBGTID(e.field, tab, fld, kind, ierr);
    EXPECT_EQ(ierr, 0) << e.field;
  }
}

#endif

}  // namespace
}  // namespace korvel::sessiontest
