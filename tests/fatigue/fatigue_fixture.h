// A scratch model for the fatigue engine's in-process tests: the common
// data and the superelement directory 2 as FILE TRANSFER leaves them, with
// the engine's state reset, and helpers for RUN records.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "envfat/newmodel.h"
#include "fatigue/engine.h"
#include "qb/src/accessors.h"
#include "qb/src/directory.h"
#include "qb/src/records.h"
#include "tests/fatigue/flat_text.h"
#include "tests/frame/frame_fixture.h"
#include "tests/session/transfer_directory.h"
#include "session/kvsession.h"
#include "session/tables.h"
#include "tests/support/qb_reset.h"

namespace korvel::fatiguetest {

using frametest::Id;
using frametest::SelectDirectory;

class FatigueTest : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    ResetFatigueEngineState();
    // The program's page area: the 29 result directories need it.
    QbResetForTests();
    QbSetDumpFile(Path("qbdump.dmp"));
    QbSetMessageSink(&qbtest::Capture);
    QbSetMessageBox(&qbtest::BoxToStderr);
    QBINIT(33, 4, 4, 8, 5, 6, 6, kKvPageArea);
    KvSession().dbUnit = 11;
    BringModel(true);
    int status = 0, ierr = 0;
    YXDRIF(status);
    YXDLST(status);
    YXDLCS(status);
    DESSUP(status);
    DEDCID(ierr);
    ASSERT_EQ(ierr, 0);
    HBDFTC("DEFAULT SN CURVE", "YTXC-I", "RESET", ierr);
    HBDFRC("DEFAULT FATIGUE SF", 1.0f, "RESET", ierr);
    int st = 0;
    ZuDefineModelTables(st);
    KVTENV(st);
    DEDCID(st);
    ASSERT_EQ(st, 0);
    // The superelement directory as the transfer makes it, large enough
    // for big element lists.
    DefineSuperelementDirectory(4096 * 4096);
  }
  void TearDown() override {
    ResetFatigueEngineState();
    ResetKvSessionState();
    FrameTest::TearDown();
  }

  // Creates (new) or opens "model.MOD" on unit 11 with room for the 29
  // result directories after the superelement's.
  void BringModel(bool fresh) {
    int mxdir = 33, ierr = 0;
    QBDBFO(11, fresh ? JNEW : JOLD, Path("model.MOD"), mxdir, ierr);
    ASSERT_EQ(ierr, 0);
    OpenModel(
        11, fresh ? JNEWRW : JOLDRW,
        [] {
          int e = 0;
          HBDADM(e);
          HBDCTB(e);
        },
        64 * 4096, 96, 288);
    Chars<11> apn("KORVEL"), apv("1.0");
    Chars<72> ttl("NONE");
    int32_t dbv = 1;
    HBCADM(fresh ? "INIT" : "ENTER", apn, apv, dbv, ttl, ierr);
    ASSERT_EQ(ierr, 0);
    int dir = 1;
    HBSDIR("INSTALL", dir);
    if (fresh) {
      HBINCD("/work/models/", "HULL", "KORVEL", "1.0", "01-JAN-2026", 0, 11, ierr);
      ASSERT_EQ(ierr, 0);
    }
  }

  // Closes the model file and opens it again as the start-up of an old
  // model does, directory 2 current.
  void Reopen() {
    Close();
    ResetFatigueEngineState();
    BringModel(false);
    Chars<80> text;
    int mxtab = 0, mxfld = 0, msdir = 0, ierr = 0;
    DEDIDT(ierr);
    DEDYDT(ierr);
    QBDIRO(11, 2, JOLDRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
    ASSERT_EQ(ierr, 0);
    DEDIDT(ierr);
    DEDYDT(ierr);
  }

  // A new RUN record named NAME (right-adjusted in 8), directory 2 current.
  static int NewRun(std::string_view name, std::string_view kind = "ELEMENT") {
    SelectDirectory(2);
    const frametest::Field irs = Id("RUN.IRS"), nam = Id("RUN.NAM"), chk = Id("RUN.CHK");
    const std::array<int32_t, 1> lengths{451}, fields{irs.fld};
    int iarec = JNOADR, st = 0;
    QBNEWV(irs.tab, 1, lengths, fields, iarec, st);
    EXPECT_EQ(st, 0);
    Chars<8> text;
    text = std::string(8 - std::min<std::size_t>(8, name.size()), ' ') + std::string(name);
    int n = 8;
    QBFC1(JPUT, nam.tab, iarec, nam.fld, text.span(), n);
    Chars<8> k(kind);
    n = 8;
    QBFC1(JPUT, chk.tab, iarec, chk.fld, k.span(), n);
    return iarec;
  }

  // All issued lines, one text.
  static std::string Issued() {
    std::string all;
    for (const auto& m : envfattest::IssuedMessages()) {
      for (const std::string& l : m.lines) all += l + "\n";
    }
    return all;
  }
};

}  // namespace korvel::fatiguetest
