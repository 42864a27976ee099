// The wave statistics commands CREATE, CHANGE and DELETE run end to end
// through the real program in line mode by command file: what the user
// sees (output lines, exit code), what the model file holds afterwards
// (read back through the database library in this process) and that the
// journal replays to the same tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "envfat/funtab.h"
#include "envfat/wavestat.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "qb/src/accessors.h"
#include "qb/src/checks.h"
#include "qb/src/dbfile.h"
#include "qb/src/directory.h"
#include "qb/src/dynarray.h"
#include "qb/src/jcon.h"
#include "qb/src/pagearea.h"
#include "qb/src/qb.h"
#include "qb/src/records.h"
#include "qb/src/store.h"
#include "session/kvsession.h"
#include "tests/support/korvel_run.h"
#include "tests/session/opened_model.h"

namespace korvel::sessiontest {
namespace {

// One stored wave statistics, as the program wrote it.
struct Stored {
  // This stays JNOADR when the name is not found, which is how a caller tells a missing record
  // from one with empty fields.
  int iarec = JNOADR;
  std::string type, text, inp;
  std::vector<float> par, hs, tz, prb;
  std::vector<std::string> spc, spr;
};

// Reads a text field into a blank-filled buffer of len characters and strips the padding, so
// expected values can be written without trailing blanks.
std::string FieldText(int tab, int iarec, int fld, int len) {
  std::string t(static_cast<std::size_t>(len), ' ');
  int nch = len;
  QBFC1(JGET, tab, iarec, fld, std::span<char>(t), nch);
  return std::string(PaddedTrim(t));
}

// Asks the record for the array's present length first and then reads elements 1 to n. An empty
// array gives an empty vector without a read, and the clamp to 0 keeps a negative length from
// turning into a huge size.
std::vector<float> Reals(int tab, int iarec, int fld) {
  int n = 0;
  DEDYLA(tab, iarec, fld, n);
  std::vector<float> v(static_cast<std::size_t>(std::max(n, 0)));
  if (n > 0) DEDYAR(JGET, tab, iarec, fld, 1, n, v);
  return v;
}

// The names come back packed in one buffer, 8 characters each with no separator, so name i starts
// at 8 * i: the second one fills characters 8 to 15. Each is trimmed on its own, because a short
// name such as PDIS is padded inside its slot.
std::vector<std::string> Names(int tab, int iarec, int fld) {
  int n = 0;
  DEDYLA(tab, iarec, fld, n);
  std::string all(static_cast<std::size_t>(8 * std::max(n, 0)), ' ');
  if (n > 0) DEDYAC(JGET, tab, iarec, fld, 1, n, std::span<char>(all), 8);
  std::vector<std::string> v;
  for (int i = 0; i < n; ++i)
    v.emplace_back(PaddedTrim(std::string_view(all).substr(static_cast<std::size_t>(8 * i), 8)));
  return v;
}

// Takes no model argument: it reads whatever model is open in this process, so every caller keeps
// an OpenedModel alive around it. An unknown name gives a Stored with all fields empty.
Stored Read(std::string_view name) {
  Stored s;
  s.iarec = ZuFindWst(name);
  if (s.iarec == JNOADR) return s;
  const WstFields f = ZuWstFields();
  s.type = FieldText(f.tab, s.iarec, f.typ, 17);
  s.text = FieldText(f.tab, s.iarec, f.txt, 72);
  s.inp = FieldText(f.tab, s.iarec, f.inp, 20);
  int na = 0, namax = 0, ns = 0, nsmax = 0;
  // The length of PAR is asked for rather than assumed, as it depends on the type: the tests below
  // find 3 values for a scatter diagram and 215 for NORDENSTROM.
  QBFLDL(f.tab, s.iarec, f.par, na, namax, ns, nsmax);
  s.par.resize(static_cast<std::size_t>(std::max(na, 0)));
  int nval = na;
  if (na > 0) QBFRA1(JGET, f.tab, s.iarec, f.par, s.par, na, nval);
  s.hs = Reals(f.tab, s.iarec, f.hsi);
  s.tz = Reals(f.tab, s.iarec, f.tzi);
  s.prb = Reals(f.tab, s.iarec, f.prb);
  s.spc = Names(f.tab, s.iarec, f.spc);
  s.spr = Names(f.tab, s.iarec, f.spr);
  return s;
}

// The five parameters of a shape function, empty when it does not exist.
std::vector<float> ShapeParameters(std::string_view name) {
  const FunFields f = ZuFunFields();
  const int iarec = ZuFindFun(name);
  if (iarec == JNOADR) return {};
  std::vector<float> p(5, 0.0f);
  int nval = 5;
  QBFRA1(JGET, f.tab, iarec, f.par, p, 5, nval);
  // Cuts the vector to the number of values delivered, so its size shows how many the function
  // has: PDIS gives four, the PDOH functions five.
  p.resize(static_cast<std::size_t>(std::max(nval, 0)));
  return p;
}

std::string Numbers(const std::vector<float>& v) {
  std::string s;
  char b[32];
  for (float x : v) {
    // Seven significant digits hide the tail a float shows as a double: 0.1f prints as 0.1. Table
    // comparisons are therefore made to this precision, not bit by bit.
    std::snprintf(b, sizeof b, " %.7g", static_cast<double>(x));
    s += b;
  }
  return s;
}

std::string Join(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& x : v) s += " " + x;
  return s;
}

// Every wave statistics and every spectrum shape function of the model as
// text, in table order: what a replay must give again.
std::vector<std::string> Tables() {
  std::vector<std::string> rows;
  // Both listings below share this buffer. Leftovers of the first do no harm, because after each
  // call only the first n names are read.
  std::vector<char> names(1000 * 8, ' ');
  int n = 0;
  ZUFLNA("WST.NAM", " ", 1000, n, names, 8);
  for (int i = 0; i < n; ++i) {
    const std::string name(PaddedTrim(std::string_view(names.data() + 8 * i, 8)));
    const Stored s = Read(name);
    rows.push_back(name + "|" + s.type + "|" + s.text + "|" + s.inp + "|" + Numbers(s.par) + "|" + Numbers(s.hs) + "|" +
                   Numbers(s.tz) + "|" + Numbers(s.prb) + "|" + Join(s.spc) + "|" + Join(s.spr));
  }
  ZUFLNA("FUN.NAM", "WAV-SHA", 1000, n, names, 8);
  for (int i = 0; i < n; ++i) {
    const std::string name(PaddedTrim(std::string_view(names.data() + 8 * i, 8)));
    rows.push_back(name + "|" + Numbers(ShapeParameters(name)));
  }
  return rows;
}

// Writes SPREADING as the spreading of every sea state of NAME, as an
// ASSIGN of a spreading function would.
void AssignSpreading(const std::string& path, std::string_view name, const std::string& spreading) {
  // The model is open only until this function returns, so it is out of scope again before the
  // program is run on the same file.
  OpenedModel model(path);
  // A failing ASSERT leaves only this helper, which must return void for it to compile. The test
  // is marked as failed but its next statements still run.
  ASSERT_EQ(model.status(), 0);
  const Stored s = Read(name);
  ASSERT_NE(s.iarec, JNOADR);
  const WstFields f = ZuWstFields();
  std::string all;
  // One 8-character slot for each sea state, in the layout that Names reads back: three states
  // need 24 characters. The count comes from SPR and not from HS, because a NORDENSTROM record has
  // no HS values but does have one spreading.
  for (std::size_t i = 0; i < s.spr.size(); ++i) all += Chars<8>(spreading).view();
  int n = static_cast<int>(s.spr.size());
  DEDYAC(5, f.tab, s.iarec, f.spr, 1, n, std::span<char>(all), 8);
}

// Ten cells (Hs, Tz, probability) as a matrix row list.
std::string TenCells() {
  std::string rows;
  // The rows run from "1 5 0.1" to "10 14 0.1": ten different Hs, ten different Tz and a
  // probability sum of 1.0, on which the totals in the change test rest.
  for (int i = 1; i <= 10; ++i) rows += " " + std::to_string(i) + " " + std::to_string(4 + i) + " 0.1";
  return rows;
}

// The commands build one model, and the journal of that run is fed as the command file to a
// second, new model in its own folder. Both model files thus remain to be read and compared.
TEST_F(KorvelRun, CreatedWaveStatisticsAreStoredAsEnteredAndTheJournalReplaysThem) {
  const std::string first = Folder("first");
  const std::string commands =
      "CREATE WAVE-STATISTICS 'P1' 'Three cells' SCATTER-DIAGRAM PROBABILITY ( 1 5 0.5 2 5 0.3 2 6 0.18 )\n"
      // The matrix of the next diagram starts empty again.
      "CREATE WAVE-STATISTICS 'P2' 'One cell' SCATTER-DIAGRAM PROBABILITY ( 3 7 1 )\n"
      "CREATE WAVE-STATISTICS 'O1' 'Counted' SCATTER-DIAGRAM OCCURENCE ( 1 5 3 2 6 1 )\n"
      "CREATE WAVE-STATISTICS 'I1' 'ISSC' ISSC-SCATTER-DIAGRAM PROBABILITY ( 1 5 0.25 1.0005 6 0.75 )\n"
      "CREATE WAVE-STATISTICS 'A1' 'Three' ALL-PARAM-SCATTER OCHI-HUBBLE PROBABILITY"
      " ( 1 8 2 0.5 4 1 0.2  2 9 2 1 5 1 0.3  3 10 2 1.5 6 1 0.5 )\n"
      "CREATE WAVE-STATISTICS 'A2' 'Two' ALL-PARAM-SCATTER OCHI-HUBBLE OCCURENCE"
      " ( 1 8 2 0.5 4 1 1  2 9 2 1 5 1 3 )\n"
      "CREATE WAVE-STATISTICS 'A3' 'One' ALL-PARAM-SCATTER OCHI-HUBBLE PROBABILITY ( 4 11 2 1 5 1 1 )\n"
      "CREATE WAVE-STATISTICS 'N1' 'Nordenstrom' NORDENSTROM"
      " ( 5 0.2 1 2 3.3  6 0.5 1.5 2.5 3  7 0.3 2 3 1 ) ;\n"
      "FILE EXIT\n";
  const KorvelResult a = Run(first, "T1", "NEW", commands, "");
  ASSERT_EQ(a.code, 0) << a.out << a.err;
  // The probabilities of P1 add up to 0.5 + 0.3 + 0.18 = 0.98. The session still ends with code 0,
  // so a sum other than 1 is reported but not refused.
  EXPECT_TRUE(
      InOrder(a.out, {"Total probability of scatter diagram P1 is:", "0.98",
                      "Total probability of all parameter scatter A1 is:", "1", "Your KORVEL session is terminated"}))
      << a.out;

  const std::string journal = ReadFile(In(first, "T1.JNL"));
  const std::string second = Folder("second");
  const KorvelResult b = Run(second, "T2", "NEW", journal, "/FORCED-EXIT=ON");
  ASSERT_EQ(b.code, 0) << b.out << b.err;

  std::vector<std::string> tables[2];
  const std::string files[2] = {In(first, "T1.MOD"), In(second, "T2.MOD")};
  for (int i = 0; i < 2; ++i) {
    OpenedModel model(files[i]);
    ASSERT_EQ(model.status(), 0);
    tables[i] = Tables();
    // The detailed checks below need the first model, the one open in this round. The replayed
    // model is covered by comparing its whole tables after the loop.
    if (i > 0) continue;

    // Probabilities are stored as entered; PAR(3) is their sum.
    const Stored p1 = Read("P1");
    EXPECT_EQ(p1.type, "SCATTER");
    EXPECT_EQ(p1.text, "Three cells");
    EXPECT_EQ(p1.inp, "Probability");
    EXPECT_EQ(p1.prb, (std::vector<float>{0.5f, 0.3f, 0.18f}));
    ASSERT_EQ(p1.par.size(), 3u);
    // PAR(1) and PAR(2) count the different Hs and Tz values, not the cells: Hs 1, 2, 2 gives 2
    // and Tz 5, 5, 6 gives 2.
    EXPECT_EQ(p1.par[0], 2.0f);
    EXPECT_EQ(p1.par[1], 2.0f);
    EXPECT_FLOAT_EQ(p1.par[2], 0.98f);
    EXPECT_EQ(p1.spc, (std::vector<std::string>(3, "PDPM1")));
    EXPECT_EQ(p1.spr, (std::vector<std::string>(3, "NONE")));
    EXPECT_EQ(Read("P2").prb, (std::vector<float>{1.0f}));

    // Occurrences become probabilities; PAR(3) keeps the count.
    const Stored o1 = Read("O1");
    EXPECT_EQ(o1.inp, "Occurence");
    // The counts 3 and 1 are divided by their sum 4.
    EXPECT_EQ(o1.prb, (std::vector<float>{0.75f, 0.25f}));
    ASSERT_EQ(o1.par.size(), 3u);
    EXPECT_EQ(o1.par[2], 4.0f);

    // Values within 0.001 of one another count once.
    const Stored i1 = Read("I1");
    EXPECT_EQ(i1.type, "ISSC-SCATTER");
    EXPECT_EQ(i1.spc, (std::vector<std::string>(2, "PDIS")));
    ASSERT_EQ(i1.par.size(), 3u);
    // Hs 1 and 1.0005 lie 0.0005 apart and count as one value, while Tz 5 and 6 stay two.
    EXPECT_EQ(i1.par[0], 1.0f);
    EXPECT_EQ(i1.par[1], 2.0f);

    // One shape function per sea state, numbered on from those there are.
    const Stored a1 = Read("A1");
    const Stored a2 = Read("A2");
    EXPECT_EQ(a1.type, "ALL-PARAM-SCATTER");
    EXPECT_EQ(a1.spc, (std::vector<std::string>{"PDOH1", "PDOH2", "PDOH3"}));
    EXPECT_EQ(a2.spc, (std::vector<std::string>{"PDOH4", "PDOH5"}));
    EXPECT_EQ(a1.hs, (std::vector<float>{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(a1.tz, (std::vector<float>{8.0f, 9.0f, 10.0f}));
    // The last four parameters are the third to sixth numbers of the cell, here 2 1 5 1 from "2 9
    // 2 1 5 1 0.3". The first is a running number, not the Hs: PDOH5, also made from a cell with
    // Hs 2, has 5 there.
    EXPECT_EQ(ShapeParameters("PDOH2"), (std::vector<float>{2.0f, 2.0f, 1.0f, 5.0f, 1.0f}));
    EXPECT_EQ(ShapeParameters("PDOH5"), (std::vector<float>{5.0f, 2.0f, 1.0f, 5.0f, 1.0f}));
    EXPECT_EQ(a2.prb, (std::vector<float>{0.25f, 0.75f}));
    // A new diagram holds only its own cells, not those of the one before.
    EXPECT_EQ(Read("A3").spc, (std::vector<std::string>{"PDOH6"}));

    // The Nordenstrom model: the dialog's defaults and three weather rows.
    const Stored n1 = Read("N1");
    EXPECT_EQ(n1.type, "NORDENSTROM");
    // PAR has the same 215 values whatever the number of weather rows: three here, one in the
    // change test.
    ASSERT_EQ(n1.par.size(), 215u);
    EXPECT_EQ(std::vector<float>(n1.par.begin(), n1.par.begin() + 15),
              (std::vector<float>{1, 1, 1, 3, 11, 20, 0, 3, 21.0f, 1.68f, 0.75f, 0.143f, 2.83f, 0.44f, 0.12f}));
    // The weather rows start at index 15 with five values each, in the order entered, so the
    // second row starts at index 20.
    EXPECT_EQ(std::vector<float>(n1.par.begin() + 15, n1.par.begin() + 30),
              (std::vector<float>{5, 0.2f, 1, 2, 3.3f, 6, 0.5f, 1.5f, 2.5f, 3, 7, 0.3f, 2, 3, 1}));
    EXPECT_TRUE(n1.hs.empty());
    EXPECT_EQ(n1.spc, (std::vector<std::string>{"PDPM1"}));
    EXPECT_EQ(n1.spr, (std::vector<std::string>{"NONE"}));

    // The fixed shape functions exist once.
    EXPECT_EQ(ShapeParameters("PDIS").size(), 4u);
    // Several statistics here name PDPM1, yet only one row may start with it. The bar in the
    // prefix keeps longer names such as PDPM10 from matching, and rows of wave statistics start
    // with their own names.
    EXPECT_EQ(std::count_if(tables[0].begin(), tables[0].end(),
                            [](const std::string& r) { return r.rfind("PDPM1|", 0) == 0; }),
              1);
  }
  EXPECT_EQ(tables[1], tables[0]);
}

// Each kind of change is checked against the record address or the shape function names noted
// before it: S10 grows from ten to twelve cells, while O1, A1 and N1 keep their counts.
TEST_F(KorvelRun, ChangedWaveStatisticsKeepOrMoveTheirRecordAsTheirCellCountDoes) {
  const std::string folder = Folder("change");
  const std::string model = In(folder, "T1.MOD");
  const std::string create = "CREATE WAVE-STATISTICS 'S10' 'Ten' SCATTER-DIAGRAM PROBABILITY (" + TenCells() +
                             " )\n"
                             "CREATE WAVE-STATISTICS 'O1' 'Counted' SCATTER-DIAGRAM OCCURENCE ( 1 5 3 2 6 1 )\n"
                             "CREATE WAVE-STATISTICS 'A1' 'Three' ALL-PARAM-SCATTER OCHI-HUBBLE PROBABILITY"
                             " ( 1 8 2 0.5 4 1 0.2  2 9 2 1 5 1 0.3  3 10 2 1.5 6 1 0.5 )\n"
                             "CREATE WAVE-STATISTICS 'A2' 'Two' ALL-PARAM-SCATTER OCHI-HUBBLE OCCURENCE"
                             " ( 1 8 2 0.5 4 1 1  2 9 2 1 5 1 3 )\n"
                             "CREATE WAVE-STATISTICS 'N1' 'Nordenstrom' NORDENSTROM ( 5 0.2 1 2 3.3 ) ;\n"
                             "FILE EXIT\n";
  ASSERT_EQ(Run(folder, "T1", "NEW", create, "").code, 0);
  // The spreadings are written straight into the file between two program runs, so no journal
  // holds them. A replay can only give them if it starts from a model that already has them.
  AssignSpreading(model, "S10", "COS4");
  AssignSpreading(model, "N1", "COS2");
  // The same model in a second folder, for the replay of the changes.
  const std::string replay = Folder("replay");
  // The copy has to be taken here, after the spreadings are assigned and before the changes are
  // run. Earlier it would lack COS4 and COS2, later the changes would be applied twice.
  WriteFile(In(replay, "T1.MOD"), ReadFile(model));
  int before10 = JNOADR, beforeN1 = JNOADR;
  {
    OpenedModel m(model);
    ASSERT_EQ(m.status(), 0);
    before10 = Read("S10").iarec;
    beforeN1 = Read("N1").iarec;
  }

  const std::string change =
      // Two cells more: a new record, every sea state with the old first spreading.
      "CHANGE WAVE-STATISTICS S10 'Twelve' SCATTER-DIAGRAM ( 11 15 0.05 12 16 0.05 )\n"
      // The counts come back as entered and are stored again unchanged.
      "CHANGE WAVE-STATISTICS O1 'Counted again' SCATTER-DIAGRAM ( LIST )\n"
      // Same count: the shape functions are rewritten under their names.
      "CHANGE WAVE-STATISTICS A1 'Three' ALL-PARAM-SCATTER OCHI-HUBBLE ( )\n"
      "CHANGE WAVE-STATISTICS N1 'Log' NORDENSTROM ( ) 20 LOG-NORMAL ;\n"
      "FILE EXIT\n";
  const KorvelResult r = Run(folder, "T1", "OLD", change, "");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  // The total is the ten old cells at 0.1 plus the two new ones at 0.05, so 1.10. This also shows
  // that CHANGE starts from the stored cells and adds to them.
  EXPECT_TRUE(InOrder(r.out, {"Total probability of scatter diagram S10 is:   1.10",
                              "The number of wave statistics data for S10 has changed. Check assigned",
                              "wave spreading.", "Hs    Tz    Occurences\n1.0   5.0   3\n2.0   6.0   1\n"}))
      << r.out;
  // A1 keeps its three cells, so the warning to check the spreading must not appear for it.
  EXPECT_EQ(r.out.find("data for A1 has changed"), std::string::npos) << r.out;

  // The journal of this session, run on the model as it was, gives the same tables.
  const std::string journal = ReadFile(In(folder, "T1.JNL"));
  // Takes the last session mark, so that only the changes are replayed. The CREATE commands of the
  // first session would meet names that the copied model already holds.
  const std::size_t session = journal.rfind("%% Opened");
  ASSERT_NE(session, std::string::npos) << journal;
  const KorvelResult again = Run(replay, "T1", "OLD", journal.substr(session), "/FORCED-EXIT=ON");
  ASSERT_EQ(again.code, 0) << again.out << again.err;
  std::vector<std::string> replayed;
  {
    OpenedModel m(In(replay, "T1.MOD"));
    ASSERT_EQ(m.status(), 0);
    replayed = Tables();
  }

  OpenedModel m(model);
  ASSERT_EQ(m.status(), 0);
  EXPECT_EQ(Tables(), replayed);
  const Stored s10 = Read("S10");
  // More cells move the record to a new address, so an address held from before the change no
  // longer finds S10. N1 below keeps its address.
  EXPECT_NE(s10.iarec, before10);
  EXPECT_EQ(s10.text, "Twelve");
  ASSERT_EQ(s10.prb.size(), 12u);
  // The new cells follow the old ones: index 11 is the row "12 16 0.05".
  EXPECT_EQ(s10.hs[11], 12.0f);
  // All twelve entries are checked, so the two added sea states must have taken over COS4 as well.
  EXPECT_EQ(s10.spr, (std::vector<std::string>(12, "COS4")));
  EXPECT_EQ(s10.spc, (std::vector<std::string>(12, "PDPM1")));
  ASSERT_EQ(s10.par.size(), 3u);
  EXPECT_EQ(s10.par[0], 12.0f);
  // The sum of twelve rounded floats need not be exactly 1.1f, hence the tolerance.
  EXPECT_NEAR(s10.par[2], 1.1f, 1e-5f);
  EXPECT_EQ(s10.par[1], 12.0f);

  const Stored o1 = Read("O1");
  EXPECT_EQ(o1.text, "Counted again");
  EXPECT_EQ(o1.inp, "Occurence");
  EXPECT_EQ(o1.prb, (std::vector<float>{0.75f, 0.25f}));
  ASSERT_EQ(o1.par.size(), 3u);
  EXPECT_EQ(o1.par[2], 4.0f);

  const Stored a1 = Read("A1");
  EXPECT_EQ(a1.spc, (std::vector<std::string>{"PDOH1", "PDOH2", "PDOH3"}));
  // The names stay but the running number goes on: creating A1 and A2 used 1 to 5, so the
  // rewritten PDOH1 to PDOH3 hold 6 to 8. The other four parameters are those entered at creation.
  EXPECT_EQ(ShapeParameters("PDOH1"), (std::vector<float>{6.0f, 2.0f, 0.5f, 4.0f, 1.0f}));
  EXPECT_EQ(ShapeParameters("PDOH3"), (std::vector<float>{8.0f, 2.0f, 1.5f, 6.0f, 1.0f}));

  const Stored n1 = Read("N1");
  EXPECT_EQ(n1.iarec, beforeN1);
  EXPECT_EQ(n1.text, "Log");
  ASSERT_EQ(n1.par.size(), 215u);
  EXPECT_EQ(n1.par[3], 1.0f);
  // This value is 0 under the dialog's defaults in the create test and 1 after the LOG-NORMAL
  // answer.
  EXPECT_EQ(n1.par[6], 1.0f);
  EXPECT_EQ(n1.par[15], 5.0f);
  // The spreading assigned between the runs survives the change, as the record keeps its single
  // sea state entry.
  EXPECT_EQ(n1.spr, (std::vector<std::string>{"COS2"}));
}

TEST_F(KorvelRun, DeletedWaveStatisticsAreGoneAndWhatNamedThemStays) {
  const std::string folder = Folder("delete");
  const std::string commands =
      "CREATE WAVE-STATISTICS 'P1' 'One' SCATTER-DIAGRAM PROBABILITY ( 1 5 1 )\n"
      "CREATE WAVE-STATISTICS 'A1' 'Two' ALL-PARAM-SCATTER OCHI-HUBBLE PROBABILITY"
      " ( 1 8 2 0.5 4 1 0.5  2 9 2 1 5 1 0.5 )\n"
      "DELETE WAVE-STATISTICS ( P1 A1 YTX-NA )\n"
      "FILE EXIT\n";
  const KorvelResult r = Run(folder, "T1", "NEW", commands, "");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  OpenedModel m(In(folder, "T1.MOD"));
  ASSERT_EQ(m.status(), 0);
  EXPECT_EQ(ZuFindWst("P1"), JNOADR);
  EXPECT_EQ(ZuFindWst("A1"), JNOADR);
  EXPECT_EQ(ZuFindWst("YTX-NA"), JNOADR);
  // YTX-WW was not made by these commands and was not in the DELETE list, so it shows that only
  // the named statistics went.
  EXPECT_NE(ZuFindWst("YTX-WW"), JNOADR);
  // The shape functions of a deleted all-parameter scatter stay.
  EXPECT_EQ(ShapeParameters("PDOH2").size(), 5u);
}

// A refused command says why and leaves the stored statistics as they were.
TEST_F(KorvelRun, RefusedWaveStatisticsCommandsSayWhyAndStoreNothing) {
  const std::string folder = Folder("refused");
  const std::string model = In(folder, "T1.MOD");
  ASSERT_EQ(
      Run(folder, "T1", "NEW", "CREATE WAVE-STATISTICS 'P1' 'One' SCATTER-DIAGRAM PROBABILITY ( 1 5 1 )\nEXIT\n", "")
          .code,
      0);
  std::vector<std::string> before;
  {
    OpenedModel m(model);
    ASSERT_EQ(m.status(), 0);
    before = Tables();
  }
  // The texts must appear in the output in the order given. Long messages are split where the
  // program wraps its lines.
  struct Case {
    const char* command;
    std::vector<std::string> says;
  };
  // All cases run one after another on the same model, so each must leave it untouched for the
  // next. Z1 is refused because counts are divided by their sum, which is zero here.
  const Case cases[] = {
      {"CREATE WAVE-STATISTICS 'P1' 'Again' SCATTER-DIAGRAM PROBABILITY ( 2 6 1 )",
       {"Wave statistics P1", "already exists"}},
      {"CHANGE WAVE-STATISTICS YTX-WW", {"YTX-WW scatter can not be changed."}},
      {"CREATE WAVE-STATISTICS 'E1' 'Empty' SCATTER-DIAGRAM PROBABILITY ( )",
       {"Total probability of scatter diagram E1 is:   0.00", "No cells in the diagram specified. The",
        "scatter diagram is not stored"}},
      {"CREATE WAVE-STATISTICS 'Z1' 'Zero' SCATTER-DIAGRAM OCCURENCE ( 1 5 0 2 5 0 )",
       {"The occurrences of the diagram sum to zero. The", "scatter diagram is not stored"}},
      {"CREATE WAVE-STATISTICS 'A1' 'Empty' ALL-PARAM-SCATTER OCHI-HUBBLE OCCURENCE ( )",
       {"No cells in the diagram specified. The"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const KorvelResult r = Run(folder, "T1", "OLD", std::string(c.command) + "\nEXIT\n");
    std::string out = r.out;
    std::size_t at = 0;
    for (const std::string& line : c.says) {
      // Each search begins where the previous text was found, which is what checks the order.
      at = out.find(line, at);
      ASSERT_NE(at, std::string::npos) << line << "\n" << out;
    }
    OpenedModel m(model);
    ASSERT_EQ(m.status(), 0);
    // The tables include the shape functions, so a refused command may not leave one of those
    // behind either.
    EXPECT_EQ(Tables(), before);
  }
}

}  // namespace
}  // namespace korvel::sessiontest
