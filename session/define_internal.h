// Helpers shared by the DEFINE callbacks of the session.
#pragma once

#include <cstdint>
#include <string_view>

#include "qb/src/settings.h"

namespace korvel {

// Sets (ON) or clears an application flag, or an application state.
void KvAppFlag(std::string_view name, bool on);
void KvAppState(std::string_view name, bool on);

// "<ROUTINE> Error from Wendix  STATUS: " with the status, severity 2.
void KvWendixError(std::string_view routine, int status);

// Stores a value under KEY of the keyed settings store, defining the key
// when the model has none of that name yet.
void KvStoreInt(const settings::IntSetting& key, int32_t value);
void KvStoreReal(const settings::RealSetting& key, float value);
void KvStoreText(const settings::TextSetting& key, std::string_view text);

// "On"/"Off" of a -1/0 setting.
constexpr std::string_view OnOff(bool on) { return on ? "On" : "Off"; }

// The module states of the three callbacks, back to their start.
void ResetFatigueConstantsState();
void ResetDumpState();

}  // namespace korvel
