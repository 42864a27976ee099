// KCDEFF: the DEFINE callback of the response-statistics module. It shows
// the module's settings of the keyed store in a dialog on an update and
// stores the dialog's values on an accept.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "modeldir/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "respstat/callbacks.h"
#include "respstat/callbacks_internal.h"
#include "ui/xs.h"

namespace korvel {
namespace {

// The most entries an update reads of a per-directory or list key.
constexpr int kMaxEntries = 10;
// The most probability levels and return periods a user defines.
constexpr int kListLength = 5;

bool Holds(std::string_view ident) { return XSTEST("IDENT", ident) != 0; }

// Each dialog routine returns true when it succeeded; an item the dialog
// does not hold is a failure, as is a failed put or read.
bool ShowReal(std::string_view ident, std::string_view key) {
  if (!Holds(ident)) return false;
  float value = 0.0f;
  HBGERC(key, value);
  int st = 0;
  XSPREA(ident, value, st);
  return st == 0;
}

bool StoreReal(std::string_view ident, std::string_view key) {
  if (!Holds(ident)) return false;
  float value = 0.0f;
  int st = 0;
  XSGREA(ident, value, st);
  if (st != 0) return false;
  HBCHRC(key, value);
  return true;
}

struct Alternatives {
  std::string_view key, ident;
  std::array<std::string_view, 5> texts;
  int count;
};
constexpr std::array<std::string_view, 5> kSecondOrder = {"First Direction", "Second Direction", "Difference", "Sum",
                                                          ""};
constexpr Alternatives kPresentation[] = {
    {settings::kBodyOnPlot.key, "SimBod", {"Single", "All"}, 2},
    {settings::kAbscissaAxis.key,
     "AbsAxi",
     {"Angular Frequency", "Period", "Wave Length", "Encounter Frequency", "Ordinary Frequency"},
     5},
    {settings::kOrdinateValues.key, "OrdVal", {"Amplitude", "Phase Amplitude", "Real Imaginary"}, 3},
    {settings::kOrdinateUnits.key, "OrdUni", {"Radians", "Degrees"}, 2},
    {settings::kSecondOrderFixed.key, "SOFixed", kSecondOrder, 4},
    {settings::kSecondOrderSumx.key, "SOSumX", kSecondOrder, 4},
    {settings::kSecondOrderDifx.key, "SODifX", kSecondOrder, 4},
};
struct RealItem {
  std::string_view key, ident;
};
constexpr RealItem kContours[] = {{settings::kRvarContourLow.key, "ConLow"},
                                  {settings::kRvarContourHigh.key, "ConHigh"},
                                  {settings::kRvarContourStep.key, "ConStep"}};
constexpr RealItem kConstants[] = {{settings::kGravity.key, "Grav"},
                                   {settings::kWaterDensity.key, "Dens"},
                                   {settings::kToleranceHs.key, "HsTol"},
                                   {settings::kToleranceTz.key, "TzTol"},
                                   {settings::kToleranceFr.key, "FrTol"}};

// The stored position (1-based) shown as its alternative. A position
// outside the table is reported with the key, the position and the table.
bool ShowAlternative(const Alternatives& a) {
  if (!Holds(a.ident)) return false;
  int32_t stored = 0;
  HBGEIC(a.key, stored);
  if (stored < 1 || stored > a.count) {
    MSGPUT("Alternative index out of range in HBPALT");
    MSGPUT(" KEY:");
    MSGADD(1, a.key);
    MSGADD(1, "IALT:");
    MSGADI(1, stored);
    MSGADD(1, "Stored index:");
    MSGADI(1, stored);
    MSGADD(1, "Shift:");
    MSGADI(1, 0);
    MSGPUT("Alternatives:");
    MSGUSE(2);
    for (int i = 0; i < a.count; ++i) {
      MSGPUT("     " + std::string(a.texts[static_cast<std::size_t>(i)]));
      MSGUSE(0);
    }
    return false;
  }
  int st = 0;
  XSPALT(a.ident, a.texts[static_cast<std::size_t>(stored - 1)], st);
  return st == 0;
}

// The item's alternative matched (exactly or as a unique abbreviation)
// against the table; its position is stored. 0 on failure.
int StoreAlternative(const Alternatives& a) {
  if (!Holds(a.ident)) return 0;
  Chars<40> text;
  int st = 0;
  XSGALT(a.ident, text.span(), st);
  if (st != 0) return 0;
  const int found = KEYMAT(text.trimmed(), std::span<const std::string_view>(a.texts.data(), a.count), a.count);
  if (found < 1) return 0;
  HBCHIC(a.key, found);
  return found;
}

int Directory() {
  int dir = 0;
  RSCURD(dir);
  return dir;
}

// Entry D of a per-directory frequency key shown in IDENT; without a stored
// entry for D the item is left undefined.
bool ShowFrequency(const settings::RealArraySetting& key, std::string_view ident) {
  if (!Holds(ident)) return false;
  // One entry per directory number: a body's data set may lie in a
  // directory above the first ten.
  const int d = Directory();
  std::vector<float> values(static_cast<std::size_t>(std::max(d, kMaxEntries)));
  int n = 0, ierr = 0;
  key.get(static_cast<int>(values.size()), 1, n, values, ierr);
  if (ierr != 0) return false;
  int st = 0;
  if (d >= 1 && d <= n) {
    XSPREA(ident, values[static_cast<std::size_t>(d - 1)], st);
  } else {
    XSPUND(ident, st);
  }
  return st == 0;
}

// The item's value stored as entry D. A key that holds fewer entries is
// first filled up to entry D - 1 with the new data set's default, so that
// the value lands in its own directory's place and not after the last one.
bool StoreFrequency(const settings::RealArraySetting& key, std::string_view ident, float fill) {
  if (!Holds(ident)) return false;
  float value = 0.0f;
  int st = 0;
  XSGREA(ident, value, st);
  if (st != 0) return false;
  const int d = Directory();
  if (d < 1) return false;
  std::vector<float> stored(static_cast<std::size_t>(std::max(d, kMaxEntries)));
  int n = 0, ierr = 0;
  key.get(static_cast<int>(stored.size()), 1, n, stored, ierr);
  if (ierr < 0) n = 0;
  if (n < d - 1) {
    const std::vector<float> gap(static_cast<std::size_t>(d - 1 - n), fill);
    key.put(static_cast<int>(gap.size()), gap, n + 1, ierr);
    if (ierr != 0) return false;
    n = d - 1;
  }
  const std::array<float, 1> one{value};
  key.put(1, one, d, ierr);
  return ierr == 0;
}

// The leading non-zero entries of a list key shown in IDENT, the item left
// undefined when there are none. More than 10 stored entries fail.
template <typename T, typename Key, typename Put>
bool ShowList(const Key& key, std::string_view ident, Put put) {
  if (!Holds(ident)) return false;
  std::array<T, kMaxEntries> values{};
  int n = 0, ierr = 0;
  key.get(kMaxEntries, 1, n, values, ierr);
  if (ierr != 0) return false;
  int count = 0;
  while (count < n && values[static_cast<std::size_t>(count)] != T{}) ++count;
  int st = 0;
  if (count == 0) {
    XSPUND(ident, st);
  } else {
    int32_t nput = 0;
    put(ident, std::span<const T>(values.data(), static_cast<std::size_t>(count)), count, nput, st);
  }
  return st == 0;
}

// At most five values of IDENT stored as the five entries of the key,
// zeros after the last value given. More values: the two lines and the
// first five stored.
template <typename T, typename Key, typename Get>
bool StoreList(const Key& key, std::string_view ident, Get get, std::string_view line1, std::string_view line2) {
  if (!Holds(ident)) return false;
  std::array<T, kListLength> values{};
  int32_t ngot = 0;
  int st = 0;
  get(ident, std::span<T>(values), kListLength, ngot, st);
  if (st != 0) {
    if (ngot < kListLength) return false;
    MSGPUT(line1);
    MSGPUT(line2);
    MSGUSE(2);
  }
  int ierr = 0;
  key.put(kListLength, values, 1, ierr);
  return ierr == 0;
}

bool Update(std::string_view object) {
  if (object == "Con") {
    for (const RealItem& c : kConstants) {
      if (!ShowReal(c.ident, c.key)) return false;
    }
    return true;
  }
  if (object == "Frq") return ShowFrequency(settings::kLowerFreq, "Low") && ShowFrequency(settings::kUpperFreq, "Upp");
  if (object == "LTP") return ShowList<int32_t>(settings::kLtProbability, "Prob", XSPIVC);
  if (object == "ReP") return ShowList<float>(settings::kReturnPeriod, "Period", XSPRVC);
  if (object == "Pre") {
    for (const Alternatives& a : kPresentation) {
      if (!ShowAlternative(a)) return false;
    }
    for (const RealItem& c : kContours) {
      if (!ShowReal(c.ident, c.key)) return false;
    }
    return true;
  }
  if (object == "SOr") return ShowReal("StrOri", settings::kStructOrient.key);
  return true;  // "SpR": nothing to show
}

bool SetBodyStates(bool single) {
  const std::string_view clear = single ? "MBody" : "SBody", set = single ? "SBody" : "MBody";
  int32_t nput = 0;
  int st = 0;
  XSPTVC("ClrAppState", clear, 1, nput, st, static_cast<int32_t>(clear.size()));
  if (st != 0) return false;
  XSPTVC("SetAppState", set, 1, nput, st, static_cast<int32_t>(set.size()));
  return st == 0;
}

bool Accept(std::string_view object) {
  if (object == "Con") {
    for (const RealItem& c : kConstants) {
      if (!StoreReal(c.ident, c.key)) return false;
    }
    return true;
  }
  if (object == "Frq") {
    return StoreFrequency(settings::kLowerFreq, "Low", 0.1f) && StoreFrequency(settings::kUpperFreq, "Upp", 1.0f);
  }
  if (object == "LTP") {
    return StoreList<int32_t>(settings::kLtProbability, "Prob", XSGIVC,
                              "The user may only define 5 probability levels which",
                              "will be used in calculation of long term probabilities");
  }
  if (object == "ReP") {
    return StoreList<float>(settings::kReturnPeriod, "Period", XSGRVC,
                            "The user may only define 5 return periods which",
                            "will be used in the print of long term probabilities");
  }
  if (object == "Pre") {
    const int body = StoreAlternative(kPresentation[0]);
    if (body == 0 || !SetBodyStates(body == 1)) return false;
    for (std::size_t i = 1; i < std::size(kPresentation); ++i) {
      if (StoreAlternative(kPresentation[i]) == 0) return false;
    }
    for (const RealItem& c : kContours) {
      if (!StoreReal(c.ident, c.key)) return false;
    }
    return true;
  }
  if (object == "SpR") {
    if (!Holds("SpRed")) return false;
    int32_t flag = 0;
    int st = 0;
    XSGLOG("SpRed", flag, st);
    if (st != 0) return false;
    const std::array<int32_t, 1> one{flag != 0 ? -1 : 0};
    int ierr = 0;
    settings::kSpeedReduct.put(1, one, 1, ierr);
    return ierr == 0;
  }
  return StoreReal("StrOri", settings::kStructOrient.key);  // "SOr"
}

}  // namespace

void KCDEFF(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  static constexpr std::string_view kObjects[] = {"Con", "Frq", "LTP", "Pre", "ReP", "SpR", "SOr"};
  const std::string_view code = rscb::ActionTrimmed(ACTION);
  bool known = code.size() == 11 && code.substr(0, 4) == "Def+" && code[7] == '+';
  const std::string_view object = known ? code.substr(4, 3) : std::string_view();
  const std::string_view item = known ? code.substr(8, 3) : std::string_view();
  known = known && std::find(std::begin(kObjects), std::end(kObjects), object) != std::end(kObjects) &&
          (item == "Upd" || item == "Acc");
  if (!known) return rscb::Illegal("KCDEFF", ACTION, STATUS);
  const bool ok = item == "Upd" ? Update(object) : Accept(object);
  if (!ok) STATUS = 1;
}

}  // namespace korvel
