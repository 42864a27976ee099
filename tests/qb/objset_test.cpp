// Object sets: membership in both forms, the walks, union and difference,
// sorting, names and the three working slots.
#include <algorithm>
#include <random>

#include "qb/src/accessors.h"
#include "qb/src/dbfile.h"
#include "qb/src/names.h"
#include "qb/src/btree.h"
#include "qb/src/objset.h"
#include "tests/qb/records_fixture.h"

namespace korvel::qbtest {
namespace {

// Builds object sets in a model held in directory 1 and checks what they contain by walking them.
// The fixture defines two tables and 30 records with known sort values; NewSet makes a named set
// with an entry for one table, and Walk lists its members in the order the library gives them. The
// tests change sets through the DM calls and compare walks, counts and forms with lists computed
// from the record numbers. StoredTree goes below that level and compares the tree records of two
// sets, or of one set before and after its file is closed and opened. An entry must exist before
// members go in, and a walk needs one of the three working slots, so opens and closes have to
// balance.
class ObjsetTest : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    OpenModel(0, JNEWRW, [this] {
      D1BINI("INIT");
      DMINIT("INIT");
      int none = JNONE;
      QBTAB(objects, "OBJ", JINIT, "");
      QBFLD(value, "OBJ.VAL", JIVAR, none, JNONE, JNONE, JNONE, "");
      QBTAB(others, "OTH", JINIT, "");
      // The variable is set again so that the second QBFLD also starts from JNONE, whatever the
      // first call left in it.
      none = JNONE;
      QBFLD(otherValue, "OTH.VAL", JIVAR, none, JNONE, JNONE, JNONE, "");
    });
    for (int k = 0; k < 30; ++k) {
      int r = 0, st = 0;
      QBRECN(objects, r, st);
      // 7 and 30 have no common factor, so the 30 records get the values 0 to 29 once each: k = 0,
      // 1, 2, 3, 4, 5 give 0, 7, 14, 21, 28, 5.
      int32_t v = (k * 7) % 30;  // a sort key that is not the record order
      QBFI1(JPUT, objects, r, value, v);
      records.push_back(r);
    }
  }
  // Makes the set, stores its name, then adds the entry for objects of the given type in directory
  // 1. Without that entry, members of the type are not taken. Names need not be unique, since the
  // set number returned is what the other calls use.
  int NewSet(const char* name, int type) {
    int set = -1;
    DMNEWS(set);
    Chars<8> n(name);
    int nc = 8;
    QBFC1(JPUT, sets(), set, nameField(), n, nc);
    DMADDT(set, 1, 0, type);
    return set;
  }
  static int sets() {
    int t = 0, f = 0, k = 0, e = 0;
    QBGTID("SET.NAM", t, f, k, e);
    return t;
  }
  static int nameField() {
    int t = 0, f = 0, k = 0, e = 0;
    QBGTID("SET.NAM", t, f, k, e);
    return f;
  }
  static std::vector<int> Walk(int set, int type) {
    std::vector<int> out;
    // The walk takes a working slot until DMCLOS, so a caller that already holds three open sets
    // cannot use this helper.
    DMOPEN(set);
    DMFRST(set, type);
    for (;;) {
      int dir = 0, dir2 = 0, t = 0, obj = 0;
      DMNEXT(set, dir, dir2, t, obj);
      // An object of -1 ends the walk. The size limit stops a walk that would go round for ever
      // after 1001 entries, more than the largest set walked here holds, so such a result fails
      // the comparison instead of hanging the test.
      if (obj == -1 || out.size() > 1000) break;
      out.push_back(obj);
    }
    DMCLOS(set);
    return out;
  }
  // Gives the expected walk of a complement set: the records in creation order without those
  // named, which is also the order of an unsorted walk.
  std::vector<int> Except(std::initializer_list<int> gone) const {
    std::vector<int> out;
    for (int r : records) {
      if (std::find(gone.begin(), gone.end(), r) == gone.end()) out.push_back(r);
    }
    return out;
  }
  int objects = 0, value = 0, others = 0, otherValue = 0;
  // Record numbers in creation order; the tests use positions in this list, not the numbers
  // themselves.
  std::vector<int> records;
};

