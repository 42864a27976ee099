// Damaged lengths and reference values read from results files: each is
// refused with the record layer's status before it can size a table or a
// buffer, where before it made a conversion run for minutes, abort, or a
// record count read far past the table.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "foundation/utility/units.h"
#include "write_fixture.h"
#include "resfile/records/gres.h"
#include "resfile/records/writer_internal.h"

namespace korvel::records3test {
namespace {

constexpr std::int32_t kUnit = 36;

class Hostile : public WriteRoad {
 protected:
  void TearDown() override {
    UnitClose(kUnit);
    WriteRoad::TearDown();
  }
  // A formatted file of the given lines, ended by IEND.
  std::string Formatted(const std::string& name, const std::vector<std::string>& lines) {
    std::ofstream out(Path(name));
    for (const std::string& l : lines) out << l << '\n';
    out << FixedLine("IEND", std::vector<double>{0.0}) << '\n';
    return Path(name);
  }
  // An unformatted file of records of a name and four 4-byte values.
  std::string Unformatted(const std::string& name, const std::vector<std::pair<std::string, std::array<float, 4>>>& r) {
    UnitOpenSpec spec;
    spec.status = UnitStatus::Replace;
    spec.form = UnitForm::Unformatted;
    EXPECT_EQ(UnitOpen(kUnit, Path(name), spec), 0);
    for (const auto& [type, values] : r) {
      std::array<std::byte, 24> bytes{};
      const std::string padded = TypeName8(type);
      std::memcpy(bytes.data(), padded.data(), 8);
      std::memcpy(bytes.data() + 8, values.data(), 16);
      EXPECT_EQ(UnitWriteRecord(kUnit, bytes), 0);
    }
    UnitClose(kUnit);
    return Path(name);
  }
  ConversionOutcome Convert(const std::string& path, bool formatted) {
    UnitOpenSpec spec;
    spec.status = UnitStatus::Old;
    spec.form = formatted ? UnitForm::Formatted : UnitForm::Unformatted;
    EXPECT_EQ(UnitOpen(kUnit, path, spec), 0);
    ResultsConversion c;
    c.inputUnit = kUnit;
    c.formatted = formatted;
    c.scratchFile = 1;
    const ConversionOutcome outcome = ConvertResultsFile(c);
    UnitClose(kUnit);
    return outcome;
  }
};

std::string Line(std::string_view name, std::vector<double> values) { return ValueLine(name, values, 16); }

// A one-key reference value sizes the table it goes into: one the file
// cannot account for is refused, while a sparse one a small file can hold
// is still placed.
TEST_F(Hostile, ReferenceValuesBeyondWhatTheFileJustifiesAreRefused) {
  struct Case {
    double reference;
    std::int32_t status;
  };
  for (const Case& c : {Case{2.0e9, -7335}, Case{2.0e7, -7335}, Case{3.0e9, -7335}, Case{100000.0, 0}}) {
    SCOPED_TRACE(c.reference);
    RestartWriting();
    const ConversionOutcome f = Convert(Formatted("ref.vkt", {Line("GNODE", {1.0, c.reference, 0.0, 0.0})}), true);
    EXPECT_EQ(f.status, c.status);
    if (c.status != 0) {
      EXPECT_EQ(f.message, "Maximum reference value exceeded.");
      EXPECT_TRUE(PrintedPart("Maximum reference value exceeded. IDGR: GNODE"));
    }
    RestartWriting();
    const float r = static_cast<float>(c.reference);
    const ConversionOutcome u =
        Convert(Unformatted("ref.vku", {{"GNODE", {1.0f, r, 0.0f, 0.0f}}, {"IEND", {0.0f, 0.0f, 0.0f, 0.0f}}}), false);
    EXPECT_EQ(u.status, c.status);
  }
}

// A declared table of extents the file cannot account for is refused the
// same way, one key or two.
TEST_F(Hostile, DeclaredExtentsBeyondTheFileAreRefused) {
  for (const std::vector<double>& decl :
       {std::vector<double>{-4.0, 1.0, 5.0e8, 0.0}, std::vector<double>{-5.0, 2.0, 4.0e4, 4.0e4}}) {
    RestartWriting();
    const ConversionOutcome f = Convert(Formatted("decl.vkt", {Line("MYELEM", decl)}), true);
    EXPECT_EQ(f.status, -7335) << decl[2];
  }
}

// Record and declaration lengths come from the first value of a line; each
// is checked before it sizes anything. A damaged one is the layer's status
// for an unreadable record of that form.
TEST_F(Hostile, RecordLengthsTheFileCannotHoldAreDamage) {
  const std::vector<std::vector<double>> lines{
      {-1.0e19, 1.0, 2.0, 3.0},  // a declaration whose length cannot be negated
      {-1.0e12, 1.0, 2.0, 3.0},  // a declaration of 4 TB
      {-2000.0, 1.0, 2.0, 3.0},  // longer than the file
      {1.0e12, 1.0, 2.0, 3.0},   // a counted record of 4 TB
      {5000.0, 1.0, 2.0, 3.0},   // a counted record longer than the file
  };
  for (const std::vector<double>& v : lines) {
    SCOPED_TRACE(v[0]);
    RestartWriting();
    EXPECT_EQ(Convert(Formatted("len.vkt", {Line("MYELEM", v)}), true).status, -7326);
    EXPECT_TRUE(PrintedPart("Record length outside the file. IDGR: MYELEM"));
    RestartWriting();
    const std::array<float, 4> w{static_cast<float>(v[0]), 1.0f, 2.0f, 3.0f};
    EXPECT_EQ(Convert(Unformatted("len.vku", {{"MYELEM", w}}), false).status, -7327);
  }
  // A wave-load body's counts whose product would overflow.
  RestartWriting();
  EXPECT_EQ(Convert(Formatted("wave.vkt", {Line("BNWALO", {1.0, 1.0, 3.0e18, 3.0e18})}), true).status, -7326);
  // A record the file does hold is still read.
  RestartWriting();
  const ConversionOutcome ok =
      Convert(Formatted("fine.vkt", {Line("MYELEM", {-4.0, 1.0, 4.0, 0.0}), Line("MYELEM", {6.0, 1.0, 3.0, 4.0}),
                                     Line("", {5.0, 6.0, 0.0, 0.0})}),
              true);
  EXPECT_EQ(ok.status, 0) << ok.message;
  EXPECT_EQ(ok.records, 1);
}

// The record count of a two-key table whose used extents pass its allocated
// ones would read overlapping runs for ever: it is refused as a damaged
// table before any entry is read.
TEST_F(Hostile, RecordCountRefusesUsedExtentsBeyondTheTable) {
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 4; ++j) ASSERT_EQ(Put("W1PANEL", {static_cast<float>(i), static_cast<float>(j), 7.0f}), 0);
  }
  std::int32_t in = 1, out = 1, ierr = 0;
  FDEF73(in, "GRAMEK", out, "GRAMEK", 0, ierr);
  ASSERT_EQ(ierr, 0);
  std::int32_t idgr = 0, nref = 0, irec = 0, st = 0;
  PDGR73("W1PANEL", idgr, nref, irec, st);
  ASSERT_GT(idgr, 0);
  ASSERT_GT(RecordsState().D(idgr, kNWALL), 0);
  std::array<std::int32_t, 3> iref{};
  std::int32_t nrec = 0;
  GNRC73("W1PANEL", nrec, iref, nref, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nrec, 16);
  const std::int64_t saved = RecordsState().D(idgr, kNWALL2);
  for (const auto& [word, value] : {std::pair{kNWTAB, 100000}, std::pair{kNWTAB2, 100000}}) {
    const std::int64_t before = RecordsState().D(idgr, word);
    RecordsState().D(idgr, word) = value;
    RecordsState().D(idgr, kNWALL2) = 1;
    GNRC73("W1PANEL", nrec, iref, nref, ierr);
    EXPECT_EQ(ierr, -7337) << word;
    RecordsState().D(idgr, word) = before;
    RecordsState().D(idgr, kNWALL2) = saved;
  }
}

}  // namespace
}  // namespace korvel::records3test
