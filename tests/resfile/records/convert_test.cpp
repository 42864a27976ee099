// The conversion road: a formatted results file of a few hundred records
// brought into a direct-access file, every record then found there by its
// reference values with the words it had in the formatted file.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <map>

#include "foundation/utility/units.h"
#include "write_fixture.h"
#include "resfile/records/grec.h"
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
      const std::vector<double> w{
          static_cast<double>(1000 + n), static_cast<double>(n), 6.0, 1.0, 1.0, 0.0, 1.0, 0.5 * n};
      line("GNODE", {w[0], w[1], w[2], w[3]});
      line("", {w[4], w[5], w[6], w[7]});
      std::vector<float> mem{9.0f};
      for (double x : w) mem.push_back(static_cast<float>(x));
      expected.push_back({"GNODE", {n}, mem});
      line("GCOORD", {static_cast<double>(n), 0.25 * n, -1.5 * n, 1.0e-3 * n});
      expected.push_back({"GCOORD",
                          {n},
                          {5.0f, static_cast<float>(n), 0.25f * static_cast<float>(n), -1.5f * static_cast<float>(n),
                           static_cast<float>(1.0e-3 * n)}});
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
      expected.push_back(
          {"BNLOAD",
           {1, k},
           {9.0f, 1.0f, 0.5f, 0.0f, 0.0f, static_cast<float>(k), 1.5f * static_cast<float>(k), 0.0f, 0.0f}});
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

// The entry point a file opening uses: the file set defined, progress told,
// the scratch file left ready for reading; a damaged file fails with its
// flag and text and gives its slot back.
TEST_F(Conversion, ConvertResultsFileLeavesTheScratchFileReadable) {
  std::vector<Expected> expected;
  MakeFile(Path("model.vkt"), expected);
  UnitOpenSpec spec;
  spec.status = UnitStatus::Old;
  ASSERT_EQ(UnitOpen(kUnit, Path("model.vkt"), spec), 0);
  ResultsConversion c;
  c.inputUnit = kUnit;
  c.scratchFile = 1;
  c.progressEvery = 100;
  std::vector<std::int64_t> told;
  c.progress = [&](std::int64_t n) { told.push_back(n); };
  const ConversionOutcome done = ConvertResultsFile(c);
  ASSERT_EQ(done.status, 0) << done.message;
  ASSERT_EQ(done.records, static_cast<std::int64_t>(expected.size()));
  EXPECT_EQ(told, (std::vector<std::int64_t>{100, 200, 300, 400, done.records}));
  EXPECT_EQ(InputKind(), "GRAMEK");
  for (const Expected& e : {expected.front(), expected.back()}) {
    std::vector<float> rec(64);
    std::int32_t nwg = 0, st = 0;
    GRES73(e.name, nwg, e.refs, static_cast<std::int32_t>(e.refs.size()), rec, 64, st);
    ASSERT_GE(st, 0) << e.name;
    rec.resize(static_cast<std::size_t>(nwg));
    EXPECT_EQ(rec, e.words) << e.name;
  }
  UnitClose(kUnit);

  {
    std::ofstream bad(Path("bad.vkt"));
    bad << ValueLine("MYREC", std::vector<double>{4.0, 1.0, 2.0, 3.0}, 16) << '\n';
    bad << "GCOORD   not a number\n";
  }
  ASSERT_EQ(UnitOpen(kUnit, Path("bad.vkt"), spec), 0);
  const ConversionOutcome failed = ConvertResultsFile(c);
  EXPECT_EQ(failed.status, -7326);
  EXPECT_FALSE(failed.message.empty());
  EXPECT_EQ(failed.records, 1);
  EXPECT_EQ(InputKind(), "");  // the damaged file's slot is given back
}