TEST_F(ObjsetTest, ComplementWalksGiveEveryRecordButTheExcluded) {
  const int set = NewSet("ALL", objects);
  EXPECT_TRUE(Walk(set, objects).empty());
  DMSALL(set, 1, 0, objects);
  EXPECT_EQ(Walk(set, objects), records);
  const int first = records.front(), middle = records[14], last = records.back();
  struct Case {
    int obj;
  };
  // The two ends and the middle show that the walk passes over an excluded record at its start,
  // inside it and at its end.
  for (int obj : {first, middle, last}) {
    DMREMO(set, 1, 0, objects, obj);
    EXPECT_EQ(Walk(set, objects), Except({obj})) << obj;
    bool cmpl = false;
    int count = 0;
    DMGTYP(set, 1, 0, objects, cmpl, count);
    EXPECT_TRUE(cmpl);
    // In complement form the count is that of the excluded objects, so it is 1 here and not 29.
    EXPECT_EQ(count, 1);
    DMADDO(set, 1, 0, objects, obj);
    EXPECT_EQ(Walk(set, objects), records) << obj;
  }
  DMREMO(set, 1, 0, objects, first);
  DMREMO(set, 1, 0, objects, last);
  EXPECT_EQ(Walk(set, objects), Except({first, last}));
}

TEST_F(ObjsetTest, MembersCountOnce) {
  const int set = NewSet("SOME", objects);
  DMADDO(set, 1, 0, objects, records[3]);
  DMADDO(set, 1, 0, objects, records[3]);
  DMADDO(set, 1, 0, objects, records[1]);
  // Removing an object that is not a member changes nothing: the count stays at 2, with records[3]
  // counted once although it was added twice.
  DMREMO(set, 1, 0, objects, records[9]);
  bool cmpl = true;
  int count = 0;
  DMGTYP(set, 1, 0, objects, cmpl, count);
  EXPECT_FALSE(cmpl);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(Walk(set, objects), (std::vector<int>{records[1], records[3]}));
  // Given -1 as the directory, the call also empties the entry of directory 1.
  DMCLRT(set, -1, 0, objects);
  EXPECT_TRUE(Walk(set, objects).empty());
  // An object of another directory finds no entry.
  DMREMO(set, 2, 0, objects, records[1]);
  DMGTYP(set, 1, 0, objects, cmpl, count);
  EXPECT_EQ(count, 0);
}

TEST_F(ObjsetTest, UnionAndDifferenceWithAnAllSet) {
  const int a = NewSet("A", objects);
  const int all = NewSet("EVERY", objects);
  const int b = NewSet("B", objects);
  DMADDO(a, 1, 0, objects, records[2]);
  DMSALL(all, 1, 0, objects);
  DMREMO(all, 1, 0, objects, records[5]);  // all but one: not an "all" set any more
  DMADDO(b, 1, 0, objects, records[7]);
  DMADDO(b, 1, 0, objects, records[2]);
  // records[2] is in both sets and must come out once.
  DMUNIO(a, b);
  EXPECT_EQ(Walk(a, objects), (std::vector<int>{records[2], records[7]}));
  // A plain set joined with a complement set lacks only what the complement excludes and the plain
  // set does not hold, here records[5].
  DMUNIO(a, all);
  EXPECT_EQ(Walk(a, objects), Except({records[5]}));
  // Taking a plain set from a complement one adds to the exclusions: 5 was already out, 2 and 7
  // join it.
  DMDIFF(a, b);
  EXPECT_EQ(Walk(a, objects), Except({records[2], records[5], records[7]}));
  // Putting back the one excluded object leaves no exclusions, so the union below must give every
  // record and the difference must leave nothing.
  DMADDO(all, 1, 0, objects, records[5]);  // all objects again
  DMUNIO(b, all);
  EXPECT_EQ(Walk(b, objects), records);
  DMDIFF(a, all);
  EXPECT_TRUE(Walk(a, objects).empty());
}

void KeyOfValue(int, int, int type, int obj, void* data, std::span<int32_t> keys) {
  // The data pointer is the one handed to DMSORT, here the address of the fixture's field number,
  // so it must stay valid while the sort runs.
  const int field = *static_cast<int*>(data);
  int32_t v = 0;
  QBFI1(JGET, type, obj, field, v);
  keys[0] = v / 2;  // pairs of equal keys
}

