// Numbered error reports: exact lines, kinds, parameter fields, and the
// fatal stop that saves and closes every database file.
#include "qb_fixture.h"

#include <array>

#include "qb/src/records.h"
#include "tests/support/qb_reset.h"

namespace korvel::qbtest {
namespace {

using ErrorReports = QbTest;

// Reports are composed here, not issued: QbComposeError returns the kind and the lines, so even
// the fatal rows come back to the loop. A row is needed wherever the parameters choose the text.
// Number -13 has two: parameter -1 gives "empty or incomplete", while kIosReadFailed gives the
// input/output message instead.
TEST_F(ErrorReports, ExactLines) {
  struct Case {
    int ierr;
    const char* routine;
    // Parameters fill the number fields in order, right-justified. In the -18 row the first six go
    // to the DATABASE line and the last six to the Required line, so the fourth column reads 3
    // against 2. A number too wide for its field becomes asterisks: 123456 in the -27 row prints
    // as ****.
    std::vector<int32_t> params;
    std::string text;
    QbErrorKind kind;
    // Written without trailing blanks; Line79 brings each one to the full line length when it is
    // compared.
    std::vector<std::string> lines;
  } const cases[] = {
      {-26,
       "QBDBFO",
       {0},
       "",
       QbErrorKind::kFatalProgramming,
       {"%QB--------FATAL: PROGRAMMING ERROR detected in QBDBFO",
        "                  MXDIR =        0 has to be positive"}},
      {-19,
       "QBDBFO",
       {7, 5},
       "MODEL.MOD",
       QbErrorKind::kInformation,
       {"%QB--------INFO:  DATABASE file", "                  MODEL.MOD",
        "                  has previously NOT BEEN CLOSED properly",
        "                  DATABASE file may be incorrect or incomplete",
        "                  No. times opened =      7 and closed =      5"}},
      {-18,
       "QBDBFO",
       {4, 4, 8, 3, 3, 4096, 4, 4, 8, 2, 3, 4096},
       "M.MOD",
       QbErrorKind::kInformation,
       {"%QB--------INFO:  Failed to OPEN DATABASE file", "                  M.MOD",
        "                  Illegal parameter value in DATABASE file",
        "                  Parameter:  NBYIN  NBYRE  NBYDP  NALLO  NGBTS  LNPAG",
        "                  DATABASE:       4      4      8      3      3   4096",
        "                  Required:       4      4      8      2      3   4096"}},
      {-1,
       "QBINIT",
       {},
       "",
       QbErrorKind::kFatalInternal,
       {"%QB--------FATAL: INTERNAL QB ERROR detected in QBINIT", "                  Illegal error number =   -1"}},
      {-5,
       "QBXXXX",
       {},
       "",
       QbErrorKind::kFatalInternal,
       {"%QB--------FATAL: INTERNAL QB ERROR detected in QBXXXX", "                  Illegal error number =   -5"}},
      {-27,
       "QBPAGE",
       {123456},
       "",
       QbErrorKind::kFatalProgramming,
       {"%QB--------FATAL: PROGRAMMING ERROR detected in QBPAGE", "                  Illegal value of xxSTAT = ****"}},
      {-13,
       "QBIRDP",
       {-1},
       "M.MOD",
       QbErrorKind::kInformation,
       {"%QB--------INFO:  Failed to READ from DATABASE file", "                  M.MOD",
        "                  DATABASE file is empty or incomplete"}},
      {-13,
       "QBIRDP",
       {kIosReadFailed},
       "M.MOD",
       QbErrorKind::kInformation,
       {"%QB--------INFO:  Failed to READ from DATABASE file", "                  M.MOD",
        "                      39:ERROR DURING READ"}},
      {-60,
       "QBDIRU",
       {3, 11, 1},
       "",
       QbErrorKind::kInformation,
       {"%QB--------INFO:       3 TABLE and FIELD description errors detected",
        "                  DIRECTORY DBUNI =       11 and IDDIR =        1 CLOSED"}},
      {-54,
       "QBFLD ",
       {105, 101, 7},
       "KDFLD",
       QbErrorKind::kFieldDescription,
       {"%QB--------ERROR: FIELD description ERROR detected in QBFLD", "                  Illegal value of KDFLD",
        "                  New value      105 =/      101 Old value", "                  IDFLD =        7"}},
      {-31,
       "QBTAB ",
       {49, 48},
       "",
       QbErrorKind::kTableDescription,
       {"%QB--------ERROR: TABLE description ERROR detected in QBTAB",
        "                  IDTAB =       49 is out of range 1 to       48"}},
      {-44,
       "QBFLD ",
       {},
       "",
       QbErrorKind::kFieldDescription,
       {"%QB--------ERROR: FIELD description ERROR detected in QBFLD",
        "                  \"CALL QBTAB\" before \"CALL QBFLD\""}},
      {-15,
       "QBIFCL",
       {kIosCloseFailed},
       "FORTRAN UNIT  11",
       QbErrorKind::kInformation,
       {"%QB--------INFO:  Failed to CLOSE DATABASE file", "                  FORTRAN UNIT  11",
        "                      28:CLOSE ERROR"}},
  };
  for (const Case& c : cases) {
    // The trace shows just the error number, so the two -13 rows look alike in a failure; tell
    // them apart by the reported line text.
    SCOPED_TRACE(c.ierr);
    const QbErrorReport r = QbComposeError(c.ierr, c.routine, c.params, c.text);
    EXPECT_EQ(r.kind, c.kind);
    // Must stop this test on a mismatch, because the loop below indexes r.lines by the size of the
    // expected list.
    ASSERT_EQ(r.lines.size(), c.lines.size());
    for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(r.lines[i], Line79(c.lines[i])) << "line " << i + 1;
  }
}

// Sweeps the 121 numbers from -120 to 0 with no parameters and an empty text, so composing must
// also cope when a message has number fields but nothing was passed to fill them.
TEST_F(ErrorReports, EveryNumberHasAKindAndFitsItsLines) {
  int withText = 0;
  for (int ierr = -120; ierr <= 0; ++ierr) {
    const QbErrorReport r = QbComposeError(ierr, "QBTEST", {}, "");
    // Has to come before the call to back() below, which is undefined on an empty vector.
    ASSERT_FALSE(r.lines.empty());
    ASSERT_LE(r.lines.size(), 7u);
    for (const std::string& line : r.lines) EXPECT_EQ(line.size(), 79u);
    // A number without a text of its own yields exactly two lines, the header and the "Illegal
    // error number" line. Both conditions together mark that fallback.
    const bool illegal = r.lines.back().find("Illegal error number") != std::string::npos && r.lines.size() == 2;
    if (!illegal) ++withText;
    if (illegal) {
      EXPECT_EQ(r.kind, QbErrorKind::kFatalInternal) << ierr;
    }
  }
  // 89 of the 121 numbers have their own text and the other 32 take the fallback. Giving a number
  // in this range a text, or removing one, changes this count.
  EXPECT_EQ(withText, 89);
}

// A dollar sign in the file name must not be taken for a number field. If it were, the two in
// "A$$B.MOD" would use up 870000 and 941101, and the version line would lose its values.
TEST_F(ErrorReports, DollarInTheCallersTextTakesNoParameter) {
  const std::vector<int32_t> params{870000, 941101};
  const QbErrorReport r = QbComposeError(-17, "QBDBFO", params, "A$$B.MOD");
  EXPECT_EQ(r.lines[1], Line79("                  A$$B.MOD"));
  EXPECT_EQ(r.lines[3], Line79("                  DATABASE file version = 870000  QB version = 941101"));
}

// Reaching the assertions already shows that QBERRT came back for an information report. The
// parameter count is passed separately and must agree with the vector, here 3.
TEST_F(ErrorReports, InformationReturnsToTheCaller) {
  const std::vector<int32_t> params{3, 11, 1};
  QBERRT(-60, "QBDIRU", 3, params, "");
  ASSERT_EQ(Lines().size(), 2u);
  EXPECT_EQ(Lines()[1], "                  DIRECTORY DBUNI =       11 and IDDIR =        1 CLOSED");
}

// The fatal stop saves every open directory and closes every database file
// before the program ends, so the model opens cleanly afterwards.
TEST_F(ErrorReports, FatalStopClosesEveryDatabaseFile) {
  // EXPECT_EXIT runs its statement in a child process, so nothing the child changes in memory
  // reaches this test. Only the files remain, and both processes must use the same paths for them.
  const std::string first = SharedPath("one.MOD");
  const std::string second = SharedPath("two.MOD");
  auto run = [&] {
    // The death test matches what the child writes to stderr, so the messages have to be sent
    // there.
    QbSetMessageSink(&ToStderr);
    QbSetDumpFile(SharedPath("qbdump.dmp"));
    // A new file needs a positive MXDIR, since QBDBFO reports 0 as error -26. The reopening with
    // JOLD further down passes 0.
    int mxdir = 2;
    int ierr = 0;
    QBDBFO(11, JNEW, first, mxdir, ierr);
    OpenDirectory(11, JNEWRW);
    int idtab = 0;
    QBTAB(idtab, "RUN", JINIT, "runs");
    QBDBFO(12, JNEW, second, mxdir, ierr);  // a file without an open directory
    int mxtab = 0;
    int mxfld = 0;
    int msdir = 0;
    Chars<80> text;
    QBDIRO(11, 1, JOLDRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);  // already open: fatal
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(1),
              Rx("%QB--------FATAL: PROGRAMMING ERROR detected in QBIDRL\n"
                 "DIRECTORY DBUNI =       11 and IDDIR =        1\n"
                 "DIRECTORY is already OPEN\n"
                 "Error: FATAL SYSTEM ERROR FROM QBERRO"));
  // Each file was opened once and then closed by the stop, so words 5 and 6 must both be 1, also
  // in the second file, which had no directory open. The size check keeps the indexing within the
  // data.
  for (const std::string& file : {first, second}) {
    const std::vector<int32_t> w = FileWords(file);
    ASSERT_GT(w.size(), 28u) << file;
    EXPECT_EQ(w[5], 1) << file;
    EXPECT_EQ(w[6], 1) << file;
  }
  EXPECT_TRUE(std::filesystem::exists(SharedPath("qbdump.dmp")));
  // The directory was saved: its table is there when the model is reopened.
  QbResetForTests();
  QBINIT(33, 4, 4, 8, 5, 6, 6, 0);
  // Capturing starts before the file is opened, so a notice that it was not closed properly (-19)
  // would be caught by the empty check at the end.
  QbSetMessageSink(&Capture);
  int mxdir = 0;
  int ierr = 0;
  QBDBFO(11, JOLD, first, mxdir, ierr);
  ASSERT_EQ(ierr, 0);
  OpenDirectory(11, JOLDRW);
  int idtab = 0;
  QBTAB(idtab, "RUN", JINIT, "runs");
  EXPECT_EQ(idtab, 1);
  EXPECT_TRUE(Lines().empty());
}

// After damaged space the control data in memory is not to be trusted: the
// fatal stop saves nothing, and the file reopens at its last good save.
TEST_F(ErrorReports, DamagedSpaceKeepsTheLastGoodSave) {
  // The model is built and saved before the child starts. That saved state, in which table ABC has
  // no records, is what the reopened file must show.
  const std::string file = SharedPath("damaged.MOD");
  MakeModel(file);
  auto run = [&] {
    QbSetMessageSink(&ToStderr);
    QbSetDumpFile(SharedPath("qbdump.dmp"));
    int mxdir = 0;
    int ierr = 0;
    QBDBFO(11, JOLD, file, mxdir, ierr);
    OpenDirectory(11, JOLDRW);
    int idtab = 0;
    QBTAB(idtab, "ABC", JNONE, "first table");
    int iarec = 0;
    QBNEWR(idtab, iarec, ierr);  // a change that must not reach the file
    const std::array<int32_t, 1> params{iarec};
    // No space is really damaged: the report -3 is raised by hand, with the new record as its
    // parameter. It is fatal, so the child ends inside this call with the added record still
    // unsaved.
    QBERRT(-3, "QBIDLB", 1, params, "");
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(1), Rx("%QB--------FATAL: INTERNAL QB ERROR detected in QBIDLB"));
  QbResetForTests();
  QBINIT(33, 4, 4, 8, 5, 6, 6, 0);
  QbSetMessageSink(&Capture);
  int mxdir = 0;
  int ierr = 0;
  QBDBFO(11, JOLD, file, mxdir, ierr);
  ASSERT_EQ(ierr, 0);
  OpenDirectory(11, JOLDRW);
  int idtab = 0;
  QBTAB(idtab, "ABC", JNONE, "first table");
  // Starts at -1 so that the 0 expected below can only come from QBNREC. A count of 1 would mean
  // the stop had saved the new record.
  int n = -1;
  QBNREC(idtab, n);
  EXPECT_EQ(n, 0);
}

TEST_F(ErrorReports, FatalErrorDuringTheStopEndsAtOnce) {
  auto run = [] {
    QbSetMessageSink(&ToStderr);
    // With no lines to print, a fatal call must still write its closing message and exit with code
    // 1.
    QBERRO(true, 0, {});
  };
  // The first fatal report sets the guard; a second one, as if met while
  // the files are being closed, ends with the recursion line.
  auto twice = [&] {
    QbSetMessageSink(&ToStderr);
    const std::vector<std::string> lines{Line79("first")};
    // The sink calls QBERRO again while the outer call is still printing, which produces the
    // nested error. Lines arrive padded, hence the trim before comparing. "second" does not match,
    // so the nesting goes no deeper.
    QbSetMessageSink([](std::string_view line, int severity) {
      ToStderr(line, severity);
      if (PaddedTrim(line) == "first") QBERRO(true, 1, std::vector<std::string>{Line79("second")});
    });
    QBERRO(true, 1, lines);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(1), "FATAL SYSTEM ERROR FROM QBERRO");
  // The closing $ requires that nothing follows "second": the nested call ends the program at
  // once, and the outer call never gets to print its own closing message.
  EXPECT_EXIT(twice(), ::testing::ExitedWithCode(1), Rx("first\n%QB--------FATAL: Recursive CALL QBERRO\nsecond\n$"));
}

}  // namespace
}  // namespace korvel::qbtest
