// Set-up shared by the record-level tests: a directory with the registry,
// the chunk table and a test table, and small helpers to set and read keys.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <array>
#include <string>
#include <vector>

#include "foundation/messages/hooks.h"
#include "foundation/messages/msg.h"
#include "qb/src/records_internal.h"
#include "tests/qb/qb_fixture.h"

namespace korvel::qbtest {

inline std::vector<std::string>& Messages() {
  static std::vector<std::string> lines;
  return lines;
}

inline void MessageCapture(int kind, int, std::string_view text) {
  if (kind != -1) return;
  // Issued lines carry the module's star columns in front.
  std::string_view line = PaddedTrim(text);
  const size_t at = line.find("ERROR");
  const size_t other = line.find("DEDYIF");
  Messages().emplace_back(at != std::string_view::npos      ? line.substr(at)
                          : other != std::string_view::npos ? line.substr(other)
                                                            : line);
}

class RecordsTest : public QbTest {
 protected:
  void SetUp() override {
    QbTest::SetUp();
    Messages().clear();
    Hooks().messageSink = &MessageCapture;
    int nstars = 5;
    int mstaru = 2;
    TIDMEL(0, nstars, mstaru);
    if (std::getenv("QB_TRACE")) QbSetMessageSink(&ToStderr);
  }
  void TearDown() override {
    ResetHooksState();
    QbTest::TearDown();
  }

  // Opens (or creates) directory 1 on `unit` (0: in memory) with the
  // registry and the chunk table, then the module's own definitions, then
  // registers every name.
  template <typename Define>
  void OpenModel(int unit, int status, Define define, int msdir = 64 * 4096, int mxtab = 16, int mxfld = 40) {
    Chars<80> text("Directory 1 for Common Data");
    int ierr = 0;
    QBDIRO(unit, 1, status, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
    ASSERT_EQ(ierr, 0);
    DEDIDT(ierr);
    int st = 0;
    DEDYDT(st);
    define();
    QBDIRU(unit, 1, 0, 0, ierr);
    ASSERT_EQ(ierr, 0);
    DEDCID(ierr);
    ASSERT_EQ(ierr, 0);
  }

  static void SetText(int idtab, int iarec, int idfld, std::string_view text) {
    std::vector<int32_t> w(static_cast<size_t>(qb::KeyWords(idfld)));
    qb::PackText(w, text);
    ASSERT_TRUE(qb::WriteFieldWords(idtab, iarec, idfld, w));
  }
  static void SetInt(int idtab, int iarec, int idfld, int32_t v) {
    const std::array<int32_t, 1> w{v};
    ASSERT_TRUE(qb::WriteFieldWords(idtab, iarec, idfld, w));
  }
  static void SetWords(int idtab, int iarec, int idfld, std::vector<int32_t> w) {
    ASSERT_TRUE(qb::WriteFieldWords(idtab, iarec, idfld, w));
  }
  static int32_t GetInt(int idtab, int iarec, int idfld) {
    std::array<int32_t, 1> w{};
    qb::ReadFieldWords(idtab, iarec, idfld, w);
    return w[0];
  }
  static std::vector<int32_t> GetWords(int idtab, int iarec, int idfld, int n) {
    std::vector<int32_t> w(static_cast<size_t>(n));
    qb::ReadFieldWords(idtab, iarec, idfld, w);
    return w;
  }

  // The record addresses of the index of `idfld` in position order.
  static std::vector<int32_t> IndexOrder(int idtab, int idfld, int dir = JFORWD) {
    std::vector<int32_t> out;
    int n = 0;
    QBNREC(idtab, n);
    for (int pos = 1; pos <= n; ++pos) {
      int first = 0;
      int last = 0;
      int64_t base = 0;
      int block = -1;
      QBIKYP(idfld, dir, pos, first, last, base, block);
      out.push_back(qb::W(base + pos));
    }
    return out;
  }

  // The records of the table in creation order.
  static std::vector<int32_t> ChainOrder(int idtab) {
    std::vector<int32_t> out;
    int r = JNOADR;
    for (;;) {
      QBADAD(idtab, JALLNX, r);
      if (r == JNOADR) return out;
      out.push_back(r);
    }
  }
};

}  // namespace korvel::qbtest
