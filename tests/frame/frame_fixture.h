// A scratch model as FILE TRANSFER leaves it: directory 1 with the store,
// the results-file, load-set and load-case tables and a superelement table;
// directory 2 with materials, a small member table, joints, check positions
// and the named-set tables. Issued messages are recorded with their
// severity.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "foundation/messages/hooks.h"
#include "frame/selection.h"
#include "frame/tables.h"
#include "qb/src/accessors.h"
#include "qb/src/btree.h"
#include "qb/src/directory.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"
#include "qb/src/objset.h"
#include "qb/src/records.h"
#include "qb/src/schema.h"
#include "qb/src/store.h"
#include "tests/envfat/envfat_fixture.h"
#include "tests/qb/store_fixture.h"
#include "foundation/state/reset.h"

namespace korvel::frametest {

using envfattest::IssuedMessages;

struct Field {
  int tab = 0, fld = 0, kind = 0;
};

inline Field Id(std::string_view name) {
  Field f;
  int ierr = 0;
  QBGTID(name, f.tab, f.fld, f.kind, ierr);
  EXPECT_EQ(ierr, 0) << name;
  return f;
}

inline int CurrentDirectory() {
  int unit = 0, dir = 0;
  QBCURD(unit, dir);
  return dir;
}

inline void SelectDirectory(int dir) {
  int unit = 0, current = 0, ierr = 0;
  QBCURD(unit, current);
  QBDIRC(unit, dir, ierr);
  ASSERT_EQ(ierr, 0);
}

class FrameTest : public qbtest::StoreTest {
 protected:
  void SetUp() override {
    qbtest::StoreTest::SetUp();
    IssuedMessages().clear();
    Hooks().messageSink = envfattest::RecordMessage;
    ResetLayerState(ResetLayer::Frame);
  }
  void TearDown() override {
    ResetLayerState(ResetLayer::Frame);
    qbtest::StoreTest::TearDown();
  }

  // Directory 1 only, with the common tables.
  void CommonData() {
    Bring(true);
    int status = -9, ierr = 0;
    YXDRIF(status);
    EXPECT_EQ(status, 0);
    YXDLST(status);
    EXPECT_EQ(status, 0);
    YXDLCS(status);
    EXPECT_EQ(status, 0);
    DESSUP(status);
    EXPECT_EQ(status, 0);
    DEDCID(ierr);
    ASSERT_EQ(ierr, 0);
    HBDFTC("DEFAULT SN CURVE", "YTXC-I", "RESET", ierr);
    HBDFRC("DEFAULT FATIGUE SF", 1.0f, "RESET", ierr);
  }

