// Speed reduction from the module's commands in the shipped program: a
// curve, the wave direction it applies to and DEFINE SPEED-REDUCTION ON
// make the long-term response and fatigue evaluate each sea state at the
// attainable speed, interpolated between the transfer functions' forward
// speeds.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "envfat/snlib.h"
#include "respstat/accessors.h"
#include "respstat/fields.h"
#include "respstat/rows.h"
#include "tests/respstat/longterm_env_fixture.h"
#include "tests/session/opened_model.h"
#include "tests/support/korvel_run.h"

namespace korvel {
namespace {

using sessiontest::KorvelResult;

class KorvelSpeedReduction : public sessiontest::KorvelRun {
 protected:
  std::string folder_;
  void Start() {
    const std::filesystem::path menu = std::filesystem::path(KORVEL_PROGRAM).parent_path() / "respstat.mnu";
    folder_ = Folder("sr");
    std::filesystem::copy_file(menu, In(folder_, "respstat.mnu"));
  }
  KorvelResult RunRs(const std::string& status, const std::string& commands) {
    return Run(folder_, "M", status, commands + "FILE EXIT\n", "/FORCED-EXIT=ON /MENUFILE=respstat.mnu");
  }
};

struct Results {
  int status = -1;
  std::vector<float> xdm;  // the long-term responses at the probability levels
  std::vector<float> tdm;  // the fatigue damages, one per pass over forward speed
};

Results Read(const std::string& model, float froude) {
  Results r;
  sessiontest::OpenedModel m(model);
  if (m.status() != 0) return r;
  std::array<float, 10> q{}, x{}, p{};
  int nq = 0, np = 10;
  GETLTD("HEAVE", 90.0f, froude, nq, q, x, np, p, r.status);
  r.xdm.assign(x.begin(), x.begin() + nq);
  const auto f = respstat::Fields("test", {"FAC.NAM", "FAC.TDM"});
  if (f.size() == 2) {
    const int rec = respstat::FindKey(f[0], "HEAVE", 8);
    if (rec != JNOADR) r.tdm = respstat::Reals(f[1], rec, 10);
  }
  return r;
}

TEST_F(KorvelSpeedReduction, TheAttainableSpeedIsInterpolatedBetweenTheForwardSpeeds) {
  Start();
  // Heave of unit amplitude at rest and of amplitude 2 at Froude number
  // 0.2, in beam seas (no shift of the encounter frequency). The curve
  // lets the vessel make Froude number 0.1 in the sea state of Hs 3:
  // halfway, so the significant response is 1.5 times the one at rest.
  KorvelResult r = RunRs("NEW",
                         "CREATE RESPONSE-VARIABLE HEAVE 'Heave' USER-SPECIFIED SPEED-INCLUDED 0"
                         " ( 0 90 0.01 1 0  0 90 10 1 0  0.2 90 0.01 2 0  0.2 90 10 2 0 )\n"
                         "CREATE SPEED-REDUCTION-CURVE SPD 'Curve' ( 2 0.1  4 0.1 )\n"
                         "CREATE SPEED-REDUCTION-DIRECTIONS SPD ( 90 )\n");
  std::string out = r.out + r.err;
  ASSERT_EQ(r.code, 0) << out;
  EXPECT_NE(out.find("Speed-reduction curve SPD applies to 1 wave direction"), std::string::npos) << out;
  const std::string model = In(folder_, "M.MOD");
  Environment(model, 1.0f, true, 90.0f);
  const std::string sn = std::string(ZuLibraryRowC(0).name.trimmed());
  r = RunRs("OLD",
            "CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE HEAVE 90\nCREATE LONG-TERM-FATIGUE HEAVE 90 '" + sn + "'\n");
  out = r.out + r.err;
  ASSERT_EQ(r.code, 0) << out;
  EXPECT_EQ(out.find("Speed Reduction is inferred"), std::string::npos) << out;
  const Results rest = Read(model, 0.0f), fast = Read(model, 0.2f);
  ASSERT_EQ(rest.status, 0);
  ASSERT_EQ(fast.status, 0);
  ASSERT_EQ(rest.xdm.size(), 4u);
  ASSERT_EQ(rest.tdm.size(), 2u);  // one damage per forward speed
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(fast.xdm[i], 2 * rest.xdm[i], 1e-4 * fast.xdm[i]);

  r = RunRs("OLD",
            "DEFINE SPEED-REDUCTION ON\nCHANGE LONG-TERM-RESPONSE RESPONSE-VARIABLE HEAVE 90\n"
            "CHANGE LONG-TERM-FATIGUE HEAVE 90 '" +
                sn + "'\n");
  out = r.out + r.err;
  ASSERT_EQ(r.code, 0) << out;
  EXPECT_NE(out.find("Speed Reduction is inferred. Wave direction:"), std::string::npos) << out;
  const Results reduced = Read(model, 0.0f);
  ASSERT_EQ(reduced.status, 0);
  ASSERT_EQ(reduced.xdm.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(reduced.xdm[i], 1.5 * rest.xdm[i], 1e-4 * reduced.xdm[i]) << i;
  // One pass at the reduced speed: its damage lies between those at rest
  // and at full speed.
  ASSERT_EQ(reduced.tdm.size(), 1u);
  EXPECT_GT(reduced.tdm[0], rest.tdm[0]);
  EXPECT_LT(reduced.tdm[0], rest.tdm[1]);
}

}  // namespace
}  // namespace korvel
