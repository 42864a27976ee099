// DEFINE of the fatigue constants, the run parameters and the dump through
// the real program in line mode on the nine-node fixture: what the model
// file holds after File > Exit, what a replay of the journal makes of it,
// and what a session that reopens the model finds.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "qb/src/checks.h"
#include "qb/src/directory.h"
#include "qb/src/names.h"
#include "tests/support/korvel_run.h"
#include "tests/session/model_fields.h"
#include "tests/session/opened_model.h"
#include "tests/session/transfer_fixture.h"

namespace korvel::sessiontest {
namespace {

using transfertest::NineNodeFixture;

constexpr const char* kTransfer =
    "FILE OPEN ' ' 'PLATE' VKB\n"
    "FILE TRANSFER 1 'PANEL' 'LOADS' 'Fixture loads'\n";

// The built-in menu as another program's menu description might give it:
// with a "Default Constants" dialog for the default constants and phase
// angles, the shell factors left unbounded (a factor of 0 reaches the
// program), and the component list of the long-term stress dialog typed in
// as a column (the built-in list offers the values that the list callback
// fills in).
std::string DefineMenu(const std::string& folder) {
  const std::vector<std::pair<std::string, std::string>> replaced{
      {"MListBox \"Stress Components\" Ident \"DefLngTrmStrInp\" List \"LngTrmStrInp\"",
       "Matrix (\"Stress Components\", \"Component\") Ident (\"DefLngTrmStrInp\") Type (\"Text\")"},
      {"Ident \"Kg\" Bounds <0:*", "Ident \"Kg\""},
  };
  std::string text;
  for (const char* const* line = kKorvelMenuText; *line != nullptr; ++line) {
    std::string l = *line;
    for (const auto& [from, to] : replaced) {
      if (const std::size_t at = l.find(from); at != std::string::npos) l.replace(at, from.size(), to);
    }
    text += l + "\n";
    if (l.find("RefCopy DialogBox KvDefShlFat") != std::string::npos) text += "    RefCopy DialogBox KvDefDefault\n";
  }
  text +=
      "KvDefDefault:\n"
      "{\n"
      "  DialogBox \"Default Constants\" ActTxt \"+Def\" Ident \"KvDefDefault\" CbkUpd KVSDEF\n"
      "  {\n"
      "    Real \"Material Factor\" Ident \"MFac\"\n"
      "    Real \"Gravity\" Ident \"Gra\"\n"
      "    Real \"Brace Tolerance\" Ident \"Ang\"\n"
      "    Matrix (\"Phase Angles\", \"Angle\") Ident (\"Phi\") Type (\"Real\")\n"
      "    FinalButtons CbkAcc KVSDEF Action (\"OK\", \"Apply\", \"Cancel\")\n"
      "  }\n"
      "}\n";
  const std::string path = (std::filesystem::path(folder) / "korvel.mnu").string();
  WriteFile(path, text);
  return path;
}

std::vector<float> RealArray(std::string_view key, int n) {
  std::vector<float> v(static_cast<std::size_t>(n), -999.0f);
  int got = 0, ierr = 0;
  HBGERA(key, n, 1, got, v, ierr);
  v.resize(static_cast<std::size_t>(std::max(0, ierr == -1 ? 0 : got)));
  return v;
}

// The keyed settings that the fatigue-constant dialogs change.
struct Constants {
  std::vector<float> phases, scf;
  float brace = 0, life = 0;
  std::string curve;
  bool operator==(const Constants&) const = default;
};

Constants ReadConstants(const std::string& model) {
  Constants c;
  OpenedModel m(model);
  EXPECT_EQ(m.status(), 0);
  if (m.status() != 0) return c;
  c.phases = RealArray("PHASE ANGLES", 24);
  c.scf = RealArray("SHELL SCF", 24);
  c.brace = OpenedModel::Real("BRACE TOLERANCE");
  c.life = OpenedModel::Real("FATIGUE LIFE");
  c.curve = OpenedModel::Text("DEFAULT SN CURVE");
  return c;
}

// The stored run-area arrays of the run record of a model.
struct StoredRun {
  std::vector<int32_t> ints, logicals;
  std::vector<float> reals;
  std::string texts;  // 100 texts of 72 characters
  bool operator==(const StoredRun&) const = default;
  std::string Text(int p) const {
    return std::string(PaddedTrim(std::string_view(texts).substr(static_cast<std::size_t>(72 * (p - 1)), 72)));
  }
  int I(int p) const { return ints.at(static_cast<std::size_t>(p - 1)); }
  float R(int p) const { return reals.at(static_cast<std::size_t>(p - 1)); }
  bool L(int p) const { return logicals.at(static_cast<std::size_t>(p - 1)) != 1; }
};

// A fatigue run R9 as an earlier session would have left it: the run
// settings of a session are saved into the current run at exit and taken
// back from the last run when the model is opened again.
void AddRun(const std::string& model) {
  InModel(model, [] {
    int tab = 0;
    const int irs = FieldOf("RUN.IRS", tab);
    const std::array<int32_t, 1> lengths{450}, fields{irs};
    int iarec = JNOADR, st = 0;
    QBNEWV(tab, 1, lengths, fields, iarec, st);
    ASSERT_EQ(st, 0);
    for (const auto& [field, value] : {std::pair<std::string_view, std::string_view>{"RUN.NAM", "      R9"},
                                       {"RUN.TYP", "FATIGUE"},
                                       {"RUN.CHK", "ELEMENT"}}) {
      const int fld = FieldOf(field, tab);
      std::string text(value);
      const int len = field == "RUN.TYP" ? 16 : 8;
      text.resize(static_cast<std::size_t>(len), ' ');
      int n = len;
      QBFC1(JPUT, tab, iarec, fld, std::span<char>(text.data(), text.size()), n);
    }
  });
}

StoredRun ReadRun(const std::string& model) {
  StoredRun r;
  InModel(model, [&] {
    int tab = 0;
    const int irs = FieldOf("RUN.IRS", tab), rrs = FieldOf("RUN.RRS", tab), lrs = FieldOf("RUN.LRS", tab),
              trs = FieldOf("RUN.TRS", tab);
    int iarec = JNOADR;
    QBADAD(tab, JALLNX, iarec);
    ASSERT_NE(iarec, JNOADR);
    int n = 0;
    r.ints.assign(450, 0);
    QBFIA1(JGET, tab, iarec, irs, r.ints, 450, n);
    r.reals.assign(50, 0.0f);
    QBFRA1(JGET, tab, iarec, rrs, r.reals, 50, n);
    r.logicals.assign(100, 1);
    QBFIA1(JGET, tab, iarec, lrs, r.logicals, 100, n);
    r.texts.assign(100 * 72, ' ');
    int nch = 0;
    QBFCA1(JGET, tab, iarec, trs, r.texts, 100, n, nch, 72);
  });
  return r;
}

// The nine-node fixture with result-case reference numbers: 11 to 16 for
// the wave cases, 100 for the static case 7 and 200 for case 8.
ResultsFileSpec NumberedCases() {
  ResultsFileSpec spec = NineNodeFixture();
  for (ResultsDataGroup& g : spec.groups) {
    if (g.name != "RDRESREF") continue;
    for (std::vector<float>& rec : g.records) {
      const int rc = static_cast<int>(rec[0]);
      rec[2] = rc == 7 ? 100.0f : rc == 8 ? 200.0f : static_cast<float>(10 + rc);
    }
  }
  return spec;
}

// The probability of the wave direction 0 (key 36000) in the common data.
float DirectionZeroProbability(const std::string& model) {
  OpenedModel m(model);
  EXPECT_EQ(m.status(), 0);
  int tab = 0;
  const int dir = FieldOf("FWD.DIR", tab), prb = FieldOf("FWD.PRB", tab);
  for (int iarec = JNOADR;;) {
    QBADAD(tab, JALLNX, iarec);
    if (iarec == JNOADR) break;
    int32_t key = 0;
    QBFI1(JGET, tab, iarec, dir, key);
    if (key != 36000) continue;
    float p = -1.0f;
    QBFR1(JGET, tab, iarec, prb, p);
    return p;
  }
  return -1.0f;
}

class KorvelDefine : public KorvelRun {
 protected:
  std::string FixtureFolder(const std::string& name) {
    const std::string folder = Folder(name);
    EXPECT_TRUE(BuildResultsFile(NumberedCases(), In(folder, "PLATE.VKB")));
    DefineMenu(folder);
    return folder;
  }
  KorvelResult RunNew(const std::string& folder, const std::string& commands) {
    return Run(folder, "M", "NEW", commands + "FILE EXIT\n", "/FORCED-EXIT=ON /MENUFILE=korvel.mnu");
  }
  KorvelResult RunOld(const std::string& folder, const std::string& commands) {
    return Run(folder, "M", "OLD", commands + "FILE EXIT\n", "/FORCED-EXIT=ON /MENUFILE=korvel.mnu");
  }
};

constexpr float kDegree = 0.017453292f;

TEST_F(KorvelDefine, FatigueConstantsAreStoredReplayedAndKeptAfterReopening) {
  const std::string first = FixtureFolder("first");
  const KorvelResult r = RunNew(first, std::string(kTransfer) +
                                           "ASSIGN SN-CURVE-SORTED 13 YTX RP-Q417-2010 YTX2010_D-AIR\n"
                                           "DEFINE DEFAULT-CONSTANTS 1.15 9.81 5 ( 30 10 10.005 20 )\n"
                                           "DEFINE SHELL-FATIGUE-CONSTANTS YTXC-I 25 1 11 0 1.3 1 1 1 1 1\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_TRUE(InOrder(r.out, {"WARNING - The check positions of all elements have been reset to",
                              "SN curves assigned to elements before have been replaced."}))
      << r.out;
  const Constants c = ReadConstants(In(first, "M.MOD"));
  // 10.005 is within 0.01 degrees of 10: three angles, ascending.
  ASSERT_EQ(c.phases.size(), 3u);
  EXPECT_FLOAT_EQ(c.phases[0], 10 * kDegree);
  EXPECT_FLOAT_EQ(c.phases[1], 20 * kDegree);
  EXPECT_FLOAT_EQ(c.phases[2], 30 * kDegree);
  EXPECT_NEAR(c.brace, 0.0872665f, 1e-7f);
  EXPECT_FLOAT_EQ(c.life, 25.0f);
  // Kg 0 counts as 1: K = 1.3 in each of the four groups.
  const std::vector<float> group{1.3f, 1.0f, 1.3f, 1.0f, 1.0f, 1.0f};
  ASSERT_EQ(c.scf.size(), 24u);
  for (std::size_t i = 0; i < 24; ++i) EXPECT_FLOAT_EQ(c.scf[i], group[i % 6]) << i;

