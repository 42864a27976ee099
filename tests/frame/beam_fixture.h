// A small beam model on a results file made by the results-file builder,
// opened as FILE OPEN leaves it, on top of the scratch model database.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "qb/src/dynarray.h"
#include "qb/src/jcon.h"

#include "resfile/builder/results_builder.h"
#include "tests/frame/frame_fixture.h"
#include "tests/support/results_open.h"
#include "tests/support/test_files.h"

namespace korvel::frametest {

class BeamFileTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    file_.emplace();
  }
  void TearDown() override {
    file_.reset();
    FrameTest::TearDown();
  }

  // Builds SPEC in the run folder, starts the engine, opens the file as
  // results file 1 and selects its superelement.
  void Open(const ResultsFileSpec& spec) {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    file_->Open(spec, RunFolderText() + name + "_BEAM.VKB", Path("engine.prt"));
  }

  // The tables that no routine of the program defines, for tests that need
  // database-held results: in the current directory, DIS, VEL and ACC (KEY:
  // result case and node; VEC: the vector) and FRC (KEY: result case and
  // element; POS: positions; VEC: the vectors).
  static void DefineAbsentTables() {
    auto table = [](const char* name, std::vector<const char*> arrays) {
      int idtab = 0, idfld = 0, iktab = 0, none = JNONE;
      QBTAB(idtab, Chars<8>(name).view(), JINIT, Chars<72>("Test-only table").view());
      QBFLD(idfld, Chars<16>(std::string(name) + ".KEY").view(), JIAKY, iktab, 1000, 2, JNONE, Chars<72>("key").view());
      for (const char* a : arrays) {
        idfld = 0;
        QBFLD(idfld, Chars<16>(std::string(name) + "." + a).view(), JRARV, none, JNONE, JNONE, JNONE,
              Chars<72>("values").view());
      }
    };
    table("DIS", {"VEC"});
    table("VEL", {"VEC"});
    table("ACC", {"VEC"});
    table("FRC", {"POS", "VEC"});
    // XTR: per load case NAM, and for displacements (DIS) and forces (FRC)
    // a stored flag with the minima and maxima.
    int idtab = 0, idfld = 0, iktab = 0, none = JNONE;
    QBTAB(idtab, Chars<8>("XTR").view(), JINIT, Chars<72>("Test-only table").view());
    QBFLD(idfld, Chars<16>("XTR.NAM").view(), JCKEY, iktab, 1000, JNONE, 8, Chars<72>("name").view());
    for (const auto& [part, n] : {std::pair<const char*, int>{"DIS", 14}, {"FRC", 12}}) {
      idfld = 0;
      QBFLD(idfld, Chars<16>(std::string("XTR.") + part + ".FLG").view(), JIVAR, none, JNONE, JNONE, JNONE,
            Chars<72>("flag").view());
      for (const char* which : {".MIN", ".MAX"}) {
        idfld = 0;
        QBFLD(idfld, Chars<16>(std::string("XTR.") + part + which).view(), JRARF, none, JNONE, n, JNONE,
              Chars<72>("extremes").view());
      }
    }
    int ierr = 0;
    DEDCID(ierr);
    EXPECT_EQ(ierr, 0);
  }

  // A record of TABLE with the key (A, B) and the real arrays ARRAYS (field
  // letters and values).
  static int AddKeyed(const std::string& table, int a, int b,
                      const std::vector<std::pair<std::string, std::vector<float>>>& arrays) {
    const Field key = Id(table + ".KEY");
    std::vector<int32_t> sizes, fields;
    for (const auto& [letters, values] : arrays) {
      sizes.push_back(static_cast<int32_t>(values.size()));
      fields.push_back(Id(table + "." + letters).fld);
    }
    int iarec = JNOADR, ierr = 0;
    QBRECV(key.tab, static_cast<int>(fields.size()), sizes, fields, iarec, ierr);
    EXPECT_EQ(ierr, 0);
    std::vector<int32_t> k{a, b};
    int n = 2;
    QBFIA1(JPUT, key.tab, iarec, key.fld, k, n, n);
    for (const auto& [letters, values] : arrays) {
      std::vector<float> v = values;
      n = static_cast<int>(v.size());
      QBFRA1(JPUT, key.tab, iarec, Id(table + "." + letters).fld, v, n, n);
    }
    return iarec;
  }

  // In directory 1 (made current and left so): a load case NAME of results
  // file RIF, result case IRS, type CAL and complex flag CPX, combining the
  // load cases BASIC with FACTORS and PHASES when BASIC is not empty.
  static int AddResultCase(std::string_view name, int rif, int irs, int cal, int cpx, std::vector<int32_t> basic = {},
                           std::vector<float> factors = {}, std::vector<float> phases = {}) {
    const int lc = AddLoadCase(name);
    auto put = [&](const char* field, int32_t v) {
      const Field f = Id(field);
      QBFI1(JPUT, f.tab, lc, f.fld, v);
    };
    put("RES.RIF", rif);
    put("RES.IRS", irs);
    put("RES.CAL", cal);
    put("RES.CPX", cpx);
    put("RES.CNB", static_cast<int32_t>(basic.size()));
    if (!basic.empty()) {
      int n = static_cast<int>(basic.size());
      DEDYIA(JPUT, Id("RES.CNM").tab, lc, Id("RES.CNM").fld, 1, n, basic);
      n = static_cast<int>(basic.size());
      DEDYAR(JPUT, Id("RES.CFC").tab, lc, Id("RES.CFC").fld, 1, n, factors);
      n = static_cast<int>(basic.size());
      DEDYAR(JPUT, Id("RES.CPH").tab, lc, Id("RES.CPH").fld, 1, n, phases);
    }
    return lc;
  }

  std::optional<OpenResultsFile> file_;
};

}  // namespace korvel::frametest
