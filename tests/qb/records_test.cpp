// Records: creation and initial values, variable-length layout, stepping,
// deletion and reuse, address checks, and a full directory.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "qb/src/records.h"
#include "tests/qb/records_fixture.h"

namespace korvel::qbtest {
namespace {

using qb::W;

class RecordsBasicsTest : public RecordsTest {
 protected:
  void OpenMemory(int msdir = 16 * 4096) {
    OpenModel(
        0, JNEWRW, [] {}, msdir);
  }
};

TEST_F(RecordsBasicsTest, NewRecordsStartInitialisedAndChained) {
  OpenMemory();
  struct Case {
    int inist;
    int32_t data, address;
  };
  // The JNONE table comes first: its record gets never-used space.
  const Case cases[] = {{JNONE, qb::kUndefined, qb::kUndefined}, {JINIT, 0, JNOADR}};
  for (const Case& c : cases) {
    int t = 0;
    QBTAB(t, c.inist == JINIT ? "AAA" : "BBB", c.inist, "");
    int none = JNONE;
    int fi = 0;
    int fa = 0;
    int fr = 0;
    QBFLD(fi, c.inist == JINIT ? "AAA.INT" : "BBB.INT", JIVAR, none, JNONE, JNONE, JNONE, "");
    QBFLD(fa, c.inist == JINIT ? "AAA.ADR" : "BBB.ADR", JAARF, none, JNONE, 3, JNONE, "");
    QBFLD(fr, c.inist == JINIT ? "AAA.REA" : "BBB.REA", JRVAR, none, JNONE, JNONE, JNONE, "");
    int r1 = JNOADR;
    int st = 0;
    QBRECN(t, r1, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(qb::Rca(t, qb::kStIAFST), r1);
    EXPECT_EQ(qb::Rca(t, qb::kStIALST), r1);
    EXPECT_EQ(GetInt(t, r1, fi), c.data);
    EXPECT_EQ(GetInt(t, r1, fr), c.data);
    EXPECT_EQ(GetWords(t, r1, fa, 3), std::vector<int32_t>(3, c.address));
    int r2 = JNOADR;
    QBRECN(t, r2, st);
    EXPECT_EQ(ChainOrder(t), (std::vector<int32_t>{r1, r2}));
    int back = JNOADR;
    QBADAD(t, JALLPV, back);
    EXPECT_EQ(back, r2);
    QBADAD(t, JALLPV, back);
    EXPECT_EQ(back, r1);
    QBADAD(t, JALLPV, back);
    EXPECT_EQ(back, JNOADR);
    QBRECD(t, r1);
    QBRECD(t, r2);
    int n = -1;
    EXPECT_EQ(QBNREC(t, n), 0);
    EXPECT_EQ(qb::Rca(t, qb::kStIAFST), JNOADR);
    EXPECT_EQ(qb::Rca(t, qb::kStIALST), JNOADR);
    int step = JNOADR;
    QBADAD(t, JALLNX, step);
    EXPECT_EQ(step, JNOADR);
  }
}

TEST_F(RecordsBasicsTest, AnAddressFieldDefinedAfterRecordsAreMadeStartsUnsetInTheNextRecords) {
  OpenMemory();
  int t = 0;
  QBTAB(t, "LATE", JINIT, "");
  int none = JNONE;
  int first = 0;
  QBFLD(first, "LATE.ONE", JAVAR, none, JNONE, JNONE, JNONE, "");
  int r1 = JNOADR;
  int st = 0;
  QBRECN(t, r1, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(GetInt(t, r1, first), JNOADR);
  // The table's definition goes on with an address array after its
  // field: the records made from then on have it unset as well.
  int later = 0;
  QBFLD(later, "LATE.TWO", JAARF, none, JNONE, 2, JNONE, "");
  int r2 = JNOADR;
  QBRECN(t, r2, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(GetInt(t, r2, first), JNOADR);
  EXPECT_EQ(GetWords(t, r2, later, 2), std::vector<int32_t>(2, JNOADR));
}

TEST_F(RecordsBasicsTest, IntegerKeysOfNewRecordsCountUpAndNeverWrap) {
  OpenMemory();
  int t = 0;
  int k = 0;
  int kt = 0;
  QBTAB(t, "KEY", JINIT, "");
  QBFLD(k, "KEY.NUM", JIKEY, kt, 4, JNONE, JNONE, "");
  int r1 = 0;
  int r2 = 0;
  int r3 = 0;
  int st = 0;
  QBRECN(t, r1, st);
  QBRECN(t, r2, st);
  EXPECT_EQ(GetInt(t, r1, k), 1);
  EXPECT_EQ(GetInt(t, r2, k), 2);
  SetInt(t, r2, k, 2147483647);
  QBRECN(t, r3, st);
  EXPECT_EQ(GetInt(t, r3, k), 2147483647);
  EXPECT_EQ(IndexOrder(t, k), (std::vector<int32_t>{r1, r2, r3}));
}

TEST_F(RecordsBasicsTest, VariableFieldsAreLaidOutInListOrderAndFitTheirBlock) {
  OpenMemory();
  int t = 0;
  int fa = 0;
  int fd = 0;
  int fc = 0;
  int none = JNONE;
  QBTAB(t, "VLR", JINIT, "");
  QBFLD(fa, "VLR.INT", JIARV, none, JNONE, JNONE, JNONE, "");
  QBFLD(fd, "VLR.DBL", JDARV, none, JNONE, JNONE, JNONE, "");
  QBFLD(fc, "VLR.CHR", JCVAV, none, JNONE, JNONE, JNONE, "");
  // Fixed part: header 20 bytes, INT descriptor 20-31, DBL descriptor 32-55,
  // CHR descriptor 56-67.
  ASSERT_EQ(qb::Tab(t, qb::kTbILTAB), -68);
  const std::vector<int32_t> lengths{2, 1, 5};
  const std::vector<int32_t> ids{fa, fd, fc};
  int r = 0;
  int st = 0;
  QBRECV(t, 3, lengths, ids, r, st);
  ASSERT_EQ(st, 0);
  int64_t first = 0;
  int64_t last = 0;
  // The integer data take bytes 68-75; the double data start at the next
  // multiple of 8, byte 80: 8-byte unit 10 of the record. The padding word
  // is part of the block: 26 words, where the plain sum of the parts gives
  // 24 and would put the trailer on the double value.
  QBFLDA(t, r, fd, first, last);
  const int64_t p = qb::Locate(r);
  EXPECT_EQ(first, (p - 1) / 2 + 1 + 10);
  EXPECT_EQ(qb::W(p + 4), 26);
  EXPECT_EQ(last, first);
  int na = 0;
  int namax = 0;
  int ns = 0;
  int nsmax = 0;
  QBFLDL(t, r, fd, na, namax, ns, nsmax);
  EXPECT_EQ(na, 1);
  EXPECT_EQ(namax, -1);
  // Writing the double value keeps the trailer intact.
  const double v = 12345.678;
  std::memcpy(&qb::W(2 * first - 1), &v, sizeof v);
  const int32_t lw = qb::W(p + 4);
  EXPECT_EQ(qb::W(p + lw - 1), r);
  EXPECT_TRUE(QBRECX(r, t));
  QBFLDA(t, r, fc, first, last);
  EXPECT_EQ(last, first + 1);  // five characters in two words
  EXPECT_LT(last, p + lw - 1);
}

TEST_F(RecordsBasicsTest, AddressFieldsOfEveryFieldNumberStartUnset) {
  // A directory of 1024 fields (more than a model's tables may have, which
  // the library itself allows) whose table uses the numbers at the edges of
  // the set of fields met on the walk over the table's fields: every
  // address field in the chain, also after the field of the last number,
  // starts as no address.
  Chars<80> text("Directory 1 for Common Data");
  int mxtab = 4, mxfld = 1024, msdir = 64 * 4096, ierr = 0;
  QBDIRO(0, 1, JNEWRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
  ASSERT_EQ(ierr, 0);
  ASSERT_EQ(qb::Dir(qb::kDcMXFLD), 1024);
  int t = 0;
  QBTAB(t, "WIDE", JINIT, "");
  int none = JNONE;
  struct Def {
    int id;
    const char* name;
    int kind;
    int la;
  };
  const Def defs[] = {{1024, "WIDE.LAST", JAARF, 2},
                      {63, "WIDE.A63", JAVAR, JNONE},
                      {64, "WIDE.A64", JAARF, 3},
                      {1023, "WIDE.INT", JIVAR, JNONE},
                      {0, "WIDE.TAIL", JAARF, 2}};
  std::vector<int> ids;
  for (const Def& d : defs) {
    int f = d.id;
    QBFLD(f, d.name, d.kind, none, JNONE, d.la, JNONE, "");
    ASSERT_TRUE(d.id == 0 || f == d.id) << d.name;
    ids.push_back(f);
  }
  for (int k = 0; k < 3; ++k) {
    int r = JNOADR;
    int st = 0;
    QBRECN(t, r, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(GetWords(t, r, ids[0], 2), std::vector<int32_t>(2, JNOADR));
    EXPECT_EQ(GetInt(t, r, ids[1]), JNOADR);
    EXPECT_EQ(GetWords(t, r, ids[2], 3), std::vector<int32_t>(3, JNOADR));
    EXPECT_EQ(GetInt(t, r, ids[3]), 0);
    EXPECT_EQ(GetWords(t, r, ids[4], 2), std::vector<int32_t>(2, JNOADR));
  }
}

TEST_F(RecordsBasicsTest, DeletedAddressesAreRecognisedAfterReuse) {
  OpenMemory();
  int t = 0;
  int f = 0;
  int none = JNONE;
  QBTAB(t, "DEL", JINIT, "");
  QBFLD(f, "DEL.INT", JIVAR, none, JNONE, JNONE, JNONE, "");
  int a = 0;
  int b = 0;
  int c = 0;
  int st = 0;
  QBRECN(t, a, st);
  QBRECN(t, b, st);
  QBRECD(t, a);
  EXPECT_FALSE(QBRECX(a, t));
  QBRECN(t, c, st);
  EXPECT_EQ(qb::WordOf(c), qb::WordOf(a));
  EXPECT_NE(c, a);
  EXPECT_FALSE(QBRECX(a, 0));
  EXPECT_TRUE(QBRECX(c, t));
  EXPECT_FALSE(QBRECX(c, t + 1));
  EXPECT_FALSE(QBRECX(JNOADR, 0));
  EXPECT_EQ(ChainOrder(t), (std::vector<int32_t>{b, c}));
}

TEST_F(RecordsBasicsTest, FullDirectoryReturnsMinusNineAndLeavesNothing) {
  OpenMemory(2 * 4096);
  int t = 0;
  int f = 0;
  int none = JNONE;
  QBTAB(t, "BIG", JINIT, "");
  QBFLD(f, "BIG.ARR", JIARF, none, JNONE, 900, JNONE, "");
  int n0 = 0;
  QBNREC(t, n0);
  int st = 0;
  int r = 0;
  int made = 0;
  while (st == 0 && made < 100) {
    QBNEWR(t, r, st);
    if (st == 0) ++made;
  }
  EXPECT_EQ(st, -9);
  EXPECT_EQ(r, JNOADR);
  int n = 0;
  EXPECT_EQ(QBNREC(t, n), made);
}

TEST_F(RecordsBasicsTest, IllegalSteppingDirectionIsFatal) {
  OpenMemory();
  EXPECT_EXIT(
      {
        QbSetMessageSink(&ToStderr);
        int r = JNOADR;
        QBADAD(1, 13, r);
      },
      ::testing::ExitedWithCode(1), "Illegal value of JDIRCT =       13");
}

// Each read and write of a field's words counts one access of the table,
// as its range asks once; a key whose change moves the record's entry asks
// again after the move and counts two, one that stays the same counts one.
// The words land in the field and the text key index stays in key order.
TEST_F(RecordsBasicsTest, FieldWordsCountTheAccessesOfTheirRanges) {
  OpenMemory();
  int t = 0;
  QBTAB(t, "ACC", JINIT, "");
  int none = JNONE;
  int fi = 0, fa = 0, fc = 0, fk = 0, fn = 0;
  QBFLD(fi, "ACC.INT", JIVAR, none, JNONE, JNONE, JNONE, "");
  QBFLD(fa, "ACC.ARR", JIARF, none, JNONE, 3, JNONE, "");
  int texts = 0;
  QBFLD(fc, "ACC.KEY", JCKEY, texts, 4, JNONE, 8, "");
  int numbers = 0;
  QBFLD(fk, "ACC.NUM", JIKEY, numbers, 4, JNONE, JNONE, "");
  QBFLD(fn, "ACC.TXT", JCVAF, none, JNONE, JNONE, 6, "");
  std::vector<int32_t> recs;
  for (int i = 0; i < 5; ++i) {
    int r = JNOADR, st = 0;
    QBRECN(t, r, st);
    ASSERT_EQ(st, 0);
    recs.push_back(r);
  }
  const auto text = [](std::string_view s) {
    std::vector<int32_t> w(2);
    qb::PackText(w, s);
    return w;
  };
  struct Case {
    const char* what;
    int record;  // index in recs
    int idfld;
    std::vector<int32_t> words;
    int accesses;
  };
  const Case cases[] = {
      {"integer", 0, fi, {7}, 1},
      {"integer array", 1, fa, {1, 2, 3}, 1},
      {"fixed text", 2, fn, text("ABCDEF"), 1},
      {"text key that moves", 4, fc, text("AAAA"), 2},
      {"text key that moves again", 3, fc, text("BBBB"), 2},
      {"text key that stays", 3, fc, text("BBBB"), 1},
      {"integer key that moves", 0, fk, {-5}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t r = recs[static_cast<size_t>(c.record)];
    const int32_t before = qb::Rca(t, qb::kStNAREC);
    ASSERT_TRUE(qb::WriteFieldWords(t, r, c.idfld, c.words));
    EXPECT_EQ(qb::Rca(t, qb::kStNAREC) - before, c.accesses);
    const int32_t read = qb::Rca(t, qb::kStNAREC);
    EXPECT_EQ(GetWords(t, r, c.idfld, static_cast<int>(c.words.size())), c.words);
    EXPECT_EQ(qb::Rca(t, qb::kStNAREC) - read, 1);
  }
  const std::vector<int32_t> byText = IndexOrder(t, fc);
  ASSERT_EQ(byText.size(), recs.size());
  EXPECT_EQ(byText[0], recs[4]);
  EXPECT_EQ(byText[1], recs[3]);
  EXPECT_EQ(IndexOrder(t, fk).front(), recs[0]);
  EXPECT_TRUE(Messages().empty());
}

// A record made in a table chains it after the last one: its own frame
// and the frame of the record before it (on another page here) are marked
// changed and touched after the frames' last use, and no frame stays fixed.
TEST_F(RecordsBasicsTest, ARecordMadeMarksItsFrameAndThatOfTheRecordBeforeIt) {
  OpenMemory();
  int t = 0;
  QBTAB(t, "BIG", JINIT, "");
  int none = JNONE;
  int fa = 0;
  QBFLD(fa, "BIG.ARR", JIARF, none, JNONE, 1500, JNONE, "");
  const auto frame = [](int32_t r) { return (qb::Locate(r) - 1) / qb::kPage; };
  int32_t previous = JNOADR;
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    for (int m = 0; m < qb::Frames(); ++m) qb::CdPag(m) = 0;
    const int32_t clock = W(qb::kTIMEC);
    int r = JNOADR, st = 0;
    QBRECN(t, r, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(qb::CdPag(frame(r)), -1);
    EXPECT_GT(qb::TmPag(frame(r)), clock);
    if (previous != JNOADR) {
      EXPECT_EQ(qb::CdPag(frame(previous)), -1);
      EXPECT_GT(qb::TmPag(frame(previous)), clock);
      EXPECT_EQ(qb::Blk(qb::Locate(previous), qb::kBkNEXT), r);
    }
    for (int m = 0; m < qb::Frames(); ++m) EXPECT_EQ(qb::FxPag(m), 0) << "frame " << m;
    previous = r;
  }
  EXPECT_NE(frame(ChainOrder(t).front()), frame(ChainOrder(t).back()));
}

// Table 1 and its variable fields 1 and 2 are of other kinds and places in
// each of two open directories; records made in each in turn, with the same
// table and field numbers and sizes, get the descriptors of their own
// directory's fields: the lengths read back by those definitions are the
// sizes given.
TEST_F(RecordsTest, VariableRecordsInTwoOpenDirectoriesTakeTheirDirectorysLayout) {
  struct Directory {
    int iddir;
    int kinds[2];
    bool pad;  // a fixed field comes first
    int tab = 0;
  };
  Directory dirs[] = {{1, {JIARV, JDARV}, false}, {2, {JCVAV, JIARV}, true}};
  for (Directory& d : dirs) {
    Chars<80> text("Variable");
    int mxtab = 8, mxfld = 8, msdir = 16 * 4096, ierr = 0;
    QBDIRO(0, d.iddir, JNEWRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
    ASSERT_EQ(ierr, 0);
    QBTAB(d.tab, "VAR", JINIT, "");
    int none = JNONE;
    if (d.pad) {
      int pad = 3;
      QBFLD(pad, "VAR.PAD", JDVAR, none, JNONE, JNONE, JNONE, "");
    }
    for (int k = 0; k < 2; ++k) {
      int f = k + 1;
      QBFLD(f, k == 0 ? "VAR.ONE" : "VAR.TWO", d.kinds[k], none, JNONE, JNONE, JNONE, "");
      ASSERT_EQ(f, k + 1);
    }
  }
  ASSERT_EQ(dirs[0].tab, dirs[1].tab);
  const std::vector<int32_t> ids{1, 2};
  for (int round = 0; round < 4; ++round) {
    for (const Directory& d : dirs) {
      SCOPED_TRACE(testing::Message() << "directory " << d.iddir << ", round " << round);
      int ierr = 0;
      QBDIRC(0, d.iddir, ierr);
      ASSERT_EQ(ierr, 0);
      const std::vector<int32_t> sizes{5 + round, 3 + round};
      int r = JNOADR, st = 0;
      QBRECV(d.tab, 2, sizes, ids, r, st);
      ASSERT_EQ(st, 0);
      for (int k = 0; k < 2; ++k) {
        int na = 0, namax = 0, ns = 0, nsmax = 0;
        QBFLDL(d.tab, r, ids[k], na, namax, ns, nsmax);
        EXPECT_EQ(d.kinds[k] == JCVAV ? ns : na, sizes[k]) << "field " << ids[k];
      }
    }
  }
  EXPECT_TRUE(Messages().empty());
}

// Records made one after another by a run hold what QBRECV makes for the
// same sizes: the kept first record's words are taken before the caller
// writes into it, and a record given a larger free block is made as QBRECV
// makes it there.
TEST_F(RecordsBasicsTest, RecordsOfARunMatchThoseOfQbrecv) {
  OpenMemory();
  int t = 0;
  int none = JNONE;
  int fp = 0;
  int fi = 0;
  int fc = 0;
  int fv = 0;
  QBTAB(t, "RUN", JINIT, "");
  QBFLD(fp, "RUN.NEXT", JAVAR, none, JNONE, JNONE, JNONE, "");
  QBFLD(fi, "RUN.INT", JIARV, none, JNONE, JNONE, JNONE, "");
  QBFLD(fc, "RUN.CHR", JCVAV, none, JNONE, JNONE, JNONE, "");
  QBFLD(fv, "RUN.ADR", JAARV, none, JNONE, JNONE, JNONE, "");
  const std::vector<int32_t> ids{fi, fc, fv};
  const std::vector<int32_t> small{3, 5, 2};
  // Two words more than `small`: too little left over for a free block of
  // its own, so a record of `small` given its space gets all of it.
  const std::vector<int32_t> larger{5, 5, 2};
  // Block words 4 .. LW-1: table, length and data.
  const auto image = [](int iarec) {
    const int64_t p = qb::Locate(iarec);
    const int32_t lw = qb::W(p + 4);
    return std::vector<int32_t>(&qb::W(p + 3), &qb::W(p + 3) + (lw - 4));
  };
  // A freed larger record leaves a free block that the next one is given.
  const auto freeLarger = [&] {
    int big = JNOADR;
    int st = 0;
    QBRECV(t, 3, larger, ids, big, st);
    ASSERT_EQ(st, 0);
    QBRECD(t, big);
  };
  int st = 0;
  int plain = JNOADR;
  QBRECV(t, 3, small, ids, plain, st);
  ASSERT_EQ(st, 0);
  QbVariableRun run;
  int first = JNOADR;
  run.Make(t, 3, small, ids, first, st);
  ASSERT_EQ(st, 0);
  SetInt(t, first, fp, plain);
  SetWords(t, first, fi, {7, 8, 9});
  int second = JNOADR;
  run.Make(t, 3, small, ids, second, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(image(second), image(plain));
  EXPECT_EQ(GetInt(t, second, fp), JNOADR);
  EXPECT_EQ(GetWords(t, second, fv, 2), std::vector<int32_t>(2, JNOADR));

  freeLarger();
  int plainFree = JNOADR;
  QBRECV(t, 3, small, ids, plainFree, st);
  ASSERT_EQ(st, 0);
  ASSERT_GT(image(plainFree).size(), image(plain).size());
  freeLarger();
  int runFree = JNOADR;
  run.Make(t, 3, small, ids, runFree, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(image(runFree), image(plainFree));
  EXPECT_EQ(ChainOrder(t), (std::vector<int32_t>{plain, first, second, plainFree, runFree}));
  int n = 0;
  EXPECT_EQ(QBNREC(t, n), 5);
}

}  // namespace
}  // namespace korvel::qbtest
