// The run settings that the DEFINE dialogs of the session change: single
// positions of the run areas, which the fatigue engine holds and saves with
// every run. The positions are those of the stored layout of the run areas
// (a file format that model files keep); the session reaches them through
// the engine's hooks, as it sits below the engine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvel {

namespace rsint {
inline constexpr int kWeibull = 25;               // Weibull-parameter print: 1 on, 0 off
inline constexpr int kProbabilityCount = 26;      // probability exponents, 0 to 5
inline constexpr int kReturnPeriodCount = 27;     // return periods, 0 to 5
inline constexpr int kProbabilityExponents = 28;  // 28 to 32
inline constexpr int kStaticCase = 307;           // result case reference number of the static case
inline constexpr int kStaticMethod = 308;         // 0 reduction factor, 1 add static and dynamic loads
inline constexpr int kComponentCount = 405;       // long-term stress components; numbers from 406
inline constexpr int kExceedanceLevels = 429;     // long-term exceedance levels
inline constexpr int kDumpExceedanceLevels = 437;
}  // namespace rsint

namespace rsreal {
inline constexpr int kReturnPeriods = 5;  // 5 to 9, years
inline constexpr int kStaticLoadFactor = 40;
inline constexpr int kFactorLimitCompression = 41, kFactorLimitTension = 42;
}  // namespace rsreal

namespace rslog {
inline constexpr int kDumpRequested = 4;
inline constexpr int kNewDumpFile = 27;
inline constexpr int kLongTermStatistics = 39;  // set together with the long-term switch
inline constexpr int kWideBand = 40;
inline constexpr int kStaticForRuns = 41;    // the copy of the static flag that runs read
inline constexpr int kStatic = 43;           // a valid static load case is defined
inline constexpr int kDumpProbability = 64;  // "DefProExc"; 65 to 73 the other dump options
inline constexpr int kDumpStressRange = 74;  // "DefStrRan"
inline constexpr int kDumpOn = 75;
inline constexpr int kDumpTimeDamage = 76, kDumpTimeStress = 77;
inline constexpr int kDumpWeibull = 78;  // "DefWblPar"
inline constexpr int kPfi = 79;
inline constexpr int kLongTermStress = 82;
inline constexpr int kLongTerm = 85;  // long-term response
inline constexpr int kProbabilityMode = 86, kReturnPeriodMode = 87;
inline constexpr int kProbabilityWeibullFit = 88, kReturnPeriodWeibullFit = 89;
inline constexpr int kIncludeStatic = 90;
inline constexpr int kStressScf = 91, kGlobalSystem = 92;
}  // namespace rslog

namespace rstxt {
inline constexpr int kDumpFile = 28, kExceedanceFile = 29;
inline constexpr int kComponentCodes = 49;  // 49 to 58
inline constexpr int kTextWidth = 72;
}  // namespace rstxt

// True when the program holds run areas (the engine has installed its
// hooks); otherwise says that the run settings cannot be changed, with
// ROUTINE's name, and gives false.
bool KvRunSettingsReady(std::string_view routine);

// One run setting (only after KvRunSettingsReady).
int32_t& RsInt(int position);
float& RsReal(int position);
bool& RsLog(int position);
std::string& RsText(int position);
// Sets text POSITION, cut to the width of a text setting.
void RsSetText(int position, std::string_view text);

}  // namespace korvel
