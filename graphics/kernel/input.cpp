// Graphic input: the locator request and the sample-mode pick. The driver of
// the current device waits and points; the kernel talks to it through the
// input inquiries (70 await, 72 get, 73 set) and, when the driver leaves a
// pick to the kernel, searches the stored segments itself.
#include <algorithm>
#include <span>

#include "foundation/state/module_state.h"
#include "graphics/kernel/kernel.h"
#include "graphics/kernel/vrax.h"

namespace korvel {
namespace {

constexpr int32_t kMaxInts = 80;
constexpr int32_t kMaxReals = 40;
constexpr int32_t kGetInput = 72;
constexpr int32_t kSetInput = 73;

struct InputState {
  float lastX = 0.0f, lastY = 0.0f;  // the previous locator position
  int32_t follow = 0;                // the word after the integers of the last get
};

InputState& IState() { return ModuleState<InputState, Lifetime::Program, ResetLayer::Interface>::Get(); }

struct ToolRange {
  int32_t low, high;
};

constexpr ToolRange kClassTools[7] = {{2, 999}, {2, 2}, {3, 3}, {101, 199}, {201, 299}, {301, 399}, {400, 499}};

// One exchange of input data with the driver (CODE 72 get, 73 set).
void Exchange(int32_t code, int32_t argument, int32_t tool, int32_t* ints, int32_t ni, float* reals, int32_t nr) {
  G1ARGN(argument);
  G2ICHK(ni, 0, kMaxInts);
  G1ARGN(argument + 1);
  G2ICHK(nr, 0, kMaxReals);
  KernelState& k = Kernel();
  if (code == kSetInput) {
    for (int32_t i = 0; i < ni; ++i) k.words[static_cast<std::size_t>(i + 1)] = ints[i];
    for (int32_t i = 0; i < nr; ++i) k.reals[static_cast<std::size_t>(i + 1)] = reals[i];
  }
  k.params[1] = GraphicsToolCode(tool);
  k.params[2] = ni;
  k.params[3] = 1;
  k.params[4] = nr;
  k.params[5] = kMaxInts + 1;
  k.words[static_cast<std::size_t>(ni + 1)] = 1;
  G1INQ(5, code);
  KernelState& s = Kernel();
  if (code == kGetInput) {
    for (int32_t i = 0; i < ni; ++i) ints[i] = s.words[static_cast<std::size_t>(i + 1)];
    for (int32_t i = 0; i < nr; ++i) reals[i] = s.reals[static_cast<std::size_t>(i + 1)];
    IState().follow = s.words[static_cast<std::size_t>(ni + 1)];
  }
  s.params[1] = 0;
  G1INQ(1, 67);
  const int32_t status = Kernel().params[1];
  if (status != 0) G1ERR(status, tool);
}

// Waits for TOOL with TIMEOUT (-1: no limit) and fetches NR reals from it.
// False when the time ran out.
bool Await(int32_t tool, float timeout, float* reals, int32_t nr) {
  KernelState& k = Kernel();
  k.words[1] = GraphicsToolCode(tool);
  k.params[1] = 1;
  k.params[2] = 1;
  k.params[3] = 0;
  k.params[4] = 0;
  k.params[5] = PutReal(timeout);
  G1INQ(5, 70);
  const int32_t answer = Kernel().params[3];
  if (answer == -1) return false;
  if (answer == 0) {
    G1ERR(403, tool);
    return false;
  }
  if (answer < 0 || answer > 1) {
    G1ERR(193, answer);
    return false;
  }
  Exchange(kGetInput, 2, tool, nullptr, 0, reals, nr);
  return true;
}

}  // namespace

bool G1INPE(int32_t routine, int32_t tool, int32_t kind, int32_t mode) {
  (void)mode;  // request and sample input alike
  if (!G1ENTR(routine, kNeedDevice)) return false;
  KernelState& k = Kernel();
  if (!k.inputInitialised) {
    k.inputInitialised = true;
    IState() = InputState{};
  }
  const ToolRange range = kClassTools[std::clamp(kind, int32_t{0}, int32_t{6})];
  G1ARGN(1);
  const int32_t checked = G2ICHK(tool, range.low, range.high);
  return checked == tool && tool >= range.low && tool <= range.high;
}

void REQLOC(int32_t TOOL, float& X, float& Y) {
  if (!G1INPE(223, TOOL, 4, 1)) return;
  float position[2] = {IState().lastX, IState().lastY};
  if (Await(TOOL, -1.0f, position, 2)) {
    IState().lastX = position[0];
    IState().lastY = position[1];
  }
  X = IState().lastX;
  Y = IState().lastY;
}

void SMPHIT(int32_t TOOL, int32_t N, std::span<int32_t> NAMES, int32_t& COUNT) {
  if (!G1INPE(226, TOOL, 2, 1)) return;
  G1ARGN(2);
  G2ICHK(N, 1, 10);
  int32_t request = -2;
  Exchange(kSetInput, 2, TOOL, &request, 1, nullptr, 0);
  int32_t report[10] = {};
  float reals[4] = {};
  Exchange(kGetInput, 2, TOOL, report, 10, reals, 4);
  if (report[0] == -1) {
    const std::array<int32_t, 10> found = G1HITS(reals[0], reals[1], reals[2], reals[3], IState().follow);
    std::copy(found.begin(), found.end(), report);
  }
  int32_t count = 0;
  while (count < N && count < 10 && static_cast<std::size_t>(count) < NAMES.size() && report[count] != 0) {
    NAMES[static_cast<std::size_t>(count)] = report[count];
    ++count;
  }
  COUNT = count;
}

}  // namespace korvel
