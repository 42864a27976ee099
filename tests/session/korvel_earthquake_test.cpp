// DELETE EARTHQUAKE-DAMPING-FUNCTION through the real program: a command
// file creates, assigns and deletes damping functions, the functions and the
// direction rows are read back from the model file, and the journal replays
// to the same tables in another folder.
//
// The earthquake dialogs are hidden by the built-in menu text and the Assign
// pull-down waits for a transferred model, so the runs give the program the
// built-in text with both offered, as a menu file of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "envfat/funtab.h"
#include "foundation/text/chars.h"
#include "qb/src/accessors.h"
#include "qb/src/fieldname.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "session/program.h"
#include "tests/support/korvel_run.h"
#include "tests/session/opened_model.h"

namespace korvel::sessiontest {
namespace {

// The names of the earthquake functions of the open model, spectra first.
std::vector<std::string> EarthquakeNames() {
  std::vector<std::string> names;
  for (const char* family : {"EQU-SPC", "EQU-DMP"}) {
    std::string all(1000 * 8, ' ');
    int n = 0;
    ZUFLNA("FUN.NAM", family, 1000, n, all, 8);
    for (int i = 0; i < n; ++i) names.push_back(Chars<8>(std::string_view(all).substr(8 * i, 8)).str());
  }
  return names;
}

// The damping function named by each direction row of the open model.
std::vector<std::string> DirectionDamping() {
  int idtab = 0, nam = 0, dmp = 0, kind = 0, ierr = 0;
  QBGTID("EQD.NAM", idtab, nam, kind, ierr);
  QBGTID("EQD.DMP", idtab, dmp, kind, ierr);
  std::vector<std::string> rows;
  for (const char* dir : {"X", "Y", "Z"}) {
    int pos = 0, iarec = JNOADR;
    QBKCH1(idtab, nam, Chars<JMXCKY>(dir).view(), pos, iarec);
    if (iarec == JNOADR) continue;
    Chars<8> d;
    int nch = 8;
    QBFC1(JGET, idtab, iarec, dmp, d.span(), nch);
    rows.push_back(std::string(dir) + " " + d.str());
  }
  return rows;
}

class KorvelEarthquake : public KorvelRun {
 protected:
  // Runs a NEW model NAME in FOLDER from COMMANDS with the earthquake dialogs
  // and the Assign pull-down offered.
  KorvelResult RunOffered(const std::string& folder, const std::string& name, const std::string& commands) {
    OfferedMenu(folder);
    return Run(folder, name, "NEW", commands, "/FORCED-EXIT=ON /MENUFILE=korvel.mnu");
  }
};

// The deleted function goes; the direction that names it keeps the name.
// A spectrum is not offered for deletion as a damping function: that
// refusal ends the command file and deletes nothing.
TEST_F(KorvelEarthquake, DampingFunctionsAreDeletedByNameAndTheirJournalReplays) {
  const std::string first = Folder("first");
  const KorvelResult a =
      RunOffered(first, "T1",
                 "CREATE EARTHQUAKE-SPECTRUM 'ES1' 'Quake' ACCELERATION ( 1 10 2 20 )\n"
                 "CREATE EARTHQUAKE-DAMPING-FUNCTION 'DMP1' 'Const' CONSTANT 0.05\n"
                 "CREATE EARTHQUAKE-DAMPING-FUNCTION 'DMP2' 'Freq' FREQUENCY-DEPENDENT ( 2 0.2 1 0.1 )\n"
                 "ASSIGN EARTHQUAKE-DAMPING-FUNCTION Z DMP2\n"
                 "DELETE EARTHQUAKE-DAMPING-FUNCTION DMP2\n"
                 "DELETE EARTHQUAKE-DAMPING-FUNCTION ES1\n");
  EXPECT_NE(a.code, 0) << a.out;
  EXPECT_NE((a.out + a.err).find("Earthquake Damping Function: Cannot match: ES1"), std::string::npos)
      << a.out << a.err;
  const std::string journal = ReadFile(In(first, "T1.JNL"));
  EXPECT_NE(JournalBody(journal).find("DELETE EARTHQUAKE-DAMPING-FUNCTION INCLUDE DMP2\n"), std::string::npos)
      << journal;
  EXPECT_EQ(JournalBody(journal).find("INCLUDE ES1"), std::string::npos) << journal;
  const std::string second = Folder("second");
  const KorvelResult b = RunOffered(second, "T2", journal + "FILE EXIT\n");
  EXPECT_EQ(b.code, 0) << b.out << b.err;

  std::vector<std::string> names[2], damping[2];
  const std::string files[2] = {In(first, "T1.MOD"), In(second, "T2.MOD")};
  for (int i = 0; i < 2; ++i) {
    OpenedModel model(files[i]);
    ASSERT_EQ(model.status(), 0);
    names[i] = EarthquakeNames();
    damping[i] = DirectionDamping();
  }
  EXPECT_EQ(names[0], (std::vector<std::string>{"ES1", "DMP1"})) << a.out;
  EXPECT_EQ(damping[0], (std::vector<std::string>{"Z DMP2"})) << a.out;
  EXPECT_EQ(names[1], names[0]);
  EXPECT_EQ(damping[1], damping[0]);
}

}  // namespace
}  // namespace korvel::sessiontest