// An unformatted file's 4-byte values arrive in the direct-access file as
// they were, whatever they are (infinities, negative zero, the smallest
// denormal), a signalling NaN quieted: in a block of the body that is cut
// (11 words in blocks of 8), in one that fills its block exactly and in
// one shorter than its block.
TEST_F(Conversion, UnformattedValuesArriveBitForBit) {
  UnitOpenSpec spec;
  spec.status = UnitStatus::Replace;
  spec.form = UnitForm::Unformatted;
  ASSERT_EQ(UnitOpen(kUnit, Path("bits.vku"), spec), 0);
  auto record = [&](std::string_view name, std::vector<std::uint32_t> words) {
    std::vector<std::byte> bytes(name.size() + 4 * words.size());
    std::memcpy(bytes.data(), name.data(), name.size());
    std::memcpy(bytes.data() + name.size(), words.data(), 4 * words.size());
    ASSERT_EQ(UnitWriteRecord(kUnit, bytes), 0);
  };
  auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
  auto body = [&](std::vector<std::uint32_t> words) { record("", words); };
  record("IRECSIZE", {bits(4.0f), bits(8.0f), 0, 0});
  // Value, and what the converted file holds for it.
  const std::vector<std::pair<std::uint32_t, std::uint32_t>> cut{
      {0x7fa00001u, 0x7fe00001u},  // signalling NaN: quieted, payload kept
      {0x7fc00005u, 0x7fc00005u},  // quiet NaN
      {0x7f800000u, 0x7f800000u},  // +infinity
      {0xff800000u, 0xff800000u},  // -infinity
      {0x80000000u, 0x80000000u},  // -0
      {0x00000001u, 0x00000001u},  // smallest denormal
      {0xff800002u, 0xffc00002u},  // negative signalling NaN
      {0x7f7fffffu, 0x7f7fffffu},  // largest finite
      // The block of the last three: a NaN in its odd last value only.
      {bits(-2.0f), bits(-2.0f)},
      {bits(1.5f), bits(1.5f)},
      {0x7f800001u, 0x7fc00001u},  // smallest signalling payload
  };
  const std::vector<std::pair<std::uint32_t, std::uint32_t>> whole{
      {bits(1.0f), bits(1.0f)}, {bits(2.0f), bits(2.0f)}, {bits(3.0f), bits(3.0f)}, {0x7f800000u, 0x7f800000u},
      {bits(5.0f), bits(5.0f)}, {bits(6.0f), bits(6.0f)}, {bits(7.0f), bits(7.0f)}, {0x7f800003u, 0x7fc00003u},
  };
  // A block shorter than eight, its one NaN in its second pair.
  const std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs{
      {bits(1.0f), bits(1.0f)},   {bits(2.0f), bits(2.0f)}, {bits(3.0f), bits(3.0f)},
      {0xffa00007u, 0xffe00007u}, {bits(5.0f), bits(5.0f)}, {bits(6.0f), bits(6.0f)},
  };
  std::vector<std::vector<std::uint32_t>> expected;
  for (const auto& [j, values] : {std::pair{1, cut}, std::pair{2, whole}, std::pair{3, pairs}}) {
    const auto n = static_cast<float>(4 + values.size());
    const std::vector<std::uint32_t> head{bits(n), bits(1.0f), bits(static_cast<float>(j)), bits(0.5f)};
    record("W1PANEL ", head);
    std::vector<std::uint32_t> in, out = head;
    for (const auto& [given, kept] : values) {
      in.push_back(given);
      out.push_back(kept);
    }
    for (std::size_t at = 0; at < in.size(); at += 8)
      body(std::vector<std::uint32_t>(in.begin() + static_cast<std::ptrdiff_t>(at),
                                      in.begin() + static_cast<std::ptrdiff_t>(std::min(at + 8, in.size()))));
    expected.push_back(out);
  }
  record("IEND    ", {0, 0, 0, 0});
  UnitClose(kUnit);

  spec.status = UnitStatus::Old;
  ASSERT_EQ(UnitOpen(kUnit, Path("bits.vku"), spec), 0);
  std::int32_t in = kUnit, out = 1, ierr = 0;
  FDEF73(in, "UNFORMATTED", out, "GRAMEK", 0, ierr);
  ASSERT_EQ(ierr, 0);
  std::vector<float> work(64);
  std::int64_t copied = 0;
  CopyResultsRecords(work, copied, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(copied, 3);
  in = 1;
  out = 1;
  FDEF73(in, "GRAMEK", out, "GRAMEK", 0, ierr);
  for (std::int32_t j = 1; j <= 3; ++j) {
    const std::array<std::int32_t, 2> keys{1, j};
    std::vector<float> rec(64);
    std::int32_t nwg = 0, st = 0;
    GRES73("W1PANEL", nwg, keys, 2, rec, 64, st);
    ASSERT_EQ(st, 0) << j;
    std::vector<std::uint32_t> got;
    for (std::int32_t k = 0; k < nwg; ++k) got.push_back(bits(rec[static_cast<std::size_t>(k)]));
    EXPECT_EQ(got, expected[static_cast<std::size_t>(j - 1)]) << j;
  }
}

// Records longer than the conversion's work array, written by the layer's
// own sequential writer and converted: every one arrives whole in the
// direct-access file.
struct LongKind {
  bool formatted;
  bool wide;           // "FORMAT24" first: double-precision values
  std::int32_t block;  // unformatted: an "IRECSIZE" record of this size (0 none)
};

class LongRecords : public Conversion, public ::testing::WithParamInterface<LongKind> {
 protected:
  static constexpr std::size_t kWork = 40;

  void Put(const std::string& name, std::vector<float> words) {
    std::int32_t nw = static_cast<std::int32_t>(words.size()), lrec = nw, ierr = 0;
    PRES73(name, nw, words, lrec, ierr);
    ASSERT_EQ(ierr, 0) << name;
  }
  static std::vector<float> Counted(std::size_t n, float ref, float base) {
    std::vector<float> w(n);
    for (std::size_t i = 0; i < n; ++i) w[i] = base + 0.25f * static_cast<float>(i);
    w[0] = static_cast<float>(n);
    w[1] = ref;
    return w;
  }
  // A "TEXT" record of `lines` lines of 72 characters.
  static std::vector<float> Text(int lines) {
    std::vector<float> w(static_cast<std::size_t>(5 + 19 * lines), 0.0f);
    w[0] = static_cast<float>(w.size());
    w[3] = static_cast<float>(lines);
    for (int l = 0; l < lines; ++l) {
      std::array<std::int32_t, 21> item{};
      std::string chars(72, static_cast<char>('a' + l));
      std::int64_t nchar = 0, nw = 0;
      CNVT02(std::span<char>(chars.data(), chars.size()), nchar, item, nw, 1);
      for (int k = 0; k < 19; ++k)
        w[static_cast<std::size_t>(5 + 19 * l + k)] = std::bit_cast<float>(item[static_cast<std::size_t>(k)]);
    }
    return w;
  }
};

TEST_P(LongRecords, CutRecordsArriveWholeInTheDirectAccessFile) {
  const LongKind k = GetParam();
  UnitOpenSpec spec;
  spec.status = UnitStatus::Replace;
  spec.form = k.formatted ? UnitForm::Formatted : UnitForm::Unformatted;
  ASSERT_EQ(UnitOpen(kUnit, Path("long.vk"), spec), 0);
  std::int32_t in = 0, out = kUnit, ierr = 0;
  FDEF73(in, "DEFAULT", out, k.formatted ? "FORMATTED" : "UNFORMATTED", 0, ierr);
  ASSERT_EQ(ierr, 0);
  if (k.wide) Put("FORMAT24", {2.0f, 24.0f, 0.0f, 0.0f});
  if (k.block > 0) Put("IRECSIZE", {4.0f, static_cast<float>(k.block), 0.0f, 0.0f});
  // A declared double-precision counted type with a table of 3 entries.
  const std::array<std::int32_t, 1> extent{3};
  PTAB73("MYLONG", extent, 201, ierr);

  std::vector<Expected> expected;
  for (int r = 1; r <= 3; ++r) {
    // Values a single word cannot hold exactly are avoided: the check is
    // word for word.
    expected.push_back({"MYLONG", {r}, Counted(static_cast<std::size_t>(90 + r), static_cast<float>(r), 1000.0f * r)});
  }
  std::vector<float> panel = Counted(75, 2.0f, -7.5f);  // two keys: words 2 and 3
  panel[2] = 4.0f;
  expected.push_back({"W1PANEL", {2, 4}, panel});
  std::vector<float> coord = Counted(61, 9.0f, 0.5f);  // lines of four after the first
  expected.push_back({"GCOORD", {9}, coord});
  expected.push_back({"TEXT", {1}, Text(4)});
  // A wave-load record: its length from words 4 and 5 (5 + 20 x (3 + 1)),
  // its body one record on an unformatted file.
  std::vector<float> wave = Counted(85, 1.0f, 0.125f);
  wave[2] = 2.0f;
  wave[3] = 3.0f;
  wave[4] = 20.0f;
  expected.push_back({"BNWALO", {1, 2}, wave});
  const std::vector<float> gnode{9.0f, 1005.0f, 5.0f, 6.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f};
  expected.push_back({"GNODE", {5}, gnode});
  for (const Expected& e : expected) Put(e.name, e.words);
  // Two records of one chain (keys in words 2 and 6).
  std::vector<float> chain1 = Counted(45, 1.0f, 3.0f), chain2 = Counted(53, 1.0f, -3.0f);
  chain1[5] = chain2[5] = 7.0f;
  Put("BNLOAD", chain1);
  Put("BNLOAD", chain2);
  Put("IEND", {0.0f, 0.0f, 0.0f, 0.0f});
  std::int32_t none = 0, gone = -kUnit;
  FDEF73(none, "DEFAULT", gone, k.formatted ? "FORMATTED" : "UNFORMATTED", 0, ierr);
  UnitClose(kUnit);

  spec.status = UnitStatus::Old;
  ASSERT_EQ(UnitOpen(kUnit, Path("long.vk"), spec), 0);
  in = kUnit;
  out = 1;
  FDEF73(in, k.formatted ? "FORMATTED" : "UNFORMATTED", out, "GRAMEK", 0, ierr);
  ASSERT_EQ(ierr, 0);
  std::vector<float> work(kWork);
  std::int64_t copied = 0;
  CopyResultsRecords(work, copied, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(copied, static_cast<std::int64_t>(expected.size()) + 2);
  EXPECT_EQ(Word("MYLONG", kNRTAB) / 100, 2);  // stored in double precision

  in = 1;
  out = 1;
  FDEF73(in, "GRAMEK", out, "GRAMEK", 0, ierr);
  for (const Expected& e : expected) {
    std::vector<float> rec(200);
    std::int32_t nwg = 0, st = 0;
    GRES73(e.name, nwg, e.refs, static_cast<std::int32_t>(e.refs.size()), rec, 200, st);
    ASSERT_EQ(st, 0) << e.name;
    rec.resize(static_cast<std::size_t>(nwg));
    EXPECT_EQ(rec, e.words) << e.name;
  }
  const std::array<std::int32_t, 2> keys{1, 7};
  std::vector<float> rec(200);
  std::int32_t nwg = 0, st = 0;
  GRES73("BNLOAD", nwg, keys, 2, rec, 200, st);
  EXPECT_EQ(st, 7351);
  EXPECT_EQ(std::vector<float>(rec.begin(), rec.begin() + nwg), chain1);
  GREC73("BNLOAD", nwg, rec, 200, st);  // the next record of the chain
  EXPECT_EQ(st, 7352);
  EXPECT_EQ(std::vector<float>(rec.begin(), rec.begin() + nwg), chain2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LongRecords,
                         ::testing::Values(LongKind{true, false, 0}, LongKind{true, true, 0}, LongKind{false, false, 0},
                                           LongKind{false, true, 8}),
                         [](const auto& kind) {
                           return std::string(kind.param.formatted ? "Formatted" : "Unformatted") +
                                  (kind.param.wide ? "24" : "16") + (kind.param.block > 0 ? "Blocks" : "");
                         });

}  // namespace
}  // namespace korvel::records3test
