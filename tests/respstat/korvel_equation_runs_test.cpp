// RUN EQUATION keeps the body matrices and excitation forces it reads from
// run to run, and the settings it reads within a run: a matrix changed
// between two runs is read again, and the access counts the model file
// keeps are those of reading everything anew every time.
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "respstat/accessors.h"
#include "respstat/dirs.h"
#include "tests/respstat/access_counts.h"
#include "tests/support/barge_changes.h"
#include "tests/session/opened_model.h"
#include "tests/support/korvel_run.h"
#include "tools/wamitgen/wamit_generator.h"

namespace korvel {
namespace {

using sessiontest::KorvelResult;

class KorvelEquationRuns : public sessiontest::KorvelRun {
 protected:
  // A folder with the barge's WAMIT files and the module's menu.
  std::string Prepared(const std::string& name) {
    const std::filesystem::path menu = std::filesystem::path(KORVEL_PROGRAM).parent_path() / "respstat.mnu";
    const std::string folder = Folder(name);
    std::filesystem::copy_file(menu, In(folder, "respstat.mnu"));
    EXPECT_TRUE(wamitgen::WriteBargeSet(set_, In(folder, "barge")));
    return folder;
  }
  // The barge read and its mass and restoring entered, then COMMANDS.
  KorvelResult Run(const std::string& folder, const std::string& commands) {
    return KorvelRun::Run(folder, "M", "NEW",
                          "FILE READ ' ' 'barge' WAMIT-OUTPUT\n" +
                              sessiontest::BargeMatrixChanges(wamitgen::MakeBarge(set_)) + commands + "FILE EXIT\n",
                          "/FORCED-EXIT=ON /MENUFILE=respstat.mnu");
  }
  // The heave and pitch motions of wave direction 0 stored in the model.
  std::vector<float> Motions(const std::string& folder) {
    sessiontest::OpenedModel m(In(folder, "M.MOD"));
    EXPECT_EQ(m.status(), 0);
    RsReopenDataSets(sessiontest::OpenedModel::Unit());
    int st = 0;
    GETBDS("BODY1", st);
    EXPECT_EQ(st, 0);
    std::vector<float> out;
    for (const char* dof : {"HEAVE", "PITCH"}) {
      std::array<float, 201> frq{}, re{}, im{};
      int n = 0;
      GETTRD(dof, 0.0f, 0.0f, n, frq, re, im, st);
      EXPECT_EQ(st, 0) << dof;
      EXPECT_GT(n, 0) << dof;
      out.insert(out.end(), re.begin(), re.begin() + n);
      out.insert(out.end(), im.begin(), im.begin() + n);
    }
    return out;
  }
  wamitgen::BargeSet set_;
};

TEST_F(KorvelEquationRuns, AMatrixChangedBetweenRunsIsReadAgain) {
  const wamitgen::Barge b = wamitgen::MakeBarge(set_);
  const std::string changed = sessiontest::MatrixChange("BODY-MATRIX", 2, 2, 1.5 * b.mass[2 + 6 * 2]) +
                              sessiontest::MatrixChange("RESTORING", 4, 4, 0.8 * b.restoring[4 + 6 * 4]);
  const std::string twice = Prepared("twice"), once = Prepared("once"), before = Prepared("before");
  const KorvelResult r1 = Run(twice, "RUN EQUATION 0 ALL-FREQUENCIES\nRUN EQUATION 90 ALL-FREQUENCIES\n" + changed +
                                         "RUN EQUATION 0 ALL-FREQUENCIES\n");
  const KorvelResult r2 = Run(once, changed + "RUN EQUATION 0 ALL-FREQUENCIES\n");
  const KorvelResult r3 = Run(before, "RUN EQUATION 0 ALL-FREQUENCIES\n");
  for (const KorvelResult* r : {&r1, &r2, &r3}) ASSERT_EQ(r->code, 0) << r->out << r->err;
  // The run after the change solved with the changed mass and restoring, as
  // a session that made the change before its only run.
  const std::vector<float> afterChange = Motions(twice);
  EXPECT_EQ(afterChange, Motions(once));
  EXPECT_NE(afterChange, Motions(before));
}

// The tables of the current directory that were accessed, with their
// access counts.
std::map<std::string, long> Accessed() {
  std::map<std::string, long> counts = respstat::AccessCounts();
  std::erase_if(counts, [](const auto& c) { return c.second == 0; });
  return counts;
}

TEST_F(KorvelEquationRuns, RunsCountTheAccessesOfReadingEverythingAnew) {
  set_.periods = {20.0, 15.0, 12.0, 10.0, 8.0, 6.0, 5.0, 4.0};
  set_.headings = {0.0, 45.0, 90.0};
  const std::string folder = Prepared("counts");
  const wamitgen::Barge b = wamitgen::MakeBarge(set_);
  const KorvelResult r = Run(folder, "RUN EQUATION 0 ALL-FREQUENCIES\nRUN EQUATION 45 ALL-FREQUENCIES\n" +
                                         sessiontest::MatrixChange("BODY-MATRIX", 2, 2, 1.5 * b.mass[2 + 6 * 2]) +
                                         "RUN EQUATION 0 ALL-FREQUENCIES\nRUN EQUATION 90 ALL-FREQUENCIES\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  sessiontest::OpenedModel m(In(folder, "M.MOD"));
  ASSERT_EQ(m.status(), 0);
  const std::map<std::string, long> common = Accessed();
  RsReopenDataSets(sessiontest::OpenedModel::Unit());
  int st = 0;
  GETBDS("BODY1", st);
  ASSERT_EQ(st, 0);
  const std::map<std::string, long> body = Accessed();
  // The counts of a build that read every matrix, force, motion and setting
  // anew at every look-up (its model file the same as this one's, byte for
  // byte apart from the dates): the settings (DRC), the body matrices (MAC,
  // MAD), the transfer functions (TRC, TRD) and the arrays' chunks (VAR).
  // (The body's data set lies above the directories a superelement and its
  // fatigue results would take, so the per-data-set settings hold entries
  // up to it.)
  const std::map<std::string, long> commonWas{{"ADM", 10},   {"DCC", 260}, {"DDC", 24},   {"DIA", 68}, {"DIC", 284},
                                              {"DRA", 83},   {"DRC", 612}, {"FUN", 4},    {"FWD", 27}, {"ID", 831},
                                              {"SNC", 1008}, {"SUP", 50},  {"VAR", 1236}, {"WST", 630}};
  const std::map<std::string, long> bodyWas{{"2TC", 216}, {"BOD", 4},   {"ID", 345},  {"MAC", 232},
                                            {"MAD", 312}, {"TRC", 708}, {"TRD", 780}, {"VAR", 454}};
  EXPECT_EQ(common, commonWas);
  EXPECT_EQ(body, bodyWas);
}

}  // namespace
}  // namespace korvel
