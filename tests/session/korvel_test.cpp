// End-to-end runs of the real program in line mode: a NEW model, its
// settings read back through the database, an OLD reopening, the journal
// replayed in another folder, and damaged model files.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "envfat/funtab.h"
#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "qb/src/accessors.h"
#include "qb/src/dbfile.h"
#include "qb/src/directory.h"
#include "qb/src/dynarray.h"
#include "qb/src/fieldname.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"
#include "qb/src/pagearea.h"
#include "qb/src/qb.h"
#include "qb/src/records.h"
#include "qb/src/store.h"
#include "session/kvsession.h"
#include "tests/support/korvel_run.h"
#include "tests/session/opened_model.h"

namespace korvel::sessiontest {
namespace {

// The expected texts follow the course of one session: model file set up, journal created,
// guidance printed, graphics device named, session ended. A change that prints one of them earlier
// or later fails the test even when all the texts are still there.
TEST_F(KorvelRun, NewModelStartsInLineModeAndExits) {
  const std::string folder = Folder("new");
  const KorvelResult r = Run(folder, "T1", "NEW");
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_TRUE(InOrder(r.out, {"| Initializing the KORVEL model file       |", "Initialization completed correctly",
                              "NEW journal file created", "Please proceed as follows:",
                              "Current Graphics Device : NONE (LINEMODE)", "Your KORVEL session is terminated"}));
  EXPECT_TRUE(std::filesystem::exists(In(folder, "T1.MOD")));
  EXPECT_TRUE(std::filesystem::exists(In(folder, "T1.JNL")));
}

// The defaults are read from the file a finished run left behind, so a value passes only if it
// reached the disk. Several expectations are exact counts or positions and have to be updated
// together with the defaults they describe.
TEST_F(KorvelRun, NewModelHoldsTheProgramsDefaults) {
  const std::string folder = Folder("defaults");
  ASSERT_EQ(Run(folder, "T1", "NEW").code, 0);
  OpenedModel model(In(folder, "T1.MOD"));
  ASSERT_EQ(model.status(), 0);
  EXPECT_EQ(model.description(), "Directory 1 for Common Data");

  EXPECT_EQ(OpenedModel::Text("DEFAULT SN CURVE"), "YTXC-I");
  EXPECT_EQ(OpenedModel::Text("FATIGUE CHECK POINTS"), "STRS-PNT");
  EXPECT_EQ(OpenedModel::Text("SUPERELEMENT"), "$NONE");
  // Keys longer than the store's 16 characters reach their first 16.
  EXPECT_EQ(OpenedModel::Text("VTF FIL NAME STR"), "KorvelStf");
  // The first 16 characters of this longer key are exactly "VTF FIL NAME STR", so both reads reach
  // the same entry and must give the same text.
  EXPECT_EQ(OpenedModel::Text("VTF FIL NAME STRESS TRANSFER"), "KorvelStf");
  EXPECT_EQ(OpenedModel::Real("FATIGUE LIFE"), 20.0f);
  EXPECT_EQ(OpenedModel::Real("BRACE TOLERANCE"), 0.2617994f);
  EXPECT_EQ(OpenedModel::Real("MATERIAL FACTOR"), 1.15f);
  EXPECT_EQ(OpenedModel::Int("EXCEEDENCE LEVELS"), 11);
  EXPECT_EQ(OpenedModel::Int("FORCE FORMAT"), 3);
  // Changed after the store's own defaults, and set by the print set-up.
  EXPECT_EQ(OpenedModel::Int("DISP WI LEFT"), 49);
  EXPECT_EQ(OpenedModel::Int("DISP WI TOP "), 70);
  EXPECT_EQ(OpenedModel::Int("VLD SET TITLE"), -1);
  EXPECT_EQ(OpenedModel::Int("PRINT DESTIN"), 1);

  // The buffer is larger than the 24 values expected and filled with -1, so the count has to come
  // from the store, and an entry that was not written cannot pass for a phase of 0.
  std::vector<float> phases(30, -1.0f);
  int n = 0, ierr = 0;
  HBGERA("PHASE ANGLES", 30, 1, n, phases, ierr);
  ASSERT_EQ(n, 24);
  // The phases divide one full turn into 24 steps of pi/12: k = 0 gives 0, k = 12 gives pi, and k
  // = 23 gives about 6.021, one step short of 2 pi. The product is formed in double and then
  // narrowed, and EXPECT_FLOAT_EQ forgives a difference in the last bits.
  for (int k = 0; k < 24; ++k) {
    EXPECT_FLOAT_EQ(phases[static_cast<std::size_t>(k)], static_cast<float>(k * 3.14159265358979 / 12)) << k;
  }
  std::vector<float> shell(30, -1.0f);
  HBGERA("SHELL SCF", 30, 1, n, shell, ierr);
  ASSERT_EQ(n, 24);
  n = 0;
  EXPECT_EQ(shell[6], 1.5f);
  EXPECT_EQ(shell[23], 1.0f);

  // Slot t - 1 belongs to element type t and holds t itself when the type is handled, or 0 when it
  // is not: slot 32 holds 33, slot 21 holds 0.
  std::vector<int32_t> elements(200, -1);
  HBGEIA("KORVEL ELEMENTS", 200, 1, n, elements, ierr);
  ASSERT_EQ(ierr, 0);
  ASSERT_EQ(n, 200);
  EXPECT_EQ(elements[21], 0);   // type 22
  EXPECT_EQ(elements[23], 24);  // type 24
  EXPECT_EQ(elements[32], 33);
  // Everything other than 0 is counted, so a slot still holding the -1 it was filled with would
  // raise the count above 10 and fail the check.
  int handled = 0;
  for (int32_t e : elements) handled += e != 0 ? 1 : 0;
  EXPECT_EQ(handled, 10);

  // ENV with its 14 fields, one after another in the order of the
  // definition.
  const char* const env[] = {"ENV.NAM", "ENV.NSZ", "ENV.PRD", "ENV.ANG", "ENV.SPR", "ENV.SPC", "ENV.TZC",
                             "ENV.HSC", "ENV.KTZ", "ENV.KDI", "ENV.KMW", "ENV.HSS", "ENV.PRS", "ENV.WDS"};
  // The numbers of the first field and its table are taken from the lookup itself, so the test
  // fixes the order of the fields without fixing their absolute numbers.
  int first = 0, table = 0;
  for (std::size_t i = 0; i < std::size(env); ++i) {
    int idtab = 0, idfld = 0, kind = 0, err = 0;
    QBGTID(env[i], idtab, idfld, kind, err);
    // A failed lookup has to stop the test here, because the first result becomes the base for all
    // later ones. ENV.KTZ, for example, stands at index 8 and must have the number of ENV.NAM plus
    // 8.
    ASSERT_EQ(err, 0) << env[i];
    if (i == 0) {
      first = idfld;
      table = idtab;
    }
    EXPECT_EQ(idfld, first + static_cast<int>(i)) << env[i];
    EXPECT_EQ(idtab, table) << env[i];
  }
  int idtab = 0, idfld = 0, kind = 0, err = 0;
  // The table exists but the field does not. As err is 0 before the call, a nonzero value can come
  // only from this lookup.
  QBGTID("ENV.XXX", idtab, idfld, kind, err);
  EXPECT_NE(err, 0);

  // The environment library's settings and built-in S-N curves.
  EXPECT_EQ(OpenedModel::Text("SN CURVE SOCIETY"), "YTX");
  EXPECT_EQ(OpenedModel::Int("RAINFLOW SEED"), 123456);
  EXPECT_EQ(OpenedModel::Real("GRAVITY"), 9.81f);
  // err still holds the failure of ENV.XXX, so the assertion below also shows that a successful
  // lookup sets it back to 0. From here idtab stands for the S-N curve table, which the record
  // count relies on.
  QBGTID("SNC.NAM", idtab, idfld, kind, err);
  ASSERT_EQ(err, 0);
  int curves = 0;
  QBNREC(idtab, curves);
  // A NEW model holds no user curves yet, so this is the number of built-in ones. Adding a curve
  // to the library or removing one changes it.
  EXPECT_EQ(curves, 144);
  QBGTID("FWD.DIR", idtab, idfld, kind, err);
  EXPECT_EQ(err, 0);
}

TEST_F(KorvelRun, OldModelReopensWithAWarningAndEverySessionIsMarkedClosed) {
  const std::string folder = Folder("old");
  // This session is the first of the two whose exit dates are checked at the end; its company name
  // must still be there after the second one has opened and closed the model.
  ASSERT_EQ(Run(folder, "T1", "NEW", "SET COMPANY-NAME 'Acme'\nFILE EXIT\n", "").code, 0);
  const KorvelResult r = Run(folder, "T1", "OLD");
  EXPECT_EQ(r.code, 0) << r.out;
  // A model never transferred has no wave data: a warning, and the
  // session goes on.
  EXPECT_TRUE(InOrder(r.out, {"OLD journal file opened", "Reading OLD file. No Wave Data found.",
                              "This database contains no superelements", "Current Graphics Device : NONE (LINEMODE)",
                              "Your KORVEL session is terminated"}));
  OpenedModel model(In(folder, "T1.MOD"));
  ASSERT_EQ(model.status(), 0);
  EXPECT_EQ(OpenedModel::Text("COMPANY NAME"), "Acme");
  const std::vector<std::string> dates = OpenedModel::ExitDates();
  // One date is expected for the NEW session and one for the OLD session. The size is asserted
  // first because the loop below would pass without checking anything on an empty list.
  ASSERT_EQ(dates.size(), 2u);
  for (const std::string& date : dates) {
    EXPECT_NE(date, "*** NOT CLOSED ***");
    EXPECT_FALSE(date.empty());
  }
}

TEST_F(KorvelRun, JournalReplayedInAnotherFolderGivesTheSameModelAndJournal) {
  const std::string first = Folder("first");
  // The commands cover a comment line, a text with a blank in it and a blank title between two
  // filled ones, which are the places where a journal could lose something on its way through a
  // replay.
  const std::string commands =
      "% settings of the replay test\n"
      "SET COMPANY-NAME 'Acme Offshore'\n"
      "SET TITLE 'Line one' 'Line two' ' ' 'Last line'\n"
      "FILE EXIT\n";
  const KorvelResult a = Run(first, "T1", "NEW", commands, "");
  ASSERT_EQ(a.code, 0) << a.out;
  const std::string journal = ReadFile(In(first, "T1.JNL"));
  // The quotes have to be in the journal because the name contains a blank; a single word such as
  // Acme is journalled without them.
  ASSERT_NE(JournalBody(journal).find("SET COMPANY-NAME 'Acme Offshore'"), std::string::npos) << journal;

  const std::string second = Folder("second");
  const KorvelResult b = Run(second, "T2", "NEW", journal, "/FORCED-EXIT=ON");
  ASSERT_EQ(b.code, 0) << b.out;
  // Replaying a journal must write the same commands again, so that the second journal can itself
  // be replayed. Only the bodies are compared.
  EXPECT_EQ(JournalBody(ReadFile(In(second, "T2.JNL"))), JournalBody(journal));

  std::vector<std::string> settings[2];
  const std::string files[2] = {In(first, "T1.MOD"), In(second, "T2.MOD")};
  for (int i = 0; i < 2; ++i) {
    // The settings are read through static calls that do not name this object, so it has to stay
    // alive until the last read. It is destroyed at the end of each pass, before the next file is
    // opened.
    OpenedModel model(files[i]);
    ASSERT_EQ(model.status(), 0);
    for (const char* key : {"COMPANY NAME", "TITLE USER 1", "TITLE USER 2", "TITLE USER 3", "TITLE USER 4"}) {
      settings[i].push_back(OpenedModel::Text(key));
    }
  }
  // The first model is compared with literal values and the second with the first, so a failure
  // shows whether the commands or the replay went wrong. The title entered as ' ' reads back as an
  // empty text.
  EXPECT_EQ(settings[0], (std::vector<std::string>{"Acme Offshore", "Line one", "Line two", "", "Last line"}));
  EXPECT_EQ(settings[1], settings[0]);
}

// The user curves of a model: name, type and the ten parameters, in key
// order.
std::vector<std::string> UserCurves() {
  std::vector<std::string> rows;
  int idtab = 0, nam = 0, typ = 0, par = 0, kind = 0, ierr = 0;
  QBGTID("SNC.NAM", idtab, nam, kind, ierr);
  QBGTID("SNC.TYP", idtab, typ, kind, ierr);
  QBGTID("SNC.PAR", idtab, par, kind, ierr);
  int n = 0;
  QBNREC(idtab, n);
  // Positions in the index count from 1 to n, and QBADIX turns each into the address of its
  // record. Walking the name index instead of the records makes the rows of two models comparable
  // whatever order the curves were stored in.
  for (int i = 1; i <= n; ++i) {
    int iarec = JNOADR;
    QBADIX(idtab, nam, JNONE, i, iarec);
    Chars<16> name;
    Chars<72> type;
    int nch = 16;
    QBFC1(JGET, idtab, iarec, nam, name.span(), nch);
    // The length is set again before each read, to the width of the buffer that receives the text:
    // 16 for the name, 72 for the type.
    nch = 72;
    QBFC1(JGET, idtab, iarec, typ, type.span(), nch);
    // rfind with start 0 matches only at the beginning of the type, so this drops the built-in
    // curves and keeps types such as USER.
    if (type.str().rfind("LIBRARY", 0) == 0) continue;
    std::array<float, 10> p{};
    int nval = 10;
    QBFRA1(JGET, idtab, iarec, par, p, 10, nval);
    // std::to_string writes six decimals, so 13 becomes "13.000000". The tests search the rows for
    // such texts, and any change of the row format has to be made there too.
    std::string row = name.str() + " " + type.str();
    for (float v : p) row += " " + std::to_string(v);
    rows.push_back(row);
  }
  return rows;
}

TEST_F(KorvelRun, SnCurveAndSpreadingCommandsByCommandFileAndTheirJournalReplay) {
  const std::string first = Folder("first");
  const std::string commands =
      "CREATE SN-CURVE 'U1' USER 'Test' 3 100 7 DEFAULT-TAIL\n"
      "CREATE SN-CURVE 'U2' USER 'Two' 3 100 7 ARBITRARY-TAIL 5 ARBITRARY-TAIL 12 7\n"
      "CREATE SN-CURVE 'U3' USER 'Three' 3 100 7 ARBITRARY-TAIL 5 ALIGNED-WITH-SECOND\n"
      "DELETE SN-CURVE 'U3'\n"
      "CREATE WAVE-SPREADING-FUNCTION 'COS4' 'Four' COSINE-POWER 4\n"
      "FILE EXIT\n";
  const KorvelResult a = Run(first, "T1", "NEW", commands, "");
  ASSERT_EQ(a.code, 0) << a.out;
  EXPECT_TRUE(InOrder(a.out, {"SN-curve U1 created", "SN-curve U2 created", "SN-curve U3 deleted"}));
  const std::string journal = ReadFile(In(first, "T1.JNL"));
  // Without this line in the journal the replay would create U3 and leave it there, and the two
  // models would end with different curves.
  ASSERT_NE(JournalBody(journal).find("DELETE SN-CURVE U3"), std::string::npos) << journal;

  const std::string second = Folder("second");
  ASSERT_EQ(Run(second, "T2", "NEW", journal, "/FORCED-EXIT=ON").code, 0);
  std::vector<std::string> curves[2];
  const std::string files[2] = {In(first, "T1.MOD"), In(second, "T2.MOD")};
  for (int i = 0; i < 2; ++i) {
    OpenedModel model(files[i]);
    ASSERT_EQ(model.status(), 0);
    curves[i] = UserCurves();
    int idtab = 0, nam = 0, typ = 0, kind = 0, ierr = 0;
    QBGTID("FUN.NAM", idtab, nam, kind, ierr);
    QBGTID("FUN.TYP", idtab, typ, kind, ierr);
    int pos = 0, iarec = JNOADR;
    // Function names are 8 characters wide, against 16 for curve names, and the search key is
    // built to that width. iarec starts as JNOADR, so the assertion below stops the test before a
    // record that was not found is read.
    QBKCH1(idtab, nam, Chars<8>("COS4").view(), pos, iarec);
    ASSERT_NE(iarec, JNOADR) << files[i];
    Chars<16> type;
    int nch = 16;
    QBFC1(JGET, idtab, iarec, typ, type.span(), nch);
    EXPECT_EQ(type.str(), "WAV-SPR-COS");
  }
  // U3 was deleted, which leaves U1 and U2. The size has to be asserted because both rows are
  // indexed below.
  ASSERT_EQ(curves[0].size(), 2u);
  EXPECT_EQ(curves[0][0].substr(0, 7), "U1 USER");
  // logA0 13 and logA1 17 of the default tail; S1 10 and logA2 19.
  EXPECT_NE(curves[0][0].find(" 13.000000 5.000000 0.000000 0.000000 17.000000"), std::string::npos) << curves[0][0];
  // For U2, logA1 = 7 + 5 log10(100) = 17. The third segment begins at logN1 = 12, where S1 =
  // 10^((17 - 12) / 5) = 10, and so logA2 = 12 + 7 log10(10) = 19.
  EXPECT_NE(curves[0][1].find(" 17.000000"), std::string::npos) << curves[0][1];
  EXPECT_EQ(curves[1], curves[0]);
}

// The spreading functions of the model as text: name, type, parameter and,
// for a user-defined one, its directions (degrees) and weights.
std::vector<std::string> SpreadingFunctions() {
  std::vector<std::string> rows;
  // All names come back in one text without separators, 8 characters each and blank-filled: name i
  // begins at 8 * i, so the second one occupies characters 8 to 15.
  std::string names(1000 * 8, ' ');
  int n = 0;
  ZUFLNA("FUN.NAM", "WAV-SPR", 1000, n, names, 8);
  int idtab = 0, typ = 0, txt = 0, par = 0, nam = 0, kind = 0, ierr = 0;
  QBGTID("FUN.NAM", idtab, nam, kind, ierr);
  QBGTID("FUN.TYP", idtab, typ, kind, ierr);
  QBGTID("FUN.TXT", idtab, txt, kind, ierr);
  QBGTID("FUN.PAR", idtab, par, kind, ierr);
  for (int i = 0; i < n; ++i) {
    const std::string name = names.substr(static_cast<size_t>(8 * i), 8);
    int pos = 0, iarec = JNOADR;
    QBKCH1(idtab, nam, Chars<8>(name).view(), pos, iarec);
    Chars<16> type;
    int nch = 16;
    QBFC1(JGET, idtab, iarec, typ, type.span(), nch);
    // The description is read as three lines of 72 characters, 216 in all. The row uses only the
    // first of them.
    std::string lines(216, ' ');
    int nval = 3;
    nch = 72;
    QBFCA1(JGET, idtab, iarec, txt, std::span<char>(lines), 3, nval, nch, 72);
    const Chars<72> text(std::string_view(lines).substr(0, 72));
    std::array<float, 1> p{};
    nval = 1;
    QBFRA1(JGET, idtab, iarec, par, p, 1, nval);
    std::string row = Chars<8>(name).str() + " " + type.str() + " " + text.str() + " " + std::to_string(p[0]);
    // Only a user-defined function has a table of directions and weights; a cosine one is fully
    // described by its parameter.
    if (type.str() == "WAV-SPR-USER") {
      std::vector<float> dir(201), weight(201);
      int got = 0, st = 0;
      ZUGFUA(name, got, dir, weight, st);
      // Directions are stored in radians and rounded to whole degrees here: about -0.5236 times
      // 57.295776 is printed as -30. The rounding keeps float noise out of the comparison of the
      // two models.
      for (int k = 0; k < got; ++k)
        row += " " + std::to_string(std::lround(dir[static_cast<size_t>(k)] * 57.295776f)) + "/" +
               std::to_string(weight[static_cast<size_t>(k)]);
    }
    rows.push_back(row);
  }
  return rows;
}

TEST_F(KorvelRun, ChangeAndDeleteOfSpreadingAndSnCurvesByCommandFileAndTheirJournalReplay) {
  const std::string first = Folder("first");
  // Each kind of object is created and then changed, and GONE is created and then deleted. A
  // replay that left out or swapped one of these steps would end with other values or with one
  // function more.
  const std::string commands =
      "CREATE SN-CURVE 'U1' USER 'Test' 3 100 7 DEFAULT-TAIL\n"
      "CHANGE SN-CURVE U1 USER 'Changed' 4 100 8 DEFAULT-TAIL\n"
      "CREATE WAVE-SPREADING-FUNCTION 'COS4' 'Four' COSINE-POWER 4\n"
      "CREATE WAVE-SPREADING-FUNCTION 'GONE' 'Gone' COSINE-POWER 2\n"
      "CREATE WAVE-SPREADING-FUNCTION 'USR' 'User' USER-DEFINED ( 30 1 -30 2 0 3 )\n"
      "CHANGE WAVE-SPREADING-FUNCTION COS4 'Six' COSINE-POWER 6\n"
      "DELETE WAVE-SPREADING-FUNCTION GONE\n"
      "FILE EXIT\n";
  const KorvelResult a = Run(first, "T1", "NEW", commands, "");
  ASSERT_EQ(a.code, 0) << a.out;
  EXPECT_TRUE(InOrder(a.out, {"SN-curve U1 created", "SN-curve U1 modified"}));
  const std::string journal = ReadFile(In(first, "T1.JNL"));
  const std::string second = Folder("second");
  ASSERT_EQ(Run(second, "T2", "NEW", journal, "/FORCED-EXIT=ON").code, 0);

  std::vector<std::string> curves[2], spreading[2];
  const std::string files[2] = {In(first, "T1.MOD"), In(second, "T2.MOD")};
  for (int i = 0; i < 2; ++i) {
    OpenedModel model(files[i]);
    ASSERT_EQ(model.status(), 0);
    curves[i] = UserCurves();
    spreading[i] = SpreadingFunctions();
  }
  ASSERT_EQ(curves[0].size(), 1u);
  // The compared text is 17 characters long and includes the whole first parameter, so it tells
  // the changed slope of 4 from the 3 the curve was created with.
  EXPECT_EQ(curves[0][0].substr(0, 17), "U1 USER 4.000000 ") << curves[0][0];
  // This is the changed logN0. The leading blank matters: the changed curve also has logA1 = 8 + 5
  // log10(100) = 18, and " 18.000000" does not contain " 8.000000".
  EXPECT_NE(curves[0][0].find(" 8.000000"), std::string::npos) << curves[0][0];
  // The user-defined directions entered 30/-30/0 are stored sorted, the
  // weights with them.
  EXPECT_EQ(spreading[0], (std::vector<std::string>{
                              "COS4 WAV-SPR-COS Six 6.000000",
                              "USR WAV-SPR-USER User 3.000000 -30/2.000000 0/3.000000 30/1.000000",
                          }));
  EXPECT_EQ(curves[1], curves[0]);
  EXPECT_EQ(spreading[1], spreading[0]);
}

TEST_F(KorvelRun, DamagedOrMissingModelFileEndsWithItsNameAndIsLeftAsItWas) {
  const std::string good = Folder("good");
  ASSERT_EQ(Run(good, "T1", "NEW").code, 0);
  const std::string original = ReadFile(In(good, "T1.MOD"));
  // The file must have more than three pages of 16384 bytes, so that the one-page and half-file
  // copies below really are shorter than the original.
  ASSERT_GT(original.size(), 3u * 16384u);
  struct Case {
    const char* name;
    // An empty text alone cannot tell a file of zero bytes from no file at all, so the flag
    // decides whether one is written.
    std::string bytes;  // the file; absent when empty and missing is set
    bool missing;
    const char* says;
  };
  std::string flipped = original;
  // Inverting every bit changes a byte whatever its value, so the first four bytes are sure to
  // differ from the original. The length stays the same, which leaves the header as the only thing
  // to object to.
  for (int i = 0; i < 4; ++i)
    flipped[static_cast<std::size_t>(i)] = static_cast<char>(~flipped[static_cast<std::size_t>(i)]);
  // For a file of whole pages, half its size is a multiple of 8192. Adding 1000 puts the cut 1000
  // or 9192 bytes into a page, depending on whether the number of pages is even or odd.
  const Case cases[] = {
      // Half the file and a bit more, so that the cut never falls on a page
      // boundary whatever the number of pages.
      {"truncated", original.substr(0, original.size() / 2 + 1000), false, "it ends inside a page"},
      // Cut at a page boundary: the length is compared with the header.
      {"one page", original.substr(0, 16384), false, "it is damaged: it is shorter than its header says"},
      {"header flipped", flipped, false, "it is not a KORVEL model file"},
      {"short", original.substr(0, 100), false, "it ends inside a page"},
      // What a first session killed before its model's first write leaves.
      {"empty", "", false, "it holds no completed session"},
      {"missing", "", true, "the file does not exist"},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a folder of its own, so that no model or journal from an earlier case can
    // influence the result.
    const std::string folder = Folder("damaged" + std::to_string(i++));
    if (!c.missing) WriteFile(In(folder, "T1.MOD"), c.bytes);
    const KorvelResult r = Run(folder, "T1", "OLD");
    EXPECT_NE(r.code, 0) << r.out;
    EXPECT_TRUE(InOrder(r.out, {"The model file T1.MOD cannot be opened:", c.says})) << r.out;
    // Neither the message about saved files nor that of a normal end may appear, as the session
    // must stop before it has a model to save.
    EXPECT_EQ(r.out.find("FILES SAVED"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Your KORVEL session is terminated"), std::string::npos) << r.out;
    // A failed opening may not change anything on disk: a missing file is not created, and a
    // damaged one keeps every byte, so it can still be examined or recovered.
    if (c.missing) {
      EXPECT_FALSE(std::filesystem::exists(In(folder, "T1.MOD")));
    } else {
      EXPECT_EQ(ReadFile(In(folder, "T1.MOD")), c.bytes);
    }
  }
}

// What a batch run's user must see: the reason a value was refused or cut,
// and an exit code that tells a missing command file from a finished run.
TEST_F(KorvelRun, BatchRunShowsWhyInputWasRefusedAndEndsInErrorWithoutItsCommandFile) {
  const std::string folder = Folder("batch");
  ASSERT_EQ(Run(folder, "T1", "NEW").code, 0);

  // The command file has no exit command after the bad line, so the run ends because of the
  // refusal itself.
  KorvelResult r = Run(folder, "T1", "OLD", "CREATE WAVE-SPREADING-FUNCTION S1 ' ' COSINE-POWER 0\n");
  EXPECT_EQ(r.code, 2) << r.out;
  // The reason is a warning on standard output; the error exit goes to the error stream.
  EXPECT_NE(r.out.find("Power: 0 is too small. It must be >= 1"), std::string::npos) << r.out;
  EXPECT_TRUE(
      InOrder(r.err, {"Input file error. Please correct command.", "INPUT FILE ERROR -- FORCED EXIT OF PROGRAM"}))
      << r.err;

  // A name longer than its field is refused, not cut to a name the user never gave.
  r = Run(folder, "T1", "OLD", "CREATE WAVE-SPREADING-FUNCTION ABCDEFGHIJK ' ' COSINE-POWER 2\nEXIT\n");
  EXPECT_EQ(r.code, 2) << r.out;
  // The session's closing message is printed after a refused command too, so it is no sign of
  // success. Only the exit code tells the two endings apart.
  EXPECT_TRUE(InOrder(r.out, {"Name: Specified text is too long (11 characters).",
                              "It must not be longer than 8 characters.", "Your KORVEL session is terminated"}))
      << r.out;
  EXPECT_EQ(r.out.find("truncated"), std::string::npos) << r.out;

  // The file name is passed in the options and no such file is written to the folder. The run must
  // then report an input error, not an exit that was asked for.
  r = Run(folder, "T1", "OLD", "", "/FORCED-EXIT=ON /COMMAND-FILE=nosuch.jnl");
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("Cannot open file: nosuch.jnl"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("INPUT FILE ERROR -- FORCED EXIT OF PROGRAM"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("Program exit requested from command line"), std::string::npos) << r.out;
}

// A text longer than its item's Length, in three dialogs: the command file
// stops at that line with a message naming the item and its length, and
// nothing of the line is stored or journalled; the same line with a text
// that fits is taken.
TEST_F(KorvelRun, TextsLongerThanTheirFieldsAreRefusedInEveryDialog) {
  const std::string folder = Folder("long");
  ASSERT_EQ(Run(folder, "T1", "NEW").code, 0);
  const std::string longFolder = "./" + std::string(100, 'd') + "/";  // 103 characters
  // An empty fits means that the case has no second run, and journalled is then not used.
  const struct {
    std::string tooLong, fits, message, journalled;
  } cases[] = {
      {"SET PRINT FILE PORTRAIT 60 24 '" + longFolder + "' 'RES'", "SET PRINT FILE PORTRAIT 60 24 './' 'RES'",
       "File Prefix: Specified text is too long (103 characters).\nIt must not be longer than 72 characters.",
       "SET PRINT FILE PORTRAIT 60 24 ./ RES"},
      {"FILE OPEN '" + longFolder + "' 'PANEL' VKB", "",
       "Prefix: Specified text is too long (103 characters).\nIt must not be longer than 72 characters.", ""},
      {"CREATE WAVE-SPREADING-FUNCTION 'SPREAD-TOO' 'Long' COSINE-POWER 2",
       "CREATE WAVE-SPREADING-FUNCTION 'SPREAD-2' 'Fits' COSINE-POWER 2",
       "Name: Specified text is too long (10 characters).\nIt must not be longer than 8 characters.",
       "CREATE WAVE-SPREADING-FUNCTION SPREAD-2 Fits COSINE-POWER 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tooLong);
    KorvelResult r = Run(folder, "T1", "OLD", c.tooLong + "\nFILE EXIT\n");
    EXPECT_EQ(r.code, 2) << r.out << r.err;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("Line 1 of the command file cmd.jnl was refused:"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("truncated"), std::string::npos) << r.out;
    const std::string journal = JournalBody(ReadFile(In(folder, "T1.JNL")));
    // The search text is shorter than the 100 letters entered on purpose: a folder cut to 72
    // characters would still hold 70 of them and be found.
    EXPECT_EQ(journal.find(std::string(60, 'd')), std::string::npos) << journal;
    // SPREAD-T is what SPREAD-TOO would become if it were cut to 8 characters. The accepted name
    // SPREAD-2 does not contain it, so the line that fits cannot trigger this check.
    EXPECT_EQ(journal.find("SPREAD-T"), std::string::npos) << journal;
    if (c.fits.empty()) continue;
    // The second run opens the same model again, which also shows that the refused line left it
    // usable.
    r = Run(folder, "T1", "OLD", c.fits + "\nFILE EXIT\n");
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(JournalBody(ReadFile(In(folder, "T1.JNL"))).find(c.journalled), std::string::npos)
        << ReadFile(In(folder, "T1.JNL"));
  }
}

}  // namespace
}  // namespace korvel::sessiontest
