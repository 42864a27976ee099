// Start-up defaults, data-set records and name lists.
#include "respstat/startup.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "envfat/defaults.h"
#include "envfat/funtab.h"
#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "respstat/dirs.h"
#include "respstat/rows.h"

namespace korvel {
namespace {

// The keys the start-up defines, in its order, each with the default of its
// row of settings.def. Beside its own rows it defines again two keys the
// environment library defines first (ORDINATE VALUES, TOLER FROUDE) and the
// four direction keys the store cuts to DISPLAY ID WavDir's entry.
constexpr settings::TextSetting kTextKeys[] = {
    settings::kBodyName,      settings::kDisplayIdRvas,  settings::kDisplayIdRvac,  settings::kDisplayIdBody,
    settings::kDisplayIdAbsc, settings::kDisplayIdPlane, settings::kDisplayIdOrder, settings::kDisplayId2ndType,
};
constexpr settings::IntSetting kIntKeys[] = {
    settings::kMultipleBody,     settings::kSmoothing,       settings::kAveraging,       settings::kSeaStateDur,
    settings::kRemoveMad,        settings::kBodyOnPlot,      settings::kOrdinateValues,  settings::kOrdinateUnits,
    settings::kSecondOrderFixed, settings::kSecondOrderSumx, settings::kSecondOrderDifx, settings::kDisplayIdDof,
    settings::kDisplayIdLseq,    settings::kDisplayIdUseq,   settings::kDisplayIdElem,
};
constexpr settings::RealSetting kRealKeys[] = {
    settings::kTolerFroude,
    settings::kRvarContourLow,
    settings::kRvarContourHigh,
    settings::kRvarContourStep,
    settings::kDisplayIdProb,
    settings::kDisplayIdWavDir,
    settings::kDisplayIdWavDiCut[0],
    settings::kDisplayIdWavDiCut[1],
    settings::kDisplayIdWavDiCut[2],
    settings::kDisplayIdWavDiCut[3],
    settings::kDisplayIdFixval,
    settings::kStructOrient,
    // The single wave directions of the displays, each under a key of its
    // own in the store's first 16 characters.
    settings::kDispIdWavDir,
    settings::kDispIdWavDi1,
    settings::kDispIdWavDi2,
    settings::kDispIdWavDi3,
    settings::kDispIdWavDi4,
};

// Every key above has its row (the cut direction keys that of DISPLAY ID
// WavDir, whose default they take).
constexpr bool HasRow(settings::SettingKind kind, std::string_view key) { return settings::RowIndex(kind, key) >= 0; }
constexpr bool Cut(std::string_view key) {
  for (const settings::RealSetting& s : settings::kDisplayIdWavDiCut) {
    if (s.key == key) return true;
  }
  return false;
}
static_assert(std::ranges::all_of(kTextKeys,
                                  [](const auto& s) { return HasRow(settings::SettingKind::kText, s.key); }));
static_assert(std::ranges::all_of(kIntKeys, [](const auto& s) { return HasRow(settings::SettingKind::kInt, s.key); }));
static_assert(std::ranges::all_of(kRealKeys, [](const auto& s) {
  return HasRow(settings::SettingKind::kReal, s.key) || Cut(s.key);
}));
static_assert(settings::Default(settings::kDisplayIdWavDir) == 0.0f);

// The start-up's arrays, each written whole from position 1: the value of
// its row in every element, or where the start-up gives the elements values
// of their own, those.
constexpr int32_t kZeros[10] = {};
constexpr int32_t kForwardSpeed[10] = {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr int32_t kLongTermProbability[10] = {2, 4, 6, 8, 10, 0, 0, 0, 0, 0};
constexpr int32_t kSpeedReduct[1] = {0};
constexpr float kLowerFreq[10] = {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f};
constexpr float kOnes[10] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kReturnPeriod[5] = {1.0f, 5.0f, 10.0f, 50.0f, 100.0f};

enum class Values { kOfTheRow, kOwn };
struct IntArray {
  settings::IntArraySetting key;
  std::span<const int32_t> values;
  Values from = Values::kOfTheRow;
};
struct RealArray {
  settings::RealArraySetting key;
  std::span<const float> values;
  Values from = Values::kOfTheRow;
};
constexpr IntArray kIntArrays[] = {
    {settings::kMaxCoSpec, kZeros},
    {settings::kMaxReSpec, kZeros},
    {settings::kMaxStResp, kZeros},
    {settings::kForwardSpeed, kForwardSpeed, Values::kOwn},
    {settings::kLtProbability, kLongTermProbability, Values::kOwn},
    {settings::kSpeedReduct, kSpeedReduct},
};
constexpr RealArray kRealArrays[] = {
    {settings::kLowerFreq, kLowerFreq},
    {settings::kUpperFreq, kOnes},
    {settings::kCharLengths, kOnes},
    {settings::kReturnPeriod, kReturnPeriod, Values::kOwn},
};

// An array has as many elements as its row counts and, unless it has
// values of its own, the row's value in each.
template <typename Array>
constexpr bool AgreesWithItsRow(const Array& a, settings::SettingKind kind) {
  const int row = settings::RowIndex(kind, a.key.key);
  if (row < 0 || static_cast<std::size_t>(settings::kSettingRows[row].count) != a.values.size()) return false;
  return a.from == Values::kOwn || std::ranges::all_of(a.values, [&](auto v) { return v == Default(a.key); });
}
static_assert(std::ranges::all_of(kIntArrays, [](const IntArray& a) {
  return AgreesWithItsRow(a, settings::SettingKind::kIntArray);
}));
static_assert(std::ranges::all_of(kRealArrays, [](const RealArray& a) {
  return AgreesWithItsRow(a, settings::SettingKind::kRealArray);
}));

// The tables define every row of the module (SCRATCH RIF aside, which takes
// the scratch file's number), so that no row of settings.def is left out.
constexpr std::size_t ModuleRows(settings::SettingKind kind) {
  std::size_t n = 0;
  for (const settings::SettingRow& row : settings::kSettingRows) {
    if (row.owner == settings::SettingOwner::kRespstat && row.kind == kind) ++n;
  }
  return n;
}
// The entries of TABLE (keys, or arrays with their keys) whose row of KIND
// is the module's.
template <typename Table>
constexpr std::size_t ModuleRowsIn(const Table& table, settings::SettingKind kind) {
  std::size_t n = 0;
  for (const auto& entry : table) {
    std::string_view key;
    if constexpr (requires { entry.key.key; }) {
      key = entry.key.key;
    } else {
      key = entry.key;
    }
    const int row = settings::RowIndex(kind, key);
    if (row >= 0 && settings::kSettingRows[row].owner == settings::SettingOwner::kRespstat) ++n;
  }
  return n;
}
static_assert(ModuleRowsIn(kTextKeys, settings::SettingKind::kText) == ModuleRows(settings::SettingKind::kText));
static_assert(ModuleRowsIn(kIntKeys, settings::SettingKind::kInt) + 1 == ModuleRows(settings::SettingKind::kInt));
static_assert(ModuleRowsIn(kRealKeys, settings::SettingKind::kReal) == ModuleRows(settings::SettingKind::kReal));
static_assert(ModuleRowsIn(kIntArrays, settings::SettingKind::kIntArray) ==
              ModuleRows(settings::SettingKind::kIntArray));
static_assert(ModuleRowsIn(kRealArrays, settings::SettingKind::kRealArray) ==
              ModuleRows(settings::SettingKind::kRealArray));

}  // namespace

void RSINIT(int ISCR, int& STATUS) {
  ZUDEFS(STATUS);
  if (STATUS != 0) return;
  int ierr = 0;
  const auto failed = [&] {
    if (ierr == 0) return false;
    STATUS = 1;
    return true;
  };
  for (const settings::TextSetting& key : kTextKeys) {
    // The value cut to 72 characters; HBDFTC pads it with blanks.
    key.define(settings::Default(key).substr(0, 72), " ", ierr);
    if (failed()) return;
  }
  settings::kScratchRif.define(ISCR, " ", ierr);
  if (failed()) return;
  for (const settings::IntSetting& key : kIntKeys) {
    key.define(settings::Default(key), " ", ierr);
    if (failed()) return;
  }
  for (const settings::RealSetting& key : kRealKeys) {
    key.define(Cut(key.key) ? settings::Default(settings::kDisplayIdWavDir) : settings::Default(key), " ", ierr);
    if (failed()) return;
  }
  for (const IntArray& a : kIntArrays) {
    a.key.put(static_cast<int>(a.values.size()), a.values, 1, ierr);
    if (failed()) return;
  }
  for (const RealArray& a : kRealArrays) {
    a.key.put(static_cast<int>(a.values.size()), a.values, 1, ierr);
    if (failed()) return;
  }
}

void LSTSUP(std::string_view NAM, int TYP, int IDX, std::string_view TXT, int HIE, int DDS, std::string_view DAT,
            int RIF, int& STATUS) {
  STATUS = 0;
  const auto f = respstat::Fields(
      "LSTSUP", {"SUP.NAM", "SUP.TYP", "SUP.IDX", "SUP.TXT", "SUP.HIE", "SUP.DDS", "SUP.DAT", "SUP.RIF"});
  if (f.empty()) {
    MSGPUT("The data set $$$$$$$$$$$$$$$$ cannot be recorded:");
    MSGCHR(NAM);
    MSGPUT("the current directory holds no table SUP.");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  int rec = JNOADR;
  QBRECN(f[0].tab, rec, STATUS);
  if (STATUS != 0 || rec == JNOADR) {
    if (STATUS == 0) STATUS = 1;
    return;
  }
  const auto text = [&](const respstat::Fld& fld, std::string_view value, int width) {
    std::string t(PaddedTrim(value.substr(0, std::min<std::size_t>(value.size(), static_cast<std::size_t>(width)))));
    if (t.empty()) t = " ";
    int len = static_cast<int>(t.size());
    QBFC1(JPUT, fld.tab, rec, fld.fld, std::span<char>(t.data(), t.size()), len);
  };
  const auto integer = [&](const respstat::Fld& fld, int value) {
    int32_t v = value;
    QBFI1(JPUT, fld.tab, rec, fld.fld, v);
  };
  text(f[0], NAM, 16);
  integer(f[1], TYP);
  integer(f[2], IDX);
  text(f[3], TXT, 72);
  integer(f[4], HIE);
  integer(f[5], DDS);
  text(f[6], DAT, 72);
  integer(f[7], RIF);
}

namespace {

constexpr const char* kTransferTypes[] = {"RIGID-MOTION",     "EXCITATION-FORCE", "MEAN-DRIFT-FORCE",
                                          "DRIFT-FORCE",      "SECTIONAL-FORCE",  "SEA-SURFACE-ELEV",
                                          "GENERAL-RESPONSE", "RES-VAR",          "PANEL-PRESSURE"};
constexpr const char* kBasicTypes[] = {"RIGID-MOTION", "EXCITATION-FORCE", "SECTIONAL-FORCE"};

// Appends the names of one type to the list; false when the list is full.
bool AppendType(ZuTypedNames& names, const char* type, int MAXN, int& N, std::span<char> NAMES, int LEN) {
  const int room = MAXN - N;
  if (room <= 0) return false;
  int got = 0;
  names.List(type, room, got,
             NAMES.subspan(static_cast<std::size_t>(N) * static_cast<std::size_t>(LEN),
                           static_cast<std::size_t>(room) * static_cast<std::size_t>(LEN)),
             LEN);
  N += std::max(got, 0);
  return N < MAXN;
}

}  // namespace

void LSTRVA(std::string_view FIELD, std::string_view TYPE, int MAXN, int& N, std::span<char> NAMES, int LEN) {
  N = 0;
  if (LEN < 1) return;
  MAXN = std::clamp(MAXN, 0, static_cast<int>(NAMES.size() / static_cast<std::size_t>(LEN)));
  const bool transfer = respstat::SameText(FIELD, "TRC.NAM");
  if (transfer && PaddedTrim(TYPE).empty()) {
    // The types are listed one after another, nothing written between them.
    ZuTypedNames lister("TRC.NAM");
    int firstSorted = 0;
    for (int t = 0; t < 9; ++t) {
      const bool more = AppendType(lister, kTransferTypes[t], MAXN, N, NAMES, LEN);
      if (t == 1) firstSorted = N;
      if (!more) {
        if (t <= 1) return;
        break;
      }
    }
    ZUJUST(N - firstSorted, NAMES.subspan(static_cast<std::size_t>(firstSorted) * static_cast<std::size_t>(LEN)), LEN);
    return;
  }
  if (transfer && respstat::SameText(TYPE, "BASIC")) {
    ZuTypedNames lister("TRC.NAM");
    for (const char* type : kBasicTypes) {
      if (!AppendType(lister, type, MAXN, N, NAMES, LEN)) return;
    }
    return;
  }
  ZUFLNA(FIELD, TYPE, MAXN, N, NAMES, LEN);
  if (respstat::SameText(FIELD, "SPP.NAM") && N >= 1) ZUJUST(N, NAMES, LEN);
}

void FLTBOD(int MAXN, std::span<char> NAMES, int LEN, int& N, int& NOVER) {
  NOVER = 0;
  if (LEN < 1) return;
  const std::size_t len = static_cast<std::size_t>(LEN);
  MAXN = std::clamp(MAXN, 0, static_cast<int>(NAMES.size() / len));
  N = std::clamp(N, 0, MAXN);
  const auto entry = [&](int i) { return std::string_view(NAMES.data() + static_cast<std::size_t>(i) * len, len); };
  for (int i = 0; i < N; ++i) {
    if (!respstat::SameText(entry(i), "COMMON")) continue;
    std::copy(NAMES.begin() + static_cast<std::ptrdiff_t>((i + 1) * LEN),
              NAMES.begin() + static_cast<std::ptrdiff_t>(N * LEN),
              NAMES.begin() + static_cast<std::ptrdiff_t>(i * LEN));
    --N;
    std::fill_n(NAMES.begin() + static_cast<std::ptrdiff_t>(N * LEN), len, ' ');
    break;
  }
  int32_t multiple = 0;
  settings::kMultipleBody.get(multiple);
  if (multiple != 1) return;
  const int n = N;
  std::vector<std::string> bodies;
  for (int i = 0; i < n; ++i) bodies.emplace_back(PaddedTrim(entry(i)));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      if (bodies[static_cast<std::size_t>(i)] == bodies[static_cast<std::size_t>(j)]) continue;
      if (N >= MAXN) {
        ++NOVER;
        continue;
      }
      PadInto(NAMES.subspan(static_cast<std::size_t>(N) * len, len),
              bodies[static_cast<std::size_t>(i)] + "-" + bodies[static_cast<std::size_t>(j)]);
      ++N;
    }
  }
}

namespace {

// The bodies of directory 1: the SUP records of type -1, which the
// hydrodynamic import stores (neither "COMMON" nor a superelement of the
// main program), in the order of their directories, which is the order the
// import stored them in: body k of a pair key is the k-th of them.
std::vector<std::string> Bodies() {
  std::vector<std::pair<int32_t, std::string>> found;
  const ScopedDirectory kept(1);
  for (const RsDataSetRow& row : RsDataSetRows("LSTBOD")) {
    if (row.type == -1 && row.name != "COMMON") found.emplace_back(row.directory, row.name);
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> names;
  for (auto& [dds, name] : found) names.push_back(std::move(name));
  return names;
}

int Position(const std::vector<std::string>& bodies, std::string_view name) {
  for (std::size_t k = 0; k < bodies.size(); ++k) {
    if (bodies[k] == PaddedTrim(name)) return static_cast<int>(k) + 1;
  }
  return 0;
}

std::string Number2(int k) {
  std::string s = std::to_string(k);
  return s.size() >= 2 ? s.substr(s.size() - 2) : std::string(2 - s.size(), ' ') + s;
}

}  // namespace

void LSTBOD(std::string_view TEXT, std::span<char> PAIRKEY, std::span<char> BODY1, std::span<char> BODY2, int& STATUS) {
  STATUS = 0;
  PadInto(PAIRKEY, "");
  PadInto(BODY1, "");
  PadInto(BODY2, "");
  const std::vector<std::string> bodies = Bodies();
  const std::string_view text = PaddedTrim(TEXT);
  if (text.empty()) {
    STATUS = -1;
    return;
  }
  // A whole body name is a single body.
  if (Position(bodies, text) > 0) {
    PadInto(BODY1, text);
    PadInto(PAIRKEY, text);
    return;
  }
  // A pair: every split at a separator is tried; both sides must be whole
  // body names, so "AB-A" is the pair AB, A even when a body A exists.
  for (std::size_t at = text.find('-'); at != std::string_view::npos; at = text.find('-', at + 1)) {
    const std::string_view left = text.substr(0, at), right = text.substr(at + 1);
    const int k = Position(bodies, left), j = Position(bodies, right);
    if (k == 0 || j == 0) continue;
    PadInto(BODY1, left);
    PadInto(BODY2, right);
    PadInto(PAIRKEY, Number2(k) + "." + Number2(j));
    return;
  }
  STATUS = -1;
}

void CHKMAT(std::string_view NAME, std::string_view MKIND, int& NFRQ, std::span<float> FRQ, int& STATUS) {
  STATUS = 0;
  const ScopedDirectory kept;
  const bool pair = NAME.size() >= 3 && NAME[2] == '.';
  const Chars<8> kind(MKIND);
  std::string name(kind.view());
  if (pair) {
    int st = 0;
    RSSELD(1, st);
    name = std::string(kind.view().substr(0, 3)) + std::string(Chars<5>(NAME).view());
  }
  const auto f = respstat::Fields("CHKMAT", {"MAC.NAM", "MAC.FRQ"});
  const int rec = f.empty() ? JNOADR : respstat::FindKey(f[0], name, 8);
  if (rec == JNOADR) {
    static constexpr std::pair<const char*, const char*> kWords[] = {
        {"BOD", "Body mass matrix does not exist"},         {"RES", "Restoring matrix does not exist"},
        {"ANC", "Anchoring matrix does not exist"},         {"ADD", "Added mass matrix does not exist"},
        {"DAM", "Total damping matrix does not exist"},     {"VIS", "Viscous damping matrix does not exist"},
        {"POT", "Potential damping matrix does not exist"},
    };
    const std::string_view prefix = kind.view().substr(0, 3);
    const char* words = "Matrix does not exist";
    for (const auto& [p, w] : kWords) {
      if (prefix == p) words = w;
    }
    MSGPUT(words);
    MSGUSE(2);
    STATUS = -1;
    return;
  }
  const std::vector<float> frq = respstat::Reals(f[1], rec, std::clamp(NFRQ, 0, static_cast<int>(FRQ.size())));
  std::copy(frq.begin(), frq.end(), FRQ.begin());
  NFRQ = static_cast<int>(frq.size());
}

}  // namespace korvel
