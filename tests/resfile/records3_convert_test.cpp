// The conversion road: a formatted results file of a few hundred records
// brought into a direct-access file, every record then found there by its
// reference values with the words it had in the formatted file.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "foundation/utility/units.h"
#include "records3_fixture.h"
#include "resfile/records/gres.h"
#include "resfile/records/writer_internal.h"

namespace korvel::records3test {
namespace {

constexpr std::int32_t kUnit = 32;

struct Expected {
  std::string name;
  std::vector<std::int32_t> refs;
  std::vector<float> words;
};

class Conversion : public WriteRoad {
 protected:
  void TearDown() override {
    UnitClose(kUnit);
    WriteRoad::TearDown();
  }
  // Writes the formatted file: look-ahead records (GNODE, GCOORD), counted
  // two-key records (W1PANEL), a declared counted type (MYELEM) and chained
  // records (BNLOAD); `expected` receives what each record holds in memory.
  void MakeFile(const std::string& path, std::vector<Expected>& expected) {
    std::ofstream out(path);
    auto line = [&](std::string_view name, std::vector<double> v) { out << ValueLine(name, v, 16) << '\n'; };
    for (int n = 1; n <= 150; ++n) {
      // GNODE: words 2..5 on the first line, one continuation line.
      const std::vector<double> w{static_cast<double>(1000 + n), static_cast<double>(n), 6.0, 1.0, 1.0, 0.0, 1.0, 0.5 * n};
      line("GNODE", {w[0], w[1], w[2], w[3]});
      line("", {w[4], w[5], w[6], w[7]});
      std::vector<float> mem{9.0f};
      for (double x : w) mem.push_back(static_cast<float>(x));
      expected.push_back({"GNODE", {n}, mem});
      line("GCOORD", {static_cast<double>(n), 0.25 * n, -1.5 * n, 1.0e-3 * n});
      expected.push_back({"GCOORD", {n}, {5.0f, static_cast<float>(n), 0.25f * static_cast<float>(n),
                                          -1.5f * static_cast<float>(n), static_cast<float>(1.0e-3 * n)}});
    }
    for (int i = 1; i <= 5; ++i) {
      for (int j = 1; j <= 10; ++j) {
        std::vector<double> w{7.0, static_cast<double>(i), static_cast<double>(j), 10.0 * i + j, 1.0, 2.0, 3.0};
        line("W1PANEL", {w[0], w[1], w[2], w[3]});
        line("", {w[4], w[5], w[6]});
        expected.push_back({"W1PANEL", {i, j}, std::vector<float>(w.begin(), w.end())});
      }
    }
    line("MYELEM", {-4.0, 1.0, 40.0, 0.0});
    for (int e = 1; e <= 40; ++e) {
      std::vector<double> w{6.0, static_cast<double>(e), 3.0 * e, 4.0, 5.0, 6.0};
      line("MYELEM", {w[0], w[1], w[2], w[3]});
      line("", {w[4], w[5]});
      expected.push_back({"MYELEM", {e}, std::vector<float>(w.begin(), w.end())});
    }
    for (int k = 1; k <= 20; ++k) {
      // BNLOAD: keys in words 2 and 6, all distinct here.
      const std::vector<double> w{1.0, 0.5, 0.0, 0.0, static_cast<double>(k), 1.5 * k};
      line("BNLOAD", {w[0], w[1], w[2], w[3]});
      line("", {w[4], w[5], 0.0, 0.0});
      expected.push_back({"BNLOAD", {1, k}, {9.0f, 1.0f, 0.5f, 0.0f, 0.0f, static_cast<float>(k),
                                             1.5f * static_cast<float>(k), 0.0f, 0.0f}});
    }
    out << FixedLine("IEND", std::vector<double>{0.0}) << '\n';
  }
};

TEST_F(Conversion, EveryRecordIsFoundByItsReferencesWithItsWords) {
  std::vector<Expected> expected;
  MakeFile(Path("model.vkt"), expected);
  UnitOpenSpec spec;
  spec.status = UnitStatus::Old;
  ASSERT_EQ(UnitOpen(kUnit, Path("model.vkt"), spec), 0);
  std::int32_t in = kUnit, out = 1, ierr = 0;
  FDEF73(in, "FORMATTED", out, "GRAMEK", 0, ierr);
  ASSERT_EQ(ierr, 0);
  std::vector<float> work(2000);
  std::int64_t copied = 0;
  CopyResultsRecords(work, copied, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(copied, static_cast<std::int64_t>(expected.size()));
  // The declared table kept its extent; the others grew and are completed
  // when the file is read.
  EXPECT_EQ(Word("MYELEM", kNWALL), 40);

  in = 1;
  out = 1;
  FDEF73(in, "GRAMEK", out, "GRAMEK", 0, ierr);
  EXPECT_GE(Word("GNODE", kNWALL), 150);
  for (const Expected& e : expected) {
    std::vector<float> rec(64);
    std::int32_t nwg = 0, st = 0;
    GRES73(e.name, nwg, e.refs, static_cast<std::int32_t>(e.refs.size()), rec, 64, st);
    ASSERT_GE(st, 0) << e.name << " " << e.refs[0];
    rec.resize(static_cast<std::size_t>(nwg));
    EXPECT_EQ(rec, e.words) << e.name << " " << e.refs[0];
  }
}

}  // namespace
}  // namespace korvel::records3test
