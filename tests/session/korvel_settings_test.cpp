// A new model made by the real program holds every key of the settings
// list, each in the table of its kind, in the order of the list and with
// the list's default (or the value the start-up gives it right after).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "qb/src/accessors.h"
#include "qb/src/directory.h"
#include "qb/src/jcon.h"
#include "qb/src/names.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "tests/support/korvel_run.h"
#include "tests/session/opened_model.h"

namespace korvel::sessiontest {
namespace {

using settings::SettingKind;
using settings::SettingOwner;
using settings::SettingRow;

bool IsArray(SettingKind k) { return k == SettingKind::kIntArray || k == SettingKind::kRealArray; }

// The key as the store keeps it: cut or padded to 16 (arrays 24), upper case.
std::string Entry(std::string_view key, SettingKind kind) {
  const std::size_t n = IsArray(kind) ? 24 : 16;
  std::string e(key.substr(0, std::min(key.size(), n)));
  e.resize(n, ' ');
  for (char& c : e) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return e;
}

// The store table of each kind.
const char* TableOf(SettingKind kind) {
  switch (kind) {
    case SettingKind::kInt: return "DIC";
    case SettingKind::kReal: return "DRC";
    case SettingKind::kDouble: return "DDC";
    case SettingKind::kText: return "DCC";
    case SettingKind::kIntArray: return "DIA";
    case SettingKind::kRealArray: return "DRA";
  }
  return "";
}

// The keys of a store table in the order of their records.
std::vector<std::string> StoredKeys(SettingKind kind) {
  int tab = 0, fld = 0, type = 0, ierr = 0;
  QBGTID(std::string(TableOf(kind)) + ".KEY", tab, fld, type, ierr);
  std::vector<std::string> keys;
  if (ierr != 0) return keys;
  for (int iarec = JNOADR;;) {
    QBADAD(tab, JALLNX, iarec);
    if (iarec == JNOADR) break;
    Chars<24> key;
    int n = 0;
    QBFC1(JGET, tab, iarec, fld, key.span(), n);
    keys.push_back(std::string(key.view().substr(0, IsArray(kind) ? 24 : 16)));
  }
  return keys;
}

// The rows a new model defines, by kind, in the order of the list; a row
// whose entry an earlier row made (an alias) makes none of its own.
std::map<SettingKind, std::vector<std::string>> ExpectedKeys() {
  std::map<SettingKind, std::vector<std::string>> keys;
  for (const SettingRow& r : settings::kSettingRows) {
    if (r.owner == SettingOwner::kElsewhere) continue;
    std::vector<std::string>& list = keys[r.kind];
    const std::string e = Entry(r.key, r.kind);
    if (std::find(list.begin(), list.end(), e) == list.end()) list.push_back(e);
  }
  return keys;
}

// Values the start-up gives keys right after defining them: the display
// window of the fatigue program and the "changed" marks of the SET dialogs.
struct StartUpValue {
  std::string_view key;
  int32_t value;
};
constexpr StartUpValue kStartUpValues[] = {
    {settings::kDispWiLeft.key, 49},    {settings::kDispWiRigh.key, 120},  {settings::kDispWiBott.key, 1},
    {settings::kDispWiTop.key, 70},     {settings::kVldSetCmpnam.key, -1}, {settings::kVldSetDisplay.key, -1},
    {settings::kVldSetDrawing.key, -1}, {settings::kVldSetGraph.key, -1},  {settings::kVldSetGraLin.key, -1},
    {settings::kVldSetGraX.key, -1},    {settings::kVldSetGraY.key, -1},   {settings::kVldSetGraZ.key, -1},
    {settings::kVldSetPlot.key, -1},    {settings::kVldSetPrint.key, -1},  {settings::kVldSetTitle.key, -1},
};

// The default a row's key holds in a new model, or why it is not checked.
std::string Mismatch(const SettingRow& r) {
  if (r.source != DefaultSource::kValue) return "";  // prefix, names, units, devices of the start-up
  const std::string name(r.name);
  switch (r.kind) {
    case SettingKind::kInt: {
      int32_t want = static_cast<int32_t>(r.number);
      for (const StartUpValue& s : kStartUpValues) {
        if (s.key == r.key) want = s.value;
      }
      int32_t got = -999;
      HBGEIC(r.key, got);
      return got == want ? "" : name + ": " + std::to_string(got) + " for " + std::to_string(want);
    }
    case SettingKind::kReal: {
      float got = -999;
      HBGERC(r.key, got);
      return got == static_cast<float>(r.number) ? "" : name + ": " + std::to_string(got);
    }
    case SettingKind::kDouble: {
      double got = -999;
      HBGEDC(r.key, got);
      return got == r.number ? "" : name + ": " + std::to_string(got);
    }
    case SettingKind::kText: {
      Chars<80> got;
      HBGETC(r.key, got.span());
      return got.trimmed() == PaddedTrim(r.text) ? "" : name + ": \"" + got.str() + "\"";
    }
    case SettingKind::kIntArray: {
      std::vector<int32_t> got(static_cast<std::size_t>(r.count) + 1, -999);
      int n = 0, ierr = 0;
      HBGEIA(r.key, r.count + 1, 1, n, got, ierr);
      const bool same = n == r.count && std::all_of(got.begin(), got.begin() + n, [&](int32_t v) {
                          return r.owner != SettingOwner::kQb || v == static_cast<int32_t>(r.number);
                        });
      return same ? "" : name + ": " + std::to_string(n) + " elements";
    }
    case SettingKind::kRealArray: {
      std::vector<float> got(static_cast<std::size_t>(r.count) + 1);
      int n = 0, ierr = 0;
      HBGERA(r.key, r.count + 1, 1, n, got, ierr);
      return n == r.count ? "" : name + ": " + std::to_string(n) + " elements";
    }
  }
  return name;
}

class KorvelSettings : public KorvelRun {};

TEST_F(KorvelSettings, ANewModelHoldsEveryListedKeyInOrderWithItsDefault) {
  const std::string folder = Folder("new");
  const KorvelResult run = Run(folder, "S1", "NEW", "FILE EXIT\n");
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  OpenedModel m(In(folder, "S1.MOD"));
  ASSERT_EQ(m.status(), 0);

  for (const auto& [kind, expected] : ExpectedKeys()) {
    EXPECT_EQ(StoredKeys(kind), expected) << TableOf(kind);
  }
  std::vector<std::string> wrong;
  for (const SettingRow& r : settings::kSettingRows) {
    if (r.owner == SettingOwner::kElsewhere) continue;
    const std::string why = Mismatch(r);
    if (!why.empty()) wrong.push_back(why);
  }
  EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

}  // namespace
}  // namespace korvel::sessiontest
