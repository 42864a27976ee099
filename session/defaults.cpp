// Default settings of a new model.
#include "session/defaults.h"

#include <array>
#include <cstring>
#include <string_view>

#include "envfat/newmodel.h"
#include "foundation/numerics/constants.h"
#include "qb/src/jcon.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "resfile/records/element_type.h"
#include "session/kvsession.h"
#include "ui/xs.h"

namespace korvel {
namespace {

// Defines the fatigue program's keys of one kind, in the order of
// settings.def.
void DefineKeys(settings::SettingKind kind, int& STATUS) {
  // One pass over the settings table per kind: rows of another owner or kind are skipped, so
  // KVINCO needs a call for each of the three kinds to define all session keys.
  for (const settings::SettingRow& k : settings::kSettingRows) {
    if (k.owner != settings::SettingOwner::kSession || k.kind != kind) continue;
    switch (kind) {
      case settings::SettingKind::kText: HBDFTC(k.key, k.text, k.reset, STATUS); break;
      case settings::SettingKind::kReal: HBDFRC(k.key, static_cast<float>(k.number), k.reset, STATUS); break;
      // A row keeps its numeric default in one field whatever its kind, hence the casts. A kind
      // that is neither text nor real is defined as an integer.
      default: HBDFIC(k.key, static_cast<int32_t>(k.number), k.reset, STATUS); break;
    }
  }
}

// The finite-element types on which fatigue check points can be placed.
constexpr std::array<int32_t, 10> kHandledElements{
    kSolidBrick20,    kSolidBrick8,  kThinShellQuad4,     kThinShellTriangle3, kThickShellTriangle6,
    kThickShellQuad8, kSolidPrism15, kSolidTetrahedron10, kSolidPrism6,        kSolidTetrahedron4};

// The long-term response settings a new model starts with.
void LongTermDefaults(KvRunArea& run) {
  constexpr int kExponents[5] = {2, 4, 6, 7, 8};
  constexpr float kPeriods[5] = {0.5f, 1.0f, 5.0f, 20.0f, 50.0f};
  constexpr const char* kComponents[10] = {"Sp1", "Seq", "Sxx", "Syy", "Szz", "Sxy", "Szx", "Syz", "Sp2", "Sp3"};
  // The bytes are copied as they are, so the element types here must match those of the run area,
  // and each count below must match its list.
  std::memcpy(run.probabilityExponents, kExponents, sizeof kExponents);
  run.probabilityCount = 5;
  std::memcpy(run.returnPeriods, kPeriods, sizeof kPeriods);
  run.returnPeriodCount = 5;
  run.probabilityFit = -1;
  run.returnPeriodFit = -1;
  // Four bytes are the three letters and the closing zero; a longer name would be copied without
  // its end.
  for (int i = 0; i < 10; ++i) std::memcpy(run.stressComponents[i], kComponents[i], 4);
  run.stressComponentCount = 10;
  run.stressScf = 0;
}

}  // namespace

void KVINCO(int& STATUS) {
  STATUS = 0;
  DefineKeys(settings::SettingKind::kText, STATUS);
  DefineKeys(settings::SettingKind::kReal, STATUS);
  DefineKeys(settings::SettingKind::kInt, STATUS);

  // 2 pi i / 24 in single precision: 0, pi/12, ..., 23 pi/12.
  std::array<float, 24> phases{};
  const float twoPi = 2.0f * kSinglePi;
  // The angles are stored in radians, as PrefillDefaults expects: i = 6 gives pi/2, which the
  // dialog shows as 90.
  for (int i = 0; i < 24; ++i) phases[static_cast<std::size_t>(i)] = twoPi * static_cast<float>(i) / 24.0f;
  settings::kPhaseAngles.put(24, phases, JPUT, STATUS);
  const std::array<float, 4> waterPlane{};
  settings::kWaterPlane.put(4, waterPlane, JPUT, STATUS);
  const std::array<float, 9> planeCoordinates{};
  settings::kWplaneCoor.put(9, planeCoordinates, JPUT, STATUS);
  const std::array<float, 3> minimumScf{2.5f, 2.5f, 2.5f};
  settings::kMinimumScf.put(3, minimumScf, JPUT, STATUS);
  const std::array<float, 3> globalScf{1.0f, 1.0f, 1.0f};
  settings::kGlobalScf.put(3, globalScf, JPUT, STATUS);
  const std::array<float, 2> bendingScf{1.0f, 1.0f};
  settings::kBendingScfFac.put(2, bendingScf, JPUT, STATUS);
  std::array<float, 24> shellScf{};
  // One group is the product of the five factors followed by Kg, Kw, Kte, Kta and Kn, the layout
  // AcceptShell writes. Here only Kw differs from 1, so the product is 1.5 too. The group is
  // repeated four times to fill 24 values.
  constexpr float kShellGroup[6] = {1.5f, 1.0f, 1.5f, 1.0f, 1.0f, 1.0f};
  for (std::size_t i = 0; i < shellScf.size(); ++i) shellScf[i] = kShellGroup[i % 6];
  settings::kShellScf.put(24, shellScf, JPUT, STATUS);

  LongTermDefaults(KvSession().run);

  // The environment library's settings and its built-in S-N curves; its
  // built-in scatter diagrams join here with that part of the library.
  ZuWriteModelData(STATUS);

  settings::kDispWiLeft.set(49);
  settings::kDispWiRigh.set(120);
  settings::kDispWiBott.set(1);
  settings::kDispWiTop.set(70);

  std::array<int32_t, 200> elements{};
  // Type t goes to slot t - 1 and the other slots stay zero, so a type must lie in 1 to 200.
  for (int32_t t : kHandledElements) elements[static_cast<std::size_t>(t - 1)] = t;
  settings::kKorvelElements.put(200, elements, JPUT, STATUS);

  int32_t put = 0;
  // The name is padded to the 12 characters passed as the item width.
  XSPTVC("SetAppState", "Korvel      ", 1, put, STATUS, 12);
}

}  // namespace korvel
