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

#include "session/run_positions.h"

namespace korvel {

// The numbers of positions used in the stored arrays (the four size words
// of RUN.IRZ); the sizes of the arrays and the named positions are those of
// session/run_positions.h.
inline constexpr int kRunIntsUsed = 439, kRunRealsUsed = 44, kRunLogicalsUsed = 97, kRunTextsUsed = 90;

// One range of positions of the map.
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
