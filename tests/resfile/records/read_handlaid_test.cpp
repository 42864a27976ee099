// GRES73 and GNRC73 on a direct-access input whose data groups are laid out
// by hand in an MD-file written through the storage engine.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "captured_fixture.h"
#include "read_helpers.h"
#include "resfile/records/toolkit_walks.h"
#include "resfile/records/grec.h"
#include "resfile/records/grem.h"
#include "resfile/records/gtxt.h"
#include "resfile/records/toolkit_read.h"
#include "resfile/records/gres.h"
#include "resfile/records/records.h"

namespace korvel::records2test {
namespace {

class Gres : public Records2Test {
 protected:
  void SetUp() override {
    Records2Test::SetUp();
    ResetRecordLayerState();
    std::int64_t ncda = 0, nmdf = 1, nsf = 0, nwr = 0;
    const std::vector<std::int64_t> mnws(1, 1), units(1, 0);
    OPEN00(ncda, nmdf, nsf, nwr, {}, mnws, {}, units, {});
    ASSERT_EQ(EngineState().IERR(), 0);
    Chars<64> fname("set.vkb");  // relative: the fixture works in its own folder
    Chars<8> st("NEW");
    std::int64_t nws = 1;
    MAOP02(1, nws, -7, fname.span(), st.span());
    ASSERT_EQ(EngineState().IERR(), 0);
    nspi_ = MDIP02(1);
    RecordLayerState& s = RecordsState();
    s.Slot(1).IFILE = 1;
    s.Slot(1).FTYPE = "GRAMEK";
    s.IINP = 1;
    Take();
  }
  void TearDown() override {
    ResetRecordLayerState();
    Records2Test::TearDown();
  }
  // A data group: class code, table at integer word `table`, key lengths.
  void Group(int slot, const char* name, int code, std::int64_t table, std::int64_t n1, std::int64_t n2 = 0) {
    RecordLayerState& s = RecordsState();
    s.NGROUP = std::max<std::int64_t>(s.NGROUP, slot);
    s.Name(slot) = name;
    s.S(slot, kIFTAB) = 1;
    s.S(slot, kNRTAB) = code;
    s.S(slot, kIPTAB) = table;
    s.S(slot, kNWTAB) = s.S(slot, kNWALL) = n1;
    s.S(slot, kNWTAB2) = s.S(slot, kNWALL2) = n2;
  }
  void Ints(std::int64_t address, const std::vector<std::int64_t>& v) {
    std::int64_t ipt = address;
    MAWI02(1, ipt, static_cast<std::int64_t>(v.size()), v);
    ASSERT_EQ(EngineState().IERR(), 0);
  }
  void Singles(std::int64_t address, const std::vector<float>& v) {
    std::int64_t ipt = address;
    MAWS02(1, ipt, static_cast<std::int64_t>(v.size()), v);
    ASSERT_EQ(EngineState().IERR(), 0);
  }
  std::int64_t nspi_ = 2;
};

TEST_F(Gres, OneKeyRecordsCutMissingAndDestroyed) {
  Group(1, "GNODE", 11, 1000, 3);
  // Record 1: 12 words; record 2: none; record 3: its word 2 says 9.
  Ints(1001, {5001, 0, 5101});
  std::vector<float> rec(12, 4.0f);
  rec[0] = 12;
  rec[1] = 1;
  Singles(5001, rec);
  Singles(5101, {3, 9, 0});
  std::vector<float> out(10, 0);
  std::int32_t nwg = 0, ierr = 0;
  const std::array<std::int32_t, 1> one = {1};
  GRES73("GNODE", nwg, one, 1, out, 10, ierr);
  EXPECT_EQ(ierr, 7304);
  EXPECT_EQ(nwg, 10);
  EXPECT_EQ(out[0], 12.0f);
  for (std::int32_t r : {0, -1, 4}) {
    const std::array<std::int32_t, 1> bad = {r};
    GRES73("GNODE", nwg, bad, 1, out, 10, ierr);
    EXPECT_EQ(ierr, 7305) << r;
  }
  const std::array<std::int32_t, 1> two = {2};
  GRES73("GNODE", nwg, two, 1, out, 10, ierr);
  EXPECT_EQ(ierr, 7306);
  Take();
  const std::array<std::int32_t, 1> three = {3};
  GRES73("GNODE", nwg, three, 1, out, 10, ierr);
  EXPECT_EQ(ierr, -7356);
  const std::vector<std::string> lines = Take();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "     Record is empty or destroyed. IDGR:GNODE");
  EXPECT_EQ(lines.back(), " *** ERROR RETURN FROM GRES73, ERROR FLAG = -7356");
  GRES73("GTHING", nwg, one, 1, out, 10, ierr);
  EXPECT_EQ(ierr, 7309);
}

TEST_F(Gres, TooFewReferenceValuesAreRefused) {
  Group(1, "RDPOINTS", 12, 1000, 2, 2);
  Ints(1001, {5001, 0, 0, 0});
  Singles(5001, {4, 1, 1, 0});
  std::vector<float> out(10, 0);
  std::int32_t nwg = 0, ierr = 0;
  const std::array<std::int32_t, 2> refs = {1, 1};
  GRES73("RDPOINTS", nwg, refs, 1, out, 10, ierr);
  EXPECT_EQ(ierr, -7338);
  EXPECT_TRUE(Printed(" *** ERROR RETURN FROM GRES73, ERROR FLAG = -7338"));
  GRES73("RDPOINTS", nwg, refs, 2, out, 10, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nwg, 4);
  // A record cut before its second reference word is not judged by it.
  GRES73("RDPOINTS", nwg, refs, 2, out, 2, ierr);
  EXPECT_EQ(ierr, 7304);
}

TEST_F(Gres, ChainedRecordsAndTheirCount) {
  // Two keys, chained (IREC 5): reference words 2 and 6.
  Group(1, "GCHAIN", 52, 1000, 2, 2);
  // The link lies in the integer word before each record.
  const std::int64_t r1 = 3000 * nspi_ + 1, r2 = 3100 * nspi_ + 1, r3 = 3200 * nspi_ + 1;
  Ints(1001, {r1, 0, 0, r3});
  Ints(3000, {r2});
  Ints(3100, {0});
  Ints(3200, {0});
  Singles(r1, {6, 1, 0, 0, 0, 1});
  Singles(r2, {6, 1, 0, 0, 0, 1});
  Singles(r3, {6, 2, 0, 0, 0, 2});
  std::vector<float> out(10, 0);
  std::int32_t nwg = 0, ierr = 0;
  const std::array<std::int32_t, 2> a = {1, 1};
  GRES73("GCHAIN", nwg, a, 2, out, 10, ierr);
  EXPECT_EQ(ierr, 7351);
  EXPECT_EQ(RecordsState().S(1, kIPSEQ), r2);
  const std::array<std::int32_t, 2> b = {2, 2};
  GRES73("GCHAIN", nwg, b, 2, out, 10, ierr);
  EXPECT_EQ(ierr, 7352);
  std::int32_t nrec = 0, nref = 0;
  std::array<std::int32_t, 3> lengths{};
  GNRC73("GCHAIN", nrec, lengths, nref, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nrec, 3);
  EXPECT_EQ(nref, 2);
  EXPECT_EQ(lengths[0], 2);
  EXPECT_EQ(lengths[1], 2);
}

TEST_F(Gres, CountsAndAbsentTypes) {
  Group(1, "GNODE", 11, 1000, 4);
  Ints(1001, {5001, 0, 5001, 5001});
  std::int32_t nrec = 0, nref = 0, ierr = 0;
  std::array<std::int32_t, 3> lengths{};
  GNRC73("GNODE", nrec, lengths, nref, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nrec, 3);
  EXPECT_EQ(lengths[0], 4);
  lengths = {5, 5, 5};
  GNRC73("GELMNT1", nrec, lengths, nref, ierr);  // in the catalogue, not on the file
  EXPECT_EQ(ierr, 7309);
  EXPECT_EQ(nrec, 0);
  EXPECT_EQ(lengths[0], 0);
  GNRC73("NOSUCH", nrec, lengths, nref, ierr);
  EXPECT_EQ(ierr, 7331);
}

TEST_F(Gres, DoublePrecisionRecordArrivesRounded) {
  Group(1, "GNODE", 211, 1000, 1);
  std::vector<double> rec = {3, 1, 0.1};
  std::int64_t ipt = 4001;
  MAWT02(1, ipt, 3, std::span<const double>(rec));
  ASSERT_EQ(EngineState().IERR(), 0);
  Ints(1001, {4001});
  std::vector<float> out(4, 0);
  std::int32_t nwg = 0, ierr = 0;
  const std::array<std::int32_t, 1> one = {1};
  GRES73("GNODE", nwg, one, 1, out, 4, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nwg, 3);
  EXPECT_EQ(out[2], static_cast<float>(0.1));
}

TEST_F(Gres, OnlyTheDirectAccessKindIsRead) {
  RecordsState().Slot(1).FTYPE = "FORMATTED";
  std::vector<float> out(4, 0);
  std::int32_t nwg = 0, ierr = 0;
  const std::array<std::int32_t, 1> one = {1};
  GRES73("GNODE", nwg, one, 1, out, 4, ierr);
  EXPECT_EQ(ierr, -7308);
  std::int32_t nrec = 5, nref = 0;
  std::array<std::int32_t, 3> lengths{};
  GNRC73("GNODE", nrec, lengths, nref, ierr);
  EXPECT_EQ(ierr, -7308);
  EXPECT_EQ(nrec, 0);
}

TEST_F(Gres, StretchesOfARecord) {
  Group(1, "GELMNT1", 11, 1000, 1);
  Group(2, "GTWO", 12, 2000, 1, 1);
  RecordsState().S(2, kNWALL) = -1;  // still being built
  std::vector<float> rec(12);
  for (int i = 0; i < 12; ++i) rec[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
  rec[0] = 12;
  Ints(1001, {5001});
  Singles(5001, rec);
  const std::array<std::int32_t, 1> one = {1};
  std::vector<float> out(100, 0);
  std::int32_t nwr = 0, ierr = 0;
  struct Case {
    std::int32_t iprec, nrec, ierr, nwr;
    float first;
  };
  for (const Case& c : std::vector<Case>{
           {4, 1, 7304, 1, 4.0f}, {9, 100, 0, 4, 9.0f}, {13, 100, 7332, 12, 12.0f}, {1, 100, 0, 12, 12.0f}}) {
    std::int32_t nrec = c.nrec;
    GREM73("GELMNT1", nwr, one, 1, c.iprec, out, nrec, ierr);
    EXPECT_EQ(ierr, c.ierr) << c.iprec;
    EXPECT_EQ(nwr, c.nwr) << c.iprec;
    EXPECT_EQ(out[0], c.first) << c.iprec;
  }
  std::int32_t nrec = 100;
  out[0] = -5;
  GREM73("GELMNT1", nwr, one, 1, 0, out, nrec, ierr);
  EXPECT_EQ(ierr, -7332);
  EXPECT_EQ(out[0], -5.0f);
  const std::array<std::int32_t, 2> two = {1, 1};
  GREM73("GTWO", nwr, two, 2, 1, out, nrec, ierr);
  EXPECT_EQ(ierr, 7321);
}

class Texts : public Gres {
 protected:
  void Put(std::int64_t at, std::vector<float> rec) {
    rec[0] = static_cast<float>(rec.size());
    Singles(at, rec);
  }
};

TEST_F(Texts, NameAndTextLinesOfTextDescriptions) {
  Group(1, "TDNODE", 41, 1000, 3);
  Group(2, "TEXT", 40, 1100, 1);
  Group(3, "GNODE", 11, 1200, 1);
  std::vector<float> r1 = {0, 1, 0, 105};
  AppendText(r1, "ABCDE");
  std::vector<float> r2 = {0, 2, 112, 0};
  AppendText(r2, "NODE NAME 12");
  std::vector<float> r3 = {0, 3, 0, 201};
  AppendText(r3, "LINE ONE");
  r3.push_back(std::bit_cast<float>(std::int32_t{9 + 256 * 30}));  // claims 9 words, 1 left
  r3.push_back(0);
  Put(5001, r1);
  Put(5101, r2);
  Put(5201, r3);
  Ints(1001, {5001, 5101, 5201});
  std::vector<float> t = {0, 0, 0, 3, 10};
  AppendText(t, "FIRST");
  AppendText(t, "SECOND");
  AppendText(t, "THIRD");
  Put(5301, t);
  Ints(1101, {5301});
  Ints(1201, {5001});

  std::array<char, 12> tname{};
  std::array<char, 30> text{};
  ExpectNameAndTextDescriptions(tname, text);
  std::int32_t nname = 0, nline = 0, ierr = 0;
  const std::array<std::int32_t, 1> one = {1}, three = {3};
  GTXT73("TDNODE", three, 1, tname, nname, 3, text, 10, nline, ierr);
  EXPECT_EQ(ierr, -7335);
  EXPECT_TRUE(PrintedPart("Error decoding Text record"));
  // A "TEXT" record of three lines read into two.
  const std::array<std::int32_t, 1> first = {1};
  GTXT73("TEXT", first, 0, tname, nname, 2, text, 10, nline, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nline, 2);
  EXPECT_EQ(TextLine(text, 1), "SECOND    ");
  // Not a text type.
  GTXT73("GNODE", one, 1, tname, nname, 2, text, 10, nline, ierr);
  EXPECT_EQ(ierr, -7339);
  EXPECT_EQ(nline, 0);
  const std::array<std::int32_t, 1> four = {4};
  GTXT73("TDNODE", four, 1, tname, nname, 2, text, 10, nline, ierr);
  EXPECT_EQ(ierr, 7305);
}

TEST_F(Texts, DecodingStopsAtTheWordsDelivered) {
  // Text lines beyond word 1024: the record is cut and the missing lines are
  // a decoding error, not a read past the buffer.
  Group(1, "TDELEM", 41, 1000, 1);
  std::vector<float> r = {0, 1, 0, 6010};
  for (int i = 0; i < 60; ++i) AppendText(r, std::string(80, 'X'));
  ASSERT_GT(r.size(), 1024u);
  Put(5001, r);
  Ints(1001, {5001});
  std::array<char, 12> tname{};
  std::vector<char> text(60 * 80, ' ');
  std::int32_t nname = 0, nline = 0, ierr = 0;
  const std::array<std::int32_t, 1> one = {1};
  GTXT73("TDELEM", one, 1, tname, nname, 60, text, 80, nline, ierr);
  EXPECT_EQ(ierr, -7335);
}

class ToolkitReads : public Texts {
 protected:
  // "HIERARCH" records: listed flag, parent, sub-elements.
  void Hierarchy(const std::vector<std::vector<int>>& nodes) {
    Group(1, "HIERARCH", 11, 1000, static_cast<std::int64_t>(nodes.size()));
    std::vector<std::int64_t> entries;
    std::int64_t at = 5001;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      std::vector<float> r = {0, static_cast<float>(i + 1), 0, 0};
      for (int v : nodes[i]) r.push_back(static_cast<float>(v));
      Put(at, r);
      entries.push_back(at);
      at += 100;
    }
    Ints(1001, entries);
  }
};

TEST_F(ToolkitReads, SuperelementListOnAFixtureHierarchy) {
  // value 5 listed, 6 spare, 7 parent, 8 count, 9.. sub-elements
  Hierarchy({{1, 0, 0, 2, 2, 3}, {0, 0, 1, 1, 4}, {1, 0, 1, 0}, {1, 0, 2, 0}});
  std::array<std::int32_t, 10> list{};
  std::int32_t n = 0, istat = 0;
  GESLST(1, list, 10, n, istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ((std::vector<std::int32_t>(list.begin(), list.begin() + n)), (std::vector<std::int32_t>{1, 4, 3}));
  GESLST(1, list, 2, n, istat);
  EXPECT_EQ(istat, kWalkListFull);
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(Said("ERROR RETURN FROM GESLST, IHA ="));
  std::array<std::int32_t, 5> path{};
  VKTHRC(4, 0, 1, path, n, istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ((std::vector<std::int32_t>(path.begin(), path.begin() + n)), (std::vector<std::int32_t>{2, 4}));
}

TEST_F(ToolkitReads, CyclicHierarchyEndsWithAStatus) {
  Hierarchy({{1, 0, 0, 1, 2}, {1, 0, 1, 1, 1}});
  std::array<std::int32_t, 10> list{};
  std::int32_t n = 0, istat = 0;
  GESLST(1, list, 10, n, istat);
  EXPECT_EQ(istat, kWalkCycle);
  EXPECT_EQ(n, 0);
}

TEST_F(ToolkitReads, ElementReferenceOptions) {
  // "GELREF1": values 3.. MATNO ADDNO INTNO MINTNO STRANO STRENO STREPONO
  // GEONO FIXNO ECCNO TRANSNO, then the per-node lists (GEONO and TRANSNO).
  Group(1, "GELREF1", 11, 1000, 1);
  Group(2, "GELMNT1", 11, 1100, 1);
  Put(5001, {0, 1, 7, 0, 0, 0, 0, 0, 0, -1, 5, 0, -1, 11, 12, 13, 21, 22, 23});
  Put(5101, {0, 1, 0, 25});  // type 25: three nodes
  Ints(1001, {5001});
  Ints(1101, {5101});
  ExpectElementReferenceOptions();
  std::array<std::int32_t, 3> v{};
  std::int32_t nval = 0, istat = 0;
  VKTGF1("BOGUS", 0, 2, nval, v, istat);
  EXPECT_EQ(istat, -2);
  VKTGF1("MATNO", 0, 0, nval, v, istat);
  EXPECT_EQ(istat, -6);
  VKTGF1("MATNO", 2, 1, nval, v, istat);
  EXPECT_EQ(istat, -1);
  VKTGF1("MATNO", 0, 1, nval, v, istat);
  EXPECT_EQ(istat, -3);
}

TEST_F(Gres, WalkOrdersOfATwoKeyTable) {
  // 2 x 3 table, entry (i1, i2) a record whose words 2 and 3 are i1 and i2;
  // (1, 2) empty.
  Group(1, "GTWO", 12, 1000, 2, 3);
  std::vector<std::int64_t> entries;
  for (int i1 = 1; i1 <= 2; ++i1) {
    for (int i2 = 1; i2 <= 3; ++i2) {
      const std::int64_t at = 5001 + 10 * ((i1 - 1) * 3 + i2);
      Singles(at, {3, static_cast<float>(i1), static_cast<float>(i2)});
      entries.push_back(i1 == 1 && i2 == 2 ? 0 : at);
    }
  }
  Ints(1001, entries);
  auto walk = [&] {
    std::vector<std::pair<int, int>> seen;
    std::vector<float> out(4, 0);
    std::int32_t nwg = 0, ierr = 0;
    for (int guard = 0; guard < 20; ++guard) {
      GREC73("GTWO", nwg, out, 4, ierr);
      if (ierr != 0) break;
      seen.emplace_back(static_cast<int>(out[1]), static_cast<int>(out[2]));
    }
    EXPECT_EQ(ierr, 7303);
    return seen;
  };
  std::int32_t ierr = 0;
  GTYP73("GTWO", 1, ierr);
  EXPECT_EQ(walk(), (std::vector<std::pair<int, int>>{{1, 1}, {1, 3}, {2, 1}, {2, 2}, {2, 3}}));
  // After the end the walk starts again.
  EXPECT_EQ(walk().size(), 5u);
  GTYP73("GTWO", 2, ierr);
  EXPECT_EQ(walk(), (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {2, 2}, {1, 3}, {2, 3}}));
  // GRES73 positions the walk: the next record follows (2, 1) in order 2.
  std::vector<float> out(4, 0);
  std::int32_t nwg = 0;
  const std::array<std::int32_t, 2> at = {2, 1};
  GRES73("GTWO", nwg, at, 2, out, 4, ierr);
  GREC73("GTWO", nwg, out, 4, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(out[1], 2.0f);
  EXPECT_EQ(out[2], 2.0f);
  RecordsState().S(1, kNWALL) = -1;
  GREC73("GTWO", nwg, out, 4, ierr);
  EXPECT_EQ(ierr, 7321);
}

TEST_F(Gres, WalkDeliversAWholeChainFirst) {
  Group(1, "GCHAIN", 52, 1000, 1, 2);
  const std::int64_t r1 = 3000 * nspi_ + 1, r2 = 3100 * nspi_ + 1, r3 = 3200 * nspi_ + 1;
  Ints(1001, {r1, r3});
  Ints(3000, {r2});
  Ints(3100, {0});
  Ints(3200, {0});
  Singles(r1, {6, 1, 0, 0, 0, 1});
  Singles(r2, {6, 1, 0, 0, 0, 1});
  Singles(r3, {6, 1, 0, 0, 0, 2});
  std::vector<std::int32_t> statuses;
  std::vector<float> out(6, 0);
  std::int32_t nwg = 0, ierr = 0;
  for (int i = 0; i < 4; ++i) {
    GREC73("GCHAIN", nwg, out, 6, ierr);
    statuses.push_back(ierr);
  }
  EXPECT_EQ(statuses, (std::vector<std::int32_t>{7351, 7352, 7352, 7303}));
}

TEST_F(ToolkitReads, ResultDescriptionIntegers) {
  Group(1, "RDSTRESS", 11, 1000, 2);
  Put(5001, {0, 1, 3, 10.4f, 20.6f, 30});
  Put(5101, {0, 2, 9, 5});  // claims 9 values, holds 1
  Ints(1001, {5001, 5101});
  std::array<std::int32_t, 5> v{};
  std::int32_t ires = 0, n = 0, istat = 0;
  VKTRRS("RDSTRESS", ires, 5, v, n, istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(ires, 1);
  EXPECT_EQ(n, 3);
  EXPECT_EQ((std::array<std::int32_t, 3>{10, 21, 30}), (std::array<std::int32_t, 3>{v[0], v[1], v[2]}));
  ires = 2;
  VKTRRS("RDSTRESS", ires, 5, v, n, istat);
  EXPECT_EQ(n, 1);
  VKTRRS("GNODE", ires, 5, v, n, istat);
  EXPECT_EQ(istat, -1);
}

}  // namespace
}  // namespace korvel::records2test
