// ASSIGN of K-factors and S-N curves through the real program in line mode:
// a command file opens and transfers the nine-node fixture (four shells and
// a solid, all sharing one check-position record) and assigns; the
// model's MEM and POS tables are read back, and the run's journal is
// replayed in another folder to the same tables.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "qb/src/checks.h"
#include "tests/support/korvel_run.h"
#include "tests/session/opened_model.h"
#include "tests/session/transfer_fixture.h"

namespace korvel::sessiontest {
namespace {

using transfertest::NineNodeFixture;

constexpr const char* kTransfer =
    "FILE OPEN ' ' 'PLATE' VKB\n"
    "FILE TRANSFER 1 'PANEL' 'LOADS' 'Fixture loads'\n";

int Field(std::string_view name, int& idtab) {
  int fld = 0, kind = 0, ierr = 0;
  QBGTID(name, idtab, fld, kind, ierr);
  return ierr == 0 ? fld : 0;
}

// What the model holds of one element.
struct ElementRow {
  std::array<float, 3> kfc{};
  int fck = -1;
};

// The elements of the superelement directory, by name (trimmed), and the
// S-N curves of each POS record, by record.
struct ModelTables {
  std::map<std::string, ElementRow> elements;
  std::map<int, std::vector<std::string>> curves;
  bool operator==(const ModelTables& o) const {
    if (curves != o.curves || elements.size() != o.elements.size()) return false;
    for (const auto& [name, row] : elements) {
      const auto it = o.elements.find(name);
      if (it == o.elements.end() || it->second.kfc != row.kfc || it->second.fck != row.fck) return false;
    }
    return true;
  }
};

ModelTables ReadTables(const std::string& path) {
  ModelTables t;
  OpenedModel model(path);
  EXPECT_EQ(model.status(), 0);
  if (model.status() != 0) return t;
  Chars<80> text;
  int mxtab = 0, mxfld = 0, msdir = 0, ierr = 0;
  QBDIRO(11, 2, JOLDRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
  EXPECT_EQ(ierr, 0);
  if (ierr != 0) return t;
  int mem = 0, pos = 0;
  const int nam = Field("MEM.NAM", mem), kfc = Field("MEM.KFC", mem), fck = Field("MEM.FCK", mem);
  const int snc = Field("POS.SNC", pos);
  for (int iarec = JNOADR;;) {
    QBADAD(mem, JALLNX, iarec);
    if (iarec == JNOADR) break;
    Chars<8> name;
    int n = 8;
    QBFC1(JGET, mem, iarec, nam, name.span(), n);
    ElementRow row;
    int three = 3, got = 0;
    QBFRA1(JGET, mem, iarec, kfc, row.kfc, three, got);
    int32_t f = 0;
    QBFI1(JGET, mem, iarec, fck, f);
    row.fck = f;
    std::string key(name.trimmed());
    key.erase(0, key.find_first_not_of(' '));
    t.elements[key] = row;
  }
  for (int iarec = JNOADR;;) {
    QBADAD(pos, JALLNX, iarec);
    if (iarec == JNOADR) break;
    int na = 0, namax = 0, ns = 0, nsmax = 0;
    QBFLDL(pos, iarec, snc, na, namax, ns, nsmax);
    std::string all(static_cast<std::size_t>(16 * std::max(na, 0)), ' ');
    int nv = na, nc = 16;
    if (na > 0) QBFCA1(JGET, pos, iarec, snc, std::span<char>(all), nv, nv, nc, 16);
    std::vector<std::string> names;
    for (int k = 0; k < na; ++k) names.emplace_back(PaddedTrim(std::string_view(all).substr(16 * k, 16)));
    t.curves[iarec] = names;
  }
  return t;
}

class KorvelKFactor : public KorvelRun {
 protected:
  std::string FixtureFolder(const std::string& name) {
    const std::string folder = Folder(name);
    EXPECT_TRUE(BuildResultsFile(NineNodeFixture(), In(folder, "PLATE.VKB")));
    return folder;
  }
  // Runs the transfer and COMMANDS on a new model M in a fresh fixture
  // folder; the result and the journal come back.
  KorvelResult RunModel(const std::string& folder, const std::string& commands, std::string* journal = nullptr) {
    const KorvelResult r = Run(folder, "M", "NEW", std::string(kTransfer) + commands + "FILE EXIT\n");
    if (journal != nullptr) *journal = ReadFile(In(folder, "M.JNL"));
    return r;
  }
};

// MEM.KFC of the named elements; the others keep what they had.
std::array<float, 3> Kfc(const ModelTables& t, const std::string& element) {
  const auto it = t.elements.find(element);
  return it == t.elements.end() ? std::array<float, 3>{-1, -1, -1} : it->second.kfc;
}

TEST_F(KorvelKFactor, FactorsGoToTheSelectedElementsAndTheirJournalReplays) {
  const std::string first = FixtureFolder("first");
  std::string journal;
  const KorvelResult r = RunModel(first,
                                  // A set: the shells 11 and 12 and the solid 15.
                                  "ASSIGN K-FACTORS DECK 1 1.5 1 1 1\n"
                                  // One factor of each stress type apart from 1.
                                  "ASSIGN STRESS-TYPE-K-FACTORS 13 1.2 1 1 1 1 1 1.4 1 1 1 1 1 1.1 1 1\n"
                                  "ASSIGN STRESS-TYPE-K-FACTORS 15 1.2 1 1 1 1 1 1.4 1 1 1 1 1 1.1 1 1\n"
                                  // Every factor counts in the product.
                                  "ASSIGN K-FACTORS 14 1 1 2 1.5 0.5\n",
                                  &journal);
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_TRUE(InOrder(r.out, {"K-factors assigned to 3 elements.", "K-factors assigned to element 13",
                              "K-factors assigned to element 15", "K-factors assigned to element 14"}))
      << r.out;
  const ModelTables t = ReadTables(In(first, "M.MOD"));
  using K = std::array<float, 3>;
  EXPECT_EQ(Kfc(t, "11"), (K{1.5f, 1.5f, 1.5f}));
  EXPECT_EQ(Kfc(t, "12"), (K{1.5f, 1.5f, 1.5f}));
  EXPECT_EQ(Kfc(t, "13"), (K{1.2f, 1.4f, 1.1f}));  // a shell: per stress type
  EXPECT_EQ(Kfc(t, "14"), (K{1.5f, 1.5f, 1.5f}));
  EXPECT_EQ(Kfc(t, "15"), (K{1.2f, 1.2f, 1.2f}));  // the solid: the axial factor throughout

  const std::string second = FixtureFolder("second");
  const KorvelResult replay = Run(second, "M", "NEW", journal);
  ASSERT_EQ(replay.code, 0) << replay.out << replay.err;
  EXPECT_TRUE(ReadTables(In(second, "M.MOD")) == t);
}

// The five elements share the check-position record that the transfer
// made. An S-N curve for the set DECK copies it once for the three; the
// other two keep the shared record, unchanged.
TEST_F(KorvelKFactor, CurveForASetCopiesTheSharedRecordOnceAndTheJournalReplays) {
  const std::string first = FixtureFolder("first");
  std::string journal;
  const KorvelResult r = RunModel(first,
                                  "CREATE SN-CURVE 'U1' USER 'Test' 3 100 7 DEFAULT-TAIL\n"
                                  // The curve is read from the list of the 2010 edition.
                                  "ASSIGN SN-CURVE-SORTED DECK YTX RP-Q417-2010 YTX2010_D-AIR\n"
                                  "ASSIGN SN-CURVE-SORTED 13 USER U1\n",
                                  &journal);
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_TRUE(
      InOrder(r.out, {"SN curve YTX2010_D-AIR assigned to 3 elements.", "SN curve U1 assigned to element. 13."}))
      << r.out;
  const ModelTables t = ReadTables(In(first, "M.MOD"));
  ASSERT_EQ(t.elements.size(), 5u);
  const int shared = t.elements.at("14").fck, deck = t.elements.at("11").fck, single = t.elements.at("13").fck;
  EXPECT_EQ(t.elements.at("12").fck, deck);
  EXPECT_EQ(t.elements.at("15").fck, deck);
  EXPECT_NE(deck, shared);
  EXPECT_NE(single, shared);
  EXPECT_NE(single, deck);
  // The transfer's two records (code check, fatigue check) and one copy for
  // each assignment.
  EXPECT_EQ(t.curves.size(), 4u);
  using Curves = std::vector<std::string>;
  EXPECT_EQ(t.curves.at(shared), (Curves(4, "YTXC-I")));
  EXPECT_EQ(t.curves.at(deck), (Curves(4, "YTX2010_D-AIR")));
  EXPECT_EQ(t.curves.at(single), (Curves(4, "U1")));

  const std::string second = FixtureFolder("second");
  const KorvelResult replay = Run(second, "M", "NEW", journal);
  ASSERT_EQ(replay.code, 0) << replay.out << replay.err;
  EXPECT_TRUE(ReadTables(In(second, "M.MOD")) == t);
}

// Refusals change nothing: an element that does not exist (said once, in
// this program's words), an empty current selection (said as such, with
// what to do), and a curve deleted after the dialog's list was filled.
TEST_F(KorvelKFactor, UnknownElementAndDeletedCurveAreRefused) {
  struct Case {
    const char* name;
    std::string commands;
    std::vector<std::string> said;
    std::string unsaid = "Member 99";
  };
  const std::vector<Case> cases{
      {"element", "ASSIGN K-FACTORS 99 2 1 1 1 1\n", {"Element 99 does not exist."}},
      {"empty",
       "CREATE SN-CURVE 'U1' USER 'Test' 3 100 7 DEFAULT-TAIL\n"
       "SELECT ELEMENTS DEFAULT EXCLUDE ALL\n"
       "ASSIGN SN-CURVE-SORTED CURRENT USER U1\n",
       {"The current selection of elements is empty: select elements with",
        "SELECT ELEMENTS first, or give an element or set name."},
       "does not exist"},
      {"curve",
       "CREATE SN-CURVE 'U1' USER 'Test' 3 100 7 DEFAULT-TAIL\n"
       "ASSIGN SN-CURVE-SORTED 13 USER U1\n"
       "DELETE SN-CURVE U1\n"
       "ASSIGN SN-CURVE-SORTED DECK USER U1\n",
       // The deleted curve is no longer offered (there is no other user
       // curve): the list of the user curves is filled again after the delete.
       {"SN curve U1 assigned to element. 13.", "SN-curve U1 deleted", "There is nothing to select."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = FixtureFolder(c.name);
    const KorvelResult r = RunModel(folder, c.commands);
    const std::string said = r.out + r.err;
    std::size_t at = 0;
    for (const std::string& line : c.said) {
      at = said.find(line, at);
      EXPECT_NE(at, std::string::npos) << line << " in:\n" << said;
      if (at == std::string::npos) break;
    }
    EXPECT_EQ(r.out.find(c.unsaid), std::string::npos) << r.out;
    const ModelTables t = ReadTables(In(folder, "M.MOD"));
    ASSERT_EQ(t.elements.size(), 5u);
    for (const std::string deck : {"11", "12", "15"}) {
      EXPECT_EQ(t.elements.at(deck).fck, t.elements.at("14").fck) << deck;
      EXPECT_EQ(Kfc(t, deck), (std::array<float, 3>{0, 0, 0})) << deck;
    }
  }
}

}  // namespace
}  // namespace korvel::sessiontest
