// The named keys of the settings store: two names reach one store entry
// only where the list says they alias, and a named key reaches the entry
// its text does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "qb/src/settings.h"
#include "tests/qb/store_fixture.h"

namespace korvel::qbtest {
namespace {

using settings::SettingKind;
using settings::SettingRow;

// The store table a row lives in.
int TableOf(SettingKind kind) { return static_cast<int>(kind); }

// The entry the store looks up: the key cut or blank-padded to 16
// characters (24 for arrays), upper-cased.
std::string Entry(const SettingRow& row) {
  const bool array = row.kind == SettingKind::kIntArray || row.kind == SettingKind::kRealArray;
  std::string e(row.key.substr(0, std::min<std::size_t>(row.key.size(), array ? 24 : 16)));
  e.resize(array ? 24 : 16, ' ');
  for (char& c : e) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return e;
}

bool Aliased(std::string_view a, std::string_view b) {
  return std::any_of(std::begin(settings::kSettingAliases), std::end(settings::kSettingAliases),
                     [&](const settings::SettingAlias& x) {
                       return (x.first == a && x.second == b) || (x.first == b && x.second == a);
                     });
}

TEST(SettingNames, NoTwoNamesReachOneEntryUnlessTheListSaysTheyAlias) {
  const auto& rows = settings::kSettingRows;
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    for (std::size_t j = i + 1; j < std::size(rows); ++j) {
      if (TableOf(rows[i].kind) != TableOf(rows[j].kind) || Entry(rows[i]) != Entry(rows[j])) continue;
      EXPECT_TRUE(Aliased(rows[i].key, rows[j].key))
          << rows[i].name << " and " << rows[j].name << " are one store entry: \"" << Entry(rows[i]) << "\"";
    }
  }
}

// An alias the list declares really is one entry (a stale alias would hide
// a later collision of other names).
TEST(SettingNames, EveryDeclaredAliasIsOneStoreEntry) {
  for (const settings::SettingAlias& a : settings::kSettingAliases) {
    const SettingRow* first = nullptr;
    const SettingRow* second = nullptr;
    for (const SettingRow& r : settings::kSettingRows) {
      if (r.key == a.first) first = &r;
      if (r.key == a.second) second = &r;
    }
    ASSERT_TRUE(first != nullptr && second != nullptr) << a.first << " / " << a.second;
    EXPECT_EQ(first->kind, second->kind) << a.first;
    EXPECT_EQ(Entry(*first), Entry(*second)) << a.first;
  }
}

class SettingAccessTest : public StoreTest {};

// A named key and its text reach one entry, whatever the caller's
// spelling of trailing blanks; the kinds stay apart where a text is used
// in two tables.
TEST_F(SettingAccessTest, TheNamedKeyReachesTheEntryOfItsText) {
  Bring(true);
  int ierr = 0;
  settings::kFatigueLife.define(31.5f, " ", ierr);
  ASSERT_EQ(ierr, 0);
  float life = 0;
  HBGERC("FATIGUE LIFE", life);
  EXPECT_EQ(life, 31.5f);

  HBCHIC("DISP WI TOP ", 77);
  int32_t top = 0;
  settings::kDispWiTop.get(top);
  EXPECT_EQ(top, 77);

  settings::kGraXTitleShown.set(2);
  settings::kGraXTitle.set("Period");
  int32_t shown = 0;
  Chars<16> title;
  settings::kGraXTitleShown.get(shown);
  settings::kGraXTitle.get(title.span());
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(title.trimmed(), "Period");

  // The axis builder reaches the keys of its axis only.
  settings::GraphAxis('Y').maximumReal.set(7.0f);
  float ymax = 0, zmax = 0;
  HBGERC("GRA Y MAX", ymax);
  HBGERC("GRA Z MAX", zmax);
  EXPECT_EQ(ymax, 7.0f);
  EXPECT_EQ(zmax, 1.0f);
}

}  // namespace
}  // namespace korvel::qbtest
