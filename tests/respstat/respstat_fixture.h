// A scratch model for the response-statistics tests: directory 1 as a new
// model file has it (the keyed store, SUP, the module's tables, the
// environment library's tables, the module's defaults and the "COMMON"
// record), and body directories made as the hydrodynamic import makes them.
// Issued messages are recorded with their severity.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "envfat/newmodel.h"
#include "envfat/tables.h"
#include "foundation/messages/hooks.h"
#include "foundation/messages/msg.h"
#include "frame/tables.h"
#include "modeldir/records.h"
#include "qb/src/admin.h"
#include "qb/src/defaults.h"
#include "qb/src/directory.h"
#include "qb/src/dynarray.h"
#include "qb/src/names.h"
#include "qb/src/store.h"
#include "respstat/startup.h"
#include "respstat/tables.h"
#include "tests/envfat/envfat_fixture.h"
#include "tests/qb/store_fixture.h"

namespace korvel::rstest {

using envfattest::IssuedMessages;

inline int CurrentDirectory() {
  int dir = 0;
  RSCURD(dir);
  return dir;
}

inline void Select(int dir) {
  int st = 0;
  RSSELD(dir, st);
  ASSERT_EQ(st, 0);
}

class RsTest : public qbtest::StoreTest {
 protected:
  void SetUp() override {
    qbtest::StoreTest::SetUp();
    IssuedMessages().clear();
    Hooks().messageSink = envfattest::RecordMessage;
  }

  // Directory 1 of a new model file, current on return.
  void NewModel() {
    int mxdir = 6, ierr = 0;
    QBDBFO(11, JNEW, Path("model.MOD"), mxdir, ierr);
    ASSERT_EQ(ierr, 0);
    OpenModel(
        11, JNEWRW,
        [] {
          int e = 0;
          HBDADM(e);
          HBDCTB(e);
          DESSUP(e);
          DESTAB(e);
          ZuDefineModelTables(e);
        },
        256 * 4096, 96, 400);
    Chars<11> apn("KORVEL"), apv("1.0");
    Chars<72> ttl("NONE");
    int32_t dbv = 1;
    HBCADM("INIT", apn, apv, dbv, ttl, ierr);
    ASSERT_EQ(ierr, 0);
    int dir = 1;
    HBSDIR("INSTALL", dir);
    HBINCD("/work/models/", "HULL", "KORVEL", "1.0", "01-JAN-2026", 0, 11, ierr);
    ASSERT_EQ(ierr, 0);
    int st = -9;
    RSINIT(14, st);
    ASSERT_EQ(st, 0);
    LSTSUP("COMMON", 0, 0, "Directory 1 for Common Data", 0, 1, "17-DEC-2026", 0, st);
    ASSERT_EQ(st, 0);
    IssuedMessages().clear();
  }

  // A body directory DIR with the module's tables and FUN, and its SUP
  // record (type -1) in directory 1. Directory 1 is current on return.
  void AddBody(int dir, const std::string& name) {
    Chars<80> text("Body directory: " + std::string(Chars<16>(name).view()));
    int mxtab = 40, mxfld = 200, msdir = 64 * 4096, ierr = 0;
    QBDIRO(11, dir, JNEWRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
    ASSERT_EQ(ierr, 0);
    DEDIDT(ierr);
    DEDYDT(ierr);
    int st = 0;
    DESTAB(st);
    ZUDFUN(st);
    QBDIRU(11, dir, 0, 0, ierr);
    ASSERT_EQ(ierr, 0);
    DEDCID(ierr);
    ASSERT_EQ(ierr, 0);
    Select(1);
    LSTSUP(name, -1, -1, "Body stored in data set", -1, dir, "17-DEC-2026", 0, st);
    ASSERT_EQ(st, 0);
  }

  static bool Issued(std::string_view text, int severity = -1) {
    for (const envfattest::Issued& m : IssuedMessages()) {
      for (const std::string& l : m.lines) {
        if (l.find(text) != std::string::npos && (severity < 0 || m.severity == severity)) return true;
      }
    }
    return false;
  }
};

}  // namespace korvel::rstest
