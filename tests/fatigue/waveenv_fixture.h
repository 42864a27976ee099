// A model file for the wave-environment tests: the common-data directory
// with the environment library's tables and the ENV table, the superelement
// directory 2 with the RUN table, and writers of the FWD, WST, FUN and RUN
// rows a test needs. Issued messages are recorded with their severity.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "envfat/newmodel.h"
#include "envfat/wavedirs.h"
#include "fatigue/waveenv.h"
#include "foundation/messages/hooks.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "qb/src/accessors.h"
#include "qb/src/admin.h"
#include "qb/src/directory.h"
#include "qb/src/dynarray.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"
#include "qb/src/records.h"
#include "qb/src/store.h"
#include "session/tables.h"
#include "tests/envfat/envfat_fixture.h"
#include "tests/qb/store_fixture.h"

namespace korvel::waveenvtest {

using envfattest::IssuedMessages;

inline constexpr float kRad = 0.017453292f;

struct Cell {
  float hs, tz, prb;
  std::string spc = "PM1", spr = "NONE";
};

inline int Tab(std::string_view field, int& fld) {
  int tab = 0, kind = 0, ierr = 0;
  QBGTID(field, tab, fld, kind, ierr);
  EXPECT_EQ(ierr, 0) << field;
  return tab;
}

inline void PutText(int tab, int iarec, int fld, std::string_view text, int len) {
  std::string t(static_cast<size_t>(len), ' ');
  t.replace(0, std::min(text.size(), t.size()), text.substr(0, t.size()));
  int n = len;
  QBFC1(JPUT, tab, iarec, fld, std::span<char>(t), n);
}

inline void SelectDirectory(int dir) {
  int ierr = 0;
  QBDIRC(11, dir, ierr);
  ASSERT_EQ(ierr, 0);
}

class WaveEnvTest : public qbtest::StoreTest {
 protected:
  void SetUp() override {
    qbtest::StoreTest::SetUp();
    ResetWaveEnvState();
    IssuedMessages().clear();
    Hooks().messageSink = envfattest::RecordMessage;
  }
  void TearDown() override {
    ResetWaveEnvState();
    qbtest::StoreTest::TearDown();
  }

  // Creates (FRESH) or opens "model.MOD" with both directories; directory
  // 1 stays current. WITHENV false leaves the ENV table out, as in a model
  // file made before the table existed.
  void Model(bool fresh, bool withEnv = true) {
    int mxdir = 4, ierr = 0;
    QBDBFO(11, fresh ? JNEW : JOLD, Path("model.MOD"), mxdir, ierr);
    ASSERT_EQ(ierr, 0);
    OpenModel(
        11, fresh ? JNEWRW : JOLDRW,
        [&] {
          int e = 0;
          HBDADM(e);
          HBDCTB(e);
          if (!fresh) return;
          ZuDefineModelTables(e);
          if (withEnv) KVTENV(e);
        },
        256 * 4096, 64, 200);
    Chars<11> apn("KORVEL"), apv("1.0");
    Chars<72> ttl("NONE");
    int32_t dbv = 1;
    HBCADM(fresh ? "INIT" : "ENTER", apn, apv, dbv, ttl, ierr);
    ASSERT_EQ(ierr, 0);
    int dir = 1;
    HBSDIR("INSTALL", dir);
    if (fresh) HBDFRC("UNIT LEN FACTOR", 1.0f, " ", ierr);

    Chars<80> text("Superelement directory");
    int mxtab = 16, mxfld = 80, msdir = 64 * 4096, st = 0;
    QBDIRO(11, 2, fresh ? JNEWRW : JOLDRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, st);
    ASSERT_EQ(st, 0);
    if (fresh) {
      DEDIDT(st);
      DEDYDT(st);
      KVTRUN(st);
      DEDCID(st);
      ASSERT_EQ(st, 0);
    }
    SelectDirectory(1);
    // The shape the cells use unless a test names another.
    if (fresh) Function("PM1", "WAV-SHA-PM", {});
  }
  void Close() {
    int ierr = 0;
    QBDBFS(11, 1, ierr);
    ASSERT_EQ(ierr, 0);
  }

  // A FWD row at DEGREES with probability PRB, statistics STA, the
  // frequencies OMG and result cases 1..n.
  static void Direction(float degrees, float prb, std::string_view sta, std::vector<float> omg) {
    int dir = 0, txt = 0, ang = 0, p = 0, s = 0, om = 0, res = 0;
    const int tab = Tab("FWD.DIR", dir);
    Tab("FWD.TXT", txt);
    Tab("FWD.ANG", ang);
    Tab("FWD.PRB", p);
    Tab("FWD.STA", s);
    Tab("FWD.OMG", om);
    Tab("FWD.RES", res);
    const int n = static_cast<int>(omg.size());
    const std::array<int32_t, 2> sizes{n, n}, fields{om, res};
    int iarec = JNOADR, st = 0;
    QBRECV(tab, 2, sizes, fields, iarec, st);
    ASSERT_EQ(st, 0);
    int32_t key = ZuDirectionKey(degrees, 360.0f, 0);
    QBFI1(JPUT, tab, iarec, dir, key);
    float radians = degrees * kRad;
    QBFR1(JPUT, tab, iarec, ang, radians);
    QBFR1(JPUT, tab, iarec, p, prb);
    PutText(tab, iarec, s, sta, 8);
    std::vector<int32_t> cases(omg.size());
    for (size_t k = 0; k < cases.size(); ++k) cases[k] = static_cast<int32_t>(k + 1);
    int nv = n;
    QBFRA1(JPUT, tab, iarec, om, std::span<float>(omg), n, nv);
    nv = n;
    QBFIA1(JPUT, tab, iarec, res, std::span<int32_t>(cases), n, nv);
  }