TEST_F(ObjsetTest, SortedWalksFollowTheKeys) {
  const int set = NewSet("SORT", objects);
  DMSALL(set, 1, 0, objects);
  DMSORT(set, 1, 0, objects, 1, true, false, &KeyOfValue, &value);
  // Works out the key separately from the callback, with the same formula; the two must be changed
  // together.
  const auto keyOf = [&](int r) {
    int32_t v = 0;
    QBFI1(JGET, objects, r, value, v);
    return v / 2;
  };
  std::vector<int> want = records;
  // A stable sort keeps equal keys in record order, as the walk must. Values 0 and 1 belong to
  // records 0 and 13, values 2 and 3 to records 26 and 9, so the list starts with positions 0, 13,
  // 9, 26.
  std::stable_sort(want.begin(), want.end(), [&](int x, int y) { return keyOf(x) < keyOf(y); });
  EXPECT_EQ(Walk(set, objects), want);
  // Sorting again keeps the order in force.
  DMSORT(set, 1, 0, objects, 1, false, false, &KeyOfValue, &value);
  // The second sort asked for falling keys, yet the rising order is still expected, because the
  // set was already sorted.
  EXPECT_EQ(Walk(set, objects), want);
  // A change of members drops the sort.
  DMREMO(set, 1, 0, objects, records[0]);
  EXPECT_EQ(Walk(set, objects), Except({records[0]}));
  DMSORT(set, 1, 0, objects, 1, false, false, &KeyOfValue, &value);
  std::vector<int> down = Except({records[0]});
  // Falling order turns round the keys but not the ties: records 9 and 26, both with key 1, still
  // come in that order.
  std::stable_sort(down.begin(), down.end(), [&](int x, int y) { return keyOf(x) > keyOf(y); });
  EXPECT_EQ(Walk(set, objects), down);
}

TEST_F(ObjsetTest, NamesSlotsAndMessages) {
  // Two sets share one name and differ only in the type of their entry, so the lookup has to use
  // both.
  const int s1 = NewSet("SAME", objects);
  const int s2 = NewSet("SAME", others);
  int set = -1;
  bool found = false;
  DMFNAM("SAME", others, set, found);
  EXPECT_TRUE(found);
  EXPECT_EQ(set, s2);
  DMFNAM("SAME", objects, set, found);
  EXPECT_EQ(set, s1);
  DMFNAM("NONE", objects, set, found);
  EXPECT_FALSE(found);
  const int s3 = NewSet("THIRD", objects);
  const int s4 = NewSet("FOURTH", objects);
  // Cleared so that the searches below see only messages from the calls that follow.
  Messages().clear();
  DMOPEN(s1);
  DMOPEN(s2);
  DMOPEN(s3);
  // The first three sets fill the slots, so this open is refused; the next two fail for other
  // reasons, a set already open and a set number of -1.
  DMOPEN(s4);
  DMOPEN(s1);
  DMOPEN(-1);
  int dir = 0, dir2 = 0, type = 0, obj = 0;
  DMNEXT(s4, dir, dir2, type, obj);
  EXPECT_EQ(obj, -1);
  EXPECT_EQ(dir, -1);
  DMADDO(s4, 1, 0, objects, records[0]);  // no slot for a passing operation
  DMCLOS(s4);
  auto said = [](const char* text) {
    for (const std::string& m : Messages()) {
      if (m.find(text) != std::string::npos) return true;
    }
    return false;
  };
  // This text comes from opening a set, while the similar one with OPEN comes from an operation
  // that needs a slot for itself. Neither contains the other, so the two searches cannot be
  // satisfied by one message.
  EXPECT_TRUE(said("TOO MANY OPENED SETS"));
  EXPECT_TRUE(said("SET ALREADY OPENED"));
  EXPECT_TRUE(said("CANNOT OPEN NONE-SET"));
  EXPECT_TRUE(said("SET NOT OPEN"));
  EXPECT_TRUE(said("TOO MANY OPEN SETS"));
  DMCLOS(s1);
  DMCLOS(s2);
  DMCLOS(s3);
  Chars<8> v;
  Chars<8> d;
  Chars<8> x;
  Chars<8> y;
  Chars<8> z;
  Chars<11> date;
  VERSION_15(v, d, x, y, z, date);
  EXPECT_EQ(v.trimmed(), "QBSET");
  EXPECT_EQ(x.trimmed(), "1.2-03");
}

