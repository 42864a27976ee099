// The settings a fatigue run uses, read from the settings store once when
// the run starts and kept in the engine's state for the rest of the run:
// the steps of the run read this copy, so a value has one home for a run
// and a change to the store while the run goes on does not reach it.
// Outside a run the same reads go to the store, as an engine routine called
// on its own (a report, a test) has always read it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qb/src/settings.h"

namespace korvel {

// The copy: one value per setting of the run's list, and whether a run is
// going on.
struct RunSettingsCopy {
  struct Value {
    std::string_view key;
    settings::SettingKind kind;
    bool present = false;  // the store held the key when the copy was made
    int32_t integer = 0;
    float real = 0.0f;
    std::string text;
  };
  bool active = false;
  std::vector<Value> values;
};

// Reads every setting of the run's list that the store holds into the copy
// and makes the reads below use it. A key the store lacks is read from the
// store when a step asks for it (its message and all).
void KvStartRunSettings();
// Ends the run's use of the copy: reads go to the store again.
void KvEndRunSettings();
// True between KvStartRunSettings and KvEndRunSettings.
bool KvRunSettingsActive();

// Reads one setting: from the run's copy during a run (a setting not in the
// run's list or not in the store when the run started comes from the
// store), else from the store. A missing key leaves the output as it was.
void KvRunSetting(const settings::IntSetting& key, int32_t& value);
void KvRunSetting(const settings::RealSetting& key, float& value);
void KvRunSetting(const settings::TextSetting& key, std::span<char> text);

// Changes an integer setting in the store and, during a run, in the copy
// too (the run's own corrections, such as the element count).
void KvChangeRunSetting(const settings::IntSetting& key, int32_t value);
// Takes one setting into the copy again from the store (the element count
// after the run's element selection has set it).
void KvRecopyRunSetting(const settings::IntSetting& key);

// Ends the run's use of the copy when it goes out of scope.
class RunSettingsScope {
 public:
  RunSettingsScope() { KvStartRunSettings(); }
  ~RunSettingsScope() { KvEndRunSettings(); }
  RunSettingsScope(const RunSettingsScope&) = delete;
  RunSettingsScope& operator=(const RunSettingsScope&) = delete;
};

}  // namespace korvel