  // A wave statistics row of type TYPE with the cells given.
  static void Statistics(std::string_view name, const std::vector<Cell>& cells, std::string_view type = "SCATTER") {
    int nam = 0, typ = 0, par = 0, hsi = 0, tzi = 0, prb = 0, spc = 0, spr = 0;
    const int tab = Tab("WST.NAM", nam);
    Tab("WST.TYP", typ);
    Tab("WST.PAR", par);
    Tab("WST.HSI", hsi);
    Tab("WST.TZI", tzi);
    Tab("WST.PRB", prb);
    Tab("WST.SPC", spc);
    Tab("WST.SPR", spr);
    const std::array<int32_t, 1> sizes{3}, fields{par};
    int iarec = JNOADR, st = 0;
    QBNEWV(tab, 1, sizes, fields, iarec, st);
    ASSERT_EQ(st, 0);
    PutText(tab, iarec, nam, name, 8);
    PutText(tab, iarec, typ, type, 72);
    std::vector<float> hs, tz, pr;
    std::string sc, sp;
    for (const Cell& c : cells) {
      hs.push_back(c.hs);
      tz.push_back(c.tz);
      pr.push_back(c.prb);
      sc += Chars<8>(c.spc).view();
      sp += Chars<8>(c.spr).view();
    }
    const int n = static_cast<int>(cells.size());
    int k = n;
    DEDYAR(JPUT, tab, iarec, hsi, 1, k, hs);
    k = n;
    DEDYAR(JPUT, tab, iarec, tzi, 1, k, tz);
    k = n;
    DEDYAR(JPUT, tab, iarec, prb, 1, k, pr);
    k = n;
    DEDYAC(JPUT, tab, iarec, spc, 1, k, std::span<char>(sc), 8);
    k = n;
    DEDYAC(JPUT, tab, iarec, spr, 1, k, std::span<char>(sp), 8);
  }

  // A function row: type, parameters and tabulated values.
  static void Function(std::string_view name, std::string_view type, std::vector<float> par,
                       std::vector<float> frq = {}, std::vector<float> amp = {}) {
    int nam = 0, typ = 0, p = 0, f = 0, a = 0;
    const int tab = Tab("FUN.NAM", nam);
    Tab("FUN.TYP", typ);
    Tab("FUN.PAR", p);
    Tab("FUN.FRQ", f);
    Tab("FUN.AMP", a);
    const int n = static_cast<int>(par.size());
    const std::array<int32_t, 1> sizes{n}, fields{p};
    int iarec = JNOADR, st = 0;
    QBNEWV(tab, 1, sizes, fields, iarec, st);
    ASSERT_EQ(st, 0);
    PutText(tab, iarec, nam, name, 8);
    PutText(tab, iarec, typ, type, 16);
    int nv = n;
    if (n > 0) QBFRA1(JPUT, tab, iarec, p, std::span<float>(par), n, nv);
    int k = static_cast<int>(frq.size());
    if (k > 0) DEDYAR(JPUT, tab, iarec, f, 1, k, frq);
    k = static_cast<int>(amp.size());
    if (k > 0) DEDYAR(JPUT, tab, iarec, a, 1, k, amp);
  }

  // A RUN row named NAME (right-adjusted) in directory 2.
  static void Run(std::string_view name) {
    SelectDirectory(2);
    int nam = 0, irs = 0;
    const int tab = Tab("RUN.NAM", nam);
    Tab("RUN.IRS", irs);
    const std::array<int32_t, 1> sizes{0}, fields{irs};
    int iarec = JNOADR, st = 0;
    QBRECV(tab, 1, sizes, fields, iarec, st);
    ASSERT_EQ(st, 0);
    Chars<8> key(name);
    STRMOD(key, "Right");
    PutText(tab, iarec, nam, key.view(), 8);
    SelectDirectory(1);
  }

  static WaveEnvRun RunNamed(std::string_view name) {
    WaveEnvRun run;
    run.runName = name;
    STRMOD(run.runName, "Right");
    return run;
  }

  static int Assemble(std::string_view mode, const WaveEnvRun& run = {}, bool report = false) {
    int status = -99;
    KVGENV(mode, report, run, status);
    return status;
  }

  // The number of ENV rows.
  static int EnvRows() {
    int nam = 0, n = 0;
    QBNREC(Tab("ENV.NAM", nam), n);
    return n;
  }

  // The text of an issued message, its lines joined by one blank (the
  // message module wraps long lines at a blank).
  static std::string Joined(const envfattest::Issued& m) {
    std::string all;
    for (const std::string& l : m.lines) all += (all.empty() ? "" : " ") + l;
    return all;
  }
  static bool Said(std::string_view text, int severity = -1) {
    for (const envfattest::Issued& m : IssuedMessages()) {
      if (severity >= 0 && m.severity != severity) continue;
      if (Joined(m).find(text) != std::string::npos) return true;
    }
    return false;
  }
  static std::string AllText() {
    std::string all;
    for (const envfattest::Issued& m : IssuedMessages())
      for (const std::string& l : m.lines) all += l + "\n";
    return all;
  }
};

}  // namespace korvel::waveenvtest
