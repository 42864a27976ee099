// Drawing states and the state checker: every public routine names the state
// that makes its call illegal, and a refused call changes nothing.
#include <array>
#include <span>
#include <initializer_list>
#include <string>
#include <string_view>

#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/padded.h"
#include "drawing/state.h"
#include "drawing/drawing.h"

namespace korvel {
namespace drawing {
namespace {

using Store = ModuleState<Module, Lifetime::Program, ResetLayer::Interface>;

struct StateRow {
  std::string_view keyword;
  std::string_view whenFalse;
  std::string_view whenTrue;
};

// Row i holds state i + 1. The case labels of StateValue and the kState constants in state.h use
// the same numbers, so a row moved or inserted here has to move there too.
constexpr std::array<StateRow, 12> kStates = {{
    {"Initialized", "Sketra has not been initialized", "Sketra has already been initialized"},
    {"Drawing", "SKBDRW has not been called", "SKBDRW has already been called"},
    {"Drawing DIS", "A display is not being drawn", "A display is currently being drawn"},
    {"Drawing 2D", "Not drawing in a 2D display", "A 2D display is currently being drawn"},
    {"Drawing 3D", "Not drawing in a 3D display", "A 3D display is currently being drawn"},
    {"Drawing GRA", "Not drawing in a graph display", "A graph display is currently being drawn"},
    {"Selected DIS", "No display is currently selected", "A display is currently selected"},
    {"Selected 2D", "No 2D display is selected", "A 2D display is currently selected"},
    {"Selected 3D", "No 3D display is selected", "A 3D display is currently selected"},
    {"Selected GRA", "No graph display is selected", "A graph display is currently selected"},
    {"Device Init", "No display device has been initialized", "A display device has been initialized"},
    {"Colour Init", "The colour table has not been initialized", "The colour table has been initialized"},
}};

// A drawing type of 0 counts as drawing without a display: state 2 is then true and state 3 false,
// while -1 makes both false. An index outside 1 to 12 reads as false.
bool StateValue(int index) {
  const Module& m = State();
  switch (index) {
    case 1: return m.initialised;
    case 2: return m.drawingType >= 0;
    case 3: return m.drawingType >= 1;
    case 4: return m.drawingType == k2D;
    case 5: return m.drawingType == k3D;
    case 6: return m.drawingType == kGraph;
    case 7: return m.selectedType >= 1;
    case 8: return m.selectedType == k2D;
    case 9: return m.selectedType == k3D;
    case 10: return m.selectedType == kGraph;
    case 11: {
      bool flag = false;
      SKWDEV("GETini", flag);
      return flag;
    }
    case 12: return m.colours.count >= 1;
    default: return false;
  }
}

// Brings TEXT to exactly 60 characters: blanks fill up a shorter text, and a longer one is cut.
std::string Pad60(std::string_view text) {
  std::string line(text);
  line.resize(60, ' ');
  return line;
}

}  // namespace

Module& State() { return Store::Get(); }
void ResetDrawingState() { Store::Reset(); }

std::string_view TypeWord(int32_t code) {
  switch (code) {
    case kGraph: return "GRAPH";
    case k2D: return "2D";
    case k3D: return "3D";
    default: return "";
  }
}

// Codes index the outer array directly and ids start at 1, so 2D display 1 is displays[2][0].
// Neither is range-checked. The reference points into a vector and goes stale when that vector
// reallocates.
Display& DisplayOf(int32_t code, int32_t id) {
  return State().displays[static_cast<std::size_t>(code)][static_cast<std::size_t>(id - 1)];
}

void Say(std::initializer_list<std::string_view> lines, int severity) {
  for (const std::string_view line : lines) MSGPUT(line);
  MSGUSE(severity);
}

}  // namespace drawing

// Mode 1 marks the module initialised; another mode only asks, giving 0 for initialised and -1 for
// not.
int32_t SKWINF(int32_t mode) {
  drawing::Module& m = drawing::State();
  if (mode == 1) {
    m.initialised = true;
    return 0;
  }
  return m.initialised ? 0 : -1;
}

bool SkColourMode() { return drawing::State().colourMode; }

bool SKWCHK(std::string_view state, bool bad, bool report, std::string_view caller) {
  // Built from kStates at compile time, so the position of a keyword in this list is its state
  // number.
  static constexpr std::array<std::string_view, 12> kKeywords = [] {
    std::array<std::string_view, 12> k{};
    for (std::size_t i = 0; i < k.size(); ++i) k[i] = drawing::kStates[i].keyword;
    return k;
  }();
  const int index = KEYMAT(PaddedTrim(state), std::span<const std::string_view>(kKeywords), 12);
  // True tells the caller to refuse its own call, so an unknown keyword blocks that call, and it
  // is reported even when REPORT is false.
  if (index < 1 || index > 12) {
    MSGPUT("Illegal OPTION used in call to SKWCHK:");
    MSGADD(1, PaddedTrim(state));
    MSGUSE(2);
    return true;
  }
  return drawing::CheckState(index, bad, report, caller);
}

// BAD is the value that makes the call illegal. With a 2D display being drawn, index 3 and BAD
// true give true and the text "A display is currently being drawn"; with BAD false the same state
// gives false and no message.
bool drawing::CheckState(int index, bool bad, bool report, std::string_view caller) {
  const bool value = drawing::StateValue(index);
  if (value != bad) return false;
  if (!report) return true;
  std::string line = "Programming error using Sketra";
  const std::string_view name = PaddedTrim(caller);
  if (!name.empty()) line += " routine: " + std::string(name);
  const drawing::StateRow& row = drawing::kStates[static_cast<std::size_t>(index - 1)];
  drawing::Say({line, drawing::Pad60(value ? row.whenTrue : row.whenFalse)}, 2);
  return true;
}

}  // namespace korvel
