// The device-number table, the driver in each slot, and the drivers the
// kernel carries itself: the memory array (slot 1), the null device (slot 2)
// and the common body of every driver that is not loaded.
//
// A slot's default is fixed by the table below; a driver library (or a test)
// puts its own entry into a slot with G1SETD.
#include "graphics/kernel/kernel.h"

#include <string>

#include "foundation/state/module_state.h"
#include "foundation/utility/run.h"
#include "foundation/utility/units.h"
#include "graphics/kernel/gs.h"

namespace korvel {
namespace {

struct SlotDefault {
  int32_t number;  // device number mod 100 that selects the slot
  const char* id;  // driver id; "" for the null device
};

// Indexed by slot - 1.
constexpr SlotDefault kSlots[kDeviceSlots] = {
    {0, "MEMA"},  {1, ""},      {2, "SNAP"},  {3, "META"},  {4, "HP04"},  {5, "HP20"},  {6, "WPRN"},  {94, "GPPM"},
    {8, "CMDF"},  {9, "HP09"},  {10, "TX63"}, {11, "HP21"}, {12, "TX62"}, {13, "CALC"}, {14, "KING"}, {15, "VERS"},
    {16, "PRIN"}, {18, "HP18"}, {19, "CC81"}, {20, "TX14"}, {21, "TX14"}, {22, "TX44"}, {95, "SVGD"}, {33, "APOL"},
    {40, "C600"}, {41, "ALTK"}, {51, "HP48"}, {52, "RAMT"}, {53, "TX27"}, {54, "TX25"}, {55, "TD22"}, {57, "REGI"},
    {58, "TX42"}, {59, "TX43"}, {61, "IRGW"}, {62, "TX05"}, {63, "TDGO"}, {64, "REGI"}, {65, "WW32"}, {66, "WW32"},
    {67, "TX29"}, {68, "TPAZ"}, {69, "WWGM"}, {80, "HP80"}, {81, "CPCI"}, {82, "CNA2"}, {83, "HP83"}, {84, "TA10"},
    {85, "VCOL"}, {86, "CC81"}, {87, "LASR"}, {70, "TPAZ"}, {88, "CCOL"}, {71, "RUBY"}, {89, "TX45"}, {35, "CGM "},
    {72, "WSCR"}, {90, "POST"}, {74, "REGI"}, {92, "GTEC"}, {91, "NDLA"}, {93, "HPG2"},
};

// The memory array's storing state between inquiry 66 and the end of a
// record.
struct MemoryArray {
  bool storing = false;
  int32_t buffer = 0;    // address of the picture buffer
  int32_t record = 0;    // 1-based index of the record's length word
  int32_t allotted = 0;  // words allotted to the record
  int32_t next = 0;      // index of the next word to write
};

struct DriverState {
  GraphicsDriver installed[kDeviceSlots + 1] = {};
  MemoryArray memory;
};

DriverState& DState() { return ModuleState<DriverState, Lifetime::Program, ResetLayer::Interface>::Get(); }

void MemoryArrayInquiry() {
  KernelState& k = Kernel();
  MemoryArray& m = DState().memory;
  switch (k.inquiry % 256) {
    case 66:
      m.storing = (k.params[4] & 7) != 0;
      m.allotted = k.params[2];
      m.buffer = k.params[5];
      m.record = k.params[6];
      m.next = m.record + 2;
      if (!m.storing) m = MemoryArray{};
      break;
    case 67:
      k.params[1] = 0;
      k.params[4] = 1;
      k.params[5] = 0;
      k.params[6] = 0;
      break;
    case 69: k.params[1] = m.storing ? m.next - m.record : 0; break;
    default:
      // 64 (opening) and 65 (device data: the kernel's defaults stand).
      break;
  }
}

void MemoryArrayExecute() {
  KernelState& k = Kernel();
  MemoryArray& m = DState().memory;
  if (!m.storing || k.wordCount <= 0) return;
  if (m.next + k.wordCount > m.record + m.allotted) {
    k.executeStatus = 1;
    return;
  }
  GsCopyWords(m.buffer, m.next, k.words.data(), k.wordCount, 1);
  m.next += k.wordCount;
}

}  // namespace

void G1DEVT() {
  KernelState& k = Kernel();
  k.deviceTable[0] = kDeviceSlots;
  for (int s = 1; s <= kDeviceSlots; ++s) k.deviceTable[static_cast<std::size_t>(s)] = kSlots[s - 1].number;
}

int32_t GraphicsSlotOf(int32_t number) {
  const int32_t d = number % 100;
  for (int s = 1; s <= kDeviceSlots; ++s) {
    if (kSlots[s - 1].number == d) return s;
  }
  return 0;
}

std::string_view GraphicsDriverId(int32_t slot) {
  if (slot < 1 || slot > kDeviceSlots) return "MEMA";
  return kSlots[slot - 1].id;
}

void G1SETD(int32_t slot, GraphicsDriver driver) {
  if (slot >= 1 && slot <= kDeviceSlots) DState().installed[slot] = driver;
}

GraphicsDriver G1GETD(int32_t slot) {
  if (slot < 1 || slot > kDeviceSlots) return nullptr;
  return DState().installed[slot];
}

void G1DRIV(int32_t code) {
  int32_t slot = Kernel().currentSlot;
  if (slot < 1 || slot > kDeviceSlots) slot = 1;
  if (GraphicsDriver driver = DState().installed[slot]; driver != nullptr) {
    driver(code);
    return;
  }
  if (slot == 1) {
    G1MEMA(code);
    return;
  }
  if (slot == 2) return;  // the null device
  G1NONE(kSlots[slot - 1].id, code);
}

void G1MEMA(int32_t& code) {
  if (code == kDriverExecute) MemoryArrayExecute();
  if (code == kDriverInquiry) MemoryArrayInquiry();
}

void G1NONE(std::string_view id, int32_t& code) {
  KernelState& k = Kernel();
  if (code == kDriverOpen) {
    int in = 0, out = 0;
    IOUNIT(2, in, out);
    UnitWriteLine(out, std::string(id) + "-Driver not impl. or at least not loaded");
    return;
  }
  if (code == kDriverExecute) {
    if (k.words[0] == 0 && k.wordCount <= 1) {
      k.words[0] = -1;
      return;
    }
    k.params[1] = 133;
    G1ERR(133, k.currentNumber);
    return;
  }
  k.params[1] = 133;
}

void G1DMY1() {}

}  // namespace korvel