// The nodes of a tree as they are stored, in all-nodes order from the
// root: level, count, key words and addresses, with each node's record
// replaced by its place in that order, so that trees of two sets compare.
std::vector<std::vector<int32_t>> StoredTree(int root) {
  auto id = [](const char* name) {
    int t = 0, f = 0, k = 0, e = 0;
    QBGTID(name, t, f, k, e);
    return std::pair{t, f};
  };
  const auto [tab, lev] = id("D1BLEV");
  const int num = id("D1BNUM").second, lky = id("D1BLKY").second, asu = id("D1BASU").second;
  const int isu = id("D1BISU").second, aky = id("D1BAKY").second, aad = id("D1BAAD").second;
  // The lambda gets its own copy of tab, which also works where a structured binding cannot be
  // captured directly.
  auto get = [&, tab = tab](int rec, int fld) {
    int32_t v = 0;
    QBFI1(JGET, tab, rec, fld, v);
    return v;
  };
  std::vector<int> order{root};
  // The chain of nodes is a ring that leads back to the root. A link of zero or less also ends the
  // loop, and the limit of 10000 ends one that circles without meeting the root.
  for (int rec = get(root, asu); rec != root && rec > 0 && order.size() < 10000; rec = get(rec, asu)) {
    order.push_back(rec);
  }
  auto place = [&](int rec) {
    const auto it = std::find(order.begin(), order.end(), rec);
    // A record outside the chain gets a large negative number, for example -1000012 for record 12,
    // which cannot be mistaken for a place. An address of 0 becomes -1000000 in either tree, so
    // empty links still compare equal.
    return it == order.end() ? -1000000 - rec : static_cast<int32_t>(it - order.begin());
  };
  std::vector<std::vector<int32_t>> out;
  for (const int rec : order) {
    std::vector<int32_t> keys(22 * 2), addresses(22);
    int nk = 0, na = 0;
    QBFIA2(JGET, tab, rec, aky, keys, static_cast<int>(keys.size()), nk, aad, addresses, 22, na);
    std::vector<int32_t> node{get(rec, lev), get(rec, num), get(rec, lky), nk, place(get(rec, isu))};
    // The count reported may exceed the buffer, so no more than its 44 words are copied.
    node.insert(node.end(), keys.begin(), keys.begin() + std::min<int>(nk, static_cast<int>(keys.size())));
    // Above level 1 the addresses are records of other nodes and differ between two sets, so they
    // become places. At level 1 they are compared as stored. All 22 go in, whatever the count na
    // says.
    for (const int32_t a : addresses) node.push_back(node[0] > 1 ? place(a) : a);
    out.push_back(node);
  }
  return out;
}

// Runs of objects included or excluded in turn.
struct SetRun {
  bool include;
  std::vector<int32_t> objects;
};

// Both ends are included when the step lands on them: Range(1, 400, 2) stops at 399 and has 200
// values. The step must not be 0, since with from at or above to the loop would not end.
std::vector<int32_t> Range(int32_t from, int32_t to, int32_t step) {
  std::vector<int32_t> out;
  for (int32_t v = from; step > 0 ? v <= to : v >= to; v += step) out.push_back(v);
  return out;
}

