// The dump print and the long-term response print on a run of the bundled
// example whose results are stored: the dump print through the real program
// (its two files, the damage per position against the run's usage factors,
// an element that the run did not check, "Old" files that do not exist
// yet), and the long-term print called on the same model in this process
// (the LTR file against a golden file, the refusals of the dialog, the
// matching of wave directions and the database directory left current), and
// the hot-spot print on a hot-spot run of the same model.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fatigue/engine.h"
#include "fatigue/runareas.h"
#include "foundation/messages/hooks.h"
#include "foundation/utility/units.h"
#include "platform/files.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/records.h"
#include "qb/src/store.h"
#include "reports/dump_print.h"
#include "reports/longterm_print.h"
#include "modeldir/records.h"
#include "session/engine_hooks.h"
#include "session/kvsession.h"
#include "session/run_positions.h"
#include "tests/envfat/envfat_fixture.h"
#include "tests/session/example_hotspots.h"
#include "tests/support/golden.h"
#include "tests/support/korvel_run.h"
#include "tests/session/model_fields.h"
#include "tests/session/opened_model.h"
#include "ui/xs.h"

namespace korvel::sessiontest {
namespace {

#ifdef KORVEL_EXAMPLE_DIR

// Two plate elements, two equally likely headings and a run whose results
// are stored.
std::string RunCommands() {
  return std::string("FILE OPEN '") + KORVEL_EXAMPLE_DIR +
         "/' 'PANEL' VKB\n"
         "FILE TRANSFER 1 'PANEL' 'LOADS' 'Example'\n"
         "SELECT ELEMENTS DEFAULT INCLUDE GROUP 5001 5002 1\n"
         "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5\n"
         "ASSIGN WAVE-DIRECTION-PROBABILITY 90 0.5\n"
         "ASSIGN WAVE-STATISTICS 0 YTX-WW\n"
         "ASSIGN WAVE-STATISTICS 90 YTX-WW\n"
         "RUN FATIGUE-CHECK 'R1' 'Saved' ELEMENT-FATIGUE-CHECK YES\n"
         "FILE EXIT\n";
}

std::string Masked(std::string text) {
  text = std::regex_replace(text, std::regex("DATE/TIME: .{19}"), "DATE/TIME: YYYY-MM-DD hh:mm:ss");
  text = std::regex_replace(text, std::regex("(# (Program|Program id|Release date|Run date) +: )[^\n]*"), "$1...");
  return text;
}

std::vector<float> Numbers(const std::string& line) {
  std::vector<float> v;
  std::istringstream in(line);
  for (std::string w; in >> w;) {
    try {
      v.push_back(std::stof(w));
    } catch (...) {
    }
  }
  return v;
}

// The usage factor the run reported for ELEMENT in its table of highest
// usage factors.
float ReportedUsage(const std::string& out, const std::string& element) {
  const std::regex row("\\|  " + element + " +\\| +([0-9.]+) \\|");
  std::smatch m;
  return std::regex_search(out, m, row) ? std::stof(m[1]) : -1.0f;
}

// The usage factor and the cycles that the run stored in the USE record of
// ELEMENT; -1 when there is none.
std::pair<float, float> StoredUsage(const std::string& model, const std::string& element) {
  std::pair<float, float> u{-1.0f, -1.0f};
  InModel(model, [&] {
    int tab = 0;
    const int mem = FieldOf("USE.MEM", tab), rea = FieldOf("USE.REA", tab), cyc = FieldOf("USE.CYC", tab);
    for (int iarec = JNOADR;;) {
      QBADAD(tab, JALLNX, iarec);
      if (iarec == JNOADR) break;
      std::string name(8, ' ');
      int n = 8;
      QBFC1(JGET, tab, iarec, mem, std::span<char>(name), n);
      if (std::regex_replace(name, std::regex(" "), "") != element) continue;
      QBFR1(JGET, tab, iarec, rea, u.first);
      QBFR1(JGET, tab, iarec, cyc, u.second);
    }
  });
  return u;
}

class KorvelLongTermDump : public KorvelRun {
 protected:
  // The folder of a model with the stored run R1 (made once per test).
  std::string MadeRun() {
    const std::string folder = Folder("m");
    run_ = Run(folder, "EXA", "NEW", RunCommands());
    EXPECT_EQ(run_.code, 0) << run_.out << run_.err;
    return folder;
  }
  KorvelResult run_;
};

TEST_F(KorvelLongTermDump, DumpPrintWritesBothFilesWithTheRunsDamages) {
  const std::string folder = MadeRun();
  const KorvelResult r = Run(folder, "EXA", "OLD",
                             "DEFINE FATIGUE-RESULTS-DUMP 'Korvel' NEW ON 5 ON 5 ON ON ON ON ON\n"
                             "PRINT FATIGUE-RESULTS-DUMP R1 5001\n"
                             "PRINT FATIGUE-RESULTS-DUMP R1 5003\n"
                             "FILE EXIT\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Dump print of fatigue results for run R1 completed"), std::string::npos) << r.out;
  // The second print names the element that the run did not check, in the
  // messages and in both files.
  const std::string said = std::regex_replace(r.out, std::regex("\\s+"), " ");
  EXPECT_NE(said.find("Input element 5003 is not among elements analysed in requested run."), std::string::npos)
      << r.out;
  EXPECT_NE(ReadFile(In(folder, "KorvelDmp.lis")).find(" Element 5003 is not analysed in run R1"), std::string::npos);
  EXPECT_NE(ReadFile(In(folder, "KorvelPex.lis")).find(" Element 5003 is not analysed in run R1"), std::string::npos);
  // The second print started both files anew: the first is the backup.
  const std::string dump = ReadFile(In(folder, "KorvelDmp.lis.bak"));
  const std::string pex = ReadFile(In(folder, "KorvelPex.lis.bak"));

