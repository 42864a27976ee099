// Default settings of a new model.
#include "session/defaults.h"

#include <array>
#include <cstring>
#include <string_view>

#include "envfat/newmodel.h"
#include "foundation/numerics/constants.h"
#include "qb/src/jcon.h"
#include "qb/src/store.h"
#include "resfile/records/element_type.h"
#include "session/kvsession.h"
#include "ui/xs.h"

namespace korvel {
namespace {

constexpr std::string_view kReset = "RESET";
constexpr std::string_view kKeep = "     ";

struct TextKey {
  std::string_view key, value;
  bool reset;
};
struct RealKey {
  std::string_view key;
  float value;
  bool reset;
};
struct IntKey {
  std::string_view key;
  int32_t value;
  bool reset;
};

constexpr TextKey kTextKeys[] = {
    {"MIN. GAP CONTROL", "NONE", false},
    {"CODE OF PRACTICE", "API-AISC-WSD", false},
    {"FATIGUE CHECK", "AUTO", false},
    {"COORD REF SYSTEM", "CURRENT-SUPERELEMENT", false},
    {"EARTHQUAKE CHECK", "CQC", false},
    {"EARTHQUAKE TYPE ", "FORCE", false},
    {"EARTHQUAKE X-DIR", " ", false},
    {"EARTHQUAKE Y-DIR", " ", false},
    {"EARTHQUAKE Z-DIR", " ", false},
    {"CHECK TYPE", "$NONE", false},
    {"FATIGUE CHECK POINTS", "STRS-PNT", false},
    {"ELEMENT CHECK POSITION", "STRS-PNT", false},
    {"ACCUMULATE FATIGUE RUN", "NONE", false},
    {"DEFAULT SN CURVE", "YTXC-I", false},
    {"SN CURVE SOCIETY ASSIGN", "YTX", false},
    {"SN CURVE GROUP ASSIGN", "Older", false},
    {"HYDRO PRESSURE", "INACTIVE", false},
    {"WPLANE DEFINED", "NONE", false},
    {"RUN NAME", "NONE", false},
    {"RUN TEXT", "NONE", false},
    {"STRESS FILTER", "SCAN", false},
    {"LOADSET", "$NONE", false},
    {"SUPERELEMENT", "$NONE", false},
    {"WORST MEMBER", "$NONE", true},
    {"WORST JOINT", "$NONE", true},
    {"WORST LOADCASE", "$NONE", true},
    {"INTERFACE MODE", "Unknown", true},
    {"VTF FIL PRFX", " ", false},
    {"VTF FIL NAME", "Korvel", false},
    {"VTF FIL EXT", "vtf", false},
    {"VTF FIL NAME STRESS TRANSFER", "KorvelStf", false},
    {"VTF FIL NAME USAGE FACTOR", "Korvel", false},
    {"LTR FIL PRFX", " ", false},
    {"LTR FIL NAME", "KorvelLtr", false},
    {"LTR FIL EXT", "lis", false},
    {"DMP FIL PRFX", " ", false},
    {"DMP FIL NAME", "KorvelDmp", false},
    {"DMP FIL EXT", "lis", false},
    {"PEX FIL PRFX", " ", false},
    {"PEX FIL NAME", "KorvelPex", false},
    {"PEX FIL EXT", "lis", false},
};

constexpr RealKey kRealKeys[] = {
    {"BRACE TOLERANCE", 0.2617994f, false},
    {"MATERIAL FACTOR", 1.15f, false},
    {"FREE CAN LENGTH", 0.0f, false},
    {"FREE STUB LENGTH", 0.0f, false},
    {"STUB FRACTION", 1.0f, false},
    {"CAN FRACTION", 0.25f, false},
    {"CONE FAB TOLER", 0.005f, false},
    {"MINIMUM GAP LENGTH", 0.0f, false},
    {"FATIGUE LIFE", 20.0f, false},
    {"DAMAGE FAILURE CRITERION", 1.0f, false},
    {"FATIGUE EXPOSURE", -1.0f, false},
    {"DEFAULT FATIGUE SF", 1.0f, false},
    {"GLOBAL FPD", 0.0f, false},
    {"UNIT LEN FACTOR", 1.0f, false},
    {"STRESS SCALING FACTOR", 1.0f, false},
    {"WATER DEPTH", 0.0f, false},
    {"WAVE HEIGHT", 0.0f, false},
    {"WAVE LENGTH", 0.0f, false},
    {"CHAR LENGTH", 1.0f, false},
    {"MARSHALL FACTOR", 0.8f, false},
    {"THRESHOLD", 0.0f, false},
    {"CONV FACTOR", 0.0f, false},
    {"WORST USAGE", 0.0f, true},
    {"MAX USAGE", 0.0f, true},
    {"MAX FACTOR", 0.0f, false},
    {"MAX SEA USAGE FACTOR", 0.0f, false},
};

constexpr IntKey kIntKeys[] = {
    {"ECCENTRICITY USED", 1, false},  {"STRESS TABLE PHA", 0, false},    {"CUR SUP DIR", 0, false},
    {"STRESS TABLE COM", 0, false},   {"STRESS FORMAT", 0, false},       {"FORCE FORMAT", 3, false},
    {"MOTION FORMAT", 3, false},      {"EXCEEDENCE LEVELS", 11, true},   {"COMMON REF SYSTEM", 0, false},
    {"PRINT SEC TBL", 1, true},       {"WORST POSITION", 1, true},       {"ELEMENTS SO FAR", 0, true},
    {"MEMBERS SO FAR", 0, true},      {"JOINTS SO FAR", 0, true},        {"LOADCASES SO FAR", 0, true},
    {"MODES SO FAR", 0, true},        {"WAVE DIRECTIONS TIME", 1, true}, {"DAMAGE FACTORS OPTION", 0, true},
    {"FATIGUE TIME OPTION", 0, true},
};

// The finite-element types on which fatigue check points can be placed.
constexpr std::array<int32_t, 10> kHandledElements{
    kSolidBrick20,    kSolidBrick8,  kThinShellQuad4,     kThinShellTriangle3, kThickShellTriangle6,
    kThickShellQuad8, kSolidPrism15, kSolidTetrahedron10, kSolidPrism6,        kSolidTetrahedron4};

// The long-term response settings a new model starts with.
void LongTermDefaults(KvRunArea& run) {
  constexpr int kExponents[5] = {2, 4, 6, 7, 8};
  constexpr float kPeriods[5] = {0.5f, 1.0f, 5.0f, 20.0f, 50.0f};
  constexpr const char* kComponents[10] = {"Sp1", "Seq", "Sxx", "Syy", "Szz", "Sxy", "Szx", "Syz", "Sp2", "Sp3"};
  std::memcpy(run.probabilityExponents, kExponents, sizeof kExponents);
  run.probabilityCount = 5;
  std::memcpy(run.returnPeriods, kPeriods, sizeof kPeriods);
  run.returnPeriodCount = 5;
  run.probabilityFit = -1;
  run.returnPeriodFit = -1;
  for (int i = 0; i < 10; ++i) std::memcpy(run.stressComponents[i], kComponents[i], 4);
  run.stressComponentCount = 10;
  run.stressScf = 0;
}

}  // namespace

void KVINCO(int& STATUS) {
  STATUS = 0;
  for (const TextKey& k : kTextKeys) HBDFTC(k.key, k.value, k.reset ? kReset : kKeep, STATUS);
  for (const RealKey& k : kRealKeys) HBDFRC(k.key, k.value, k.reset ? kReset : kKeep, STATUS);
  for (const IntKey& k : kIntKeys) HBDFIC(k.key, k.value, k.reset ? kReset : kKeep, STATUS);

  // 2 pi i / 24 in single precision: 0, pi/12, ..., 23 pi/12.
  std::array<float, 24> phases{};
  const float twoPi = 2.0f * kSinglePi;
  for (int i = 0; i < 24; ++i) phases[static_cast<std::size_t>(i)] = twoPi * static_cast<float>(i) / 24.0f;
  HBPURA("PHASE ANGLES", 24, phases, JPUT, STATUS);
  const std::array<float, 4> waterPlane{};
  HBPURA("WATER PLANE", 4, waterPlane, JPUT, STATUS);
  const std::array<float, 9> planeCoordinates{};
  HBPURA("WPLANE COOR", 9, planeCoordinates, JPUT, STATUS);
  const std::array<float, 3> minimumScf{2.5f, 2.5f, 2.5f};
  HBPURA("MINIMUM SCF", 3, minimumScf, JPUT, STATUS);
  const std::array<float, 3> globalScf{1.0f, 1.0f, 1.0f};
  HBPURA("GLOBAL SCF", 3, globalScf, JPUT, STATUS);
  const std::array<float, 2> bendingScf{1.0f, 1.0f};
  HBPURA("BENDING SCF FAC", 2, bendingScf, JPUT, STATUS);
  std::array<float, 24> shellScf{};
  constexpr float kShellGroup[6] = {1.5f, 1.0f, 1.5f, 1.0f, 1.0f, 1.0f};
  for (std::size_t i = 0; i < shellScf.size(); ++i) shellScf[i] = kShellGroup[i % 6];
  HBPURA("SHELL SCF", 24, shellScf, JPUT, STATUS);

  LongTermDefaults(KvSession().run);

  // The environment library's settings and its built-in S-N curves; its
  // built-in scatter diagrams join here with that part of the library.
  ZuWriteModelData(STATUS);

  HBCHIC("DISP WI LEFT", 49);
  HBCHIC("DISP WI RIGH", 120);
  HBCHIC("DISP WI BOTT", 1);
  HBCHIC("DISP WI TOP ", 70);

  std::array<int32_t, 200> elements{};
  for (int32_t t : kHandledElements) elements[static_cast<std::size_t>(t - 1)] = t;
  HBPUIA("KORVEL ELEMENTS", 200, elements, JPUT, STATUS);

  int32_t put = 0;
  XSPTVC("SetAppState", "Korvel      ", 1, put, STATUS, 12);
}

}  // namespace korvel