// Each run given to one set object by object (DMADDO, DMREMO) and to another
// in one call (DmIncludeMany, DmExcludeMany) leaves both with the same form,
// count, walk and stored tree, node for node; the cases lead the append path
// of the tree out of order and back, through splits on three levels, into
// duplicates, removals that empty leaves, and the complement form.
TEST_F(ObjsetTest, IncludingManyLeavesWhatIncludingEachLeaves) {
  // A fixed seed repeats the same sequence of numbers, so a failing case can be run again.
  std::mt19937 random(95);
  std::vector<int32_t> shuffled = Range(1, 700, 1);
  std::shuffle(shuffled.begin(), shuffled.end(), random);
  // 350 different numbers from the shuffled list. Included after the whole list they are all
  // duplicates; excluded after a partial removal, some are no longer members.
  const std::vector<int32_t> half(shuffled.begin(), shuffled.begin() + 350);
  struct Case {
    const char* name;
    bool all;  // the set starts holding all objects
    std::vector<SetRun> runs;
  };
  const std::vector<Case> cases{
      {"ascending, three levels", false, {{true, Range(8, 8 * 700, 8)}}},
      {"descending", false, {{true, Range(700, 1, -1)}}},
      {"ascending, a smaller key, ascending again, duplicates",
       false,
       {{true,
         [] {
           // 100 to 400 come in order, 50 is smaller than all before it, 250 and the final 600 are
           // duplicates, and 401 to 600 are in order again. That leaves 502 members.
           std::vector<int32_t> v = Range(100, 400, 1);
           v.push_back(50);
           v.push_back(250);
           for (int32_t k : Range(401, 600, 1)) v.push_back(k);
           v.push_back(600);
           return v;
         }()}}},
      {"random order with duplicates", false, {{true, shuffled}, {true, half}}},
      {"include then exclude, leaves emptied",
       false,
       {{true, Range(1, 500, 1)}, {false, Range(1, 300, 1)}, {false, half}, {true, Range(250, 260, 1)}}},
      {"exclude from an empty set, then include", false, {{false, Range(1, 10, 1)}, {true, Range(5, 60, 1)}}},
      {"complement form", true, {{false, Range(1, 400, 2)}, {true, Range(1, 100, 1)}, {false, half}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int each = NewSet("EACH", objects);
    const int many = NewSet("MANY", objects);
    if (c.all) {
      DMSALL(each, 1, 0, objects);
      DMSALL(many, 1, 0, objects);
    }
    for (const SetRun& run : c.runs) {
      for (const int32_t obj : run.objects) {
        if (run.include) {
          DMADDO(each, 1, 0, objects, obj);
        } else {
          DMREMO(each, 1, 0, objects, obj);
        }
      }
      if (run.include) {
        DmIncludeMany(many, 1, 0, objects, run.objects);
      } else {
        DmExcludeMany(many, 1, 0, objects, run.objects);
      }
    }
    // The starting values of each pair differ, so a call that left its outputs alone would fail
    // the comparison instead of passing by chance.
    bool cmplEach = false, cmplMany = true;
    int countEach = -1, countMany = -2;
    DMGTYP(each, 1, 0, objects, cmplEach, countEach);
    DMGTYP(many, 1, 0, objects, cmplMany, countMany);
    EXPECT_EQ(cmplMany, cmplEach);
    EXPECT_EQ(countMany, countEach);
    // Guards against two empty sets, which would agree on everything without proving anything.
    EXPECT_GT(countEach, 0);
    EXPECT_EQ(Walk(many, objects), Walk(each, objects));
    int treeEach = 0, treeMany = 0, kind = 0, ierr = 0, t = 0, btre = 0;
    QBGTID("DMBTRE", t, btre, kind, ierr);
    QBFI1(JGET, t, each, btre, treeEach);
    QBFI1(JGET, t, many, btre, treeMany);
    EXPECT_EQ(StoredTree(treeMany), StoredTree(treeEach));
    // Makes sure the case really built a tree with splits; a single node would compare equal too
    // easily.
    EXPECT_GT(StoredTree(treeEach).size(), c.all ? 1u : 3u);
    DMCLRT(each, 1, 0, objects);
    DMCLRT(many, 1, 0, objects);
  }
}

// A set without a free slot or without an entry of the type takes each
// object as DMADDO would: one message per object, nothing added.
TEST_F(ObjsetTest, IncludingManyWithoutSlotOrEntryChangesNothing) {
  const int set = NewSet("SOME", objects);
  const int a = NewSet("A", objects), b = NewSet("B", objects), c = NewSet("C", objects);
  DMOPEN(a);
  DMOPEN(b);
  DMOPEN(c);
  Messages().clear();
  DmIncludeMany(set, 1, 0, objects, std::vector<int32_t>{records[0], records[1]});
  EXPECT_EQ(std::count_if(Messages().begin(), Messages().end(),
                          [](const std::string& m) { return m.find("TOO MANY OPEN SETS") != std::string::npos; }),
            2);
  DMCLOS(a);
  DMCLOS(b);
  DMCLOS(c);
  // The slots are free again, so the only obstacle left is that the set has no entry for this
  // table.
  DmIncludeMany(set, 1, 0, others, std::vector<int32_t>{records[0]});
  bool cmpl = true;
  int count = -1;
  DMGTYP(set, 1, 0, objects, cmpl, count);
  EXPECT_EQ(count, 0);
}

// A set filled in one call, out of order and then in order, is on the file
// when the database is closed: opened again, it holds the same members in
// the same order in the same stored tree.
class ObjsetFileTest : public RecordsTest {};

TEST_F(ObjsetFileTest, ASetFilledInOneCallReadsBackFromTheFile) {
  // 1 to 500 arrive shuffled and 501 to 900 in order, so one call goes through both ways of
  // filling the tree. No records with these numbers are made: a plain set keeps members without
  // looking them up.
  std::vector<int32_t> objects = Range(1, 500, 1);
  std::shuffle(objects.begin(), objects.end(), std::mt19937(7));
  for (int32_t v : Range(501, 900, 1)) objects.push_back(v);
  int mxdir = 4, ierr = 0, table = 0;
  QBDBFO(11, JNEW, Path("sets.MOD"), mxdir, ierr);
  ASSERT_EQ(ierr, 0);
  OpenModel(11, JNEWRW, [&] {
    D1BINI("INIT");
    DMINIT("INIT");
    int none = JNONE, field = 0;
    QBTAB(table, "OBJ", JINIT, "");
    QBFLD(field, "OBJ.VAL", JIVAR, none, JNONE, JNONE, JNONE, "");
  });
  int set = -1;
  DMNEWS(set);
  Chars<8> name("MANY");
  int nc = 8, t = 0, f = 0, kind = 0;
  QBGTID("SET.NAM", t, f, kind, ierr);
  QBFC1(JPUT, t, set, f, name, nc);
  DMADDT(set, 1, 0, table);
  DmIncludeMany(set, 1, 0, table, objects);
  // The field is looked up at each call because the helper is used again after the database has
  // been opened anew.
  auto tree = [](int s) {
    int dm = 0, btre = 0, k = 0, e = 0, root = 0;
    QBGTID("DMBTRE", dm, btre, k, e);
    QBFI1(JGET, dm, s, btre, root);
    return StoredTree(root);
  };
  // Table is captured by reference, so after reopening the walk uses the number looked up then.
  // The loop allows one entry more than was put in, 901, so a surplus member shows up in the
  // comparison.
  auto walk = [&](int s) {
    std::vector<int> out;
    DMOPEN(s);
    DMFRST(s, table);
    for (int obj = 0, d = 0, d2 = 0, ty = 0; out.size() <= objects.size();) {
      DMNEXT(s, d, d2, ty, obj);
      if (obj == -1) break;
      out.push_back(obj);
    }
    DMCLOS(s);
    return out;
  };
  // Members and tree are taken before closing, as the reference for what is read back.
  const std::vector<int> members = walk(set);
  const auto stored = tree(set);
  EXPECT_EQ(members, Range(1, 900, 1));
  QBDBFS(11, 1, ierr);
  ASSERT_EQ(ierr, 0);

  QBDBFO(11, JOLD, Path("sets.MOD"), mxdir, ierr);
  ASSERT_EQ(ierr, 0);
  OpenModel(11, JOLDRW, [&] {
    // The restart form goes with an existing file: the table is looked up by name below and not
    // defined a second time.
    D1BINI("RESTART");
    DMINIT("RESTART");
    int field = 0;
    QBGTID("OBJ.VAL", table, field, kind, ierr);
  });
  int again = -1;
  bool found = false;
  // The set is found again by name and type, not by the number it had before the close.
  DMFNAM("MANY    ", table, again, found);
  ASSERT_TRUE(found);
  EXPECT_EQ(walk(again), members);
  EXPECT_EQ(tree(again), stored);
  bool cmpl = true;
  int count = 0;
  DMGTYP(again, 1, 0, table, cmpl, count);
  EXPECT_EQ(count, 900);
  QBDBFS(11, 1, ierr);
}

using ObjsetDeathTest = ObjsetTest;

// Runs under the alias because GoogleTest puts suites whose names end in DeathTest before the
// others.
TEST_F(ObjsetDeathTest, ASecondEntryStopsTheRun) {
  QbSetMessageSink(&ToStderr);
  const int set = NewSet("ONE", objects);
  // The call runs in a child process, so this one goes on with its set unchanged. The empty
  // pattern accepts any output; only the stop itself is checked.
  EXPECT_DEATH(DMADDT(set, 1, 0, others), "");
}

}  // namespace
}  // namespace korvel::qbtest