  // Directory 1 and the superelement directory 2, which stays current.
  void TwoDirectories() {
    CommonData();
    Chars<80> text("Superelement directory");
    int mxtab = 96, mxfld = 288, msdir = 64 * 4096, ierr = 0;
    QBDIRO(11, 2, JNEWRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
    ASSERT_EQ(ierr, 0);
    DEDIDT(ierr);
    DEDYDT(ierr);
    int status = 0;
    YXDMAT(status);
    DefineMem();
    YXDJNT(status);
    YXDPOS(status);
    DMINIT("INIT");
    D1BINI("INIT");
    DEDCID(ierr);
    ASSERT_EQ(ierr, 0);
  }

  // The member fields these routines read.
  static void DefineMem() {
    int idtab = 0, idfld = 0, iktab = 0, none = JNONE;
    QBTAB(idtab, "MEM", JINIT, "Member table name is MEM");
    QBFLD(idfld, "MEM.NAM", JCKEY, iktab, 1000, JNONE, 8, "name");
    idfld = 0;
    QBFLD(idfld, "MEM.LEN", JRARV, none, JNONE, JNONE, JNONE, "lengths");
    idfld = 0;
    QBFLD(idfld, "MEM.KEY", JIVAR, none, JNONE, JNONE, JNONE, "session index");
  }

  // A record keyed NAME in the table of the 8-character key FIELD; VARIABLE
  // lists the table's variable-length fields (made empty), INDEXFIELD an
  // integer field set to INDEX.
  static int AddNamed(std::string_view field, std::string_view name, std::vector<const char*> variable = {},
                      const char* indexField = nullptr, int32_t index = 0) {
    const Field f = Id(field);
    int iarec = JNOADR, ierr = 0;
    if (variable.empty()) {
      QBNEWR(f.tab, iarec, ierr);
    } else {
      std::vector<int32_t> sizes, fields;
      for (const char* v : variable) {
        sizes.push_back(0);
        fields.push_back(Id(v).fld);
      }
      QBNEWV(f.tab, static_cast<int>(fields.size()), sizes, fields, iarec, ierr);
    }
    EXPECT_EQ(ierr, 0) << field;
    Chars<8> key(name);
    int n = 8;
    QBFC1(JPUT, f.tab, iarec, f.fld, key, n);
    if (indexField != nullptr) {
      const Field k = Id(indexField);
      QBFI1(JPUT, k.tab, iarec, k.fld, index);
    }
    return iarec;
  }
  static int AddJoint(std::string_view name, int32_t index = 1) {
    return AddNamed("JNT.NAM", name, {"JNT.MEM", "JNT.ME2"}, "JNT.KEY", index);
  }
  static int AddLoadCase(std::string_view name) { return AddNamed("RES.NAM", name, {"RES.ATR", "RES.IDR", "RES.REF"}); }

  // In directory 1: the load set LOADSET of one load case LC1 in results
  // file 1, and the RIF record of that file, PREFIX + NAME + ".VKB", made on
  // DATE.
  static void AddLoadSetOfFile(std::string_view loadSet, std::string_view prefix, std::string_view name,
                               std::string_view date) {
    const int lc = AddLoadCase("     LC1");
    const Field rif = Id("RES.RIF");
    int32_t one = 1;
    QBFI1(JPUT, rif.tab, lc, rif.fld, one);
    const std::array<int32_t, 1> recs{lc};
    int status = 0;
    YXPLST(loadSet, "Waves", 1, 1, 1, recs, status);
    const Field idx = Id("RIF.IDX");
    int iarec = JNOADR;
    QBRECN(idx.tab, iarec, status);
    QBFI1(JPUT, idx.tab, iarec, idx.fld, one);
    auto put = [&](const char* field, std::string_view text) {
      const Field f = Id(field);
      Chars<80> t(text);
      int n = static_cast<int>(std::min<std::size_t>(text.size(), 80));
      QBFC1(JPUT, f.tab, iarec, f.fld, t, n);
    };
    put("RIF.PRF", prefix);
    put("RIF.NAM", name);
    put("RIF.LSN", loadSet);
    put("RIF.DAT", date);
  }

  // LST.USE of load set NAME (current directory).
  static int32_t LoadSetUse(std::string_view name) {
    const Field nam = Id("LST.NAM"), use = Id("LST.USE");
    int pos = 0, iarec = JNOADR;
    QBKCH1(nam.tab, nam.fld, Chars<16>(name).view(), pos, iarec);
    int32_t flag = -9;
    if (iarec != JNOADR) QBFI1(JGET, use.tab, iarec, use.fld, flag);
    return flag;
  }

  // A member with the segment lengths LENS and session index INDEX.
  static int AddMember(std::string_view name, std::vector<float> lens, int32_t index = 1) {
    const Field len = Id("MEM.LEN");
    const std::vector<int32_t> sizes{static_cast<int32_t>(lens.size())}, fields{len.fld};
    int iarec = JNOADR, ierr = 0;
    QBRECV(len.tab, 1, sizes, fields, iarec, ierr);
    EXPECT_EQ(ierr, 0);
    int n = static_cast<int>(lens.size());
    QBFRA1(JPUT, len.tab, iarec, len.fld, lens, n, n);
    const Field nam = Id("MEM.NAM"), key = Id("MEM.KEY");
    Chars<8> text(name);
    int nc = 8;
    QBFC1(JPUT, nam.tab, iarec, nam.fld, text, nc);
    QBFI1(JPUT, key.tab, iarec, key.fld, index);
    return iarec;
  }

  // A named set of the table of FIELD holding RECORDS.
  static int AddSet(std::string_view name, std::string_view field, std::vector<int> records) {
    const Field f = Id(field);
    int set = JNOADR;
    DMNEWS(set);
    const Field nam = Id("SET.NAM");
    Chars<8> text(name);
    int nc = 8;
    QBFC1(JPUT, nam.tab, set, nam.fld, text, nc);
    DMADDT(set, CurrentDirectory(), 0, f.tab);
    for (int r : records) DMADDO(set, CurrentDirectory(), 0, f.tab, r);
    return set;
  }

  // The lines of every issued message, in order.
  static std::vector<std::string> AllLines() {
    std::vector<std::string> out;
    for (const auto& m : IssuedMessages()) out.insert(out.end(), m.lines.begin(), m.lines.end());
    return out;
  }
};

}  // namespace korvel::frametest
