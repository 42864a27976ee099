// S-N curves given by log(A0) and stochastic S-N curves through the real
// program: a command file creates and changes them, the curves are read back
// from the model file, and the journal replays to the same curves in
// another folder.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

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

// The segment choices of the dialog give curves whose segments meet. A third
// segment "aligned with the second" continues it: the curve has two segments
// (the dialog's own defaults, in the LogA and the User form alike). A third
// segment of its own needs logN1, where it begins; without it the curve is
// refused, naming the segment, when made and when changed.
TEST_F(KorvelRun, CurvesWhoseSegmentsWouldNotMeetAreBuiltAsTwoSegmentsOrRefused) {
  const std::string folder = Folder("made");
  const KorvelResult made = Run(folder, "T1", "NEW",
                                "CREATE SN-CURVE MY-D LOGA 'Log a' 3 12.164 7 ARBITRARY-TAIL 5 ALIGNED-WITH-SECOND\n"
                                "CREATE SN-CURVE MY-U USER 'User' 3 100 7 ARBITRARY-TAIL 5 ALIGNED-WITH-SECOND\n"
                                "FILE EXIT\n");
  ASSERT_EQ(made.code, 0) << made.out << made.err;
  {
    OpenedModel model(In(folder, "T1.MOD"));
    ASSERT_EQ(model.status(), 0);
    for (const char* name : {"MY-D", "MY-U"}) {
      const Curve c = StoredCurve(name);
      SCOPED_TRACE(name);
      EXPECT_EQ(c.par[4], 5.0f);
      // No third segment: S1, logN1, M2 and logA2 are 0, as a library
      // curve's second segment that goes on without end.
      for (int k : {5, 6, 8, 9}) EXPECT_EQ(c.par[static_cast<size_t>(k)], 0.0f) << k;
    }
    // logA1 = logA0 + (M1 - M0) log10 S0, S0 = 10^((12.164 - 7) / 3).
    EXPECT_NEAR(StoredCurve("MY-D").par[7], 12.164f + 2.0f * 5.164f / 3.0f, 1e-4f);
  }

  struct Case {
    const char* name;
    std::string line;
    std::vector<std::string> said;
  };
  const std::string noLogN1 =
      "The third segment does not meet the second: logN1 = 0.0 must lie above\n"
      "      logN0 = 7.0, as the third segment begins at logN1.";
  const std::vector<Case> cases{
      {"arbitrary third without logN1",
       "CREATE SN-CURVE BAD USER 'Bad' 3 100 7 ARBITRARY-TAIL 5 ARBITRARY-TAIL 0 7",
       {noLogN1, "SN-curve BAD is NOT created"}},
      {"horizontal third without logN1",
       "CREATE SN-CURVE BAD LOGA 'Bad' 3 12.164 7 ARBITRARY-TAIL 5 HORISONTAL-TAIL 0",
       {noLogN1, "SN-curve BAD is NOT created"}},
      {"changed",
       "CHANGE SN-CURVE MY-U USER 'User' 3 100 7 ARBITRARY-TAIL 5 ARBITRARY-TAIL 0 7",
       {noLogN1, "SN-curve MY-U is NOT modified"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const KorvelResult r = Run(folder, "T1", "OLD", c.line + "\nFILE EXIT\n");
    EXPECT_NE(r.code, 0) << r.out << r.err;
    std::vector<std::string> expected = c.said;
    expected.push_back("The rest of the file was not run.");
    const std::string all = r.out + r.err;
    for (const std::string& text : expected) EXPECT_NE(all.find(text), std::string::npos) << text << " in:\n" << all;
    OpenedModel model(In(folder, "T1.MOD"));
    ASSERT_EQ(model.status(), 0);
    EXPECT_EQ(StoredCurve("BAD").type, "<none>");
    EXPECT_EQ(StoredCurve("MY-U").par[8], 0.0f);
  }
}

#ifdef KORVEL_EXAMPLE_DIR
// Stores PAR as the parameters of curve NAME of the open model.
void StoreParameters(std::string_view name, std::array<float, 10> par) {
  int idtab = 0, nam = 0, fld = 0, kind = 0, ierr = 0;
  QBGTID("SNC.NAM", idtab, nam, kind, ierr);
  QBGTID("SNC.PAR", idtab, fld, kind, ierr);
  int pos = 0, iarec = JNOADR;
  QBKCH1(idtab, nam, Chars<16>(name).view(), pos, iarec);
  ASSERT_NE(iarec, JNOADR);
  int nval = 10;
  QBFRA1(JPUT, idtab, iarec, fld, par, 10, nval);
}

// A model made before curves were checked can hold a third segment that
// meets the second nowhere (M2 = M1 with S1 = 0). A run with it says so once
// for the curve, checks none of its elements, and fails: no usage 0 "Pass",
// no "passed" summary, and the command file ends with a non-zero exit.
TEST_F(KorvelRun, ARunWithACurveItCannotUseFailsWithOneMessageForTheCurve) {
  const std::string folder = Folder("run");
  const KorvelResult made =
      Run(folder, "T1", "NEW",
          ExampleModelCommands() +
              "CREATE SN-CURVE MY-D LOGA 'Log a' 3 24.164 7 ARBITRARY-TAIL 5 ALIGNED-WITH-SECOND\n"
              "DEFINE SHELL-FATIGUE-CONSTANTS MY-D 20 1 11 1.5 1.5 1.5 1.5 1 1 1\n"
              "FILE EXIT\n");
  ASSERT_EQ(made.code, 0) << made.out << made.err;
  {
    OpenedModel model(In(folder, "T1.MOD"));
    ASSERT_EQ(model.status(), 0);
    std::array<float, 10> par = StoredCurve("MY-D").par;
    par[8] = par[4];  // the former "aligned with second": M2 = M1, S1 = 0
    StoreParameters("MY-D", par);
  }
  const KorvelResult r =
      Run(folder, "T1", "OLD", "RUN FATIGUE-CHECK 'R1' 'Old curve' ELEMENT-FATIGUE-CHECK NO\nFILE EXIT\n");
  EXPECT_NE(r.code, 0) << r.out << r.err;
  const auto count = [&](const std::string& text) {
    int n = 0;
    for (std::size_t at = r.out.find(text); at != std::string::npos; at = r.out.find(text, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("S at intersection of SN-curve segments is negative or null"), 1) << r.out;
  EXPECT_EQ(count("cannot be used"), 2) << r.out;
  EXPECT_TRUE(
      InOrder(r.out, {"S-N curve MY-D of element 5001 cannot be used:",
                      "segment 2 (m = 5.0) ends at S = 0.0, where no segment can begin.", "The element is not checked.",
                      "4 element(s) or point(s) were not checked, as their S-N curve", "the fatigue check has failed.",
                      "Run R1 is deleted: correct the S-N curves"}))
      << r.out;
  EXPECT_EQ(r.out.find("H I G H E S T"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("passed without fatigue failure"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Pass"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Run R1 completed"), std::string::npos) << r.out;
  EXPECT_NE((r.out + r.err).find("The rest of the file was not run."), std::string::npos) << r.out << r.err;
}
#endif

}  // namespace
}  // namespace korvel::sessiontest