  // The damage per position: its largest value is the element's usage
  // factor of the run (design fatigue factor 1).
  float worst = 0.0f, worstCycles = 0.0f;
  int positions = 0;
  std::istringstream lines(dump);
  std::string line, previous;
  while (std::getline(lines, line)) {
    if (previous == "       Damage       Cycles") {
      const std::vector<float> v = Numbers(line);
      if (v.size() >= 2 && v[0] > worst) {
        worst = v[0];
        worstCycles = v[1];
      }
      ++positions;
    }
    previous = line;
  }
  const float usage = ReportedUsage(run_.out, "5001");
  ASSERT_GT(usage, 0.0f) << run_.out;
  EXPECT_GT(positions, 0);
  EXPECT_NEAR(worst, usage, 1.0e-4f * usage);
  // ... and the usage factor and cycles of its USE record.
  const auto [stored, cycles] = StoredUsage(In(folder, "EXA.MOD"), "5001");
  EXPECT_NEAR(worst, stored, 1.0e-5f * stored);
  EXPECT_NEAR(worstCycles, cycles, 1.0e-5f * cycles);
  // The exceedance file: one entry head of element 5001 with its levels
  // 0 to 6 and the first level moved to one exceedance in the life.
  EXPECT_NE(pex.find(" 5001                 8                    6           20.00 Years"), std::string::npos);
  EXPECT_NE(pex.find("      All     1 "), std::string::npos);
  EXPECT_NE(pex.find("   1.00000000E+00\n"), std::string::npos);
}

TEST_F(KorvelLongTermDump, OldFilesThatDoNotExistAreStartedNew) {
  const std::string folder = MadeRun();
  const KorvelResult r = Run(folder, "EXA", "OLD",
                             "DEFINE FATIGUE-RESULTS-DUMP 'Korvel' OLD ON 5 OFF ON OFF OFF OFF OFF\n"
                             "PRINT FATIGUE-RESULTS-DUMP R1 5002\n"
                             "FILE EXIT\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  const std::string dump = ReadFile(In(folder, "KorvelDmp.lis"));
  const std::string pex = ReadFile(In(folder, "KorvelPex.lis"));
  EXPECT_NE(dump.find("- STRESS TRANSFER FUNCTIONS"), std::string::npos);
  EXPECT_EQ(dump.find("- DAMAGES"), std::string::npos);
  EXPECT_NE(pex.find("- PROBABILITIES OF EXCEEDENCES"), std::string::npos);
  EXPECT_EQ(pex.find("Stress range       Exceedence\n"), std::string::npos) << "stress ranges were not asked for";
}

// A dump print at the end of a run whose files cannot be opened fails the
// run, and the batch run with it.
TEST_F(KorvelLongTermDump, AFailedDumpAtTheEndOfARunFailsTheRun) {
  const std::string folder = MadeRun();
  const KorvelResult r = Run(folder, "EXA", "OLD",
                             "DEFINE FATIGUE-RESULTS-DUMP 'nodir/Korvel' NEW OFF ON 5 OFF OFF OFF OFF OFF\n"
                             "RUN FATIGUE-CHECK 'R3' 'Dumped' ELEMENT-FATIGUE-CHECK YES\n"
                             "FILE EXIT\n");
  EXPECT_NE(r.code, 0);
  const std::string said = std::regex_replace(r.out, std::regex("\\s+"), " ");
  EXPECT_NE(said.find("Dump print of fatigue results for run R3: the dump files cannot be opened."), std::string::npos)
      << r.out;
  EXPECT_NE(said.find("Run attempt R3 failed"), std::string::npos) << r.out;
}

// The long-term print through the program: the probability exponents typed
// in a command file before the run, the prints of the maximum principal and
// the equivalent stress in a later session on the reopened model (which
// takes the levels back from the run), the journals of both sessions, which
// make the same model and print the same files again, and a component the
// run did not compute.
TEST_F(KorvelLongTermDump, LongTermPrintByCommandFileOnTheReopenedModelAndItsReplay) {
  const std::string folder = Folder("ltr");
  std::string commands = RunCommands();
  commands.insert(commands.find("RUN FATIGUE-CHECK"),
                  "DEFINE LONG-TERM-PROBABILITY ON WEIBULL-FIT 10 ( ONLY 4 3 )\n"
                  "DEFINE LONG-TERM-STRESS ON SCF-NO GLOBAL STATIC-NO ( Sp1 Seq )\n");
  const KorvelResult made = Run(folder, "EXA", "NEW", commands);
  ASSERT_EQ(made.code, 0) << made.out << made.err;
  EXPECT_NE(made.out.find("Valid probability eponents: 3 4"), std::string::npos) << made.out;
  EXPECT_NE(JournalBody(ReadFile(In(folder, "EXA.JNL"))).find("DEFINE LONG-TERM-PROBABILITY ON WEIBULL-FIT 10 ("),
            std::string::npos);

  // The model again from the first session's journal.
  const std::string copy = Folder("ltr-copy");
  const std::string first = JournalBody(ReadFile(In(folder, "EXA.JNL")));
  const KorvelResult again = Run(copy, "EXA", "NEW", first + "FILE EXIT\n");
  ASSERT_EQ(again.code, 0) << first << again.out << again.err;
  EXPECT_NE(again.out.find("Valid probability eponents: 3 4"), std::string::npos) << again.out;
  const KorvelResult r = Run(folder, "EXA", "OLD",
                             "DEFINE LONG-TERM-PROBABILITY ON NUMERICAL-FIT 10 ;\n"
                             "PRINT LONG-TERM-RESPONSE 'KorvelLtr' NEW R1 ELEMENT ELEMENT-RESULTS PROBABILITY-LEVELS "
                             "ALL Sp1 ( 'Max Stress' )\n"
                             "PRINT LONG-TERM-RESPONSE 'Seq' NEW R1 ELEMENT ELEMENT-RESULTS PROBABILITY-LEVELS "
                             "ALL Seq ( 'Max Stress' )\n"
                             "FILE EXIT\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  // The dialog shows the levels of the reopened model: ";" keeps them.
  EXPECT_NE(r.out.find("Valid probability eponents: 3 4"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Print of long term response for run R1 completed."), std::string::npos) << r.out;
  const std::string ltr = Masked(WithoutCr(ReadFile(In(folder, "KorvelLtr.lis"))));
  for (const char* line : {"# Curve fitting method  : Numerical fit\n", "# Probability exponents : 3    4\n",
                           "# Parameters printed    : MAX STRESS    (= static + stress ampitude)\n", "ELEMENT: 5001",
                           "ELEMENT: 5002", "Parameter   Pnt Heading -Log(Q)=3  -Log(Q)=4 \n"}) {
    EXPECT_NE(ltr.find(line), std::string::npos) << line << "\n" << ltr;
  }
  EXPECT_EQ(ltr.find("STRESS AMPLITUDE"), std::string::npos) << "one parameter was asked for";
  // The equivalent stress comes from its own stored tables: the same layout
  // with other values.
  const std::string seq = Masked(WithoutCr(ReadFile(In(folder, "Seq.lis"))));
  EXPECT_NE(seq.find("# Stress component      : Seq - Equivalent stress\n"), std::string::npos) << seq;
  const auto table = [](const std::string& text) {
    const std::size_t at = text.find("ELEMENT: 5001");
    return at == std::string::npos ? std::string() : text.substr(at, text.find("ELEMENT: 5002") - at);
  };
  ASSERT_NE(table(seq), "");
  EXPECT_NE(table(seq), table(ltr));
  EXPECT_EQ(Numbers(table(seq)).size(), Numbers(table(ltr)).size());

  // The session's journal, replayed on the model as it was, writes the same.
  const std::string journal = ReadFile(In(folder, "EXA.JNL"));
  const std::string last = journal.substr(journal.rfind("%% Opened"));
  ASSERT_NE(JournalBody(last).find("PRINT LONG-TERM-RESPONSE"), std::string::npos) << last;
  const KorvelResult replayed = Run(copy, "EXA", "OLD", JournalBody(last) + "FILE EXIT\n");
  ASSERT_EQ(replayed.code, 0) << replayed.out << replayed.err;
  EXPECT_EQ(Masked(WithoutCr(ReadFile(In(copy, "KorvelLtr.lis")))), ltr);
  EXPECT_EQ(Masked(WithoutCr(ReadFile(In(copy, "Seq.lis")))), seq);

  // The dialog offers the components the run computed, and no other.
  const KorvelResult refused =
      Run(copy, "EXA", "OLD",
          "PRINT LONG-TERM-RESPONSE 'Syy' NEW R1 ELEMENT ELEMENT-RESULTS PROBABILITY-LEVELS ALL Syy ( 'Max Stress' )\n"
          "FILE EXIT\n");
  EXPECT_NE(refused.code, 0);
  EXPECT_NE(refused.err.find("Input: Syy does not match alternative list"), std::string::npos) << refused.err;
}

// The "MaxStress" values of the "All" row of each position block of an LTR
// file, by the block's first title line.
std::vector<std::pair<std::string, std::vector<float>>> AllDirectionRows(const std::string& ltr) {
  std::vector<std::pair<std::string, std::vector<float>>> rows;
  std::istringstream in(ltr);
  std::string title;
  bool inTable = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("HOTSPOT: ", 0) == 0) {
      title = line;
      inTable = false;
    }
    if (line.rfind("MaxStress", 0) == 0) inTable = true;
    if (inTable && line.find(" All ") != std::string::npos) {
      rows.emplace_back(title, Numbers(line.substr(line.find(" All ") + 5)));
      inTable = false;
    }
  }
  return rows;
}

// ---- the long-term print in this process on the run's model ----------------------

void Put(std::string_view key, std::string_view v) {
  int st = 0;
  XSPTXT(key, v, st);
  ASSERT_EQ(st, 0) << key;
}
void PutAlt(std::string_view key, std::string_view v) {
  int st = 0;
  XSPALT(key, v, st);
  ASSERT_EQ(st, 0) << key;
}
void PutList(std::string_view key, const std::vector<std::string>& v, int len) {
  std::string all;
  for (std::string t : v) {
    t.resize(static_cast<std::size_t>(len), ' ');
    all += t;
  }
  int n = 0, st = 0;
  XSPTVC(key, all, static_cast<int32_t>(v.size()), n, st, len);
  ASSERT_EQ(st, 0) << key;
}

// The dialog of an element print at probability exponents 3 and 4 of the
// parameters PARS in direction DIRECTION.
void Dialog(std::string_view file, std::string_view status, const std::vector<std::string>& components,
            const std::vector<std::string>& directions, const std::vector<std::string>& pars) {
  XSRSET();
  Put("PriLtrFilNam", file);
  PutAlt("PriLtrFilApp", status);
  PutList("PriLtrRunNam", {"R1"}, 8);
  PutAlt("PriLtr", "Element");
  PutAlt("PriLtrEleRes", "Element Results");
  PutAlt("PriLtrEleInpEle", "Probability Levels");
  PutList("PriLtrElePrbStrCmpEle", components, 3);
  PutList("PriLtrElePrbWavEle", directions, 8);
  PutList("PriLtrElePrbParEle", pars, 20);
}

std::string Issued() {
  std::string all;
  for (const auto& m : envfattest::IssuedMessages())
    for (const std::string& l : m.lines) all += l + "\n";
  return all;
}

class LongTermPrintTest : public KorvelLongTermDump {
 protected:
  // FN with the model of the run open in this process, its last run and
  // the long-term settings of probability exponents 3 and 4 current, in
  // FOLDER as the working folder.
  void WithRun(const std::string& folder, const std::function<void()>& fn) {
    KvInstallFatigueEngine();
    InModel(In(folder, "EXA.MOD"), [&] {
      KvSession().dbUnit = 11;
      ResetFatigueEngineState();
      KvEngine().modelStarted(true, 2);
      Hooks().messageSink = envfattest::RecordMessage;
      envfattest::IssuedMessages().clear();
      RunAreas& a = FatigueState().areas;
      a.L(85) = a.L(86) = a.L(88) = true;
      a.I(runint::kProbabilityCount) = 2;
      a.I(runint::kProbabilityExponents) = 3;
      a.I(runint::kProbabilityExponents + 1) = 4;
      a.I(405) = 1;
      a.I(406) = 1;
      HBCHTC("LTR FIL EXT", "lis");
      const std::string previous = std::filesystem::current_path().string();
      ASSERT_TRUE(platform::ChangeDirectory(folder));
      fn();
      UnitCloseAll();
      platform::ChangeDirectory(previous);
      ResetLongTermPrint();
      ResetFatigueEngineState();
    });
  }
};

TEST_F(LongTermPrintTest, ElementRunFileEqualsTheGoldenFile) {
  const std::string folder = MadeRun();
  WithRun(folder, [&] {
    Dialog("KorvelLtr", "New", {"sp1"}, {"ALL"}, {"max stress", "Stadyn Factor", "Exceedance"});
    int status = -1;
    KVDLTR("Pri+Ltr+Ele+Acc", status);
    EXPECT_EQ(status, 0) << Issued();
    EXPECT_NE(Issued().find("Print of long term response for run R1 completed."), std::string::npos) << Issued();
  });
  const std::string got = Masked(WithoutCr(ReadFile(In(folder, "KorvelLtr.lis"))));
  const std::string golden = std::string(KORVEL_REPORTS_GOLDEN) + "/ltr_element_run.lis";
  korvel::testing::ExpectGolden(got, golden);
}

TEST_F(LongTermPrintTest, OldAppendsAndAMissingFileIsOpenedUnknown) {
  const std::string folder = MadeRun();
  WithRun(folder, [&] {
    int status = -1;
    Dialog("Appended", "Old", {"Sp1"}, {"ALL"}, {"Max Stress"});
    KVDLTR("Pri+Ltr+Ele+Acc", status);
    EXPECT_EQ(status, 0) << Issued();
    Dialog("Appended", "Old", {"Sp1"}, {"ALL"}, {"Max Stress"});
    KVDLTR("Pri+Ltr+Ele+Acc", status);
    EXPECT_EQ(status, 0) << Issued();
  });
  const std::string text = ReadFile(In(folder, "Appended.lis"));
  int headers = 0;
  for (std::size_t at = text.find("# Long Term Responses"); at != std::string::npos;
       at = text.find("# Long Term Responses", at + 1))
    ++headers;
  EXPECT_EQ(headers, 2) << "the second print appends to the first";
}

TEST_F(LongTermPrintTest, RefusesIllegalComponentsParametersAndFilesVerbatim) {
  const std::string folder = MadeRun();
  WithRun(folder, [&] {
    struct Case {
      std::vector<std::string> components, pars;
      std::string message;
    };
    const std::vector<Case> cases{
        {{"Sp4"},
         {"Max Stress"},
         "Print long term response: Stress component Sp4 is illegal. Check input and try again."},
        {{"Sp1"},
         {"Max Amplitude Point"},
         "Print long term response: Parameter 'Max Amplitude Point' is illegal. Check input and try again."},
    };
    for (const Case& c : cases) {
      envfattest::IssuedMessages().clear();
      Dialog("Refused", "New", c.components, {"ALL"}, c.pars);
      int status = 0;
      KVDLTR("Pri+Ltr+Ele+Acc", status);
      EXPECT_EQ(status, 1);
      std::string joined = Issued();
      std::replace(joined.begin(), joined.end(), '\n', ' ');
      joined = std::regex_replace(joined, std::regex(" +"), " ");
      EXPECT_NE(joined.find(c.message), std::string::npos) << joined;
    }
    EXPECT_FALSE(std::filesystem::exists("Refused.lis")) << "a refused print opens no file";
    // The run stored no long-term tables of the equivalent stress.
    envfattest::IssuedMessages().clear();
    Dialog("NotComputed", "New", {"Seq"}, {"ALL"}, {"Max Stress"});
    int notComputed = 0;
    KVDLTR("Pri+Ltr+Ele+Acc", notComputed);
    EXPECT_EQ(notComputed, 1);
    EXPECT_NE(std::regex_replace(Issued(), std::regex("\\s+"), " ")
                  .find("Long term fatigue has not been calculated for stress component Seq in run R1 . Results can "
                        "not be printed."),
              std::string::npos)
        << Issued();
    // A file that can be opened neither new nor as it is refuses the print.
    envfattest::IssuedMessages().clear();
    Dialog("nodir/Ltr", "New", {"Sp1"}, {"ALL"}, {"Max Stress"});
    int status = 0;
    KVDLTR("Pri+Ltr+Ele+Acc", status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(Issued().find("Error return from OPENSQ when opening"), std::string::npos) << Issued();
  });
}

TEST_F(LongTermPrintTest, DirectionEntriesMatchWithinOneHundredthOfADegree) {
  const std::string folder = MadeRun();
  WithRun(folder, [&] {
    struct Case {
      const char* entry;
      int choice;  // 1 all directions, 3 the second direction (90 degrees)
      bool reported;
    };
    for (const Case& c :
         {Case{"90", 3, false}, Case{"90.005", 3, false}, Case{"90.02", 1, true}, Case{"all", 1, false}}) {
      SCOPED_TRACE(c.entry);
      envfattest::IssuedMessages().clear();
      // An earlier print of the second direction must not carry over.
      korvel::LongTermPrint().directionChoice = 3;
      Dialog("Dir", "New", {"Sp1"}, {c.entry}, {"Max Stress"});
      int status = 0;
      KVDLTR("Pri+Ltr+Ele+Acc", status);
      EXPECT_EQ(status, 0) << Issued();
      EXPECT_EQ(korvel::LongTermPrint().directionChoice, c.choice);
      const std::string said = std::regex_replace(Issued(), std::regex("\\s+"), " ");
      EXPECT_EQ(said.find("is not a wave direction of the run. ALL wave directions assumed") != std::string::npos,
                c.reported)
          << said;
    }
  });
}

TEST_F(LongTermPrintTest, HotSpotRunsAreRefusedAndTheCallersDirectoryStaysCurrent) {
  const std::string folder = MadeRun();
  WithRun(folder, [&] {
    // A hot-spot run R2 beside the element run R1.
    const int r1 = FatigueState().areas.I(runint::kRunRecord);
    int tab = 0;
    const int irs = FieldOf("RUN.IRS", tab);
    const std::array<int32_t, 1> lengths{451}, fields{irs};
    int r2 = JNOADR, st = 0;
    QBNEWV(tab, 1, lengths, fields, r2, st);
    ASSERT_EQ(st, 0);
    PutText("RUN.NAM", r2, "      R2", 8);
    PutText("RUN.CHK", r2, "HOTSPOT", 8);
    RSSELD(1, st);
    struct Case {
      bool r1Hot;
      const char* run;
      const char* message;
    };
    for (const Case& c : {Case{false, "R2",
                               "Run R2 is a Hotspot fatigue check run. Print of long term responses of "
                               "hotspots are not yet implemented."},
                          Case{true, "R1", "Run name list is empty. Note! Hotspot runs not yet implemented."}}) {
      SCOPED_TRACE(c.run);
      if (c.r1Hot) {
        RSSELD(2, st);
        PutText("RUN.CHK", r1, "HOTSPOT", 8);
        RSSELD(1, st);
      }
      envfattest::IssuedMessages().clear();
      Dialog("Hot", "New", {"Sp1"}, {"ALL"}, {"Max Stress"});
      PutList("PriLtrRunNam", {c.run}, 8);
      int status = 0;
      KVDLTR("Pri+Ltr+Ele+Acc", status);
      EXPECT_EQ(status, 1);
      const std::string said = std::regex_replace(Issued(), std::regex("\\s+"), " ");
      EXPECT_NE(said.find(c.message), std::string::npos) << said;
      int dir = 0;
      RSCURD(dir);
      EXPECT_EQ(dir, 1) << "the caller's directory is current again";
    }
    int status = 0;
    KVDLTR("Pri+Ltr+Upd", status);
    int dir = 0;
    RSCURD(dir);
    EXPECT_EQ(dir, 1);
    EXPECT_FALSE(std::filesystem::exists("Hot.lis"));
  });
}

TEST_F(LongTermPrintTest, HotSpotRunPrintsThreeBlocksPerActiveHotSpotFromItsOwnPoints) {
  const std::string folder = Folder("ltrhot");
  const std::string longTerm =
      "DEFINE LONG-TERM-PROBABILITY ON WEIBULL-FIT 10 ( ONLY 4 3 )\n"
      "DEFINE LONG-TERM-STRESS ON SCF-NO GLOBAL STATIC-NO ( Sp1 Seq )\n";
  std::string commands = RunCommands();
  commands.insert(commands.find("RUN FATIGUE-CHECK"), longTerm);
  const KorvelResult made = Run(folder, "EXA", "NEW", commands);
  ASSERT_EQ(made.code, 0) << made.out << made.err;
  // HS2 spans two elements (its hot spot and t/2 point in 5041, its 3t/2
  // point in 5042); HSX is inactive.
  AddHotSpots(In(folder, "EXA.MOD"),
              {{"HS1", "ACTIVE", 0.05, 0.12}, {"HSX", "INACTIVE", 0.45, 0.12}, {"HS2", "ACTIVE", 0.185, 0.60}});
  const KorvelResult hot =
      Run(folder, "EXA", "OLD", longTerm + "RUN FATIGUE-CHECK 'H1' 'Hot spots' HOTSPOT-FATIGUE-CHECK YES\nFILE EXIT\n");
  ASSERT_EQ(hot.code, 0) << hot.out << hot.err;

  // The hot-spot printer, as the dialog's hot-spot accept calls it, for the
  // two components the run computed.
  for (const char* comp : {"Sp1", "Seq"}) {
    WithRun(folder, [&] {
      RunAreas& a = FatigueState().areas;
      a.I(405) = 2;
      a.I(406) = 1;
      a.I(407) = 2;
      XSRSET();
      Put("PriLtrFilNam", std::string("Hot") + comp);
      PutAlt("PriLtrFilApp", "New");
      PutList("PriLtrRunNam", {"H1"}, 8);
      PutAlt("PriLtr", "Hotspot");
      PutAlt("PriLtrHotInp", "Probability Levels");
      PutList("PriLtrHotPrbStrCmp", {comp}, 3);
      PutList("PriLtrHotPrbWav", {"ALL"}, 8);
      PutList("PriLtrHotPrbPar", {"Max Stress"}, 20);
      int st = 0;
      RSSELD(1, st);
      int status = -1;
      KVDLTR("Pri+Ltr+Hot+Acc", status);
      EXPECT_EQ(status, 0) << Issued();
      EXPECT_NE(Issued().find("Print of long term response for run H1 completed."), std::string::npos) << Issued();
      int dir = 0;
      RSCURD(dir);
      EXPECT_EQ(dir, 1) << "the caller's directory is current again";
    });
  }
  const std::string ltr = WithoutCr(ReadFile(In(folder, "HotSp1.lis")));
  for (const char* line :
       {"# Fatigue points        : At user specified hotspots\n", "# Results printed for   : Hotspot Results\n",
        "HOTSPOT: HS1 - Position:Hotspot\n"
        "               Location: at element 5001\n"
        "========================================\n",
        "HOTSPOT: HS1 - Position:Interpolation point t/2\n",
        "HOTSPOT: HS2 - Position:Interpolation point 3t/2\n"
        "               Location: at element 5042\n"}) {
    EXPECT_NE(ltr.find(line), std::string::npos) << line << "\n" << ltr;
  }
  EXPECT_EQ(ltr.find("HSX"), std::string::npos) << "an inactive hot spot has no block";

  // Each block reads its own point's records: the two read-out points
  // differ, and the hot spot, extrapolated from them, lies beyond its t/2
  // point, away from the 3t/2 point.
  const auto rows = AllDirectionRows(ltr);
  ASSERT_EQ(rows.size(), 6u) << ltr;
  for (std::size_t k : {0u, 3u}) {
    SCOPED_TRACE(rows[k].first);
    EXPECT_NE(rows[k].first.find("Position:Hotspot"), std::string::npos);
    ASSERT_EQ(rows[k].second.size(), 2u);
    ASSERT_EQ(rows[k + 1].second.size(), 2u);
    ASSERT_EQ(rows[k + 2].second.size(), 2u);
    for (std::size_t m = 0; m < 2; ++m) {
      const float h = rows[k].second[m], t2 = rows[k + 1].second[m], t32 = rows[k + 2].second[m];
      EXPECT_GT(t2, 0.0f);
      EXPECT_NE(t2, t32);
      EXPECT_GE((h - t2) * (t2 - t32), 0.0f) << h << " " << t2 << " " << t32;
      EXPECT_NE(h, t2);
    }
  }
  // The equivalent stress is printed from the tables the run stored for
  // it, with the same blocks.
  const std::string seq = WithoutCr(ReadFile(In(folder, "HotSeq.lis")));
  EXPECT_NE(seq.find("# Stress component      : Seq - Equivalent stress\n"), std::string::npos) << seq;
  EXPECT_EQ(AllDirectionRows(seq).size(), 6u) << seq;
}

#endif

}  // namespace
}  // namespace korvel::sessiontest
