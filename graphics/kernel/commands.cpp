// Command words: building a run in the kernel's buffer, executing it on the
// current device (and the pick device while it works), the named parts and
// the end of a picture segment.
#include <array>

#include "foundation/state/module_state.h"
#include "graphics/kernel/kernel.h"
#include "graphics/kernel/picture.h"

namespace korvel {
namespace {

struct CommandState {
  GraphicsDriver pickDevice = nullptr;  // nullptr: the kernel's hit device
};

constexpr int32_t kMaxName = 4095;
constexpr int32_t kMaxNames = 10;

CommandState& CState() { return ModuleState<CommandState, Lifetime::Program, ResetLayer::Interface>::Get(); }

bool SegmentIsStored() {
  const KernelState& k = Kernel();
  if (k.currentIndex <= 0) return false;
  const int32_t type = k.device[static_cast<std::size_t>(k.currentIndex)].storageType;
  return type == 1 || (type == 4 && k.retain == 1);
}

// The reply STATUS (not 0) of a device to a run.
void RunRefused(int32_t status) {
  KernelState& k = Kernel();
  if (status != 1 || k.bufferHead == 0) {
    G1ERR(233, status);
    return;
  }
  // The device's record is full: reported once for the segment; the picture
  // goes on being drawn without being stored further.
  if (k.segmentReport == 1) return;
  k.segmentReport = 1;
  G1ERR(13, k.segment);
}

// The body of G1EXEC, inlined where the position runs are made: every
// point passes.
[[gnu::always_inline]] inline void ExecuteRun() {
  KernelState& k = Kernel();
  if (k.currentIndex <= 0) {
    G1ERR(43, k.currentIndex);
    return;
  }
  k.executeStatus = 0;
  int32_t code = kDriverExecute;
  if (k.pickOnly || k.pickAndDriver) {
    const GraphicsDriver installed = CState().pickDevice;
    if (installed != nullptr) {
      installed(code);
    } else {
      G1HITD(code);
    }
    // The pick device may change the routing: read again after it.
    if (k.executeStatus == 0 && (k.pickAlsoDevice || k.pickAndDriver)) G1DRIV(kDriverExecute);
  } else {
    G1DRIV(kDriverExecute);
  }
  if (k.executeStatus != 0) [[unlikely]]
    RunRefused(k.executeStatus);
}

// Whether the runs go to the kernel's own hit device and nowhere else.
[[gnu::always_inline]] inline bool HitDeviceAlone() {
  const KernelState& k = Kernel();
  return k.currentIndex > 0 && k.pickOnly && !k.pickAndDriver && !k.pickAlsoDevice && CState().pickDevice == nullptr;
}

// The state that N calls of ROUTINE (BGNNAM or ENDNAM) leave when each gets
// through its checks and its command (the last one LAST) is stored: every
// call counted, the depth changed by DEPTH, the last argument number
// ARGUMENT.
void NamesDone(int32_t routine, int32_t depth, int32_t argument, int32_t last) {
  KernelState& k = Kernel();
  const int32_t n = depth < 0 ? -depth : depth;
  k.routine = routine;
  k.callCount += n;
  k.error.routine = routine;
  k.error.call = k.callCount;
  k.error.argument = argument;
  k.error.message = 0;
  k.nameDepth += depth;
  k.words[0] = last;
  k.wordCount = 1;
  k.executeStatus = 0;
}

// The bodies of BGNNAM and ENDNAM, inlined where runs of names are begun
// and ended.
[[gnu::always_inline]] inline void BeginName(int32_t name) {
  if (!G1ENTR(186, kNeedSegment)) return;
  KernelState& k = Kernel();
  if (k.nameDepth >= kMaxNames) {
    G1ERR(212, k.nameDepth);
    return;
  }
  G1ARGN(1);
  G2ICHK(name, 1, kMaxName);
  ++k.nameDepth;
  k.words[0] = CommandWord(3, name, 0);
  k.wordCount = 1;
  ExecuteRun();
}

[[gnu::always_inline]] inline void EndName() {
  if (!G1ENTR(187, kNeedSegment)) return;
  KernelState& k = Kernel();
  if (k.nameDepth < 1) {
    G1ERR(161, k.nameDepth);
    return;
  }
  --k.nameDepth;
  k.words[0] = CommandWord(3, 0, 0);
  k.wordCount = 1;
  ExecuteRun();
}

}  // namespace

void G1SETP(GraphicsDriver pickDevice) { CState().pickDevice = pickDevice; }

GraphicsRouting GraphicsRoutingNow() {
  const KernelState& k = Kernel();
  return {k.pickOnly, k.pickAndDriver, k.pickAlsoDevice};
}

void GraphicsRestoreRouting(const GraphicsRouting& routing) {
  KernelState& k = Kernel();
  k.pickOnly = routing.pickOnly;
  k.pickAndDriver = routing.pickAndDriver;
  k.pickAlsoDevice = routing.pickAlsoDevice;
}

void G1RHIT() { GraphicsRestoreRouting({true, false, false}); }

void G1RDRV() { GraphicsRestoreRouting({false, false, true}); }

// Word 0 from its fields; unsigned, since an identifier of up to 2^28 - 1
// fills the word up to bit 31.
int32_t CommandWord(int32_t kind, int32_t sub, int32_t value) {
  return static_cast<int32_t>(static_cast<uint32_t>(kind) + 16u * static_cast<uint32_t>(sub) +
                              256u * static_cast<uint32_t>(value));
}

void G1CMDA(int32_t kind, int32_t sub, const int32_t* args, int32_t n) {
  KernelState& k = Kernel();
  k.words[0] = CommandWord(kind, sub, kind == 5 ? 0 : n);
  for (int32_t i = 1; i <= n; ++i) k.words[static_cast<std::size_t>(i)] = args[i - 1];
  k.wordCount = n + 1;
  G1EXEC();
}

void G1CMDP(int32_t sub, const float* p) {
  KernelState& k = Kernel();
  k.words[0] = CommandWord(5, sub, 0);
  k.words[1] = PutReal(p[0]);
  k.words[2] = PutReal(p[1]);
  k.words[3] = PutReal(p[2]);
  k.wordCount = 4;
  ExecuteRun();
}

void G1CMD1(int32_t kind, int32_t sub) {
  KernelState& k = Kernel();
  k.words[0] = CommandWord(kind, sub, 0);
  k.wordCount = 1;
  G1EXEC();
}

void G1CMDV(int32_t kind, int32_t sub, int32_t value) {
  KernelState& k = Kernel();
  k.words[0] = CommandWord(kind, sub, value);
  k.wordCount = 1;
  G1EXEC();
}

void G1EXEC() { ExecuteRun(); }

void BGNNAM(int32_t NAME) { BeginName(NAME); }

void ENDNAM() { EndName(); }

void BeginNames(std::span<const int32_t> names) {
  const auto n = static_cast<int32_t>(names.size());
  const KernelState& k = Kernel();
  if (n > 0 && k.initialised && k.segment != 0 && k.nameDepth + n <= kMaxNames && HitDeviceAlone()) {
    std::array<int32_t, kMaxNames> words;  // the first N set
    bool valid = true;
    for (int32_t i = 0; i < n; ++i) {
      const int32_t name = names[static_cast<std::size_t>(i)];
      valid = valid && name >= 1 && name <= kMaxName;
      words[static_cast<std::size_t>(i)] = CommandWord(3, name, 0);
    }
    if (valid && HitStoreItems(words.data(), n)) {
      NamesDone(186, n, 1, words[static_cast<std::size_t>(n - 1)]);
      return;
    }
  }
  for (int32_t name : names) BeginName(name);
}

void EndNames(int32_t count) {
  const KernelState& k = Kernel();
  if (count > 0 && count <= kMaxNames && k.initialised && k.segment != 0 && k.nameDepth >= count && HitDeviceAlone()) {
    std::array<int32_t, kMaxNames> words{};
    words.fill(CommandWord(3, 0, 0));
    if (HitStoreItems(words.data(), count)) {
      NamesDone(187, -count, 0, words[0]);
      return;
    }
  }
  for (int32_t i = 0; i < count; ++i) EndName();
}

void G1ENDP() {
  KernelState& k = Kernel();
  if (k.nameDepth > 0) {
    const int32_t depth = k.nameDepth;
    G1ERR(161, depth);
    for (int32_t i = 0; i < depth; ++i) G1CMD1(3, 0);
    Kernel().nameDepth = 0;
  }
  G1CMD1(10, 0);
  if (SegmentIsStored()) {
    Kernel().params[1] = 0;
    G1INQ(1, 69);
    if (Kernel().storageKind == 1) G1STOR(2, 0, 0);
  }
  KernelState& s = Kernel();
  s.segment = 0;
  s.segmentReport = -1;
  s.segmentInt = {0, 0, 0, 1};
  s.segmentReal = 0.5f;
  s.openRecord = 0;
  for (int i = 1; i <= 6; ++i) s.params[static_cast<std::size_t>(i)] = 0;
  G1INQ(6, 66);
}

}  // namespace korvel
