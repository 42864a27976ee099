// The run areas: the program-wide settings and running summaries of fatigue
// work (run settings, file units and unit factors, saved result values),
// kept as the four stored arrays of a run's RUN record (RUN.IRS integers,
// RUN.RRS reals, RUN.LRS logicals, RUN.TRS texts) with 1-based positions.
// The position map below is a stored format: model files keep it, and
// modules outside the engine read single positions of the stored arrays.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace korvel {

// Sizes of the stored arrays and the numbers of positions used in them
// (the four size words of RUN.IRZ).
inline constexpr int kRunInts = 450, kRunReals = 50, kRunLogicals = 100, kRunTexts = 100, kRunTextWidth = 72;
inline constexpr int kRunIntsUsed = 439, kRunRealsUsed = 44, kRunLogicalsUsed = 97, kRunTextsUsed = 90;

// Named positions that the engine itself reads or writes.
namespace runint {
inline constexpr int kVtfUnit = 11, kVtfUnit2 = 19, kVtfDirection = 22, kRunCount = 23, kWeibullPrint = 25;
inline constexpr int kProbabilityCount = 26, kReturnPeriodCount = 27, kProbabilityExponents = 28;
inline constexpr int kFamilyCount = 33, kFamilyTypes = 34, kFamiliesPresentTypes = 44, kFamilyNumbers = 54;
inline constexpr int kTypeFamily = 64, kNodeOrder = 97, kFamilyCounts = 297;
inline constexpr int kPageArea = 318, kPageSize = 323;
inline constexpr int kDirPcs = 328, kDirPds = 329, kDirMm0 = 330, kDirMm1 = 331, kDirMm2 = 332, kDirMm4 = 333;
inline constexpr int kDirFs1 = 334, kDirFs2 = 335, kDirLongTerm = 336;
inline constexpr int kRunRecord = 382, kElementsInRun = 383, kHotSpotsInRun = 384, kBlocks = 391;
inline constexpr int kRunCountLast = 393, kTotalElements = 396, kLongTermUnit = 400, kDirComponentBase = 401;
inline constexpr int kLongTermComponents = 405, kLtVtfGroup = 418, kExceedanceLevels = 429;
inline constexpr int kStressRangeDumpUnit = 432, kDumpUnit = 433, kDumpExceedanceLevels = 437, kPrintUnit = 438;
}  // namespace runint
namespace runreal {
inline constexpr int kReturnPeriods = 5, kStartClock = 10, kStartCpu = 11, kStartChannel = 12, kCpuReference = 13;
inline constexpr int kStaticScreening = 38, kDesignLife = 43;
}  // namespace runreal
namespace runlog {
inline constexpr int kShells = 3, kDumpRequested = 4, kNewModel = 9, kSaveResults = 10, kLtDialogSwitch = 16;
inline constexpr int kFamilyPresent = 29, kLongTermCompanion = 39;
// The twentieth long-term print selection and the first dump print
// selection ("DefWblPar"): each has its own slot.
inline constexpr int kLtPrint20 = 63, kDumpSelection1 = 78;
inline constexpr int kLongTerm = 85, kProbabilityFit = 88, kReturnPeriodFit = 89;
}  // namespace runlog
namespace runtxt {
inline constexpr int kProgramName = 1, kProgramVersion = 2, kProgramDate = 3, kProgramText = 4;
inline constexpr int kFamilyNames = 7, kLtVtfCodes = 69, kComponentCodes = 79;
inline constexpr int kRunKind = 30, kRunName = 31, kCheckedName = 32, kRunPhase = 33, kShellSide = 35;
}  // namespace runtxt

// Positions of the element check and its result records.
namespace runint {
inline constexpr int kPcsUsage = 337, kFs1Usage = 343;
inline constexpr int kCheckedRecord = 385, kCheckedNumber = 386, kCompleted = 387, kHotSpotPoint = 388;
inline constexpr int kCheckPoints = 389, kCheckPoints2 = 390, kWorstPoint = 392, kCapacityMark = 394;
}  // namespace runint
namespace runlog {
inline constexpr int kVtfRequested = 5, kDumpOutside = 6, kVtfOutside = 7, kVtfDuringRun = 13;
inline constexpr int kStressRangeDump = 64, kStressRangeDump2 = 74, kDumpAny = 75, kEqualKFactors = 95;
}  // namespace runlog
// One range of positions of the map.
enum class RunArray { Ints, Reals, Logicals, Texts };
enum class RunSlotUse {
  Kept,         // saved by a save and restored by a restore
  SummaryOnly,  // written by the save for readers of the stored array, never restored
  SavedOnly,    // saved, but a restore leaves the setting as it was
};
struct RunAreaRange {
  RunArray array;
  int first, last;
  int width;  // characters of each text (texts only)
  RunSlotUse use;
  const char* content;
};

// The whole map, in stored order.
std::span<const RunAreaRange> RunAreaLayout();
// The range holding POSITION of ARRAY; null when the position is not in
// the map (a position the layout leaves unused).
const RunAreaRange* RunAreaRangeOf(RunArray array, int position);

// The areas in memory: the stored arrays with their 1-based positions (and
// the four size words). Logicals are held as bool and stored as 0 for true
// and 1 for false; texts hold at most their width.
struct RunAreas {
  std::array<int32_t, kRunInts + 1> ints{};
  std::array<float, kRunReals + 1> reals{};
  std::array<bool, kRunLogicals + 1> logicals{};
  std::array<std::string, kRunTexts + 1> texts{};
  std::array<int32_t, 5> sizes{};

  int32_t& I(int p) { return ints.at(static_cast<std::size_t>(p)); }
  float& R(int p) { return reals.at(static_cast<std::size_t>(p)); }
  bool& L(int p) { return logicals.at(static_cast<std::size_t>(p)); }
  std::string& T(int p) { return texts.at(static_cast<std::size_t>(p)); }
  // Sets text P, cut to its width in the map.
  void SetText(int p, std::string_view text);
};

// Saves (MODE "PUT" or "Put") the run areas into the RUN record at IAREC,
// or restores them from it ("GET" or "Get"); any other MODE does nothing.
// Works in directory 2 and selects the caller's directory again. Nothing
// happens when the RUN table is empty or IAREC is no RUN record.
void KVRESV(std::string_view MODE, int IAREC);

// N := the number of values of the dynamic integer-array field IDFLD of
// record IAREC of table IDTAB; 0 when it has none.
void KVNREC(int IDTAB, int IAREC, int IDFLD, int& N);

}  // namespace korvel
