// The access counts the model file keeps per table (the database's record
// access table) after a command file of wave spectra and response spectra
// whose dialogs fill their lists of the function table many times, some
// fills after no write, some after a few: the counts are those every list
// reading every row of its table gives, whichever rows the program kept.
#include <filesystem>
#include <map>
#include <string>

#include "tests/respstat/access_counts.h"
#include "tests/session/opened_model.h"
#include "tests/support/korvel_run.h"

namespace korvel {
namespace {

using sessiontest::KorvelResult;

class KorvelAccessCounts : public sessiontest::KorvelRun {};

// The access count (NAREC) of table NAME of the common directory; -1 when
// the table is not listed.
long AccessCount(const std::string& name) {
  const std::map<std::string, long> counts = respstat::AccessCounts();
  const auto it = counts.find(name);
  return it == counts.end() ? -1 : it->second;
}

TEST_F(KorvelAccessCounts, ListFillsCountAsIfEveryRowWereReadEachTime) {
  const std::filesystem::path menu = std::filesystem::path(KORVEL_PROGRAM).parent_path() / "respstat.mnu";
  const std::string folder = Folder("counts");
  std::filesystem::copy_file(menu, In(folder, "respstat.mnu"));
  const KorvelResult r = Run(folder, "M", "NEW",
                             "CREATE RESPONSE-VARIABLE HEAVE 'User heave' USER-SPECIFIED SPEED-INCLUDED 0 ( "
                             "0.1 0 2.0 0.1 0.05  0 0 0.1 1 0  0 0 0.7 0.8 -0.3  0.1 0 0.1 1.1 0  0 0 2.0 0.1 0.02  "
                             "0.1 0 0.7 0.9 -0.2  0 0 1.2 0.4 -0.4  0.1 0 1.2 0.5 -0.3 )\n"
                             "CREATE WAVE-SPECTRUM JON 'North Sea' JONSWAP SINGLE HS-TZ 2 8 3.3 0.07 0.09\n"
                             "CREATE WAVE-SPECTRUM PM4 'Hs 4 m' PIERSON-MOSKOWITZ SINGLE 4 8\n"
                             "CREATE RESPONSE-SPECTRUM HEAVE 0 JON NONE\n"
                             "CREATE WAVE-SPECTRUM PM6 'Hs 6 m' PIERSON-MOSKOWITZ SINGLE 6 10\n"
                             "CREATE RESPONSE-SPECTRUM HEAVE 0 PM4 NONE\n"
                             "CREATE RESPONSE-SPECTRUM HEAVE 0 PM6 NONE\n"
                             "CREATE RESPONSE-SPECTRUM HEAVE 0 JON NONE\n"
                             "CREATE WAVE-SPECTRUM JON2 'North Sea 2' JONSWAP SINGLE HS-TZ 3 9 3.3 0.07 0.09\n"
                             "CREATE RESPONSE-SPECTRUM HEAVE 0 JON2 NONE\n"
                             "CREATE RESPONSE-SPECTRUM HEAVE 0 PM4 NONE\n"
                             "FILE EXIT\n",
                             "/FORCED-EXIT=ON /MENUFILE=respstat.mnu");
  const std::string all = r.out + r.err;
  ASSERT_EQ(r.code, 0) << all;
  EXPECT_NE(all.find("Number:    6  using: HEAVE"), std::string::npos) << all;
  sessiontest::OpenedModel m(In(folder, "M.MOD"));
  ASSERT_EQ(m.status(), 0);
  // The counts of a build whose every list read every row of its table
  // (its model file the same as this one's, byte for byte apart from the
  // dates): the function table (its wave spectra and spreading functions
  // listed by type) and the wave statistics (listed by type SCATTER in the
  // wave spectrum's dialog).
  EXPECT_EQ(AccessCount("FUN"), 437);
  EXPECT_EQ(AccessCount("WST"), 698);
}

}  // namespace
}  // namespace korvel
