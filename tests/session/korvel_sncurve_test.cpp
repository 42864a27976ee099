// S-N curves given by log(A0) and stochastic S-N curves through the real
// program: a command file creates and changes them, the curves are read back
// from the model file, and the journal replays to the same curves in
// another folder.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <string_view>

#include "foundation/text/chars.h"
#include "qb/src/accessors.h"
#include "qb/src/fieldname.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "tests/support/korvel_run.h"
#include "tests/session/opened_model.h"

namespace korvel::sessiontest {
namespace {

// The curve NAME of the open model: type, description and its ten
// parameters (M0, S0, logN0, logA0, M1, S1, logN1, logA1, M2, logA2).
struct Curve {
  std::string type, text;
  std::array<float, 10> par{};
  bool operator==(const Curve&) const = default;
};
void PrintTo(const Curve& c, std::ostream* os) {
  *os << c.type << " '" << c.text << "'";
  for (float v : c.par) *os << " " << v;
}

Curve StoredCurve(std::string_view name) {
  int idtab = 0, nam = 0, typ = 0, txt = 0, par = 0, kind = 0, ierr = 0;
  QBGTID("SNC.NAM", idtab, nam, kind, ierr);
  QBGTID("SNC.TYP", idtab, typ, kind, ierr);
  QBGTID("SNC.TXT", idtab, txt, kind, ierr);
  QBGTID("SNC.PAR", idtab, par, kind, ierr);
  Curve c;
  int pos = 0, iarec = JNOADR;
  QBKCH1(idtab, nam, Chars<16>(name).view(), pos, iarec);
  if (iarec == JNOADR) return {"<none>", "", {}};
  Chars<72> type, text;
  int nch = 72;
  QBFC1(JGET, idtab, iarec, typ, type.span(), nch);
  nch = 72;
  QBFC1(JGET, idtab, iarec, txt, text.span(), nch);
  c.type = type.str();
  c.text = text.str();
  int nval = 10;
  QBFRA1(JGET, idtab, iarec, par, c.par, 10, nval);
  return c;
}

// A stochastic curve keeps log(K0) as its mean, logA0 two standard
// deviations below; the change dialog shows log(K0) again, so a change that
// keeps the shown values ("; ") stores the same logA0 and not one lowered
// twice. A LOGA curve entered with that logA0 gets the same derived
// parameters.
TEST_F(KorvelRun, LogAAndStochasticCurvesByCommandFileAndTheirJournalReplay) {
  const std::string first = Folder("first");
  const KorvelResult a = Run(first, "T1", "NEW",
                             "CREATE SN-CURVE 'LA1' LOGA 'By logA' 3 12.5 7 DEFAULT-TAIL\n"
                             "CREATE SN-CURVE 'ST1' STOCHASTIC 'Mean' 3 12.9 0.2 7 DEFAULT-TAIL\n"
                             "CHANGE SN-CURVE ST1 STOCHASTIC 'Kept' ;\n"
                             "FILE EXIT\n");
  ASSERT_EQ(a.code, 0) << a.out << a.err;
  EXPECT_TRUE(InOrder(a.out, {"SN-curve LA1 created", "SN-curve ST1 created", "SN-curve ST1 modified"})) << a.out;
  const std::string journal = ReadFile(In(first, "T1.JNL"));
  EXPECT_NE(JournalBody(journal).find("CHANGE SN-CURVE ST1 STOCHASTIC Kept 3.0 12.9 0.2 7.0 DEFAULT-TAIL"),
            std::string::npos)
      << journal;
  const std::string second = Folder("second");
  const KorvelResult b = Run(second, "T2", "NEW", journal);
  ASSERT_EQ(b.code, 0) << b.out << b.err;

  Curve loga[2], stochastic[2];
  const std::string files[2] = {In(first, "T1.MOD"), In(second, "T2.MOD")};
  for (int i = 0; i < 2; ++i) {
    OpenedModel model(files[i]);
    ASSERT_EQ(model.status(), 0);
    loga[i] = StoredCurve("LA1");
    stochastic[i] = StoredCurve("ST1");
  }
  EXPECT_EQ(loga[0].type, "LOGA");
  EXPECT_EQ(stochastic[0].type, "STOCHASTIC");
  EXPECT_EQ(stochastic[0].text, "Kept");
  EXPECT_NEAR(stochastic[0].par[3], 12.5f, 1e-5f);
  EXPECT_NEAR(loga[0].par[3], 12.5f, 1e-5f);
  // S0 = 10^(5.5/3), the default tail M1 = 5 and logA1 = logA0 + 2 log S0.
  EXPECT_NEAR(loga[0].par[1], 68.1292f, 1e-3f);
  EXPECT_EQ(loga[0].par[4], 5.0f);
  EXPECT_NEAR(loga[0].par[7], 12.5f + 2.0f * 5.5f / 3.0f, 1e-4f);
  for (int k = 0; k < 10; ++k) EXPECT_NEAR(stochastic[0].par[k], loga[0].par[k], 1e-4f) << k;
  EXPECT_EQ(loga[1], loga[0]);
  EXPECT_EQ(stochastic[1], stochastic[0]);
}

}  // namespace
}  // namespace korvel::sessiontest