  // The journal replayed in a fresh folder makes the same constants.
  const std::string second = FixtureFolder("second");
  const KorvelResult replay = RunNew(second, JournalBody(ReadFile(In(first, "M.JNL"))));
  ASSERT_EQ(replay.code, 0) << replay.out << replay.err;
  EXPECT_TRUE(ReadConstants(In(second, "M.MOD")) == c);

  // A later session on the model finds them as they were.
  const KorvelResult reopened = RunOld(first, "SET COMPANY-NAME 'Later'\n");
  ASSERT_EQ(reopened.code, 0) << reopened.out << reopened.err;
  EXPECT_TRUE(ReadConstants(In(first, "M.MOD")) == c);
}

TEST_F(KorvelDefine, ShellConstantsRefuseAnUnknownCurveAfterStoringTheValuesBeforeIt) {
  struct Case {
    const char* name;
    std::string command;
    std::string said;
  };
  const std::vector<Case> cases{
      {"curve", "DEFINE SHELL-FATIGUE-CONSTANTS NOSUCH 30 1 11 2 1 1 1 1 1 1\n", "SN curve NOSUCH does not exist."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = FixtureFolder(c.name);
    const KorvelResult r = RunNew(folder, std::string(kTransfer) + c.command);
    EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
    const Constants k = ReadConstants(In(folder, "M.MOD"));
    // The values before the curve are stored; the factors after it are not.
    EXPECT_FLOAT_EQ(k.life, 30.0f);
    EXPECT_EQ(k.curve, "YTXC-I");
    ASSERT_EQ(k.scf.size(), 24u);
    EXPECT_FLOAT_EQ(k.scf[1], 1.0f);
  }
}

TEST_F(KorvelDefine, RunParametersAndDumpGoToTheRunAndComeBackAfterReopening) {
  const std::string first = FixtureFolder("first");
  const KorvelResult made = RunNew(first, kTransfer);
  ASSERT_EQ(made.code, 0) << made.out << made.err;
  AddRun(In(first, "M.MOD"));
  const std::string copy = Folder("copy");
  for (const auto& e : std::filesystem::directory_iterator(first)) {
    std::filesystem::copy_file(e.path(), std::filesystem::path(copy) / e.path().filename());
  }
  const std::string journalBefore = ReadFile(In(first, "M.JNL"));

  const std::string defines =
      "DEFINE LONG-TERM-RETURN-PERIODS ON WEIBULL-FIT ( ONLY 100 10 10 1000 )\n"
      "DEFINE LONG-TERM-STRESS ON SCF-NO GLOBAL STATIC-NO ( S1p Seq )\n"
      "DEFINE FATIGUE-RESULTS-DUMP 'Korvel' NEW ON 20 ON 5 OFF OFF OFF OFF OFF\n";
  const KorvelResult r = RunOld(first, defines);
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_TRUE(InOrder(r.out, {"The return periods", "must be different. Equal", "values are discarded",
                              "The return periods have", "increasing order.", "Valid return periods:"}))
      << r.out;
  const StoredRun run = ReadRun(In(first, "M.MOD"));
  EXPECT_EQ(run.I(27), 3);
  EXPECT_FLOAT_EQ(run.R(5), 10.0f);
  EXPECT_FLOAT_EQ(run.R(6), 100.0f);
  EXPECT_FLOAT_EQ(run.R(7), 1000.0f);
  EXPECT_TRUE(run.L(87));
  EXPECT_TRUE(run.L(89));
  // "S1p" is the alternative spelling of "Sp1".
  EXPECT_EQ(run.I(405), 2);
  EXPECT_EQ(run.I(406), 1);
  EXPECT_EQ(run.I(407), 2);
  EXPECT_EQ(run.Text(49), "Sp1");
  EXPECT_EQ(run.Text(50), "Seq");
  EXPECT_EQ(run.Text(28), "KorvelDmp.lis");
  EXPECT_EQ(run.Text(29), "KorvelPex.lis");
  EXPECT_EQ(run.I(437), 21);
  {
    OpenedModel m(In(first, "M.MOD"));
    EXPECT_EQ(OpenedModel::Text("DMP FIL NAME"), "KorvelDmp");
    EXPECT_EQ(OpenedModel::Text("PEX FIL NAME"), "KorvelPex");
    EXPECT_EQ(OpenedModel::Int("EXCEEDENCE LEVELS"), 21);
  }

  // The session's own commands replayed on the copy give the same run.
  const std::string journal = ReadFile(In(first, "M.JNL"));
  ASSERT_EQ(journal.substr(0, journalBefore.size()), journalBefore);
  const KorvelResult replay = RunOld(copy, JournalBody(journal.substr(journalBefore.size())));
  ASSERT_EQ(replay.code, 0) << replay.out << replay.err;
  EXPECT_TRUE(ReadRun(In(copy, "M.MOD")) == run);

  // A later session takes them back from the run. Accepting the dump with
  // both level options off keeps the number of levels that the dialog
  // showed (one less than the key) instead of counting one more each time.
  const KorvelResult again = RunOld(first, "DEFINE FATIGUE-RESULTS-DUMP 'Korvel' NEW OFF OFF OFF OFF OFF OFF OFF\n");
  ASSERT_EQ(again.code, 0) << again.out << again.err;
  const StoredRun later = ReadRun(In(first, "M.MOD"));
  EXPECT_EQ(later.I(437), 21);
  EXPECT_FALSE(later.L(64));
  EXPECT_FALSE(later.L(74));
  EXPECT_EQ(later.I(27), 3);
  EXPECT_FLOAT_EQ(later.R(7), 1000.0f);
  EXPECT_EQ(later.Text(49), "Sp1");
  OpenedModel m(In(first, "M.MOD"));
  EXPECT_EQ(OpenedModel::Int("EXCEEDENCE LEVELS"), 21);
}

// Case 7 (reference number 100) is the only static case: another number
// is refused with the list of static cases, which ends the batch run. The
// command typed after it still stores into the common data.
TEST_F(KorvelDefine, StaticLoadCaseIsCheckedAgainstTheResultsFile) {
  struct Case {
    const char* name;
    int chosen;
    std::string said;
    bool accepted;
  };
  const std::vector<Case> cases{
      {"missing", 7, "found on the interface file.", false},
      {"wave", 11, "a static load case.", false},
      {"static", 100, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = FixtureFolder(c.name);
    const KorvelResult r =
        Run(folder, "M", "NEW",
            std::string(kTransfer) + "DEFINE STATIC-LOAD-CASE ON STATIC-REDUCTION-FACTOR " + std::to_string(c.chosen) +
                " 1 0 0\n"
                "\n",
            "/MENUFILE=korvel.mnu", "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5\nFILE EXIT\n");
    if (!c.said.empty()) {
      EXPECT_TRUE(InOrder(
          r.out, {"Command DEFINE STATIC-LOAD-CASE:", c.said, "Reference numbers of static load cases:", "100"}))
          << r.out;
    }
    // The command after it works in the directory it expects.
    EXPECT_EQ(r.out.find("-67"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Reference numbers of static load cases:") != std::string::npos, !c.accepted) << r.out;
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_FLOAT_EQ(DirectionZeroProbability(In(folder, "M.MOD")), 0.5f);
  }
}

// The cleaning of the level lists, as the next run finds them.
TEST_F(KorvelDefine, LevelListsKeepFiveDistinctAscendingPositiveValues) {
  struct Case {
    const char* name;
    std::string command;
    int countPosition;
    int count;
    std::vector<float> periods;  // the return periods stored
  };
  const std::vector<Case> cases{
      // Sorted to 0, 2, 4: the first is not positive, so none counts.
      {"exponents", "DEFINE LONG-TERM-PROBABILITY ON WEIBULL-FIT 10 ( ONLY 4 0 2 )\n", 26, 0, {}},
      {"seven", "DEFINE LONG-TERM-RETURN-PERIODS ON NUMERICAL-FIT ( ONLY 7 6 5 4 3 2 1 )\n", 27, 5, {3, 4, 5, 6, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = FixtureFolder(c.name);
    ASSERT_EQ(RunNew(folder, kTransfer).code, 0);
    AddRun(In(folder, "M.MOD"));
    const KorvelResult r = RunOld(folder, c.command);
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    const StoredRun run = ReadRun(In(folder, "M.MOD"));
    EXPECT_EQ(run.I(c.countPosition), c.count);
    for (std::size_t i = 0; i < c.periods.size(); ++i) EXPECT_FLOAT_EQ(run.R(5 + static_cast<int>(i)), c.periods[i]);
  }
}

// The shipped menu offers the long-term components from the list that the
// engine fills: the dialog takes codes of the list, in the list's own
// spelling, and names the others.
TEST_F(KorvelDefine, TheShippedLongTermStressDialogTakesItsComponentsFromTheFilledList) {
  const std::string folder = FixtureFolder("shipped");
  ASSERT_EQ(RunNew(folder, kTransfer).code, 0);
  AddRun(In(folder, "M.MOD"));
  const KorvelResult r =
      Run(folder, "M", "OLD", "DEFINE LONG-TERM-STRESS ON SCF-NO GLOBAL STATIC-NO ( Sp1 Sxx Sp3 )\nFILE EXIT\n",
          "/FORCED-EXIT=ON");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("refused"), std::string::npos) << r.out;
  const StoredRun run = ReadRun(In(folder, "M.MOD"));
  EXPECT_EQ(run.I(405), 3);
  EXPECT_EQ(run.I(406), 1);
  EXPECT_EQ(run.I(407), 3);
  EXPECT_EQ(run.I(408), 10);
  EXPECT_EQ(run.Text(51), "Sp3");

  // A code the list does not hold is named and left out; the others are
  // taken.
  const KorvelResult bad =
      Run(folder, "M", "OLD", "DEFINE LONG-TERM-STRESS ON SCF-NO GLOBAL STATIC-NO ( Sqq Seq )\nFILE EXIT\n",
          "/FORCED-EXIT=ON");
  ASSERT_EQ(bad.code, 0) << bad.out << bad.err;
  EXPECT_NE(bad.out.find("Stress Components: Cannot match: Sqq"), std::string::npos) << bad.out;
  const StoredRun later = ReadRun(In(folder, "M.MOD"));
  EXPECT_EQ(later.I(405), 1);
  EXPECT_EQ(later.I(406), 2);
  EXPECT_EQ(later.Text(49), "Seq");
}

#ifdef KORVEL_EXAMPLE_DIR
// A run after DEFINE on the bundled example takes the new settings and
// saves them with its RUN record.
TEST_F(KorvelDefine, ARunAfterDefineSavesTheNewSettingsWithItsRecord) {
  const std::string folder = Folder("example");
  DefineMenu(folder);
  const KorvelResult r = RunNew(folder, std::string("FILE OPEN '") + KORVEL_EXAMPLE_DIR +
                                            "/' 'PANEL' VKB\n"
                                            "FILE TRANSFER 1 'PANEL' 'LOADS' 'Example'\n"
                                            "SELECT ELEMENTS DEFAULT INCLUDE GROUP 5001 5004 1\n"
                                            "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5\n"
                                            "ASSIGN WAVE-DIRECTION-PROBABILITY 90 0.5\n"
                                            "ASSIGN WAVE-STATISTICS 0 YTX-WW\n"
                                            "ASSIGN WAVE-STATISTICS 90 YTX-WW\n"
                                            "DEFINE WEIBULL-PARAMETERS ON\n"
                                            "DEFINE LONG-TERM-RETURN-PERIODS ON WEIBULL-FIT ( ONLY 100 10 10 1000 )\n"
                                            "RUN FATIGUE-CHECK 'R1' 'After define' ELEMENT-FATIGUE-CHECK NO\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  const StoredRun run = ReadRun(In(folder, "M.MOD"));
  EXPECT_EQ(run.I(1), 1);  // the Weibull-parameter print of the run
  EXPECT_EQ(run.I(27), 3);
  EXPECT_FLOAT_EQ(run.R(5), 10.0f);
  EXPECT_FLOAT_EQ(run.R(7), 1000.0f);
}
#endif

}  // namespace
}  // namespace korvel::sessiontest
