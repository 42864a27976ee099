// The keys of the settings store by name, with typed access. Every key is
// one row of qb/src/settings.def; a caller names the key (settings::
// kFatigueLife) and calls the access of its kind instead of spelling the key
// text, so two spellings of one key cannot drift apart and a key used as the
// wrong kind does not compile. The access is the store's own (qb/src/store.h)
// with the same messages and the same outputs left alone on a missing key.
#pragma once

#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

#include "qb/src/defaults_table.h"
#include "qb/src/store.h"

namespace korvel::settings {

// The kind of a key, one store table each.
enum class SettingKind { kInt, kReal, kDouble, kText, kIntArray, kRealArray };

// Who defines a key in a new model file.
enum class SettingOwner {
  kQb,         // HBINCD, for every program
  kSession,    // KVINCO, the fatigue program
  kEnvfat,     // ZUDEFS, the environment library
  kRespstat,   // RSINIT, the response-statistics module
  kElsewhere,  // the command that first stores it
};

// One row of settings.def.
struct SettingRow {
  std::string_view name;  // the C++ name
  std::string_view key;
  SettingKind kind;
  SettingOwner owner;
  DefaultSource source;
  double number;
  std::string_view text;
  std::string_view reset;
  int count;
};

// An integer key.
struct IntSetting {
  std::string_view key;
  void get(int32_t& value) const { HBGEIC(key, value); }
  void set(int32_t value) const { HBCHIC(key, value); }
  void define(int32_t value, std::string_view reset, int& ierr) const { HBDFIC(key, value, reset, ierr); }
  bool exists() const { return HBEXKY("IC", key); }
};

// A single precision key.
struct RealSetting {
  std::string_view key;
  void get(float& value) const { HBGERC(key, value); }
  void set(float value) const { HBCHRC(key, value); }
  void define(float value, std::string_view reset, int& ierr) const { HBDFRC(key, value, reset, ierr); }
  bool exists() const { return HBEXKY("RC", key); }
};

// A double precision key.
struct DoubleSetting {
  std::string_view key;
  void get(double& value) const { HBGEDC(key, value); }
  void set(double value) const { HBCHDC(key, value); }
  void define(double value, std::string_view reset, int& ierr) const { HBDFDC(key, value, reset, ierr); }
  bool exists() const { return HBEXKY("DC", key); }
};

// A text key.
struct TextSetting {
  std::string_view key;
  void get(std::span<char> text) const { HBGETC(key, text); }
  void set(std::string_view text) const { HBCHTC(key, text); }
  void define(std::string_view text, std::string_view reset, int& ierr) const { HBDFTC(key, text, reset, ierr); }
  bool exists() const { return HBEXKY("TC", key); }
};

// An integer array key (HBGEIA, HBPUIA, HBKYIA).
struct IntArraySetting {
  std::string_view key;
  void get(int nmax, int first, int& n, std::span<int32_t> values, int& ierr) const {
    HBGEIA(key, nmax, first, n, values, ierr);
  }
  void put(int n, std::span<const int32_t> values, int first, int& ierr) const { HBPUIA(key, n, values, first, ierr); }
  void remove() const { HBKYIA(key); }
  bool exists() const { return HBEXKY("IA", key); }
};

// A real array key (HBGERA, HBPURA, HBKYRA).
struct RealArraySetting {
  std::string_view key;
  void get(int nmax, int first, int& n, std::span<float> values, int& ierr) const {
    HBGERA(key, nmax, first, n, values, ierr);
  }
  void put(int n, std::span<const float> values, int first, int& ierr) const { HBPURA(key, n, values, first, ierr); }
  void remove() const { HBKYRA(key); }
  bool exists() const { return HBEXKY("RA", key); }
};

// A text array key of elements of LEN characters (HBGETA, HBPUTA, HBKYTA).
struct TextArraySetting {
  std::string_view key;
  void get(int nmax, int first, int& n, std::span<char> values, int& ierr, int len) const {
    HBGETA(key, nmax, first, n, values, ierr, len);
  }
  void put(int n, std::span<const char> values, int first, int& ierr, int len) const {
    HBPUTA(key, n, values, first, ierr, len);
  }
  void remove() const { HBKYTA(key); }
  bool exists() const { return HBEXKY("TA", key); }
};

#define KORVEL_SETTING(name, key, kind, owner, source, number, text, reset, count) \
  inline constexpr kind##Setting name{key};
#define KORVEL_SETTING_TEXT_ARRAY(name, key) inline constexpr TextArraySetting name{key};
#include "qb/src/settings.def"

// Every row of settings.def, in its order.
inline constexpr SettingRow kSettingRows[] = {
#define KORVEL_SETTING(name, key, kind, owner, source, number, text, reset, count) \
  {#name, key, SettingKind::k##kind, SettingOwner::k##owner, DefaultSource::k##source, number, text, reset, count},
#include "qb/src/settings.def"
};

// The number a new model gives KEY of KIND: its row's default (0 when no
// row of the kind names the key).
constexpr double DefaultNumber(SettingKind kind, std::string_view key) {
  for (const SettingRow& row : kSettingRows) {
    if (row.kind == kind && row.key == key) return row.number;
  }
  return 0;
}
// The place in kSettingRows of the row of KEY of KIND, or -1 for none (a
// place, not a pointer, so that a constant expression can compare it in
// every build, the sanitizers' included).
constexpr int RowIndex(SettingKind kind, std::string_view key) {
  for (int i = 0; i < static_cast<int>(std::size(kSettingRows)); ++i) {
    if (kSettingRows[i].kind == kind && kSettingRows[i].key == key) return i;
  }
  return -1;
}
// The default of a key as the value its reading leaves when the key is
// missing (an array: the value of every element).
constexpr int32_t Default(const IntSetting& s) { return static_cast<int32_t>(DefaultNumber(SettingKind::kInt, s.key)); }
constexpr float Default(const RealSetting& s) { return static_cast<float>(DefaultNumber(SettingKind::kReal, s.key)); }
constexpr int32_t Default(const IntArraySetting& s) {
  return static_cast<int32_t>(DefaultNumber(SettingKind::kIntArray, s.key));
}
constexpr float Default(const RealArraySetting& s) {
  return static_cast<float>(DefaultNumber(SettingKind::kRealArray, s.key));
}
// The text a new model gives KEY (empty when no row names it).
constexpr std::string_view Default(const TextSetting& s) {
  const int i = RowIndex(SettingKind::kText, s.key);
  return i >= 0 ? kSettingRows[i].text : std::string_view();
}

// "DISPLAY ID WavDi1" to "DISPLAY ID WavDi4": the store cuts them to the
// entry of kDisplayIdWavDir, so they have no rows; the response-statistics
// start-up defines each of them all the same (each finds the entry made),
// with the default of that row.
inline constexpr RealSetting kDisplayIdWavDiCut[4] = {
    {"DISPLAY ID WavDi1"}, {"DISPLAY ID WavDi2"}, {"DISPLAY ID WavDi3"}, {"DISPLAY ID WavDi4"}};

// Pairs of rows that reach one store entry on purpose.
struct SettingAlias {
  std::string_view first, second;
};
inline constexpr SettingAlias kSettingAliases[] = {
#define KORVEL_SETTING(name, key, kind, owner, source, number, text, reset, count)
#define KORVEL_SETTING_ALIAS(a, b) {a.key, b.key},
#include "qb/src/settings.def"
};

// The keys of one graph axis: "GRA X ...", "GRA Y ...", "GRA Z ...".
struct AxisSettings {
  IntSetting decimalFormat;  // DEC-FO
  IntSetting fixedOrFree;    // FIX/FR
  IntSetting logLinear;      // LOGLIN
  DoubleSetting minimum;     // MIN, the dialog's value
  RealSetting minimumReal;   // MIN, its single precision copy
  DoubleSetting maximum;     // MAX
  RealSetting maximumReal;   // MAX, single precision
  IntSetting titleType;      // TITLE: 1 default, 2 specified
  TextSetting title;         // TITLE: the text
};
inline constexpr AxisSettings kGraphAxes[3] = {
    {kGraXDecFo, kGraXFixFr, kGraXLoglin, kGraXMinDouble, kGraXMin, kGraXMaxDouble, kGraXMax, kGraXTitleShown,
     kGraXTitle},
    {kGraYDecFo, kGraYFixFr, kGraYLoglin, kGraYMinDouble, kGraYMin, kGraYMaxDouble, kGraYMax, kGraYTitleShown,
     kGraYTitle},
    {kGraZDecFo, kGraZFixFr, kGraZLoglin, kGraZMinDouble, kGraZMin, kGraZMaxDouble, kGraZMax, kGraZTitleShown,
     kGraZTitle},
};
// The keys of AXIS ('X', 'Y' or 'Z'; anything else is taken as 'Z').
constexpr const AxisSettings& GraphAxis(char axis) { return kGraphAxes[axis == 'X' ? 0 : axis == 'Y' ? 1 : 2]; }

// The three keys of an output file's name: prefix, name and extension.
struct FileSettings {
  TextSetting prefix;  // "... FIL PRFX"
  TextSetting name;    // "... FIL NAME"
  TextSetting ext;     // "... FIL EXT"
};
inline constexpr FileSettings kDumpFile{kDmpFilPrfx, kDmpFilName, kDmpFilExt};
inline constexpr FileSettings kExceedanceFile{kPexFilPrfx, kPexFilName, kPexFilExt};
// The file keys of GROUP: "PEX" the exceedance file, anything else the dump
// file ("DMP").
constexpr const FileSettings& DumpFile(std::string_view group) { return group == "PEX" ? kExceedanceFile : kDumpFile; }

}  // namespace korvel::settings
