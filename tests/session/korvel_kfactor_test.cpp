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
#include "tests/session/korvel_run.h"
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

TEST_F(KorvelKFactor, Probe) {
  const std::string folder = FixtureFolder("a");
  const KorvelResult r = RunModel(folder, "ASSIGN K-FACTORS DECK 1 1.5 1 1 1\n");
  std::cout << r.out << r.err;
  const ModelTables t = ReadTables(In(folder, "M.MOD"));
  for (const auto& [n, row] : t.elements)
    std::cout << n << " " << row.kfc[0] << " " << row.kfc[1] << " " << row.kfc[2] << " " << row.fck << "\n";
  for (const auto& [rec, c] : t.curves) {
    std::cout << rec << ":";
    for (auto& s : c) std::cout << " " << s;
    std::cout << "\n";
  }
}

}  // namespace
}  // namespace korvel::sessiontest
