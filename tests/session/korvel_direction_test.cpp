// ASSIGN WAVE-DIRECTION-PROBABILITY and ASSIGN WAVE-STATISTICS through the
// real program on a transferred model: a command file opens the nine-node
// fixture, transfers it and assigns probabilities and wave statistics to
// its wave directions; the FWD rows are read back from the model file, and
// the journal replays to the same rows in another folder. The dialogs take
// only the angles their list shows (rounded to a hundredth of a degree); a
// chosen angle finds its direction by the key round((360 + degrees) * 100),
// or, for a direction at a half hundredth, by the angle the list shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "qb/src/accessors.h"
#include "qb/src/fieldname.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/records.h"
#include "tests/support/korvel_run.h"
#include "tests/session/opened_model.h"
#include "tests/session/transfer_fixture.h"

namespace korvel::sessiontest {
namespace {

using transfertest::kAngle45;
using transfertest::NineNodeFixture;

constexpr const char* kOpen = "FILE OPEN ' ' 'PLATE' VKB\n";
constexpr const char* kTransfer = "FILE TRANSFER 1 'PANEL' 'LOADS' 'Fixture loads'\n";

// Radians of 90 degrees in single precision.
constexpr float kAngle90 = 1.57079637f;

// The fixture with its 45-degree wave cases moved to ANGLE (radians), or
// with its static case alone when ANGLE is negative.
ResultsFileSpec FixtureWithSecondDirection(float angle) {
  ResultsFileSpec spec = NineNodeFixture();
  for (ResultsDataGroup& g : spec.groups) {
    if (g.name != "RDRESREF") continue;
    std::vector<std::vector<float>> kept;
    for (std::vector<float>& r : g.records) {
      // Words 4 and 9: the load-case type (0 static, 2 wave) and the angle.
      if (angle < 0.0f && r[3] != 0.0f) continue;
      if (r.size() > 8 && r[3] == 2.0f && r[8] == kAngle45) r[8] = angle;
      kept.push_back(r);
    }
    g.records = kept;
  }
  if (angle < 0.0f) std::erase_if(spec.groups, [](const ResultsDataGroup& g) { return g.name == "RDRESCMB"; });
  return spec;
}

// The FWD rows of the open model in key order: key, angle in hundredths of
// a degree (rounded), probability and wave statistics.
std::vector<std::string> Directions() {
  int idtab = 0, dir = 0, ang = 0, prb = 0, sta = 0, kind = 0, ierr = 0;
  QBGTID("FWD.DIR", idtab, dir, kind, ierr);
  QBGTID("FWD.ANG", idtab, ang, kind, ierr);
  QBGTID("FWD.PRB", idtab, prb, kind, ierr);
  QBGTID("FWD.STA", idtab, sta, kind, ierr);
  std::vector<std::string> rows;
  if (ierr != 0) return {"<no FWD>"};
  int n = 0;
  QBNREC(idtab, n);
  for (int k = 1; k <= n; ++k) {
    int iarec = JNOADR;
    QBADIX(idtab, dir, JNONE, k, iarec);
    int32_t key = 0;
    QBFI1(JGET, idtab, iarec, dir, key);
    float radians = 0.0f, p = 0.0f;
    QBFR1(JGET, idtab, iarec, ang, radians);
    QBFR1(JGET, idtab, iarec, prb, p);
    Chars<8> name;
    int nch = 8;
    QBFC1(JGET, idtab, iarec, sta, name.span(), nch);
    rows.push_back(std::to_string(key) + " " + std::to_string(std::lround(radians * 5729.5776f)) + " " +
                   std::to_string(p) + " " + name.str());
  }
  return rows;
}

// True when the run told its user TEXT (on the output or the error stream).
bool Says(const KorvelResult& r, const std::string& text) {
  return r.out.find(text) != std::string::npos || r.err.find(text) != std::string::npos;
}

class KorvelDirection : public KorvelRun {
 protected:
  // A folder holding SPEC as PLATE.VKB.
  std::string FixtureFolder(const std::string& name, const ResultsFileSpec& spec) {
    const std::string folder = Folder(name);
    EXPECT_TRUE(BuildResultsFile(spec, In(folder, "PLATE.VKB")));
    return folder;
  }
  // The FWD rows of the model file NAME.MOD in FOLDER.
  static std::vector<std::string> StoredDirections(const std::string& folder, const std::string& name) {
    OpenedModel model(In(folder, name + ".MOD"));
    if (model.status() != 0) return {"<model not opened>"};
    return Directions();
  }
};

// Probabilities and wave statistics per direction; ";" takes what the
// dialog shows for the chosen direction, which is what it holds. The
// probabilities are stored as given, not made to sum to one.
TEST_F(KorvelDirection, ProbabilityAndStatisticsPerDirectionByCommandFileAndTheirJournalReplay) {
  const ResultsFileSpec spec = FixtureWithSecondDirection(kAngle90);
  const std::string first = FixtureFolder("first", spec);
  const KorvelResult a = Run(first, "T1", "NEW",
                             std::string(kOpen) + kTransfer +
                                 "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.3\n"
                                 "ASSIGN WAVE-DIRECTION-PROBABILITY 90 0.5\n"
                                 "ASSIGN WAVE-STATISTICS 90 YTX-WW\n"
                                 "ASSIGN WAVE-STATISTICS 0 YTX-NA\n"
                                 "ASSIGN WAVE-STATISTICS 0 YTX-WW\n"
                                 "ASSIGN WAVE-DIRECTION-PROBABILITY 90 ;\n"
                                 "ASSIGN WAVE-STATISTICS 90 ;\n"
                                 "FILE EXIT\n");
  ASSERT_EQ(a.code, 0) << a.out << a.err;
  const std::string journal = ReadFile(In(first, "T1.JNL"));
  // The journal holds the values the dialog supplied for ";".
  EXPECT_TRUE(InOrder(JournalBody(journal),
                      {"ASSIGN WAVE-DIRECTION-PROBABILITY 90.0 0.5\n", "ASSIGN WAVE-STATISTICS 90.0 YTX-WW\n"}))
      << journal;
  const std::vector<std::string> stored = StoredDirections(first, "T1");
  EXPECT_EQ(stored, (std::vector<std::string>{"36000 0 0.300000 YTX-WW", "45000 9000 0.500000 YTX-WW"})) << a.out;

  const std::string second = FixtureFolder("second", spec);
  const KorvelResult b = Run(second, "T2", "NEW", journal);
  ASSERT_EQ(b.code, 0) << b.out << b.err;
  EXPECT_EQ(StoredDirections(second, "T2"), stored);
}

// A direction at 16.875 degrees is keyed 37688 by the transfer, but listed
// as 16.87, whose key is 37687: the listed value still reaches it, for the
// assignments and for what the dialog shows.
TEST_F(KorvelDirection, DirectionAtAHalfHundredthIsFoundByItsListedAngle) {
  const std::string folder = FixtureFolder("half", FixtureWithSecondDirection(0.294524312f));
  const KorvelResult a = Run(folder, "T1", "NEW",
                             std::string(kOpen) + kTransfer +
                                 "ASSIGN WAVE-DIRECTION-PROBABILITY 16.87 0.75\n"
                                 "ASSIGN WAVE-STATISTICS 16.87 YTX-WW\n"
                                 "ASSIGN WAVE-DIRECTION-PROBABILITY 16.87 ;\n"
                                 "ASSIGN WAVE-STATISTICS 16.87 ;\n"
                                 "FILE EXIT\n");
  ASSERT_EQ(a.code, 0) << a.out << a.err;
  EXPECT_EQ(StoredDirections(folder, "T1"),
            (std::vector<std::string>{"36000 0 0.000000 $NONE", "37688 1687 0.750000 YTX-WW"}))
      << a.out;
}

// What the interface refuses before the module is called: a name that is
// no wave statistics, an angle that is not listed (90.006 is not 90), a
// probability outside [0, 1], and any direction of a model whose results
// file holds no wave cases or of a model not yet transferred. Each run ends
// in error with its reason and leaves the directions as they were.
TEST_F(KorvelDirection, RefusedAssignmentsSayWhyAndStoreNothing) {
  const std::string folder = FixtureFolder("model", FixtureWithSecondDirection(kAngle90));
  ASSERT_EQ(Run(folder, "T1", "NEW", std::string(kOpen) + kTransfer + "FILE EXIT\n").code, 0);
  const std::vector<std::string> before = StoredDirections(folder, "T1");
  ASSERT_EQ(before, (std::vector<std::string>{"36000 0 0.000000 $NONE", "45000 9000 0.000000 $NONE"}));
  struct Case {
    const char* command;
    const char* says;
  };
  const Case cases[] = {
      {"ASSIGN WAVE-STATISTICS 0 NOSUCH\n", "Input: NOSUCH does not match alternative list"},
      {"ASSIGN WAVE-DIRECTION-PROBABILITY 90.006 0.5\n", "Input: 90.006 does not match alternative list"},
      {"ASSIGN WAVE-STATISTICS 90.006 YTX-NA\n", "Input: 90.006 does not match alternative list"},
      {"ASSIGN WAVE-DIRECTION-PROBABILITY 0 1.5\n", "Probability: 1.5 is too large. It must be >= 0.0 and <= 1.0."},
  };
  for (const Case& c : cases) {
    const KorvelResult r = Run(folder, "T1", "OLD", c.command);
    EXPECT_NE(r.code, 0) << c.command << r.out;
    EXPECT_TRUE(Says(r, c.says)) << c.command << r.out << r.err;
  }
  EXPECT_EQ(StoredDirections(folder, "T1"), before);

  const std::string none = FixtureFolder("none", FixtureWithSecondDirection(-1.0f));
  const KorvelResult t = Run(none, "T1", "NEW", std::string(kOpen) + kTransfer + "FILE EXIT\n");
  ASSERT_EQ(t.code, 0) << t.out << t.err;
  EXPECT_NE(t.out.find("Number of Loadcases Transferred...... : 1"), std::string::npos) << t.out;
  for (const char* command : {"ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5\n", "ASSIGN WAVE-STATISTICS 0 YTX-NA\n"}) {
    const KorvelResult r = Run(none, "T1", "OLD", command);
    EXPECT_NE(r.code, 0) << command << r.out;
    EXPECT_TRUE(Says(r, "There is nothing to select.")) << command << r.out << r.err;
  }
  EXPECT_EQ(StoredDirections(none, "T1"), std::vector<std::string>{});

  // Before a transfer the Assign menu is not offered at all.
  const std::string fresh = Folder("fresh");
  const KorvelResult f = Run(fresh, "T1", "NEW", "ASSIGN WAVE-STATISTICS 0 YTX-NA\n");
  EXPECT_NE(f.code, 0) << f.out;
  EXPECT_TRUE(Says(f, "Input: ASSIGN does not match alternative list")) << f.out << f.err;
}

}  // namespace
}  // namespace korvel::sessiontest
