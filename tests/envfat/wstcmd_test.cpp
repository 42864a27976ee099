// The wave statistics dialogs driven as the interface drives them: the
// values a dialog hands over are put into the data buffer, then the
// dispatcher is called with the dialog's action code.
#include "envfat/wstcmd.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "envfat/funtab.h"
#include "foundation/state/reset.h"
#include "tests/envfat/wst_fixture.h"
#include "ui/xs.h"

namespace korvel::envtest {
namespace {

// Puts values into the data buffer under a dialog's field names, runs an action and reads the
// buffer back. The put helpers drop the buffer's own status, so a mistyped field name shows only
// in a later check.
class WstCommandTest : public WstTest {
 protected:
  static int Create(std::string_view code) {
    // Starts at a value that no test expects, so an action that leaves the status unset is
    // noticed.
    int st = 99;
    ZUCCRE(code, st);
    return st;
  }
  static void Text(std::string_view ident, std::string_view text) {
    int s = 0;
    XSPTXT(ident, text, s);
  }
  static void Alt(std::string_view ident, std::string_view text) {
    int s = 0;
    XSPALT(ident, text, s);
  }
  static void Reals(std::string_view ident, std::vector<float> v) {
    int s = 0, n = 0;
    XSPRVC(ident, v, static_cast<int>(v.size()), n, s);
  }
  static void Ints(std::string_view ident, std::vector<int32_t> v) {
    int s = 0, n = 0;
    XSPIVC(ident, v, static_cast<int>(v.size()), n, s);
  }
  static std::vector<float> GotReals(std::string_view ident) {
    std::vector<float> v(700);
    int s = 0, n = 0;
    XSGRVC(ident, v, 700, n, s);
    // Cut to the count received, or to nothing if the read fails, so a missing field compares as
    // an empty list.
    v.resize(static_cast<size_t>(s == 0 ? n : 0));
    return v;
  }
  static std::vector<int32_t> GotInts(std::string_view ident) {
    std::vector<int32_t> v(700);
    int s = 0, n = 0;
    XSGIVC(ident, v, 700, n, s);
    v.resize(static_cast<size_t>(s == 0 ? n : 0));
    return v;
  }
  // The CREATE dialog of a scatter diagram.
  static void ScatterDialog(std::string_view name, std::string_view input) {
    // The buffer is emptied first, or values of an earlier dialog would be taken as entries of
    // this one. The opening action then runs before the fields are filled in.
    XSRSET();
    // A failure here returns from this helper only; the calling test goes on.
    ASSERT_EQ(Create("Cre+WSt+Upd"), 0);
    Text("Name", name);
    Text("Descr", "Test scatter");
    Alt("Type", "Scatter Diagram");
    Alt("Input", input);
  }
  static std::vector<float> Cells(int n, float first) {
    std::vector<float> v;
    // Steps of 1 make the values distinct: Cells(3, 1.0f) is 1, 2, 3.
    for (int i = 0; i < n; ++i) v.push_back(first + static_cast<float>(i));
    return v;
  }
  // Chooses NAME in the CHANGE dialog.
  static int Choose(std::string_view name) {
    XSRSET();
    // The name goes in before the action, which looks it up and loads its values into the buffer.
    // A later "Cha+WSt+Acc" works on the statistics chosen here.
    Text("Name", name);
    return Create("Cha+WSt+Nam+Upd");
  }
  // Writes one spreading name straight into the record, past the dialogs. The index i counts from
  // 1, so i = 2 is element 1 of what Read returns.
  static void SetSpreading(std::string_view name, int i, std::string_view spreading) {
    const WstFields f = ZuWstFields();
    const int iarec = ZuFindWst(name);
    Chars<8> s(spreading);
    int n = 1;
    DEDYAC(JPUT, f.tab, iarec, f.spr, i, n, s.span(), 8);
  }
};

TEST_F(WstCommandTest, ProbabilitiesAreStoredAsEntered) {
  ScatterDialog("PROB", "Probability");
  Reals("ProHs", {1.0f, 2.0f, 3.0f});
  Reals("ProTz", {5.0f, 5.0f, 6.0f});
  // The sum is 0.98 and stays so: the probabilities are stored as they are and not scaled to 1,
  // with the sum kept in the third parameter.
  Reals("Prob", {0.5f, 0.3f, 0.18f});
  ASSERT_EQ(Create("Cre+WSt+Sca+Acc"), 0);
  const Stored s = Read("PROB");
  EXPECT_EQ(s.type, "SCATTER");
  EXPECT_EQ(s.inp, "Probability");
  EXPECT_EQ(s.prb, (std::vector<float>{0.5f, 0.3f, 0.18f}));
  ASSERT_EQ(s.par.size(), 3u);
  EXPECT_EQ(s.par[0], 3.0f);
  // Tz 5 occurs twice, so three cells have only two distinct periods.
  EXPECT_EQ(s.par[1], 2.0f);
  EXPECT_FLOAT_EQ(s.par[2], 0.98f);
  EXPECT_TRUE(Said("Total probability of scatter diagram PROB is:"));
  EXPECT_EQ(s.spc, (std::vector<std::string>(3, "PDPM1")));
  EXPECT_EQ(s.spr, (std::vector<std::string>(3, "NONE")));
  EXPECT_EQ(FunType("PDPM1"), "WAV-SHA-PM");
  EXPECT_EQ(FunType("PDIS"), "WAV-SHA-ISSC");
  // The name check refuses the name now.
  XSRSET();
  Text("Name", "PROB");
  EXPECT_EQ(Create("Cre+WSt+Nam+Acc"), 1);
  EXPECT_TRUE(Said("already exists"));
}

TEST_F(WstCommandTest, OccurrencesAreStoredAsProbabilitiesAndReloadAsCounts) {
  ScatterDialog("OCC", "Occurence");
  Reals("OccHs", {1.0f, 2.0f});
  Reals("OccTz", {5.0f, 6.0f});
  Ints("Occur", {3, 1});
  ASSERT_EQ(Create("Cre+WSt+Sca+Acc"), 0);
  const Stored s = Read("OCC");
  // Each count is divided by the total 4. The total is kept as the third parameter, which lets
  // CHANGE get the counts back: 0.75 * 4 = 3 and 0.25 * 4 = 1.
  EXPECT_EQ(s.prb, (std::vector<float>{0.75f, 0.25f}));
  EXPECT_EQ(s.par[2], 4.0f);
  ASSERT_EQ(Choose("OCC"), 0);
  EXPECT_EQ(GotInts("Occur"), (std::vector<int32_t>{3, 1}));
  EXPECT_EQ(GotReals("OccHs"), (std::vector<float>{1.0f, 2.0f}));
}

TEST_F(WstCommandTest, RefusalsLeaveNothingStored) {
  ScatterDialog("EMPTY", "Probability");
  // No cell has been entered. The total is still reported, but the action is refused and no record
  // is made.
  EXPECT_EQ(Create("Cre+WSt+Sca+Acc"), 1);
  EXPECT_TRUE(Said("Total probability of scatter diagram EMPTY is:"));
  EXPECT_TRUE(Said("No cells in the diagram specified. The"));
  EXPECT_EQ(ZuFindWst("EMPTY"), JNOADR);
  // Occurrences that sum to zero have no probabilities.
  ScatterDialog("ZERO", "Occurence");
  Reals("OccHs", {1.0f, 2.0f});
  Reals("OccTz", {5.0f, 6.0f});
  // Two cells are present but their total is 2 - 2 = 0, which cannot serve as a divisor, so this
  // is refused as well.
  Ints("Occur", {2, -2});
  EXPECT_EQ(Create("Cre+WSt+Sca+Acc"), 1);
  EXPECT_EQ(ZuFindWst("ZERO"), JNOADR);
  // The built-in names, on CREATE too; an unknown code.
  int st = 0;
  ZULIBW(st);
  // Cleared so that the refusals below are not mixed with the messages from storing the diagrams.
  qbtest::Messages().clear();
  ScatterDialog("YTX-NA", "Probability");
  Reals("ProHs", {1.0f});
  Reals("ProTz", {5.0f});
  Reals("Prob", {1.0f});
  // The built-in name is refused although the entries themselves are complete; CHANGE refuses
  // already when the name is chosen.
  EXPECT_EQ(Create("Cre+WSt+Sca+Acc"), 1);
  EXPECT_TRUE(Said("YTX-NA scatter can not be changed."));
  EXPECT_EQ(Choose("YTX-WW"), 1);
  EXPECT_TRUE(Said("YTX-WW scatter can not be changed."));
  EXPECT_EQ(Create("Cre+WSt+Sca+Upd"), 1);
  EXPECT_TRUE(Said("Callback to S/R ZUCWST is illegal. Action code:"));
  EXPECT_EQ(Create("Cha+WSt+Upd"), 0);
}

// The statistics chosen for CHANGE in one model are not the choice in the
// next model the program opens: the CHANGE there is refused and writes
// nothing, where a choice kept over would name a record of the first model.
TEST_F(WstCommandTest, ChoiceOfTheFirstModelIsGoneInTheNext) {
  ScatterDialog("FIRST", "Probability");
  Reals("ProHs", {1.0f, 2.0f});
  Reals("ProTz", {5.0f, 6.0f});
  Reals("Prob", {0.5f, 0.5f});
  ASSERT_EQ(Create("Cre+WSt+Sca+Acc"), 0);
  // The choice is made while the first model is open, and no Choose follows in the second one.
  ASSERT_EQ(Choose("FIRST"), 0);
  Close();
  ResetModelState();
  BringModel(true);
  Text("Name", "FIRST");
  Alt("Type", "Scatter Diagram");
  Text("Descr", "Changed");
  EXPECT_EQ(Create("Cha+WSt+Acc"), 1);
  EXPECT_EQ(ZuFindWst("FIRST"), JNOADR);
}

TEST_F(WstCommandTest, ChangeThatGrowsTheDiagramMovesItToANewRecord) {
  ScatterDialog("GROW", "Probability");
  Reals("ProHs", Cells(10, 1.0f));
  Reals("ProTz", Cells(10, 4.0f));
  Reals("Prob", std::vector<float>(10, 0.1f));
  ASSERT_EQ(Create("Cre+WSt+Sca+Acc"), 0);
  // Two cells get different spreadings, so that it can be seen which one survives a change in the
  // number of cells.
  SetSpreading("GROW", 1, "COS2");
  SetSpreading("GROW", 2, "COS4");
  const int before = ZuFindWst("GROW");
  ASSERT_EQ(Choose("GROW"), 0);
  EXPECT_EQ(GotReals("Prob").size(), 10u);
  Alt("Type", "Scatter Diagram");
  Text("Descr", "Grown");
  Reals("ProHs", Cells(12, 1.0f));
  Reals("ProTz", Cells(12, 4.0f));
  Reals("Prob", std::vector<float>(12, 0.08f));
  qbtest::Messages().clear();
  ASSERT_EQ(Create("Cha+WSt+Acc"), 0);
  const Stored s = Read("GROW");
  EXPECT_NE(s.iarec, before);
  EXPECT_FALSE(QBRECX(before, ZuWstFields().tab) && ZuFindWst("GROW") == before);
  EXPECT_EQ(s.hs.size(), 12u);
  // With 12 cells in place of 10 the old spreadings no longer match cell by cell. All cells get
  // that of the first one, COS2, while the COS4 of cell 2 is lost, which is why the message asks
  // for a check.
  EXPECT_EQ(s.spr, (std::vector<std::string>(12, "COS2")));
  EXPECT_EQ(s.text, "Grown");
  EXPECT_TRUE(Said("The number of wave statistics data for GROW has changed. Check assigned"));
  EXPECT_TRUE(Said("wave spreading."));
  // A second Apply back to ten cells works on the new record.
  Reals("ProHs", Cells(10, 1.0f));
  Reals("ProTz", Cells(10, 4.0f));
  Reals("Prob", std::vector<float>(10, 0.1f));
  // No Choose comes between the two changes, so the choice has to follow the diagram to its new
  // record; the number held before the first change no longer leads to GROW.
  ASSERT_EQ(Create("Cha+WSt+Acc"), 0);
  EXPECT_EQ(Read("GROW").hs.size(), 10u);
  // The same count again: rewritten in place, spreadings kept.
  SetSpreading("GROW", 2, "COS6");
  const int same = ZuFindWst("GROW");
  ASSERT_EQ(Choose("GROW"), 0);
  // Only type and description are entered; the ten cells are the ones Choose has loaded into the
  // buffer.
  Alt("Type", "Scatter Diagram");
  Text("Descr", "Same");
  qbtest::Messages().clear();
  ASSERT_EQ(Create("Cha+WSt+Acc"), 0);
  const Stored t = Read("GROW");
  EXPECT_EQ(t.iarec, same);
  EXPECT_EQ(t.spr[1], "COS6");
  EXPECT_EQ(t.spr.size(), 10u);
  // An unchanged count keeps the record number and the spreadings, so there is nothing to warn
  // about.
  EXPECT_FALSE(Said("has changed"));
}

TEST_F(WstCommandTest, AllParameterScattersNumberTheirShapeFunctions) {
  // Runs a whole CREATE with n sea states and returns the status of its last action. All six
  // parameters of sea state i are i, so a value read back tells which sea state it belongs to.
  auto dialog = [&](std::string_view name, int n) {
    XSRSET();
    Create("Cre+WSt+Upd");
    Text("Name", name);
    Text("Descr", "Ochi");
    Alt("Type", "All Param Scatter");
    Alt("SpcTyp", "Ochi Hubble");
    Alt("InpSpc", "Probability");
    for (std::string_view id : {"PHss", "PTps", "PShs", "PHsw", "PTpw", "PShw"}) Reals(id, Cells(n, 1.0f));
    // The n equal probabilities add up to 1.
    Reals("AProb", std::vector<float>(static_cast<size_t>(n), 1.0f / static_cast<float>(n)));
    return Create("Cre+WSt+APS+Acc");
  };
  ASSERT_EQ(dialog("APS1", 3), 0);
  ASSERT_EQ(dialog("APS2", 2), 0);
  // Each sea state gets a shape function of its own, and the numbers run on through the model:
  // three for APS1 take 1 to 3, so APS2 goes on with 4 and 5.
  EXPECT_EQ(Read("APS1").spc, (std::vector<std::string>{"PDOH1", "PDOH2", "PDOH3"}));
  EXPECT_EQ(Read("APS2").spc, (std::vector<std::string>{"PDOH4", "PDOH5"}));
  EXPECT_EQ(Read("APS1").type, "ALL-PARAM-SCATTER");
  EXPECT_EQ(FunType("PDOH5"), "WAV-SHA-OCHIHUBB");
  std::array<float, 5> par{};
  int npar = 5, st = 0;
  Chars<16> typ;
  Chars<216> txt;
  std::array<int32_t, 2> scl{};
  // npar goes in as the room in par.
  ZUAFUN("GET", "PDOH2", typ.span(), txt.span(), scl, npar, par, st);
  EXPECT_EQ(par[0], 2.0f);
  EXPECT_EQ(par[3], 2.0f);  // wind Tp of sea state 2
  // CHANGE of the second to three sea states: its two functions go, three
  // new ones follow the three left.
  ASSERT_EQ(Choose("APS2"), 0);
  EXPECT_EQ(GotReals("PTpw").size(), 2u);
  Alt("Type", "All Param Scatter");
  Alt("SpcTyp", "Ochi Hubble");
  for (std::string_view id : {"PHss", "PTps", "PShs", "PHsw", "PTpw", "PShw"}) Reals(id, Cells(3, 1.0f));
  Reals("AProb", std::vector<float>(3, 0.3f));
  ASSERT_EQ(Create("Cha+WSt+Acc"), 0);
  // With PDOH1 to PDOH3 still in use by APS1, the numbering resumes at 4, so the names PDOH4 and
  // PDOH5 are used again.
  EXPECT_EQ(Read("APS2").spc, (std::vector<std::string>{"PDOH4", "PDOH5", "PDOH6"}));
  EXPECT_TRUE(Said("has changed"));
}

TEST_F(WstCommandTest, NordenstromDefaultsAreStoredAndReload) {
  XSRSET();
  ASSERT_EQ(Create("Cre+WSt+Upd"), 0);
  Text("Name", "NORD");
  Text("Descr", "North Sea model");
  Alt("Type", "Nordenstrom");
  // Only the rows of the model are entered. The constants checked below are thus the defaults that
  // the action fills in.
  Reals("Tv", {5.0f, 7.0f, 9.0f});
  Reals("ProTv", {0.3f, 0.5f, 0.2f});
  Reals("H0", {1.0f, 1.5f, 2.0f});
  Reals("HcH0", {0.5f, 0.6f, 0.7f});
  Reals("Gamma", {1.1f, 1.2f, 1.3f});
  ASSERT_EQ(Create("Cre+WSt+Nor+Acc"), 0);
  const Stored s = Read("NORD");
  EXPECT_EQ(s.type, "NORDENSTROM");
  ASSERT_EQ(s.par.size(), 215u);
  const std::vector<float> expect{1, 1, 1, 3, 11, 20, 0, 3, 21.0f, 1.68f, 0.75f, 0.143f, 2.83f, 0.44f, 0.12f};
  EXPECT_EQ(std::vector<float>(s.par.begin(), s.par.begin() + 15), expect);
  // The 15 leading values are followed by rows of five, so row r starts at 15 + 5 * (r - 1): row 3
  // at 25, and Gamma of row 1 at 15 + 4 = 19.
  EXPECT_EQ(s.par[15], 5.0f);  // row 1: Tv, ProTv, H0, HcH0, Gamma
  EXPECT_EQ(s.par[19], 1.1f);
  EXPECT_EQ(s.par[25], 9.0f);  // row 3
  EXPECT_EQ(s.spc, (std::vector<std::string>{"PDPM1"}));
  SetSpreading("NORD", 1, "COS2");
  ASSERT_EQ(Choose("NORD"), 0);
  EXPECT_EQ(GotReals("Gamma"), (std::vector<float>{1.1f, 1.2f, 1.3f}));
  // The one entry that differs; everything else is as Choose left it in the buffer.
  Alt("TzDis", "Log Normal");
  qbtest::Messages().clear();
  ASSERT_EQ(Create("Cha+WSt+Acc"), 0);
  const Stored t = Read("NORD");
  // The model has a single shape function before and after, so the record is rewritten in place
  // and its spreading stays.
  EXPECT_EQ(t.iarec, s.iarec);
  // The seventh parameter holds the Tz distribution, 0 by default and 1 for the log-normal one;
  // the next Choose turns the 1 back into the dialog's text.
  EXPECT_EQ(t.par[6], 1.0f);
  EXPECT_EQ(t.spr, (std::vector<std::string>{"COS2"}));
  ASSERT_EQ(Choose("NORD"), 0);
  Chars<20> alt;
  int st = 0;
  XSGALT("TzDis", alt.span(), st);
  EXPECT_EQ(alt.trimmed(), "Log Normal");
}

TEST_F(WstCommandTest, DeletionRemovesTheChosenStatistics) {
  int st = 0;
  ZULIBW(st);
  auto del = [](std::string_view code) {
    int s = 99;
    ZUCDEL(code, s);
    return s;
  };
  XSRSET();
  ASSERT_EQ(del("Del+WaS+Nam+Fil"), 0);
  int n = 0, s = 0;
  std::string names(16, ' ');
  // The action has put the names of the stored statistics into the list, 8 characters each, so the
  // two built-in ones fill the 16 characters.
  XSGTVC("Name", std::span<char>(names), 2, n, s, 8);
  EXPECT_EQ(n, 2);
  Text("Name", "YTX-NA");
  // Three names in fields of 8 characters, the second of which is not in the model. It does not
  // stop the deletion: YTX-WW behind it goes too and the status is 0.
  std::string chosen = "YTX-NA  GONE    YTX-WW  ";
  int nput = 0;
  XSPTVC("Name", chosen, 3, nput, s, 8);
  ASSERT_EQ(del("Del+WaS+Acc"), 0);
  EXPECT_EQ(ZuFindWst("YTX-NA"), JNOADR);
  EXPECT_EQ(ZuFindWst("YTX-WW"), JNOADR);
  qbtest::Messages().clear();
  // The deletion leaves a mark that excuses just the next filling of the list. That call uses it
  // up, and the same call made again reports the empty model with status 1.
  EXPECT_EQ(del("Del+WaS+Nam+Fil"), 0);  // emptied by the deletion: silent
  EXPECT_FALSE(Said("No wave statistics exist,"));
  EXPECT_EQ(del("Del+WaS+Nam+Fil"), 1);
  EXPECT_TRUE(Said("No wave statistics exist, thus none can be deleted."));
  EXPECT_EQ(del("Del+WaS+Upd"), 0);
  // A code the dispatcher does not know gives status 1 and is named in a message, while the update
  // action before it is accepted with nothing to do.
  EXPECT_EQ(del("Del+WaS+Xyz"), 1);
  EXPECT_TRUE(Said("Callback to S/R ZUDLWS is illegal. Action code:"));
}

}  // namespace
}  // namespace korvel::envtest
