// The run's copy of its settings, kept in the engine's state.
#include "fatigue/runsettings.h"

#include <array>
#include <utility>

#include "fatigue/engine.h"
#include "foundation/text/chars.h"

namespace korvel {
namespace {

using settings::SettingKind;

// The settings the steps of a run read, in the order the run has always
// read them (the store's message for a missing key comes in this order).
struct Listed {
  std::string_view key;
  SettingKind kind;
};
constexpr std::array<Listed, 24> kRunList{{
    {settings::kRunName.key, SettingKind::kText},
    {settings::kRunText.key, SettingKind::kText},
    {settings::kThreshold.key, SettingKind::kReal},
    {settings::kCheckType.key, SettingKind::kText},
    {settings::kFatigueCheck.key, SettingKind::kText},
    {settings::kFatigueCheckPoints.key, SettingKind::kText},
    {settings::kCoordRefSystem.key, SettingKind::kText},
    {settings::kFatigueLife.key, SettingKind::kReal},
    {settings::kDamageFailureCriterion.key, SettingKind::kReal},
    {settings::kElementsSoFar.key, SettingKind::kInt},
    {settings::kRainflowOption.key, SettingKind::kInt},
    {settings::kStressScalingFactor.key, SettingKind::kReal},
    {settings::kRainflowTimeSteps.key, SettingKind::kReal},
    {settings::kRainflowNofSteps.key, SettingKind::kInt},
    {settings::kRainflowSeed.key, SettingKind::kInt},
    {settings::kExceedenceLevels.key, SettingKind::kInt},
    {settings::kUnitLenFactor.key, SettingKind::kReal},
    {settings::kDefaultSnCurve.key, SettingKind::kText},
    {settings::kDmpFilPrfx.key, SettingKind::kText},
    {settings::kDmpFilName.key, SettingKind::kText},
    {settings::kDmpFilExt.key, SettingKind::kText},
    {settings::kPexFilPrfx.key, SettingKind::kText},
    {settings::kPexFilName.key, SettingKind::kText},
    {settings::kPexFilExt.key, SettingKind::kText},
}};

// The store's text values are 80 characters long.
constexpr int kTextLength = 80;

RunSettingsCopy& Copy() { return FatigueState().runSettings; }

// The copied value of KEY of KIND; nullptr outside a run or for a setting
// that is not in the run's list.
RunSettingsCopy::Value* Copied(std::string_view key, SettingKind kind) {
  RunSettingsCopy& c = Copy();
  if (!c.active) return nullptr;
  for (RunSettingsCopy::Value& v : c.values) {
    if (v.kind == kind && v.key == key) return &v;
  }
  return nullptr;
}

// Reads V's key from the store when the store holds it; present tells
// whether it did. A missing key is not read, so its message comes where a
// step reads it, as it always has.
void ReadFromStore(RunSettingsCopy::Value& v) {
  v.present = HBEXKY(v.kind == SettingKind::kInt ? "IC" : v.kind == SettingKind::kReal ? "RC" : "TC", v.key);
  if (!v.present) return;
  switch (v.kind) {
    case SettingKind::kInt: settings::IntSetting{v.key}.get(v.integer); break;
    case SettingKind::kReal: settings::RealSetting{v.key}.get(v.real); break;
    default: {
      Chars<kTextLength> text;
      settings::TextSetting{v.key}.get(text.span());
      v.text = text.str();
      break;
    }
  }
}

}  // namespace

void KvStartRunSettings() {
  RunSettingsCopy& c = Copy();
  c.values.clear();
  for (const Listed& l : kRunList) {
    RunSettingsCopy::Value v;
    v.key = l.key;
    v.kind = l.kind;
    ReadFromStore(v);
    c.values.push_back(std::move(v));
  }
  c.active = true;
}

void KvEndRunSettings() { Copy() = RunSettingsCopy{}; }

bool KvRunSettingsActive() { return Copy().active; }

void KvRunSetting(const settings::IntSetting& key, int32_t& value) {
  const RunSettingsCopy::Value* v = Copied(key.key, SettingKind::kInt);
  if (v == nullptr || !v->present) return key.get(value);
  value = v->integer;
}

void KvRunSetting(const settings::RealSetting& key, float& value) {
  const RunSettingsCopy::Value* v = Copied(key.key, SettingKind::kReal);
  if (v == nullptr || !v->present) return key.get(value);
  value = v->real;
}

void KvRunSetting(const settings::TextSetting& key, std::span<char> text) {
  const RunSettingsCopy::Value* v = Copied(key.key, SettingKind::kText);
  if (v == nullptr || !v->present) return key.get(text);
  PadInto(text, v->text);
}

void KvChangeRunSetting(const settings::IntSetting& key, int32_t value) {
  key.set(value);
  RunSettingsCopy::Value* v = Copied(key.key, SettingKind::kInt);
  if (v != nullptr && v->present) v->integer = value;
}

void KvRecopyRunSetting(const settings::IntSetting& key) {
  RunSettingsCopy::Value* v = Copied(key.key, SettingKind::kInt);
  if (v != nullptr) ReadFromStore(*v);
}

}  // namespace korvel
