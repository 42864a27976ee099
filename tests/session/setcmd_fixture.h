// A model with its default settings and a clean interface buffer, as the
// SET command finds them when the user opens the "Set" menu.
#pragma once

#include <string>

#include "foundation/print/print.h"
#include "session/setcmd.h"
#include "tests/qb/store_fixture.h"
#include "tests/ui/ui_test_env.h"
#include "ui/aivalue.h"
#include "ui/xs.h"

namespace korvel::settest {

// Tests put dialog items with the setters, send an action through Run, then read the items back
// with the Get functions or the store with the Key functions.
class SetTest : public qbtest::StoreTest {
 protected:
  void SetUp() override {
    // The base fixture comes first, and PTINIT follows ResetPrintState so that it starts from
    // cleared print state.
    qbtest::StoreTest::SetUp();
    korvel::testing::ResetInterface();
    ResetPrintState();
    ResetSetCommandState();
    int status = 0;
    PTINIT(0, status);
    Bring(true);
  }
  // Clears in the reverse order of SetUp, so the base fixture, set up first, is torn down last.
  void TearDown() override {
    ResetSetCommandState();
    ResetPrintState();
    korvel::testing::ResetInterface();
    qbtest::StoreTest::TearDown();
  }

  // Dialog items as the interface puts them before a callback.
  static void Alt(std::string_view ident, std::string_view text) {
    // A failed ASSERT here returns from this helper alone; the calling test runs on, marked as
    // failed.
    int s = 0;
    XSPALT(ident, text, s);
    ASSERT_EQ(s, 0) << ident;
  }
  static void Int(std::string_view ident, int32_t v) {
    int s = 0;
    XSPINT(ident, v, s);
    ASSERT_EQ(s, 0) << ident;
  }
  static void Log(std::string_view ident, bool v) {
    int s = 0;
    // The interface holds a toggle as -1 for on and 0 for off, while the store keeps 1 for on.
    XSPLOG(ident, v ? -1 : 0, s);
    ASSERT_EQ(s, 0) << ident;
  }
  static void Real(std::string_view ident, float v) {
    int s = 0;
    XSPREA(ident, v, s);
    ASSERT_EQ(s, 0) << ident;
  }
  static void Dbl(std::string_view ident, double v) {
    int s = 0;
    XSPDBL(ident, v, s);
    ASSERT_EQ(s, 0) << ident;
  }
  static void Txt(std::string_view ident, std::string_view v) {
    int s = 0;
    XSPTXT(ident, v, s);
    ASSERT_EQ(s, 0) << ident;
  }

  // Item values after a callback.
  static std::string GetAlt(std::string_view ident) {
    Chars<20> t;
    int s = 0;
    XSGALT(ident, t.span(), s);
    // A failed read gives its status as text, such as "<2>", so a comparison fails with the reason
    // in its message.
    return s == 0 ? std::string(PaddedTrim(t.view())) : "<" + std::to_string(s) + ">";
  }
  static std::string GetTxt(std::string_view ident) {
    Chars<80> t;
    int s = 0;
    XSGTXT(ident, t.span(), s);
    return s == 0 ? std::string(PaddedTrim(t.view())) : "<" + std::to_string(s) + ">";
  }
  static int32_t GetInt(std::string_view ident) {
    // The preset -999 comes back if the read leaves v untouched.
    int32_t v = -999;
    int s = 0;
    XSGINT(ident, v, s);
    return v;
  }

  // Stored settings.
  static int32_t IKey(std::string_view key) {
    int32_t v = -999;
    HBGEIC(key, v);
    return v;
  }
  static float RKey(std::string_view key) {
    float v = -999;
    HBGERC(key, v);
    return v;
  }
  static double DKey(std::string_view key) {
    double v = -999;
    HBGEDC(key, v);
    return v;
  }
  static std::string TKey(std::string_view key) {
    Chars<80> t;
    HBGETC(key, t.span());
    return std::string(PaddedTrim(t.view()));
  }

  static int Run(std::string_view action) {
    // Preset to 99, so a callback that never sets its status cannot pass for success.
    int status = 99;
    HBCSET(action, status);
    return status;
  }
};

}  // namespace korvel::settest
